// A wheel turned by part of a notch (a touchpad's fine steps) scrolls a text
// pane as the list box does: the new offset is worked out whole and then cut
// toward zero, not the step cut before it is taken off.
#include <gtest/gtest.h>

#include "halcyx/gui/WTextList.h"
#include "tests/halcyx/gui/TextTestKit.h"
#include "tests/support/window/WindowTestBed.h"

using namespace halcyx;

namespace {

TEST(TextListWheel, APartNotchCutsTheNewOffsetTowardZero)
{
    windowtest::WindowTestBed bed;
    RefPtr<guitest::SizedFont> font = makeRef<guitest::SizedFont>();
    auto* pane = new WTextList(&bed.manager(), Rect{0, 0, 111, 50}, font.get());
    for (int i = 0; i < 20; ++i)
        pane->appendText(WideString("line\n"), 1); // 220 pixels: largest offset 170
    pane->scrollTo(60);
    const struct {
        float delta;
        int32_t offset;
    } steps[] = {
        {0.05f, 58},  // 60 - 1.5
        {1.05f, 26},  // 58 - 31.5
        {-0.05f, 27}, // 26 + 1.5
        {-1.0f, 57},
    };
    for (const auto& st : steps) {
        SCOPED_TRACE(testing::Message() << "delta " << st.delta);
        bed.input().wheel(Point{20, 20}, st.delta);
        bed.play();
        EXPECT_EQ(pane->scrollOffset(), st.offset);
    }
}

} // namespace
