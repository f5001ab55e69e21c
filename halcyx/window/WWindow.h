#pragma once
// The base of every window, widget, dialog and screen, and of the window
// manager at the root. A window is a rectangle in its parent's coordinates
// (right and bottom outside) with its children stacked bottom-most first. It
// never draws on the screen directly: changes mark screen areas dirty with
// the window manager, whose frame paints the dirty area by walking the tree.
// Input arrives through the routing operations, which keep the hover child,
// the focus and the capture, and end in the window's hooks.
#include <cstdint>

#include "halcyx/event/EventCallback.h"
#include "halcyx/event/EventHandler.h"
#include "halcyx/event/KeyCodes.h"
#include "halcyx/math/ColorVector.h"
#include "halcyx/math/Point.h"
#include "halcyx/math/Rect.h"
#include "halcyx/math/Region.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/string/WideString.h"
#include "halcyx/window/ExitCode.h"
#include "halcyx/window/hierachalTemplate.h"

namespace halcyx {

class Cursor;
class DrawContext;
class Event;
class Font;
class Style;
class WWindowManager;

class WWindow : public EventHandler, public hierachalTemplate<WWindow> {
public:
    // Bits of inputFlags.
    enum InputFlag : uint8_t {
        kMouseTransparent = 0x01, // never its parent's hover child
        kConsumesMouse = 0x04,    // the default mouse hooks consume the event
        kPaintTransparent = 0x08, // the windows below show through
    };
    // Bits of stateFlags.
    enum StateFlag : uint8_t {
        kMouseInside = 0x01,
        kFocused = 0x02,
        kActive = 0x04,
        kClosing = 0x08,     // on the window manager's close list
        kInModalLoop = 0x10, // its own modal loop has not returned yet
        kModal = 0x20,       // on the modal stack
    };
    // Bits of modeFlags.
    enum ModeFlag : uint8_t {
        kVisible = 0x01,
        kHasCapture = 0x02,
        kCaptureTracking = 0x04, // the capture keeps hover tracking
        kExclusive = 0x08,       // takes all pointer input inside its parent
    };

    // A window with the rectangle, added on top of the parent's children
    // when a parent is given.
    WWindow(WWindow* parent, const Rect& rect);
    // The same with an empty rectangle.
    explicit WWindow(WWindow* parent);

    // ---- Virtual operations, in slot order.
    // Releases the capture, leaves the parent, deletes the children.
    virtual ~WWindow();
    // Marks a region (window coordinates) dirty.
    virtual void invalidateArea(const Region& region);
    // Marks a rectangle (window coordinates) dirty.
    virtual void invalidateRect(const Rect& rect);
    // Marks the whole window dirty.
    virtual void invalidate();
    // Draws the window through a context whose clip and origin are its own (nothing here).
    virtual void draw(DrawContext& context);
    // Hook that no window overrides.
    virtual void reservedHook();
    // Whether the windows below show through (the paint-transparent bit).
    virtual bool isTransparent() const;
    // Whether a point (window coordinates) lies on the visible window.
    virtual bool hitTest(const Point& point) const;
    // setVisible (false) and setVisible (true).
    virtual void hide();
    virtual void show();
    // Shows or hides the window; marks its area dirty.
    virtual void setVisible(bool visible);
    // Runs the window modally in a nested application loop; returns its exit code.
    virtual int32_t runModal();
    // Whether the window agrees to close (true here).
    virtual bool canClose();
    // close (code) when canClose agrees.
    virtual void requestClose(int32_t code);
    // Ends its modal runs, leaves the parent and goes to the close list.
    virtual void close(int32_t code);
    // Adds a child on top (or at the bottom) of the children.
    virtual void addChild(WWindow* child, bool atBottom = false);
    // Takes a child out of the children.
    virtual void removeChild(WWindow* child);
    // The top-most ancestor (the window manager), or the window itself.
    virtual WWindow* getRoot();
    // Moves the window by a delta.
    virtual void moveBy(const Point& delta);
    // Moves the window's top-left corner to a point.
    virtual void moveTo(const Point& point);
    // Resizes the window to (width, height).
    virtual void setSize(const Point& size);
    // moveTo with the other coordinate kept.
    virtual void setX(int32_t x);
    virtual void setY(int32_t y);
    // setSize with the other extent kept.
    virtual void setWidth(int32_t width);
    virtual void setHeight(int32_t height);
    // moveTo, then setSize.
    virtual void setRect(const Rect& rect);
    // Centres the window in its parent.
    virtual void centerInParent();
    // Shifts the window into its parent's area (no repaint, no hooks).
    virtual void clampToParent();
    // Restacks the window on top of (at the bottom of) its siblings.
    virtual void bringToFront();
    virtual void sendToBack();
    // Sets the text; onTextChanged when it differs.
    virtual void setText(const WideString& text);
    // Sets the colour; repaints when it differs.
    virtual void setColor(const ColorVector& color);
    // Flows the children into rows (columns) from the top-left corner.
    virtual void arrangeChildrenHorizontally();
    virtual void arrangeChildrenVertically();
    // Resizes the window to the children's largest right and bottom edges.
    virtual void fitToChildren();
    // Sets the cursor shown over the window (null: the default) and announces it.
    virtual void setCursor(Cursor* cursor);
    // Finds the child under the mouse; true when the hover child changed.
    virtual bool updateHover();
    // Moves the focus to the next (previous) sibling of the focus child.
    virtual void focusNext();
    virtual void focusPrevious();
    // Gives a direct child the focus.
    virtual void setFocusChild(WWindow* child);
    // Becomes its parent's focus child.
    virtual void setFocus();
    // Sets or clears the exclusive bit.
    virtual void setExclusive();
    virtual void clearExclusive();
    // Takes the mouse capture without (with) hover tracking.
    virtual void captureMouse();
    virtual void captureMouseTracking();
    // Gives up the capture; true when this window held it.
    virtual bool releaseMouse();
    // A copy of the tool-tip text.
    virtual WideString getToolTip();
    // Sets the font (no repaint).
    virtual void setFont(Font* font);

    // Hooks (nothing here unless said).
    // Once per frame, before the children's update.
    virtual void onUpdate();
    virtual void onPostUpdate();
    // Mouse hooks, window coordinates; non-zero consumes (the consumes-mouse bit here).
    virtual uint8_t onMouseMove(const Point& point, KeyModifiers modifiers);
    virtual uint8_t onMousePress(const Point& point, uint8_t button, KeyModifiers modifiers);
    virtual uint8_t onMouseRelease(const Point& point, uint8_t button, KeyModifiers modifiers);
    virtual uint8_t onMouseDouble(const Point& point, uint8_t button, KeyModifiers modifiers);
    virtual uint8_t onMouseWheel(const Point& point, float delta, KeyModifiers modifiers);
    // Key hooks; true consumes (false here).
    virtual bool onKeyPress(uint8_t keyCode, uint8_t character, KeyModifiers modifiers);
    virtual bool onKeyRelease(uint8_t keyCode, uint8_t character, KeyModifiers modifiers);
    virtual void onMouseEnter(const Point& point);
    virtual void onMouseLeave();
    virtual void onCaptureLost();
    virtual void onCaptureGained();
    virtual void onFocusGained();
    virtual void onFocusLost();
    virtual void onParentChanged();
    virtual void onShow();
    virtual void onHide();
    virtual void onHoverUpdate();
    virtual void onTextChanged();
    virtual void onClose();
    virtual void onModalStart();

    // onUpdate, then every child's update (hidden ones included).
    virtual void update();
    // onPostUpdate, then every child's postUpdate.
    virtual void postUpdate();
    // Geometry hooks: own size, parent's size, own move, parent's move, a child's change.
    virtual void onResize(const Point& size);
    virtual void onParentResize(const Point& size);
    virtual void layout();
    virtual void onParentResized(const Point& size);
    virtual void onMove(const Point& delta);
    virtual void onParentMove(const Point& delta);
    virtual void onChildResize(const Point& size);
    virtual void onChildMove(const Point& delta);
    // The window entered or left a tree: takes the manager and mouse position over.
    virtual void parentChanged();
    // The focus arrived (left): the focused bit, the callback, the hook.
    virtual void focusGained();
    virtual void focusLost();
    // The mouse entered (left) the window.
    virtual void mouseEnter(const Point& point);
    virtual void mouseLeave();
    // The capture left (arrived at) the window.
    virtual void captureLost();
    virtual void captureGained();
    // Mouse routing, window coordinates: to the hover child, else the hook.
    virtual uint8_t mouseMove(const Point& point, KeyModifiers modifiers);
    virtual uint8_t mousePress(const Point& point, uint8_t button, KeyModifiers modifiers);
    virtual uint8_t mouseDouble(const Point& point, uint8_t button, KeyModifiers modifiers);
    virtual uint8_t mouseWheel(const Point& point, float delta, KeyModifiers modifiers);
    virtual uint8_t mouseRelease(const Point& point, uint8_t button, KeyModifiers modifiers);
    // Key routing: to the focus child, then the other visible children, else the hook.
    virtual bool keyPress(uint8_t keyCode, uint8_t character, KeyModifiers modifiers);
    virtual bool keyRelease(uint8_t keyCode, uint8_t character, KeyModifiers modifiers);
    // The hover child's hoverUpdate, then onHoverUpdate.
    virtual void hoverUpdate();
    // Passes a cursor up the tree to the window manager (null child: its own cursor).
    virtual bool childCursorChanged(WWindow* child, Cursor* cursor);
    // Makes the chain from the root down to the window active, focusing the child.
    virtual bool activate(WWindow* child);
    // Ends the active chain where the child is the focus child.
    virtual bool deactivate(WWindow* child);

    // ---- Other operations.
    // Paints the window and its children through a context on the screen area to repaint.
    void drawTree(DrawContext& context);
    // The window's top-left corner on the screen.
    Point getScreenPosition() const;
    // The first direct child with the id, or null.
    WWindow* findChild(int32_t id) const;
    // The top-most visible direct child under a point (window coordinates), or null.
    WWindow* childAt(const Point& point) const;
    // The innermost window under a point (the window itself when no child is).
    WWindow* deepestChildAt(const Point& point);
    // Whether the window is the parent.
    bool hasParent(const WWindow* window) const;
    // Whether the window is an ancestor.
    bool isDescendantOf(const WWindow* window) const;
    // Whether the window is a direct child.
    bool isChild(const WWindow* window) const;
    // Whether the window lies in the subtree below.
    bool hasDescendant(const WWindow* window) const;
    // The window itself or one of its descendants.
    bool containsWindow(const WWindow* window) const;
    // Cuts a region (window coordinates) to what is not covered on the screen.
    void getVisibleArea(Region& region, bool countTransparent) const;
    // Repaints what a child uncovered by moving or resizing away from its old rectangle.
    void repaintChildArea(WWindow* child, const Rect& oldRect);
    // Starts a modal run without a loop; true.
    bool beginModal();
    // Clears the modal loops of the window and its subtree; modal ones go to the close list.
    void endModalTree();
    // Switches the hover child (mouseLeave, mouseEnter).
    void switchHover(WWindow* child);
    // Switches the focus child (focusLost, focusGained).
    void switchFocus(WWindow* child);
    // Event callbacks: requestClose with Ok and with Cancel.
    void closeOk(const Event& event);
    void closeCancel(const Event& event);

    // ---- Fields.
    int32_t id() const { return id_; }
    void setId(int32_t id) { id_ = id; }
    const WideString& text() const { return text_; }
    const WideString& extraText() const { return extraText_; }
    void setExtraText(const WideString& text) { extraText_ = text; }
    const WideString& toolTip() const { return toolTip_; }
    void setToolTip(const WideString& text) { toolTip_ = text; }
    uint8_t inputFlags() const { return inputFlags_; }
    void setInputFlags(uint8_t flags) { inputFlags_ = flags; }
    uint8_t stateFlags() const { return stateFlags_; }
    uint8_t modeFlags() const { return modeFlags_; }
    // The callbacks fired on mouse enter, mouse leave, focus gained and focus lost.
    void setEnterCallback(const EventCallback& callback) { enterCallback_ = callback; }
    void setLeaveCallback(const EventCallback& callback) { leaveCallback_ = callback; }
    void setFocusGainedCallback(const EventCallback& callback) { focusGainedCallback_ = callback; }
    void setFocusLostCallback(const EventCallback& callback) { focusLostCallback_ = callback; }
    // The code given to close.
    int32_t exitCode() const { return exitCode_; }
    // The tree's window manager, or null outside a tree.
    WWindowManager* manager() const { return manager_; }
    // The last mouse position in the window's coordinates; (-1, -1) without a parent.
    const Point& mousePos() const { return mousePos_; }
    // The rectangle in the parent's coordinates.
    const Rect& rect() const { return rect_; }
    int32_t width() const { return rect_.width(); }
    int32_t height() const { return rect_.height(); }
    Point topLeft() const { return Point{rect_.left, rect_.top}; }
    Cursor* cursor() const { return cursor_.get(); }
    Style* style() const { return style_; }
    void setStyle(Style* style) { style_ = style; }
    Font* font() const { return font_; }
    const ColorVector& color() const { return color_; }
    WWindow* focusChild() const { return focusChild_; }
    WWindow* hoverChild() const { return hoverChild_; }
    // The flag that keeps the window's modal loop running.
    bool& modalRunning() { return modalRunning_; }

    bool isVisible() const { return (modeFlags_ & kVisible) != 0; }
    bool isMouseInside() const { return (stateFlags_ & kMouseInside) != 0; }
    bool isFocused() const { return (stateFlags_ & kFocused) != 0; }
    bool isActive() const { return (stateFlags_ & kActive) != 0; }
    bool isClosing() const { return (stateFlags_ & kClosing) != 0; }
    bool isInModalLoop() const { return (stateFlags_ & kInModalLoop) != 0; }
    bool isModal() const { return (stateFlags_ & kModal) != 0; }
    bool hasCapture() const { return (modeFlags_ & kHasCapture) != 0; }
    bool isExclusive() const { return (modeFlags_ & kExclusive) != 0; }
    bool isMouseTransparent() const { return (inputFlags_ & kMouseTransparent) != 0; }
    void setMouseTransparent(bool on) { setBit(inputFlags_, kMouseTransparent, on); }
    void setConsumesMouse(bool on) { setBit(inputFlags_, kConsumesMouse, on); }
    void setPaintTransparent(bool on) { setBit(inputFlags_, kPaintTransparent, on); }

protected:
    static void setBit(uint8_t& flags, uint8_t bit, bool on)
    {
        flags = static_cast<uint8_t>(on ? flags | bit : flags & ~bit);
    }
    // Marks a region dirty: cut to the window, moved to the screen, handed to the manager.
    void addDirtyRegion(const Region& region);
    // The start state of both constructors.
    void resetState();

    int32_t id_ = 0;
    WideString extraText_;
    WideString toolTip_;
    uint8_t inputFlags_ = 0;
    EventCallback enterCallback_;
    EventCallback leaveCallback_;
    EventCallback focusGainedCallback_;
    EventCallback focusLostCallback_;
    int32_t exitCode_ = 0;
    WWindowManager* manager_ = nullptr;
    Point mousePos_{-1, -1};
    Rect rect_;
    Style* style_ = nullptr;
    Font* font_ = nullptr;
    ColorVector color_{1.0f, 1.0f, 1.0f};
    // Members go in reverse order: the cursor, the text, the four callbacks
    // (focus lost first), then the tool tip and the extra text.
    WideString text_;
    RefPtr<Cursor> cursor_;
    WWindow* focusChild_ = nullptr;
    WWindow* hoverChild_ = nullptr;
    uint8_t stateFlags_ = 0;
    bool modalRunning_ = false;
    uint8_t modeFlags_ = kVisible;

    friend class WWindowManager;
};

} // namespace halcyx
