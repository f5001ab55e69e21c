#pragma once
// Drifting scenery: an invisible spawner releases, at a fixed period and up
// to a number alive at once, movers that drift along the world's wind with
// the step sizes of their sprite, re-aim with every gust, wiggle when
// blocked and end when they leave the map or stay blocked too long, each
// end freeing a place at their spawner.
#include <cstdint>

#include "game/entity/Entity.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class ScenarySpawn : public Entity {
public:
    static constexpr int32_t RecordVersion = 1;

    // The factory: "ScenarySpawn", kind 1.
    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeScenarySpawn;

    ScenarySpawn();

    // Entity's init, not blocking, invisible, the defaults.
    void init() override;
    // Entity's postLoad; counts the movers still alive; the next release in 1 s.
    void postLoad() override;
    // Nothing.
    void reset() override {}
    // Releases a mover unless the most allowed are alive; the next release one period later.
    void think() override;
    // One of its movers ended.
    void onEffectFinished() override;
    // The spawner's properties, then Entity's; not blocking.
    void describeProperties(EntityStream& stream) override;
    // Reads or writes the record: version 1, Entity's record, sprite, maximum, speed, period.
    void stream(StreamContext& context) override;
    const Entity::ClassType& getClassType() override;

    float spawnSpeed = 1.0f;          // "Speed"
    float frequency = 60.0f;          // "Frequency" (s between releases)
    halcyx::WideString spriteToSpawn; // "Sprite to spawn"
    int32_t maxToSpawn = 5;           // "Maximum to spawn"; 0: no limit
    int32_t spawnedCount = 0;         // movers alive now
};

class ScenaryMove : public Entity {
public:
    static constexpr int32_t RecordVersion = 1;
    // Steps a blocked mover tries before it gives up.
    static constexpr int32_t BlockedTries = 100;

    // The factory: "ScenaryMove", kind 0.
    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeScenaryMove;

    ScenaryMove();

    // Entity's init, the drift's start values, seen.
    void init() override;
    // Drifts (animation, gusts, one step) or, blocked, wiggles until its tries run out.
    void think() override;
    // One step along the drift; blocked, it stays; beyond the map's area by 10 m, it ends.
    void moveStep() override;
    // Reads or writes the record: version 1, Entity's record (the drift is not kept).
    void stream(StreamContext& context) override;
    // Entity's properties; in a saved game the drift's too.
    void describeProperties(EntityStream& s) override;
    const Entity::ClassType& getClassType() override;

    // Drifts along the direction at the speed, facing it.
    void startDrift(const halcyx::Vector3& direction, float speed);

    halcyx::Vector3 moveDirection; // the wind when last aimed
    float baseSpeed = 1.0f;        // the spawner's speed
    float currentSpeed = 1.0f;     // baseSpeed x the latest gust's factor
    bool drifting = true;          // the last step was free
    int64_t nextGustTime = 0;      // world time (whole s) of the next gust
    int32_t blockedTries = BlockedTries;

private:
    // Tells the spawner and goes.
    void finish();
    // Turns about the vertical axis by a random angle in [-20, 20) degrees.
    void wiggle();
};

} // namespace kyv
