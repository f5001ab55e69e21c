#pragma once
// The base of every item a character carries. A stack of one kind of item
// with its count (and the part of it held back), a weight and a value per
// item, minimum statistics to use it, an attribute effect put on the wearer
// while it is worn, and the flags that govern stacking, removing and
// looting. Inventories split and merge stacks through it; a broken item is
// mended with the "repair" skill.
#include <cstdint>

#include "game/core/Attributes.h"
#include "game/entity/Entity.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class Collectable : public Entity {
public:
    // The version of the binary record.
    static constexpr int32_t RecordVersion = 1;
    // The equipment slot of body armour (0 and 1 are the hands).
    static constexpr int32_t ArmourSlot = 2;
    // Experience the first successful repair of an item carries.
    static constexpr int32_t RepairExperience = 15;

    // The factory: "Collectable", kind 0 (a base, not placed itself).
    class ClassType : public Entity::ClassType {
    public:
        // A new collectable; in the world it goes into the current table and is initialised and spawned there.
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeCollectable;

    // A collectable as constructed, not in a table; init gives the field values.
    Collectable();

    // Entity's init, then one item with no weight, value or requirements, removable and lootable.
    void init() override;
    // Entity's list, then the group "Collectable" and the "Requirements" and "Effect" sections.
    void describeProperties(EntityStream& stream) override;
    // Reads or writes the record: version 1, Entity's record, the stack, flags and the two attribute blocks.
    void stream(StreamContext& context) override;
    // The collectable's factory.
    const Entity::ClassType& getClassType() override;

    // ---- What every item answers
    bool isCollectable() override { return true; }
    // The items in the stack.
    int32_t getQuantity() override { return count_; }
    void setQuantity(int32_t count) override { count_ = count; }
    // The items of the stack held back (not shown, not weighed, not taken).
    int32_t getNLCount() override { return nlCount_; }
    void setNLCount(int32_t count) override { nlCount_ = count; }
    // Weight of the items not held back.
    float getTotalWeight() override;
    // The value of one item.
    int32_t getValueBase() override { return valueBase_; }
    int32_t getRankRequirement() override { return rankReq_; }
    bool isLootable() override { return lootable_; }
    bool isUnique() override { return unique_; }
    void setUnique(bool unique) override { unique_ = unique; }
    bool canBeRemoved() override { return canBeRemoved_; }
    void setCanBeRemoved(bool removable) override { canBeRemoved_ = removable; }
    void setBeenApplied(bool applied) override { beenApplied_ = applied; }
    // True when no primary statistic of the block falls short of the requirement (negatives count as 0).
    bool meetsRequirements(const Attributes& attributes) override;
    // The statistics part of the requirements.
    const Stats* getRequirements() override { return &requirements_.stats; }
    // Splits count items off into a new stack (the item itself when unique); null for no items.
    EntityHandle splitStack(int32_t count) override;
    // Takes count items of the source onto this stack; false for itself or an item it cannot stack with.
    bool mergeStack(EntityHandle source, int32_t count) override;
    // True when the other item may share a stack with this one.
    bool canMergeWith(EntityHandle other) override;
    // Items of one kind are those that may share a stack (a spent hand is refilled with one).
    bool isSameKind(EntityHandle other) override { return canMergeWith(other); }
    // An item may be used with anything.
    bool allowsInteraction(EntityHandle /*user*/, EntityHandle /*target*/) override { return true; }
    // Told by the holder: a unit and an equipment slot equip the item, no unit takes it off again.
    void setHolder(EntityHandle holder, int32_t slot) override;
    // A unit read with the item already in its slot (a recruit on offer) equips it there: as setHolder.
    void onEquipped(EntityHandle holder, int32_t slot) override { setHolder(holder, slot); }
    // Takes the worn effect off the wearer when it was put on.
    void onUnequip(EntityHandle wearer, int32_t slot) override;
    // True exactly for "repair".
    bool getApplicableSkill(halcyx::WideString& skill) override;
    // "repair" mends a broken item with a skill roll; any other skill does nothing.
    UseResult applySkill(const halcyx::WideString& skill, EntityHandle user, EntityHandle tool) override;

    // ---- Equipping
    // Puts the worn effect on a unit that may use the item (armour in its slot, kits in a hand), once.
    virtual void onEquip(EntityHandle wearer, int32_t slot);
    // True while the effect is on the wearer.
    bool beenApplied() const { return beenApplied_; }
    // The weight of one item.
    float weight() const { return weight_; }
    void setWeight(float weight) { weight_ = weight; }
    void setValueBase(int32_t value) { valueBase_ = value; }
    void setLootable(bool lootable) { lootable_ = lootable; }
    // Campaigns take the item away when the squad leaves the mission.
    bool removeOnExit() const { return removeOnExit_; }
    // The minimum statistics and the worn effect.
    Attributes& requirements() { return requirements_; }
    Attributes& effect() { return effect_; }

    // Reads a record's version; any other than the expected one is reported ("incorrect version") and fails the stream.
    static bool readRecordVersion(halcyx::BIStream& in, int32_t version);

protected:
    // The user's statistics meet the requirements (the answer of the items a unit uses from its hands).
    bool requirementsMetBy(EntityHandle user) { return meetsRequirements(*user.get()->getAttributes()); }
    // Puts the item's effect on the actor or takes it off.
    void changeWearerEffect(EntityHandle wearer, bool on);
    // The effect goes on in this slot: armour in the armour slot, kits in a hand.
    bool effectAppliesIn(int32_t slot);
    // Sets the map flag every item carries.
    void markItem();

    bool removeOnExit_ = false;
    bool unique_ = false;
    bool canBeRemoved_ = true;
    bool beenApplied_ = false;
    float weight_ = 0.0f;
    int32_t count_ = 1;
    int32_t nlCount_ = 0;
    bool lootable_ = true;
    int32_t valueBase_ = 0;
    int32_t rankReq_ = 0;
    Attributes requirements_;
    Attributes effect_;
    EntityHandle holder_;     // the unit that equipped the item (not stored)
    int32_t holderSlot_ = -1; // its equipment slot; -1 when not equipped
};

} // namespace kyv
