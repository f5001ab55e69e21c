#include "game/gui/ingame/WPopupLine.h"

#include "halcyx/gui/FormattedText.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/style/Style.h"
#include "halcyx/time/TimerTickEvent.h"

namespace kyv {

using namespace halcyx;

namespace {

// The colour tag of a colour: its four bytes read as one little-endian number.
WideString colourTag(Color32 colour)
{
    WideString tag;
    tag.format("<col:%d>", static_cast<int32_t>(colour.value()));
    return tag;
}

// Lays a list's next text out over the whole list width: the lists of a line
// never show their scroll bar, so the text has all 300 pixels.
void useWholeWidth(WTextList* list)
{
    list->formattedText().setWrapWidth(static_cast<uint32_t>(WPopupLine::ListWidth));
}

} // namespace

WPopupLine::WPopupLine(WWindow* parent) : WWindow(parent)
{
    setMouseTransparent(true);
    Font* font = nullptr;
    if (Style* s = style())
        font = s->consoleOutlineFont();
    shadowList_ = new WTextList(this, Rect{0, 0, ListWidth, 10}, font);
    textList_ = new WTextList(this, Rect{1, 1, ListWidth + 1, 11}, font);
    shadowList_->setMouseTransparent(true);
    textList_->setMouseTransparent(true);
    hide();
}

WPopupLine::~WPopupLine() = default;

bool WPopupLine::isTransparent() const
{
    return true;
}

void WPopupLine::draw(DrawContext&)
{
    shadowList_->setOpacity(opacity_);
    textList_->setOpacity(opacity_);
}

void WPopupLine::setText(const WideString& text, const Point& point, Color32 colour, bool centred)
{
    text_ = text;
    stopHide();
    const WideString tag = colourTag(colour);
    const WideString black = colourTag(Color32{});
    const WideString align(centred ? "<Jc>" : "<Jl>");
    useWholeWidth(shadowList_);
    useWholeWidth(textList_);
    shadowList_->replaceText(align + black + text, 0);
    textList_->replaceText(align + tag + text, 0);
    layoutAt(point, centred);
}

void WPopupLine::moveTo(const Point& point)
{
    layoutAt(point, false);
}

void WPopupLine::placeAt(const Point& point)
{
    WWindow::moveTo(point);
    show();
}

void WPopupLine::layoutAt(const Point& point, bool centred)
{
    const FormattedText& shadow = shadowList_->formattedText();
    int32_t left = shadow.smallestLeft();
    int32_t right = shadow.largestRight();
    // No line measured (an empty text): a line of no width at the point.
    if (right < left) {
        left = 0;
        right = 0;
    }
    const int32_t height = shadow.totalHeight();
    setSize(Point{right - left + 2, height + 1});
    shadowList_->setSize(Point{ListWidth, height});
    if (centred) {
        WWindow::moveTo(Point{point.x + left - ListWidth / 2, point.y});
        shadowList_->moveTo(Point{-left, 0});
    } else {
        WWindow::moveTo(point);
        shadowList_->moveTo(Point{0, 0});
    }
    const FormattedText& text = textList_->formattedText();
    textList_->setSize(Point{ListWidth, text.totalHeight()});
    const int32_t textLeft = text.largestRight() < text.smallestLeft() ? 0 : text.smallestLeft();
    textList_->moveTo(centred ? Point{1 - textLeft, 1} : Point{1, 1});
    show();
}

void WPopupLine::stopHide()
{
    hideTimer_.stop();
}

void WPopupLine::hideAfter(int32_t milliseconds)
{
    if (hideTimer_.isRunning())
        return;
    // A timer without a period is a stopped one: no delay hides at once.
    if (milliseconds <= 0) {
        hide();
        return;
    }
    hideTimer_.start(EventCallback(this, &WPopupLine::onHideTimer), milliseconds, false);
}

void WPopupLine::fadeOut()
{
    fadeTimer_.start(EventCallback(this, &WPopupLine::onFade), FadePeriodMs, true);
}

void WPopupLine::onHideTimer(const TimerTickEvent&)
{
    hide();
}

void WPopupLine::onFade(const TimerTickEvent&)
{
    if (!(opacity_ > 0.0f)) {
        fadeTimer_.stop();
        close(kExitCancel);
        return;
    }
    opacity_ -= 0.5f;
    invalidate();
}

} // namespace kyv
