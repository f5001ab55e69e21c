// Loading a mission of 20,000 tiles and 3,000 entities from memory (framing,
// inflate, map, entity list, tables and the after-load pass), against only
// inflating the same compressed body through the engine's decompressing
// file, in the same run. Goal: the whole load within a few times the
// inflate, so that opening a mission waits on the data and not the parsing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/entity/Entity.h"
#include "game/entity/EntityClassRegistry.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/world/World.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/file/UncompressFile.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/Tile.h"
#include "halcyx/memory/ErrorReport.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kMissionGround = 100;  // ground tiles per side (10,000)
// The placing loop has a single upper level of 100 x 100 cells, so a value above 10,000 adds no
// tiles.
constexpr int32_t kMissionUpper = 10000; // upper-floor tiles on top
constexpr int32_t kMissionEntities = 3000;

// Serialises one 6 x 1 x 6 tile in memory, then copies the bytes to disk. The temporary stream
// closes at the end of its statement, so the file is complete on return.
void writeMissionTile(const fs::path& file)
{
    halcyx::RefPtr<halcyx::Tile> tile =
        halcyx::makeRef<halcyx::Tile>(6, 1, 6, halcyx::Point{36, 18}, halcyx::Point{72, 36}, 0);
    // The inner block ends the writer's life before the text is read for its pointer and length.
    halcyx::RefPtr<halcyx::StringFile> bytes = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(bytes.get(), true);
        tile->write(out);
    }
    std::ofstream(file, std::ios::binary)
        .write(bytes->text().c_str(), static_cast<std::streamsize>(bytes->text().length()));
}

// Builds a world in code, saves it once and keeps the file's bytes, so that the timed loops read
// from memory and not from disk.
struct BenchMission {
    fs::path folder;
    std::string bytes; // the whole mission file
    size_t bodyAt = 0; // where the compressed block starts

    BenchMission()
    {
        halcyx::setReportSink([](const char*) {});
        folder = fs::temp_directory_path() / ("kyv-mission-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder / "tiles");
        writeMissionTile(folder / "tiles" / "floor.til");
        // The file manager is global and may already be created by the time this runs.
        if (!halcyx::fileManager.isCreated()) {
            halcyx::fileManager.setCreated(true);
            halcyx::fileManager.create();
        }
        halcyx::fileManager.setSearchPath(halcyx::WideString(folder.string().c_str()));
        // The classes must be registered before the look-up of "Physics" below.
        kyv::registerEntityClasses();
        kyv::World::current = std::make_unique<kyv::World>();
        kyv::World& world = *kyv::World::current;
        world.reset();
        halcyx::MapManager& map = world.map();
        // Tiles are 6 wide and start at multiples of 6, so 100 of them span 0 to 600 without gaps.
        const int32_t side = kMissionGround * 6;
        map.buildGrid(halcyx::IntegerBox{{0, 0, 0}, {side, 0, side}});
        map.addTileName(halcyx::String("tiles/floor.til"));
        int32_t placed = 0;
        // The count runs on across both levels: 10,000 tiles at height 0, then up to kMissionUpper
        // at height 12. With 5,000 there, the upper level would stop after x = 49.
        for (int32_t level : {0, 12})
            for (int32_t x = 0; x < kMissionGround; ++x)
                for (int32_t z = 0; z < kMissionGround && placed < kMissionGround * kMissionGround + kMissionUpper;
                     ++z, ++placed) {
                    halcyx::MapObjectCore record;
                    record.tileIndex = 1;
                    record.box.minimum = halcyx::Integer3(x * 6, level, z * 6);
                    map.placeTile(record, halcyx::Integer3(), false);
                }
        const kyv::Entity::ClassType* physics =
            kyv::EntityClassRegistry::global().classAt(kyv::findEntityClass(halcyx::WideString("Physics")));
        for (int32_t i = 0; i < kMissionEntities; ++i) {
            kyv::Entity* entity = physics->create(true);
            // Each entity gets its own name, "crate 0" to "crate 2999", so the saved list is not
            // one repeated text.
            entity->setCustomName(halcyx::WideString::fromUtf8(("crate " + std::to_string(i)).c_str()));
        }
        world.saveMission(halcyx::WideString("bench.mis"), nullptr, nullptr);
        halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(halcyx::WideString("bench.mis"), halcyx::openRead);
        if (file) {
            bytes.resize(static_cast<size_t>(file->length()));
            file->read(bytes.data(), static_cast<int32_t>(bytes.size()));
        }
        // Comes to 7 + 1 + 2 + 1 + 4 = 15 bytes. It has to follow the layout that saveMission
        // writes: if the bytes ahead of the compressed block change, this sum must change too.
        bodyAt = std::string("<world>").size() + 1 + 2 + 1 + 4;
    }
    ~BenchMission()
    {
        // The world goes first, while the search path and the tile folder still exist.
        kyv::World::current.reset();
        halcyx::fileManager.setSearchPath(halcyx::WideString());
        // With an error code remove_all reports failure without throwing; an exception leaving a
        // destructor would end the program.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // Copies the bytes from offset to the end into a new file, so each caller reads from a fresh
    // position. The offset must not exceed the size of bytes, as the subtraction is unsigned.
    halcyx::RefPtr<halcyx::File> fileFrom(size_t offset) const
    {
        auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
        file->write(bytes.data() + offset, static_cast<int32_t>(bytes.size() - offset));
        // Writing leaves the position at the end; reading has to start from the front.
        file->seek(0);
        return file;
    }
};

// Built on the first call and shared by both benchmarks, which call it ahead of their timed loops,
// so the set-up is not measured.
BenchMission& benchMission()
{
    static BenchMission mission;
    return mission;
}

void BM_MissionBodyInflateBaseline(benchmark::State& state)
{
    BenchMission& m = benchMission();
    std::vector<uint8_t> body;
    for (auto _ : state) {
        // This copy is timed here as it is in BM_MissionLoad, so both figures include it.
        halcyx::RefPtr<halcyx::File> file = m.fileFrom(m.bodyAt);
        auto block = halcyx::makeRef<halcyx::UncompressFile>();
        block->open(file.get(), 0x10000);
        // A negative length would turn into a huge size_t, so it is raised to 0. After the first
        // pass the size stays the same and the resize costs next to nothing.
        body.resize(static_cast<size_t>(std::max(block->length(), 0)));
        benchmark::DoNotOptimize(block->read(body.data(), static_cast<int32_t>(body.size())));
        block->close();
    }
    // Counts inflated bytes, not compressed ones.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_MissionBodyInflateBaseline)->Unit(benchmark::kMillisecond);

void BM_MissionLoad(benchmark::State& state)
{
    BenchMission& m = benchMission();
    for (auto _ : state) {
        halcyx::RefPtr<halcyx::File> file = m.fileFrom(0);
        // Every pass loads into the same current world, so from the second pass on it starts from
        // the result of the load before.
        benchmark::DoNotOptimize(kyv::World::current->loadMission(file.get(), true, nullptr));
    }
    // Read after the last load, so it can be compared with kMissionEntities to see that the
    // entities came through.
    state.counters["entities"] = static_cast<double>(kyv::World::current->entities().countEntities());
}
BENCHMARK(BM_MissionLoad)->Unit(benchmark::kMillisecond);

} // namespace
