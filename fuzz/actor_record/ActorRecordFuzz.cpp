// Feeds arbitrary bytes to the actor's two binary readers: the "<actor>"
// record that follows its property block, and its class record. A class
// record read whole is written again and must read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/FuzzStreams.h"
#include "game/entity/EntityTable.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/classes/EntityClassList.h"

namespace {

kyv::EntityTable& actorTable()
{
    static kyv::EntityTable entities;
    static const bool ready = [] {
        kyv::registerEntityClasses();
        entities.makeCurrent();
        return true;
    }();
    (void)ready;
    return entities;
}

void writeAndReadBack(kyv::Actor& actor)
{
    fuzzing::ByteOutput output;
    if (!actor.writeStreamRecord(output.stream(), true))
        return;
    auto written =
        halcyx::makeRef<halcyx::StringFile>(static_cast<halcyx::StringFile*>(output.stream().file())->text());
    halcyx::BIStream back(written.get(), true);
    kyv::Actor* copy = kyv::Actor::createInWorld();
    if (copy != nullptr && !copy->readStreamRecord(back))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kyv::EntityTable& entities = actorTable();
    if (kyv::Actor* actor = kyv::Actor::createInWorld()) {
        fuzzing::ByteInput input(data, size);
        actor->readExtra(input.stream());
    }
    if (kyv::Actor* actor = kyv::Actor::createInWorld()) {
        fuzzing::ByteInput input(data, size);
        if (actor->readStreamRecord(input.stream()))
            writeAndReadBack(*actor);
    }
    entities.reset();
    return 0;
}
