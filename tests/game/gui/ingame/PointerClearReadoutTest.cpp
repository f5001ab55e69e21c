// The hit-chance readout beside the pointer: with the attack cursor over a
// foe, the readout's text is drawn clear of the cursor's picture, so that the
// pointer covers none of its digits.
#include <string>

#include "common/GameCursors.h"
#include "game/gui/ingame/WGameWorld.h"
#include "game/gui/ingame/WPopupLine.h"
#include "halcyx/display/Cursor.h"
#include "halcyx/image/Image32.h"
#include "tests/game/gui/ingame/InGameViewKit.h"

namespace ingameviewtest {
namespace {

using namespace kyv;

class PointerClearReadoutTest : public InGameViewFixture {
protected:
    PointerClearReadoutTest()
    {
        loadTables("", "");
        view = new WGameWorld(screen, nullptr, Rect{0, 0, 640, 480});
        view->setLocalPlayer(&localSeat());
        me = addUnit("Actor", "me", kLocalSeat, true);
        mate = addUnit("Actor", "mate", kLocalSeat, true);
        world().resizePlayers(3);
        foe = addUnit("Actor", "foe", 2);
        // Two selected: the readout reads "--%", whatever the test units' attack checks answer.
        me->setSelected(true, 1);
        mate->setSelected(true, 1);
    }
    ~PointerClearReadoutTest() override { gameCursors.attack.reset(); }

    WGameWorld* view = nullptr;
    Unit* me = nullptr;
    Unit* mate = nullptr;
    Unit* foe = nullptr;
};

TEST_F(PointerClearReadoutTest, TheHitChanceStandsClearOfTheAttackPointer)
{
    struct Case {
        const char* name;
        int32_t side;
        Point hotSpot;
    };
    // The game's cursors are 32 pixels square with the hot spot in the middle; a larger picture and one
    // whose hot spot is its corner.
    const Case cases[] = {{"the game's cursor", 32, {16, 16}}, {"a larger one", 48, {20, 24}}, {"a corner", 32, {0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto picture = halcyx::makeRef<halcyx::Image32>(halcyx::Size{c.side, c.side});
        gameCursors.attack = halcyx::makeRef<halcyx::Cursor>(picture.get(), c.hotSpot);
        const Point mouse{300, 200};
        bed.input().move(mouse);
        bed.play(0);
        pick({foe});
        bed.frames(1);
        view->updateCursor();
        bed.frames(1);
        ASSERT_EQ(view->cursor(), gameCursors.attack.get()) << "the attack pointer over a foe";
        ASSERT_TRUE(view->readout(WGameWorld::AttackReadout).shown);
        ASSERT_EQ(narrow(view->readout(WGameWorld::AttackReadout).text), "--%");
        WPopupLine* line = view->readoutLine(WGameWorld::AttackReadout);
        ASSERT_NE(line, nullptr);
        const Point at = line->getScreenPosition();
        const Point viewAt = view->getScreenPosition();
        const Rect pointer{viewAt.x + mouse.x - c.hotSpot.x, viewAt.y + mouse.y - c.hotSpot.y,
                           viewAt.x + mouse.x - c.hotSpot.x + c.side, viewAt.y + mouse.y - c.hotSpot.y + c.side};
        const Rect readout{at.x, at.y, at.x + line->width(), at.y + line->height()};
        ASSERT_GT(readout.right - readout.left, 2) << "the readout has its text";
        const bool apart = readout.left >= pointer.right || readout.right <= pointer.left ||
            readout.top >= pointer.bottom || readout.bottom <= pointer.top;
        EXPECT_TRUE(apart) << "readout " << readout.left << "," << readout.top << "," << readout.right << ","
                           << readout.bottom << " under the pointer " << pointer.left << "," << pointer.top << ","
                           << pointer.right << "," << pointer.bottom;
        // Near the pointer still: right of it, at the mouse's height.
        EXPECT_LE(readout.left - pointer.right, 8);
        EXPECT_LE(readout.top, viewAt.y + mouse.y + 8);
    }
}

} // namespace
} // namespace ingameviewtest
