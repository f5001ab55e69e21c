/*
 * Answers for a display that has no hardware side, no cursor of its own and no mouse capture, so a
 * concrete display overrides only what differs. What is left does plain work: the mouse position
 * is stored, and a new draw context is the ordinary one.
 */
#include "halcyx/display/Display.h"

#include "halcyx/image/Image.h"
#include "halcyx/render/DrawContext.h"

namespace halcyx {

WideString Display::className() const
{
    return WideString("Display");
}

bool Display::hasHardware3D() const
{
    return false;
}

bool Display::isHardwareRendering() const
{
    return false;
}

bool Display::renderMismatch() const
{
    return false;
}

void Display::setCursorPosition(const Point& position)
{
    cursorPosition_ = position;
}

bool Display::setCursor(Cursor*)
{
    return false;
}

void Display::setCursorThreaded(bool)
{
}

bool Display::supportsDisplayCursor() const
{
    return false;
}

void Display::attachRender(Render*)
{
}

WideString Display::name() const
{
    return WideString("unknown");
}

std::unique_ptr<DrawContext> Display::createDrawContext(Image* target, const Region& region, const Point& origin)
{
    return std::make_unique<DrawContext>(target, region, origin);
}

void Display::setMouseCapture(bool)
{
}

void Display::copyWithinBackBuffer(const Point& destination, const Rect& source, const Rect* clip)
{
    // The back buffer is asked for at each call; while there is none, the move is dropped without
    // a report.
    if (Image* back = getBackBuffer())
        back->copyWithin(destination, &source, clip);
}

} // namespace halcyx
