// The in-game screen's message display: made hidden over its world view,
// and given the strip at the top of the view at each resize.
#include "game/gui/ingame/WGameWorld.h"
#include "game/widgets/WMessageDisplay.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace ingametest {
namespace {

class MessageDisplayReachedTest : public InGameFixture {};

TEST_F(MessageDisplayReachedTest, TheScreenMakesItsMessageDisplayHiddenAndGivesItTheTopStripOnResize)
{
    WGameMain& screen = openMain();
    WMessageDisplay* display = screen.messageDisplay();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->parent(), screen.view());
    EXPECT_FALSE(display->isVisible());
    EXPECT_EQ(display->rect(), (halcyx::Rect{0, 0, screen.width(), 155})) << "the screen's first fitting";

    screen.onParentResized(halcyx::Point{1024, 768});
    EXPECT_EQ(display->rect(), (halcyx::Rect{0, 0, 1024, 155}));
    EXPECT_FALSE(display->isVisible()) << "nothing shows it";
    closeMain();
}

} // namespace
} // namespace ingametest
