/*
 * Builds a button from two pictures fetched by name from the image cache and picks one of them at
 * draw time from the pressed and enabled states. Tint and greying go through the picture's
 * palette, so a picture without one is drawn unchanged. The caption is drawn last, over the
 * picture.
 */
#include "halcyx/gui/WImageButton.h"

#include "halcyx/image/Palette.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"

namespace halcyx {

WImageButton::WImageButton(WWindow* parent, const Point& position, const EventCallback& pressCallback,
                           const WideString& upImageName, const WideString& downImageName, bool transparent)
    : WImageButton(parent, position, false, pressCallback, upImageName, downImageName, transparent)
{
}

WImageButton::WImageButton(WWindow* parent, const Point& position, bool centered, const EventCallback& pressCallback,
                           const WideString& upImageName, const WideString& downImageName, bool transparent)
    : WButton(parent, Rect{}, pressCallback, WideString()), centered_(centered)
{
    bordered_ = !transparent;
    upImage_ = imageProxyCache.getProxy(upImageName, 0);
    downImage_ = imageProxyCache.getProxy(downImageName, 0);
    moveTo(position);
    // The down picture alone sets the size; without it the rectangle stays empty and hitTest
    // accepts no point.
    if (downImage_)
        setSize(Point{downImage_->width(), downImage_->height()});
}

WImageButton::WImageButton(WWindow* parent, const EventCallback& pressCallback)
    : WButton(parent, Rect{}, pressCallback, WideString())
{
}

WImageButton::~WImageButton() = default;

bool WImageButton::hitTest(const Point& point) const
{
    return point.x >= 0 && point.x < width() && point.y >= 0 && point.y < height();
}

void WImageButton::draw(DrawContext& context)
{
    Point o{0, 0};
    // The offset is half the down picture for both pictures, so they stay aligned: a 64 x 20
    // picture is drawn from (-32, -10).
    if (centered_ && downImage_)
        o = Point{-(downImage_->width() / 2), -(downImage_->height() / 2)};
    if (pressed_) {
        if (downImage_) {
            if (Palette* p = downImage_->palette()) {
                p->resetColorAdjust();
                p->setModulation(color());
            }
            context.drawImage(*downImage_, o);
        }
    } else if (upImage_) {
        if (Palette* p = upImage_->palette()) {
            // The palette keeps its adjustment between draws, so it is reset first; otherwise the
            // grey of a disabled draw would carry over into an enabled one.
            p->resetColorAdjust();
            if (enabled_)
                p->setModulation(color());
            else
                p->setColorize(ColorVector(0.7f, 0.7f, 0.7f), 1.0f, 1.0f);
        }
        context.drawImage(*upImage_, o);
    }
    if (!text().isEmpty()) {
        Style* s = style();
        if (!s)
            return;
        const ColorVector colour = enabled_ ? captionColor_ : ColorVector(0.6f, 0.6f, 0.6f);
        // The pressed rectangle is shifted, not resized: an 80 x 20 button with offset (2, 1)
        // gives 2, 1, 82, 21.
        const Rect r = pressed_ ? Rect{pressedCaptionOffset_.x, pressedCaptionOffset_.y,
                                       pressedCaptionOffset_.x + width(), pressedCaptionOffset_.y + height()}
                                : Rect{0, 0, width(), height()};
        s->drawText(context, captionFont_, colour, r, text(), alignment_, false);
    }
}

} // namespace halcyx
