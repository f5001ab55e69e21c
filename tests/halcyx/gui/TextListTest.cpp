/*
 * Checks a text list pane 50 pixels high against positions worked out by hand. The tests fill the
 * pane, scroll it by wheel or by scrollTo where that matters, then read the offset or draw into a
 * recorder and look at what it noted. A line takes 11 pixels, 10 for the font and 1 for the gap,
 * and a wheel notch moves 30, so the largest offset is 11 times the line count less 50, or 0 for
 * text that fits.
 */
#include <gtest/gtest.h>

#include "halcyx/gui/WScrollBar.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/image/ZarDrawState.h"
#include "tests/halcyx/gui/TextTestKit.h"
#include "tests/support/window/WindowTestBed.h"

using namespace halcyx;
using namespace guitest;
using windowtest::WindowTestBed;

namespace {

// Notes the ZAR opacity in force while each string is drawn.
class OpacityRecorder : public TextRecorder {
public:
    // The opacity is read before the base class call, while the pane's draw is still running; a
    // reading taken after draw returns would show the restored 255.
    DrawContext& drawString(const Point& p, Font& font, const WideString& text, const Rect* clip = nullptr) override
    {
        opacities.push_back(zarDrawState.opacity);
        return TextRecorder::drawString(p, font, text, clip);
    }
    std::vector<uint8_t> opacities;
};

class TextListTest : public ::testing::Test {
protected:
    TextListTest()
    {
        font_ = makeRef<SizedFont>();
        pane_ = new WTextList(&bed_.manager(), Rect{0, 0, 111, 50}, font_.get()); // text 100 wide
    }
    // n lines of 11 pixels each.
    void addLines(int n, int32_t mode = 1)
    {
        for (int i = 0; i < n; ++i)
            pane_->appendText(WideString("line\n"), mode);
    }

    WindowTestBed bed_;
    RefPtr<SizedFont> font_;
    WTextList* pane_;
};

} // namespace

TEST_F(TextListTest, ShortTextIsCentredAndHidesTheScrollBar)
{
    EXPECT_EQ(pane_->formattedText().wrapWidth(), 100u);
    addLines(2); // 22 of 50 pixels
    EXPECT_FALSE(pane_->scrollBar()->isVisible());
    EXPECT_EQ(pane_->largestOffset(), 0);
    TextRecorder rec;
    pane_->draw(rec);
    ASSERT_FALSE(rec.texts.empty());
    EXPECT_EQ(rec.texts[0].at.y, 14 + 1); // (50 - 22) / 2, below the line gap

    pane_->setOption(false);
    TextRecorder top;
    pane_->draw(top);
    EXPECT_EQ(top.texts[0].at.y, 1);
}

TEST_F(TextListTest, FollowsTheEndUntilScrolledUp)
{
    addLines(10); // 110 pixels: largest offset 60
    EXPECT_TRUE(pane_->scrollBar()->isVisible());
    EXPECT_EQ(pane_->scrollOffset(), 60);
    EXPECT_TRUE(pane_->atEnd());
    addLines(1);
    EXPECT_EQ(pane_->scrollOffset(), 71);

    // One notch up takes 30 from 71. The pane has then left the end, so the two lines added next
    // raise the largest offset to 93 (13 x 11 - 50) but do not move the view.
    pane_->onMouseWheel(Point{5, 5}, 1.0f, KeyModifiers{});
    EXPECT_EQ(pane_->scrollOffset(), 41);
    EXPECT_FALSE(pane_->atEnd());
    addLines(2);
    EXPECT_EQ(pane_->scrollOffset(), 41);

    pane_->onMouseWheel(Point{5, 5}, -5.0f, KeyModifiers{}); // limited to the largest offset
    EXPECT_EQ(pane_->scrollOffset(), 93);
    EXPECT_TRUE(pane_->atEnd());
    pane_->onMouseWheel(Point{5, 5}, 9.0f, KeyModifiers{});
    EXPECT_EQ(pane_->scrollOffset(), 0);

    pane_->appendText(WideString("more\n"), 0); // mode 0 shows the top
    EXPECT_EQ(pane_->scrollOffset(), 0);
    // Six lines make 66 pixels, so an offset of 16 was possible, yet the new text starts at the
    // top. The last newline opens no seventh line.
    pane_->setText(WideString("a\nb\nc\nd\ne\nf\n"));
    EXPECT_EQ(pane_->scrollOffset(), 0);
    EXPECT_EQ(pane_->formattedText().lineCount(), 6u);
}

// A played-back wheel record may hold any 32-bit number of notches: the
// offset goes to the end in the wheel's direction and never wraps round.
TEST_F(TextListTest, FarWheelTurnsScrollToTheEndInTheirDirection)
{
    addLines(10); // largest offset 60
    pane_->scrollTo(30);
    const struct {
        float delta;
        int32_t offset;
        bool atEnd;
    } steps[] = {
        {-2147483648.0f, 60, true},
        {2147483648.0f, 0, false},
        {2147483648.0f, 0, false},
        {-2147483648.0f, 60, true},
    };
    for (const auto& st : steps) {
        SCOPED_TRACE(testing::Message() << "delta " << st.delta);
        pane_->onMouseWheel(Point{5, 5}, st.delta, KeyModifiers{});
        EXPECT_EQ(pane_->scrollOffset(), st.offset);
        EXPECT_EQ(pane_->atEnd(), st.atEnd);
    }
}

TEST_F(TextListTest, OpacityAppliesOnlyWhileDrawing)
{
    addLines(1);
    // 0.5 of 255 is 127.5 and is expected as 128. Values outside 0 to 1 are limited, so 2.0 gives
    // 255 and -1.0 gives 0.
    const std::pair<float, uint8_t> cases[] = {{0.5f, 128}, {1.0f, 255}, {2.0f, 255}, {-1.0f, 0}};
    for (const auto& [opacity, expected] : cases) {
        SCOPED_TRACE(opacity);
        pane_->setOpacity(opacity);
        OpacityRecorder rec;
        pane_->draw(rec);
        ASSERT_FALSE(rec.opacities.empty());
        EXPECT_EQ(rec.opacities[0], expected);
        EXPECT_EQ(zarDrawState.opacity, 255);
    }
}

TEST_F(TextListTest, TextColourAtLineStartBecomesTheDefault)
{
    pane_->setTextColor(ColorVector(1.0f, 0.0f, 0.0f), false);
    pane_->appendText(WideString("a<Cg>b<C->c"), 1);
    TextRecorder rec;
    pane_->draw(rec);
    // The two tags split the text into three strings, so index 2 is the c after the second tag,
    // which goes back to the red set beforehand.
    ASSERT_EQ(rec.texts.size(), 3u);
    EXPECT_EQ(rec.texts[2].colour.value(), Color32::rgb(255, 0, 0).value());
}
