// The property bar's build of 150 rows against a baseline in the same run:
// - WToolBar::setParams of 150 records (a titled group every ten rows, the
//   rows numbers, texts and check boxes), the old rows closed each time;
// - creating the same widgets alone (the group frames, a label and a control
//   per row) in a plain window, and deleting them again.
// Goal: the bar's build within 3 times the bare widgets (about 5 ms), so the
// row bookkeeping, the stacking and the group sizing stay cheap.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "editor/toolbar/WToolBar.h"
#include "halcyx/gui/WCheckBox.h"
#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WFloatBox.h"
#include "halcyx/gui/WFrameWindow.h"
#include "halcyx/gui/WIntBox.h"
#include "halcyx/gui/WPopupFrame.h"
#include "halcyx/gui/WText.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/WWindow.h"
#include "tests/support/window/TestFont.h"

namespace {

using namespace halcyx;

constexpr int32_t kBarRows = 150;
constexpr int32_t kRowsPerGroup = 10;

class ToolBarBenchStyle : public Style {
public:
    ToolBarBenchStyle()
    {
        fonts_[ConsoleFont] = makeRef<windowtest::TestFont>("bench", 12);
        fonts_[NormalFont] = makeRef<windowtest::TestFont>("bench", 12);
    }
    WideString name() const override { return WideString("toolBarBenchStyle"); }

protected:
    ~ToolBarBenchStyle() override = default;
};

// The kind of row i: a group header every ten rows, else integer, real, text or check box in turn.
int32_t kindOfRow(int32_t i)
{
    static const int32_t kinds[] = {4, 3, 5, 2};
    return i % kRowsPerGroup == 0 ? 1 : kinds[i % 4];
}

std::vector<kyv::ToolBarParam> benchRows()
{
    std::vector<kyv::ToolBarParam> rows(kBarRows);
    for (int32_t i = 0; i < kBarRows; ++i)
        rows[static_cast<size_t>(i)].setHeader(kindOfRow(i), WideString("Property"), WideString());
    return rows;
}

struct ToolBarFixture {
    ToolBarFixture() { root.setStyle(style.get()); }
    RefPtr<ToolBarBenchStyle> style = makeRef<ToolBarBenchStyle>();
    WWindow root{nullptr, Rect{0, 0, 400, 600}};
};

void BM_ToolBarBuild150Rows(benchmark::State& state)
{
    ToolBarFixture f;
    const std::vector<kyv::ToolBarParam> rows = benchRows();
    auto* bar = new kyv::WToolBar(&f.root, Rect{0, 0, 300, 600}, EventCallback(), false);
    for (auto _ : state)
        bar->setParams(rows, false);
    state.counters["rows"] = static_cast<double>(bar->rowCount());
    delete bar;
}
BENCHMARK(BM_ToolBarBuild150Rows)->Unit(benchmark::kMicrosecond);

// Baseline: the same group frames, labels and controls made in a plain window and deleted.
void BM_ToolBarBareWidgets150(benchmark::State& state)
{
    ToolBarFixture f;
    for (auto _ : state) {
        auto* holder = new WWindow(&f.root, Rect{0, 0, 300, 600});
        WWindow* area = nullptr;
        int32_t y = 0;
        for (int32_t i = 0; i < kBarRows; ++i) {
            const int32_t kind = kindOfRow(i);
            if (kind == 1) {
                auto* group = new WPopupFrame(holder, Rect{0, 0, 300, 22}, WideString("Property"), false);
                area = group->innerFrame();
                y = 3;
                continue;
            }
            new WText(area, Rect{4, y, 117, y + 14}, WideString("Property:"), 0);
            const Rect at{120, y, 200, y + 14};
            if (kind == 4)
                new WIntBox(area, at, 0, EventCallback());
            else if (kind == 3)
                new WFloatBox(area, at, 0.0f, EventCallback());
            else if (kind == 5)
                new WEditBox(area, at, WideString(), EventCallback());
            else
                new WCheckBox(area, Rect{120, y, 150, y + 14}, EventCallback(), WideString(), false);
            y += 16;
        }
        delete holder;
    }
}
BENCHMARK(BM_ToolBarBareWidgets150)->Unit(benchmark::kMicrosecond);

} // namespace
