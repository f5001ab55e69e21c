#pragma once
// The small campaign map the travel-view tests share: 4 x 4 cells of 75
// pixels, the party at (100, 100), and a movement picture at half scale that
// gives full speed everywhere. The campaign's lists are set before, so that
// the cells get a weight for each.
#include "game/campaign/CampaignData.h"
#include "halcyx/image/Image32.h"

namespace kyv::test {

inline void makeOpenMap(CampaignData& data)
{
    data.gridColumns = 4;
    data.gridRows = 4;
    data.cellSize = 75;
    data.resizeGrid();
    data.partyX = data.partyY = 100.0f;
    auto terrain = halcyx::makeRef<halcyx::Image32>(halcyx::Size{150, 150});
    for (int32_t y = 0; y < 150; ++y)
        for (int32_t x = 0; x < 150; ++x)
            terrain->setPixel(halcyx::Point{x, y}, halcyx::Color32::rgb(255, 0, 0));
    data.mapImage = terrain;
}

} // namespace kyv::test
