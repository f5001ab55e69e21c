// The load list with more saves than its page shows: it opens scrolled to the
// row it preselects, that row at the top as far as the list scrolls.
#include <algorithm>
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

TEST_F(SaveLoadListTopTest, TheListOpensScrolledToThePreselectedRow)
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
    };
    for (const Case& c : {Case{"", 0}, Case{"save2", 1}, Case{"save4", 3}, Case{"save6", 5}}) {
        SCOPED_TRACE(std::string("last used: ") + c.lastUsed);
        lastSaveName = WideString(c.lastUsed);
        auto* screen = new WSaveLoad(&bed.manager(), false);
        WListBox& list = *screen->list();
        ASSERT_EQ(list.getItems().size(), 6u);
        ASSERT_EQ(list.getSelectedIndex(), c.selected);
        const Rect row = list.getItems()[static_cast<size_t>(c.selected)]->layoutRect();
        const int32_t highest = list.getItems().back()->layoutRect().bottom - list.height();
        EXPECT_EQ(list.getScrollOffset(), std::min(row.top, std::max(highest, 0)))
            << "the chosen row at the top, or the list scrolled to its end";
        EXPECT_GE(row.top, list.getScrollOffset()) << "the chosen row shows whole";
        EXPECT_LE(row.bottom, list.getScrollOffset() + list.height());
        screen->requestClose(kExitCancel);
        bed.frames(2);
    }
}

} // namespace
} // namespace menutest
