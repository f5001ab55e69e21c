// Feeds arbitrary bytes to the binary readers of the computer brain and its
// controller: each one's extra record on a live entity ("<baseAI>" desires;
// "<controller>" targets and "<gameEvent>" events) and each one's whole class
// record. A record read whole is written again and must read back, and no
// read leaves more than 30 events behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/FuzzEntities.h"
#include "game/entity/EntityTable.h"
#include "game/entity/ai/BaseAI.h"
#include "game/entity/ai/Controller.h"
#include "game/entity/classes/EntityClassList.h"

namespace {

void checkLimits(const kyv::Controller& controller)
{
    if (controller.events().size() > kyv::Controller::MaxEvents)
        std::abort();
    for (const kyv::ControllerTarget& target : controller.knownTargets())
        if (!(target.value >= 0.0f && target.value <= kyv::ControllerTarget::MaxValue))
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kyv::EntityTable& entities = fuzzing::entityTable();
    if (kyv::Controller* controller = kyv::Controller::createInWorld()) {
        controller->addTarget(controller->handle(), 10, false);
        fuzzing::ByteInput input(data, size);
        controller->readExtra(input.stream());
        checkLimits(*controller);
    }
    if (kyv::Controller* controller = kyv::Controller::createInWorld()) {
        fuzzing::ByteInput input(data, size);
        if (controller->readStreamRecord(input.stream())) {
            checkLimits(*controller);
            fuzzing::writeAndReadBack(*controller);
        }
    }
    if (kyv::Entity* brain = kyv::BaseAI::ClassTypeBaseAI.create(true)) {
        fuzzing::ByteInput input(data, size);
        brain->readExtra(input.stream());
    }
    if (kyv::Entity* brain = kyv::BaseAI::ClassTypeBaseAI.create(true)) {
        fuzzing::ByteInput input(data, size);
        if (brain->readStreamRecord(input.stream()))
            fuzzing::writeAndReadBack(*brain);
    }
    entities.reset();
    return 0;
}
