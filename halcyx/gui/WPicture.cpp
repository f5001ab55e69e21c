/*
 * Shows an image obtained by name from the shared image cache, centred in the window. Both
 * constructors and the image setter use the same lookup, and a null result simply leaves nothing
 * to draw.
 */
#include "halcyx/gui/WPicture.h"

#include "halcyx/image/ImageZAR.h"
#include "halcyx/image/Palette.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"

namespace halcyx {

RefPtr<Image> WPicture::loadShared(const WideString& imageName)
{
    return imageProxyCache.getProxy(imageName, 0);
}

WPicture::WPicture(WWindow* parent, const Rect& rect, const WideString& imageName)
    : WWindow(parent, rect), image_(loadShared(imageName))
{
    setConsumesMouse(true);
}

WPicture::WPicture(WWindow* parent, const Point& position, const WideString& imageName)
    : WWindow(parent), image_(loadShared(imageName))
{
    setConsumesMouse(true);
    moveTo(position);
    // Without an image there is no size to take, so the window keeps the one it has.
    if (image_)
        setSize(Point{image_->width(), image_->height()});
}

WPicture::~WPicture() = default;

bool WPicture::isTransparent() const
{
    return transparent_;
}

void WPicture::setImage(const WideString& imageName, bool resize)
{
    image_ = loadShared(imageName);
    if (image_ && resize)
        setSize(Point{image_->width(), image_->height()});
    invalidate();
}

void WPicture::draw(DrawContext& context)
{
    if (!image_)
        return;
    // Tinting works through the palette, so an image without one is drawn in its own colours.
    if (tinted_ && image_->palette()) {
        const ColorVector green = style() ? style()->consoleGreenColor() : ColorVector::white;
        // A quarter of white stays in the mix, so a channel that is 0 in the green still passes at
        // 0.25.
        image_->palette()->setModulation(ColorVector::white * 0.25f + green * 0.75f);
    }
    // An image larger than the window gets a negative origin: 140 pixels in a width of 100 start
    // at -20.
    context.drawImage(*image_, Point{(width() - image_->width()) / 2, (height() - image_->height()) / 2});
    ImageZAR::resetDrawState();
}

} // namespace halcyx
