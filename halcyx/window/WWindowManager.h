#pragma once
// The root window of the screen. Besides being the top of the window tree it
// keeps the dirty region and paints it once per frame, links the tree to the
// display (input handlers, cursor, display change and close), holds the
// capture window, the modal stack and the close list of windows waiting for
// deletion, moves a drag window with the mouse, shows the tool tip, and
// records input for replays.
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "halcyx/math/Region.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/window/InputRecord.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {

class Application;
class Display;
class DisplayChangeEvent;
class DisplayCloseEvent;
class KeyPressEvent;
class KeyReleaseEvent;
class MouseDoubleEvent;
class MouseMoveEvent;
class MousePressEvent;
class MouseReleaseEvent;
class MouseWheelEvent;

class WWindowManager : public WWindow {
public:
    // The root window: no parent, empty rectangle, the style and its normal
    // font, itself as manager, the modal stack holding its null entry.
    WWindowManager(Application* application, Style* style);
    // Drops the display, deletes the tool-tip window, the closed windows and the tree.
    ~WWindowManager() override;

    // Paints the dirty area: the frame (frame time, frames per second);
    // returns the number of frames painted in the current second.
    using WWindow::draw;
    virtual uint32_t draw();
    // Shows the cursor a window announces (null: the default cursor).
    bool childCursorChanged(WWindow* child, Cursor* cursor) override;

    // Attaches a display: size, input handlers, default cursor; false without
    // a display or a style.
    bool attachDisplay(Display* display);
    // Unbinds the handlers, drops the default cursor and the display.
    void closeDisplay();
    // The tear-down entry: closeDisplay.
    void destroy();
    // "software", "hardware" or "threaded" (the last two need a display cursor).
    void setCursorMode(const WideString& name);
    // Shows or hides the cursor.
    void showCursor(bool shown);
    // Adds the part of a screen rectangle inside the screen to the dirty region.
    void addDirtyRect(const Rect& rect);
    // The same for the region presented besides the painted one.
    void addPresentRect(const Rect& rect);
    // The per-frame update: tree, drag window, modal top's postUpdate, tool tip.
    void frameUpdate();
    // Puts a window on the close list (ends its modal run, drops its capture).
    void closeWindow(WWindow* window);
    // Deletes the closed windows whose own modal loop has returned.
    void deleteClosedWindows();
    // Puts a window on top of the modal stack; with runLoop, runs the
    // application's loop until the window's running flag clears.
    WWindow* pushModal(WWindow* window, bool runLoop);
    // Hands the capture to a window (null: none); returns the old capture window.
    WWindow* setCaptureWindow(WWindow* window);
    // A window that follows the mouse at an offset (the old one is asked to close).
    void setDragWindow(WWindow* window, const Point& offset);
    // The window that shows tool tips (owned; the old one is deleted).
    void setToolTipWindow(std::unique_ptr<WWindow> window);
    // The current cursor's rectangle on the screen, or (-1, -1, -1, -1) without one.
    Rect getCursorRect() const;
    // Plays recorded input through the input handlers.
    void dispatchInput(const std::vector<InputRecord>& records);

    // Input handlers, bound to the event types by attachDisplay.
    void handleMouseMove(const MouseMoveEvent& event);
    void handleMousePress(const MousePressEvent& event);
    void handleMouseRelease(const MouseReleaseEvent& event);
    void handleMouseDouble(const MouseDoubleEvent& event);
    void handleMouseWheel(const MouseWheelEvent& event);
    void handleKeyPress(const KeyPressEvent& event);
    void handleKeyRelease(const KeyReleaseEvent& event);
    // The attached display rebuilt its buffers: new size, whole screen dirty.
    void onDisplayChange(const DisplayChangeEvent& event);
    // The attached display's window was closed: the top modal window is asked to cancel.
    void evtDisplayClose(const DisplayCloseEvent& event);

    // ---- Fields.
    Application* application() const { return application_; }
    Display* display() const { return display_.get(); }
    WWindow* captureWindow() const { return captureWindow_; }
    WWindow* modalTop() const { return modalTop_; }
    // The modal windows, top first, ending in the null entry.
    const std::list<WWindow*>& modalStack() const { return modalStack_; }
    const std::list<WWindow*>& closeList() const { return closeList_; }
    WWindow* dragWindow() const { return dragWindow_; }
    const Point& dragOffset() const { return dragOffset_; }
    WWindow* toolTipWindow() const { return toolTipWindow_.get(); }
    const Region& dirtyRegion() const { return dirtyRegion_; }
    const Region& drawnRegion() const { return drawnRegion_; }
    const Region& extraPresentRegion() const { return extraPresentRegion_; }
    uint64_t frameTime() const { return frameTime_; }
    uint32_t frameDelta() const { return frameDelta_; }
    float frameTimeSeconds() const { return frameTimeSeconds_; }
    float frameDeltaSeconds() const { return frameDeltaSeconds_; }
    uint32_t frameCount() const { return frameCount_; }
    uint32_t framesPerSecond() const { return framesPerSecond_; }
    uint64_t lastInputTime() const { return lastInputTime_; }
    // Recording of input records.
    bool isRecording() const { return recording_; }
    void setRecording(bool on) { recording_ = on; }
    std::vector<InputRecord>& inputRecords() { return inputRecords_; }
    Cursor* defaultCursor() const { return defaultCursor_.get(); }
    Cursor* currentCursor() const { return currentCursor_.get(); }
    bool isCursorShown() const { return cursorShown_; }
    bool isUsingDefaultCursor() const { return usingDefaultCursor_; }
    const WideString& cursorModeName() const { return cursorModeName_; }
    bool hardwareCursor() const { return hardwareCursor_; }
    bool threadedCursor() const { return threadedCursor_; }
    // While suspended, frameUpdate does nothing (the wait window sets it).
    bool updatesSuspended() const { return updatesSuspended_; }
    void setUpdatesSuspended(bool on) { updatesSuspended_ = on; }

private:
    // Marks the software cursor's rectangle dirty while the cursor is drawn into the frame.
    void invalidateCursor();
    // Whether the cursor is painted into the back buffer.
    bool drawsSoftwareCursor() const;
    // Paints the dirty area through a context on the back buffer; the area painted.
    void paintDirtyArea();
    // Stamps and keeps a record while recording.
    void record(const InputRecord& record);

    WWindow* dragWindow_ = nullptr;
    Point dragOffset_;
    Region dirtyRegion_;
    Region drawnRegion_;
    Region extraPresentRegion_;
    uint64_t nextSecond_ = 0;
    uint32_t frameCount_ = 0;
    uint64_t frameTime_ = 0;
    uint32_t frameDelta_ = 0;
    float frameTimeSeconds_ = 0.0f;
    float frameDeltaSeconds_ = 0.0f;
    uint32_t framesPerSecond_ = 0;
    bool recording_ = false;
    std::vector<InputRecord> inputRecords_;
    std::list<WWindow*> modalStack_;
    WWindow* modalTop_ = nullptr;
    std::unique_ptr<WWindow> toolTipWindow_;
    WWindow* captureWindow_ = nullptr;
    std::list<WWindow*> closeList_;
    Application* application_;
    RefPtr<Display> display_;
    RefPtr<Cursor> defaultCursor_;
    // Held counted: a window may drop the cursor it announced while it is shown.
    RefPtr<Cursor> currentCursor_;
    bool cursorShown_ = true;
    bool updatesSuspended_ = false;
    bool usingDefaultCursor_ = true;
    WideString cursorModeName_;
    bool hardwareCursor_ = false;
    bool threadedCursor_ = false;
    uint64_t lastInputTime_ = 0;
    // A frame was painted by the hardware path and waits to be presented.
    bool hardwareFramePending_ = false;
};

} // namespace halcyx
