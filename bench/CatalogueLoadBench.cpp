// The network game's item catalogue against a baseline in the same run:
// - WMultiEquip::buildCatalogue of a table listing 100 entity files (the
//   table read and split, an inventory made, each file loaded and added);
// - loading the same 100 entity files once.
// Goal: the catalogue costs at most 1.5 times the loads alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "game/entity/Entity.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/gui/character/WMultiEquip.h"
#include "game/world/World.h"
#include "halcyx/file/FileDevice.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/memory/ErrorReport.h"

#ifdef KYV_BENCH_DATA_DIR
namespace {

constexpr const char* kTable = "tables/bench catalogue.txt";
// The built-in item files, repeated to 100 entries.
const char* const kItems[] = {
    "entities/items/money/scripKYV.ent",    "entities/weapons/pistols/pistol9mm.ent",
    "entities/weapons/rifles/rifle762.ent", "entities/weapons/melee/knife.ent",
    "entities/ammo/9mm.ent",                "entities/ammo/762mm.ent",
    "entities/items/supplies/medkit.ent",   "entities/items/supplies/stimpack.ent",
};
constexpr size_t kEntries = 100;

// Serves the bench's table from memory.
class TableDevice : public halcyx::FileDevice {
public:
    explicit TableDevice(std::string text) : text_(std::move(text)) {}
    halcyx::RefPtr<halcyx::File> open(const halcyx::String& path, halcyx::OpenMode mode) override
    {
        if ((mode & halcyx::openWrite) != 0 || std::string(path.c_str()) != kTable)
            return nullptr;
        return halcyx::makeRef<halcyx::StringFile>(halcyx::String(text_.c_str()));
    }

private:
    std::string text_;
};

struct CatalogueBed {
    CatalogueBed()
    {
        halcyx::setReportSink([](const char*) {});
        kyv::registerEntityClasses();
        halcyx::fileManager.create();
        halcyx::fileManager.setSearchPath(halcyx::WideString::fromUtf8(KYV_BENCH_DATA_DIR "/core"));
        std::string text = "MultiplayerItems = {";
        for (size_t i = 0; i < kEntries; ++i) {
            paths.emplace_back(kItems[i % std::size(kItems)]);
            text += std::string(" ") + kItems[i % std::size(kItems)];
        }
        device = halcyx::makeRef<TableDevice>(text + " }\r\n");
        halcyx::fileManager.addDevice(device.get());
        kyv::World::current = std::make_unique<kyv::World>();
        kyv::World::current->reset();
    }
    ~CatalogueBed()
    {
        kyv::WMultiEquip::catalogue() = kyv::EntityHandle();
        kyv::World::current.reset();
        halcyx::fileManager.removeDevice(device.get());
        halcyx::fileManager.setSearchPath(halcyx::WideString());
        halcyx::setReportSink(nullptr);
    }
    // Destroys every entity made, so that each round starts from the same table.
    static void sweep()
    {
        kyv::World::current->entities().clearEntities();
    }
    std::vector<halcyx::WideString> paths;
    halcyx::RefPtr<TableDevice> device;
};

void BM_CatalogueBuild100(benchmark::State& state)
{
    CatalogueBed bed;
    for (auto _ : state) {
        kyv::WMultiEquip::buildCatalogue(nullptr, kTable);
        state.PauseTiming();
        std::vector<kyv::EntityHandle> items;
        kyv::WMultiEquip::catalogue().get()->listItems(items);
        state.counters["stacks"] = static_cast<double>(items.size());
        CatalogueBed::sweep();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CatalogueBuild100)->Unit(benchmark::kMillisecond);

// Baseline: the same 100 entity files loaded once each.
void BM_CatalogueFilesLoaded100(benchmark::State& state)
{
    CatalogueBed bed;
    for (auto _ : state) {
        for (const halcyx::WideString& path : bed.paths)
            benchmark::DoNotOptimize(kyv::loadEntityFile(path, -1));
        state.PauseTiming();
        CatalogueBed::sweep();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CatalogueFilesLoaded100)->Unit(benchmark::kMillisecond);

} // namespace
#endif
