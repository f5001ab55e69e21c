#pragma once
// The radiation counter. Used from the active hand it switches on or off and
// reads out its user's radiation; while it is on in either hand its carrier
// clicks whenever it takes radiation. It is off when made, when taken out of
// an equipment slot and after any save and load, and stacks only while off.
#include <cstdint>

#include "game/entity/collectable/Collectable.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class Geiger : public Collectable {
public:
    // The version of the binary record.
    static constexpr int32_t RecordVersion = 1;

    // The factory: "Geiger", kind 1.
    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeGeiger;

    Geiger();

    // Collectable's init, then off.
    void init() override;
    // Reads or writes the record: version 1, Collectable's record (the switch is not kept).
    void stream(StreamContext& context) override;
    const Entity::ClassType& getClassType() override;

    // The mode word "use".
    halcyx::WideString getName() override { return halcyx::WideString("use"); }
    bool isUsable() override { return true; }
    bool isUsableBy(EntityHandle user, bool /*quiet*/) override { return requirementsMetBy(user); }
    bool isGeiger() override { return true; }
    // Switched on.
    bool isArmed() override { return on_; }
    // Taken out of a slot by an actor: off (the applied mark stays).
    void onUnequip(EntityHandle wearer, int32_t slot) override;
    // The action points its use costs: those of the action "activate" for the user.
    int32_t getAttackCost(EntityHandle user) override;
    // Reads out the user's radiation ("geigerOn") or reports "itemOff"; switches only in the user's active hand.
    UseResult use(EntityHandle user, EntityHandle target) override;

    bool isOn() const { return on_; }

private:
    bool on_ = false;
};

} // namespace kyv
