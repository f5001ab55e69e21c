// The user folders, the clean-up of the current game's folder and the
// reading of text files as lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "common/StartupFlags.h"
#include "common/TextLines.h"
#include "common/UserFolders.h"

namespace kyv {
namespace {

using halcyx::WideString;
using namespace kyv::test;

TEST(UserFolders, CreatedWithTheWarningFileAndCleanedKeepingFolders)
{
    const fs::path folder = scratchFolder();
    SearchPathScope search(folder);
    fs::create_directories(folder / "user/save"); // an existing folder is no error
    createUserFolders();
    for (const char* name : {"user", "user/save", "user/char", "user/$$current$$"})
        EXPECT_TRUE(fs::is_directory(folder / name)) << name;
    EXPECT_EQ(readBytes(folder / "user/$$current$$/warning.txt"),
              "anything placed in this folder will be automatically deleted.");

    // Files in two levels of sub-folders go; the sub-folders stay; nothing outside is touched.
    const fs::path current = folder / "user/$$current$$";
    writeBytes(current / "a.sav", "x");
    writeBytes(current / "one/b.sav", "x");
    writeBytes(current / "one/two/c.sav", "x");
    writeBytes(folder / "user/save/keep.sav", "x");
    // Links out of the folder are removed themselves, never followed.
    fs::create_directory_symlink(folder / "user/save", current / "saves-link");
    fs::create_symlink(folder / "user/save/keep.sav", current / "file-link.sav");
    cleanCurrentFolder();
    EXPECT_FALSE(fs::exists(fs::symlink_status(current / "saves-link")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(current / "file-link.sav")));
    EXPECT_TRUE(fs::is_directory(current / "one/two"));
    EXPECT_TRUE(fs::is_empty(current / "one/two"));
    EXPECT_FALSE(fs::exists(current / "one/b.sav"));
    EXPECT_FALSE(fs::exists(current / "a.sav"));
    EXPECT_FALSE(fs::exists(current / "warning.txt"));
    EXPECT_TRUE(fs::exists(folder / "user/save/keep.sav"));
}

TEST(TextLines, NonEmptyLinesAreAppendedAndLongOnesSplit)
{
    const fs::path folder = scratchFolder();
    SearchPathScope search(folder);
    const std::string longLine(300, 'x');
    writeBytes(folder / "names.txt", "Ada\r\n\r\nBo\n\n" + longLine + "\nlast");
    std::vector<WideString> lines{WideString("kept")};
    readTextLines(WideString("names.txt"), lines);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], WideString("kept"));
    EXPECT_EQ(lines[1], WideString("Ada"));
    EXPECT_EQ(lines[2], WideString("Bo"));
    EXPECT_EQ(lines[3].length(), 254u);
    EXPECT_EQ(lines[4].length(), 46u);
    EXPECT_EQ(lines[5], WideString("last"));

    readTextLines(WideString("missing.txt"), lines);
    EXPECT_EQ(lines.size(), 6u);
}

} // namespace
} // namespace kyv
