// The house keeps its source files short enough to read: no file of the
// product is longer than 1,500 lines; a longer one is split by what its
// parts hold.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "SourceTree.h"
#include "tests/support/TestPaths.h"

namespace house {
namespace {

const fs::path productRoot = KYV_SOURCE_DIR;
constexpr int kMostLines = 1500;

TEST(HouseFiles, NoFileOfTheProductIsLongerThanFifteenHundredLines)
{
    const std::vector<std::string> folders = {"halcyx", "common", "game",   "main_menu", "main",  "campaign",
                                              "platform", "editor", "sprite", "tile",      "content", "tools"};
    int files = 0;
    for (const std::string& folder : folders) {
        ASSERT_TRUE(fs::is_directory(productRoot / folder)) << folder;
        for (const auto& entry : fs::recursive_directory_iterator(productRoot / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".c"))
                continue;
            std::ifstream in(entry.path());
            int lines = 0;
            for (std::string line; std::getline(in, line);)
                ++lines;
            ++files;
            EXPECT_LE(lines, kMostLines) << fs::relative(entry.path(), productRoot).string() << " has " << lines << " lines";
        }
    }
    EXPECT_GT(files, 500) << "too few source files found under " << productRoot;
}

} // namespace
} // namespace house
