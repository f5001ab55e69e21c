/*
 * Exercises the per-frame path of the map view, from finding the objects in view to the calls made
 * on the render. Most tests place tiles and entities on a small map, run one view update, which
 * builds a record for each object in view, culls and lights it, and then read the records, the
 * draw list or the dirty region. Drawing is a second step that works from those records, so an
 * update has to come before it. A recording render stands in for the screen, and a clock moved by
 * hand for time. The view options are global state, which the main fixture resets before and after
 * each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "halcyx/imageformat/Status.h"
#include "halcyx/map/MapEntity.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapSearch.h"
#include "halcyx/map/MapViewOptions.h"
#include "halcyx/map/MapViewState.h"
#include "halcyx/map/Tile.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/renders/software/SoftwareRender.h"
#include "tests/halcyx/map/MapFileTestSupport.h"
#include "tests/halcyx/map/RecordingRender.h"
#include "tests/support/window/FakeClock.h"

using namespace halcyx;
using namespace maptest;

namespace {

// The dirty region's rectangles.
std::vector<Rect> rectsOf(const Region& region)
{
    return std::vector<Rect>(region.begin(), region.end());
}

// A rectangle in view coordinates is moved by the viewport's centre and then clipped. The left and
// top case moves {-150, -80, -90, -40} to {-50, -30, 10, 10}, of which {0, 0, 10, 10} remains. The
// outside case begins at exactly x 200, and since right edges are exclusive nothing of it is left.
// With the extreme values, adding 100 to INT32_MAX in 32 bits would overflow, yet the whole
// viewport has to come out.
TEST(MapViewDirtyRects, RectanglesAreMovedToTheViewportAndClippedToIt)
{
    struct Case {
        const char* name;
        Rect rect;
        std::vector<Rect> expected;
    };
    // A 200 x 100 viewport: view (0, 0) lies at its centre (100, 50).
    const Case cases[] = {
        {"inside", {-10, -5, 10, 5}, {{90, 45, 110, 55}}},
        {"left and top cut", {-150, -80, -90, -40}, {{0, 0, 10, 10}}},
        {"right and bottom cut", {90, 40, 200, 90}, {{190, 90, 200, 100}}},
        {"outside", {100, 0, 120, 10}, {}},
        {"empty", {5, 5, 5, 9}, {}},
        {"far beyond the 32-bit range", {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {{0, 0, 200, 100}}},
    };
    for (const Case& c : cases) {
        // A new map for each case starts with an empty dirty region, so the rectangles found
        // belong to this case alone.
        MapManager map;
        RefPtr<RecordingRender> render = makeRef<RecordingRender>(200, 100);
        map.setRender(render.get());
        map.invalidateRect(c.rect);
        EXPECT_EQ(rectsOf(map.dirtyRegion()), c.expected) << c.name;
    }
}

// Follows one region through the operations that change it: everything dirty, a part declared
// valid again, then the remainder shifted.
TEST(MapViewDirtyRects, ValidateRemovesAndAZeroViewportKeepsNothing)
{
    MapManager map;
    RefPtr<RecordingRender> render = makeRef<RecordingRender>(200, 100);
    map.setRender(render.get());
    map.invalidateView();
    EXPECT_EQ(rectsOf(map.dirtyRegion()), (std::vector<Rect>{{0, 0, 200, 100}}));
    // Given in view coordinates like the invalid rectangles: it becomes {0, 0, 200, 50}, the upper
    // half of the viewport.
    map.validateRect(Rect{-100, -50, 100, 0});
    EXPECT_EQ(rectsOf(map.dirtyRegion()), (std::vector<Rect>{{0, 50, 200, 100}}));
    map.offsetDirtyRects(Point{5, -10});
    // Shifting does not clip: the right edge ends at 205 although the viewport is 200 wide.
    EXPECT_EQ(rectsOf(map.dirtyRegion()), (std::vector<Rect>{{5, 40, 205, 90}}));

    MapManager empty;
    // Without any area, clipping leaves nothing of any rectangle, and even invalidating the whole
    // view must not add an empty one.
    RefPtr<RecordingRender> none = makeRef<RecordingRender>(0, 0);
    empty.setRender(none.get());
    empty.invalidateView();
    empty.invalidateRect(Rect{-5, -5, 5, 5});
    EXPECT_TRUE(empty.dirtyRegion().isEmpty());
}

// The render draws tiles and sprites from the map it is given: a render set on a
// map without them draws an empty (black) view; one kept past its map must not
// read the freed map.
TEST(MapViewRender, TheMapAttachesItsTilesAndSpritesToItsRenderAndTakesThemBack)
{
    RefPtr<SoftwareRender> render = makeRef<SoftwareRender>(nullptr, nullptr);
    {
        // The scope ends the maps while the render lives on, so the last two checks see what the
        // map's destructor leaves behind.
        MapManager first;
        first.setRender(render.get());
        EXPECT_EQ(render->map(), &first);
        EXPECT_EQ(render->renderMap(), &first);
        MapManager second;
        // The render now belongs to the second map, while the first still has it set. This is the
        // situation the next step needs.
        second.setRender(render.get());
        EXPECT_EQ(render->renderMap(), &second);
        // A map that no longer is the render's own leaves the render alone.
        first.setRender(nullptr);
        EXPECT_EQ(render->renderMap(), &second);
        second.setRender(nullptr);
        EXPECT_EQ(render->map(), nullptr);
        EXPECT_EQ(render->renderMap(), nullptr);
        // Attached once more so that the detaching is done by destroying the map and not by an
        // explicit call.
        second.setRender(render.get());
    }
    EXPECT_EQ(render->map(), nullptr);
    EXPECT_EQ(render->renderMap(), nullptr);
}

// A reset gives up every record, so pointers to them, such as info here, must not be read
// afterwards. What can be checked is the object's side of the link and the map's own counters.
TEST(MapViewStateTest, ResetFreesTheRecordsAndUnlinksTheirObjects)
{
    MapManager map;
    MapViewState* first = map.viewState();
    ASSERT_NE(first, nullptr);
    // A new state counts as a new tick, so the first update lights everything even when it is
    // given tick 0.
    EXPECT_TRUE(first->tickChanged);
    EXPECT_EQ(first->lastOrigin.x, -900.0f);
    // Any value other than 0, to show that the reset also restarts the animation.
    map.animTick = 7;

    MapEntity entity;
    RenderInfo* info = first->createRecord(entity);
    EXPECT_EQ(RenderInfo::of(entity), info);
    EXPECT_TRUE(info->dirty);
    // A negative alpha marks a record whose fading has not begun. The first lighting then starts
    // it at its target instead of fading in from nothing.
    EXPECT_EQ(info->alpha, -1.0f);

    map.resetView();
    EXPECT_EQ(RenderInfo::of(entity), nullptr);
    EXPECT_EQ(entity.renderLink, nullptr);
    EXPECT_EQ(map.animTick, 0);
    EXPECT_FALSE(map.lightingChanged());
}

// The link is cut from both ends. Here the entity goes first, so the record, which the view state
// owns, has to forget it before the later reset could touch it.
TEST(MapViewStateTest, AnObjectThatGoesFirstLeavesTheRecordUnlinked)
{
    MapManager map;
    RenderInfo* info = nullptr;
    {
        MapEntity entity;
        info = map.viewState()->createRecord(entity);
    }
    EXPECT_EQ(info->object, nullptr);
    map.resetView(); // frees the record without touching the gone object
}

// An entity whose answers the test sets; its drawing is recorded by the render.
class ViewEntity : public MapEntity {
public:
    // Viewer and entity list are ignored, so a test may pass any non-null address as the viewer.
    int32_t visibilityTo(const void*, const std::vector<MapEntity*>&) override { return answer; }
    float pickCoverage(Render&, const Point&) override { return coverage; }
    void fillRenderInfo(Render& render, EntityRenderInfo& info) override
    {
        RecordingRender::Call c;
        // The same method serves both drawing passes; the name recorded here is what lets a test
        // check their order.
        c.what = info.secondPass ? "entity/2" : "entity/1";
        c.x = info.x;
        c.y = info.y;
        // Valid only because the tests that draw entities hand drawView a RecordingRender.
        static_cast<RecordingRender&>(render).calls.push_back(c);
    }

    // Seen by default, so an entity is visible unless a test says otherwise.
    int32_t answer = Seen;
    float coverage = 0.0f;
};

// Records the progress reports.
class ProgressLog : public Status {
public:
    void setProgress(int32_t done, int32_t total) override { reports.emplace_back(done, total); }
    std::vector<std::pair<int32_t, int32_t>> reports;
};

// Tile numbers of the scratch tile set.
enum ViewTile : uint16_t { Floor = 1, Roof, Post };

// A tile file's bytes.
std::string viewTileBytes(uint8_t x, uint8_t y, uint8_t z, uint8_t type)
{
    RefPtr<Tile> tile = makeRef<Tile>(x, y, z, Point{18, 10}, Point{36, 24}, 0);
    // The floor and the roof made from these bytes have the same size, so the type alone separates
    // them in the rules under test.
    tile->type = type;
    return bytesOf([&](BOStream& out) { tile->write(out); });
}

// A 2 x 2 region map with a floor, a roof and a post tile, the camera on map
// point (100, 0, 100) at the centre of a 1024 x 768 recording render, and a
// clock moved by hand.
class MapViewTest : public ::testing::Test {
protected:
    // Writes three small tile files and names them to the map in the order of the ViewTile
    // numbers. A different order would give every placed tile the wrong shape.
    MapViewTest()
    {
        content.write("tiles/floor.til", viewTileBytes(6, 1, 6, Tile::TypeFloor));
        content.write("tiles/roof.til", viewTileBytes(6, 1, 6, 4));
        content.write("tiles/post.til", viewTileBytes(1, 4, 1, 0));
        map.buildGrid(IntegerBox{{0, 0, 0}, {512, 0, 512}});
        for (const char* name : {"tiles/floor.til", "tiles/roof.til", "tiles/post.til"})
            map.addTileName(String(name));
        map.setRender(render.get());
        focusOn(Vector3(25.0f, 0.0f, 25.0f));
        mapViewOptions = MapViewOptions{};
    }
    // The map refers to entities by plain pointers, so they are taken off it while both still
    // exist. The entities member is destroyed before the map, and without this loop the map would
    // be left with pointers to freed objects.
    ~MapViewTest() override
    {
        for (auto& entity : entities)
            map.removeObject(*entity);
        mapViewOptions = MapViewOptions{};
    }

    // Focus and projection origin are set together, so that the focus stays at the centre of the
    // viewport, where the expected positions assume it.
    void focusOn(const Vector3& focus)
    {
        map.cameraFocus = focus;
        map.projection().setOrigin(focus);
    }
    // Places a tile with its minimum corner at a point; returns the placed record.
    MapObjectCore& place(uint16_t tile, const Integer3& at, uint16_t flags = 0, int16_t group = 0)
    {
        MapObjectCore record;
        record.tileIndex = tile;
        record.box.minimum = at;
        record.flags = flags;
        map.placeTile(record, Integer3(), false);
        MapObjectCore* found = nullptr;
        // The map holds its own copy, found again by corner and tile number. The number matters
        // where tiles of different kinds share a corner.
        map.forEachTile([&](MapObjectCore& t) {
            if (t.box.minimum == at && t.tileIndex == tile)
                found = &t;
        });
        EXPECT_NE(found, nullptr);
        found->group = group; // placing takes no building group
        return *found;
    }
    // An entity on the map with a box and a 10 x 10 picture above its foot.
    ViewEntity& entity(const Integer3& minimum, const Integer3& maximum, uint8_t drawing = 0)
    {
        // Each entity is allocated separately, so its address stays the same when the vector grows
        // and the map's pointers remain valid.
        entities.push_back(std::make_unique<ViewEntity>());
        ViewEntity& e = *entities.back();
        e.box = IntegerBox{minimum, maximum};
        e.imageRect = Rect{-5, -10, 5, 0};
        e.drawingFlags = drawing;
        // Computed from the box and the picture rectangle, so it comes after both have been set.
        e.updateScreenBounds();
        map.moveObject(e, e.box);
        return e;
    }
    // The tick defaults to 0, so repeated calls without arguments are new frames but not new
    // ticks.
    void update(int32_t tick = 0, Status* progress = nullptr)
    {
        map.updateView(render.get(), viewer, 3, tick, nullptr, {}, progress);
    }
    MapViewState& view() { return *map.viewState(); }
    // The record of an object; fails the test when it has none.
    RenderInfo& record(const MapObjectCore& object)
    {
        RenderInfo* info = RenderInfo::of(object);
        EXPECT_NE(info, nullptr);
        // A fallback that outlives the call: a missing record fails the test without making the
        // caller use a null reference.
        static RenderInfo none;
        return info != nullptr ? *info : none;
    }
    bool listed(const MapObjectCore& object)
    {
        // The count must be exactly one, so an object listed twice fails the same way as one not
        // listed at all.
        const std::vector<MapObjectCore*>& list = view().drawList;
        return std::count(list.begin(), list.end(), &object) == 1;
    }

    ContentFolder content;
    // Time stands still until a test advances it, which makes the animation and the group timeouts
    // exact.
    windowtest::FakeClock clock;
    // Declared before the map and so destroyed after it, since the map is given only a plain
    // pointer.
    RefPtr<RecordingRender> render = makeRef<RecordingRender>(1024, 768);
    MapManager map;
    std::vector<std::unique_ptr<ViewEntity>> entities;
    // Null means that nobody in particular is looking, and every entity then counts as seen.
    const void* viewer = nullptr;
};

TEST_F(MapViewTest, TheFirstUpdateListsAndLightsEveryTileInView)
{
    std::vector<MapObjectCore*> near;
    // Floors at x 94, 100, 106 and 112, side by side around the focus at 100.
    for (int32_t i = 0; i < 4; ++i)
        near.push_back(&place(Floor, {94 + 6 * i, 0, 100}));
    MapObjectCore& far = place(Floor, {400, 0, 400}); // projects far above the viewport
    ProgressLog progress;

    update(0, &progress);
    EXPECT_TRUE(view().tickChanged) << "tick 0 on the first update after a reset still lights everything";
    // Four records for five tiles: the one outside the view costs neither a record nor lighting.
    EXPECT_EQ(view().renderInfos.size(), 4u);
    for (MapObjectCore* tile : near) {
        EXPECT_TRUE(listed(*tile));
        EXPECT_FALSE(record(*tile).culled);
        EXPECT_EQ(record(*tile).tile, map.tile(Floor));
    }
    EXPECT_FALSE(listed(far));
    EXPECT_EQ(RenderInfo::of(far), nullptr);
    // 4 records built then 4 lit: a report after every step that starts at an even count.
    EXPECT_EQ(progress.reports, (std::vector<std::pair<int32_t, int32_t>>{{1, 8}, {3, 8}, {5, 8}, {7, 8}}));

    // Same tick and same camera, so neither a new tick nor a move is reported.
    update(0);
    EXPECT_FALSE(view().tickChanged);
    EXPECT_FALSE(map.viewMoved());
    update(1);
    EXPECT_TRUE(view().tickChanged);
    // The frame counter goes up with each update, three so far, while the tick changes only when
    // the caller passes a new one.
    EXPECT_EQ(view().frame, 3);
}

// Covers two ways of leaving the view: a tile removed from the map, and an entity still on the map
// that has moved beyond the viewport.
TEST_F(MapViewTest, RecordsOfObjectsThatLeaveTheViewAreFreed)
{
    MapObjectCore& kept = place(Floor, {100, 0, 100});
    MapObjectCore& gone = place(Floor, {106, 0, 100});
    ViewEntity& walker = entity({100, 0, 104}, {101, 4, 105});
    update();
    // The pointer is kept to show later that the surviving object has the very same record,
    // neither freed nor built anew.
    RenderInfo* keptInfo = &record(kept);
    ASSERT_NE(RenderInfo::of(gone), nullptr);
    ASSERT_NE(RenderInfo::of(walker), nullptr);

    map.forEachRegion(std::vector<MapObjectCore>{gone}); // removes the tile by serial
    walker.box = IntegerBox{{400, 0, 400}, {401, 4, 401}};
    // Changing the box alone is not enough: moveObject also files the entity under the regions it
    // now covers.
    map.moveObject(walker, walker.box);
    update();
    EXPECT_EQ(view().renderInfos, std::vector<RenderInfo*>{keptInfo});
    EXPECT_EQ(RenderInfo::of(kept), keptInfo);
    EXPECT_EQ(RenderInfo::of(walker), nullptr);
    EXPECT_EQ(walker.renderLink, nullptr);
}

// An entity that crosses a border is filed in both regions, so the search through the regions
// meets it twice. A frame stamp on the entity is what keeps the second meeting from listing it
// again.
TEST_F(MapViewTest, AnEntityInTwoRegionsIsListedOnce)
{
    // World x 64 is map x 256, the border between the first two regions; the entity's box from 250
    // to 262 crosses it.
    focusOn(Vector3(64.0f, 0.0f, 25.0f));
    ViewEntity& across = entity({250, 0, 100}, {262, 4, 102});
    ASSERT_NE(map.regionAt(0, 0), nullptr);
    ASSERT_EQ(std::count(map.regionAt(0, 0)->entities().begin(), map.regionAt(0, 0)->entities().end(), &across), 1);
    ASSERT_EQ(std::count(map.regionAt(1, 0)->entities().begin(), map.regionAt(1, 0)->entities().end(), &across), 1);
    update();
    EXPECT_TRUE(listed(across));
    // The stamp has to change with each frame, otherwise the entity would look already listed and
    // vanish from the second one on.
    update();
    EXPECT_TRUE(listed(across)) << "listed again on the next frame";
    // A new view state counts its frames from 1 again: the first frame still lists the entity.
    map.resetView();
    update();
    map.resetView();
    update();
    EXPECT_TRUE(listed(across)) << "a stamp of an earlier view state must not match";
}

TEST_F(MapViewTest, MarkersAndHiddenEntitiesShowOnlyInTheEditorWithInvisibleObjects)
{
    ViewEntity& marker = entity({100, 0, 100}, {101, 4, 101});
    // A non-zero placement is what makes this entity a marker; nothing else about it differs from
    // an ordinary one.
    marker.placement = 1;
    // A hidden entity (a trap that is not animated): its flag word's hidden bit.
    ViewEntity& hidden = entity({104, 0, 104}, {105, 4, 105});
    hidden.flags |= MapObjectCore::FlagHidden;
    update();
    EXPECT_FALSE(listed(marker));
    EXPECT_FALSE(listed(hidden));
    // Both switches are turned on together: the editor view and the wish to see invisible objects.
    mapViewOptions.editorView = true;
    mapViewOptions.showInvisibleObjects = true;
    update();
    EXPECT_TRUE(listed(marker));
    EXPECT_TRUE(listed(hidden));
}

// The entity stands at height 9, on top of the upper floor at 8, with another floor and a roof
// below it. The roof at 4 has a group as well but is not of the floor type, so it must not take
// part.
TEST_F(MapViewTest, AnEntityTakesTheGroupOfTheHighestFloorUnderIt)
{
    MapObjectCore& ground = place(Floor, {98, 0, 98}, 0, 1);
    MapObjectCore& upper = place(Floor, {98, 8, 98}, 0, 2);
    place(Roof, {98, 4, 98}, 0, 3); // not a floor
    ViewEntity& onUpper = entity({100, 9, 100}, {101, 13, 101});
    ViewEntity& outside = entity({120, 0, 120}, {121, 4, 121});
    // A leftover group, to show that an entity with no floor under it is set back to 0 and does
    // not keep its old one.
    outside.group = 5;
    update();
    EXPECT_EQ(onUpper.group, upper.group);
    EXPECT_NE(upper.group, ground.group);
    EXPECT_EQ(outside.group, 0);
}

// The roof over the four probe columns around the focus (97/102, 97/102):
// four 6 x 6 roofs at height 12, each over one column.
TEST_F(MapViewTest, TheRoofPopsOnlyWhenAllFourColumnsAreRoofed)
{
    struct Case {
        const char* name;
        int missing; // the roof left out, -1 none
        int16_t firstGroup;
        bool editorWithoutPopping;
        bool popped;
    };
    const Case cases[] = {
        {"all four roofed", -1, 1, false, true},
        {"first column open", 0, 1, false, false},
        {"last column open", 3, 1, false, false},
        {"the first roof has no group", -1, 0, false, false},
        {"editor without roof popping", -1, 1, true, false},
    };
    // The roofs overlap in part, but a roof covers 6 units with its far edge excluded. The one at
    // 96 ends before 102 and the one at 100 begins after 97, so each covers a single probe column.
    const Integer3 roofs[4] = {{96, 12, 96}, {100, 12, 96}, {96, 12, 100}, {100, 12, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapManager& m = map;
        // Clears the tiles and groups of the previous case. The grid, the tile names and the
        // groups then have to be set up again before anything can be placed.
        m.reset();
        m.buildGrid(IntegerBox{{0, 0, 0}, {512, 0, 512}});
        for (const char* name : {"tiles/floor.til", "tiles/roof.til", "tiles/post.til"})
            m.addTileName(String(name));
        m.groups.resize(3);
        // Emptied so that the full rectangle expected later can come only from the roof popping.
        m.dirtyRegion().clear();
        mapViewOptions = MapViewOptions{};
        mapViewOptions.editorView = c.editorWithoutPopping;
        mapViewOptions.roofPopping = !c.editorWithoutPopping;
        MapObjectCore* first = nullptr;
        for (int i = 0; i < 4; ++i)
            if (i != c.missing) {
                // Only the first roof gets the group under test. The others share group 2, so the
                // state checked below is that of the roof over the first column.
                MapObjectCore& roof = place(Roof, roofs[i], 0, i == 0 ? c.firstGroup : 2);
                if (first == nullptr)
                    first = &roof;
            }
        place(Roof, {96, 40, 96}, 0, 2); // higher up: not the lowest roof over the first column
        MapObjectCore& floor = place(Floor, {98, 0, 98});
        update();
        EXPECT_EQ(m.getGroupState(1, true), c.popped ? 1 : 0);
        EXPECT_EQ(m.groupFlags, std::vector<int32_t>(3, 1)) << "set every frame";
        if (c.popped) {
            // A popped roof uncovers what lay behind it, so the whole viewport is marked for
            // redrawing.
            EXPECT_EQ(rectsOf(m.dirtyRegion()), (std::vector<Rect>{{0, 0, 1024, 768}}));
            EXPECT_TRUE(record(*first).culled) << "the popped roof is not drawn";
        }
        // What lies under the roof is drawn whether or not the roof has popped.
        EXPECT_FALSE(record(floor).culled);
    }
}

// Each case sets up one reason for leaving an object out and checks the culled mark. An object
// culled this way is in view and keeps its record; it is just not drawn.
TEST_F(MapViewTest, ObjectRulesCullHiddenGroupsInvisibleTilesAndEditorLevels)
{
    struct Case {
        const char* name;
        uint16_t tile;
        uint16_t flags;
        int32_t y;
        bool userGroupHidden;
        bool buildingHidden;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*options)(MapViewOptions&);
        bool culled;
    };
    const auto game = [](MapViewOptions&) {};
    const auto editor = [](MapViewOptions& o) { o.editorView = true; };
    // The rules are narrower than they look. The editor view alone does not show invisible tiles;
    // it takes the separate switch. The 0x0040 flag keeps a tile of a hidden building visible.
    // Floor hiding goes by the tile's type, so a post at the same place stays. With only the
    // current level shown, height 3 is already another level than the focus at 0.
    const Case cases[] = {
        {"plain tile", Floor, 0, 0, false, false, game, false},
        {"invisible in the game", Floor, 0x8000, 0, false, false, game, true},
        {"invisible in the editor", Floor, 0x8000, 0, false, false, editor, true},
        {"invisible shown as asked", Floor, 0x8000, 0, false, false,
         [](MapViewOptions& o) {
             o.editorView = true;
             o.showInvisibleTiles = true;
         },
         false},
        {"hidden user group", Floor, 0, 0, true, false, game, true},
        {"hidden building", Post, 0, 0, false, true, game, true},
        {"never pops", Post, 0x0040, 0, false, true, game, false},
        {"floor hiding", Floor, 0, 0, false, false,
         [](MapViewOptions& o) {
             o.editorView = true;
             o.floorHiding = true;
         },
         true},
        {"floor hiding spares posts", Post, 0, 0, false, false,
         [](MapViewOptions& o) {
             o.editorView = true;
             o.floorHiding = true;
         },
         false},
        {"another level", Post, 0, 3, false, false,
         [](MapViewOptions& o) {
             o.editorView = true;
             o.onlyCurrentLevel = true;
         },
         true},
    };
    map.groups.resize(2);
    map.userGroups.resize(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to the defaults before the case applies its own changes, so no switch is inherited
        // from the case before.
        mapViewOptions = MapViewOptions{};
        c.options(mapViewOptions);
        map.userGroups[1].state = c.userGroupHidden ? 1 : 0;
        MapObjectCore& tile = place(c.tile, {100, c.y, 100}, c.flags, c.buildingHidden ? 1 : 0);
        tile.userGroup = 1;
        if (c.buildingHidden)
            map.setGroupState(1, 1, true, false, 0, 0);
        update();
        EXPECT_EQ(record(tile).culled, c.culled);
        // The tile is removed before the next case places another at the same point, where two
        // would be hard to tell apart.
        map.forEachRegion(std::vector<MapObjectCore>{tile});
        map.resetGroupStates();
    }
}

// Something big between the camera and the focus would hide the player's surroundings, so its
// whole building is hidden. Each later case breaks one condition of the first: distance, height,
// position on z, size, group, or being in the game at all.
TEST_F(MapViewTest, ALargeTileBetweenCameraAndFocusCutsItsBuildingAway)
{
    struct Case {
        const char* name;
        uint16_t tile;
        Integer3 at;
        int16_t group;
        bool editor;
        bool hidden;
    };
    // With the focus at map (100, 0, 100), smaller x and z are nearer the camera. The tile at 88
    // ends at 94, in front on both axes. The one at z 96 reaches to 102, past the focus. The one
    // at 40 is in front but 60 away on each axis, too far for a height of 12.
    const Case cases[] = {
        {"large, high, near, in front", Roof, {88, 12, 88}, 1, false, true},
        {"too far for its height", Roof, {40, 12, 40}, 1, false, false},
        {"too low", Roof, {88, 6, 88}, 1, false, false},
        {"not in front on z", Roof, {88, 12, 96}, 1, false, false},
        {"small", Post, {92, 12, 92}, 1, false, false},
        {"no group", Roof, {88, 12, 88}, 0, false, false},
        {"in the editor", Roof, {88, 12, 88}, 1, true, false},
    };
    map.groups.resize(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mapViewOptions.editorView = c.editor;
        MapObjectCore& tile = place(c.tile, c.at, 0, c.group);
        update();
        EXPECT_EQ(map.getGroupState(1, true), c.hidden ? 1 : 0);
        // The decision has to fall before the tiles are culled, or the building would still be
        // drawn for one frame.
        EXPECT_EQ(record(tile).culled, c.hidden) << "hidden in the frame that found it";
        map.forEachRegion(std::vector<MapObjectCore>{tile});
        map.resetGroupStates();
        // The time limit is cleared by hand along with the state, so no case starts with one left
        // by another.
        map.groups[1].expiry = 0;
    }

    // Stamped for the next frame: held while found again, shown 2 s after it was first hidden.
    mapViewOptions.editorView = false;
    MapObjectCore& tile = place(Roof, {88, 12, 88}, 0, 1);
    update();
    // With the tile gone nothing renews the hiding. The group must stay hidden at first, since no
    // time has passed on the clock.
    map.forEachRegion(std::vector<MapObjectCore>{tile});
    update();
    EXPECT_EQ(map.getGroupState(1, true), 1);
    // One millisecond more than the two seconds.
    clock.advance(2001);
    update();
    EXPECT_EQ(map.getGroupState(1, true), 0);
}

// Whether a tile is revealed is decided in the update, how it is drawn in drawView, and both look
// at the view mode. The cases keep the mode the same for the two steps; the last part changes it
// in between.
TEST_F(MapViewTest, RevealedTilesDrawStippledInViewModeOneAndAsBoxesOtherwise)
{
    struct Case {
        const char* name;
        int32_t viewMode;
        uint16_t flags;
        bool revealed;
        const char* drawn;
    };
    const Case cases[] = {
        {"near offset in view mode 1", 1, 0, true, "tile"},
        {"far offset otherwise", 0, 0, false, "tile"},
        {"climbable never", 1, MapSearch::FlagClimbable, false, "tile"},
    };
    mapViewOptions.editorView = true;
    mapViewOptions.revealCursor = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map.viewMode = c.viewMode;
        MapObjectCore& post = place(Post, {98, 4, 98}, c.flags);
        update();
        EXPECT_EQ(record(post).revealed, c.revealed);
        // Cleared after the update, so only the calls made by drawView are counted.
        render->calls.clear();
        map.drawView(render.get(), nullptr);
        // One call for the post and the closing one for the objects.
        ASSERT_EQ(render->calls.size(), 2u);
        EXPECT_EQ(render->calls[0].what, c.drawn);
        EXPECT_EQ(render->calls[0].info.checker, c.revealed);
        map.forEachRegion(std::vector<MapObjectCore>{post});
    }
    // A revealed tile in another view mode is drawn as its box.
    map.viewMode = 1;
    MapObjectCore& post = place(Post, {98, 4, 98});
    update();
    // Changed only after the update. An update in mode 0 would not reveal this post, as the second
    // case shows, so this is how the test gets a revealed record drawn in another mode.
    map.viewMode = 0;
    render->calls.clear();
    map.drawView(render.get(), nullptr);
    ASSERT_EQ(render->calls.size(), 2u);
    EXPECT_EQ(render->calls[0].what, "box");
    EXPECT_EQ(render->calls[0].box.minimum, post.box.minimum);
    EXPECT_EQ(render->calls[0].box.maximum, post.box.maximum);
}

// Records refer to the tile they were made with. Clearing the entry frees that tile, so the next
// update has to renew the pointer, here to null, before anything uses it.
TEST_F(MapViewTest, ATileWhoseEntryIsClearedIsCulledFromTheNextFrame)
{
    MapObjectCore& tile = place(Post, {100, 0, 100});
    update();
    ASSERT_FALSE(record(tile).culled);
    map.clearTileEntry(Post); // frees the tile the record was made with
    update();
    EXPECT_TRUE(record(tile).culled);
    EXPECT_EQ(record(tile).tile, nullptr);
}

// Levels are named by their height: hiding 8 removes the tile placed at 8 and leaves the one at 0.
TEST_F(MapViewTest, AHiddenLevelIsNotDrawnInTheEditor)
{
    MapObjectCore& low = place(Floor, {100, 0, 100});
    MapObjectCore& high = place(Floor, {100, 8, 106});
    mapViewOptions.editorView = true;
    map.setLevelVisible(8, false);
    update();
    EXPECT_FALSE(record(low).culled);
    EXPECT_TRUE(record(high).culled);
}

TEST_F(MapViewTest, EntitiesFadeOverOneSecond)
{
    ViewEntity& e = entity({100, 0, 100}, {101, 4, 101});
    int viewerRecord = 0;
    // Any address will do, as the test's entity does not look at it. It only has to be non-null
    // for visibility to be asked at all.
    viewer = &viewerRecord;
    update();
    RenderInfo& info = record(e);
    EXPECT_EQ(info.alpha, 1.0f) << "the lighting step starts a new record at its target";

    // (answer, elapsed) per frame, and the alpha and shown bit after it.
    struct Step {
        int32_t answer;
        float elapsed;
        float alpha;
        bool shown;
    };
    // Alpha moves by the elapsed seconds: 1 - 0.25 - 0.5 - 0.19 = 0.06, and a further 0.02 leaves
    // 0.04, which is below 0.05 and becomes 0. On the way up, 0.8 + 0.4 stops at 1. The shown bit
    // lags behind on the way out: it is still set in the step that reaches 0 and goes in the next
    // one, which starts at 0.
    const Step steps[] = {
        {MapEntity::Seen, 0.0f, 1.0f, true}, // fully faded in stays so
        {MapEntity::NotSeen, 0.25f, 0.75f, true}, {MapEntity::NotSeen, 0.5f, 0.25f, true},
        {MapEntity::NotSeen, 0.19f, 0.06f, true}, {MapEntity::NotSeen, 0.02f, 0.0f, true}, // below 0.05: 0
        {MapEntity::NotSeen, 0.1f, 0.0f, false},  {MapEntity::Seen, 0.4f, 0.4f, true},
        {MapEntity::Seen, 0.4f, 0.8f, true},      {MapEntity::Seen, 0.4f, 1.0f, true},
        {MapEntity::Seen, 0.4f, 1.0f, true},
    };
    MapViewState& vs = view();
    for (const Step& s : steps) {
        e.answer = s.answer;
        // Set directly, so the fade is tested without the clock and without further updates.
        vs.elapsed = s.elapsed;
        map.fadeEntity(e, info);
        // A tolerance is needed because the steps add up rounding errors.
        EXPECT_NEAR(info.alpha, s.alpha, 1e-6f) << s.answer << " " << s.elapsed;
        EXPECT_EQ((e.drawingFlags & MapEntity::DrawingShown) != 0, s.shown) << s.answer << " " << s.elapsed;
    }
}

// Being sensed is not enough for an entity that hides until it is seen. The first real sighting
// removes the restriction for good and lets the fade begin.
TEST_F(MapViewTest, AnEntityHiddenUntilSeenNeverFadesInWhileOnlySensed)
{
    ViewEntity& e = entity({100, 0, 100}, {101, 4, 101}, MapEntity::DrawingHiddenUntilSeen);
    int viewerRecord = 0;
    viewer = &viewerRecord;
    e.answer = MapEntity::Sensed; // the update's lighting step asks already
    update();
    RenderInfo& info = record(e);
    MapViewState& vs = view();
    e.answer = MapEntity::Sensed;
    vs.elapsed = 0.5f;
    // Four steps of half a second, twice what a full fade takes, so an alpha of 0 cannot be a fade
    // that has merely not finished.
    for (int i = 0; i < 4; ++i)
        map.fadeEntity(e, info);
    EXPECT_EQ(info.alpha, 0.0f);
    EXPECT_EQ(e.drawingFlags & MapEntity::DrawingShown, 0);
    EXPECT_NE(e.drawingFlags & MapEntity::DrawingSensedOnly, 0);

    e.answer = MapEntity::Seen;
    map.fadeEntity(e, info);
    // The fade starts from 0 in the very step that sees the entity: 0 + 0.5.
    EXPECT_EQ(info.alpha, 0.5f);
    EXPECT_EQ(e.drawingFlags & (MapEntity::DrawingHiddenUntilSeen | MapEntity::DrawingSensedOnly), 0);
    EXPECT_NE(e.drawingFlags & MapEntity::DrawingSeen, 0);

    // Seen once: no longer asked, so it stays shown whatever the answer.
    e.answer = MapEntity::NotSeen;
    map.fadeEntity(e, info);
    EXPECT_EQ(info.alpha, 1.0f);
}

// The entity would answer that it is not seen, but with no viewer set the answer plays no part and
// the alpha stays at 1.
TEST_F(MapViewTest, WithoutAViewerEveryEntityIsSeen)
{
    ViewEntity& e = entity({100, 0, 100}, {101, 4, 101});
    e.answer = MapEntity::NotSeen;
    update();
    map.fadeEntity(e, record(e));
    EXPECT_EQ(record(e).alpha, 1.0f);
}

// Tiles go by how much of the picture covers the picked spot, strictly more than 0.3, except
// climbable ones, which need no cover. Sprites of up to 15 x 15 are taken anywhere in their
// rectangle, as hitting their picture would be difficult. Larger ones need cover too, unless a
// selection rectangle overlaps them.
TEST_F(MapViewTest, PickRules)
{
    MapObjectCore& floor = place(Floor, {100, 0, 100});
    MapObjectCore& ladder = place(Post, {120, 0, 120}, MapSearch::FlagClimbable);
    ViewEntity& small = entity({90, 0, 90}, {91, 4, 91});
    // Replaces the fixture's 10 x 10 picture. The update that follows has to carry it into the
    // record's rectangle, which the assertion on the 225 pixels confirms.
    small.imageRect = Rect{-7, -15, 8, 0}; // 15 x 15
    ViewEntity& large = entity({80, 0, 80}, {81, 4, 81});
    large.imageRect = Rect{-8, -16, 8, 0}; // 16 x 16
    update();
    const Rect f = record(floor).screenRect;
    const Rect l = record(ladder).screenRect;
    const Rect s = record(small).screenRect;
    const Rect g = record(large).screenRect;
    ASSERT_EQ(s.width() * s.height(), 225);

    struct Case {
        const char* name;
        MapObjectCore* object;
        Rect pick;
        float tileCover;
        float spriteCover;
        bool taken;
    };
    // Rectangles of no size or one pixel stand for a click, those ten pixels wide for a dragged
    // selection. Right and bottom edges are exclusive, so a click at the right edge misses, and a
    // selection that begins there only touches.
    const Case cases[] = {
        {"tile over 0.3", &floor, {f.left + 3, f.top + 3, f.left + 3, f.top + 3}, 0.31f, 0.0f, true},
        {"tile at 0.3", &floor, {f.left + 3, f.top + 3, f.left + 4, f.top + 4}, 0.3f, 0.0f, false},
        {"tile: right edge is outside", &floor, {f.right, f.top, f.right, f.top}, 1.0f, 0.0f, false},
        {"climbable: taken at once", &ladder, {l.left, l.top, l.left, l.top}, 0.0f, 0.0f, true},
        {"15 x 15 sprite: anywhere", &small, {s.right - 1, s.bottom - 1, s.right - 1, s.bottom - 1}, 0.0f, 0.0f, true},
        {"larger sprite on a transparent pixel", &large, {g.left, g.top, g.left, g.top}, 0.0f, 0.3f, false},
        {"larger sprite on its picture", &large, {g.left, g.top, g.left, g.top}, 0.0f, 0.31f, true},
        {"selection rectangle overlapping",
         &large,
         {g.right - 1, g.bottom - 1, g.right + 9, g.bottom + 9},
         0.0f,
         0.0f,
         true},
        {"selection rectangle only touching", &large, {g.right, g.top, g.right + 9, g.bottom}, 0.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        map.pickList.clear();
        map.pickRect = c.pick;
        // The cover is prepared for the render and for the large sprite alike; each object uses
        // whichever applies to its kind.
        render->tileCoverage[c.object->tileIndex] = c.tileCover;
        large.coverage = c.spriteCover;
        map.collectPickable(*c.object, record(*c.object));
        EXPECT_EQ(map.getTileInstanceCount(), c.taken ? 1 : 0) << c.name;
        if (c.taken) {
            EXPECT_EQ(map.getTileInstance(0), c.object) << c.name;
        }
    }
}

// Draw order runs from back to front, so the last entry is the topmost object. An index beyond the
// count gives that one instead of failing.
TEST_F(MapViewTest, PickedObjectsComeInDrawOrderAndTheLastAnswersBeyondTheCount)
{
    MapObjectCore& back = place(Floor, {100, 0, 100});
    MapObjectCore& front = place(Floor, {94, 0, 94});
    update();
    // Filled in the wrong order on purpose, so the check cannot pass without the sorting.
    map.pickList = {&front, &back};
    map.sortDrawOrder(map.pickList, false);
    ASSERT_EQ(map.getTileInstanceCount(), 2);
    EXPECT_EQ(map.getTileInstance(0), &back);
    EXPECT_EQ(map.getTileInstance(1), &front);
    EXPECT_EQ(map.getTileInstance(7), &front);
    update();
    EXPECT_EQ(map.getTileInstanceCount(), 0) << "emptied at the start of every update";
}

// Drawing -----------------------------------------------------------------------------

// The calls of a kind, in order.
std::vector<RecordingRender::Call> callsOf(const RecordingRender& render, const std::string& what)
{
    std::vector<RecordingRender::Call> out;
    for (const RecordingRender::Call& c : render.calls)
        if (c.what == what)
            out.push_back(c);
    return out;
}

TEST_F(MapViewTest, OnlyRecordsMeetingTheUpdateRegionAreDrawn)
{
    MapObjectCore& inside = place(Floor, {100, 0, 100});
    MapObjectCore& outside = place(Floor, {112, 0, 88});
    update();
    const Rect r = record(inside).screenRect;
    ASSERT_FALSE(Region::overlaps(r, record(outside).screenRect));
    Region dirty;
    const Point o = render->viewOffset();
    // The dirty region is in viewport coordinates and the record's rectangle in view coordinates;
    // the render's offset joins them. A 2 x 2 spot inside the first tile is enough to have it
    // drawn.
    dirty.addRect(Rect{r.left + o.x + 2, r.top + o.y + 2, r.left + o.x + 4, r.top + o.y + 4});
    DrawContext context(nullptr, dirty, Point{});
    render->setContext(&context);

    map.drawView(render.get(), nullptr);
    std::vector<RecordingRender::Call> tiles = callsOf(*render, "tile");
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0].x, r.left);
    EXPECT_EQ(tiles[0].y, r.top);
    // The closing call comes once per draw, even when only part of the view is redrawn.
    EXPECT_EQ(callsOf(*render, "objects").size(), 1u);

    // A render that does not keep its picture draws everything.
    render->calls.clear();
    render->wholeView = true;
    map.drawView(render.get(), nullptr);
    EXPECT_EQ(callsOf(*render, "tile").size(), 2u);
    // The context is local to this test while the render belongs to the fixture, so it is taken
    // back before it goes out of scope.
    render->setContext(nullptr);
}

// Entities are drawn twice: once in order among the tiles and, if they have a sprite, again when
// everything else is done. Seven calls are expected: three tiles, two first passes, one second
// pass and the closing one.
TEST_F(MapViewTest, EntitiesSecondPassComesAfterEveryTile)
{
    place(Floor, {100, 0, 100});
    place(Floor, {94, 0, 94});
    place(Post, {90, 0, 90});
    entity({97, 1, 97}, {98, 5, 98}, MapEntity::DrawingHasSprite);
    entity({103, 1, 103}, {104, 5, 104}); // no sprite: no second pass
    update();
    ProgressLog progress;
    map.drawView(render.get(), &progress);

    std::vector<std::string> order;
    for (const RecordingRender::Call& c : render->calls)
        order.push_back(c.what);
    ASSERT_EQ(order.size(), 7u);
    const auto firstSecond = std::find(order.begin(), order.end(), "entity/2");
    ASSERT_NE(firstSecond, order.end());
    // All three tiles come before the first second pass, including those nearer the camera than
    // the entity.
    EXPECT_EQ(std::count(order.begin(), firstSecond, "tile"), 3);
    EXPECT_EQ(std::count(order.begin(), firstSecond, "entity/1"), 2);
    EXPECT_EQ(std::count(firstSecond, order.end(), "entity/2"), 1);
    EXPECT_EQ(order.back(), "objects");
    // Five objects in each pass: reports after the 1st, 3rd, ... 9th.
    EXPECT_EQ(progress.reports,
              (std::vector<std::pair<int32_t, int32_t>>{{1, 10}, {3, 10}, {5, 10}, {7, 10}, {9, 10}}));
}

// The tick steps when more than 166 ms have passed since the last step. After 165 and 166 ms it
// stays at 1, at 167 it becomes 2, and the following 100 + 67 = 167 ms bring it to 3.
TEST_F(MapViewTest, TheAnimationTickAdvancesOncePerDrawAfter166Milliseconds)
{
    place(Floor, {100, 0, 100});
    clock.advance(1);
    update();
    map.drawView(render.get(), nullptr);
    // No time has passed since the first draw, so this one must not step the tick again.
    map.drawView(render.get(), nullptr);
    EXPECT_EQ(map.animTick, 1) << "at most once per draw";
    const struct {
        uint32_t advance;
        int32_t tick;
    } steps[] = {{165, 1}, {1, 1}, {1, 2}, {100, 2}, {67, 3}};
    for (const auto& s : steps) {
        clock.advance(s.advance);
        update();
        map.drawView(render.get(), nullptr);
        EXPECT_EQ(map.animTick, s.tick) << s.advance;
    }
    EXPECT_EQ(callsOf(*render, "tile").back().info.frame, 2u) << "tiles are drawn with the tick before the step";
}

// The outlines have a switch of their own and do not need the pictures: each tile gives one
// unfilled box and no tile call.
TEST_F(MapViewTest, EditorWithoutTileGraphicsDrawsBoxOutlinesOnly)
{
    place(Floor, {100, 0, 100});
    place(Post, {94, 0, 94});
    mapViewOptions.editorView = true;
    mapViewOptions.showTileGraphic = false;
    mapViewOptions.showTileBoundingBox = true;
    update();
    map.drawView(render.get(), nullptr);
    EXPECT_TRUE(callsOf(*render, "tile").empty());
    const std::vector<RecordingRender::Call> boxes = callsOf(*render, "box");
    ASSERT_EQ(boxes.size(), 2u);
    for (const RecordingRender::Call& b : boxes)
        EXPECT_FALSE(b.filled);
}

TEST_F(MapViewTest, TilesCarryTheirRecordsLightsOverlayAndFlags)
{
    MapObjectCore& tile = place(Floor, {100, 0, 100}, MapObjectCore::FlagNoAlpha);
    update();
    RenderInfo& info = record(tile);
    // Set after the update, whose lighting would otherwise overwrite it. Four corners go to the
    // render, and corner 2 is expected as the bottom right one.
    info.vertexColour(2) = ColorVector(0.25f, 0.5f, 0.75f);
    info.overlayColour = ColorVector(1.0f, 0.0f, 0.0f);
    info.overlayStrength = 0.5f;
    info.horizontal = true;
    map.animTick = 4;
    map.drawView(render.get(), nullptr);
    const std::vector<RecordingRender::Call> tiles = callsOf(*render, "tile");
    ASSERT_EQ(tiles.size(), 1u);
    const TileRenderInfo& drawn = tiles[0].info;
    EXPECT_EQ(drawn.tile, Floor);
    EXPECT_EQ(tiles[0].lights.bottomRight, ColorVector(0.25f, 0.5f, 0.75f));
    EXPECT_EQ(drawn.blendColour, ColorVector(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(drawn.blendAmount, 0.5f);
    EXPECT_TRUE(drawn.subdivide);
    // Comes from the tile's FlagNoAlpha, while the subdivision above follows the record's
    // horizontal mark.
    EXPECT_TRUE(drawn.hardEdges);
    EXPECT_FALSE(drawn.checker);
    EXPECT_EQ(drawn.frame, 4u);
}

// The record remembers the rectangle it last made dirty. Invalidating marks that one together with
// the current one, so no image is left where the entity was.
TEST_F(MapViewTest, InvalidatingAnEntityRedrawsWhereItWasAndWhereItIs)
{
    ViewEntity& e = entity({100, 0, 100}, {101, 4, 101});
    update();
    RenderInfo& info = record(e);
    // A copy, because the record's own rectangle is changed further down while the expected values
    // still refer to the first position.
    const Rect r = info.screenRect;
    const Point o = render->viewOffset();
    map.dirtyRegion().clear();
    map.invalidateObject(e);
    // The rectangle is widened by 20 on every side and moved by the render's offset into the
    // viewport.
    EXPECT_EQ(rectsOf(map.dirtyRegion()),
              (std::vector<Rect>{{r.left - 20 + o.x, r.top - 20 + o.y, r.right + 20 + o.x, r.bottom + 20 + o.y}}));
    EXPECT_FALSE(info.dirty);

    // Moved on: the old rectangle is redrawn along with the new one.
    info.screenRect = Rect{r.left + 100, r.top, r.right + 100, r.bottom};
    map.dirtyRegion().clear();
    map.invalidateObject(e);
    // Two separate rectangles: the widened picture is 50 wide, so a shift of 100 leaves a gap
    // between the old place and the new.
    EXPECT_EQ(map.dirtyRegion().count(), 2u);

    // Off the map: only where it was.
    map.removeObject(e);
    map.dirtyRegion().clear();
    map.invalidateObject(e);
    // The remembered rectangle is the one shifted by 100, so its left edge is 100 - 20 = 80 from
    // the first position and its right edge 100 + 20 = 120.
    EXPECT_EQ(rectsOf(map.dirtyRegion()),
              (std::vector<Rect>{{r.left + 80 + o.x, r.top - 20 + o.y, r.right + 120 + o.x, r.bottom + 20 + o.y}}));
    // Forgotten once it has been redrawn, as there is no new place to remember for an entity off
    // the map.
    EXPECT_TRUE(info.lastDirtyRect.isZero());
}

} // namespace
