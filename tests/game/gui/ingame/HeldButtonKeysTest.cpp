// The game's keys work while a mouse button is held on the world view: the
// view holds the mouse then, and every key comes to it first. F6 pressed
// during a drag of the selection rectangle saves the game.
#include <filesystem>

#include "game/gui/ingame/WGameWorld.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace ingametest {
namespace {

class HeldButtonKeysTest : public InGameFixture {
protected:
    HeldButtonKeysTest()
    {
        std::filesystem::create_directories(folder / "user/save");
        writeFile("keys.cfg", "{F6} = {quickSave}\n{F5} = {save}\n");
    }
    bool saved() const { return std::filesystem::exists(folder / "user/save/quicksave.sav"); }
};

TEST_F(HeldButtonKeysTest, QuickSaveWhileTheLeftButtonIsHeldOnTheView)
{
    addUnit(Local);
    WGameMain& screen = openMain();
    bed.frames(10);
    WGameWorld* view = screen.view();
    ASSERT_NE(view, nullptr);
    const halcyx::Point corner = view->getScreenPosition();
    const halcyx::Point at{corner.x + view->width() / 2, corner.y + view->height() / 2};
    bool held = false;
    bed.input().move(at).idle(1).mouseDown(at).idle(1).then([&] { held = view->hasCapture(); });
    bed.input().key(WGameMain::keyCodeFromName(WideString("F6"))).idle(2).then([&] {
        EXPECT_TRUE(saved()) << "F6 with the button held made no save";
    });
    bed.input().mouseUp(at).idle(1);
    bed.play(2);
    EXPECT_TRUE(held) << "the press did not reach the view";
    EXPECT_TRUE(saved());
}

} // namespace
} // namespace ingametest
