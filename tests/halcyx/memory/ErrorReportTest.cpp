#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "halcyx/file/StringFile.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/memory/Win32DebugStream.h"
#include "platform/DebugOutput.h"

using namespace halcyx;

namespace {

std::vector<std::string> g_outputs;
void captureOutput(const char* text) { g_outputs.emplace_back(text); }

std::string g_lastLine;
int32_t captureHandler(const char* line)
{
    g_lastLine = line;
    return 7;
}

int g_logCalls = 0;
bool rejectEverySecond(const WideString&)
{
    return (g_logCalls++ % 2) == 0;
}

// Restores the reporter's default state after each test.
class ErrorReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = warningChannel;
        g_outputs.clear();
        platform::setDebugOutputSink(captureOutput);
    }
    void TearDown() override
    {
        warningChannel = saved_;
        setDebugStream(nullptr);
        platform::setDebugOutputSink(nullptr);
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
    currentChannel = &warningChannel;
    warningChannel.sourceFile = "halcyx/event/event_manager";
    warningChannel.line = 42;
    EXPECT_EQ(reportError("bad %s", "thing"), 7);
    EXPECT_EQ(g_lastLine, "halcyx/event/event_manager(42): warning: bad thing\n");

    EXPECT_EQ(HX_WARNING("x"), 7);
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

TEST_F(ErrorReportTest, DebugStreamPassesShortWritesWholeAndLongOnesByteByByte)
{
    RefPtr<Win32DebugStream> stream = makeRef<Win32DebugStream>();
    std::string a(1023, 'a');
    EXPECT_EQ(stream->write(a.data(), 1023), 1023);
    ASSERT_EQ(g_outputs.size(), 1u);
    EXPECT_EQ(g_outputs[0], a);

    g_outputs.clear();
    std::string b(1024, 'b');
    EXPECT_EQ(stream->write(b.data(), 1024), 1024);
    EXPECT_EQ(g_outputs.size(), 1024u);
    EXPECT_EQ(stream->className(), WideString("File"));
    EXPECT_EQ(stream->seek(0), -1);
    EXPECT_EQ(stream->tell(), -1);
    char c;
    EXPECT_EQ(stream->read(&c, 1), 0);
}

TEST_F(ErrorReportTest, WarningsTheLogRefusesDoNotReachTheDebugStream)
{
    g_logCalls = 0;
    installReportHandlers(rejectEverySecond);
    HX_WARNING("first");   // logged: written
    HX_WARNING("second");  // refused by the log: not written
    HX_WARNING("third");   // logged: written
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
    EXPECT_EXIT(
        {
            installReportHandlers(nullptr);
            HX_FATAL("broken");
        },
        ::testing::ExitedWithCode(3), "fatal error\\*\\*: broken");
}
