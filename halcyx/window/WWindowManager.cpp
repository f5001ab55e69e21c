/*
 * Links the display and its events to the window tree. Once a display is attached, the bound
 * handlers stamp and record input, then pass it to the capture window or, without one, to the root
 * window's own dispatch. Changed rectangles gather in a dirty region until draw paints and
 * presents them, and frameUpdate times the tool tip by the frame time that draw last set. Closing
 * takes two steps: closeWindow queues a window and ends its modal run, and deleteClosedWindows
 * frees it later, once its nested loop has returned.
 */
#include "halcyx/window/WWindowManager.h"

#include "halcyx/app/Application.h"
#include "halcyx/display/Cursor.h"
#include "halcyx/display/Display.h"
#include "halcyx/display/DisplayChangeEvent.h"
#include "halcyx/display/DisplayCloseEvent.h"
#include "halcyx/event/EventManager.h"
#include "halcyx/event/InputEvents.h"
#include "halcyx/image/Image.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"
#include "halcyx/style/StyleManager.h"
#include "halcyx/time/Clock.h"

namespace halcyx {

namespace {

Point minus(const Point& a, const Point& b)
{
    return Point{a.x - b.x, a.y - b.y};
}

// The manager itself is the callback's target, which lets closeDisplay drop every binding with one
// removeHandler(this).
template <class E> void bindHandler(WWindowManager* manager, void (WWindowManager::*handler)(const E&))
{
    eventManager.addListener(EventCallback(manager, handler), E::eventTypeId);
}

} // namespace

WWindowManager::WWindowManager(Application* application, Style* style) : WWindow(nullptr), application_(application)
{
    style_ = style;
    font_ = style ? style->normalFont() : nullptr;
    manager_ = this;
    // The null entry stays at the bottom of the stack, so once the last modal window is removed,
    // front() yields null and modalTop_ becomes null.
    modalStack_.push_back(nullptr);
}

WWindowManager::~WWindowManager()
{
    // Handlers are unbound first, so no display or input event reaches the manager while its
    // members are being torn down.
    destroy();
    // A tool tip on show is linked into the tree as a child. Deleting it here unlinks it, so
    // deleteChildren below does not delete it a second time.
    toolTipWindow_.reset();
    display_.reset();
    defaultCursor_.reset();
    currentCursor_.reset();
    // Windows closed since the last poll go too: nothing else would free them.
    while (!closeList_.empty()) {
        WWindow* closed = closeList_.front();
        // The entry leaves the list before its window is deleted, so the list never holds a freed
        // pointer.
        closeList_.pop_front();
        delete closed;
    }
    modalStack_.clear();
    modalTop_ = nullptr;
    inputRecords_.clear();
    dragWindow_ = nullptr;
    // The tree goes while the manager's own fields still exist, since a
    // window that holds the capture gives it back as it is deleted.
    deleteChildren();
    captureWindow_ = nullptr;
    // The window part finds no manager left to give a capture back to.
    manager_ = nullptr;
}

// ---- The display.

bool WWindowManager::attachDisplay(Display* display)
{
    if (!display)
        return false;
    // The new reference is taken before closeDisplay drops the old one; attaching the display
    // already held would otherwise risk freeing it halfway.
    RefPtr<Display> attached(display);
    closeDisplay();
    display_ = std::move(attached);
    if (!style_) {
        style_ = styleManager.find(WideString());
        if (!style_) {
            // Part of the report format: this source name and line number, not __FILE__/__LINE__.
            reportErrorAt(warningChannel, "halcyx/window/window_manager", 403, "Could not find a window style");
            return false;
        }
    }
    Image* back = display_->getBackBuffer();
    setSize(back ? Point{back->width(), back->height()} : Point{0, 0});
    bindHandler(this, &WWindowManager::handleMousePress);
    bindHandler(this, &WWindowManager::handleMouseRelease);
    bindHandler(this, &WWindowManager::handleMouseDouble);
    bindHandler(this, &WWindowManager::handleMouseMove);
    bindHandler(this, &WWindowManager::handleMouseWheel);
    bindHandler(this, &WWindowManager::handleKeyPress);
    bindHandler(this, &WWindowManager::handleKeyRelease);
    bindHandler(this, &WWindowManager::onDisplayChange);
    bindHandler(this, &WWindowManager::evtDisplayClose);
    defaultCursor_.reset(style_->normalCursor());
    display_->setCursor(defaultCursor_.get());
    return true;
}

void WWindowManager::closeDisplay()
{
    eventManager.removeHandler(this);
    defaultCursor_.reset();
    display_.reset();
}

void WWindowManager::destroy()
{
    closeDisplay();
}

void WWindowManager::onDisplayChange(const DisplayChangeEvent& event)
{
    // Events are broadcast by type, so those of another display are ignored here.
    if (!display_ || event.display != display_.get())
        return;
    // Both regions were measured against the old buffers. They are dropped before the new size is
    // set, and invalidate then asks for a full repaint.
    dirtyRegion_.clear();
    drawnRegion_.clear();
    Image* back = display_->getBackBuffer();
    setSize(back ? Point{back->width(), back->height()} : Point{0, 0});
    invalidate();
}

void WWindowManager::evtDisplayClose(const DisplayCloseEvent& event)
{
    if (!display_ || event.display != display_.get())
        return;
    // Without a modal window the close event has no effect.
    if (modalTop_)
        modalTop_->requestClose(kExitCancel);
}

// ---- The cursor.

bool WWindowManager::drawsSoftwareCursor() const
{
    return cursorShown_ && !hardwareCursor_ && currentCursor_;
}

// Callers that move or swap the cursor call this before and after the change: first to repaint
// what the old image covered, then to paint the new one.
void WWindowManager::invalidateCursor()
{
    if (drawsSoftwareCursor())
        invalidateRect(getCursorRect());
}

Rect WWindowManager::getCursorRect() const
{
    if (!currentCursor_)
        return Rect{-1, -1, -1, -1};
    // The hot spot is the image point that sits on the mouse position. With the mouse at (100,
    // 50), a hot spot of (3, 4) and a 16 by 16 image, the rectangle is (97, 46, 113, 62).
    const Point at = minus(mousePos_, currentCursor_->hotSpot());
    const Image* image = currentCursor_->image();
    const int32_t w = image ? image->width() : 0;
    const int32_t h = image ? image->height() : 0;
    return Rect{at.x, at.y, at.x + w, at.y + h};
}

void WWindowManager::setCursorMode(const WideString& name)
{
    // Repeating the current name returns early. A name that matches none of the three is stored,
    // but leaves both flags as they were.
    if (name == cursorModeName_)
        return;
    cursorModeName_ = name;
    if (name == WideString("software")) {
        hardwareCursor_ = false;
        threadedCursor_ = false;
    } else if (name == WideString("hardware")) {
        hardwareCursor_ = true;
        threadedCursor_ = false;
    } else if (name == WideString("threaded")) {
        hardwareCursor_ = true;
        threadedCursor_ = true;
    }
    // Falls back to the software cursor when there is no display or it cannot show a cursor
    // itself. The stored name still says what was asked for.
    if (!display_ || !display_->supportsDisplayCursor()) {
        hardwareCursor_ = false;
        threadedCursor_ = false;
    }
    invalidateCursor();
    if (display_) {
        display_->setCursorThreaded(threadedCursor_);
        // In software mode the display gets no cursor, because paintDirtyArea draws the image into
        // the frame.
        display_->setCursor(hardwareCursor_ ? currentCursor_.get() : nullptr);
    }
}

void WWindowManager::showCursor(bool shown)
{
    cursorShown_ = shown;
    if (display_)
        display_->setCursor(shown ? defaultCursor_.get() : nullptr);
}

bool WWindowManager::childCursorChanged(WWindow*, Cursor* cursor)
{
    invalidateCursor();
    currentCursor_.reset();
    if (cursor) {
        currentCursor_.reset(cursor);
        if (display_)
            display_->setCursor(cursor);
        usingDefaultCursor_ = false;
    } else if (defaultCursor_) {
        // A null cursor means the default one. Without a default, as after closeDisplay, no cursor
        // is current and nothing is drawn.
        currentCursor_ = defaultCursor_;
        usingDefaultCursor_ = true;
        if (display_)
            display_->setCursor(defaultCursor_.get());
    }
    invalidateCursor();
    return true;
}

// ---- Dirty area and the frame.

void WWindowManager::addDirtyRect(const Rect& rect)
{
    // Clipping here keeps off-screen parts out of the region; a rectangle wholly outside adds
    // nothing.
    const Rect inside = rect.intersected(rect_);
    if (!inside.isEmpty())
        dirtyRegion_.addRect(inside);
}

void WWindowManager::addPresentRect(const Rect& rect)
{
    const Rect inside = rect.intersected(rect_);
    if (!inside.isEmpty())
        extraPresentRegion_.addRect(inside);
}

uint32_t WWindowManager::draw()
{
    const uint64_t t = currentTimeMs();
    // Subtracting the low 32 bits stays right when they wrap: from 0xFFFFFFFB to 0x100000005 gives
    // 10. On the first frame frameTime_ is still 0, so the delta is not a real frame length.
    frameDelta_ = static_cast<uint32_t>(t) - static_cast<uint32_t>(frameTime_);
    frameTime_ = t;
    frameTimeSeconds_ = static_cast<float>(t) * 0.001f;
    frameDeltaSeconds_ = static_cast<float>(frameDelta_) * 0.001f;
    // The count of the finished second becomes the published rate. The next limit runs from t, not
    // from the old limit, so one long pause closes a single period instead of several in a row.
    if (t >= nextSecond_) {
        framesPerSecond_ = frameCount_;
        frameCount_ = 0;
        nextSecond_ = t + 1000;
    }
    paintDirtyArea();
    return ++frameCount_;
}

void WWindowManager::paintDirtyArea()
{
    if (!display_)
        return;
    const bool hardware = display_->isHardwareRendering();
    // A frame painted by the hardware path reaches the screen at the start of the next one.
    if (hardware && hardwareFramePending_) {
        display_->present(drawnRegion_, nullptr);
        drawnRegion_.clear();
    }
    // The dirty region is copied and cleared before painting, so a rectangle added while the tree
    // draws is kept for the next frame.
    Region area(dirtyRegion_);
    area.intersectRect(rect_);
    dirtyRegion_.clear();
    Image* back = display_->getBackBuffer();
    std::unique_ptr<DrawContext> context = back ? display_->createDrawContext(back, area, Point{0, 0}) : nullptr;
    if (context && !context->region().isEmpty()) {
        display_->lockBackBuffer();
        drawTree(*context);
        // The cursor is drawn after the tree so that it lies on top of the windows.
        if (drawsSoftwareCursor() && currentCursor_->image())
            context->drawImage(*currentCursor_->image(), minus(mousePos_, currentCursor_->hotSpot()));
        display_->unlockBackBuffer();
    }
    if (hardware) {
        drawnRegion_ = area;
        hardwareFramePending_ = true;
    } else {
        // The display's second region is one it leaves out, so the extra
        // region is joined to the painted one rather than handed over.
        Region shown(area);
        shown.addRegion(extraPresentRegion_);
        display_->present(shown, nullptr);
        drawnRegion_.clear();
        hardwareFramePending_ = false;
    }
}

void WWindowManager::frameUpdate()
{
    if (updatesSuspended_)
        return;
    update();
    // With the mouse at (200, 120) and an offset of (-10, -5), the window moves to (190, 115).
    if (dragWindow_)
        dragWindow_->moveTo(Point{mousePos_.x + dragOffset_.x, mousePos_.y + dragOffset_.y});
    if (modalTop_)
        modalTop_->postUpdate();
    if (!toolTipWindow_)
        return;
    WWindow* tip = toolTipWindow_.get();
    // Input stamps lastInputTime_ with frameTime_, so idle time advances only as draw runs. At
    // exactly 500 ms the tip is still hidden; it needs 501.
    const int64_t idle = static_cast<int64_t>(frameTime_ - lastInputTime_);
    if (idle > 500) {
        // A tip already shown stays as it is until the next input.
        if (!tip->parent()) {
            // The window under the mouse is looked up before the tip joins the tree, so the tip
            // cannot be found itself. If that window has no text, the tip still stays attached,
            // which stops the lookup from repeating until the next input.
            WWindow* under = deepestChildAt(mousePos_);
            addChild(tip);
            const WideString text = under->getToolTip();
            if (!text.isEmpty()) {
                tip->moveTo(mousePos_);
                tip->setText(text);
            }
        }
    } else if (tip->parent()) {
        tip->setText(WideString());
        tip->moveTo(Point{-1000, -1000});
        removeChild(tip);
    }
}

// ---- Capture, modal stack, close list, drag and tool-tip windows.

WWindow* WWindowManager::setCaptureWindow(WWindow* window)
{
    // The old window hears of its loss while captureWindow_ still names it, and the new one hears
    // of its gain once the field is set.
    WWindow* old = captureWindow_;
    if (old)
        old->captureLost();
    captureWindow_ = window;
    // The display is told only when capture starts or ends. Passing it from one window to another
    // makes no call, while going from a window to null releases it.
    if (display_ && (old != nullptr) != (window != nullptr))
        display_->setMouseCapture(window != nullptr);
    if (window)
        window->captureGained();
    return old;
}

WWindow* WWindowManager::pushModal(WWindow* window, bool runLoop)
{
    if (!window)
        return nullptr;
    window->modalRunning_ = true;
    window->stateFlags_ |= kInModalLoop | kModal;
    modalStack_.push_front(window);
    modalTop_ = window;
    // The loop watches modalRunning_ by reference, and closeWindow ends it by clearing that flag.
    // Until it returns, kInModalLoop keeps deleteClosedWindows from freeing the window.
    if (runLoop && application_)
        application_->loop(window->modalRunning_);
    // From here on the window may be deleted at the next poll once closed.
    window->stateFlags_ &= static_cast<uint8_t>(~kInModalLoop);
    return window;
}

void WWindowManager::closeWindow(WWindow* window)
{
    // The kClosing flag makes a second call harmless to the list: a window queued twice would be
    // deleted twice.
    if (!window || window->isClosing())
        return;
    closeList_.push_back(window);
    window->stateFlags_ |= kClosing;
    if (captureWindow_ == window)
        setCaptureWindow(nullptr);
    if (window->isModal()) {
        window->modalRunning_ = false;
        window->stateFlags_ &= static_cast<uint8_t>(~kModal);
        // The window may lie anywhere in the stack, so it is removed by value and the top is read
        // again afterwards.
        modalStack_.remove(window);
        modalTop_ = modalStack_.empty() ? nullptr : modalStack_.front();
    }
}

void WWindowManager::deleteClosedWindows()
{
    for (auto it = closeList_.begin(); it != closeList_.end();) {
        WWindow* window = *it;
        // Its nested loop has not returned yet: its runModal still reads it.
        if (window->isInModalLoop()) {
            ++it;
            continue;
        }
        // Erasing first keeps the iterator valid whatever the window's destructor appends to this
        // list.
        it = closeList_.erase(it);
        // The drag window may sit inside the closed window's subtree and would be deleted with it,
        // leaving frameUpdate a dangling pointer.
        if (dragWindow_ && window->containsWindow(dragWindow_))
            dragWindow_ = nullptr;
        delete window;
    }
}

void WWindowManager::setDragWindow(WWindow* window, const Point& offset)
{
    if (dragWindow_)
        dragWindow_->requestClose(kExitCancel);
    dragWindow_ = window;
    dragOffset_ = offset;
    if (window) {
        addChild(window, false);
        window->setMouseTransparent(true);
    }
}

void WWindowManager::setToolTipWindow(std::unique_ptr<WWindow> window)
{
    toolTipWindow_ = std::move(window);
    if (toolTipWindow_) {
        // frameUpdate takes a tip with a parent as one already on show, so a new tip must start
        // detached.
        if (WWindow* p = toolTipWindow_->parent())
            p->removeChild(toolTipWindow_.get());
    }
}

// ---- Input.

void WWindowManager::record(const InputRecord& r)
{
    if (recording_)
        inputRecords_.push_back(r);
}

void WWindowManager::handleMouseMove(const MouseMoveEvent& event)
{
    invalidateCursor();
    if (display_)
        display_->setCursorPosition(event.point);
    mousePos_ = event.point;
    lastInputTime_ = frameTime_;
    record(InputRecord::fromEvent(event, frameTime_));
    // Capture receives points relative to its own corner: a move to (150, 90) with the window at
    // (100, 40) arrives as (50, 50).
    if (WWindow* capture = captureWindow_)
        capture->mouseMove(minus(event.point, capture->getScreenPosition()), event.modifiers);
    else
        mouseMove(event.point, event.modifiers);
    invalidateCursor();
}

void WWindowManager::handleMousePress(const MousePressEvent& event)
{
    // The button state is set before dispatch, so a window handling the press already sees the
    // button as down.
    keyStateTable[event.button] = 1;
    lastInputTime_ = frameTime_;
    record(InputRecord::fromEvent(event, frameTime_));
    if (WWindow* capture = captureWindow_)
        capture->mousePress(minus(event.point, capture->getScreenPosition()), event.button, event.modifiers);
    else
        mousePress(event.point, event.button, event.modifiers);
}

void WWindowManager::handleMouseRelease(const MouseReleaseEvent& event)
{
    keyStateTable[event.button] = 0;
    lastInputTime_ = frameTime_;
    record(InputRecord::fromEvent(event, frameTime_));
    if (WWindow* capture = captureWindow_)
        capture->mouseRelease(minus(event.point, capture->getScreenPosition()), event.button, event.modifiers);
    else
        mouseRelease(event.point, event.button, event.modifiers);
}

void WWindowManager::handleMouseDouble(const MouseDoubleEvent& event)
{
    lastInputTime_ = frameTime_;
    record(InputRecord::fromEvent(event, frameTime_));
    if (WWindow* capture = captureWindow_)
        capture->mouseDouble(minus(event.point, capture->getScreenPosition()), event.button, event.modifiers);
    else
        mouseDouble(event.point, event.button, event.modifiers);
}

void WWindowManager::handleMouseWheel(const MouseWheelEvent& event)
{
    lastInputTime_ = frameTime_;
    record(InputRecord::fromEvent(event, frameTime_));
    if (WWindow* capture = captureWindow_)
        capture->mouseWheel(minus(event.point, capture->getScreenPosition()), event.delta, event.modifiers);
    else
        mouseWheel(event.point, event.delta, event.modifiers);
}

void WWindowManager::handleKeyPress(const KeyPressEvent& event)
{
    // Unlike in the other handlers, the key is delivered before it is recorded, so a window that
    // switches recording in response decides whether this key is kept.
    if (WWindow* capture = captureWindow_)
        capture->keyPress(event.keyCode, event.character, event.modifiers);
    else
        keyPress(event.keyCode, event.character, event.modifiers);
    lastInputTime_ = frameTime_;
    record(InputRecord::fromEvent(event, frameTime_));
}

void WWindowManager::handleKeyRelease(const KeyReleaseEvent& event)
{
    lastInputTime_ = frameTime_;
    record(InputRecord::fromEvent(event, frameTime_));
    if (WWindow* capture = captureWindow_)
        capture->keyRelease(event.keyCode, event.character, event.modifiers);
    else
        keyRelease(event.keyCode, event.character, event.modifiers);
}

void WWindowManager::dispatchInput(const std::vector<InputRecord>& records)
{
    // By index over the count at the start: while recording, the list given
    // may be the manager's own, which grows as the records are played.
    const std::size_t count = records.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The record is copied, since a handler may append to the same vector and move its
        // storage. Replay goes through the normal handlers, so capture, input time and recording
        // act as with live input, but the recorded times are not waited for.
        const InputRecord r = records[i];
        const Point point{r.x, r.y};
        switch (r.kind) {
        case kRecordKeyPress:
            handleKeyPress(KeyPressEvent(r.character, r.code, r.modifiers, 0));
            break;
        case kRecordKeyRelease:
            handleKeyRelease(KeyReleaseEvent(r.character, r.code, r.modifiers, 0));
            break;
        case kRecordMousePress:
            handleMousePress(MousePressEvent(point, r.code, r.modifiers, 0));
            break;
        case kRecordMouseRelease:
            handleMouseRelease(MouseReleaseEvent(point, r.code, r.modifiers, 0));
            break;
        case kRecordMouseMove:
            handleMouseMove(MouseMoveEvent(point, r.modifiers, 0));
            break;
        case kRecordMouseDouble:
            handleMouseDouble(MouseDoubleEvent(point, r.code, r.modifiers, 0));
            break;
        case kRecordMouseWheel:
            handleMouseWheel(MouseWheelEvent(point, static_cast<float>(r.wheel), r.modifiers, 0));
            break;
        default:
            // A record of no known kind plays nothing.
            break;
        }
    }
}

} // namespace halcyx
