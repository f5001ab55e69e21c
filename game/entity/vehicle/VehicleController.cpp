/*
 * Builds, names and saves the controls item that a driver holds while seated. One static factory
 * object makes instances through createEntity; createInWorld goes through it, and
 * Vehicle::seatDriver calls that each time someone takes the wheel. The saved record puts a
 * version number in front of the Collectable data, so a reader can refuse the record before
 * touching the rest.
 */
#include "game/entity/vehicle/VehicleController.h"

#include "game/entity/stream/EntityStream.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv {

using halcyx::WideString;

const VehicleController::ClassType VehicleController::ClassTypeVehicleController;

Entity* VehicleController::ClassType::create(bool inWorld) const
{
    return createEntity<VehicleController>(inWorld);
}

WideString VehicleController::ClassType::name() const
{
    return WideString("VehicleController");
}

int32_t VehicleController::ClassType::kind() const
{
    return 0;
}

VehicleController::VehicleController()
{
    className_ = WideString("VehicleController");
}

VehicleController* VehicleController::createInWorld()
{
    // The cast holds because this factory's create builds nothing but a VehicleController; a null
    // result stays null.
    return static_cast<VehicleController*>(ClassTypeVehicleController.create(true));
}

WideString VehicleController::getName()
{
    return displayName_;
}

void VehicleController::describeProperties(EntityStream& stream)
{
    stream.group("VehicleController");
    Collectable::describeProperties(stream);
}

void VehicleController::stream(StreamContext& context)
{
    // Input wins when a context carries both directions. An unknown version marks the stream
    // failed and returns before Collectable reads anything.
    if (context.input != nullptr) {
        // The controller reports a version it does not know under the vehicle records' source.
        if (context.input->readInt() != RecordVersion) {
            halcyx::reportErrorAt(halcyx::warningChannel, "game\\entity/estream.hpp", 328, "incorrect version");
            context.input->addState(halcyx::Stream::Fail);
            return;
        }
    } else if (context.output != nullptr) {
        context.output->writeInt(RecordVersion);
    }
    Collectable::stream(context);
}

const Entity::ClassType& VehicleController::getClassType()
{
    return ClassTypeVehicleController;
}

} // namespace kyv
