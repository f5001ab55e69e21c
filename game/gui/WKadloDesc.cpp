#include "game/gui/WKadloDesc.h"

#include "common/Language.h"
#include "halcyx/style/Style.h"

namespace kyv {

using namespace halcyx;

WKadloDesc::WKadloDesc(WWindow* parent, const Point& topLeft)
    : WWindow(parent, Rect{topLeft.x, topLeft.y, topLeft.x + 288, topLeft.y + 180})
{
}

WKadloDesc::~WKadloDesc() = default;

bool WKadloDesc::isTransparent() const
{
    return true;
}

void WKadloDesc::showKey(const WideString& key)
{
    shownKey_ = key;
    name_ = language.rules().value(WideString("name_") + key);
    description_ = language.rules().value(WideString("desc_") + key);
    modifier_ = language.rules().value(WideString("mod_") + key);
    pictureName_ = WideString("gui/kadlo/") + key;
    invalidate();
}

void WKadloDesc::draw(DrawContext& context)
{
    Style* s = style();
    if (!s)
        return;
    const int32_t w = width();
    s->drawText(context, s->largeFont(), s->kyvTextColor(), Rect{0, 0, w, 24}, name_, Style::AlignLeft, false);
    s->drawText(context, s->consoleFont(), s->consoleGreenColor(), Rect{0, 28, w, height()}, description_,
                Style::WrapLeft, false);
}

} // namespace kyv
