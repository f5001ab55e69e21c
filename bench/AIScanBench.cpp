// The computer brains' look around: 100 brains of one squad each run their
// target scan in one tick against 100 enemies, measured against a plain loop
// that finds, by brute force, every enemy within each brain's sight radius.
// The scan reports its sight questions per tick ("canSee/tick").
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "game/core/Attributes.h"
#include "game/core/GameData.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityLinkService.h"
#include "game/entity/ai/BaseAI.h"
#include "game/entity/ai/Controller.h"
#include "game/world/World.h"
#include "halcyx/math/Vector3.h"

namespace {

// Times the target scans of a whole squad in one tick, and the bare distance tests that a
// brute-force search needs on the same layout. Both benchmarks build a ScanScene, which puts its
// own entity links, current world and event table in place of the program's global ones and takes
// them down in its destructor, so two scenes must not overlap. Units and brains belong to the
// world, and the scene keeps only pointers and copied positions. Sight questions reach the counter
// through the virtual call on the world.
constexpr int32_t scanBrains = 100;
constexpr int32_t scanEnemies = 100;

// A world that sees everything and counts the sight questions.
class SightCountingWorld : public kyv::World {
public:
    // Answering true for each pair keeps the cost of real sight tests out of the timing and
    // rejects no candidate here. A pair asked about twice counts twice.
    bool recordsSight(kyv::EntityHandle /*viewer*/, kyv::EntityHandle /*target*/) override
    {
        ++questions;
        return true;
    }
    int64_t questions = 0;
};

// A living unit with perception 6 (sight radius 17).
class ScanUnit : public kyv::Entity {
public:
    bool isAlive() override { return true; }
    const kyv::Attributes* getAttributes() override { return &attributes; }
    kyv::Attributes attributes;
};

// The squad and its enemies on a 10 x 10 grid each, 4 units apart, the enemies 6 units ahead.
class ScanScene {
public:
    // The order matters: links and world come first, then the grid and the three players, because
    // unit() places its body on the map and indexes players by number.
    ScanScene()
    {
        previousLinks_ = kyv::EntityLinks::install(&kyv::EntityLinkService::standard());
        kyv::World::current = std::make_unique<SightCountingWorld>();
        world().reset();
        world().map().buildGrid(halcyx::IntegerBox{{-64, -64, -64}, {512, 64, 512}});
        world().players.resize(3);
        for (int32_t i = 0; i < 3; ++i)
            world().players[static_cast<size_t>(i)].playerIndex = i;
        kyv::Controller* controller = kyv::Controller::createInWorld();
        world().players[1].controller = controller->handle();
        world().players[1].setComputer();
        world().players[2].setHuman();
        kyv::gameData.events.clear();
        kyv::gameData.events.emplace_back("seeTarget");
        for (int32_t i = 0; i < scanBrains; ++i) {
            // Index 37 gives column 7 and row 3, so x is 28 and z is 12. The division must stay an
            // integer one.
            const halcyx::Vector3 at(static_cast<float>(i % 10) * 4.0f, 0.0f, static_cast<float>(i / 10) * 4.0f);
            ScanUnit& body = unit(1, at);
            auto* brain = static_cast<kyv::BaseAI*>(world().entities().addEntity(std::make_unique<kyv::BaseAI>()));
            brain->init();
            // Body and brain refer to each other by handle, so both directions have to be set.
            brain->setAttached(body.handle());
            body.setAttached(brain->handle());
            brain->setController(controller->handle());
            brains.push_back(brain);
            positions.push_back(at);
        }
        // The first enemy row lies at z 46, 10 units past the last squad row at z 36, and the last
        // one at z 82.
        for (int32_t i = 0; i < scanEnemies; ++i)
            enemies.push_back(unit(2,
                                   halcyx::Vector3(static_cast<float>(i % 10) * 4.0f, 0.0f,
                                                   46.0f + static_cast<float>(i / 10) * 4.0f))
                                  .position);
    }
    // The world goes while the scene's links are still installed, and the earlier links return
    // last.
    ~ScanScene()
    {
        kyv::gameData.release();
        kyv::World::current.reset();
        kyv::EntityLinks::install(previousLinks_);
    }
    ScanScene(const ScanScene&) = delete;
    ScanScene& operator=(const ScanScene&) = delete;

    // The cast holds only while the current world is the one the constructor made.
    SightCountingWorld& world() { return static_cast<SightCountingWorld&>(*kyv::World::current); }

    std::vector<kyv::BaseAI*> brains;
    std::vector<halcyx::Vector3> positions; // the brains' bodies
    std::vector<halcyx::Vector3> enemies;

private:
    ScanUnit& unit(int32_t player, const halcyx::Vector3& at)
    {
        auto* u = static_cast<ScanUnit*>(world().entities().addEntity(std::make_unique<ScanUnit>()));
        u->setPlayerIndex(player);
        u->attributes.stats.values[kyv::Stats::Perception] = 6;
        u->orientation.setDirection(halcyx::Vector3(0.0f, 0.0f, 1.0f));
        u->box = halcyx::IntegerBox{{0, 0, 0}, {3, 8, 3}};
        u->offset = halcyx::Vector3(-0.375f, 0.0f, -0.375f);
        u->position = at;
        // Placement comes after box, offset and position, since those say where the unit stands.
        u->updateMapPlacement();
        world().players[static_cast<size_t>(player)].members.push_back(u->handle());
        return *u;
    }
    kyv::EntityLinks* previousLinks_ = nullptr;
};

void BM_BrainTargetScans(benchmark::State& state)
{
    ScanScene scene;
    int64_t ticks = 0;
    // Drops whatever building the scene may have counted, so that the average covers the timed
    // ticks only.
    scene.world().questions = 0;
    for (auto _ : state) {
        for (kyv::BaseAI* brain : scene.brains)
            brain->scanForTargets();
        ++ticks;
    }
    state.counters["canSee/tick"] = static_cast<double>(scene.world().questions) / static_cast<double>(ticks);
    state.SetItemsProcessed(state.iterations() * scanBrains);
}
BENCHMARK(BM_BrainTargetScans);

// Every enemy within each brain's sight circle (radius 17, 6.8 ahead), found by brute force.
void BM_BruteForceSightDistances(benchmark::State& state)
{
    ScanScene scene;
    // Repeats the scan's radius for perception 6, so it must change together with the value set in
    // unit().
    const float radius = 6.0f * 2.5f + 2.0f;
    for (auto _ : state) {
        int64_t inRange = 0;
        for (const halcyx::Vector3& at : scene.positions) {
            // The shift is along +z because the units face that way. A brain at z 36 gets its
            // centre at z 42.8 and reaches the enemy rows from z 46 to z 58.
            const halcyx::Vector3 centre = at + halcyx::Vector3(0.0f, 0.0f, 0.4f * radius);
            for (const halcyx::Vector3& enemy : scene.enemies) {
                const halcyx::Vector3 d = enemy - centre;
                // Comparing squares (289 for radius 17) saves a root per pair; an enemy exactly on
                // the circle is left out.
                if (d.dot(d) < radius * radius)
                    ++inRange;
            }
        }
        benchmark::DoNotOptimize(inRange);
    }
    state.SetItemsProcessed(state.iterations() * scanBrains);
}
BENCHMARK(BM_BruteForceSightDistances);

} // namespace
