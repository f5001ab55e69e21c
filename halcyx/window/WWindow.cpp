/*
 * Implements a tree of windows whose rectangles are relative to their parent, later siblings lying
 * above earlier ones. Repaint requests are clipped, moved to screen coordinates and handed to the
 * manager; drawTree then paints from the bottom up. Mouse input descends along hoverChild_ and key
 * input starts at focusChild_, and a window's own hook runs only when no child has consumed the
 * event. Points are converted to the child's coordinates at each step down, and mousePos_ must be
 * set before updateHover reads it. Tree changes go through addChild and removeChild, which also
 * see to focus, hover and manager_.
 */
#include "halcyx/window/WWindow.h"

#include <algorithm>
#include <memory>

#include "halcyx/display/Cursor.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/window/WWindowManager.h"
#include "halcyx/window/WindowEvent.h"

namespace halcyx {

namespace {

Rect translated(const Rect& r, int32_t dx, int32_t dy)
{
    return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

Point minus(const Point& a, const Point& b)
{
    return Point{a.x - b.x, a.y - b.y};
}

} // namespace

// ---- Construction and destruction.

WWindow::WWindow(WWindow* parent, const Rect& rect)
{
    resetState();
    // Set after resetState, which empties the rectangle, and before addChild, whose parentChanged
    // needs it for the mouse position and the repaint.
    rect_ = rect;
    if (parent)
        parent->addChild(this, false);
}

WWindow::WWindow(WWindow* parent) : WWindow(parent, Rect{})
{
}

void WWindow::resetState()
{
    rect_ = Rect{};
    // Outside the window: hitTest here rejects negative coordinates.
    mousePos_ = Point{-1, -1};
    // Keeps the capture-tracking bit and turns visibility on; every other mode bit is dropped. The
    // masks below clear the low six state bits and the low four input bits and leave the rest.
    modeFlags_ = static_cast<uint8_t>((modeFlags_ & kCaptureTracking) | kVisible);
    manager_ = nullptr;
    stateFlags_ &= 0xC0;
    inputFlags_ &= 0xF0;
    cursor_.reset();
    style_ = nullptr;
    font_ = nullptr;
    modalRunning_ = false;
    focusChild_ = nullptr;
    hoverChild_ = nullptr;
    color_ = ColorVector(1.0f, 1.0f, 1.0f);
    id_ = 0;
    exitCode_ = 0;
}

WWindow::~WWindow()
{
    // Gives up the capture first, so the manager does not go on naming this window. removeChild
    // still reads the rectangle and runs hooks, so it has to come before the members are
    // destroyed.
    releaseMouse();
    if (WWindow* p = parent())
        p->removeChild(this);
    // The members follow in reverse order of declaration (cursor, text, the
    // callbacks, the tool tip and extra text), then the tree links delete the
    // children and the handler base drops what still aims at the window.
}

// ---- Invalidation and painting.

void WWindow::invalidateArea(const Region& region)
{
    addDirtyRegion(region);
}

void WWindow::invalidateRect(const Rect& rect)
{
    Region region;
    region.addRect(rect);
    addDirtyRegion(region);
}

void WWindow::invalidate()
{
    invalidateRect(Rect{0, 0, width(), height()});
}

void WWindow::addDirtyRegion(const Region& region)
{
    // A hidden window asks for no repaint, which is why setVisible raises the flag before it
    // invalidates.
    if (!isVisible())
        return;
    Region clipped(region);
    clipped.intersectRect(Rect{0, 0, width(), height()});
    if (!manager_ || clipped.isEmpty())
        return;
    // The region is in window coordinates: for a window at (30, 40) on the screen, a rectangle
    // starting at (5, 5) is reported as starting at (35, 45).
    const Point at = getScreenPosition();
    for (const Rect& r : clipped)
        manager_->addDirtyRect(translated(r, at.x, at.y));
}

void WWindow::draw(DrawContext&)
{
}

void WWindow::reservedHook()
{
}

bool WWindow::isTransparent() const
{
    return (inputFlags_ & kPaintTransparent) != 0;
}

bool WWindow::hitTest(const Point& p) const
{
    if (!isVisible())
        return false;
    // The right and bottom edges are outside: a width of 10 takes x from 0 to 9, and an empty
    // window is never hit.
    return p.x >= 0 && p.x < width() && p.y >= 0 && p.y < height();
}

void WWindow::drawTree(DrawContext& context)
{
    // The window's context: the repaint area inside the window, less every
    // opaque sibling stacked above it.
    std::unique_ptr<DrawContext> own = context.clone();
    Region& area = own->region();
    area.intersectRect(Rect{0, 0, width(), height()});
    if (area.isEmpty())
        return;
    // Sibling rectangles are in the parent's coordinates, so they are shifted by this window's
    // corner: seen from a window at (10, 10), a sibling at (15, 10) starts at (5, 0).
    for (WWindow* s = nextSibling(); s; s = s->nextSibling()) {
        if (!s->isVisible() || s->isTransparent())
            continue;
        area.subtractRect(translated(s->rect_, -rect_.left, -rect_.top));
        if (area.isEmpty())
            return;
    }
    // The window itself paints where none of its opaque children covers it.
    {
        // A second context, so that cutting out the children does not narrow `own`, from which the
        // children's contexts are made below.
        std::unique_ptr<DrawContext> self = own->clone();
        for (WWindow* c = firstChild(); c; c = c->nextSibling()) {
            if (c->isVisible() && !c->isTransparent())
                self->region().subtractRect(c->rect_);
        }
        if (!self->region().isEmpty())
            draw(*self);
    }
    for (WWindow* c = firstChild(); c; c = c->nextSibling()) {
        if (!c->isVisible())
            continue;
        std::unique_ptr<DrawContext> inner = own->createTranslated(c->topLeft());
        c->drawTree(*inner);
    }
}

// Cuts the given region, in this window's coordinates, down to the part that no child, higher
// sibling or ancestor's higher sibling covers and no ancestor clips. Transparent windows count as
// cover only when countTransparent is set.
void WWindow::getVisibleArea(Region& region, bool countTransparent) const
{
    region.intersectRect(Rect{0, 0, width(), height()});
    for (const WWindow* c = firstChild(); c; c = c->nextSibling()) {
        if (c->isVisible() && (countTransparent || !c->isTransparent()))
            region.subtractRect(c->rect_);
    }
    // Walk up: each window's top-left in the region's coordinates is `at`.
    Point at{0, 0};
    for (const WWindow* w = this; w; w = w->parent()) {
        region.intersectRect(Rect{at.x, at.y, at.x + w->width(), at.y + w->height()});
        // For a window at (10, 20), the parent's corner is at (-10, -20) in the region's
        // coordinates, and a sibling whose left edge is 15 in the parent lands at 5.
        const Point parentAt = minus(at, w->topLeft());
        for (const WWindow* s = w->nextSibling(); s; s = s->nextSibling()) {
            if (s->isVisible() && (countTransparent || !s->isTransparent()))
                region.subtractRect(translated(s->rect_, parentAt.x, parentAt.y));
        }
        at = parentAt;
    }
}

// ---- Visibility.

void WWindow::hide()
{
    setVisible(false);
}

void WWindow::show()
{
    setVisible(true);
}

void WWindow::setVisible(bool visible)
{
    if (isVisible() == visible)
        return;
    // Marked while visible, so that hiding repaints the area under it.
    modeFlags_ |= kVisible;
    invalidate();
    setBit(modeFlags_, kVisible, visible);
    if (visible)
        onShow();
    else
        onHide();
}

// ---- Modal runs and closing.

int32_t WWindow::runModal()
{
    invalidate();
    onModalStart();
    setExclusive();
    if (manager_)
        manager_->pushModal(this, true);
    // Read after pushModal has returned, so the window must still exist then. Without a manager
    // there is no modal run and the code is returned as it stands.
    return exitCode_;
}

// Unlike runModal, this neither makes the window exclusive nor calls onModalStart; it returns true
// even without a manager.
bool WWindow::beginModal()
{
    if (manager_)
        manager_->pushModal(this, false);
    return true;
}

bool WWindow::canClose()
{
    return true;
}

// The polite way to close: canClose may refuse, and then nothing changes. Calling close directly
// skips that question.
void WWindow::requestClose(int32_t code)
{
    if (canClose())
        close(code);
}

// The exit code is stored first so that onClose can read it. A window without a manager deletes
// itself, so it must have been created with new and must not be touched after this call.
void WWindow::close(int32_t code)
{
    exitCode_ = code;
    endModalTree();
    onClose();
    if (WWindow* p = parent())
        p->removeChild(this);
    if (manager_)
        manager_->closeWindow(this);
    else
        delete this;
}

// Clears the running flag throughout the subtree; each modal window found there is taken off its
// parent and handed to the manager.
void WWindow::endModalTree()
{
    modalRunning_ = false;
    if (isModal()) {
        if (WWindow* p = parent())
            p->removeChild(this);
        if (manager_)
            manager_->closeWindow(this);
    }
    for (WWindow* c = firstChild(); c;) {
        // A modal child leaves this window while it is handled.
        WWindow* next = c->nextSibling();
        c->endModalTree();
        c = next;
    }
}

void WWindow::closeOk(const Event&)
{
    requestClose(kExitOk);
}

void WWindow::closeCancel(const Event&)
{
    requestClose(kExitCancel);
}

// ---- The tree.

void WWindow::addChild(WWindow* child, bool atBottom)
{
    if (!child)
        return;
    // The old parent settles its focus, hover and repaint first. That parent may be this window
    // itself, in which case the child is merely restacked.
    if (WWindow* old = child->parent())
        old->removeChild(child);
    if (atBottom)
        linkFirst(child);
    else
        linkLast(child);
    // The child takes over the manager here. Its own style and font are then overwritten with this
    // window's, but those of its descendants are not.
    child->parentChanged();
    child->style_ = style_;
    child->font_ = font_;
    if (isMouseInside())
        updateHover();
}

// Detaches the child without deleting it. The focus is withdrawn while the child is still linked,
// so its focus hooks can still reach the parent.
void WWindow::removeChild(WWindow* child)
{
    if (child == focusChild_)
        switchFocus(nullptr);
    if (child == hoverChild_)
        updateHover();
    if (child->parent() == this)
        unlinkChild(child);
    invalidateRect(child->rect_);
    // The child is still hovered if the first updateHover found it again under the mouse, or left
    // the hover alone because of a capture. It must be told now, before the pointer to it is
    // dropped.
    if (child == hoverChild_) {
        child->mouseLeave();
        hoverChild_ = nullptr;
    }
    child->parentChanged();
    if (isMouseInside())
        updateHover();
}

WWindow* WWindow::getRoot()
{
    if (WWindow* p = parent())
        return p->getRoot();
    return this;
}

// The window goes to the end of the list, which is the top. Being removed and added again, it
// loses the focus if it had it and takes the parent's style and font anew.
void WWindow::bringToFront()
{
    if (WWindow* p = parent()) {
        p->removeChild(this);
        p->addChild(this, false);
    }
}

void WWindow::sendToBack()
{
    if (WWindow* p = parent()) {
        p->removeChild(this);
        p->addChild(this, true);
    }
}

void WWindow::parentChanged()
{
    WWindow* p = parent();
    // Set before the children are visited, as each copies it from its parent. A detached window
    // keeps its former manager, which close relies on after removeChild.
    if (p)
        manager_ = p->manager_;
    for (WWindow* c = firstChild(); c; c = c->nextSibling())
        c->parentChanged();
    mousePos_ = p ? minus(p->mousePos_, topLeft()) : Point{-1, -1};
    invalidate();
    if (isMouseInside())
        updateHover();
    onParentChanged();
}

Point WWindow::getScreenPosition() const
{
    // The top-most window sits at the screen origin.
    Point at{0, 0};
    for (const WWindow* w = this; w->parent(); w = w->parent()) {
        at.x += w->rect_.left;
        at.y += w->rect_.top;
    }
    return at;
}

// Searches direct children only and returns the lowest one when ids repeat. A new window has id 0.
WWindow* WWindow::findChild(int32_t id) const
{
    for (WWindow* c = firstChild(); c; c = c->nextSibling()) {
        if (c->id_ == id)
            return c;
    }
    return nullptr;
}

// Walking from bottom to top, the last hit is the topmost child. Unlike updateHover, this counts
// mouse-transparent children and gives exclusive ones no preference.
WWindow* WWindow::childAt(const Point& point) const
{
    WWindow* found = nullptr;
    for (WWindow* c = firstChild(); c; c = c->nextSibling()) {
        if (c->isVisible() && c->hitTest(minus(point, c->topLeft())))
            found = c;
    }
    return found;
}

// Never returns null: with no child under the point the result is this window, even for a point
// outside it.
WWindow* WWindow::deepestChildAt(const Point& point)
{
    WWindow* w = this;
    Point p = point;
    while (WWindow* c = w->childAt(p)) {
        p = minus(p, c->topLeft());
        w = c;
    }
    return w;
}

// With null this is true for a window that has no parent.
bool WWindow::hasParent(const WWindow* window) const
{
    return parent() == window;
}

// A window does not count as its own descendant; containsWindow is the test that includes the
// window itself.
bool WWindow::isDescendantOf(const WWindow* window) const
{
    for (const WWindow* w = parent(); w; w = w->parent()) {
        if (w == window)
            return true;
    }
    return false;
}

bool WWindow::isChild(const WWindow* window) const
{
    return window && window->parent() == this;
}

bool WWindow::hasDescendant(const WWindow* window) const
{
    for (const WWindow* c = firstChild(); c; c = c->nextSibling()) {
        if (c == window || c->hasDescendant(window))
            return true;
    }
    return false;
}

bool WWindow::containsWindow(const WWindow* window) const
{
    return window == this || hasDescendant(window);
}

// ---- Geometry.

void WWindow::moveBy(const Point& delta)
{
    // Kept so that the parent can repaint what the move uncovers. The children's rectangles are
    // relative to this window and stay as they are; the children are only told.
    const Rect old = rect_;
    rect_ = translated(rect_, delta.x, delta.y);
    invalidate();
    if (WWindow* p = parent()) {
        p->repaintChildArea(this, old);
        p->onChildMove(delta);
    }
    onMove(delta);
    for (WWindow* c = firstChild(); c; c = c->nextSibling())
        c->onParentMove(delta);
}

void WWindow::moveTo(const Point& point)
{
    if (point.x == rect_.left && point.y == rect_.top)
        return;
    moveBy(Point{point.x - rect_.left, point.y - rect_.top});
}

// Keeps the top-left corner. The order is fixed: the parent hears first, then onResize and layout
// run, and the children are told last, when layout has already had its chance to place them.
void WWindow::setSize(const Point& size)
{
    const Rect old = rect_;
    rect_.right = rect_.left + size.x;
    rect_.bottom = rect_.top + size.y;
    invalidate();
    if (WWindow* p = parent()) {
        p->repaintChildArea(this, old);
        p->onChildResize(size);
    }
    onResize(size);
    layout();
    for (WWindow* c = firstChild(); c; c = c->nextSibling()) {
        c->onParentResize(size);
        c->onParentResized(size);
    }
}

void WWindow::setX(int32_t x)
{
    moveTo(Point{x, rect_.top});
}

void WWindow::setY(int32_t y)
{
    moveTo(Point{rect_.left, y});
}

void WWindow::setWidth(int32_t width)
{
    setSize(Point{width, height()});
}

void WWindow::setHeight(int32_t height)
{
    setSize(Point{width(), height});
}

// Hooks run by the move still see the old size.
void WWindow::setRect(const Rect& rect)
{
    moveTo(Point{rect.left, rect.top});
    setSize(Point{rect.width(), rect.height()});
}

// A window larger than its parent gets a negative offset, cut toward zero: (100 - 131) / 2 is -15.
void WWindow::centerInParent()
{
    if (WWindow* p = parent())
        moveTo(Point{(p->width() - width()) / 2, (p->height() - height()) / 2});
}

void WWindow::clampToParent()
{
    WWindow* p = parent();
    if (!p)
        return;
    const int32_t w = width();
    const int32_t h = height();
    // Right and bottom come first, so that left and top win when the window does not fit: 120 wide
    // at 10 in a parent of 100, it is moved to -20 and then to 0, reaching past the right edge.
    // The rectangle is written directly, without repaint or move hooks.
    if (rect_.right > p->width()) {
        rect_.left = p->width() - w;
        rect_.right = p->width();
    }
    if (rect_.bottom > p->height()) {
        rect_.top = p->height() - h;
        rect_.bottom = p->height();
    }
    if (rect_.top < 0) {
        rect_.top = 0;
        rect_.bottom = h;
    }
    if (rect_.left < 0) {
        rect_.left = 0;
        rect_.right = w;
    }
}

// Measures from this window's own corner to the farthest right and bottom edges, so space before
// the first child is kept. Hidden children count; with no children the size becomes 0 by 0.
void WWindow::fitToChildren()
{
    int32_t right = 0;
    int32_t bottom = 0;
    for (WWindow* c = firstChild(); c; c = c->nextSibling()) {
        right = std::max(right, c->rect_.right);
        bottom = std::max(bottom, c->rect_.bottom);
    }
    setSize(Point{right, bottom});
}

void WWindow::arrangeChildrenHorizontally()
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t rowHeight = 0;
    for (WWindow* c = firstChild(); c; c = c->nextSibling()) {
        // A child that fits exactly stays in the row. In a width of 100, children of 60, 30 and 20
        // put the third on a new row, since 90 + 20 is over 100.
        if (x + c->width() > width()) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        c->moveBy(Point{x - c->rect_.left, y - c->rect_.top});
        rowHeight = std::max(rowHeight, c->height());
        x += c->width();
    }
}

// Fills columns from top to bottom. In a height of 100, children of 40 and 60 end up in two
// columns, the second starting at the width of the first child.
void WWindow::arrangeChildrenVertically()
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t columnWidth = 0;
    for (WWindow* c = firstChild(); c; c = c->nextSibling()) {
        // A child that reaches the bottom exactly starts a new column too.
        if (y + c->height() >= height()) {
            y = 0;
            x += columnWidth;
            columnWidth = 0;
        }
        c->moveBy(Point{x - c->rect_.left, y - c->rect_.top});
        columnWidth = std::max(columnWidth, c->width());
        y += c->height();
    }
}

void WWindow::repaintChildArea(WWindow* child, const Rect& oldRect)
{
    // What has to be repainted is the old rectangle less the new one: a child moved from 0..10 to
    // 3..13 uncovers only the strip 0..3.
    Region region;
    region.addRect(oldRect);
    if (!rect_.isEmpty())
        region.intersectRect(Rect{0, 0, width(), height()});
    if (!child->rect_.isEmpty())
        region.subtractRect(child->rect_);
    // Only siblings below the child are visited, so the loop stops at it. Each one touched gets
    // the uncovered rectangles in its own coordinates.
    for (WWindow* s = firstChild(); s && s != child; s = s->nextSibling()) {
        if (s->rect_.isEmpty())
            continue;
        bool overlaps = false;
        for (const Rect& r : region) {
            if (Region::overlaps(r, s->rect_)) {
                overlaps = true;
                break;
            }
        }
        if (!overlaps)
            continue;
        for (const Rect& r : region)
            s->invalidateRect(translated(r, -s->rect_.left, -s->rect_.top));
    }
    invalidateArea(region);
}

// ---- Text, colour, cursor, font, tool tip.

void WWindow::setText(const WideString& text)
{
    // Equal pointers mean the same buffer, which saves comparing the characters. Unchanged text
    // does not call onTextChanged.
    if (text.c_str() == text_.c_str() || text == text_)
        return;
    text_ = text;
    onTextChanged();
}

void WWindow::setColor(const ColorVector& color)
{
    if (color == color_)
        return;
    color_ = color;
    invalidate();
}

void WWindow::setCursor(Cursor* cursor)
{
    // Setting the cursor already held ends here, before reset is handed its own pointer.
    if (cursor == cursor_.get())
        return;
    cursor_.reset(cursor);
    if (WWindow* p = parent())
        p->childCursorChanged(this, cursor);
}

WideString WWindow::getToolTip()
{
    return toolTip_;
}

// Affects this window alone and asks for no repaint; children added later receive the font through
// addChild.
void WWindow::setFont(Font* font)
{
    font_ = font;
}

// ---- Update.

void WWindow::update()
{
    onUpdate();
    for (WWindow* c = firstChild(); c;) {
        // Read before the call, because the child may leave the list during its own update.
        WWindow* next = c->nextSibling();
        c->update();
        c = next;
    }
}

void WWindow::postUpdate()
{
    onPostUpdate();
    for (WWindow* c = firstChild(); c;) {
        WWindow* next = c->nextSibling();
        c->postUpdate();
        c = next;
    }
}

// ---- Hover.

bool WWindow::updateHover()
{
    // During a capture without tracking the hover is frozen, so mouse events keep following the
    // same child.
    if (hasCapture() && !(modeFlags_ & kCaptureTracking))
        return false;
    WWindow* found = nullptr;
    // Searches from the top down, so the first match wins. An exclusive child matches wherever the
    // mouse is, unless a child above it is hit first.
    for (WWindow* c = lastChild(); c; c = c->prevSibling()) {
        if (!c->isVisible() || c->isMouseTransparent())
            continue;
        if (c->isExclusive() || c->hitTest(minus(mousePos_, c->topLeft()))) {
            found = c;
            break;
        }
    }
    if (found == hoverChild_)
        return false;
    switchHover(found);
    return true;
}

void WWindow::switchHover(WWindow* child)
{
    if (child == hoverChild_)
        return;
    // The old child leaves before the new one enters, and hoverChild_ is already changed when the
    // new child's hooks run.
    if (WWindow* old = hoverChild_)
        old->mouseLeave();
    hoverChild_ = child;
    if (child)
        child->mouseEnter(minus(mousePos_, child->topLeft()));
}

void WWindow::mouseEnter(const Point& point)
{
    mousePos_ = point;
    stateFlags_ |= kMouseInside;
    // Reported before updateHover, so that a child entered in turn reports its cursor later and
    // the deepest window has the last word.
    if (WWindow* p = parent())
        p->childCursorChanged(this, cursor_.get());
    updateHover();
    enterCallback_.fire(WindowEvent(this));
    onMouseEnter(point);
}

void WWindow::mouseLeave()
{
    stateFlags_ &= static_cast<uint8_t>(~kMouseInside);
    // The null child makes the parent put its own cursor forward instead.
    if (WWindow* p = parent())
        p->childCursorChanged(nullptr, nullptr);
    switchHover(nullptr);
    leaveCallback_.fire(WindowEvent(this));
    onMouseLeave();
}

// Runs from the deepest hovered window upward, each window's hook coming after its child's.
void WWindow::hoverUpdate()
{
    if (hoverChild_)
        hoverChild_->hoverUpdate();
    onHoverUpdate();
}

// Passes a cursor up the tree, each window naming itself as the child. A null child means that
// this window's own cursor applies. At a window without a parent the climb ends with false.
bool WWindow::childCursorChanged(WWindow* child, Cursor* cursor)
{
    WWindow* p = parent();
    if (!p)
        return false;
    if (!child)
        return p->childCursorChanged(this, cursor_.get());
    return p->childCursorChanged(this, cursor);
}

// ---- Mouse routing.

uint8_t WWindow::mouseMove(const Point& point, KeyModifiers modifiers)
{
    // Stored first, as updateHover tests the children against it. For a child at (10, 5) the point
    // (12, 9) becomes (2, 4). A nonzero result from the child ends the routing; 0 lets this
    // window's hook have the event.
    mousePos_ = point;
    updateHover();
    if (WWindow* c = hoverChild_) {
        if (uint8_t r = c->mouseMove(minus(point, c->topLeft()), modifiers))
            return r;
    }
    return onMouseMove(point, modifiers);
}

// Each window on the way down takes the focus in its parent, so a press leaves a focus chain from
// the top to the window hit, ready for keyPress to follow.
uint8_t WWindow::mousePress(const Point& point, uint8_t button, KeyModifiers modifiers)
{
    // Focused before the press goes further down and before any hook sees it.
    setFocus();
    mousePos_ = point;
    updateHover();
    if (WWindow* c = hoverChild_) {
        if (uint8_t r = c->mousePress(minus(point, c->topLeft()), button, modifiers))
            return r;
    }
    return onMousePress(point, button, modifiers);
}

uint8_t WWindow::mouseDouble(const Point& point, uint8_t button, KeyModifiers modifiers)
{
    mousePos_ = point;
    updateHover();
    if (WWindow* c = hoverChild_) {
        if (uint8_t r = c->mouseDouble(minus(point, c->topLeft()), button, modifiers))
            return r;
    }
    return onMouseDouble(point, button, modifiers);
}

uint8_t WWindow::mouseWheel(const Point& point, float delta, KeyModifiers modifiers)
{
    mousePos_ = point;
    updateHover();
    if (WWindow* c = hoverChild_) {
        if (uint8_t r = c->mouseWheel(minus(point, c->topLeft()), delta, modifiers))
            return r;
    }
    return onMouseWheel(point, delta, modifiers);
}

// Takes the same route as a press but leaves the focus alone.
uint8_t WWindow::mouseRelease(const Point& point, uint8_t button, KeyModifiers modifiers)
{
    mousePos_ = point;
    updateHover();
    if (WWindow* c = hoverChild_) {
        if (uint8_t r = c->mouseRelease(minus(point, c->topLeft()), button, modifiers))
            return r;
    }
    return onMouseRelease(point, button, modifiers);
}

// The result is the flag bit itself, not 1; callers test only for nonzero. Without the flag the
// event goes on to the parent's hook.
uint8_t WWindow::onMouseMove(const Point&, KeyModifiers)
{
    return inputFlags_ & kConsumesMouse;
}

uint8_t WWindow::onMousePress(const Point&, uint8_t, KeyModifiers)
{
    return inputFlags_ & kConsumesMouse;
}

uint8_t WWindow::onMouseRelease(const Point&, uint8_t, KeyModifiers)
{
    return inputFlags_ & kConsumesMouse;
}

uint8_t WWindow::onMouseDouble(const Point&, uint8_t, KeyModifiers)
{
    return inputFlags_ & kConsumesMouse;
}

uint8_t WWindow::onMouseWheel(const Point&, float, KeyModifiers)
{
    return inputFlags_ & kConsumesMouse;
}

// ---- Key routing.

bool WWindow::keyPress(uint8_t keyCode, uint8_t character, KeyModifiers modifiers)
{
    // Copied because a handler may move the focus: the loop must skip the child that was already
    // asked. The focused child is tried even when hidden, the others only while visible, and this
    // window's own hook comes last.
    WWindow* focus = focusChild_;
    if (focus && focus->keyPress(keyCode, character, modifiers))
        return true;
    for (WWindow* c = firstChild(); c;) {
        WWindow* next = c->nextSibling();
        if (c != focus && c->isVisible() && c->keyPress(keyCode, character, modifiers))
            return true;
        c = next;
    }
    return onKeyPress(keyCode, character, modifiers);
}

bool WWindow::keyRelease(uint8_t keyCode, uint8_t character, KeyModifiers modifiers)
{
    WWindow* focus = focusChild_;
    if (focus && focus->keyRelease(keyCode, character, modifiers))
        return true;
    for (WWindow* c = firstChild(); c;) {
        WWindow* next = c->nextSibling();
        if (c != focus && c->isVisible() && c->keyRelease(keyCode, character, modifiers))
            return true;
        c = next;
    }
    return onKeyRelease(keyCode, character, modifiers);
}

bool WWindow::onKeyPress(uint8_t, uint8_t, KeyModifiers)
{
    return false;
}

bool WWindow::onKeyRelease(uint8_t, uint8_t, KeyModifiers)
{
    return false;
}

// ---- Focus and the active chain.

void WWindow::setFocus()
{
    if (WWindow* p = parent())
        p->setFocusChild(this);
}

// Null and windows that are not direct children are ignored, so this cannot clear the focus;
// switchFocus(nullptr) does that.
void WWindow::setFocusChild(WWindow* child)
{
    if (isChild(child))
        switchFocus(child);
}

void WWindow::switchFocus(WWindow* child)
{
    if (child == focusChild_)
        return;
    // The old child is told while focusChild_ still names it, the new one after focusChild_ has
    // changed.
    if (WWindow* old = focusChild_)
        old->focusLost();
    focusChild_ = child;
    if (child)
        child->focusGained();
}

// Does not wrap round: stepping past the last child clears the focus, and with no focused child
// the call does nothing.
void WWindow::focusNext()
{
    if (focusChild_)
        switchFocus(focusChild_->nextSibling());
}

void WWindow::focusPrevious()
{
    if (focusChild_)
        switchFocus(focusChild_->prevSibling());
}

void WWindow::focusGained()
{
    stateFlags_ |= kFocused;
    focusGainedCallback_.fire(WindowEvent(this));
    onFocusGained();
}

void WWindow::focusLost()
{
    stateFlags_ &= static_cast<uint8_t>(~kFocused);
    focusLostCallback_.fire(WindowEvent(this));
    onFocusLost();
}

bool WWindow::activate(WWindow* child)
{
    if (isActive())
        deactivate(nullptr);
    // The ancestors are activated first, each making the next window down its focus child. The
    // flag and focus here change only once they have agreed.
    if (WWindow* p = parent()) {
        if (!p->activate(this))
            return false;
    }
    stateFlags_ |= kActive;
    if (child != focusChild_)
        switchFocus(child);
    return true;
}

// Works only from the focused child of an active window. The climb comes before any flag is
// cleared, so a refusal higher up leaves the whole chain active.
bool WWindow::deactivate(WWindow* child)
{
    if (!isActive() || child != focusChild_)
        return false;
    if (WWindow* p = parent()) {
        if (!p->deactivate(this))
            return false;
    }
    stateFlags_ &= static_cast<uint8_t>(~kActive);
    return true;
}

// ---- Capture and exclusive.

void WWindow::setExclusive()
{
    modeFlags_ |= kExclusive;
}

void WWindow::clearExclusive()
{
    modeFlags_ &= static_cast<uint8_t>(~kExclusive);
}

void WWindow::captureMouse()
{
    // The tracking choice is made before the manager is told, so it already holds if the hover is
    // updated during that call.
    modeFlags_ &= static_cast<uint8_t>(~kCaptureTracking);
    if (manager_)
        manager_->setCaptureWindow(this);
}

void WWindow::captureMouseTracking()
{
    modeFlags_ |= kCaptureTracking;
    if (manager_)
        manager_->setCaptureWindow(this);
}

// Only the window that holds the capture can end it; for others the result is false and the
// capture stays.
bool WWindow::releaseMouse()
{
    if (!manager_ || manager_->captureWindow() != this)
        return false;
    manager_->setCaptureWindow(nullptr);
    return true;
}

void WWindow::captureGained()
{
    modeFlags_ |= kHasCapture;
    onCaptureGained();
}

void WWindow::captureLost()
{
    // Cleared before updateHover, which may have been held back by the capture and now catches up
    // with the mouse.
    modeFlags_ &= static_cast<uint8_t>(~kHasCapture);
    onCaptureLost();
    updateHover();
}

// ---- Hooks that do nothing here.

void WWindow::onUpdate()
{
}
void WWindow::onPostUpdate()
{
}
void WWindow::onMouseEnter(const Point&)
{
}
void WWindow::onMouseLeave()
{
}
void WWindow::onCaptureLost()
{
}
void WWindow::onCaptureGained()
{
}
void WWindow::onFocusGained()
{
}
void WWindow::onFocusLost()
{
}
// Also runs after a removal, when parent() is null.
void WWindow::onParentChanged()
{
}
void WWindow::onShow()
{
}
void WWindow::onHide()
{
}
void WWindow::onHoverUpdate()
{
}
void WWindow::onTextChanged()
{
}
// Runs before close takes the window off its parent, with exitCode_ already set.
void WWindow::onClose()
{
}
void WWindow::onModalStart()
{
}
void WWindow::onResize(const Point&)
{
}
// Receives the parent's new size, after the parent's layout and just before onParentResized.
void WWindow::onParentResize(const Point&)
{
}
void WWindow::layout()
{
}
void WWindow::onParentResized(const Point&)
{
}
void WWindow::onMove(const Point&)
{
}
void WWindow::onParentMove(const Point&)
{
}
void WWindow::onChildResize(const Point&)
{
}
// Called on the parent before the moved child's own onMove.
void WWindow::onChildMove(const Point&)
{
}

} // namespace halcyx
