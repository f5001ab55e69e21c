/*
 * Builds a dialog from a draggable window, a filled title strip and a caption laid over the same
 * rectangle. A press outside starts a flash: flash sets a step count and a timer, and each tick
 * recolours the strip and starts the timer again until the count is used up.
 */
#include "halcyx/gui/WDialog.h"

#include "halcyx/gui/WBackground.h"
#include "halcyx/gui/WText.h"
#include "halcyx/style/Style.h"
#include "halcyx/time/TimerTickEvent.h"

namespace halcyx {

namespace {
constexpr int32_t kFlashPeriodMs = 25;
constexpr int32_t kFlashSteps = 10;
} // namespace

WDialog::WDialog(WWindow* parent, const Rect& rect, const WideString& title) : WDraggableWindow(parent, rect)
{
    // The caption does not exist yet, hence the null check in onTextChanged; it takes the text
    // when it is made.
    setText(title);
    titleBackground_ = new WBackground(this, Rect{});
    titleText_ = new WText(this, Rect{}, text(), 2);
    if (Style* s = style()) {
        titleBackground_->setColor(s->titlebarFillColor());
        titleText_->setColor(s->titlebarTextColor());
    }
    flashCount_ = 0;
    layout();
}

WDialog::~WDialog()
{
    flashTimer_.stop();
}

void WDialog::draw(DrawContext& context)
{
    if (Style* s = style())
        s->drawRaisedPanel(context, Rect{0, 0, width(), height()}, true);
}

void WDialog::onTextChanged()
{
    if (titleText_)
        titleText_->setText(text());
}

void WDialog::layout()
{
    const Rect strip{2, 2, width() - 2, 18};
    if (titleBackground_)
        titleBackground_->setRect(strip);
    if (titleText_)
        titleText_->setRect(strip);
}

void WDialog::clickedOutside()
{
    flash();
}

void WDialog::flash()
{
    flashCount_ = kFlashSteps;
    flashTimer_.start(EventCallback(this, &WDialog::onFlashTick), kFlashPeriodMs, false);
    invalidate();
}

void WDialog::onFlashTick(const TimerTickEvent&)
{
    if (flashCount_ < 1)
        return;
    // From 10, the first tick leaves 9 and shows the panel face, the next 8 and the title-bar
    // fill; step 0 is even, so the flash ends in the normal colour.
    --flashCount_;
    flashTimer_.start(EventCallback(this, &WDialog::onFlashTick), kFlashPeriodMs, false);
    if (Style* s = style())
        titleBackground_->setColor(flashCount_ % 2 == 0 ? s->titlebarFillColor() : s->panelFaceColor());
}

} // namespace halcyx
