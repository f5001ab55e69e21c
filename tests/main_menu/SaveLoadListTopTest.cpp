// The load list with more saves than its page shows: it opens at its top with
// the newest save whole, whichever row it preselects on the first page, and
// scrolls only to show a preselected row further down whole.
#include <chrono>

#include "halcyx/gui/WListBox.h"
#include "game/gui/saveload/WSaveLoad.h"
#include "tests/main_menu/MenuTestSupport.h"

namespace menutest {
namespace {

class SaveLoadListTopTest : public FrontEndTest {
protected:
    SaveLoadListTopTest() { fs::create_directories(folder / "user/save"); }
    ~SaveLoadListTopTest() override { lastSaveName = WideString(); }
};

TEST_F(SaveLoadListTopTest, TheListOpensWithTheNewestSaveWhole)
{
    // Six saves, "save1" the newest: 612 pixels of rows in a list 480 high.
    for (int32_t i = 1; i <= 6; ++i) {
        const std::string name = "save" + std::to_string(i) + ".sav";
        writeFile("user/save/" + name, "x");
        fs::last_write_time(folder / "user/save" / name, fs::file_time_type::clock::now() - std::chrono::hours(i));
    }
    struct Case {
        const char* lastUsed;
        int32_t selected;
        bool atTop;
    };
    for (const Case& c : {Case{"", 0, true}, Case{"save2", 1, true}, Case{"save4", 3, true}, Case{"save6", 5, false}}) {
        SCOPED_TRACE(std::string("last used: ") + c.lastUsed);
        lastSaveName = WideString(c.lastUsed);
        auto* screen = new WSaveLoad(&bed.manager(), false);
        WListBox& list = *screen->list();
        ASSERT_EQ(list.getItems().size(), 6u);
        ASSERT_EQ(list.getSelectedIndex(), c.selected);
        if (c.atTop)
            EXPECT_EQ(list.getScrollOffset(), 0) << "the newest save shows whole";
        const Rect row = list.getItems()[static_cast<size_t>(c.selected)]->layoutRect();
        EXPECT_GE(row.top, list.getScrollOffset()) << "the chosen row shows whole";
        EXPECT_LE(row.bottom, list.getScrollOffset() + list.height());
        screen->requestClose(kExitCancel);
        bed.frames(2);
    }
}

} // namespace
} // namespace menutest
