// The character screen's derived-value lines as the built-in content dresses
// them: each line from column 170 to 288 of the statistics area, and a
// seasoned character's three-digit percentages ("140%") whole between the
// value column and the line's right edge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/WKYVSelectText.h"
#include "game/core/GameData.h"
#include "game/gui/character/WCharacter.h"
#include "tests/game/gui/ingame/TextFitFixture.h"
#include "tests/support/window/SelectTextFit.h"

namespace ingametest {
namespace {

using halcyx::Rect;

class DerivedLinesTest : public TextFitFixture {};

TEST_F(DerivedLinesTest, TheDerivedLinesKeepTheirColumnsAndHoldThreeDigitPercentages)
{
    ASSERT_TRUE(gameData.load());
    const EntityHandle handle = seasoned(madeCharacter()).handle();
    auto* review = new WCharacter(&bed.manager(), &handle, 0);
    bed.frames(1);
    std::vector<std::string> out;
    for (int32_t k = 0; k < WCharacter::DerivedLines; ++k) {
        const WKYVSelectText& line = *review->derivedLine(k);
        SCOPED_TRACE(line.text().toUtf8());
        EXPECT_EQ(line.rect().left, WCharacter::StatsX + 170);
        EXPECT_EQ(line.rect().right, WCharacter::StatsX + 288);
        EXPECT_EQ(line.rect().top + line.overhangAbove(), 162 + 12 * k);
        EXPECT_EQ(line.secondColumn, 87);
        for (const std::string& found : {windowtest::nameIntoValue(line), windowtest::valueOutOfLine(line)})
            if (!found.empty())
                out.push_back(found);
    }
    EXPECT_EQ(longPercentages(*review), 4 + Skills::Count);
    EXPECT_EQ(windowtest::differences(out, {}), "");
    delete review;
    gameData.release();
}

} // namespace
} // namespace ingametest
