/*
 * Checks how a command line or argv becomes the program's word list, and how consoleMain runs an
 * entry function while reports go to the debug output, a log and an error box. The small entry
 * functions record their arguments or raise a report, and the sinks collect what arrives in
 * globals that the tests clear before use. The debug stream, output sink and warning channel are
 * process-wide and outlast a call, so tests that change them put them back at the end.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "halcyx/app/ProcessEntry.h"
#include "halcyx/file/DebugStream.h"
#include "halcyx/file/Win32DebugStream.h"
#include "platform/DebugOutput.h"

using namespace halcyx;

namespace {

std::vector<std::string> narrow(const std::vector<WideString>& words)
{
    std::vector<std::string> out;
    for (const WideString& w : words)
        out.push_back(w.toUtf8());
    return out;
}

using Words = std::vector<std::string>;

// A copy is kept because the program's own argument list is empty once consoleMain has returned.
std::vector<WideString> g_seen;
void recordingEntry(std::vector<WideString>& arguments)
{
    g_seen = arguments;
}

std::vector<std::string> g_outputs;
void captureOutput(const char* text)
{
    g_outputs.emplace_back(text);
}
void warningEntry(std::vector<WideString>&)
{
    HX_WARNING("from the game");
}
void fatalEntry(std::vector<WideString>&)
{
    HX_FATAL("the game broke");
}
std::vector<std::string> g_logged;
bool keepInLog(const WideString& text)
{
    g_logged.push_back(text.toUtf8());
    return true;
}
// The box goes to standard error because a death test runs in a child process: its globals never
// come back to the parent, but its error output is matched.
bool boxToStandardError(const char* caption, const char* text)
{
    std::fprintf(stderr, "[box %s] %s", caption, text);
    return true;
}

} // namespace

// Leading and repeated spaces make no empty words, while tabs and quotes are ordinary characters,
// so a quoted path with a space falls into two words. The list starts with "exeName" and ends with
// an empty word, even for a null line.
TEST(CommandLine, SplitsAtBlanksOnly)
{
    struct Case {
        const char* line;
        Words expected;
    };
    const Case cases[] = {
        {"", {"exeName", ""}},
        {nullptr, {"exeName", ""}},
        {"  -dx7   -window ", {"exeName", "-dx7", "-window", ""}},
        {"a\tb", {"exeName", "a\tb", ""}},
        {"\"C:\\My Games\\kyv\"", {"exeName", "\"C:\\My", "Games\\kyv\"", ""}},
        {"-path mods", {"exeName", "-path", "mods", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "(null)");
        EXPECT_EQ(narrow(splitCommandLine(c.line)), c.expected);
    }
}

TEST(CommandLine, ArgvKeepsQuotedWordsWhole)
{
    const char* argv[] = {"/usr/games/kyv", "-path", "/home/me/My Mods", "-w"};
    // argv arrives already split, so a word with a space in it stays whole. The program's path is
    // replaced by "exeName".
    EXPECT_EQ(narrow(argumentsFromArgv(4, argv)), (Words{"exeName", "-path", "/home/me/My Mods", "-w", ""}));
    EXPECT_EQ(narrow(argumentsFromArgv(1, argv)), (Words{"exeName", ""}));
}

TEST(CommandLine, ConsoleEntryKeepsTheProgramName)
{
    const char* argv[] = {"kyv", "-nosound"};
    EXPECT_EQ(consoleMain(2, argv, recordingEntry, nullptr), 0);
    // Unlike argumentsFromArgv, consoleMain passes on the real argv[0]; the empty last word is
    // still added.
    EXPECT_EQ(narrow(g_seen), (Words{"kyv", "-nosound", ""}));
    EXPECT_TRUE(argumentVector().empty());
    setDebugStream(nullptr);
}

TEST(ProcessEntry, ReportsGoToTheDebuggerOutputThroughAWin32DebugStream)
{
    const ReportChannel saved = warningChannel;
    g_outputs.clear();
    platform::setDebugOutputSink(captureOutput);
    const char* argv[] = {"kyv"};
    EXPECT_EQ(consoleMain(1, argv, warningEntry, nullptr), 0);
    // The stream is still installed after consoleMain returns, which is why the test has to take
    // it down itself.
    EXPECT_TRUE(dynamic_cast<Win32DebugStream*>(debugStream()));
    ASSERT_EQ(g_outputs.size(), 1u);
    EXPECT_NE(g_outputs[0].find("warning: from the game"), std::string::npos);
    setDebugStream(nullptr);
    platform::setDebugOutputSink(nullptr);
    warningChannel = saved;
}

TEST(ProcessEntry, TheGamesLogHearsWarningsOnlyWhileTheEntryRuns)
{
    const ReportChannel saved = warningChannel;
    g_logged.clear();
    g_outputs.clear();
    platform::setDebugOutputSink(captureOutput);
    const char* argv[] = {"kyv"};
    // The same warning goes to both places: one line in the log and one in the debug output, which
    // makes the later count of two outputs add up.
    EXPECT_EQ(consoleMain(1, argv, warningEntry, keepInLog), 0);
    ASSERT_EQ(g_logged.size(), 1u);
    EXPECT_NE(g_logged[0].find("from the game"), std::string::npos);
    // After the entry (as during static destruction) the log may be gone: the warning is still written.
    HX_WARNING("after the game");
    EXPECT_EQ(g_logged.size(), 1u);
    ASSERT_EQ(g_outputs.size(), 2u);
    EXPECT_NE(g_outputs[1].find("warning: after the game"), std::string::npos);
    setDebugStream(nullptr);
    platform::setDebugOutputSink(nullptr);
    warningChannel = saved;
}

TEST(ProcessEntryDeath, AFatalReportIsWrittenShownInTheBoxAndEndsTheProcess)
{
    const char* argv[] = {"kyv"};
    // The pattern also fixes the order: the written report ends its line before the box text
    // begins. The [^\n]* allows other words ahead of the message, but only on the box's own line.
    EXPECT_EXIT(consoleMain(1, argv, fatalEntry, nullptr, boxToStandardError), ::testing::ExitedWithCode(3),
                "fatal error\\*\\*: the game broke\n\\[box Error!\\] [^\n]*the game broke");
}
