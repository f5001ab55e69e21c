// The inventory window's rebuild against a baseline in the same run:
// - WInvActor::rebuild of an actor carrying 500 items (every item listed, a
//   cell made for each, the grid laid out, the weight line set);
// - creating 500 bare item cells and handing them to a list box.
// Goal: the rebuild stays under 1 ms and costs a small multiple of making
// the cells alone (the filter and the layout add little per item).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "game/entity/Entity.h"
#include "game/gui/WIIList.h"
#include "game/widgets/WInvActor.h"
#include "game/widgets/WInventoryListBox.h"
#include "game/world/World.h"
#include "halcyx/gui/WListItem.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/WWindow.h"
#include "tests/support/window/TestFont.h"

namespace {

using namespace halcyx;

constexpr int32_t kInventoryItems = 500;

class InventoryBenchStyle : public Style {
public:
    InventoryBenchStyle()
    {
        fonts_[ConsoleFont] = makeRef<windowtest::TestFont>("bench", 12);
        fonts_[NormalFont] = makeRef<windowtest::TestFont>("bench", 12);
    }
    WideString name() const override { return WideString("inventoryBenchStyle"); }

protected:
    ~InventoryBenchStyle() override = default;
};

// A lootable stack of a category.
class BenchItem : public kyv::Entity {
public:
    int32_t getQuantity() override { return 3; }
    bool isLootable() override { return true; }
    WideString getItemCategory() override { return WideString("ammo"); }
};

class BenchPack : public kyv::Entity {
public:
    void listItems(std::vector<kyv::EntityHandle>& out) override { out = items; }
    std::vector<kyv::EntityHandle> items;
};

class BenchCarrier : public kyv::Entity {
public:
    kyv::EntityHandle getInventory() override { return pack; }
    float getTotalWeight() override { return 57.9f; }
    kyv::EntityHandle pack;
};

struct InventoryFixture {
    InventoryFixture()
    {
        kyv::World::current = std::make_unique<kyv::World>();
        kyv::World& world = *kyv::World::current;
        world.reset();
        auto* pack = static_cast<BenchPack*>(world.entities().addEntity(std::make_unique<BenchPack>()));
        for (int32_t i = 0; i < kInventoryItems; ++i)
            pack->items.push_back(world.entities().addEntity(std::make_unique<BenchItem>())->handle());
        auto* carrier = static_cast<BenchCarrier*>(world.entities().addEntity(std::make_unique<BenchCarrier>()));
        carrier->pack = pack->handle();
        actor = carrier->handle();
        root.setStyle(style.get());
    }
    ~InventoryFixture() { kyv::World::current.reset(); }

    RefPtr<InventoryBenchStyle> style = makeRef<InventoryBenchStyle>();
    WWindow root{nullptr, Rect{0, 0, 800, 600}};
    kyv::EntityHandle actor;
};

void BM_InventoryRebuild500Items(benchmark::State& state)
{
    InventoryFixture f;
    auto* window = new kyv::WInvActor(&f.root, f.actor, Rect{7, 14, 187, 458}, EventCallback(), EventCallback(), false);
    for (auto _ : state)
        window->rebuild();
    state.counters["cells"] = static_cast<double>(window->list()->getItems().size());
    delete window;
}
BENCHMARK(BM_InventoryRebuild500Items)->Unit(benchmark::kMicrosecond);

// Baseline: 500 bare cells made and handed to a list box of the same size.
void BM_InventoryBareCells500(benchmark::State& state)
{
    InventoryFixture f;
    auto* box = new kyv::WInventoryListBox(&f.root, Rect{17, 31, 165, 402});
    for (auto _ : state) {
        std::vector<WListItem*> cells;
        cells.reserve(kInventoryItems);
        for (int32_t i = 0; i < kInventoryItems; ++i)
            cells.push_back(new kyv::WIIList(EventCallback(), EventCallback()));
        box->setItems(cells);
    }
    delete box;
}
BENCHMARK(BM_InventoryBareCells500)->Unit(benchmark::kMicrosecond);

} // namespace
