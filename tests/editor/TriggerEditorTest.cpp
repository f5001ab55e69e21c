// The trigger editor's dialogs, trigger files and the live views, driven
// through their operations with nested dialogs answered in place of a user.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/campaign/CampaignData.h"
#include "editor/toolbar/WToolBar.h"
#include "halcyx/gui/WCheckBox.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WStdItem.h"
#include "game/script/Trigger.h"
#include "game/script/TriggerAction.h"
#include "game/script/TriggerManager.h"
#include "game/script/TriggerProperty.h"
#include "game/gui/ingame/LiveViews.h"
#include "game/script/TriggerFile.h"
#include "editor/trigger/WTriggerMenu.h"
#include "tests/editor/EditorFixture.h"

namespace editortest {
namespace {

using kyv::Trigger;
using kyv::TriggerManager;
using kyv::TriggerProperty;

// Drives the trigger list, trigger and property dialogs, the trigger file functions and the live
// views against the fixture's world. An operation that opens a nested dialog goes through the
// runner set with setTriggerDialogRunner, so a test installs a lambda that looks at or changes
// that dialog, closes it and returns its code. Tests fill the world's trigger manager directly,
// call an operation, then compare names, rows or file bytes. The runner and campaignData are
// globals: the constructor makes new campaign data and the destructor clears both.
class TriggerEditorTest : public EditorFixture {
protected:
    TriggerEditorTest()
    {
        kyv::campaignData = std::make_unique<kyv::CampaignData>();
    }
    ~TriggerEditorTest() override
    {
        // The runners hold references to locals of a test body that has ended by now, so none may
        // stay installed.
        kyv::setTriggerDialogRunner(nullptr);
        // This destructor runs before EditorFixture's, so nothing torn down there may count on
        // campaignData.
        kyv::campaignData.reset();
    }
    TriggerManager& triggers() { return world().triggers; }
    // Appends a trigger of the name with the actions of the type names.
    Trigger* addTrigger(const char* name, const std::vector<const char*>& actions = {})
    {
        auto trigger = std::make_unique<Trigger>();
        trigger->setName(WideString(name));
        // Each name must be one that findPrototype knows, since its result is used at once.
        // newInstance gives a separate object each time, so a type named twice makes two actions
        // with flags of their own.
        for (const char* type : actions)
            trigger->addProperty(TriggerProperty::findPrototype(WideString(type))->newInstance());
        // The manager takes ownership in add, so the plain pointer is read before the move empties
        // the unique_ptr. Callers may use it only while the trigger stays in the list.
        Trigger* raw = trigger.get();
        triggers().add(std::move(trigger));
        return raw;
    }
    // Gives the names in list order with duplicates kept, so one comparison checks both the order
    // and the content.
    std::vector<WideString> names()
    {
        std::vector<WideString> out;
        for (Trigger* t : triggers().triggerList())
            out.push_back(t->getName());
        return out;
    }
    // The texts go into a vector of their own, so a runner can keep them after its dialog has
    // closed.
    static std::vector<WideString> rowTexts(const halcyx::WListBox& list)
    {
        std::vector<WideString> out;
        for (halcyx::WListItem* item : list.getItems())
            out.push_back(item->text());
        return out;
    }
    // The caller deletes the menu.
    kyv::WTriggerMenu* openList()
    {
        return new kyv::WTriggerMenu(screen, Rect{50, 50, 750, 550}, &triggers());
    }
    std::string fileBytes(const std::string& path) const
    {
        // Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty
        // string, which the size check in the save test catches.
        std::ifstream in(folder_ / path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// Saves, loads and saves again. Equal bytes from the second save show that loading kept what the
// format stores, including parts with no check of their own.
TEST_F(TriggerEditorTest, ASavedListLoadsBackEqualAndStartsWithTheLengthTwice)
{
    Trigger* first = addTrigger("first", {"Center View", "Display World Text"});
    first->setRepeatable(true);
    addTrigger("second");
    std::filesystem::create_directories(folder_ / "editor/triggers");
    kyv::WTriggerMenu* menu = openList();
    ASSERT_TRUE(menu->saveTo(WideString("editor/triggers/a.trg")));
    const std::string bytes = fileBytes("editor/triggers/a.trg");
    // Asserted before the cut below, because substr(4, 4) throws on a string shorter than four
    // bytes.
    ASSERT_GT(bytes.size(), 12u);
    EXPECT_EQ(bytes.substr(0, 4), bytes.substr(4, 4)) << "the block length, twice";

    // Emptied so that the names checked after loading can only come from the file.
    triggers().clear();
    ASSERT_TRUE(menu->loadFrom(WideString("editor/triggers/a.trg")));
    EXPECT_EQ(names(), (std::vector<WideString>{WideString("first"), WideString("second")}));
    EXPECT_TRUE(triggers().triggerList()[0]->isRepeatable());
    EXPECT_EQ(triggers().triggerList()[0]->actionList().size(), 2u);
    EXPECT_EQ(rowTexts(*menu->listBox()).size(), 2u);
    ASSERT_TRUE(menu->saveTo(WideString("editor/triggers/b.trg")));
    EXPECT_EQ(fileBytes("editor/triggers/b.trg"), bytes);
    delete menu;
}

// Damages one good file in five ways. Each load must return false, report something and leave the
// trigger already in the list.
TEST_F(TriggerEditorTest, ADamagedTriggerFileIsReportedAndLeavesTheListAlone)
{
    addTrigger("kept");
    std::filesystem::create_directories(folder_ / "editor/triggers");
    ASSERT_TRUE(kyv::saveTriggerFile(triggers(), WideString("editor/triggers/good.trg")));
    const std::string good = fileBytes("editor/triggers/good.trg");
    // Overwrites only the first four bytes, lowest byte first: 0x0102 is stored as 02 01 00 00.
    // The second copy of the length, in bytes 4 to 7, stays as it was.
    auto withLength = [&good](uint32_t length) {
        std::string out = good;
        for (int i = 0; i < 4; ++i)
            out[static_cast<size_t>(i)] = static_cast<char>(length >> (8 * i));
        return out;
    };
    std::string flipped = good;
    // XOR with a value other than zero changes the byte whatever it held, so this case always
    // differs from the good file.
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x5A);
    // In the second case the cast to uint8_t keeps a byte of 128 or more from turning negative
    // where char is signed: 0xC8 gives 200 and a length of 201, not -55. The result can never
    // equal the real length, whose lowest byte differs.
    const std::pair<const char*, std::string> cases[] = {
        {"over the cap", withLength(kyv::kMaxTriggerBlock + 1)},
        {"unlike the block's length", withLength(static_cast<uint8_t>(good[0]) + 1u)},
        {"a damaged stream", flipped},
        {"cut short", good.substr(0, good.size() - 6)},
        {"no trigger list", withLength(0).substr(0, 8)},
    };
    for (const auto& [what, bytes] : cases) {
        halcyx::test::writeBytes(folder_ / "editor/triggers/bad.trg", bytes);
        // Cleared for each case, so a report left by the one before cannot satisfy the last check.
        reports().clear();
        EXPECT_FALSE(kyv::loadTriggerFile(triggers(), WideString("editor/triggers/bad.trg"))) << what;
        EXPECT_EQ(names(), std::vector<WideString>{WideString("kept")}) << what;
        EXPECT_FALSE(reports().empty()) << what;
    }
}

TEST_F(TriggerEditorTest, TheListMovesCopiesToTheEndAndKeepsItsBounds)
{
    addTrigger("a");
    addTrigger("b");
    addTrigger("c");
    kyv::WTriggerMenu* menu = openList();
    menu->listBox()->selectIndex(0, false);
    // The first row has nowhere to go up, so the order must stay; the same holds below for moving
    // the last row down.
    menu->moveUp();
    EXPECT_EQ(names(), (std::vector<WideString>{WideString("a"), WideString("b"), WideString("c")}));
    menu->listBox()->selectIndex(2, false);
    menu->moveDown();
    EXPECT_EQ(names(), (std::vector<WideString>{WideString("a"), WideString("b"), WideString("c")}));
    // Row 2 is still selected, so "c" goes from 2 to 1 and the selection goes with it. Without
    // that, a second press would move another trigger.
    menu->moveUp();
    EXPECT_EQ(names(), (std::vector<WideString>{WideString("a"), WideString("c"), WideString("b")}));
    EXPECT_EQ(menu->listBox()->getSelectedIndex(), 1);
    menu->listBox()->selectIndex(0, false);
    menu->copyTrigger();
    // Selected again, so that the second copy is also made from "a" wherever the first one left
    // the selection.
    menu->listBox()->selectIndex(0, false);
    menu->copyTrigger();
    EXPECT_EQ(names(), (std::vector<WideString>{WideString("a"), WideString("c"), WideString("b"), WideString("a"),
                                                WideString("a")}));
    menu->listBox()->clearSelection(false);
    menu->deleteTrigger();
    menu->moveUp();
    EXPECT_EQ(names().size(), 5u) << "nothing happens without a selection";

    // New... opens the trigger dialog on a trigger named "description" at the end.
    int opened = 0;
    kyv::setTriggerDialogRunner([&opened](halcyx::WDialog& dialog) {
        // The comparison adds 1 only for a trigger dialog, so a dialog of another type would leave
        // the count at 0.
        opened += dynamic_cast<kyv::WEditTriggerMenu*>(&dialog) != nullptr;
        dialog.close(16);
        return 16;
    });
    menu->newTrigger();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(names().back(), WideString("description"));
    delete menu;
}

TEST_F(TriggerEditorTest, EditingAnActionKeepsItsRowAndANewActionIsCenterView)
{
    // The third action is the only one of its type, so its place can be told from its neighbours
    // before and after the edit.
    Trigger* trigger = addTrigger("t", {"Center View", "Center View", "Display World Text", "Center View",
                                        "Center View"});
    // setBlocking belongs to TriggerAction, and the unchecked cast holds because actionList gives
    // actions. Only row 1 may get the "B " mark from this.
    static_cast<kyv::TriggerAction*>(trigger->actionList()[1])->setBlocking(true);
    auto* dialog = new kyv::WEditTriggerMenu(screen, Rect{50, 50, 750, 550}, trigger);
    dialog->showActions(true);
    const std::vector<WideString> rows = rowTexts(*dialog->listBox());
    EXPECT_EQ(rows[1].substr(0, 2), WideString("B "));
    EXPECT_NE(rows[0].substr(0, 2), WideString("B "));

    WideString offered;
    kyv::setTriggerDialogRunner([&offered](halcyx::WDialog& d) {
        // A cast to a reference throws when the dialog is of another type, so a wrong dialog fails
        // the test instead of passing unseen.
        auto& property = dynamic_cast<kyv::WEditTriggerPropertyMenu&>(d);
        // Read before changeType, so it is the type the dialog opened with.
        offered = property.getProperty()->getName();
        EXPECT_TRUE(property.changeType(WideString("Center View")));
        d.close(16);
        return 16;
    });
    dialog->listBox()->selectIndex(2, false);
    dialog->editProperty();
    EXPECT_EQ(offered, WideString("Display World Text"));
    // The count is still five, so the edited action took the place of the old one and was not
    // added beside it.
    EXPECT_EQ(trigger->actionList().size(), 5u);
    EXPECT_EQ(trigger->actionList()[2]->getName(), WideString("Center View")) << "the edited action stays third";
    EXPECT_EQ(dialog->listBox()->getSelectedIndex(), 2);

    // `offered` still holds "Display World Text" from the edit, so the check after newProperty
    // passes only if this runner was called with a new Center View.
    kyv::setTriggerDialogRunner([&offered](halcyx::WDialog& d) {
        offered = dynamic_cast<kyv::WEditTriggerPropertyMenu&>(d).getProperty()->getName();
        d.close(16);
        return 16;
    });
    dialog->newProperty();
    EXPECT_EQ(offered, WideString("Center View"));
    EXPECT_EQ(trigger->actionList().size(), 6u);
    delete dialog;
}

// Changes a field, switches to another type and back, and expects the values the dialog first
// showed, not the edited ones.
TEST_F(TriggerEditorTest, ATypeChangeResetsTheFieldsAndTheBlockingBoxFollows)
{
    auto original = TriggerProperty::findPrototype(WideString("Display World Text"))->newInstance();
    static_cast<kyv::TriggerAction*>(original.get())->setBlocking(true);
    // The dialog takes over the property, so `original` is empty from here on and the action is
    // reached through getProperty.
    auto* dialog = new kyv::WEditTriggerPropertyMenu(screen, Rect{50, 50, 750, 550}, std::move(original), true);
    EXPECT_TRUE(dialog->blockingBox()->isChecked());
    // Copied before any edit, as the measure for the fields after the type has changed twice. It
    // must not be empty, since row 0 is used below.
    const std::vector<kyv::ToolBarParam> fresh = dialog->params();
    ASSERT_FALSE(fresh.empty());
    EXPECT_EQ(dialog->propertyBar()->rowCount(), static_cast<int32_t>(fresh.size())) << "the bar shows the fields";
    kyv::ToolBarParam changed;
    // Starts from the existing field, so only the choice and the text differ from what the dialog
    // gave.
    changed.assign(fresh[0]);
    changed.choice = WideString("someKey");
    changed.text = WideString("someKey");
    dialog->applyParam(0, changed);
    EXPECT_FALSE(dialog->changeType(WideString("No Such Type")));
    ASSERT_TRUE(dialog->changeType(WideString("Center View")));
    // The first action was blocking and the box checked, so an unchecked box shows that it was
    // read again from the new action.
    EXPECT_FALSE(dialog->blockingBox()->isChecked()) << "the box shows the new action's flag";
    ASSERT_TRUE(dialog->changeType(WideString("Display World Text")));
    ASSERT_EQ(dialog->params().size(), fresh.size());
    EXPECT_EQ(dialog->params()[0].choice, fresh[0].choice);
    EXPECT_EQ(dialog->params()[0].text, fresh[0].text);
    EXPECT_EQ(dialog->propertyBar()->rows()[0].choice, fresh[0].choice);
    EXPECT_EQ(dialog->getProperty()->getDescription(),
              TriggerProperty::findPrototype(WideString("Display World Text"))->getDescription());
    for (const WideString& name : dialog->typeNames())
        EXPECT_TRUE(TriggerProperty::findPrototype(name)->isAction());
    delete dialog;
}

// Clicks the panel's entry as a user would, and adds a trigger from inside the dialog that it
// opens.
TEST_F(TriggerEditorTest, TheLevelPanelsTriggersEntryEditsTheWorldsTriggersAndMarksTheMissionModified)
{
    addTrigger("demo");
    halcyx::WWindow* entry = nullptr;
    for (halcyx::WWindow* child = editor->panel(kyv::WEditorMain::LevelMode)->firstChild(); child != nullptr;
         child = child->nextSibling())
        if (child->text() == WideString("Triggers..."))
            entry = child;
    ASSERT_NE(entry, nullptr);
    stack().reset(false);
    std::vector<WideString> shown;
    Rect at;
    // One runner answers both dialogs. newTrigger calls it again for the trigger's dialog, where
    // the cast to WTriggerMenu gives null, so the nesting ends after that second call.
    kyv::setTriggerDialogRunner([&shown, &at](halcyx::WDialog& dialog) {
        // The list, and within it the new trigger's dialog.
        if (auto* list = dynamic_cast<kyv::WTriggerMenu*>(&dialog)) {
            // Taken before newTrigger, so it holds only "demo" although the world has two triggers
            // at the end.
            shown = rowTexts(*list->listBox());
            at = dialog.rect();
            list->newTrigger();
        }
        dialog.close(16);
        return 16;
    });
    const halcyx::Point middle{entry->width() / 2, entry->height() / 2};
    entry->onMousePress(middle, 1, 0);
    entry->onMouseRelease(middle, 1, 0);
    bed.frames(2);
    EXPECT_EQ(shown, std::vector<WideString>{WideString("demo")});
    EXPECT_EQ(at, (Rect{50, 50, 750, 550}));
    EXPECT_EQ(names().size(), 2u);
    // The reset above cleared the mark, so it comes from this edit. The count of 0 shows that no
    // undo step was made for it.
    EXPECT_TRUE(stack().isModified());
    EXPECT_EQ(stack().count(), 0);
}

TEST_F(TriggerEditorTest, LiveTriggerRowsMarkRunningTriggersAndForceFire)
{
    Trigger* running = addTrigger("running");
    running->setTriggered(true);
    Trigger* idle = addTrigger("idle");
    auto* view = new kyv::WLiveTriggerMenu(screen);
    EXPECT_EQ(rowTexts(*view->listBox()),
              (std::vector<WideString>{WideString("*>>>running x 0"), WideString("idle x 0")}));
    view->forceRow(1);
    EXPECT_TRUE(idle->isForceFire());

    // A row whose trigger went with a replaced list finds nothing to force.
    triggers().clear();
    view->forceRow(0);
    // The view has not updated, so its row 0 still stands for the removed "running" while the
    // list's index 0 is now "new". Forcing by index alone would fire the wrong trigger.
    addTrigger("new");
    view->forceRow(0);
    EXPECT_FALSE(triggers().triggerList()[0]->isForceFire());

    // The lists change at most once a game second.
    world().gameTimeMs = 1500;
    view->onUpdate();
    EXPECT_EQ(rowTexts(*view->listBox()), std::vector<WideString>{WideString("new x 0")});
    addTrigger("later");
    // 2400 is 900 ms after the update at 1500, so the rows stay; 2600 is 1100 ms after it, so
    // "later" appears.
    world().gameTimeMs = 2400;
    view->onUpdate();
    EXPECT_EQ(view->listBox()->getItems().size(), 1u);
    world().gameTimeMs = 2600;
    view->onUpdate();
    EXPECT_EQ(view->listBox()->getItems().size(), 2u);

    // In a network game the view only shows.
    world().multiplayer = 1;
    // Row 1 exists by now and could be forced in a single game, so only the multiplayer value
    // holds it back.
    view->forceRow(1);
    EXPECT_FALSE(triggers().triggerList()[1]->isForceFire());
    world().multiplayer = 0;
    delete view;
}

// Mission variables fill rows 0 to 2 and campaign variables follow, so row 4 is campaign index 4 -
// 3 = 1, which is "c2".
TEST_F(TriggerEditorTest, TheFifthVariableRowEditsTheSecondCampaignVariable)
{
    for (const char* name : {"m1", "m2", "m3"})
        world().variables.set(WideString(name), WideString("0"));
    kyv::campaignData->variables.set(WideString("c1"), WideString("a"));
    kyv::campaignData->variables.set(WideString("c2"), WideString("b"));
    // The timer goes to the view's other list, so it must not add to the five variable rows.
    world().timers.setTimer(WideString("clock"), 5, false);
    auto* view = new kyv::WLiveVarMenu(screen);
    const std::vector<WideString> rows = rowTexts(*view->variableList());
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], WideString("M m1 = 0"));
    EXPECT_EQ(rows[4], WideString("C c2 = b"));
    EXPECT_EQ(view->timerList()->getItems().size(), 1u);
    // With no row selected there is nothing to write to, and the call must simply return.
    view->setSelectedValue(WideString("nothing selected"));
    view->variableList()->selectIndex(4, false);
    view->setSelectedValue(WideString("changed"));
    EXPECT_EQ(kyv::campaignData->variables.get(WideString("c2")), WideString("changed"));
    // A row offset wrong by one would have changed "c1" instead.
    EXPECT_EQ(kyv::campaignData->variables.get(WideString("c1")), WideString("a"));
    delete view;
}

} // namespace
} // namespace editortest
