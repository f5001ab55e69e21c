// The map view's lighting of one record at a time: corners by orientation,
// ambient, point lights, the sun with its shadow rays, the exit-grid tint,
// the fade beyond the camera bounds, quantisation, the overlay, occlusion
// and the redraw of what changed.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "halcyx/map/MapEntity.h"
#include "halcyx/map/MapLightManager.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapViewOptions.h"
#include "halcyx/map/MapViewState.h"
#include "halcyx/map/RenderInfo.h"
#include "tests/halcyx/map/MapFileTestSupport.h"
#include "tests/halcyx/map/MapSearchFixture.h"
#include "tests/halcyx/map/RecordingRender.h"

using namespace halcyx;

namespace {

// A light of the view's lists: a position, a squared reach, a point colour
// and an overlay, recording the squared distances it was asked about.
class TestLight : public MapEntity {
public:
    TestLight(const Vector3& at, float rangeSquared, const ColorVector& colour)
        : at_(at), rangeSquared_(rangeSquared), colour_(colour)
    {
    }
    Vector3 lightPosition() const override { return at_; }
    // Compared with squared distances, so no root is needed. A corner at exactly this squared
    // distance still counts as reached.
    float lightRangeSquared() const override { return rangeSquared_; }
    ColorVector tint(const Vector3&, float distanceSquared) override
    {
        // One entry is added for each corner the light is asked about, so a test can tell a corner
        // that was passed over from one that was asked and merely stayed black.
        asked.push_back(distanceSquared);
        return colour_;
    }
    bool overlayContribution(const Vector3&, float, ColorVector& colour, float& weight) override
    {
        // Colour and weight are filled in even when the answer is false. A caller that ignored the
        // answer would therefore show this light in the blended overlay.
        colour = colour_;
        weight = overlayWeight;
        return contributes;
    }
    std::vector<float> asked;
    float overlayWeight = 0.0f;
    bool contributes = true;

private:
    Vector3 at_;
    float rangeSquared_;
    ColorVector colour_;
};

constexpr uint32_t Lit = 0xFFBFBFBF;      // ambient 0.25 + sun 0.5: 0.75 x 255 = 191.25
constexpr uint32_t Shadowed = 0xFF3F3F3F; // ambient alone: 63.75

// A 256 x 256 map with a 6 x 1 x 6 floor tile at map (24, 0, 0) (world x 6
// to 7.5, z 0 to 1.5), a render, and a view whose sun falls toward +x at
// (0.6, -0.8, 0): the ray from a corner of the floor climbs 4/3 of a unit
// per unit toward -x, passing x = 4 (map 16) between map heights 10 and 20.
class MapViewLighting : public searchtest::MapFixture<MapEntity> {
protected:
    MapViewLighting() : MapFixture(IntegerBox{{0, 0, 0}, {256, 256, 256}})
    {
        render = makeRef<maptest::RecordingRender>(800, 600);
        map.setRender(render.get());
        view().ambient = ColorVector(0.25f, 0.25f, 0.25f);
        view().sunColour = ColorVector(0.5f, 0.5f, 0.5f);
        view().sunDirection = Vector3(0.6f, -0.8f, 0.0f);
        // Once a record has been lit, its colours are worked out again only on a new tick or a
        // marked lighting change. Raising the flag here lets tests light the same record
        // repeatedly.
        view().tickChanged = true;
        // The options are one global object, so the values found here are kept before the defaults
        // replace them. The destructor puts them back, whatever a test has changed.
        saved = mapViewOptions;
        mapViewOptions = MapViewOptions();
    }
    ~MapViewLighting() override { mapViewOptions = saved; }

    // Asked of the map at each use instead of being held, because tests call resetView and then
    // set the lighting values again.
    MapViewState& view() { return *map.viewState(); }
    // A record for an object over its box, as the view update makes it.
    RenderInfo& record(MapObjectCore& object, int32_t orientation = 2)
    {
        RenderInfo& info = *view().createRecord(object);
        // One map unit is a quarter of a world unit: the floor's x range 24 to 30 becomes 6 to
        // 7.5, and its top at height 1 becomes 0.25.
        info.worldMin =
            Vector3(object.box.minimum.x * 0.25f, object.box.minimum.y * 0.25f, object.box.minimum.z * 0.25f);
        info.worldMax =
            Vector3(object.box.maximum.x * 0.25f, object.box.maximum.y * 0.25f, object.box.maximum.z * 0.25f);
        // The default of 2 takes the top face of the box, with corners 0 and 1 at the larger x and
        // corners 2 and 3 at the smaller x. The expected colours in these tests follow that order.
        info.orientation = orientation;
        // A rectangle around the view's origin, which is the centre of the viewport, so that a
        // redraw of the record is not clipped away and shows in the dirty region.
        info.screenRect = Rect{-20, -10, 20, 10};
        return info;
    }
    MapObjectCore& floorTile(uint16_t flags = 0) { return tile({24, 0, 0}, {30, 1, 6}, flags); }
    // A blocker standing across the rays at map x 16, from height 0 up.
    MapObjectCore& blocker(int32_t height, uint16_t flags = 0) { return tile({16, 0, -8}, {17, height, 16}, flags); }
    std::vector<uint32_t> colours(const RenderInfo& info) const
    {
        return std::vector<uint32_t>(info.colours, info.colours + 4);
    }

    RefPtr<maptest::RecordingRender> render;
    MapViewOptions saved;
};

// Checks which face of the box each orientation is lit on. Orientation 1 takes the face at the
// smallest x, 3 the face at the smallest z, and 2 and 0 the top. Orientation 4 has no area:
// corners 0 and 1 share the foot of one upright edge and corners 2 and 3 its top.
TEST_F(MapViewLighting, CornersFollowTheTileOrientation)
{
    struct Case {
        int32_t orientation;
        Vector3 corners[4];
        bool horizontal;
    };
    // Six different numbers, so every component of a computed corner shows which bound and which
    // axis it was taken from.
    const Vector3 lo(1, 2, 3), hi(4, 5, 6);
    const Case cases[] = {
        {1, {{1, 5, 6}, {1, 5, 3}, {1, 2, 3}, {1, 2, 6}}, false},
        {3, {{1, 5, 3}, {4, 5, 3}, {4, 2, 3}, {1, 2, 3}}, false},
        {4, {{1, 2, 3}, {1, 2, 3}, {1, 5, 3}, {1, 5, 3}}, false},
        {2, {{4, 5, 6}, {4, 5, 3}, {1, 5, 3}, {1, 5, 6}}, true},
        {0, {{4, 5, 6}, {4, 5, 3}, {1, 5, 3}, {1, 5, 6}}, true},
    };
    for (const Case& c : cases) {
        RenderInfo info;
        info.worldMin = lo;
        info.worldMax = hi;
        info.orientation = c.orientation;
        // Starts with the opposite of the expected answer, so the check passes only if
        // computeCorners writes the field for both walls and floors.
        info.horizontal = !c.horizontal;
        MapManager::computeCorners(info);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(info.corners[i], c.corners[i]) << "orientation " << c.orientation << " corner " << i;
        EXPECT_EQ(info.horizontal, c.horizontal) << "orientation " << c.orientation;
    }
}

// Traces the rays from the floor's top at world height 0.25 to the blocker between x 4.25 and 4.
// From x 7.5 a ray is there at 0.25 + 3.25 x 4/3 = 4.58 to 4.92, map height 18.3 to 19.7. From x 6
// it is at 2.58 to 2.92, map height 10.3 to 11.7. A wall 15 high thus stops the rays of corners 2
// and 3 and lets those of corners 0 and 1 pass over it.
TEST_F(MapViewLighting, TheSunIsShadowedByWhatStandsOnItsRay)
{
    constexpr uint16_t Window = 0x0004, WontTakeShadow = 0x0020, ExitGrid = 0x0100, OutsideCamera = 0x0200;
    struct Case {
        const char* name;
        uint16_t tileFlags;
        int32_t blockerHeight; // 0: none
        // A window blocks only up to 5/12 of its height. At 24 high that is 10, just under the
        // lowest ray at 10.3; at 48 high it is 20, just over the highest at 19.7.
        uint16_t blockerFlags;
        bool shadows;   // "Dynamic Shadows"
        // The tint halves red and blue and leaves green: 0.375 x 255 = 95.6 is drawn as 0x5F
        // beside 0xBF. It needs the view's setting, and the cases also show it absent when shadows
        // are off or the tile takes none.
        bool exitGrids; // the view tints exit grids
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {"open sky", 0, 0, 0, true, false, {Lit, Lit, Lit, Lit}},
        {"a wall on the ray", 0, 40, 0, true, false, {Shadowed, Shadowed, Shadowed, Shadowed}},
        {"a window's lower 5/12 below the ray", 0, 24, Window, true, false, {Lit, Lit, Lit, Lit}},
        {"a window's lower 5/12 across the ray", 0, 48, Window, true, false, {Shadowed, Shadowed, Shadowed, Shadowed}},
        {"a wall too low for the far corners", 0, 15, 0, true, false, {Lit, Lit, Shadowed, Shadowed}},
        {"Wont take Shadow", WontTakeShadow | ExitGrid, 40, 0, true, true, {Lit, Lit, Lit, Lit}},
        {"shadows off", ExitGrid, 40, 0, false, true, {Lit, Lit, Lit, Lit}},
        {"an exit grid keeps green", ExitGrid, 0, 0, true, true, {0xFF5FBF5F, 0xFF5FBF5F, 0xFF5FBF5F, 0xFF5FBF5F}},
        {"an exit grid while grids are not shown", ExitGrid, 0, 0, true, false, {Lit, Lit, Lit, Lit}},
        // Bounds from x 7 on: the corners at x 6 lie 1 beyond, 0.75 x 11/12 = 0.6875.
        {"outside the camera bounds", OutsideCamera, 0, 0, true, false, {Lit, Lit, 0xFFAFAFAF, 0xFFAFAFAF}},
    };
    for (const Case& c : cases) {
        // Each case begins with a new view state, so the ambient, sun and bounds are set again
        // below and no shadows stored for an earlier record carry over.
        map.resetView();
        view().ambient = ColorVector(0.25f, 0.25f, 0.25f);
        view().sunColour = ColorVector(0.5f, 0.5f, 0.5f);
        view().sunDirection = Vector3(0.6f, -0.8f, 0.0f);
        view().showExitGrids = c.exitGrids;
        // Set for every case, although only the tile with the OutsideCamera flag is faded by them.
        // In the open sky case the corners at x 6 lie just as far outside and keep their full
        // colour.
        const float bounds[4] = {7.0f, -100.0f, 100.0f, 100.0f};
        std::copy(bounds, bounds + 4, view().cameraBounds);
        mapViewOptions.dynamicShadows = c.shadows;
        MapObjectCore& floor = floorTile(c.tileFlags);
        // The blocker has to be on the map before the floor is lit, since the rays are cast during
        // that first lighting.
        MapObjectCore* wall = c.blockerHeight ? &blocker(c.blockerHeight, c.blockerFlags) : nullptr;
        RenderInfo& info = record(floor);
        EXPECT_TRUE(map.lightObject(floor)) << c.name;
        EXPECT_EQ(colours(info), c.expected) << c.name;
        EXPECT_TRUE(info.lit) << c.name;
        // Taken off the map again because the next case uses the same places: a wall left behind
        // would shadow a floor that is expected to be lit.
        map.unlinkFromCells(floor);
        if (wall)
            map.unlinkFromCells(*wall);
    }
}

// Shadow rays are costly, so their results stay with the record. A wall that appears later changes
// nothing until the sun is marked as moved.
TEST_F(MapViewLighting, ShadowRaysAreCastOnlyAtTheFirstLightingAndWhenTheSunMoves)
{
    MapObjectCore& floor = floorTile();
    RenderInfo& info = record(floor);
    map.lightObject(floor);
    ASSERT_EQ(colours(info), std::vector<uint32_t>(4, Lit));

    blocker(40);
    // With the tick flag up the colours are worked out afresh, so an unchanged result can come
    // only from the stored shadows and not from a skipped lighting.
    view().tickChanged = true;
    map.lightObject(floor);
    EXPECT_EQ(colours(info), std::vector<uint32_t>(4, Lit)) << "the stored shadows are reused";

    // The direction itself is left as it was. The flag is what makes the rays be cast again, and
    // they now meet the wall.
    view().sunChanged = true;
    map.lightObject(floor);
    EXPECT_EQ(colours(info), std::vector<uint32_t>(4, Shadowed));
}

TEST_F(MapViewLighting, ChannelsAreClampedAndQuantisedToWhatIsDrawn)
{
    MapObjectCore& floor = floorTile();
    RenderInfo& info = record(floor);
    // Sums of 2.75, 1.05 and -2.25 at every corner.
    TestLight light(Vector3(7, 0, 1), 100.0f, ColorVector(2.0f, 0.3f, -3.0f));
    // The view keeps plain pointers, so a light has to outlive every lighting that may use it.
    view().pointLights = {&light};
    map.lightObject(floor);
    // Sums above 1 become FF and those below 0 become 00, so the packed value reads alpha, red,
    // green, blue as FF, FF, FF, 00.
    EXPECT_EQ(info.colours[0], 0xFFFFFF00u);
    // The stored float colour is the clamped one too, not the raw sum of 2.75, 1.05 and -2.25.
    EXPECT_EQ(info.vertexColour(0), ColorVector(1.0f, 1.0f, 0.0f));

    // 0.3 x 255 = 76.5 is drawn as 76, and the drawn colour is 76 / 255.
    view().pointLights.clear();
    view().ambient = ColorVector(0.3f, 0.3f, 0.3f);
    // Without sun the sum is the ambient alone, which keeps the 0.3 of the rounding example
    // undisturbed.
    view().sunColour = ColorVector();
    view().lightingDirty = true;
    map.lightObject(floor);
    EXPECT_EQ(info.colours[2], 0xFF4C4C4Cu);
    // The float follows the drawn byte, about 0.298 and not 0.3. Comparing such colours therefore
    // finds only differences that can be seen.
    EXPECT_EQ(info.vertexColour(2).g, 76.0f / 255.0f);
}

// The limit belongs to the range: 3 x 3 + 4 x 4 = 25 is reached with a squared range of 25 and
// missed with 24.99. These coordinates are exact in binary, so the comparison involves no
// rounding.
TEST_F(MapViewLighting, ALightReachesExactlyItsRange)
{
    // Corner 0 lies at (7.5, 0.25, 1.5); the light 3 across and 4 deeper: 25 away squared.
    const Vector3 at(10.5f, 0.25f, 5.5f);
    for (float range : {25.0f, 24.99f}) {
        map.resetView();
        // With ambient and sun both black, any blue in a corner must come from the light.
        view().ambient = ColorVector();
        view().sunColour = ColorVector();
        TestLight light(at, range, ColorVector(0.0f, 0.0f, 1.0f));
        view().pointLights = {&light};
        MapObjectCore& floor = floorTile();
        RenderInfo& info = record(floor);
        map.lightObject(floor);
        const bool reached = range == 25.0f;
        EXPECT_EQ(info.colours[0], reached ? 0xFF0000FFu : 0xFF000000u) << range;
        // A single entry shows that the range is tested before the light is asked. The other three
        // corners, at 39.25, 50.5 and 36.25 away squared, never reach its tint method.
        EXPECT_EQ(light.asked, reached ? std::vector<float>{25.0f} : std::vector<float>{}) << range;
        EXPECT_EQ(info.colours[1], 0xFF000000u) << "39.25 away squared";
        map.unlinkFromCells(floor);
    }
}

// Entities skip the shadow rays: the plain one gets the full 0.75 of the sun although a wall
// stands across the ray. Being owned, selected or full bright each lifts the same entity to white.
TEST_F(MapViewLighting, EntitiesTakeTheSunUnshadowedWithTheirOwnBrightening)
{
    struct Case {
        const char* name;
        bool fullBright, owned, glow;
        uint32_t expected;
    };
    const Case cases[] = {
        {"plain", false, false, false, Lit},
        {"owned by the viewer", false, true, false, 0xFFFFFFFF},
        {"selected", false, false, true, 0xFFFFFFFF},
        {"full bright", true, false, false, 0xFFFFFFFF},
    };
    blocker(40);
    for (const Case& c : cases) {
        map.resetView();
        view().ambient = ColorVector(0.0f, 0.0f, 0.0f);
        view().sunColour = ColorVector(0.75f, 0.75f, 0.75f);
        view().sunDirection = Vector3(0.6f, -0.8f, 0.0f);
        MapEntity& e = entity({24, 0, 0}, {26, 8, 2});
        // Marked as already seen, so the fade that is part of lighting an entity does not depend
        // on a visibility answer.
        e.drawingFlags = MapEntity::DrawingSeen;
        RenderInfo& info = record(e);
        // A new record starts with a negative alpha; 1 presents the entity as fully faded in.
        info.alpha = 1.0f;
        info.fullBright = c.fullBright;
        info.ownedByViewer = c.owned;
        info.glow = c.glow;
        // The record's box is a single point here, yet all four colours still have to be filled
        // with the same value.
        info.worldMax = info.worldMin;
        EXPECT_TRUE(map.lightObject(e)) << c.name;
        EXPECT_EQ(colours(info), std::vector<uint32_t>(4, c.expected)) << c.name;
        EXPECT_NE(e.drawingFlags & MapEntity::DrawingShown, 0) << c.name;
    }
}

// Strengths combine as 1 - (1 - 0.5) x (1 - 0.5) = 0.75, so they approach 1 without passing it.
// The view's red and the light's blue, equally strong, end up half and half.
TEST_F(MapViewLighting, OverlayLightsCombineLikeProbabilities)
{
    MapObjectCore& floor = floorTile();
    RenderInfo& info = record(floor);
    map.lightObject(floor);
    EXPECT_EQ(info.overlayColour, ColorVector()) << "no overlay at all";
    EXPECT_EQ(info.overlayStrength, 0.0f);

    TestLight blue(Vector3(7, 0, 1), 100.0f, ColorVector(0.0f, 0.0f, 1.0f));
    blue.overlayWeight = 0.5f;
    TestLight declining(Vector3(7, 0, 1), 100.0f, ColorVector(0.0f, 1.0f, 0.0f));
    declining.overlayWeight = 0.5f;
    // In reach and with a weight of its own, but its answer is no. Any green in the result would
    // mean the answer was not respected.
    declining.contributes = false;
    // More than 60 units away against a reach of 10, so the range test alone has to leave it out.
    TestLight far(Vector3(70, 0, 1), 100.0f, ColorVector(0.0f, 1.0f, 0.0f));
    far.overlayWeight = 0.5f;
    view().overlayLights = {&blue, &declining, &far};
    view().overlayColour = ColorVector(1.0f, 0.0f, 0.0f);
    view().overlayStrength = 0.5f;
    map.lightObject(floor);
    EXPECT_EQ(info.overlayColour, ColorVector(0.5f, 0.0f, 0.5f));
    EXPECT_EQ(info.overlayStrength, 0.75f);
}

// The lighting step returns false for an object whose pvsGroup is flagged while that group is in
// state 0. Once the group is hidden, state 1, or has no flag, the object is drawn.
TEST_F(MapViewLighting, AnObjectBehindAShownFlaggedGroupIsCulled)
{
    map.groups.resize(2);
    MapObjectCore& floor = floorTile();
    floor.pvsGroup = 1;
    // The reference is not needed, but the record is: lightObject works on the record linked to
    // the object.
    record(floor);
    struct Case {
        int32_t flag, state;
        bool drawn;
    };
    for (const Case& c : {Case{1, 0, false}, Case{1, 1, true}, Case{0, 0, true}}) {
        map.setGroupFlag(1, c.flag);
        map.groups[1].state = c.state;
        EXPECT_EQ(map.lightObject(floor), c.drawn) << "flag " << c.flag << " state " << c.state;
    }
}

// Only a change of a drawn colour or of the overlay redraws the record's rectangle.
TEST_F(MapViewLighting, OnlyAChangedColourRedrawsTheRecord)
{
    MapObjectCore& floor = floorTile();
    RenderInfo& info = record(floor);
    struct Step {
        const char* name;
        std::function<void()> change;
        bool redrawn;
    };
    // The steps build on one another, each starting from the flags and colours the last one left.
    // The change below the quantum gives 0.751 x 255 = 191.5, still drawn as 191. The overlay step
    // redraws with neither flag set, so the overlay is compared even when the colours are not
    // recomputed.
    const Step steps[] = {
        {"first lighting", [] {}, true},
        {"nothing new", [&] { view().tickChanged = false; }, false},
        {"a new tick, same colours", [&] { view().tickChanged = true; }, false},
        {"lighting changed, same colours",
         [&] {
             view().tickChanged = false;
             view().lightingDirty = true;
         },
         false},
        {"a colour changed below the quantum", [&] { view().ambient = ColorVector(0.251f, 0.25f, 0.25f); }, false},
        {"a colour changed without a new tick or lighting change",
         [&] {
             view().lightingDirty = false;
             view().ambient = ColorVector(0.5f, 0.5f, 0.5f);
         },
         false},
        {"the same change with the lighting marked", [&] { view().lightingDirty = true; }, true},
        {"an overlay",
         [&] {
             view().lightingDirty = false;
             view().overlayStrength = 0.25f;
         },
         true},
    };
    for (const Step& s : steps) {
        s.change();
        // Emptied before each lighting, so whatever is in the region afterwards was added by this
        // step alone.
        map.dirtyRegion() = Region();
        EXPECT_TRUE(map.lightObject(floor)) << s.name;
        EXPECT_EQ(!map.dirtyRegion().isEmpty(), s.redrawn) << s.name;
        // The mark is cleared whether or not the step redrew anything.
        EXPECT_FALSE(info.dirty) << s.name;
    }
}

// Lighting through the view update: a map with tile files, a light
// gatherer and a 1024 x 768 recording render looking at map (100, 0, 100).
class LightsInTheViewUpdate : public ::testing::Test {
protected:
    // Hands the view the lights it holds.
    class Gatherer : public MapLightManager {
    public:
        void gatherLights(Render*, std::vector<MapEntity*>& pointLights, std::vector<MapEntity*>&, int32_t) override
        {
            // Replaces the view's list and leaves the overlay lights alone, so the lighting sees
            // exactly the lights a test put here.
            pointLights = lights;
        }
        std::vector<MapEntity*> lights;
    };

    LightsInTheViewUpdate()
    {
        content.write("tiles/floor.til", maptest::tileBytes(6, 1, 6, Tile::TypeFloor));
        content.write("tiles/wall.til", maptest::tileBytes(1, 40, 26));
        map.buildGrid(IntegerBox{{0, 0, 0}, {256, 0, 256}});
        // The order of these two calls gives the tile numbers that place uses: 1 for the floor and
        // 2 for the wall.
        map.addTileName(String("tiles/floor.til"));
        map.addTileName(String("tiles/wall.til"));
        map.setRender(render.get());
        map.cameraFocus = Vector3(25.0f, 0.0f, 25.0f);
        // The focus (25, 0, 25) is map point (100, 0, 100) in world units. Making it the
        // projection's origin as well puts it at the centre of the viewport.
        map.projection().setOrigin(map.cameraFocus);
        saved = mapViewOptions;
        mapViewOptions = MapViewOptions();
        const float ambient[3] = {0.2f, 0.2f, 0.2f};
        const float sun[3] = {0.3f, 0.3f, 0.3f};
        map.setAmbientLight(ambient);
        map.setSunColour(sun);
    }
    ~LightsInTheViewUpdate() override { mapViewOptions = saved; }

    // Places a tile of the set (1 floor, 2 wall) at a point; the placed record.
    MapObjectCore& place(uint16_t tile, const Integer3& at)
    {
        MapObjectCore record;
        record.tileIndex = tile;
        record.box.minimum = at;
        map.placeTile(record, Integer3(), false);
        MapObjectCore* found = nullptr;
        // The map keeps its own record, so the placed one is looked up by its minimum corner. Two
        // tiles at one corner could not be told apart here.
        map.forEachTile([&](MapObjectCore& t) {
            if (t.box.minimum == at)
                found = &t;
        });
        EXPECT_NE(found, nullptr);
        return *found;
    }
    // Calling again with the same tick does not begin a new one, which is how the tests separate a
    // marked change from the passing of time.
    void update(int32_t tick) { map.updateView(render.get(), nullptr, 0, tick, &gatherer, {}, nullptr); }
    static std::vector<uint32_t> colours(const MapObjectCore& object)
    {
        // An object without a record gives an empty list, so a comparison with four colours fails
        // instead of reading through null.
        const RenderInfo* info = RenderInfo::of(object);
        return info ? std::vector<uint32_t>(info->colours, info->colours + 4) : std::vector<uint32_t>();
    }

    maptest::ContentFolder content;
    // Declared before the map and therefore destroyed after it, as the map is given only a plain
    // pointer.
    RefPtr<maptest::RecordingRender> render = makeRef<maptest::RecordingRender>(1024, 768);
    MapManager map;
    Gatherer gatherer;
    MapViewOptions saved;
};

constexpr uint32_t Half = 0xFF7F7F7F; // ambient 0.2 + sun 0.3

// The light's squared reach of 4 covers the first floor, whose corners are at most 1.125 away
// squared, and misses the second, which starts 6.75 away in x. Blue rises from 0.5 to 1.0 on the
// first; the second keeps ambient plus sun.
TEST_F(LightsInTheViewUpdate, TheFirstUpdateLightsEveryTileInViewWithTheGatheredLights)
{
    MapObjectCore& nearLight = place(1, {100, 0, 100});
    MapObjectCore& plain = place(1, {130, 0, 100});
    // Reaches the first floor's corners (world x 25 to 26.5) only.
    TestLight blue(Vector3(25.75f, 0.25f, 25.75f), 4.0f, ColorVector(0.0f, 0.0f, 0.5f));
    gatherer.lights = {&blue};
    update(0);
    for (const MapObjectCore* tile : {&nearLight, &plain}) {
        ASSERT_NE(RenderInfo::of(*tile), nullptr);
        EXPECT_TRUE(RenderInfo::of(*tile)->lit);
    }
    EXPECT_EQ(colours(nearLight), std::vector<uint32_t>(4, 0xFF7F7FFF));
    EXPECT_EQ(colours(plain), std::vector<uint32_t>(4, Half));
}

// A lighting value set past the setters is not seen until the lighting is
// marked changed or a new tick begins; a new sun direction casts the shadows again.
TEST_F(LightsInTheViewUpdate, ALightingChangeReachesTheTilesWhenTheSettingsMarkIt)
{
    MapObjectCore& floor = place(1, {100, 0, 100});
    // Beside the floor toward +x: in no ray of the stored sun, which comes from -x.
    place(2, {113, 0, 90});
    update(0);
    ASSERT_EQ(colours(floor), std::vector<uint32_t>(4, Half));

    map.lighting.ambientColour[0] = 0.6f; // behind the setters' back
    // The tick is 0 again and nothing is marked, so the stored colours are kept.
    update(0);
    EXPECT_EQ(colours(floor), std::vector<uint32_t>(4, Half)) << "no new tick, no change marked";

    const float brighter[3] = {0.4f, 0.4f, 0.4f};
    map.setAmbientLight(brighter);
    EXPECT_TRUE(map.lightingChanged());
    // Cleared so that the check after the update sees only the redraw caused by the new ambient.
    map.dirtyRegion() = Region();
    update(0);
    EXPECT_EQ(colours(floor), std::vector<uint32_t>(4, 0xFFB2B2B2)); // 0.7 x 255
    EXPECT_FALSE(map.lightingChanged()) << "the update takes the change";
    EXPECT_FALSE(map.dirtyRegion().isEmpty()) << "the changed tile is redrawn";

    // A sun from +x: the wall now stands in every corner's ray.
    const float fromTheWall[3] = {-0.6f, -0.8f, 0.0f};
    // The wall's near side is at world x 28.25. A ray from x 25 reaches it at 0.25 + 3.25 x 4/3 =
    // 4.58, well under its top at 10, so the steeper question of height does not arise for any
    // corner.
    map.setSunDirection(fromTheWall);
    update(0);
    EXPECT_EQ(colours(floor), std::vector<uint32_t>(4, 0xFF666666)); // the ambient 0.4 alone
}

} // namespace
