/*
 * Carries out trigger actions that kill units, switch script states, lock doors, start combat and
 * change teams, owners, reputation or experience. Where a class has fields, describeProperties()
 * passes them through an EntityStream, and start() later reads the same fields and hands the work
 * to an Entity or to the current TriggerWorld. The kill, script state, door and unit experience
 * actions share TaggedUnitsAction::start(), which looks up the units and calls the subclass's
 * apply() for each. Teams are held as record numbers in one action and as a name in another, so
 * both translate through the world's record names.
 */
#include "game/script/ActionsUnitsTeams.h"

#include <algorithm>

#include "game/entity/Entity.h"
#include "game/entity/stream/EntityStream.h"
#include "game/script/TriggerFieldKind.h"
#include "game/script/TriggerFields.h"
#include "game/script/TriggerWorld.h"

namespace kyv {

using halcyx::WideString;
using namespace triggerfields;

namespace {

// Valid record numbers run from 0 to 8; the clamps and the loops over records below all rely on
// this bound.
constexpr int32_t kTeamRecords = 9;

// "Death Type": the normal death is the empty text in memory and "Normal" in the block and the editor.
void deathTypeField(EntityStream& stream, WideString& field)
{
    // The empty text must become "Normal" before the choice is declared, since the list of choices
    // has no empty entry.
    if (field.isEmpty())
        field = WideString("Normal");
    choice(stream, "Death Type", field, "Normal",
           {"Normal", "Explode", "Cutinhalf", "Electrify", "Melt", "Fire", "Riddled", "Bighole"});
    // Turns the name back after the stream has read or written it, so killOutright() and
    // killInZone() receive the empty text for a normal death.
    if (field == WideString("Normal"))
        field = WideString();
}

WideString teamName(int32_t team)
{
    TriggerWorld* world = TriggerWorld::current();
    return world != nullptr ? world->teamRecordName(team) : WideString();
}

// The names of the team records in use, in record order (only for the editor's passes).
std::vector<WideString> teamChoices(const EntityStream& stream)
{
    std::vector<WideString> names;
    TriggerWorld* world = TriggerWorld::current();
    if (world == nullptr || !editorPass(stream))
        return names;
    // Unused records are left out, so a position in this list is not a record number; callers have
    // to go back through the name.
    for (int32_t team = 0; team < kTeamRecords; ++team)
        if (world->isTeamInUse(team))
            names.push_back(world->teamRecordName(team));
    return names;
}

} // namespace

void TaggedUnitsAction::start()
{
    // The units are collected before the first apply(), so an effect such as a death does not
    // disturb the loop.
    const std::vector<EntityHandle> units = tagged(unitTag());
    if (units.empty()) {
        warnAction("script did not specify a unit - aborting");
        return;
    }
    for (EntityHandle handle : units)
        apply(*handle.get());
}

// ---- Deaths

KYV_TRIGGER_PROPERTY_NAME(ActionKillEntity, "Kill Entity")
void ActionKillEntity::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    deathTypeField(stream, deathType);
    unitName(stream, "Set Unit", unit);
}
WideString ActionKillEntity::getDescription() const
{
    return describe("Kill Entity %s", unit.c_str());
}
void ActionKillEntity::apply(Entity& target) const
{
    // An empty deathType stands for the normal death here, as deathTypeField() leaves it.
    target.killOutright(deathType);
}

KYV_TRIGGER_PROPERTY_NAME(ActionZoneOfDeath, "Zone of death")
void ActionZoneOfDeath::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    // The qualification is needed because the member called location hides the helper of the same
    // name.
    triggerfields::location(stream, "Location", location);
    boolean(stream, "Outside location", outside, false);
    deathTypeField(stream, deathType);
}
WideString ActionZoneOfDeath::getDescription() const
{
    // The temporary WideString lives until the whole expression ends, so its c_str() stays valid
    // while describe() builds the text.
    return describe("Kill everyone %s location %s", WideString(outside ? "not in" : "in").c_str(), location.c_str());
}
// The world picks the victims itself, so no tag is looked up and an empty zone gives no warning
// here.
void ActionZoneOfDeath::start()
{
    if (TriggerWorld* world = TriggerWorld::current())
        world->killInZone(location, outside, deathType);
}

// ---- Script state and doors

KYV_TRIGGER_PROPERTY_NAME(ActionObjectScriptState, "Set object script state")
void ActionObjectScriptState::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    unitName(stream, "Set Unit", unit);
    boolean(stream, "Object State", state, true);
}
WideString ActionObjectScriptState::getDescription() const
{
    return describe("Set %s script state", unit.c_str());
}
void ActionObjectScriptState::apply(Entity& target) const
{
    // Sets the flag that ConditionObjectScriptState reads back through isActive().
    target.setActive(state);
}

KYV_TRIGGER_PROPERTY_NAME(ActionLockDoor, "Lock/Unlock Door")
void ActionLockDoor::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    unitName(stream, "Door", door);
    boolean(stream, "LockState", locked, true);
}
WideString ActionLockDoor::getDescription() const
{
    return describe("Lock/Unlock Door: %s", door.c_str());
}
void ActionLockDoor::apply(Entity& target) const
{
    target.setLocked(locked);
}

KYV_TRIGGER_PROPERTY_NAME(ActionStartCombatMode, "Start Combat Mode")
WideString ActionStartCombatMode::getDescription() const
{
    return WideString("Start Combat Mode");
}
void ActionStartCombatMode::start()
{
    if (TriggerWorld* world = TriggerWorld::current())
        world->startCombatMode();
}

// ---- Teams

KYV_TRIGGER_PROPERTY_NAME(ActionSetTeamAlignment, "Set Team Alignment Matrix")
void ActionSetTeamAlignment::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    // Brings the numbers into range before they are used to look up a name: 12 becomes 8 and -1
    // becomes 0.
    changeTeam = std::clamp(changeTeam, 0, kTeamRecords - 1);
    towardsTeam = std::clamp(towardsTeam, 0, kTeamRecords - 1);
    // The stream sees names, not numbers. These locals carry the current names in and whatever the
    // stream puts there out again.
    WideString changeName = teamName(changeTeam);
    WideString towardsName = teamName(towardsTeam);
    const std::vector<WideString> teams = teamChoices(stream);
    stream.choiceProperty("Change", changeName, "", teams, 0, TriggerFieldKind::Shown);
    stream.choiceProperty("Alignment towards", towardsName, "", teams, listHeight(teams), TriggerFieldKind::Shown);
    integer(stream, "to (-10enemy..0neutral..10friend)", value, 0);
    TriggerWorld* world = TriggerWorld::current();
    // With no world there are no names to match, so the clamped numbers stay as they are.
    if (world == nullptr)
        return;
    // Turns the names back into record numbers. A name that matches no record in use leaves its
    // number unchanged, and if several records share a name the last one wins.
    for (int32_t team = 0; team < kTeamRecords; ++team) {
        if (!world->isTeamInUse(team))
            continue;
        const WideString name = world->teamRecordName(team);
        if (name == changeName)
            changeTeam = team;
        if (name == towardsName)
            towardsTeam = team;
    }
}
WideString ActionSetTeamAlignment::getDescription() const
{
    return describe("Change %s's Alignment towards %s to %d", teamName(changeTeam).c_str(),
                    teamName(towardsTeam).c_str(), static_cast<int>(value));
}
// The -10 to 10 in the field's label is not enforced; only the signed byte limits the value. A
// value of 200 is stored as 127, where a bare cast would give -56.
void ActionSetTeamAlignment::start()
{
    TriggerWorld* world = TriggerWorld::current();
    if (world == nullptr || changeTeam == towardsTeam)
        return;
    // A value past a signed byte saturates instead of wrapping round to the other side.
    world->setTeamAlignment(changeTeam, towardsTeam, static_cast<int8_t>(std::clamp(value, -128, 127)));
}

KYV_TRIGGER_PROPERTY_NAME(ActionChangeTeam, "Change Team")
void ActionChangeTeam::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    playerSelection(stream, "Player", player);
    std::vector<WideString> choices;
    // The list is filled just for the editor's passes; in other passes the team name goes through
    // with no choices beside it.
    if (editorPass(stream)) {
        choices.emplace_back("None");
        for (const WideString& name : teamChoices(stream))
            choices.push_back(name);
    }
    stream.choiceProperty("Team", team, "", choices, listHeight(choices), TriggerFieldKind::Shown);
}
WideString ActionChangeTeam::getDescription() const
{
    return describe("Change player %s's team to %s", player.format().c_str(), team.c_str());
}
void ActionChangeTeam::start()
{
    TriggerWorld* world = TriggerWorld::current();
    if (world == nullptr)
        return;
    // The name is resolved when the action runs, and the first matching record wins. If none
    // matches, as with "None" when no record is called that, no player is moved.
    for (int32_t record = 0; record < kTeamRecords; ++record) {
        if (!(world->teamRecordName(record) == team))
            continue;
        for (int32_t index : playersOf(player))
            world->setPlayerTeam(index, record);
        return;
    }
}

KYV_TRIGGER_PROPERTY_NAME(ActionChangePlayer, "Change Player")
void ActionChangePlayer::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    unitName(stream, "Change Unit", unit);
    playerSelection(stream, "to Player", player);
}
WideString ActionChangePlayer::getDescription() const
{
    return describe("Change unit %s's player to %s", unit.c_str(), player.format().c_str());
}
void ActionChangePlayer::start()
{
    TriggerWorld* world = TriggerWorld::current();
    const std::vector<EntityHandle> units = tagged(unit);
    // A missing world and an empty tag end in the same warning.
    if (world == nullptr || units.empty()) {
        warnAction("change player - no unit found");
        return;
    }
    const std::vector<int32_t> players = playersOf(player);
    if (players.empty()) {
        warnAction("change player - no player specified");
        return;
    }
    // This warning does not stop the action. With players 2 and 5 selected, the unit goes to
    // whichever playersOf() lists first.
    if (players.size() > 1)
        warnAction("change player - more than 1 player specified (using 1st player found)");
    // Both lists are known to be non-empty here, which front() requires. Further units with the
    // tag keep their player.
    world->changeUnitPlayer(units.front(), players.front());
}

// ---- Reputation and experience

KYV_TRIGGER_PROPERTY_NAME(ActionAddReputation, "Add Reputation")
void ActionAddReputation::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    integer(stream, "Reputation Amount", amount, 0);
}
WideString ActionAddReputation::getDescription() const
{
    return describe("Add %d reputation to main character", static_cast<int>(amount));
}
void ActionAddReputation::start()
{
    if (TriggerWorld* world = TriggerWorld::current())
        world->mainCharacter().get()->addReputation(amount);
}

KYV_TRIGGER_PROPERTY_NAME(ActionAddExperience, "Add Experience")
void ActionAddExperience::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    unitName(stream, "Set Unit", unit);
    integer(stream, "XP amount", amount, 0);
}
WideString ActionAddExperience::getDescription() const
{
    return describe("Add %d xp to %s", static_cast<int>(amount), unit.c_str());
}
void ActionAddExperience::apply(Entity& target) const
{
    // Each unit gets the full amount, not a share: 100 xp on a tag with three units calls this
    // three times with 100.
    target.gainExperience(amount);
}

KYV_TRIGGER_PROPERTY_NAME(ActionPlayerAddExperience, "Add Experience To Player")
void ActionPlayerAddExperience::describeProperties(EntityStream& stream)
{
    TriggerAction::describeProperties(stream);
    playerSelection(stream, "Player", player);
    integer(stream, "XP amount", amount, 0);
}
WideString ActionPlayerAddExperience::getDescription() const
{
    return describe("Add %d xp to %s", static_cast<int>(amount), player.format().c_str());
}
void ActionPlayerAddExperience::start()
{
    TriggerWorld* world = TriggerWorld::current();
    if (world == nullptr)
        return;
    // The amount is passed whole for each selected player; an empty selection does nothing.
    for (int32_t index : playersOf(player))
        world->addPlayerExperience(index, amount);
}

} // namespace kyv
