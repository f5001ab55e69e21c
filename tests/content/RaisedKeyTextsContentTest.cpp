// Every text key the code raises has its text in every shipped language table.
// The keys are read from the sources at test time, so a key added to the code
// without its text fails here:
// - the reasons the world posts (a Reason's key, postReasonKey, and the
//   file-local helpers that take the key as "const char* key"), which need an
//   "ent_" or "log_" text in game/reason.txt; keys built from a prefix and a
//   number are expanded over the numbers the code can give;
// - the world's announcements read from the interface texts;
// - the keys the screens show in message boxes: a bare key handed to
//   showError is looked up in the error tables only, a bare key handed to a
//   box that shows its text as given is never looked up at all, and a key
//   looked up before the box opens needs a text of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/entity/actor/Actor.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/text/Dictionary.h"

namespace {

namespace fs = std::filesystem;
using halcyx::Dictionary;
using halcyx::WideString;

struct Source {
    std::string path; // below the source root
    std::string text;
};

// The .cpp files below the folders, by path, leaving out paths that hold any of the skipped parts.
std::vector<Source> sourcesBelow(const std::vector<std::string>& folders, const std::vector<std::string>& skipped)
{
    std::vector<Source> sources;
    const fs::path root(KYV_SOURCE_DIR);
    for (const std::string& folder : folders)
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".cpp")
                continue;
            const std::string path = fs::relative(entry.path(), root).generic_string();
            bool skip = false;
            for (const std::string& part : skipped)
                skip = skip || path.find(part) != std::string::npos;
            if (skip)
                continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            sources.push_back({path, text.str()});
        }
    return sources;
}

// The text from the opening parenthesis at open to its matching one, both left out.
std::string argumentsAt(const std::string& text, size_t open)
{
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        if (text[i] == '"') { // a literal may hold parentheses
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\')
                    ++i;
            continue;
        }
        if (text[i] == '(')
            ++depth;
        else if (text[i] == ')' && --depth == 0)
            return text.substr(open + 1, i - open - 1);
    }
    return {};
}

bool isKeyLike(const std::string& word)
{
    static const std::regex key("[A-Za-z][A-Za-z0-9_]*");
    return std::regex_match(word, key);
}

struct Literal {
    std::string word;
    bool bare = false;     // the argument itself, or only wrapped in a WideString
    bool prefixed = false; // followed by " +": the start of a key built at run time
};

// The key-like string literals in a span of arguments.
std::vector<Literal> literalsIn(const std::string& span)
{
    std::vector<Literal> found;
    int depth = 0;
    std::vector<bool> wrapper{true}; // per open parenthesis: opened by a WideString
    for (size_t i = 0; i < span.size(); ++i) {
        const char c = span[i];
        if (c == '(') {
            const size_t start = span.rfind("WideString", i);
            wrapper.push_back(start != std::string::npos && start + 10 == i);
            ++depth;
        } else if (c == ')') {
            if (depth > 0) {
                --depth;
                wrapper.pop_back();
            }
        } else if (c == '"') {
            const size_t end = span.find('"', i + 1);
            if (end == std::string::npos)
                break;
            Literal literal;
            literal.word = span.substr(i + 1, end - i - 1);
            bool bare = true;
            for (bool byWideString : wrapper)
                bare = bare && byWideString;
            literal.bare = bare && depth <= 1;
            const size_t next = span.find_first_not_of(' ', end + 1);
            literal.prefixed = next != std::string::npos && span[next] == '+';
            if (isKeyLike(literal.word))
                found.push_back(literal);
            i = end;
        }
    }
    return found;
}

// The literals in the arguments of every call of the named function (a word of its own) in the text.
std::vector<Literal> callLiterals(const std::string& text, const std::string& name)
{
    std::vector<Literal> found;
    for (size_t at = text.find(name + "("); at != std::string::npos; at = text.find(name + "(", at + 1)) {
        const char before = at == 0 ? ' ' : text[at - 1];
        if (std::isalnum(static_cast<unsigned char>(before)) || before == '_')
            continue;
        const std::vector<Literal> here = literalsIn(argumentsAt(text, at + name.size()));
        found.insert(found.end(), here.begin(), here.end());
    }
    return found;
}

// The literals assigned by "marker ... ;" in the text.
std::vector<Literal> assignedLiterals(const std::string& text, const std::string& marker)
{
    std::vector<Literal> found;
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
        const size_t end = text.find(';', at);
        const std::vector<Literal> here = literalsIn(text.substr(at + marker.size(), end - at - marker.size()));
        found.insert(found.end(), here.begin(), here.end());
    }
    return found;
}

// The numbers the code appends to a key prefix.
std::map<std::string, std::set<int32_t>> numberedKeys()
{
    std::set<int32_t> radiationLevels;
    for (int32_t points = 0; points <= 5000; ++points)
        radiationLevels.insert(kyv::Actor::radiationLevelFor(points));
    return {{"radDamage", radiationLevels}};
}

// A language table folder of the built content: every key of its tables, per table.
struct Locale {
    std::string folder;
    std::map<std::string, Dictionary> tables;

    bool has(const std::string& table, const std::string& key) const
    {
        const auto found = tables.find(table);
        return found != tables.end() && !found->second.value(WideString::fromUtf8(key.c_str())).isEmpty();
    }
    bool hasAnywhere(const std::string& key) const
    {
        for (const auto& [name, table] : tables)
            if (!table.value(WideString::fromUtf8(key.c_str())).isEmpty())
                return true;
        return false;
    }
    bool hasError(const std::string& key) const
    {
        return has("errors/generic.txt", key) || has("errors/network.txt", key) || has("errors/game.txt", key);
    }
};

class RaisedKeyTexts : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const fs::path core = fs::path(KYV_DATA_DIR) / "core";
        for (const auto& folder : fs::directory_iterator(core)) {
            const std::string name = folder.path().filename().string();
            if (!folder.is_directory() || name.rfind("locale", 0) != 0)
                continue;
            Locale locale;
            locale.folder = name;
            halcyx::fileManager.setSearchPath(WideString::fromUtf8(core.string().c_str()));
            for (const auto& file : fs::recursive_directory_iterator(folder.path())) {
                if (!file.is_regular_file() || file.path().extension() != ".txt")
                    continue;
                const std::string table = fs::relative(file.path(), folder.path()).generic_string();
                const std::string path = name + "/" + table;
                locale.tables[table].load(WideString::fromUtf8(path.c_str()));
            }
            halcyx::fileManager.setSearchPath(WideString());
            locales().push_back(std::move(locale));
        }
    }
    static void TearDownTestSuite() { locales().clear(); }

    static std::vector<Locale>& locales()
    {
        static std::vector<Locale> list;
        return list;
    }
};

TEST_F(RaisedKeyTexts, EveryReasonTheWorldPostsHasItsText)
{
    // The world side: everything of the game but its screens.
    const std::vector<Source> sources = sourcesBelow({"game"}, {"game/gui/", "game/widgets/", "game/net/"});
    std::set<std::string> raisers = {"postReasonKey"};
    static const std::regex helper(R"(Reason&?\s+(?:\w+::)?(\w+)\([^)]*const char\* key)");
    for (const Source& source : sources)
        for (std::sregex_iterator it(source.text.begin(), source.text.end(), helper), end; it != end; ++it)
            raisers.insert((*it)[1].str());
    // The helpers this is known to find: a rename that hides them from the scan fails here.
    for (const char* known : {"orderKeyedReason", "crewRefusal", "damageReply", "refuse", "keyedReason"})
        EXPECT_TRUE(raisers.count(known)) << known;

    std::map<std::string, std::string> keys; // key, the file that raises it
    const auto numbers = numberedKeys();
    for (const Source& source : sources) {
        std::vector<Literal> literals = assignedLiterals(source.text, ".key = ");
        for (const std::string& raiser : raisers) {
            const std::vector<Literal> called = callLiterals(source.text, raiser);
            literals.insert(literals.end(), called.begin(), called.end());
        }
        for (const Literal& literal : literals) {
            if (!literal.prefixed) {
                keys.emplace(literal.word, source.path);
                continue;
            }
            const auto range = numbers.find(literal.word);
            ASSERT_NE(range, numbers.end())
                << source.path << " builds keys from \"" << literal.word << "\": list the numbers it appends";
            for (int32_t n : range->second)
                keys.emplace(literal.word + std::to_string(n), source.path);
        }
    }
    // A scan that finds nothing proves nothing.
    for (const char* sample : {"radDamage5", "vehicleFull", "scienceFailed", "stealCaught", "poisonDamage"})
        EXPECT_TRUE(keys.count(sample)) << sample;

    ASSERT_FALSE(locales().empty());
    for (const Locale& locale : locales())
        for (const auto& [key, path] : keys)
            EXPECT_TRUE(locale.has("game/reason.txt", "ent_" + key) || locale.has("game/reason.txt", "log_" + key))
                << locale.folder << ": no text for the reason \"" << key << "\" of " << path;
}

TEST_F(RaisedKeyTexts, EveryAnnouncementAndMessageBoxKeyHasItsText)
{
    struct Raised {
        std::string key;
        std::string where;
        enum { Gui, Error, Any, Never } table;
    };
    std::vector<Raised> raised;

    // The world's announcements read from the interface texts.
    for (const Source& source : sourcesBelow({"game"}, {"game/gui/", "game/widgets/"}))
        for (const Literal& literal : callLiterals(source.text, "guiText().get"))
            raised.push_back({literal.word, source.path, Raised::Gui});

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
    for (const char* sample : {"objective_complete", "char_invalid", "toughguyError", "char_tagsused", "menu_quit"})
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
