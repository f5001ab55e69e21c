// A screen or a question opened over the map under a resting mouse takes the
// pointer from the map at once: the save and load screens and the "Quit to
// the menu?" box show the plain pointer, not the map's move cursor, before
// the mouse moves.
#include "common/GameCursors.h"
#include "game/gui/ingame/WGameMain.h"
#include "game/gui/ingame/WGameWorld.h"
#include "halcyx/window/ExitCode.h"
#include "halcyx/window/WWindowManager.h"
#include "tests/game/gui/ingame/TextFitFixture.h"

namespace ingametest {
namespace {

class ModalCursorTest : public TextFitFixture {};

TEST_F(ModalCursorTest, AScreenOrBoxOverTheMapShowsThePlainPointerBeforeTheMouseMoves)
{
    gameCursors.create();
    addUnit(Local)->setSelected(true, 1);
    WGameMain& screen = openMain();
    bed.frames(1);
    // The mouse rests near the map's top left corner, beside where the screens and the box open.
    bed.input().move(halcyx::Point{60, 60});
    bed.play();
    bed.frames(2);
    halcyx::Cursor* mapCursor = screen.view()->cursor();
    ASSERT_NE(mapCursor, nullptr) << "the view picked no cursor";
    ASSERT_EQ(bed.manager().currentCursor(), mapCursor);

    struct Case {
        const char* what;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"save screen", [&] { screen.openSaveScreen(); }},
        {"load screen", [&] { screen.openLoadScreen(); }},
        {"quit box", [&] { screen.setMode(WGameMain::ModeQuit); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        halcyx::Cursor* shown = mapCursor;
        bool over = false;
        bed.input().idle(3).then([&] {
            halcyx::WWindow* top = bed.manager().modalTop();
            over = top != nullptr;
            shown = bed.manager().currentCursor();
            if (top != nullptr)
                top->requestClose(halcyx::kExitCancel);
        });
        c.open();
        ASSERT_TRUE(over) << "nothing opened over the map";
        EXPECT_NE(shown, mapCursor) << "the map's cursor over the " << c.what;
        EXPECT_NE(shown, gameCursors.move.get());
        bed.frames(2);
    }
}

} // namespace
} // namespace ingametest
