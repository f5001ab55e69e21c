#include <gtest/gtest.h>

#include <vector>

#include "halcyx/app/ProcessEntry.h"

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

std::vector<WideString> g_seen;
void recordingEntry(std::vector<WideString>& arguments) { g_seen = arguments; }

} // namespace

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
    EXPECT_EQ(narrow(argumentsFromArgv(4, argv)),
              (Words{"exeName", "-path", "/home/me/My Mods", "-w", ""}));
    EXPECT_EQ(narrow(argumentsFromArgv(1, argv)), (Words{"exeName", ""}));
}

TEST(CommandLine, ConsoleEntryKeepsTheProgramName)
{
    const char* argv[] = {"kyv", "-nosound"};
    EXPECT_EQ(consoleMain(2, argv, recordingEntry, nullptr), 0);
    EXPECT_EQ(narrow(g_seen), (Words{"kyv", "-nosound", ""}));
    EXPECT_TRUE(argumentVector().empty());
    setDebugStream(nullptr);
}
