#pragma once
// One side of a mission: the human at a seat, a computer opponent driven by
// its controller, or an empty seat. The world keeps its players by value,
// index 0 being the "no player" entry. A player owns nothing of the map: its
// squad is a list of handles into the entity table, kept in order numbers
// for a human player, with five hot-key groups, the statistics of a match
// and the experience its kills earned.
#include <cstdint>
#include <vector>

#include "game/core/AttributeChanges.h"
#include "game/entity/CharacterBlock.h"
#include "game/entity/handle/EntityHandle.h"
#include "game/world/PlayerGroup.h"
#include "game/world/PlayerInfo.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class BIStream;
class BOStream;
} // namespace halcyx

namespace kyv {

class Entity;
class QuantityDescription;
class WorldZone;

class Player {
public:
    // Number of hot-key groups.
    static constexpr int32_t GroupCount = 5;
    // Version of the "<Player>" record written.
    static constexpr int32_t RecordVersion = 8;
    // Version of the record of a saved game, which adds the squad's members.
    static constexpr int32_t SavedRecordVersion = 9;
    // Control types.
    static constexpr int32_t ControlNone = 0;
    static constexpr int32_t ControlComputer = 1;
    static constexpr int32_t ControlHuman = 2;
    static constexpr int32_t ControlAllowed = 3;

    // Empty squad, five empty groups, empty vectors and name, control type 0.
    Player();
    Player(const Player&) = default;
    Player& operator=(const Player&) = default;
    Player(Player&&) = default;
    Player& operator=(Player&&) = default;
    virtual ~Player();

    // ---- Records
    // Zeroes the view position, control type and pending experience, empties the
    // name and destroys the controller; the seat description stays.
    void reset();
    // Writes the "<Player>" record; false when the stream failed.
    bool write(halcyx::BOStream& out) const;
    // Resets, then reads a "<Player>" record; false on another tag, a version it does not know,
    // a stream error, a failed group or seat record, or a value out of range.
    bool read(halcyx::BIStream& in);

    // The name of whoever plays the seat, as the lobby record holds it.
    halcyx::WideString getName() const { return halcyx::WideString(info.nameText()); }

    // ---- Squad
    // Number of entries in the squad list.
    int32_t memberCount() const { return static_cast<int32_t>(members.size()); }
    // The i-th member in list order; null when i is not a position of the list.
    EntityHandle getMember(int32_t i) const;
    // The i-th member that is an actor, counting only actors (stale entries are
    // nulled on the way); null when there is none.
    EntityHandle getActorMember(int32_t i);
    // Overwrites the i-th entry; nothing when out of range.
    void setMember(int32_t i, EntityHandle unit);
    // Overwrites the first entry equal to old.
    void replaceMember(EntityHandle old, EntityHandle replacement);
    // The position of a unit in the list, or the member count + 1 when absent.
    int32_t findMember(EntityHandle unit) const;
    // Adds a unit: a human squad keeps its order numbers sorted, others append
    // (and tell a computer player's controller, unless the unit comes back with a
    // resumed saved game, whose controller leads it already); nothing for a stale
    // or null handle.
    void addMember(EntityHandle unit, bool resumed = false);
    // Takes a unit out of the squad, zeroing its order number; reports stale entries
    // met on the way and a unit that was not a member.
    void removeMember(EntityHandle unit);
    // Swaps the order numbers of members i and j and adds both again.
    void swapMembers(int32_t i, int32_t j);
    // Removes member i and adds it again (last in a human squad).
    void reinsertMember(int32_t i);
    // The stamp a change of selection carries now: the world's frame number + 1.
    static int32_t selectionStamp();
    // Clears the selected flag of every member, stamping each with the next frame number.
    void clearSelection();
    // Mean position of the living actor members; the zero vector when there are none.
    halcyx::Vector3 averagePosition() const;

    // ---- Control
    // Sets the control type 0 to 3; the current type, values above 3 and negative
    // ones change nothing (null). Type 1 makes sure a controller exists and
    // answers it (the registered "Controller" class, made in the world).
    Entity* setControlType(int32_t type);
    // Shorthands for types 0, 1 and 2.
    void setNoControl() { setControlType(ControlNone); }
    Entity* setComputer() { return setControlType(ControlComputer); }
    void setHuman() { setControlType(ControlHuman); }
    // The control type: 0 none, 1 computer, 2 human, 3 allowed.
    int32_t controlType() const { return controlType_; }
    // True for type 2.
    bool isHuman() const { return controlType_ == ControlHuman; }
    // True for type 1.
    bool isComputer() const { return controlType_ == ControlComputer; }
    // True for type 0.
    bool hasNoControl() const { return controlType_ == ControlNone; }

    // ---- Missions and rounds
    // Readies the squad for a mission: statistics, order (computer squads by
    // charisma), controller start, sentry brains for a human squad, groups. A
    // squad of a saved game (resumed) keeps its controller's orders and tally.
    void prepareSquad(bool resumed = false);
    // Clears the statistics and the observer flag; a seat nobody joined loses its actors.
    void resetStatistics();
    // Asks every member to keep a restart snapshot of itself.
    void snapshotMembers();
    // Resets every actor member and places the squad at a spawn point of the
    // player's team; without one it stops after the reset.
    void respawnMembers();
    // Every living member drops its snapshot and explodes; the seat is left.
    void explodeMembers();
    // True when an actor member is alive, or knocked out but not dead.
    bool hasLivingActor() const;
    // Clears the stored link of every member.
    void clearMemberLinks();
    // Every member's loot source becomes the null handle.
    void clearLootSources();
    // Appends what the squad sees from: each living actor's link, or the actor
    // itself on the map; then linkB when valid.
    void collectVisionSources(std::vector<EntityHandle>& out) const;
    // Gives member i character slot i and keeps its character, up to the first member that is not an actor;
    // each slot starts with no kept member changes.
    void captureCharacters();
    // In a multiplayer world: every actor member of the slot (clamped to the kept ones) takes its character
    // again at full hit points.
    void restoreCharacter(int32_t slot);
    // Applies the character of a slot to a unit; false for a slot out of range.
    bool applyCharacter(int32_t slot, Entity& unit) const;
    // Empties the kept change list of a slot (nothing out of range).
    void clearCharacterVector(int32_t slot);
    // Appends changes a member of the slot made to the ones kept for it (nothing out of range).
    void addMemberChanges(const AttributeChanges& changes, int32_t slot);
    // In a multiplayer world: every actor member of the slot takes the changes kept for it again.
    void applyMemberChanges(int32_t slot);

    // ---- Quantities
    // Answers a trigger's quantity: kills, deaths, living and selected units counted here, every
    // other type summed over the members' answers (a mean for "hitPoints"); unknown types 0.
    int32_t queryQuantity(const QuantityDescription& quantity, const WorldZone& zone);

    // ---- Statistics and experience
    // Adds one to counter i, growing the counters as needed (nothing for negative i).
    void countEvent(int32_t i);
    // Counter i; 0 past the end.
    uint32_t eventCount(int32_t i) const;
    // Counts one kill of a unit of the player with the index (its counter).
    void countKillOf(int32_t victimPlayerIndex) { countEvent(victimPlayerIndex); }
    // How many units of the player with the index this player has killed (its counter); 0 when none is kept.
    int32_t killsOfPlayer(int32_t index) const { return static_cast<int32_t>(eventCount(index)); }
    // Credits a human player with the experience a kill is worth.
    void creditKill(EntityHandle victim);
    // Hands the pending experience to every living member.
    void awardExperience();

    PlayerInfo info;                             // the seat
    int32_t playerIndex = 0;                     // own index in the world's players
    float pendingExperience = 0.0f;              // earned by kills, not yet handed out
    int32_t extra = 0;                           // kept in the record
    std::vector<EntityHandle> members;           // the squad, in order
    std::vector<EntityHandle> savedMembers;      // a read saved game's squad: seating it adds no one else
    uint8_t squadSaved = 0;                      // savedMembers was read
    std::vector<PlayerGroup> groups;             // the hot-key groups
    std::vector<halcyx::Vector3> killPositions;  // where the player's kills fell
    std::vector<halcyx::Vector3> deathPositions; // where its units died
    std::vector<uint32_t> counters;              // counted events
    int32_t tally = 0;                           // kept in the record, cleared with the statistics
    uint8_t hasWon = 0;                          // the mission's outcome was decided for the player
    int32_t roundsWon = 0;                       // rounds won in a match (not stored)
    uint8_t seatTaken = 0;                       // a participant was given the seat
    halcyx::WideString name;                     // the mission's name for the seat
    EntityHandle controller;                     // a computer player's controller
    halcyx::Vector3 viewPosition;                // where the squad spawned
    EntityHandle linkA;                          // kept in the record
    EntityHandle linkB;                          // a further source of vision when valid
    int32_t lastFrequency = 0;                   // stored by the set-frequency command when carried out
    // The characters captured at the start of a multiplayer mission, one per character slot (not stored).
    std::vector<CharacterBlock> characters;
    // The changes members made since, one list per character slot (not stored).
    std::vector<AttributeChanges> memberChanges;
    // What the local screens follow; never written, checksummed or sent.
    EntityHandle currentActor;    // the unit the view and the bar follow
    EntityHandle dialoguePartner; // the unit the dialogue panel speaks with

private:
    // The controller of a computer player, or null.
    Entity* controllerEntity() const;

    int32_t controlType_ = ControlNone;
};

// The side a player fights for: its team when not 0, else its index + 9, so a
// player without a team never shares a side with a team (teams are 1 to 8).
inline int32_t sideOf(int32_t playerIndex, int32_t team)
{
    return team != 0 ? team : playerIndex + 9;
}

} // namespace kyv
