#include "game/widgets/WKYVFrequency.h"

#include <algorithm>

#include "common/WKYVSpinnerLarge.h"
#include "game/entity/Entity.h"
#include "game/net/Client.h"
#include "game/widgets/DialogKeys.h"
#include "game/world/World.h"
#include "halcyx/gui/WPicture.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/gui/WidgetSound.h"
#include "halcyx/window/ExitCode.h"

namespace kyv {

using namespace halcyx;

WKYVFrequency::WKYVFrequency(WWindow* parent, const Point& center, EntityHandle item) : WWindow(parent)
{
    auto* back = new WPicture(this, Point{0, 0}, WideString(NumberPad::kBackground));
    back->setMouseTransparent(true);
    const Point size{back->width(), back->height()};
    const Point at = NumberPad::centeredTopLeft(center, size);
    setRect(Rect{at.x, at.y, at.x + size.x, at.y + size.y});
    digitButtons_ =
        NumberPad::addFrame(this, "misc_setFrequency", item, EventCallback(this, &WKYVFrequency::digitPressed),
                            EventCallback(this, &WKYVFrequency::clear));
    valueSpinner_ = new WKYVSpinnerLarge(this, Point{250, 46}, 3);
    EntityHandle resolved = item;
    setEnteredValue(lastFrequencyOf(resolved.get()->playerIndex(), 0));
    freshEntry_ = true;
    setFocus();
}

WKYVFrequency::~WKYVFrequency() = default;

int32_t WKYVFrequency::lastFrequencyOf(int32_t playerIndex, int32_t fallback)
{
    // The index comes from an entity and may name no record: look it up checked.
    const Player* player = World::current ? World::current->findPlayer(playerIndex) : nullptr;
    if (!player)
        return fallback;
    return std::clamp(player->lastFrequency, 0, kModulus - 1);
}

void WKYVFrequency::setEnteredValue(int32_t value)
{
    enteredValue_ = std::clamp(value, 0, kModulus - 1);
    valueSpinner_->setValue(enteredValue_);
}

void WKYVFrequency::updateDisplay()
{
    valueSpinner_->rollToValue(enteredValue_);
}

void WKYVFrequency::enterDigit(int32_t digit)
{
    enteredValue_ = NumberPad::enterDigit(enteredValue_, digit, kModulus, freshEntry_);
    updateDisplay();
}

void WKYVFrequency::clearValue()
{
    enteredValue_ = 0;
    freshEntry_ = false;
    updateDisplay();
}

void WKYVFrequency::digitPressed(const ButtonPressEvent& event)
{
    const int32_t digit = NumberPad::digitOf(digitButtons_, event.source);
    if (digit >= 0)
        enterDigit(digit);
}

void WKYVFrequency::clear(const ButtonPressEvent&)
{
    clearValue();
}

bool WKYVFrequency::onKeyPress(uint8_t keyCode, uint8_t character, KeyModifiers)
{
    bool sound = false;
    if (keyCode == dialogkeys::kReturn || keyCode == dialogkeys::kPadEnter) {
        requestClose(kExitOk);
    } else if (keyCode == dialogkeys::kEscape) {
        requestClose(kExitCancel);
    } else if (keyCode == dialogkeys::kBack) {
        enteredValue_ /= 10;
        updateDisplay();
        sound = true;
    }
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

bool WKYVFrequency::onKeyRelease(uint8_t, uint8_t, KeyModifiers)
{
    return true;
}

void WKYVFrequency::askFrequency(WWindow* parent, Client& client, EntityHandle actor, EntityHandle item)
{
    EntityHandle resolvedItem = item;
    Entity* entity = resolvedItem.get();
    if (!entity->isTriggerMine())
        return;
    const Point center = parent ? Point{parent->width() / 2, parent->height() / 2} : Point{0, 0};
    auto* dialog = new WKYVFrequency(parent, center, item);
    // The acting character's player's last frequency replaces the item's player's one when there is one.
    EntityHandle resolvedActor = actor;
    dialog->setEnteredValue(lastFrequencyOf(resolvedActor.get()->playerIndex(), dialog->enteredValue()));
    if (dialog->runModal() != kExitOk)
        return;
    client.commandSetFrequency(item, actor, dialog->enteredValue());
    // Resolved again: the item may have gone while the dialog was open.
    EntityHandle afterRun = item;
    if (afterRun.get()->isTrap())
        client.commandUse(actor, item, actor, false);
}

} // namespace kyv
