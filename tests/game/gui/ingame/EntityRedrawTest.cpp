// The map view redraws what the world changed: a unit that moved, where it
// was and where it is, and one whose sequence changed, in the next frame on
// the display; a frame without changes presents nothing of them.
#include <memory>

#include "game/gui/ingame/WMapWindow.h"
#include "halcyx/file/FileManager.h"
#include "tests/game/gui/ingame/InGameViewKit.h"
#include "tests/halcyx/map/RecordingRender.h"
#include "tests/support/TestPaths.h"

namespace ingameviewtest {
namespace {

using namespace kyv;

class EntityRedrawTest : public InGameViewFixture {
protected:
    EntityRedrawTest()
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
    ~EntityRedrawTest() override { world().map().setRender(nullptr); }

    // A standing soldier with its sprite, on the map at the point.
    Unit& soldier(const Vector3& at)
    {
        Unit& unit = *addUnit("Actor", "soldier", 0);
        EXPECT_TRUE(unit.setSprite(WideString("sprites/characters/TribalMale.spr")));
        unit.position = at;
        unit.updateMapPlacement();
        return unit;
    }
    // Where the unit's feet are drawn on the screen.
    Point onScreen(const Unit& unit) const
    {
        const Point p = world().map().projection().project(unit.drawnPosition());
        const Point offset = render->viewOffset();
        const Point window = view->getScreenPosition();
        return Point{p.x + offset.x + window.x, p.y + offset.y + window.y};
    }
    // True when the display was handed the point since it was last cleared.
    bool presented(const Point& p)
    {
        for (const Region& region : bed.display().presented)
            if (region.intersectsRect(Rect{p.x, p.y, p.x + 1, p.y + 1}))
                return true;
        return false;
    }
    // One frame of the world (its changes stamped for the next) and one of the screen.
    void nextFrame()
    {
        bed.display().presented.clear();
        ++world().frameNumber;
        bed.frames(1);
    }

    RefPtr<maptest::RecordingRender> render;
    WMapWindow* view = nullptr;
};

TEST_F(EntityRedrawTest, AUnitThatMovedOrChangedItsSequenceIsDrawnAnewInTheNextFrame)
{
    Unit& walker = soldier(Vector3(48, 0, 50));
    Unit& faller = soldier(Vector3(52, 0, 50));
    bed.clock().advance(2000); // both have faded in
    nextFrame();
    nextFrame();
    nextFrame();
    EXPECT_FALSE(presented(onScreen(walker)));
    EXPECT_FALSE(presented(onScreen(faller)));

    const Point was = onScreen(walker);
    walker.position = Vector3(46, 0, 48);
    walker.updateMapPlacement();
    ASSERT_TRUE(faller.setSequence(WideString("Death")));
    nextFrame();
    EXPECT_TRUE(presented(was)) << "where the walker stood";
    EXPECT_TRUE(presented(onScreen(walker))) << "where the walker stands";
    EXPECT_TRUE(presented(onScreen(faller))) << "the falling unit";

    // Nothing changed since: nothing of them is drawn again.
    nextFrame();
    EXPECT_FALSE(presented(onScreen(walker)));
    EXPECT_FALSE(presented(onScreen(faller)));
}

} // namespace
} // namespace ingameviewtest
