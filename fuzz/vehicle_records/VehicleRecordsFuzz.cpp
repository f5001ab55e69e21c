// Feeds arbitrary bytes to the readers of the vehicle, its controls, the
// sentry brain and the sneak test: the first byte picks the class and the
// reader (binary record, deep property block, or for a vehicle its
// "<vehicle>" extra block), the rest is the input. An entity read whole is
// written again and must read back; a vehicle is then asked what the crew,
// the triggers and the driving step ask of it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzEntities.h"
#include "game/entity/ai/SentryAI.h"
#include "game/entity/unusable/Sneak.h"
#include "game/entity/vehicle/Vehicle.h"
#include "game/entity/vehicle/VehicleController.h"
#include "game/world/WorldZone.h"
#include "game/script/QuantityDescription.h"

namespace {

const kyv::Entity::ClassType* const recordClasses[] = {&kyv::Vehicle::ClassTypeVehicle,
                                                       &kyv::VehicleController::ClassTypeVehicleController,
                                                       &kyv::SentryAI::ClassTypeSentryAI, &kyv::Sneak::ClassTypeSneak};
constexpr size_t recordClassCount = sizeof recordClasses / sizeof recordClasses[0];

void askVehicle(kyv::Vehicle& vehicle)
{
    (void)vehicle.isBroken();
    (void)vehicle.isUnoccupied();
    (void)vehicle.isFull();
    (void)vehicle.getDriver();
    (void)vehicle.getCrew();
    kyv::WorldZone anywhere;
    anywhere.name = halcyx::WideString("Anywhere");
    for (const char* type : {"Deaths", "Alive", "Attribute", "Running", "Moving", "ItemsTagged"}) {
        kyv::QuantityDescription quantity;
        quantity.type = halcyx::WideString(type);
        quantity.subject = halcyx::WideString("hitPoints");
        (void)vehicle.queryQuantity(quantity, anywhere);
    }
    for (int32_t event = -44; event <= 9; ++event)
        (void)vehicle.soundFile(event);
    (void)vehicle.getMinDamage(vehicle.handle());
    (void)vehicle.getMaxDamage(vehicle.handle());
    vehicle.moveStep();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kyv::EntityTable& entities = fuzzing::entityTable();
    if (size < 1)
        return 0;
    const uint8_t pick = data[0];
    const kyv::Entity::ClassType* type = recordClasses[(pick & 3) % recordClassCount];
    const bool block = (pick & 4) != 0;
    const bool extra = (pick & 16) != 0 && type == &kyv::Vehicle::ClassTypeVehicle;
    {
        fuzzing::ByteInput input(data + 1, size - 1);
        kyv::Entity* entity = type->create(true);
        if (entity != nullptr) {
            bool read = false;
            if (extra) {
                entity->readExtra(input.stream());
                read = true;
            } else {
                read = block ? entity->readProperties(input.stream(), true, (pick & 8) != 0)
                             : entity->readStreamRecord(input.stream());
            }
            if (read) {
                fuzzing::writeAndReadBack(*entity);
                if (type == &kyv::Vehicle::ClassTypeVehicle && !entity->isDestroyed())
                    askVehicle(static_cast<kyv::Vehicle&>(*entity));
            }
            if (!entity->isDestroyed())
                entity->destroy();
        }
    }
    entities.reset();
    return 0;
}
