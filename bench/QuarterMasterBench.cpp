// Opening a quartermaster's barter against a baseline in the same run:
// - lending a stock of 100 entries (each entity file loaded, its count set,
//   added to a fresh inventory) and returning it into the campaign's lists;
// - loading those 100 entity files once and destroying them.
// Goal: the whole open and close stays under 5 ms and within 1.5 times of
// loading the files alone (the inventory and the lists add little).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/campaign/CampaignData.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/placed/Inventory.h"
#include "game/gui/ingame/BarterTable.h"
#include "game/world/World.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/memory/ErrorReport.h"

namespace {

constexpr int32_t kStockEntries = 100;
// The item files the stock names, in turn.
const char* const kStockFiles[] = {"entities/weapons/melee/knife.ent",  "entities/weapons/pistols/pistol9mm.ent",
                                   "entities/ammo/9mm.ent",             "entities/items/supplies/stimpack.ent",
                                   "entities/items/food/fruitFood.ent", "entities/armour/leather.ent",
                                   "entities/items/money/scripKYV.ent"};

class QuarterMasterWorld {
public:
    QuarterMasterWorld()
    {
        halcyx::setReportSink([](const char*) {});
        kyv::registerEntityClasses();
        halcyx::fileManager.create();
        halcyx::fileManager.setSearchPath(halcyx::WideString::fromUtf8(KYV_BENCH_DATA_DIR "/core"));
        kyv::World::current = std::make_unique<kyv::World>();
        kyv::World::current->reset();
        kyv::campaignData = std::make_unique<kyv::CampaignData>();
        for (int32_t i = 0; i < kStockEntries; ++i)
            paths.push_back(halcyx::WideString(kStockFiles[static_cast<size_t>(i) % std::size(kStockFiles)]));
        refill();
        kyv::Actor* actor = kyv::Actor::createInWorld();
        actor->setInventory(kyv::Inventory::createInWorld()->handle());
        trader = actor->handle();
    }
    ~QuarterMasterWorld()
    {
        kyv::campaignData.reset();
        kyv::World::current.reset();
        halcyx::fileManager.setSearchPath(halcyx::WideString());
        halcyx::setReportSink(nullptr);
    }
    // The stock as it stands before every opening: 100 entries, each a distinct line.
    void refill()
    {
        kyv::campaignData->quarterMasterItems = paths;
        kyv::campaignData->quarterMasterCounts.assign(paths.size(), 0);
        for (size_t i = 0; i < paths.size(); ++i)
            kyv::campaignData->quarterMasterCounts[i] = 1 + static_cast<int32_t>(i % 5);
    }

    std::vector<halcyx::WideString> paths;
    kyv::EntityHandle trader;
};

void BM_QuarterMasterLendAndReturn100(benchmark::State& state)
{
    QuarterMasterWorld w;
    int64_t lent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.refill();
        state.ResumeTiming();
        const kyv::QuarterMasterLoan loan = kyv::lendQuarterMasterStock(w.trader);
        std::vector<kyv::EntityHandle> items;
        w.trader.get()->getInventory().get()->listItems(items);
        lent = static_cast<int64_t>(items.size());
        kyv::returnQuarterMasterStock(w.trader, loan);
        kyv::World::current->entities().purgeDestroyedEntities();
    }
    state.counters["stacks"] = static_cast<double>(lent);
}
BENCHMARK(BM_QuarterMasterLendAndReturn100)->Unit(benchmark::kMicrosecond);

// Baseline: the same 100 entity files loaded once and destroyed.
void BM_QuarterMasterLoadFiles100(benchmark::State& state)
{
    QuarterMasterWorld w;
    for (auto _ : state) {
        for (const halcyx::WideString& path : w.paths) {
            kyv::EntityHandle item = kyv::loadEntityFile(path, -1);
            benchmark::DoNotOptimize(item);
            item.get()->destroy();
        }
        kyv::World::current->entities().purgeDestroyedEntities();
    }
}
BENCHMARK(BM_QuarterMasterLoadFiles100)->Unit(benchmark::kMicrosecond);

} // namespace
