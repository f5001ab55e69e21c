// The folder browser, the file field and the item list: listing by the
// filter, Up within the root, "Dir", where a field's browser opens, items
// added one by one or by folder (non-items skipped), and the property bar's
// file and item rows.
#include "editor/toolbar/FileBrowsers.h"
#include "editor/toolbar/ToolBarParamChangedEvent.h"
#include "editor/toolbar/WToolBar.h"
#include "game/entity/EntityRecords.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WIntBox.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WListItem.h"
#include "tests/editor/EditorFixture.h"

namespace {

using namespace editortest;
using kyv::ParamChoice;
using kyv::WBrowserWindow;
using kyv::WFolderBrowserDialog;
using kyv::WInventoryWindow;

// Tests the folder browser, the file field that opens it, the item list and the property bar rows
// that hold the last two. Each test first writes small files under the fixture's folder, then
// works the controls and reads back rows, texts and reports. Fields and item lists report changes
// to the recorder, so a test can check both that a change was reported and that a refused one was
// not. List clicks take effect over the next frames, so frames run between a click and its check.
class FileBrowserTest : public EditorFixture {
protected:
    void touch(const std::string& path)
    {
        // The parent folders are made first, so a test can name a deep path in one call.
        std::filesystem::create_directories((folder_ / path).parent_path());
        halcyx::test::writeBytes(folder_ / path, "x");
    }
    static std::vector<std::string> rowsOf(halcyx::WListBox* list)
    {
        std::vector<std::string> out;
        for (int32_t i = 0; halcyx::WListItem* row = list->itemAt(i); ++i)
            out.push_back(narrow(row->text()));
        return out;
    }
    // An item entity file with the counts (or a way point, which is no item).
    void writeEntity(const std::string& path, const char* className, int32_t count, int32_t nonLootable)
    {
        std::filesystem::create_directories((folder_ / path).parent_path());
        // The class is looked up by name and asserted before use; a failed assertion ends this
        // helper but not the calling test.
        const kyv::Entity::ClassType* type =
            kyv::EntityClassRegistry::global().classAt(kyv::findEntityClass(WideString(className)));
        ASSERT_NE(nullptr, type);
        kyv::Entity* entity = type->create(true);
        entity->setQuantity(count);
        entity->setNLCount(nonLootable);
        ASSERT_TRUE(kyv::saveEntityFile(WideString(path.c_str()), entity->handle()));
        // The entity is needed only until its file is written, so it does not stay behind in the
        // world.
        entity->destroy();
    }
    Recorder rec;
};

TEST_F(FileBrowserTest, BrowserListsByTheFilterAndStaysWithinTheRoot)
{
    touch("gui/a/b/deep.png");
    touch("gui/one.PNG");
    touch("gui/two.zar");
    auto* dialog = new WFolderBrowserDialog(&bed.manager(), WideString("choose zar"), WideString("gui/"),
                                            WideString("gui/"), WideString(".png"));
    EXPECT_EQ(200, dialog->width());
    EXPECT_EQ(500, dialog->height());
    // This picture dialog has no "Dir" button, whereas the entity dialog in the next test does.
    EXPECT_EQ(nullptr, dialog->dirButton());
    std::vector<std::string> rows = rowsOf(dialog->list());
    ASSERT_FALSE(rows.empty());
    // Files come after folders and are shown without their ending, so "one.PNG" is the last row.
    // It also shows that the filter ignores case.
    EXPECT_EQ("one", rows.back());
    EXPECT_EQ(rows.end(), std::find(rows.begin(), rows.end(), "two"));
    // The dialog already stands at its root, so going up must change nothing.
    dialog->up();
    EXPECT_EQ("gui/", narrow(dialog->currentFolder()));
    for (int32_t i = 0; halcyx::WListItem* row = dialog->list()->itemAt(i); ++i)
        if (narrow(row->text()) == "a")
            row->activate();
    bed.frames(2);
    dialog->list()->itemAt(0)->activate(); // "b"
    bed.frames(2);
    EXPECT_EQ("gui/a/b/", narrow(dialog->currentFolder()));
    EXPECT_EQ((std::vector<std::string>{"deep"}), rowsOf(dialog->list()));
    dialog->up();
    EXPECT_EQ("gui/a/", narrow(dialog->currentFolder()));
    // A folder that cannot be listed keeps the rows and is reported.
    dialog->list()->itemAt(0)->activate();
    bed.frames(2);
    // The folder is removed while the dialog shows it, so the next listing fails and the old row
    // has to stay.
    std::filesystem::remove_all(folder_ / "gui/a/b");
    dialog->listFolder();
    EXPECT_EQ((std::vector<std::string>{"deep"}), rowsOf(dialog->list()));
    EXPECT_TRUE(reported("could not get folder information"));
    dialog->close(0);
}

TEST_F(FileBrowserTest, DirClosesWithTheFolderCodeOnlyAfterAFileWasClicked)
{
    touch("entities/items/coin.ent");
    auto* dialog = new WFolderBrowserDialog(&bed.manager(), WideString("choose entity"), WideString("entities/"),
                                            WideString("entities/items/"), WideString(".ent"));
    ASSERT_NE(nullptr, dialog->dirButton());
    // No file has been clicked yet, so there is no result to return and the dialog stays open.
    dialog->chooseFolder();
    EXPECT_FALSE(dialog->isClosing());
    dialog->list()->itemAt(0)->select();
    bed.frames(2);
    EXPECT_EQ("entities/items/coin.ent", narrow(dialog->result()));
    dialog->chooseFolder();
    EXPECT_TRUE(dialog->isClosing());
    EXPECT_EQ(WFolderBrowserDialog::kExitFolder, dialog->exitCode());
    // The number is checked beside the name, so a change to the constant itself is noticed.
    EXPECT_EQ(8392, WFolderBrowserDialog::kExitFolder);
}

TEST_F(FileBrowserTest, AFieldOpensWhereItsPathPointsAndTakesTheChosenFile)
{
    struct Case {
        int32_t kind;
        const char* text;
        const char* root;
        const char* start;
        const char* filter;
    };
    // The kind decides root and filter, and the text decides the start. "gui/pics/sub/face.png"
    // starts in "gui/pics/sub/", while "thing" and the empty text name no folder and start at the
    // root.
    const Case cases[] = {
        {2, "gui/pics/sub/face.png", "gui/", "gui/pics/sub/", ".png"},
        {0, "thing", "sprites/", "sprites/", ".spr"},
        {3, "", "campaigns/missions/", "campaigns/missions/", ".mis"},
        {4, "sound/game/x.wav", "sound/", "sound/game/", ".wav"},
        {1, "entities/a.ent", "entities/", "entities/", ".ent"},
    };
    for (const Case& c : cases) {
        auto* field = new WBrowserWindow(screen, Rect{10, 10, 200, 24}, WideString(c.text),
                                         EventCallback(&rec, &Recorder::onWindow), c.kind);
        WideString root, start, filter;
        field->browserPlace(root, start, filter);
        EXPECT_EQ(c.root, narrow(root)) << c.text;
        EXPECT_EQ(c.start, narrow(start)) << c.text;
        EXPECT_EQ(c.filter, narrow(filter)) << c.text;
        EXPECT_EQ(18, field->browseButton()->width());
        field->close(0);
    }

    touch("gui/pics/sub/face.png");
    touch("gui/pics/sub/other.png");
    auto* field = new WBrowserWindow(screen, Rect{10, 10, 200, 24}, WideString("gui/pics/sub/face.png"),
                                     EventCallback(&rec, &Recorder::onWindow), 2);
    // "X" (and any other close) changes nothing; a double-clicked file is taken and reported.
    bed.input().then([field] { field->browse(); }).then([field] { field->dialog()->requestClose(kyv::WFolderBrowserDialog::kExitFolder); });
    // Even the folder code counts as a cancel for a field: the text stays and nothing is reported.
    bed.play(2);
    EXPECT_EQ("gui/pics/sub/face.png", narrow(field->editBox()->text()));
    EXPECT_TRUE(rec.windows.empty());
    // Browsing and picking are separate input steps, because the dialog must be open before its
    // list can be read.
    bed.input().then([field] { field->browse(); }).then([field] {
        EXPECT_EQ((std::vector<std::string>{"face", "other"}), rowsOf(field->dialog()->list()));
        field->dialog()->list()->itemAt(1)->activate();
    });
    bed.play(3);
    EXPECT_EQ("gui/pics/sub/other.png", narrow(field->editBox()->text()));
    ASSERT_EQ(1u, rec.windows.size());
    EXPECT_EQ(field, rec.windows[0]);
}

TEST_F(FileBrowserTest, ItemListAddsItemsWithTheirCountsAndSkipsTheRest)
{
    // The letters in front give the expected order. With the way point, the broken file and the
    // subfolder left out, the entries are coin, gem and key at 0, 1 and 2.
    writeEntity("entities/loot/a_coin.ent", "Collectable", 5, 1);
    writeEntity("entities/loot/b_gem.ent", "Collectable", 2, 0);
    writeEntity("entities/loot/c_point.ent", "WayPoint", 0, 0);
    writeEntity("entities/loot/d_key.ent", "Collectable", 1, 1);
    touch("entities/loot/e_broken.ent");
    writeEntity("entities/loot/deeper/f_skip.ent", "Collectable", 9, 9);

    auto* items = new WInventoryWindow(screen, Point{10, 10}, 260, {}, EventCallback(&rec, &Recorder::onWindow));
    EXPECT_EQ(240, items->width());
    EXPECT_EQ(400, items->height());
    // Nothing selected: the boxes and "del" change nothing.
    items->countBox()->setText(WideString("4"));
    items->countBox()->commit();
    items->removeSelected();
    bed.frames(2);
    EXPECT_TRUE(items->entries().empty());
    EXPECT_TRUE(rec.windows.empty());

    items->addFolder(WideString("entities/loot"));
    // Giving the window its own entries back must keep all three.
    items->setEntries(items->entries());
    bed.frames(2);
    ASSERT_EQ(3u, items->entries().size());
    EXPECT_EQ("entities/loot/a_coin.ent", narrow(items->entries()[0].label));
    EXPECT_EQ(5, items->entries()[0].first);
    EXPECT_EQ(1, items->entries()[0].second);
    EXPECT_EQ("entities/loot/d_key.ent", narrow(items->entries()[2].label));
    // One report for each added item; setting the entries adds none.
    EXPECT_EQ(3u, rec.windows.size());
    EXPECT_EQ(5, items->countBox()->getValue());

    items->list()->itemAt(1)->select();
    bed.frames(2);
    EXPECT_EQ(2, items->countBox()->getValue());
    // The box writes to the selected row, here the gem, whose second count goes from 0 to 7.
    items->nonLootableBox()->setText(WideString("7"));
    items->nonLootableBox()->commit();
    bed.frames(2);
    EXPECT_EQ(7, items->entries()[1].second);
    // Removing the gem moves the key from index 2 to 1.
    items->removeSelected();
    ASSERT_EQ(2u, items->entries().size());
    EXPECT_EQ("entities/loot/d_key.ent", narrow(items->entries()[1].label));
    EXPECT_EQ(5, items->countBox()->getValue()); // the first is selected again
}

TEST_F(FileBrowserTest, BarFileAndItemRowsReportAndRefreshBothItemKinds)
{
    std::vector<kyv::ToolBarParamChangedEvent> events;
    struct Owner : EventHandler {
        std::vector<kyv::ToolBarParamChangedEvent>* out;
        void on(const kyv::ToolBarParamChangedEvent& e) { out->push_back(e); }
    } sink;
    sink.out = &events;
    auto* bar = new kyv::WToolBar(screen, Rect{10, 10, 300, 590}, EventCallback(&sink, &Owner::on), false);
    kyv::ToolBarParam sound, list8, list9;
    // The first header number picks the row's control: 24 gives a file field, and 8 and 9 both
    // give an item list.
    sound.setHeader(24, WideString("Sound"), WideString());
    sound.wavFile = WideString("sound/a.wav");
    list8.setHeader(8, WideString("Carried"), WideString());
    list9.setHeader(9, WideString("Items"), WideString());
    bar->setParams({sound, list8, list9}, false);
    auto* field = dynamic_cast<WBrowserWindow*>(bar->rowControl(0));
    ASSERT_NE(nullptr, field);
    EXPECT_EQ(4, field->kind());
    EXPECT_EQ("sound/a.wav", narrow(field->editBox()->text()));
    field->editBox()->setText(WideString("sound/b.wav"));
    field->editBox()->commit();
    bed.frames(3);
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ("sound/b.wav", narrow(events[0].param.wavFile));

    kyv::ToolBarParam pushed = sound;
    pushed.wavFile = WideString("sound/c.wav");
    // A value pushed into the bar shows in the field but is no user edit, so it must not send an
    // event.
    bar->updateParamValue(0, pushed);
    EXPECT_EQ("sound/c.wav", narrow(field->editBox()->text()));
    // Both item kinds take pushed entries.
    for (int32_t row : {1, 2}) {
        auto* items = dynamic_cast<WInventoryWindow*>(bar->rowControl(row));
        ASSERT_NE(nullptr, items);
        EXPECT_EQ(0, items->rect().left);
        kyv::ToolBarParam value = row == 1 ? list8 : list9;
        value.items = {ParamChoice{WideString("entities/x.ent"), 3, 0}};
        bar->updateParamValue(row, value);
        ASSERT_EQ(1u, items->entries().size()) << row;
        EXPECT_EQ(3, items->entries()[0].first);
    }
    // The frames give a late event time to arrive; the count must still be the 1 from the typed
    // path.
    bed.frames(2);
    EXPECT_EQ(1u, events.size());
}

} // namespace
