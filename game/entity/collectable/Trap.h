#pragma once
// Mines and booby traps. One class serves six kinds, named by the item type:
// a pressure mine waits for a non-friendly unit to step on it, a timer mine
// for its timer, a trigger mine for a radio trigger on its frequency, an item
// trap for whoever disturbs the object it is laid on, a vorezoz for the death
// of its carrier, and a beacon simply removes itself after 30 seconds. Laid
// traps are hidden from other sides until noticed; the "traps" skill
// disarms them. The explosion hurts every entity in its radius that it can
// reach and may set off other traps.
#include <cstdint>

#include "game/core/CombatMessage.h"
#include "game/entity/collectable/Collectable.h"
#include "halcyx/math/Integer3.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class Trap : public Collectable {
public:
    // The version of the binary record.
    static constexpr int32_t RecordVersion = 1;
    // A beacon removes itself this long after it was armed.
    static constexpr int64_t BeaconLifeMs = 30000;
    // A hit by another trap sets a trap off with at most this chance (timer mines excepted).
    static constexpr float ChainChanceCap = 0.4f;
    // The light every explosion shows.
    static constexpr const char* ExplosionLightFile = "entities/lights/weapons/SmallGrenade.ent";

    // The factory: "Trap", kind 1.
    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeTrap;

    // A trap as constructed, not in a table; init gives the field values.
    Trap();

    // Collectable's init, then an unarmed "Pressure Mine" of radius 1.5 and damage 1 with 3 % criticals.
    void init() override;
    // The section "Trap" with its kind, state, timing and damage, then Collectable's list.
    void describeProperties(EntityStream& stream) override;
    // Reads or writes the record: version 1, Collectable's record, then the trap's fields.
    void stream(StreamContext& context) override;
    const Entity::ClassType& getClassType() override;
    // Entity's behaviour; an armed trap arms itself again where it is.
    void postLoad() override;

    // ---- What the hand slot and the orders ask
    // The mode word: "activate", "setFrequency", "useOn", "setTimer" or "activated".
    halcyx::WideString getName() override;
    bool isUsableItem() override;
    bool isTimerMine() override;
    bool isTriggerMine() override;
    bool isTrap() override { return true; }
    // The hand has something to do with it: not armed, and not a vorezoz (which arms itself).
    bool isUsable() override;
    // A unit whose statistics meet the requirements may use it.
    bool isUsableBy(EntityHandle user, bool /*quiet*/) override { return requirementsMetBy(user); }
    bool isSpentOnUse() override { return true; }
    // The points laying or timing it costs the user: the action "Set Trap".
    int32_t getAttackCost(EntityHandle user) override;
    // Not while it lies armed on the map.
    bool isCollectable() override;
    halcyx::WideString getItemCategory() override { return halcyx::WideString("traps"); }
    bool isArmed() override { return activated_; }
    bool isAlive() override { return activated_; }
    bool isActive() override { return activated_; }
    bool isHidden() override { return hidden_; }
    // A shot at it must beat how well it was made and laid: Difficulty + Skill Roll.
    int32_t getArmourClass() override { return difficulty_ + skillRoll_; }
    // "traps" always, "science" on a trigger mine.
    bool getApplicableSkill(halcyx::WideString& skill) override;
    // The frequency, truncated.
    int32_t triggerFrequency() override;
    // Seconds left of a timer mine's or a beacon's time; -1 without one.
    float getTimer() override;
    int32_t getMinDamage(EntityHandle /*user*/) override { return minDamage_; }
    int32_t getMaxDamage(EntityHandle /*user*/) override { return maxDamage_; }
    int32_t getAverageDamage() override { return (minDamage_ + maxDamage_) / 2; }
    float getDamageRadius() override { return damageRadius_; }
    halcyx::WideString getBaseDamageType() override { return damageBaseType_; }
    halcyx::WideString getSpecialDamageType() override { return damageSpecialType_; }
    halcyx::WideString getAmmoVariant() override { return ammoVariant_; }
    halcyx::WideString getImpactFx() override { return impactFx_; }
    // Passed on to an Owner that is an actor.
    void creditKill(EntityHandle victim) override;
    // Only while armed: true detonates, false disarms.
    void setActive(bool active) override;
    // "Alive", "IsAlert" (armed and in the zone) and "Standing" (in the zone).
    int32_t queryQuantity(const QuantityDescription& quantity, const WorldZone& zone) override;
    // Holder follows equipping; a vorezoz arms when equipped and goes off when its dead owner loses it.
    void setHolder(EntityHandle holder, int32_t slot) override;
    void onEquip(EntityHandle wearer, int32_t slot) override;
    void onUnequip(EntityHandle wearer, int32_t slot) override;
    // Told by the object it was attached to (or by itself): the object holds it.
    void onAttached(EntityHandle previous, EntityHandle holder, int32_t slot) override;

    // ---- Laying, timing and frequencies
    // Whether the user may lay it on the target (or without one) here.
    bool allowsInteraction(EntityHandle user, EntityHandle target) override;
    // True when the laying check fails only for another trap too near the user.
    bool layingBlockedByTrap(EntityHandle user, EntityHandle target) override;
    // Lays the trap: on the user's spot, or on an object for an item trap.
    UseResult use(EntityHandle user, EntityHandle target) override;
    // The set-timer command (timer mines): the user's roll arms it to go off after about the seconds.
    void setTimer(EntityHandle user, float seconds) override;
    // The set-frequency command (trigger mines): remembers the frequency (the flag is not used).
    void setCounter(int32_t frequency, bool start) override;
    // Arms the trap for an owner (and the object holding an item trap).
    void arm(EntityHandle owner, EntityHandle holder, bool hidden);
    // Disarms the trap and frees it from what held it.
    void disarm();
    // The timer or a beacon's time.
    void gameThink() override;
    // A pressure mine's look for units on or near it.
    void think() override;

    // ---- Going off, and the skills
    // The explosion; nothing on a trap that is not armed.
    void detonate() override;
    // A hit on the trap: it may set it off.
    void takeDamage(CombatMessage& message) override;
    // A unit disturbing the trapped object: true when it does not set the trap off.
    bool detectTrap(EntityHandle user) override;
    // "traps" disarms, "science" reads a trigger mine's frequency; the tool is not used.
    UseResult applySkill(const halcyx::WideString& skill, EntityHandle user, EntityHandle tool) override;
    // The damage of the explosion on one target.
    void fillDamageMessage(CombatMessage& message, EntityHandle target);

    // ---- Fields
    int32_t skillRoll() const { return skillRoll_; }
    EntityHandle owner() const { return owner_; }
    EntityHandle holder() const { return trapHolder_; }
    int64_t detonationTime() const { return detonationTime_; }
    float frequency() const { return frequency_; }
    bool isExploding() const { return exploding_; }
    bool isReusable() const { return reusable_; }
    int32_t difficulty() const { return difficulty_; }
    void setKind(const char* kind) { itemType_ = halcyx::WideString(kind); }
    void setDifficulty(int32_t value) { difficulty_ = value; }
    void setReusable(bool value) { reusable_ = value; }
    void setFrequency(float value) { frequency_ = value; }
    void setCriticalChance(int32_t value) { criticalChance_ = value; }
    void setDamage(int32_t low, int32_t high) { minDamage_ = low, maxDamage_ = high; }
    void setDamageRadius(float value) { damageRadius_ = value; }
    void setDamageBaseType(const char* type) { damageBaseType_ = halcyx::WideString(type); }
    void setAmmoVariant(const char* variant) { ammoVariant_ = halcyx::WideString(variant); }
    void setImpactFx(const char* sprite) { impactFx_ = halcyx::WideString(sprite); }
    void setHidden(bool value) { hidden_ = value; }
    void setSkillRoll(int32_t value) { skillRoll_ = value; }

private:
    // The item type is the kind (compared without building a string, as the hot looks ask it).
    bool isKind(const char* kind) const;
    // The trap's footprint (map-box width + depth, in map units).
    float footprint() const;
    // Another trap lies within the laying radius of the user.
    bool trapNear(EntityHandle user);
    // The laying check: allowed, refused, or refused only for another trap near the user.
    enum class Laying { Allowed, Refused, TrapNear };
    Laying layingCheck(EntityHandle user, EntityHandle target);
    // What holds the trap: its Holder, the unit equipping it, or the unit whose pack holds it; null when none.
    EntityHandle carrier();
    // Takes the entity's place (and goes onto the map).
    void takePlacementOf(EntityHandle entity);
    // The detonation delay in seconds from now (0 when none or past), and the time back from a delay.
    float delayFromTime() const;
    void timeFromDelay(float delay);
    // The disarm attempt of the traps skill.
    UseResult disarmAttempt(EntityHandle user);
    // The explosion's sound, a variant unlike the last one.
    void playExplosionSound();
    static int32_t lastExplosionVariant;

    int32_t skillRoll_ = 0;
    EntityHandle owner_;
    EntityHandle trapHolder_; // the Holder: carrier, trapped object, or null
    bool activated_ = false;
    bool hidden_ = false;
    int64_t detonationTime_ = -1;
    float frequency_ = 0.0f;
    float lastDetectionPass_ = 0.0f; // stored in a saved game only
    // A laid trap's extent and offset, taken from the unit that laid it: stored in a saved game only, read
    // here and given back by postLoad, after the sprite has set its own.
    halcyx::Integer3 placedExtent_;
    halcyx::Vector3 placedOffset_;
    bool exploding_ = false;         // not stored
    bool reusable_ = false;
    int32_t difficulty_ = 0;
    int32_t criticalChance_ = 3;
    int32_t minDamage_ = 1;
    int32_t maxDamage_ = 1;
    halcyx::WideString damageBaseType_;
    halcyx::WideString damageSpecialType_;
    halcyx::WideString ammoVariant_;
    float damageRadius_ = 1.5f;
    halcyx::WideString impactFx_;
};

} // namespace kyv
