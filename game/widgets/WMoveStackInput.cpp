#include "game/widgets/WMoveStackInput.h"

#include <algorithm>

#include "common/Language.h"
#include "common/WKYVSpinnerLarge.h"
#include "game/entity/Entity.h"
#include "game/widgets/DialogKeys.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/gui/WidgetSound.h"
#include "halcyx/window/ExitCode.h"

namespace kyv {

using namespace halcyx;

WMoveStackInput::WMoveStackInput(WWindow* parent, const Point& center, EntityHandle item, int32_t allCount,
                                 int32_t initialCount)
    : WPicture(parent, Point{0, 0}, WideString(NumberPad::kBackground)), allCount_(allCount)
{
    moveTo(NumberPad::centeredTopLeft(center, Point{width(), height()}));
    digitButtons_ =
        NumberPad::addFrame(this, "misc_moveItems", item, EventCallback(this, &WMoveStackInput::digitPressed),
                            EventCallback(this, &WMoveStackInput::clear));
    NumberPad::addRoundButton(this, Point{25, 130}, true, language.text(WideString("genericGui_all")),
                              EventCallback(this, &WMoveStackInput::takeAll));
    countSpinner_ = new WKYVSpinnerLarge(this, Point{221, 46}, 5);
    enteredCount_ = std::clamp(initialCount, 0, kModulus - 1);
    countSpinner_->setValue(enteredCount_);
    freshEntry_ = true;
    setFocus();
}

WMoveStackInput::~WMoveStackInput() = default;

void WMoveStackInput::updateDisplay()
{
    countSpinner_->rollToValue(enteredCount_);
}

void WMoveStackInput::enterDigit(int32_t digit)
{
    enteredCount_ = NumberPad::enterDigit(enteredCount_, digit, kModulus, freshEntry_);
    updateDisplay();
}

void WMoveStackInput::clearCount()
{
    enteredCount_ = 0;
    freshEntry_ = false;
    updateDisplay();
}

void WMoveStackInput::allCount()
{
    enteredCount_ = std::clamp(allCount_, 0, kModulus - 1);
    freshEntry_ = false;
    updateDisplay();
}

void WMoveStackInput::digitPressed(const ButtonPressEvent& event)
{
    const int32_t digit = NumberPad::digitOf(digitButtons_, event.source);
    if (digit >= 0)
        enterDigit(digit);
}

void WMoveStackInput::clear(const ButtonPressEvent&)
{
    clearCount();
}

void WMoveStackInput::takeAll(const ButtonPressEvent&)
{
    allCount();
}

bool WMoveStackInput::onKeyPress(uint8_t keyCode, uint8_t character, KeyModifiers)
{
    bool sound = false;
    if (keyCode == dialogkeys::kReturn || keyCode == dialogkeys::kPadEnter) {
        requestClose(kExitOk);
    } else if (keyCode == dialogkeys::kEscape) {
        requestClose(kExitCancel);
    } else if (keyCode == dialogkeys::kBack) {
        enteredCount_ /= 10;
        updateDisplay();
        sound = true;
    } else if (keyCode == dialogkeys::kKeyA) {
        allCount();
        sound = true;
    }
    if (character == '.') {
        clearCount();
        sound = true;
    } else if (character >= '0' && character <= '9') {
        enterDigit(character - '0');
        sound = true;
    }
    if (sound)
        playWidgetSound(WideString(NumberPad::kNumberSound));
    return true;
}

bool WMoveStackInput::onKeyRelease(uint8_t, uint8_t, KeyModifiers)
{
    return true;
}

int32_t WMoveStackInput::askCount(WWindow* parent, EntityHandle, EntityHandle item, uint8_t alwaysAsk)
{
    EntityHandle resolved = item;
    Entity* entity = resolved.get();
    const int32_t available = std::max(entity->getQuantity() - entity->getNLCount(), 0);
    if (alwaysAsk == 0 && available <= 1)
        return available;
    const Point center = parent ? Point{parent->width() / 2, parent->height() / 2} : Point{0, 0};
    auto* dialog = new WMoveStackInput(parent, center, item, available, available);
    if (dialog->runModal() != kExitOk)
        return 0;
    if (alwaysAsk != 0)
        return dialog->enteredCount();
    return std::clamp(dialog->enteredCount(), 1, available);
}

} // namespace kyv
