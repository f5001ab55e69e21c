#pragma once
// The brain of a human player's unit. While the player does not steer the
// unit it keeps watch: it picks a target (the one the player named, its own
// recent attackers, or the nearest enemy in sight, by its mode), turns the
// unit or the turret it mans toward it and fires aimed attacks whenever the
// hit chance reaches its accuracy. In scout mode it reports enemies instead
// of engaging them; with a short weapon it closes in on the player's target.
// In the turn-based modes it acts only as an overwatch reaction.
#include <cstdint>
#include <vector>

#include "game/core/AttackCheck.h"
#include "game/entity/Entity.h"

namespace kyv {

class SentryAI : public Entity {
public:
    // The version of the binary record.
    static constexpr int32_t RecordVersion = 1;
    // The modes.
    static constexpr int32_t ModeOff = 0;
    static constexpr int32_t ModeScout = 1;
    static constexpr int32_t ModeOn = 2;

    // The class type ("SentryAI"); creating it in the world runs init and onSpawn.
    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        // An AI class: 6, never offered by the entity editor.
        int32_t kind() const override;
    };
    static const ClassType ClassTypeSentryAI;

    // An initialised brain, not in a table.
    SentryAI();

    // A new brain in the current entity table, initialised and spawned; null when it fails.
    static SentryAI* createInWorld();
    // True: a sentry brain.
    bool isSentryAI() override { return true; }

    // The unit the brain drives (its "Attached" link).
    EntityHandle unit() const { return attached_; }
    // Links the brain to the unit it drives.
    void setUnit(EntityHandle unit) { setAttached(unit); }

    // Entity's init, then mode off, accuracy 33, location 1 and a first think spread over a second.
    void init() override;
    // Forgets the targets.
    void reset() override;
    // The watch step.
    void think() override;
    // The current and the user target become null; the attackers stay.
    void clearSentryTarget() override;
    void setSentryMode(int32_t mode) override { mode_ = mode; }
    int32_t getSentryMode() override { return mode_; }
    void setSentryAccuracy(int32_t accuracy) override { accuracy_ = accuracy; }
    int32_t getSentryAccuracy() override { return accuracy_; }
    void setSentryLocation(int32_t location) override { location_ = location; }
    int32_t getSentryLocation() override { return location_; }
    // The player named a target (and a body location when not 0); the next tick thinks.
    void setSentryTarget(EntityHandle target, int32_t location) override;
    // Records an attacker of the body (addTarget).
    void alertToAttacker(EntityHandle attacker) override;
    // The property list: five of Entity's properties, then the brain's.
    void describeProperties(EntityStream& stream) override;
    // Reads or writes the brain's binary record.
    void stream(StreamContext& context) override;
    // The brain's class type.
    const Entity::ClassType& getClassType() override;

    // Picks the target to engage; false when the step ends.
    bool selectTarget();
    // Readies a weapon (the other hand when the first fails); false when the step ends.
    bool canEngage();
    // Readies the active weapon (reloading when it can); false when it cannot fire.
    bool prepareWeapon();
    // Records an attacker at the end of the list, purging the dead and the far.
    void addTarget(EntityHandle attacker);

    // Off or scout with the body not on overwatch.
    bool isOffMode();
    bool isScoutMode();

    EntityHandle currentTarget() const { return currentTarget_; }
    EntityHandle userTarget() const { return userTarget_; }
    const std::vector<EntityHandle>& targets() const { return targets_; }
    float repathTime() const { return repathTime_; }

protected:
    // The hit chance of the body on the current target.
    virtual AttackCheck hitChance();
    // True when the body sees the entity.
    virtual bool sees(EntityHandle entity);
    // The living enemy units within 100 of the body, in the search's order.
    virtual std::vector<EntityHandle> enemiesNear();
    // Turns the body (or the turret) toward the current target.
    void turnToward(Entity& turner);
    // The edge distance between two entities.
    static float edgeDistance(Entity& a, Entity& b);

    float repathTime_ = 0.0f;
    float nextTargetCheck_ = 0.0f;
    int32_t mode_ = ModeOff;
    int32_t accuracy_ = 33;
    int32_t location_ = 1;
    EntityHandle currentTarget_;
    EntityHandle userTarget_;
    std::vector<EntityHandle> targets_;
};

} // namespace kyv
