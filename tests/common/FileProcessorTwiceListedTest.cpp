// A name that two folders of the search path both list is collected once for
// each listing, so a batch runs over it twice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/FileProcessor.h"
#include "halcyx/file/FileManager.h"
#include "tests/common/WidgetTestHelpers.h"
#include "tests/support/TestFiles.h"

namespace {

TEST(FileProcessorTwiceListed, EveryListedNameIsAppended)
{
    kyv::test::startFileManagers();
    const auto root = halcyx::test::scratchFolder();
    halcyx::test::writeBytes(root / "one/pics/x.png", "x");
    halcyx::test::writeBytes(root / "two/pics/x.png", "x");
    halcyx::test::writeBytes(root / "two/pics/sub/y.png", "y");
    halcyx::test::writeBytes(root / "one/pics/sub/z.txt", "z");
    halcyx::fileManager.setSearchPath(
        halcyx::WideString::fromUtf8(((root / "one").string() + ";" + (root / "two").string()).c_str()));
    kyv::FileProcessor processor(halcyx::WideString("pics"), halcyx::WideString("png"), true);
    std::vector<std::string> collected;
    for (const halcyx::WideString& path : processor.files)
        collected.push_back(path.toUtf8());
    // Both folders list "sub" as well: it is scanned for each.
    EXPECT_EQ(collected, (std::vector<std::string>{"pics/x.png", "pics/x.png", "pics/sub/y.png", "pics/sub/y.png"}));
    halcyx::fileManager.setSearchPath(halcyx::WideString());
}

} // namespace
