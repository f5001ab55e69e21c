#pragma once
// The in-game screens dressed by the built-in content for the text-fit
// tests: the built texts and pictures on the search path, the style file's
// fonts, characters made through the rules, and what a character screen
// shows outside the room it lays out for it.
#include <algorithm>
#include <string>
#include <vector>

#include "common/GameCursors.h"
#include "common/Language.h"
#include "common/WKYVSelectText.h"
#include "game/core/ActorAttributes.h"
#include "game/core/AttributeChanges.h"
#include "game/core/Derived.h"
#include "game/core/Skills.h"
#include "game/gui/character/WCharacter.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "tests/game/gui/ingame/InGameFixture.h"
#include "tests/support/window/SelectTextFit.h"
#include "tests/support/window/TextFit.h"
#include "tests/support/TestPaths.h"

namespace ingametest {

class TextFitFixture : public InGameFixture {
protected:
    TextFitFixture()
    {
        if (!halcyx::imageFormatManager.isCreated()) {
            halcyx::imageFormatManager.setCreated(true);
            halcyx::imageFormatManager.create();
        }
        halcyx::imageProxyCache.clear();
        halcyx::fileManager.setSearchPath(WideString::fromUtf8((windowtest::scratchUserFolder(folder).string() + ";" + KYV_DATA_DIR + "/core").c_str()));
        language.load(WideString("locale"));
        windowtest::useStyleFileFonts(bed.style());
    }
    ~TextFitFixture() override
    {
        closeMain();
        gameCursors.destroy();
        halcyx::imageProxyCache.clear();
    }

    // A human character made through the rules, alive, not yet in a squad.
    Actor& madeCharacter()
    {
        Actor& made = addBlank("KYV");
        ActorAttributes scratch;
        AttributeChanges history;
        EXPECT_TRUE(history.setRace(scratch, WideString("KYV"), true));
        EXPECT_TRUE(history.setName(scratch, WideString("Annabel"), true));
        EXPECT_TRUE(made.setCharacterChanges(history, true));
        ActorStatus status = *made.getStatus();
        status.hitPoints = 30;
        made.setStatus(status);
        return made;
    }
    // The character seasoned by a long war: every skill and every derived value 100 higher, so that the
    // percentages have three digits ("140%").
    static Actor& seasoned(Actor& character)
    {
        Attributes block;
        block.assign(*character.getBaseAttributes());
        for (int32_t k = 0; k < Skills::Count; ++k)
            block.skills.values[k] += 100;
        for (int32_t k = 0; k < Derived::Count; ++k)
            block.derived.values[k] += 100;
        character.setBaseAttributes(block);
        return character;
    }
    // How many derived values and skills the screen shows as a percentage of three digits or more: with a
    // seasoned character, the four percentages among the derived values and every skill.
    static int32_t longPercentages(const WCharacter& screen)
    {
        int32_t count = 0;
        auto isLong = [](const WKYVSelectText* line) {
            const WideString& value = line->secondText();
            return value.length() >= 4 && value[value.length() - 1] == u'%';
        };
        for (int32_t k = 0; k < WCharacter::DerivedLines; ++k)
            count += isLong(screen.derivedLine(k)) ? 1 : 0;
        for (int32_t k = 0; k < Skills::Count; ++k)
            count += isLong(screen.skillLine(k)) ? 1 : 0;
        return count;
    }
    // The texts of a character screen outside their boxes, each once: labels and buttons wider than
    // themselves, select labels whose name runs into their value or whose value out of the label.
    static void addScreenTexts(WCharacter& screen, std::vector<std::string>& wide)
    {
        for (const auto& lines : {windowtest::labelsWiderThanTheirBoxes(screen),
                                  windowtest::selectTextsOutOfTheirColumns(screen)})
            for (const std::string& line : lines)
                if (std::find(wide.begin(), wide.end(), line) == wide.end())
                    wide.push_back(line);
    }
};

} // namespace ingametest
