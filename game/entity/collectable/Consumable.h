#pragma once
// Food, drinks, drugs and healing items. Used on a living actor, a
// consumable gives overdose points and a random amount of one status value,
// may addict, and runs a chain of up to three timed effects (Primary,
// Secondary, Final), then for an addicted target the Addiction effect.
// While the chain runs the item stays, attached to the target; each effect
// that is temporary is taken off at its end; the last one ends the item.
#include <array>
#include <cstdint>

#include "game/core/ActorStatus.h"
#include "game/core/Attributes.h"
#include "game/entity/collectable/Collectable.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class Actor;

// One effect of the chain.
struct ConsumableEffect {
    bool enabled = true;
    Attributes attributes; // put on the target; taken off at the end when its "Temporary Effect" is set
    ActorStatus status;    // put on the target, never taken off
    int32_t duration = 0;
    halcyx::WideString durationType = halcyx::WideString("Minutes"); // "Minutes" or "Hours"
    float multiplier = 1.0f;
};

class Consumable : public Collectable {
public:
    // The version of the binary record.
    static constexpr int32_t RecordVersion = 1;
    // The effects: Primary, Secondary, Final, Addiction.
    static constexpr int32_t EffectCount = 4;
    static constexpr int32_t AddictionEffect = 3;

    // The factory: "Consumable", kind 1.
    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeConsumable;

    Consumable();

    // Collectable's init, then the consumable's defaults: "hitPoints" 0..0, "chems", four enabled effects of 0 minutes.
    void init() override;
    // The section "Consumable" with its groups, Collectable's list, then the four effect sections.
    void describeProperties(EntityStream& stream) override;
    // Reads or writes the record: version 1, Collectable's record, then the consumable's fields.
    void stream(StreamContext& context) override;
    const Entity::ClassType& getClassType() override;

    // The mode word "useOn".
    halcyx::WideString getName() override { return halcyx::WideString("useOn"); }
    bool isUsableItem() override { return true; }
    bool isUsable() override { return true; }
    bool isSpentOnUse() override { return true; }
    // A unit whose statistics meet the requirements may use it.
    bool isUsableBy(EntityHandle user, bool /*quiet*/) override { return requirementsMetBy(user); }
    halcyx::WideString getItemCategory() override { return category_; }
    // Used on a target: see the class comment.
    UseResult use(EntityHandle user, EntityHandle target) override;
    // The running effect ended: the next one starts, or the chain ends.
    void gameThink() override;
    // Gone when the unit it works on is.
    void reset() override;
    // The status value changed and its range (the fruit's radiation or poison).
    void setStatusEffect(const halcyx::WideString& status, int32_t low, int32_t high) override;
    // Every enabled effect on the attached unit at once.
    void applyAllEffects() override;
    // Finished early by the unit it runs on (a bad fruit ends the good ones): every enabled effect comes on at once.
    void wearOff(EntityHandle actor) override;
    float getHealValue(EntityHandle actor) override;
    float getBoostValue(EntityHandle actor) override;
    float getRadiationCureValue(EntityHandle actor) override;
    float getPoisonCureValue(EntityHandle actor) override;

    // The length of an effect in game milliseconds, for a multiplayer world or not.
    static int64_t effectDurationMs(const ConsumableEffect& effect, bool multiplayer);
    // A target's chance of addiction by its perk and traits.
    static int32_t addictionChance(int32_t chance, const Attributes& target);

    // ---- Fields
    ConsumableEffect& effect(int32_t index) { return effects_[static_cast<size_t>(index)]; }
    void setRandomEffect(const char* status, int32_t low, int32_t high);
    void setCategory(const char* category) { category_ = halcyx::WideString(category); }
    void setOverdosePoints(int32_t points) { overdosePoints_ = points; }
    void setChanceOfAddiction(int32_t chance) { chanceOfAddiction_ = chance; }
    bool isAddicted() const { return addicted_; }
    int32_t state() const { return state_; }

private:
    // Starts an effect: its end time, its blocks on the target, the state (and the target's list when used).
    void startEffect(int32_t index, bool byUse);
    // A cure value: v against the average, 0 when there is nothing to cure.
    float cureValue(const char* attribute, int32_t value) const;
    // The fruit rule: a good fruit runs as "wayOfTheFruit", a bad one brings on every good one at once.
    void fruit(EntityHandle target, UseResult& result);

    halcyx::WideString effectedAttribute_;
    int32_t minimum_ = 0;
    int32_t maximum_ = 0;
    halcyx::WideString category_;
    int32_t overdosePoints_ = 0;
    std::array<ConsumableEffect, EffectCount> effects_;
    int32_t chanceOfAddiction_ = 0;
    bool addicted_ = false;
    int32_t state_ = 0;
};

} // namespace kyv
