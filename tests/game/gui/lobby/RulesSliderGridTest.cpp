// The host opens the rules dialog and presses Done: each slider publishes the
// value of its knob's position, a friendly fire of 0.25 becoming 26/105
// (still shown as 25%), a speed of 1.0 staying 1.0; a value the slider
// published comes back to the same step, game after game.
#include <cstdio>
#include <cstdlib>

#include "common/WKYVLiteText.h"
#include "game/gui/lobby/WGameOptionsWindow.h"
#include "game/gui/lobby/WGameSetup.h"
#include "tests/game/gui/lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

class RulesSliderGrid : public LobbyFixture {};

TEST_F(RulesSliderGrid, DonePublishesTheKnobsStepAndKeepsItAcrossGames)
{
    writeMission("missions/assault/uphill battle.mis",
                 headerOf(MissionHeader::GameAssault, {{"Team 1", 1}, {"Team 2", 2}},
                          {{"Attacker", 1, 1}, {"Defender", 2, 2}}));
    hostGame();
    auto* lobby = new WGameSetup(host.get(), &server());
    pump();
    const struct {
        float friendlyFire, ctbSpeed;
        float publishedFire, publishedSpeed;
        const char* fireText;
    } rows[] = {
        {0.25f, 1.0f, 26.0f / 105.0f, 45.0f / 105.0f * 1.75f + 0.25f, "25%"},
        {0.333f, 1.1f, 34.0f / 105.0f, 51.0f / 105.0f * 1.75f + 0.25f, "32%"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.friendlyFire);
        server().options.friendlyFire = row.friendlyFire;
        server().options.ctbSpeed = row.ctbSpeed;
        for (int32_t game = 0; game < 3; ++game) {
            auto* dialog = new WGameOptionsWindow(lobby, &server(), false);
            EXPECT_EQ(narrow(dialog->friendlyFireText()->text()), row.fireText) << "game " << game;
            dialog->done();
            pump();
            EXPECT_EQ(server().options.friendlyFire, row.publishedFire) << "game " << game;
            EXPECT_EQ(server().options.ctbSpeed, row.publishedSpeed) << "game " << game;
            // The settings file keeps six digits after the point.
            char text[32];
            std::snprintf(text, sizeof text, "%f", static_cast<double>(server().options.friendlyFire));
            server().options.friendlyFire = std::strtof(text, nullptr);
            std::snprintf(text, sizeof text, "%f", static_cast<double>(server().options.ctbSpeed));
            server().options.ctbSpeed = std::strtof(text, nullptr);
        }
    }
}

} // namespace
} // namespace lobbytest
