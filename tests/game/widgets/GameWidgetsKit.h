#pragma once
// What the game widget tests share: the themed test bed with text tables of
// their own (gui texts and rules texts given by the test) loaded into the
// game's language, and the backgrounds of the dialogs.
#include <string>

#include "common/Language.h"
#include "halcyx/window/ExitCode.h"
#include "tests/common/ThemedControlsKit.h"
#include "tests/support/TestFiles.h"

namespace gamewidgetstest {

using namespace themedtest;

// The size of the pick lists' background and of the number dialogs' one.
constexpr Point kPerksBackSize{560, 230};
constexpr Point kMultiTakeSize{300, 250};

class GameWidgetsFixture : public ThemedFixture {
protected:
    GameWidgetsFixture()
    {
        writeSolid("gui/back/Perks", kPerksBackSize.x, kPerksBackSize.y);
        writeSolid("gui/back/multi-take", kMultiTakeSize.x, kMultiTakeSize.y);
    }

    // Loads the tables: the gui texts and the perk texts of the rules, each "key = {value}" lines.
    void loadTables(const std::string& guiText, const std::string& perkText)
    {
        const std::string sentinel = "sentinel = !\r\n";
        for (const char* table : {"game/reason.txt", "game/combat.txt", "game/characters.txt", "game/items.txt",
                                  "game/ammo.txt", "game/weapon.txt", "game/taunts.txt", "gui/help_text.txt"})
            halcyx::test::writeBytes(folder_ / "locale" / table, sentinel);
        halcyx::test::writeBytes(folder_ / "locale/gui/gui_text.txt", sentinel + guiText);
        halcyx::test::writeBytes(folder_ / "locale/game/perk.txt", perkText);
        kyv::language.load(WideString("locale"));
    }
};

} // namespace gamewidgetstest
