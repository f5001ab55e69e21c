#pragma once
// A short-lived visual entity: one projectile in flight or one sprite effect.
// A projectile steps along a straight line towards its destination, one step
// per animation frame, and may stop at the first object in its way; an
// effect plays its sequence a counted number of times or until it is
// removed. It reports its progress and its end to its owner (the entity in
// its "Attached" link) and then removes itself; it owns nothing, not even
// the owner it serves.
#include <cstdint>

#include "game/entity/Entity.h"
#include "halcyx/math/Matrix34.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class Unusable : public Entity {
public:
    // The version of the binary record.
    static constexpr int32_t RecordVersion = 1;
    // Kinds.
    static constexpr int32_t KindProjectile = 1;
    static constexpr int32_t KindCounted = 2;
    static constexpr int32_t KindLooped = 3;

    // The factory: "Unusable", kind 0 (made at run time only).
    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeUnusable;

    // A new effect in the current world (null when there is none or it refuses).
    static Unusable* createInWorld();

    // An effect as constructed, not in a table.
    Unusable();

    // Entity's init, then a counted effect of one play that does not block and is drawn at full brightness.
    void init() override;
    // Nothing.
    void reset() override;
    // Loops, counts down or ends the effect (notifying the owner and destroying itself).
    void onSequenceEnd() override;
    // Advances the animation; a projectile then tells its owner where it is and takes one step.
    void think() override;
    // Passes the sound cue on to the owner.
    void playSound(int32_t event) override;
    // True: the world view never picks it.
    bool isVisualEffect() override { return true; }
    // One flight step along the direction, stopped at the destination or at an object when colliding.
    void moveStep() override;
    // True when a blocking object other than self (flying ones too) lies on the step between the two points.
    static bool isStepBlocked(const halcyx::Vector3& from, const halcyx::Vector3& to, Entity* self);
    // Sets the entity up as a projectile flying the sprite from the frame towards the destination.
    void startFlight(const halcyx::Matrix34& frame, const halcyx::WideString& sprite,
                     const halcyx::Vector3& destination, bool collide, float stepScale, bool endAtDestination) override;
    // Sets the entity up as an effect playing the sprite's sequence count times (0: looped).
    void playEffect(const halcyx::Matrix34& frame, const halcyx::WideString& sprite, const halcyx::WideString& sequence,
                    int32_t count) override;
    // Entity's properties, then "Type", "X", "Y", "Z", "repeat", "Collide", "modifier", "endAnimAtDest" and
    // "dir.X", "dir.Y", "dir.Z", all in no sheet.
    void describeProperties(EntityStream& stream) override;
    // Reads or writes the record: version 1, Entity's record, then the effect's fields.
    void stream(StreamContext& context) override;
    // The effect's factory.
    const Entity::ClassType& getClassType() override;

    int32_t kind = KindCounted;  // "Type": projectile, counted or looped effect
    halcyx::Vector3 destination; // "X", "Y", "Z": where a projectile flies
    int32_t repeatCount = 1;     // "repeat": further plays of a counted effect
    uint8_t collide = 0;         // "Collide": a projectile stops at the first object it crosses
    float stepScale = 1.0f;      // "modifier": factor of the sprite's step sizes
    uint8_t endAnimAtDest = 1;   // "endAnimAtDest": a projectile ends within one step of its destination
    halcyx::Vector3 direction;   // "dir.X", "dir.Y", "dir.Z": unit vector of flight

private:
    // Sets the not-blocking bit of the map flags.
    void markNotBlocking();
    // Takes the frame's rotation and position and refreshes the box (off the map) or the placement (on it).
    void takeFrame(const halcyx::Matrix34& frame);
    // Refreshes the box and screen bounds off the map, or the map placement on it.
    void refreshPlacement();
    // The step length of the current frame, times the step scale (0 without step sizes).
    float stepLength() const;
    // Schedules a think when no sequence did (a sprite or sequence that is missing), so the effect ends.
    void thinkEvenWithoutSequence();
    // The owner, or null when the link is gone (the link is then cleared).
    Entity* owner();
};

} // namespace kyv
