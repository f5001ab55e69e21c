#pragma once
// A kit for the skill uses of the actor tests (a first aid kit, a doctor's
// bag, a tool kit): units of one kind stack, a unit splits off into a new
// kit in the world (the stack goes when none is left), and each unit has
// uses left, one of which its applySkill spends, noting who used it on what.
#include <cstdint>
#include <vector>

#include "game/entity/Entity.h"
#include "halcyx/string/WideString.h"

namespace kyv::test {

class TestKit : public Entity {
public:
    class Type : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override { return createEntity<TestKit>(inWorld); }
        halcyx::WideString name() const override { return halcyx::WideString("ActorTestKit"); }
        int32_t kind() const override { return 3; }
    };
    static inline const Type type;

    // One use spent by a user on a patient, as applySkill was asked.
    struct Use {
        halcyx::WideString skill;
        EntityHandle user;
        EntityHandle patient;
    };

    // A new kit in the current world's table with the units and the uses of each.
    static TestKit& make(int32_t count, int32_t uses)
    {
        auto* kit = static_cast<TestKit*>(type.create(true));
        kit->count = count;
        kit->uses = uses;
        return *kit;
    }

    bool isCollectable() override { return true; }
    // A kit serves the three healing skills.
    bool appliesSkill(const halcyx::WideString& skill) override
    {
        return skill == halcyx::WideString("firstAid") || skill == halcyx::WideString("doctor") ||
            skill == halcyx::WideString("repair");
    }
    bool isUnique() override { return false; }
    int32_t getQuantity() override { return count; }
    int32_t getLoadedAmmoCount() override { return uses; }
    bool canMergeWith(EntityHandle item) override { return dynamic_cast<TestKit*>(item.get()) != nullptr; }
    bool mergeStack(EntityHandle item, int32_t n) override
    {
        if (item == handle() || !canMergeWith(item))
            return false;
        auto* other = static_cast<TestKit*>(item.get());
        count += n;
        other->count -= n;
        if (other->count <= 0)
            other->destroy();
        return true;
    }
    EntityHandle splitStack(int32_t n) override
    {
        if (n > count)
            n = count;
        TestKit& part = make(n, uses);
        part.log = log;
        count -= n;
        const EntityHandle made = part.handle();
        if (count <= 0)
            destroy();
        return made;
    }
    UseResult applySkill(const halcyx::WideString& skill, EntityHandle user, EntityHandle patient) override
    {
        if (log != nullptr)
            log->push_back(Use{skill, user, patient});
        if (uses > 0)
            --uses;
        return UseResult();
    }
    const Entity::ClassType& getClassType() override { return type; }

    int32_t count = 1;
    int32_t uses = 1;
    std::vector<Use>* log = nullptr; // where the uses are noted (none: not noted)
};

} // namespace kyv::test
