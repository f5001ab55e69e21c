// 3000 entity list records (class index and property block) written into
// memory and read back into fresh entities, against copying the same bytes
// with memcpy, in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/entity/Entity.h"
#include "game/entity/EntityClassRegistry.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/EntityTable.h"
#include "game/entity/classes/EntityClassList.h"
#include "halcyx/file/RamFile.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

namespace {

constexpr int recordCount = 3000;

struct RecordFixture {
    kyv::EntityTable table;
    std::vector<kyv::EntityHandle> entities;
    std::string bytes; // the records as the writer makes them

    RecordFixture()
    {
        kyv::registerEntityClasses();
        kyv::buildClassNameTable();
        table.makeCurrent();
        const kyv::Entity::ClassType* physics =
            kyv::EntityClassRegistry::global().classAt(kyv::findEntityClass(halcyx::WideString("Physics")));
        for (int i = 0; i < recordCount; ++i) {
            kyv::Entity* entity = physics->create(true);
            entity->setCustomName(halcyx::WideString::fromUtf8(("crate " + std::to_string(i)).c_str()));
            entity->setEntPath(halcyx::WideString("entities/items/supplies/crate.ent"));
            entity->setPlayerIndex(i % 8);
            entities.push_back(entity->handle());
        }
        bytes = writeAll();
    }

    std::string writeAll()
    {
        auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
        halcyx::BOStream out(file.get(), true);
        for (kyv::EntityHandle entity : entities)
            kyv::writeEntityReference(out, entity);
        return std::string(file->text().c_str(), file->text().length());
    }
};

RecordFixture& fixture()
{
    static RecordFixture f;
    f.table.makeCurrent();
    return f;
}

// Baseline: the written bytes copied into a buffer of their size.
void BM_RecordBytesMemcpy(benchmark::State& state)
{
    RecordFixture& f = fixture();
    std::vector<char> target(f.bytes.size());
    for (auto _ : state) {
        std::memcpy(target.data(), f.bytes.data(), f.bytes.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.bytes.size()));
    state.SetItemsProcessed(state.iterations() * recordCount);
}
BENCHMARK(BM_RecordBytesMemcpy);

// The 3000 records written through the property blocks.
void BM_EntityRecordsWrite(benchmark::State& state)
{
    RecordFixture& f = fixture();
    for (auto _ : state) {
        std::string written = f.writeAll();
        benchmark::DoNotOptimize(written.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.bytes.size()));
    state.SetItemsProcessed(state.iterations() * recordCount);
}
BENCHMARK(BM_EntityRecordsWrite);

// The 3000 records read back into new entities (made outside the table, as the list block fills its slots).
void BM_EntityRecordsRead(benchmark::State& state)
{
    RecordFixture& f = fixture();
    std::vector<char> copy(f.bytes.begin(), f.bytes.end());
    for (auto _ : state) {
        auto memory = halcyx::makeRef<halcyx::RamFile>();
        memory->open(copy.data(), static_cast<int32_t>(copy.size()));
        halcyx::BIStream in(memory.get(), true);
        for (int i = 0; i < recordCount; ++i) {
            kyv::Entity* slot = nullptr;
            kyv::readEntityReference(in, slot, static_cast<uint16_t>(i + 1));
            std::unique_ptr<kyv::Entity> read(slot);
            benchmark::DoNotOptimize(read.get());
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.bytes.size()));
    state.SetItemsProcessed(state.iterations() * recordCount);
}
BENCHMARK(BM_EntityRecordsRead);

} // namespace
