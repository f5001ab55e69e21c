// With two content folders on the search path, the quick save lands in the
// first folder, beside its temporary file, and leaves a quick save of the
// same name in the second folder as it was.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/gui/saveload/QuickSaveFile.h"
#include "halcyx/file/FileManager.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace ingametest {
namespace {

std::string contents(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class QuickSaveFolders : public InGameFixture {};

TEST_F(QuickSaveFolders, TheQuickSaveGoesToTheFirstFolderAndSparesTheSecondFoldersOwn)
{
    const std::filesystem::path second = folder / "second";
    const std::filesystem::path first = folder / "first";
    std::filesystem::create_directories(first / "user/save");
    std::filesystem::create_directories(second / "user/save");
    std::ofstream(second / "user/save/quicksave.sav", std::ios::binary) << "the second folder's own";
    halcyx::fileManager.setSearchPath(WideString::fromUtf8((first.string() + ";" + second.string()).c_str()));

    addUnit(Local);
    WGameMain& screen = openMain();
    bed.frames(10); // past the opening cooldown
    screen.quickSave();

    EXPECT_TRUE(contents(second / "user/save/quicksave.sav") == "the second folder's own");
    ASSERT_TRUE(std::filesystem::exists(first / "user/save/quicksave.sav"));
    EXPECT_EQ(contents(first / "user/save/quicksave.sav").substr(0, 7), "<saveh>");
    EXPECT_FALSE(std::filesystem::exists(first / "user/save/quicksave.sav.tmp"));
}

} // namespace
} // namespace ingametest
