// The trigger manager's per-tick pass over 500 triggers of 3 conditions each,
// none due, against a bare walk over 500 pointers; and reading a list of 1,000
// triggers against inflating the same bytes from zlib.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/entity/stream/EntityStream.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/memory/RefCount.h"
#include "game/script/ActionDisplayWorldText.h"
#include "game/script/ActionEndMission.h"
#include "game/script/ActionWait.h"
#include "game/script/TriggerCondition.h"
#include "game/script/TriggerFieldKind.h"
#include "game/script/TriggerManager.h"
#include "game/script/TriggerWorld.h"

namespace {

using halcyx::WideString;
using kyv::Trigger;
using kyv::TriggerManager;

// Two pairs of benchmarks, each setting trigger code beside a plain cost of similar shape. In the
// first, a stub world with a fixed clock owns a manager filled by polledTrigger, and update runs
// over it with nothing to do. In the second, storedList writes a list once into memory, and both
// the reading benchmark and the zlib one work on those same bytes. Setup stays outside the timed
// loops, and rates are given per trigger or per uncompressed byte so that each pair compares
// directly.
constexpr int32_t kPolledTriggers = 500;
constexpr int32_t kConditionsPerTrigger = 3;
constexpr int32_t kStoredTriggers = 1000;

// A minimal world holding the manager under test. It makes itself the current trigger world on
// construction, so it is created before any trigger is added. The clock stands still at 10
// seconds, which keeps a trigger's due state the same in every iteration.
class BenchTriggerWorld : public kyv::TriggerWorld {
public:
    BenchTriggerWorld() { makeCurrentTriggerWorld(); }
    float triggerGameSeconds() const override { return 10.0f; }
    bool isMultiplayerSession() const override { return false; }
    TriggerManager& triggerManager() override { return manager; }
    void switchExitGridsOn() override {}
    TriggerManager manager;
};

// A condition whose answer is just its flag, so evaluating it costs next to nothing. Its two
// described fields, a flag and a text, give the stored list something to carry for each condition.
class BenchCondition : public kyv::TriggerCondition {
public:
    void describeProperties(kyv::EntityStream& s) override
    {
        s.boolProperty("holds", holds, false, kyv::TriggerFieldKind::Boolean, kyv::TriggerFieldKind::Shown);
        s.textProperty("Variable", variable, "", kyv::TriggerFieldKind::Shown);
    }
    WideString getName() const override { return WideString("Bench Condition"); }
    std::unique_ptr<kyv::TriggerProperty> newInstance() const override { return std::make_unique<BenchCondition>(); }
    bool evaluate() override { return holds; }
    bool holds = false;
    WideString variable;
};

void registerBenchCondition()
{
    // The static's initialiser runs on the first call only, so repeated calls register one
    // prototype. storedList calls this before it writes, and the reading benchmark fetches those
    // bytes first, so the prototype is in place by the time of the read.
    static const bool registered = [] {
        kyv::TriggerProperty::registerPrototype(std::make_unique<BenchCondition>());
        return true;
    }();
    (void)registered;
}

// A trigger due only far in the future: the pass looks at it and goes on.
std::unique_ptr<Trigger> polledTrigger(int32_t number)
{
    auto trigger = std::make_unique<Trigger>();
    trigger->setName(WideString("trigger ") + WideString(std::to_string(number).c_str()));
    // Far beyond the world's fixed clock of 10, so the trigger does not fall due however many
    // iterations run.
    trigger->setNextCheck(1.0e9f);
    for (int32_t c = 0; c < kConditionsPerTrigger; ++c)
        trigger->addProperty(std::make_unique<BenchCondition>());
    auto wait = std::make_unique<kyv::ActionWait>();
    wait->setDuration(5);
    trigger->addProperty(std::move(wait));
    // Called once the three conditions and the wait are all added, so that the mask is worked out
    // from the complete trigger.
    trigger->computeEventMask();
    return trigger;
}

void BM_TriggerUpdateNothingDue(benchmark::State& state)
{
    BenchTriggerWorld world;
    for (int32_t i = 0; i < kPolledTriggers; ++i)
        world.manager.add(polledTrigger(i));
    for (auto _ : state) {
        world.manager.update();
        // Makes the compiler treat memory as changed, so it can't carry values over from one pass
        // to the next or drop the stores.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPolledTriggers);
}
BENCHMARK(BM_TriggerUpdateNothingDue);

// The baseline: a walk over as many heap records, reading one float and one mask of each.
void BM_TriggerUpdateBaselinePointerWalk(benchmark::State& state)
{
    // Each record is its own heap allocation, so the walk follows a pointer per step as a pass
    // over separately allocated triggers does. With mask 1 the first test passes, and 1.0e9 < 10
    // then fails, so both fields are read and due stays 0.
    struct Record {
        float nextCheck = 1.0e9f;
        uint32_t mask = 1;
    };
    std::vector<std::unique_ptr<Record>> records;
    for (int32_t i = 0; i < kPolledTriggers; ++i)
        records.push_back(std::make_unique<Record>());
    const float now = 10.0f;
    for (auto _ : state) {
        int32_t due = 0;
        for (const std::unique_ptr<Record>& record : records)
            if ((record->mask & 1u) != 0 && record->nextCheck < now)
                ++due;
        benchmark::DoNotOptimize(due);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPolledTriggers);
}
BENCHMARK(BM_TriggerUpdateBaselinePointerWalk);

// A stored list of 1,000 triggers: a wait, a text and an end per trigger, two conditions.
const std::string& storedList()
{
    // Built on the first call and kept for the process, so both list benchmarks measure identical
    // bytes and neither times the building.
    static const std::string bytes = [] {
        registerBenchCondition();
        TriggerManager manager;
        for (int32_t i = 0; i < kStoredTriggers; ++i) {
            auto trigger = std::make_unique<Trigger>();
            trigger->setName(WideString("stored ") + WideString(std::to_string(i).c_str()));
            trigger->setInterval(2.0f);
            auto wait = std::make_unique<kyv::ActionWait>();
            // Durations cycle through 0 to 6 (trigger 8 gets 1), so neighbouring records differ.
            wait->setDuration(i % 7);
            wait->setBlocking(true);
            trigger->addProperty(std::move(wait));
            auto text = std::make_unique<kyv::ActionDisplayWorldText>();
            text->setTextLabel(WideString("mission_text_") + WideString(std::to_string(i).c_str()));
            trigger->addProperty(std::move(text));
            auto end = std::make_unique<kyv::ActionEndMission>();
            end->setExitTo(WideString("Win Screen"));
            trigger->addProperty(std::move(end));
            for (int32_t c = 0; c < 2; ++c) {
                auto condition = std::make_unique<BenchCondition>();
                // The first condition holds and the second does not, so both values of the flag
                // are stored.
                condition->holds = c == 0;
                condition->variable = WideString("var_") + WideString(std::to_string(i).c_str());
                trigger->addProperty(std::move(condition));
            }
            manager.add(std::move(trigger));
        }
        auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
        {
            // The inner block ends the stream before the file's text is taken, so nothing is left
            // pending in it when the bytes are copied.
            halcyx::BOStream out(file.get(), true);
            manager.write(out);
        }
        // Copied with an explicit length because the stored form may contain zero bytes, which
        // would cut a plain C string short.
        return std::string(file->text().chars(), file->text().length());
    }();
    return bytes;
}

void BM_TriggerListRead(benchmark::State& state)
{
    const std::string& bytes = storedList();
    auto file = halcyx::makeRef<halcyx::StringFile>(
        halcyx::String::fromBytes(bytes.data(), static_cast<uint32_t>(bytes.size())));
    // One manager takes every read, so from the second iteration on it already holds the list of
    // the read before.
    TriggerManager manager;
    for (auto _ : state) {
        halcyx::BIStream in(file.get(), true);
        // All passes share one file, so each new stream is put at byte 0 and does not depend on
        // where the last pass stopped.
        in.seek(0);
        if (!manager.read(in))
            state.SkipWithError("the stored list did not read");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
    state.counters["triggers"] = static_cast<double>(manager.triggerList().size());
}
BENCHMARK(BM_TriggerListRead)->Unit(benchmark::kMicrosecond);

void BM_TriggerListInflateBaseline(benchmark::State& state)
{
    const std::string& bytes = storedList();
    // compressBound gives the worst-case size, so even data that doesn't shrink fits.
    // compressedSize goes into compress2 as the room available and comes out as the length used,
    // and it is that length, not the buffer's, that uncompress is given.
    std::string compressed(compressBound(static_cast<uLong>(bytes.size())), '\0');
    uLongf compressedSize = static_cast<uLongf>(compressed.size());
    compress2(reinterpret_cast<Bytef*>(compressed.data()), &compressedSize,
              reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()), Z_DEFAULT_COMPRESSION);
    std::string inflated(bytes.size(), '\0');
    for (auto _ : state) {
        // uncompress overwrites size with the count it produced, so it is set back to the full
        // capacity before each call.
        uLongf size = static_cast<uLongf>(inflated.size());
        if (uncompress(reinterpret_cast<Bytef*>(inflated.data()), &size,
                       reinterpret_cast<const Bytef*>(compressed.data()), compressedSize) != Z_OK)
            state.SkipWithError("inflate failed");
        benchmark::DoNotOptimize(inflated.data());
    }
    // Counts the inflated bytes, not the compressed ones, to match the rate of the list reading.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_TriggerListInflateBaseline)->Unit(benchmark::kMicrosecond);

} // namespace
