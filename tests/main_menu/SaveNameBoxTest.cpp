// The box that asks for a saved game's name, as the save screen opens it over
// the world map or a mission: its title strip stays empty (the prompt says
// what it asks), and the letters typed as it opens go into its edit box.
#include <gtest/gtest.h>

#include "common/WKYVEditBox.h"
#include "common/WKYVInputBox.h"
#include "game/gui/saveload/WSaveLoad.h"
#include "tests/main_menu/MenuTestSupport.h"

namespace menutest {
namespace {

class SaveNameBoxTest : public FrontEndTest {
protected:
    SaveNameBoxTest()
    {
        lastSaveName = WideString();
        writeLocale("{saveLoad_newDescription} = {New save}\n{saveLoad_saveTitle} = {Save Game}\n"
                    "{saveLoad_description} = {Name of the saved game:}\n");
        fs::create_directories(folder / "user/save");
    }
    ~SaveNameBoxTest() override { lastSaveName = WideString(); }
};

TEST_F(SaveNameBoxTest, TheBoxHasNoTitleAndTakesTheKeyboardAsItOpens)
{
    WSaveLoad* save = new WSaveLoad(&bed.manager(), true);
    std::string title;
    bed.input().idle(1).then([this, &title] {
        auto* box = dynamic_cast<WKYVInputBox*>(bed.manager().modalTop());
        ASSERT_NE(box, nullptr);
        title = narrow(box->firstChild()->text());
    });
    // No click in the edit box first: the letters replace the offered name, Enter accepts.
    bed.input().key('C', 'c').key('A', 'a').key('M', 'm').key('P', 'p').key(10).idle(2);
    save->saveOrLoad();
    EXPECT_EQ(title, "") << "the box has no title, though the table holds the screen's";
    EXPECT_TRUE(save->isClosing());
    EXPECT_EQ(narrow(lastSaveName), "camp");
    EXPECT_TRUE(fs::exists(folder / "user/save/camp.sav"));
}

} // namespace
} // namespace menutest
