// The map view over a world with an enabled map: scroll steps by keys and
// edges with the cases that block them, the camera clamp, glides, drag
// selection at the 15-pixel threshold, the conversions in map units, the
// local player remembered by seat, and that selecting leaves the world's
// checksum alone.
#include <functional>

#include "game/gui/ingame/WMapWindow.h"
#include "halcyx/render/Render.h"
#include "halcyx/time/TimerTickEvent.h"
#include "tests/game/gui/ingame/InGameViewKit.h"

namespace ingameviewtest {
namespace {

using namespace kyv;

// One world unit along each of the four scroll directions.
constexpr float kDiag = 0.7071068f;

// The view under test is 640 x 480 at the window's corner, so its middle is (320, 240) and its
// last column and row are 639 and 479; the pixel checks below rest on these numbers.
class MapWindowTest : public InGameViewFixture {
protected:
    // With no client given, the view has no local player until a test sets one.
    MapWindowTest() { view = new WMapWindow(screen, nullptr, Rect{0, 0, 640, 480}); }

    // Calls the timer's handler directly, so one scroll step happens without the clock having to
    // reach the timer's period.
    void step() { view->onScrollTimer(TimerTickEvent()); }
    // The origin lives in the world's map projection, not in the view. It is returned by value, so
    // a saved copy keeps the old place while the view moves on.
    static Vector3 origin() { return world().map().projection().origin(); }
    static void expectNear(const Vector3& actual, const Vector3& expected)
    {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
        EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    }
    // A left-button drag in window points with the modifiers.
    void drag(Point from, Point to, KeyModifiers modifiers = 0)
    {
        // The view sees the same order as from a real mouse: the press fixes the start corner, the
        // move stretches the rectangle, and the release applies the selection.
        view->onMousePress(from, 1, modifiers);
        view->onMouseMove(to, modifiers);
        view->onMouseRelease(to, 1, modifiers);
    }

    WMapWindow* view = nullptr;
};

// Up adds (2, 0, 2) x kDiag and left adds (-2, 0, 2) x kDiag. The two are summed without
// rescaling: up and left give (0, 0, 4 x kDiag), about 2.83 units, which is longer than a single
// key's 2.
TEST_F(MapWindowTest, ScrollStepsMoveTwoUnitsPerLatchedKeyOrEdge)
{
    struct Case {
        const char* name;
        bool up, down, left, right; // keys pressed and released before the step
        bool edgeRight;
        Vector3 delta;
    };
    const Case cases[] = {
        {"short press up", true, false, false, false, false, Vector3(2 * kDiag, 0, 2 * kDiag)},
        {"up and left: diagonal", true, false, true, false, false, Vector3(0, 0, 4 * kDiag)},
        {"up and down cancel", true, true, false, false, false, Vector3(0, 0, 0)},
        {"right edge", false, false, false, false, true, Vector3(2 * kDiag, 0, -2 * kDiag)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->centerOn(Vector3(50, 0, 50));
        view->setScrollUp(c.up);
        view->setScrollDown(c.down);
        view->setScrollLeft(c.left);
        view->setScrollRight(c.right);
        view->setEdgeRight(c.edgeRight);
        view->clearScrollKeys(); // released before the step: the latched flags still move the view
        // Clearing the keys must not stop the timer yet, or a press shorter than one period would
        // never move the view.
        EXPECT_TRUE(view->scrollTimer().isRunning());
        EXPECT_EQ(view->scrollTimer().period(), WMapWindow::kScrollPeriodMs);
        step();
        expectNear(origin(), Vector3(50, 0, 50) + c.delta);
        // Without an edge the released keys stop the timer after that one step.
        EXPECT_EQ(view->scrollTimer().isRunning(), c.edgeRight);
        // In the edge row the timer is still running here, and dropping the edge stops it at once,
        // without a further step. In the key rows it has stopped already.
        view->setEdgeRight(false);
        EXPECT_FALSE(view->scrollTimer().isRunning());
    }
}

TEST_F(MapWindowTest, HeldKeysDoNotScrollWhilePausedDraggingGlidingOrGated)
{
    // Static, so that the gate's lambda can read it without a capture.
    static bool gateOpen = true;
    WMapWindow::setScrollGate([] { return gateOpen; });
    struct Case {
        const char* name;
        std::function<void()> block;
        std::function<void()> unblock;
    };
    const Case cases[] = {
        {"paused", [] { world().paused = 1; }, [] { world().paused = 0; }},
        {"drag rectangle",
         [this] {
             // The rectangle is 30 x 20 pixels, past the 15-pixel threshold, so this is a drag
             // selection and not a mere click.
             view->onMousePress(Point{10, 10}, 1, 0);
             view->onMouseMove(Point{40, 30}, 0);
         },
         [this] {
             view->onMouseRelease(Point{40, 30}, 1, 0);
         }},
        {"gliding", [this] { view->glideTo(Vector3(20, 0, 20)); }, [this] { view->centerOn(Vector3(50, 0, 50)); }},
        {"panel mode", [] { gateOpen = false; }, [] { gateOpen = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the view back to the place from which the expected end position is counted,
        // whatever the row before left behind.
        view->centerOn(Vector3(50, 0, 50));
        view->setScrollUp(true);
        c.block();
        // Taken after the block, because starting a glide may itself move the origin.
        const Vector3 before = origin();
        step();
        expectNear(origin(), before);
        c.unblock();
        step();
        // One step's worth of movement, 50 + 1.414 on x and z: the step refused during the block
        // is not made up for later. The gliding row gets back to 50 through its unblock, which
        // centers the view and so ends the glide.
        expectNear(origin(), Vector3(50 + 2 * kDiag, 0, 50 + 2 * kDiag));
        view->setScrollUp(false);
        // A released key still counts for one step, so this step uses it up before the next row
        // begins.
        step();
    }
    // The gate is set on the class, not on this view, so it would stay in force for views made
    // later.
    WMapWindow::setScrollGate(nullptr);
}

TEST_F(MapWindowTest, TheOriginStaysInsideTheCameraBoundsOutsideTheEditor)
{
    // x and z are each held within 0 to 100, while the height passes through: -20 becomes 0, 250
    // becomes 100 and 7 stays 7.
    view->centerOn(Vector3(-20, 7, 250));
    expectNear(origin(), Vector3(0, 7, 100));
    view->centerOn(Vector3(140, -3, -1));
    expectNear(origin(), Vector3(100, -3, 0));

    // With the editor running, the same target as in the first case is taken unclamped.
    halcyx::mapViewOptions.editorRunning = true;
    view->centerOn(Vector3(-20, 7, 250));
    expectNear(origin(), Vector3(-20, 7, 250));
}

TEST_F(MapWindowTest, MovingToTheCurrentOriginRepaintsNothing)
{
    view->centerOn(Vector3(30, 0, 30));
    // The frame paints what the first move invalidated. Without it the dirty region would not be
    // empty below, whatever the second move did.
    bed.frames(1);
    view->centerOn(Vector3(30, 0, 30));
    EXPECT_TRUE(bed.manager().dirtyRegion().isEmpty());
    // The counter-check: a move of one unit does mark something dirty, so the empty region above
    // means something.
    view->centerOn(Vector3(31, 0, 30));
    EXPECT_FALSE(bed.manager().dirtyRegion().isEmpty());
}

TEST_F(MapWindowTest, ScrollingCopiesThePictureAndRepaintsOnlyTheUncoveredStrip)
{
    view->centerOn(Vector3(50, 0, 50));
    bed.frames(1);
    Image& back = *bed.display().getBackBuffer();
    const Color32 mark = Color32::rgb(200, 10, 20);
    // The mark is put straight into the back buffer and no drawing code knows of it, so it can
    // turn up elsewhere only if the picture itself was copied.
    back.setPixel(Point{300, 200}, mark);
    const Point before{world().map().projection().screenOffsetX(), world().map().projection().screenOffsetY()};
    view->centerOn(Vector3(51, 0, 50));
    const Point shift{world().map().projection().screenOffsetX() - before.x,
                      world().map().projection().screenOffsetY() - before.y};
    // With a shift of zero the mark would be found at its old place and the next check would pass
    // without any copy.
    ASSERT_FALSE(shift.x == 0 && shift.y == 0);
    // The drawn picture moved with the map.
    EXPECT_EQ(back.getPixel(Point{300 + shift.x, 200 + shift.y}), mark);
    // Only what the copy did not cover is repainted.
    const Region& dirty = bed.manager().dirtyRegion();
    EXPECT_FALSE(dirty.isEmpty());
    EXPECT_FALSE(dirty.intersectsRect(Rect{300 + shift.x, 200 + shift.y, 301 + shift.x, 201 + shift.y}));
    // A picture moved right uncovers the left column, 0; one moved left uncovers column 639. Rows
    // work the same way with 0 and 479.
    const Point strip{shift.x > 0 ? 0 : 639, shift.y > 0 ? 0 : 479};
    // Either strip is enough, since the shift may be zero along one axis and then uncovers nothing
    // there.
    EXPECT_TRUE(dirty.intersectsRect(Rect{strip.x, 240, strip.x + 1, 241}) ||
                dirty.intersectsRect(Rect{320, strip.y, 321, strip.y + 1}));
}

// A render that draws nothing and reports its device lost on request.
class LostRender : public halcyx::Render {
public:
    LostRender() : Render(nullptr) {}
    void drawTile(TileRenderInfo&) override {}
    void preloadTiles(Status*) override {}
    float tileHitTest(uint16_t, const Point&) override { return 0.0f; }
    void drawSprite(SpriteRenderInfo&) override {}
    float spriteHitTest(const SpriteRenderInfo&, const Point&) override { return 0.0f; }
    void drawBox3D(const IntegerBox&, const IsoProjection&, const ColorVector&, bool) override {}
    void drawString(DrawContext&, Style*, const WideString&, const Point&, const ColorVector&) override {}
    void drawSpriteTinted(DrawContext&, SpriteRenderInfo&) override {}
    void purge() override {}
    bool isDeviceLost() const override { return lost; }
    // Starts false, so that a first frame can be painted normally before a test loses the device.
    bool lost = false;
};

TEST_F(MapWindowTest, ALostDeviceRepaintsTheWholeViewInsteadOfCopying)
{
    RefPtr<LostRender> render = makeRef<LostRender>();
    // The map is handed a bare pointer; it is taken back at the end of the test, while the local
    // reference still keeps the render alive.
    world().map().setRender(render.get());
    view->centerOn(Vector3(50, 0, 50));
    bed.frames(1);
    render->lost = true;
    Image& back = *bed.display().getBackBuffer();
    const Color32 mark = Color32::rgb(200, 10, 20);
    back.setPixel(Point{300, 200}, mark);
    view->centerOn(Vector3(51, 0, 50));
    // The mark has not moved, so no copy took place.
    EXPECT_EQ(back.getPixel(Point{300, 200}), mark);
    Region whole;
    whole.addRect(Rect{0, 0, 640, 480});
    Region missing(whole);
    // Subtracting the dirty region from the whole view leaves nothing exactly when the dirty
    // region covers all of it.
    missing.subtractRegion(bed.manager().dirtyRegion());
    EXPECT_TRUE(missing.isEmpty());
    world().map().setRender(nullptr);
}

TEST_F(MapWindowTest, TheDragRectangleIsDrawnOnTheEdgesItRepaints)
{
    // Paints the full view first, so the second frame has only the drag's own invalidation to work
    // from.
    bed.frames(1);
    view->onMousePress(Point{100, 100}, 1, 0);
    view->onMouseMove(Point{140, 130}, 0);
    bed.frames(1);
    // Only the invalidated edges are drawn again: every side must lie on one of them.
    Image& back = *bed.display().getBackBuffer();
    // Drag points are relative to the window but the back buffer is addressed in screen points, so
    // the window's position is added.
    const Point at = view->getScreenPosition();
    // The middles of the left, right, top and bottom sides, then the corner under the mouse: the
    // line includes the end point (140, 130) itself.
    for (const Point p : {Point{100, 115}, Point{140, 115}, Point{120, 100}, Point{120, 130}, Point{140, 130}}) {
        const Color32 c = back.getPixel(Point{at.x + p.x, at.y + p.y});
        EXPECT_TRUE(c.r == 0 && c.g == 255 && c.b == 0) << p.x << ", " << p.y;
    }
    view->onMouseRelease(Point{140, 130}, 1, 0);
}

// The duration grows with the square of the distance, 300 ms at 10 units: 3 units take 9 / 100 x
// 300 = 27 ms. Longer ways are cut to their last 10 units, so the glide to z = 100 starts at z =
// 90 and takes 300 ms.
TEST_F(MapWindowTest, GlidesLastByDistanceAndLandOnTheTarget)
{
    struct Case {
        const char* name;
        Vector3 target;
        int64_t duration;
        Vector3 start;
    };
    const Case cases[] = {
        {"3 units away", Vector3(53, 0, 50), 27, Vector3(50, 0, 50)},
        {"50 units away: starts 10 short", Vector3(50, 0, 100), 300, Vector3(50, 0, 90)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->centerOn(Vector3(50, 0, 50));
        view->glideTo(c.target);
        EXPECT_TRUE(view->isGliding());
        EXPECT_EQ(view->glideDuration(), c.duration);
        expectNear(view->glideStart(), c.start);
        // Half way the origin lies between the start and the target.
        bed.clock().advance(static_cast<uint32_t>(c.duration / 2));
        bed.frames(3);
        EXPECT_TRUE(view->isGliding());
        const float left = (c.target - origin()).length();
        EXPECT_GT(left, 0.0f);
        // Measured against the glide's own start, not the place before it: for the far target that
        // is 10 units, not 50.
        EXPECT_LT(left, (c.target - c.start).length());
        // Together with the first half this goes past the end (13 + 27 = 40 ms for the 27 ms
        // glide), so the origin must land on the target without overshooting.
        bed.clock().advance(static_cast<uint32_t>(c.duration));
        bed.frames(3);
        EXPECT_FALSE(view->isGliding());
        expectNear(origin(), c.target);
    }
}

TEST_F(MapWindowTest, AGlideTooShortToTakeTimeSetsTheOriginAtOnce)
{
    view->centerOn(Vector3(50, 0, 50));
    view->glideTo(Vector3(50.05f, 0, 50)); // 0.0025 / 100 x 300 ms: 0 ms
    EXPECT_FALSE(view->isGliding());
    EXPECT_EQ(view->glideDuration(), 0);
    expectNear(origin(), Vector3(50.05f, 0, 50));
    // Later updates find no glide to carry on and must leave the origin where it was set.
    view->onUpdate();
    bed.frames(2);
    expectNear(origin(), Vector3(50.05f, 0, 50));
}

// Two units of the local seat and one of seat 0, for testing what a drag may select. The view has
// no client, so the seat is given to it by hand.
class MapWindowSelectionTest : public MapWindowTest {
protected:
    MapWindowSelectionTest()
    {
        view->setLocalPlayer(&localSeat());
        a = addUnit("Actor", "a", kLocalSeat, true);
        b = addUnit("Actor", "b", kLocalSeat, true);
        foe = addUnit("Actor", "foe", 0);
    }
    Unit* a = nullptr;
    Unit* b = nullptr;
    Unit* foe = nullptr;
};

// Either side alone is enough, and it must exceed 15: 115 - 100 = 15 selects nothing, while 16 x 0
// does. Upwards, 84 - 100 = -16 counts by its size, not its sign.
TEST_F(MapWindowSelectionTest, ADragSelectsOnlyWhenWiderOrHigherThanFifteenPixels)
{
    struct Case {
        const char* name;
        Point to;
        bool selects;
    };
    const Case cases[] = {
        {"15 x 15", Point{115, 115}, false},
        {"16 wide", Point{116, 100}, true},
        {"16 high, dragged upwards", Point{100, 84}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        localSeat().clearSelection();
        // The foe is offered along with the player's own unit, so that its staying unselected
        // shows the filter by owner.
        pick({a, foe});
        drag(Point{100, 100}, c.to);
        EXPECT_EQ(a->isSelected(), c.selects);
        EXPECT_FALSE(foe->isSelected());
        EXPECT_FALSE(view->isDragging());
        EXPECT_EQ(view->dragRect(), (Rect{-1, -1, -1, -1}));
    }
}

TEST_F(MapWindowSelectionTest, ShiftTogglesAndPlainDragsReplaceTheSelection)
{
    world().frameNumber = 41;
    pick({a});
    drag(Point{0, 0}, Point{50, 50});
    EXPECT_TRUE(a->isSelected());
    // The stamp is the frame number plus one: 41 + 1.
    EXPECT_EQ(a->selectionStamp, 42);
    EXPECT_EQ(view->singleSelectedActor(), a->handle());

    // Without Shift the old selection goes first.
    pick({b});
    drag(Point{0, 0}, Point{50, 50});
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());

    // With Shift the units inside are toggled.
    pick({a, b});
    // Before this drag b is selected and a is not, so toggling both swaps them.
    drag(Point{0, 0}, Point{50, 50}, kModShift);
    EXPECT_TRUE(a->isSelected());
    EXPECT_FALSE(b->isSelected());
    pick({b});
    drag(Point{0, 0}, Point{50, 50}, kModShift);
    EXPECT_TRUE(view->hasMultipleSelected());
    // With two units selected this still names one, a, whereas singleSelectedActor gives a null
    // handle.
    EXPECT_EQ(view->selectedActor(), a->handle());
    EXPECT_TRUE(view->singleSelectedActor().isNull());

    // A dead member counts as not selected.
    a->alive = false;
    EXPECT_EQ(view->singleSelectedActor(), b->handle());
}

TEST_F(MapWindowSelectionTest, TurnModeOneAndVehiclesChangeWhatADragSelects)
{
    // In this mode the drag that selected a in the test above selects nothing.
    world().mode = 1;
    pick({a});
    drag(Point{0, 0}, Point{50, 50});
    EXPECT_FALSE(a->isSelected());

    world().mode = 0;
    Unit* car = addUnit("Vehicle", "car", 0);
    car->actor = false;
    car->vehicle = true;
    // Dragging over the car selects its driver. The car belongs to seat 0, yet b is selected,
    // because b is the local player's own.
    car->driver = b->handle();
    pick({car});
    drag(Point{0, 0}, Point{50, 50});
    EXPECT_TRUE(b->isSelected());
    EXPECT_FALSE(a->isSelected());
}

TEST_F(MapWindowSelectionTest, SelectingLeavesTheWorldChecksumUnchanged)
{
    for (uint8_t mode : {World::ChecksumState, World::ChecksumProperties}) {
        SCOPED_TRACE(static_cast<int>(mode));
        world().checksumMode = mode;
        std::vector<uint32_t> before;
        world().computeChecksums(before);
        pick({a, b});
        drag(Point{0, 0}, Point{50, 50});
        // Stops the test if nothing was selected, since equal checksums would then prove nothing.
        ASSERT_TRUE(a->isSelected());
        std::vector<uint32_t> after;
        world().computeChecksums(after);
        EXPECT_EQ(before, after);
        // The checksum does see a change of world state.
        a->position = a->position + Vector3(1, 0, 0);
        std::vector<uint32_t> moved;
        world().computeChecksums(moved);
        EXPECT_NE(before, moved);
        // Undoes the move, and the selection is cleared below, so the second checksum mode starts
        // from the same world.
        a->position = a->position - Vector3(1, 0, 0);
        localSeat().clearSelection();
    }
}

TEST_F(MapWindowSelectionTest, TheLocalPlayerIsRememberedBySeatNotByRecord)
{
    EXPECT_EQ(view->localPlayer(), &localSeat());
    // The player table grows and moves: the view still finds the seat.
    for (int i = 0; i < 20; ++i)
        world().players.emplace_back();
    // The seat is looked up afresh on both sides, as a pointer kept from before the growth could
    // point into the old storage.
    EXPECT_EQ(view->localPlayer(), &localSeat());
    EXPECT_EQ(view->selectedActor(), EntityHandle());

    // A view of no client knows no local player until it is given one.
    auto* other = new WMapWindow(screen, nullptr, Rect{0, 0, 10, 10});
    EXPECT_EQ(other->localPlayer(), nullptr);
    EXPECT_TRUE(other->selectedActor().isNull());
    EXPECT_FALSE(other->hasMultipleSelected());
}

TEST_F(MapWindowTest, MapPositionsAndWindowPointsConvertAroundTheOrigin)
{
    view->centerOn(Vector3(20, 0, 30));
    // Map units are a quarter of a world unit: the origin (20, 0, 30) is (80, 0, 120) here and
    // falls on the middle of the view.
    EXPECT_EQ(view->worldToScreen(Integer3(80, 0, 120)), (Point{320, 240}));
    EXPECT_EQ(view->screenToWorld(Point{320, 240}), Integer3(80, 0, 120));
    // Round trips on the ground plane.
    for (const Integer3& p : {Integer3(100, 0, 120), Integer3(80, 0, 60), Integer3(40, 0, 160)})
        EXPECT_EQ(view->screenToWorld(view->worldToScreen(p)), p);
    // Further along +x is further right on the screen.
    EXPECT_GT(view->worldToScreen(Integer3(120, 0, 120)).x, 320);
}

// An edge is just the outermost pixel of the 800 x 600 screen: 0 and 799 across, 0 and 599 down.
// One pixel further in, at (1, 1) or (798, 598), nothing scrolls; a corner sets two edges at once.
TEST_F(MapWindowTest, TheScreenEdgesScrollOnlyInFullScreen)
{
    struct Case {
        Point mouse;
        bool up, down, left, right;
    };
    const Case cases[] = {
        {Point{0, 0}, true, false, true, false},       {Point{799, 300}, false, false, false, true},
        {Point{400, 599}, false, true, false, false},  {Point{1, 1}, false, false, false, false},
        {Point{798, 598}, false, false, false, false},
    };
    for (bool fullscreen : {false, true}) {
        bed.display().fullscreen = fullscreen;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << fullscreen << " " << c.mouse.x << "," << c.mouse.y);
            view->setEdgesFromMouse(c.mouse, Point{800, 600});
            EXPECT_EQ(view->edge(WMapWindow::Up), fullscreen && c.up);
            EXPECT_EQ(view->edge(WMapWindow::Down), fullscreen && c.down);
            EXPECT_EQ(view->edge(WMapWindow::Left), fullscreen && c.left);
            EXPECT_EQ(view->edge(WMapWindow::Right), fullscreen && c.right);
        }
    }
    // Full screen is still on from the last round, so it is the mouse's move to the middle that
    // drops the edges and stops the timer.
    view->setEdgesFromMouse(Point{400, 300}, Point{800, 600});
    EXPECT_FALSE(view->scrollTimer().isRunning());
}

// The cursors run clockwise from 0 for up and left, through 3 for right, to 7 for left; -1 means
// none. With up and down both set, up wins and gives 1.
TEST_F(MapWindowTest, TheEdgeCursorFollowsTheEdgesUnlessADragSelectionIsShown)
{
    struct Case {
        bool up, down, left, right;
        int32_t cursor;
    };
    const Case cases[] = {
        {false, false, false, false, -1}, {true, false, true, false, 0},  {true, false, false, false, 1},
        {true, false, false, true, 2},    {false, false, false, true, 3}, {false, true, false, true, 4},
        {false, true, false, false, 5},   {false, true, true, false, 6},  {false, false, true, false, 7},
        {true, true, false, false, 1},
    };
    for (const Case& c : cases) {
        view->setEdgeUp(c.up);
        view->setEdgeDown(c.down);
        view->setEdgeLeft(c.left);
        view->setEdgeRight(c.right);
        EXPECT_EQ(view->scrollCursorIndex(), c.cursor) << c.up << c.down << c.left << c.right;
    }
    // The last row left up and down set, which would give cursor 1; a drag 16 pixels wide shows
    // the rectangle and hides the edge cursor.
    view->onMousePress(Point{0, 0}, 1, 0);
    view->onMouseMove(Point{16, 0}, 0);
    EXPECT_EQ(view->scrollCursorIndex(), -1);
    view->onMouseRelease(Point{16, 0}, 1, 0);
    view->setEdgeUp(false);
    view->setEdgeDown(false);
}

} // namespace
} // namespace ingameviewtest
