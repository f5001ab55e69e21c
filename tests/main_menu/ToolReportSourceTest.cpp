// The content tools' reports name the source the log has always shown for
// them: the title screen's converter and the file processor.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>

#include "common/FileProcessor.h"
#include "halcyx/file/FileManager.h"
#include "main_menu/ConvertPngFile.h"
#include "tests/common/WidgetTestHelpers.h"
#include "tests/support/TestFiles.h"

namespace {

using halcyx::WideString;

// Runs each tool in a scratch folder of its own and reads the warnings it logs. The file manager
// is a global shared with other tests, so the folder is set as its search path on construction and
// taken back on destruction.
class ToolReportSource : public ::testing::Test {
protected:
    ToolReportSource()
    {
        kyv::test::startFileManagers();
        folder = halcyx::test::scratchFolder();
        halcyx::fileManager.setSearchPath(WideString::fromUtf8(folder.c_str()));
    }
    // Without this, later tests in the same process would go on searching this scratch folder.
    ~ToolReportSource() override { halcyx::fileManager.setSearchPath(WideString()); }

    std::filesystem::path folder;
};

TEST_F(ToolReportSource, EachToolNamesItsSource)
{
    // The 18 bytes are the 8 of the PNG signature and the 10 of "not really": the file starts like
    // a picture but holds no chunks to decode.
    halcyx::test::writeBytes(folder / "maps/bad.png", std::string("\x89PNG\r\n\x1a\nnot really", 18));
    const struct {
        const char* what;
        std::function<void()> act;
        const char* text;
        // The number in brackets is matched by \d+, so moving code about in the tool does not
        // break the test.
        const char* line; // a pattern
    } cases[] = {
        {"an undecodable picture", [] { kyv::convertPngFile(WideString("maps/bad.png")); }, "Couldn't open png",
         R"(main_menu\(\d+\): warning: Couldn't open png\n)"},
        {"a folder no device lists", [] { kyv::FileProcessor(WideString("missing"), WideString("*"), true); },
         "getFolder failed", R"(common/file_processor\(\d+\): warning: getFolder failed\n)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Made afresh for each case, so one tool's warnings are not counted for the next.
        halcyx::test::WarningCapture warnings;
        c.act();
        int reports = 0;
        for (const std::string& line : warnings.all()) {
            if (line.find(c.text) == std::string::npos)
                continue;
            ++reports;
            EXPECT_TRUE(std::regex_match(line, std::regex(c.line))) << line;
        }
        EXPECT_EQ(reports, 1);
    }
}

} // namespace
