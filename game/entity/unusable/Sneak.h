#pragma once
// One unit's attempt to move unseen. The sneaking actor makes it and links
// it to itself; every five seconds of game time it asks whether an
// unfriendly unit near the sneaker notices it: by sight, within a distance
// that the observer's perception and facing, the two sneak skills, the
// sneaker's posture, light and movement set, or because the observer's brain
// is already after the sneaker. The noticing unit's controller hears of it,
// the sneaker is told, and the Sneak goes.
#include <cstdint>

#include "game/entity/Entity.h"

namespace kyv {

class Sneak : public Entity {
public:
    // Game time between two tests, milliseconds.
    static constexpr int64_t TestPeriodMs = 5000;
    // The radius of the observer search.
    static constexpr float SearchRadius = 60.0f;

    // The factory: "Sneak", kind 2.
    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeSneak;

    // A sneak test as constructed, not in a table.
    Sneak();

    // Entity's, then the first test 1 ms later.
    void postLoad() override;
    // The first test 1 ms later.
    void onSpawn() override;
    // The periodic test: the next in 5 s while hidden; else the sneaker is told and the test goes.
    void gameThink() override;
    const Entity::ClassType& getClassType() override;

    // True while no unfriendly unit notices the sneaker.
    bool isStillHidden();
    // The distance within which an observer that sees the sneaker notices it.
    float detectionDistance(Entity& observer, Entity& sneaker, float skill, float postureFactor, float lightFactor,
                            float moveFactor);
};

} // namespace kyv
