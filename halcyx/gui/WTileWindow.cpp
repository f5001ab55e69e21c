/*
 * Leaves construction and the image to the picture base class and replaces only the drawing: the
 * image repeats across the window, and without one nothing is painted.
 */
#include "halcyx/gui/WTileWindow.h"

#include "halcyx/render/DrawContext.h"

namespace halcyx {

WTileWindow::WTileWindow(WWindow* parent, const Rect& rect, const WideString& imageName)
    : WPicture(parent, rect, imageName)
{
}

WTileWindow::WTileWindow(WWindow* parent, const Point& position, const WideString& imageName)
    : WPicture(parent, position, imageName)
{
}

void WTileWindow::draw(DrawContext& context)
{
    if (image_)
        context.tileImage(*image_, Rect{0, 0, width(), height()});
}

} // namespace halcyx
