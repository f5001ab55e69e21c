// Recomputing an actor's effective and final attribute blocks (every change
// to a character ends in it) against copying the four blocks' bytes, the
// least any recomputation must move. Goal: a recomputation under 5 us.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "game/core/ActorAttributes.h"
#include "game/core/PerkTable.h"
#include "halcyx/string/WideString.h"

namespace {

// A levelled character with traits, perks, tags and modifiers, so that every branch of the derivation has work.
kyv::ActorAttributes makeCharacter()
{
    kyv::ActorAttributes a;
    a.initForRace(halcyx::WideString("KYV"));
    a.base.otraits.flags[kyv::OTraits::Gifted] = 1;
    a.base.otraits.flags[kyv::OTraits::NightPerson] = 1;
    a.base.otraits.flags[kyv::OTraits::DoLastStand] = 1;
    a.base.otraits.flags[kyv::OTraits::DoHthEvade] = 1;
    a.base.perks.ranks[kyv::PerkIndex::LastStand] = 1;
    a.base.perks.ranks[kyv::PerkIndex::HthEvade] = 1;
    a.base.skills.tags[kyv::Skills::SmallGuns] = 1;
    a.modifiers.stats.values[kyv::Stats::Agility] = 1;
    a.modifiers.skills.values[kyv::Skills::Sneak] = 10;
    a.recompute();
    a.addExperience(100000);
    return a;
}

void BM_ActorAttributesRecompute(benchmark::State& state)
{
    kyv::ActorAttributes a = makeCharacter();
    for (auto _ : state) {
        a.recompute();
        benchmark::DoNotOptimize(a.final.derived.values[0]);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ActorAttributesRecompute);

// Baseline: memcpy of as many bytes as the four blocks hold.
void BM_FourBlocksMemcpy(benchmark::State& state)
{
    const std::size_t bytes = sizeof(kyv::ActorAttributes);
    std::vector<unsigned char> from(bytes, 1);
    std::vector<unsigned char> to(bytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_FourBlocksMemcpy);

} // namespace
