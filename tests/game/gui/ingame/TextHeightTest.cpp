// Labels whose rows lie closer than their font is high, with the built-in
// content's fonts: the character screen's skill list and the HUD bar's
// statistics of the selection keep the letters below the line, and a click
// still finds the row the screen laid out under the pointer.
#include "common/WKYVSelectText.h"
#include "game/core/GameData.h"
#include "game/core/Skills.h"
#include "game/gui/character/WCharacter.h"
#include "game/gui/ingame/WGameBar.h"
#include "game/gui/ingame/WGameMain.h"
#include "tests/game/gui/ingame/TextFitFixture.h"
#include "tests/support/window/TextFit.h"

namespace ingametest {
namespace {

class TextHeightTest : public TextFitFixture {
protected:
    TextHeightTest() { EXPECT_TRUE(gameData.load()); }
    ~TextHeightTest() override { gameData.release(); }
};

TEST_F(TextHeightTest, TheSkillListKeepsTheLettersBelowTheLineAndItsRowsUnderThePointer)
{
    const EntityHandle handle = madeCharacter().handle();
    auto* review = new WCharacter(&bed.manager(), &handle, 0);
    bed.frames(1);
    EXPECT_EQ(windowtest::differences(windowtest::labelsLowerThanTheirFonts(*review), {}), "");
    // The rows stand 10 pixels apart: the last pixel row of each still picks that skill, not the next one.
    for (const int32_t row : {0, 1, 2, Skills::Count - 2}) {
        SCOPED_TRACE(row);
        const WKYVSelectText* line = review->skillLine(row);
        const Point at = line->getScreenPosition();
        const int32_t bottom = at.y + line->overhangAbove() + line->givenHeight() - 1;
        bed.input().click(Point{at.x + 20, bottom});
        bed.play();
        EXPECT_EQ(review->selectedSkill(), row);
    }
    delete review;
}

TEST_F(TextHeightTest, TheSelectionsStatisticsKeepTheLettersBelowTheLine)
{
    Actor& member = madeCharacter();
    member.setPlayerIndex(Local);
    player(Local).members.push_back(member.handle());
    world().setMapEnabled(true);
    WGameMain& screen = openMain();
    member.setSelected(true, Player::selectionStamp());
    bed.frames(2);
    ASSERT_NE(screen.hudBar(), nullptr);
    EXPECT_EQ(windowtest::differences(windowtest::labelsLowerThanTheirFonts(*screen.hudBar()), {}), "");
}

} // namespace
} // namespace ingametest
