/*
 * Shows one reference-counted ZAR picture at the window's top-left corner. Loading a file and
 * setting an ordinary image both convert first and replace the picture only when that succeeds,
 * whereas a ZAR image is held directly, without conversion.
 */
#include "halcyx/gui/WAnimation.h"

#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/render/DrawContext.h"

namespace halcyx {

WAnimation::WAnimation(WWindow* parent, const Rect& rect, const WideString& fileName) : WWindow(parent, rect)
{
    loadFile(fileName);
}

WAnimation::~WAnimation() = default;

bool WAnimation::isTransparent() const
{
    return true;
}

void WAnimation::loadFile(const WideString& fileName)
{
    if (RefPtr<Image> loaded = imageFormatManager.loadImage(fileName))
        if (RefPtr<ImageZAR> converted = ImageZAR::constructFromImage(loaded.get(), 1))
            image_ = converted;
    invalidate();
}

void WAnimation::setImage(Image* image)
{
    if (image)
        if (RefPtr<ImageZAR> converted = ImageZAR::constructFromImage(image, 1))
            image_ = converted;
    invalidate();
}

void WAnimation::setZARImage(ImageZAR* image)
{
    // Unlike setImage, there is no null check: null drops the picture and draw then paints
    // nothing.
    image_.reset(image);
    invalidate();
}

void WAnimation::draw(DrawContext& context)
{
    if (image_)
        context.drawImage(*image_, Point{0, 0});
}

} // namespace halcyx
