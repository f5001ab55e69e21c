// The game menu and skill window content as the generator wrote it: the
// backings hold their controls, the skill button faces reach the spinners,
// the skill click sound is there, and every text key the menu, the skill
// window and the status icons ask for has a text.
#include <gtest/gtest.h>

#include "tests/content/ContentTestSupport.h"

#include "halcyx/file/FileManager.h"
#include "halcyx/image/Image.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/text/Dictionary.h"

namespace kyv {
namespace {

using halcyx::WideString;

using MenuArtContentTest = kyvcontenttest::DataFolderTest;

TEST_F(MenuArtContentTest, BackingsHoldTheirControls)
{
    // Six 240-pixel buttons 50 apart from y 80 under a title at (83, 16, 232, 42).
    halcyx::RefPtr<halcyx::Image> menu = picture("gui/back/menu");
    ASSERT_TRUE(menu);
    EXPECT_GE(menu->width(), 240);
    EXPECT_GE(menu->height(), 330 + 42);
    halcyx::RefPtr<halcyx::Image> up = picture("gui/btn/skill_up");
    halcyx::RefPtr<halcyx::Image> down = picture("gui/btn/skill_dn");
    ASSERT_TRUE(up);
    ASSERT_TRUE(down);
    EXPECT_EQ(up->width(), down->width());
    EXPECT_EQ(up->height(), down->height());
    EXPECT_LE(up->height(), 38) << "rows are 38 apart";
    // Eight rows 38 apart from y 87, a close button 38 above the foot, the spinners from x 112.
    halcyx::RefPtr<halcyx::Image> window = picture("gui/back/talentrix");
    ASSERT_TRUE(window);
    EXPECT_GE(window->height(), 87 + 38 * 7 + up->height() + 38);
    EXPECT_GE(window->width(), 17 + up->width());
    EXPECT_GE(window->width(), 112 + 3 * 14 + 4);
}

TEST_F(MenuArtContentTest, TheDialoguePanelShowsItsServiceButtonsWholeAtBothScreenWidths)
{
    // The panel is centred at the foot of the screen; its buttons stand at x 779, the portrait at 145.
    halcyx::RefPtr<halcyx::Image> panel = picture("gui/back/speech");
    halcyx::RefPtr<halcyx::Image> button = picture("gui/btn/small/0");
    ASSERT_TRUE(panel);
    ASSERT_TRUE(button);
    for (int32_t screen : {800, 1024}) {
        SCOPED_TRACE(screen);
        const int32_t left = (screen - panel->width()) / 2;
        EXPECT_LE(left + 779 + button->width(), screen) << "a service button runs off the screen";
        EXPECT_GE(left + 145, 0) << "the speaker's portrait runs off the screen";
        EXPECT_LE(779 + button->width(), panel->width()) << "a service button runs off the panel";
    }
}

TEST_F(MenuArtContentTest, TheSkillSoundAndEveryTextKeyAreThere)
{
    EXPECT_TRUE(halcyx::fileManager.open(WideString("sound/game/BUTN_Skill.wav"), halcyx::openRead));
    const struct {
        const char* table;
        std::vector<const char*> keys;
    } tables[] = {
        {"locale/gui/gui_text.txt",
         {"mainMenu_menu", "gameMenu_keysHelp", "gameMenu_saveGame", "gameMenu_loadGame", "gameMenu_options",
          "gameMenu_exit", "gameMenu_done", "menu_load", "menu_quit", "talentrix", "genericGui_close", "misc_observer",
          "paused", "pressAnyKey"}},
        {"locale/gui/help_text.txt", {"useskill"}},
        {"locale/game/misc.txt",
         {"name_poisoned", "desc_poisoned", "name_unconcious", "desc_immobile", "name_withdrawl", "desc_bandaged",
          "name_levelup", "desc_sneak", "name_objectiveComplete", "desc_objectiveComplete"}},
        {"locale/game/skill.txt", {"name_sneak", "name_lockpick", "name_firstAid", "name_repair"}},
    };
    for (const auto& t : tables) {
        halcyx::Dictionary table;
        table.load(WideString(t.table));
        for (const char* key : t.keys)
            EXPECT_FALSE(table.get(WideString(key)).isEmpty()) << t.table << ": " << key;
    }
}

} // namespace
} // namespace kyv
