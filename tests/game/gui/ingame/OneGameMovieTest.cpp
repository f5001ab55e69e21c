// The window's movies and a network game's script: once the movies queued by
// a trigger have played, a single player's triggers walk once more before his
// world resumes; a network game's walk only in the ticks, alike on every peer.
#include <chrono>
#include <thread>

#include "game/script/Conditions.h"
#include "game/script/ActionsMissionFlow.h"
#include "game/script/Trigger.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace ingametest {
namespace {

using OneGameMovieTest = InGameFixture;

TEST_F(OneGameMovieTest, TheMoviesTimerWalksTheTriggersOnlyInASinglePlayersGame)
{
    for (const bool network : {false, true}) {
        SCOPED_TRACE(network ? "network game" : "single player");
        WGameMain& screen = openMain();
        world().multiplayer = network ? 1 : 0;
        // A trigger due at its first check that marks a variable when it runs.
        auto trigger = std::make_unique<kyv::Trigger>();
        trigger->addProperty(std::make_unique<kyv::ConditionAlways>());
        auto mark = std::make_unique<kyv::ActionSetVariable>();
        mark->variable = halcyx::WideString("walked");
        mark->value = halcyx::WideString("1");
        trigger->addProperty(std::move(mark));
        trigger->computeEventMask();
        world().triggers.add(std::move(trigger));
        screen.scheduleMovies(false);
        for (int i = 0; i < 20 && world().variables.get(halcyx::WideString("walked")).isEmpty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            bed.frames(1);
        }
        EXPECT_EQ(world().variables.get(halcyx::WideString("walked")).isEmpty(), network);
        EXPECT_EQ(world().tickCount, 0) << "no tick ran the triggers";
        closeMain();
    }
}

} // namespace
} // namespace ingametest
