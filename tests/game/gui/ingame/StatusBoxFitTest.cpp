// The in-game status boxes as the built-in content dresses them: every
// condition and notice word shows whole inside its box.
#include "game/gui/character/StatusWords.h"
#include "game/gui/ingame/WEffectButton.h"
#include "tests/game/gui/ingame/TextFitFixture.h"

namespace ingametest {
namespace {

// Measures the status words, in the language rules' own wording, against the width of the boxes a
// real main window builds. Raising the flags together yields the words, each is looked up under
// "name_" plus the word, and its width in the large console font may not exceed the box width less
// 4 pixels. Overflows are collected and compared with an empty list at the end, so one run reports
// them all.
class StatusBoxFitTest : public TextFitFixture {};

TEST_F(StatusBoxFitTest, EveryStatusWordFitsItsBox)
{
    WGameMain& window = openMain();
    ASSERT_FALSE(window.conditionIcons().empty());
    ASSERT_FALSE(window.noticeIcons().empty());
    StatusWords::Flags all;
    for (uint8_t* flag : {&all.poisoned, &all.radiated, &all.unconscious, &all.blind, &all.concussed, &all.stunned,
                          &all.encumbered, &all.winded, &all.crippled, &all.addicted, &all.overdosed,
                          &all.withdrawal, &all.bandaged, &all.levelUp, &all.sneaking, &all.objectiveComplete})
        *flag = 1;
    all.immobile = 1;
    // While unconscious is set, conditions leaves "immobile" out, so that word is added by hand
    // below to be measured too.
    StatusWords::Words words = StatusWords::conditions(all);
    all.unconscious = 0;
    words.push_back(WideString("immobile"));
    const StatusWords::Words notices = StatusWords::notices(all);
    ASSERT_EQ(notices.size(), 3u);
    halcyx::Font* font = bed.style().font(halcyx::Style::LargeConsoleFont);
    ASSERT_NE(font, nullptr);
    std::vector<std::string> cut;
    for (const WideString& word : words) {
        const WideString text = language.rules().get(WideString("name_") + word);
        EXPECT_FALSE(text.isEmpty()) << word.toUtf8();
        // The front icon stands for the whole row, so one width is the limit for each condition
        // word.
        for (const WEffectButton* box : {window.conditionIcons().front()}) {
            ASSERT_NE(box->picture(), nullptr) << "the box's picture is built";
            // The frame and its bevel take two pixels on each side.
            const int32_t room = box->width() - 4;
            const int32_t width = windowtest::drawnWidth(font, text);
            if (width > room)
                cut.push_back(windowtest::overflowLine("status word", text, width, room));
        }
    }
    for (const WideString& word : notices) {
        const WideString text = language.rules().get(WideString("name_") + word);
        EXPECT_FALSE(text.isEmpty()) << word.toUtf8();
        const int32_t width = windowtest::drawnWidth(font, text);
        if (width > window.noticeIcons().front()->width() - 4)
            cut.push_back(windowtest::overflowLine("notice word", text, width, window.noticeIcons().front()->width() - 4));
    }
    EXPECT_EQ(windowtest::differences(cut, {}), "");
}

} // namespace
} // namespace ingametest
