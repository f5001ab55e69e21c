#pragma once
// An invisible entity that moves another one, its Attached entity, along a
// ballistic path: once per world tick it integrates a velocity under an
// optional gravity, sweeps the attached entity's box through the map's
// collision boxes, stops it at the first contact, and destroys itself once
// the attached entity no longer moves. Knock-downs, doors that push and
// thrown objects create one, set its flags and motion, and attach it.
#include <cstdint>

#include "game/entity/Entity.h"
#include "halcyx/math/Vector3.h"

namespace kyv {

class Physics : public Entity {
public:
    // Bits of the physics flags.
    static constexpr uint8_t FlagCollide = 0x01; // sweep against the map's collision boxes
    static constexpr uint8_t FlagGravity = 0x02; // gravity pulls y down
    static constexpr uint8_t FlagStopOnContact =
        0x04; // a contact stops the motion along its normal; else it turns away
    static constexpr uint8_t FlagKept3 = 0x08;
    static constexpr uint8_t FlagKept4 = 0x10;
    // World seconds between two steps (one world tick), the pull of gravity, and the passes per step.
    static constexpr float StepInterval = 0.07f;
    static constexpr float Gravity = 9.8f;
    static constexpr int32_t MaxPasses = 3;
    // The time that stands for no contact.
    static constexpr float NoContact = 3.4028235e38f;
    // The last step's time of a saved motion that holds none (never a world time).
    static constexpr float NoStepTime = -1.0f;

    // The factory: "Physics", kind 0.
    class ClassType : public Entity::ClassType {
    public:
        // A new physics entity; in the world it goes into the current table and is initialised there.
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypePhysics;

    // A physics entity that moves nothing (flags 0), not in a table.
    Physics();

    // Entity's reset, then no flags and no motion, the clock taken from the world.
    void init() override;
    // One motion step of the attached entity; ends itself when that entity is gone or stands still.
    void think() override;
    // Sets collide, gravity, stop on contact and the two kept bits from the lowest bit of each argument.
    void setPhysicsFlags(uint8_t collide, uint8_t gravity, uint8_t stopOnContact, uint8_t unused, uint8_t flag3,
                         uint8_t flag4) override;
    // Takes the velocity, acceleration, motion tag and motion vector.
    void setMotion(const halcyx::Vector3& velocity, const halcyx::Vector3& acceleration, int32_t motionTag,
                   const halcyx::Vector3& motionVector, int32_t unused1, int32_t unused2) override;
    // Entity's properties, then the velocity, acceleration, physics flags and the last step's time, so motion
    // survives a save.
    void describeProperties(EntityStream& stream) override;
    // The physics factory.
    const Entity::ClassType& getClassType() override;

    // The motion state.
    const halcyx::Vector3& velocity() const { return velocity_; }
    const halcyx::Vector3& acceleration() const { return acceleration_; }
    int32_t motionTag() const { return motionTag_; }
    const halcyx::Vector3& motionVector() const { return motionVector_; }
    float lastUpdateTime() const { return lastUpdateTime_; }
    uint8_t physicsFlags() const { return physicsFlags_; }

    // A contact of a moving box: when, where the mover stands then, and the face's normal.
    struct Contact {
        float time = NoContact;
        halcyx::Vector3 position;
        halcyx::Vector3 normal;
    };
    // The box moving with velocity from its place against an obstacle box (world units): true and the
    // contact when it meets the obstacle no later than `contact.time`. `position` is the mover's, whose
    // box is `mover` with the half width, height and half depth given.
    static bool sweepBox(const halcyx::Vector3& position, const halcyx::Vector3& velocity,
                         const halcyx::Vector3& moverMin, const halcyx::Vector3& moverMax,
                         const halcyx::Vector3& halfSize, const halcyx::Vector3& obstacleMin,
                         const halcyx::Vector3& obstacleMax, Contact& contact);

private:
    // Last update time and next think from the world's clock.
    void updateTime();
    // Moves the attached entity through one step of dt seconds.
    void motionStep(Entity& moved, float dt);
    // The earliest contact of the box swept by d within the remaining time; false when none.
    bool probe(Entity& moved, const halcyx::Vector3& moverMin, const halcyx::Vector3& moverMax,
               const halcyx::Vector3& halfSize, const halcyx::Vector3& d, float remaining, Contact& contact);
    // Puts the attached entity at p, through the map when it is on it.
    static void place(Entity& moved, const halcyx::Vector3& p);

    halcyx::Vector3 velocity_;
    halcyx::Vector3 acceleration_;
    int32_t motionTag_ = 0;
    halcyx::Vector3 motionVector_;
    float lastUpdateTime_ = 0.0f;
    uint8_t physicsFlags_ = 0;
};

} // namespace kyv
