// A tile import the editor refuses tells the author why in its box, not only
// in the log: a frame saved without alpha, a frame with nothing visible, and a
// file that is no picture, each named with what is wrong with it.
#include <gtest/gtest.h>

#include <fstream>

#include "SpriteTestSupport.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/gui/WMessageBox.h"
#include "halcyx/gui/WTextList.h"
#include "tests/common/ThemedControlsKit.h"
#include "tile/WTileMain.h"

namespace {

using namespace themedtest;

class TileRefusalTest : public ThemedFixture {
protected:
    TileRefusalTest() { editor = new kyv::WTileMain(screen, Rect{0, 0, 800, 600}, [] {}); }
    ~TileRefusalTest() override { delete editor; }

    // The text of the next box, once it is answered with Ok.
    void noteBox()
    {
        bed.input().idle(1).then([this] {
            if (auto* box = dynamic_cast<WMessageBox*>(bed.manager().modalTop())) {
                std::string text;
                for (const FormattedLine& line : box->textList()->formattedText().lines())
                    text += narrow(line.text);
                seen.push_back(text);
                box->requestClose(1);
            }
        });
    }

    void write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }

    kyv::WTileMain* editor = nullptr;
    std::vector<std::string> seen;
};

TEST_F(TileRefusalTest, ARefusedFrameIsNamedWithWhatIsWrongWithItInTheBox)
{
    using halcyx::test::frameWithBlock;
    const std::string config = "bounding_box_size = \"Integer3( 3, 4, 3 )\" foot_position = \"Point( 6, 9 )\"";
    write("flat.cfg", config);
    halcyx::test::writePng(folder_ / "flat_0000.png", 12, 12, frameWithBlock(12, 12, 2, 2, 10, 11, 0xFF806040),
                           false);
    write("clear.cfg", config);
    halcyx::test::writePng(folder_ / "clear_0000.png", 12, 12, frameWithBlock(12, 12, 0, 0, 0, 0, 0xFF806040));
    write("text.cfg", config);
    write("text_0000.png", "this is no picture");
    const struct {
        const char* config;
        const char* file;
        const char* why;
    } cases[] = {{"flat.cfg", "flat_0000.png", "alpha"},
                 {"clear.cfg", "clear_0000.png", "transparent"},
                 {"text.cfg", "text_0000.png", "PNG"}};
    Tile* before = editor->tile();
    for (const auto& c : cases) {
        seen.clear();
        noteBox();
        EXPECT_FALSE(editor->importTile(WideString(c.config))) << c.config;
        EXPECT_EQ(editor->tile(), before) << c.config;
        ASSERT_EQ(seen.size(), 1u) << c.config << ": no box";
        EXPECT_NE(seen[0].find("error loading a file"), std::string::npos) << seen[0];
        EXPECT_NE(seen[0].find(c.file), std::string::npos) << seen[0];
        EXPECT_NE(seen[0].find(c.why), std::string::npos) << seen[0];
    }
}

} // namespace
