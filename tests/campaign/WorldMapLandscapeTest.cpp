// The built-in campaign's world map: a press on the party marker outside every
// location enters a landscape wherever the party stands, the quiet start area
// included.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/campaign/CampaignData.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "tests/game/world/BuiltContentFixture.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

class WorldMapLandscapeTest : public BuiltContentFixture {
protected:
    void SetUp() override
    {
        BuiltContentFixture::SetUp();
        // Run alone, nothing before has marked the file manager as made.
        halcyx::fileManager.setCreated(true);
        if (!halcyx::imageFormatManager.isCreated()) {
            halcyx::imageFormatManager.setCreated(true);
            halcyx::imageFormatManager.create();
        }
    }
};

TEST_F(WorldMapLandscapeTest, EveryCellOffersALandscapeAndTheStartAreaStaysQuiet)
{
    CampaignData campaign;
    ASSERT_TRUE(campaign.readFromFile(WideString("campaigns/kyv.cam"), nullptr, false, false, true));
    ASSERT_FALSE(campaign.landscapes.empty());
    const int32_t size = static_cast<int32_t>(campaign.cellSize);
    const int32_t partyColumn = static_cast<int32_t>(campaign.partyX) / size;
    const int32_t partyRow = static_cast<int32_t>(campaign.partyY) / size;
    for (uint32_t c = 0; c < campaign.gridColumns; ++c)
        for (uint32_t r = 0; r < campaign.gridRows; ++r) {
            SCOPED_TRACE(testing::Message() << "cell " << c << ", " << r);
            const CampaignTile& tile = campaign.cell(c, r);
            int32_t landscapes = 0;
            for (int32_t w : tile.landscapeWeights)
                landscapes += w;
            EXPECT_GT(landscapes, 0) << "a press on the party marker here enters nothing";
            int32_t forces = 0;
            for (int32_t w : tile.forceWeights)
                forces += w;
            const bool nearStart = std::abs(static_cast<int32_t>(c) - partyColumn) <= 1 &&
                std::abs(static_cast<int32_t>(r) - partyRow) <= 1;
            if (nearStart) {
                EXPECT_EQ(forces, 0) << "no encounter around the start";
            }
        }
}

} // namespace
} // namespace kyv::test
