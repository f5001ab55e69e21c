#pragma once
// Capture-the-flag play. A flag stands in the world for one team and
// remembers its home. An enemy who uses a free flag carries it: the flag
// follows the carrier every tick and the carrier holds its inventory form.
// The carrier drops it by using it again or by losing the form; an owner who
// uses a dropped flag sends it home; an owner who uses its flag at home while
// carrying enemy flags sends them home and scores a capture for each in the
// world's team records. Captures by a team outside the world's nine are not
// counted; a dead carrier's form is taken from its pack before the flag is
// free again.
#include <cstdint>

#include "game/entity/Entity.h"
#include "game/entity/collectable/Collectable.h"
#include "halcyx/math/Vector3.h"

namespace kyv {

class CaptureItem : public Entity {
public:
    // The version of the binary record.
    static constexpr int32_t RecordVersion = 1;

    // The factory: "CaptureItem", kind 1.
    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeCaptureItem;

    CaptureItem();

    // Entity's init, then team 0, home at the origin, no inventory form; an item's map flag, drawn late.
    void init() override;
    // The section and group "CaptureItem" ("InvObject", "CaptureTeam"), then Entity's list; the "default" sequence.
    void describeProperties(EntityStream& stream) override;
    // Reads or writes the record: version 1, Entity's record, the inventory form, the team.
    void stream(StreamContext& context) override;
    const Entity::ClassType& getClassType() override;

    // Entity's, then home is where the flag stands.
    void postLoad() override;
    // The animation step, then the flag follows its carrier.
    void think() override;
    // Home, with no carrier.
    void reset() override { returnHome(); }
    // To the home position, with no carrier; the inventory form is left alone.
    void returnHome() override;
    bool isCaptureItem() override { return true; }
    bool isUsable() override { return true; }
    // Picks up, drops, sends home or captures; code 0x20 while another living unit carries the flag.
    UseResult use(EntityHandle user, EntityHandle target) override;

    int32_t captureTeam() const { return captureTeam_; }
    void setCaptureTeam(int32_t team) { captureTeam_ = team; }
    const halcyx::Vector3& home() const { return home_; }
    void setHome(const halcyx::Vector3& home) { home_ = home; }
    EntityHandle inventoryForm() const { return invObject_; }
    // True while the flag stands exactly on its home position.
    bool isAtHome() const;

private:
    // Places the flag where its position says, on the map and on the screen.
    void replace();
    // The user's team, 0 without a player.
    static int32_t teamOf(Entity& user);
    // A carrier that died lets the flag go: its form leaves the dead carrier's pack and goes.
    void releaseFromDeadCarrier();
    // The form of this flag in the unit's pack (the null handle when it holds none).
    EntityHandle formHeldBy(Entity& unit);
    // Makes the inventory form and gives it to the user, who then carries the flag.
    void pickUp(EntityHandle user);

    int32_t captureTeam_ = 0;
    halcyx::Vector3 home_;
    EntityHandle invObject_;
};

class CaptureInvItem : public Collectable {
public:
    // The version of the binary record.
    static constexpr int32_t RecordVersion = 1;

    // The factory: "CaptureInvItem", kind 0.
    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeCaptureInvItem;

    CaptureInvItem();

    // Collectable's init, drawn late.
    void init() override;
    // Reads or writes the record: version 1, Collectable's record.
    void stream(StreamContext& context) override;
    const Entity::ClassType& getClassType() override;

    bool isCaptureItem() override { return true; }
    // Never stacks or splits.
    bool isUnique() override { return true; }
    // Never given, taken, looted or stolen.
    bool canBeTransferred() override { return false; }
    // Never put into a hand or picked up from the map.
    bool isTakeable() override { return false; }
    // Does nothing.
    void reset() override {}
    // Sends its flag home, then goes.
    void returnHome() override;
    // The pack lost the form: the flag is dropped where its carrier stands, and the form goes.
    void onRemovedFromInventory(EntityHandle formerHolder) override;
};

} // namespace kyv
