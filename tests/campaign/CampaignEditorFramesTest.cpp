// The campaign editor's file and info labels are outlined, not filled: the
// label's own text shows inside its frame.
#include <gtest/gtest.h>

#include "campaign/editor/WCampaignMain.h"
#include "game/campaign/CampaignData.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/gui/WText.h"
#include "halcyx/window/WindowEvent.h"
#include "tests/support/TestFiles.h"
#include "tests/support/window/WindowTestBed.h"

namespace kyv::test {
namespace {

TEST(CampaignEditorFrames, TheLabelsAreOutlinedNotFilled)
{
    windowtest::WindowTestBed bed;
    halcyx::fileManager.setCreated(true);
    halcyx::fileManager.create();
    halcyx::fileManager.setSearchPath(halcyx::WideString::fromUtf8(halcyx::test::scratchFolder().string().c_str()));
    auto* editor = new WCampaignMain(&bed.manager());
    bed.frames(1);
    const halcyx::Color32 frame = halcyx::Color32::rgb(120, 120, 120);
    for (const halcyx::WText* label : {editor->fileLabel(), editor->infoLabel()}) {
        // The editor fills the screen: its own rectangle is the screen's.
        const halcyx::Rect r = label->rect();
        const int32_t middle = (r.top + r.bottom) / 2;
        EXPECT_EQ(bed.display().pixel(r.left - 2, middle), frame) << "the outline's left edge";
        EXPECT_NE(bed.display().pixel(r.right - 3, middle), frame) << "inside the frame is the panel, not the frame's colour";
    }
    editor->close(halcyx::kExitCancel);
    bed.manager().deleteClosedWindows();
    campaignData.reset();
    halcyx::fileManager.setSearchPath(halcyx::WideString());
}

} // namespace
} // namespace kyv::test
