// A campaign location added as an author adds it: Import Core in the core
// mode, the table's row clicked in the file dialog and taken with Return, and
// the new location in the core list at once.
#include <gtest/gtest.h>

#include <string>

#include "campaign/editor/WCampaignMain.h"
#include "campaign/editor/WCampaignToolWindows.h"
#include "game/campaign/CampaignData.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WFileDialog.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WListItem.h"
#include "halcyx/window/ExitCode.h"
#include "tests/campaign/CampaignEditorScratch.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

constexpr uint8_t kReturn = 10;

class AuthorCampaignImportTest : public CampaignEditorScratch {
protected:
    AuthorCampaignImportTest()
    {
        CoreMission core;
        core.name = WideString("outpost");
        campaignData->coreMissions.push_back(core);
    }
};

TEST_F(AuthorCampaignImportTest, ImportCoreTakesTheOfferedTableAndListsTheNewLocationAtOnce)
{
    halcyx::test::writeBytes(folder_ / "tables/campaign.txt",
                             "cores = {{missions/outpost.mis;outpost;40;covered;false} "
                             "{missions/ridge.mis;ridge;40;covered;false}}");
    editor_->setMode(WCampaignMain::CoreMode);
    ASSERT_EQ(editor_->coreWindow()->list()->getItems().size(), 1u);
    // The name box offers "campaign", the name without its extension; a click on the table's row puts its
    // whole name there, and Return opens it.
    std::string offered;
    bool rowFound = false;
    bed_.input().idle(2).then([&] {
        auto* dialog = dynamic_cast<halcyx::WFileDialog*>(bed_.manager().modalTop());
        if (dialog == nullptr)
            return;
        offered = dialog->nameBox()->text().toUtf8();
        for (halcyx::WListItem* row : dialog->fileList()->getItems())
            if (row->text().toUtf8() == "campaign.txt" && row->isVisible()) {
                rowFound = true;
                const halcyx::Point at = row->getScreenPosition();
                bed_.input().click(halcyx::Point{at.x + 40, at.y + row->height() / 2}).key(kReturn).idle(2);
            }
        if (!rowFound)
            dialog->requestClose(halcyx::kExitCancel);
    });
    editor_->onImportTable(1);
    EXPECT_EQ(offered, "campaign");
    ASSERT_TRUE(rowFound) << "the table's row is listed";
    ASSERT_EQ(campaignData->coreMissions.size(), 2u) << "the offered table was not read";
    const auto& rows = editor_->coreWindow()->list()->getItems();
    ASSERT_EQ(rows.size(), 2u) << "the core list waits for another mode";
    EXPECT_EQ(rows[1]->text().toUtf8().find("ridge") != std::string::npos, true) << rows[1]->text().toUtf8();
}

} // namespace
} // namespace kyv::test
