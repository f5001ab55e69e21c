// Feeds arbitrary bytes to the entity record readers: as an "<entity>"
// record, as a run of clean records and as an entity list record. An entity
// read is written again and the written record must read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "fuzz/FuzzStreams.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityClassRegistry.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/EntityTable.h"
#include "game/entity/classes/EntityClassList.h"

namespace {

kyv::EntityTable& table()
{
    static kyv::EntityTable entities;
    static const bool ready = [] {
        kyv::registerEntityClasses();
        kyv::buildClassNameTable();
        entities.makeCurrent();
        return true;
    }();
    (void)ready;
    return entities;
}

// Writes the entity again; the record written must read back into a new entity.
void writeAndReadBack(kyv::EntityHandle entity)
{
    fuzzing::ByteOutput output;
    if (!kyv::writeEntity(output.stream(), entity))
        return; // a value too long to store
    auto written =
        halcyx::makeRef<halcyx::StringFile>(static_cast<halcyx::StringFile*>(output.stream().file())->text());
    halcyx::BIStream back(written.get(), true);
    if (!kyv::readEntity(back, false).isValid())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kyv::EntityTable& entities = table();
    {
        fuzzing::ByteInput input(data, size);
        const kyv::EntityHandle entity = kyv::readEntity(input.stream(), false);
        if (entity.isValid())
            writeAndReadBack(entity);
    }
    {
        fuzzing::ByteInput input(data, size);
        kyv::startCleanRecordRun();
        for (int record = 0; record < 4 && !input.stream().failed(); ++record)
            kyv::cleanReadEntity(input.stream());
    }
    {
        fuzzing::ByteInput input(data, size);
        kyv::Entity* slot = nullptr;
        kyv::readEntityReference(input.stream(), slot, 1);
        const std::unique_ptr<kyv::Entity> owned(slot); // made outside the table (null on failure)
    }
    entities.reset();
    return 0;
}
