// The description panel as the built-in content dresses it, read back from
// the screen: on the character screen and on a pick list its title and text
// stand in dark letters on the pale paper the art lays under the panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/core/GameData.h"
#include "game/gui/WKadloDesc.h"
#include "game/gui/character/WCharacter.h"
#include "game/widgets/WPickList.h"
#include "tests/game/gui/ingame/TextFitFixture.h"

namespace ingametest {
namespace {

using halcyx::Point;
using halcyx::Rect;

class DescriptionPaperTest : public TextFitFixture {
protected:
    static int32_t lightness(const halcyx::Color32& c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }

    // "<where>: ..." lines for a part of the shown panel (in the panel's coordinates) whose ground is not pale or
    // that holds no dark letters.
    void readBack(const std::string& where, const WKadloDesc& panel, const Rect& part, std::vector<std::string>& out)
    {
        const Point at = panel.getScreenPosition();
        std::vector<int32_t> shades;
        for (int32_t y = part.top; y < part.bottom; ++y)
            for (int32_t x = part.left; x < part.right; ++x)
                shades.push_back(lightness(bed.display().pixel(at.x + x, at.y + y)));
        std::sort(shades.begin(), shades.end());
        const int32_t ground = shades[shades.size() / 2];
        const auto dark = std::count_if(shades.begin(), shades.end(), [ground](int32_t v) { return v + 100 < ground; });
        if (ground < 150)
            out.push_back(where + ": ground " + std::to_string(ground));
        if (dark < 20)
            out.push_back(where + ": " + std::to_string(dark) + " dark pixels");
    }
};

TEST_F(DescriptionPaperTest, TheTitleAndTextStandDarkOnPalePaper)
{
    ASSERT_TRUE(gameData.load());
    std::vector<std::string> out;
    // The character screen in creation, describing a statistic.
    const EntityHandle blank = addBlank(gameData.usableRaces.front()).handle();
    auto* screen = new WCharacter(&bed.manager(), &blank, character::Creation | character::NewCharacter);
    screen->describe(WideString("strength"));
    bed.frames(1);
    ASSERT_FALSE(screen->descPanel()->shownKey().isEmpty());
    readBack("character title", *screen->descPanel(), Rect{12, 9, 287, 35}, out);
    readBack("character text", *screen->descPanel(), Rect{10, 47, 140, 172}, out);
    delete screen;
    bed.frames(1);
    // A pick list of perks, describing its first.
    auto* list = new WPickList(&bed.manager(), WideString("Pick a perk"));
    list->fill({WideString("awareness"), WideString("toughness")}, true);
    bed.frames(1);
    readBack("pick list title", *list->descPanel(), Rect{12, 9, 287, 35}, out);
    readBack("pick list text", *list->descPanel(), Rect{10, 47, 140, 172}, out);
    delete list;
    gameData.release();
    EXPECT_EQ(out, std::vector<std::string>{});
}

} // namespace
} // namespace ingametest
