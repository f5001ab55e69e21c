// The network squad screen tells a member past the points limit, and the end
// of its time, in the error box: the box over the screen with one OK button,
// and the message in the error log.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Language.h"
#include "common/WKYVMessageBox.h"
#include "game/gui/character/WMultiRecruit.h"
#include "halcyx/window/ExitCode.h"
#include "tests/game/gui/ingame/InGameFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/window/TestFont.h"
#include "tests/support/window/WindowLifeline.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/gui/WTextList.h"

namespace ingametest {
namespace {

// A character on offer worth the value in points.
class OfferedUnit : public TestUnit {
public:
    int32_t getValueBase() override { return value; }
    int32_t getQuantity() override { return 1; }
    int32_t value = 0;
};

class SquadErrorBoxTest : public InGameFixture {
protected:
    SquadErrorBoxTest()
    {
        const std::string sentinel = "sentinel = !\r\n";
        for (const char* table : {"gui/help_text.txt", "game/combat.txt", "game/ammo.txt", "game/weapon.txt",
                                  "game/taunts.txt", "game/items.txt", "game/characters.txt", "game/reason.txt"})
            writeFile(std::string("locale/") + table, sentinel);
        writeFile("locale/gui/gui_text.txt", sentinel + "squad_pointsMessage = {At most <num> points each.}\r\n"
                                                        "squad_outOfTime = {Out of time}\r\n"
                                                        "genericGui_ok = {OK}\r\n");
        language.load(WideString("locale"));
        bed.style().setFont(halcyx::Style::ConsoleFont, font.get());
    }
    ~SquadErrorBoxTest() override { delete screen; }

    struct Seen {
        std::string text;
        size_t buttons = 0;
    };
    // Notes the box on top and answers it with its only button, inside its own run.
    void answerBox(Seen& seen)
    {
        auto* box = dynamic_cast<WKYVMessageBox*>(bed.manager().modalTop());
        if (box == nullptr)
            return;
        for (const halcyx::FormattedLine& line : box->textList()->formattedText().lines())
            seen.text += line.text.toUtf8();
        seen.buttons = box->buttons().size();
        box->close(1);
    }

    WMultiRecruit* screen = nullptr;
    halcyx::RefPtr<windowtest::TestFont> font = halcyx::makeRef<windowtest::TestFont>();
};

TEST_F(SquadErrorBoxTest, PointsAndTimeAreToldInTheErrorBoxAndTheLog)
{
    struct Case {
        const char* name;
        bool timeOut;
        const char* text;
    };
    for (const Case& c : {Case{"points", false, "At most 100 points each."}, Case{"time", true, "Out of time"}}) {
        SCOPED_TRACE(c.name);
        auto* unit = static_cast<OfferedUnit*>(world().entities().addEntity(std::make_unique<OfferedUnit>()));
        unit->value = 300;
        unit->markStockCharacter();
        client->gameOptions().gamePoints = 100;
        client->gameOptions().maxSquadMembers = 6;
        client->gameOptions().squadSelectTime = 90;
        delete screen;
        screen = new WMultiRecruit(*client, std::vector<EntityHandle>{unit->handle()});
        const windowtest::WindowLifeline alive(screen);
        screen->listBox()->selectIndex(0, false);
        screen->addMember(0);
        unit->value = 2000;

        halcyx::test::WarningCapture log;
        Seen seen;
        if (c.timeOut) {
            bed.input().idle(2).then([this] { bed.clock().advance(91000); }).idle(4).then([&] { answerBox(seen); });
            bed.play(2);
        } else {
            bed.input().idle(2).then([&] { answerBox(seen); });
            screen->finish();
        }
        EXPECT_EQ(seen.text, std::string("<Jc>") + c.text) << "the text centred in the box";
        EXPECT_EQ(seen.buttons, 1u);
        EXPECT_TRUE(log.saw(std::string("common/wmisc_gui")) && log.saw(c.text)) << log.text();
        // The time-out ends the screen; a member past the limit leaves it open as it was.
        bed.frames(2);
        EXPECT_EQ(alive.alive(), !c.timeOut);
        if (!alive.alive())
            screen = nullptr;
    }
}

} // namespace
} // namespace ingametest
