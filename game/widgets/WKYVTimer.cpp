/*
 * Runs the keypad entry of a mine's delay. The base dialog holds a single number; showValue splits
 * it at the hundreds for the two spinners, and secondsOf converts it once the dialog has ended
 * with Ok. Only then does askTimer queue a command.
 */
#include "game/widgets/WKYVTimer.h"

#include "common/WKYVLargeText.h"
#include "common/WKYVSpinnerLarge.h"
#include "game/entity/Entity.h"
#include "game/net/Client.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/ExitCode.h"

namespace kyv {

using namespace halcyx;

WKYVTimer::WKYVTimer(WWindow* parent, const Point& center, EntityHandle item) : NumberDialog(kModulus, parent)
{
    NumberPad::addBackground(this, center);
    addPad("misc_setTimer", item);
    minutesSpinner_ = new WKYVSpinnerLarge(this, Point{237, 46}, 1);
    auto* colon = new WKYVLargeText(this, Rect{254, 46, 269, 68}, WideString(":"), Style::AlignCenter);
    colon->setColor(ColorVector(1.0f, 1.0f, 1.0f));
    secondsSpinner_ = new WKYVSpinnerLarge(this, Point{265, 46}, 2);
    setEnteredValue(100);
    beginEntry();
}

WKYVTimer::~WKYVTimer() = default;

int32_t WKYVTimer::secondsOf(int32_t value)
{
    // The last two digits are not limited to 59: 130 gives 30 + 60 = 90 seconds, and 175 gives 75
    // + 60 = 135.
    return value % 100 + (value / 100) * 60;
}

void WKYVTimer::showValue(bool rolling)
{
    if (rolling) {
        minutesSpinner_->rollToValue(enteredValue() / 100);
        secondsSpinner_->rollToValue(enteredValue() % 100);
    } else {
        minutesSpinner_->setValue(enteredValue() / 100);
        secondsSpinner_->setValue(enteredValue() % 100);
    }
}

void WKYVTimer::askTimer(WWindow* parent, Client& client, EntityHandle actor, EntityHandle item)
{
    EntityHandle resolved = item;
    if (!resolved.get()->isTimerMine())
        return;
    auto* dialog = new WKYVTimer(parent, NumberPad::centerOver(parent), item);
    if (dialog->runModal() != kExitOk)
        return;
    const int32_t seconds = secondsOf(dialog->enteredValue());
    // An entry of 0 ends like a cancel, with no command queued.
    if (seconds != 0)
        client.commandSetTimer(item, actor, seconds);
}

} // namespace kyv
