#include "game/widgets/WKYVTimer.h"

#include "common/WKYVLargeText.h"
#include "common/WKYVSpinnerLarge.h"
#include "game/entity/Entity.h"
#include "game/net/Client.h"
#include "game/widgets/DialogKeys.h"
#include "halcyx/gui/WPicture.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/gui/WidgetSound.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/ExitCode.h"

namespace kyv {

using namespace halcyx;

WKYVTimer::WKYVTimer(WWindow* parent, const Point& center, EntityHandle item) : WWindow(parent)
{
    auto* back = new WPicture(this, Point{0, 0}, WideString(NumberPad::kBackground));
    back->setMouseTransparent(true);
    const Point size{back->width(), back->height()};
    const Point at = NumberPad::centeredTopLeft(center, size);
    setRect(Rect{at.x, at.y, at.x + size.x, at.y + size.y});
    digitButtons_ = NumberPad::addFrame(this, "misc_setTimer", item, EventCallback(this, &WKYVTimer::digitPressed),
                                        EventCallback(this, &WKYVTimer::clear));
    minutesSpinner_ = new WKYVSpinnerLarge(this, Point{237, 46}, 1);
    auto* colon = new WKYVLargeText(this, Rect{254, 46, 269, 68}, WideString(":"), Style::AlignCenter);
    colon->setColor(ColorVector(1.0f, 1.0f, 1.0f));
    secondsSpinner_ = new WKYVSpinnerLarge(this, Point{265, 46}, 2);
    minutesSpinner_->setValue(enteredValue_ / 100);
    secondsSpinner_->setValue(enteredValue_ % 100);
    freshEntry_ = true;
    setFocus();
}

WKYVTimer::~WKYVTimer() = default;

int32_t WKYVTimer::secondsOf(int32_t value)
{
    return value % 100 + (value / 100) * 60;
}

void WKYVTimer::updateDisplay()
{
    minutesSpinner_->rollToValue(enteredValue_ / 100);
    secondsSpinner_->rollToValue(enteredValue_ % 100);
}

void WKYVTimer::enterDigit(int32_t digit)
{
    enteredValue_ = NumberPad::enterDigit(enteredValue_, digit, kModulus, freshEntry_);
    updateDisplay();
}

void WKYVTimer::clearValue()
{
    enteredValue_ = 0;
    freshEntry_ = false;
    updateDisplay();
}

void WKYVTimer::digitPressed(const ButtonPressEvent& event)
{
    const int32_t digit = NumberPad::digitOf(digitButtons_, event.source);
    if (digit >= 0)
        enterDigit(digit);
}

void WKYVTimer::clear(const ButtonPressEvent&)
{
    clearValue();
}

bool WKYVTimer::onKeyPress(uint8_t keyCode, uint8_t character, KeyModifiers)
{
    // Backspace does nothing here.
    if (keyCode == dialogkeys::kReturn || keyCode == dialogkeys::kPadEnter)
        requestClose(kExitOk);
    else if (keyCode == dialogkeys::kEscape)
        requestClose(kExitCancel);
    bool sound = false;
    if (character == '.') {
        clearValue();
        sound = true;
    } else if (character >= '0' && character <= '9') {
        enterDigit(character - '0');
        sound = true;
    }
    if (sound)
        playWidgetSound(WideString(NumberPad::kNumberSound));
    return true;
}

bool WKYVTimer::onKeyRelease(uint8_t, uint8_t, KeyModifiers)
{
    return true;
}

void WKYVTimer::askTimer(WWindow* parent, Client& client, EntityHandle actor, EntityHandle item)
{
    EntityHandle resolved = item;
    if (!resolved.get()->isTimerMine())
        return;
    const Point center = parent ? Point{parent->width() / 2, parent->height() / 2} : Point{0, 0};
    auto* dialog = new WKYVTimer(parent, center, item);
    if (dialog->runModal() != kExitOk)
        return;
    const int32_t seconds = secondsOf(dialog->enteredValue());
    if (seconds != 0)
        client.commandSetTimer(item, actor, seconds);
}

} // namespace kyv
