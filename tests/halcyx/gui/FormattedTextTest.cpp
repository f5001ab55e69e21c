#include <gtest/gtest.h>

#include <filesystem>

#include "halcyx/file/FileManager.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/image/Image8Pal.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/image/Palette.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "tests/halcyx/gui/TextTestKit.h"
#include "tests/support/TestPaths.h"

using namespace halcyx;
using namespace guitest;

namespace {

class FormattedTextTest : public FormattedTextFixture {};

} // namespace

TEST_F(FormattedTextTest, PiecesContinueTheLastLineUntilANewline)
{
    // The result counts the lines started by this call alone: "ab" opens the first line, while
    // "cd" joins it and gives 0.
    EXPECT_EQ(add("ab"), 1);
    EXPECT_EQ(add("cd"), 0);
    ASSERT_EQ(text_.lineCount(), 1u);
    EXPECT_EQ(lineText(0), u"abcd");
    EXPECT_EQ(text_.lines()[0].charCount, 4);
    EXPECT_FALSE(text_.endsWithNewline());

    EXPECT_EQ(add("\nef"), 1);
    ASSERT_EQ(text_.lineCount(), 2u);
    EXPECT_EQ(lineText(0), u"abcd\n");
    EXPECT_EQ(lineText(1), u"ef");

    EXPECT_EQ(add("g\n\nh\n"), 2);
    EXPECT_TRUE(text_.endsWithNewline());
    ASSERT_EQ(text_.lineCount(), 4u);
    EXPECT_EQ(lineText(2), u"\n");
    // A line holding nothing but its newline still takes the font's height, so blank lines keep
    // their room.
    EXPECT_EQ(text_.lines()[2].height, 10);
    EXPECT_EQ(text_.totalHeight(), 4 * 11); // font height + line gap of 1
    EXPECT_EQ(add("i"), 1);                 // after the newline: a new line
    EXPECT_EQ(text_.lineCount(), 5u);
}

TEST_F(FormattedTextTest, LinesBreakBeforeTheFirstCharacterThatDoesNotFit)
{
    // Without a space on the line, the break comes before the character that does not fit.
    add("abcdefghijkl");
    // Ten characters end at 60, inside the width of 64; the eleventh would end at 66.
    ASSERT_EQ(text_.lineCount(), 2u);
    EXPECT_EQ(lineText(0), u"abcdefghij");
    EXPECT_EQ(text_.lines()[0].charCount, 10);
    EXPECT_EQ(text_.lines()[0].width, 60);
    EXPECT_EQ(lineText(1), u"kl");
    EXPECT_EQ(text_.lines()[1].charCount, 2);

    // A character ending exactly at the wrap width already goes to the next line;
    // the wrapped line skips its leading spaces.
    text_.clear();
    // Nine letters end at 54 and the space after them would end exactly at 60, so it wraps. The
    // second line then counts only "jk", because its leading spaces are skipped.
    text_.setWrapWidth(60);
    add("abcdefghi   jk");
    ASSERT_EQ(text_.lineCount(), 2u);
    EXPECT_EQ(text_.lines()[0].charCount, 9);
    EXPECT_EQ(text_.lines()[1].charCount, 2);
    EXPECT_EQ(drawAll().joined(),
              u"abcdefghi"
              u"jk");
}

TEST_F(FormattedTextTest, CharacterWiderThanTheWrapWidthStillTakesALine)
{
    // One glyph of 40 pixels cannot fit in 30, so waiting for a line with enough room would never
    // end. Each character is put on a line of its own instead, and such a line reports no
    // characters and no width although its text is kept.
    auto wide = makeRef<SizedFont>(40);
    text_.setFont(wide.get());
    text_.setWrapWidth(30);
    EXPECT_EQ(add("abc"), 3);
    for (const FormattedLine& line : text_.lines()) {
        EXPECT_EQ(line.text.length(), 1u);
        EXPECT_EQ(line.charCount, 0);
        EXPECT_EQ(line.width, 0);
        EXPECT_EQ(line.height, 10);
    }
}

TEST_F(FormattedTextTest, EscapesAndHighlightMoveWithTheirCharacterWhenWrapping)
{
    text_.setWrapWidth(30); // four characters fit
    // The fifth character would end at 30, the wrap width, so it wraps. The "~" before it takes no
    // room itself and must go along, or the highlight would be cut off from its "e".
    add("abcd~e<<x");
    ASSERT_EQ(text_.lineCount(), 2u);
    EXPECT_EQ(lineText(0), u"abcd");
    EXPECT_EQ(lineText(1), u"~e<<x");
    TextRecorder rec = drawAll();
    ASSERT_EQ(rec.texts.size(), 7u);
    EXPECT_EQ(rec.texts[4].text, u"e");
    EXPECT_EQ(rec.texts[4].colour.value(), rgb(255, 255, 0));
    EXPECT_EQ(rec.texts[4].at, (Point{0, 12})); // the line gap sits above each line
    // The doubled bracket is drawn as a single "<", and it is white again because "~" highlights
    // just the one character after it.
    EXPECT_EQ(rec.texts[5].text, u"<");
    EXPECT_EQ(rec.texts[5].colour.value(), rgb(255, 255, 255));
}

TEST_F(FormattedTextTest, ColourTagsAndEscapesAsDrawn)
{
    struct Case {
        const char* text;
        std::u16string shown;
        std::vector<uint32_t> colours; // one per drawn character
    };
    const uint32_t W = rgb(255, 255, 255), Y = rgb(255, 255, 0);
    // Colour parts wrap at 256, so 300 gives 44, and parts that are absent or follow an unreadable
    // one count as 0. The col number is a signed 32-bit colour: -16711936 is 0xFF00FF00, full
    // green. Darkening takes 255 to 204. Tags that are unknown, lack their value or are not closed
    // are shown as plain text, and so is a "~" with nothing after it.
    const Case cases[] = {
        {"<Cg>a:<Cy> b", u"a: b", {rgb(0, 255, 0), rgb(0, 255, 0), Y, Y}},
        {"<Fy>a<C-> 1", u"a 1", {rgb(252, 252, 124), W, W}},
        {"<Co>a<Fg>b<Cr>c", u"abc", {rgb(255, 127, 0), rgb(60, 248, 0), rgb(255, 0, 0)}},
        {"<rgb:300,0,0>a<rgb:10>b<rgb:1,x,3>c", u"abc", {rgb(44, 0, 0), rgb(10, 0, 0), rgb(1, 0, 0)}},
        {"<col:-16711936>a<default>b", u"ab", {rgb(0, 255, 0), W}},
        {"<Cr><D>a<Ck><L:0.5>b", u"ab", {rgb(204, 0, 0), rgb(0, 0, 0)}},
        {"<<Cr>", u"<Cr>", {W, W, W, W}},
        {"~~a~b~", u"~ab~", {W, W, Y, W}},
        {"<b+>a<b->b", u"ab", {Y, W}},
        {"<nope>", u"<nope>", {W, W, W, W, W, W}},
        {"<tabwidth>", u"<tabwidth>", std::vector<uint32_t>(10, W)},
        {"<img:>x", u"<img:>x", std::vector<uint32_t>(7, W)},
        {"<Cr", u"<Cr", {W, W, W}},
        {"<p+><Cr>~a\tb<p->~c",
         u"<Cr>~ab"
         u"c",
         {W, W, W, W, W, W, W, Y}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The cases share one text object, so clear has to bring back the default colour too: the
        // case that ends in black is followed by one that expects white.
        text_.clear();
        text_.setWrapWidth(1000);
        add(c.text);
        TextRecorder rec = drawAll();
        EXPECT_EQ(rec.joined(), c.shown);
        // This must stop the case on a mismatch, since the loop below indexes both vectors with
        // one counter.
        ASSERT_EQ(rec.texts.size(), c.colours.size());
        for (size_t i = 0; i < c.colours.size(); ++i)
            EXPECT_EQ(rec.texts[i].colour.value(), c.colours[i]) << "character " << i;
        // Drawing leaves the state as it was.
        const uint32_t colour = text_.currentColour(), flags = text_.flags();
        // Colour tags are applied again during drawing, so a second pass would show a state left
        // behind by the first.
        drawAll();
        EXPECT_EQ(text_.currentColour(), colour);
        EXPECT_EQ(text_.flags(), flags);
    }
}

TEST_F(FormattedTextTest, ColourCarriesIntoTheNextAppend)
{
    // The newline ends the line but not the colour, so "b" is red without a tag of its own.
    add("<Cr>a\n");
    add("b");
    TextRecorder rec = drawAll();
    ASSERT_EQ(rec.texts.size(), 2u);
    EXPECT_EQ(rec.texts[1].colour.value(), rgb(255, 0, 0));
}

TEST_F(FormattedTextTest, PlainModeNewlineDoesNotEndTheParagraphState)
{
    // Inside <p+> the newline is kept as text of the line, which is why the text does not report
    // that it ends with one.
    add("<p+>a\n");
    EXPECT_FALSE(text_.endsWithNewline());
    EXPECT_EQ(text_.lineCount(), 1u);
    add("b"); // continues the line, whose newline still ends it: "b" lands on a line of its own
    EXPECT_EQ(text_.lineCount(), 2u);
}

TEST_F(FormattedTextTest, TabWidthTag)
{
    // The width is kept in four bits of the flags. 16 and 20 come back as their low four bits, 0
    // and 4, whereas 40 and -3 both come back as 15, not as their low bits 8 and 13.
    const std::pair<const char*, uint32_t> cases[] = {
        {"<tabwidth:16>", 0}, {"<tabwidth:20>", 4}, {"<tabwidth:40>", 15}, {"<tabwidth:-3>", 15}, {"<tabwidth:3>", 3},
    };
    for (const auto& [tag, width] : cases) {
        SCOPED_TRACE(tag);
        text_.clear();
        add(tag);
        EXPECT_EQ((text_.flags() & FormattedText::TabWidthMask) >> 8, width);
    }
}

TEST_F(FormattedTextTest, TabsMoveToStopsAndAStopOfZeroWidthTakesNoRoom)
{
    text_.setWrapWidth(1000);
    // "a" ends at 6 and the tab moves on to 30; "b" ends at 36, and the two tabs after it go to 60
    // and then 90.
    add("a\tb\t\tc"); // stops every 5 spaces = 30 pixels
    TextRecorder rec = drawAll();
    ASSERT_EQ(rec.texts.size(), 3u);
    EXPECT_EQ(rec.texts[1].at.x, 30);
    EXPECT_EQ(rec.texts[2].at.x, 90);

    // Tab width 0 and a font whose space is 0 wide: no stop, no division by zero.
    for (int zeroSpace = 0; zeroSpace < 2; ++zeroSpace) {
        SCOPED_TRACE(zeroSpace);
        auto font = makeRef<SizedFont>(6, 10, zeroSpace ? 0 : 6);
        text_.setFont(font.get());
        text_.clear();
        // Both rounds make the distance between stops 0, once through the tag and once through the
        // font. The tab then adds nothing, and "b" follows "a" directly at 6.
        add(zeroSpace ? "a\tb" : "<tabwidth:0>a\tb");
        rec = drawAll();
        ASSERT_EQ(rec.texts.size(), 2u);
        EXPECT_EQ(rec.texts[1].at.x, 6);
        // The font made in this round goes out of scope here, so the text is given the fixture's
        // font again first.
        text_.setFont(font_.get());
    }
}

TEST_F(FormattedTextTest, LeadingTabIsAddedToTheLineOffsetInEveryJustification)
{
    // The tab is 30 wide and "ab" 12, so the line measures 42. Aligned right, the line offset is
    // 58 and "a" stands at 88, which lets "b" end exactly at 100.
    const std::pair<const char*, int32_t> cases[] = {
        {"\tab", 30},
        {"<Jr>\tab", 30 + (100 - 42)},
        {"<Jc>\tab", 30 + (100 - 42) / 2},
        {"<Jj>\tab", 30},
    };
    text_.setWrapWidth(100);
    for (const auto& [source, x] : cases) {
        SCOPED_TRACE(source);
        text_.clear();
        add(source);
        TextRecorder rec = drawAll();
        ASSERT_EQ(rec.texts.size(), 2u);
        EXPECT_EQ(rec.texts[0].at.x, x);
    }
}

TEST_F(FormattedTextTest, JustificationOffsetsAndExtents)
{
    text_.setWrapWidth(100);
    add("<Jr>abc\n<Jc>abcd\n<Jl>ab\n");
    ASSERT_EQ(text_.lineCount(), 3u);
    // Three characters are 18 wide, so the right-aligned line starts at 100 - 18 = 82; the centred
    // one of 24 starts at 76 / 2 = 38.
    EXPECT_EQ(text_.lines()[0].xOffset, 82);
    EXPECT_EQ(text_.lines()[1].xOffset, 38);
    EXPECT_EQ(text_.lines()[2].xOffset, 0);
    // The extents span all lines: the left edge comes from the left-aligned line, the right edge
    // from 82 + 18.
    EXPECT_EQ(text_.smallestLeft(), 0);
    EXPECT_EQ(text_.largestRight(), 100);
    EXPECT_EQ(drawAll().texts[0].at.x, 82);
}

TEST_F(FormattedTextTest, FullJustificationStretchesAllButTheLastLineOfAParagraph)
{
    add("<Jj>abcdefghijklm\nx"); // first line 10 characters, 60 of 64 pixels
    ASSERT_EQ(text_.lineCount(), 3u);
    TextRecorder rec = drawAll();
    ASSERT_EQ(rec.texts.size(), 14u);
    // Four spare pixels over nine gaps: the last character ends at the wrap width.
    EXPECT_EQ(rec.texts[0].at.x, 0);
    // The tenth character would stand at 54 unstretched and gets the full 9 * 4 / 9 = 4 on top.
    EXPECT_EQ(rec.texts[9].at.x + 6, 64);
    EXPECT_EQ(rec.texts[2].at.x, 12); // floor(2 * 4 / 9) = 0
    EXPECT_EQ(rec.texts[3].at.x, 19); // floor(3 * 4 / 9) = 1
    // The paragraph's last line and a one-character line are not stretched.
    EXPECT_EQ(rec.texts[11].at.x, 6);
    EXPECT_EQ(rec.texts[13].at.x, 0);
}

TEST_F(FormattedTextTest, SetColorAtLineStartChangesTheDefault)
{
    // No text is on the line yet, so this replaces the default colour instead of writing a tag.
    text_.setColor(rgb(1, 2, 3));
    add("a");
    text_.setColor(rgb(9, 9, 9)); // mid-line: a tag
    add("b<Cr>c<C->d");
    EXPECT_EQ(text_.defaultColour(), rgb(1, 2, 3));
    // The tag holds the colour as a signed number with full alpha: 0xFF090909 is -16185079. <C->
    // goes back to the default, not to the colour set in mid-line.
    EXPECT_EQ(lineText(0), u"a<col:-16185079>b<Cr>c<C->d");
    TextRecorder rec = drawAll();
    ASSERT_EQ(rec.texts.size(), 4u);
    EXPECT_EQ(rec.texts[0].colour.value(), rgb(1, 2, 3));
    EXPECT_EQ(rec.texts[1].colour.value(), rgb(9, 9, 9));
    EXPECT_EQ(rec.texts[3].colour.value(), rgb(1, 2, 3));
}

TEST_F(FormattedTextTest, DrawStartsAtTheScrollOffsetAndStopsBelowTheView)
{
    add("a\nb\nc\nd\ne");
    TextRecorder rec;
    text_.draw(rec, Point{5, 100}, 15, 20); // lines are 11 high
    // The view covers 15 to 35. "a" ends at 11 and is skipped, "b" is cut at the top, "d" starts
    // at 33 and is still drawn, and "e" starts at 44.
    ASSERT_EQ(rec.texts.size(), 3u);
    EXPECT_EQ(rec.texts[0].text, u"b");
    EXPECT_EQ(rec.texts[0].at, (Point{5, 100 + 22 - 10 - 15}));
    EXPECT_EQ(rec.texts[2].text, u"d");

    TextRecorder past;
    text_.draw(past, Point{0, 0}, 1000, 20);
    EXPECT_TRUE(past.texts.empty());

    TextRecorder range;
    text_.drawRange(range, Point{0, 0}, 3, 99);
    EXPECT_EQ(range.joined(), u"de");
    EXPECT_EQ(range.texts[1].at.y, 11);
}

TEST_F(FormattedTextTest, WithoutFontOrWidthNothingIsLaidOut)
{
    FormattedText bare;
    EXPECT_EQ(bare.append(WideString("abc")), 1); // one empty line, then stop
    EXPECT_EQ(bare.lines()[0].text.length(), 0u);
    TextRecorder rec;
    bare.draw(rec, Point{0, 0}, 0, 100);
    EXPECT_TRUE(rec.texts.empty());

    // At this width append starts no line at all, unlike the width of 30 with the 40 pixel font,
    // where each character got one.
    text_.setWrapWidth(4);
    EXPECT_EQ(add("abc"), 0);
    EXPECT_EQ(text_.append(nullptr, 3), 0);
}

TEST_F(FormattedTextTest, MaximumLineCountDropsTheOldestLines)
{
    text_.setMaxLines(2);
    // The result counts lines started, including "a", which is dropped again by the same call.
    EXPECT_EQ(add("a\nb\nc\n"), 3);
    ASSERT_EQ(text_.lineCount(), 2u);
    EXPECT_EQ(lineText(0), u"b\n");
    EXPECT_EQ(text_.totalHeight(), 22);
    text_.removeLastLine();
    text_.removeFirstLine();
    // By now the list is empty; removing once more must leave the height at 0, not below it.
    text_.removeFirstLine();
    EXPECT_EQ(text_.totalHeight(), 0);
}

TEST_F(FormattedTextTest, ImageNamesMustBeRelativeContentNames)
{
    // Both slashes separate parts. Two dots are refused only as a whole part, so "a..b/c" passes
    // while "gui/.." does not; a leading slash, a drive colon and an empty name are refused as
    // well.
    const std::pair<const char*, bool> cases[] = {
        {"gui/icon", true},     {"gui\\icon", true},   {"a..b/c", true},  {"", false},
        {"/etc/passwd", false}, {"\\share\\x", false}, {"c:/x", false},   {"../x", false},
        {"gui/../../x", false}, {"gui\\..\\x", false}, {"gui/..", false},
    };
    for (const auto& [name, ok] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(FormattedText::isContentName(WideString(name)), ok);
    }
    // An image that cannot be found places nothing and takes no room.
    add("a<img:/etc/passwd>b<img:no/such/picture>c");
    TextRecorder rec = drawAll();
    EXPECT_EQ(rec.joined(), u"abc");
    EXPECT_TRUE(rec.images.empty());
    EXPECT_EQ(rec.texts[2].at.x, 12);
    // Each image tag counts as one character even when it places nothing: three letters and two
    // tags.
    EXPECT_EQ(text_.lines()[0].charCount, 5);
}

TEST_F(FormattedTextTest, ImageTagPlacesTheImageAtItsClosingBracket)
{
    namespace fs = std::filesystem;
    fileManager.setCreated(true);
    fileManager.create();
    imageFormatManager.create();
    const fs::path root = fs::path(KYV_TEST_OUTPUT_DIR) / "scratch" / "markup";
    // Files left by an earlier run are removed, so the pictures found below are the ones written
    // here.
    fs::remove_all(root);
    fs::create_directories(root / "content");
    fs::create_directories(root / "outside");
    // The picture outside the content folder really exists, so its absence from the drawing comes
    // from its name and not from a missing file.
    for (const char* where : {"content/icon.zar", "outside/secret.zar"}) {
        RefPtr<Image8Pal> picture = makeRef<Image8Pal>(Size{8, 16});
        RefPtr<Palette> palette = makeRef<Palette>();
        palette->setGrayscale();
        picture->setPalette(palette.get());
        RefPtr<File> file = fileManager.openNative(WideString::fromUtf8((root / where).c_str()), openWrite);
        ASSERT_TRUE(file);
        BOStream out(file.get(), true);
        ImageZAR::constructFromImage(picture.get(), 0)->write(out);
    }
    fileManager.setSearchPath(WideString::fromUtf8((root / "content").c_str()));

    text_.setWrapWidth(1000);
    add("a<img:icon>b<img:../outside/secret>c");
    ASSERT_EQ(text_.lineCount(), 1u);
    EXPECT_EQ(text_.lines()[0].height, 16);
    // The image is 8 wide and takes 9, one pixel more than its own width; the three letters take 6
    // each.
    EXPECT_EQ(text_.lines()[0].width, 6 + 9 + 6 + 6);
    TextRecorder rec = drawAll();
    ASSERT_EQ(rec.images.size(), 1u); // the name that leaves the content folder places nothing
    EXPECT_EQ(rec.images[0].at, (Point{6, 1}));
    ASSERT_EQ(rec.texts.size(), 3u);
    // Text stands on the bottom of a line made taller by an image: 16 - 10 = 6 pixels lower than
    // usual, plus the gap.
    EXPECT_EQ(rec.texts[1].at, (Point{15, 1 + 16 - 10}));

    // An image that does not fit moves to the next line with its tag.
    text_.clear();
    // "ab" takes 12 and the image 9, which makes 21 and is too much for 20.
    text_.setWrapWidth(20);
    add("ab<img:icon>");
    ASSERT_EQ(text_.lineCount(), 2u);
    EXPECT_EQ(lineText(1), u"<img:icon>");
    fileManager.setSearchPath(WideString(""));
}
