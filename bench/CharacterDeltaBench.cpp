// Replaying a 200-record character delta onto a new character (what every
// peer does for each character it receives) against memcpy of the four
// attribute blocks once for every recomputation the replay makes at least
// (one per record). Goal: a replay under 2 ms.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "game/core/ActorAttributes.h"
#include "game/core/AttributeChanges.h"
#include "game/core/CharacterProfile.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/string/WideString.h"

namespace {

constexpr int kDeltaRecords = 200;

int32_t quietDeltaWarning(const char*)
{
    return 0;
}

// A character made, then levelled by alternating experience and skill-point records.
kyv::AttributeChanges makeDelta()
{
    halcyx::warningChannel.setHandler(quietDeltaWarning);
    kyv::ActorAttributes actor;
    kyv::AttributeChanges changes;
    changes.setRace(actor, halcyx::WideString("KYV"), false);
    changes.setName(actor, halcyx::WideString("Bench"), false);
    for (int i = 2; i < kDeltaRecords; ++i) {
        if (i % 2 == 0)
            changes.apply(actor, kyv::experienceLow, 0, 1500, false);
        else
            changes.apply(actor, kyv::skillPointsChange, i % kyv::Skills::Count, 1, false);
    }
    return changes;
}

void BM_CharacterDeltaReplay(benchmark::State& state)
{
    kyv::AttributeChanges changes = makeDelta();
    if (changes.records().size() != kDeltaRecords)
        state.SkipWithError("the delta is not complete");
    for (auto _ : state) {
        kyv::ActorAttributes actor;
        kyv::CharacterProfile profile;
        const bool replayed = changes.replay(&profile, actor, false);
        benchmark::DoNotOptimize(replayed);
        benchmark::DoNotOptimize(actor.final.derived.values[0]);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CharacterDeltaReplay)->Unit(benchmark::kMicrosecond);

// Baseline: the four blocks' bytes copied once per record.
void BM_CharacterDeltaBlocksMemcpy(benchmark::State& state)
{
    const std::size_t bytes = sizeof(kyv::ActorAttributes);
    std::vector<unsigned char> from(bytes, 1);
    std::vector<unsigned char> to(bytes, 0);
    for (auto _ : state) {
        for (int i = 0; i < kDeltaRecords; ++i) {
            std::memcpy(to.data(), from.data(), bytes);
            benchmark::DoNotOptimize(to.data());
            benchmark::ClobberMemory();
        }
    }
}
BENCHMARK(BM_CharacterDeltaBlocksMemcpy)->Unit(benchmark::kMicrosecond);

} // namespace
