#include "game/widgets/WKYVFrequency.h"

#include <algorithm>

#include "common/WKYVSpinnerLarge.h"
#include "game/entity/Entity.h"
#include "game/net/Client.h"
#include "game/widgets/DialogKeys.h"
#include "game/world/World.h"
#include "halcyx/window/ExitCode.h"

namespace kyv {

using namespace halcyx;

WKYVFrequency::WKYVFrequency(WWindow* parent, const Point& center, EntityHandle item) : NumberDialog(kModulus, parent)
{
    NumberPad::addBackground(this, center);
    addPad("misc_setFrequency", item);
    valueSpinner_ = new WKYVSpinnerLarge(this, Point{250, 46}, 3);
    EntityHandle resolved = item;
    setEnteredValue(lastFrequencyOf(resolved.get()->playerIndex(), 0));
    beginEntry();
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

void WKYVFrequency::showValue(bool rolling)
{
    if (rolling)
        valueSpinner_->rollToValue(enteredValue());
    else
        valueSpinner_->setValue(enteredValue());
}

bool WKYVFrequency::editKey(uint8_t keyCode)
{
    if (keyCode != dialogkeys::kBack)
        return false;
    dropLastDigit();
    return true;
}

void WKYVFrequency::askFrequency(WWindow* parent, Client& client, EntityHandle actor, EntityHandle item)
{
    EntityHandle resolvedItem = item;
    Entity* entity = resolvedItem.get();
    if (!entity->isTriggerMine())
        return;
    auto* dialog = new WKYVFrequency(parent, NumberPad::centerOver(parent), item);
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
