// The save and load screen: which files it lists and in what order, the row
// it preselects, deleting rows, the names it refuses, and a save that fails
// keeping the old file and the screen.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "common/WKYVEditBox.h"
#include "common/WKYVInputBox.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WButton.h"
#include "game/gui/saveload/WSaveLoad.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageZAR.h"
#include "tests/main_menu/MenuTestSupport.h"

namespace menutest {
namespace {

// Gives each test an empty save folder and the texts its boxes show. The name box and the
// questions run their own modal loop inside saveOrLoad() and deleteSelected(), so a test first
// queues its replies with typeName() and answer(), in the order the boxes will appear, and then
// makes the call. answer() also notes each box in boxes for later checks.
class SaveLoadScreenTest : public FrontEndTest {
protected:
    SaveLoadScreenTest()
    {
        // The name is global and decides which row is preselected, so it is cleared both before
        // and after a test; otherwise one test's save would change the selection in the next.
        lastSaveName = WideString();
        writeLocale("{saveLoad_newDescription} = {New save}\n{saveFile_fail} = {Could not save}\n"
                    "{saveFile_failKept} = {Could not save; the older save is kept}\n"
                    "{save_invalidFileName} = {Bad name: }\n{save_noFileName} = {No name}\n"
                    "{saveLoad_confirmOverwrite} = {Replace <name>?}\n{saveLoad_confirmDelete} = {Delete <name>?}\n");
        fs::create_directories(folder / "user/save");
    }
    ~SaveLoadScreenTest() override { lastSaveName = WideString(); }

    // A save file whose last write lies the given seconds in the past.
    void writeSave(const std::string& name, int32_t age, const std::string& bytes = "x")
    {
        writeFile("user/save/" + name, bytes);
        // A larger age means an older file: 300 puts the last write 3,900 seconds back. The extra
        // hour keeps even age 0 clearly in the past. Setting the times explicitly fixes the order
        // of the list, which files written in quick succession would not.
        fs::last_write_time(folder / "user/save" / name,
                            fs::file_time_type::clock::now() - std::chrono::seconds(3600 + age));
    }
    WSaveLoad* open(bool saveMode) { return new WSaveLoad(&bed.manager(), saveMode); }
    static std::vector<std::string> rowNames(WSaveLoad& screen)
    {
        // The cast relies on each row being a WSaveGameItem, and that includes the "New save" row
        // of the save screen, whose header carries its label as the name.
        std::vector<std::string> names;
        for (WListItem* item : screen.list()->getItems())
            names.push_back(narrow(static_cast<WSaveGameItem*>(item)->header.name));
        return names;
    }
    // At the next poll, types the name into the input box on top and accepts it.
    void typeName(const std::string& name)
    {
        // The name is captured by value because the step runs later, when the string passed to
        // typeName() may be gone.
        bed.input().idle(1).then([this, name] {
            // If another window is on top, the step is used up without typing anything, and the
            // checks that follow show the difference.
            if (auto* box = dynamic_cast<WKYVInputBox*>(bed.manager().modalTop())) {
                box->editBox->setText(wide(name));
                box->requestClose(kExitOk);
            }
        });
    }
    // At the next poll, answers the question on top with the button.
    void answer(int32_t button)
    {
        bed.input().idle(1).then([this, button] {
            if (auto* box = dynamic_cast<WKYVMessageBox*>(bed.manager().modalTop())) {
                // The text and parent are noted before the close is requested, while the box is
                // certainly still there.
                boxes.push_back(BoxSeen{listText(box->textList()), box->parent(), ""});
                box->requestClose(button);
            }
        });
    }
};

TEST_F(SaveLoadScreenTest, ListsSavesOfAnyCaseNewestFirstAndPreselectsTheLastUsed)
{
    writeSave("old.sav", 300);
    writeSave("Mid.SAV", 200);
    writeSave("new.Sav", 100);
    // This is the newest of the files, so it would head the list if a name merely containing
    // ".sav" were enough. The folder below checks that a matching name alone is not enough either.
    writeSave("backup.sav.bak", 0);
    fs::create_directories(folder / "user/save/folder.sav");

    WSaveLoad* load = open(false);
    EXPECT_EQ(rowNames(*load), (std::vector<std::string>{"new", "Mid", "old"}));
    EXPECT_EQ(load->list()->getSelectedIndex(), 0);
    // The row shows "new" without its extension, but the path keeps the file's own spelling,
    // ".Sav".
    EXPECT_EQ(narrow(load->chosenPath), "user/save/new.Sav");
    load->close(kExitCancel);

    // The last used name is held without extension, as the rows show it. "old" is the oldest of
    // three saves and so has index 2.
    lastSaveName = WideString("old");
    load = open(false);
    EXPECT_EQ(load->list()->getSelectedIndex(), 2) << "the save last used is preselected";
    // Loading asks nothing: the screen closes with kExitOk and leaves the path of the selected
    // save in chosenPath.
    load->saveOrLoad();
    EXPECT_TRUE(load->isClosing());
    EXPECT_EQ(load->exitCode(), kExitOk);
    EXPECT_EQ(narrow(load->chosenPath), "user/save/old.sav");

    lastSaveName = WideString("gone");
    load = open(false);
    EXPECT_EQ(load->list()->getSelectedIndex(), 0) << "a missing last save selects the first row";
    load->close(kExitCancel);

    WSaveLoad* save = open(true);
    // The extra first row moves the saves down by one, so in save mode the newest save has index
    // 1.
    EXPECT_EQ(rowNames(*save), (std::vector<std::string>{"New save", "new", "Mid", "old"}));
    EXPECT_EQ(save->list()->getSelectedIndex(), 0) << "the new-save row first";
    EXPECT_FALSE(save->deleteButton()->isEnabled()) << "the new save has no file to delete";
    save->close(kExitCancel);
}

TEST_F(SaveLoadScreenTest, DeletingTheLastRowSelectsTheNewLastAndAnEmptyListKeepsThePath)
{
    writeSave("a.sav", 200);
    writeSave("b.sav", 100);
    WSaveLoad* load = open(false);
    // By age the rows are b, a, so index 1 is a and also the last row. Once it is deleted that
    // index no longer exists, and the selection has to move back to 0.
    load->list()->selectIndex(1, true);
    load->showSelected();
    answer(kExitYes);
    load->deleteSelected();
    EXPECT_FALSE(fs::exists(folder / "user/save/a.sav"));
    EXPECT_EQ(rowNames(*load), (std::vector<std::string>{"b"}));
    EXPECT_EQ(load->list()->getSelectedIndex(), 0);

    // The same row is tried twice, first with No and then with Yes, which shows that the refusal
    // leaves it selected and still deletable.
    answer(kExitNo);
    load->deleteSelected();
    EXPECT_TRUE(fs::exists(folder / "user/save/b.sav")) << "No keeps the file";
    answer(kExitYes);
    load->deleteSelected();
    EXPECT_TRUE(load->list()->getItems().empty());
    // With no row selected the chosen path keeps its value, and Delete stays enabled; with no row it does nothing.
    EXPECT_EQ(narrow(load->chosenPath), "user/save/b.sav");
    EXPECT_TRUE(load->deleteButton()->isEnabled());
    // No answer is queued here, since no question should come up. The count of three boxes below
    // stands for the earlier Yes, No and Yes.
    load->deleteSelected();
    load->saveOrLoad();
    EXPECT_FALSE(load->isClosing()) << "Load with no row does nothing";
    ASSERT_EQ(boxes.size(), 3u) << "Delete with no row asks nothing";
    EXPECT_EQ(boxes[0].text, "Delete a?");
    load->close(kExitCancel);
}

TEST_F(SaveLoadScreenTest, RefusedNamesKeepTheScreenAndASaveReplacesTheSelectedRowAfterwards)
{
    writeSave("old.sav", 100, "old bytes");
    WSaveLoad* save = open(true);
    // The first two names hold a refused character and the third is empty, which has a message of
    // its own. Each pass queues two replies: one for the name box and one for the message that
    // follows.
    for (const char* name : {"a/b", "what?", ""}) {
        typeName(name);
        answer(kExitOk);
        save->saveOrLoad();
        EXPECT_FALSE(save->isClosing()) << name;
    }
    ASSERT_EQ(boxes.size(), 3u);
    // rfind() with position 0 tests only the beginning of the text, so any refused characters
    // listed after the '?' are left unchecked.
    EXPECT_EQ(boxes[0].text.rfind("Bad name: \\/:*?", 0), 0u) << "the refused characters follow the text";
    EXPECT_EQ(boxes[2].text, "No name");

    // Saving over the selected old row under a new name: the new file is written, then the old one goes.
    save->list()->selectIndex(1, true);
    save->showSelected();
    // Only the name is queued: no fresh.sav exists yet, so there is no question about replacing a
    // file.
    typeName("fresh");
    save->saveOrLoad();
    EXPECT_TRUE(save->isClosing());
    EXPECT_EQ(save->exitCode(), kExitOk);
    EXPECT_EQ(narrow(lastSaveName), "fresh");
    const std::string written = halcyx::test::readBytes(folder / "user/save/fresh.sav");
    EXPECT_EQ(written.rfind("<saveh>", 0), 0u);
    EXPECT_FALSE(fs::exists(folder / "user/save/old.sav"));
}

TEST_F(SaveLoadScreenTest, AFailedOverwriteKeepsTheOldSaveAndTheScreen)
{
    writeSave("keep.sav", 100, "old bytes");
    fs::create_directories(folder / "user/save/keep.sav.tmp"); // the temporary file cannot be made
    WSaveLoad* save = open(true);
    // The replies follow the order of the boxes: the name, the question whether to replace
    // keep.sav, and the failure message. The new-save row is selected, so the clash comes from the
    // typed name and not from the row.
    typeName("keep");
    answer(kExitYes); // replace it
    answer(kExitOk);  // the failure
    save->saveOrLoad();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Replace keep?");
    EXPECT_EQ(boxes[1].text, "Could not save; the older save is kept");
    EXPECT_FALSE(save->isClosing()) << "the screen stays for another try";
    // The old bytes survive because the new save goes to the temporary file first, and that step
    // already fails. The last used name stays empty because no save was completed.
    EXPECT_EQ(halcyx::test::readBytes(folder / "user/save/keep.sav"), "old bytes");
    EXPECT_TRUE(lastSaveName.isEmpty());
    save->close(kExitCancel);
}

TEST_F(SaveLoadScreenTest, EscapeCancels)
{
    WSaveLoad* load = open(false);
    // 11 is the key code of Escape, handed straight to the screen without passing through the
    // window manager.
    load->onKeyPress(11, 0, 0);
    EXPECT_TRUE(load->isClosing());
    EXPECT_EQ(load->exitCode(), kExitCancel);
}

// Saves written by the headless tool (kyvtool.save_pictures names them in KYV_TOOL_SAVES, split by ';'),
// read by the load screen: its row holds the thumbnail and the portraits, and the preview and the texts
// shown beside the list are the save's.
using ToolSaveOnLoadScreenTest = SaveLoadScreenTest;

// The number of colours of the picture: 0 for none, 1 for a flat one.
size_t colours(const halcyx::ImageZAR* image)
{
    // Returning 0 for a null or empty picture lets callers test for more than one colour and catch
    // an absent picture and a flat one with the same check.
    if (image == nullptr || image->width() < 1 || image->height() < 1)
        return 0;
    halcyx::RefPtr<halcyx::Image32> full = image->decodeToImage32(halcyx::Rect{0, 0, image->width(), image->height()});
    // A set keeps each pixel value once, so its size is the number of different colours. If
    // decoding gives no picture, the loop is skipped and the result is 0.
    std::set<uint32_t> seen;
    for (int32_t y = 0; full && y < full->height(); ++y)
        for (int32_t x = 0; x < full->width(); ++x)
            seen.insert(full->getPixel(halcyx::Point{x, y}).value());
    return seen.size();
}

TEST_F(ToolSaveOnLoadScreenTest, ShowsEachSavesPicturesPortraitAndTexts)
{
    const char* saves = std::getenv("KYV_TOOL_SAVES");
    // An ordinary test run does not set the variable, and is reported as skipped rather than
    // failed.
    if (saves == nullptr || *saves == '\0')
        GTEST_SKIP() << "run by kyvtool.save_pictures, which writes the saves";
    std::stringstream list(saves);
    std::string path;
    // "a.sav;b.sav" gives two passes; a ';' at the very end adds no empty path.
    while (std::getline(list, path, ';')) {
        SCOPED_TRACE(path);
        // Binary mode keeps the bytes as they are; a text mode that converts line ends could
        // damage the save.
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << "the save is missing";
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Clears out the save of the previous pass, so the list has exactly one row and that row
        // is the preselected one.
        fs::remove_all(folder / "user/save");
        fs::create_directories(folder / "user/save");
        writeSave("tool.sav", 0, bytes);

        WSaveLoad* load = open(false);
        ASSERT_EQ(rowNames(*load), (std::vector<std::string>{"tool"}));
        // This is a reference into the row, so it may be used only while the screen is open; the
        // close comes last in the pass.
        const SaveHeader& header = static_cast<WSaveGameItem*>(load->list()->getItems()[0])->header;
        ASSERT_TRUE(header.thumbnail);
        EXPECT_EQ(header.thumbnail->width(), SaveHeader::ThumbnailWidth);
        EXPECT_EQ(header.thumbnail->height(), SaveHeader::ThumbnailHeight);
        EXPECT_GT(colours(header.thumbnail.get()), 1u) << "a flat thumbnail";
        ASSERT_TRUE(header.portraits[0]);
        EXPECT_EQ(header.portraits[0]->width(), SaveHeader::PortraitWidth);
        EXPECT_GT(colours(header.portraits[0].get()), 1u) << "the leader's portrait is flat";
        EXPECT_GT(header.portraitHitPoints[0], 0.0f);

        ASSERT_NE(load->shownPreview(), nullptr) << "the selected save shows no preview";
        // Compares pointers: the preview on show must be the very picture held by the selected
        // row's header, not merely one of the same size.
        EXPECT_EQ(load->shownPreview(), header.preview.get());
        EXPECT_EQ(load->shownPreview()->width(), SaveHeader::PreviewWidth);
        EXPECT_EQ(load->shownPreview()->height(), SaveHeader::PreviewHeight);
        EXPECT_GT(colours(load->shownPreview()), 1u) << "a flat preview";
        // Of the text lines beside the list, index 1 holds the leader and index 3 the date. Only
        // their presence is checked, since the contents differ from save to save.
        EXPECT_FALSE(narrow(load->infoLines()[1]->text()).empty()) << "no leader";
        EXPECT_FALSE(narrow(load->infoLines()[3]->text()).empty()) << "no date";
        load->close(kExitCancel);
    }
}

} // namespace
} // namespace menutest
