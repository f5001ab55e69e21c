/*
 * Tests how a report becomes a line of text and where that line goes: to a channel's handler, and
 * from the default or installed handlers on to the sink, the log callback or the message box.
 * Channels, sink and captured text are global, so the fixture saves the warning channel and resets
 * the sink around each of its tests. Fatal reports end the process and are therefore run as death
 * tests.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "halcyx/memory/ErrorReport.h"

using namespace halcyx;

namespace {

std::vector<std::string> g_outputs;
void captureOutput(const char* text)
{
    // The text is copied, so tests can inspect it after the reporting call has returned.
    g_outputs.emplace_back(text);
}
void toStandardError(const char* text)
{
    // A death test matches its pattern against the child process's standard error; text kept in
    // memory would be lost with the child.
    std::fputs(text, stderr);
}
bool boxToStandardError(const char* caption, const char* text)
{
    std::fprintf(stderr, "[box %s] %s", caption, text);
    return true;
}

std::string g_lastLine;
int32_t captureHandler(const char* line)
{
    g_lastLine = line;
    // Tests look for this 7 to see that the handler's result is handed back to the reporting
    // caller.
    return 7;
}

int g_logCalls = 0;
bool rejectEverySecond(const WideString&)
{
    // Accepts calls 0, 2, 4 and so on, so the counter must be zeroed before a test relies on the
    // pattern.
    return (g_logCalls++ % 2) == 0;
}

// Restores the reporter's default state after each test.
class ErrorReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A copy of the whole channel, so changes to its handler, file, line or format are all
        // undone by TearDown.
        saved_ = warningChannel;
        g_outputs.clear();
        setReportSink(captureOutput);
    }
    void TearDown() override
    {
        warningChannel = saved_;
        setReportSink(nullptr);
    }
    ReportChannel saved_;
};

} // namespace

TEST_F(ErrorReportTest, NullHandlerReturnsZero)
{
    warningChannel.setHandler(nullptr);
    EXPECT_EQ(HX_WARNING("nothing %d", 1), 0);
}

TEST_F(ErrorReportTest, LineCarriesFileLineAndMessage)
{
    warningChannel.setHandler(captureHandler);
    // reportError takes no channel argument; it uses the current one, with the file and line
    // stored there beforehand.
    currentChannel = &warningChannel;
    warningChannel.sourceFile = "halcyx/event/event_manager";
    warningChannel.line = 42;
    EXPECT_EQ(reportError("bad %s", "thing"), 7);
    EXPECT_EQ(g_lastLine, "halcyx/event/event_manager(42): warning: bad thing\n");

    EXPECT_EQ(HX_WARNING("x"), 7);
    // rfind with position 0 can only match at the start, so this is a prefix test. The macro's own
    // file has replaced the one stored above.
    EXPECT_EQ(g_lastLine.rfind("tests/halcyx/memory/ErrorReportTest.cpp(", 0), 0u) << g_lastLine;
}

TEST_F(ErrorReportTest, LongMessagesAreCutAt999)
{
    warningChannel.setHandler(captureHandler);
    warningChannel.lineFormat = "%s%ld%s";
    std::string big(3000, 'm');
    reportErrorAt(warningChannel, "", 0, "%s", big.c_str());
    // "%s%ld%s" with an empty file: the line is "0" + message, cut at 999.
    EXPECT_EQ(g_lastLine.size(), 999u);
}

TEST_F(ErrorReportTest, DefaultWarningHandlerWritesTheLineToTheSink)
{
    HX_WARNING("plain %d", 3);
    ASSERT_EQ(g_outputs.size(), 1u);
    EXPECT_NE(g_outputs[0].find("): warning: plain 3\n"), std::string::npos);
}

TEST_F(ErrorReportTest, WarningsTheLogRefusesDoNotReachTheDebugStream)
{
    g_logCalls = 0;
    installReportHandlers(rejectEverySecond);
    HX_WARNING("first");  // logged: written
    HX_WARNING("second"); // refused by the log: not written
    HX_WARNING("third");  // logged: written
    ASSERT_EQ(g_outputs.size(), 2u);
    EXPECT_NE(g_outputs[0].find("warning: first"), std::string::npos);
    EXPECT_NE(g_outputs[1].find("warning: third"), std::string::npos);
}

TEST(ErrorReportDeath, DefaultFatalHandlerFailsTheProcess)
{
    // Before the entry installs its own handler a fatal report must still end
    // the process with a failure code.
    EXPECT_EXIT(HX_FATAL("broken %d", 5), ::testing::ExitedWithCode(3), "");
}

TEST(ErrorReportDeath, InstalledFatalHandlerAbortsWithCode3)
{
    // The statement runs in a child process, so the sink and handlers it installs do not reach the
    // other tests.
    EXPECT_EXIT(
        {
            setReportSink(toStandardError);
            installReportHandlers(nullptr);
            HX_FATAL("broken");
        },
        ::testing::ExitedWithCode(3), "fatal error\\*\\*: broken");
}

TEST(ErrorReportDeath, InstalledFatalHandlerShowsTheLineInTheBoxItWasGiven)
{
    // The pattern allows no line break between caption and message, so both must come from the one
    // box line.
    EXPECT_EXIT(
        {
            setReportSink(toStandardError);
            installReportHandlers(nullptr, boxToStandardError);
            HX_FATAL("broken %d", 6);
        },
        ::testing::ExitedWithCode(3), "\\[box Error!\\] [^\n]*fatal error\\*\\*: broken 6");
}
