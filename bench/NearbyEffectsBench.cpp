// The ten-second look of 500 actors at their surroundings (glow light, a
// lumwight's radiation, the group effects of companions within 10 units),
// measured against the 500 unit searches of radius 10 it is built on, in the
// same scene. Goal: the 500 updates in under 2 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "game/core/PerkTable.h"
#include "game/entity/EntityLinkService.h"
#include "game/entity/actor/Actor.h"
#include "game/world/NearestUnitSearch.h"
#include "game/world/World.h"
#include "halcyx/math/Vector3.h"

namespace {

constexpr int32_t nearbyActors = 500;

// An actor whose blocks the scene sets directly.
class NearbyActor : public kyv::Actor {
public:
    using kyv::Actor::attributes_;
    using kyv::Actor::status_;
};

// 500 actors of two players on a 25 x 20 grid, 3 units apart; a few leaders among them.
class NearbyScene {
public:
    NearbyScene()
    {
        previousLinks_ = kyv::EntityLinks::install(&kyv::EntityLinkService::standard());
        kyv::World::current = std::make_unique<kyv::World>();
        world().reset();
        world().map().buildGrid(halcyx::IntegerBox{{-64, -64, -64}, {512, 64, 512}});
        world().players.resize(3);
        for (int32_t i = 0; i < 3; ++i)
            world().players[static_cast<size_t>(i)].playerIndex = i;
        for (int32_t i = 0; i < nearbyActors; ++i) {
            auto* actor = static_cast<NearbyActor*>(world().entities().addEntity(std::make_unique<NearbyActor>()));
            actor->init();
            const int32_t player = 1 + i % 2;
            actor->setPlayerIndex(player);
            if (i % 50 == 0)
                actor->attributes_.effective.perks.ranks[kyv::PerkIndex::Leader] = 1;
            actor->attributes_.effective.derived.values[kyv::Derived::MaxHitPoints] = 20;
            actor->attributes_.recomputeFinal();
            actor->status_.hitPoints = 20;
            actor->box = halcyx::IntegerBox{{0, 0, 0}, {3, 8, 3}};
            actor->position = halcyx::Vector3(static_cast<float>(i % 25) * 3.0f, 0.0f, static_cast<float>(i / 25) * 3.0f);
            actor->updateMapPlacement();
            world().players[static_cast<size_t>(player)].members.push_back(actor->handle());
            actors.push_back(actor);
        }
    }
    ~NearbyScene()
    {
        kyv::World::current.reset();
        kyv::EntityLinks::install(previousLinks_);
    }
    NearbyScene(const NearbyScene&) = delete;
    NearbyScene& operator=(const NearbyScene&) = delete;

    kyv::World& world() { return *kyv::World::current; }

    std::vector<NearbyActor*> actors;

private:
    kyv::EntityLinks* previousLinks_ = nullptr;
};

void BM_NearbyEffects500(benchmark::State& state)
{
    NearbyScene scene;
    for (auto _ : state)
        for (NearbyActor* actor : scene.actors)
            actor->updateNearbyEffects();
}
BENCHMARK(BM_NearbyEffects500)->Unit(benchmark::kMicrosecond);

// The baseline: the unit searches alone.
void BM_UnitSearches500(benchmark::State& state)
{
    NearbyScene scene;
    size_t found = 0;
    for (auto _ : state)
        for (NearbyActor* actor : scene.actors) {
            kyv::NearestUnitSearch search(actor->handle(), actor->position, 10.0f, true,
                                          kyv::NearestUnitSearch::Everyone);
            found += search.inRange.size();
        }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_UnitSearches500)->Unit(benchmark::kMicrosecond);

} // namespace
