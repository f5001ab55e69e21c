// The name readout over a hovered unit stays 100 ms after the pointer leaves
// the unit: its pop-up line holds the pending hide, which later frames
// without a hovered unit do not move, and a unit hovered again cancels.
#include <vector>

#include "game/gui/ingame/WGameWorld.h"
#include "game/gui/ingame/WPopupLine.h"
#include "tests/game/gui/ingame/InGameViewKit.h"

namespace ingameviewtest {
namespace {

using namespace kyv;

class NameReadoutHideReached : public InGameViewFixture {
protected:
    NameReadoutHideReached()
    {
        loadTables("", "");
        view = new WGameWorld(screen, nullptr, Rect{0, 0, 640, 480});
        view->setLocalPlayer(&localSeat());
        world().resizePlayers(3);
        foe = addUnit("Actor", "foe", 2);
    }
    void hover(const std::vector<halcyx::MapObjectCore*>& objects)
    {
        pick(objects);
        bed.frames(1);
    }
    WPopupLine* line() const { return view->readoutLine(WGameWorld::NameReadout); }
    bool shown() const { return view->readout(WGameWorld::NameReadout).shown; }

    WGameWorld* view = nullptr;
    Unit* foe = nullptr;
};

TEST_F(NameReadoutHideReached, TheLineHidesItself100MsAfterThePointerLeft)
{
    hover({foe});
    ASSERT_TRUE(shown());
    ASSERT_TRUE(line()->isVisible());

    hover({});
    EXPECT_TRUE(line()->isHidePending()) << "the line itself holds the hide";
    EXPECT_TRUE(line()->isVisible());
    bed.clock().advance(60);
    hover({});
    EXPECT_TRUE(line()->isVisible()) << "60 ms after the pointer left";
    bed.clock().advance(WGameWorld::kNameHideMs - 60);
    hover({});
    EXPECT_FALSE(line()->isVisible()) << "a later frame does not move the hide";
    EXPECT_FALSE(shown());

    // Hovered again while the hide is pending: the name stays.
    hover({foe});
    ASSERT_TRUE(line()->isVisible());
    hover({});
    ASSERT_TRUE(line()->isHidePending());
    hover({foe});
    EXPECT_FALSE(line()->isHidePending());
    bed.clock().advance(WGameWorld::kNameHideMs * 2);
    hover({foe});
    EXPECT_TRUE(line()->isVisible());
    EXPECT_TRUE(shown());
}

} // namespace
} // namespace ingameviewtest
