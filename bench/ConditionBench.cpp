// A quantity condition over a full world against the world's own tick: eight
// players with squads of 16 units among 5,000 entities. "Quantity - Player"
// asks every player for its living units and "Quantity - Unit" the mean hit
// points of a tag carried by 128 units; the baseline is one world tick of the
// same world, which the conditions are polled inside of.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "game/entity/Entity.h"
#include "game/world/World.h"
#include "game/script/Conditions.h"
#include "game/script/QuantityDescription.h"

namespace {

constexpr int64_t worldEntities = 5000;
constexpr int32_t playerCount = 8;
constexpr int32_t squadSize = 16;

// A unit that lives, counts as an actor and answers its hit points.
class SquadActor : public kyv::Entity {
public:
    bool isActor() override { return true; }
    bool isAlive() override { return true; }
    void update() override { ++updates; }
    void realTimeUpdate(float) override { ++updates; }
    int32_t queryQuantity(const kyv::QuantityDescription&, const kyv::WorldZone&) override { return 25; }
    int64_t updates = 0;
};

// The world: players 1 to 8 each with a squad tagged "squad", the rest plain entities.
void fillWorld(kyv::World& world)
{
    world.reset();
    world.resizePlayers(1);
    for (int32_t p = 1; p <= playerCount; ++p) {
        kyv::Player player;
        player.playerIndex = p;
        player.info.team = static_cast<uint16_t>(1 + p % 2);
        world.players.push_back(player);
    }
    int64_t made = 0;
    for (int32_t p = 1; p <= playerCount; ++p)
        for (int32_t i = 0; i < squadSize; ++i, ++made) {
            kyv::Entity* unit = world.entities().addEntity(std::make_unique<SquadActor>());
            unit->setTagName(halcyx::WideString("squad"));
            world.players[static_cast<size_t>(p)].members.push_back(unit->handle());
        }
    for (; made < worldEntities; ++made)
        world.entities().addEntity(std::make_unique<SquadActor>());
}

void BM_PlayerQuantityCondition(benchmark::State& state)
{
    kyv::World world;
    fillWorld(world);
    kyv::ConditionQuantityCheckPlayer condition;
    condition.player = kyv::PlayerSelection(kyv::PlayerSelection::All, 0);
    condition.type.first = halcyx::WideString("Alive");
    condition.has = kyv::QualifiedNumber(1, 100, 100);
    for (auto _ : state)
        benchmark::DoNotOptimize(condition.evaluate());
    state.SetItemsProcessed(state.iterations() * playerCount * squadSize);
}
BENCHMARK(BM_PlayerQuantityCondition);

void BM_UnitQuantityCondition(benchmark::State& state)
{
    kyv::World world;
    fillWorld(world);
    kyv::ConditionQuantityCheckUnit condition;
    condition.unit = halcyx::WideString("squad");
    condition.type.first = halcyx::WideString("Attribute");
    condition.type.second = halcyx::WideString("hitPoints");
    condition.has = kyv::QualifiedNumber(2, 25, 25);
    for (auto _ : state)
        benchmark::DoNotOptimize(condition.evaluate());
    state.SetItemsProcessed(state.iterations() * playerCount * squadSize);
}
BENCHMARK(BM_UnitQuantityCondition);

// The baseline: one tick of the same world.
void BM_WorldTickOfTheSameWorld(benchmark::State& state)
{
    kyv::World world;
    fillWorld(world);
    for (auto _ : state) {
        world.seedTick();
        world.tick();
        ++world.tickCount;
        world.worldTime = static_cast<float>(world.tickCount) * world.tickLength;
    }
    state.SetItemsProcessed(state.iterations() * worldEntities);
}
BENCHMARK(BM_WorldTickOfTheSameWorld);

} // namespace
