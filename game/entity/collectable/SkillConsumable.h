#pragma once
// A kit of a limited number of uses serving one skill, named by its item
// type: the first-aid kit ("firstAid"), the doctor's bag ("doctor") or a
// tool kit ("repair"). Used on a unit it hands the skill over; the target
// spends one use before it rolls, and the actor destroys a kit with no uses
// left. Kits stack only with kits of as many uses left.
#include <cstdint>

#include "game/entity/collectable/Collectable.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class SkillConsumable : public Collectable {
public:
    // The version of the binary record.
    static constexpr int32_t RecordVersion = 1;

    // The factory: "SkillConsumable", kind 1.
    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeSkillConsumable;

    SkillConsumable();

    // Collectable's init, then one use of one; the skill type stays.
    void init() override;
    // Collectable's list, then the group "Skill Consumable Type": "skillType", "Number of uses", "Remaining uses".
    void describeProperties(EntityStream& stream) override;
    // Reads or writes the record: version 1, Collectable's record, the skill type and the two counts.
    void stream(StreamContext& context) override;
    const Entity::ClassType& getClassType() override;

    // The mode word "useOn".
    halcyx::WideString getName() override { return halcyx::WideString("useOn"); }
    bool isUsableItem() override { return true; }
    bool isUsable() override { return true; }
    // A unit whose statistics meet the requirements may use it.
    bool isUsableBy(EntityHandle user, bool /*quiet*/) override { return requirementsMetBy(user); }
    bool isSkillConsumable() override { return true; }
    // "kits": its worn effect is put on the unit that holds it in a hand.
    halcyx::WideString getItemCategory() override { return halcyx::WideString("kits"); }
    // True when the name is the kit's skill type.
    bool appliesSkill(const halcyx::WideString& skill) override { return skill == itemType_; }
    // Uses left, and the kit's capacity.
    int32_t getLoadedAmmoCount() override { return remainingUses_; }
    int32_t getMagazineCapacity() override { return numberOfUses_; }
    // The points a use costs the user: the action named by the skill type ("None" names none: 0).
    int32_t getAttackCost(EntityHandle user) override;
    // Plays the kit sound for the user's player and hands the skill type to the target.
    UseResult use(EntityHandle user, EntityHandle target) override;
    // Spends one use, whatever the skill; "itemUsedUp" when none is left.
    UseResult applySkill(const halcyx::WideString& skill, EntityHandle user, EntityHandle tool) override;

    void setSkillType(const char* skill) { itemType_ = halcyx::WideString(skill); }
    void setUses(int32_t capacity, int32_t remaining) { numberOfUses_ = capacity, remainingUses_ = remaining; }

private:
    int32_t numberOfUses_ = 1;
    int32_t remainingUses_ = 1;
};

} // namespace kyv
