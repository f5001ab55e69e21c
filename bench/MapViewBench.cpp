// The map view over a dense 1024 x 768 view: 6 x 6 floors covering the
// whole view, a post on every fourth floor and 60 entities. The update is
// measured on the first frame after a reset (every record made) and on a
// steady frame (records kept, nothing moved); drawing through the software
// render is measured for the whole view and for three 64 x 64 dirty
// rectangles, against memcpy of the frame's bytes (1024 x 768 x 4).
// A scroll step of the map view copies the drawn frame within the back
// buffer and draws only the uncovered strip; it is measured against moving
// the view and drawing it whole. The game's world view updates once per
// frame: with 200 units in the squad, under the cursor and with (empty)
// overhead text stacks, against the same view with none.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "game/entity/Entity.h"
#include "game/gui/ingame/WGameWorld.h"
#include "game/world/World.h"
#include "halcyx/map/MapEntity.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapViewState.h"
#include "halcyx/map/Tile.h"
#include "halcyx/map/TileData.h"
#include "tests/halcyx/renders/software/SoftwareRenderFixture.h"

namespace {

using namespace halcyx;

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;

// A tile file in memory: the "<tile>" block and one flat picture.
String tileFile(uint8_t x, uint8_t y, uint8_t z, uint8_t type, Color32 colour)
{
    const int32_t w = 6 * (x + z) + 1;
    const int32_t h = 3 * (x + z) + static_cast<int32_t>(7.5f * y) + 1;
    RefPtr<Tile> tile = makeRef<Tile>(x, y, z, Point{6 * z, h - 1}, Point{w, h}, 0);
    tile->type = type;
    RefPtr<ImageZAR> picture = fixture::makePicture(w, h, {Color32::rgb(0, 0, 0), colour}, [](int32_t, int32_t) {
        return fixture::Texel{1, 255};
    });
    RefPtr<TileData> data = makeRef<TileData>(picture.get(), 0, 0);
    RefPtr<StringFile> file = makeRef<StringFile>(String());
    BOStream out(file.get(), true);
    tile->write(out);
    data->write(out);
    return file->text();
}

// The dense view: the map, its render over a memory display, and a context on the back buffer.
class DenseView {
public:
    DenseView()
    {
        if (!fileManager.isCreated()) {
            fileManager.setCreated(true);
            fileManager.create();
        }
        files_ = makeRef<fixture::MemoryFiles>();
        files_->add("bench/floor.til", tileFile(6, 1, 6, Tile::TypeFloor, Color32::rgb(90, 140, 60)));
        files_->add("bench/post.til", tileFile(1, 4, 1, 0, Color32::rgb(140, 120, 90)));
        fileManager.addDevice(files_.get());
        map.buildGrid(IntegerBox{{0, 0, 0}, {512, 0, 512}});
        const uint16_t floor = map.addTileName(String("bench/floor.til"));
        const uint16_t post = map.addTileName(String("bench/post.til"));
        for (int32_t x = 256 - 150; x < 256 + 150; x += 6)
            for (int32_t z = 256 - 150; z < 256 + 150; z += 6) {
                place(floor, Integer3(x, 0, z));
                if ((x / 6 + z / 6) % 4 == 0)
                    place(post, Integer3(x + 2, 1, z + 2));
            }
        for (int32_t i = 0; i < 60; ++i) {
            entities_.push_back(std::make_unique<MapEntity>());
            MapEntity& e = *entities_.back();
            const int32_t x = 200 + (i % 10) * 11;
            const int32_t z = 200 + (i / 10) * 17;
            e.box = IntegerBox{{x, 1, z}, {x + 2, 8, z + 2}};
            e.imageRect = Rect{-10, -40, 10, 0};
            e.updateScreenBounds();
            map.moveObject(e, e.box);
        }
        display_ = makeRef<fixture::MemoryDisplay>(kWidth, kHeight);
        render_ = makeRef<SoftwareRender>(display_.get(), nullptr);
        render_->attachMap(&map);
        render_->setViewportCentered(Rect{0, 0, kWidth, kHeight});
        map.setRender(render_.get());
        map.cameraFocus = Vector3(64.0f, 0.0f, 64.0f);
        map.projection().setOrigin(map.cameraFocus);
        Region whole;
        whole.addRect(Rect{0, 0, kWidth, kHeight});
        context_ = std::make_unique<DrawContext>(&display_->image(), whole, Point{0, 0});
    }
    ~DenseView()
    {
        for (auto& e : entities_)
            map.removeObject(*e);
        map.setRender(nullptr);
        render_.reset();
        fileManager.removeDevice(files_.get());
    }
    DenseView(const DenseView&) = delete;
    DenseView& operator=(const DenseView&) = delete;

    void update() { map.updateView(render_.get(), nullptr, 0, 0, nullptr, {}, nullptr); }
    // Draws the view through a context clipped to the region.
    void draw(const Region& region)
    {
        context_->region() = region;
        render_->setContext(context_.get());
        render_->beginFrame();
        map.drawView(render_.get(), nullptr);
        render_->endFrame();
        render_->setContext(nullptr);
    }
    Image32& frame() { return display_->image(); }

    MapManager map;

private:
    void place(uint16_t tile, const Integer3& at)
    {
        MapObjectCore record;
        record.tileIndex = tile;
        record.box.minimum = at;
        map.placeTile(record, Integer3(), false);
    }

    RefPtr<fixture::MemoryFiles> files_;
    std::vector<std::unique_ptr<MapEntity>> entities_;
    RefPtr<fixture::MemoryDisplay> display_;
    RefPtr<SoftwareRender> render_;
    std::unique_ptr<DrawContext> context_;
};

void BM_MapViewUpdateFirstFrame(benchmark::State& state)
{
    DenseView view;
    for (auto _ : state) {
        state.PauseTiming();
        view.map.resetView();
        state.ResumeTiming();
        view.update();
        benchmark::DoNotOptimize(view.map.viewState()->renderInfos.data());
    }
    state.counters["records"] = static_cast<double>(view.map.viewState()->renderInfos.size());
}
BENCHMARK(BM_MapViewUpdateFirstFrame)->Unit(benchmark::kMillisecond);

void BM_MapViewUpdateSteadyFrame(benchmark::State& state)
{
    DenseView view;
    view.update();
    for (auto _ : state) {
        view.update();
        benchmark::DoNotOptimize(view.map.viewState()->renderInfos.data());
    }
    state.counters["records"] = static_cast<double>(view.map.viewState()->renderInfos.size());
}
BENCHMARK(BM_MapViewUpdateSteadyFrame)->Unit(benchmark::kMillisecond);

void BM_MapViewDrawWholeView(benchmark::State& state)
{
    DenseView view;
    view.update();
    Region whole;
    whole.addRect(Rect{0, 0, kWidth, kHeight});
    for (auto _ : state) {
        view.draw(whole);
        benchmark::DoNotOptimize(view.frame().pixels());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MapViewDrawWholeView)->Unit(benchmark::kMillisecond);

void BM_MapViewDrawDirtyRects(benchmark::State& state)
{
    DenseView view;
    view.update();
    Region dirty;
    dirty.addRect(Rect{100, 100, 164, 164});
    dirty.addRect(Rect{480, 350, 544, 414});
    dirty.addRect(Rect{800, 600, 864, 664});
    for (auto _ : state) {
        view.draw(dirty);
        benchmark::DoNotOptimize(view.frame().pixels());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MapViewDrawDirtyRects)->Unit(benchmark::kMillisecond);

void BM_MapViewMemcpyFrameBaseline(benchmark::State& state)
{
    const size_t bytes = size_t(kWidth) * kHeight * 4;
    std::vector<uint8_t> source(bytes, 0x5A);
    std::vector<uint8_t> destination(bytes);
    for (auto _ : state) {
        std::memcpy(destination.data(), source.data(), bytes);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_MapViewMemcpyFrameBaseline)->Unit(benchmark::kMillisecond);

// One scroll step: the origin moves by the step (back and forth, so the view stays over the map).
Point scrollOrigin(DenseView& view, bool forth)
{
    IsoProjection& projection = view.map.projection();
    const Point before{projection.screenOffsetX(), projection.screenOffsetY()};
    const float step = forth ? 1.4142136f : -1.4142136f;
    projection.setOrigin(projection.origin() + Vector3(step, 0.0f, step));
    return Point{projection.screenOffsetX() - before.x, projection.screenOffsetY() - before.y};
}

void BM_MapViewScrollStepCopyAndStrip(benchmark::State& state)
{
    DenseView view;
    view.update();
    const Rect whole{0, 0, kWidth, kHeight};
    bool forth = true;
    for (auto _ : state) {
        const Point shift = scrollOrigin(view, forth);
        forth = !forth;
        view.frame().copyWithin(shift, &whole, &whole);
        Region strip;
        strip.addRect(whole);
        strip.subtractRect(Rect{shift.x, shift.y, kWidth + shift.x, kHeight + shift.y});
        view.update();
        view.draw(strip);
        benchmark::DoNotOptimize(view.frame().pixels());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MapViewScrollStepCopyAndStrip)->Unit(benchmark::kMillisecond);

void BM_MapViewScrollStepFullRedrawBaseline(benchmark::State& state)
{
    DenseView view;
    view.update();
    Region whole;
    whole.addRect(Rect{0, 0, kWidth, kHeight});
    bool forth = true;
    for (auto _ : state) {
        scrollOrigin(view, forth);
        forth = !forth;
        view.update();
        view.draw(whole);
        benchmark::DoNotOptimize(view.frame().pixels());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MapViewScrollStepFullRedrawBaseline)->Unit(benchmark::kMillisecond);

// A squad member the world view walks.
class BenchUnit : public kyv::Entity {
public:
    bool isActor() override { return true; }
    bool isAlive() override { return true; }
};

// Overhead text stacks, one per unit, all empty.
class EmptyStacks : public kyv::WGameWorld::TextStacks {
public:
    explicit EmptyStacks(size_t count) : count_(count) {}
    size_t stackCount() const override { return count_; }
    bool isStackEmpty(size_t) const override { return true; }
    void layoutStack(size_t) override {}

private:
    size_t count_;
};

// The world view over a world whose local seat holds `units` units, all picked under the cursor.
void runWorldViewUpdate(benchmark::State& state, int32_t units)
{
    kyv::World::current = std::make_unique<kyv::World>();
    kyv::World& world = *kyv::World::current;
    world.resizePlayers(2);
    world.setMapEnabled(true);
    std::vector<MapObjectCore*> picked;
    for (int32_t i = 0; i < units; ++i) {
        kyv::Entity* unit = world.entities().addEntity(std::make_unique<BenchUnit>());
        world.players[1].members.push_back(unit->handle());
        picked.push_back(unit);
    }
    world.map().pickList = picked;
    EmptyStacks stacks(static_cast<size_t>(units));
    {
        kyv::WGameWorld view(nullptr, nullptr, Rect{0, 0, 800, 600});
        view.setLocalPlayer(&world.players[1]);
        view.setTextStacks(&stacks);
        for (auto _ : state) {
            view.onUpdate();
            benchmark::DoNotOptimize(view.hovered());
        }
    }
    kyv::World::current.reset();
}

void BM_WorldViewUpdate200Units(benchmark::State& state)
{
    runWorldViewUpdate(state, 200);
}
BENCHMARK(BM_WorldViewUpdate200Units)->Unit(benchmark::kMicrosecond);

void BM_WorldViewUpdateNoUnitsBaseline(benchmark::State& state)
{
    runWorldViewUpdate(state, 0);
}
BENCHMARK(BM_WorldViewUpdateNoUnitsBaseline)->Unit(benchmark::kMicrosecond);

} // namespace
