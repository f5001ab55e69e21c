// The squad portrait (tints, sizes, names, points and rank, presses) and the
// HUD bar's controls (the action-point dots, the special check box, the
// panel button and the invisible radio group).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gui/ingame/WActionPoints.h"
#include "game/gui/ingame/WGameBarButton.h"
#include "game/gui/ingame/WMMGroup.h"
#include "game/gui/character/WPortrait.h"
#include "game/gui/ingame/WSpecialCheckBox.h"
#include "halcyx/image/FilterManager.h"
#include "halcyx/image/Palette.h"
#include "tests/game/gui/ingame/InGameViewKit.h"

namespace ingameviewtest {
namespace {

using kyv::WActionPoints;
using kyv::WGameBarButton;
using kyv::WMMGroup;
using kyv::WPortrait;
using kyv::WSpecialCheckBox;

// A character whose portrait name, rank, value and life the test sets.
class Character : public kyv::Entity {
public:
    // The name goes through WideString into the entity's own display name, the text the portrait
    // later uses for its tool tip and its picture path.
    explicit Character(const char* name)
    {
        displayName_ = WideString(name);
        playerIndex_ = 1;
    }
    bool isActor() override { return true; }
    bool isAlive() override { return alive; }
    int32_t getQuantity() override { return 1; }
    int32_t getValueBase() override { return value; }
    WideString getRankName() override { return rank; }
    // Changes the entity alone and tells no portrait. The tests use this to find out whether a
    // portrait reads its entity again: the new name shows up in the tool tip if it does, and the
    // old one stays if it doesn't.
    void rename(const char* name) { displayName_ = WideString(name); }

    bool alive = true;
    int32_t value = 0;
    WideString rank;
};

// Prepares what outlives a single test. The filter manager is global, so the default filters are
// registered if "triangle" is not there yet, and the scaled-picture cache is static, so it is
// emptied before and after a test to keep pictures from passing between tests.
class HudPortrait : public InGameViewFixture {
protected:
    HudPortrait()
    {
        if (halcyx::filterManager.find(WideString("triangle")) == nullptr)
            halcyx::filterManager.registerDefaults();
        kyv::WPortrait::clearScaledImages();
        // The first table supplies the word in the caption "45 Points", the second the rank line
        // "Sergeant" in the tool tip.
        loadTables("name_points = {Points}\r\n", "name_Sergeant = {Sergeant}\r\n");
        // The sizes here feed the expected rectangles below: a portrait made from a point is 75 by
        // 100, and a 12 by 10 badge in its bottom-right corner starts at 75 - 12 = 63 and 100 - 10
        // = 90.
        writeSolid("gui/char/Hank", 75, 100);
        writeSolid("gui/char/no_char", 75, 100);
        writeSolid("gui/rank/Sergeant", 12, 10);
    }
    ~HudPortrait() override { kyv::WPortrait::clearScaledImages(); }

    Character* addCharacter(const char* name)
    {
        // The world's entity list takes ownership, so the returned pointer is good until the
        // entity is destroyed. The cast holds because the object handed over was just made as a
        // Character.
        return static_cast<Character*>(world().entities().addEntity(std::make_unique<Character>(name)));
    }
    // The portrait's picture modulation after a frame.
    ColorVector drawnTint(WPortrait& portrait)
    {
        // The tint is read back after drawing, so the portrait is marked for repainting first;
        // otherwise the frame could skip it and leave the previous case's modulation in the
        // palette.
        portrait.invalidate();
        bed.frames(1);
        return portrait.image()->palette()->modulation();
    }
};

// Compares with a small tolerance because the expected colours are blended in floating point.
// Alpha is not compared.
void expectColour(const ColorVector& expected, const ColorVector& actual)
{
    EXPECT_NEAR(expected.r, actual.r, 1e-5f);
    EXPECT_NEAR(expected.g, actual.g, 1e-5f);
    EXPECT_NEAR(expected.b, actual.b, 1e-5f);
}

TEST_F(HudPortrait, TheTintFollowsSelectionDeathGreyAndRedMarks)
{
    const ColorVector green = style->consoleGreenColor();
    const ColorVector grey(0.5f, 0.5f, 0.5f);
    const ColorVector red(0.5f, 0.0f, 0.0f);
    struct Case {
        const char* what;
        bool selected, alive, greyed, redTint;
        ColorVector base;
    };
    const Case cases[] = {
        {"alive, selected", true, true, false, false, green},
        {"alive, not selected", false, true, false, false, green},
        {"dead while selected", true, false, false, false, grey},
        {"greyed", true, true, true, false, grey},
        {"red wins over grey and death", true, false, true, true, red},
        {"red, not selected", false, true, false, true, red},
    };
    Character* hank = addCharacter("Hank");
    WPortrait* portrait = WPortrait::WPortraitWithRect(screen, Point{10, 10});
    portrait->loadCharacterPortrait(hank->handle());
    // The character is loaded once, before the loop, so a change of life has to reach the tint
    // without another load. All four switches are set in each round, which keeps one case from
    // leaning on the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hank->alive = c.alive;
        portrait->setSelected(c.selected);
        portrait->setGreyed(c.greyed);
        portrait->setRedTint(c.redTint);
        // Selected mixes a quarter of white into the base, unselected keeps a quarter of the base
        // over grey. Red selected gives (0.625, 0.25, 0.25), red unselected (0.5, 0.375, 0.375),
        // and grey selected 0.625 in all three channels.
        const ColorVector expected = c.selected ? ColorVector::white * 0.25f + c.base * 0.75f
                                                : grey * 0.75f + c.base * 0.25f;
        expectColour(expected, drawnTint(*portrait));
    }
}

TEST_F(HudPortrait, SizesAndScaledPicturesAreMadeOnceByNameAndScale)
{
    WPortrait* fromPoint = WPortrait::WPortraitWithRect(screen, Point{20, 30});
    EXPECT_EQ((Rect{20, 30, 95, 130}), fromPoint->rect());

    Character* hank = addCharacter("Hank");
    // The window's 68 by 72 rectangle does not decide the picture's size, the scale does: 75 * 0.5
    // = 37.5 is cut to 37, and 100 * 0.5 is 50.
    auto* half = new WPortrait(screen, Rect{0, 0, 68, 72});
    half->setImageScale(0.5f, 0.5f);
    half->loadCharacterPortrait(hank->handle());
    ASSERT_NE(half->image(), nullptr);
    EXPECT_EQ(37, half->image()->width());
    EXPECT_EQ(50, half->image()->height());

    // A second portrait of the same picture at the same scale shares the resampled image.
    auto* again = new WPortrait(screen, Rect{0, 0, 68, 72});
    again->setImageScale(0.5f, 0.5f);
    again->loadCharacterPortrait(hank->handle());
    // Compares the pointers, not the pixels: two equal but separate copies would fail here.
    EXPECT_EQ(half->image(), again->image());

    // Frames draw the cached picture and resample nothing.
    bed.frames(3);
    EXPECT_EQ(half->image(), again->image());

    // A missing picture leaves the slot empty and draws nothing of it.
    fromPoint->setImageName(WideString("gui/char/Nobody"));
    EXPECT_EQ(fromPoint->image(), nullptr);
}

TEST_F(HudPortrait, NamePointsAndRankAndTheirSwitchToThePointsCaption)
{
    Character* hank = addCharacter("Hank");
    hank->value = 450;
    hank->rank = WideString("Sergeant");
    WPortrait* portrait = WPortrait::WPortraitWithRect(screen, Point{0, 0});
    portrait->setShowName(true);
    portrait->loadCharacterPortrait(hank->handle());
    EXPECT_EQ("Hank\nSergeant", narrow(portrait->toolTip()));
    EXPECT_EQ("gui/char/Hank", narrow(portrait->imageName()));
    EXPECT_EQ("gui/rank/Sergeant", narrow(portrait->rankImageName()));
    // The base value of 450 shows as 45 points, a tenth of it.
    EXPECT_EQ(45, portrait->points());

    // Showing the same entity again changes nothing, even when it was renamed.
    writeSolid("gui/char/Hank Junior", 75, 100);
    // The handle stays the same, so loading it again is taken as no change and the old tool tip
    // remains. A picture for the new name exists, so a missing file can't be the reason.
    hank->rename("Hank Junior");
    portrait->loadCharacterPortrait(hank->handle());
    EXPECT_EQ("Hank\nSergeant", narrow(portrait->toolTip()));

    // The badge is drawn at the bottom-right corner without the caption.
    style->texts.clear();
    auto log = drawFrames();
    EXPECT_TRUE(style->texts.empty());
    ASSERT_EQ(2u, log->named("drawImage").size());
    // Entry 0 is the portrait picture and entry 1 the badge, drawn after it so that it lies on
    // top.
    EXPECT_EQ((Rect{63, 90, 75, 100}), log->named("drawImage")[1].rect);

    // Points instead: the rank leaves the tip, the badge is not drawn, the caption shows.
    portrait->setShowPoints(true);
    // Turning points on turns the name display off and reads the entity again, which is why the
    // earlier rename appears in the tool tip now.
    EXPECT_FALSE(portrait->showName());
    EXPECT_EQ("Hank Junior", narrow(portrait->toolTip()));
    style->texts.clear();
    log = drawFrames();
    EXPECT_EQ(1u, log->named("drawImage").size());
    ASSERT_EQ(1u, style->texts.size());
    EXPECT_EQ("45 Points", style->texts[0].text);
    // The caption takes the portrait's full width and its lowest 14 rows, 86 to 100.
    EXPECT_EQ((Rect{0, 86, 75, 100}), style->texts[0].rect);

    // An unchanged value does nothing.
    hank->rename("Hank Third");
    portrait->setShowPoints(true);
    EXPECT_EQ("Hank Junior", narrow(portrait->toolTip()));
}

TEST_F(HudPortrait, NamesFromEntitiesThatAreNoSimpleNamesFallBackToNoCharAndNoBadge)
{
    const char* unsafe[] = {"../../user/save/quick", "C:\\boot", "a/b", "line\nbreak"};
    for (const char* name : unsafe) {
        SCOPED_TRACE(name);
        Character* odd = addCharacter(name);
        odd->rank = WideString(name);
        WPortrait* portrait = WPortrait::WPortraitWithRect(screen, Point{0, 0});
        portrait->setShowName(true);
        portrait->loadCharacterPortrait(odd->handle());
        EXPECT_EQ("gui/char/no_char", narrow(portrait->imageName()));
        EXPECT_NE(portrait->image(), nullptr);
        EXPECT_TRUE(portrait->rankImageName().isEmpty());
        EXPECT_EQ(portrait->rankImage(), nullptr);
    }
    // A name with markup in it shows as it stands in the tool tip.
    Character* marked = addCharacter("<red>Bob");
    marked->value = 100;
    WPortrait* portrait = WPortrait::WPortraitWithRect(screen, Point{0, 0});
    portrait->loadCharacterPortrait(marked->handle());
    // The opening bracket is doubled so that the tool tip shows it as a character instead of
    // reading a colour tag. No rank is set, so no second line follows.
    EXPECT_EQ("<<red>Bob", narrow(portrait->toolTip()));
    // A character gone from the world shows the null entity: no picture, no name, no points.
    const EntityHandle gone = marked->handle();
    world().entities().destroyEntity(gone);
    // Loading the handle already shown changes nothing, so the null handle goes first; the handle
    // of the destroyed character then counts as a new one and is really looked up.
    portrait->loadCharacterPortrait(EntityHandle());
    portrait->loadCharacterPortrait(gone);
    EXPECT_EQ(portrait->image(), nullptr);
    EXPECT_TRUE(portrait->toolTip().isEmpty());
    EXPECT_EQ(0, portrait->points());
}

TEST_F(HudPortrait, PressesReportTheirButtonOnlyWhenACallbackIsSet)
{
    WPortrait* portrait = WPortrait::WPortraitWithRect(screen, Point{100, 100});
    struct Case {
        uint8_t button;
        bool withCallbacks;
        bool taken;
    };
    // Button 3 is not taken even with both callbacks set, and buttons 1 and 2 are not taken
    // without them. The sound, the last button and the modifiers are expected in all five cases,
    // taken or not.
    const Case cases[] = {{1, true, true}, {2, true, true}, {3, true, false}, {1, false, false}, {2, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << int(c.button) << " callbacks " << c.withCallbacks);
        rec.windows.clear();
        sounds.clear();
        portrait->setClickCallback(c.withCallbacks ? EventCallback(&rec, &Recorder::onWindow) : EventCallback());
        portrait->setRightClickCallback(c.withCallbacks ? EventCallback(&rec, &Recorder::onWindow) : EventCallback());
        EXPECT_EQ(c.taken ? 1 : 0, portrait->onMousePress(Point{5, 5}, c.button, kModShift));
        // A frame runs before the count so that a callback which is queued rather than called at
        // once still reaches the recorder.
        bed.frames(1);
        EXPECT_EQ(c.taken ? 1u : 0u, rec.windows.size());
        EXPECT_EQ(c.button, portrait->lastButton());
        EXPECT_EQ(kModShift, portrait->lastModifiers());
        EXPECT_EQ((std::vector<std::string>{"sound/game/BUTN_Character.wav"}), sounds);
    }
}

// ---- The HUD bar's controls

TEST_F(HudPortrait, ActionPointDotsShowAtMostTwentyAndRepaintOnlyOnAChange)
{
    writeSolid("gui/misc/ap_dot_front", 8, 8);
    writeSolid("gui/misc/ap_dot_back", 8, 8, Color32::grey);
    auto* dots = new WActionPoints(screen, Point{100, 200});
    EXPECT_EQ((Rect{100, 200, 370, 213}), dots->rect());
    struct Case {
        int32_t current, maximum;
        size_t front, back;
    };
    // Both numbers are held between 0 and 20, and the back dots fill what the front ones leave of
    // the maximum: 30 of 25 gives 20 and 0, 3 of 8 gives 3 and 5, and -1 of 4 gives 0 and 4.
    const Case cases[] = {{30, 25, 20, 0}, {3, 8, 3, 5}, {0, 0, 0, 0}, {-1, 4, 0, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " of " << c.maximum);
        dots->setValues(c.current, c.maximum);
        dots->invalidate();
        auto log = drawFrames();
        const auto images = log->named("drawImage");
        ASSERT_EQ(c.front + c.back, images.size());
        // The dots stand 9 apart, starting one pixel inside the control's left edge at 100, so the
        // third is at 101 + 18 = 119.
        for (size_t i = 0; i < images.size(); ++i)
            EXPECT_EQ(101 + 9 * static_cast<int32_t>(i), images[i].rect.left);
    }
    EXPECT_EQ(ColorVector(0.0f, 1.5f, 0.0f), dots->frontImage()->palette()->modulation());

    dots->setValues(5, 10);
    EXPECT_TRUE(repainted(dots));
    dots->setValues(5, 10);
    EXPECT_FALSE(repainted(dots));
}

TEST_F(HudPortrait, SpecialCheckBoxRightReleaseFiresOnlyTheRightCallback)
{
    // The checked picture is opaque only in its left half.
    RefPtr<Image32> half = solid(20, 20, Color32::white);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 10; x < 20; ++x)
            half->setPixel(Point{x, y}, Color32::rgb(0, 0, 0, 0));
    writePicture("gui/btn/sentry_dn", *half);
    writeSolid("gui/btn/sentry_up", 20, 20);
    // A second recorder keeps the right callback's reports apart from those of the ordinary one.
    Recorder right;
    auto* box = new WSpecialCheckBox(screen, Point{50, 50}, EventCallback(&rec, &Recorder::onCheck),
                                     WideString("gui/btn/sentry_up"), WideString("gui/btn/sentry_dn"));
    box->setRightCallback(EventCallback(&right, &Recorder::onCheck));

    bed.input().click(Point{55, 55}, 2);
    bed.play();
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(rec.checks.empty());
    // The right release reports the box's state without toggling it, so the value recorded is
    // still false.
    EXPECT_EQ((std::vector<bool>{false}), right.checks);

    bed.input().click(Point{55, 55});
    bed.play();
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ((std::vector<bool>{true}), rec.checks);
    EXPECT_EQ(1u, right.checks.size());

    // The clear half of the picture does not hit the box.
    EXPECT_FALSE(box->hitTest(Point{15, 5}));
    // The box is still checked from the left click, so the half-clear picture decides the hit. The
    // points are relative to the box: x 15 lies in the clear half, x 5 in the opaque one.
    EXPECT_TRUE(box->hitTest(Point{5, 5}));
}

TEST_F(HudPortrait, SpecialCheckBoxColourisesTheDownPictureAndTheUpOneOnlyWhenAlwaysTinted)
{
    writeSolid("gui/btn/ow_up", 20, 20);
    writeSolid("gui/btn/ow_dn", 20, 20);
    auto* box = new WSpecialCheckBox(screen, Point{50, 50}, EventCallback(), WideString("gui/btn/ow_up"),
                                     WideString("gui/btn/ow_dn"));
    const ColorVector colour(0.2f, 0.4f, 0.6f);
    box->setColor(colour);
    bed.frames(1);
    EXPECT_EQ(0.0f, box->uncheckedImage()->palette()->colorizeAmount());
    // The tint reaches the palette when the box is drawn, hence the repaint and the frame before
    // the amount is read.
    box->setAlwaysTint(true);
    box->invalidate();
    bed.frames(1);
    EXPECT_EQ(1.0f, box->uncheckedImage()->palette()->colorizeAmount());
    box->setChecked(true, false);
    bed.frames(1);
    EXPECT_EQ(colour, box->checkedImage()->palette()->colorizeColor());
    EXPECT_EQ(1.0f, box->checkedImage()->palette()->desaturation());
}

TEST_F(HudPortrait, PressedBarButtonShowsItsCaptionShiftedInTheBrightenedButtonColour)
{
    writeSolid("gui/btn/gbar_std_up", 60, 20);
    writeSolid("gui/btn/gbar_std_dn", 64, 22);
    auto* button = new WGameBarButton(screen, Point{10, 10}, EventCallback(&rec, &Recorder::onButton),
                                      WideString("Map"));
    // The two pictures differ in size, and the button takes the 64 by 22 of the pressed one: 10 +
    // 64 = 74 and 10 + 22 = 32.
    EXPECT_EQ((Rect{10, 10, 74, 32}), button->rect());
    style->texts.clear();
    drawFrames();
    ASSERT_EQ(1u, style->texts.size());
    EXPECT_EQ(ColorVector::white, style->texts[0].colour);
    EXPECT_EQ((Rect{0, 0, 64, 22}), style->texts[0].rect);
    EXPECT_EQ(style->normalFont(), style->texts[0].font);

    // The mouse stays down while the caption is drawn. It moves one pixel left and one down, from
    // {0, 0, 64, 22} to {-1, 1, 63, 23}, and the press is counted after the release further down.
    bed.input().mouseDown(Point{20, 20});
    bed.play();
    button->invalidate();
    style->texts.clear();
    drawFrames();
    ASSERT_EQ(1u, style->texts.size());
    EXPECT_EQ(style->buttonYellowColor().brighten(0.5f), style->texts[0].colour);
    EXPECT_EQ((Rect{-1, 1, 63, 23}), style->texts[0].rect);
    EXPECT_EQ((std::vector<std::string>{"sound/game/BUTN_BigRed.wav"}), sounds);
    bed.input().mouseUp(Point{20, 20});
    bed.play();
    EXPECT_EQ(1u, rec.presses.size());
}

TEST_F(HudPortrait, RadioGroupDrawsNothingAndKeepsOneBoxChecked)
{
    writeSolid("gui/btn/mm_up", 20, 20);
    writeSolid("gui/btn/mm_dn", 20, 20);
    auto* group = new WMMGroup(screen, Rect{0, 0, 100, 40});
    auto* minimap = new WSpecialCheckBox(group, Point{0, 0}, EventCallback(&rec, &Recorder::onCheck),
                                         WideString("gui/btn/mm_up"), WideString("gui/btn/mm_dn"));
    auto* log = new WSpecialCheckBox(group, Point{40, 0}, EventCallback(&rec, &Recorder::onCheck),
                                     WideString("gui/btn/mm_up"), WideString("gui/btn/mm_dn"));
    group->invalidate();
    auto frame = drawFrames();
    EXPECT_TRUE(frame->named("rect").empty()) << "no panel face";
    EXPECT_TRUE(group->isTransparent());

    // The first box is selected beforehand so that the click has something to uncheck. The point
    // (45, 5) falls in the second box, which covers x 40 to 60 of a group placed at the origin.
    group->selectCheckBox(minimap);
    bed.input().click(Point{45, 5});
    bed.play();
    EXPECT_EQ(log, group->selected());
    EXPECT_TRUE(log->isChecked());
    EXPECT_FALSE(minimap->isChecked());
}

} // namespace
} // namespace ingameviewtest
