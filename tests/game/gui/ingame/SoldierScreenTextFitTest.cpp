// The soldier screens of a network game at 800 x 600, as the built-in content
// dresses them: the character screen in which a player makes a soldier for
// the game and the one in which he reviews it before the equipment. Every
// short name, title, value and percentage stays inside its box, for every
// race a player may take and for a seasoned soldier whose percentages have
// three digits.
#include <string>
#include <vector>

#include "game/core/GameData.h"
#include "game/gui/character/CharacterRules.h"
#include "game/gui/character/WCharacter.h"
#include "tests/game/gui/ingame/TextFitFixture.h"

namespace ingametest {
namespace {

// The modes the multiplayer front screen opens the character screen in.
constexpr uint8_t kMakeSoldier = character::Creation | character::NewCharacter | character::Multiplayer;
constexpr uint8_t kReviewSoldier = character::Multiplayer | character::LevelUpButton;

class SoldierScreenTextFit : public TextFitFixture {};

TEST_F(SoldierScreenTextFit, EveryTextOfTheMakeAndReviewScreensStaysInItsBox)
{
    ASSERT_TRUE(gameData.load());
    ASSERT_FALSE(gameData.usableRaces.empty());
    ASSERT_EQ(bed.manager().width(), 800);
    ASSERT_EQ(bed.manager().height(), 600);
    std::vector<std::string> wide;
    auto onTheScreen = [this](const WCharacter& screen) {
        const halcyx::Rect& r = screen.rect();
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= bed.manager().width() &&
                    r.bottom <= bed.manager().height());
    };
    for (const WideString& race : gameData.usableRaces) {
        SCOPED_TRACE(race.toUtf8());
        const EntityHandle blank = addBlank(race).handle();
        auto* screen = new WCharacter(&bed.manager(), &blank, kMakeSoldier);
        onTheScreen(*screen);
        addScreenTexts(*screen, wide);
        delete screen;
    }
    const EntityHandle soldier = seasoned(madeCharacter()).handle();
    auto* review = new WCharacter(&bed.manager(), &soldier, kReviewSoldier);
    onTheScreen(*review);
    EXPECT_EQ(longPercentages(*review), 4 + Skills::Count);
    addScreenTexts(*review, wide);
    delete review;
    gameData.release();
    EXPECT_EQ(windowtest::differences(wide, {}), "");
}

} // namespace
} // namespace ingametest
