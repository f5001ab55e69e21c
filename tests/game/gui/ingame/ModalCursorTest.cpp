// A screen or a question opened over the map under a resting mouse: the
// pointer keeps the map's cursor until the mouse moves (opening a window
// modally does not look again at what lies under the pointer); at the first
// move the save and load screens and the "Quit to the menu?" box show the
// plain pointer, not the map's move cursor.
#include "common/GameCursors.h"
#include "game/gui/ingame/WGameMain.h"
#include "game/gui/ingame/WGameWorld.h"
#include "halcyx/window/ExitCode.h"
#include "halcyx/window/WWindowManager.h"
#include "tests/game/gui/ingame/TextFitFixture.h"

namespace ingametest {
namespace {

class ModalCursorTest : public TextFitFixture {};

TEST_F(ModalCursorTest, AScreenOrBoxOverTheMapTakesThePointerAtTheFirstMove)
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
        halcyx::Cursor* resting = nullptr;
        halcyx::Cursor* moved = mapCursor;
        bool over = false;
        bed.input().idle(3).then([&] {
            over = bed.manager().modalTop() != nullptr;
            resting = bed.manager().currentCursor();
        });
        bed.input().move(halcyx::Point{61, 61}).idle(2).then([&] {
            moved = bed.manager().currentCursor();
            if (halcyx::WWindow* top = bed.manager().modalTop())
                top->requestClose(halcyx::kExitCancel);
        });
        c.open();
        ASSERT_TRUE(over) << "nothing opened over the map";
        EXPECT_EQ(resting, mapCursor) << "before the mouse moves, the map's cursor stays";
        EXPECT_NE(moved, mapCursor) << "the map's cursor over the " << c.what << " after a move";
        EXPECT_NE(moved, gameCursors.move.get());
        bed.input().move(halcyx::Point{60, 60});
        bed.play();
        bed.frames(2);
        ASSERT_EQ(bed.manager().currentCursor(), mapCursor);
    }
}

} // namespace
} // namespace ingametest
