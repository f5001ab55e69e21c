#include "halcyx/gui/WHorizTileWindow.h"

#include <algorithm>

#include "halcyx/render/DrawContext.h"

namespace halcyx {

WHorizTileWindow::WHorizTileWindow(WWindow* parent, const Point& position, int32_t length, int32_t capLength,
                                   const WideString& imageName)
    : WTileWindow(parent, position, imageName), capLength_(capLength)
{
    if (image_)
        setSize(Point{length, image_->height()});
}

void WHorizTileWindow::draw(DrawContext& context)
{
    if (!image_)
        return;
    const int32_t iw = image_->width(), ih = image_->height(), c = capLength_, w = width();
    const int32_t m = iw - 2 * c;
    const Rect leftCap{0, 0, c, ih};
    context.drawImage(*image_, Point{0, 0}, &leftCap);
    int32_t x = c;
    // An image no wider than its two caps has no middle slice to repeat.
    if (m > 0) {
        const Rect middle{c, 0, iw - c, ih};
        for (; x + m < w; x += m)
            context.drawImage(*image_, Point{x, 0}, &middle);
    }
    // The last slice ends where the right cap begins; it never reaches past the middle of the image.
    const Rect last{c, 0, std::min(w - x, iw - c), ih};
    if (last.width() > 0)
        context.drawImage(*image_, Point{x, 0}, &last);
    const Rect rightCap{iw - c, 0, iw, ih};
    context.drawImage(*image_, Point{w - c, 0}, &rightCap);
}

} // namespace halcyx
