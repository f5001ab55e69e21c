#include "campaign/CampaignData.h"

namespace kyv {

std::unique_ptr<CampaignData> campaignData;

} // namespace kyv
