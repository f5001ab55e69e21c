#pragma once
// The campaign editor over a scratch content folder, as the author's tests
// drive it: the file manager searching the folder, the editor's main window
// on a window test bed, and the campaign state let go afterwards.
#include <gtest/gtest.h>

#include <filesystem>

#include "campaign/editor/WCampaignMain.h"
#include "game/campaign/CampaignData.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/window/ExitCode.h"
#include "tests/support/TestFiles.h"
#include "tests/support/window/WindowTestBed.h"

namespace kyv::test {

class CampaignEditorScratch : public ::testing::Test {
protected:
    CampaignEditorScratch()
    {
        folder_ = halcyx::test::scratchFolder();
        halcyx::fileManager.setCreated(true);
        halcyx::fileManager.create();
        halcyx::fileManager.setSearchPath(halcyx::WideString::fromUtf8(folder_.string().c_str()));
        editor_ = new WCampaignMain(&bed_.manager());
    }
    ~CampaignEditorScratch() override
    {
        editor_->close(halcyx::kExitCancel);
        bed_.manager().deleteClosedWindows();
        campaignData.reset();
        halcyx::fileManager.setSearchPath(halcyx::WideString());
    }

    std::filesystem::path folder_;
    windowtest::WindowTestBed bed_;
    WCampaignMain* editor_ = nullptr;
};

} // namespace kyv::test
