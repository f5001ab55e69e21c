/*
 * Turns the player's selection into client commands: selectedMembers filters the squad into live
 * entities, and each order method queues commands for those units through the client. The client
 * is checked for null before anything is queued, and the world mode decides whether sentry,
 * overwatch and the hot-key groups apply. Using a held item goes through handUse, which picks
 * between use, reload and nothing by testing the item's kind in a fixed order. Storing and
 * recalling groups works on the player directly and sends no command.
 */
#include "game/gui/ingame/SelectionOrders.h"

#include <algorithm>

#include "game/core/Skills.h"
#include "game/entity/Entity.h"
#include "game/net/Client.h"
#include "game/net/GameCommand.h"
#include "game/world/Player.h"
#include "game/world/SavedSelection.h"

namespace kyv {

namespace {

// True in the turn-based world modes (1 individual turns, 2 squad turns).
bool turnBasedMode(int32_t worldMode)
{
    return worldMode == 1 || worldMode == 2;
}

} // namespace

halcyx::WideString SelectionOrders::usableSkillName(int32_t index)
{
    return Skills::usableSkillName(index);
}

// Filters the squad in its own order, which is why callers can take the front element as the first
// selected unit. The result is empty for a null player, so callers can loop over it without a
// check of their own.
std::vector<Entity*> SelectionOrders::selectedMembers(Player* player, bool livingOnly)
{
    std::vector<Entity*> found;
    if (player == nullptr)
        return found;
    for (EntityHandle handle : player->members) {
        // A stale or null entry resolves to nothing here: it never gets a command.
        if (!handle.isValid())
            continue;
        Entity* member = handle.get();
        if (member == nullptr || !member->isSelected())
            continue;
        if (livingOnly && !member->isAlive())
            continue;
        found.push_back(member);
    }
    return found;
}

// Selected members that are not alive are included, since the list is asked for without the living
// filter; the four stance and stop orders inherit this.
void SelectionOrders::commandSelected(Player* player, uint8_t code) const
{
    if (client_ == nullptr)
        return;
    for (Entity* member : selectedMembers(player, false))
        client_->commandSimple(member->handle(), code);
}

void SelectionOrders::proneOrder(Player* player) const
{
    commandSelected(player, GameCommand::Prone);
}

void SelectionOrders::crouchOrder(Player* player) const
{
    commandSelected(player, GameCommand::Crouch);
}

void SelectionOrders::standOrder(Player* player) const
{
    commandSelected(player, GameCommand::Stand);
}

void SelectionOrders::stopOrder(Player* player) const
{
    commandSelected(player, GameCommand::Stop);
}

void SelectionOrders::rotateOrder(Player* player, int32_t direction) const
{
    if (client_ == nullptr)
        return;
    // The empty handle fills the item field, because a turn has no item; the direction travels as
    // the command's number.
    for (Entity* member : selectedMembers(player, false))
        client_->commandWithItem(member->handle(), EntityHandle(), direction, GameCommand::Rotate);
}

void SelectionOrders::sentryOrder(Player* player, int32_t mode, int32_t worldMode) const
{
    // Sentry and overwatch exclude each other by world mode: modes 1 and 2 stop here, and the
    // other modes stop in overwatchOrder.
    if (client_ == nullptr || turnBasedMode(worldMode))
        return;
    for (Entity* member : selectedMembers(player, true))
        client_->commandSentryMode(member->handle(), mode);
}

void SelectionOrders::overwatchOrder(Player* player, int32_t worldMode) const
{
    if (client_ == nullptr || !turnBasedMode(worldMode))
        return;
    std::vector<Entity*> living = selectedMembers(player, true);
    if (living.empty())
        return;
    // One unit acts, however many are selected: the first living one in squad order. An unset
    // canOverwatch query counts as a refusal, and the next unit is not tried.
    Entity& actor = *living.front();
    if (queries_.canOverwatch && queries_.canOverwatch(actor))
        client_->commandOverwatch(actor.handle());
}

void SelectionOrders::accuracyOrder(Player* player, int32_t setting) const
{
    if (client_ == nullptr)
        return;
    for (Entity* member : selectedMembers(player, true))
        client_->commandSentryAccuracy(member->handle(), setting);
}

void SelectionOrders::sneakOrder(Player* player) const
{
    if (client_ == nullptr || player == nullptr || player->members.empty())
        return;
    std::vector<Entity*> selected = selectedMembers(player, false);
    int32_t sneaking = 0;
    int32_t notSneaking = 0;
    for (Entity* member : selected)
        (member->isSneaking() ? sneaking : notSneaking) += 1;
    // The counts are taken over the whole selection before any command goes out. With one of three
    // units sneaking the selection is mixed, so the two others get the command and the sneaking
    // one is skipped; with three of three sneaking, all three get it and toggle.
    const bool mixed = sneaking > 0 && notSneaking > 0;
    const int32_t skill = Skills::indexOf(halcyx::WideString("sneak"));
    for (Entity* member : selected) {
        if (mixed && member->isSneaking())
            continue;
        client_->commandSkill(member->handle(), EntityHandle(), skill, false);
    }
}

// The first matching rule wins, so the order of the tests matters. A trap is kept out of the first
// rule even when it is spent on use, so that its type can be looked at next.
SelectionOrders::HandUse SelectionOrders::handUse(Entity& member, Entity& item) const
{
    if (item.isSpentOnUse() && !item.isTrap())
        return HandUse::Use;
    if (item.isTrap()) {
        // An unset query gives an empty type, which matches neither name. A trap of another type
        // is not settled here and goes on to the weapon, kit and geiger rules.
        const halcyx::WideString type = queries_.trapType ? queries_.trapType(item) : halcyx::WideString();
        if (type == halcyx::WideString("Pressure Mine") || type == halcyx::WideString("Beacon"))
            return HandUse::Use;
    }
    // Tested before isUsable, so a weapon is reloaded even if it does not count as usable.
    if (item.isWeapon())
        return HandUse::Reload;
    if (!item.isUsable())
        return HandUse::Nothing;
    // A kit's item type names the skill it serves: the unit treats itself when it accepts that skill.
    if (item.isSkillConsumable() && queries_.acceptsSkill && queries_.acceptsSkill(member, item.itemType()))
        return HandUse::Use;
    return item.isGeiger() ? HandUse::Use : HandUse::Nothing;
}

void SelectionOrders::useHandItem(Player* player, int32_t hand) const
{
    if (client_ == nullptr)
        return;
    for (Entity* member : selectedMembers(player, false)) {
        EntityHandle itemHandle = member->getItemInSlot(hand);
        if (!itemHandle.isValid() || itemHandle.get() == nullptr)
            continue;
        switch (handUse(*member, *itemHandle.get())) {
        case HandUse::Use:
            // The member is both actor and target, so the item is used on the unit itself; the
            // last argument is the run flag, off here.
            client_->commandUse(member->handle(), itemHandle, member->handle(), false);
            break;
        case HandUse::Reload:
            client_->commandItemAction(member->handle(), itemHandle);
            break;
        case HandUse::Nothing:
            break;
        }
    }
}

bool SelectionOrders::storeGroup(Player* player, int32_t index, int32_t worldMode)
{
    // The range check has to come before the cast to size_t, which would turn a negative index
    // into a huge one.
    if (player == nullptr || turnBasedMode(worldMode) || index < 0 ||
        index >= static_cast<int32_t>(player->groups.size()))
        return false;
    SavedSelection saved;
    saved.capture(*player);
    PlayerGroup& group = player->groups[static_cast<size_t>(index)];
    // The old group is cleared before the captured handles go in, so storing replaces the group
    // and does not add to it.
    group.clear();
    group.handles = saved.units;
    return true;
}

bool SelectionOrders::recallGroup(Player* player, int32_t index, int32_t worldMode)
{
    if (player == nullptr || turnBasedMode(worldMode) || index < 0 ||
        index >= static_cast<int32_t>(player->groups.size()))
        return false;
    SavedSelection saved;
    saved.units = player->groups[static_cast<size_t>(index)].handles;
    // Stored handles can outlive their units, so each is checked for validity before isAlive is
    // asked.
    const bool anyAlive = std::any_of(saved.units.begin(), saved.units.end(), [](EntityHandle unit) {
        return unit.isValid() && unit.get() != nullptr && unit->isAlive();
    });
    // Leaving before restore keeps the present selection when the whole group is dead or gone.
    if (!anyAlive)
        return false;
    saved.restore(*player);
    return true;
}

} // namespace kyv
