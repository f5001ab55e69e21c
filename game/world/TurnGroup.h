#pragma once
// One entry of the turn order of the turn-based modes: a human squad that
// acts together, or a single unit. Its initiative sorts the order; it
// remembers its members' selection between its turns.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/entity/handle/EntityHandle.h"

namespace halcyx {
class BIStream;
class BOStream;
} // namespace halcyx

namespace kyv {

class Player;
class World;

class TurnGroup {
public:
    // Version of the "CT" record written.
    static constexpr int32_t RecordVersion = 2;
    // The first version that holds the owner, the turn's start, the initiator mark and the remembered selection.
    static constexpr int32_t TurnStateVersion = 2;

    // Writes the "CT" record: initiative, member count, each member's index and serial, then the owner, the
    // turn's start, the initiator mark and each member's remembered selection.
    bool write(halcyx::BOStream& out) const;
    // Reads a "CT" record; false on another tag, a version it does not know, a stream error or a count the
    // stream cannot hold. A record before TurnStateVersion leaves the turn state as it was and forgets the
    // selection.
    bool read(halcyx::BIStream& in);
    // The mean of the members' action-point fraction x Sequence statistic, plus 100 when it holds the initiator.
    void computeInitiative(EntityHandle initiator);
    // Starts the group's turn at the time: members are readied and selected as remembered (resume: as they are now).
    void beginTurn(World& world, float time, bool resume);
    // True when a member is alive and having its turn (in individual turns it is also selected).
    bool hasActiveMember(World& world);
    // The unit is done for this turn; a stale or null handle marks every member done.
    void markDone(World& world, EntityHandle unit);
    // Ends every member's turn; without the hook onTurnEnd is not called.
    void endAll(World& world, bool callTurnEnd);
    // The round is over: every member's round end, then the initiative afresh; stale members are nulled.
    void endRound();
    // True when none of the living computer-controlled members' brains is still in combat
    // (engaged with a target it has not lost).
    bool canEndCombat();
    // Every member leaves combat: overwatch off for the units that are not AI-controlled, then onTurnStart.
    void leaveCombat();
    // True when the unit is alive, of the same player as the first living member, having its turn and not on overwatch.
    bool isUnitsTurn(World& world, EntityHandle unit);
    // The player of the first living member; null when none lives.
    Player* player(World& world);
    // The summed current action points of the members.
    float actionPoints();
    // The summed maximum action points of the members.
    float maxActionPoints();
    // True when a member equals the unit.
    bool contains(EntityHandle unit) const;

    int32_t owner = 0;                 // player index of a squad group, handle value of a unit's own group
    std::vector<EntityHandle> members; // the units, in squad order
    std::vector<uint8_t> wasSelected;  // each member's selection at its last turn end
    float initiative = 0.0f;           // sort key, highest first
    float turnStart = 0.0f;            // world time at which its current turn began
    uint8_t hasInitiator = 0;          // holds the unit that started the combat (adds 100)

private:
    // Remembers the member's selection, then clears it with the next frame's stamp.
    void rememberAndDeselect(World& world, size_t i);
};

} // namespace kyv
