// Word breaks in marked-up text: a line that holds a space breaks at the last
// space that fits, so that no word is cut; a word longer than the line and
// text without spaces still break at the letter; tags read past the breaking
// space take effect once, on the next line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "halcyx/gui/FormattedText.h"
#include "tests/halcyx/gui/TextTestKit.h"

using namespace halcyx;
using namespace guitest;

namespace {

class WordBreakTest : public FormattedTextFixture {};

} // namespace

TEST_F(WordBreakTest, LinesBreakAtTheLastSpaceThatFitsAndElseBeforeTheCharacterThatDoesNot)
{
    // Ten characters of 6 pixels fit in 64; the wrapped line skips its leading spaces when drawn.
    const struct {
        const char* text;
        uint32_t wrap;
        std::vector<std::u16string> lines; // as stored
        std::vector<uint16_t> counts;      // characters placed
    } cases[] = {
        {"abcd efghijkl", 64, {u"abcd", u" efghijkl"}, {4, 8}},
        {"mouse pointer here", 64, {u"mouse", u" pointer", u" here"}, {5, 7, 4}},
        {"a  bcdefghijk", 64, {u"a", u"  bcdefghijk"}, {1, 10}},
        // A line without a space, and a word longer than the line, break at the letter.
        {"abcdefghijklmn", 64, {u"abcdefghij", u"klmn"}, {10, 4}},
        {"ab cdefghijklmnopq", 64, {u"ab", u" cdefghijkl", u"mnopq"}, {2, 10, 5}},
        // A space that does not fit is itself the break, even after a word that just fits.
        {"abcdefghi   jk", 60, {u"abcdefghi", u"   jk"}, {9, 2}},
        {"abc defghij klm", 64, {u"abc", u" defghij", u" klm"}, {3, 7, 3}},
    };
    for (const auto& c : cases) {
        text_.clear();
        text_.setWrapWidth(c.wrap);
        add(c.text);
        std::vector<std::u16string> lines;
        std::vector<uint16_t> counts;
        for (size_t i = 0; i < text_.lineCount(); ++i) {
            lines.push_back(lineText(i));
            counts.push_back(text_.lines()[i].charCount);
        }
        EXPECT_EQ(lines, c.lines) << c.text;
        EXPECT_EQ(counts, c.counts) << c.text;
    }
    text_.clear();
    text_.setWrapWidth(64);
    add("abcd efghijkl");
    EXPECT_EQ(text_.lines()[0].width, 24) << "the space at the break is not part of the line";
    EXPECT_EQ(drawAll().joined(),
              u"abcd"
              u"efghijkl");
}

TEST_F(WordBreakTest, TagsAfterTheBreakingSpaceApplyOnceOnTheNextLine)
{
    // A relative colour tag read before the line broke at the space is read again on the next
    // line from the state at the space: the word is drawn as on a line wide enough for it.
    const auto colourOfC = [&](uint32_t wrap) {
        text_.clear();
        text_.setWrapWidth(wrap);
        add("<rgb:100,100,100>ab <L:0.5>cdefghij");
        for (const auto& drawn : drawAll().texts)
            if (drawn.text == u"c")
                return drawn.colour.value();
        return 0u;
    };
    const uint32_t wide = colourOfC(1000);
    EXPECT_NE(wide, rgb(100, 100, 100));
    EXPECT_EQ(colourOfC(64), wide);
    EXPECT_EQ(text_.lineCount(), 2u);
    EXPECT_EQ(text_.lines()[1].colour, rgb(100, 100, 100));
}

