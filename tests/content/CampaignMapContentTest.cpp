// The built-in campaign's world map as the generator writes it: every listed
// location is reached by the travel view's straight walk from any cell of the
// map and from every other location, and the terrain that slows the party is
// drawn on the map, in the cells' pictures, as water.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/campaign/CampaignData.h"
#include "game/campaign/CampaignTravel.h"
#include "tests/content/ContentTestSupport.h"

namespace {

using halcyx::WideString;

class CampaignMapContentTest : public kyvcontenttest::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        // Read as the single-player menu reads it for a new campaign.
        ASSERT_TRUE(campaign.readFromFile(WideString("campaigns/kyv.cam"), nullptr, false, false, true));
        for (const kyv::CoreMission& core : campaign.coreMissions)
            places.push_back({core.name.toUtf8(), core.x, core.y, core.radius});
        for (const kyv::SpecialMission& special : campaign.specialMissions)
            places.push_back({special.name.toUtf8(), special.x, special.y, special.radius});
    }

    struct Place {
        std::string name;
        int32_t x;
        int32_t y;
        int32_t radius;
    };
    // Walks from the point to the place as the travel view walks; true when the party stands inside its circle.
    bool reaches(float fromX, float fromY, const Place& to)
    {
        campaign.partyX = fromX;
        campaign.partyY = fromY;
        const kyv::TravelTrip trip =
            kyv::travelStraight(campaign, static_cast<float>(to.x), static_cast<float>(to.y), 100);
        const float dx = campaign.partyX - static_cast<float>(to.x);
        const float dy = campaign.partyY - static_cast<float>(to.y);
        return !trip.stopped && dx * dx + dy * dy < static_cast<float>(to.radius * to.radius);
    }

    kyv::CampaignData campaign;
    std::vector<Place> places;
};

TEST_F(CampaignMapContentTest, EveryLocationIsReachedFromEveryCellAndEveryOtherLocation)
{
    ASSERT_EQ(places.size(), 5u);
    const float cell = static_cast<float>(campaign.cellSize);
    for (const Place& to : places) {
        for (uint32_t c = 0; c < campaign.gridColumns; ++c)
            for (uint32_t r = 0; r < campaign.gridRows; ++r) {
                const float x = (static_cast<float>(c) + 0.5f) * cell;
                const float y = (static_cast<float>(r) + 0.5f) * cell;
                EXPECT_TRUE(reaches(x, y, to)) << to.name << " from " << x << "," << y << " stops at "
                                               << campaign.partyX << "," << campaign.partyY;
            }
        for (const Place& from : places)
            EXPECT_TRUE(reaches(static_cast<float>(from.x), static_cast<float>(from.y), to))
                << to.name << " from " << from.name;
    }
}

TEST_F(CampaignMapContentTest, TerrainThatSlowsThePartyIsDrawnAsWater)
{
    ASSERT_TRUE(campaign.mapImage);
    const int32_t cell = static_cast<int32_t>(campaign.cellSize);
    int32_t slow = 0;
    for (int32_t y = 0; y < cell * static_cast<int32_t>(campaign.gridRows); y += 2)
        for (int32_t x = 0; x < cell * static_cast<int32_t>(campaign.gridColumns); x += 2) {
            const float terrain = kyv::terrainAt(campaign, static_cast<float>(x), static_cast<float>(y));
            const auto& picture = campaign.cell(static_cast<uint32_t>(x / cell), static_cast<uint32_t>(y / cell)).image;
            ASSERT_TRUE(picture);
            const halcyx::Color32 drawn = picture->getPixel(halcyx::Point{x % cell, y % cell});
            const bool water = drawn.b > drawn.r + 40;
            if (terrain < 0.5f)
                ++slow;
            ASSERT_EQ(water, terrain < 0.5f) << "at " << x << "," << y << " terrain " << terrain;
        }
    // The river runs across the map.
    EXPECT_GT(slow, 1000);
}

} // namespace
