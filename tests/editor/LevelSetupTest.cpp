// The world editor's level setup: the level panel and its undo steps, the
// resize-level dialog, the speech editor with its speech files, and the team,
// player and controller dialogs, driven through their handlers with nested
// dialogs answered in place of a user.
#include <array>
#include <filesystem>

#include "editor/WEditorLevelWindow.h"
#include "editor/WEditorResizeWorldWindow.h"
#include "editor/WMinimapSetup.h"
#include "editor/WPlayerSetup.h"
#include "editor/WSpeechSetup.h"
#include "editor/WTeamSetup.h"
#include "editor/toolbar/ToolBarParamChangedEvent.h"
#include "editor/toolbar/WToolBar.h"
#include "halcyx/event/InputEvents.h"
#include "halcyx/gui/WCheckBox.h"
#include "halcyx/gui/WIntBox.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WPullDownList.h"
#include "halcyx/gui/WStdItem.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/window/WindowEvent.h"
#include "editor/trigger/WTriggerMenu.h"
#include "tests/editor/EditorFixture.h"

namespace editortest {
namespace {

using kyv::SpeechNode;
using kyv::WEditorLevelWindow;

// Runs the level setup dialogs by calling their handlers directly and then checks the world, the
// map, the controls and the undo history. Most edits go through a widget or a handler, then a few
// played frames to deliver the events, and only then a check. Dialogs opened by other dialogs are
// answered by a runner or by a scripted modal answer that has to be in place before the opening
// handler runs. The tests share the current World and the editor's undo stack, so many of them
// reset or seed the stack first to make a later change in it visible.
class LevelSetupTest : public EditorFixture {
protected:
    // Runners installed by the tests capture their locals or the fixture by reference, so none may
    // stay installed after the test ends.
    ~LevelSetupTest() override { kyv::setTriggerDialogRunner(nullptr); }

    WEditorLevelWindow& panel() { return *editor->levelPanel(); }
    static const halcyx::ButtonPressEvent& press()
    {
        // One shared event with no source serves all the button handlers called here. Handlers
        // that need to know their widget get a WindowEvent naming it instead.
        static const halcyx::ButtonPressEvent event(nullptr, Point{});
        return event;
    }
    // Types into a box and commits it; its change handler runs.
    void typeInto(halcyx::WEditBox& box, const char* text)
    {
        box.setText(WideString(text));
        box.commit();
        settle();
    }
    // Lets the fired events reach their handlers.
    void settle() { bed.play(2); }
    static std::array<float, 4> cameraBounds()
    {
        const float* b = map().lighting.cameraBounds;
        // The order is x and z of the first corner, then x and z of the second. A copy is
        // returned, so a value taken earlier does not follow later picks.
        return {b[0], b[1], b[2], b[3]};
    }
    static void setCameraBounds(std::array<float, 4> b) { std::copy(b.begin(), b.end(), map().lighting.cameraBounds); }
    // A speech entry with a name, a kind and one line.
    static SpeechNode entry(const char* name, uint8_t kind, const char* line)
    {
        SpeechNode node;
        node.name = WideString(name);
        node.kind = kind;
        node.lines.fill(WideString("None"));
        // Only slot 2 differs from the defaults, so a test can tell whether a dialog shows the
        // right slot.
        node.lines[2] = WideString(line);
        // The event name is built from the entry's name: "b" gives "b_said".
        node.events[2] = WideString(std::string(name).append("_said").c_str());
        node.defaultEvent = WideString("fallback");
        return node;
    }
    static std::vector<std::string> entryNames()
    {
        std::vector<std::string> out;
        for (const SpeechNode& n : world().speechNodes)
            out.push_back(narrow(n.name));
        return out;
    }
    static std::vector<std::string> rowTexts(const halcyx::WListBox& list)
    {
        std::vector<std::string> out;
        for (halcyx::WListItem* item : list.getItems())
            out.push_back(narrow(item->text()));
        return out;
    }
    // Players 0 .. count-1, each named after its index.
    static void makePlayers(int32_t count)
    {
        // The old players go first, so that index and name agree from 0 on. After a removal the
        // name then still tells which player it was, while the index tells where it stands now.
        world().players.clear();
        for (int32_t i = 0; i < count; ++i) {
            kyv::Player p;
            p.name = WideString(std::to_string(i).c_str());
            world().addPlayer(p);
        }
    }
};

// ---- Level panel

TEST_F(LevelSetupTest, CameraPicksMoveTheArmedCornerOrderTheBoundsAndUndo)
{
    // A map point at ground height (map y 128, world 32) lands on the pick plane where it stands.
    const auto pick = [this](int32_t x, int32_t z) { panel().pickCameraBound(halcyx::Integer3(x * 4, 128, z * 4)); };
    editor->setMode(kyv::WEditorMain::LevelMode);
    settle();
    setCameraBounds({100, 100, 300, 300});
    // Starts from an empty history, so the description checked after the unarmed pick can come
    // only from that pick.
    stack().reset(false);

    pick(50, 200); // no pick armed
    EXPECT_EQ(cameraBounds(), (std::array<float, 4>{100, 100, 300, 300}));
    EXPECT_TRUE(stack().undoDescription().isEmpty());

    // Set Top at an x below x1: the corners swap on x.
    panel().onSetTop(press());
    // The pick puts the second corner at (50, 200) while the first is at (100, 100). As 50 is less
    // than 100 the x values change places, giving 50, 100, 100, 200; the z values are already in
    // order.
    pick(50, 200);
    std::array<float, 4> b = cameraBounds();
    EXPECT_NEAR(b[0], 50, 1.0f);
    EXPECT_NEAR(b[1], 100, 1.0f);
    EXPECT_NEAR(b[2], 100, 1.0f);
    EXPECT_NEAR(b[3], 200, 1.0f);
    EXPECT_FALSE(panel().topPickArmed());
    EXPECT_EQ(narrow(stack().undoDescription()), "Change Camera Bounds");
    // A single undo brings back all four numbers, including the x that was moved by the swap.
    editor->undo();
    EXPECT_EQ(cameraBounds(), (std::array<float, 4>{100, 100, 300, 300}));

    // Bottom, then Top, then a click: only the second corner moves and neither pick stays armed.
    panel().onSetBottom(press());
    panel().onSetTop(press());
    // The Top pick armed last wins over the Bottom pick armed before it. (250, 260) is already
    // beyond the first corner on both axes, so nothing is swapped.
    pick(250, 260);
    b = cameraBounds();
    // The untouched corner is compared exactly. Only the picked one gets a tolerance, since it
    // passes through the pick plane.
    EXPECT_EQ(b[0], 100);
    EXPECT_EQ(b[1], 100);
    EXPECT_NEAR(b[2], 250, 1.0f);
    EXPECT_NEAR(b[3], 260, 1.0f);
    EXPECT_FALSE(panel().topPickArmed() || panel().bottomPickArmed());

    // Leaving the mode disarms a pick.
    panel().onSetBottom(press());
    editor->setMode(kyv::WEditorMain::TileMode);
    settle();
    EXPECT_FALSE(panel().bottomPickArmed());
}

TEST_F(LevelSetupTest, StartHourIsHeldBetweenMinusOneAndTwentyThreeAndClearsTheHistory)
{
    editor->setMode(kyv::WEditorMain::LevelMode);
    settle();
    const struct {
        const char* typed;
        int32_t stored;
    } cases[] = {{"30", 23}, {"-5", -1}, {"7", 7}};
    for (const auto& c : cases) {
        // Reset in each round, so that the modified mark is earned by this value and not left from
        // the one before.
        stack().reset(false);
        typeInto(*panel().startHourBox(), c.typed);
        EXPECT_EQ(world().startHour, c.stored) << c.typed;
        // The box must show the held value, not the typed one: after "30" both the world and the
        // box read 23.
        EXPECT_EQ(panel().startHourBox()->getValue(), c.stored) << c.typed;
        EXPECT_TRUE(stack().isModified()) << c.typed;
    }
}

TEST_F(LevelSetupTest, GameTypeAndPlayerLimitAreUndoStepsThatMoveTheirControls)
{
    // The names have to be loaded before the editor is rebuilt below. Five names give five
    // entries, and index 3 is the fourth, "Flags".
    loadTables("name_mm_normal = {Normal}\r\nname_mm_skirmish = {Skirmish}\r\nname_mm_assault = {Assault}\r\n"
               "name_mm_ctf = {Flags}\r\nname_mm_scavengerHunt = {Hunt}\r\n",
               "");
    delete editor;
    editor = new kyv::WEditorMain(screen, nullptr); // the pull-down takes the names at construction
    // Type 1 and limit 4 are the values that the undo steps below must return to.
    world().header.gameType = 1;
    world().header.maxPlayers = 4;
    editor->setMode(kyv::WEditorMain::LevelMode);
    settle();
    halcyx::WPullDownList& types = *panel().gameTypeList();
    ASSERT_EQ(types.entries().size(), 5u);
    EXPECT_EQ(narrow(types.entries()[3]), "Flags");

    types.setSelectedIndex(3);
    // The handler is called by hand with the list as its source, after the selection has been
    // changed.
    panel().onGameType(halcyx::WindowEvent(&types));
    EXPECT_EQ(world().header.gameType, 3);
    EXPECT_EQ(narrow(stack().undoDescription()), "Change Game Type");
    editor->undo();
    EXPECT_EQ(world().header.gameType, 1);
    // Undo has to move the list along with the world, otherwise the panel would show a type the
    // mission no longer has.
    EXPECT_EQ(types.getSelectedIndex(), 1);
    editor->redo();
    EXPECT_EQ(types.getSelectedIndex(), 3);

    typeInto(*panel().maxPlayersBox(), "6");
    EXPECT_EQ(world().header.maxPlayers, 6);
    typeInto(*panel().maxPlayersBox(), "6"); // the same value is a step of its own
    editor->undo();
    editor->undo();
    EXPECT_EQ(world().header.maxPlayers, 4);
    EXPECT_EQ(panel().maxPlayersBox()->getValue(), 4);
    // This check proves that the second "6" was a step. Had it been dropped, the second undo would
    // have taken back the game type, the limit would still read 4, and the next redo would be
    // "Change Game Type".
    EXPECT_EQ(narrow(stack().redoDescription()), "Change Max Players");
}

TEST_F(LevelSetupTest, MissionFlagsAreStoredAndMarkTheMissionModified)
{
    editor->setMode(kyv::WEditorMain::LevelMode);
    settle();
    // Pairs a check box with the World member it should set, so that a box wired to the wrong flag
    // fails in its own round.
    struct Flag {
        halcyx::WCheckBox* box;
        uint8_t World::*field;
    };
    for (const Flag& f : {Flag{panel().nukeTriggersBox(), &World::missionFlagB}, Flag{panel().bunkerBox(), &World::missionFlagC},
                          Flag{panel().vehiclesBox(), &World::missionFlagD}}) {
        stack().reset(false);
        f.box->setChecked(true, true);
        settle();
        EXPECT_EQ(world().*f.field, 1) << narrow(f.box->text());
        // The mission stores the flag: a quit must not drop it unasked.
        EXPECT_TRUE(stack().isModified()) << narrow(f.box->text());
    }
    // Showing the panel over flags it already shows changes nothing.
    stack().reset(false);
    // Leaving the mode and coming back makes the panel load its boxes from a world whose flags are
    // all 1 by now. That loading must not count as an edit.
    editor->setMode(kyv::WEditorMain::TileMode);
    settle();
    editor->setMode(kyv::WEditorMain::LevelMode);
    settle();
    EXPECT_FALSE(stack().isModified());
}

TEST_F(LevelSetupTest, ShowingThePanelOverADifferingForceStartHourRunsItsHandlerOnce)
{
    editor->setMode(kyv::WEditorMain::TileMode);
    settle();
    ASSERT_FALSE(panel().forceStartHourBox()->isChecked());
    // Written straight into the world while the panel is hidden, so the unchecked box and the
    // stored value disagree when the panel is shown.
    world().forceStartHour = 1;
    world().startHour = 20;
    world().editorFlag = 1;
    // Zero, so that a clock set to the forced hour of 20 shows as a larger value.
    world().gameTimeMs = 0;
    // The step is filler: with something to undo in the history, the empty description below
    // proves that the handler cleared it.
    stack().execute(std::make_unique<kyv::OperationChangeMaxPlayers>(2, 3, nullptr));
    editor->setMode(kyv::WEditorMain::LevelMode);
    settle();
    EXPECT_TRUE(panel().forceStartHourBox()->isChecked());
    EXPECT_GT(world().gameTimeMs, 0); // the clock restarted at the forced hour
    EXPECT_TRUE(stack().undoDescription().isEmpty());
    EXPECT_TRUE(stack().isModified());
}

TEST_F(LevelSetupTest, CancellingTheSpeechFileDialogKeepsTheFileAndTheHistory)
{
    world().header.speechFile = WideString("missions/demo.txt");
    // The mode is entered after the file name is set, so that the panel's line shows the name
    // before the dialog is cancelled.
    editor->setMode(kyv::WEditorMain::LevelMode);
    settle();
    // A step that must survive. A handler that treated the cancel as a choice would clear the
    // history and lose it.
    stack().execute(std::make_unique<kyv::OperationChangeMaxPlayers>(2, 3, nullptr));
    // An empty answer stands for cancelling the file dialog.
    typeIntoFileDialog("");
    // The handler does not return until its dialog is answered, so it is started from the input
    // script and runs while the frames below are played.
    bed.input().then([this] { panel().onSpeechFile(press()); });
    bed.play(3);
    EXPECT_EQ(boxes, std::vector<std::string>{"dialog: Select speech file"});
    EXPECT_EQ(narrow(world().header.speechFile), "missions/demo.txt");
    EXPECT_EQ(narrow(panel().speechFileLine()->text()), "missions/demo.txt");
    EXPECT_EQ(narrow(stack().undoDescription()), "Change Max Players");
}

TEST_F(LevelSetupTest, TheSetupButtonsOpenTheirDialogsOverTheRootAndClearTheHistory)
{
    editor->setMode(kyv::WEditorMain::LevelMode);
    settle();
    std::vector<std::string> opened;
    // Stands in for running the dialog: it notes the title, the left edge and the width, then
    // closes the dialog and returns the same code, 16, to the handler.
    kyv::setTriggerDialogRunner([&opened](halcyx::WDialog& dialog) {
        opened.push_back(narrow(dialog.titleText()->text()) + " " + std::to_string(dialog.rect().left) + "," +
                         std::to_string(dialog.rect().width()));
        dialog.close(16);
        return 16;
    });
    for (auto handler : {&WEditorLevelWindow::onTeams, &WEditorLevelWindow::onPlayers, &WEditorLevelWindow::onSpeech}) {
        // Each round needs a fresh step, because the handler before it has already emptied the
        // history.
        stack().execute(std::make_unique<kyv::OperationChangeMaxPlayers>(2, 3, nullptr));
        (panel().*handler)(press());
        EXPECT_TRUE(stack().undoDescription().isEmpty());
        EXPECT_TRUE(stack().isModified());
    }
    // The minimap page editor runs in a modal loop of its own.
    stack().execute(std::make_unique<kyv::OperationChangeMaxPlayers>(2, 3, nullptr));
    onNextModal([this](WWindow* top) {
        // The cast tells which window came up, so another window in its place is recorded as
        // "other" and fails the comparison below.
        boxes.push_back(dynamic_cast<kyv::WMinimapSetup*>(top) ? "minimap" : "other");
        top->requestClose(halcyx::kExitOk);
    });
    bed.input().then([this] { panel().onMinimap(press()); });
    bed.play(3);
    EXPECT_EQ(boxes, std::vector<std::string>{"minimap"});
    EXPECT_TRUE(stack().undoDescription().isEmpty());
    // Three and not four: the minimap editor did not go through the runner.
    ASSERT_EQ(opened.size(), 3u);
    // The numbers are the left edge and the width, so this dialog starts at 100 and is 500 wide.
    EXPECT_EQ(opened[0], "Team Setup 100,500");
    EXPECT_EQ(opened[1], "Player Setup 100,400");
    // Only the title and the space after it, 14 characters, are compared; the position and width
    // of this dialog are left open.
    EXPECT_EQ(opened[2].substr(0, 14), "Speech Editor ");
}

// ---- Resize-level dialog

class ResizeTest : public LevelSetupTest {
protected:
    kyv::WEditorResizeWorldWindow* open()
    {
        // The fixture keeps no pointer to the dialog. A test that opens a second one has the
        // window manager delete the closed one first.
        return new kyv::WEditorResizeWorldWindow(screen, Rect{0, 0, 300, 110}, &stack());
    }
};

TEST_F(ResizeTest, TheBoxesShowWholeRegionsAndOkKeepsAMapOfWholeRegions)
{
    // A region is 256 units wide, so 2560 by 1280 shows as 10 by 5 in the boxes.
    editor->resetDocument(halcyx::IntegerBox{{0, 0, 0}, {2560, 256, 1280}});
    const int32_t placed = place(addTile("floor"), halcyx::Integer3(600, 127, 600));
    stack().reset(false);
    auto* dialog = open();
    EXPECT_EQ(dialog->widthBox()->getValue(), 10);
    EXPECT_EQ(dialog->heightBox()->getValue(), 5);
    dialog->onOk(press());
    EXPECT_EQ(map().bounds().maximum, halcyx::Integer3(2560, 256, 1280));
    EXPECT_EQ(tiles().size(), 1u);
    // The same id shows that the tile itself was kept, not replaced by an equal one.
    EXPECT_EQ(tiles().front().id, placed);
    // Not an undo step, but the mission holds the new size.
    EXPECT_TRUE(stack().isModified());
    EXPECT_TRUE(stack().undoDescription().isEmpty());
}

TEST_F(ResizeTest, OkStartsTheMapAtZeroKeepingWhatTheNewRangeCovers)
{
    editor->resetDocument(halcyx::IntegerBox{{512, 0, 0}, {1536, 256, 1024}});
    place(addTile("near"), halcyx::Integer3(600, 127, 100)); // region 2: still covered
    place(addTile("far"), halcyx::Integer3(1400, 127, 100)); // region 5: beyond the new width
    auto* dialog = open();
    // The width is counted from the map's minimum: (1536 - 512) / 256 = 4 regions.
    EXPECT_EQ(dialog->widthBox()->getValue(), 4);
    dialog->onOk(press());
    EXPECT_EQ(map().bounds().minimum, halcyx::Integer3(0, 0, 0));
    // The four regions are now laid from zero, so x runs from 0 to 1024. 600 lies within that and
    // 1400 does not.
    EXPECT_EQ(map().bounds().maximum, halcyx::Integer3(1024, 256, 1024));
    ASSERT_EQ(tiles().size(), 1u);
    // The tile keeps its coordinates. It is not moved by the 512 units that the minimum moved.
    EXPECT_EQ(tiles().front().at, halcyx::Integer3(600, 127, 100));
}

TEST_F(ResizeTest, CancelAndAZeroWidthLeaveTheMap)
{
    editor->resetDocument(halcyx::IntegerBox{{0, 0, 0}, {1024, 256, 1024}});
    stack().reset(false);
    auto* dialog = open();
    dialog->closeCancel(halcyx::WindowEvent(dialog));
    EXPECT_EQ(map().bounds().maximum, halcyx::Integer3(1024, 256, 1024));
    EXPECT_FALSE(stack().isModified());
    // Removes the cancelled dialog before another is opened through the same pointer.
    bed.manager().deleteClosedWindows();

    dialog = open();
    typeInto(*dialog->widthBox(), "0");
    dialog->onOk(press());
    // Ok with a width of 0 must be refused as a whole: the height box still holds a valid value,
    // and that is not applied either.
    EXPECT_EQ(map().bounds().maximum, halcyx::Integer3(1024, 256, 1024));
}

TEST_F(ResizeTest, EditResizeMapRunsTheDialogOverTheEditor)
{
    editor->resetDocument(halcyx::IntegerBox{{0, 0, 0}, {1024, 256, 768}});
    // Set up before the dialog is opened, because resizeMap() holds control until the dialog has
    // been answered.
    onNextModal([this](WWindow* top) {
        auto* dialog = dynamic_cast<kyv::WEditorResizeWorldWindow*>(top);
        boxes.push_back(dialog ? narrow(dialog->titleText()->text()) : "<no dialog>");
        if (dialog) {
            // Only the width is changed: 2 regions make 512, while the height stays at 768, or 3
            // regions.
            dialog->widthBox()->setValue(2);
            dialog->onOk(press());
        }
    });
    bed.input().then([this] { editor->resizeMap(); });
    bed.play(3);
    EXPECT_EQ(boxes, std::vector<std::string>{"Resize Level"});
    EXPECT_EQ(map().bounds().maximum, halcyx::Integer3(512, 256, 768));
}

// ---- Speech editor

class SpeechSetupTest : public LevelSetupTest {
protected:
    SpeechSetupTest()
    {
        std::filesystem::create_directories(folder_ / "editor/triggers");
        // The two keys become choices in each line list after "None", so index 1 is "greet" and
        // index 2 is "warn".
        world().speechText.insert(WideString("greet"), WideString("Hello"));
        world().speechText.insert(WideString("warn"), WideString("Careful"));
    }
    // The dialog is deleted here, while the base fixture and the screen it was built on still
    // exist. With no dialog opened the pointer is null and nothing happens.
    ~SpeechSetupTest() override { delete dialog; }
    kyv::WSpeechSetup& open()
    {
        dialog = new kyv::WSpeechSetup(screen);
        return *dialog;
    }
    // The captions of the dialog's visible direct children that are buttons, and whether the list shows.
    std::vector<std::string> visibleButtons()
    {
        std::vector<std::string> out;
        // Follows the order of the sibling chain, so the expected captions have to be listed in
        // that order too.
        for (WWindow* c = dialog->firstChild(); c; c = c->nextSibling())
            if (dynamic_cast<halcyx::WButton*>(c) && c->isVisible())
                out.push_back(narrow(c->text()));
        return out;
    }
    kyv::WSpeechSetup* dialog = nullptr;
};

TEST_F(SpeechSetupTest, AnEmptyListShowsOnlyTheListControlsAndAddMakesANewNode)
{
    open();
    // "Remove" is absent because there is no entry to remove; it appears once an entry is current.
    EXPECT_EQ(visibleButtons(), (std::vector<std::string>{"Add", "Save", "Load", "Ok"}));
    EXPECT_FALSE(dialog->nameBox()->isVisible());
    EXPECT_FALSE(dialog->lineKeyList(0)->isVisible());
    EXPECT_EQ(dialog->currentEntry(), nullptr);

    dialog->onAdd(press());
    // With no entry selected before, the new node becomes the current one. The next test shows
    // that an existing selection is kept instead.
    ASSERT_NE(dialog->currentEntry(), nullptr);
    EXPECT_EQ(narrow(dialog->nameBox()->text()), "New Node");
    EXPECT_TRUE(dialog->floatingBox()->isChecked());
    EXPECT_FALSE(dialog->windowedBox()->isChecked());
    for (int32_t i = 0; i < SpeechNode::LineCount; ++i)
        EXPECT_EQ(narrow(dialog->lineKeyList(i)->getSelectedText()), "None") << i;
    EXPECT_EQ(dialog->lineKeyList(0)->entries().size(), 3u); // "None" and the two keys
    EXPECT_TRUE(dialog->removeButton()->isVisible());
}

TEST_F(SpeechSetupTest, AddKeepsTheSelectionAndRemovingTheLastSelectedRowSelectsTheFirst)
{
    world().speechNodes = {entry("a", 0, "greet"), entry("b", 1, "warn")};
    open();
    dialog->listBox()->itemAt(1)->select();
    settle();
    EXPECT_EQ(narrow(dialog->nameBox()->text()), "b");
    EXPECT_TRUE(dialog->windowedBox()->isChecked());
    EXPECT_EQ(narrow(dialog->lineKeyList(2)->getSelectedText()), "warn");
    EXPECT_EQ(narrow(dialog->lineEventBox(2)->text()), "b_said");

    dialog->onAdd(press());
    EXPECT_EQ(entryNames(), (std::vector<std::string>{"a", "b", "New Node"}));
    // The new node stands at row 2, but row 1 stays selected.
    EXPECT_EQ(dialog->listBox()->getSelectedIndex(), 1);

    dialog->listBox()->itemAt(2)->select();
    settle();
    dialog->onRemove(press());
    EXPECT_EQ(entryNames(), (std::vector<std::string>{"a", "b"}));
    // The selection goes to the first row, not to the neighbour at row 1.
    EXPECT_EQ(dialog->listBox()->getSelectedIndex(), 0);
    EXPECT_EQ(narrow(dialog->nameBox()->text()), "a");
}

TEST_F(SpeechSetupTest, TheEntryControlsEditTheCurrentEntry)
{
    world().speechNodes = {entry("a", 0, "greet")};
    open();
    typeInto(*dialog->nameBox(), "renamed");
    dialog->windowedBox()->setChecked(true, true);
    settle();
    typeInto(*dialog->defaultEventBox(), "done");
    dialog->lineKeyList(4)->setSelectedIndex(2);
    // The event names the list of slot 4 as its source, and the key has to arrive in lines[4] and
    // in no fixed slot.
    dialog->onLineKey(halcyx::WindowEvent(dialog->lineKeyList(4)));
    typeInto(*dialog->lineEventBox(4), "ev4");
    // A reference into the world's vector. It holds because no entry is added or removed after
    // this point.
    const SpeechNode& n = world().speechNodes.front();
    EXPECT_EQ(narrow(n.name), "renamed");
    EXPECT_EQ(rowTexts(*dialog->listBox()), std::vector<std::string>{"renamed"});
    EXPECT_EQ(n.kind, SpeechNode::KindNode);
    EXPECT_EQ(narrow(n.defaultEvent), "done");
    EXPECT_EQ(narrow(n.lines[4]), "warn");
    EXPECT_EQ(narrow(n.events[4]), "ev4");
}

TEST_F(SpeechSetupTest, ASavedFileLoadsIntoAnotherMissionWithTheSameEntriesInOrder)
{
    world().speechNodes = {entry("first", 1, "greet"), entry("second", 0, "warn"), entry("third", 0, "None")};
    // The result is an error text, so an empty string means the file was written.
    EXPECT_TRUE(kyv::WSpeechSetup::saveTo(WideString("editor/triggers/talk.spe")).isEmpty());
    // A copy, taken before the world that owns the list is replaced.
    const std::vector<SpeechNode> saved = world().speechNodes;

    // A new world has none of the saved entries, so what is compared below can have come only from
    // the file.
    World::current = std::make_unique<World>();
    World::current->reset();
    EXPECT_TRUE(kyv::WSpeechSetup::loadFrom(WideString("editor/triggers/talk.spe")).isEmpty());
    ASSERT_EQ(world().speechNodes.size(), saved.size());
    for (size_t i = 0; i < saved.size(); ++i) {
        const SpeechNode& a = saved[i];
        const SpeechNode& b = world().speechNodes[i];
        EXPECT_TRUE(a.name == b.name && a.kind == b.kind && a.lines == b.lines && a.events == b.events &&
                    a.defaultEvent == b.defaultEvent)
            << i;
    }
}

TEST_F(SpeechSetupTest, TheOldTagIsReadAndABadFileKeepsTheMissionsList)
{
    world().speechNodes = {entry("old", 0, "greet")};
    std::string bytes = maptest::bytesOf([](halcyx::BOStream& out) { world().writeSpeechLists(out); });
    // find gives the first occurrence of the tag, and only that one is altered below.
    const size_t tag = bytes.find("speechList");
    ASSERT_NE(tag, std::string::npos);
    std::string oldTag = bytes;
    oldTag[tag + 3] = 'a'; // "<speachList>"
    halcyx::test::writeBytes(folder_ / "editor/triggers/old.spe", oldTag);
    // Only the last six bytes are missing. The start of the file is intact, so the loader can get
    // far before it fails, and it must still leave the mission's list as it was.
    halcyx::test::writeBytes(folder_ / "editor/triggers/cut.spe", bytes.substr(0, bytes.size() - 6));

    world().speechNodes = {entry("mine", 1, "warn"), entry("also", 0, "None")};
    open();
    // A file cut short: the mission's own list stays and the error shows.
    typeIntoFileDialog("editor/triggers/cut.spe");
    // The answer to the error box is queued before the load starts, since the box appears inside
    // the same handler call as the file dialog.
    answerBox("Ok");
    bed.input().then([this] { dialog->onLoad(press()); });
    bed.play(3);
    EXPECT_EQ(boxes, (std::vector<std::string>{"dialog: Open", "Error"}));
    EXPECT_TRUE(reported("Could Not Read File!"));
    EXPECT_EQ(entryNames(), (std::vector<std::string>{"mine", "also"}));
    // The rows are checked as well as the world, so a dialog that refreshed itself from a
    // half-read list would fail.
    EXPECT_EQ(rowTexts(*dialog->listBox()), (std::vector<std::string>{"mine", "also"}));

    EXPECT_TRUE(kyv::WSpeechSetup::loadFrom(WideString("editor/triggers/old.spe")).isEmpty());
    EXPECT_EQ(entryNames(), std::vector<std::string>{"old"});
    // A file that cannot be opened gives a different text from one that opens but cannot be read.
    EXPECT_EQ(narrow(kyv::WSpeechSetup::loadFrom(WideString("editor/triggers/none.spe"))), "Could Not Open File!");
}

// ---- Team setup

class TeamSetupTest : public LevelSetupTest {
protected:
    TeamSetupTest() { dialog = new kyv::WTeamSetup(screen, Rect{100, 100, 200, 200}); }
    ~TeamSetupTest() override { delete dialog; }
    // Reads one direction only: (2, 6) and (6, 2) are separate entries and may differ.
    static int32_t feeling(int32_t a, int32_t b) { return world().initialAlignment.at(a, b); }
    void click(kyv::WAlignmentControl& cell, uint8_t button)
    {
        cell.onMousePress(Point{2, 2}, button, 0);
        settle();
    }
    kyv::WTeamSetup* dialog = nullptr;
};

TEST_F(TeamSetupTest, CellClicksStepWithinTheLimitsAndTheDiagonalIgnoresThem)
{
    // The size is the dialog's own: the rectangle given in the constructor ends at 200, 200, far
    // short of 500 by 400.
    EXPECT_EQ(dialog->width(), 500);
    EXPECT_EQ(dialog->height(), 400);
    // Left lowers the feeling by one, right raises it by one and middle sets it to 0. At -10 and
    // 10 a step further out changes nothing.
    const struct {
        int32_t from;
        uint8_t button;
        int32_t to;
    } cases[] = {{-10, halcyx::kMouseLeft, -10}, {10, halcyx::kMouseRight, 10}, {7, halcyx::kMouseMiddle, 0},
                 {3, halcyx::kMouseLeft, 2},     {3, halcyx::kMouseRight, 4}};
    kyv::WAlignmentControl& cell = *dialog->cell(2, 6);
    for (const auto& c : cases) {
        world().initialAlignment.at(2, 6) = static_cast<int8_t>(c.from);
        // The start value is written past the cell, straight into the world, so the cell has to
        // read it again before it is clicked.
        cell.refresh();
        click(cell, c.button);
        settle();
        EXPECT_EQ(cell.value(), c.to) << c.from << " button " << int(c.button);
        EXPECT_EQ(feeling(2, 6), c.to) << c.from << " button " << int(c.button);
        // Without the mutual box the opposite entry must keep its 0.
        EXPECT_EQ(feeling(6, 2), 0);
    }
    kyv::WAlignmentControl& diagonal = *dialog->cell(4, 4);
    // Read instead of assumed, so the test holds whatever a team's feeling towards itself is set
    // to.
    const int32_t own = feeling(4, 4);
    EXPECT_EQ(diagonal.value(), own);
    click(diagonal, halcyx::kMouseMiddle);
    // The diagonal refuses a value set by code as well as a click.
    diagonal.setValue(own - 3);
    EXPECT_EQ(diagonal.value(), own);
    EXPECT_EQ(feeling(4, 4), own);
}

TEST_F(TeamSetupTest, MutualFeelingMirrorsTheEntryAndItsCell)
{
    dialog->mutualBox()->setChecked(true, true);
    settle();
    click(*dialog->cell(2, 5), halcyx::kMouseRight);
    settle();
    click(*dialog->cell(2, 5), halcyx::kMouseRight);
    settle();
    // Two right clicks raise the feeling from 0 to 1 to 2. The opposite entry must also read 2,
    // which shows that it takes the same value and is not left a step behind.
    EXPECT_EQ(feeling(2, 5), 2);
    EXPECT_EQ(feeling(5, 2), 2);
    EXPECT_EQ(dialog->cell(2, 5)->value(), 2);
    EXPECT_EQ(dialog->cell(5, 2)->value(), 2);
    EXPECT_EQ(world().alignment.at(2, 5), 0); // the live alignment is not touched
}

TEST_F(TeamSetupTest, CellColoursFollowTheFeelingAndDarkenWithoutMultiplayer)
{
    using halcyx::Color32;
    // At full strength the colour is pure red or blue; at 1 or -1 the other two channels are at
    // 114. Zero is green, and an inactive cell darkens it from 255 to 170, two thirds. The
    // diagonal is black.
    const struct {
        int32_t value;
        bool diagonal;
        bool inactive;
        Color32 colour;
    } cases[] = {
        {-10, false, false, Color32::rgb(255, 0, 0)},   {-1, false, false, Color32::rgb(255, 114, 114)},
        {0, false, false, Color32::rgb(0, 255, 0)},     {0, false, true, Color32::rgb(0, 170, 0)},
        {1, false, false, Color32::rgb(114, 114, 255)}, {10, false, false, Color32::rgb(0, 0, 255)},
        {0, true, false, Color32::rgb(0, 0, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kyv::WAlignmentControl::cellColour(c.value, c.diagonal, c.inactive), c.colour)
            << c.value << " " << c.diagonal << c.inactive;

    // Team 3 out of multiplayer: its column and row darken, and still edit the matrix.
    dialog->multiplayerBox(3)->setChecked(false, true);
    settle();
    EXPECT_EQ(world().teams[3].enabled, 0);
    // Teams are counted from 1 here, so the loop includes kTeams itself.
    for (int32_t t = 1; t <= kyv::WTeamSetup::kTeams; ++t) {
        EXPECT_TRUE(dialog->cell(3, t)->isInactive()) << t;
        EXPECT_TRUE(dialog->cell(t, 3)->isInactive()) << t;
    }
    // A cell with neither coordinate equal to 3 must keep its normal colour state.
    EXPECT_FALSE(dialog->cell(1, 2)->isInactive());
    click(*dialog->cell(3, 1), halcyx::kMouseLeft);
    settle();
    EXPECT_EQ(feeling(3, 1), -1);

    typeInto(*dialog->nameBox(2), "Raiders");
    EXPECT_EQ(narrow(world().teams[2].name), "Raiders");
}

// ---- Player and controller setup

class PlayerSetupTest : public LevelSetupTest {
protected:
    ~PlayerSetupTest() override { delete dialog; }
    kyv::WPlayerSetup& open()
    {
        dialog = new kyv::WPlayerSetup(screen, Rect{100, 100, 500, 500});
        return *dialog;
    }
    void selectPlayer(int32_t index)
    {
        // A row's index is also the player's index, so the list can be used to pick a player
        // directly.
        dialog->listBox()->itemAt(index)->select();
        settle();
    }
    kyv::WPlayerSetup* dialog = nullptr;
};

TEST_F(PlayerSetupTest, RemovingPlayerThreeRenumbersTheOwnersAndPlayersZeroAndOneStay)
{
    makePlayers(6);
    std::vector<TestEntity*> owned;
    // One entity for each player, so that every change of owner can be followed.
    for (int32_t p = 0; p < 6; ++p)
        owned.push_back(addEntity("Unit", "u", p));
    open();
    for (int32_t kept : {0, 1}) {
        selectPlayer(kept);
        dialog->onRemove(press());
        // The removal is refused without any change: all six players are still there after each
        // try.
        EXPECT_EQ(world().players.size(), 6u) << kept;
    }
    selectPlayer(3);
    dialog->onRemove(press());
    ASSERT_EQ(world().players.size(), 5u);
    // The entity of the removed player 3 falls to player 0. Those of 4 and 5 follow their owners
    // down to 3 and 4, and the lower ones are untouched.
    const std::vector<int32_t> owners{0, 1, 2, 0, 3, 4};
    for (size_t i = 0; i < owned.size(); ++i)
        EXPECT_EQ(owned[i]->playerIndex(), owners[i]) << i;
    // The former player 4 keeps its name but now stands at index 3, and its stored index has been
    // changed to match.
    EXPECT_EQ(narrow(world().players[3].name), "4");
    EXPECT_EQ(world().players[3].playerIndex, 3);
    EXPECT_EQ(dialog->currentPlayer(), 3);

    // Removing the last player moves the current one back onto the new last.
    selectPlayer(4);
    // Five players are left here, 0 to 4. Without row 4 the current index would point past the
    // end, so it drops to 3.
    dialog->onRemove(press());
    EXPECT_EQ(dialog->currentPlayer(), 3);
}

TEST_F(PlayerSetupTest, AddNamesTheNewPlayerAfterItsIndexAndKeepsTheCurrentOne)
{
    makePlayers(3);
    open();
    selectPlayer(1);
    dialog->onAdd(press());
    ASSERT_EQ(world().players.size(), 4u);
    // The number is the new player's index, which equals the count before the add: 3.
    EXPECT_EQ(narrow(world().players[3].name), "Player 3");
    EXPECT_EQ(dialog->currentPlayer(), 1);
    EXPECT_EQ(rowTexts(*dialog->listBox()).back(), "3. Player 3");
}

TEST_F(PlayerSetupTest, TheTeamIsHeldWithinZeroAndEightAndShowsItsName)
{
    makePlayers(2);
    // Named before the dialog is opened; index 8 is the highest team a player can be given.
    world().teams[8].name = WideString("Last");
    open();
    selectPlayer(1);
    const struct {
        const char* typed;
        int32_t team;
    } cases[] = {{"12", 8}, {"-1", 0}, {"4", 4}};
    for (const auto& c : cases) {
        typeInto(*dialog->teamBox(), c.typed);
        EXPECT_EQ(world().players[1].info.team, c.team) << c.typed;
        // The box shows the held team, so "12" turns into 8 there as well as in the world.
        EXPECT_EQ(dialog->teamBox()->getValue(), c.team) << c.typed;
    }
    typeInto(*dialog->teamBox(), "8");
    EXPECT_EQ(narrow(dialog->teamNameText()->text()), "Last");
    typeInto(*dialog->nameBox(), "Boss");
    // Renaming a player rewrites its row, with the index still in front.
    EXPECT_EQ(rowTexts(*dialog->listBox())[1], "1. Boss");
}

TEST_F(PlayerSetupTest, ComputerCreatesAControllerAndShowsSetupAI)
{
    makePlayers(2);
    open();
    selectPlayer(1);
    EXPECT_FALSE(dialog->setupAIButton()->isVisible());
    // Index 1 is the computer type; the handler is then called with the list as its source.
    dialog->typeList()->setSelectedIndex(1);
    dialog->onType(halcyx::WindowEvent(dialog->typeList()));
    EXPECT_TRUE(world().players[1].isComputer());
    EXPECT_TRUE(world().players[1].controller.isValid());
    EXPECT_TRUE(dialog->setupAIButton()->isVisible());
    // The row reads index, name and type: player 1 is also named "1", hence the two ones.
    EXPECT_EQ(rowTexts(*dialog->listBox())[1], "1. 1 (Computer)");
}

// The row of the bar with the name, or -1.
int32_t rowNamed(const std::vector<kyv::ToolBarParam>& rows, const char* name)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].name == WideString(name))
            return static_cast<int32_t>(i);
    // Callers must check for -1 before they use the result as an index.
    return -1;
}

TEST_F(PlayerSetupTest, TheControllerDialogEditsALiveControllerAndNeverAStaleOne)
{
    makePlayers(2);
    kyv::Entity* controller = world().players[1].setComputer();
    ASSERT_NE(controller, nullptr);
    // The handle is kept because it can still be tested after the entity is gone, unlike the
    // pointer.
    const EntityHandle handle = controller->handle();

    auto* setup = new kyv::WControllerSetup(screen, Rect{0, 0, 300, 400}, handle);
    std::vector<kyv::ToolBarParam> rows = setup->bar()->rows();
    const int32_t row = rowNamed(rows, "Move Target Tag");
    ASSERT_GE(row, 0);
    // An edited copy of the row. The dialog learns of the change only through the event, as it
    // would from the bar.
    kyv::ToolBarParam edited = rows[static_cast<size_t>(row)];
    edited.text = WideString("gate");
    setup->onParamChanged(kyv::ToolBarParamChangedEvent(nullptr, row, edited, 0));
    std::vector<kyv::ToolBarParam> now;
    // Read from the entity itself. The bar's rows are in the same order as the properties, so one
    // index serves both.
    controller->getPropertyValues(now, true);
    EXPECT_EQ(narrow(now[static_cast<size_t>(row)].text), "gate");

    // The controller goes while the dialog is open: an edit reaches no entity (the null entity least of all).
    controller->destroy();
    // After the purge the handle is stale and the controller pointer must not be used again. The
    // dialog is still open on that handle.
    world().entities().purgeDestroyedEntities();
    setup->onParamChanged(kyv::ToolBarParamChangedEvent(nullptr, row, edited, 0));
    delete setup;

    // Opened on a stale handle: nothing to show.
    setup = new kyv::WControllerSetup(screen, Rect{0, 0, 300, 400}, handle);
    EXPECT_TRUE(setup->bar()->rows().empty());
    setup->onParamChanged(kyv::ToolBarParamChangedEvent(nullptr, row, edited, 0));
    // Looks at the null entity's own properties, since an edit sent through a stale handle could
    // otherwise end up there unnoticed.
    std::vector<kyv::ToolBarParam> nullRows;
    world().entities().nullEntity().getPropertyValues(nullRows, true);
    for (const kyv::ToolBarParam& p : nullRows)
        EXPECT_NE(narrow(p.text), "gate");
    delete setup;
}

// ---- A whole setup, saved and reopened

TEST_F(LevelSetupTest, TeamsAndAComputerPlayerSetUpInTheDialogsSurviveSaveAndReopen)
{
    makePlayers(2);
    editor->setMode(kyv::WEditorMain::LevelMode);
    settle();
    // One runner answers all three dialogs and tells them apart by type. It is entered again from
    // within itself when the player dialog opens the controller dialog.
    kyv::setTriggerDialogRunner([this](halcyx::WDialog& dialog) {
        if (auto* teams = dynamic_cast<kyv::WTeamSetup*>(&dialog)) {
            typeInto(*teams->nameBox(1), "Blue");
            typeInto(*teams->nameBox(2), "Red");
            teams->cell(1, 2)->onMousePress(Point{2, 2}, halcyx::kMouseLeft, 0);
            settle();
        } else if (auto* players = dynamic_cast<kyv::WPlayerSetup*>(&dialog)) {
            players->onAdd(press());
            // Two players existed, so the one just added is at row 2.
            players->listBox()->itemAt(2)->select();
            settle();
            players->typeList()->setSelectedIndex(1);
            // The type has to be set before onSetupAI is called, because the controller is created
            // by the change to a computer player.
            players->onType(halcyx::WindowEvent(players->typeList()));
            typeInto(*players->teamBox(), "2");
            players->onSetupAI(press());
        } else if (auto* controller = dynamic_cast<kyv::WControllerSetup*>(&dialog)) {
            std::vector<kyv::ToolBarParam> rows = controller->bar()->rows();
            const int32_t row = rowNamed(rows, "Move Target Tag");
            // max keeps a result of -1 from being turned into a huge index. The missing name is
            // then caught by the checks at the end.
            kyv::ToolBarParam edited = rows[static_cast<size_t>(std::max(row, 0))];
            edited.text = WideString("gate");
            controller->onParamChanged(kyv::ToolBarParamChangedEvent(nullptr, row, edited, 0));
        }
        dialog.close(16);
        return 16;
    });
    panel().onTeams(press());
    panel().onPlayers(press());
    // The folder is created first, so that the mission file has a place to be written to.
    std::filesystem::create_directories(folder_ / "missions");
    ASSERT_TRUE(editor->writeTo(WideString("missions/setup.mis")));
    // The old world is dropped before loading, so the names, teams and controller checked below
    // must have come from the file.
    World::current = std::make_unique<World>();
    World::current->reset();
    ASSERT_TRUE(editor->load(WideString("missions/setup.mis"), false));

    EXPECT_EQ(narrow(world().teams[1].name), "Blue");
    EXPECT_EQ(narrow(world().teams[2].name), "Red");
    // The one left click took the feeling from 0 to -1, and it was saved as the initial alignment.
    EXPECT_EQ(world().initialAlignment.at(1, 2), -1);
    ASSERT_EQ(world().players.size(), 3u);
    const kyv::Player& computer = world().players[2];
    EXPECT_EQ(narrow(computer.name), "Player 2");
    EXPECT_TRUE(computer.isComputer());
    EXPECT_EQ(computer.info.team, 2);
    ASSERT_TRUE(computer.controller.isValid());
    std::vector<kyv::ToolBarParam> rows;
    // The controller is reached through the handle in the loaded player, so this also checks that
    // the handle still leads to the right entity after loading.
    EntityHandle(computer.controller).get()->getPropertyValues(rows, true);
    const int32_t row = rowNamed(rows, "Move Target Tag");
    ASSERT_GE(row, 0);
    EXPECT_EQ(narrow(rows[static_cast<size_t>(row)].text), "gate");
}

} // namespace
} // namespace editortest
