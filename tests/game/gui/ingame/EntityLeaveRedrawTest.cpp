// A thing that leaves the map is painted over in the next frame: a unit
// destroyed and a thing picked up off the ground no longer stay drawn where
// they were.
#include <functional>
#include <memory>

#include "game/gui/ingame/WMapWindow.h"
#include "halcyx/file/FileManager.h"
#include "tests/game/gui/ingame/InGameViewKit.h"
#include "tests/halcyx/map/RecordingRender.h"
#include "tests/support/TestPaths.h"

namespace ingameviewtest {
namespace {

using namespace kyv;

// Checks that a unit leaving the map gets the spot it was drawn on painted again. The fixture puts
// a map view over a recording render, and a test places a unit with a sprite in it. Frames run
// until the display is no longer handed the unit's point; then the unit leaves, and the next
// frame's presented regions must cover that point.
class EntityLeaveRedrawTest : public InGameViewFixture {
protected:
    EntityLeaveRedrawTest()
    {
        // The generated character sprites come from the build's data folder.
        halcyx::fileManager.setSearchPath(
            WideString::fromUtf8((folder_.string() + ";" + KYV_DATA_DIR + "/core").c_str()));
        world().map().buildGrid(IntegerBox{{0, -256, 0}, {512, 256, 512}});
        render = makeRef<maptest::RecordingRender>(640, 480);
        world().map().setRender(render.get());
        view = new WMapWindow(screen, nullptr, Rect{0, 0, 640, 480});
        view->centerOn(Vector3(50, 0, 50));
    }
    // The map was handed a bare pointer, so it lets go of the render before the member's reference
    // is released.
    ~EntityLeaveRedrawTest() override { world().map().setRender(nullptr); }

    Unit& soldier(const Vector3& at)
    {
        Unit& unit = *addUnit("Actor", "soldier", 0);
        EXPECT_TRUE(unit.setSprite(WideString("sprites/characters/TribalMale.spr")));
        unit.position = at;
        unit.updateMapPlacement();
        return unit;
    }
    Point onScreen(const Unit& unit) const
    {
        const Point p = world().map().projection().project(unit.drawnPosition());
        const Point offset = render->viewOffset();
        const Point window = view->getScreenPosition();
        return Point{p.x + offset.x + window.x, p.y + offset.y + window.y};
    }
    // Tests the point as a rectangle one pixel wide and high; one region touching it is enough.
    bool presented(const Point& p)
    {
        for (const Region& region : bed.display().presented)
            if (region.intersectsRect(Rect{p.x, p.y, p.x + 1, p.y + 1}))
                return true;
        return false;
    }
    // Clearing first limits the recorded regions to this frame, so presented() says nothing about
    // earlier ones.
    void nextFrame()
    {
        bed.display().presented.clear();
        ++world().frameNumber;
        bed.frames(1);
    }

    RefPtr<maptest::RecordingRender> render;
    WMapWindow* view = nullptr;
};

TEST_F(EntityLeaveRedrawTest, ADestroyedOrPickedUpThingIsPaintedOverInTheNextFrame)
{
    struct Case {
        const char* name;
        std::function<void(Unit&)> leave;
    };
    const Case cases[] = {
        {"destroyed", [](Unit& unit) { unit.destroy(); }},
        {"picked up", [](Unit& unit) { world().takeFromMap(unit.handle(), 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit& thing = soldier(Vector3(50, 0, 50));
        bed.clock().advance(2000); // faded in
        nextFrame();
        nextFrame();
        nextFrame();
        // Worked out while the unit is still on the map, because onScreen() reads the unit's drawn
        // position.
        const Point was = onScreen(thing);
        ASSERT_FALSE(presented(was)) << "nothing changed: nothing painted";
        c.leave(thing);
        nextFrame();
        EXPECT_TRUE(presented(was)) << "where it was drawn";
    }
}

} // namespace
} // namespace ingameviewtest
