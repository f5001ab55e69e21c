// The editor's visibility build of a 20,000-tile map: a 100 x 100 ground
// floor of 6 x 6 tiles and 200 small houses a tile apart, each a 5 x 5 upper
// floor on level 12 under a 5 x 5 roof on level 24 whose pictures hang over
// the rooms below.
// Measured: the group build alone and the whole build (groups, draw order,
// coverage), against the draw-order sort of the same tiles that the build
// starts with. Goal: the whole build of such a map within half a second, so
// the editor's "New Occlusion Data" stays a short wait.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "halcyx/file/FileManager.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/Tile.h"

namespace {

using namespace halcyx;
namespace fs = std::filesystem;

constexpr int32_t kGroundSide = 100; // ground tiles per side
constexpr int32_t kHouseSide = 5;    // tiles per side of a house
constexpr int32_t kHouses = 200;
constexpr uint16_t kFloor = 1;
constexpr uint16_t kUpper = 2;
constexpr uint16_t kRoof = 3;

// A render whose tiles cover their whole picture.
class OpaqueRender : public Render {
public:
    explicit OpaqueRender(MapManager& map) : Render(nullptr), map_(map) {}
    void drawTile(TileRenderInfo&) override {}
    void preloadTiles(Status*) override {}
    float tileHitTest(uint16_t tile, const Point& p) override
    {
        const Tile* t = map_.tile(tile);
        return t != nullptr && p.x >= 0 && p.y >= 0 && p.x < t->imageSize.x && p.y < t->imageSize.y ? 1.0f : 0.0f;
    }
    void drawSprite(SpriteRenderInfo&) override {}
    float spriteHitTest(const SpriteRenderInfo&, const Point&) override { return 0.0f; }
    void drawBox3D(const IntegerBox&, const IsoProjection&, const ColorVector&, bool) override {}
    void drawString(DrawContext&, Style*, const WideString&, const Point&, const ColorVector&) override {}
    void drawSpriteTinted(DrawContext&, SpriteRenderInfo&) override {}
    void purge() override {}

private:
    MapManager& map_;
};

void writeTile(const fs::path& file, uint8_t height, int32_t imageHeight)
{
    RefPtr<Tile> tile = makeRef<Tile>(6, height, 6, Point{36, 18}, Point{72, imageHeight}, 0);
    RefPtr<StringFile> bytes = makeRef<StringFile>(String());
    {
        BOStream out(bytes.get(), true);
        tile->write(out);
    }
    std::ofstream(file, std::ios::binary)
        .write(bytes->text().c_str(), static_cast<std::streamsize>(bytes->text().length()));
}

struct Town {
    fs::path folder;
    MapManager map;
    RefPtr<OpaqueRender> render;

    Town()
    {
        folder = fs::temp_directory_path() / ("kyv-visibility-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder / "tiles");
        writeTile(folder / "tiles" / "floor.til", 1, 36);
        writeTile(folder / "tiles" / "upper.til", 1, 36 + 90);
        writeTile(folder / "tiles" / "roof.til", 1, 36 + 180);
        if (!fileManager.isCreated()) {
            fileManager.setCreated(true);
            fileManager.create();
        }
        fileManager.setSearchPath(WideString(folder.string().c_str()));
        map.buildGrid(IntegerBox{{0, 0, 0}, {kGroundSide * 6, 0, kGroundSide * 6}});
        map.addTileName(String("tiles/floor.til"));
        map.addTileName(String("tiles/upper.til"));
        map.addTileName(String("tiles/roof.til"));
        for (int32_t x = 0; x < kGroundSide; ++x)
            for (int32_t z = 0; z < kGroundSide; ++z)
                place(kFloor, Integer3(x * 6, 0, z * 6));
        // Houses on plots of 6 x 6 tiles, 16 plots per side, a tile's width apart.
        for (int32_t house = 0; house < kHouses; ++house) {
            const int32_t px = house % 16;
            const int32_t pz = house / 16;
            for (int32_t x = 0; x < kHouseSide; ++x)
                for (int32_t z = 0; z < kHouseSide; ++z) {
                    const int32_t gx = (px * 6 + x) * 6;
                    const int32_t gz = (pz * 6 + z) * 6;
                    place(kUpper, Integer3(gx, 12, gz));
                    place(kRoof, Integer3(gx, 24, gz));
                }
        }
        render = makeRef<OpaqueRender>(map);
    }
    ~Town()
    {
        fileManager.setSearchPath(WideString());
        fs::remove_all(folder);
    }

    void place(uint16_t tile, const Integer3& at)
    {
        MapObjectCore record;
        record.tileIndex = tile;
        record.box.minimum = at;
        map.placeTile(record, Integer3(), false);
    }
    size_t tileCount()
    {
        size_t n = 0;
        map.forEachTile([&](MapObjectCore&) { ++n; });
        return n;
    }
};

Town& town()
{
    static Town t;
    return t;
}

void BM_VisibilityDrawOrderBaseline(benchmark::State& state)
{
    Town& t = town();
    std::vector<MapObjectCore*> tiles;
    for (auto _ : state) {
        tiles.clear();
        t.map.forEachTile([&](MapObjectCore& tile) { tiles.push_back(&tile); });
        MapManager::sortDrawOrder(tiles, false);
        benchmark::DoNotOptimize(tiles.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(t.tileCount()));
}
BENCHMARK(BM_VisibilityDrawOrderBaseline)->Unit(benchmark::kMillisecond);

void BM_BuildGroups(benchmark::State& state)
{
    Town& t = town();
    for (auto _ : state) {
        t.map.buildGroups(nullptr);
        benchmark::DoNotOptimize(t.map.groups.data());
    }
    state.counters["groups"] = static_cast<double>(t.map.groups.size());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(t.tileCount()));
}
BENCHMARK(BM_BuildGroups)->Unit(benchmark::kMillisecond);

void BM_BuildVisibility(benchmark::State& state)
{
    Town& t = town();
    for (auto _ : state) {
        t.map.buildVisibility(nullptr, t.render.get());
        benchmark::DoNotOptimize(t.map.groups.data());
    }
    int64_t hidden = 0;
    t.map.forEachTile([&](MapObjectCore& tile) { hidden += tile.pvsGroup != 0 ? 1 : 0; });
    state.counters["tiles"] = static_cast<double>(t.tileCount());
    state.counters["hidden"] = static_cast<double>(hidden);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(t.tileCount()));
}
BENCHMARK(BM_BuildVisibility)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
