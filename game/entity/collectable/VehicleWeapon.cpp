#include "game/entity/collectable/VehicleWeapon.h"

namespace kyv {

using halcyx::WideString;

const VehicleWeapon::ClassType VehicleWeapon::ClassTypeVehicleWeapon;

Entity* VehicleWeapon::ClassType::create(bool inWorld) const
{
    return createEntity<VehicleWeapon>(inWorld);
}

WideString VehicleWeapon::ClassType::name() const
{
    return WideString("VehicleWeapon");
}

int32_t VehicleWeapon::ClassType::kind() const
{
    return 1;
}

VehicleWeapon::VehicleWeapon()
{
    className_ = WideString("VehicleWeapon");
}

const Entity::ClassType& VehicleWeapon::getClassType()
{
    return ClassTypeVehicleWeapon;
}

} // namespace kyv
