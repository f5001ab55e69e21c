#pragma once
// A placed object with hit points that can be shot to pieces: generators,
// tanks, terminals. It carries an attribute block and a status block like a
// character, takes damage through the combat rules, and when its hit points
// run out it breaks: it shows its "Death" sequence, plays a death or
// explosion sound, lights a short flash, may stop blocking, and with a
// damage radius hurts every living entity it can see within that radius,
// which may set off other breakables in a chain. Its damage answers the
// same questions as a weapon's, so the rules and the AI can ask any source.
#include <cstdint>
#include <vector>

#include "game/core/ActorStatus.h"
#include "game/core/Attributes.h"
#include "game/entity/Entity.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class CombatMessage;

class Breakable : public Entity {
public:
    // The version of the binary record.
    static constexpr int32_t RecordVersion = 1;
    // The light file lit when a breakable bursts.
    static constexpr const char* FlashLightFile = "entities/lights/weapons/SmallGrenade.ent";

    // The factory: "Breakable", kind 1.
    class ClassType : public Entity::ClassType {
    public:
        // A new breakable; in the world it goes into the current table and is initialised and spawned there.
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeBreakable;

    // The "Sound Type" choices in order, "none" first: a breakable's sound files are named after them.
    static const std::vector<halcyx::WideString>& soundTypes();
    // The number of the explosion sound played last by any breakable (1 to 4; 0 before the first).
    static int32_t lastExplosionSound;

    // A breakable as constructed, not in a table.
    Breakable();

    // Entity's reset, then sound type "Object" (its race too), no blast, "normal" damage, ethereal when broken,
    // drawn without a sight test.
    void init() override;
    // Entity's, then the idle sound while intact.
    void postLoad() override;
    // Full hit points, the "default" sequence and the idle sound again.
    void reset() override;
    // Steps the animation.
    void think() override;
    // True: a breakable.
    bool isBreakable() override { return true; }
    // True while hit points remain.
    bool isAlive() override { return status.hitPoints > 0; }
    // Loses the message's damage, posts it, and breaks when no hit points remain; ignored once broken.
    void takeDamage(CombatMessage& message) override;
    // The attribute block ("Attributes") and the status block ("Current Attributes").
    const Attributes* getAttributes() override { return &attributes; }
    const ActorStatus* getStatus() override { return &status; }
    // The blast's damage values and kinds.
    int32_t getMinDamage(EntityHandle /*user*/) override { return minDamage; }
    int32_t getMaxDamage(EntityHandle /*user*/) override { return maxDamage; }
    float getDamageRadius() override { return damageRadius; }
    halcyx::WideString getBaseDamageType() override { return damageBaseType; }
    halcyx::WideString getSpecialDamageType() override { return damageSpecialType; }
    halcyx::WideString getAmmoVariant() override { return ammoVariant; }
    // (minimum + maximum) / 2, whole numbers.
    int32_t getAverageDamage() override { return (minDamage + maxDamage) / 2; }
    // "Deaths", "Alive" and "Attribute" of the breakable for trigger conditions.
    int32_t queryQuantity(const QuantityDescription& quantity, const WorldZone& zone) override;
    // Breaks: death sequence and sound, flash, ethereal wreck, blast. Nothing while intact.
    void explode() override;
    // The properties: blast, sound, attribute and status blocks, then Entity's.
    void describeProperties(EntityStream& stream) override;
    // Reads or writes the record: version 1, Entity's record, blast values, attribute and status blocks.
    void stream(StreamContext& context) override;
    // The breakable's factory.
    const Entity::ClassType& getClassType() override;

    // The damage one victim takes from the blast: a roll between the minimum and maximum less the victim's
    // threshold and resistance for the damage type, never below 0.
    int32_t blastDamageFor(Entity& victim);

    bool etherealOnDeath = true;                    // the wreck loses its height and stops blocking
    int32_t minDamage = 0;                          // lowest blast damage
    int32_t maxDamage = 0;                          // highest blast damage
    halcyx::WideString damageBaseType{"normal"};    // "normal", "energy", "fire", "gas", "explode", "electrical"
    halcyx::WideString damageSpecialType{"normal"}; // "normal", "knockover", "stun", "poison", "radiation"
    halcyx::WideString ammoVariant{"None"};         // whose damage and armour factors the blast takes
    float damageRadius = 0.0f;                      // blast radius, world units; no blast unless above 0
    bool isMetal = false;                           // metal rather than debris explosion sounds
    Attributes attributes;                          // its "maxHitPoints" is the breakable's maximum
    ActorStatus status;                             // its hitPoints are the breakable's hit points

protected:
    // Plays a sound of the breakable ("sound/game/" + name + ".wav") at its position; false when the name
    // leaves the content folders.
    bool playBreakableSound(const halcyx::WideString& name, float minDistance, float maxDistance, bool loop,
                            int32_t channel);
    // The looping idle sound of the sound type.
    void startIdleSound();
    // The death sound, or the next explosion sound when the death sounds do not play; the explosion number
    // differs from the last one, which it replaces.
    void playDeathSound(int32_t& lastNumber);
    // Plays the next explosion sound unless the breakable's sound plays already.
    void playExplosionSound(int32_t& lastNumber);
    // Loads the flash light and attaches it to the breakable.
    void attachFlash();

private:
    // The wreck keeps its ground plan, loses its height and stops blocking.
    void becomeEthereal();
    // Hurts every living entity in the radius that the breakable can see.
    void blast();
};

} // namespace kyv
