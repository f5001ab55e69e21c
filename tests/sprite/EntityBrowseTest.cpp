// Browsing the shipped entities in the entity editor: opening a file leaves
// the document clean, so picking the next row of the file list never saves,
// and every file stays byte for byte as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "game/entity/classes/EntityClassList.h"
#include "game/world/World.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WListItem.h"
#include "halcyx/undo/UndoStack.h"
#include "sprite/WEntityEditor.h"
#include "tests/common/ThemedControlsKit.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPaths.h"

namespace {

using namespace themedtest;
using kyv::WEntityEditor;
using kyv::World;

class EntityBrowseTest : public ThemedFixture {
protected:
    EntityBrowseTest()
    {
        kyv::registerEntityClasses();
        World::current = std::make_unique<World>();
        World::current->reset();
        previewWas_ = kyv::spritePreviewOn;
        kyv::spritePreviewOn = false; // the preview plays no part in what is stored
    }
    ~EntityBrowseTest() override
    {
        kyv::spritePreviewOn = previewWas_;
        World::current.reset();
    }
    bool previewWas_ = true;
};

TEST_F(EntityBrowseTest, OpeningAndBrowsingEveryShippedEntityChangesNoDocumentAndNoFile)
{
    const fs::path shipped = fs::path(KYV_DATA_DIR) / "core";
    ASSERT_TRUE(fs::is_directory(shipped / "entities"));
    // A copy of the shipped entities is browsed (the search path is the scratch folder alone).
    fs::copy(shipped / "entities", folder_ / "entities", fs::copy_options::recursive);

    // Every entity file and the folders that hold them, relative to the search path.
    std::map<std::string, std::string> before;
    std::map<std::string, int> folders;
    for (const auto& entry : fs::recursive_directory_iterator(folder_ / "entities")) {
        if (!entry.is_regular_file())
            continue;
        const std::string relative = fs::relative(entry.path(), folder_).generic_string();
        before[relative] = halcyx::test::readBytes(entry.path());
        if (entry.path().extension() == ".ent")
            ++folders[fs::relative(entry.path().parent_path(), folder_).generic_string()];
    }
    ASSERT_GT(folders.size(), 0u);

    auto* editor = new WEntityEditor(screen, Rect{0, 0, 800, 600}, [] {});
    int32_t opened = 0;
    for (const auto& [folder, count] : folders) {
        editor->setFolder(WideString::fromUtf8((folder + "/.ent").c_str()));
        editor->fillFileList();
        const auto& items = editor->fileList()->getItems();
        ASSERT_EQ(static_cast<int>(items.size()), count) << folder;
        for (size_t i = 0; i < items.size(); ++i) {
            const std::string name = narrow(items[i]->text());
            editor->fileList()->selectIndex(static_cast<int32_t>(i), false);
            editor->openSelectedFile(); // saves the previous entity first when it is modified
            bed.frames(2);              // the property bar's changes arrive with the frames
            ASSERT_NE(editor->entity(), nullptr) << folder << "/" << name;
            EXPECT_FALSE(editor->undoStack().isModified()) << folder << "/" << name;
            ++opened;
        }
    }
    delete editor;
    bed.frames(1);
    EXPECT_GT(opened, 0);

    for (const auto& [relative, content] : before)
        EXPECT_TRUE(halcyx::test::readBytes(folder_ / relative) == content) << relative << " was rewritten";
}

} // namespace
