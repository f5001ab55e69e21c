// Feeds arbitrary bytes to the actor's two binary readers: the "<actor>"
// record that follows its property block, and its class record. A class
// record read whole is written again and must read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/FuzzEntities.h"
#include "game/entity/EntityTable.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/classes/EntityClassList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kyv::EntityTable& entities = fuzzing::entityTable();
    if (kyv::Actor* actor = kyv::Actor::createInWorld()) {
        fuzzing::ByteInput input(data, size);
        actor->readExtra(input.stream());
    }
    if (kyv::Actor* actor = kyv::Actor::createInWorld()) {
        fuzzing::ByteInput input(data, size);
        if (actor->readStreamRecord(input.stream()))
            fuzzing::writeAndReadBack(*actor);
    }
    entities.reset();
    return 0;
}
