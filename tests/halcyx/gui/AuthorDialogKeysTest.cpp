// What an author meets in the editors' standard dialogs: Escape on a message
// box, the program's own working folders left out of the file dialog, a typed
// path that leads nowhere, and the offered name without its extension.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WFileDialog.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WListItem.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/gui/WMessageBox.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/window/ExitCode.h"
#include "tests/halcyx/gui/WidgetFixture.h"

namespace {

using namespace widgettest;
namespace fs = std::filesystem;


// The words a message box shows, its lines joined, without the markup tags.
std::string listText(const WTextList* list)
{
    std::string joined;
    for (const FormattedLine& line : list->formattedText().lines())
        joined += narrow(line.text);
    std::string plain;
    for (size_t i = 0; i < joined.size(); ++i) {
        const size_t end = joined[i] == '<' ? joined.find('>', i) : std::string::npos;
        if (end != std::string::npos)
            i = end;
        else
            plain.push_back(joined[i]);
    }
    return plain;
}

class AuthorDialogKeys : public Widgets {};

// Escape is no hot key: it chooses no button, whatever the box offers; the box waits for its hot key.
TEST_F(AuthorDialogKeys, EscapeChoosesNoButton)
{
    struct Case {
        const char* name;
        int32_t buttons;
        uint8_t hotKey;
        int32_t expected;
    };
    const Case cases[] = {
        {"Save Changes? (Yes, No, Cancel)", kExitYes | kExitNo | kExitCancel, 'N', kExitNo},
        {"Ok and Cancel", kExitOk | kExitCancel, 'O', kExitOk},
        {"Ok alone", kExitOk, 'O', kExitOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool openAfterEscape = false;
        bed.input().idle(2).key(kEscape).idle(2).then([&] {
            openAfterEscape = dynamic_cast<WMessageBox*>(bed.manager().modalTop()) != nullptr;
        });
        bed.input().key(c.hotKey, static_cast<uint8_t>(c.hotKey + 'a' - 'A')).idle(2);
        EXPECT_EQ(c.expected,
                  WMessageBox::ask(&bed.manager(), WideString("Entity Editor"), WideString("Save Changes?"), c.buttons));
        EXPECT_TRUE(openAfterEscape) << "Escape closed the box";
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

// A typed path stops at the first part that leads nowhere: the dialog shows the folders entered so far.
TEST_F(AuthorFileDialog, APathThatCannotBeFollowedLeavesTheDialogInTheFoldersEnteredSoFar)
{
    std::ofstream(root / "user/import/sprites/ship.cfg") << "x";
    const struct {
        const char* typed;
        const char* folder;
        std::vector<std::string> listed;
    } cases[] = {
        {"../sprites/crate.cfg", "user/import/sprites", {"ship.cfg"}},
        {"../../save/none.cfg", "user/save", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string folder;
        std::vector<std::string> listed;
        std::string told;
        bed.input().idle(2).click(Point{350, 510});
        for (const char* k = c.typed; *k; ++k)
            bed.input().key(static_cast<uint8_t>(*k >= 'a' && *k <= 'z' ? *k - 'a' + 'A' : *k),
                            static_cast<uint8_t>(*k));
        bed.input().key(kReturn).idle(2).then([&] {
            if (auto* box = dynamic_cast<WMessageBox*>(bed.manager().modalTop()))
                told = listText(box->textList());
        });
        bed.input().key('O', 'o').idle(2).then([&] {
            if (auto* d = dynamic_cast<WFileDialog*>(bed.manager().modalTop())) {
                folder = narrow(d->folderPath());
                listed = rows(d);
                d->requestClose(kExitCancel);
            }
        });
        WideString p(path("user/import/tiles/.cfg").c_str());
        EXPECT_FALSE(WFileDialog::askOpen(&bed.manager(), p, WideString("Open")));
        ASSERT_EQ(0, bed.app().exitCode());
        EXPECT_EQ("Could not locate file!", told);
        EXPECT_EQ(path(c.folder), folder);
        EXPECT_EQ(c.listed, listed);
        bed.frames(2);
    }
}

// The name box offers "campaign" for "tables/campaign.txt"; Return on it looks for a file of exactly that
// name, finds none and says so; the dialog stays open.
TEST_F(AuthorFileDialog, TheNameOfferedWithoutItsExtensionIsNotFound)
{
    std::string told;
    bool openAfterBox = false;
    bed.input().idle(2).click(Point{350, 510}).key(kReturn).idle(2).then([&] {
        if (auto* box = dynamic_cast<WMessageBox*>(bed.manager().modalTop()))
            told = listText(box->textList());
    });
    bed.input().key('O', 'o').idle(2).then([&] {
        if (auto* d = dynamic_cast<WFileDialog*>(bed.manager().modalTop())) {
            openAfterBox = true;
            d->requestClose(kExitCancel);
        }
    });
    WideString p(path("tables/campaign.txt").c_str());
    EXPECT_FALSE(WFileDialog::askOpen(&bed.manager(), p, WideString("Open")));
    ASSERT_EQ(0, bed.app().exitCode());
    EXPECT_EQ("Could not locate file!", told);
    EXPECT_TRUE(openAfterBox);
    EXPECT_EQ(path("tables/campaign.txt"), narrow(p));
}

} // namespace
