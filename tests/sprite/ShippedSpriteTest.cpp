// The shipped sprites, which lie only inside the built archive: the sprite
// editor's open dialog walks to one and opens it, its save writes a loose
// file at the same place and leaves the archive as it was, and the "choose
// sprite" browser walks the archived folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "editor/toolbar/FileBrowsers.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WFileDialog.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WListItem.h"
#include "halcyx/gui/WMessageBox.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/sprite/Sprite.h"
#include "halcyx/window/ExitCode.h"
#include "sprite/WSpriteEditor.h"
#include "tests/common/ThemedControlsKit.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPaths.h"

namespace {

using namespace themedtest;
using kyv::WBrowserWindow;
using kyv::WSpriteEditor;

constexpr const char* kArchive = "spr-sprites_0.kyv";
constexpr int32_t kNoButton = 2;

std::vector<std::string> rowsOf(WListBox* list)
{
    std::vector<std::string> out;
    for (int32_t i = 0; WListItem* row = list->itemAt(i); ++i)
        out.push_back(narrow(row->text()));
    return out;
}

bool holds(const std::vector<std::string>& rows, const char* name)
{
    return std::find(rows.begin(), rows.end(), name) != rows.end();
}

// Activates the row of the name, as a double click does; false when no row shows it.
bool activateRow(WListBox* list, const char* name)
{
    for (int32_t i = 0; WListItem* row = list->itemAt(i); ++i) {
        if (narrow(row->text()) == name) {
            row->activate();
            return true;
        }
    }
    return false;
}

// The search path holds the built archive and nothing loose.
class ShippedSpriteTest : public ThemedFixture {
protected:
    ShippedSpriteTest()
    {
        fs::copy_file(fs::path(KYV_DATA_DIR) / "core" / kArchive, folder_ / kArchive);
        fs::create_directories(folder_ / "user"); // as the game makes it
        fileManager.setSearchPath(WideString::fromUtf8(folder_.c_str()));
        packed_ = halcyx::test::readBytes(folder_ / kArchive);
    }

    // Runs the steps one after the other (frames between them) on the next file dialog; a
    // message box on the way is noted and answered with No.
    void onFileDialog(std::vector<std::function<void(WFileDialog*)>> steps, int32_t tries = 40)
    {
        bed.input().idle(1).then([this, steps, tries] {
            WWindow* top = bed.manager().modalTop();
            if (auto* box = dynamic_cast<WMessageBox*>(top)) {
                std::string text;
                for (const FormattedLine& line : box->textList()->formattedText().lines())
                    text += narrow(line.text);
                boxes.push_back(text.substr(text.find('>') + 1));
                box->requestClose(kNoButton);
            } else if (auto* dialog = dynamic_cast<WFileDialog*>(top)) {
                if (steps.empty()) {
                    boxes.push_back("a file dialog");
                    dialog->requestClose(kExitCancel);
                }
                runSteps(dialog, steps, 0);
                return;
            }
            if (tries > 1)
                onFileDialog(steps, tries - 1);
        });
    }
    void runSteps(WFileDialog* dialog, std::vector<std::function<void(WFileDialog*)>> steps, size_t at)
    {
        if (at == steps.size())
            return;
        steps[at](dialog);
        bed.input().idle(2).then([this, dialog, steps, at] { runSteps(dialog, steps, at + 1); });
    }
    // Clicks the dialog's button of the caption.
    static void clickButton(WFileDialog* dialog, const char* caption)
    {
        for (WWindow* c = dialog->firstChild(); c; c = c->nextSibling())
            if (auto* button = dynamic_cast<WButton*>(c); button && narrow(button->text()) == caption)
                clickNow(button);
    }

    std::string packed_;
    std::vector<std::string> boxes;
};

TEST_F(ShippedSpriteTest, TheSpriteEditorOpensAShippedSpriteFromItsOpenDialog)
{
    auto* editor = new WSpriteEditor(screen, Rect{0, 0, 800, 600}, [] {});
    // The dialog starts in "user/sprites/"; two folders up is the search path's folder.
    std::vector<std::vector<std::string>> listed;
    const auto note = [&listed](WFileDialog* d) { listed.push_back(rowsOf(d->fileList())); };
    onFileDialog({note, [](WFileDialog* d) { clickButton(d, "up"); }, [](WFileDialog* d) { clickButton(d, "up"); },
                  note, [](WFileDialog* d) { activateRow(d->fileList(), "sprites"); }, note,
                  [](WFileDialog* d) { activateRow(d->fileList(), "units"); }, note,
                  [](WFileDialog* d) {
                      if (!activateRow(d->fileList(), "soldier.spr"))
                          d->requestClose(kExitCancel);
                  }});
    editor->open();
    ASSERT_EQ(listed.size(), 4u) << "the dialog did not come";
    EXPECT_TRUE(listed[0].empty());
    EXPECT_TRUE(holds(listed[1], "sprites") && holds(listed[1], "user"));
    EXPECT_TRUE(holds(listed[2], "units") && holds(listed[2], "items"));
    EXPECT_EQ(listed[3], (std::vector<std::string>{"soldier.spr"}));
    EXPECT_TRUE(boxes.empty() || boxes == std::vector<std::string>{"Save Changes?"}) << boxes.front();
    EXPECT_EQ(editor->currentPath(), WideString("sprites/units/soldier.spr"));
    ASSERT_GT(editor->sprite()->getSequenceCount(), 0);

    // A footstep before the first entry of the first sequence, saved where the sprite was opened.
    editor->fillSequenceList(0, 0);
    editor->frameList()->selectIndex(-1, false);
    editor->insertKeyFrame(WSpriteEditor::KeyLeftFootstep);
    boxes.clear();
    onFileDialog({}); // notes a box, should one come
    EXPECT_TRUE(editor->saveCommand(false));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    const fs::path loose = folder_ / "sprites" / "units" / "soldier.spr";
    ASSERT_TRUE(fs::is_regular_file(loose));
    EXPECT_EQ(halcyx::test::readBytes(folder_ / kArchive), packed_) << "the archive is never written";
    EXPECT_EQ(std::distance(fs::directory_iterator(loose.parent_path()), fs::directory_iterator()), 1)
        << "no temporary file is left";

    // The game reads the loose file before the archive: the saved sprite with its footstep.
    auto saved = makeRef<Sprite>(WideString("sprites/units/soldier.spr"));
    RefPtr<File> file = fileManager.open(WideString("sprites/units/soldier.spr"), openRead);
    ASSERT_TRUE(file);
    BIStream in(file.detach(), false);
    ASSERT_TRUE(saved->readWithImages(in));
    ASSERT_GT(saved->getFrameCount(0), 0);
    EXPECT_EQ(saved->getFrame(0, 0), -40);
    delete editor;
}

TEST_F(ShippedSpriteTest, TheChooseSpriteBrowserWalksTheArchivedFolders)
{
    auto* field =
        new WBrowserWindow(screen, Rect{10, 10, 200, 24}, WideString("sprites/units/soldier.spr"), EventCallback(), 0);
    std::vector<std::vector<std::string>> listed;
    bed.input()
        .then([field] { field->browse(); })
        .idle(2)
        .then([field, &listed] {
            listed.push_back(rowsOf(field->dialog()->list()));
            field->dialog()->up();
            listed.push_back(rowsOf(field->dialog()->list()));
            activateRow(field->dialog()->list(), "items");
        })
        .idle(2)
        .then([field, &listed] {
            listed.push_back(rowsOf(field->dialog()->list()));
            if (!activateRow(field->dialog()->list(), "Fruit"))
                field->dialog()->requestClose(kExitCancel);
        });
    bed.play(3);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0], (std::vector<std::string>{"soldier"}));
    EXPECT_TRUE(holds(listed[1], "units") && holds(listed[1], "items") && holds(listed[1], "vehicles"));
    EXPECT_FALSE(holds(listed[1], "soldier")) << "the members of a folder stay in their folder";
    EXPECT_GT(listed[2].size(), 10u);
    EXPECT_EQ(std::count(listed[2].begin(), listed[2].end(), "Fruit"), 1) << "in its stored letters, once";
    EXPECT_EQ(narrow(field->editBox()->text()), "sprites/items/Fruit.spr");
    EXPECT_TRUE(fileManager.exists(field->editBox()->text()));
}

} // namespace
