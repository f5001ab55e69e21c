#include "campaign/CampaignData.h"

namespace kyv {

std::unique_ptr<CampaignData> campaignData;

bool CampaignData::loadSavedGame(const halcyx::WideString&, halcyx::Status&)
{
    // The campaign save's block is unpacked and read here with the campaign;
    // until then no campaign save loads.
    return false;
}

} // namespace kyv
