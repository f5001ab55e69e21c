// The stories of the built-in campaign's ready-made characters on the
// character selection: each candidate shows the story the characters' text
// table tells under its display name, and no two are alike.
#include "main_menu/WCharacterSelection.h"
#include "tests/main_menu/BuiltCampaignFixture.h"

#include <set>

#include "halcyx/gui/WTextList.h"

namespace menutest {
namespace {

using CharacterStoryTest = BuiltCampaignTest;

TEST_F(CharacterStoryTest, EachReadyMadeCharacterShowsAStoryOfItsOwn)
{
    ASSERT_TRUE(loaded);
    auto* screen = new WCharacterSelection(menuManager);
    bed.manager().deleteClosedWindows();
    ASSERT_EQ(screen->candidates().size(), 3u);
    std::set<std::string> stories;
    for (size_t k = 0; k < screen->candidates().size(); ++k) {
        SCOPED_TRACE(narrow(screen->current().get()->getDisplayName()));
        // The shown name, the heading, a blank line, then the story.
        const std::string shown = listText(screen->storyText());
        const size_t at = shown.find("\n\n");
        ASSERT_NE(at, std::string::npos) << shown;
        const std::string story = shown.substr(at + 2);
        EXPECT_GT(story.size(), 40u) << "the story under the heading: " << shown;
        stories.insert(story);
        screen->showNext();
    }
    EXPECT_EQ(stories.size(), 3u) << "each character has a story of its own";
}

} // namespace
} // namespace menutest
