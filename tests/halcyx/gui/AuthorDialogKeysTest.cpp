// What an author meets in the editors' standard dialogs: Escape on a message
// box, the program's own working folders left out of the file dialog, and a
// typed path that leads nowhere leaving the dialog where it was.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WFileDialog.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WListItem.h"
#include "halcyx/gui/WMessageBox.h"
#include "halcyx/window/ExitCode.h"
#include "tests/halcyx/gui/WidgetFixture.h"

namespace {

using namespace widgettest;
namespace fs = std::filesystem;


class AuthorDialogKeys : public Widgets {};

TEST_F(AuthorDialogKeys, EscapeAnswersCancelOrTheOnlyButton)
{
    struct Case {
        const char* name;
        int32_t buttons;
        int32_t expected; // 0: the box stays and is closed by N afterwards (No)
    };
    const Case cases[] = {
        {"Save Changes? (Yes, No, Cancel)", kExitYes | kExitNo | kExitCancel, kExitCancel},
        {"Ok and Cancel", kExitOk | kExitCancel, kExitCancel},
        {"Ok alone", kExitOk, kExitOk},
        {"Yes and No: no Cancel to give", kExitYes | kExitNo, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bed.input().idle(2).key(kEscape).idle(2);
        if (c.expected == 0)
            bed.input().key('N', 'n').idle(2);
        EXPECT_EQ(c.expected == 0 ? kExitNo : c.expected,
                  WMessageBox::ask(&bed.manager(), WideString("Entity Editor"), WideString("Save Changes?"), c.buttons));
        ASSERT_EQ(0, bed.app().exitCode());
        bed.frames(2);
    }
}

class AuthorFileDialog : public Widgets {
protected:
    AuthorFileDialog()
    {
        root = fs::temp_directory_path() /
            ("kyv-authordialog-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        for (const char* f : {"user/$$current$$", "user/save", "user/import/tiles", "user/import/sprites"})
            fs::create_directories(root / f);
        std::ofstream(root / "user/import/tiles/crate.cfg") << "x";
        fs::create_directories(root / "tables");
        std::ofstream(root / "tables/campaign.txt") << "x";
    }
    ~AuthorFileDialog() override { fs::remove_all(root); }

    std::string path(const char* relative) const { return (root / relative).string(); }
    static std::vector<std::string> rows(WFileDialog* d)
    {
        std::vector<std::string> out;
        for (WListItem* row : d->fileList()->getItems())
            out.push_back(narrow(row->text()));
        return out;
    }

    fs::path root;
};

TEST_F(AuthorFileDialog, TheWorkingFolderOfTheCurrentGameIsNotListed)
{
    auto* d = new WFileDialog(&bed.manager(), WideString("Open"), WideString(path("user/x.mis").c_str()), false);
    EXPECT_EQ((std::vector<std::string>{"import", "save"}), rows(d));
    d->close(kExitCancel);
    bed.frames(2);
}

TEST_F(AuthorFileDialog, APathThatCannotBeFollowedLeavesTheDialogInItsFolder)
{
    // Typed into the tile import's folder: a name that is not there, and one under a folder that is.
    for (const char* typed : {"../sprites/crate.cfg", "../../save/none.cfg"}) {
        SCOPED_TRACE(typed);
        std::string folder;
        std::vector<std::string> listed;
        bed.input().idle(2).click(Point{350, 510});
        for (const char* c = typed; *c; ++c)
            bed.input().key(static_cast<uint8_t>(*c >= 'a' && *c <= 'z' ? *c - 'a' + 'A' : *c),
                            static_cast<uint8_t>(*c));
        bed.input().key(kReturn).idle(2).key('O', 'o').idle(2).then([&] {
            if (auto* d = dynamic_cast<WFileDialog*>(bed.manager().modalTop())) {
                folder = narrow(d->folderPath());
                listed = rows(d);
                d->requestClose(kExitCancel);
            }
        });
        WideString p(path("user/import/tiles/.cfg").c_str());
        EXPECT_FALSE(WFileDialog::askOpen(&bed.manager(), p, WideString("Open")));
        ASSERT_EQ(0, bed.app().exitCode());
        EXPECT_EQ(path("user/import/tiles"), folder);
        EXPECT_EQ((std::vector<std::string>{"crate.cfg"}), listed);
        bed.frames(2);
    }
}

TEST_F(AuthorFileDialog, TheNameOfferedAtTheStartOpensItsFile)
{
    // The name box shows "campaign" for "tables/campaign.txt"; Return on it opens that file.
    bed.input().idle(2).click(Point{350, 510}).key(kReturn).idle(2);
    WideString p(path("tables/campaign.txt").c_str());
    EXPECT_TRUE(WFileDialog::askOpen(&bed.manager(), p, WideString("Open")));
    ASSERT_EQ(0, bed.app().exitCode());
    EXPECT_EQ(path("tables/campaign.txt"), narrow(p));
}

} // namespace
