// The battle-music count over 500 units of a hostile side, every one engaged
// with the local squad, against a plain loop that adds one weight per unit.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "game/core/Attributes.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityTable.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/gui/ingame/MusicThreat.h"
#include "game/world/Player.h"
#include "game/world/World.h"

namespace {

using namespace kyv;

constexpr int threatUnitCount = 500;

// A placed, living actor of a side with a race and a brain engaged with a target.
class ThreatUnit : public Entity {
public:
    bool isActor() override { return true; }
    bool isAlive() override { return true; }
    const Attributes* getAttributes() override { return &attributes; }
    EntityHandle getBrain() override { return brain; }
    bool isEngaged() override { return engaged; }
    EntityHandle getTarget() override { return target; }
    void setOwner(int32_t player) { playerIndex_ = player; }

    Attributes attributes;
    EntityHandle brain;
    EntityHandle target;
    bool engaged = false;
};

// The world: the scenery record, the local squad of one and a hostile side of 500 with their brains.
struct ThreatWorld {
    ThreatWorld()
    {
        registerEntityClasses();
        World::current = std::make_unique<World>();
        World& world = *World::current;
        world.reset();
        world.players.clear();
        for (int32_t i = 0; i < 3; ++i) {
            Player player;
            player.playerIndex = i;
            player.setHuman();
            world.players.push_back(player);
        }
        world.setPlayerAlignment(-5, 2, 1);
        world.setPlayerAlignment(-5, 1, 2);
        ThreatUnit* own = add(1);
        for (int32_t i = 0; i < threatUnitCount; ++i) {
            ThreatUnit* foe = add(2);
            ThreatUnit* brain = add(0, false);
            brain->engaged = true;
            brain->target = own->handle();
            foe->brain = brain->handle();
            foe->attributes.traits.values[Traits::Race] = i % MusicThreat::RaceCount;
            foes.push_back(foe);
        }
    }
    ~ThreatWorld() { World::current.reset(); }

    ThreatUnit* add(int32_t owner, bool member = true)
    {
        World& world = *World::current;
        auto* unit = static_cast<ThreatUnit*>(world.entities().addEntity(std::make_unique<ThreatUnit>()));
        unit->setOwner(owner);
        unit->footprint = halcyx::MapObject::Footprint{1, 1, 2, 2};
        if (member)
            world.players[static_cast<size_t>(owner)].members.push_back(unit->handle());
        return unit;
    }

    std::vector<ThreatUnit*> foes;
};

void BM_MusicThreatCount(benchmark::State& state)
{
    ThreatWorld setup;
    World& world = *World::current;
    for (auto _ : state) {
        MusicThreat::count(world, &world.players[1], halcyx::Vector3());
        benchmark::DoNotOptimize(world.battleMusicWeights.data());
    }
}
BENCHMARK(BM_MusicThreatCount);

// Baseline: one table look-up and one addition per unit, nothing searched or asked.
void BM_MusicThreatPlainLoop(benchmark::State& state)
{
    ThreatWorld setup;
    World& world = *World::current;
    for (auto _ : state) {
        world.battleMusicWeights.fill(0.0f);
        for (ThreatUnit* foe : setup.foes) {
            int32_t kind = 0;
            float weight = 0.0f;
            if (MusicThreat::weightOf(foe->attributes.traits.value(Traits::Race), kind, weight))
                world.battleMusicWeights[static_cast<size_t>(kind)] += weight;
        }
        benchmark::DoNotOptimize(world.battleMusicWeights.data());
    }
}
BENCHMARK(BM_MusicThreatPlainLoop);

} // namespace
