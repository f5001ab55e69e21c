// The world's own questions against their building blocks: the checksum of
// 5,000 entities against a plain loop of the same running sums over the same
// bytes, and the longest free-spot search (a player's unit in the game view
// with no place to stand in any of its 128 rings) against one touch search.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/entity/Entity.h"
#include "game/entity/actor/Actor.h"
#include "game/world/World.h"
#include "game/world/WorldHandler.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/map/TouchSearch.h"
#include "halcyx/memory/RefCount.h"

namespace {

constexpr int64_t checksumEntities = 5000;

// Fills the world with entities spread over the map, each with a sprite name.
void fillWorld(kyv::World& world)
{
    for (int64_t i = 0; i < checksumEntities; ++i) {
        kyv::Entity* entity = world.entities().addEntity(std::make_unique<kyv::Entity>());
        entity->position = halcyx::Vector3(static_cast<float>(i % 100), 0.0f, static_cast<float>(i / 100));
        entity->setSprite(halcyx::WideString("sprites/units/soldier.spr"));
    }
}

void BM_ComputeChecksums(benchmark::State& state)
{
    kyv::World world;
    world.reset();
    fillWorld(world);
    std::vector<uint32_t> sums;
    for (auto _ : state) {
        sums.clear();
        world.computeChecksums(sums);
        benchmark::DoNotOptimize(sums.data());
    }
    state.SetItemsProcessed(state.iterations() * checksumEntities);
}
BENCHMARK(BM_ComputeChecksums);

// The same bytes the checksum reads, summed by a plain loop.
void BM_ChecksumBytesBaseline(benchmark::State& state)
{
    kyv::World world;
    world.reset();
    fillWorld(world);
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(file.get(), true);
        out.writeUInt(0);
        std::vector<kyv::EntityHandle> handles;
        world.collectEntityHandles(handles);
        for (kyv::EntityHandle handle : handles)
            handle.get()->writeChecksumState(out);
    }
    const std::string bytes(file->text().c_str(), file->text().length());
    for (auto _ : state) {
        uint8_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        for (const char c : bytes) {
            s0 = static_cast<uint8_t>(s0 + static_cast<uint8_t>(c));
            s1 = static_cast<uint8_t>(s1 + s0);
            s2 = static_cast<uint8_t>(s2 + s1);
            s3 = static_cast<uint8_t>(s3 + s2);
        }
        benchmark::DoNotOptimize(uint32_t(s0) | uint32_t(s1) << 8 | uint32_t(s2) << 16 | uint32_t(s3) << 24);
    }
    state.SetItemsProcessed(state.iterations() * checksumEntities);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ChecksumBytesBaseline);

// A world with an empty map and a player's unit in the middle of it, in the game view.
struct FreeSpotScene {
    FreeSpotScene()
    {
        world.reset();
        world.map().buildGrid(halcyx::IntegerBox{{0, -256, 0}, {2048, 256, 2048}});
        world.setHandler(&screen);
        unit = world.entities().addEntity(std::make_unique<kyv::Actor>());
        unit->box = halcyx::IntegerBox{{0, 0, 0}, {6, 14, 6}};
    }
    ~FreeSpotScene() { world.setHandler(nullptr); }
    kyv::World world;
    kyv::WorldHandler screen;
    kyv::Entity* unit = nullptr;
};

void BM_FindFreeSpotAllRingsFail(benchmark::State& state)
{
    FreeSpotScene scene;
    for (auto _ : state) {
        halcyx::Vector3 spot(256.0f, 0.0f, 256.0f);
        benchmark::DoNotOptimize(scene.world.findFreeSpot(scene.unit->handle(), spot));
    }
}
BENCHMARK(BM_FindFreeSpotAllRingsFail)->Unit(benchmark::kMillisecond);

void BM_OneTouchSearchBaseline(benchmark::State& state)
{
    FreeSpotScene scene;
    for (auto _ : state) {
        halcyx::TouchSearch search(halcyx::Integer3(1021, 0, 1021), halcyx::Integer3(1027, 14, 1027), scene.unit);
        search.anyKind = 1;
        scene.world.map().runSearch(search);
        benchmark::DoNotOptimize(search.result);
    }
}
BENCHMARK(BM_OneTouchSearchBaseline);

} // namespace
