// The stories of the built-in campaign's ready-made characters on the
// character selection: each candidate, though it bears a name of its own,
// shows the story its kind's description tells, and no two are alike.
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
        const std::string name = narrow(screen->current().get()->getCustomName());
        SCOPED_TRACE(name);
        ASSERT_FALSE(name.empty()) << "a ready-made character has a name of its own";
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
