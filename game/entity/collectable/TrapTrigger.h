#pragma once
// The hand-held radio trigger of the trigger mines: used on a frequency, it
// sets off every armed trigger mine of that frequency in the world. It keeps
// nothing of its own; it is stored and stacked as a plain collectable.
#include <cstdint>

#include "game/entity/collectable/Collectable.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class TrapTrigger : public Collectable {
public:
    // The factory: "TrapTrigger", kind 1.
    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeTrapTrigger;

    TrapTrigger();

    const Entity::ClassType& getClassType() override;
    // The mode word "trigger".
    halcyx::WideString getName() override { return halcyx::WideString("trigger"); }
    // The hand asks for a frequency before it uses the trigger.
    bool isTriggerMine() override { return true; }
    // The hand uses it (any number of times).
    bool isUsable() override { return true; }
    // A unit whose statistics meet the requirements may use it.
    bool isUsableBy(EntityHandle user, bool /*quiet*/) override { return requirementsMetBy(user); }
    halcyx::WideString getItemCategory() override { return halcyx::WideString("traps"); }
    // The points a use costs the user: the action "Set Trap".
    int32_t getAttackCost(EntityHandle user) override;
    // The set-frequency command: every armed trigger mine of the frequency goes off.
    void setCounter(int32_t frequency, bool start) override;
};

} // namespace kyv
