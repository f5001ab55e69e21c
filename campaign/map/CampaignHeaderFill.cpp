// SaveHeader's fill from the campaign world map: it asks the travel view for
// its picture, so it lives with the view.
#include "game/campaign/CampaignData.h"
#include "game/campaign/GameTime.h"
#include "campaign/map/WWorldWindow.h"
#include "common/Language.h"
#include "game/gui/SaveHeader.h"

namespace kyv {

void SaveHeader::fillFromCampaign(WWorldWindow* view)
{
    if (view != nullptr)
        if (halcyx::RefPtr<halcyx::Image32> picture = view->renderPreview())
            setPictures(*picture);
    if (!campaignData)
        return;
    for (int32_t i = 0; i < PortraitCount; ++i) {
        setPortrait(i, campaignData->portraitFiles[static_cast<size_t>(i)]);
        portraitHitPoints[static_cast<size_t>(i)] = campaignData->portraitHitPoints[static_cast<size_t>(i)];
    }
    name = halcyx::WideString();
    leaderName = campaignData->leaderName;
    // On the world map the party is on its travels, whatever circle it stands in.
    location = language.text(halcyx::WideString("saveLoad_nonCoreLocation"));
    GameTime time;
    time.setFromMilliseconds(campaignData->gameTime, true);
    time.toCalendar();
    date = time.formatDate();
}

} // namespace kyv
