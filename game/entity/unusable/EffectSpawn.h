#pragma once
// An invisible marker where a one-off effect appears: switched on, it waits
// a random delay, plays its sprite's sequence once through an effect entity
// at its own place and facing, attaches a light from an entity file to the
// effect, plays its sound at the effect's sound cues, and is off again.
#include <cstdint>

#include "game/entity/Entity.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class EffectSpawn : public Entity {
public:
    static constexpr int32_t RecordVersion = 1;

    // The factory: "EffectSpawn", kind 1.
    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeEffectSpawn;

    EffectSpawn();

    // Entity's init, the defaults, not blocking, invisible.
    void init() override;
    // Nothing.
    void reset() override {}
    // Plays the effect once when on, then is off.
    void think() override;
    // Any sound cue of the effect: "Wav to play" as a plain sound.
    void playSound(int32_t event) override;
    // Switches to the opposite state; always answers "doesNothing" (0x40).
    UseResult use(EntityHandle user, EntityHandle second) override;
    // On: the effect is due after a random delay. Off: it will not play.
    void setActive(bool on) override;
    bool isActive() override { return effectOn; }
    // The spawner's properties, then Entity's; not blocking.
    void describeProperties(EntityStream& stream) override;
    // Reads or writes the record: version 1, Entity's record, the four names, the delay, the state.
    void stream(StreamContext& context) override;
    const Entity::ClassType& getClassType() override;

    halcyx::WideString spriteToUse;               // "Sprite to use"
    halcyx::WideString sequenceToShow{"default"}; // "Sequence to show"
    halcyx::WideString lightToAttach;             // "Light to attach": an entity file
    halcyx::WideString wavToPlay;                 // "Wav to play"
    int32_t randomDelay = 0;                      // "Random delay": most seconds before the effect
    bool effectOn = false;                        // "On"
};

} // namespace kyv
