#include "game/gui/ingame/WPanelPlaceholder.h"

#include "game/gui/NotAvailable.h"
#include "halcyx/math/Color32.h"
#include "halcyx/math/Rect.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"

namespace kyv {

WPanelPlaceholder::WPanelPlaceholder(halcyx::WWindow* parent, const halcyx::Point& size)
    : WWindow(parent, halcyx::Rect{0, 0, size.x, size.y})
{
    setConsumesMouse(true);
}

WPanelPlaceholder::~WPanelPlaceholder() = default;

void WPanelPlaceholder::draw(halcyx::DrawContext& context)
{
    const halcyx::Rect all{0, 0, width(), height()};
    // The fill goes first, because it covers the whole rectangle and would hide the frame and the
    // text.
    context.rect(all, halcyx::Color32::rgb(24, 24, 24), true);
    context.rect(all, halcyx::Color32::grey, false);
    // Without a style the panel and its frame are still drawn, just without text.
    if (halcyx::Style* s = style())
        s->drawText(context, nullptr, s->kyvTextColor(), all, notAvailableText(), 2, false);
}

} // namespace kyv
