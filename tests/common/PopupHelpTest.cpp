// The tool tip: help-table look-up, size from the laid-out text, placement
// beside the mouse and inside the root, hiding, drawing, and the window
// manager showing it after the mouse rests.
#include <memory>
#include <string>

#include "common/WPopupHelp.h"
#include "halcyx/gui/WTextList.h"
#include "tests/common/ThemedBoxesKit.h"

namespace {

using namespace boxestest;
using kyv::WPopupHelp;

constexpr int32_t kLine = 18; // line height of the test font with the line gap

// The tests share one tip, which the window manager owns and the fixture only points to. A test
// puts it in place with showAt and then reads its rectangle, its text list or its draw calls.
class PopupHelp : public BoxesFixture {
protected:
    PopupHelp()
    {
        auto owned = std::make_unique<WPopupHelp>(style.get());
        // The plain pointer has to be taken before the move, which leaves owned empty.
        tip = owned.get();
        bed.manager().setToolTipWindow(std::move(owned));
    }
    // What the window manager does when the mouse has rested at a point.
    void showAt(Point mouse, const std::string& text)
    {
        // Loops call this repeatedly with the same tip, so it is added to the manager only while
        // it has no parent.
        if (!tip->parent())
            bed.manager().addChild(tip);
        // The tip takes the mouse point from its own position, so moveTo must come before setText,
        // which then places it: (100, 100) becomes (100, 132). Moving it back first also keeps
        // that offset from adding up over repeated calls.
        tip->moveTo(mouse);
        tip->setText(WideString::fromUtf8(text.c_str()));
    }
    // Text of n lines.
    static std::string lines(int32_t n)
    {
        std::string text;
        // The break goes before each line but the first, so n lines hold n - 1 breaks and n = 0
        // gives an empty text.
        for (int32_t i = 0; i < n; ++i)
            text += i ? "\nline" : "line";
        return text;
    }
    std::string firstLine() const
    {
        const auto& laid = tip->textList()->formattedText().lines();
        return laid.empty() ? std::string() : narrow(laid.front().text);
    }

    WPopupHelp* tip = nullptr;
};

TEST_F(PopupHelp, StartsHiddenWithoutParentAndTransparentToTheMouse)
{
    EXPECT_FALSE(tip->isVisible());
    EXPECT_EQ(nullptr, tip->parent());
    EXPECT_TRUE(tip->isMouseTransparent());
    EXPECT_EQ((Rect{6, 2, 300, 10}), tip->textList()->rect());
}

TEST_F(PopupHelp, ShowsTheHelpTextOfAKeyAndAnyOtherTextAsItIs)
{
    struct Case {
        const char* text;
        const char* shown;
    };
    for (const Case& c : {Case{"tip_save", "Saves the game"}, Case{"Plain words", "Plain words"}}) {
        SCOPED_TRACE(c.text);
        showAt(Point{100, 100}, c.text);
        EXPECT_TRUE(tip->isVisible());
        EXPECT_EQ(std::string("<Jc>") + c.shown, firstLine());
        // Centred in 300 pixels: the text's left edge stands 3 pixels inside the box.
        const int32_t textWidth = 6 * static_cast<int32_t>(std::string(c.shown).size());
        const int32_t left = (300 - textWidth) / 2;
        EXPECT_EQ((Point{textWidth + 6, kLine + 4}), (Point{tip->width(), tip->height()}));
        // The list keeps its 300 pixels and is shifted left instead of being narrowed. For "Plain
        // words" the text is 66 wide and left is 117, so the list runs from -114 to 186 in a box
        // of 72 by 22.
        EXPECT_EQ((Rect{3 - left, 2, 3 - left + 300, 2 + kLine}), tip->textList()->rect());
        EXPECT_EQ((Point{100, 132}), tip->topLeft());
    }
}

TEST_F(PopupHelp, TallTextIsCutTo450Pixels)
{
    showAt(Point{10, 10}, lines(30)); // 540 pixels of text
    // Only the window is cut, to 450 pixels of list plus 4 around it; the 30 lines stay laid out.
    EXPECT_EQ(454, tip->height());
    EXPECT_EQ(450, tip->textList()->height());
    EXPECT_EQ(30u, tip->textList()->formattedText().lineCount());
}

TEST_F(PopupHelp, StaysBesideTheMouseAndInsideTheRoot)
{
    struct Case {
        const char* name;
        Point mouse;
        int32_t lineCount;
        Rect expected;
    };
    const int32_t w = 4 * 6 + 6; // "line"
    // Two lines make the tip 40 high. At mouse y 590 it would start at 622, so it stands from 550
    // to 590 instead. With 30 lines at y 300 the same move would give 300 - 454 = -154, which is
    // held at 0.
    const Case cases[] = {
        {"room below", {100, 100}, 2, {100, 132, 100 + w, 172}},
        // No room below: bottom edge at the mouse, 20 pixels to its right.
        {"bottom edge", {100, 590}, 2, {120, 550, 120 + w, 590}},
        {"right edge", {799, 100}, 2, {800 - w, 132, 800, 172}},
        {"bottom right corner", {799, 590}, 2, {800 - w, 550, 800, 590}},
        {"room neither below nor above", {100, 300}, 30, {120, 0, 120 + w, 454}},
        {"left of the screen", {-50, 100}, 1, {0, 132, w, 154}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showAt(c.mouse, lines(c.lineCount));
        EXPECT_EQ(c.expected, tip->rect());
        // Emptying the text hides the tip, so the next case starts from a hidden one even when its
        // text is the same.
        tip->setText(WideString());
    }
}

TEST_F(PopupHelp, EmptyTextHidesWithoutResizing)
{
    showAt(Point{100, 100}, "Plain words");
    const Rect shown = tip->rect();
    tip->setText(WideString());
    EXPECT_FALSE(tip->isVisible());
    EXPECT_EQ(shown, tip->rect());
}

TEST_F(PopupHelp, DrawsAHalfTransparentGroundAndAGreenFrame)
{
    showAt(Point{100, 100}, "Plain words");
    RectLog log;
    tip->draw(log);
    ASSERT_EQ(2u, log.calls.size());
    const Rect whole{0, 0, tip->width(), tip->height()};
    EXPECT_EQ(whole, log.calls[0].rect);
    EXPECT_EQ(Color32::rgb(0, 0, 0, 150), log.calls[0].colour);
    EXPECT_TRUE(log.calls[0].filled);
    EXPECT_EQ(whole, log.calls[1].rect);
    EXPECT_EQ(Color32::rgb(102, 204, 51, 200), log.calls[1].colour); // (0.4, 0.8, 0.2)
    EXPECT_FALSE(log.calls[1].filled);
}

TEST_F(PopupHelp, TheWindowManagerShowsItWhenTheMouseRests)
{
    auto* target = new WWindow(&bed.manager(), Rect{50, 50, 400, 400});
    target->setToolTip(WideString("tip_save"));
    bed.input().move(Point{100, 100});
    bed.frames(3);
    bed.clock().advance(600);
    bed.frames(2);
    EXPECT_EQ(&bed.manager(), tip->parent());
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ("<Jc>Saves the game", firstLine());
    EXPECT_EQ((Point{100, 132}), tip->topLeft());
    EXPECT_EQ(target, bed.manager().hoverChild()); // the tip never takes the hover

    // The new point is still inside the target, so it is the movement itself that takes the tip
    // down, not leaving the window.
    bed.input().move(Point{120, 100});
    bed.frames(2);
    EXPECT_EQ(nullptr, tip->parent());
    EXPECT_FALSE(tip->isVisible());
}

} // namespace
