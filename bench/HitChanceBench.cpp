// The chance to hit among 2,000 objects (1,000 blocks and 1,000 units
// scattered over a 256 x 256-unit map), against one line search along the
// same line of fire. Goal: a chance costs its handful of searches (the line
// of fire and the four cover lines) and little besides, so it stays within
// about ten times the single search.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "game/core/Attributes.h"
#include "game/core/WeaponMode.h"
#include "game/core/combat/HitChance.h"
#include "game/entity/Entity.h"
#include "game/world/World.h"
#include "halcyx/map/LineSearch.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapObjectCore.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/memory/ErrorReport.h"

namespace {

using halcyx::Integer3;
using halcyx::Vector3;

constexpr int32_t kMapSide = 1024; // quarter units
constexpr int32_t kBlocks = 1000;
constexpr int32_t kUnits = 1000;
constexpr int32_t kPairs = 256;

class BenchFighter : public kyv::Entity {
public:
    bool isActor() override { return true; }
    bool isAlive() override { return true; }
    bool isIdleOrMoving() override { return true; }
    float getActionPoints() override { return 10.0f; }
    const kyv::Attributes* getAttributes() override { return &attributes; }
    kyv::Attributes attributes;
};

class BenchRifle : public kyv::Entity {
public:
    bool isWeapon() override { return true; }
    bool canFire() override { return true; }
    const kyv::WeaponMode* getWeaponMode() override { return &mode; }
    float getRange(kyv::EntityHandle) override { return 40.0f; }
    kyv::WeaponMode mode;
};

// The map and its world live for one run of a benchmark: the world is
// current only while the run uses it, so nothing of it outlives the program's
// managers.
struct HitChanceMap {
    std::vector<halcyx::MapObjectCore> blocks;
    std::vector<BenchFighter*> units;
    BenchRifle* rifle = nullptr;
    std::vector<std::pair<BenchFighter*, BenchFighter*>> pairs;

    HitChanceMap(const HitChanceMap&) = delete;
    HitChanceMap& operator=(const HitChanceMap&) = delete;
    HitChanceMap()
    {
        halcyx::setReportSink([](const char*) {});
        kyv::World::current = std::make_unique<kyv::World>();
        kyv::World& world = *kyv::World::current;
        world.reset();
        world.map().buildGrid(halcyx::IntegerBox{{0, -16, 0}, {kMapSide, 256, kMapSide}});
        // A fixed sequence of the world's linear congruential kind.
        uint32_t seed = 4242;
        auto next = [&seed](uint32_t range) {
            seed = seed * 214013u + 2531011u;
            return ((seed >> 16) & 0x7FFF) % range;
        };
        blocks.resize(kBlocks);
        for (halcyx::MapObjectCore& block : blocks) {
            const int32_t x = static_cast<int32_t>(next(kMapSide - 16));
            const int32_t z = static_cast<int32_t>(next(kMapSide - 16));
            const int32_t size = 2 + static_cast<int32_t>(next(8));
            block.kind = halcyx::MapObjectCore::KindPlacedTile;
            block.box = halcyx::IntegerBox{{x, 0, z}, {x + size, size, z + size}};
            world.map().linkToCells(block);
        }
        for (int32_t i = 0; i < kUnits; ++i) {
            auto* unit = static_cast<BenchFighter*>(world.entities().addEntity(std::make_unique<BenchFighter>()));
            unit->attributes.skills.values[kyv::Skills::SmallGuns] = 70;
            unit->attributes.stats.values[kyv::Stats::Perception] = 8;
            unit->box = halcyx::IntegerBox{{0, 0, 0}, {3, 8, 3}};
            unit->offset = Vector3(-0.375f, 0.0f, -0.375f);
            unit->position = Vector3(static_cast<float>(8 + next(kMapSide / 4 - 16)), 0.0f,
                                     static_cast<float>(8 + next(kMapSide / 4 - 16)));
            unit->updateMapPlacement();
            units.push_back(unit);
        }
        rifle = static_cast<BenchRifle*>(world.entities().addEntity(std::make_unique<BenchRifle>()));
        rifle->mode.weaponSkill = halcyx::WideString("smallGuns");
        rifle->mode.rangeClass = halcyx::WideString("Long");
        // Each attacker aims at a unit standing 5 to 30 units away.
        for (size_t a = 0; a < units.size() && pairs.size() < kPairs; ++a) {
            for (size_t t = 0; t < units.size(); ++t) {
                const float d = (units[a]->position - units[t]->position).length();
                if (t != a && d >= 5.0f && d <= 30.0f) {
                    pairs.emplace_back(units[a], units[t]);
                    break;
                }
            }
        }
    }
    ~HitChanceMap()
    {
        for (halcyx::MapObjectCore& block : blocks)
            kyv::World::current->map().unlinkFromCells(block);
        kyv::World::current.reset();
        halcyx::setReportSink(nullptr);
    }
};

Integer3 quarterUnits(const Vector3& v)
{
    return Integer3(halcyx::toIntChecked(v.x * 4.0f), halcyx::toIntChecked(v.y * 4.0f),
                    halcyx::toIntChecked(v.z * 4.0f));
}

void BM_HitChanceAmong2000Objects(benchmark::State& state)
{
    HitChanceMap f;
    size_t i = 0;
    int64_t sum = 0;
    for (auto _ : state) {
        const auto& [attacker, target] = f.pairs[i++ % f.pairs.size()];
        const kyv::AttackCheck check =
            kyv::hitChance(*attacker, *target, target->position, *f.rifle, halcyx::WideString());
        sum += check.chance;
        benchmark::DoNotOptimize(sum);
    }
    state.counters["chance"] = static_cast<double>(sum) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HitChanceAmong2000Objects);

// The baseline: one line search along the same line of fire.
void BM_OneLineSearchBaseline(benchmark::State& state)
{
    HitChanceMap f;
    size_t i = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        const auto& [attacker, target] = f.pairs[i++ % f.pairs.size()];
        const Integer3 a = quarterUnits(kyv::eyePoint(*attacker));
        const Integer3 b = quarterUnits(kyv::eyePoint(*target));
        const Integer3 low(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
        const Integer3 high(std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1, std::max(a.z, b.z) + 1);
        halcyx::LineSearch search(low, high, attacker);
        search.boxMode = 0;
        search.segment = halcyx::Segment3{a, b};
        kyv::World::current->map().runSearch(search);
        hits += search.result != nullptr ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["blocked"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OneLineSearchBaseline);

} // namespace
