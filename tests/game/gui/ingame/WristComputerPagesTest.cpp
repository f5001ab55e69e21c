// The wrist computer's Briefings page as a player reaches it: the mission
// opens on its briefing with the Start button; after another page, the
// Briefings page shows the briefing again with the objectives, and Start
// still starts the mission.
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

class WristComputerPagesTest : public InGameFixture {
protected:
    WristComputerPagesTest()
    {
        const std::string sentinel = "sentinel = !\r\n";
        for (const char* table : {"gui/help_text.txt", "game/combat.txt", "game/ammo.txt", "game/weapon.txt",
                                  "game/taunts.txt", "game/items.txt", "game/characters.txt", "game/reason.txt"})
            writeFile(std::string("locale/") + table, sentinel);
        writeFile("locale/gui/gui_text.txt", sentinel +
                      "kadlet_startMission = {Start}\r\nkadlet_back = {Back}\r\nkadlet_briefings = {Briefings}\r\n");
        language.load(WideString("locale"));
        bed.style().setFont(halcyx::Style::ConsoleFont, font.get());
        // The mission's briefing is filed as it is at a mission's opening, under the Briefings page's name.
        world().addKadletEntry(language.text(WideString("kadlet_briefings")), WideString("Hold the ford."));
        world().addKadletEntry(WideString("Talk"), WideString("The smith said hello."));
        world().speechText.insert(WideString("OBJ_FORD"), WideString("Keep the ford."));
        world().addObjective(WideString("OBJ_FORD"), false);
    }
    WKadlet* kadlet() const
    {
        for (const PanelRecord& record : main->panels())
            if (auto* found = dynamic_cast<WKadlet*>(record.window))
                return found;
        return nullptr;
    }
    static std::string shown(halcyx::WTextList* list)
    {
        WideString text;
        for (const halcyx::FormattedLine& line : list->formattedText().lines())
            text += line.text;
        return text.toUtf8();
    }
    halcyx::RefPtr<windowtest::TestFont> font = halcyx::makeRef<windowtest::TestFont>();
};

TEST_F(WristComputerPagesTest, TheBriefingsPageAfterAnotherKeepsTheBriefingAndStart)
{
    WGameMain& screen = openMain();
    ASSERT_EQ(screen.mode(), WGameMain::ModeKadlet);
    WKadlet* open = kadlet();
    ASSERT_NE(open, nullptr);
    ASSERT_EQ(shown(open->entryText()), "Hold the ford.\n\n") << "the mission opens on its briefing";
    ASSERT_TRUE(open->bottomButton()->isVisible());

    // Map, Topics, then Briefings again while the mission waits to start.
    for (const char* after : {"map", "topics"}) {
        SCOPED_TRACE(after);
        if (std::string(after) == "map")
            open->showMap();
        else
            open->showTopics();
        open->showBriefings();
        EXPECT_TRUE(open->entryText()->isVisible());
        const std::string text = shown(open->entryText());
        EXPECT_NE(text.find("Hold the ford."), std::string::npos) << text;
        EXPECT_NE(text.find("Keep the ford."), std::string::npos) << text;
        EXPECT_LT(text.find("Hold the ford."), text.find("Keep the ford.")) << "the briefing leads";
        EXPECT_TRUE(open->bottomButton()->isVisible());
        EXPECT_EQ(open->bottomButton()->text().toUtf8(), "Start");
    }
    open->onBottomButton(halcyx::ButtonPressEvent(nullptr, halcyx::Point{0, 0}));
    EXPECT_EQ(screen.mode(), WGameMain::ModeNone) << "Start starts the mission";

    // Opened again in the running mission: the Briefings page has its text and no Start (its Back only
    // returns from an entry).
    screen.setMode(WGameMain::ModeKadlet);
    open = kadlet();
    ASSERT_NE(open, nullptr);
    open->showBriefings();
    EXPECT_NE(shown(open->entryText()).find("Hold the ford."), std::string::npos);
    EXPECT_FALSE(open->bottomButton()->isVisible());
}

} // namespace
} // namespace ingametest
