// The character screen over the character selection: Modify puts the game
// bar's strip over the selection below the screen, New does not (the
// selection's title shows on beside the screen).
#include "main_menu/WCharacterSelection.h"
#include "tests/main_menu/BuiltCampaignFixture.h"

#include <string>
#include <vector>

#include "common/WKYVButton.h"
#include "game/gui/character/WCharacter.h"
#include "halcyx/window/ExitCode.h"

namespace menutest {
namespace {

using NewCharacterCoverTest = BuiltCampaignTest;

TEST_F(NewCharacterCoverTest, OnlyModifyCoversTheSelectionBelowTheCharacterScreen)
{
    // The flag says whether the title line must change under the opened screen. Both buttons run
    // through the same steps, so the button is the one difference between the passes.
    struct Case {
        const char* button;
        bool covered;
    };
    for (const Case& c : {Case{"modify", true}, Case{"new", false}}) {
        SCOPED_TRACE(c.button);
        campaignData->startNew();
        auto* screen = new WCharacterSelection(menuManager);
        bed.manager().deleteClosedWindows();
        bed.frames(2);
        // The title's line as the selection shows it.
        const halcyx::Rect title{212, 456, 589, 478};
        // Holds the title line row by row, 377 by 22 pixels or 8294 entries. The later check walks
        // the same order to find each pixel's old colour.
        std::vector<halcyx::Color32> before;
        for (int32_t y = title.top; y < title.bottom; ++y)
            for (int32_t x = title.left; x < title.right; ++x)
                before.push_back(bed.display().pixel(x, y));

        // Stays at -1 unless the callback finds the character screen. A failed ASSERT inside the
        // lambda leaves just the lambda, so the test body needs this value to notice.
        int32_t showing = -1;
        int32_t outside = 0;
        WKYVButton* button = std::string(c.button) == "new" ? screen->newButton() : screen->modifyButton();
        const halcyx::Point at = button->getScreenPosition();
        bed.input().click(halcyx::Point{at.x + 5, at.y + 5});
        bed.input().idle(3).then([&] {
            auto* sheet = dynamic_cast<WCharacter*>(bed.manager().modalTop());
            ASSERT_NE(sheet, nullptr) << "the character screen";
            const halcyx::Point origin = sheet->getScreenPosition();
            const halcyx::Rect covered{origin.x, origin.y, origin.x + sheet->width(), origin.y + sheet->height()};
            showing = 0;
            size_t i = 0;
            for (int32_t y = title.top; y < title.bottom; ++y)
                for (int32_t x = title.left; x < title.right; ++x, ++i) {
                    // The character screen hides these pixels itself, so they say nothing about
                    // the cover. The index still advances, because ++i stands in the loop header.
                    if (covered.contains(halcyx::Point{x, y}))
                        continue;
                    ++outside;
                    showing += bed.display().pixel(x, y) == before[i] ? 1 : 0;
                }
            // The callback closes the screen it measured, so the pixels must be compared before
            // this call.
            sheet->requestClose(halcyx::kExitCancel);
        });
        bed.play(3);
        ASSERT_GE(showing, 0) << "the character screen did not open";
        ASSERT_GT(outside, 0) << "the character screen covers the whole title line";
        // At most a tenth may match: of 1000 outside pixels, 99 pass and 100 fail.
        if (c.covered) // a few pixels may match the cover by chance
            EXPECT_LT(showing * 10, outside) << showing << " of " << outside << " pixels of the title line still show";
        else
            EXPECT_EQ(showing, outside) << "the title line beside the character screen shows on";
        screen->requestClose(halcyx::kExitCancel);
        bed.manager().deleteClosedWindows();
        bed.frames(1);
    }
}

} // namespace
} // namespace menutest
