// An inventory list in the entity editor keeps the order the author gave it:
// items added one by one through the list's window, after undo and redo, and
// after the entity is saved and opened again. An entity that is no item is
// refused with a word in a box.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/toolbar/FileBrowsers.h"
#include "editor/toolbar/WToolBar.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/EntityTemplate.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/world/World.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WListItem.h"
#include "halcyx/gui/WMessageBox.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/undo/UndoStack.h"
#include "sprite/WEntityEditor.h"
#include "tests/common/ThemedControlsKit.h"
#include "tests/sprite/EntityEditorFixture.h"
#include "tests/support/TestFiles.h"

namespace {

using namespace themedtest;
using kyv::ToolBarParam;
using kyv::WEntityEditor;
using kyv::World;

// Follows the entity editor's "Items" row from two sides, comparing an expected list of file paths
// with what the entity reports through getPropertyValues and with what the list window shows
// through entries(). The helpers look the row up by name on each call, so an entity has to be
// created before they are used. One test takes three templates through adding, undo and redo, a
// record written and read back, and two rounds of saving and opening. The other offers the window
// an entity it must refuse and then one it must take. Expectations start from whatever the new
// entity already held.
class InventoryOrderTest : public entityeditortest::EntityEditorFixture {
protected:
    void writeTemplate(const char* className, const std::string& path)
    {
        std::string text;
        std::string error;
        // A failed ASSERT leaves only this helper, not the test that called it, so the test would
        // run on without the template file.
        ASSERT_TRUE(kyv::EntityTemplate::writeFile(className, path.c_str(), text, error)) << error;
        halcyx::test::writeBytes(folder_ / path, text);
    }
    kyv::WInventoryWindow* itemsWindow()
    {
        // Null when the row's control is of another type, which is why the tests assert on it once
        // before use. It is fetched afresh each time, so no pointer is kept across an undo or a
        // reopening.
        return dynamic_cast<kyv::WInventoryWindow*>(editor->bar()->rowControl(row("Items")));
    }
    // What the entity holds, in its order.
    std::vector<std::string> held()
    {
        std::vector<ToolBarParam> values;
        editor->entity()->getPropertyValues(values, false);
        std::vector<std::string> paths;
        // The bar's row number indexes the entity's own values, so this relies on both listing the
        // properties in the same order.
        for (const kyv::ParamChoice& item : values[static_cast<size_t>(row("Items"))].items)
            paths.push_back(narrow(item.label));
        return paths;
    }
    // What the list window shows, in its order.
    std::vector<std::string> shown()
    {
        std::vector<std::string> paths;
        for (const kyv::ParamChoice& item : itemsWindow()->entries())
            paths.push_back(narrow(item.label));
        return paths;
    }
};

} // namespace

TEST_F(InventoryOrderTest, ItemsKeepTheirOrderThroughAddingUndoRedoAndSaveAndReopen)
{
    const std::vector<std::string> items{"entities/clip.ent", "entities/shells.ent", "entities/cells.ent"};
    for (const std::string& path : items)
        writeTemplate("Ammo", path);
    editor->createEntity(WideString("Actor"));
    ASSERT_NE(itemsWindow(), nullptr);
    const std::vector<std::string> before = held();
    std::vector<std::string> want = before;
    for (const std::string& path : items) {
        ASSERT_TRUE(itemsWindow()->addFile(WideString(path.c_str()))) << path;
        bed.frames(2);
        want.push_back(path);
        // Checked after each single addition, so a failure names the item at which the order
        // broke.
        EXPECT_EQ(held(), want) << "after adding " << path;
        EXPECT_EQ(shown(), want) << "after adding " << path;
    }
    for (int32_t round = 0; round < 2; ++round) {
        // Each undo is paired with a redo, so the full list is expected again at the end of the
        // round; the second round starts from what the first redo rebuilt.
        editor->undoStack().undo();
        bed.frames(1);
        editor->undoStack().redo();
        bed.frames(1);
        EXPECT_EQ(held(), want) << "redo, round " << round;
        EXPECT_EQ(shown(), want) << "redo, round " << round;
    }

    // The entity's record, as a mission holds it and the world editor's undo keeps it, reads back in order.
    {
        auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
        {
            halcyx::BOStream out(file.get(), true);
            ASSERT_TRUE(kyv::writeEntity(out, editor->handle()));
        }
        // The writer and the reader share one file; without going back to the start, the reader
        // would begin behind the record.
        file->seek(0);
        halcyx::BIStream in(file.get(), true);
        kyv::EntityHandle copy = kyv::readEntity(in, false);
        ASSERT_TRUE(copy.isValid());
        std::vector<ToolBarParam> values;
        copy.get()->getPropertyValues(values, false);
        std::vector<std::string> read;
        for (const kyv::ParamChoice& item : values[static_cast<size_t>(row("Items"))].items)
            read.push_back(narrow(item.label));
        EXPECT_EQ(read, want) << "the record read back";
        // Reading the record made a second entity beside the editor's own, so the test has to
        // destroy it itself.
        copy.get()->destroy();
    }

    // Saved and opened again, twice over.
    for (const char* name : {"soldier", "again"}) {
        const std::string path = std::string("entities/") + name + ".ent";
        halcyx::test::writeBytes(folder_ / path, "");
        editor->setDocumentPath(WideString(path.c_str()));
        ASSERT_TRUE(editor->saveEntity(false));
        // The list is filled again after the save. Its rows are matched by bare name, "soldier"
        // for "entities/soldier.ent".
        editor->fillFileList();
        const auto& rows = editor->fileList()->getItems();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i]->text() == WideString(name))
                editor->fileList()->selectIndex(static_cast<int32_t>(i), false);
        editor->openSelectedFile();
        bed.frames(1);
        ASSERT_EQ(editor->documentPath(), WideString(path.c_str()));
        // The second round saves what the first one read, so an order changed by either saving or
        // opening would show here.
        EXPECT_EQ(held(), want) << "reopened " << path;
        EXPECT_EQ(shown(), want) << "reopened " << path;
    }
}

TEST_F(InventoryOrderTest, AnEntityThatIsNoItemIsRefusedWithAWord)
{
    writeTemplate("Physics", "entities/pistol_prop.ent"); // a prop, as the shipped pistol is
    writeTemplate("Ammo", "entities/clip.ent");
    editor->createEntity(WideString("Actor"));
    ASSERT_NE(itemsWindow(), nullptr);
    const std::vector<std::string> before = shown();
    bed.manager().setStyle(style.get()); // the box stands over the whole screen, as the list's browser does
    std::string told;
    std::function<void(int32_t)> answer = [&](int32_t tries) {
        // The try count is captured by value because the parameter is gone by the time the queued
        // step runs; the rest are the test's locals.
        bed.input().idle(1).then([&, tries] {
            auto* box = dynamic_cast<WMessageBox*>(bed.manager().modalTop());
            if (box == nullptr) {
                // No box yet: look again after another idle step, up to 20 looks in all.
                if (tries > 1)
                    answer(tries - 1);
                return;
            }
            for (const FormattedLine& line : box->textList()->formattedText().lines())
                told += narrow(line.text);
            box->requestClose(1);
        });
    };
    // Queued before the file is chosen, because the box comes up during that call and the text is
    // expected to be complete when it returns.
    answer(20);
    EXPECT_FALSE(itemsWindow()->addChosenFile(WideString("entities/pistol_prop.ent")));
    EXPECT_NE(told.find("entities/pistol_prop.ent"), std::string::npos) << told;
    EXPECT_NE(told.find("not an item"), std::string::npos) << told;
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(held(), before);
    // An item goes in without a word.
    EXPECT_TRUE(itemsWindow()->addChosenFile(WideString("entities/clip.ent")));
    bed.frames(2);
    EXPECT_EQ(shown().size(), before.size() + 1);
}
