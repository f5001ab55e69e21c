// The world view's per-frame text update over 200 units: with every unit's
// stack empty (the common case: the update skips them) against a plain loop
// over the same 200 units, and with one text over each unit, laid out above
// its head every frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "game/entity/Entity.h"
#include "game/entity/EntityTable.h"
#include "game/gui/ingame/WorldViewTexts.h"
#include "halcyx/font/Font.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/WWindow.h"
#include "tests/support/window/TestFont.h"

namespace {

using namespace halcyx;

constexpr int unitCount = 200;

// A style whose outlined console font sets every character 6 pixels wide, lines 12 high, and draws nothing.
class BenchStyle : public Style {
public:
    BenchStyle() { fonts_[ConsoleOutlineFont] = makeRef<windowtest::TestFont>("bench", 12); }
    WideString name() const override { return WideString("benchStyle"); }

protected:
    ~BenchStyle() override = default;
};

// 200 units spread over an 800 x 600 view, each with a text stack.
struct TextsFixture {
    explicit TextsFixture(bool withText)
    {
        table.makeCurrent();
        view.setStyle(style.get());
        for (int i = 0; i < unitCount; ++i) {
            kyv::Entity* unit = table.addEntity(std::make_unique<kyv::Entity>());
            unit->position = Vector3(static_cast<float>(i % 20) * 4.0f, 0.0f, static_cast<float>(i / 20) * 6.0f);
            units.push_back(unit->handle());
            if (withText)
                texts.showFloatText(unit->handle(), WideString("-12"), Color32::white, 0);
            else
                texts.textStackFor(unit->handle());
        }
    }

    kyv::EntityTable table;
    RefPtr<BenchStyle> style = makeRef<BenchStyle>();
    WWindow view{nullptr, Rect{0, 0, 800, 600}};
    kyv::WorldViewTexts texts{&view, [](const Vector3& p) {
                                  return Point{static_cast<int32_t>(p.x * 10.0f), static_cast<int32_t>(p.z * 10.0f)};
                              }};
    std::vector<kyv::EntityHandle> units;
};

// Baseline: a plain loop over the 200 units' handles.
void BM_PlainLoopOverUnits(benchmark::State& state)
{
    TextsFixture f(false);
    for (auto _ : state) {
        uint32_t sum = 0;
        for (kyv::EntityHandle unit : f.units)
            sum += unit.index();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainLoopOverUnits);

// The frame's text update with 200 empty stacks and no chat line.
void BM_TextsUpdateEmptyStacks(benchmark::State& state)
{
    TextsFixture f(false);
    int64_t frameTime = 0;
    for (auto _ : state)
        f.texts.update(++frameTime % 500);
}
BENCHMARK(BM_TextsUpdateEmptyStacks);

// The same with one text over each unit, moved along every frame.
void BM_TextsUpdateOneTextEach(benchmark::State& state)
{
    TextsFixture f(true);
    int64_t frameTime = 0;
    for (auto _ : state)
        f.texts.update(++frameTime % 500);
}
BENCHMARK(BM_TextsUpdateOneTextEach);

} // namespace
