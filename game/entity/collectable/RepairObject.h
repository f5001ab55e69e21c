#pragma once
// The tool of the "repair" skill: used on a broken item, a machine or a
// vehicle, it hands the skill over to the target, which rolls and decides
// whether the kit is spent. It also serves as the spare part a vehicle may
// require, whose Difficulty makes that repair harder.
#include <cstdint>

#include "game/entity/collectable/Collectable.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class RepairObject : public Collectable {
public:
    // The version of the binary record.
    static constexpr int32_t RecordVersion = 1;

    // The factory: "RepairObject", kind 1.
    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeRepairObject;

    RepairObject();

    // Collectable's init, then Difficulty 0.
    void init() override;
    // "Difficulty", then Collectable's list.
    void describeProperties(EntityStream& stream) override;
    // Reads or writes the record: version 1, Collectable's record, Difficulty.
    void stream(StreamContext& context) override;
    const Entity::ClassType& getClassType() override;

    // The mode word "useOn".
    halcyx::WideString getName() override { return halcyx::WideString("useOn"); }
    bool isUsableItem() override { return true; }
    bool isUsable() override { return true; }
    // A unit whose statistics meet the requirements may use it.
    bool isUsableBy(EntityHandle user, bool /*quiet*/) override { return requirementsMetBy(user); }
    // "kits": its worn effect is put on the unit that holds it in a hand.
    halcyx::WideString getItemCategory() override { return halcyx::WideString("kits"); }
    // True exactly for "repair".
    bool appliesSkill(const halcyx::WideString& skill) override { return skill == halcyx::WideString("repair"); }
    int32_t getRepairDifficulty() override { return difficulty_; }
    // Plays the repair sound for the user's player and hands "repair" to the target.
    UseResult use(EntityHandle user, EntityHandle target) override;
    // Spending the kit, whatever the skill: "itemUsedUp"; nothing in the kit changes.
    UseResult applySkill(const halcyx::WideString& skill, EntityHandle user, EntityHandle tool) override;

    int32_t difficulty() const { return difficulty_; }
    void setDifficulty(int32_t value) { difficulty_ = value; }

private:
    int32_t difficulty_ = 0;
};

} // namespace kyv
