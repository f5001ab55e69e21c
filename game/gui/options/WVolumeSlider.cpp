/*
 * Turns mouse input into a needle position and that position into a volume. The position is kept
 * in track pixels, 0 to Range, and the volume is worked out from it on request. A press on the
 * track captures the mouse, and moves count while the capture lasts; both end in moved, which
 * tells the owner.
 */
#include "game/gui/options/WVolumeSlider.h"

#include <algorithm>

#include "halcyx/event/InputEvents.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/gui/WidgetSound.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/render/DrawContext.h"

namespace kyv {

using namespace halcyx;

namespace {
// A press puts the needle's tip two pixels left of the pointer.
constexpr int32_t kPressOffset = WVolumeSlider::NeedleX + 2;
} // namespace

WVolumeSlider::WVolumeSlider(WWindow* parent, Point position, int32_t value, const EventCallback& callback)
    : WWindow(parent, Rect{position.x, position.y, position.x + Width, position.y + Height}), callback_(callback)
{
    setValue(value);
    needle_ = imageProxyCache.getProxy(WideString("gui/misc/volume_needle"), 0);
    dragNeedle_ = imageProxyCache.getProxy(WideString("gui/misc/volume_drag_needle"), 0);
    hitImage_ = imageProxyCache.getProxy(WideString("gui/misc/volume_bright_back"), 0);
}

WVolumeSlider::~WVolumeSlider() = default;

// Position 186 of 372 gives 50; position 100 gives 26.88 and so 26.
int32_t WVolumeSlider::getValue() const
{
    return toIntChecked(static_cast<float>(position_) / static_cast<float>(Range) * static_cast<float>(Scale));
}

// A value outside the scale ends at the nearer end of the track: 120 becomes position 446 and is
// clamped to 372.
void WVolumeSlider::setValue(int32_t value)
{
    position_ = toIntChecked(static_cast<float>(value) / static_cast<float>(Scale) * static_cast<float>(Range));
    clampPosition();
    invalidate();
}

void WVolumeSlider::clampPosition()
{
    position_ = std::max(0, std::min(position_, Range));
}

void WVolumeSlider::moved()
{
    // The event carries the position and the track length in pixels, not the 0 to 100 value;
    // handlers get that from getValue.
    callback_.fire(SliderChangedEvent(this, position_, Range));
    invalidate();
}

void WVolumeSlider::draw(DrawContext& context)
{
    Image* image = hasCapture() ? dragNeedle_.get() : needle_.get();
    if (image)
        context.drawImage(*image, Point{position_ + NeedleX, NeedleY});
}

// The track belongs to the picture behind, which has to show around the needle.
bool WVolumeSlider::isTransparent() const
{
    return true;
}

uint8_t WVolumeSlider::onMousePress(const Point& point, uint8_t button, KeyModifiers)
{
    if (button != kMouseLeft)
        return 1;
    // The bounds are tested before the pixel is read. Without the hit picture, a left press
    // anywhere on the slider counts.
    if (hitImage_) {
        const bool onPicture = point.x >= 0 && point.y >= 0 && point.x < hitImage_->width() &&
                               point.y < hitImage_->height();
        if (!onPicture || hitImage_->readPixel(point, nullptr).a == 0)
            return 1;
    }
    playWidgetSound(WideString(PressSound));
    // A pointer at x 111 gives position 100, and the needle is drawn at 109. A pointer at 5 gives
    // -6, which is clamped to 0.
    position_ = point.x - kPressOffset;
    clampPosition();
    // Captured before the change is fired, so the callback already finds the needle held.
    captureMouse();
    moved();
    return 1;
}

uint8_t WVolumeSlider::onMouseMove(const Point& point, KeyModifiers)
{
    if (!hasCapture())
        return 1;
    position_ = point.x - kPressOffset;
    clampPosition();
    moved();
    return 1;
}

uint8_t WVolumeSlider::onMouseRelease(const Point&, uint8_t button, KeyModifiers)
{
    // The last move has already reported the value, so letting go just repaints with the normal
    // needle.
    if (button == kMouseLeft) {
        releaseMouse();
        invalidate();
    }
    return 1;
}

} // namespace kyv
