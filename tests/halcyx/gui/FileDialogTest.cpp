// The file dialog over a temporary folder tree: the start folder, name and
// type filter, the order of the listing, going up, and typed names and
// paths accepted through scripted input in open and save mode.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WFileDialog.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WStdItem.h"
#include "halcyx/gui/WText.h"
#include "halcyx/window/ExitCode.h"
#include "tests/halcyx/gui/WidgetFixture.h"

namespace {

using namespace widgettest;
namespace fs = std::filesystem;


WideString wide(const std::string& s)
{
    return WideString(s.c_str());
}

// Builds a small folder tree for each test and deletes it afterwards. The names mix upper and
// lower case so that the sorting and the extension filter have something to tell apart.
class FileDialogs : public Widgets {
protected:
    FileDialogs()
    {
        // The test's name keeps the trees of different tests apart. The seed can repeat between
        // runs, so a tree left behind by an earlier run may have the same path.
        root = fs::temp_directory_path() /
            ("kyv-filedialog-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftover files would change the listings and counts the tests expect, so the tree is
        // built from nothing.
        fs::remove_all(root);
        // Creates the parent folders as well. This has to come before the files, because opening
        // an ofstream makes no folders.
        for (const char* f :
             {"missions/assault/Zeta", "missions/assault/alpha", "missions/assault/Beta", "missions/maps"})
            fs::create_directories(root / f);
        // The file called "mis" has no extension, so the "mis" filter must leave it out along with
        // notes.txt.
        for (const char* f : {"missions/assault/uphill battle.mis", "missions/assault/B.MIS", "missions/assault/a.mis",
                              "missions/assault/c.Mis", "missions/assault/notes.txt", "missions/assault/mis",
                              "missions/maps/level.mis"})
            std::ofstream(root / f) << "x";
    }
    ~FileDialogs() override { fs::remove_all(root); }

    std::string path(const char* relative) const { return (root / relative).string(); }
    // Returns the rows in list order, so comparing the result checks the sorting as well as the
    // contents.
    static std::vector<std::string> rowTexts(WFileDialog* d)
    {
        std::vector<std::string> out;
        for (WListItem* row : d->fileList()->getItems())
            out.push_back(narrow(row->text()));
        return out;
    }
    // Clicks into the name box of a dialog centred in the 800 x 600 screen, types and presses Return.
    void typeName(const char* text)
    {
        // This only queues input; call it before askOpen or askSave, which return once the dialog
        // is done. The idle frames let the dialog appear, and the click selects the old name so
        // that typing replaces it.
        bed.input().idle(2).click(Point{350, 510});
        for (const char* c = text; *c; ++c) {
            // Letter keys carry the upper-case code with the typed character beside it: 'a' is
            // sent as key 'A', character 'a'. Dots, slashes and capitals use their own code for
            // both.
            const uint8_t code = (*c >= 'a' && *c <= 'z') ? static_cast<uint8_t>(*c - 'a' + 'A') : *c;
            bed.input().key(code, static_cast<uint8_t>(*c));
        }
        bed.input().key(kReturn).idle(2);
    }

    fs::path root;
};

TEST_F(FileDialogs, StartsInTheFilesFolderWithItsNameAndFilter)
{
    auto* d = new WFileDialog(&bed.manager(), wide("Open"), wide(path("missions/assault/uphill battle.mis")), false);
    EXPECT_EQ(path("missions/assault"), narrow(d->folderPath()));
    EXPECT_EQ("assault", narrow(d->folderLabel()->text()));
    EXPECT_EQ("uphill battle", narrow(d->nameBox()->text()));
    EXPECT_EQ("mis", narrow(d->typeLabel()->text()));
    // Folders first, then the files of the extension in any case, each sorted without regard to case.
    EXPECT_EQ((std::vector<std::string>{"alpha", "Beta", "Zeta", "a.mis", "B.MIS", "c.Mis", "uphill battle.mis"}),
              rowTexts(d));
    d->close(kExitCancel);
    bed.frames(2);

    // A start file without an extension gives no filter, so notes.txt and "mis" are listed too.
    d = new WFileDialog(&bed.manager(), wide("Open"), wide(path("missions/assault/mis")), false);
    EXPECT_EQ("All files", narrow(d->typeLabel()->text()));
    EXPECT_EQ(9u, d->fileList()->getItems().size()); // three folders, six files
    d->close(kExitCancel);
    bed.frames(2);

    // The start folder does not exist, so the dialog falls back to the root.
    d = new WFileDialog(&bed.manager(), wide("Open"), wide(path("nowhere/x.mis")), false);
    EXPECT_EQ("/", narrow(d->folderPath()));
    EXPECT_EQ("root", narrow(d->folderLabel()->text()));
    d->close(kExitCancel);
    bed.frames(2);
}

TEST_F(FileDialogs, UpClimbsDoubleClickEntersAndUpStopsAtTheRoot)
{
    auto* d = new WFileDialog(&bed.manager(), wide("Open"), wide(path("missions/maps/level.mis")), false);
    // Positions are written as the dialog's corner, (200, 50), plus an offset inside it. This one
    // is the up button.
    bed.input().click(Point{200 + 335, 50 + 35});
    bed.play(2);
    EXPECT_EQ(path("missions"), narrow(d->folderPath()));
    EXPECT_EQ((std::vector<std::string>{"assault", "maps"}), rowTexts(d));
    bed.input().doubleClick(Point{250, 50 + 52 + 30}); // the second row opens maps
    bed.play(2);
    EXPECT_EQ(path("missions/maps"), narrow(d->folderPath()));
    EXPECT_EQ((std::vector<std::string>{"level.mis"}), rowTexts(d));
    // The first button jumps straight to the root, several levels above maps; pressing up there
    // must change nothing.
    bed.input().click(Point{200 + 370, 50 + 35}).idle(2).click(Point{200 + 335, 50 + 35});
    bed.play(2);
    EXPECT_EQ("/", narrow(d->folderPath()));
    d->close(kExitCancel);
    bed.frames(2);
}

// The result carries the spelling found on disk, not the typed one: "B.mis" comes back as B.MIS. A
// relative path is resolved from the folder being shown, so "../maps" leads from assault to its
// neighbour.
TEST_F(FileDialogs, TypedNamesInOpenMode)
{
    struct Case {
        const char* name;
        const char* typed;
        bool accepted;
        const char* result;
    } cases[] = {
        {"another case", "B.mis", true, "missions/assault/B.MIS"},
        {"into a folder", "../maps/LEVEL.MIS", true, "missions/maps/level.mis"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WideString p = wide(path("missions/assault/uphill battle.mis"));
        typeName(c.typed);
        // The path goes in as the starting point and comes out as the choice.
        EXPECT_EQ(c.accepted, WFileDialog::askOpen(&bed.manager(), p, wide("Open")));
        ASSERT_EQ(0, bed.app().exitCode());
        EXPECT_EQ(path(c.result), narrow(p));
        bed.frames(2);
    }
}

// Neither typed name exists in the tree, so no overwrite question appears and the script needs no
// answer for one.
TEST_F(FileDialogs, SaveAddsTheFilterExtensionOnlyWhenNoneIsGiven)
{
    struct Case {
        const char* typed;
        const char* result;
    } cases[] = {{"fresh", "missions/assault/fresh.mis"}, {"fresh.txt", "missions/assault/fresh.txt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        WideString p = wide(path("missions/assault/uphill battle.mis"));
        typeName(c.typed);
        EXPECT_TRUE(WFileDialog::askSave(&bed.manager(), p, wide("Save")));
        ASSERT_EQ(0, bed.app().exitCode());
        EXPECT_EQ(path(c.result), narrow(p));
        bed.frames(2);
    }
}

// The three names fail differently: a missing file, a path that runs through a file as if it were
// a folder, and "uphill", which is just the beginning of an existing name.
TEST_F(FileDialogs, NamesThatLeadNowhereKeepTheDialogOpen)
{
    // Each error box is answered with its Ok hot key, then the dialog is cancelled.
    for (const char* typed : {"nothing.mis", "../maps/level.mis/x", "uphill"}) {
        SCOPED_TRACE(typed);
        WideString p = wide(path("missions/assault/uphill battle.mis"));
        typeName(typed);
        // O answers the error box, and the click then cancels the file dialog, which must still be
        // open to receive it.
        bed.input().key('O', 'o').idle(2).click(Point{200 + 347, 50 + 485}).idle(2);
        EXPECT_FALSE(WFileDialog::askOpen(&bed.manager(), p, wide("Open")));
        ASSERT_EQ(0, bed.app().exitCode());
        // A cancelled dialog leaves the caller's path as it was.
        EXPECT_EQ(path("missions/assault/uphill battle.mis"), narrow(p));
        bed.frames(2);
    }
}

TEST_F(FileDialogs, SavingOverAFileAsksFirst)
{
    // No keeps the dialog open; the same name again answered Yes saves.
    WideString p = wide(path("missions/assault/uphill battle.mis"));
    // The filter turns "a" into a.mis, which exists, so the overwrite question comes up.
    typeName("a");
    bed.input().key('N', 'n').idle(2);
    typeName("a");
    bed.input().key('Y', 'y');
    EXPECT_TRUE(WFileDialog::askSave(&bed.manager(), p, wide("Save")));
    ASSERT_EQ(0, bed.app().exitCode());
    EXPECT_EQ(path("missions/assault/a.mis"), narrow(p));
    // Had the first save gone through without a question, the second name and its answer would
    // still be waiting in the script.
    EXPECT_EQ(0u, bed.input().remaining());
}

} // namespace
