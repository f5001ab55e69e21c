#pragma once
// The seats of a vehicle as a rider leaving the world sees them: whether it
// drives or mans the gun, and how the vehicle lets a rider out and hands the
// wheel to another. A vehicle entity implements it; the actor asks the
// entity its "Vehicle" link names.
#include "game/entity/handle/EntityHandle.h"

namespace kyv {

class VehicleSeats {
public:
    virtual ~VehicleSeats() = default;

    // True when the unit is the vehicle's driver.
    virtual bool isDriver(EntityHandle unit) = 0;
    // True when the unit is the vehicle's gunner.
    virtual bool isGunner(EntityHandle unit) = 0;
    // Takes the driver out of the vehicle; removed names it.
    virtual void removeDriver(EntityHandle& removed) = 0;
    // Takes the gunner out of the vehicle; removed names it.
    virtual void removeGunner(EntityHandle& removed) = 0;
    // Takes the occupant with the best driving skill out of its seat; removed names it.
    virtual void removeOccupant(EntityHandle& removed) = 0;
    // Seats the unit as driver and answers the driver before.
    virtual EntityHandle setDriver(EntityHandle driver) = 0;

protected:
    VehicleSeats() = default;
    VehicleSeats(const VehicleSeats&) = default;
    VehicleSeats& operator=(const VehicleSeats&) = default;
};

} // namespace kyv
