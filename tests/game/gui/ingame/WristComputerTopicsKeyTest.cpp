// B in a running mission, bound as the built-in key table binds it: the wrist
// computer opens on its topics, which hold the briefing the mission filed as
// it opened (the built-in demo mission, opened as a session opens it).
#include "common/Language.h"
#include "game/gui/ingame/WKadlet.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WidgetEvents.h"
#include "tests/game/gui/ingame/InGameFixture.h"
#include "tests/support/TestPaths.h"

namespace ingametest {
namespace {

using halcyx::WideString;

class WristComputerTopicsKey : public InGameFixture {
protected:
    WristComputerTopicsKey()
    {
        halcyx::fileManager.setSearchPath(
            WideString::fromUtf8((folder.string() + ";" + KYV_DATA_DIR + "/core").c_str()));
        language.load(WideString("locale"));
    }
    WKadlet* kadlet() const
    {
        for (const PanelRecord& record : main->panels())
            if (auto* found = dynamic_cast<WKadlet*>(record.window))
                return found;
        return nullptr;
    }
};

TEST_F(WristComputerTopicsKey, BOpensTheTopicsHoldingTheMissionsBriefing)
{
    writeFile("keys.cfg", "{B} = {kadlet}\n");
    // A running session's world opens the mission: its opening files the briefing of its speech file.
    world().sessionFlag = 1;
    world().openMission(WideString("missions/demo/demo.mis"), true, nullptr);
    seatPlayers();
    const WideString briefing("Search the house, take what you can carry and hold the yard.");
    ASSERT_EQ(world().kadletPageNames.size(), 1u) << "the mission filed its briefing under one topic";
    ASSERT_EQ(world().kadletPageKeys.front().size(), 1u);
    EXPECT_EQ(world().kadletPageKeys.front().front(), briefing);
    WGameMain& screen = openMain();
    ASSERT_EQ(screen.mode(), WGameMain::ModeKadlet) << "the mission opens on its briefing";
    WKadlet* first = kadlet();
    ASSERT_NE(first, nullptr);
    first->onBottomButton(halcyx::ButtonPressEvent(nullptr, halcyx::Point{0, 0}));
    ASSERT_EQ(screen.mode(), WGameMain::ModeNone) << "Start starts the mission";

    screen.onKeyPress(WGameMain::keyCodeFromName(WideString("B")), 0, 0);
    ASSERT_EQ(screen.mode(), WGameMain::ModeKadlet);
    EXPECT_EQ(screen.kadletState().page, WKadlet::Topics);
    WKadlet* open = kadlet();
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->entryList()->isVisible());
    EXPECT_EQ(open->entryList()->getItems().size(), 1u) << "the briefing's row";
}

} // namespace
} // namespace ingametest
