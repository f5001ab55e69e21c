// The command line: the long options, the one-letter forms, "-path" and the
// usage text for an unknown letter.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/StartupFlags.h"
#include "halcyx/display/DisplayOptions.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/sound/SoundOptions.h"
#include "main/GameMain.h"
#include "tests/support/FatalToStderr.h"

namespace kyv {
namespace {

using halcyx::WideString;

// Feeds word lists to parseOptions and compares the global start-up flags it leaves behind. Flags
// is a snapshot of those globals, and its defaults are the values resetFlags writes. Each case
// gives its words and the snapshot it wants; the loop resets the globals, parses, and compares the
// result of currentFlags. The last two tests cover the usage text and the fatal report that
// carries it.
struct Flags {
    bool dx7 = true;
    bool dx3 = false;
    bool gdi = false;
    bool fullscreen = true;
    bool music = true;
    bool sound = true;
    // The folders of all "-path" options in their order, joined by ';'.
    std::string path;

    // Compares every member, so a new flag is covered once resetFlags and currentFlags handle it
    // too.
    bool operator==(const Flags&) const = default;
};

// Must agree with the defaults in Flags; the case without words fails when they differ.
void resetFlags()
{
    halcyx::allowDirectX7 = true;
    halcyx::forceDirectX3 = false;
    halcyx::forceGdi = false;
    halcyx::fullscreenOption = true;
    halcyx::musicEnabled = true;
    soundEnabled = true;
    modPath = WideString();
}

Flags currentFlags()
{
    // Filled by position: two flags in the wrong order would still compile.
    return {halcyx::allowDirectX7, halcyx::forceDirectX3, halcyx::forceGdi, halcyx::fullscreenOption,
            halcyx::musicEnabled,  soundEnabled,          modPath.toUtf8()};
}

// The vector the process entry builds: "exeName", the words, "".
std::vector<WideString> commandLine(const std::vector<std::string>& words)
{
    std::vector<WideString> arguments{WideString("exeName")};
    for (const std::string& word : words)
        arguments.push_back(WideString::fromUtf8(word.c_str()));
    // Gives a "-path" at the end a word to take. The cases expect an empty path for it alone, and
    // "mods/a;" when a folder came before.
    arguments.push_back(WideString());
    return arguments;
}

std::string describe(const std::vector<std::string>& words)
{
    // The brackets show where words end: "[-g -s]" is one argument, "[-g][-s]" are two.
    std::string text;
    for (const std::string& word : words)
        text += "[" + word + "]";
    return text;
}

TEST(CommandLine, OptionsSetTheStartUpFlags)
{
    struct Case {
        std::vector<std::string> words;
        Flags want;
    };
    const Flags defaults;
    // Applies a change to a copy of the defaults, so a case states only what differs.
    auto with = [&](auto change) {
        Flags f = defaults;
        change(f);
        return f;
    };
    // Later options win: "-dx3 -dx7" ends at the defaults, "-dx7 -dx3" keeps dx3. No case expects
    // dx7 itself to change.
    const std::vector<Case> cases = {
        {{}, defaults},
        {{"-path", "mods/a", "-path", "mods/b"}, with([](Flags& f) { f.path = "mods/a;mods/b"; })},
        {{"-path", "mods/a", "-path"}, with([](Flags& f) { f.path = "mods/a;"; })},
        {{"-path"}, defaults},
        {{"-path", "-window"}, with([](Flags& f) { f.path = "-window"; })}, // the folder is consumed
        {{"-wm"}, with([](Flags& f) {
             // Both letters behind the one '-' take effect.
             f.fullscreen = false;
             f.music = false;
         })},
        {{"-window", "-fullscreen"}, defaults},
        {{"-w", "-f"}, defaults},
        {{"-nosound", "-nomusic"}, with([](Flags& f) {
             f.sound = false;
             f.music = false;
         })},
        {{"-s"}, with([](Flags& f) { f.sound = false; })},
        {{"-dx3", "-dx7"}, defaults},
        {{"-dx7", "-dx3"}, with([](Flags& f) { f.dx3 = true; })},
        {{"-gdi", "-dx7"}, defaults},
        {{"-gdi"}, with([](Flags& f) { f.gdi = true; })},
        {{"-g3"}, with([](Flags& f) {
             // g and 3 do not cancel each other, while a 7 after them clears both, as "-3g7"
             // shows.
             f.gdi = true;
             f.dx3 = true;
         })},
        {{"-3g7"}, defaults},
        {{"-g -s"}, with([](Flags& f) {
             f.gdi = true;
             f.sound = false;
         })}, // several groups in one argument
        {{"-w\t -m"}, with([](Flags& f) {
             // A tab separates groups as a blank does.
             f.fullscreen = false;
             f.music = false;
         })},
        {{"window", "w-m", "-", "- ", "exeName"}, defaults},         // no leading '-', or nothing after it
        {{"-w junk"}, with([](Flags& f) { f.fullscreen = false; })}, // text after a blank that is not '-'
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.words));
        // Options touch only their own flags, so without this a case would inherit those of the
        // one before.
        resetFlags();
        parseOptions(commandLine(c.words));
        EXPECT_TRUE(currentFlags() == c.want);
    }
    // Leaves the defaults for later tests in the same process.
    resetFlags();
}

TEST(CommandLine, UsageTextIsTheTenLines)
{
    const std::string usage = usageText;
    // With position 0 rfind can match only at the start, which makes this a test for the prefix.
    EXPECT_EQ(usage.rfind(
                  "\n\nCindermarch Skirmark: Ironwake Order\nCommand Line Options\n\n-3 -dx3\t\t: Use DirectX 3\n", 0),
              0u);
    EXPECT_NE(usage.find("-w -window\t: Windowed mode\n-path [path]\t: Path to game/mod files\n"), std::string::npos);
    EXPECT_EQ(usage.back(), '\n');
}

using testsupport::fatalToStderr;

// Letters are case-sensitive, and a long form is matched only whole: the
// one-letter parser meets the first unknown letter and reports the usage.
TEST(CommandLineDeathTest, UnknownLetterReportsTheUsageFatally)
{
    // In "-wq" and "-w -q" a known letter comes first, so the report must also come from the
    // middle of a group and from a second group.
    for (const char* word : {"-Window", "-nomusicx", "-x", "-wq", "-w -q", "-path2"}) {
        SCOPED_TRACE(word);
        // The statement runs in a child process, so the handler is set inside it and neither it
        // nor the flags reach this one. The pattern is matched against the child's stderr and
        // leaves the number in parentheses open.
        EXPECT_EXIT(
            {
                halcyx::fatalChannel.setHandler(fatalToStderr);
                parseOptions(commandLine({word}));
            },
            ::testing::ExitedWithCode(3),
            "main\\([0-9]+\\): \\*\\*fatal error\\*\\*: \n\nCindermarch Skirmark: Ironwake Order\nCommand Line Options");
    }
}

} // namespace
} // namespace kyv
