#pragma once
// An invisible marker where a player's squad enters the map. It only holds
// data: which kind of point it is, which team (and, through its player
// index, which player) it serves, whether only the squad's first member
// enters here, and how often it has been used; the world chooses among the
// points by these values.
#include <cstdint>

#include "game/entity/Entity.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class SpawnPoint : public Entity {
public:
    // The version of the binary record.
    static constexpr int32_t RecordVersion = 1;

    // The factory: "SpawnPoint", kind 1 (offered by the entity editor).
    class ClassType : public Entity::ClassType {
    public:
        // A new spawn point; in the world it goes into the current table and is initialised and spawned there.
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeSpawnPoint;

    // A spawn point as constructed, not in a table.
    SpawnPoint();

    // Entity's reset, then "Single Player" (matched by no search until a listed kind is set), unused, team 0,
    // not blocking and not drawn.
    void init() override;
    // Forgets how often the point was used.
    void reset() override;
    // True: a spawn point.
    bool isSpawnPoint() override { return true; }
    // Entity's properties, then "spawnCounter", "desiredTeam", "Type" and "Main Hero Only".
    void describeProperties(EntityStream& stream) override;
    // Reads or writes the record: version 1, Entity's record, counter, team, kind, main-hero flag.
    void stream(StreamContext& context) override;
    // The spawn point's factory.
    const Entity::ClassType& getClassType() override;

    int32_t desiredTeam = 0;  // the team a spawn search must ask for
    int32_t spawnCounter = 0; // squads and actors placed here since the mission was loaded or reset
    halcyx::WideString type;  // "Generic", "Specific Player", "Specific Team", "Flag" or "Revisit"
    uint8_t mainHeroOnly = 0; // only the first member of a squad enters here

private:
    // Sets the not-blocking bit of the map flags.
    void markNotBlocking();
};

} // namespace kyv
