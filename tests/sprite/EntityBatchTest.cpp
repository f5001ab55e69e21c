// The entity editor's batch commands: Print's table of chosen properties
// over a folder tree, and Update's rewrite with template paths made relative.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "editor/toolbar/ToolBarParamChangedEvent.h"
#include "editor/toolbar/WToolBar.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityClassRegistry.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/world/World.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WFileDialog.h"
#include "halcyx/gui/WMessageBox.h"
#include "halcyx/memory/ErrorReport.h"
#include "sprite/WEntityBool.h"
#include "sprite/WEntityEditor.h"
#include "tests/common/ThemedControlsKit.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPaths.h"

namespace {

using namespace themedtest;
using kyv::EntityHandle;
using kyv::WEntityEditor;
using kyv::World;

// Tests Print and Update, which open their windows inside one call and return only when those are
// answered. Each test therefore queues its answers first, in the order the command asks, and then
// calls the command; a queued answer polls until a modal window is up and acts on it. Results are
// read back from the scratch content folder and from the report lines that the sink collects in
// one list shared by the whole class. Entities written or loaded by the tests are destroyed again,
// so that live entities can be counted around a command.
class EntityBatchTest : public ThemedFixture {
protected:
    EntityBatchTest()
    {
        // The list is static and outlives the fixture, so lines left by an earlier test have to go
        // before reports are counted.
        reports().clear();
        halcyx::setReportSink([](const char* text) { reports().push_back(text); });
        kyv::registerEntityClasses();
        World::current = std::make_unique<World>();
        World::current->reset();
        editor = new WEntityEditor(screen, Rect{0, 0, 800, 600}, [] {});
    }
    ~EntityBatchTest() override
    {
        // The editor goes while the world still exists, the reverse of the order in which they
        // were made.
        delete editor;
        World::current.reset();
        // Without this, reports from later tests would still land in the list.
        halcyx::setReportSink(nullptr);
    }
    static std::vector<std::string>& reports()
    {
        // A function-local static lets the sink, a lambda without captures, reach the list.
        static std::vector<std::string> lines;
        return lines;
    }
    static int32_t reportCount(const std::string& part)
    {
        // Counts report lines, not occurrences: a line that holds the part twice still counts
        // once.
        return static_cast<int32_t>(std::count_if(reports().begin(), reports().end(), [&](const std::string& r) {
            return r.find(part) != std::string::npos;
        }));
    }
    // At a later poll with a modal window up, hands it to the action.
    void onModal(std::function<void(WWindow*)> action, int32_t tries = 20)
    {
        // While no modal window is up, the poll queues itself again with one try less. After the
        // last try it gives up silently, so a window that never came shows only in the test's own
        // expectations.
        bed.input().idle(1).then([this, action, tries] {
            WWindow* top = bed.manager().modalTop();
            if (top == nullptr && tries > 1)
                onModal(action, tries - 1);
            else if (top != nullptr)
                action(top);
        });
    }
    // Answers the next file dialog with a path under the content folder (empty: cancel).
    void answerDialog(const std::string& path)
    {
        // The path is captured by value because the action runs after answerDialog has returned.
        onModal([this, path](WWindow* top) {
            auto* dialog = dynamic_cast<WFileDialog*>(top);
            if (dialog == nullptr || path.empty()) {
                // An unexpected window is cancelled too, so the command under test can return
                // instead of waiting on it.
                top->requestClose(kExitCancel);
                return;
            }
            // The name box gets the full path of the scratch folder, while the entity functions
            // below take paths relative to it.
            dialog->nameBox()->setText(WideString::fromUtf8((folder_ / path).c_str()));
            for (WWindow* c = dialog->firstChild(); c; c = c->nextSibling())
                if (auto* button = dynamic_cast<WButton*>(c);
                    button && (narrow(button->text()) == "Open" || narrow(button->text()) == "Save")) {
                    // Press and release go straight to the button, so no further input has to be
                    // queued for the click.
                    button->onMousePress(Point{2, 2}, 1, 0);
                    button->onMouseRelease(Point{2, 2}, 1, 0);
                }
        });
    }
    // Checks the named rows of the field chooser, then closes it with the code.
    void chooseFields(const std::vector<std::string>& names, int32_t code)
    {
        onModal([names, code](WWindow* top) {
            auto* chooser = dynamic_cast<kyv::WEntityBool*>(top);
            if (chooser == nullptr) {
                top->requestClose(kExitCancel);
                return;
            }
            const auto& rows = chooser->bar()->rows();
            // Rows are matched by their exact names; a name without a row is passed over, and an
            // empty list leaves every row as it was.
            for (size_t i = 0; i < rows.size(); ++i)
                if (std::find(names.begin(), names.end(), narrow(rows[i].name)) != names.end())
                    chooser->onRowChanged(kyv::ToolBarParamChangedEvent(nullptr, static_cast<int32_t>(i), rows[i],
                                                                        chooser->bar()->rebuildCount()));
            chooser->requestClose(code);
        });
    }
    // Saves a new entity of the class as a content file, with a template path and display name.
    void writeEntity(const char* className, const std::string& path, const char* entPath, const char* name = "")
    {
        // A failed ASSERT here leaves only this helper, and the calling test runs on.
        const auto* type = kyv::EntityClassRegistry::global().classAt(kyv::findEntityClass(WideString(className)));
        ASSERT_NE(type, nullptr) << className;
        kyv::Entity* entity = type->create(true);
        entity->setEntPath(WideString(entPath));
        entity->setDisplayName(WideString(name));
        // The folders are made through the full path, since the save below names the file relative
        // to the content folder.
        fs::create_directories((folder_ / path).parent_path());
        ASSERT_TRUE(kyv::saveEntityFile(WideString(path.c_str()), entity->handle()));
        // Destroyed once saved, so a written entity exists only as a file and does not count as
        // live.
        entity->destroy();
    }
    std::string text(const std::string& path) const { return halcyx::test::readBytes(folder_ / path); }
    static int32_t liveEntities()
    {
        // Counting starts at slot 1. A handle built from a slot's index and current serial gives
        // null when no live entity is there.
        int32_t n = 0;
        const auto& table = World::current->entities();
        for (uint32_t i = 1; i < table.slotCount(); ++i)
            if (EntityHandle(static_cast<uint16_t>(i), table.slot(i).serial).get() != nullptr)
                ++n;
        return n;
    }

    WEntityEditor* editor = nullptr;
};

TEST_F(EntityBatchTest, PrintTabulatesTheTemplatesClassInTheFolderTree)
{
    // Two entities of the template's class, one of them in a subfolder, and one of another class
    // that must stay out of the table. The second name has 26 characters, well past fifteen.
    writeEntity("WayPoint", "entities/print/a.ent", "", "Alpha");
    writeEntity("WayPoint", "entities/print/deep/b.ent", "", "A name longer than fifteen");
    writeEntity("Actor", "entities/print/c.ent", "", "Other class");
    const int32_t before = liveEntities();

    // Print asks for the template file, then the fields, then the output file, and the answers are
    // queued in that order.
    answerDialog("entities/print/a.ent");
    chooseFields({"Display Name", "Player Index"}, kExitOk);
    answerDialog("entities/print/table.txt");
    editor->printEntities();
    bed.frames(1);
    const std::string golden = halcyx::test::readBytes(fs::path(KYV_SOURCE_DIR) / "tests/sprite/data/print_table.txt");
    EXPECT_EQ(text("entities/print/table.txt"), golden);
    EXPECT_EQ(liveEntities(), before) << "every printed entity is destroyed after its row";

    // A second Print starts with nothing checked; Cancel in the chooser writes nothing.
    answerDialog("entities/print/a.ent");
    chooseFields({}, kExitOk);
    answerDialog("entities/print/empty.txt");
    editor->printEntities();
    // With no field chosen the file is still written: the dashed rule among CRLF line ends,
    // without any names or values.
    EXPECT_EQ(text("entities/print/empty.txt"),
              "\r\n------------------------------------------------------\r\n\r\n\r\n\r\n");
    answerDialog("entities/print/a.ent");
    // No answer for a save dialog follows, because Cancel in the chooser ends Print before it asks
    // for one.
    chooseFields({"Display Name"}, kExitCancel);
    editor->printEntities();
    EXPECT_FALSE(fs::exists(folder_ / "entities/print/.txt"));
}

TEST_F(EntityBatchTest, UpdateMakesTemplatePathsRelativeAndReportsThoseOutsideEntities)
{
    // The two prefixes differ in letter case, and both have to be recognised.
    writeEntity("WayPoint", "entities/up/a.ent", "/c:/kyv/core/entities/up/a.ent");
    writeEntity("WayPoint", "entities/up/sub/b.ent", "/C:/KYV/Core/entities/up/sub/b.ent");
    halcyx::test::writeBytes(folder_ / "entities/up/broken.ent", "not an entity");

    onModal([](WWindow* top) { top->requestClose(kExitNo); });
    editor->updateEntities();
    // The broken file serves as a marker: had the walk begun, it would have been reported.
    EXPECT_EQ(reportCount("broken.ent"), 0) << "No to the backup question ends it";

    onModal([](WWindow* top) { top->requestClose(kExitYes); });
    // The chosen file stands for its folder: the file in the subfolder is updated as well.
    answerDialog("entities/up/a.ent");
    editor->updateEntities();
    EXPECT_EQ(reportCount("entities/up/broken.ent"), 1) << "an unreadable file is named and the walk goes on";
    EXPECT_EQ(reportCount("Failed to update entity"), 0);
    for (const char* path : {"entities/up/a.ent", "entities/up/sub/b.ent"}) {
        // Both files are loaded again, so the check is on what was stored and not on an entity
        // still in memory.
        EntityHandle read = kyv::loadEntityFile(WideString(path), -1);
        ASSERT_NE(read.get(), nullptr) << path;
        EXPECT_EQ(narrow(read.get()->entPath()), path) << "the file's own relative path";
        read.get()->destroy();
    }

    // An owned entity's template outside "entities": two reports naming the file and the template.
    const auto* type = kyv::EntityClassRegistry::global().classAt(kyv::findEntityClass(WideString("WayPoint")));
    kyv::Entity* owned = type->create(true);
    owned->setEntPath(WideString("/c:/kyv/core/sprites/odd.ent"));
    WEntityEditor::fixEntityPaths(owned->handle(), WideString("entities/up/owner.ent"));
    // The prefix is removed even though the path is then reported, and the report names the
    // shortened path.
    EXPECT_EQ(narrow(owned->entPath()), "sprites/odd.ent");
    EXPECT_EQ(reportCount("Failed to update entity: entities/up/owner.ent"), 1);
    EXPECT_EQ(reportCount("Failure caused by: sprites/odd.ent"), 1);
    owned->destroy();
}

// Needs no editor or world, since stripCorePrefix is called on the class with a plain string.
TEST(CorePrefixTest, StripsTheDriveAndCoreFolderOnly)
{
    struct Case {
        const char* path;
        const char* stripped;
    };
    // The first two lose their prefix whatever the drive letter or case. The others stay whole:
    // already relative, without the leading slash, in another folder, and shorter than the prefix.
    for (const Case& c :
         {Case{"/c:/kyv/core/entities/a.ent", "entities/a.ent"}, Case{"/X:/KYV/Core/items/b.ent", "items/b.ent"},
          Case{"entities/a.ent", "entities/a.ent"}, Case{"c:/kyv/core/entities/a.ent", "c:/kyv/core/entities/a.ent"},
          Case{"/c:/kyv/other/a.ent", "/c:/kyv/other/a.ent"}, Case{"/c:", "/c:"}}) {
        // The string is changed in place, so each case works on its own copy.
        halcyx::WideString path(c.path);
        kyv::Entity::stripCorePrefix(path);
        EXPECT_EQ(narrow(path), c.stripped) << c.path;
    }
}

} // namespace
