// The HUD bar's costs, each against a baseline in the same run:
// - the minimap's full build (terrain search, footprints, filtering down) on
//   a 2048 x 2048 map of about 70,000 tiles, against the resample alone;
// - the bar's per-frame update for a selected actor carrying 500 items,
//   against the update of an idle frame with nothing selected;
// - 10,000 lines appended to the message log, against 10,000 plain string appends.
// Goals: the build costs a small multiple of the resample (the search visits
// only the cells the box covers); the update does not grow with the
// inventory; a log line costs its own layout, not the whole log's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "game/entity/Entity.h"
#include "game/gui/ingame/MinimapImage.h"
#include "game/gui/ingame/WGameBar.h"
#include "game/gui/ingame/WGameWorld.h"
#include "game/world/Player.h"
#include "game/world/World.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/image/FilterManager.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageResample.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapObjectCore.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/WWindow.h"
#include "tests/support/window/TestFont.h"

namespace {

using namespace halcyx;

constexpr int32_t kMapSide = 2048;
constexpr int32_t kTile = 8;
constexpr int32_t kItems = 500;
constexpr int32_t kLogLines = 10000;

// ---- Minimap

// The resampling filters, as the game registers them at start.
void registerFilters()
{
    if (filterManager.find(WideString("triangle")) == nullptr)
        filterManager.registerDefaults();
}

struct MinimapFixture {
    MapManager map;
    std::vector<MapObjectCore> tiles;
    kyv::MinimapImage image;

    MinimapFixture()
    {
        registerFilters();
        map.buildGrid(IntegerBox{{0, 0, 0}, {kMapSide, 64, kMapSide}});
        const int32_t side = kMapSide / kTile;
        tiles.reserve(static_cast<size_t>(side * side + side * 8));
        // A floor everywhere and a wall along every eighth row.
        for (int32_t x = 0; x < side; ++x)
            for (int32_t z = 0; z < side; ++z) {
                add({x * kTile, 0, z * kTile}, {(x + 1) * kTile, 1, (z + 1) * kTile});
                if (z % 8 == 0 && x % 8 == 0)
                    add({x * kTile, 1, z * kTile}, {(x + 1) * kTile, 12, (z + 1) * kTile});
            }
        for (MapObjectCore& o : tiles)
            map.linkToCells(o);
        image.create(214, 100);
        image.setZoom(0.13f);
        image.setCenter(Integer3(kMapSide / 2, 0, kMapSide / 2));
    }
    void add(const Integer3& minimum, const Integer3& maximum)
    {
        MapObjectCore& o = tiles.emplace_back();
        o.kind = MapObjectCore::KindPlacedTile;
        o.box = IntegerBox{minimum, maximum};
    }
};

MinimapFixture& minimapFixture()
{
    static MinimapFixture f;
    return f;
}

// The whole build with the terrain drawn again every time (the centre moves by one unit and back).
void BM_MinimapBuildLargeMap(benchmark::State& state)
{
    MinimapFixture& f = minimapFixture();
    int32_t step = 0;
    for (auto _ : state) {
        step ^= 1;
        f.image.setCenter(Integer3(kMapSide / 2 + step, 0, kMapSide / 2));
        f.image.build(nullptr, f.map, nullptr);
        benchmark::DoNotOptimize(f.image.image());
    }
}
BENCHMARK(BM_MinimapBuildLargeMap)->Unit(benchmark::kMicrosecond);

// Baseline: the filtering of the double-size tile picture alone.
void BM_MinimapResampleAlone(benchmark::State& state)
{
    registerFilters();
    RefPtr<Image32> source = makeRef<Image32>(Size{428, 200});
    RefPtr<Image32> destination = makeRef<Image32>(Size{214, 100});
    for (auto _ : state) {
        resample(*source, *destination, WideString("triangle"), 1.0f);
        benchmark::DoNotOptimize(destination->pixels());
    }
}
BENCHMARK(BM_MinimapResampleAlone)->Unit(benchmark::kMicrosecond);

// ---- Bar update and log

// A style whose console and normal fonts set every character 6 pixels wide and draw nothing.
class BenchStyle : public Style {
public:
    BenchStyle()
    {
        fonts_[ConsoleFont] = makeRef<windowtest::TestFont>("bench", 12);
        fonts_[NormalFont] = makeRef<windowtest::TestFont>("bench", 12);
        fonts_[LiteFont] = makeRef<windowtest::TestFont>("bench", 12);
    }
    WideString name() const override { return WideString("hudBenchStyle"); }

protected:
    ~BenchStyle() override = default;
};

// A living actor that carries a list of items.
class CarryingActor : public kyv::Entity {
public:
    bool isActor() override { return true; }
    bool isAlive() override { return true; }
    void listItems(std::vector<kyv::EntityHandle>& out) override { out = items; }
    void own(int32_t player) { playerIndex_ = player; }
    std::vector<kyv::EntityHandle> items;
};

struct BarFixture {
    explicit BarFixture(bool selected)
    {
        kyv::World::current = std::make_unique<kyv::World>();
        kyv::World& world = *kyv::World::current;
        world.reset();
        world.players.clear();
        for (int32_t i = 0; i < 2; ++i) {
            kyv::Player player;
            player.playerIndex = i;
            world.players.push_back(player);
        }
        auto* actor = static_cast<CarryingActor*>(world.entities().addEntity(std::make_unique<CarryingActor>()));
        actor->own(1);
        for (int32_t i = 0; i < kItems; ++i)
            actor->items.push_back(world.entities().addEntity(std::make_unique<kyv::Entity>())->handle());
        actor->setSelected(selected, 1);
        world.players[1].members.push_back(actor->handle());
        root.setStyle(style.get());
        view = new kyv::WGameWorld(&root, Rect{0, 0, 800, 472});
        view->setLocalPlayer(&world.players[1]);
        bar = new kyv::WGameBar(&root, nullptr, Rect{0, 472, 800, 600}, view);
    }
    ~BarFixture()
    {
        delete bar;
        delete view;
        kyv::World::current.reset();
    }

    RefPtr<BenchStyle> style = makeRef<BenchStyle>();
    WWindow root{nullptr, Rect{0, 0, 800, 600}};
    kyv::WGameWorld* view = nullptr;
    kyv::WGameBar* bar = nullptr;
};

void BM_HudUpdateActorWith500Items(benchmark::State& state)
{
    BarFixture f(true);
    for (auto _ : state)
        f.bar->onUpdate();
}
BENCHMARK(BM_HudUpdateActorWith500Items);

// Baseline: the update of a frame with nothing selected.
void BM_HudUpdateIdleFrame(benchmark::State& state)
{
    BarFixture f(false);
    for (auto _ : state)
        f.bar->onUpdate();
}
BENCHMARK(BM_HudUpdateIdleFrame);

void BM_MessageLog10000Lines(benchmark::State& state)
{
    const WideString line("Soldier reloads the rifle.");
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<BarFixture>(false);
        state.ResumeTiming();
        for (int32_t i = 0; i < kLogLines; ++i)
            f->bar->addMessage(line, false);
        benchmark::DoNotOptimize(f->bar->messageLog());
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MessageLog10000Lines)->Unit(benchmark::kMillisecond)->Iterations(3);

// Baseline: the same 10,000 lines appended to a plain string.
void BM_PlainString10000Appends(benchmark::State& state)
{
    const WideString line("Soldier reloads the rifle.");
    for (auto _ : state) {
        WideString text;
        for (int32_t i = 0; i < kLogLines; ++i) {
            text.append(WideString("\n"));
            text.append(line);
        }
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_PlainString10000Appends)->Unit(benchmark::kMillisecond);

} // namespace
