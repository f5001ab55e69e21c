// The world's combat turns: entering and leaving the turn-based modes, the
// turn order and its advance, the turn timer and the HUD's queries.
#include <algorithm>

#include "game/core/Reason.h"
#include "game/entity/Entity.h"
#include "game/world/World.h"
#include "game/world/WorldHandler.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/sound/SoundManager.h"

namespace kyv {

using halcyx::WideString;

namespace {

constexpr float kCombatRequestSeconds = 20.0f;

// Units take part in the turn order when they are actors or vehicles.
bool takesTurns(Entity* unit)
{
    return unit->isActor() || unit->isVehicle();
}

void playCombatSound(const char* name)
{
    halcyx::soundManager.playSound(0, WideString(name), false, -1);
}

} // namespace

// The setting picks the shape of combat in enterCombatMode: 0 refuses an unforced start, 1 gives
// single-unit turns, and other values give human players a squad turn.
int32_t World::turnBasedSetting() const
{
    return multiplayer ? options.turnBasedMulti : options.turnBasedSingle;
}

void World::sortTurnGroups()
{
    // The first member's table index breaks ties, so every peer gets the same order.
    auto firstIndex = [](const TurnGroup& group) { return group.members.empty() ? 0 : group.members[0].index(); };
    // Higher initiative goes first. Two groups at 12 whose first members have indices 7 and 3 are
    // ordered 3, then 7.
    std::stable_sort(turnGroups.begin(), turnGroups.end(), [&](const TurnGroup& a, const TurnGroup& b) {
        if (a.initiative != b.initiative)
            return a.initiative > b.initiative;
        return firstIndex(a) < firstIndex(b);
    });
}

void World::enterCombatMode(EntityHandle initiator, bool force)
{
    // Set before the mode and setting checks, so in multiplayer the deadline moves to 20 seconds
    // from now even when the call then returns without starting combat.
    if (multiplayer)
        turnDeadline = worldTime + kCombatRequestSeconds;
    if (mode == 1 || mode == 2)
        return;
    const int32_t setting = turnBasedSetting();
    if (setting == 0 && !force)
        return;

    turnGroups.clear();
    const bool initiatorIsAI = initiator.get()->isAIControlled();
    for (Player& player : players) {
        // A human player's units share one group unless the setting is 1; AI players' units get a
        // group each under both settings.
        const bool squadTurns = player.isHuman() && setting != 1;
        if (squadTurns) {
            TurnGroup squad;
            squad.owner = player.playerIndex;
            for (EntityHandle member : player.members) {
                Entity* unit = member.get();
                if (unit->isActor() && !unit->isVehicle())
                    squad.members.push_back(member);
            }
            if (!squad.members.empty()) {
                squad.computeInitiative(initiator);
                turnGroups.push_back(std::move(squad));
            }
        }
        for (EntityHandle member : player.members) {
            Entity* unit = member.get();
            // The squad above already took the actors that are not vehicles, so only vehicles go
            // on from here. Without this skip a unit would stand in two groups and act twice a
            // round.
            if (squadTurns && !unit->isVehicle())
                continue;
            if (!takesTurns(unit))
                continue;
            TurnGroup single;
            single.owner = static_cast<int32_t>(member.value());
            single.members.push_back(member);
            // When the initiator is not AI-controlled, AI units that still have all their action
            // points start the fight on overwatch.
            if (!initiatorIsAI && unit->isAIControlled() && unit->getActionPointFraction() >= 1.0f)
                unit->setOverwatch(true);
            single.computeInitiative(initiator);
            turnGroups.push_back(std::move(single));
        }
    }
    // Leaves the mode unchanged when nobody can take a turn; the code below relies on group 0
    // existing.
    if (turnGroups.empty())
        return;

    // A forced start with setting 0 lands in mode 2, matching the squads built above.
    mode = setting == 1 ? 1 : 2;
    sortTurnGroups();
    activeTurn = 0;
    turnGroups[0].beginTurn(*this, worldTime, true);
    // Only the first group may act at the start, so the others are closed until passTurn begins
    // their turns.
    for (size_t i = 1; i < turnGroups.size(); ++i)
        turnGroups[i].endAll(*this, false);
    playCombatSound("sound/game/combatStart.wav");
}

// Returns true when combat is over or was not running, false when it goes on. A living requester
// whose turn it is, or whose player owns the active group, ends combat alone; otherwise each group
// has to agree.
bool World::leaveCombatMode(EntityHandle requester)
{
    if (mode != 1 && mode != 2)
        return true;
    if (multiplayer)
        return false;
    Entity* unit = requester.get();
    bool mayEnd = !unit->isDestroyed() && unit->isHavingTurn();
    if (!mayEnd && !turnGroups.empty()) {
        const Player* active = turnGroups[activeTurn < turnGroups.size() ? activeTurn : 0].player(*this);
        mayEnd = active && unit->playerIndex() == active->playerIndex && !unit->isDestroyed();
    }
    if (!mayEnd)
        for (TurnGroup& group : turnGroups)
            if (!group.canEndCombat())
                return false;
    finishCombat();
    return true;
}

void World::finishCombat()
{
    // The groups release their units first, because clearing the list drops the member handles
    // needed for that.
    for (TurnGroup& group : turnGroups)
        group.leaveCombat();
    turnGroups.clear();
    activeTurn = 0;
    mode = 0;
    for (Player& player : players)
        player.awardExperience();
    playCombatSound("sound/game/combatEnd.wav");
}

// Outside turn-based modes units act freely, so the answer is true; in combat an active index past
// the last group means nobody's turn.
bool World::isEntitysTurn(EntityHandle unit)
{
    if (mode != 1 && mode != 2)
        return true;
    if (activeTurn >= turnGroups.size())
        return false;
    return turnGroups[activeTurn].isUnitsTurn(*this, unit);
}

void World::endEntityTurn(EntityHandle unit)
{
    if (mode != 1 && mode != 2)
        return;
    if (activeTurn >= turnGroups.size()) {
        passTurn();
        return;
    }
    TurnGroup& group = turnGroups[activeTurn];
    // Finishing one unit does not end a squad's turn: with three active members, the first two
    // calls return below and the third passes the turn.
    group.markDone(*this, unit);
    if (group.hasActiveMember(*this))
        return;
    if (handler)
        handler->playSound(group.player(*this), WideString("sound/game/endTurn.wav"));
    passTurn();
}

// Ends the whole group at once, including members that could still act, whereas endEntityTurn
// waits for the last of them.
void World::endActiveTurn()
{
    if (activeTurn < turnGroups.size()) {
        TurnGroup& group = turnGroups[activeTurn];
        group.endAll(*this, true);
        if (handler)
            handler->playSound(group.player(*this), WideString("sound/game/endTurn.wav"));
    }
    passTurn();
}

void World::passTurn()
{
    // Without groups there is nobody to pass to and no round to share out: combat is over.
    if (turnGroups.empty()) {
        finishCombat();
        return;
    }
    // Groups without an active member are begun and then skipped. Wrapping past the last group
    // closes the round, sorts again and stops at group 0 without that check, so the loop ends even
    // if nobody can act.
    for (;;) {
        ++activeTurn;
        if (activeTurn >= turnGroups.size()) {
            for (TurnGroup& group : turnGroups)
                group.endRound();
            sortTurnGroups();
            activeTurn = 0;
            turnGroups[0].beginTurn(*this, worldTime, false);
            break;
        }
        turnGroups[activeTurn].beginTurn(*this, worldTime, false);
        if (turnGroups[activeTurn].hasActiveMember(*this))
            break;
    }
    // Each pass advances game time by one group's share of the round: with roundSeconds at 6 and
    // four groups, 1500 ms. Skipped groups add nothing, and the empty check above keeps the
    // divisor from being zero.
    gameTimeMs += halcyx::toIntChecked(roundSeconds / static_cast<float>(turnGroups.size()) * 1000.0f);
    TurnGroup& active = turnGroups[activeTurn];
    // One second before the current world time, so the first member's next think is already due.
    if (!active.members.empty())
        active.members[0].get()->getBrain().get()->setNextEngineThink(worldTime - 1.0f);
}

void World::checkTurnOrder()
{
    if (turnGroups.empty()) {
        finishCombat();
        return;
    }
    // Pulls the index back to the last group when the list has become shorter: index 4 with three
    // groups becomes 2. The empty check above keeps size minus one from wrapping.
    if (activeTurn >= turnGroups.size())
        activeTurn = static_cast<uint16_t>(turnGroups.size() - 1);
    if (!turnGroups[activeTurn].hasActiveMember(*this))
        endActiveTurn();
}

// Returns -1 when no limit applies and 0 when time is up. An overrun is clamped: a limit of 30
// with 31 seconds gone gives 0, which cannot be mistaken for -1.
float World::turnTimeLeft() const
{
    if ((mode != 1 && mode != 2) || !multiplayer || !options.turnTimeLimitOn || activeTurn >= turnGroups.size())
        return -1.0f;
    const float left = static_cast<float>(options.turnTimeLimit) - (worldTime - turnGroups[activeTurn].turnStart);
    return left < 0.0f ? 0.0f : left;
}

void World::checkTurnTimer()
{
    // The exact comparison works because turnTimeLeft clamps to 0. A zero also proves that
    // activeTurn is in range for the loop below.
    if (turnTimeLeft() != 0.0f)
        return;
    // Each unit still acting is told why its turn ends.
    for (EntityHandle member : turnGroups[activeTurn].members)
        if (member.get()->isHavingTurn())
            postReasonKey(member, WideString("outOfTime"));
    endActiveTurn();
}

Player* World::currentTurnPlayer()
{
    if (activeTurn >= turnGroups.size())
        return nullptr;
    return turnGroups[activeTurn].player(*this);
}

EntityHandle World::currentTurnHandle()
{
    if (activeTurn >= turnGroups.size() || turnGroups[activeTurn].members.empty())
        return EntityHandle();
    // Prefers a member that can still act, and falls back to the first one when all are done.
    for (EntityHandle member : turnGroups[activeTurn].members)
        if (member.get()->isHavingTurn())
            return member;
    return turnGroups[activeTurn].members[0];
}

float World::turnProgress(Player* player)
{
    const size_t count = turnGroups.size();
    if (!player || count < 2 || activeTurn >= count)
        return 1.0f;
    TurnGroup& active = turnGroups[activeTurn];
    // During the player's own turn the value falls from 1 towards 0 as the group spends its action
    // points.
    if (active.player(*this) == player) {
        const float most = active.maxActionPoints();
        return most > 0.0f ? active.actionPoints() / most : 1.0f;
    }

    // The player's next group, looking forward from the active one.
    size_t next = count;
    for (size_t step = 0; step < count; ++step) {
        const size_t i = (activeTurn + step) % count;
        if (turnGroups[i].player(*this) == player) {
            next = i;
            break;
        }
    }
    if (next == count)
        return 1.0f;
    // In individual turns the wait counts from the player's last group, looking back.
    size_t from = next;
    // In mode 2 from stays equal to next, so the sum below runs over the full circle of other
    // groups.
    if (mode == 1)
        for (size_t step = 0; step < count; ++step) {
            const size_t i = (activeTurn + count - step) % count;
            if (turnGroups[i].player(*this) == player) {
                from = i;
                break;
            }
        }

    float total = 0.0f;
    float remainder = 0.0f;
    bool pastActive = false;
    // Sums the groups between the player's turns; those before the active one count as spent. With
    // four groups of 10 points, the player in group 0 and group 2 active with 5 left, total is 30
    // and remainder 5 + 10, giving 0.5.
    for (size_t i = (from + 1) % count; i != next; i = (i + 1) % count) {
        const float most = static_cast<float>(halcyx::toIntChecked(turnGroups[i].maxActionPoints()));
        total += most;
        if (i == activeTurn) {
            remainder += turnGroups[i].actionPoints();
            pastActive = true;
        } else if (pastActive) {
            remainder += most;
        }
    }
    return total > 0.0f ? remainder / total : 1.0f;
}

// Swaps the handle in place, so the running order and activeTurn stay valid; the new unit's index
// affects ties from the next sort on.
void World::replaceTurnMember(EntityHandle old, EntityHandle replacement)
{
    for (TurnGroup& group : turnGroups)
        for (EntityHandle& member : group.members)
            if (member == old)
                member = replacement;
}

} // namespace kyv
