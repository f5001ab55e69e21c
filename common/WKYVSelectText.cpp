/*
 * Paints a main text and an optional second text, and answers a press with a sound and then the
 * callback. The setters only store state and invalidate; draw chooses the colours from that state
 * on the next paint. Setting an equal value costs no repaint.
 */
#include "common/WKYVSelectText.h"

#include "halcyx/gui/WidgetSound.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/WindowEvent.h"

namespace kyv {

using namespace halcyx;

namespace {
const char* const kClickSound = "sound/game/BUTN_Text.wav";
} // namespace

WKYVSelectText::WKYVSelectText(WWindow* parent, const Rect& rect, const EventCallback& clickCallback,
                               const WideString& text, int32_t alignment)
    : WKYVText(parent, rect, text, alignment), clickCallback_(clickCallback)
{
    setMouseTransparent(false);
    if (Style* s = style())
        highlightColor_ = s->consoleSelectColor();
    // Copies the console green that the WKYVText constructor has set by now. It is a copy, so a
    // later setColor, as in the large label, leaves the second text's colour alone.
    secondColor_ = color();
}

WKYVSelectText::~WKYVSelectText() = default;

void WKYVSelectText::draw(DrawContext& context)
{
    Style* s = style();
    if (!s)
        return;
    const Rect whole{0, 0, width(), height()};
    s->drawText(context, labelFont_, highlighted_ ? highlightColor_ : color(), whole, text(), alignment_, false);
    // Column 0 means no second column: drawn there, the second text would land on top of the main
    // one.
    if (!secondText_.isEmpty() && secondColumn > 0) {
        const Rect column{secondColumn, 0, width(), height()};
        s->drawText(context, labelFont_, highlighted_ ? highlightColor_ : secondColor_, column, secondText_, alignment_,
                    false);
    }
}

bool WKYVSelectText::isTransparent() const
{
    return true;
}

// With a given height of 10 and a font height of 16 the overhang is 3, so rows 3 to 12 hit while
// rows 0 to 2 and 13 to 15 miss.
bool WKYVSelectText::hitTest(const Point& point) const
{
    // The mouse finds the label on the rectangle it was given, not where its letters reach beyond it.
    return isVisible() && point.x >= 0 && point.x < width() && point.y >= overhangAbove() &&
        point.y < overhangAbove() + givenHeight();
}

uint8_t WKYVSelectText::onMousePress(const Point&, uint8_t, KeyModifiers)
{
    playWidgetSound(WideString(kClickSound));
    fireClick();
    return 1;
}

void WKYVSelectText::fireClick()
{
    clickCallback_.fire(WindowEvent(this));
}

void WKYVSelectText::setHighlighted(bool highlighted)
{
    if (highlighted == (highlighted_ != 0))
        return;
    highlighted_ = highlighted ? 1 : 0;
    invalidate();
}

void WKYVSelectText::setHighlightColor(const ColorVector& color)
{
    if (color == highlightColor_)
        return;
    highlightColor_ = color;
    invalidate();
}

void WKYVSelectText::setSecondColor(const ColorVector& color)
{
    if (color == secondColor_)
        return;
    secondColor_ = color;
    invalidate();
}

void WKYVSelectText::setSecondText(const WideString& text)
{
    // A shared buffer compares equal, so it counts as the same text as well.
    if (text == secondText_)
        return;
    secondText_ = text;
    invalidate();
}

} // namespace kyv
