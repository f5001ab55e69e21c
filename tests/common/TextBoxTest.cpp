// The scrolling line box: following the end, keeping a scrolled-up view, the
// scroll bar's visibility, and drawing only the lines in view.
#include "common/WTextBox.h"
#include "halcyx/gui/WScrollBar.h"
#include "halcyx/gui/WScroller.h"
#include "tests/common/ThemedControlsKit.h"

namespace themedtest {
namespace {

// Writes down each string drawn with its position and clip; draws nothing.
class StringLog : public DrawContext {
public:
    struct Call {
        Point at;
        std::string text;
        Rect clip;
    };
    StringLog() : DrawContext(nullptr, Region(), Point{0, 0}) {}
    DrawContext& drawString(const Point& p, Font&, const WideString& text, const Rect* clip) override
    {
        calls.push_back(Call{p, narrow(text), clip ? *clip : Rect{}});
        return *this;
    }
    DrawContext& rect(const Rect&, const Color32&, bool, const Rect*) override { return *this; }
    DrawContext& line(const Point&, const Point&, const Color32&, const Rect*) override { return *this; }
    std::vector<Call> calls;
};

class TextBoxTest : public ThemedFixture {
protected:
    // The console test font is 10 high: lines of 13 pixels, 13 n + 6 pixels of range for n lines.
    static constexpr int32_t kLine = 13;
    static constexpr int32_t kHeight = 60;

    WTextBox* box(int32_t lines)
    {
        auto* b = new WTextBox(screen, Rect{100, 100, 300, 100 + kHeight});
        for (int32_t i = 0; i < lines; ++i)
            b->addLine(WideString::fromUtf8(("line " + std::to_string(i)).c_str()));
        return b;
    }
    static WScroller& scroller(WTextBox* b) { return *b->scrollBar()->scroller(); }
};

TEST_F(TextBoxTest, FollowsTheEndAndShowsTheBarOnlyWhenTheLinesDoNotFit)
{
    WTextBox* b = box(0);
    EXPECT_EQ(b->lineHeight(), kLine);
    EXPECT_FALSE(b->scrollBar()->isVisible());
    EXPECT_EQ(b->scrollBar()->rect(), (Rect{200 - 16, 2, 200 - 2, kHeight - 2}));

    // Four lines take 58 of 60 pixels: no bar, no scrolling.
    for (int32_t i = 0; i < 4; ++i)
        b->addLine(WideString("x"));
    EXPECT_FALSE(b->scrollBar()->isVisible());
    EXPECT_EQ(scroller(b).position(), 0);

    // From the fifth line on the view follows the end: range end less one page.
    b->addLine(WideString("x"));
    EXPECT_TRUE(b->scrollBar()->isVisible());
    EXPECT_EQ(scroller(b).maximum(), 5 * kLine + 6);
    EXPECT_EQ(scroller(b).position(), 5 * kLine + 6 - kHeight);
    b->addLine(WideString("x"));
    EXPECT_EQ(scroller(b).position(), 6 * kLine + 6 - kHeight);
}

TEST_F(TextBoxTest, AScrolledUpViewStaysWhereItIs)
{
    WTextBox* b = box(8);
    scroller(b).setPosition(kLine);
    b->addLine(WideString("new"));
    EXPECT_EQ(scroller(b).position(), kLine);
    EXPECT_EQ(scroller(b).maximum(), 9 * kLine + 6);
    EXPECT_EQ(b->lines().back(), WideString("new"));

    // Back at the end, it follows again.
    scroller(b).setPosition(scroller(b).maximum());
    b->addLine(WideString("newer"));
    EXPECT_EQ(scroller(b).position(), 10 * kLine + 6 - kHeight);
}

TEST_F(TextBoxTest, DrawsOnlyTheLinesInViewClippedToTheTextArea)
{
    WTextBox* b = box(10);
    scroller(b).setPosition(20);
    StringLog log;
    b->draw(log);
    // The first line drawn is 20 / 13 = 1; line 6 would start below the box.
    ASSERT_EQ(log.calls.size(), 5u);
    EXPECT_EQ(log.calls.front().text, "line 1");
    EXPECT_EQ(log.calls.back().text, "line 5");
    EXPECT_EQ(log.calls.front().at, (Point{10, kLine - 20 + 5}));
    // A line cut by the top starts its clip 2 pixels inside; clips end at the scroll bar.
    EXPECT_EQ(log.calls.front().clip, (Rect{10, 2, 200 - 16, 2 * kLine - 20 + 5}));
    EXPECT_EQ(log.calls.back().clip, (Rect{10, 5 * kLine - 20 + 5, 200 - 16, kHeight - 2}));
}

} // namespace
} // namespace themedtest
