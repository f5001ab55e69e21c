// The credits and quotes rollers: their closing time, the keys that do not
// close them, which rollers the credits entry runs by the modifier keys held,
// the bad-word filter on the captions only, and text files read from 16-bit
// and 8-bit files alike.
#include "tests/main_menu/MenuTestSupport.h"

#include "halcyx/file/File.h"
#include "halcyx/window/ExitCode.h"
#include "main_menu/ReadTextFile.h"
#include "main_menu/WCreditsRoller.h"
#include "main_menu/WQuotesRoller.h"
#include "halcyx/event/InputEvents.h"
#include "halcyx/gui/WScrollBar.h"
#include "halcyx/window/WindowEvent.h"

namespace menutest {
namespace {

// The first line of a text list, without its line end.
std::string firstLine(const WTextList* list)
{
    // The lines come from the list's formatted text, so the tests compare what the roller laid out
    // rather than the bytes of the text file.
    const auto& lines = list->formattedText().lines();
    // Without this check a list with no text would be indexed past its end at lines[0].
    if (lines.empty())
        return std::string();
    std::string line = narrow(lines[0].text);
    // A formatted line may still carry its line end, which is peeled off from the back, so
    // "credits darn\n" is compared as "credits darn". The empty() test guards back() on a line
    // that holds nothing but a line end.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

// A text of the lines "line 1" .. "line n".
std::string numberedLines(int32_t count)
{
    std::string text;
    for (int32_t i = 1; i <= count; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

// Starts the front end for each test and keeps its title screen, which the tests pass to the
// rollers as their parent.
class RollerTest : public FrontEndTest {
protected:
    RollerTest()
    {
        startFrontEnd();
        // Looked up only after startFrontEnd(), because the title screen is made by it; the cast
        // leaves title null if the first child is another kind of window.
        title = dynamic_cast<WMainMenu*>(menuManager->firstChild());
    }

    WMainMenu* title = nullptr;
};

TEST_F(RollerTest, TextFilesReadTheSameFrom16BitAnd8BitFiles)
{
    // "Café Ærø" and a second line, in Latin-1 and in UTF-16 little-endian with the mark.
    const std::u16string expected = u"Caf\u00e9 \u00c6r\u00f8\r\nzwei";
    std::string latin1;
    std::string utf16 = "\xFF\xFE";
    // Each character of the text is below 0x100, so its low byte is also its Latin-1 code and one
    // loop can build both encodings: é (0xE9) becomes E9 in the first and E9 00 in the second.
    for (char16_t c : expected) {
        latin1.push_back(static_cast<char>(c));
        utf16.push_back(static_cast<char>(c & 0xFF));
        utf16.push_back(static_cast<char>(c >> 8));
    }
    writeFile("text/latin1.txt", latin1);
    writeFile("text/utf16.txt", utf16);
    // The mark and 14 characters take 30 bytes; the extra one makes 31 and leaves half a character
    // at the end.
    writeFile("text/utf16_odd.txt", utf16 + "\x41");
    // The length is given because a string made from the bare literal would stop at its leading
    // zero and add nothing.
    writeFile("text/latin1_nul.txt", latin1 + std::string("\0tail", 5));
    writeFile("text/empty.txt", std::string());
    struct Case {
        const char* file;
        std::u16string text;
    };
    const Case cases[] = {
        {"text/latin1.txt", expected},     {"text/utf16.txt", expected},
        {"text/utf16_odd.txt", expected},  // a last odd byte is no character
        {"text/latin1_nul.txt", expected}, // 8-bit text ends at its first 0
        {"text/empty.txt", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        RefPtr<File> file = fileManager.open(WideString(c.file), openRead);
        ASSERT_TRUE(file);
        const WideString text = readTextFile(*file);
        EXPECT_EQ(std::u16string(text.begin(), text.end()), c.text);
    }

    // From the current position of the file.
    writeFile("text/after_header.txt", std::string("HDR") + utf16);
    RefPtr<File> file = fileManager.open(WideString("text/after_header.txt"), openRead);
    ASSERT_TRUE(file);
    // Skips "HDR", so the mark lies at offset 3. A reader that looked for it only at the start of
    // the file would take the rest for 8-bit text.
    file->seek(3);
    const WideString text = readTextFile(*file);
    EXPECT_EQ(std::u16string(text.begin(), text.end()), expected);

    // The rollers show the same characters from either kind of file.
    writePicture("gui/back/render1.jpg", 800, 600);
    std::string shown[2];
    int i = 0;
    for (const char* name : {"text/latin1.txt", "text/utf16.txt"}) {
        auto* roller = new WCreditsRoller(title, WideString("gui/back/render1.jpg"), WideString(name), false);
        shown[i++] = listText(roller->textList());
        roller->requestClose(kExitCancel);
    }
    // Equality would also hold for two empty texts, so the next check looks for é itself, which is
    // C3 A9 in UTF-8.
    EXPECT_EQ(shown[0], shown[1]);
    EXPECT_NE(shown[0].find("Caf\xC3\xA9"), std::string::npos);
}

TEST_F(RollerTest, RollersCloseWhenTheirTextHasScrolledToTheEnd)
{
    bed.display().ready = false; // no painting needed, and thousands of frames to run
    writePicture("gui/back/render1.jpg", 800, 600);
    writePicture("gui/back/render2.jpg", 800, 600);
    // About 2,000 pixels of text in both.
    writeFile("locale/gui/credits.txt", numberedLines(182));
    // 182 lines of about 11 pixels each make up the 2,000.
    writeFile("tables/quotes.txt", numberedLines(182));

    double credits = 0.0;
    // The credits have to run first: the quotes pass divides its own time by theirs.
    for (bool quotes : {false, true}) {
        SCOPED_TRACE(quotes ? "quotes" : "credits");
        WTextRoller* roller = quotes ? static_cast<WTextRoller*>(new WQuotesRoller(title))
                                     : new WCreditsRoller(title, WideString("gui/back/render1.jpg"),
                                                          WideString("locale/gui/credits.txt"), false);
        ASSERT_EQ(roller->rect(), (Rect{0, 0, 800, 600}));
        // The quotes column is 500 pixels wide and centred, with 150 free on either side; the
        // credits use the full width of the picture.
        EXPECT_EQ(roller->textList()->rect(), quotes ? (Rect{150, 0, 650, 600}) : (Rect{0, 0, 800, 600}));
        EXPECT_FALSE(roller->textList()->scrollBar()->isVisible());
        const int32_t textHeight = roller->textList()->formattedText().totalHeight();
        EXPECT_NEAR(textHeight, 2000, 20);
        // The text stops when its lower end reaches the lower edge of the window, so it travels
        // its height less 600. For 2,000 pixels that is 1,400, or about 46,667 clock units at 0.03
        // pixels per unit and about 93,333 at 0.015.
        const double expected = (textHeight - 600) / (quotes ? 0.015 : 0.03);
        const uint64_t start = bed.clock().now();
        EXPECT_EQ(roller->runModal(), kExitCancel);
        const double took = static_cast<double>(bed.clock().now() - start);
        // The clock counts whole units while the expected time is a fraction, hence the slack of
        // one below.
        EXPECT_GE(took, expected - 1.0);
        EXPECT_LT(took, expected + 17.0); // the next frame after the end
        EXPECT_EQ(bed.app().exitCode(), 0);
        // Quotes scroll at half the speed, so they take twice as long. This holds because both
        // texts have the same height: the short lines do not wrap in the narrower column either.
        if (quotes)
            EXPECT_NEAR(took / credits, 2.0, 0.01);
        else
            credits = took;
    }
}

TEST_F(RollerTest, EachRollerKeepsRunningOnlyForItsOwnModifierKeys)
{
    writePicture("gui/back/render1.jpg", 800, 600);
    writePicture("gui/back/render2.jpg", 800, 600);
    // 300 lines are far taller than the window, so no roller reaches its end during the single
    // frame a case runs, and a close can only come from the key.
    writeFile("tables/quotes.txt", numberedLines(300));
    writeFile("locale/gui/credits.txt", numberedLines(300));
    struct Case {
        bool quotes;
        uint8_t key;
        bool closes;
    };
    // Both rollers are also given a modifier key of the other one: Shift closes the credits and
    // Control closes the quotes. A single shared list of ignored keys would fail here.
    const Case cases[] = {
        {false, WCreditsRoller::leftControlKey, false}, {false, WCreditsRoller::rightControlKey, false},
        {false, WQuotesRoller::leftShiftKey, true},     {false, 'A', true},
        {true, WQuotesRoller::leftShiftKey, false},     {true, WQuotesRoller::rightShiftKey, false},
        {true, WCreditsRoller::rightControlKey, true},  {true, 11, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quotes ? "quotes " : "credits ") + std::to_string(c.key));
        WTextRoller* roller = c.quotes ? static_cast<WTextRoller*>(new WQuotesRoller(title))
                                       : new WCreditsRoller(title, WideString("gui/back/render1.jpg"),
                                                            WideString("locale/gui/credits.txt"), false);
        // The new roller must hold the capture before the key is sent, or the manager could
        // deliver it to another window.
        EXPECT_TRUE(bed.manager().captureWindow() == roller);
        // Through the window manager's key handler, as the display's keys arrive.
        bed.manager().handleKeyPress(KeyPressEvent(0, c.key, 0, 0));
        EXPECT_EQ(roller->isClosing(), c.closes);
        // A roller that ignored its key is still open and is closed by hand, so that the next case
        // does not start underneath it.
        if (c.closes)
            EXPECT_EQ(roller->exitCode(), kExitCancel);
        else
            roller->requestClose(kExitCancel);
        bed.frames(1);
    }
    // A mouse press closes either.
    auto* roller = new WQuotesRoller(title);
    // The point (10, 10) is inside the roller but left of its text column, which starts at 150.
    bed.manager().handleMousePress(MousePressEvent(Point{10, 10}, 1, 0, 0));
    EXPECT_TRUE(roller->isClosing());
}

TEST_F(RollerTest, CreditsEntryChoosesRollersByModifierAndFiltersOnlyTheCaptions)
{
    writeLocale("", "", "{darn} = {d*rn}\n");
    writePicture("gui/back/render1.jpg", 800, 600);
    writePicture("gui/back/render2.jpg", 800, 600); // the picture cache keeps one size per name
    // The picture sets the roller's width, so 640 and 600 tell the two caption rollers apart.
    // Credits and quotes are both 800 wide and are told apart by their first line.
    writePicture("gui/back/trainstation.jpg", 640, 480);
    writePicture("gui/back/render3.jpg", 600, 400);
    // Long enough that no roller ends by itself at its first update.
    writeFile("locale/gui/credits.txt", "credits darn\n" + numberedLines(100));
    writeFile("tables/quotes.txt", "quotes darn\n" + numberedLines(100));
    writeFile("gui/back/screenshot_captions.txt", "shots darn\n" + numberedLines(100));
    writeFile("gui/back/render_captions.txt", "renders darn\n" + numberedLines(100));

    struct Case {
        const char* name;
        uint8_t heldKey; // 0: none
        bool filter;
        std::vector<std::string> rollers; // width and text of each roller run, in order
    };
    const Case cases[] = {
        {"plain", 0, true, {"800:credits darn"}},
        {"left shift", WQuotesRoller::leftShiftKey, true, {"800:quotes darn"}},
        {"right shift over control", WQuotesRoller::rightShiftKey, true, {"800:quotes darn"}},
        {"left control, filtered", WCreditsRoller::leftControlKey, true, {"640:shots d*rn", "600:renders d*rn"}},
        {"right control, unfiltered", WCreditsRoller::rightControlKey, false, {"640:shots darn", "600:renders darn"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options.languageFilter = c.filter;
        // Sets the key in the state table directly, without a key press event, since the credits
        // entry looks at which keys are held at the moment it runs.
        if (c.heldKey)
            keyStateTable[c.heldKey] = 1;
        // With Shift and Control both down, the quotes are expected: Shift takes precedence.
        if (std::string(c.name) == "right shift over control")
            keyStateTable[WCreditsRoller::leftControlKey] = 1;
        std::vector<std::string> seen;
        // The steps are queued before openCredits(), which returns only when its rollers have
        // closed. There is one step for each expected roller; closing the first caption roller
        // lets the second open and meet the next step.
        for (size_t i = 0; i < c.rollers.size(); ++i) {
            bed.input().idle(1).then([&] {
                auto* roller = dynamic_cast<WTextRoller*>(bed.manager().modalTop());
                // A step that finds no roller on top records nothing, so the comparison of seen
                // with the expected list fails.
                if (!roller)
                    return;
                seen.push_back(std::to_string(roller->width()) + ":" + firstLine(roller->textList()));
                EXPECT_EQ(roller->parent(), title);
                roller->onMousePress(Point{0, 0}, 1, 0);
            });
        }
        title->openCredits(WindowEvent(title));
        EXPECT_EQ(seen, c.rollers);
        // A step left over would mean that fewer polls ran than there were rollers expected.
        EXPECT_EQ(bed.input().remaining(), 0u);
        EXPECT_EQ(menuManager->firstChild(), title) << "the title screen stays under the rollers";
        EXPECT_EQ(bed.app().exitCode(), 0);
        // The queued steps hold a reference to seen, which ends with this pass of the loop, so
        // none may stay behind.
        bed.input().clear();
        // Releases the modifiers for the next case. A Shift still held from an earlier case would
        // bring up the quotes where the Control cases expect captions.
        for (uint8_t key : {16, 17, 18, 19})
            keyStateTable[key] = 0;
    }
}

// With no text there is nothing to scroll, so the end is reached at once and runModal() returns
// after a single poll instead of waiting for a key.
TEST_F(RollerTest, ARollerWithoutItsTextClosesAtItsFirstUpdate)
{
    auto* roller = new WCreditsRoller(title, WideString("gui/back/none.jpg"), WideString("no/such.txt"), false);
    EXPECT_EQ(listText(roller->textList()), "");
    EXPECT_EQ(roller->runModal(), kExitCancel);
    EXPECT_EQ(bed.app().polls(), 1);
}

} // namespace
} // namespace menutest
