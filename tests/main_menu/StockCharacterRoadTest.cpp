// The built-in campaign's ready-made characters on the character selection
// bear no names of their own: the characters' text table names them and
// tells their stories under their display names. A candidate the player has
// given a name of its own is no longer described by that table.
#include "main_menu/WCharacterSelection.h"
#include "tests/main_menu/BuiltCampaignFixture.h"

#include <string>

#include "halcyx/gui/WTextList.h"

namespace menutest {
namespace {

using StockCharacterRoadTest = BuiltCampaignTest;

TEST_F(StockCharacterRoadTest, TheTextTableNamesTheReadyMadeCharactersAndTellsTheirStories)
{
    ASSERT_TRUE(loaded);
    auto* screen = new WCharacterSelection(menuManager);
    bed.manager().deleteClosedWindows();
    ASSERT_EQ(screen->candidates().size(), 3u);
    const char* const names[] = {"Ashgrove", "Brandt", "Kestrel"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        Entity& shown = *screen->current().get();
        EXPECT_EQ(narrow(shown.getCustomName()), "") << "no name of its own";
        EXPECT_EQ(narrow(screen->nameText()->text()), name);
        const std::string listed = listText(screen->storyText());
        const size_t at = listed.find("\n\n");
        ASSERT_NE(at, std::string::npos) << listed;
        EXPECT_EQ(listed.substr(at + 2), narrow(language.characters().value(WideString("desc_") + shown.getDisplayName())));
        EXPECT_GT(listed.size() - at, 40u) << "a story under the heading";
        screen->showNext();
    }

    // The first one named by the player: the table's story no longer tells of it.
    EntityHandle first = screen->candidates()[0];
    first.get()->setCustomName(WideString("Wren"));
    screen->showNext();
    screen->showPrevious(); // back to the first, shown afresh
    ASSERT_EQ(screen->index(), 0);
    const std::string listed = listText(screen->storyText());
    EXPECT_EQ(listed.find("WREN"), 0u) << listed;
    EXPECT_EQ(listed.substr(listed.find("\n\n") + 2), "") << "no story for a character of its own name";
}

} // namespace
} // namespace menutest
