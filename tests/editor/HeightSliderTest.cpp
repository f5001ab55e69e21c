// The height slider: its first window of heights, setHeight's clamping to
// the end rows, the zoom limits, the right drag that flips every height
// between press and release once, and the band colours.
#include "editor/HeightBandColor.h"
#include "editor/WHeightSlider.h"
#include "halcyx/event/KeyCodes.h"
#include "tests/editor/EditorFixture.h"

namespace editortest {
namespace {

using namespace kyv;

// Drives a slider 600 pixels high through its mouse handlers and reads back its range of heights,
// its current height and the map's level visibility. The helper that turns a height into a point
// uses the slider's present bottom height, so a point must be asked for again once the range has
// moved. The zoom test holds a key down in the global key table, which the destructor clears so
// that later tests do not inherit it.
class HeightSliderTest : public EditorFixture {
protected:
    HeightSliderTest() { slider = new WHeightSlider(screen, Rect{0, 0, 30, 600}, halcyx::EventCallback()); }
    ~HeightSliderTest() override { halcyx::keyStateTable[WHeightSlider::kSpaceKey] = 0; }
    Point at(int32_t height) const { return Point{10, slider->rowY(height - slider->bottomHeight())}; }

    WHeightSlider* slider = nullptr;
};

TEST_F(HeightSliderTest, StartsAt110To189WithGroundCurrentAndClampsToTheEndRows)
{
    EXPECT_EQ(slider->bottomHeight(), 110);
    // 80 rows from 110 upwards make 189 the top row, the value that 300 is clamped to below.
    EXPECT_EQ(slider->rowCount(), 80);
    EXPECT_EQ(slider->getHeight(), 128);
    slider->setHeight(300);
    EXPECT_EQ(slider->getHeight(), 189);
    slider->setHeight(0);
    EXPECT_EQ(slider->getHeight(), 110);
    slider->onMousePress(at(140), 1, 0);
    slider->onMouseRelease(at(140), 1, 0);
    EXPECT_EQ(slider->getHeight(), 140);
    slider->onMouseWheel(Point{}, 2.0f, 0);
    EXPECT_EQ(slider->getHeight(), 142);
}

TEST_F(HeightSliderTest, ZoomKeepsBetween15RowsAndOneRowPerThreePixels)
{
    halcyx::keyStateTable[WHeightSlider::kSpaceKey] = 1;
    slider->onMousePress(Point{10, 500}, 2, 0);
    // 500 pixels upwards divide the rows by 1 + 500 / 50 = 11. 80 / 11 is about 7, which is raised
    // to the minimum of 15.
    slider->onMouseMove(Point{10, 0}, 0); // 80 / 11
    EXPECT_EQ(slider->rowCount(), 15);
    // Measured from the last move, not from the press: 400 pixels down give 1 + 400 / 50 = 9.
    slider->onMouseMove(Point{10, 400}, 0); // 15 x 9
    EXPECT_EQ(slider->rowCount(), 135);
    slider->onMouseMove(Point{10, 600}, 0); // 135 x 5
    EXPECT_EQ(slider->rowCount(), 200) << "600 pixels hold at most 200 rows";
    slider->onMouseRelease(Point{10, 600}, 2, 0);
}

TEST_F(HeightSliderTest, ARightDragFlipsEveryHeightFromPressToReleaseOnce)
{
    map().levelsChanged = 0;
    slider->onMousePress(at(130), 2, 0);
    slider->onMouseRelease(at(127), 2, 0);
    // Pressing at 130 and releasing at 127 covers both ends, so 127 to 130 are hidden and their
    // neighbours stay visible.
    for (int32_t h = 120; h < 140; ++h)
        EXPECT_EQ(map().isLevelVisible(h), h < 127 || h > 130) << h;
    EXPECT_EQ(map().levelsChanged, 1);
    // A click without a drag flips only the pressed height.
    slider->onMousePress(at(128), 2, 0);
    slider->onMouseRelease(at(128), 2, 0);
    // The drag above hid 128 and 129, so the click shows 128 again and leaves 129 hidden.
    EXPECT_TRUE(map().isLevelVisible(128));
    EXPECT_FALSE(map().isLevelVisible(129));
}

TEST_F(HeightSliderTest, BandColours)
{
    const ColorVector ground = heightBandColor(128);
    EXPECT_FLOAT_EQ(ground.r, 0.290803f);
    EXPECT_FLOAT_EQ(ground.g, 0.788880f);
    EXPECT_FLOAT_EQ(ground.b, 0.541388f);
    const ColorVector top = heightBandColor(205);
    const ColorVector above = heightBandColor(206);
    EXPECT_FALSE(top.r == above.r && top.g == above.g && top.b == above.b);
    EXPECT_FLOAT_EQ(heightBandColor(62).b, 0.886738f);
    EXPECT_FLOAT_EQ(heightBandColor(63).g, 0.886738f);
    EXPECT_FLOAT_EQ(heightBandColours()[206].g, 0.627051f);
}

} // namespace
} // namespace editortest
