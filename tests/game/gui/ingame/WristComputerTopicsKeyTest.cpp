// B in a running mission, bound as the built-in key table binds it: the wrist
// computer opens on its topics, which hold the briefing the mission opened on.
#include "game/gui/ingame/WKadlet.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WidgetEvents.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace ingametest {
namespace {

using halcyx::WideString;

class WristComputerTopicsKey : public InGameFixture {
protected:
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
    // Filed as the mission's opening files its briefing.
    world().addKadletEntry(WideString("Briefings"), WideString("Hold the ford."));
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
