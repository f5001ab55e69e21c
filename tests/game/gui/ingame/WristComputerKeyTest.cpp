// The wrist computer opened with its key in a running mission: it opens on
// the topics, whose row of the mission's briefing shows the briefing; its
// Briefings page lists the campaign's missions in a campaign's encounter.
#include <string>

#include "common/Language.h"
#include "game/gui/ingame/WKadlet.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/gui/WidgetEvents.h"
#include "tests/game/gui/ingame/InGameFixture.h"
#include "tests/support/window/TestFont.h"

namespace ingametest {
namespace {

using halcyx::WideString;

// The fixture writes a small locale folder and files one briefing and one objective before a
// screen exists. startAndReopen then opens the main screen, presses the panel's bottom button to
// start the mission and sends the "kadlet" action, checking the mode after each step. Both tests
// begin with that call and differ in the pendingKind they pass: 0 or MissionEncounter.
class WristComputerKeyTest : public InGameFixture {
protected:
    WristComputerKeyTest()
    {
        const std::string sentinel = "sentinel = !\r\n";
        for (const char* table : {"gui/help_text.txt", "game/combat.txt", "game/ammo.txt", "game/weapon.txt",
                                  "game/taunts.txt", "game/items.txt", "game/characters.txt", "game/reason.txt"})
            writeFile(std::string("locale/") + table, sentinel);
        writeFile("locale/gui/gui_text.txt", sentinel +
                      "kadlet_startMission = {Start}\r\nkadlet_back = {Back}\r\nkadlet_briefings = {Briefings}\r\n");
        // The tables must be on disk before this load, and the load must come before the
        // kadlet_briefings lookup below, whose text names the filed entry.
        language.load(WideString("locale"));
        bed.style().setFont(halcyx::Style::ConsoleFont, font.get());
        // The mission's briefing, filed as at a mission's opening under the Briefings page's name.
        world().addKadletEntry(language.text(WideString("kadlet_briefings")), WideString("Hold the ford."));
        world().speechText.insert(WideString("OBJ_FORD"), WideString("Keep the ford."));
        world().addObjective(WideString("OBJ_FORD"), false);
    }
    // Returns the first WKadlet among the main screen's panels, or null when there is none. Look
    // it up again after each mode change rather than keep an old pointer.
    WKadlet* kadlet() const
    {
        for (const PanelRecord& record : main->panels())
            if (auto* found = dynamic_cast<WKadlet*>(record.window))
                return found;
        return nullptr;
    }
    // Joins the formatted lines with nothing added between them.
    static std::string shown(halcyx::WTextList* list)
    {
        WideString text;
        for (const halcyx::FormattedLine& line : list->formattedText().lines())
            text += line.text;
        return text.toUtf8();
    }
    // Opens the mission (on its briefing), starts it, then presses the wrist computer's key: the panel.
    WKadlet* startAndReopen(int32_t pendingKind)
    {
        campaignData->pendingKind = pendingKind;
        // Missions and texts pair up by index and are set before the main screen opens.
        campaignData->briefingMissions = {WideString("core_outpost"), WideString("core_bunker")};
        campaignData->briefingTexts = {WideString("Take the outpost."), WideString("Find the bunker.")};
        WGameMain& screen = openMain();
        EXPECT_EQ(screen.mode(), WGameMain::ModeKadlet) << "the mission opens on its briefing";
        // This function returns a value, so gtest's ASSERT macros cannot be used here. A missing
        // panel skips the press, the checks record failures, and callers test the returned pointer
        // for null.
        if (WKadlet* first = kadlet())
            first->onBottomButton(halcyx::ButtonPressEvent(nullptr, halcyx::Point{0, 0}));
        EXPECT_EQ(screen.mode(), WGameMain::ModeNone) << "Start starts the mission";
        screen.doKeyAction(WideString("kadlet"));
        EXPECT_EQ(screen.mode(), WGameMain::ModeKadlet);
        EXPECT_EQ(screen.kadletState().page, WKadlet::Topics);
        return kadlet();
    }
    // Default member initialisers run before the constructor body, so the font exists when setFont
    // receives it.
    halcyx::RefPtr<windowtest::TestFont> font = halcyx::makeRef<windowtest::TestFont>();
};

TEST_F(WristComputerKeyTest, TheKeyOpensTheTopicsWhoseRowShowsTheBriefingOnceTheMissionRuns)
{
    WKadlet* open = startAndReopen(0);
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->entryList()->isVisible());
    ASSERT_EQ(open->entryList()->getItems().size(), 1u) << "the briefing's row";
    // showEntry takes no row argument, so the row is selected first.
    open->entryList()->selectIndex(0, false);
    open->showEntry();
    ASSERT_TRUE(open->entryText()->isVisible());
    const std::string text = shown(open->entryText());
    EXPECT_NE(text.find("Hold the ford."), std::string::npos) << text;
    // The key closes it again.
    main->doKeyAction(WideString("kadlet"));
    EXPECT_EQ(main->mode(), WGameMain::ModeNone);
}

TEST_F(WristComputerKeyTest, TheBriefingsPageListsTheCampaignsMissionsInAnEncounter)
{
    WKadlet* open = startAndReopen(MissionEncounter);
    ASSERT_NE(open, nullptr);
    open->showBriefings();
    EXPECT_TRUE(open->entryList()->isVisible());
    // The two missions set in startAndReopen give two rows, while the fixture files a single
    // entry, so a count of 2 tells this list from the topics.
    EXPECT_EQ(open->entryList()->getItems().size(), 2u) << "a row per campaign mission";
}

} // namespace
} // namespace ingametest
