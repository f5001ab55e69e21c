// The hit-chance readout beside the pointer: with the attack cursor over a
// foe, the readout's text is centred 16 pixels right of and 4 below the mouse.
#include <cstdlib>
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

TEST_F(PointerClearReadoutTest, TheHitChanceIsCentredBesideTheAttackPointer)
{
    // The game's cursors are 32 pixels square with the hot spot in the middle; their attack pictures leave the
    // place right of and below the hot spot clear (the text-fit tests hold the built ones to it).
    auto picture = halcyx::makeRef<halcyx::Image32>(halcyx::Size{32, 32});
    gameCursors.attack = halcyx::makeRef<halcyx::Cursor>(picture.get(), Point{16, 16});
    for (const Point mouse : {Point{300, 200}, Point{40, 440}}) {
        SCOPED_TRACE(std::to_string(mouse.x) + "," + std::to_string(mouse.y));
        bed.input().move(mouse);
        bed.play(0);
        pick({foe});
        bed.frames(1);
        view->updateCursor();
        bed.frames(1);
        ASSERT_EQ(view->cursor(), gameCursors.attack.get()) << "the attack pointer over a foe";
        const auto& r = view->readout(WGameWorld::AttackReadout);
        ASSERT_TRUE(r.shown);
        ASSERT_EQ(narrow(r.text), "--%");
        // Centred on the mouse moved by (16, 4).
        EXPECT_TRUE(r.centred);
        EXPECT_EQ(r.at, (Point{view->mousePos().x + 16, view->mousePos().y + 4}));
        WPopupLine* line = view->readoutLine(WGameWorld::AttackReadout);
        ASSERT_NE(line, nullptr);
        ASSERT_GT(line->width(), 2) << "the readout has its text";
        const Point at = line->getScreenPosition();
        const Point viewAt = view->getScreenPosition();
        EXPECT_LE(std::abs(at.x + line->width() / 2 - (viewAt.x + mouse.x + 16)), 1)
            << "line " << at.x << ".." << at.x + line->width();
    }
}

} // namespace
} // namespace ingameviewtest
