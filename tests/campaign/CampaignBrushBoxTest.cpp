// The brush boxes of the campaign editor take what the author types: a negative strength makes a left click lower;
// the mode boxes' captions stand centred across their boxes.
#include <gtest/gtest.h>

#include "campaign/editor/CampaignOperations.h"
#include "campaign/editor/WCampaignMain.h"
#include "campaign/editor/WCampaignToolWindows.h"
#include "game/campaign/CampaignData.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/gui/WCheckBox.h"
#include "halcyx/gui/WIntBox.h"
#include "halcyx/gui/WText.h"
#include "halcyx/style/Style.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/window/WindowEvent.h"
#include "tests/support/TestFiles.h"
#include "tests/support/window/WindowTestBed.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

// Runs a real editor over a grid of 5 by 4 cells with one random force. The brush, the campaign
// and the file manager are globals, so the constructor sets them up and the destructor puts them
// back for the next test.
class CampaignBrushBoxTest : public ::testing::Test {
protected:
    CampaignBrushBoxTest()
    {
        folder_ = halcyx::test::scratchFolder();
        halcyx::fileManager.setCreated(true);
        halcyx::fileManager.create();
        halcyx::fileManager.setSearchPath(WideString::fromUtf8(folder_.string().c_str()));
        // The brush values are static and may still hold what an earlier test typed, so they are
        // set before the editor is made.
        CampaignBrush::width = CampaignBrush::height = CampaignBrush::strength = 5;
        editor_ = new WCampaignMain(&bed_.manager());
        CampaignData& data = *campaignData;
        data.gridColumns = 5;
        data.gridRows = 4;
        data.cellSize = 75;
        data.randomForces.resize(1);
        data.randomForces[0].name = WideString("raiders");
        // Comes last, after the grid size and the force list it has to fit.
        data.resizeGrid();
    }
    ~CampaignBrushBoxTest() override
    {
        // The editor is closed and actually deleted before the campaign is reset, so no window is
        // left showing data that is gone.
        editor_->close(halcyx::kExitCancel);
        bed_.manager().deleteClosedWindows();
        campaignData.reset();
        halcyx::fileManager.setSearchPath(WideString());
        CampaignBrush::width = CampaignBrush::height = CampaignBrush::strength = 5;
    }
    // Types into a brush box as an author would; box 0 is the width and box 2 the strength.
    void type(int32_t box, const char* text)
    {
        halcyx::WIntBox* field = editor_->brushBox(box);
        field->setText(WideString(text));
        field->commit();
        // The box's change reaches the editor through the event dispatch of the next frame.
        bed_.frames(1);
    }
    int32_t force(uint32_t column, uint32_t row) { return campaignData->cell(column, row).forceWeights[0]; }

    windowtest::WindowTestBed bed_;
    halcyx::test::fs::path folder_;
    WCampaignMain* editor_ = nullptr;
};

TEST_F(CampaignBrushBoxTest, ANegativeStrengthTypedInLowersOnALeftClick)
{
    editor_->setMode(WCampaignMain::RandomMode);
    // The mode and the selected row together decide which weight a click changes, here that of the
    // only force.
    editor_->weightWindow(WCampaignMain::RandomMode)->list()->selectIndex(0, false);
    campaignData->cell(1, 1).forceWeights[0] = 50;

    type(2, "-20");
    EXPECT_EQ(CampaignBrush::strength, -20);
    // With cells of 75, the point 100,100 lies in cell 1,1, since 100 / 75 is 1. The left button
    // adds: 50 + (-20) = 30.
    editor_->onMapClick(100.0f, 100.0f, 1);
    EXPECT_EQ(force(1, 1), 30) << "a left click adds the strength as typed";
    type(2, "-200");
    // Button 3 subtracts: 30 - (-200) = 230, which is held at 100.
    editor_->onMapClick(100.0f, 100.0f, 3);
    EXPECT_EQ(force(1, 1), 100) << "another button takes it away, held at 100";

    // A negative width is stored as typed and covers nothing.
    type(0, "-3");
    EXPECT_EQ(CampaignBrush::width, -3);
    // The strength is still -200, so a covered cell would have been lowered; an unchanged 100
    // shows that the brush touched nothing.
    editor_->onMapClick(100.0f, 100.0f, 1);
    EXPECT_EQ(force(1, 1), 100);
}

// The five mode boxes' captions stand centred across their whole box, as every check box's does.
TEST_F(CampaignBrushBoxTest, TheModeBoxesCaptionsAreCentredAcrossTheWholeBox)
{
    // Each box becomes one line of text, so a failed comparison shows caption, rectangle and
    // alignment of all five at once.
    std::vector<std::string> seen;
    for (int32_t mode = 0; mode < WCampaignMain::ModeCount; ++mode) {
        const halcyx::WCheckBox& box = *editor_->modeBox(mode);
        const halcyx::WText& caption = *box.captionLabel();
        const halcyx::Rect r = caption.rect();
        seen.push_back(caption.text().toUtf8() + " " + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                       std::to_string(r.right) + "," + std::to_string(r.bottom) +
                       (caption.alignment() == halcyx::Style::AlignCenter ? " centred" : " not centred"));
    }
    // The order follows the mode numbers. Every rectangle starts at 0,0 because it is relative to
    // its own box, not to the window.
    EXPECT_EQ(seen, (std::vector<std::string>{"Pos 0,0,100,20 centred", "Core 0,0,100,20 centred",
                                              "Special 0,0,100,20 centred", "Random 0,0,100,20 centred",
                                              "Landscape 0,0,100,20 centred"}));
}

} // namespace
} // namespace kyv::test
