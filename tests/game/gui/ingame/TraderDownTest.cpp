// A trader who also gambles, in the dialogue: standing, he offers Barter and
// Gamble; knocked down (incapacitated, though awake), he offers neither.
#include "game/entity/actor/ActorNames.h"
#include "game/gui/ingame/WSpeech.h"
#include "tests/game/gui/ingame/BarterFixture.h"

namespace ingametest {
namespace {

using TraderDownTest = BarterTest;

TEST_F(TraderDownTest, AKnockedDownTraderOffersNeitherBarterNorGamble)
{
    trader->canGamble_ = 1;
    const struct {
        const char* name;
        bool down;
        bool offered;
    } rows[] = {{"standing", false, true}, {"knocked down", true, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        trader->currentAction_ = row.down ? actorname::Fallenback : WideString();
        screen->openDialogue(trader->handle(), customer->handle(), WideString("Well met."));
        ASSERT_EQ(screen->mode(), WGameMain::ModeDialogue);
        WSpeech& panel = *screen->dialoguePanel();
        EXPECT_EQ(panel.barterButton()->isVisible(), row.offered);
        EXPECT_EQ(panel.gambleButton()->isVisible(), row.offered);
        screen->setMode(WGameMain::ModeNone);
    }
}

} // namespace
} // namespace ingametest
