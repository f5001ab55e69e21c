// The tint editor of sprite parts: its size and children by kind, amounts
// kept in slider steps, the preset chips and which changes it reports.
#include <cmath>
#include <limits>
#include <vector>

#include "common/WColorItem.h"
#include "common/WSegmentColorPicker.h"
#include "common/TintPresets.h"
#include "halcyx/gui/WColorPickButton.h"
#include "halcyx/gui/WHorizontalSlider.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/window/WindowEvent.h"
#include "tests/common/WidgetTestHelpers.h"
#include "tests/halcyx/gui/WidgetFixture.h"

namespace {

using namespace widgettest;
using namespace kyv;
using kyv::test::centreOnScreen;
using kyv::test::ChangeLog;

// Pickers built here report to changes_, which records the window named as the source of each
// change. Tests therefore check both how often a change was reported and that the picker, not one
// of its children, was named.
class SegmentPicker : public Widgets {
protected:
    WSegmentColorPicker* picker(int32_t kind, const SpriteTint& tint = SpriteTint{ColorVector::white, 0.0f, 0.0f})
    {
        return new WSegmentColorPicker(&bed.manager(), Point{100, 100}, tint,
                                       EventCallback(&changes_, &ChangeLog::onChange), kind);
    }
    // Returns the chips in list order, which the tests match with the order of the preset table.
    // Items of another type are left out, so comparing this count with the list's own count shows
    // whether the list holds only chips.
    static std::vector<WColorItem*> chips(WSegmentColorPicker* p)
    {
        std::vector<WColorItem*> out;
        for (WListItem* item : p->presetList()->getItems())
            if (auto* chip = dynamic_cast<WColorItem*>(item))
                out.push_back(chip);
        return out;
    }

    // Shared by the pickers of one test and not emptied between them, so a loop or a second check
    // has to clear sources first.
    ChangeLog changes_;
};

TEST_F(SegmentPicker, SizeAndPresetsFollowTheKind)
{
    // Kinds 0 and 1 have no presets, which the null pointer stands for. Kind 0 is also 20 pixels
    // shorter, and its list gets no height (46 to 45). In both sizes the list ends 5 pixels above
    // the picker's lower edge: 50 - 45 and 70 - 65.
    struct Case {
        int32_t kind;
        Rect rect;
        Rect listRect;
        const std::vector<SpriteTint>* presets;
    } cases[] = {
        {0, Rect{100, 100, 200, 150}, Rect{5, 46, 95, 45}, nullptr},
        {1, Rect{100, 100, 200, 170}, Rect{5, 46, 95, 65}, nullptr},
        {2, Rect{100, 100, 200, 170}, Rect{5, 46, 95, 65}, &skinTintPresets},
        {3, Rect{100, 100, 200, 170}, Rect{5, 46, 95, 65}, &hairTintPresets},
        {4, Rect{100, 100, 200, 170}, Rect{5, 46, 95, 65}, &encounterTintPresets},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        WSegmentColorPicker* p = picker(c.kind);
        EXPECT_EQ(c.rect, p->rect());
        EXPECT_EQ(c.listRect, p->presetList()->rect());
        EXPECT_EQ((Rect{23, 6, 93, 20}), p->swatchButton()->rect());
        EXPECT_EQ((Point{23, 22}), (Point{p->desaturationSlider()->rect().left, p->desaturationSlider()->rect().top}));
        EXPECT_EQ((Point{23, 34}), (Point{p->amountSlider()->rect().left, p->amountSlider()->rect().top}));
        EXPECT_EQ(70, p->amountSlider()->length());
        EXPECT_EQ(70, p->desaturationSlider()->length());
        std::vector<WColorItem*> got = chips(p);
        const size_t expected = c.presets ? c.presets->size() : 0;
        EXPECT_EQ(expected, p->presetList()->getItems().size());
        // This has to stop the test on a wrong count, because the loop below indexes the table
        // with the chip's number. With no table the expected count is 0, so the null pointer is
        // never followed.
        ASSERT_EQ(expected, got.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(static_cast<int32_t>(i), got[i]->index());
            EXPECT_EQ((*c.presets)[i].colour, got[i]->swatchColor());
            EXPECT_FALSE(got[i]->inset());
            EXPECT_EQ(8, got[i]->width());
            EXPECT_EQ(8, got[i]->height());
        }
        // The picker is closed and a frame is run before the next kind is built at the same place.
        p->close(0);
        bed.frames(1);
    }
}

TEST_F(SegmentPicker, AmountsAreKeptInSeventiethsCutTowardZero)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The slider value is 70 times the input with the fraction dropped, and the amount read back
    // is that step over 70. So 0.29 gives 20.3, is kept as step 20 and comes back as about 0.286.
    struct Case {
        float in;
        int32_t slider;
        float out;
    } cases[] = {
        {0.5f, 35, 0.5f},
        {0.3f, 21, 21.0f / 70.0f},
        {0.29f, 20, 20.0f / 70.0f},
        {1.0f, 70, 1.0f},
        {0.0f, 0, 0.0f},
        {0.01f, 0, 0.0f}, // below one step
        {1.5f, 70, 1.0f},
        {-0.25f, 0, 0.0f}, // off the track: held at its ends
        {1e30f, 70, 1.0f},
        {nan, 0, 0.0f}, // never converted as they are
    };
    WSegmentColorPicker* p = picker(0);
    const ColorVector colour(0.2f, 0.4f, 0.6f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // The other amount stays at 0.5, which is step 35, so a value that reached the wrong
        // slider would show. The colour must come back unchanged, as only the two amounts are cut
        // to steps.
        p->setColor(SpriteTint{colour, c.in, 0.5f});
        EXPECT_EQ(c.slider, p->amountSlider()->value());
        EXPECT_EQ(35, p->desaturationSlider()->value());
        const SpriteTint got = p->getColor();
        EXPECT_EQ(colour, got.colour);
        // Exact comparison of floats works here because the expected value is written as the same
        // division, a whole step over 70.
        EXPECT_EQ(c.out, got.amount);
        EXPECT_EQ(0.5f, got.desaturation);

        // The same steps for the desaturation.
        p->setColor(SpriteTint{colour, 0.0f, c.in});
        EXPECT_EQ(c.slider, p->desaturationSlider()->value());
        EXPECT_EQ(c.out, p->getColor().desaturation);
    }
}

TEST_F(SegmentPicker, TheInitialTintIsShown)
{
    // The tint goes in through the constructor alone, with no setColor call, and must reach the
    // button and both sliders.
    WSegmentColorPicker* p = picker(3, hairTintPresets[2]);
    EXPECT_EQ(hairTintPresets[2].colour, p->swatchButton()->color());
    EXPECT_EQ(52, p->amountSlider()->value()); // 70 x 0.75 = 52.5
    EXPECT_EQ(35, p->desaturationSlider()->value());
}

TEST_F(SegmentPicker, ChoosingAPresetChipAppliesItsTableEntry)
{
    struct Case {
        int32_t kind;
        size_t chip;
        const std::vector<SpriteTint>* table;
    } cases[] = {
        {3, 8, &hairTintPresets},      // the last hair chip
        {4, 7, &encounterTintPresets}, // the last team colour
        {2, 0, &skinTintPresets},
        {4, 4, &encounterTintPresets}, // amount 0.25: 17 steps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 100 + static_cast<int>(c.chip));
        // Changes recorded for the case before would otherwise break the check that a press alone
        // reports nothing.
        changes_.sources.clear();
        // The starting grey of 0.1 and both amounts of 0.1 differ from the four presets chosen
        // here, so a field the chip failed to set would be noticed.
        WSegmentColorPicker* p = picker(c.kind, SpriteTint{ColorVector(0.1f, 0.1f, 0.1f), 0.1f, 0.1f});
        bed.frames(1);
        std::vector<WColorItem*> got = chips(p);
        ASSERT_LT(c.chip, got.size());
        WColorItem* chip = got[c.chip];
        // A chip out of view has no usable place on the screen, so the test stops here before it
        // clicks at a wrong point.
        ASSERT_EQ(p->presetList(), chip->parent()) << "the chip is in view";
        const Point at = centreOnScreen(*chip);
        bed.input().mouseDown(at);
        bed.play();
        EXPECT_TRUE(changes_.sources.empty()) << "a press alone chooses nothing";
        bed.input().mouseUp(at);
        bed.play();
        const SpriteTint& want = (*c.table)[c.chip];
        const SpriteTint tint = p->getColor();
        EXPECT_EQ(want.colour, tint.colour);
        // The preset passes through the sliders too, so the table's amount is not what comes back:
        // 0.25 gives 17.5, then step 17, then 17 / 70.
        EXPECT_EQ(std::floor(70.0f * want.amount) / 70.0f, tint.amount);
        EXPECT_EQ(std::floor(70.0f * want.desaturation) / 70.0f, tint.desaturation);
        // Colour, amount and desaturation are set together, yet the list must hold a single entry.
        EXPECT_EQ(std::vector<WWindow*>{p}, changes_.sources) << "one change, naming the picker";
        p->close(0);
        bed.frames(1);
    }
}

TEST_F(SegmentPicker, SetColorReportsNothingWhileASliderMoveDoes)
{
    WSegmentColorPicker* p = picker(1);
    // Frames are run before looking, so that a report delivered late would be caught as well.
    bed.frames(2);
    EXPECT_TRUE(changes_.sources.empty()) << "building the picker reports nothing";
    p->setColor(SpriteTint{ColorVector::red, 0.5f, 0.5f});
    bed.frames(2);
    EXPECT_TRUE(changes_.sources.empty());

    // A press on the amount slider moves it and is reported once per event.
    WHorizontalSlider* amount = p->amountSlider();
    const Point origin = amount->getScreenPosition();
    // The track starts 2 pixels inside the slider and has one step per pixel, so a press 12 pixels
    // in gives value 10. The press at 42 further down gives 40 in the same way.
    bed.input().mouseDown(Point{origin.x + 12, origin.y + 8});
    bed.play();
    EXPECT_EQ(10, amount->value());
    ASSERT_EQ(std::vector<WWindow*>{p}, changes_.sources);
    EXPECT_EQ(10.0f / 70.0f, p->getColor().amount);
    bed.input().mouseUp(Point{origin.x + 12, origin.y + 8});
    bed.play();

    // The desaturation slider reports the same way.
    changes_.sources.clear();
    const Point d = p->desaturationSlider()->getScreenPosition();
    bed.input().mouseDown(Point{d.x + 42, d.y + 8}).mouseUp(Point{d.x + 42, d.y + 8});
    bed.play();
    EXPECT_EQ(40, p->desaturationSlider()->value());
    // Press and release are played together here, so the number of reports is left open; only
    // their source is checked.
    EXPECT_FALSE(changes_.sources.empty());
    for (WWindow* source : changes_.sources)
        EXPECT_EQ(p, source);
}

TEST_F(SegmentPicker, PresetTablesHoldTheirColoursOverTwoFiftyFive)
{
    // The sizes are asserted before the table below is built, since that table already refers to
    // entries 7 and 8.
    ASSERT_EQ(8u, skinTintPresets.size());
    ASSERT_EQ(9u, hairTintPresets.size());
    ASSERT_EQ(8u, encounterTintPresets.size());
    struct Case {
        const SpriteTint& tint;
        int r, g, b;
        float amount, desaturation;
    } cases[] = {
        {skinTintPresets[0], 255, 200, 120, 0.75f, 0.5f},    {skinTintPresets[6], 160, 255, 130, 0.75f, 0.5f},
        {skinTintPresets[7], 255, 255, 255, 1.0f, 1.0f},     {hairTintPresets[0], 255, 240, 20, 0.75f, 0.5f},
        {hairTintPresets[6], 45, 35, 15, 0.75f, 0.5f},       {hairTintPresets[7], 0, 0, 0, 1.0f, 1.0f},
        {hairTintPresets[8], 255, 255, 255, 1.0f, 1.0f},     {encounterTintPresets[0], 255, 255, 0, 0.5f, 0.5f},
        {encounterTintPresets[3], 220, 130, 0, 0.75f, 0.5f}, {encounterTintPresets[4], 0, 160, 255, 0.25f, 0.5f},
        {encounterTintPresets[7], 0, 0, 0, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b);
        // The colours are thirds and other fractions that a float can only approximate, so they
        // get a tolerance. The amounts are 0.25, 0.5, 0.75 or 1, which a float holds exactly, and
        // are compared as they are.
        EXPECT_FLOAT_EQ(c.r / 255.0f, c.tint.colour.r);
        EXPECT_FLOAT_EQ(c.g / 255.0f, c.tint.colour.g);
        EXPECT_FLOAT_EQ(c.b / 255.0f, c.tint.colour.b);
        EXPECT_EQ(c.amount, c.tint.amount);
        EXPECT_EQ(c.desaturation, c.tint.desaturation);
    }
}

} // namespace
