// The entity palette of the world editor, with the built-in content's fonts
// on the smallest screen: the name of the player chosen in its Player box is
// shown whole, for the names a new level and the Players dialog give.
#include <string>
#include <vector>

#include "editor/WEditorEntityWindow.h"
#include "editor/WEditorMain.h"
#include "halcyx/gui/WIntBox.h"
#include "halcyx/gui/WText.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/TestPaths.h"
#include "tests/support/window/TextFit.h"

namespace editortest {
namespace {

using halcyx::Point;
using kyv::WEditorMain;

class PalettePlayerNameTest : public EditorFixture {
protected:
    PalettePlayerNameTest()
    {
        fileManager.setSearchPath(WideString::fromUtf8(
            (windowtest::scratchUserFolder(folder_).string() + ";" + KYV_DATA_DIR + "/core").c_str()));
        windowtest::useStyleFileFonts(*style);
        windowtest::useStyleFileFonts(bed.style());
        delete editor;
        editor = new WEditorMain(screen, nullptr);
        screen->setRect(halcyx::Rect{0, 0, 800, 600});
        bed.frames(1);
    }
    ~PalettePlayerNameTest() override { fileManager.setSearchPath(WideString::fromUtf8(folder_.string().c_str())); }
};

TEST_F(PalettePlayerNameTest, TheChosenPlayersNameIsShownWhole)
{
    // The names a level's players carry: the two every level has, and those the Players dialog gives.
    while (world().players.size() < 13) {
        world().players.emplace_back();
        world().players.back().name = WideString::fromUtf8(("Player " + std::to_string(world().players.size() - 1)).c_str());
    }
    editor->setMode(WEditorMain::EntityMode);
    bed.frames(1);
    kyv::WEditorEntityWindow& palette = *editor->entityPanel();
    std::vector<std::string> cut;
    for (const int32_t index : {0, 1, 2, 12}) {
        // Typed into the Player box and taken with Return, as the author chooses a player.
        const Point box = palette.playerBox()->getScreenPosition();
        bed.input().click(Point{box.x + 4, box.y + 4}).key(keyCode("end"));
        for (int32_t i = 0; i < 4; ++i)
            bed.input().key(keyCode("back"));
        for (char digit : std::to_string(index))
            bed.input().key(static_cast<uint8_t>(digit), static_cast<uint8_t>(digit));
        bed.input().key(keyCode("return")).idle(2);
        bed.play(2);
        const halcyx::WText& name = *palette.playerName();
        ASSERT_EQ(narrow(name.text()), narrow(world().players[static_cast<size_t>(index)].name)) << index;
        const std::string line = windowtest::labelOverflow(name);
        if (!line.empty())
            cut.push_back(line);
        // The name stands clear of the Up button beside it.
        halcyx::Font* font = name.labelFont() != nullptr ? name.labelFont() : style->normalFont();
        const auto [first, last] = windowtest::drawnColumns(font, name.text(), name.rect(), name.alignment());
        (void)first;
        EXPECT_LE(last, palette.upButton()->rect().left) << narrow(name.text());
    }
    EXPECT_EQ(windowtest::differences(cut, {}), "");
}

} // namespace
} // namespace editortest
