#include "halcyx/gui/WVertTileWindow.h"

#include <algorithm>

#include "halcyx/render/DrawContext.h"

namespace halcyx {

WVertTileWindow::WVertTileWindow(WWindow* parent, const Point& position, int32_t length, int32_t capLength,
                                 const WideString& imageName)
    : WTileWindow(parent, position, imageName), capLength_(capLength)
{
    if (image_)
        setSize(Point{image_->width(), length});
}

void WVertTileWindow::draw(DrawContext& context)
{
    if (!image_)
        return;
    const int32_t iw = image_->width(), ih = image_->height(), c = capLength_, h = height();
    const int32_t m = ih - 2 * c;
    const Rect topCap{0, 0, iw, c};
    context.drawImage(*image_, Point{0, 0}, &topCap);
    int32_t y = c;
    // An image no taller than its two caps has no middle slice to repeat.
    if (m > 0) {
        const Rect middle{0, c, iw, ih - c};
        for (; y + m < h; y += m)
            context.drawImage(*image_, Point{0, y}, &middle);
    }
    // The last slice ends where the bottom cap begins; it never reaches past the middle of the image.
    const Rect last{0, c, iw, std::min(h - y, ih - c)};
    if (last.height() > 0)
        context.drawImage(*image_, Point{0, y}, &last);
    const Rect bottomCap{0, ih - c, iw, ih};
    context.drawImage(*image_, Point{0, h - c}, &bottomCap);
}

} // namespace halcyx
