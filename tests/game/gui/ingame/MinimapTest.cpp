// The minimap: zoom limits and steps, tile and unit colours, which units get
// which circle, jamming, markers and clicks while paused.
#include <cmath>
#include <filesystem>
#include <limits>

#include "game/gui/ingame/BuildMiniMapTiles.h"
#include "game/gui/ingame/MinimapImage.h"
#include "game/gui/ingame/WGameBar.h"
#include "game/gui/ingame/WGameWorld.h"
#include "game/gui/ingame/WMinimap.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace ingametest {
namespace {

using halcyx::ColorVector;
using halcyx::Integer3;

// Checks the minimap at two levels: the picture and its colour functions on their own, and the
// window inside an opened game screen. Both levels share state with the fixture: the zoom lives in
// the options, while the jamming flag, pause and game time live in the world. A new picture or
// window reads the saved zoom or jamming flag as it is made, so tests set these values first. Time
// moves only when a test advances the clock or sets the game time, and bed.frames() then lets the
// window act on it.
class MinimapTest : public InGameFixture {
protected:
    // Each call goes through openMain(), so a test calls this once per screen, keeps the
    // reference, and fetches a new one after closeMain().
    WMinimap& minimap() { return *openMain().gameBar()->minimap(); }
};

TEST_F(MinimapTest, TheSavedZoomIsClampedAndEveryStepIsSaved)
{
    struct Case {
        float saved;
        float start;
    };
    // The start value is held between 0.1 and 2. NaN has its own case because it compares false
    // with both limits, so a plain clamp would let it through.
    for (const Case& c : {Case{5.0f, 2.0f}, Case{0.01f, 0.1f}, Case{0.5f, 0.5f},
                          Case{std::numeric_limits<float>::quiet_NaN(), 0.1f}}) {
        options.minimapZoom = c.saved;
        MinimapImage image;
        EXPECT_FLOAT_EQ(image.zoom(), c.start) << c.saved;
    }

    // A step multiplies by 1.5, and the limit stops the next step, not the one that crosses it:
    // 1.5 becomes 2.25, past the start limit of 2, and then stays there.
    options.minimapZoom = 1.5f;
    WMinimap& map = minimap();
    map.zoomIn();
    EXPECT_FLOAT_EQ(map.image().zoom(), 2.25f);
    EXPECT_FLOAT_EQ(options.minimapZoom, 2.25f);
    map.zoomIn();
    EXPECT_FLOAT_EQ(map.image().zoom(), 2.25f);

    // Zooming out mirrors this: 0.1 / 1.5 = 0.0667 is still allowed, the step after it is not.
    map.image().setZoom(0.1f);
    map.zoomOut();
    EXPECT_NEAR(map.image().zoom(), 0.0667f, 1e-4f);
    EXPECT_NEAR(options.minimapZoom, 0.0667f, 1e-4f);
    map.zoomOut();
    EXPECT_NEAR(map.image().zoom(), 0.0667f, 1e-4f);
}

TEST_F(MinimapTest, TilesAreColouredByKindAndFloorsOnlyAsActiveExitGrids)
{
    struct Case {
        uint8_t type;
        bool exitGrid;
        bool drawn;
        halcyx::Color32 colour;
    };
    const Case cases[] = {
        {0, false, true, halcyx::Color32::rgb(0, 255, 0, 255)},   // wall
        {1, false, false, halcyx::Color32{}},                     // floor: the black ground shows
        {1, true, true, halcyx::Color32::rgb(45, 45, 45, 255)},   // floor on an active exit grid
        {2, false, true, halcyx::Color32::rgb(0, 100, 0, 255)},   // object
        {3, false, true, halcyx::Color32::rgb(255, 255, 0, 255)}, // stair
        {4, false, true, halcyx::Color32::rgb(0, 100, 0, 255)},   // roof
    };
    for (const Case& c : cases) {
        halcyx::Color32 colour;
        EXPECT_EQ(BuildMiniMapTiles::tileColour(c.type, c.exitGrid, colour), c.drawn) << int(c.type);
        // For an undrawn tile only the false result counts; the colour is left unchecked.
        if (c.drawn) {
            EXPECT_EQ(colour, c.colour) << int(c.type);
        }
    }
}

TEST_F(MinimapTest, UnitsAreColouredByOwnerSightAndFeeling)
{
    using View = MinimapImage::UnitView;
    const ColorVector white(1, 1, 1), red(1, 0, 0), green(0, 1, 0), grey(0.5f, 0.5f, 0.5f);
    struct Case {
        const char* what;
        View view;
        bool drawn;
        ColorVector colour;
    };
    // Going by the cases, the view's values are: actor, vehicle, own, sight (0 unseen, 1 seen, 2
    // sensed), feeling (-1 enemy, 0 neutral, 1 friend), empty vehicle, friendly vehicle. Sensing
    // an enemy does not reveal the feeling, hence grey, and vehicles are drawn even with sight 0.
    const Case cases[] = {
        {"own actor", View{1, 0, 1, 0, 0, 0, 0}, true, white},
        {"seen enemy", View{1, 0, 0, 1, -1, 0, 0}, true, red},
        {"seen friend", View{1, 0, 0, 1, 1, 0, 0}, true, green},
        {"seen neutral", View{1, 0, 0, 1, 0, 0, 0}, true, grey},
        {"sensed enemy", View{1, 0, 0, 2, -1, 0, 0}, true, grey},
        {"unseen enemy", View{1, 0, 0, 0, -1, 0, 0}, false, ColorVector()},
        {"empty friendly vehicle", View{0, 1, 0, 0, 0, 1, 1}, true, grey},
        {"manned friendly vehicle", View{0, 1, 0, 0, 0, 0, 1}, true, white},
        {"manned other vehicle", View{0, 1, 0, 0, 0, 0, 0}, true, grey},
        {"neither actor nor vehicle", View{0, 0, 1, 1, 1, 0, 0}, false, ColorVector()},
    };
    for (const Case& c : cases) {
        ColorVector colour;
        EXPECT_EQ(MinimapImage::unitColour(c.view, colour), c.drawn) << c.what;
        if (c.drawn) {
            EXPECT_TRUE(colour.r == c.colour.r && colour.g == c.colour.g && colour.b == c.colour.b) << c.what;
        }
    }
}

TEST_F(MinimapTest, AUnitJustOutsideTheBoxGetsTheOutsideCircle)
{
    options.minimapZoom = 1.0f;
    MinimapImage image;
    image.create(214, 100);
    image.setCenter(Integer3(400, 0, 400));
    const halcyx::IntegerBox box = image.box();
    // World units; the box is in map units, four to one.
    const float inX = (box.minimum.x + box.maximum.x) / 8.0f;
    // Dividing by 8 takes the middle and converts to world units at once: bounds of 300 and 500
    // would give 800 / 8 = 100.
    const float inZ = (box.minimum.z + box.maximum.z) / 8.0f;
    TestUnit* inside = addUnit(Local);
    inside->position = halcyx::Vector3(inX, 0.5f, inZ);
    TestUnit* outside = addUnit(Other);
    // Level with the top of the box (its maximum is exclusive), well within the search radius.
    outside->position = halcyx::Vector3(inX, box.maximum.y / 4.0f, inZ);
    TestUnit* dead = addUnit(Other);
    // The dead unit shares the inside unit's position, so only its being dead can keep it out of
    // the two markers expected below.
    dead->alive = false;
    dead->position = inside->position;

    // Without a local player every actor counts as seen.
    image.build(nullptr, world().map(), nullptr);
    ASSERT_EQ(image.markers().size(), 2u);
    EXPECT_EQ(image.markers()[0].unit, inside->handle());
    EXPECT_EQ(image.markers()[0].inside, 1);
    EXPECT_EQ(image.markers()[1].unit, outside->handle());
    EXPECT_EQ(image.markers()[1].inside, 0);
    EXPECT_FALSE(image.isDirty());
}

TEST_F(MinimapTest, EveryRefreshRepaintsTheWholeMinimap)
{
    // The bar's periodic refresh repaints the window whether or not the scene changed (a paused world).
    WMinimap& map = minimap();
    // Uses up the repaints left from opening the screen, so that what is dirty later comes from
    // refresh() alone.
    bed.frames(1);
    ASSERT_TRUE(bed.manager().dirtyRegion().isEmpty());
    for (int32_t round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        map.refresh();
        const halcyx::Point at = map.getScreenPosition();
        halcyx::Region whole;
        whole.addRect(halcyx::Rect{at.x, at.y, at.x + map.width(), at.y + map.height()});
        // Taking the dirty region away from the window's rectangle leaves nothing only if it
        // covers all of it; a larger dirty region passes too.
        whole.subtractRegion(bed.manager().dirtyRegion());
        EXPECT_TRUE(whole.isEmpty()) << "the whole minimap is repainted";
        bed.frames(1);
    }
}

TEST_F(MinimapTest, JammingShowsNoiseFramesInTurnAndSurvivesTheWindow)
{
    WMinimap& map = minimap();
    map.setJammed(true);
    EXPECT_EQ(world().missionFlagE, 1);
    EXPECT_FALSE(map.zoomInButton()->isVisible());
    EXPECT_FALSE(map.zoomOutButton()->isVisible());
    EXPECT_TRUE(map.isTransparent());
    // Every period the next frame, round all five and back to the first.
    bed.clock().advance(WMinimap::kNoisePeriodMs);
    // The first period only sets a known starting frame; the counted steps follow.
    bed.frames(1);
    int32_t previous = map.noiseFrame();
    std::vector<int32_t> steps;
    for (int32_t i = 0; i < 6; ++i) {
        bed.clock().advance(WMinimap::kNoisePeriodMs);
        bed.frames(1);
        // Adding the frame count keeps the difference positive at the wrap: from frame 4 to 0 of
        // five, (0 - 4 + 5) % 5 = 1.
        steps.push_back((map.noiseFrame() - previous + WMinimap::kNoiseFrames) % WMinimap::kNoiseFrames);
        previous = map.noiseFrame();
    }
    EXPECT_EQ(steps, (std::vector<int32_t>(6, 1)));

    // A new minimap (the next mission screen) starts jammed from the world's flag.
    closeMain();
    // Must be set before the new screen opens, since the window is expected to be jammed without a
    // call to setJammed().
    World::current->missionFlagE = 1;
    WMinimap& again = minimap();
    EXPECT_TRUE(again.isJammed());
    EXPECT_TRUE(again.noiseTimer().isRunning());
    again.setJammed(false);
    EXPECT_TRUE(again.zoomInButton()->isVisible());
    EXPECT_FALSE(again.noiseTimer().isRunning());
    EXPECT_FALSE(again.isTransparent());
}

TEST_F(MinimapTest, MarkersAreKeptWithTheirArrivalTimes)
{
    WMinimap& map = minimap();
    world().gameTimeMs = 1000;
    map.addMarker(Integer3(1, 0, 1), ColorVector(1, 0, 1));
    map.addMarker(Integer3(2, 0, 2), ColorVector(1, 0, 1));
    // Exactly 60 seconds after the first two markers, so dropping old ones at a minute would show
    // in the count.
    world().gameTimeMs = 61000;
    map.addMarker(Integer3(3, 0, 3), ColorVector(1, 0, 1));
    ASSERT_EQ(map.markers().size(), 3u) << "a marker a minute old is kept beside a new one";
    EXPECT_EQ(map.markers()[0].arrival, 1000);
    EXPECT_EQ(map.markers()[2].arrival, 61000);
    EXPECT_EQ(map.markers()[2].position.x, 3);
}

TEST_F(MinimapTest, AClickWhilePausedIsConsumedAndIgnored)
{
    WMinimap& map = minimap();
    // Relies on minimap() having opened the screen that main points to.
    const halcyx::Vector3 before = main->view()->glideTarget();
    world().paused = 1;
    EXPECT_EQ(map.onMousePress(halcyx::Point{5, 5}, 1, 0), 1);
    EXPECT_EQ(main->view()->glideTarget().x, before.x);
    EXPECT_EQ(main->view()->glideTarget().z, before.z);
    world().paused = 0;
    // The same click unpaused must move the view, which shows that the paused click was ignored
    // because of the pause and not its position.
    EXPECT_EQ(map.onMousePress(halcyx::Point{5, 5}, 1, 0), 1);
    // The point under the top left of the picture lies away from the centre.
    const halcyx::Integer3 target = map.image().screenToMap(halcyx::Point{5, 5});
    // Map units become world units at a quarter: a target x of -40 would give -10.
    EXPECT_FLOAT_EQ(main->view()->glideTarget().x, target.x * 0.25f);
    EXPECT_FLOAT_EQ(main->view()->glideTarget().z, target.z * 0.25f);
    // Rules out a target at the origin, which a view that never moved could match by chance.
    EXPECT_TRUE(target.x != 0 || target.z != 0);
}

} // namespace
} // namespace ingametest
