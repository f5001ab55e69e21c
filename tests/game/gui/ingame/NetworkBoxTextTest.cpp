// The texts of a network game with the built-in texts and the style file's
// fonts: each line of a box over the client's window breaks between two
// words, never inside a word ("gam" / "e.") nor before a sentence's last "."
// alone.
#include <string>
#include <vector>

#include "common/WKYVMessageBox.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/window/ExitCode.h"
#include "tests/game/gui/ingame/TextFitFixture.h"

namespace ingametest {
namespace {

using NetworkBoxTextTest = TextFitFixture;

// The places where the box's text list breaks a line inside a word, as "<end of line>|<start of next>".
std::vector<std::string> breaksInsideWords(const halcyx::WTextList& list)
{
    std::vector<std::string> found;
    const auto& lines = list.formattedText().lines();
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const WideString& line = lines[i].text;
        const WideString& next = lines[i + 1].text;
        if (line.isEmpty() || next.isEmpty())
            continue;
        const char16_t last = line[line.length() - 1];
        if (last == u'\n' || last == u' ' || next[0] == u' ')
            continue;
        found.push_back(line.toUtf8() + "|" + next.toUtf8());
    }
    return found;
}

TEST_F(NetworkBoxTextTest, EveryBoxOfANetworkGameBreaksItsLinesBetweenWords)
{
    std::vector<WideString> texts;
    for (const char* key : {"net_kicked", "net_lostSession", "net_playersReady", "net_badMission",
                            "net_tooViolent", "net_incorrectPassword", "net_incorrectVersion", "net_noNewPlayers",
                            "net_playerLeft"})
        texts.push_back(language.errorText(WideString(key)));
    texts.push_back(language.text(WideString("my_out_of_sync")));
    WideString named = language.text(WideString("out_of_sync"));
    const WideString tag("<player>");
    ASSERT_EQ(named.compare(0, tag.length(), tag), 0);
    named = WideString("Mallory") + WideString::WideStringSub(named, tag.length());
    texts.push_back(named);
    for (const WideString& text : texts) {
        SCOPED_TRACE(text.toUtf8());
        ASSERT_FALSE(text.isEmpty());
        WKYVMessageBox* box = WKYVMessageBox::create(client.get(), text, halcyx::kExitOk);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(breaksInsideWords(*box->textList()), std::vector<std::string>());
        box->close(halcyx::kExitOk);
        bed.frames(1);
    }
}

} // namespace
} // namespace ingametest
