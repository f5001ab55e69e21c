// Mines. One tick of the looks of 200 laid pressure mines among 150 standing
// units, against a brute-force distance scan of every unit from every mine
// (goal: no slower than the scan, under 1 ms optimised). A chain of 20 timer
// mines among 100 units, each blast setting off the next, against 20 block
// searches (goal: within 2x): the line-of-sight tests between neighbours, and
// the searches of the blast's radius around each mine.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/Language.h"
#include "game/core/GameData.h"
#include "game/core/combat/DamageResolution.h"
#include "game/entity/EntityLinkService.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/collectable/Trap.h"
#include "game/world/World.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/SphereSearch.h"
#include "halcyx/math/Vector3.h"

namespace {

constexpr int32_t trapUnits = 150;
constexpr int32_t trapMines = 200;
constexpr int32_t chainUnits = 100;
constexpr int32_t chainMines = 20;

class TrapActor : public kyv::Actor {
public:
    using kyv::Actor::attributes_;
    using kyv::Actor::status_;
};

// Units of two players on a grid 4 units apart, and mines of the first player between them.
class TrapScene {
public:
    TrapScene(int32_t units, int32_t mines, const char* kind, float mineSpacing)
    {
        kyv::registerEntityClasses();
        halcyx::fileManager.setSearchPath(halcyx::WideString::fromUtf8(KYV_BENCH_DATA_DIR "/core"));
        // Read once for all scenes (another benchmark may have released the race table since).
        if (kyv::language.combat().get(halcyx::WideString(kyv::Language::sentinelKey)).isEmpty())
            kyv::language.load(halcyx::WideString("locale"));
        if (kyv::gameData.natures.empty())
            kyv::gameData.load();
        previousLinks_ = kyv::EntityLinks::install(&kyv::EntityLinkService::standard());
        kyv::World::current = std::make_unique<kyv::World>();
        world().reset();
        world().map().buildGrid(halcyx::IntegerBox{{-64, -64, -64}, {512, 64, 512}});
        world().players.resize(3);
        for (int32_t i = 0; i < 3; ++i) {
            world().players[static_cast<size_t>(i)].playerIndex = i;
            world().players[static_cast<size_t>(i)].info.team = static_cast<uint16_t>(i);
        }
        for (int32_t i = 0; i < units; ++i) {
            auto* actor = static_cast<TrapActor*>(world().entities().addEntity(std::make_unique<TrapActor>()));
            actor->init();
            const int32_t player = 1 + i % 2;
            actor->setPlayerIndex(player);
            // Named as a game's units are, so that their combat lines are whole.
            actor->setDisplayName(halcyx::WideString("Raider"));
            actor->attributes_.final.derived.values[kyv::Derived::MaxHitPoints] = 100000;
            actor->status_.hitPoints = 100000;
            actor->box = halcyx::IntegerBox{{0, 0, 0}, {3, 8, 3}};
            actor->position =
                halcyx::Vector3(1.0f + static_cast<float>(i % 15) * 4.0f, 0.0f, 1.0f + static_cast<float>(i / 15) * 4.0f);
            actor->updateMapPlacement();
            world().players[static_cast<size_t>(player)].members.push_back(actor->handle());
            unitList.push_back(actor);
        }
        const bool isTimer = std::string(kind) == "Timer Mine";
        for (int32_t i = 0; i < mines; ++i) {
            auto* mine = static_cast<kyv::Trap*>(kyv::Trap::ClassTypeTrap.create(true));
            mine->setKind(kind);
            // Named and with the blast picture of the game's mine templates.
            mine->setDisplayName(halcyx::WideString(isTimer ? "timerMine" : "antiPersonnelMine"));
            mine->setImpactFx("sprites/impactfx/explosionSmall.spr");
            mine->setCriticalChance(0);
            mine->setDamage(100, 100);
            mine->setDamageRadius(mineSpacing * 1.5f);
            mine->box = halcyx::IntegerBox{{0, 0, 0}, {2, 1, 2}};
            mine->position = halcyx::Vector3(3.0f + static_cast<float>(i % 20) * mineSpacing, 0.0f,
                                             3.0f + static_cast<float>(i / 20) * mineSpacing);
            mine->updateMapPlacement();
            mine->arm(unitList.front()->handle(), kyv::EntityHandle(), false);
            mine->setHidden(false);
            mineList.push_back(mine);
        }
    }
    ~TrapScene()
    {
        kyv::World::current.reset();
        kyv::EntityLinks::install(previousLinks_);
        halcyx::fileManager.setSearchPath(halcyx::WideString());
    }
    TrapScene(const TrapScene&) = delete;
    TrapScene& operator=(const TrapScene&) = delete;

    kyv::World& world() { return *kyv::World::current; }

    std::vector<TrapActor*> unitList;
    std::vector<kyv::Trap*> mineList;

private:
    kyv::EntityLinks* previousLinks_ = nullptr;
};

void BM_PressureMineLooks200(benchmark::State& state)
{
    TrapScene scene(trapUnits, trapMines, "Pressure Mine", 3.0f);
    for (auto _ : state)
        for (kyv::Trap* mine : scene.mineList)
            mine->think();
}
BENCHMARK(BM_PressureMineLooks200)->Unit(benchmark::kMicrosecond);

// The baseline: every unit's distance from every mine.
void BM_MineDistanceScan200(benchmark::State& state)
{
    TrapScene scene(trapUnits, trapMines, "Pressure Mine", 3.0f);
    size_t near = 0;
    for (auto _ : state)
        for (kyv::Trap* mine : scene.mineList)
            for (TrapActor* unit : scene.unitList) {
                const halcyx::Vector3 d = unit->position - mine->position;
                near += d.x * d.x + d.y * d.y + d.z * d.z < 4.25f * 4.25f ? 1 : 0;
            }
    benchmark::DoNotOptimize(near);
}
BENCHMARK(BM_MineDistanceScan200)->Unit(benchmark::kMicrosecond);

// A chain of timer mines in a row, a blast setting off the next; a new scene for each run.
void BM_TimerMineChain20(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<TrapScene>(chainUnits, chainMines, "Timer Mine", 1.0f);
        state.ResumeTiming();
        scene->mineList.front()->detonate();
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TimerMineChain20)->Unit(benchmark::kMicrosecond);

// The baseline: the 20 block searches between neighbouring mines.
void BM_ChainBlockSearches20(benchmark::State& state)
{
    TrapScene scene(chainUnits, chainMines, "Timer Mine", 1.0f);
    size_t blocked = 0;
    for (auto _ : state)
        for (size_t i = 0; i < chainMines; ++i) {
            kyv::Trap& next = *scene.mineList[(i + 1) % chainMines];
            blocked += kyv::isSegmentBlocked(scene.world().map(), scene.mineList[i]->position, next.position, next)
                ? 1
                : 0;
        }
    benchmark::DoNotOptimize(blocked);
}
BENCHMARK(BM_ChainBlockSearches20)->Unit(benchmark::kMicrosecond);

// The baseline of the same radius: one search of the blast's radius around each mine.
void BM_ChainRadiusSearches20(benchmark::State& state)
{
    TrapScene scene(chainUnits, chainMines, "Timer Mine", 1.0f);
    size_t found = 0;
    for (auto _ : state)
        for (kyv::Trap* mine : scene.mineList) {
            const float r = mine->getDamageRadius();
            const halcyx::Vector3& c = mine->position;
            const auto quarter = [](float v) { return static_cast<int32_t>(v * 4.0f); };
            halcyx::SphereSearch search(halcyx::Integer3(quarter(c.x - r), quarter(c.y - r), quarter(c.z - r)),
                                        halcyx::Integer3(quarter(c.x + r) + 1, quarter(c.y + r) + 1,
                                                         quarter(c.z + r) + 1),
                                        nullptr);
            search.centre = c;
            search.radius = r;
            scene.world().entityMap().runSearch(search);
            found += search.results.size();
        }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_ChainRadiusSearches20)->Unit(benchmark::kMicrosecond);

} // namespace
