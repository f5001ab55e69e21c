// The log list's repeat rule, the log window that shows it and its file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/LogList.h"
#include "common/WLog.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/gui/WButton.h"
#include "common/WTextBox.h"
#include "halcyx/window/ExitCode.h"
#include "tests/common/WidgetTestHelpers.h"
#include "tests/support/TestFiles.h"
#include "tests/support/window/TestFont.h"
#include "tests/support/window/WindowLifeline.h"
#include "tests/support/window/WindowTestBed.h"

namespace {

using namespace halcyx;
using namespace windowtest;
using kyv::addLogLine;
using kyv::logList;
using kyv::WLog;

// Adds each one-letter line in turn; the letters of those kept.
std::string addAll(const std::string& letters)
{
    // addLogLine returns true when the line was kept, so the result is the input without its
    // dropped repeats: "aaaaaa" gives "a".
    std::string kept;
    for (char c : letters)
        if (addLogLine(WideString(std::string(1, c).c_str())))
            kept += c;
    return kept;
}

std::string listed()
{
    std::string all;
    for (const WideString& line : logList)
        all += line.toUtf8();
    return all;
}

TEST(LogList, KeepsALineUnlessItRepeatsOneOfTheLastFive)
{
    struct Case {
        const char* added;
        const char* kept;
    };
    const Case cases[] = {
        {"aaaaaa", "a"},           // the same warning six times in a row
        {"abcdeaf", "abcdef"},     // "a" is still among the last five when it comes again
        {"abcdefa", "abcdefa"},    // ... and six lines back it is new again
        {"abcdefabf", "abcdefab"}, // A-F, then A and B kept, F not (the last five are D E F A B)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.added);
        // The list is global; lines left from the case before would count among the last five.
        logList.clear();
        EXPECT_EQ(addAll(c.added), c.kept);
        EXPECT_EQ(listed(), c.kept) << "the list holds exactly the kept lines, oldest first";
    }
    logList.clear();
    EXPECT_TRUE(addLogLine(WideString("Warn")));
    EXPECT_TRUE(addLogLine(WideString("warn"))) << "letter case counts";
    logList.clear();
}

TEST(LogList, WritesTheNonEmptyLinesWithCrLfIntoTheLogFile)
{
    kyv::test::startFileManagers();
    const auto folder = halcyx::test::scratchFolder();
    fileManager.setSearchPath(WideString::fromUtf8(folder.c_str()));
    // Assigned directly rather than through addLogLine, so the empty entry and the trailing
    // newlines are there exactly as given.
    logList = {WideString("first\n"), WideString(), WideString("second"), WideString("third\n\n")};
    kyv::writeLogFile();
    // One trailing newline is replaced by CR LF: "first\n" becomes "first\r\n", while "third\n\n"
    // keeps its first newline. The empty entry leaves no line.
    EXPECT_EQ(halcyx::test::readBytes(folder / "kyv_log.txt"), "first\r\nsecond\r\nthird\n\r\n");
    logList.clear();
    fileManager.setSearchPath(WideString());
}

// Gives the window manager a style with a console font and starts and ends with an empty log list,
// since that list outlives a test.
class LogWindow : public ::testing::Test {
protected:
    LogWindow()
    {
        style->setConsoleFont(font.get());
        bed.manager().setStyle(style.get());
        logList.clear();
    }
    ~LogWindow() override { logList.clear(); }

    // The lines a log window shows.
    static std::vector<std::string> shown(const WLog* log)
    {
        std::vector<std::string> lines;
        for (const WideString& line : log->textBox()->lines()) {
            std::string text = line.toUtf8();
            // Cuts one newline at most; the empty check comes first because back() on an empty
            // string is undefined.
            if (!text.empty() && text.back() == '\n')
                text.pop_back();
            if (!text.empty())
                lines.push_back(text);
        }
        return lines;
    }

    // Members are destroyed in reverse order, so the test bed goes before the style and font its
    // manager uses.
    RefPtr<TestFont> font = makeRef<TestFont>();
    class Console : public TestStyle {
    public:
        void setConsoleFont(Font* f) { fonts_[ConsoleFont].reset(f); }
    };
    RefPtr<Console> style = makeRef<Console>();
    WindowTestBed bed;
};

TEST_F(LogWindow, ShowsTheWholeListAndGrowsWithIt)
{
    // The hundred texts all differ, so the repeat rule drops none. They are added before the
    // window exists and must be taken over from the list.
    for (int i = 0; i < 100; ++i)
        addLogLine(WideString(("line " + std::to_string(i)).c_str()));
    auto* log = new WLog(&bed.manager());
    EXPECT_EQ(log->rect(), (Rect{0, 0, 800, 200}));
    // The box sits 5 in from the left, right and bottom edges and 30 from the top: 800 - 5 = 795,
    // 200 - 5 = 195.
    EXPECT_EQ(log->textBox()->rect(), (Rect{5, 30, 795, 195}));
    std::vector<std::string> lines = shown(log);
    ASSERT_EQ(lines.size(), 100u);
    EXPECT_EQ(lines.front(), "line 0");
    EXPECT_EQ(lines.back(), "line 99");

    addLogLine(WideString("line 100"));
    addLogLine(WideString("line 100")); // a repeat: not shown either
    lines = shown(log);
    ASSERT_EQ(lines.size(), 101u);
    EXPECT_EQ(lines.back(), "line 100");
    EXPECT_EQ(kyv::openLogWindow, log);
}

TEST_F(LogWindow, ASecondWindowClosesTheFirstAndAloneGetsNewLines)
{
    auto* first = new WLog(&bed.manager());
    // Tells whether the window still exists without touching a pointer that may already be
    // deleted.
    WindowLifeline firstLife(first);
    addLogLine(WideString("before"));
    auto* second = new WLog(&bed.manager());
    // The first window is closing but not yet deleted, so it can still be asked until a frame
    // runs.
    EXPECT_TRUE(first->isClosing());
    EXPECT_EQ(first->exitCode(), kExitCancel);
    EXPECT_EQ(kyv::openLogWindow, second);

    addLogLine(WideString("after"));
    EXPECT_EQ(shown(second), (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(shown(first), (std::vector<std::string>{"before"}));

    bed.frames(1); // the window manager deletes the first
    EXPECT_FALSE(firstLife.alive());
    EXPECT_EQ(kyv::openLogWindow, second) << "deleting the closed window leaves the open one";
    addLogLine(WideString("later"));
    EXPECT_EQ(shown(second).size(), 3u);
}

TEST_F(LogWindow, TheXButtonClosesWithOkAndTheWindowIsNoLongerOpen)
{
    auto* log = new WLog(&bed.manager());
    WindowLifeline life(log);
    WButton* x = nullptr;
    for (WWindow* c = log->firstChild(); c; c = c->nextSibling())
        if (auto* button = dynamic_cast<WButton*>(c); button && button->text().toUtf8() == "X")
            x = button;
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->rect(), (Rect{775, 5, 795, 25}));
    // The button is 20 by 20, so 10 in from its corner is the middle.
    const Point at = x->getScreenPosition();
    bed.input().click(Point{at.x + 10, at.y + 10});
    // After these frames log points to a deleted window; from here on the lifeline has to be asked
    // instead.
    bed.play(2);
    EXPECT_FALSE(life.alive());
    EXPECT_EQ(kyv::openLogWindow, nullptr);
    EXPECT_TRUE(addLogLine(WideString("no window"))) << "lines are still kept";
}

} // namespace
