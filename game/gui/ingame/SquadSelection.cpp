/*
 * Keeps two linked pieces of state in step: the selected flag on each unit and the player's
 * currentActor. The static methods change them directly, while selectMember, selectMemberAt,
 * selectVehicle and selectAll first ask the refusal callback and cancel pending targeting. Camera
 * movement goes through the glide callback and is skipped when none is set. Most selection changes
 * end in setSelected, which flips the flag, so an exclusive selection relies on the clearing done
 * just before.
 */
#include "game/gui/ingame/SquadSelection.h"

#include "game/entity/Entity.h"
#include "game/world/Player.h"
#include "game/world/World.h"

namespace kyv {

namespace {

// True when the unit may act now: always without a world.
bool mayActNow(EntityHandle unit)
{
    World* world = World::current.get();
    return world == nullptr || world->isEntitysTurn(unit);
}

} // namespace

EntityHandle SquadSelection::selectedActor(Player* player)
{
    if (player == nullptr)
        return EntityHandle();
    for (EntityHandle member : player->members) {
        Entity* unit = member.get();
        if (member.isValid() && unit->isSelected() && unit->isAlive())
            return member;
    }
    return EntityHandle();
}

void SquadSelection::setSelected(Player& player, EntityHandle unit, bool exclusive)
{
    // Clearing comes before the validity test, so an exclusive call with an invalid unit leaves
    // nothing selected. It also makes the flip below end in selected, as the unit's flag is off by
    // then.
    if (exclusive)
        player.clearSelection();
    if (!unit.isValid())
        return;
    Entity* entity = unit.get();
    entity->setSelected(!entity->isSelected(), Player::selectionStamp());
}

void SquadSelection::setCurrentActor(Player& player, EntityHandle unit)
{
    if (unit.isValid())
        player.currentActor = unit;
}

// With nothing selected, currentActor keeps its old value; focusFirstSelected differs by falling
// back to member 0.
void SquadSelection::followFirstSelected(Player& player)
{
    for (EntityHandle member : player.members)
        if (member.isValid() && member.get()->isSelected()) {
            player.currentActor = member;
            return;
        }
}

void SquadSelection::focusFirstSelected(Player& player)
{
    for (EntityHandle member : player.members)
        if (member.isValid() && member.get()->isSelected()) {
            player.currentActor = member;
            return;
        }
    const EntityHandle first = player.getMember(0);
    if (!first.isValid())
        return;
    player.currentActor = first;
    // Must be exclusive: the clearing guarantees that the flip turns the flag on.
    setSelected(player, first, true);
}

// An invalid handle is ignored and cannot end a dialogue; clearDialoguePartner does that.
void SquadSelection::setDialoguePartner(Player& player, EntityHandle unit)
{
    if (unit.isValid())
        player.dialoguePartner = unit;
}

void SquadSelection::clearDialoguePartner(Player& player)
{
    player.dialoguePartner = EntityHandle();
}

void SquadSelection::glideToUnit(EntityHandle unit) const
{
    if (unit.isValid() && glide_)
        glide_(unit.get()->position);
}

// Despite the name, no selected flag changes here: the view moves and currentActor is set, both
// only for a valid unit.
void SquadSelection::centerAndSelect(Player& player, EntityHandle unit) const
{
    glideToUnit(unit);
    setCurrentActor(player, unit);
}

void SquadSelection::selectMember(Player& player, EntityHandle unit, bool exclusive) const
{
    if (refused())
        return;
    cancelTargeting();
    Entity* entity = unit.get();
    // A unit that is dead or not on turn cannot be selected, but an exclusive press still shows it
    // and makes it the current actor. The validity test stands first so that entity is not used
    // for an empty handle.
    if (!unit.isValid() || !mayActNow(unit) || !entity->isAlive()) {
        if (exclusive)
            centerAndSelect(player, unit);
        return;
    }
    if (exclusive) {
        // Already the only selected member: the press brings the view to it instead.
        bool changes = false;
        for (EntityHandle member : player.members) {
            const bool selected = member.isValid() && member.get()->isSelected();
            // Looks for a member whose flag differs from the wanted result, this unit on and the
            // others off. With B alone selected, a press on B finds no difference and glides; with
            // B and C selected, C differs and the view stays.
            if (member == unit ? !selected : selected) {
                changes = true;
                break;
            }
        }
        if (!changes)
            glideToUnit(unit);
    }
    setSelected(player, unit, exclusive);
    // A non-exclusive press may have switched the unit off; currentActor then stays as it was.
    if (entity->isSelected())
        player.currentActor = unit;
}

void SquadSelection::selectMemberAt(Player& player, int32_t index, bool exclusive) const
{
    if (refused())
        return;
    selectMember(player, player.getActorMember(index), exclusive);
}

void SquadSelection::selectVehicle(Player& player, EntityHandle vehicle, bool exclusive) const
{
    if (refused())
        return;
    cancelTargeting();
    if (!vehicle.isValid())
        return;
    Entity* ride = vehicle.get();
    if (ride->isUnoccupied())
        return;
    EntityHandle driver;
    // Selection works on people, so the vehicle is translated to the squad member driving it;
    // without one nothing is selected.
    for (EntityHandle member : player.members)
        if (member.isValid() && ride->isDrivenBy(member)) {
            driver = member;
            break;
        }
    if (!driver.isValid())
        return;
    // Checked before setSelected, which would change the flag. Unlike selectMember, it glides even
    // when other members are selected too.
    if (exclusive && driver.get()->isSelected())
        glideToUnit(vehicle);
    setSelected(player, driver, exclusive);
    if (driver.get()->isSelected())
        player.currentActor = driver;
}

void SquadSelection::selectAll(Player& player) const
{
    if (refused())
        return;
    if (World::current && World::current->mode == 1)
        return;
    cancelTargeting();
    const int32_t stamp = Player::selectionStamp();
    // Sets the flag to true instead of flipping it, so members already selected stay so; all share
    // one stamp.
    for (EntityHandle member : player.members)
        if (member.isValid() && mayActNow(member))
            member.get()->setSelected(true, stamp);
    followFirstSelected(player);
}

} // namespace kyv
