// Path helpers: normalising Windows-style names, splitting, joining, the
// content-path test and name patterns.
#include <gtest/gtest.h>

#include "halcyx/file/FilePath.h"

namespace halcyx {
namespace {

std::string narrow(const String& s)
{
    // Passing the length keeps any embedded zero, which a plain C string would cut off.
    return std::string(s.c_str(), s.length());
}
std::string narrow(const WideString& s)
{
    return narrow(s.toNarrow());
}

TEST(FilePath, NormalisePathTurnsWindowsNamesIntoDevicePaths)
{
    // A drive letter gains a leading slash, even in "C:x" where no separator follows it. The two
    // backslashes that open a server name stay as they are, while the later ones become slashes.
    // Letter case is never changed.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"sprites\\a.spr", "sprites/a.spr"},
        {"C:\\Data\\x.txt", "/C:/Data/x.txt"},
        {"C:x", "/C:x"},
        {"\\\\server\\share\\x", "\\\\server/share/x"},
        {"/home/user/core", "/home/user/core"},
        {"Mixed/Case\\Name.TXT", "Mixed/Case/Name.TXT"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(narrow(normalisePath(WideString(c.in))), c.out);
    }
}

TEST(FilePath, SplitPathLeavesMissingPartsUntouched)
{
    // The "(old)" preset tells an untouched output from an emptied one. For "dir/" the name
    // becomes empty while the extension is left alone; the empty path clears all three. Only the
    // last dot after the last separator starts an extension, so "a/b.c/d" has none and "x.tar.gz"
    // gives "gz".
    const struct {
        const char* path;
        const char* folder;
        const char* name;
        const char* ext;
    } cases[] = {
        {"a/b.c/d", "a/b.c", "d", "(old)"},   {"dir\\x.txt", "dir", "x", "txt"}, {"x.tar.gz", "(old)", "x.tar", "gz"},
        {"noext", "(old)", "noext", "(old)"}, {"dir/", "dir", "", "(old)"},      {"", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        WideString folder("(old)"), name("(old)"), ext("(old)");
        splitPath(WideString(c.path), &folder, &name, &ext);
        EXPECT_EQ(narrow(folder), c.folder);
        EXPECT_EQ(narrow(name), c.name);
        EXPECT_EQ(narrow(ext), c.ext);
    }
    splitPath(WideString("a/b.c"), nullptr, nullptr, nullptr); // absent outputs are fine
}

TEST(FilePath, MakePathAddsSeparatorAndDotOnlyWhereMissing)
{
    // A folder that ends in either kind of separator gets no second one, and an extension that
    // brings its own dot gets no other. An empty folder or extension adds neither separator nor
    // dot.
    const struct {
        const char* folder;
        const char* name;
        const char* ext;
        const char* out;
    } cases[] = {
        {"dir", "x", "txt", "dir/x.txt"},
        {"dir\\", "x", ".txt", "dir\\x.txt"},
        {"dir/", "x", "", "dir/x"},
        {"", "x", "txt", "x.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        EXPECT_EQ(narrow(makePath(WideString(c.folder), WideString(c.name), WideString(c.ext))), c.out);
    }
}

TEST(FilePath, ContentPathsStayBelowTheRoot)
{
    // A part that is exactly ".." is refused wherever it stands, even in "a/..", which would not
    // leave the root. Names that merely contain dots, such as "..a", "b.." or "...", are ordinary.
    const struct {
        const char* path;
        bool content;
    } cases[] = {
        {"sprites/a.spr", true}, {"", true},       {"a/./b", true},
        {"..a/b..", true},       {"...", true},    {"../x", false},
        {"a/../../x", false},    {"a/..", false},  {"a\\..\\x", false},
        {"/etc/passwd", false},  {"/C:/x", false}, {"C:x", false},
        {"\\\\server/x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(isContentPath(String(c.path)), c.content);
    }
    // The length 7 is passed because the text would otherwise end at the zero, leaving just "a",
    // which is accepted.
    EXPECT_FALSE(isContentPath(String::fromBytes("a\0/../x", 7))) << "an embedded zero hides the rest";
}

TEST(FilePath, NamePatternsIgnoreCase)
{
    // The pattern "*.*" also matches a name without a dot, and an empty pattern matches any name.
    // In "abcabd" the star must give up on the first "ab" and stretch over "abc" before "abd"
    // fits.
    const struct {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {
        {"data.kyv", "*.kyv", true},
        {"DATA.KYV", "*.kyv", true},
        {"Data.Kyv", "*.KYV", true},
        {"data.kyvx", "*.kyv", false},
        {"kyv", "*.kyv", false},
        {".kyv", "*.kyv", true},
        {"a.b.kyv", "*.kyv", true},
        {"noext", "*.*", true},
        {"anything", "", true},
        {"a1.txt", "a?.txt", true},
        {"a12.txt", "a?.txt", false},
        {"abcabd", "*abd", true},
        {"x", "x*", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " ~ " + c.pattern);
        EXPECT_EQ(matchesNamePattern(c.name, c.pattern), c.match);
    }
}

TEST(FilePath, PathsCrossToTheSystemAsUtf8)
{
    // The accented letter takes two bytes in UTF-8 and the Japanese character three; the way back
    // must give the same text.
    const WideString name(u"Kart\u00e9/\u65e5.kyv");
    const String bytes = pathBytes(name);
    EXPECT_STREQ(bytes.c_str(), "Kart\xC3\xA9/\xE6\x97\xA5.kyv");
    EXPECT_EQ(pathText(bytes), name);
    EXPECT_STREQ(normalisePath(WideString(u"a\\\u00e9")).c_str(), "a/\xC3\xA9");
}

} // namespace
} // namespace halcyx
