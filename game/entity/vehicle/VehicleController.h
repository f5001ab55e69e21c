#pragma once
// The steering controls of a vehicle as an item in its driver's hand. The
// vehicle makes one when a driver sits down and destroys it when the driver
// gets up; its "Vehicle" link leads whoever looks at the driver's hand back
// to the vehicle.
#include <cstdint>

#include "game/entity/collectable/Collectable.h"

namespace kyv {

class VehicleController : public Collectable {
public:
    // The version of the binary record.
    static constexpr int32_t RecordVersion = 1;

    // The factory: "VehicleController", kind 0.
    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeVehicleController;

    // Controls as constructed, not in a table.
    VehicleController();
    // New controls in the current table, initialised and spawned; null when that fails.
    static VehicleController* createInWorld();

    // Its "Display Name".
    halcyx::WideString getName() override;
    bool isCollectable() override { return true; }
    bool isVehicleController() override { return true; }
    bool isUsable() override { return true; }
    // A group "VehicleController", then Collectable's properties.
    void describeProperties(EntityStream& stream) override;
    // Version 1, then Collectable's record.
    void stream(StreamContext& context) override;
    const Entity::ClassType& getClassType() override;
};

} // namespace kyv
