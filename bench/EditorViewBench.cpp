// The world editor's view and tile palette against baselines in the same run,
// over 500 floor tile files in a folder on disk:
// - one frame (update and a whole draw through the software render, 800 x 600)
//   of the editor's map view with its overlays (selection tints, the height
//   colours, the camera boundary, the north arrow and the placement preview of
//   the picked tile) against one frame of the game's world view on the same
//   map. Goal: the editor's frame within 1 ms of the game's.
// - a rebuild of the tile palette over the 500 files against reading the 500
//   files' pictures: a rebuild decodes every picture again, so what it costs
//   above the reading is its thumbnails' scaling and its rows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/Options.h"
#include "editor/EditorState.h"
#include "editor/HeightBandColor.h"
#include "editor/WEditorMap.h"
#include "editor/WEditorTileWindow.h"
#include "game/gui/ingame/WGameWorld.h"
#include "game/gui/ingame/WMapWindow.h"
#include "game/world/World.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/image/FilterManager.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapViewOptions.h"
#include "halcyx/map/MapViewState.h"
#include "halcyx/map/Tile.h"
#include "halcyx/map/TileData.h"
#include "halcyx/render/DrawContext.h"
#include "tests/halcyx/renders/software/SoftwareRenderFixture.h"

namespace {

using namespace halcyx;
namespace fs = std::filesystem;

constexpr int32_t kTileFiles = 500;
constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
// Floors over a square of this many tiles a side around the view's centre.
constexpr int32_t kFloorSide = 50;

std::string tileName(int32_t i)
{
    static const char* const directions[4] = {"NE", "SE", "SW", "NW"};
    char name[48];
    std::snprintf(name, sizeof name, "tiles/floor_%03d_%s.til", i, directions[i % 4]);
    return name;
}

// A 6 x 1 x 6 floor tile file with a diamond picture of one colour.
std::string floorTileBytes(Color32 colour)
{
    const int32_t w = 73;
    const int32_t h = 44;
    RefPtr<Tile> tile = makeRef<Tile>(6, 1, 6, Point{36, h - 1}, Point{w, h}, 0);
    tile->type = Tile::TypeFloor;
    RefPtr<ImageZAR> picture = fixture::makePicture(w, h, {Color32::rgb(0, 0, 0), colour}, [](int32_t x, int32_t y) {
        const int32_t dx = x < 36 ? 36 - x : x - 36;
        return fixture::Texel{1, static_cast<uint8_t>(2 * (y < 22 ? 22 - y : y - 22) + dx <= 36 ? 255 : 0)};
    });
    RefPtr<TileData> data = makeRef<TileData>(picture.get(), 0, 0);
    RefPtr<StringFile> file = makeRef<StringFile>(String());
    {
        BOStream out(file.get(), true);
        tile->write(out);
        data->write(out);
    }
    return std::string(file->text().c_str(), file->text().length());
}

// The folder of tile files, searched by the file manager while it lives.
struct TileFolder {
    fs::path folder;

    TileFolder()
    {
        folder = fs::temp_directory_path() / ("kyv-editor-view-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder / "tiles");
        for (int32_t i = 0; i < kTileFiles; ++i) {
            const std::string bytes =
                floorTileBytes(Color32::rgb(static_cast<uint8_t>(60 + i % 120), 140, static_cast<uint8_t>(i % 200)));
            std::ofstream(folder / tileName(i), std::ios::binary)
                .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        if (!fileManager.isCreated()) {
            fileManager.setCreated(true);
            fileManager.create();
        }
        fileManager.setSearchPath(WideString(folder.string().c_str()));
        if (filterManager.count() == 0)
            filterManager.registerDefaults();
    }
    ~TileFolder()
    {
        fileManager.setSearchPath(WideString());
        fs::remove_all(folder);
    }
    TileFolder(const TileFolder&) = delete;
    TileFolder& operator=(const TileFolder&) = delete;
};

// A World whose map is covered with the folder's floors, drawn by the software render into memory.
class FloorWorld {
public:
    FloorWorld()
    {
        kyv::World::current = std::make_unique<kyv::World>();
        kyv::World& world = *kyv::World::current;
        world.reset();
        world.resizePlayers(2);
        MapManager& map = world.map();
        map.setBounds(Integer3(0, 0, 0), Integer3(512, 256, 512));
        map.rebuildGrid();
        for (int32_t i = 0; i < kTileFiles; ++i)
            map.addTileName(String(tileName(i).c_str()));
        std::vector<MapObjectCore> records;
        for (int32_t x = 0; x < kFloorSide; ++x)
            for (int32_t z = 0; z < kFloorSide; ++z) {
                MapObjectCore r;
                r.kind = MapObjectCore::KindPlacedTile;
                r.tileIndex = static_cast<uint16_t>(1 + (x * kFloorSide + z) % kTileFiles);
                r.box.minimum = Integer3(256 - 3 * kFloorSide + 6 * x, 127, 256 - 3 * kFloorSide + 6 * z);
                r.box.maximum = r.box.minimum;
                r.serial = MapObjectCore::newSerial();
                records.push_back(r);
            }
        map.forEachRecordCall(records, Integer3(), false);
        world.setMapEnabled(true);
        // The game's view keeps its centre within the camera bounds (world units): the whole map.
        const float bounds[4] = {0.0f, 0.0f, 128.0f, 128.0f};
        std::copy(bounds, bounds + 4, map.lighting.cameraBounds);
        display_ = makeRef<fixture::MemoryDisplay>(kWidth, kHeight);
        render_ = makeRef<SoftwareRender>(display_.get(), nullptr);
        render_->attachMap(&map);
        map.setRender(render_.get());
        Region whole;
        whole.addRect(Rect{0, 0, kWidth, kHeight});
        context_ = std::make_unique<DrawContext>(&display_->image(), whole, Point{0, 0});
    }
    ~FloorWorld()
    {
        kyv::World::current->map().setRender(nullptr);
        kyv::World::current.reset();
        mapViewOptions = MapViewOptions();
    }
    FloorWorld(const FloorWorld&) = delete;
    FloorWorld& operator=(const FloorWorld&) = delete;

    // One frame of a view: its update, then a whole draw.
    void frame(kyv::WMapWindow& view)
    {
        view.onUpdate();
        view.draw(*context_);
        benchmark::DoNotOptimize(display_->image().pixels());
        benchmark::ClobberMemory();
    }
    // The records the last frame drew.
    static double drawn()
    {
        const MapViewState* vs = kyv::World::current->map().viewState();
        return vs != nullptr ? static_cast<double>(vs->drawList.size()) : 0.0;
    }
    // Sizes the view and centres it on the floors.
    static void aim(kyv::WMapWindow& view)
    {
        view.layout();
        view.centerOn(Vector3(64.0f, 127.0f * 0.25f, 64.0f));
    }

private:
    RefPtr<fixture::MemoryDisplay> display_;
    RefPtr<SoftwareRender> render_;
    std::unique_ptr<DrawContext> context_;
};

void BM_EditorViewFrameWithOverlays(benchmark::State& state)
{
    TileFolder folder;
    FloorWorld world;
    MapManager& map = kyv::World::current->map();
    // The editor's drawing: tile pictures, the height colours, a tenth of the tiles selected.
    mapViewOptions.editorView = true;
    mapViewOptions.editorRunning = true;
    mapViewOptions.showTileGraphic = true;
    mapViewOptions.levelColorGhosting = true;
    mapViewOptions.levelColours = kyv::heightBandColours();
    int32_t n = 0;
    map.forEachTile([&](MapObjectCore& t) {
        if (n++ % 10 == 0)
            t.kind |= MapObjectCore::KindSelected;
    });
    kyv::options.editor.viewCameraBoundary = true;
    kyv::resetTilePlacement();
    kyv::tilePlacementList[0] = 1;
    {
        kyv::WEditorMap view(nullptr, nullptr, Rect{0, 0, kWidth, kHeight}, EventCallback());
        view.mode = kyv::WEditorMap::TilePlace;
        FloorWorld::aim(view);
        // The cursor over the middle of the view: the picked tile's preview box follows it.
        view.onMouseEnter(Point{kWidth / 2, kHeight / 2});
        view.onMouseMove(Point{kWidth / 2, kHeight / 2}, KeyModifiers{});
        for (auto _ : state)
            world.frame(view);
        state.counters["drawn"] = FloorWorld::drawn();
    }
    kyv::options.editor.viewCameraBoundary = false;
    kyv::resetTilePlacement();
}
BENCHMARK(BM_EditorViewFrameWithOverlays)->Unit(benchmark::kMillisecond);

void BM_EditorViewGameFrameBaseline(benchmark::State& state)
{
    TileFolder folder;
    FloorWorld world;
    mapViewOptions.editorView = false;
    {
        kyv::WGameWorld view(nullptr, nullptr, Rect{0, 0, kWidth, kHeight});
        FloorWorld::aim(view);
        for (auto _ : state)
            world.frame(view);
        state.counters["drawn"] = FloorWorld::drawn();
    }
}
BENCHMARK(BM_EditorViewGameFrameBaseline)->Unit(benchmark::kMillisecond);

void BM_TilePaletteReadFilesBaseline(benchmark::State& state)
{
    TileFolder folder;
    for (auto _ : state)
        for (int32_t i = 0; i < kTileFiles; ++i) {
            RefPtr<Image> picture = kyv::WEditorTileWindow::loadTilePicture(WideString(tileName(i).c_str()));
            if (!picture)
                state.SkipWithError("a tile file could not be read");
            benchmark::DoNotOptimize(picture.get());
        }
}
BENCHMARK(BM_TilePaletteReadFilesBaseline)->Unit(benchmark::kMillisecond);

void BM_TilePaletteFirstRebuild(benchmark::State& state)
{
    TileFolder folder;
    for (auto _ : state) {
        // A new palette lists the folder and decodes every tile's picture.
        auto palette = std::make_unique<kyv::WEditorTileWindow>(nullptr, Rect{0, 0, 200, 400});
        state.PauseTiming();
        palette.reset();
        state.ResumeTiming();
    }
    kyv::resetTilePlacement();
}
BENCHMARK(BM_TilePaletteFirstRebuild)->Unit(benchmark::kMillisecond);

} // namespace
