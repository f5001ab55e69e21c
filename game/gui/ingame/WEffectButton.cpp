/*
 * Draws a named picture beneath the caption of a WButton and lets that picture set the button's
 * size.
 */
#include "game/gui/ingame/WEffectButton.h"

#include "halcyx/image/ImageZAR.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/render/DrawContext.h"

namespace kyv {

WEffectButton::WEffectButton(halcyx::WWindow* parent, const halcyx::Rect& rect, const halcyx::EventCallback& callback,
                             halcyx::Font* font, const halcyx::ColorVector& captionColor, int32_t alignment)
    : WButton(parent, rect, callback, font, halcyx::WideString(), false, captionColor, alignment, false)
{
}

WEffectButton::~WEffectButton() = default;

void WEffectButton::draw(halcyx::DrawContext& context)
{
    if (picture_) {
        context.drawImage(*picture_, halcyx::Point{0, 0});
        // Reset before the base class draws, so that state left by the picture does not carry over
        // into the caption.
        halcyx::ImageZAR::resetDrawState();
    }
    WButton::draw(context);
}

bool WEffectButton::isTransparent() const
{
    return true;
}

void WEffectButton::setPicture(const halcyx::WideString& name)
{
    picture_ = name.isEmpty() ? halcyx::RefPtr<halcyx::Image>() : halcyx::imageProxyCache.getProxy(name, 0);
    // Without a picture the button keeps its former size, so clearing the name does not shrink it.
    if (picture_)
        setSize(halcyx::Point{picture_->width(), picture_->height()});
    invalidate();
}

} // namespace kyv
