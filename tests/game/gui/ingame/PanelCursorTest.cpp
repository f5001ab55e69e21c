// A panel that opens under a resting mouse takes it from the map at once:
// the view's move marker is not drawn over the player list that Tab shows,
// nor over a hint box.
#include "common/GameCursors.h"
#include "game/gui/ingame/WGameMain.h"
#include "game/gui/ingame/WGameWorld.h"
#include "game/gui/ingame/WTutor.h"
#include "halcyx/window/WWindowManager.h"
#include "tests/game/gui/ingame/TextFitFixture.h"

namespace ingametest {
namespace {

class PanelCursorTest : public TextFitFixture {};

TEST_F(PanelCursorTest, APanelOpenedUnderTheRestingMouseShowsNoMoveMarker)
{
    gameCursors.create();
    world().multiplayer = 1;
    addUnit(Local)->setSelected(true, 1);
    WGameMain& screen = openMain();
    bed.frames(1);
    // The mouse rests at the middle of the map, where the panels open.
    const halcyx::Point middle{screen.view()->width() / 2, screen.view()->height() / 2};
    bed.input().move(middle);
    bed.play();
    bed.frames(2);
    ASSERT_NE(screen.view()->cursor(), nullptr) << "the view picked no cursor";
    const auto marker = [&] {
        const halcyx::Cursor* shown = bed.manager().currentCursor();
        return shown != nullptr && (shown == screen.view()->cursor() || shown == gameCursors.move.get() ||
                                    shown == gameCursors.moveBad.get() || shown == gameCursors.moveFormation.get());
    };
    ASSERT_TRUE(marker()) << "the map's cursor over the map";

    // Tab held: the player list lies under the mouse.
    screen.doKeyAction(WideString("scores"));
    ASSERT_NE(screen.playerList(), nullptr);
    bed.frames(3);
    EXPECT_FALSE(marker()) << "no move marker over the player list";
    screen.doKeyReleaseAction(WideString("scores"));
    bed.frames(3);
    EXPECT_TRUE(marker()) << "the map's cursor again once the list has gone";

    // A hint box over the map.
    WTutor* hint = showTutor(&screen, WideString("Walk to the yard."));
    ASSERT_NE(hint, nullptr);
    hint->moveTo(halcyx::Point{middle.x - hint->width() / 2, middle.y - hint->height() / 2});
    bed.frames(3);
    EXPECT_FALSE(marker()) << "no move marker over the hint box";
    hint->close(0);
    bed.frames(1);
}

} // namespace
} // namespace ingametest
