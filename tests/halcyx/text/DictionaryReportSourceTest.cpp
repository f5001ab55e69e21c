// A dictionary file that does not parse is reported under the dictionary
// reader's source and the line of each message, as the log has always shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextTestSupport.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/text/Dictionary.h"

namespace halcyx {
namespace {

using namespace halcyx::test;

class DictionaryReportSource : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = scratchFolder() / "root";
        fs::create_directories(root);
        fileManager.setSearchPath(WideString(root.string().c_str()));
    }
    // The file manager is shared by all tests, so the scratch path is taken out again.
    void TearDown() override { fileManager.setSearchPath(WideString()); }

    fs::path root;
};

TEST_F(DictionaryReportSource, BadTextIsReportedWithTheReadersSourceAndLine)
{
    // The number in parentheses belongs to the reader's source and differs by case; the one after
    // the file name is the line in the text. In the first case the open quote stands after one
    // line break, hence bad.txt:2.
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"a = 1\nb = \"open", "halcyx/string/dictionary(173): warning: bad.txt:2:expected \"\n"},
        {"a = {x{y", "halcyx/string/dictionary(231): warning: bad.txt:1: missing closing brace for opening brace "
                     "from line: 1\n"},
        {"#define x", "halcyx/string/dictionary(277): warning: bad.txt:1: invalid #command: define\n"},
        {"a = 1 } b = 2", "halcyx/string/dictionary(311): warning: bad.txt:1: encountered empty token\n"},
        {"= a", "halcyx/string/dictionary(317): warning: bad.txt:1: expected token not =\n"},
        {"{{x}} = 1", "halcyx/string/dictionary(323): warning: bad.txt:1: expected token not {\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        writeBytes(root / "bad.txt", c.text);
        // A new capture for each case, and the whole list is compared below, so a second warning
        // would fail the test as surely as a missing one.
        WarningCapture warnings;
        Dictionary d;
        // Found through the search path set in SetUp(), and the messages repeat this short name,
        // not the full path. The result of load() is not checked.
        d.load(WideString("bad.txt"));
        EXPECT_EQ(warnings.all(), (std::vector<std::string>{c.line}));
    }
}

} // namespace
} // namespace halcyx
