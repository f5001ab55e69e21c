// The entity editor: New by class, file round trips, the error boxes, the
// property bar's undoable changes (a rebuild on Gender, block undo by name),
// and the mends: a failed silent save keeps the entity, Open Chr asks first,
// another entity starts a new history, a change of an entity that is gone
// does nothing, Save Chr without a template path asks where to write; the
// character commands' screens and modes, the View menu and the "r" key, and
// Up and Down over the file list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/toolbar/FileBrowsers.h"
#include "editor/toolbar/ToolBarParamChangedEvent.h"
#include "editor/toolbar/WToolBar.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityClassRegistry.h"
#include "game/entity/EntityTemplate.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/gui/character/CharacterRules.h"
#include "game/gui/character/WCharacter.h"
#include "game/world/World.h"
#include "halcyx/event/EventManager.h"
#include "halcyx/event/InputEvents.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WFileDialog.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WListItem.h"
#include "halcyx/gui/WMessageBox.h"
#include "halcyx/gui/WPullDown.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/undo/UndoStack.h"
#include "sprite/OperationToolBarChange.h"
#include "sprite/WEntityEditor.h"
#include "sprite/WSpriteBox.h"
#include "sprite/WTypeSelector.h"
#include "tests/common/ThemedControlsKit.h"
#include "tests/sprite/EntityEditorFixture.h"
#include "tests/support/TestFiles.h"

namespace {

using namespace themedtest;
using kyv::EntityHandle;
using kyv::ToolBarParam;
using kyv::WEntityEditor;
using kyv::World;

// The lines of a box's text, joined.
std::string boxText(const WMessageBox& box)
{
    // A box without a text list gives an empty string, and lines are joined with nothing between
    // them.
    std::string joined;
    if (box.textList())
        for (const FormattedLine& line : box.textList()->formattedText().lines())
            joined += narrow(line.text);
    std::string plain; // without the markup tags
    // A tag is skipped by moving i to its '>', which the loop then steps over: in "<b>Ok" i goes
    // from 0 to 2, and copying starts at 3 with "Ok". A '<' that no '>' follows is kept as text.
    for (size_t i = 0; i < joined.size(); ++i) {
        const size_t end = joined[i] == '<' ? joined.find('>', i) : std::string::npos;
        if (end != std::string::npos)
            i = end;
        else
            plain += joined[i];
    }
    return plain;
}

// Adds scripted answers and mouse actions to the editor fixture. A command that opens a modal
// window returns only after it is closed, so tests queue the answer with onModal, answerBox or
// answerDialog before they call the command. The last two also write what they met into seen,
// which tests compare as a whole to check which windows came up and in what order.
class EntityEditorTest : public entityeditortest::EntityEditorFixture {
protected:

    // At the next poll with a modal window up, hands it to the action (noted in seen).
    void onModal(std::function<void(WWindow*)> action, int32_t tries = 20)
    {
        // With no modal window up, the poll queues itself again with one try less, and after the
        // last try it ends without a word. A test that depends on the action having run must check
        // that itself.
        bed.input().idle(1).then([this, action, tries] {
            WWindow* top = bed.manager().modalTop();
            if (top == nullptr && tries > 1) {
                onModal(action, tries - 1);
                return;
            }
            if (top != nullptr)
                action(top);
        });
    }
    // The boxes' buttons by position: an error box's Ok, the question's Yes, No and Cancel.
    static constexpr int32_t kOkButton = 1;
    static constexpr int32_t kYesButton = 1;
    // Positions count from 1, so the question's No is 2.
    static constexpr int32_t kNoButton = 2;
    static constexpr int32_t kCancelButton = 3;

    // Notes the next box's text and answers it with a button (its position).
    void answerBox(int32_t code)
    {
        onModal([this, code](WWindow* top) {
            if (auto* box = dynamic_cast<WMessageBox*>(top)) {
                seen.push_back("box: " + boxText(*box));
                // The code given to requestClose is the button's position, not one of the kExit
                // values used for dialogs.
                box->requestClose(code);
            } else if (auto* dialog = dynamic_cast<WFileDialog*>(top)) {
                // A file dialog met in place of a box is noted and cancelled, so the command
                // returns and the wrong window shows up in seen.
                seen.push_back("dialog: " + narrow(dialog->nameBox()->text()) + "." + narrow(dialog->typeFilter()));
                dialog->requestClose(kExitCancel);
            }
        });
    }
    // Notes the next file dialog's text and answers it with a path (empty: cancel).
    void answerDialog(const std::string& path)
    {
        onModal([this, path](WWindow* top) {
            auto* dialog = dynamic_cast<WFileDialog*>(top);
            if (dialog == nullptr) {
                // The note makes the comparison with seen fail, while the cancel lets the command
                // return.
                seen.push_back("not a dialog");
                top->requestClose(kExitCancel);
                return;
            }
            // Noted before the name box is filled, so seen holds the name the editor proposed: an
            // empty name with the type ent reads "dialog: .ent".
            seen.push_back("dialog: " + narrow(dialog->nameBox()->text()) + "." + narrow(dialog->typeFilter()));
            if (path.empty()) {
                dialog->requestClose(kExitCancel);
                return;
            }
            // The dialog gets the full path, while document paths in these tests are relative to
            // the scratch folder.
            dialog->nameBox()->setText(WideString::fromUtf8((folder_ / path).c_str()));
            for (WWindow* c = dialog->firstChild(); c; c = c->nextSibling())
                if (auto* button = dynamic_cast<WButton*>(c);
                    button && (narrow(button->text()) == "Open" || narrow(button->text()) == "Save"))
                    clickNow(button);
        });
    }

    // A change of a row as the bar reports it.
    void change(int32_t index, const std::function<void(ToolBarParam&)>& edit)
    {
        // The row is copied, so the bar keeps its old value until the editor handles the event.
        // The index must be a real row: the -1 that row() gives for an unknown name would run far
        // out of range after the cast.
        ToolBarParam value = editor->bar()->rows()[static_cast<size_t>(index)];
        edit(value);
        // The event carries the bar's rebuild count of this moment and goes straight to the
        // editor, so no frame is needed before checking the result.
        editor->onParamChanged(kyv::ToolBarParamChangedEvent(nullptr, index, value, editor->bar()->rebuildCount()));
    }
    std::string bytes(const std::string& path) { return halcyx::test::readBytes(folder_ / path); }
    void writeFile(const std::string& path, const std::string& content)
    {
        halcyx::test::writeBytes(folder_ / path, content);
    }
    // Selects the list row of the name and opens it.
    void openRow(const char* name)
    {
        // The list is filled anew first, so files written just before have a row.
        editor->fillFileList();
        const auto& items = editor->fileList()->getItems();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i]->text() == WideString(name))
                editor->fileList()->selectIndex(static_cast<int32_t>(i), false);
        // Called even when no row has the name; one test relies on nothing being opened then.
        editor->openSelectedFile();
    }

    // The editor's button with the caption.
    WButton* button(const char* caption) const
    {
        // Looks at the editor's direct children only and takes the first match; null when there is
        // none.
        for (WWindow* c = editor->firstChild(); c; c = c->nextSibling())
            if (auto* b = dynamic_cast<WButton*>(c); b && narrow(b->text()) == caption)
                return b;
        return nullptr;
    }
    // Opens the menu of the button and chooses its entry with the caption, as the mouse does.
    void chooseFromMenu(const char* menu, const char* caption)
    {
        clickNow(button(menu));
        bed.frames(1); // presses are delivered with the next frame
        WListItem* entry = nullptr;
        // The open menu is a child of the editor, not of its button, so the editor's children are
        // searched for it.
        for (WWindow* c = editor->firstChild(); c; c = c->nextSibling())
            if (auto* pullDown = dynamic_cast<WPullDown*>(c))
                for (WWindow* i = pullDown->firstChild(); i; i = i->nextSibling())
                    if (auto* item = dynamic_cast<WListItem*>(i); item && narrow(item->text()) == caption)
                        entry = item;
        // A missing entry ends this helper only, and the test goes on to its own checks.
        ASSERT_NE(entry, nullptr) << caption;
        clickNow(entry);
        // The entry's click is delivered with this frame, so the command has run when the helper
        // returns.
        bed.frames(1);
    }
    // The command runs within the frame, including any modal screen it opens, so the answer to
    // that screen has to be queued before this call.
    void press(const char* caption)
    {
        clickNow(button(caption));
        bed.frames(1);
    }

    // One entry for each window answered through answerBox or answerDialog, oldest first.
    std::vector<std::string> seen;
};

TEST_F(EntityEditorTest, NewOffersTheKindOneClassesInClassOrderAndMakesTheChosenOne)
{
    std::vector<std::string> offered;
    // Capturing by reference is fine here, since newEntity returns only after the selector is
    // closed and the list is still in scope.
    onModal([&](WWindow* top) {
        auto* selector = dynamic_cast<kyv::WTypeSelector*>(top);
        ASSERT_NE(selector, nullptr);
        for (WListItem* item : selector->list()->getItems())
            offered.push_back(narrow(item->text()));
        const auto& items = selector->list()->getItems();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i]->text() == WideString("Actor"))
                selector->list()->selectIndex(static_cast<int32_t>(i), false);
        selector->requestClose(kExitOk);
    });
    // A document path with a folder and a name shows what New keeps: the folder stays and the name
    // is dropped, leaving "entities/units/.ent".
    editor->setDocumentPath(WideString("entities/units/old.ent"));
    editor->newEntity();
    std::vector<std::string> expected;
    auto& registry = kyv::EntityClassRegistry::global();
    // The lowest bit of the kind decides: kinds 1 and 3 would be offered, 0 and 2 not. Ids without
    // a class are passed over.
    for (int32_t id = 0; id < registry.size(); ++id)
        if (registry.classAt(id) && (registry.classAt(id)->kind() & 1) != 0)
            expected.push_back(narrow(registry.classAt(id)->name()));
    EXPECT_EQ(offered, expected);
    // The expected list follows the same rule as the check above, so these two counts pin the
    // outcome by name as well.
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "Actor"), 1);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "Entity"), 0) << "kind 0 is not offered";
    ASSERT_NE(editor->entity(), nullptr);
    EXPECT_EQ(editor->entity()->className(), WideString("Actor"));
    EXPECT_EQ(editor->documentPath(), WideString("entities/units/.ent"));
    EXPECT_GT(editor->bar()->rowCount(), 0);
}

TEST_F(EntityEditorTest, AnEntSavedOpenedAndSavedAgainIsByteIdentical)
{
    editor->createEntity(WideString("Actor"));
    // The document path names no existing file yet, so the save asks for one and this answer has
    // to be waiting.
    answerDialog("entities/first.ent");
    ASSERT_TRUE(editor->saveEntity(false)) << "a path that does not exist asks first";
    EXPECT_EQ(seen, (std::vector<std::string>{"dialog: .ent"}));
    ASSERT_FALSE(bytes("entities/first.ent").empty());
    // An entity read from a file saves as it reads, again and again.
    std::string previous;
    // The first pass opens first and saves it as second; the next opens second and saves it as
    // third. Only third is compared, with second, because first was written from a newly made
    // entity and not from one read from a file.
    for (const char* name : {"second", "third"}) {
        openRow(previous.empty() ? "first" : "second");
        ASSERT_NE(editor->entity(), nullptr);
        EXPECT_FALSE(editor->undoStack().isModified());
        const std::string path = std::string("entities/") + name + ".ent";
        // An empty file at the target makes the path exist, so the save writes there without
        // asking.
        writeFile(path, "");
        editor->setDocumentPath(WideString(path.c_str()));
        ASSERT_TRUE(editor->saveEntity(false));
        if (!previous.empty()) {
            EXPECT_EQ(bytes(path), previous);
        }
        previous = bytes(path);
    }
    EXPECT_EQ(editor->documentPath(), WideString("entities/third.ent"));
}

TEST_F(EntityEditorTest, TheErrorBoxesOfNullEntitiesAndBadFiles)
{
    // No entity has been made yet, so the save fails with its box.
    answerBox(kOkButton);
    EXPECT_FALSE(editor->saveEntity(false));
    writeFile("entities/bad.ent", "not an entity record");
    // A known path set beforehand shows that a failed read leaves the document path alone.
    editor->setDocumentPath(WideString("entities/kept.ent"));
    answerBox(kOkButton);
    openRow("bad");
    EXPECT_EQ(editor->entity(), nullptr);
    EXPECT_EQ(editor->documentPath(), WideString("entities/kept.ent"));
    answerBox(kOkButton);
    openRow("missing-after-listing-" /* no row: nothing happens */);
    // The third answer finds no window. A box at that step would have added a third entry.
    EXPECT_EQ(seen, (std::vector<std::string>{"box: Trying to save null entity", "box: Failed entity read!"}));
}

TEST_F(EntityEditorTest, GenderRebuildsTheBarWithOpenGroupsKeptAndItsUndoOnlyRestoresTheRow)
{
    editor->createEntity(WideString("Actor"));
    // Takes only the first named group (rows of kind 1 are the groups), so the check below can
    // tell open groups from closed ones.
    std::vector<WideString> groups;
    for (const ToolBarParam& r : editor->bar()->rows())
        if (r.kind == 1 && groups.empty() && !r.name.isEmpty())
            groups.push_back(r.name);
    ASSERT_FALSE(groups.empty());
    editor->bar()->expandGroups(groups);
    const int32_t gender = row("Gender");
    ASSERT_GE(gender, 0);
    const WideString before = editor->bar()->rows()[static_cast<size_t>(gender)].choice;
    // The rebuild count tells a rebuilt bar from one whose row was merely updated.
    const uint32_t builds = editor->bar()->rebuildCount();
    change(gender, [](ToolBarParam& p) { p.choice = WideString("female"); });
    EXPECT_GT(editor->bar()->rebuildCount(), builds);
    std::vector<WideString> open;
    editor->bar()->getExpandedGroups(open);
    EXPECT_EQ(open, groups) << "open groups stay open";
    // The row is looked up by name again, as a rebuild may have moved it.
    EXPECT_EQ(editor->bar()->rows()[static_cast<size_t>(row("Gender"))].choice, WideString("female"));
    EXPECT_EQ(narrow(editor->undoStack().undoDescription()), "Gender Change");
    const uint32_t afterChange = editor->bar()->rebuildCount();
    editor->undoStack().undo();
    EXPECT_EQ(editor->bar()->rebuildCount(), afterChange) << "undo restores the row only";
    // Read from the entity itself, so the undo is checked where the value is kept and not only in
    // the bar. The index fits because the values come in the order of the bar's rows.
    std::vector<ToolBarParam> values;
    editor->entity()->getPropertyValues(values, false);
    EXPECT_EQ(values[static_cast<size_t>(gender)].choice, before);
}

TEST_F(EntityEditorTest, BlockUndoTakesBackARunOfChangesOfOneName)
{
    editor->createEntity(WideString("Actor"));
    int32_t a = -1;
    int32_t b = -1;
    // Picks the first two rows of kind 4. With such rows at 2, 5 and 7, the first pass sets a to
    // 2, the second sets b to 5, and at 7 b is merely assigned to itself.
    const auto& rows = editor->bar()->rows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].kind == 4)
            (a < 0 ? a : b) = b < 0 && a >= 0 ? static_cast<int32_t>(i) : (a < 0 ? static_cast<int32_t>(i) : b);
    // b is set only after a, so this check covers both.
    ASSERT_GE(b, 0);
    // The other row changes first, so the history holds b at position 0 and the three changes of a
    // at 1 to 3. The first block undo takes back 3, 2 and 1 and stops where the name differs.
    change(b, [](ToolBarParam& p) { p.setInt(p.intValue() + 1); });
    for (int32_t k = 0; k < 3; ++k)
        change(a, [](ToolBarParam& p) { p.setInt(p.intValue() + 1); });
    editor->undoStack().undoGroup();
    EXPECT_EQ(editor->undoStack().currentPosition(), 0) << "the three changes of one row go, the other stays";
    editor->undoStack().undoGroup();
    // Position -1 means that every change is undone.
    EXPECT_EQ(editor->undoStack().currentPosition(), -1);
}

TEST_F(EntityEditorTest, AnotherEntityStartsANewHistoryAndAChangeOfAGoneEntityDoesNothing)
{
    editor->createEntity(WideString("Actor"));
    const int32_t player = row("Player Index") >= 0 ? row("Player Index") : 0;
    // Built by hand with the first entity's handle, because the editor's own history is emptied
    // when the next entity is made.
    auto stale = std::make_unique<kyv::OperationToolBarChange>(player, editor->bar()->rows()[static_cast<size_t>(player)],
                                                               editor->handle(), editor->bar(), editor->preview());
    change(player, [](ToolBarParam& p) { p.setInt(1); });
    EXPECT_EQ(editor->undoStack().count(), 1);
    editor->createEntity(WideString("Actor"));
    EXPECT_EQ(editor->undoStack().count(), 0) << "the old history named the old entity";
    // Purging removes the replaced entity for good, so the handle kept in the operation names
    // nothing any more.
    World::current->entities().purgeDestroyedEntities();
    std::vector<ToolBarParam> nullBefore;
    // The null entity's values are taken before and after as a witness: a change through the dead
    // handle must not end up there.
    World::current->entities().nullEntity().getPropertyValues(nullBefore, false);
    stale->redo();
    stale->undo();
    std::vector<ToolBarParam> nullAfter;
    World::current->entities().nullEntity().getPropertyValues(nullAfter, false);
    ASSERT_EQ(nullAfter.size(), nullBefore.size());
    for (size_t i = 0; i < nullAfter.size(); ++i)
        EXPECT_EQ(nullAfter[i].intValue(), nullBefore[i].intValue()) << narrow(nullAfter[i].name);
}

TEST_F(EntityEditorTest, AFailedSilentSaveKeepsTheEntityAndOpenChrAsksFirst)
{
    // The content is no entity record, but the file is never read, since the save of the current
    // entity fails first.
    writeFile("entities/other.ent", "x");
    editor->createEntity(WideString("Actor"));
    // An unmodified entity would be left without any save, so one change is needed for the test to
    // mean anything.
    change(0, [](ToolBarParam& p) { p.setInt(p.intValue() + 1); });
    const EntityHandle held = editor->handle();
    answerDialog(""); // the silent save's Save As, cancelled
    openRow("other");
    EXPECT_EQ(editor->handle(), held) << "the modified entity stays when it could not be saved";
    EXPECT_TRUE(editor->undoStack().isModified());
    // Opening a character asks openly, unlike the file list, and Cancel has to stop it before the
    // entity is replaced.
    answerBox(kCancelButton);
    editor->openCharacter();
    EXPECT_EQ(editor->handle(), held);
    // The order matters: the list's silent save shows only the file dialog, and the question
    // belongs to openCharacter.
    EXPECT_EQ(seen, (std::vector<std::string>{"dialog: .ent", "box: Save Changes?"}));
}

TEST_F(EntityEditorTest, SaveChrWithoutATemplatePathAsksBesideTheDocument)
{
    editor->createEntity(WideString("Actor"));
    // The file exists beforehand, so the save takes the document path without a dialog and seen
    // holds only what saveCharacter asks.
    writeFile("entities/squad.ent", "");
    editor->setDocumentPath(WideString("entities/squad.ent"));
    ASSERT_TRUE(editor->saveEntity(false));
    // The case under test: saving the document has not given the entity a template path.
    EXPECT_TRUE(editor->entity()->entPath().isEmpty());
    answerDialog("");
    editor->saveCharacter();
    // The proposed name comes from the document, squad.ent, with the type changed to chr.
    EXPECT_EQ(seen, (std::vector<std::string>{"dialog: squad.chr"}));
    EXPECT_FALSE(fs::exists(folder_ / ".chr")) << "nothing is written into the current folder";
}

TEST_F(EntityEditorTest, CtrlQClosesThroughTheCloserOnlyWhenAllowed)
{
    editor->createEntity(WideString("Actor"));
    // Without a change there would be nothing to ask about on closing.
    change(0, [](ToolBarParam& p) { p.setInt(p.intValue() + 1); });
    answerBox(kCancelButton);
    editor->requestClose(kExitCancel);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(editor->handle().isValid());
    // No gives up the changes and lets the closing go on, where Cancel stopped it.
    answerBox(kNoButton);
    editor->requestClose(kExitCancel);
    EXPECT_EQ(seen, (std::vector<std::string>{"box: Save Changes?", "box: Save Changes?"}));
    // The fixture's closer only counts, so the editor object is still there afterwards and its
    // handle can be read.
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(editor->handle().isValid()) << "the entity goes with the editor";
}

TEST_F(EntityEditorTest, CharacterCommandsOpenTheScreenInTheirModesAndOnlyOkCountsAsAChange)
{
    editor->createEntity(WideString("Actor"));
    // Two sets of flags are the same when all eight fields agree.
    const auto sameFlags = [](const kyv::character::Flags& a, const kyv::character::Flags& b) {
        return a.creation == b.creation && a.followSelection == b.followSelection && a.unchecked == b.unchecked &&
            a.anyRace == b.anyRace && a.newCharacter == b.newCharacter && a.levelUpButton == b.levelUpButton &&
            a.multiplayer == b.multiplayer && a.readOnly == b.readOnly;
    };
    // Buttons that open the screen directly have a null entry; the others go through the Edit
    // menu. Make and the menu's first entry share one mode.
    const struct {
        const char* button;
        const char* entry; // null: the button itself
        uint8_t mode;
    } commands[] = {
        {"Make", nullptr, WEntityEditor::modeMake},
        {"Level", nullptr, WEntityEditor::modeLevel},
        {"Edit", "Edit Character Stat/Trait ...", WEntityEditor::modeMake},
        {"Edit", "Edit Character Skill/Perk ...", WEntityEditor::modeEditSkills},
        {"Edit", "Cheat Character Stat/Trait ...", WEntityEditor::modeCheatStats},
        {"Edit", "Cheat Character Skill/Perk ...", WEntityEditor::modeCheatSkills},
    };
    for (const auto& command : commands) {
        bool shown = false;
        onModal([&](WWindow* top) {
            auto* screen = dynamic_cast<kyv::WCharacter*>(top);
            ASSERT_NE(screen, nullptr);
            shown = true;
            // The expected flags are built from the mode itself, so the test checks which mode
            // each command passes, not what the mode turns on.
            EXPECT_TRUE(sameFlags(screen->flags(), kyv::character::Flags(command.mode)))
                << command.button << " " << (command.entry ? command.entry : "") << ": mode " << int(command.mode);
            screen->requestClose(kExitCancel);
        });
        // Taken for each command, so a rebuild after Cancel is caught for the command that caused
        // it.
        const uint32_t builds = editor->bar()->rebuildCount();
        if (command.entry)
            chooseFromMenu(command.button, command.entry);
        else
            press(command.button);
        // The checks inside the action run only if a screen came up; without this, a command that
        // opens nothing would pass.
        EXPECT_TRUE(shown) << command.button;
        EXPECT_FALSE(editor->undoStack().isModified()) << "Cancel keeps everything";
        EXPECT_EQ(editor->bar()->rebuildCount(), builds);
    }
    // Puts one entry into the history, so that its removal by Ok can be seen below.
    change(0, [](ToolBarParam& p) { p.setInt(p.intValue() + 1); });
    onModal([](WWindow* top) { top->requestClose(kExitOk); });
    // Read after the change above, so only a rebuild caused by the screen counts.
    const uint32_t builds = editor->bar()->rebuildCount();
    press("Make");
    EXPECT_TRUE(editor->undoStack().isModified()) << "the screen's changes cannot be undone: modified";
    EXPECT_EQ(editor->undoStack().count(), 0) << "and the history before them is gone";
    EXPECT_GT(editor->bar()->rebuildCount(), builds) << "the bar shows what the screen changed";
}

TEST_F(EntityEditorTest, TheViewMenuTurnsTheSpritePreviewOffAndRReloadsIt)
{
    // The flag is global and not part of the editor, so the test first makes sure of the state it
    // starts from.
    ASSERT_TRUE(kyv::spritePreviewOn);
    chooseFromMenu("View", "Sprite");
    EXPECT_FALSE(kyv::spritePreviewOn);
    // Made while the flag is off, since the sprite would otherwise be loaded with the entity.
    editor->createEntity(WideString("Actor"));
    EXPECT_EQ(editor->preview()->sprite(), nullptr) << "no sprite is loaded while the preview is off";
    editor->onKeyPress(0, 'r', 0);
    ASSERT_NE(editor->preview()->sprite(), nullptr) << "r loads it all the same";
    EXPECT_EQ(editor->preview()->sprite()->getName(), editor->entity()->spriteName());
    // Chosen a second time, the entry turns the preview on again, which also leaves the global
    // flag as later tests expect it.
    chooseFromMenu("View", "Sprite");
    EXPECT_TRUE(kyv::spritePreviewOn);
}

TEST_F(EntityEditorTest, UpAndDownOpenTheNeighbouringFileAndStopAtTheEnds)
{
    editor->createEntity(WideString("Actor"));
    // The same entity is saved under two names, and each file exists beforehand so that no dialog
    // comes up.
    for (const char* name : {"a", "b"}) {
        const std::string path = std::string("entities/") + name + ".ent";
        writeFile(path, "");
        editor->setDocumentPath(WideString(path.c_str()));
        ASSERT_TRUE(editor->saveEntity(false));
    }
    constexpr uint8_t kUp = 26;
    constexpr uint8_t kDown = 27;
    openRow("a");
    ASSERT_EQ(editor->documentPath(), WideString("entities/a.ent"));
    // Each direction is pressed twice: the first press moves to the other file, the second finds
    // no neighbour and must leave the document open.
    const struct {
        uint8_t key;
        const char* document;
    } steps[] = {{kDown, "entities/b.ent"}, {kDown, "entities/b.ent"}, {kUp, "entities/a.ent"}, {kUp, "entities/a.ent"}};
    for (const auto& step : steps) {
        editor->onKeyPress(step.key, 0, 0);
        EXPECT_EQ(narrow(editor->documentPath()), step.document);
        // Stopping at an end must not drop the entity either.
        EXPECT_NE(editor->entity(), nullptr);
    }
}

TEST_F(EntityEditorTest, AnInventoryChangeIsUndoneAndRedoneWithTheBarShowingWhatTheEntityHolds)
{
    std::string clip;
    std::string error;
    // This call only fills the string with the text of an Ammo entity; the next line puts it on
    // disk, where the inventory entry can find it.
    ASSERT_TRUE(kyv::EntityTemplate::writeFile("Ammo", "entities/clip.ent", clip, error)) << error;
    writeFile("entities/clip.ent", clip);
    editor->createEntity(WideString("Actor"));
    const int32_t items = row("Items");
    ASSERT_GE(items, 0);
    // Reads the entity's values afresh at each call, so every check sees the state after the
    // latest step.
    const auto held = [&] {
        std::vector<ToolBarParam> values;
        editor->entity()->getPropertyValues(values, false);
        return values[static_cast<size_t>(items)].items;
    };
    // The control is looked up once and read after every step, so it has to survive the change,
    // the undo and the redo; a rebuild of the bar in between would leave this pointer behind.
    auto* list = dynamic_cast<kyv::WInventoryWindow*>(editor->bar()->rowControl(items));
    ASSERT_NE(list, nullptr);
    const auto shown = [&] { return list->entries(); };
    const size_t before = held().size();
    // Adds one entry with the clip's path as its label and 3 as its first number; both are read
    // back from the entity below.
    change(items, [](ToolBarParam& p) { p.items.push_back(kyv::ParamChoice{WideString("entities/clip.ent"), 3, 0}); });
    ASSERT_EQ(held().size(), before + 1);
    EXPECT_EQ(held().back().first, 3);
    EXPECT_EQ(shown().size(), before + 1);
    editor->undoStack().undo();
    EXPECT_EQ(held().size(), before) << "undo takes the clip out again";
    // The control is checked apart from the entity, since an undo could restore one and leave the
    // other showing the old list.
    EXPECT_EQ(shown().size(), before);
    editor->undoStack().redo();
    ASSERT_EQ(held().size(), before + 1);
    // Redo has to bring back the same entry, not merely the same number of entries.
    EXPECT_EQ(held().back().label, WideString("entities/clip.ent"));
    EXPECT_EQ(shown().size(), before + 1);
}

} // namespace
