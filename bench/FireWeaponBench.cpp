// A 500-round cone fired at 30 candidates standing inside it, against
// 15,000 raw steps of the world's generator (the cone's own hit rolls: one
// per round and candidate). Goal: the cone costs its draws and little
// besides, under 1 ms an attack.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "game/core/Attributes.h"
#include "game/core/CombatMessage.h"
#include "game/core/WeaponMode.h"
#include "game/core/combat/AttackExecution.h"
#include "game/entity/Entity.h"
#include "game/world/World.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/math/Random.h"
#include "halcyx/memory/ErrorReport.h"

namespace {

using halcyx::Vector3;

// Multiplied by the rounds this gives the baseline's 15,000 steps, so changing either constant
// moves both benchmarks together.
constexpr int32_t kCandidates = 30;
constexpr int32_t kRounds = 500;

// Fixed answers for a living, standing actor with action points, so no game data has to be loaded.
class ConeFighter : public kyv::Entity {
public:
    bool isActor() override { return true; }
    bool isAlive() override { return true; }
    bool isStanding() override { return true; }
    bool isIdleOrMoving() override { return true; }
    float getActionPoints() override { return 10.0f; }
    const kyv::Attributes* getAttributes() override { return &attributes; }
    kyv::Attributes attributes;
};

// A range of 20 covers the whole formation, whose farthest unit stands about 14.3 units from the
// attacker.
class ConeGun : public kyv::Entity {
public:
    bool isWeapon() override { return true; }
    bool canFire() override { return true; }
    const kyv::WeaponMode* getWeaponMode() override { return &mode; }
    float getRange(kyv::EntityHandle) override { return 20.0f; }
    int32_t getMinDamage(kyv::EntityHandle) override { return 5; }
    int32_t getMaxDamage(kyv::EntityHandle) override { return 15; }
    halcyx::WideString getDamageType() override { return halcyx::WideString("fire"); }
    kyv::WeaponMode mode;
};

void BM_ConeOf500RoundsAt30Candidates(benchmark::State& state)
{
    // Swallows reports so that they neither clutter the output nor add printing time.
    halcyx::setReportSink([](const char*) {});
    // fireWeapon is handed only the message and a mode name, so the world has to be installed as
    // the current one first.
    kyv::World::current = std::make_unique<kyv::World>();
    kyv::World& world = *kyv::World::current;
    world.reset();
    world.map().buildGrid(halcyx::IntegerBox{{0, -16, 0}, {512, 256, 512}});
    // The world takes ownership of the unit; the returned pointer is valid only until the world is
    // destroyed.
    auto add = [&world](const Vector3& at) {
        auto* unit = static_cast<ConeFighter*>(world.entities().addEntity(std::make_unique<ConeFighter>()));
        unit->attributes.skills.values[kyv::Skills::BigGuns] = 80;
        unit->attributes.stats.values[kyv::Stats::Luck] = 10;
        unit->box = halcyx::IntegerBox{{0, 0, 0}, {3, 8, 3}};
        // The box is 3 quarter units wide, or 0.75 units, so shifting by half of that centres it
        // on the position.
        unit->offset = Vector3(-0.375f, 0.0f, -0.375f);
        unit->position = at;
        unit->orientation.setDirection(Vector3(0.0f, 0.0f, 1.0f));
        // Called last, once box, offset and position are set, so the map holds the unit where it
        // really stands.
        unit->updateMapPlacement();
        return unit;
    };
    ConeFighter* attacker = add(Vector3(60.0f, 0.0f, 20.0f));
    ConeFighter* target = nullptr;
    // Six columns 1.2 apart and five rows 2 apart, centred on the attacker's x of 60. Unit 8 is in
    // column 2 of row 1, at x 59.4 and z 28.
    for (int32_t i = 0; i < kCandidates; ++i) {
        ConeFighter* unit =
            add(Vector3(57.0f + static_cast<float>(i % 6) * 1.2f, 0.0f, 26.0f + static_cast<float>(i / 6) * 2.0f));
        if (i == 0)
            target = unit;
    }
    auto* gun = static_cast<ConeGun*>(world.entities().addEntity(std::make_unique<ConeGun>()));
    // Names the skill that add() sets to 80.
    gun->mode.weaponSkill = halcyx::WideString("bigGuns");
    gun->mode.spread = halcyx::WideString("Cone");
    int64_t struck = 0;
    for (auto _ : state) {
        // Built anew each pass because hits goes in as the round count and is read back after the
        // call as the outcome.
        kyv::CombatMessage message;
        message.attacker = attacker->handle();
        message.target = target->handle();
        message.weapon = gun->handle();
        message.hits = kRounds;
        kyv::fireWeapon(message, halcyx::WideString("Cone"));
        struck += message.hits > 0 ? 1 : 0;
        benchmark::DoNotOptimize(struck);
    }
    // The share of attacks that ended with hits above zero, a check that the cone really struck
    // something.
    state.counters["struck"] = static_cast<double>(struck) / static_cast<double>(state.iterations());
    // The world goes before the sink is restored, so reports made during its teardown stay silent
    // as well.
    kyv::World::current.reset();
    halcyx::setReportSink(nullptr);
}
BENCHMARK(BM_ConeOf500RoundsAt30Candidates)->Unit(benchmark::kMicrosecond);

// The baseline: the cone's hit rolls as raw generator steps.
void BM_RawGeneratorSteps15000Baseline(benchmark::State& state)
{
    halcyx::Random random;
    // A fixed seed gives the same sequence on every run.
    random.seed = 12345;
    for (auto _ : state) {
        // Unsigned, so overflow simply wraps; the sum exists to keep the generator steps from
        // being optimised away.
        uint32_t sum = 0;
        for (int32_t i = 0; i < kCandidates * kRounds; ++i)
            sum += random.next();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_RawGeneratorSteps15000Baseline)->Unit(benchmark::kMicrosecond);

} // namespace
