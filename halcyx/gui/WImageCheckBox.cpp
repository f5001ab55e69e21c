/*
 * Draws a check box from two cached pictures and lets the checked one define both its size and its
 * clickable shape. The clickable shape therefore stays the same whichever picture is showing.
 * Without the checked picture, hitTest refuses every point.
 */
#include "halcyx/gui/WImageCheckBox.h"

#include "halcyx/image/Palette.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/render/DrawContext.h"

namespace halcyx {

namespace {
constexpr uint8_t kOpaqueAlpha = 10;
} // namespace

WImageCheckBox::WImageCheckBox(WWindow* parent, const Point& position, const EventCallback& changeCallback,
                               const WideString& uncheckedImageName, const WideString& checkedImageName, bool checked)
    : WCheckBox(parent, Rect{}, changeCallback, WideString(), checked)
{
    uncheckedImage_ = imageProxyCache.getProxy(uncheckedImageName, 0);
    checkedImage_ = imageProxyCache.getProxy(checkedImageName, 0);
    moveTo(position);
    if (checkedImage_)
        setSize(Point{checkedImage_->width(), checkedImage_->height()});
}

WImageCheckBox::~WImageCheckBox() = default;

bool WImageCheckBox::isTransparent() const
{
    return true;
}

bool WImageCheckBox::hitTest(const Point& point) const
{
    if (point.x < 0 || point.x >= width() || point.y < 0 || point.y >= height())
        return false;
    // Without its checked picture the box takes no clicks.
    if (!checkedImage_)
        return false;
    // The bounds were tested above, before any pixel is read. Alpha 10 still misses and 11 hits.
    return checkedImage_->readPixel(point, nullptr).a > kOpaqueAlpha;
}

void WImageCheckBox::draw(DrawContext& context)
{
    // Holding the button inverts the state shown: checked and pressed shows the unchecked picture,
    // unchecked and pressed the checked one.
    Image* shown = (checked_ != pressed_) ? checkedImage_.get() : uncheckedImage_.get();
    if (!shown)
        return;
    if (Palette* p = shown->palette()) {
        p->resetColorAdjust();
        p->setModulation(color());
    }
    context.drawImage(*shown, Point{0, 0});
}

} // namespace halcyx
