// A vehicle's driving step against the map searches it makes (its turn,
// ground and move tests: five footprint searches), and 64 sentry brains
// choosing their targets in one tick against 64 plain unit searches of
// radius 100. Goals: a driving step under 0.1 ms, the 64 sentries under 1 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "game/entity/EntityLinkService.h"
#include "game/entity/stream/EntityLinks.h"
#include "game/entity/ai/SentryAI.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/vehicle/Vehicle.h"
#include "game/world/NearestUnitSearch.h"
#include "game/world/World.h"
#include "halcyx/map/ListCollision.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapObjectCore.h"
#include "halcyx/math/Vector3.h"

namespace {

using halcyx::Integer3;
using halcyx::Vector3;

constexpr int32_t benchSentries = 64;

// A driver or a unit that is alive and nothing else.
class BenchUnit : public kyv::Entity {
public:
    bool isAlive() override { return true; }
    bool isActor() override { return true; }
};

// A world that sees everything.
class SeeingWorld : public kyv::World {
public:
    bool recordsSight(kyv::EntityHandle /*viewer*/, kyv::EntityHandle /*target*/) override { return true; }
};

class VehicleScene {
public:
    VehicleScene()
    {
        previousLinks_ = kyv::EntityLinks::install(&kyv::EntityLinkService::standard());
        kyv::registerEntityClasses();
        kyv::World::current = std::make_unique<SeeingWorld>();
        world().reset();
        world().map().buildGrid(halcyx::IntegerBox{{0, -64, 0}, {1024, 64, 1024}});
        floor.kind = halcyx::MapObjectCore::KindPlacedTile;
        floor.box = halcyx::IntegerBox{{0, -4, 0}, {1024, 0, 1024}};
        world().map().linkToCells(floor);
        world().resizePlayers(3);
        world().setPlayerAlignment(-5, 1, 2);
        world().setPlayerAlignment(-5, 2, 1);
    }
    ~VehicleScene()
    {
        world().map().unlinkFromCells(floor);
        kyv::World::current.reset();
        kyv::EntityLinks::install(previousLinks_);
    }
    kyv::World& world() { return *kyv::World::current; }

    template <class T> T* add()
    {
        auto* e = static_cast<T*>(world().entities().addEntity(std::make_unique<T>()));
        e->init();
        return e;
    }

    halcyx::MapObjectCore floor;
    kyv::EntityLinks* previousLinks_ = nullptr;
};

// A vehicle driving along +z on the slab, its route far ahead; back to the start every 200 steps.
void BM_VehicleMoveStep(benchmark::State& state)
{
    VehicleScene scene;
    kyv::Vehicle* vehicle = kyv::Vehicle::createInWorld();
    vehicle->vehicleAttributes.derived.values[kyv::Derived::MaxHitPoints] = 100;
    vehicle->status.hitPoints = 100;
    vehicle->offset = Vector3(-0.75f, 0.0f, -1.75f);
    vehicle->box = halcyx::IntegerBox{{0, 0, 0}, {6, 8, 14}};
    vehicle->driver = scene.add<BenchUnit>()->handle();
    int32_t steps = 0;
    for (auto _ : state) {
        if (steps % 200 == 0) {
            state.PauseTiming();
            vehicle->position = Vector3(50.0f, 0.0f, 20.0f);
            vehicle->velocity = Vector3();
            vehicle->updateMapPlacement();
            vehicle->routePoints = {Vector3(50.0f, 0.0f, 230.0f)};
            vehicle->routeRunFlags = {0};
            vehicle->destination = vehicle->routePoints.front();
            vehicle->destReached = false;
            state.ResumeTiming();
        }
        vehicle->moveStep();
        ++steps;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VehicleMoveStep);

// The baseline: the five footprint searches of one step, over the same box.
void BM_VehicleStepSearches(benchmark::State& state)
{
    VehicleScene scene;
    const Integer3 lo(197, 0, 73);
    const Integer3 hi(204, 9, 88);
    for (auto _ : state) {
        size_t found = 0;
        for (int32_t i = 0; i < 5; ++i) {
            halcyx::ListCollision search(lo, hi, nullptr);
            scene.world().map().runSearch(search);
            found += search.results.size();
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VehicleStepSearches);

// 64 sentries of player 1 in mode on, facing 64 raiders of player 2; one tick of their thinks.
class SentryScene : public VehicleScene {
public:
    SentryScene()
    {
        for (int32_t i = 0; i < benchSentries; ++i) {
            BenchUnit* body = add<BenchUnit>();
            body->setPlayerIndex(1);
            body->position =
                Vector3(10.0f + static_cast<float>(i % 8) * 3.0f, 0.0f, 10.0f + static_cast<float>(i / 8) * 3.0f);
            world().players[1].addMember(body->handle());
            kyv::SentryAI* brain = kyv::SentryAI::createInWorld();
            brain->setUnit(body->handle());
            brain->setSentryMode(kyv::SentryAI::ModeOn);
            brains.push_back(brain);
            BenchUnit* raider = add<BenchUnit>();
            raider->setPlayerIndex(2);
            raider->position = body->position + Vector3(0.0f, 0.0f, 40.0f);
            world().players[2].addMember(raider->handle());
            bodies.push_back(body);
        }
    }
    std::vector<kyv::SentryAI*> brains;
    std::vector<BenchUnit*> bodies;
};

void BM_SentriesEngaging(benchmark::State& state)
{
    SentryScene scene;
    for (auto _ : state) {
        scene.world().worldTime += 1.0f;
        for (kyv::SentryAI* brain : scene.brains)
            brain->think();
    }
    state.SetItemsProcessed(state.iterations() * benchSentries);
}
BENCHMARK(BM_SentriesEngaging);

// The baseline: 64 searches for the living enemy units within 100.
void BM_SentryUnitSearches(benchmark::State& state)
{
    SentryScene scene;
    for (auto _ : state) {
        size_t found = 0;
        for (BenchUnit* body : scene.bodies) {
            kyv::NearestUnitSearch search(body->handle(), body->position, 100.0f, true,
                                          kyv::NearestUnitSearch::Enemies);
            found += search.inRange.size();
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * benchSentries);
}
BENCHMARK(BM_SentryUnitSearches);

} // namespace
