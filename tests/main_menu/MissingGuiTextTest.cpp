// The front end's boxes with a locale that lacks their gui texts: each box
// shows the table's (empty) text, never the key and never the error table's
// text of the same name.
#include <functional>

#include "common/WKYVEditBox.h"
#include "common/WKYVInputBox.h"
#include "game/entity/handle/EntityHandle.h"
#include "game/gui/WSaveCharScreen.h"
#include "game/gui/saveload/WSaveLoad.h"
#include "tests/main_menu/MenuTestSupport.h"

namespace menutest {
namespace {

class MissingGuiTextTest : public FrontEndTest {
protected:
    MissingGuiTextTest()
    {
        lastSaveName = WideString();
        writeLocale("", "{mission_quickSaveFile} = {quick}\n");
        writeFile("locale/errors/game.txt", std::string("{save_noFileName} = {error table: no name}\n"
                                                        "{quickSave_noFile} = {error table: no quick save}\n"));
        fs::create_directories(folder / "user/save");
        fs::create_directories(folder / "user/char");
        startFrontEnd();
    }
    ~MissingGuiTextTest() override { lastSaveName = WideString(); }

    // At the next poll, types the name into the input box on top and accepts it.
    void typeName(const std::string& name)
    {
        bed.input().idle(1).then([this, name] {
            if (auto* box = dynamic_cast<WKYVInputBox*>(bed.manager().modalTop())) {
                box->editBox->setText(wide(name));
                box->requestClose(kExitOk);
            }
        });
    }
};

TEST_F(MissingGuiTextTest, EachBoxShowsTheEmptyGuiText)
{
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* shown;
    };
    const Case cases[] = {
        {"save screen, no name",
         [this] {
             auto* save = new WSaveLoad(&bed.manager(), true);
             typeName("");
             answerNextBox();
             save->saveOrLoad();
             save->close(kExitCancel);
         },
         ""},
        {"character save screen, no name",
         [this] {
             auto* save = new WSaveCharScreen(&bed.manager(), EntityHandle(), true);
             typeName("");
             answerNextBox();
             save->saveOrEdit();
             save->close(kExitCancel);
         },
         ""},
        {"single-player menu, Alt+L without a quick save",
         [this] {
             new WSingleMain(menuManager);
             bed.manager().deleteClosedWindows();
             bed.input().key('L', 'l', kModAlt | kModLeftAlt);
             answerNextBox();
             bed.play(2);
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        c.act();
        bed.frames(2);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.shown);
    }
}

} // namespace
} // namespace menutest
