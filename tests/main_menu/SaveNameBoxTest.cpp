// The box that asks for a saved game's name, as the save screen opens it over
// the world map or a mission: its title strip stays empty (the prompt says
// what it asks), and its edit box takes the letters once clicked.
#include <gtest/gtest.h>

#include "common/WKYVEditBox.h"
#include "common/WKYVInputBox.h"
#include "game/gui/saveload/WSaveLoad.h"
#include "tests/main_menu/MenuTestSupport.h"
#include "tests/support/TestPaths.h"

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
        // The built-in pictures behind the test's own files: the screen and the box take their sizes from them.
        fileManager.setSearchPath(wide(folder.string() + ";" + KYV_DATA_DIR + "/core"));
    }
    ~SaveNameBoxTest() override { lastSaveName = WideString(); }
};

TEST_F(SaveNameBoxTest, TheBoxHasNoTitleAndItsNameLineTakesTheKeysOnceClicked)
{
    WSaveLoad* save = new WSaveLoad(&bed.manager(), true);
    std::string title;
    bed.input().idle(1).then([this, &title] {
        auto* box = dynamic_cast<WKYVInputBox*>(bed.manager().modalTop());
        ASSERT_NE(box, nullptr);
        title = narrow(box->firstChild()->text());
        // Letters typed before a click on the name line go nowhere; the click selects the offered name, the
        // letters then replace it, Enter accepts.
        const halcyx::Point at = box->editBox->getScreenPosition();
        bed.input()
            .key('X', 'x')
            .key('Y', 'y')
            .click(halcyx::Point{at.x + box->editBox->width() / 2, at.y + box->editBox->height() / 2})
            .key('C', 'c')
            .key('A', 'a')
            .key('M', 'm')
            .key('P', 'p')
            .key(10)
            .idle(2);
    });
    save->saveOrLoad();
    EXPECT_EQ(title, "") << "the box has no title, though the table holds the screen's";
    EXPECT_TRUE(save->isClosing());
    EXPECT_EQ(narrow(lastSaveName), "camp");
    EXPECT_TRUE(fs::exists(folder / "user/save/camp.sav"));
}

} // namespace
} // namespace menutest
