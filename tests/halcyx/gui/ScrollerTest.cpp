// Scrollers and sliders: the derived amounts and thumb sizes, position
// limits and their events, page steps and thumb drags through scripted
// input, and the slider's pointer-to-value mapping.
#include "halcyx/gui/WHorizontalSlider.h"
#include "halcyx/gui/WImageButton.h"
#include "halcyx/gui/WScrollBar.h"
#include "halcyx/gui/WScroller.h"
#include "tests/halcyx/gui/WidgetFixture.h"

namespace {

using namespace widgettest;

class Scrollers : public Widgets {
protected:
    // A track 100 pixels high at (100, 100).
    WScroller* scroller()
    {
        return new WScroller(&bed.manager(), Rect{100, 100, 116, 200}, EventCallback(&rec, &Recorder::onScroll));
    }
};

TEST_F(Scrollers, DefaultsLimitThePositionAndReportOnlyChanges)
{
    WScroller* s = scroller();
    EXPECT_EQ(10, s->effectivePage());
    EXPECT_EQ(90, s->highestPosition());
    EXPECT_EQ(9, s->pageAmount());
    EXPECT_EQ(1, s->lineAmount());
    s->setPosition(95);
    s->setPosition(90);
    s->setPosition(-5);
    bed.frames(1);
    EXPECT_EQ((std::vector<int32_t>{90, 0}), rec.scrolls);

    // A larger page does not move the position; the next limit does.
    s->setPosition(90);
    s->setPageSize(40);
    EXPECT_EQ(90, s->position());
    s->setMaximum(100);
    EXPECT_EQ(60, s->position());
}

TEST_F(Scrollers, ThumbLengthAndFittingRanges)
{
    struct Case {
        int32_t minimum, maximum, page;
        bool fits;
        int32_t thumb;
    } cases[] = {
        {0, 1000, 10, false, 20}, // computed 1 pixel, drawn 20
        {0, 1000, 400, false, 40}, {0, 100, 50, false, 50},
        {0, 10, 10, true, 100},    {50, 10, 10, true, 100}, // maximum below minimum: range 0
        {0, 100, 0, false, 20},                             // a page of 0 counts as 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " page " << c.page);
        WScroller* s = scroller();
        s->setMinimum(c.minimum);
        s->setMaximum(c.maximum);
        s->setPageSize(c.page);
        EXPECT_EQ(c.fits, s->fitsPage());
        EXPECT_EQ(c.thumb, s->thumbLength());
        s->setPosition(c.minimum + 5);
        EXPECT_GE(s->position(), c.minimum);
        if (c.fits) {
            EXPECT_EQ(c.minimum, s->position());
        }
        s->close(0);
    }
}

TEST_F(Scrollers, TrackClicksStepAPageAndTheThumbDrags)
{
    WScroller* s = scroller();
    // The thumb is 20 long at the top; a click below it steps one page.
    bed.input().click(Point{108, 150});
    bed.play();
    EXPECT_EQ(9, s->position());
    EXPECT_EQ(8, s->thumbPos()); // 9 / 90 x 80
    EXPECT_FALSE(s->hasCapture());
    // The release reports the position once more: it differs from where the last drag began.
    EXPECT_EQ((std::vector<int32_t>{9, 9}), rec.scrolls);

    rec.scrolls.clear();
    bool dragging = false;
    bed.input()
        .mouseDown(Point{108, 110}) // on the thumb, 2 below its top
        .move(Point{108, 152})
        .then([&] { dragging = s->isDragging(); })
        .move(Point{108, 400})
        .mouseUp(Point{108, 400});
    bed.play();
    EXPECT_TRUE(dragging);
    EXPECT_FALSE(s->isDragging());
    EXPECT_EQ(90, s->position());
    EXPECT_EQ((std::vector<int32_t>{56, 90, 90}), rec.scrolls); // 50 / 80 x 90, the end, the release

    // While the range fits the thumb fills the track and a press on it does nothing.
    rec.scrolls.clear();
    s->setMaximum(5);
    bed.input().mouseDown(Point{108, 150}).move(Point{108, 180}).mouseUp(Point{108, 180});
    bed.play();
    EXPECT_EQ(0, s->position());
    EXPECT_FALSE(s->isDragging());
    EXPECT_EQ((std::vector<int32_t>{0}), rec.scrolls); // from setMaximum only

    // A track no longer than the shortest thumb leaves a drag nowhere to go.
    auto* shortOne = new WScroller(&bed.manager(), Rect{300, 100, 316, 120}, EventCallback(&rec, &Recorder::onScroll));
    shortOne->setMaximum(1000);
    bed.input().mouseDown(Point{308, 105}).move(Point{308, 300}).mouseUp(Point{308, 300});
    bed.play();
    EXPECT_EQ(0, shortOne->position());
}

TEST_F(Scrollers, SliderMapsThePointerToItsValue)
{
    auto* slider =
        new WHorizontalSlider(&bed.manager(), Point{100, 300}, 105, 0, EventCallback(&rec, &Recorder::onSlider));
    EXPECT_EQ(109, slider->width());
    EXPECT_EQ(16, slider->height());
    slider->setReleaseSound(WideString("up.wav"));

    // Local x 50, 0 and 200 (held outside the slider).
    bed.input().mouseDown(Point{150, 305}).move(Point{100, 305}).move(Point{300, 305}).move(Point{300, 305});
    bed.input().mouseUp(Point{300, 305});
    bed.play();
    EXPECT_EQ((std::vector<int32_t>{48, 0, 105, 105}), rec.sliders);
    EXPECT_EQ(105, slider->value());
    EXPECT_FALSE(slider->hasCapture());

    // A right release without a drag still plays the release sound; no event.
    sounds.clear();
    bed.input().mouseUp(Point{150, 305}, 2);
    bed.play();
    EXPECT_EQ((std::vector<std::string>{"up.wav"}), sounds);
    EXPECT_EQ(4u, rec.sliders.size());

    slider->setValue(-3);
    EXPECT_EQ(0, slider->value());
    slider->setValue(500);
    EXPECT_EQ(105, slider->value());
}

TEST_F(Scrollers, ScrollBarArrowsStepOneLine)
{
    // Without arrow pictures the arrows start empty; laying the bar out makes them square.
    auto* bar = new WScrollBar(&bed.manager(), Rect{100, 100, 116, 300}, EventCallback(&rec, &Recorder::onScroll));
    EXPECT_EQ(0, bar->upButton()->width());
    EXPECT_EQ((Rect{0, 16, 16, 184}), bar->scroller()->rect());
    bar->setSize(Point{16, 200});
    EXPECT_EQ((Rect{0, 184, 16, 200}), bar->downButton()->rect());
    bar->scroller()->setLineStep(5);

    bed.input().click(Point{108, 290}).click(Point{108, 290}).click(Point{108, 105});
    bed.play();
    EXPECT_EQ(5, bar->scroller()->position());
    EXPECT_EQ((std::vector<int32_t>{5, 10, 5}), rec.scrolls);
}

TEST(SliderChangedEvent, FractionIsZeroForAnEmptySliderAndSurvivesCopies)
{
    const SliderChangedEvent empty(nullptr, 5, 0);
    EXPECT_EQ(0.0f, empty.fraction);
    const SliderChangedEvent half(nullptr, 50, 100);
    const auto copy = half.clone();
    EXPECT_FLOAT_EQ(0.5f, static_cast<const SliderChangedEvent&>(*copy).fraction);
}

} // namespace
