// New on the character selection, then the Age button: the box that asks for
// the age is titled with the game-data word of "name_age", not the key.
#include "main_menu/WCharacterSelection.h"
#include "tests/main_menu/BuiltCampaignFixture.h"

#include <string>

#include "common/WKYVInputBox.h"
#include "game/gui/character/WCharacter.h"
#include "halcyx/gui/WImageButton.h"
#include "halcyx/window/ExitCode.h"

namespace menutest {
namespace {

using CharacterAgeBoxTest = BuiltCampaignTest;

// Follows the path in nested steps of scripted input: New opens the character screen, its Age
// button opens the input box, and the innermost step reads the title and closes both windows.
TEST_F(CharacterAgeBoxTest, TheAgeBoxIsTitledWithTheGameDataWord)
{
    ASSERT_TRUE(loaded);
    const std::string word = narrow(language.rules().get(WideString("name_age")));
    ASSERT_FALSE(word.empty()) << "the built game data names the age";
    campaignData->startNew();
    auto* screen = new WCharacterSelection(menuManager);
    bed.manager().deleteClosedWindows();
    bed.frames(2);
    // Keeps this text if no input box comes up, so the final comparison shows that failure by
    // itself.
    std::string title = "<no box>";
    const halcyx::Point at = screen->newButton()->getScreenPosition();
    bed.input().click(halcyx::Point{at.x + 5, at.y + 5});
    bed.input().idle(3).then([&] {
        auto* sheet = dynamic_cast<WCharacter*>(bed.manager().modalTop());
        ASSERT_NE(sheet, nullptr) << "the character screen";
        const halcyx::Point age = sheet->ageButton()->getScreenPosition();
        bed.input().click(halcyx::Point{age.x + 10, age.y + 10});
        // Takes sheet by value, as that pointer is a local of the outer step and is gone when this
        // one runs.
        bed.input().idle(3).then([&, sheet] {
            if (auto* box = dynamic_cast<WKYVInputBox*>(bed.manager().modalTop())) {
                title = narrow(box->firstChild()->text());
                box->requestClose(halcyx::kExitCancel);
            }
            bed.input().idle(2).then([sheet] { sheet->requestClose(halcyx::kExitCancel); });
        });
    });
    // The steps hold title by reference, so they have to run here, before the test returns.
    bed.play(12);
    EXPECT_EQ(title, word);
}

} // namespace
} // namespace menutest
