// The campaign editor on a small campaign: the weight brush and its undo, the
// core and party tools, the keys, the cell tints, the file label's mark and
// the file commands that do not ask.
#include <gtest/gtest.h>

#include <memory>

#include "campaign/CampaignData.h"
#include "campaign/editor/CampaignOperations.h"
#include "campaign/editor/WCampaignMain.h"
#include "campaign/editor/WCampaignToolWindows.h"
#include "halcyx/event/KeyCodes.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WText.h"
#include "halcyx/undo/UndoStack.h"
#include "halcyx/window/WindowEvent.h"
#include "tests/support/TestFiles.h"
#include "tests/support/window/WindowTestBed.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

constexpr uint8_t kLeft = 24, kRight = 25, kF1 = 129;

class CampaignEditorTest : public ::testing::Test {
protected:
    CampaignEditorTest()
    {
        folder_ = halcyx::test::scratchFolder();
        halcyx::fileManager.setCreated(true);
        halcyx::fileManager.create();
        halcyx::fileManager.setSearchPath(WideString::fromUtf8(folder_.string().c_str()));
        CampaignBrush::width = CampaignBrush::height = CampaignBrush::strength = 5;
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
        data.resizeGrid();
    }
    ~CampaignEditorTest() override
    {
        if (editor_ != nullptr)
            editor_->close(halcyx::kExitCancel);
        bed_.manager().deleteClosedWindows();
        campaignData.reset();
        halcyx::fileManager.setSearchPath(WideString());
    }
    // The mode, with its list's first row selected.
    void selectFirst(int32_t mode)
    {
        editor_->setMode(mode);
        if (mode == WCampaignMain::CoreMode)
            editor_->coreWindow()->list()->selectIndex(0, false);
        else
            editor_->weightWindow(mode)->list()->selectIndex(0, false);
    }
    int32_t force(uint32_t column, uint32_t row) { return campaignData->cell(column, row).forceWeights[0]; }
    halcyx::UndoStack& undo() { return editor_->undoStack(); }

    windowtest::WindowTestBed bed_;
    halcyx::test::fs::path folder_;
    WCampaignMain* editor_ = nullptr;
};

TEST_F(CampaignEditorTest, TheBrushRaisesAndLowersTheCellsAroundTheClickWithinTheGrid)
{
    selectFirst(WCampaignMain::RandomMode);
    editor_->onMapClick(130.0f, 40.0f, 1);
    for (uint32_t c = 0; c < 5; ++c)
        for (uint32_t r = 0; r < 4; ++r)
            EXPECT_EQ(force(c, r), c <= 3 && r <= 2 ? 5 : 0) << c << "," << r;
    EXPECT_EQ(undo().undoDescription(), WideString("Change Campaign Grid"));
    editor_->onMapClick(130.0f, 40.0f, 3);
    EXPECT_EQ(force(3, 2), 0) << "another button lowers";

    campaignData->cell(0, 0).forceWeights[0] = 98;
    campaignData->cell(1, 0).forceWeights[0] = 3;
    editor_->onMapClick(10.0f, 10.0f, 1);
    EXPECT_EQ(force(0, 0), 100);
    editor_->onMapClick(10.0f, 10.0f, 2);
    editor_->onMapClick(10.0f, 10.0f, 2);
    EXPECT_EQ(force(1, 0), 0);
    undo().undo();
    undo().undo();
    undo().undo();
    EXPECT_EQ(force(0, 0), 98);
    EXPECT_EQ(force(1, 0), 3);

    // The strength is read at the redo.
    CampaignBrush::strength = 1;
    undo().redo();
    EXPECT_EQ(force(1, 0), 4);

    // Nothing selected, nothing recorded; a width of 0 records a stroke that changes nothing.
    const int32_t position = undo().currentPosition();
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
    CampaignBrush::setWidth(-3);
    EXPECT_EQ(CampaignBrush::width, 0);
    CampaignBrush::setHeight(1 << 30);
    EXPECT_EQ(CampaignBrush::height, CampaignBrush::MaxEdge);
    CampaignBrush::setStrength(500);
    EXPECT_EQ(CampaignBrush::strength, 100);

    CampaignBrush::width = CampaignBrush::height = CampaignBrush::strength = 5;
    OperationChangeCampaignGrid stroke(2, 2, OperationChangeCampaignGrid::Forces, 0, true, nullptr);
    EXPECT_EQ(stroke.sizeInBytes(), 197);
    campaignData->cell(2, 2).forceWeights.clear();
    OperationChangeCampaignGrid beyond(2, 2, OperationChangeCampaignGrid::Forces, 7, true, nullptr);
    beyond.redo();
    beyond.undo();
    stroke.redo();
    EXPECT_TRUE(campaignData->cell(2, 2).forceWeights.empty()) << "a cell whose list lacks the item is left alone";
    EXPECT_EQ(force(1, 1), 5);
}

TEST_F(CampaignEditorTest, BlockUndoStopsAtTheCoreMove)
{
    selectFirst(WCampaignMain::CoreMode);
    editor_->onMapClick(100.9f, 20.2f, 1);
    EXPECT_EQ(campaignData->coreMissions[0].x, 100);
    EXPECT_EQ(campaignData->coreMissions[0].y, 20);
    selectFirst(WCampaignMain::SpecialMode);
    editor_->onMapClick(10.0f, 10.0f, 1);
    selectFirst(WCampaignMain::RandomMode);
    editor_->onMapClick(10.0f, 10.0f, 1);
    selectFirst(WCampaignMain::LandscapeMode);
    editor_->onMapClick(10.0f, 10.0f, 1);
    EXPECT_TRUE(editor_->handleKey('Z', 0, halcyx::kModAlt));
    EXPECT_EQ(undo().undoDescription(), WideString("Change Core Pos"));
    EXPECT_EQ(campaignData->cell(0, 0).specialWeights[0], 0);
    EXPECT_EQ(campaignData->coreMissions[0].x, 100);
}

TEST_F(CampaignEditorTest, NudgesMoveThePartyOrTheCoreOnlyInTheirModes)
{
    campaignData->partyX = campaignData->partyY = 50.0f;
    editor_->setMode(WCampaignMain::PosMode);
    editor_->handleKey(kLeft, 0, halcyx::kModCtrl);
    EXPECT_EQ(campaignData->partyX, 49.0f);
    EXPECT_EQ(undo().undoDescription(), WideString("Change Player Pos"));
    undo().undo();
    EXPECT_EQ(campaignData->partyX, 50.0f);

    selectFirst(WCampaignMain::CoreMode);
    editor_->handleKey(kRight, 0, halcyx::kModCtrl);
    EXPECT_EQ(campaignData->coreMissions[0].x, 11);

    const int32_t count = undo().count();
    selectFirst(WCampaignMain::SpecialMode);
    editor_->handleKey(kLeft, 0, halcyx::kModCtrl);
    editor_->handleKey(kLeft, 0, halcyx::kModAlt);
    editor_->onKeyRelease(kLeft, 0, 0);
    EXPECT_EQ(undo().count(), count) << "Ctrl and Alt + arrows change nothing in the weight modes";
    EXPECT_EQ(campaignData->partyX, 50.0f);

    // Control+F3 still selects Special mode.
    editor_->handleKey(kF1 + 1, 0, halcyx::kModCtrl);
    EXPECT_EQ(editor_->mode(), WCampaignMain::CoreMode);
    editor_->handleKey(kF1 + 2, 0, halcyx::kModCtrl);
    EXPECT_EQ(editor_->mode(), WCampaignMain::SpecialMode);

    // A double click on a core row puts the party there, outside the history.
    selectFirst(WCampaignMain::CoreMode);
    const int32_t before = undo().count();
    editor_->coreWindow()->onActivateMission(halcyx::WindowEvent(nullptr));
    EXPECT_EQ(campaignData->partyX, 11.0f);
    EXPECT_EQ(campaignData->partyY, 20.0f);
    EXPECT_EQ(undo().count(), before);
}

TEST_F(CampaignEditorTest, CellsAreTintedByTheirShareAndAnEmptyCellByZero)
{
    EXPECT_EQ(editor_->selectedWeightAt(0, 0), -1) << "Pos mode labels no cell";
    EXPECT_EQ(editor_->weightColor(80).r, 1.0f);
    selectFirst(WCampaignMain::RandomMode);
    const halcyx::ColorVector zero = editor_->cellTint(0, 0);
    EXPECT_EQ(zero.r, 0.0f) << "a total of 0 shows the colour of 0";
    EXPECT_EQ(zero.g, 1.0f);
    const halcyx::ColorVector half = editor_->weightColor(50);
    EXPECT_EQ(half.r, 1.0f);
    EXPECT_EQ(half.g, 1.0f);
    const halcyx::ColorVector full = editor_->weightColor(100);
    EXPECT_EQ(full.g, 0.0f);
    EXPECT_LT(editor_->weightColor(150).g, 0.0f) << "not clamped";
}

TEST_F(CampaignEditorTest, TheFileLabelMarksAChangeAndFilesOpenAndSave)
{
    bed_.play(1);
    EXPECT_EQ(editor_->fileLabel()->text(), WideString("campaigns/.cam"));
    editor_->setMode(WCampaignMain::PosMode);
    editor_->onMapClick(60.0f, 70.0f, 1);
    bed_.play(1);
    EXPECT_EQ(editor_->fileLabel()->text(), WideString("campaigns/.cam*"));
    undo().undo();
    bed_.play(1);
    EXPECT_EQ(editor_->fileLabel()->text(), WideString("campaigns/.cam"));

    editor_->onMapClick(60.0f, 70.0f, 1);
    halcyx::test::fs::create_directories(folder_ / "campaigns");
    ASSERT_TRUE(editor_->saveFile(WideString("campaigns/test.cam")));
    bed_.play(1);
    EXPECT_EQ(editor_->fileLabel()->text(), WideString("campaigns/test.cam"));
    EXPECT_FALSE(undo().isModified());

    ASSERT_TRUE(editor_->openFile(WideString("campaigns/test.cam")));
    EXPECT_EQ(campaignData->partyX, 60.0f);
    EXPECT_EQ(campaignData->coreMissions.size(), 2u);

    halcyx::test::writeBytes(folder_ / "campaigns/bad.cam", "not a campaign");
    EXPECT_FALSE(editor_->openFile(WideString("campaigns/bad.cam")));
    EXPECT_TRUE(campaignData->isEmpty());
    EXPECT_EQ(editor_->fileName(), WideString("campaigns/.cam"));
}

} // namespace
} // namespace kyv::test
