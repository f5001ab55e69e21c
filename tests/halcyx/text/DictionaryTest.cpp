// Text dictionaries: the token forms, entries and commands of the text,
// lookups in the ordered multimap, files read and written through the file
// manager, and the writer's output read back unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextTestSupport.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/RamFile.h"
#include "halcyx/text/Dictionary.h"

namespace halcyx {
namespace {

using namespace halcyx::test;
using namespace std::string_literals;

// The writer's lines, each ended by '|' instead of a line break (ASCII entries only).
std::string dump(const Dictionary& d)
{
    // The file starts empty and the result of write() is not looked at here, so a dictionary that
    // writes nothing dumps as "". The parse cases with no entries rely on that.
    auto file = fileWith("");
    d.write(file.get());
    std::string text = bytesOf(*file);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // At the last character compare() sees a single character, which cannot equal the
        // two-character break, so the loop needs no bounds check of its own.
        if (text.compare(i, 2, "\r\n") == 0) {
            out += '|';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Gives one string per entry rather than per distinct key: entries a, b, a, a come back as "a",
// "a", "a", "b". Tests can therefore count repeated keys and check their sorted order.
std::vector<std::string> keysOf(const Dictionary& d)
{
    std::vector<WideString> keys;
    d.getKeys(keys);
    std::vector<std::string> out;
    for (const auto& k : keys)
        out.push_back(k.toUtf8());
    return out;
}

TEST(DictionaryParse, EntriesCommentsAndMalformedText)
{
    struct Case {
        const char* text;
        bool ok;
        const char* entries;
        const char* warning; // "" for none
    };
    // The "=" between key and value is optional, so in "key = = value x" the second "=" is itself
    // the value and "value x" forms the next pair. A failure keeps the entries read before it: the
    // #define case still holds a. A stray "}" merely warns and reading goes on. Line breaks inside
    // braces vanish from the value but still count for the line number, hence t:3 in the "one two
    // three" case. Empty text succeeds, while text holding nothing but comments fails.
    const Case cases[] = {
        {"a=1, a=2", true, "{a} = {1}|{a} = {2}|", ""},
        {"key value", true, "{key} = {value}|", ""},
        {"key = = value x", true, "{key} = {=}|{value} = {x}|", ""},
        {"k =", true, "{k} = {}|", ""},
        {"k = =", true, "{k} = {=}|", ""},
        {"k", false, "", ""},
        {"a = {one\ntwo\nthree} }", true, "{a} = {onetwothree}|", "t:3: encountered empty token"},
        {"a=1 } b=2", true, "{a} = {1}|{b} = {2}|", "t:1: encountered empty token"},
        {"a=1 /* c */ b=2 // x\n c={x /* y */ z}; d={800 /* px */}", true,
         "{a} = {1}|{b} = {2}|{c} = {x  z}|{d} = {800 }|", ""},
        {"w = ab//note\ncd e=1", true, "{e} = {1}|{w} = {abcd}|", ""},
        {"a = {x{y}z}", true, "{a} = {x\\{y\\}z}|", ""},
        {"a=1 #define x b=2", false, "{a} = {1}|", "t:1: invalid #command: define"},
        {"a=1\nb=\"abc", false, "{a} = {1}|", "t:2:expected \""},
        {"a=1 b={rest of\ntext", true, "{a} = {1}|{b} = {rest oftext}|", ""},
        {"a=1\nb={x{y", false, "{a} = {1}|", "t:2: missing closing brace for opening brace from line: 2"},
        {"k = {a{b", false, "", "missing closing brace"}, // the value after "="
        {"", true, "", ""},
        {"// only a comment\n\n/* and this */", false, "", ""},
        {"= a", false, "", "t:1: expected token not ="},
        {"{{x}} = 1", false, "", "t:1: expected token not {"},
        {"\"{x\" = 1", false, "", "expected token not {"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The capture has to exist before parse() runs, since it is what the checks on warnings
        // look at. A fresh one per case keeps the counts separate.
        WarningCapture warnings;
        Dictionary d;
        EXPECT_EQ(d.parse(WideString(c.text), WideString("t")), c.ok);
        EXPECT_EQ(dump(d), c.entries);
        // An empty expectation means that no warning may appear. Otherwise the expected text has
        // to occur among those captured.
        if (c.warning[0])
            EXPECT_TRUE(warnings.saw(c.warning)) << warnings.text();
        else
            EXPECT_EQ(warnings.count(), 0u) << warnings.text();
    }
}

TEST(DictionaryParse, EscapesAndQuotedStrings)
{
    Dictionary d;
    // A backslash before a character with no special meaning, as in \q, leaves just that
    // character. Quotes keep comment marks as plain text, escaped braces neither open nor close a
    // value, and \= starts an ordinary word instead of standing for the separator.
    ASSERT_TRUE(d.parse(WideString(R"(a "x\ny" b "\q" c "// not /* a comment" d {\}\{\\} e {tab\there} f \=x)"),
                        WideString("t")));
    EXPECT_EQ(d.get(WideString("a")), WideString("x\ny"));
    EXPECT_EQ(d.get(WideString("b")), WideString("q"));
    EXPECT_EQ(d.get(WideString("c")), WideString("// not /* a comment"));
    EXPECT_EQ(d.get(WideString("d")), WideString("}{\\"));
    EXPECT_EQ(d.get(WideString("e")), WideString("tab\there"));
    EXPECT_EQ(d.get(WideString("f")), WideString("=x"));
    // A backslash as the last character of the text is dropped.
    Dictionary tail;
    ASSERT_TRUE(tail.parse(WideString("k v\\"), WideString("t")));
    EXPECT_EQ(tail.get(WideString("k")), WideString("v"));
}

TEST(DictionaryLookup, RepeatedKeysRandomPicksAndSubstitution)
{
    Dictionary d;
    ASSERT_TRUE(d.parse(WideString("a=1, b=x, a=2, a=3"), WideString("t")));
    // With several values under one key, get() answers the one inserted first.
    EXPECT_EQ(d.get(WideString("a")), WideString("1"));
    EXPECT_EQ(d.value(WideString("b")), WideString("x"));
    EXPECT_EQ(d.get(WideString("missing")), WideString());
    EXPECT_EQ(keysOf(d), (std::vector<std::string>{"a", "a", "a", "b"}));

    uint32_t seed = 0;
    // The seed becomes 0 * 214013 + 2531011 = 2531011. Its upper part, 2531011 >> 16, is 38, and
    // 38 mod 3 = 2 picks the third of the values 1, 2, 3.
    EXPECT_EQ(d.getRandom(WideString("a"), seed), WideString("3")); // (2531011 >> 16) mod 3 = 2
    EXPECT_EQ(seed, 2531011u);
    EXPECT_EQ(d.getRandom(WideString("b"), seed), WideString("x"));
    EXPECT_EQ(seed, 2531011u * 214013u + 2531011u); // advanced for a single value too
    const uint32_t before = seed;
    EXPECT_EQ(d.getRandom(WideString("missing"), seed), WideString());
    EXPECT_EQ(d.getRandom(WideString(), seed), WideString());
    // Neither a missing key nor an empty one advances the seed, so such a lookup does not disturb
    // the sequence of later picks.
    EXPECT_EQ(seed, before);

    // The table is declared before the dictionary that is given its address, so it is also
    // destroyed after it.
    Dictionary names;
    names.insert(WideString("$who"), WideString("Ann"));
    names.insert(WideString("$where"), WideString("the $who hall"));
    Dictionary texts;
    texts.insert(WideString("greet"), WideString("Hi $who, see $where"));
    // "$where" sorts before "$who" because 'e' precedes 'o'. The first pass gives "Hi $who, see
    // the $who hall", and the second replaces both names. In the opposite order the "$who" brought
    // in by "$where" would stay.
    texts.setSubstitutionTable(&names);
    // Keys in entry order: "$where" first, then "$who" also inside what it brought.
    EXPECT_EQ(texts.get(WideString("greet")), WideString("Hi Ann, see the Ann hall"));
    // The key has a single value, so the pick is the same for whatever seed, and the check is
    // about substitution in getRandom().
    uint32_t s = 7;
    EXPECT_EQ(texts.getRandom(WideString("greet"), s), WideString("Hi Ann, see the Ann hall"));
    EXPECT_EQ(texts.substitute(WideString()), WideString());

    Dictionary numbers;
    numbers.insert(WideString("size"), WideString("800 600 1e3"));
    TIStringStream in = numbers.valueStream(WideString("size"));
    int32_t w = 0, h = 0;
    double scale = 0;
    // Each read returns the stream, which allows the chain. The blanks between the numbers are
    // skipped by the reads themselves.
    in.readInt(w).readInt(h).readDouble(scale);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_EQ(scale, 1000.0);

    d.clear();
    EXPECT_TRUE(keysOf(d).empty());
}

TEST(DictionaryTokenize, SplitsTableLines)
{
    struct Case {
        const char* text;
        uint32_t count;
        const char* tokens; // joined by '|'
    };
    // A return of 0 does not mean an empty vector: "a b // note" leaves two tokens behind. Callers
    // that need the tokens of such a line have to look at the vector as well. Commas, semicolons
    // and blanks separate tokens without becoming tokens, whereas "=" and "#" are tokens of their
    // own.
    const Case cases[] = {
        {"a = {b c}", 3, "a|=|b c"},
        {"name, 12; \"x y\" # include", 5, "name|12|x y|#|include"},
        {"a b ,; \t", 0, "a|b"}, // trailing separators: a read that finds no token
        {"a b // note", 0, "a|b"},
        {"a } b", 3, "a||b"}, // a stray '}' reads as an empty token
        {"", 0, ""},
        {" ;, ", 0, ""},
        {"a \"open", 0, "a"}, // a failed token read: 0, the tokens read stay
        {"a {b{c", 0, "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WarningCapture warnings;
        // The stale token shows that tokenize() empties the vector first, even where it returns 0.
        std::vector<WideString> tokens{WideString("stale")};
        EXPECT_EQ(tokenize(WideString(c.text), tokens), c.count);
        std::string joined;
        // The separator depends on the index and not on the text so far, so an empty token stays
        // visible: "a } b" joins to "a||b".
        for (std::size_t i = 0; i < tokens.size(); ++i)
            joined += (i ? "|" : "") + tokens[i].toUtf8();
        EXPECT_EQ(joined, c.tokens);
    }
}

// Dictionary files in a scratch folder that is the file manager's search path.
class DictionaryFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = scratchFolder();
        // The search path is a subfolder of the scratch folder, which leaves a place next to it
        // that is on disk but outside the path. The include test puts outside.txt there.
        root = folder / "root";
        fs::create_directories(root);
        fileManager.setSearchPath(WideString(root.string().c_str()));
    }
    // The file manager is shared by the tests, so the path is reset to keep later ones from
    // searching this scratch folder.
    void TearDown() override { fileManager.setSearchPath(WideString()); }

    void put(const std::string& name, const std::string& bytes) { writeBytes(root / name, bytes); }

    fs::path folder;
    fs::path root;
};

TEST_F(DictionaryFiles, EightBitAndUtf16Files)
{
    // The s suffix keeps the whole literal. Built from a plain character pointer, the string would
    // stop at the 0 byte and "y = 2" would never reach the file.
    put("latin.txt", "name = {Zo\xEB} // 8-bit\r\nx = 1\0y = 2"s);
    // FF FE marks the file as UTF-16 little-endian. The single byte at the end makes no full
    // character and is ignored.
    put("wide.txt", "\xFF\xFE" + utf16Bytes(u"name = {\u00E9\u2603} n = 1") + "\x01"); // odd last byte
    put("empty.txt", "");
    put("blank.txt", "\r\n\r\n");

    Dictionary d;
    EXPECT_TRUE(d.load(WideString("latin.txt")));
    // Without a mark each byte is one character, so EB becomes U+00EB.
    EXPECT_EQ(d.get(WideString("name")), WideString(u"Zo\u00EB"));
    EXPECT_EQ(keysOf(d), (std::vector<std::string>{"name", "x"})); // the 0 byte ends the text

    Dictionary w;
    EXPECT_TRUE(w.load(WideString("wide.txt")));
    EXPECT_EQ(w.get(WideString("name")), WideString(u"\u00E9\u2603"));
    EXPECT_TRUE(d.load(WideString("wide.txt"))); // adds to what the dictionary holds
    EXPECT_EQ(keysOf(d), (std::vector<std::string>{"n", "name", "name", "x"}));
    // Entries of a later file go behind equal keys already held, so the value loaded first still
    // answers.
    EXPECT_EQ(d.get(WideString("name")), WideString(u"Zo\u00EB"));

    Dictionary other;
    EXPECT_TRUE(other.load(WideString("empty.txt")));
    // A file of nothing but line breaks fails although an empty one loads, just as parse() treats
    // text that has no tokens.
    EXPECT_FALSE(other.load(WideString("blank.txt")));
    EXPECT_FALSE(other.load(WideString("missing.txt")));
}

// Many editors begin a text file with the UTF-8 byte-order mark: it is no
// part of the first key, and only at the start is it skipped.
TEST_F(DictionaryFiles, Utf8ByteOrderMarkIsSkipped)
{
    // The first literal is split after the mark because a hexadecimal escape takes as many hex
    // digits as follow: the 'f' of "first" would otherwise join \xBF.
    const struct {
        const char* what;
        std::string bytes;
        const char* keys;
    } cases[] = {
        {"before a key",
         "\xEF\xBB\xBF"
         "first = 1\r\nsecond = 2",
         "first|second"},
        {"before a comment", "\xEF\xBB\xBF// note\r\nfirst = 1", "first"},
        {"alone", "\xEF\xBB\xBF", ""},
        {"as a value", "first = \xEF\xBB\xBF", "first"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        put("marked.txt", c.bytes);
        Dictionary d;
        EXPECT_TRUE(d.load(WideString("marked.txt")));
        std::string joined;
        for (const std::string& key : keysOf(d))
            joined += (joined.empty() ? "" : "|") + key;
        EXPECT_EQ(joined, c.keys);
    }
    // The mark does not turn the rest into UTF-8: the lone byte EB after it is still read as the
    // 8-bit character U+00EB.
    put("marked.txt", "\xEF\xBB\xBFname = {Zo\xEB}");
    Dictionary d;
    ASSERT_TRUE(d.load(WideString("marked.txt")));
    EXPECT_EQ(d.get(WideString("name")), WideString(u"Zo\u00EB"));
}

TEST_F(DictionaryFiles, IncludesStayInsideTheSearchPath)
{
    writeBytes(folder / "outside.txt", "secret = 1");
    // An include that is missing or refused does not end the reading: c=3 stands after both and is
    // still expected, and load() returns true.
    put("main.txt", "a=1 #include sub/inc.txt b=2 #include missing.txt #include ../outside.txt c=3");
    put("sub/inc.txt", "included = yes");

    WarningCapture warnings;
    Dictionary d;
    EXPECT_TRUE(d.load(WideString("main.txt")));
    EXPECT_EQ(keysOf(d), (std::vector<std::string>{"a", "b", "c", "included"}));
    EXPECT_TRUE(warnings.saw("outside the search path")) << warnings.text();

    // An #include at the end of the text has no file name to take, and that makes the load fail,
    // unlike a name that cannot be found.
    put("bad.txt", "a=1 #include");
    EXPECT_FALSE(d.load(WideString("bad.txt")));
}

TEST_F(DictionaryFiles, IncludeCyclesAndDepthEndWithAWarning)
{
    // The include spells the name in capitals, yet the warning expected below names self.txt, so a
    // cycle is recognised without regard to case.
    put("self.txt", "a=1 #include SELF.txt b=2");
    put("ping.txt", "ping=1 #include pong.txt");
    put("pong.txt", "pong=1 #include ping.txt");
    // Each file includes the next one before its own entry. A level is therefore added after the
    // nested files return, and the expected count also shows that files go on after a refused
    // include.
    for (int i = 0; i < 30; ++i)
        put("deep" + std::to_string(i) + ".txt",
            "#include deep" + std::to_string(i + 1) + ".txt level=" + std::to_string(i));

    {
        WarningCapture warnings;
        Dictionary d;
        EXPECT_TRUE(d.load(WideString("self.txt")));
        EXPECT_EQ(keysOf(d), (std::vector<std::string>{"a", "b"}));
        EXPECT_TRUE(warnings.saw("self.txt:1: #include of self.txt skipped: the file is already being read"))
            << warnings.text();
    }
    {
        WarningCapture warnings;
        Dictionary d;
        EXPECT_TRUE(d.load(WideString("ping.txt")));
        // pong.txt is read once from ping.txt, and its include back to ping.txt is skipped. Each
        // key is held once and one warning appears.
        EXPECT_EQ(keysOf(d), (std::vector<std::string>{"ping", "pong"}));
        EXPECT_EQ(warnings.count(), 1u);
    }
    {
        WarningCapture warnings;
        Dictionary d;
        EXPECT_TRUE(d.load(WideString("deep0.txt")));
        // Every file read adds one "level" entry, so the number of keys is the number of files
        // read. deep0.txt itself counts towards the limit.
        EXPECT_EQ(keysOf(d).size(), Dictionary::MaxIncludeDepth);
        EXPECT_TRUE(warnings.saw("includes nested deeper than 16")) << warnings.text();
    }
}

// Values that the reader would otherwise take for syntax.
const std::u16string awkwardValues[] = {
    u"{",
    u"}",
    u"a{b}c",
    u"}{",
    u"{{nested}}",
    u"\\",
    u"ends with \\",
    u"\\n literal",
    u"http://example.org/x",
    u"/* not a comment */",
    u"//",
    u"/",
    u"a/",
    u"line\nbreak\r\n",
    u"=",
    u"",
    u"\"quoted\"",
    u"#hash",
    u"  spaced  ",
    u"tab\there",
    u"semi;comma,",
    u"Zo\u00EB",
    u"k = v",
};

// A dictionary of the awkward values under plain keys and under awkward keys.
Dictionary awkwardDictionary(const std::u16string& extra)
{
    Dictionary d;
    int i = 0;
    for (const auto& v : awkwardValues) {
        // The length is passed along with the characters, so the empty value and those with line
        // breaks go in exactly as listed.
        d.insert(WideString(("value" + std::to_string(i++)).c_str()),
                 WideString::fromChars(v.data(), uint32_t(v.size())));
    }
    // The listed values contain nothing above U+00EB, so the extra text alone decides whether the
    // saved file needs UTF-16.
    d.insert(WideString(u"player name"), WideString::fromChars(extra.data(), uint32_t(extra.size())));
    d.insert(WideString(u"key {with} braces"), WideString("1"));
    d.insert(WideString(u"key // slashes"), WideString("2"));
    d.insert(WideString(u"repeated"), WideString("first"));
    d.insert(WideString(u"repeated"), WideString("second"));
    return d;
}

// Every entry of a compared with b's, in order.
void expectSameEntries(const Dictionary& a, const Dictionary& b)
{
    std::vector<WideString> keysA, keysB;
    a.getKeys(keysA);
    b.getKeys(keysB);
    // The loop below indexes keysB with positions of keysA, so differing sizes have to stop here.
    // The assertion leaves this helper but not the test that called it.
    ASSERT_EQ(keysA.size(), keysB.size());
    uint32_t seedA = 0, seedB = 0;
    for (std::size_t i = 0; i < keysA.size(); ++i) {
        SCOPED_TRACE(keysA[i].toUtf8());
        EXPECT_EQ(keysA[i], keysB[i]);
        // Random picks with equal seeds visit the values of repeated keys alike.
        EXPECT_EQ(a.getRandom(keysA[i], seedA).toUtf8(), b.getRandom(keysB[i], seedB).toUtf8());
        // get() reaches just the first value of a repeated key, which pins the order of the
        // values. The others are reached by the random picks above.
        EXPECT_EQ(a.get(keysA[i]).toUtf8(), b.get(keysB[i]).toUtf8());
    }
}

TEST_F(DictionaryFiles, SavedAwkwardValuesLoadBackEqual)
{
    // A player name with braces and a character above 0xFF: the file is UTF-16.
    const Dictionary wide = awkwardDictionary(u"Kn\u00EEght {\u2603} \\o/");
    // Later steps read this file, so a failed save ends the test instead of causing a chain of
    // misleading errors.
    ASSERT_TRUE(wide.save(WideString("settings.txt")));
    const std::string bytes = readBytes(root / "settings.txt");
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    Dictionary wideBack;
    ASSERT_TRUE(wideBack.load(WideString("settings.txt")));
    expectSameEntries(wide, wideBack);

    // Without characters above 0xFF it stays 8-bit.
    const Dictionary narrow = awkwardDictionary(u"Kn\u00EEght {x}");
    ASSERT_TRUE(narrow.save(WideString("settings.txt")));
    // The writer puts each key in braces, so an 8-bit file starts with '{' straight away. This
    // also shows that the second save replaced the UTF-16 contents under the same name.
    EXPECT_EQ(readBytes(root / "settings.txt")[0], '{');
    Dictionary narrowBack;
    ASSERT_TRUE(narrowBack.load(WideString("settings.txt")));
    expectSameEntries(narrow, narrowBack);
}

TEST(DictionaryWrite, OneBracedEntryPerLine)
{
    Dictionary d;
    d.insert(WideString("display.width"), WideString("800"));
    d.insert(WideString("url"), WideString("http://x/{y}\\"));
    d.insert(WideString("note"), WideString("a\nb/*c*/"));
    EXPECT_EQ(dump(d), "{display.width} = {800}|{note} = {a\\nb\\/*c*/}|{url} = {http:\\//x/\\{y\\}\\\\}|");

    // Keys that would read back as something else are left out with a warning;
    // the rest of the file still loads.
    WarningCapture warnings;
    Dictionary odd;
    for (const char* key : {"", "=", "{k", "#k", "ok"})
        odd.insert(WideString(key), WideString("v"));
    EXPECT_EQ(dump(odd), "{ok} = {v}|");
    EXPECT_EQ(warnings.count(), 4u);

    // A file that takes fewer bytes than written reports failure.
    std::string block(4, '\0');
    // The file works directly on the block's four bytes, so block is declared first and outlives
    // it.
    auto ram = makeRef<RamFile>();
    ram->open(block.data(), 4);
    EXPECT_FALSE(d.write(ram.get()));
    // An empty dictionary has no bytes to write, so it succeeds even on the file that just failed.
    EXPECT_TRUE(Dictionary().write(ram.get()));
}

} // namespace
} // namespace halcyx
