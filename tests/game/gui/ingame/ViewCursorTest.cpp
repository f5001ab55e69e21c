// The world view picks the mouse cursor while the mouse is over the view
// itself (so the hit chance stands beside the game's cursor, not under the
// plain pointer), and leaves the cursor alone while the mouse is over the
// game menu above it.
#include "common/GameCursors.h"
#include "game/gui/ingame/WGameMain.h"
#include "game/gui/ingame/WGameMenu.h"
#include "game/gui/ingame/WGameWorld.h"
#include "halcyx/window/WWindowManager.h"
#include "tests/game/gui/ingame/TextFitFixture.h"

namespace ingametest {
namespace {

class ViewCursorTest : public TextFitFixture {};

TEST_F(ViewCursorTest, TheViewPicksTheCursorOnlyWhileTheMouseIsOverIt)
{
    gameCursors.create();
    WGameMain& screen = openMain();
    bed.frames(1);
    const Point overView{400, 200};
    bed.input().move(overView);
    bed.play();
    bed.frames(2);
    halcyx::Cursor* picked = screen.view()->cursor();
    ASSERT_NE(picked, nullptr) << "the view picked no cursor";
    EXPECT_EQ(bed.manager().currentCursor(), picked) << "the game's cursor over the view, not the plain pointer";

    screen.setMode(WGameMain::ModeGameMenu);
    bed.frames(1);
    WGameMenu* menu = nullptr;
    for (halcyx::WWindow* w = screen.firstChild(); w != nullptr; w = w->nextSibling())
        if (auto* found = dynamic_cast<WGameMenu*>(w); found != nullptr && !found->isClosing())
            menu = found;
    ASSERT_NE(menu, nullptr);
    // Over the menu's first button, and a little further on it.
    const Point button{menu->getScreenPosition().x + menu->width() / 2,
                       menu->getScreenPosition().y + WGameMenu::FirstButtonY + 10};
    bed.input().move(button).move(Point{button.x + 5, button.y});
    bed.play();
    // The view's cursor is picked afresh (as when the selection changes) while the mouse stays over the menu.
    screen.view()->setCursor(nullptr);
    bed.frames(3);
    EXPECT_NE(bed.manager().currentCursor(), picked) << "the map's cursor over the menu's buttons";
    EXPECT_NE(bed.manager().currentCursor(), gameCursors.move.get());
    EXPECT_NE(bed.manager().currentCursor(), gameCursors.moveBad.get());
}

} // namespace
} // namespace ingametest
