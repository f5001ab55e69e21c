// Every message box of the screens shows a text of the language table, never a
// raw key. The keys are read from the sources at test time: a bare key handed
// to showError is looked up in the error tables only, a bare key handed to a
// box that shows its text as given is never looked up at all, and a key looked
// up before the box opens needs a text of its own.
#include "tests/content/RaisedKeyScan.h"

namespace {

using namespace raisedkeys;

class ScreenKeyTexts : public LanguageTables {};

TEST_F(ScreenKeyTexts, EveryMessageBoxShowsATextOfTheLanguageTable)
{
    struct Raised {
        std::string key;
        std::string where;
        enum { Gui, Error, Any, Never } table;
    };
    std::vector<Raised> raised;

    // The screens' message boxes.
    const std::vector<Source> screens = sourcesBelow({"game", "campaign", "main_menu"}, {"campaign/editor/"});
    for (const Source& source : screens) {
        for (const Literal& literal : callLiterals(source.text, "WKYVMessageBox::showError"))
            raised.push_back({literal.word, source.path, literal.bare ? Raised::Error : Raised::Any});
        for (const char* shown : {"WKYVMessageBox::ask", "WKYVMessageBox::create"})
            for (const Literal& literal : callLiterals(source.text, shown))
                raised.push_back({literal.word, source.path, literal.bare ? Raised::Never : Raised::Any});
        // The character screens keep the refusal's key and show its interface text.
        for (const Literal& literal : assignedLiterals(source.text, "lastMessage_ = "))
            raised.push_back({literal.word, source.path, Raised::Gui});
        if (source.path.find("game/gui/character/") == 0)
            for (const Literal& literal : callLiterals(source.text, "refuse"))
                raised.push_back({literal.word, source.path, Raised::Gui});
    }
    std::map<std::string, std::string> texts;
    for (const Source& source : screens)
        texts[source.path] = source.text;
    const auto lookedUp = [&texts](const Raised& r) {
        const std::string& text = texts[r.where];
        return text.find("guiText(\"" + r.key + "\")") != std::string::npos ||
            text.find("text(WideString(\"" + r.key + "\"))") != std::string::npos;
    };
    std::set<std::string> seen;
    for (const Raised& r : raised)
        seen.insert(r.key);
    for (const char* sample : {"char_invalid", "toughguyError", "char_tagsused", "menu_quit"})
        EXPECT_TRUE(seen.count(sample)) << sample;

    ASSERT_FALSE(locales().empty());
    for (const Locale& locale : locales())
        for (const Raised& r : raised) {
            const std::string about = locale.folder + ": \"" + r.key + "\" of " + r.where;
            switch (r.table) {
            case Raised::Gui:
                EXPECT_TRUE(locale.has("gui/gui_text.txt", r.key)) << about << " needs an interface text";
                break;
            case Raised::Error:
                // A bare key after the screen looked it up in vain is the last resort, not the text.
                if (!lookedUp(r) || !locale.has("gui/gui_text.txt", r.key)) {
                    EXPECT_TRUE(locale.hasError(r.key)) << about << " is shown as an error: it needs an error text";
                }
                break;
            case Raised::Any:
                EXPECT_TRUE(locale.hasAnywhere(r.key)) << about << " is looked up: it needs a text";
                break;
            case Raised::Never:
                ADD_FAILURE() << about << " is shown as the raw key";
                break;
            }
        }
}

} // namespace
