// A save that fails says only what is true: that an older save is kept only
// when a save of that name was there before.
#include "common/WKYVInputBox.h"
#include "game/gui/saveload/WSaveLoad.h"
#include "tests/main_menu/MenuTestSupport.h"

namespace menutest {
namespace {

class SaveFailText : public FrontEndTest {
protected:
    SaveFailText()
    {
        lastSaveName = WideString();
        writeLocale("{saveLoad_newDescription} = {New save}\n{saveFile_fail} = {Could not save}\n"
                    "{saveFile_failKept} = {Could not save; the older save is kept}\n"
                    "{saveLoad_confirmOverwrite} = {Replace <name>?}\n");
        fs::create_directories(folder / "user/save");
    }
    ~SaveFailText() override { lastSaveName = WideString(); }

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
    // At the next poll, notes the text of the message box on top and answers it.
    void answer(int32_t button, std::vector<std::string>& seen)
    {
        bed.input().idle(1).then([this, button, &seen] {
            if (auto* box = dynamic_cast<WKYVMessageBox*>(bed.manager().modalTop())) {
                seen.push_back(listText(box->textList()));
                box->requestClose(button);
            }
        });
    }
};

TEST_F(SaveFailText, TheFailureNamesAnOlderSaveOnlyWhenThereIsOne)
{
    struct Case {
        const char* name;
        bool older;
        const char* told;
    };
    const Case cases[] = {
        {"fresh", false, "Could not save"},
        {"again", true, "Could not save; the older save is kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = std::string(c.name) + ".sav";
        if (c.older)
            writeFile("user/save/" + file, "old bytes");
        fs::create_directories(folder / "user/save" / (file + ".tmp")); // the temporary file cannot be made
        WSaveLoad* save = new WSaveLoad(&bed.manager(), true);
        std::vector<std::string> seen;
        typeName(c.name);
        if (c.older)
            answer(kExitYes, seen); // replace it
        answer(kExitOk, seen);      // the failure
        save->saveOrLoad();
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), c.told);
        EXPECT_EQ(fs::exists(folder / "user/save" / file), c.older);
        save->close(kExitCancel);
        bed.frames(1);
    }
}

} // namespace
} // namespace menutest
