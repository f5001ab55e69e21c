// The pop-up line: layout around its point, the delayed hide, the fade and
// the mouse passing through it.
#include <gtest/gtest.h>

#include <string>

#include "game/gui/ingame/WPopupLine.h"
#include "halcyx/gui/WTextList.h"
#include "tests/game/gui/ingame/TextViewKit.h"
#include "tests/support/window/ProbeWindow.h"
#include "tests/support/window/WindowLifeline.h"

namespace kyv {
namespace {

using namespace halcyx;
using textviewkit::TextViewBed;

// Gives the markup along with the text, so the callers can check the alignment and colour tags
// too. A list without lines gives an empty string, since front() on an empty vector is undefined.
std::string firstLineOf(const WTextList* list)
{
    const auto& lines = list->formattedText().lines();
    return lines.empty() ? std::string() : lines.front().text.toUtf8();
}

TEST(PopupLine, ShrinksToItsTextCentredOnThePointOrFromIt)
{
    // The rectangles are left, top, right, bottom. For the centred case the left edge is 400 - 60
    // / 2 = 370; the line is 2 pixels wider and 1 taller than the text, which gives 432 and 317.
    // The text list sits one pixel right of and below the shadow. The last case shows that a line
    // is not pushed back into the view: 0 - 30 stays -30.
    struct Case {
        bool centred;
        Point point;
        Rect line;        // the line's rectangle in the view
        Point shadowAt;   // the shadow list's place in the line
        Point textAt;     // the text list's place in the line
        const char* head; // how both lists' texts start
    };
    // Ten characters of 6 pixels: a 60-pixel text, 16 pixels high.
    const Case cases[] = {
        {true, {400, 300}, {370, 300, 432, 317}, {-120, 0}, {-119, 1}, "<Jc>"},
        {false, {40, 50}, {40, 50, 102, 67}, {0, 0}, {1, 1}, "<Jl>"},
        {true, {0, 580}, {-30, 580, 32, 597}, {-120, 0}, {-119, 1}, "<Jc>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.centred ? "centred" : "left-aligned");
        TextViewBed t;
        auto* line = new WPopupLine(t.view);
        EXPECT_FALSE(line->isVisible()) << "a new line is hidden";
        EXPECT_TRUE(line->isMouseTransparent());

        line->setText(WideString("0123456789"), c.point, Color32::rgb(130, 190, 70), c.centred);
        EXPECT_TRUE(line->isVisible());
        EXPECT_EQ(line->rect(), c.line);
        // The lists are wider than the line, so a centred text needs its list shifted left. The
        // expected -120 fits a list 300 wide: (300 - 60) / 2 pixels are blank before the text.
        EXPECT_EQ(line->shadowList()->topLeft(), c.shadowAt);
        EXPECT_EQ(line->textList()->topLeft(), c.textAt);
        EXPECT_EQ(line->shadowList()->width(), WPopupLine::ListWidth);
        EXPECT_EQ(firstLineOf(line->shadowList()), std::string(c.head) + "<col:0>0123456789");
        // Alpha 255, red 130, green 190 and blue 70 make 0xFF82BE46, which is -8208826 as a signed
        // 32-bit number.
        EXPECT_EQ(firstLineOf(line->textList()), std::string(c.head) + "<col:-8208826>0123456789")
            << "the colour's bytes blue, green, red, alpha read as one number";
        EXPECT_EQ(line->plainText(), WideString("0123456789"));
    }
}

TEST(PopupLine, MoveToLaysTheTextOutLeftAlignedAndPlaceAtKeepsTheLayout)
{
    TextViewBed t;
    auto* line = new WPopupLine(t.view);
    line->setText(WideString("abcde"), Point{400, 300}, Color32::white, true);
    line->placeAt(Point{10, 20});
    // Five characters are 30 pixels, so the line is 32 by 17 with its corner on the point itself,
    // not centred on it.
    EXPECT_EQ(line->rect(), (Rect{10, 20, 42, 37}));
    EXPECT_EQ(line->shadowList()->topLeft(), (Point{-135, 0})) << "placeAt moves the line only";

    // Hidden first, so that the visibility check below proves that moveTo shows the line again.
    line->hide();
    line->moveTo(Point{10, 20});
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->shadowList()->topLeft(), (Point{0, 0}));
    EXPECT_EQ(line->textList()->topLeft(), (Point{1, 1}));

    // An empty text: no line measured, the line keeps a sane size.
    line->setText(WideString(), Point{400, 300}, Color32::white, true);
    // Only the sign is checked here; the exact size of an empty line is left open.
    EXPECT_GE(line->width(), 0);
    EXPECT_GE(line->height(), 0);
}

TEST(PopupLine, OnlyTheFirstOfRepeatedHidesCountsAndANewTextCancelsIt)
{
    TextViewBed t;
    auto* line = new WPopupLine(t.view);
    line->setText(WideString("name"), Point{100, 100}, Color32::white, false);

    // Asked every frame: hidden 100 ms after the first call, not after the last.
    const uint64_t start = t.bed.clock().now();
    // Zero means "not hidden yet" and also ends the loop. If each call restarted the delay, the
    // line would outlast all 40 frames and the value would stay zero.
    uint64_t hiddenAt = 0;
    for (int32_t frame = 0; frame < 40 && hiddenAt == 0; ++frame) {
        line->hideAfter(100);
        t.bed.frames(1);
        if (!line->isVisible())
            hiddenAt = t.bed.clock().now();
    }
    ASSERT_NE(hiddenAt, 0u);
    EXPECT_GE(hiddenAt - start, 100u);
    // The hide is noticed only after a whole frame, so the upper bound leaves 20 ms of slack.
    EXPECT_LE(hiddenAt - start, 120u);
    EXPECT_FALSE(line->isHidePending());

    // Setting the text again keeps the line shown.
    line->setText(WideString("name"), Point{100, 100}, Color32::white, false);
    line->hideAfter(50);
    t.bed.frames(3);
    line->setText(WideString("other"), Point{100, 100}, Color32::white, false);
    EXPECT_FALSE(line->isHidePending());
    // Frames in which the cancelled hide could still strike if the new text had left it running.
    t.bed.frames(10);
    EXPECT_TRUE(line->isVisible());

    // No delay: hidden at once.
    line->hideAfter(0);
    // Checked without running a frame, so the hide has to happen inside the call.
    EXPECT_FALSE(line->isVisible());
}

TEST(PopupLine, FadesInTwoStepsAndClosesAtTheThirdEvenWhenItsTextChanges)
{
    TextViewBed t;
    auto* line = new WPopupLine(t.view);
    // Tells whether the window still exists without touching the line, which is gone once the fade
    // ends.
    const windowtest::WindowLifeline alive(line);
    line->setText(WideString("hit"), Point{100, 100}, Color32::white, true);
    line->fadeOut();
    // fadeOut only starts the fade; the opacity drops in later frames.
    EXPECT_EQ(line->opacity(), 1.0f);

    std::vector<float> seen;
    for (int32_t frame = 0; frame < 40 && alive.alive(); ++frame) {
        t.bed.frames(1);
        // The line may have closed during the frame just run, and reading its opacity then would
        // use a dead pointer.
        if (!alive.alive())
            break;
        // Only changes are recorded, so the result does not depend on how many frames a step
        // lasts. A fade restarted by the new text would show up as a second 1.0.
        if (seen.empty() || seen.back() != line->opacity())
            seen.push_back(line->opacity());
        if (frame == 2) // a text set while fading: the fade goes on
            line->setText(WideString("again"), Point{100, 100}, Color32::white, true);
    }
    EXPECT_FALSE(alive.alive()) << "the line closed itself";
    EXPECT_EQ(seen, (std::vector<float>{1.0f, 0.5f, 0.0f}));
}

TEST(PopupLine, TheMousePassesThroughToTheWindowBelow)
{
    TextViewBed t;
    auto* unit = new windowtest::ProbeWindow(t.view, Rect{80, 80, 200, 200}, "unit", &t.bed.journal);
    auto* line = new WPopupLine(t.view);
    line->setText(WideString("a name over the unit"), Point{100, 100}, Color32::white, false);
    // Makes sure the click point really lies on the line: 20 characters make it 122 pixels wide,
    // from 100 to 222. The point is inside the unit's rectangle as well, so only the line's
    // transparency decides who gets the click.
    ASSERT_TRUE(line->rect().contains(Point{110, 105}));

    t.bed.input().move(Point{110, 105}).click(Point{110, 105});
    t.bed.play(2);
    EXPECT_EQ(t.view->hoverChild(), unit);
    EXPECT_FALSE(t.bed.journal.startingWith("press unit").empty()) << "the unit under the line is clicked";
}

} // namespace
} // namespace kyv
