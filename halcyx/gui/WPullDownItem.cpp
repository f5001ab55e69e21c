/*
 * Draws one menu row and turns a mouse release on it into its action. Both factories go through
 * the one constructor and then fill in the key text or the check state on the new item. draw asks
 * for the hover state afresh each time, which is why entering and leaving need only invalidate. A
 * release leads to activate, which runs the action first and closes the menu last.
 */
#include "halcyx/gui/WPullDownItem.h"

#include "halcyx/gui/WPullDown.h"
#include "halcyx/gui/WidgetSound.h"
#include "halcyx/math/Color32.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/ExitCode.h"
#include "halcyx/window/WindowEvent.h"

namespace halcyx {

WPullDownItem::WPullDownItem(const Point& size, Image* icon, const WideString& caption,
                             const EventCallback& selectCallback, const EventCallback& activateCallback, bool indented)
    : WListItem(size, selectCallback, activateCallback), indented_(indented), icon_(icon)
{
    text_ = caption;
}

WPullDownItem::~WPullDownItem() = default;

WPullDownItem* WPullDownItem::WPullDownItemWithKey(const Point& size, Image* icon, const WideString& caption,
                                                   const WideString& keyText, const EventCallback& selectCallback,
                                                   const EventCallback& activateCallback, bool indented)
{
    auto* item = new WPullDownItem(size, icon, caption, selectCallback, activateCallback, indented);
    item->keyText_ = keyText;
    return item;
}

WPullDownItem* WPullDownItem::WPullDownItemWithValue(const Point& size, Image* icon, const WideString& caption,
                                                     bool checkMark, const EventCallback& selectCallback,
                                                     const EventCallback& activateCallback, bool indented)
{
    auto* item = new WPullDownItem(size, icon, caption, selectCallback, activateCallback, indented);
    item->checkable_ = true;
    item->checkMark_ = checkMark;
    return item;
}

void WPullDownItem::draw(DrawContext& context)
{
    Style* s = style();
    if (!s)
        return;
    const int32_t w = width();
    const int32_t h = height();
    const bool hover = isMouseInside();
    if (hover)
        s->fillArea(context, Rect{0, 0, w, h}, s->selectionFillColor(), true);
    if (checkable_ && checkMark_) {
        const Color32 black = Color32::rgb(0, 0, 0, 255);
        // The tick is two strokes drawn twice, the second time with its elbow one pixel lower (14
        // instead of 13), which thickens it.
        context.line(Point{5, 9}, Point{8, 13}, black);
        context.line(Point{8, 13}, Point{15, 3}, black);
        context.line(Point{5, 9}, Point{8, 14}, black);
        context.line(Point{8, 14}, Point{15, 3}, black);
    }
    // An indent of 20 clears the check mark, which ends at x 15. The icon stays at x 2 either way
    // and pushes the caption on by its width plus 4: a 16-pixel icon gives 25, or 40 when
    // indented.
    int32_t x = indented_ ? 20 : 5;
    if (Image* image = icon_.get()) {
        context.drawImage(*image, Point{2, (h - image->height()) / 2});
        x += image->width() + 4;
        if (text().isEmpty() && hover)
            context.rect(Rect{0, 0, w, h}, s->selectionFillColor().toColor32(), false);
    }
    const ColorVector& colour = hover ? s->selectionTextColor() : s->windowTextColor();
    s->drawText(context, s->normalFont(), colour, Rect{x, 0, w, h}, text(), Style::AlignLeft, false);
    if (!keyText_.isEmpty())
        s->drawText(context, s->normalFont(), colour, Rect{x, 0, w - 3, h}, keyText_, Style::AlignRight, false);
}

bool WPullDownItem::isTransparent() const
{
    return true;
}

uint8_t WPullDownItem::onMousePress(const Point&, uint8_t, KeyModifiers)
{
    return 1;
}

uint8_t WPullDownItem::onMouseRelease(const Point&, uint8_t, KeyModifiers)
{
    // The button is not looked at, so releasing any of them activates the item.
    activate();
    return 1;
}

void WPullDownItem::onMouseEnter(const Point&)
{
    invalidate();
}

void WPullDownItem::onMouseLeave()
{
    invalidate();
}

void WPullDownItem::activate()
{
    // The item must outlive its callback, because parent() is read afterwards. Under a parent that
    // is not a WPullDown the cast gives null and nothing is closed.
    activateCallback_.fire(WindowEvent(this));
    playWidgetSound(WideString("sound/game/BUTN_Text.wav"));
    if (auto* menu = dynamic_cast<WPullDown*>(parent()))
        menu->close(kExitCancel);
}

} // namespace halcyx
