#pragma once
// The plain carried item (quest objects, junk, valuables), and two that are
// used on something: keys, which hand the use to the door or switch they are
// used on (the lock decides by the key's tag name), and lockpicks, which apply
// the "lockpick" skill to the lock with themselves as the tool. A lockpick is a
// kit: its worn effect raises the skill of the unit holding it in a hand.
#include <cstdint>

#include "game/entity/collectable/Collectable.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class GenericItem : public Collectable {
public:
    // The version of the binary record.
    static constexpr int32_t RecordVersion = 1;

    // The factory: "GenericItem", kind 1.
    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeGenericItem;

    GenericItem();

    // Reads or writes the record: version 1, Collectable's record.
    void stream(StreamContext& context) override;
    const Entity::ClassType& getClassType() override;
};

class Keys : public GenericItem {
public:
    // The version of the binary record (the generic item's own version follows it).
    static constexpr int32_t RecordVersion = 1;

    // The factory: "Keys", kind 1.
    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeKeys;

    Keys();

    // Reads or writes the record: version 1, then the generic item's record.
    void stream(StreamContext& context) override;
    const Entity::ClassType& getClassType() override;

    // The mode word "useOn".
    halcyx::WideString getName() override { return halcyx::WideString("useOn"); }
    bool isUsableItem() override { return true; }
    bool isUsable() override { return true; }
    bool isUsableBy(EntityHandle user, bool /*quiet*/) override { return requirementsMetBy(user); }
    bool isKey() override { return true; }
    // The target's use with this key; its answer as it comes.
    UseResult use(EntityHandle user, EntityHandle target) override;
};

class Lockpick : public Collectable {
public:
    // The version of the binary record.
    static constexpr int32_t RecordVersion = 1;

    // The factory: "Lockpick", kind 1.
    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeLockpick;

    Lockpick();

    // Collectable's init, then not electronic.
    void init() override;
    // The group "Lockpick" with "Electronic", then Collectable's list.
    void describeProperties(EntityStream& stream) override;
    // Reads or writes the record: version 1, Collectable's record, Electronic.
    void stream(StreamContext& context) override;
    const Entity::ClassType& getClassType() override;

    // The mode word "useOn".
    halcyx::WideString getName() override { return halcyx::WideString("useOn"); }
    bool isUsableItem() override { return true; }
    bool isUsable() override { return true; }
    bool isUsableBy(EntityHandle user, bool /*quiet*/) override { return requirementsMetBy(user); }
    // "kits": its worn effect is put on the unit that holds it in a hand.
    halcyx::WideString getItemCategory() override { return halcyx::WideString("kits"); }
    // True exactly for "lockpick".
    bool appliesSkill(const halcyx::WideString& skill) override { return skill == halcyx::WideString("lockpick"); }
    // Applies "lockpick" to the target with this tool; code 0x20 for a user neither an actor nor alive.
    UseResult use(EntityHandle user, EntityHandle target) override;

    bool electronic() const { return electronic_; }
    void setElectronic(bool electronic) { electronic_ = electronic; }

private:
    bool electronic_ = false;
};

} // namespace kyv
