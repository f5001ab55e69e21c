#pragma once
// Reading the keys the sources raise, and the shipped language tables, for the
// tests that check every raised key has its text. The source root is handed in
// by the build as KYV_SOURCE_DIR, the built content as KYV_DATA_DIR.
#include <gtest/gtest.h>

#include <cctype>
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
#include "tests/support/TestPaths.h"

namespace raisedkeys {

namespace fs = std::filesystem;
using halcyx::Dictionary;
using halcyx::WideString;

struct Source {
    std::string path; // below the source root
    std::string text;
};

// The .cpp files below the folders, by path, leaving out paths that hold any of the skipped parts.
inline std::vector<Source> sourcesBelow(const std::vector<std::string>& folders,
                                        const std::vector<std::string>& skipped)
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
inline std::string argumentsAt(const std::string& text, size_t open)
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

inline bool isKeyLike(const std::string& word)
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
inline std::vector<Literal> literalsIn(const std::string& span)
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
inline std::vector<Literal> callLiterals(const std::string& text, const std::string& name)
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
inline std::vector<Literal> assignedLiterals(const std::string& text, const std::string& marker)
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
inline std::map<std::string, std::set<int32_t>> numberedKeys()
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

// Loads every shipped language table once per suite.
class LanguageTables : public ::testing::Test {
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

} // namespace raisedkeys
