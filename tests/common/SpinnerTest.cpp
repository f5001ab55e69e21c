// The digit spinners: formatting, rolling, clearing and drawing from the strip.
#include "common/WKYVSpinner.h"
#include "common/WKYVSpinnerLarge.h"
#include "common/WKYVSpinnerSmall.h"
#include "halcyx/image/Palette.h"
#include "tests/common/ThemedControlsKit.h"

namespace themedtest {
namespace {

// The spinner adds 2 pixels to each cell, so three digits of this strip are 3 x (4 + 2) = 18 wide.
constexpr int32_t kCell = 4;   // cell width of the test strip
constexpr int32_t kHeight = 6; // its height

// The colour of cell i of the test strip (none near black).
Color32 cellColour(int32_t i)
{
    // The three parts stay within a byte for cells 0 to 13: the last one has red 20 + 208 = 228
    // and green 240 - 195 = 45, and blue cannot pass 239.
    return Color32::rgb(static_cast<uint8_t>(20 + i * 16), static_cast<uint8_t>(240 - i * 15),
                        static_cast<uint8_t>((i * 53) % 200 + 40));
}

// The tests write a strip of known colours, build a spinner on it and read the digits back from
// the screen's pixels. Texts from shownText and targetText are checked beside them, because the
// text can be longer than what the cells show.
class Spinners : public ThemedFixture {
protected:
    // With frames of one millisecond, a count of frames can be read as a time in the roll tests.
    Spinners() { bed.app().setFrameMs(1); }

    // A strip of fourteen cells, each one solid colour.
    void writeStrip(const std::string& name, int32_t cell = kCell, int32_t height = kHeight)
    {
        // The strip has the digits in cells 0 to 9, the turning frames in 10 to 12 and the minus
        // sign in 13. It must be written before the spinner is built, since a spinner without its
        // strip has no size.
        RefPtr<Image32> strip = solid(14 * cell, height, Color32::black);
        for (int32_t i = 0; i < 14; ++i)
            for (int32_t y = 0; y < height; ++y)
                for (int32_t x = 0; x < cell; ++x)
                    strip->setPixel(Point{i * cell + x, y}, cellColour(i));
        writePicture(name, *strip);
    }
    WKYVSpinner* spinner(int32_t digits, Point at = Point{100, 300})
    {
        return new WKYVSpinner(screen, at, digits, WideString("gui/font/spin_test"));
    }

    // What the screen shows in each cell of the spinner: the digit, "-",
    // "a" to "c" for the turning frames 10 to 12, or " " for nothing.
    std::string cells(const WKYVSpinner* s)
    {
        // A frame is run first so that the display holds the present state. This also moves the
        // clock, so reading the cells during a roll uses up some of its time.
        bed.frames(1);
        std::string out;
        const Point at = s->getScreenPosition();
        for (int32_t m = 0; m < s->digits(); ++m) {
            // Samples the middle of the cell, past the 2 pixel margin and the cells before it.
            // Cell 1 of a spinner at (100, 300) is read at x = 100 + 2 + 6 + 2 = 110 and y = 303.
            const Color32 p = bed.display().pixel(at.x + 2 + m * (kCell + 2) + kCell / 2, at.y + kHeight / 2);
            int32_t best = -1;
            // Black is the first candidate, so a cell counts as drawn only if its pixel is nearer
            // to a strip colour than to black.
            int32_t bestDistance = p.r * p.r + p.g * p.g + p.b * p.b; // to the black screen
            for (int32_t i = 0; i < 14; ++i) {
                const Color32 c = cellColour(i);
                const int32_t d = (p.r - c.r) * (p.r - c.r) + (p.g - c.g) * (p.g - c.g) + (p.b - c.b) * (p.b - c.b);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = i;
                }
            }
            if (best < 0)
                out += ' ';
            else if (best < 10)
                out += static_cast<char>('0' + best);
            else
                out += best == 13 ? '-' : static_cast<char>('a' + best - 10);
        }
        return out;
    }

    // Frames until the roll ends; the milliseconds it took.
    uint64_t untilSteady(WKYVSpinner* s)
    {
        const uint64_t start = bed.clock().now();
        // The limit of 1000 frames ends the loop if a roll never finishes; the time returned is
        // then far above what the tests allow.
        for (int32_t i = 0; i < 1000 && s->shownText() != s->targetText(); ++i)
            bed.frames(1);
        return bed.clock().now() - start;
    }
};

TEST_F(Spinners, ShowsTheValueRightAlignedWithLeadingZerosAndTheMinusSignInACell)
{
    writeStrip("gui/font/spin_test");
    WKYVSpinner* s = spinner(3);
    EXPECT_EQ((Rect{100, 300, 118, 306}), s->rect());
    EXPECT_EQ(0, s->value());
    EXPECT_EQ("000", narrow(s->shownText()));
    EXPECT_EQ("000", cells(s));
    EXPECT_TRUE(s->isTransparent());

    // The text keeps the whole number even when it does not fit: 1234 stays "1234" while three
    // cells show "234". The minus sign takes the place of a leading zero, so -5 is "-05".
    const struct {
        int32_t value;
        const char* text;
        const char* shown;
    } cases[] = {
        {7, "007", "007"},   {-5, "-05", "-05"},    {123, "123", "123"},
        {-42, "-42", "-42"}, {1234, "1234", "234"}, // wider than the cells: the first character falls off the left
        {0, "000", "000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        s->setValue(c.value);
        EXPECT_EQ(c.value, s->value());
        EXPECT_EQ(c.text, narrow(s->shownText()));
        EXPECT_EQ(c.text, narrow(s->targetText()));
        EXPECT_EQ(c.shown, cells(s));
    }

    // The window colour modulates the strip.
    const ColorVector half(0.5f, 0.5f, 0.5f);
    s->setColor(half);
    bed.frames(1);
    EXPECT_EQ(half, s->digitImage()->palette()->modulation());
}

TEST_F(Spinners, SettingOrRollingToTheValueAlreadySetDoesNothing)
{
    writeStrip("gui/font/spin_test");
    WKYVSpinner* s = spinner(3);
    s->setValue(42);
    EXPECT_TRUE(repainted(s));
    s->setValue(42);
    EXPECT_FALSE(repainted(s));
    s->rollToValue(42);
    EXPECT_FALSE(s->isRolling());
    EXPECT_FALSE(repainted(s));
    EXPECT_EQ("042", narrow(s->shownText()));
}

TEST_F(Spinners, RollShowsTurningCellsWhereTheDigitsChangeFor150Ms)
{
    writeStrip("gui/font/spin_test");
    // A cell shows "<" where the new character is greater than the old one, ">" where it is
    // smaller, and the character itself where both are equal. From 5 to 12 that compares "005"
    // with "012" and gives "0<>".
    const struct {
        int32_t from;
        int32_t to;
        const char* rolling;
        const char* target;
    } cases[] = {
        {99, 100, "<>>", "100"}, // 1 > 0, 0 < 9, 0 < 9
        {5, 12, "0<>", "012"},
        {-5, 5, "<05", "005"}, // "0" is above "-"
        {100, 99, "><<", "099"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        WKYVSpinner* s = spinner(3);
        s->setValue(c.from);
        bed.frames(1);
        s->rollToValue(c.to);
        // The value changes at once; only the shown text waits for the roll to end.
        EXPECT_EQ(c.to, s->value());
        EXPECT_EQ(c.rolling, narrow(s->shownText()));
        EXPECT_EQ(c.target, narrow(s->targetText()));
        EXPECT_TRUE(s->isRolling());
        const uint64_t took = untilSteady(s);
        EXPECT_GT(took, 150u);
        // The end is noticed on a frame, so a few milliseconds beyond 150 are allowed.
        EXPECT_LE(took, 153u);
        EXPECT_EQ(c.target, cells(s));
        EXPECT_FALSE(s->isRolling());
        s->close(0);
        bed.frames(1);
    }
}

TEST_F(Spinners, TurningCellsCycleThroughTheThreeFrames)
{
    writeStrip("gui/font/spin_test");
    WKYVSpinner* s = spinner(3);
    // From 099 to 100 each of the three digits changes, so no cell stands still and three turning
    // frames can be compared.
    s->setValue(99);
    bed.frames(1);
    s->rollToValue(100);
    const std::string shown = cells(s);
    ASSERT_EQ(3u, shown.size());
    for (char c : shown)
        EXPECT_TRUE(c >= 'a' && c <= 'c') << shown;
    // Cells are drawn from the last to the first, each taking the next frame.
    const auto next = [](char c) { return static_cast<char>('a' + (c - 'a' + 1) % 3); };
    // If the last cell shows "a", the middle one must show "b" and the first "c"; after "c" the
    // cycle returns to "a". Only the order is checked, as the starting frame may be any of the
    // three.
    EXPECT_EQ(shown[1], next(shown[2])) << shown;
    EXPECT_EQ(shown[0], next(shown[1])) << shown;
}

TEST_F(Spinners, ASecondRollWithin150MsShowsTheFirstValueAndRestartsTheWait)
{
    writeStrip("gui/font/spin_test");
    WKYVSpinner* s = spinner(3);
    bed.frames(1);
    s->rollToValue(5);
    EXPECT_EQ("00<", narrow(s->shownText()));
    bed.frames(50);
    ASSERT_TRUE(s->isRolling());
    s->rollToValue(12); // from 005, not from the turning cells
    EXPECT_EQ("0<>", narrow(s->shownText()));
    EXPECT_EQ("012", narrow(s->targetText()));
    // This is about 170 ms after the first roll began but only 120 after the second, so the cells
    // must still be turning. About 30 ms are then left, which the limits below check.
    bed.frames(120); // past the first roll's end
    EXPECT_EQ("0<>", narrow(s->shownText()));
    const uint64_t rest = untilSteady(s);
    EXPECT_GE(rest, 30u);
    EXPECT_LE(rest, 33u);
    EXPECT_EQ("012", cells(s));
}

TEST_F(Spinners, ClearShowsMinusSignsAndTheNextValueShowsItsDigitsAgain)
{
    writeStrip("gui/font/spin_test");
    WKYVSpinner* s = spinner(4);
    s->setValue(37);
    bed.frames(1);
    s->clear();
    EXPECT_EQ("----", narrow(s->shownText()));
    EXPECT_EQ("----", narrow(s->targetText()));
    EXPECT_EQ("----", cells(s));
    s->clear();
    EXPECT_FALSE(repainted(s));

    // The number shown before the clear brings its digits back.
    s->setValue(37);
    // Setting the present value again normally does nothing, but after a clear the same 37 must
    // not be skipped, or the minus signs would stay.
    EXPECT_EQ(37, s->value());
    EXPECT_EQ("0037", cells(s));
    s->clear();
    s->rollToValue(37);
    EXPECT_TRUE(s->isRolling());
    untilSteady(s);
    EXPECT_EQ("0037", cells(s));

    // A clear during a roll ends it on the minus signs.
    s->rollToValue(40);
    s->clear();
    EXPECT_EQ("----", narrow(s->shownText()));
    untilSteady(s);
    // Runs well past the 150 ms of the roll that was cut off, so that a late end of it would show
    // 0040 here.
    bed.frames(200);
    EXPECT_EQ("----", cells(s));
}

TEST_F(Spinners, WithoutItsStripASpinnerIsEmptyButKeepsItsValues)
{
    WKYVSpinner* s = spinner(3);
    EXPECT_EQ(nullptr, s->digitImage());
    // The rectangle has no width or height but keeps its position.
    EXPECT_EQ((Rect{100, 300, 100, 300}), s->rect());
    s->setValue(12);
    EXPECT_EQ("012", narrow(s->shownText()));
    auto log = drawFrames();
    EXPECT_TRUE(log->named("drawImage").empty());
}

TEST_F(Spinners, LargeAndSmallSpinnersUseTheirStripsAndLeaveNoTimerBehind)
{
    writeStrip("gui/font/spin_large", 8, 12);
    writeStrip("gui/font/spin_small", 5, 7);
    auto* large = new WKYVSpinnerLarge(screen, Point{10, 10}, 4);
    auto* small = new WKYVSpinnerSmall(screen, Point{10, 40}, 2);
    EXPECT_EQ((Rect{10, 10, 50, 22}), large->rect());
    EXPECT_EQ((Rect{10, 40, 24, 47}), small->rect());

    // Timers may already be running, so the counts below are taken relative to this one.
    const int32_t timers = timeManager.timerCount();
    large->rollToValue(9);
    small->rollToValue(9);
    EXPECT_EQ(timers + 2, timeManager.timerCount());
    delete large; // destroyed while rolling
    // The count must drop right after the delete, with no frame run in between, so the destructor
    // itself has to give the timer back.
    EXPECT_EQ(timers + 1, timeManager.timerCount());
    // The small spinner's roll ends on its own in this time, which must free its timer too.
    bed.frames(200);
    EXPECT_EQ("09", narrow(small->shownText()));
    EXPECT_EQ(timers, timeManager.timerCount());
}

} // namespace
} // namespace themedtest
