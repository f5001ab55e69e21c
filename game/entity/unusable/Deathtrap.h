#pragma once
// A placed hazard that hurts whatever blocking object touches its box while
// it is switched on: at once and then on an interval, or, when animated,
// at the attack frames of its "Activated" animation. Triggers switch it on
// and off; the damage names the trap as the weapon, so the receiver can ask
// it for its damage type.
#include <cstdint>

#include "game/entity/Entity.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class Deathtrap : public Entity {
public:
    static constexpr int32_t RecordVersion = 1;

    // The factory: "Deathtrap", kind 1.
    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeDeathtrap;

    Deathtrap();

    // Entity's init, then every 3 s 10 "normal" damage, not animated, off.
    void init() override;
    // Entity's postLoad; an animated trap is seen, another is hidden.
    void postLoad() override;
    // Nothing: a trap keeps its state over a mission's reset.
    void reset() override {}
    // An animated trap plays "Activated" again while on and repeating, else "default".
    void onSequenceEnd() override;
    // Steps an animated trap; hurts (or starts "Activated") when the next round is due.
    void think() override;
    // The attack frames of "Activated": hurts what touches the trap.
    void attack(const halcyx::Integer3& offset) override;
    // The damage type.
    halcyx::WideString getBaseDamageType() override { return damageType; }
    // Switches on (hurting at once or starting "Activated", with the activation sound) or off.
    void setActive(bool on) override;
    bool isActive() override { return scriptState; }
    // Entity's properties, then the trap's; not blocking, the state's sequence.
    void describeProperties(EntityStream& stream) override;
    // Reads or writes the record: version 1, Entity's record, the trap's fields.
    void stream(StreamContext& context) override;
    const Entity::ClassType& getClassType() override;

    // Hurts every blocking object whose box overlaps the trap's, once each.
    void hurtTouching();

    bool repeatDamage = true;         // "Repeat Damage"
    float repeatInterval = 3.0f;      // "Repeat Interval" (s)
    halcyx::WideString damageType;    // "Damage Type"
    int32_t damage = 10;              // "Damage"
    bool animated = false;            // "Animated"
    bool scriptState = false;         // "scriptState": on
    float nextActivateTime = 0.0f;    // "nextActivateTime": game clock (ms) of the next round

private:
    // The next round one interval from the game clock.
    void scheduleNextActivation();
    // Plays the activation sound of the sound type.
    void playActivationSound();
    // Not blocking; "Activated" when animated and on, else "default".
    void showState();
};

} // namespace kyv
