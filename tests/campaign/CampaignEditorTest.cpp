// The campaign editor on a small campaign: the weight brush and its undo, the
// core and party tools, the keys, the cell tints, the file label's mark and
// the file commands that do not ask.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/campaign/CampaignData.h"
#include "campaign/editor/CampaignOperations.h"
#include "campaign/editor/WCampaignMain.h"
#include "campaign/editor/WCampaignToolWindows.h"
#include "halcyx/event/KeyCodes.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WFileDialog.h"
#include "halcyx/gui/WInputBox.h"
#include "halcyx/gui/WIntBox.h"
#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WMessageBox.h"
#include "halcyx/gui/WUndoOptionsDialog.h"
#include "halcyx/gui/WText.h"
#include "halcyx/undo/UndoStack.h"
#include "halcyx/window/WindowEvent.h"
#include "tests/support/TestFiles.h"
#include "tests/support/window/WindowTestBed.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

// Runs the campaign editor's main window in a window test bed on a small campaign of 5 x 4 cells.
// Tests call the editor's handlers directly, then compare the global campaignData, the undo stack
// and the labels. Commands that open a modal window are scripted instead: the answers are queued
// on the bed's input first, the command after them, and bed_.play runs the script. Each answer
// notes in seen_ which window it met, so a test can check what was asked and in which order.
constexpr uint8_t kLeft = 24, kRight = 25, kF1 = 129;

class CampaignEditorTest : public ::testing::Test {
protected:
    CampaignEditorTest()
    {
        folder_ = halcyx::test::scratchFolder();
        halcyx::fileManager.setCreated(true);
        halcyx::fileManager.create();
        halcyx::fileManager.setSearchPath(WideString::fromUtf8(folder_.string().c_str()));
        // The brush settings are static and some tests change them, so they are put back before
        // each test.
        CampaignBrush::width = CampaignBrush::height = CampaignBrush::strength = 5;
        // Nothing in this fixture creates campaignData, yet it is dereferenced right after this.
        // The editor has to be built first, as its constructor provides it.
        editor_ = new WCampaignMain(&bed_.manager());
        // A campaign of 5 x 4 cells with two cores and one of each weight kind.
        CampaignData& data = *campaignData;
        data.gridColumns = 5;
        data.gridRows = 4;
        data.cellSize = 75;
        for (const char* name : {"north", "south"}) {
            CoreMission core;
            core.name = WideString(name);
            core.x = 10;
            core.y = 20;
            data.coreMissions.push_back(core);
        }
        data.coreMissions[1].x = 300;
        data.specialMissions.resize(1);
        data.randomForces.resize(1);
        data.randomForces[0].name = WideString("raiders");
        data.landscapes = {WideString("sand")};
        // Comes after the grid's size and the weight kinds are set. The tests read entry 0 of a
        // cell's weight lists without a check, so each list must have its item by then.
        data.resizeGrid();
    }
    ~CampaignEditorTest() override
    {
        // The order matters: the window is closed, then deleted by the manager, and only then is
        // the campaign it works on released.
        if (editor_ != nullptr)
            editor_->close(halcyx::kExitCancel);
        bed_.manager().deleteClosedWindows();
        campaignData.reset();
        halcyx::fileManager.setSearchPath(WideString());
    }
    // The mode, with its list's first row selected.
    void selectFirst(int32_t mode)
    {
        // Changing the mode leaves no row selected, and a click on the map in a weight mode then
        // records nothing; hence the selection that follows.
        editor_->setMode(mode);
        if (mode == WCampaignMain::CoreMode)
            editor_->coreWindow()->list()->selectIndex(0, false);
        else
            editor_->weightWindow(mode)->list()->selectIndex(0, false);
    }
    // The weight of "raiders", the only random force in the fixture's campaign, in one cell.
    int32_t force(uint32_t column, uint32_t row) { return campaignData->cell(column, row).forceWeights[0]; }
    halcyx::UndoStack& undo() { return editor_->undoStack(); }

    // At one of the next polls with a modal window up, hands the window to the action.
    void onNextModal(std::function<void(halcyx::WWindow*)> action, int32_t tries = 20)
    {
        // Answers are queued before the command that opens the window, so the first polls usually
        // find nothing and queue another try. After the last try the action is dropped silently;
        // the test notices because seen_ lacks the entry.
        bed_.input().idle(1).then([this, action, tries] {
            halcyx::WWindow* top = bed_.manager().modalTop();
            if (top == nullptr && tries > 1) {
                onNextModal(action, tries - 1);
                return;
            }
            if (top != nullptr)
                action(top);
        });
    }
    // Answers the next message box with the button whose caption holds the text; notes the box's title.
    void answerBox(const std::string& button)
    {
        onNextModal([this, button](halcyx::WWindow* top) {
            auto* box = dynamic_cast<halcyx::WMessageBox*>(top);
            // Noted before the type is checked, so that a window of the wrong kind shows up in the
            // comparison instead of being passed over.
            seen_.push_back(box ? box->text().toUtf8() : std::string("<no box>"));
            if (box == nullptr)
                return;
            for (size_t i = 0; i < box->buttons().size(); ++i)
                if (box->buttons()[i]->text().toUtf8().find(button) != std::string::npos) {
                    // A message box reports its answer by position: the first button closes it
                    // with 1, the second with 2.
                    box->requestClose(static_cast<int32_t>(i + 1));
                    return;
                }
            // No caption matched. The box is closed all the same, as it would otherwise stay up
            // and hold the script.
            box->requestClose(0);
        });
    }
    // Types the content path into the next file dialog and accepts it; an empty path cancels it.
    void chooseFile(const std::string& path)
    {
        onNextModal([this, path](halcyx::WWindow* top) {
            auto* dialog = dynamic_cast<halcyx::WFileDialog*>(top);
            seen_.push_back(dialog ? "dialog: " + dialog->text().toUtf8() : std::string("<no dialog>"));
            if (dialog == nullptr)
                return;
            if (path.empty()) {
                dialog->requestClose(halcyx::kExitCancel);
                return;
            }
            // The full path inside the scratch folder is typed in. The editor still reports the
            // file by its content path, as in "campaigns/kept.cam".
            dialog->nameBox()->setText(WideString::fromUtf8((folder_ / path).string().c_str()));
            // The same dialog serves for opening and saving, so the accepting button is found by
            // either caption. It takes a press and a release at the same point inside the button
            // to make a click.
            for (halcyx::WWindow* c = dialog->firstChild(); c; c = c->nextSibling())
                if (auto* b = dynamic_cast<halcyx::WButton*>(c);
                    b && (b->text().toUtf8() == "Open" || b->text().toUtf8() == "Save")) {
                    b->onMousePress(halcyx::Point{2, 2}, 1, 0);
                    b->onMouseRelease(halcyx::Point{2, 2}, 1, 0);
                    return;
                }
        });
    }
    // Answers the next input box with the number.
    void answerInt(int32_t value)
    {
        onNextModal([this, value](halcyx::WWindow* top) {
            auto* box = dynamic_cast<halcyx::WInputBox*>(top);
            seen_.push_back(box ? "input" : "<no input>");
            if (box == nullptr)
                return;
            // The number goes in before the close, since the editor takes it from the box once the
            // box is accepted.
            box->intBox()->setValue(value);
            box->requestClose(halcyx::kExitOk);
        });
    }
    // A change that makes the campaign modified.
    void modify()
    {
        editor_->setMode(WCampaignMain::PosMode);
        // In Pos mode a click puts the party at that point, here (60, 70), and the move goes on
        // the undo stack.
        editor_->onMapClick(60.0f, 70.0f, 1);
    }
    // What each queued answer met, in order; a test with several rounds clears it in between.
    std::vector<std::string> seen_;

    windowtest::WindowTestBed bed_;
    halcyx::test::fs::path folder_;
    // Not owned here: the window manager deletes it once it is closed.
    WCampaignMain* editor_ = nullptr;
};

TEST_F(CampaignEditorTest, TheBrushRaisesAndLowersTheCellsAroundTheClickWithinTheGrid)
{
    selectFirst(WCampaignMain::RandomMode);
    // With cells of 75, the click at (130, 40) falls in column 1, row 0. A brush of 5 reaches two
    // cells each way, columns -1..3 and rows -2..2, and what lies outside the grid is cut off,
    // leaving columns 0..3 and rows 0..2.
    editor_->onMapClick(130.0f, 40.0f, 1);
    for (uint32_t c = 0; c < 5; ++c)
        for (uint32_t r = 0; r < 4; ++r)
            EXPECT_EQ(force(c, r), c <= 3 && r <= 2 ? 5 : 0) << c << "," << r;
    EXPECT_EQ(undo().undoDescription(), WideString("Change Campaign Grid"));
    editor_->onMapClick(130.0f, 40.0f, 3);
    EXPECT_EQ(force(3, 2), 0) << "another button lowers";

    // These start near the limits of 0..100. The stroke up takes 98 to 100 instead of 103 and 3 to
    // 8; the two strokes down take the 8 to 3 and then to 0 instead of -2.
    campaignData->cell(0, 0).forceWeights[0] = 98;
    campaignData->cell(1, 0).forceWeights[0] = 3;
    editor_->onMapClick(10.0f, 10.0f, 1);
    EXPECT_EQ(force(0, 0), 100);
    editor_->onMapClick(10.0f, 10.0f, 2);
    editor_->onMapClick(10.0f, 10.0f, 2);
    EXPECT_EQ(force(1, 0), 0);
    // Undo must restore the values kept from before each stroke. Adding and subtracting the
    // strength again would turn the 0 into 5, 10 and 5, never back into 3, because the clamp lost
    // part of the change.
    undo().undo();
    undo().undo();
    undo().undo();
    EXPECT_EQ(force(0, 0), 98);
    EXPECT_EQ(force(1, 0), 3);

    // The strength is read at the redo.
    CampaignBrush::strength = 1;
    undo().redo();
    // The redo adds the new strength, 3 + 1, rather than returning to the 8 of the first stroke.
    EXPECT_EQ(force(1, 0), 4);

    // Nothing selected, nothing recorded; a width of 0 records a stroke that changes nothing.
    const int32_t position = undo().currentPosition();
    // Entering the mode again drops the selected row, so the click below has no force to paint.
    editor_->setMode(WCampaignMain::RandomMode);
    editor_->onMapClick(10.0f, 10.0f, 1);
    EXPECT_EQ(undo().currentPosition(), position);
    selectFirst(WCampaignMain::RandomMode);
    CampaignBrush::width = 0;
    editor_->onMapClick(10.0f, 10.0f, 1);
    EXPECT_EQ(force(1, 0), 4);
    EXPECT_EQ(undo().currentPosition(), position + 1);
}

TEST_F(CampaignEditorTest, BrushSizesAreHeldAndAShortWeightListIsPassedOver)
{
    // The boxes' values are stored as given; a stroke covers at most MaxEdge cells a side.
    CampaignBrush::setHeight(1 << 30);
    EXPECT_EQ(CampaignBrush::height, 1 << 30);
    OperationChangeCampaignGrid tall(2, 2, OperationChangeCampaignGrid::Forces, 0, true, nullptr);
    // The size is a fixed 53 bytes plus 4 for each cell kept, counted with one more than the brush
    // on each side: 6 for the width of 5, and MaxEdge + 1 for the height, however large a height
    // was set.
    EXPECT_EQ(tall.sizeInBytes(), 53 + 6 * (CampaignBrush::MaxEdge + 1) * 4);

    CampaignBrush::width = CampaignBrush::height = CampaignBrush::strength = 5;
    OperationChangeCampaignGrid stroke(2, 2, OperationChangeCampaignGrid::Forces, 0, true, nullptr);
    // 53 + 6 * 6 * 4 = 197.
    EXPECT_EQ(stroke.sizeInBytes(), 197);
    // The stroke was made while this cell still had its weight, so the redo below meets a list
    // shorter than the one it was built with.
    campaignData->cell(2, 2).forceWeights.clear();
    // The campaign has a single random force, so item 7 lies beyond every cell's list. Both redo
    // and undo have to leave such cells untouched rather than index past the end.
    OperationChangeCampaignGrid beyond(2, 2, OperationChangeCampaignGrid::Forces, 7, true, nullptr);
    beyond.redo();
    beyond.undo();
    stroke.redo();
    EXPECT_TRUE(campaignData->cell(2, 2).forceWeights.empty()) << "a cell whose list lacks the item is left alone";
    // The neighbouring cell still gets its 5: one short list does not stop the rest of the stroke.
    EXPECT_EQ(force(1, 1), 5);
}

TEST_F(CampaignEditorTest, BlockUndoStopsAtTheCoreMove)
{
    selectFirst(WCampaignMain::CoreMode);
    // The core's position is held in whole units and the click is cut down, not rounded: 100.9
    // becomes 100.
    editor_->onMapClick(100.9f, 20.2f, 1);
    EXPECT_EQ(campaignData->coreMissions[0].x, 100);
    EXPECT_EQ(campaignData->coreMissions[0].y, 20);
    // One stroke in each of the three weight modes now lies on top of the core's move in the
    // history.
    selectFirst(WCampaignMain::SpecialMode);
    editor_->onMapClick(10.0f, 10.0f, 1);
    selectFirst(WCampaignMain::RandomMode);
    editor_->onMapClick(10.0f, 10.0f, 1);
    selectFirst(WCampaignMain::LandscapeMode);
    editor_->onMapClick(10.0f, 10.0f, 1);
    // A single Alt+Z takes back all the strokes on top and stops at the first operation of another
    // kind.
    EXPECT_TRUE(editor_->handleKey('Z', 0, halcyx::kModAlt));
    EXPECT_EQ(undo().undoDescription(), WideString("Change Core Pos"));
    // The special stroke is the oldest of the three, so its weight being 0 again means that the
    // two above it were undone as well.
    EXPECT_EQ(campaignData->cell(0, 0).specialWeights[0], 0);
    EXPECT_EQ(campaignData->coreMissions[0].x, 100);
}

TEST_F(CampaignEditorTest, NudgesMoveThePartyOrTheCoreOnlyInTheirModes)
{
    campaignData->partyX = campaignData->partyY = 50.0f;
    editor_->setMode(WCampaignMain::PosMode);
    // One press with Control moves by one unit, from 50 to 49, and is recorded like a click.
    editor_->handleKey(kLeft, 0, halcyx::kModCtrl);
    EXPECT_EQ(campaignData->partyX, 49.0f);
    EXPECT_EQ(undo().undoDescription(), WideString("Change Player Pos"));
    undo().undo();
    EXPECT_EQ(campaignData->partyX, 50.0f);

    selectFirst(WCampaignMain::CoreMode);
    editor_->handleKey(kRight, 0, halcyx::kModCtrl);
    EXPECT_EQ(campaignData->coreMissions[0].x, 11);

    // Taken before the keys are pressed in a weight mode; none of them may add an operation.
    const int32_t count = undo().count();
    selectFirst(WCampaignMain::SpecialMode);
    editor_->handleKey(kLeft, 0, halcyx::kModCtrl);
    editor_->handleKey(kLeft, 0, halcyx::kModAlt);
    editor_->onKeyRelease(kLeft, 0, 0);
    EXPECT_EQ(undo().count(), count) << "Ctrl and Alt + arrows change nothing in the weight modes";
    EXPECT_EQ(campaignData->partyX, 50.0f);

    // Control+F3 still selects Special mode.
    editor_->handleKey(kF1 + 1, 0, halcyx::kModCtrl);
    // The function keys have consecutive codes from kF1 on, so kF1 + 1 is F2, which selects Core
    // mode, and kF1 + 2 is F3.
    EXPECT_EQ(editor_->mode(), WCampaignMain::CoreMode);
    editor_->handleKey(kF1 + 2, 0, halcyx::kModCtrl);
    EXPECT_EQ(editor_->mode(), WCampaignMain::SpecialMode);

    // A double click on a core row puts the party there, outside the history.
    selectFirst(WCampaignMain::CoreMode);
    const int32_t before = undo().count();
    // The handler is called directly, as the list would on a double click; it works from the
    // selected row.
    editor_->coreWindow()->onActivateMission(halcyx::WindowEvent(nullptr));
    // The core was nudged from 10 to 11 earlier in this test, and the party lands where the core
    // is now.
    EXPECT_EQ(campaignData->partyX, 11.0f);
    EXPECT_EQ(campaignData->partyY, 20.0f);
    EXPECT_EQ(undo().count(), before);
}

TEST_F(CampaignEditorTest, CellsAreTintedByTheirShareAndAnEmptyCellByZero)
{
    EXPECT_EQ(editor_->selectedWeightAt(0, 0), -1) << "Pos mode labels no cell";
    EXPECT_EQ(editor_->weightColor(80).r, 1.0f);
    selectFirst(WCampaignMain::RandomMode);
    // No cell has been painted, so the weights in this one add up to 0 and there is no share to
    // work out.
    const halcyx::ColorVector zero = editor_->cellTint(0, 0);
    EXPECT_EQ(zero.r, 0.0f) << "a total of 0 shows the colour of 0";
    EXPECT_EQ(zero.g, 1.0f);
    // The colour runs from green at 0 through yellow at 50, where red is full, to red at 100,
    // where green is gone. That is why 80 above already has full red.
    const halcyx::ColorVector half = editor_->weightColor(50);
    EXPECT_EQ(half.r, 1.0f);
    EXPECT_EQ(half.g, 1.0f);
    const halcyx::ColorVector full = editor_->weightColor(100);
    EXPECT_EQ(full.g, 0.0f);
    EXPECT_LT(editor_->weightColor(150).g, 0.0f) << "not clamped";
}

TEST_F(CampaignEditorTest, TheFileLabelMarksAChangeAndFilesOpenAndSave)
{
    // The label is compared after a frame has been played, here and after each change below.
    bed_.play(1);
    EXPECT_EQ(editor_->fileLabel()->text(), WideString("campaigns/.cam"));
    editor_->setMode(WCampaignMain::PosMode);
    editor_->onMapClick(60.0f, 70.0f, 1);
    bed_.play(1);
    EXPECT_EQ(editor_->fileLabel()->text(), WideString("campaigns/.cam*"));
    // Undoing the only change brings the history back to its unmodified position, and the asterisk
    // goes again without a save.
    undo().undo();
    bed_.play(1);
    EXPECT_EQ(editor_->fileLabel()->text(), WideString("campaigns/.cam"));

    editor_->onMapClick(60.0f, 70.0f, 1);
    halcyx::test::fs::create_directories(folder_ / "campaigns");
    // Saving gives the campaign its name and makes the current point in the history the unmodified
    // one.
    ASSERT_TRUE(editor_->saveFile(WideString("campaigns/test.cam")));
    bed_.play(1);
    EXPECT_EQ(editor_->fileLabel()->text(), WideString("campaigns/test.cam"));
    EXPECT_FALSE(undo().isModified());

    ASSERT_TRUE(editor_->openFile(WideString("campaigns/test.cam")));
    // The party's place from the click comes back from the file, and so do both cores.
    EXPECT_EQ(campaignData->partyX, 60.0f);
    EXPECT_EQ(campaignData->coreMissions.size(), 2u);

    // A file that cannot be read does not leave the previous campaign in place: the editor ends up
    // with an empty one under the default name.
    halcyx::test::writeBytes(folder_ / "campaigns/bad.cam", "not a campaign");
    EXPECT_FALSE(editor_->openFile(WideString("campaigns/bad.cam")));
    EXPECT_TRUE(campaignData->isEmpty());
    EXPECT_EQ(editor_->fileName(), WideString("campaigns/.cam"));
}

TEST_F(CampaignEditorTest, TheCellSizePromptHoldsItsAnswerEvenWhenTheFileIsNotChosen)
{
    // The cell size is held to 50..100: 30 is raised to 50, 250 lowered to 100, and 80 kept.
    const struct {
        int32_t typed;
        uint32_t stored;
    } cases[] = {{30, 50}, {250, 100}, {80, 80}};
    for (const auto& c : cases) {
        seen_.clear();
        answerInt(c.typed);
        // Cancelling the file dialog stops the import, but the size answered before it has already
        // been stored.
        chooseFile("");
        // Queued rather than called, because the command opens modal windows that only the script
        // can answer.
        bed_.input().then([this] { editor_->onImportImage(); });
        bed_.play(3);
        EXPECT_EQ(seen_, (std::vector<std::string>{"input", "dialog: Open"})) << c.typed;
        EXPECT_EQ(campaignData->cellSize, c.stored) << c.typed;
    }
}

TEST_F(CampaignEditorTest, NewAndOpenOnAModifiedCampaignAskFirst)
{
    halcyx::test::fs::create_directories(folder_ / "campaigns");
    // Cancel: nothing changes.
    modify();
    answerBox("Cancel");
    bed_.input().then([this] { editor_->onNew(); });
    bed_.play(3);
    // The question is the only window seen, so a Cancel ends the command there.
    EXPECT_EQ(seen_, (std::vector<std::string>{"Campaign Changed!"}));
    EXPECT_EQ(campaignData->coreMissions.size(), 2u);
    EXPECT_TRUE(undo().isModified());

    // No, then a cancelled file dialog: the modified campaign stays as it was.
    seen_.clear();
    answerBox("No");
    chooseFile("");
    bed_.input().then([this] { editor_->onOpen(); });
    bed_.play(3);
    EXPECT_EQ(seen_, (std::vector<std::string>{"Campaign Changed!", "dialog: Open"}));
    EXPECT_EQ(campaignData->partyX, 60.0f);

    // Yes on a new campaign asks for a name, saves, then starts the new one.
    seen_.clear();
    // No new change is needed here: neither the Cancel nor the cancelled dialog touched the
    // campaign, so it is still modified and the question comes up again.
    answerBox("Yes");
    chooseFile("campaigns/kept.cam");
    bed_.input().then([this] { editor_->onNew(); });
    bed_.play(3);
    // The campaign has no name yet, so Yes leads to Save As first; with a name refused there would
    // be nothing to save to.
    EXPECT_EQ(seen_, (std::vector<std::string>{"Campaign Changed!", "dialog: Save As"}));
    EXPECT_TRUE(halcyx::test::fs::exists(folder_ / "campaigns/kept.cam"));
    EXPECT_TRUE(campaignData->isEmpty());
    EXPECT_EQ(editor_->fileName(), WideString("campaigns/.cam"));

    // No drops the changes; the file chosen opens.
    modify();
    seen_.clear();
    answerBox("No");
    chooseFile("campaigns/kept.cam");
    bed_.input().then([this] { editor_->onOpen(); });
    bed_.play(3);
    // The two cores were written to kept.cam before the new, empty campaign replaced them, and
    // they return with it.
    EXPECT_EQ(campaignData->coreMissions.size(), 2u);
    EXPECT_EQ(editor_->fileName(), WideString("campaigns/kept.cam"));
    EXPECT_FALSE(undo().isModified());
}

TEST_F(CampaignEditorTest, AnImportClearsTheHistoryAndTheListShowsItAtOnce)
{
    selectFirst(WCampaignMain::RandomMode);
    editor_->onMapClick(10.0f, 10.0f, 1);
    halcyx::test::writeBytes(folder_ / "tables/campaign.txt", "forces = {{{a;bad;1;2;true;m}} {{b;good;1;2;true;m}}}");
    // The table replaces the random forces instead of adding to them: the list ends with its two
    // entries, not three.
    editor_->importTable(3, WideString("tables/campaign.txt"));
    EXPECT_EQ(undo().count(), 0) << "the import cannot be undone";
    // An emptied history alone would look unmodified, so the import has to mark the change
    // separately.
    EXPECT_TRUE(undo().isModified());
    // No frame is played between the import and these checks, so the label and the list must have
    // been refreshed by the import itself.
    EXPECT_EQ(editor_->fileLabel()->text(), WideString("campaigns/.cam*"));
    EXPECT_EQ(campaignData->randomForces.size(), 2u);
    EXPECT_EQ(editor_->weightWindow(WCampaignMain::RandomMode)->list()->getItems().size(), 2u);
    EXPECT_EQ(editor_->mode(), WCampaignMain::RandomMode);
}

TEST_F(CampaignEditorTest, UndoOptionsShowTheEditorsLimits)
{
    auto* dialog = new halcyx::WUndoOptionsDialog(&bed_.manager(), &undo());
    EXPECT_EQ(dialog->bufferBox()->getValue(), 1000);
    EXPECT_EQ(dialog->levelsBox()->getValue(), -1);
    // Only closed here; the fixture's destructor has the manager delete it.
    dialog->close(halcyx::kExitCancel);
}

} // namespace
} // namespace kyv::test
