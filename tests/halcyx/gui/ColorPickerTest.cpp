// Colour conversions both ways, the overbright bar mapping, and the colour
// picker's marker positions and events under scripted mouse input.
#include <cmath>

#include "halcyx/gui/ColorChangedEvent.h"
#include "halcyx/gui/ColorConversions.h"
#include "halcyx/event/InputEvents.h"
#include "halcyx/gui/WColorPicker.h"
#include "tests/halcyx/gui/WidgetFixture.h"
#include "tests/support/window/RecordingDrawContext.h"

namespace {

using namespace widgettest;

// Hues such as 1/6 and 5/12 have no exact float form, so computed channels are compared within
// this margin rather than for equality.
constexpr float kTolerance = 1e-5f;

void expectColor(const ColorVector& expected, const ColorVector& actual)
{
    EXPECT_NEAR(expected.r, actual.r, kTolerance);
    EXPECT_NEAR(expected.g, actual.g, kTolerance);
    EXPECT_NEAR(expected.b, actual.b, kTolerance);
}

// Each row is checked in both directions, so a row must be a pair that survives the round trip.
// The greys satisfy this by fixing hue at 0, since without a difference between channels no hue
// can be worked out.
TEST(ColorConversions, HsvTableBothWays)
{
    struct Case {
        ColorVector rgb;
        // Hue is a fraction of a full turn, with green a third of the way round. For (0.2, 0.4,
        // 0.3) the largest channel is 0.4 and the spread 0.2, so saturation is 0.2 / 0.4 = 0.5 and
        // hue is (2 + (0.3 - 0.2) / 0.2) / 6 = 5/12.
        float h, s, v;
    } cases[] = {
        {ColorVector::black, 0.0f, 0.0f, 0.0f},
        {ColorVector::grey, 0.0f, 0.0f, 0.5f},
        {ColorVector::white, 0.0f, 0.0f, 1.0f},
        {ColorVector::red, 0.0f, 1.0f, 1.0f},
        {ColorVector::yellow, 1.0f / 6.0f, 1.0f, 1.0f},
        {ColorVector::green, 1.0f / 3.0f, 1.0f, 1.0f},
        {ColorVector::cyan, 0.5f, 1.0f, 1.0f},
        {ColorVector::blue, 2.0f / 3.0f, 1.0f, 1.0f},
        {ColorVector::magenta, 5.0f / 6.0f, 1.0f, 1.0f},
        {ColorVector(0.5f, 0.25f, 0.25f), 0.0f, 0.5f, 0.5f},
        {ColorVector(0.2f, 0.4f, 0.3f), 5.0f / 12.0f, 0.5f, 0.4f},
        {ColorVector(0.5f, 0.0f, 1.0f), 0.75f, 1.0f, 1.0f},
        {ColorVector(1.0f, 0.0f, 0.5f), 11.0f / 12.0f, 1.0f, 1.0f}, // wraps through negative hue
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rgb.r << "," << c.rgb.g << "," << c.rgb.b);
        const HsvColor hsv = rgbToHsv(c.rgb);
        EXPECT_NEAR(c.h, hsv.hue, kTolerance);
        EXPECT_NEAR(c.s, hsv.saturation, kTolerance);
        EXPECT_NEAR(c.v, hsv.value, kTolerance);
        expectColor(c.rgb, hsvToRgb(c.h, c.s, c.v));
    }
}

TEST(ColorConversions, HueEndsAndOutOfRangeInputs)
{
    // A full turn is hue 0 again; a negative hue is black; values above 1 pass.
    expectColor(hsvToRgb(0.0f, 0.7f, 0.9f), hsvToRgb(1.0f, 0.7f, 0.9f));
    expectColor(ColorVector::black, hsvToRgb(-0.1f, 1.0f, 1.0f));
    expectColor(ColorVector(2.0f, 0.0f, 0.0f), hsvToRgb(0.0f, 1.0f, 2.0f));
    // With saturation 0 the hue of 0.3 has no influence, and the value goes into all three
    // channels unlimited.
    expectColor(ColorVector(2.5f, 2.5f, 2.5f), hsvToRgb(0.3f, 0.0f, 2.5f));
    // Saturation is relative to the largest channel, so it stays within 1 for bright colours: (2 -
    // 1) / 2 = 0.5.
    const HsvColor bright = rgbToHsv(ColorVector(2.0f, 1.0f, 1.0f));
    EXPECT_NEAR(2.0f, bright.value, kTolerance);
    EXPECT_NEAR(0.5f, bright.saturation, kTolerance);
}

// Without overbright the value is 1 - fraction. With it the bar has two slopes: the top quarter
// runs from 2.5 down to 1, the rest from 1 down to 0. So 0.125 gives 2.5 - 6 * 0.125 = 1.75, and
// 0.625 gives 1 - 0.375 / 0.75 = 0.5.
TEST(ColorConversions, BarFractionsAndValues)
{
    struct Case {
        uint8_t overbright;
        float fraction, value;
    } cases[] = {
        {0, 0.0f, 1.0f},    {0, 0.5f, 0.5f},  {0, 1.0f, 0.0f},   {1, 0.0f, 2.5f},
        {1, 0.125f, 1.75f}, {1, 0.25f, 1.0f}, {1, 0.625f, 0.5f}, {1, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.overbright) << " at " << c.fraction);
        EXPECT_NEAR(c.value, fractionToValue(c.overbright, c.fraction), kTolerance);
        EXPECT_NEAR(c.fraction, valueToFraction(c.overbright, c.value), kTolerance);
    }
}

// Keeps colour events in arrival order. The two vectors grow together, so one index names the same
// event in both.
class ColorRecorder : public EventHandler {
public:
    void onColor(const ColorChangedEvent& e)
    {
        sources.push_back(e.source);
        colors.push_back(e.color);
    }
    std::vector<WWindow*> sources;
    std::vector<ColorVector> colors;
};

class ColorPickers : public Widgets {
protected:
    // A picker at (100, 100): its field spans (102, 102)-(362, 362), its bar (373, 102)-(393, 362).
    WColorPicker* picker(const ColorVector& colour, int32_t mode, uint8_t overbright = 0)
    {
        // The last argument shows the bar; the tests that drag on it or read its marker rely on
        // that.
        return new WColorPicker(&bed.manager(), Point{100, 100}, colour,
                                EventCallback(&colors, &ColorRecorder::onColor), mode, overbright, 1);
    }
    // Shared by every picker a test makes through picker(), so counts run on across pickers until
    // the vectors are cleared.
    ColorRecorder colors;
};

// In the red, green and blue modes the bar holds the named channel, inverted, and the field the
// other two. For red, 0.25 puts the bar at (1 - 0.25) * 260 = 195, while green 0.5 and blue 1 put
// the cursor at (130, 260). In value mode the field holds hue across and saturation down.
TEST_F(ColorPickers, SetColorPlacesTheMarkersByMode)
{
    struct Case {
        int32_t mode;
        uint8_t overbright;
        ColorVector colour;
        Point cursor;
        int32_t bar;
    } cases[] = {
        {WColorPicker::ModeRed, 0, ColorVector(0.25f, 0.5f, 1.0f), {130, 260}, 195},
        {WColorPicker::ModeGreen, 0, ColorVector(0.25f, 0.5f, 1.0f), {260, 65}, 130},
        {WColorPicker::ModeBlue, 0, ColorVector(0.25f, 0.5f, 1.0f), {65, 130}, 0},
        {WColorPicker::ModeHue, 0, ColorVector::cyan, {260, 260}, 130},
        {WColorPicker::ModeValue, 0, ColorVector(0.5f, 0.25f, 0.25f), {0, 130}, 130},
        {WColorPicker::ModeValue, 1, ColorVector(2.0f, 0.0f, 0.0f), {0, 260}, 21}, // 1 - (0.75 + 1/6)
        {WColorPicker::ModeValue, 1, ColorVector::white, {0, 0}, 65},              // value 1 a quarter down
        {WColorPicker::ModeValue, 0, ColorVector::black, {0, 0}, 260},             // black shown, not white
        {WColorPicker::ModeValue, 0, ColorVector(5.0f, 0.0f, 0.0f), {0, 260}, 0},  // limited to the bar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " overbright " << int(c.overbright));
        WColorPicker* p = picker(c.colour, c.mode, c.overbright);
        EXPECT_EQ(c.cursor, p->cursorPos());
        EXPECT_EQ(c.bar, p->barPos());
        // Exact equality holds because no frame has painted yet. Even the red of 5.0 is returned
        // whole, although its bar marker was limited to 0.
        EXPECT_EQ(c.colour, p->color());
        p->close(0);
    }
    bed.frames(1);
    EXPECT_TRUE(colors.colors.empty()); // setting a colour raises nothing
}

TEST_F(ColorPickers, SetModeKeepsTheColourAndMovesTheMarkers)
{
    // In red mode these channels fall on whole marker positions, so the repaint below gives them
    // back. In value mode the hue of about 0.611 would land between positions, near 158.9, so no
    // frame may run before the switch.
    const ColorVector colour(0.25f, 0.5f, 1.0f);
    WColorPicker* p = picker(colour, WColorPicker::ModeValue);
    const Point before = p->cursorPos();
    p->setMode(WColorPicker::ModeValue);
    EXPECT_EQ(before, p->cursorPos());
    p->setMode(WColorPicker::ModeRed);
    EXPECT_EQ(colour, p->color());
    EXPECT_EQ((Point{130, 260}), p->cursorPos());
    EXPECT_EQ(195, p->barPos());
    bed.frames(1); // painting recomputes the colour from the markers
    expectColor(colour, p->color());
}

TEST_F(ColorPickers, DraggingMapsThePointerAndStaysOnTheField)
{
    WColorPicker* p = picker(ColorVector::white, WColorPicker::ModeValue);
    // The script runs inside play(), and the release ends both states, so they are sampled in the
    // middle of the drag and checked afterwards.
    bool captured = false;
    bool timing = false;
    bed.input()
        .mouseDown(Point{102 + 130, 102 + 260 - 1}) // hue 1/2, saturation near 1
        .move(Point{102 + 130, 102 + 130})          // hue 1/2, saturation 1/2
        .then([&] {
            captured = p->hasCapture();
            timing = p->isFieldTimerRunning();
        })
        .move(Point{600, 500}) // beyond the corner: hue 1 is red
        .mouseUp(Point{600, 500});
    bed.play();
    EXPECT_TRUE(captured);
    EXPECT_TRUE(timing);
    EXPECT_FALSE(p->hasCapture());
    EXPECT_FALSE(p->isFieldTimerRunning());
    EXPECT_EQ(WColorPicker::DragNone, p->dragMode());
    // The marker may stand at 260, one past the last pixel column and row, which is what lets the
    // fractions reach exactly 1.
    EXPECT_EQ((Point{260, 260}), p->cursorPos());
    // An assertion that ends the test, because the lines below index into the vectors.
    ASSERT_EQ(3u, colors.colors.size()); // two moves and the release; the press raises nothing
    EXPECT_EQ(p, colors.sources[0]);
    expectColor(ColorVector(0.5f, 1.0f, 1.0f), colors.colors[0]);
    expectColor(ColorVector::red, colors.colors[1]);
    expectColor(ColorVector::red, colors.colors[2]);

    // The bar: dragging above its top gives the top value; with overbright that is 2.5.
    colors.colors.clear();
    // This picker lies exactly over the first one and receives the input that follows.
    WColorPicker* bright = picker(ColorVector::red, WColorPicker::ModeValue, 1);
    bed.input()
        .mouseDown(Point{380, 102 + 65})
        .then([&] { timing = bright->isBarTimerRunning(); })
        .move(Point{380, 50})
        .mouseUp(Point{380, 50});
    bed.play();
    EXPECT_TRUE(timing);
    EXPECT_EQ(0, bright->barPos());
    // One event for the move and one for the release; as in the field, the press adds none.
    ASSERT_EQ(2u, colors.colors.size());
    expectColor(ColorVector(2.5f, 0.0f, 0.0f), colors.colors.back());
}

TEST_F(ColorPickers, OnlyTheLeftButtonPicks)
{
    WColorPicker* p = picker(ColorVector::white, WColorPicker::ModeValue);
    const Point before = p->cursorPos();
    // The move between press and release shows that the right button started no drag.
    bed.input().mouseDown(Point{200, 200}, kMouseRight).move(Point{220, 220}).mouseUp(Point{220, 220}, kMouseRight);
    bed.play();
    EXPECT_EQ(before, p->cursorPos());
    EXPECT_FALSE(p->hasCapture());
    EXPECT_EQ(WColorPicker::DragNone, p->dragMode());
    EXPECT_TRUE(colors.colors.empty());

    // A left press on the frame between field and bar picks nothing either.
    bed.input().click(Point{367, 200});
    bed.play();
    EXPECT_EQ(before, p->cursorPos());
    EXPECT_TRUE(colors.colors.empty());
}

TEST_F(ColorPickers, PaintsEveryPixelAndFallsBackToDrawnMarkers)
{
    // No "picker.zar" or "notch.zar" here: a circle and two lines mark the picks.
    struct Case {
        uint8_t showBar;
        // The field is 260 x 260 = 67600 pixels and the bar adds 20 x 260 = 5200. The two lines
        // mark the bar's pick, so they go away together with the bar.
        size_t pixels, lines;
    } cases[] = {{1, 260 * 260 + 20 * 260, 2}, {0, 260 * 260, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bar " << int(c.showBar));
        auto* p =
            new WColorPicker(&bed.manager(), Point{0, 0}, ColorVector::white,
                             EventCallback(&colors, &ColorRecorder::onColor), WColorPicker::ModeValue, 0, c.showBar);
        // Reaches past the bar's right edge at 293 and the bottom at 262, so clipping takes no
        // pixel out of the count.
        Region area;
        area.addRect(Rect{0, 0, 295, 264});
        auto log = std::make_shared<DrawLog>();
        RecordingDrawContext context(nullptr, area, Point{0, 0}, log);
        // Drawn straight into the recording context, so the log holds this picker's operations and
        // nothing from other windows.
        p->draw(context);
        const auto pixels = log->named("setPixel");
        EXPECT_EQ(c.pixels, pixels.size());
        // The count alone would miss pixels set in the wrong place. The assertion stops at the
        // first stray one instead of reporting thousands.
        for (const DrawOp& op : pixels)
            ASSERT_TRUE(p->fieldRect().contains(Point{op.rect.left, op.rect.top}) ||
                        p->barRect().contains(Point{op.rect.left, op.rect.top}));
        const auto circles = log->named("ellipse");
        ASSERT_EQ(1u, circles.size());
        EXPECT_EQ((Rect{-4, -4, 8, 8}), circles[0].rect); // 6 around the field's corner (2, 2)
        EXPECT_EQ(c.lines, log->named("line").size());
        // Closed and given a frame, so that the next case starts without this picker.
        p->close(0);
        bed.frames(1);
    }
}

} // namespace
