#pragma once
// The turret weapon of a vehicle: a weapon registered under its own name, so
// that the vehicle's gunner can hold it, with the sequences "Parked",
// "Broken" and "Death" the vehicle plays on it. Its aiming and attacks are
// the plain weapon's.
#include <cstdint>

#include "game/entity/collectable/Weapon.h"

namespace kyv {

class VehicleWeapon : public Weapon {
public:
    // The factory: "VehicleWeapon", kind 1.
    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeVehicleWeapon;

    // A turret weapon as constructed, not in a table.
    VehicleWeapon();

    // True: a vehicle's turret weapon.
    bool isVehicleWeapon() override { return true; }
    const Entity::ClassType& getClassType() override;
};

} // namespace kyv
