// The themed message box hands its message to its text list as written,
// centred: the list lays the words out, spaces and all.
#include <string>

#include "common/WKYVMessageBox.h"
#include "halcyx/gui/WTextList.h"
#include "tests/common/ThemedBoxesKit.h"

namespace {

using namespace boxestest;
using kyv::WKYVMessageBox;

class ThemedMessageText : public BoxesFixture {};

TEST_F(ThemedMessageText, TheMessageReachesTheListAsWritten)
{
    for (const char* message : {"Join  failed.", " Leading space", "Line one\nLine two"}) {
        SCOPED_TRACE(message);
        WKYVMessageBox* box = WKYVMessageBox::create(&bed.manager(), WideString(message), halcyx::kExitOk);
        bed.frames(1);
        std::string shown;
        for (const auto& line : box->textList()->formattedText().lines())
            shown += narrow(line.text) + "|";
        const std::string given = std::string("<Jc>") + message;
        std::string expected;
        for (char c : given)
            expected += c == '\n' ? std::string("\n|") : std::string(1, c);
        EXPECT_EQ(expected + "|", shown);
        box->close(0);
        bed.frames(2);
    }
}

} // namespace
