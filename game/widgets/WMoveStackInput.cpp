/*
 * Asks on a keypad how much of a stack to move. askCount works out the number available and opens
 * the dialog only when there is a choice to make or the caller insists. Inside it, the All button
 * and the A key both replace the typed number with allCount_.
 */
#include "game/widgets/WMoveStackInput.h"

#include <algorithm>

#include "common/Language.h"
#include "common/WKYVSpinnerLarge.h"
#include "game/entity/Entity.h"
#include "game/widgets/DialogKeys.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/window/ExitCode.h"

namespace kyv {

using namespace halcyx;

WMoveStackInput::WMoveStackInput(WWindow* parent, const Point& center, EntityHandle item, int32_t allCount,
                                 int32_t initialCount)
    : NumberDialog(kModulus, parent, Point{0, 0}, WideString(NumberPad::kBackground)), allCount_(allCount)
{
    // The background picture sets the dialog's size, so the centring has to wait until the base is
    // built at 0, 0.
    moveTo(NumberPad::centeredTopLeft(center, Point{width(), height()}));
    addPad("misc_moveItems", item);
    NumberPad::addRoundButton(this, Point{25, 130}, true, language.text(WideString("genericGui_all")),
                              EventCallback(this, &WMoveStackInput::takeAll));
    countSpinner_ = new WKYVSpinnerLarge(this, Point{221, 46}, 5);
    setEnteredValue(initialCount);
    beginEntry();
}

WMoveStackInput::~WMoveStackInput() = default;

void WMoveStackInput::showValue(bool rolling)
{
    if (rolling)
        countSpinner_->rollToValue(enteredValue());
    else
        countSpinner_->setValue(enteredValue());
}

void WMoveStackInput::takeAll(const ButtonPressEvent&)
{
    replaceValue(allCount_);
}

bool WMoveStackInput::editKey(uint8_t keyCode)
{
    if (keyCode == dialogkeys::kBack)
        dropLastDigit();
    else if (keyCode == dialogkeys::kKeyA)
        replaceValue(allCount_);
    else
        return false;
    return true;
}

int32_t WMoveStackInput::askCount(WWindow* parent, EntityHandle, EntityHandle item, uint8_t alwaysAsk)
{
    EntityHandle resolved = item;
    Entity* entity = resolved.get();
    // Held at 0 from below: a quantity of 12 with a count of 5 leaves 7, and 3 with 4 leaves 0.
    const int32_t available = std::max(entity->getQuantity() - entity->getNLCount(), 0);
    if (alwaysAsk == 0 && available <= 1)
        return available;
    auto* dialog = new WMoveStackInput(parent, NumberPad::centerOver(parent), item, available, available);
    if (dialog->runModal() != kExitOk)
        return 0;
    // This path returns the entry as typed, so the caller must expect 0 or more than is available.
    if (alwaysAsk != 0)
        return dialog->enteredCount();
    // At least 2 are available here, which keeps the bounds in order; with 7 available, 0 becomes
    // 1 and 99 becomes 7.
    return std::clamp(dialog->enteredCount(), 1, available);
}

} // namespace kyv
