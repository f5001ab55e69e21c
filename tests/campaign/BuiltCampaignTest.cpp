// The built-in campaign: it reads as the single-player menu reads it, every
// mission it names opens, every prefab and critter loads, and every cell
// holds one weight per record.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "game/campaign/CampaignData.h"
#include "game/entity/CharacterRecords.h"
#include "game/entity/EntityRecords.h"
#include "game/world/MissionHeader.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "tests/game/world/BuiltContentFixture.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

class BuiltCampaignTest : public BuiltContentFixture {
protected:
    // The image format manager is global and outlives a single test, so it is created only when no
    // earlier test in the process has done so.
    void SetUp() override
    {
        BuiltContentFixture::SetUp();
        if (!halcyx::imageFormatManager.isCreated()) {
            halcyx::imageFormatManager.setCreated(true);
            halcyx::imageFormatManager.create();
        }
    }
};

TEST_F(BuiltCampaignTest, EverythingTheCampaignNamesOpens)
{
    CampaignData campaign;
    // Asserted, since everything below reads the loaded campaign.
    ASSERT_TRUE(campaign.readFromFile(WideString("campaigns/kyv.cam"), nullptr, false, false, true));
    EXPECT_EQ(campaign.gridColumns, 10u);
    EXPECT_EQ(campaign.gridRows, 8u);
    EXPECT_EQ(campaign.cellSize, 75u);
    ASSERT_TRUE(campaign.mapImage);
    EXPECT_GE(campaign.coreMissions.size(), 3u);
    EXPECT_EQ(campaign.coreMissions[0].state, CoreMission::Visited);
    EXPECT_EQ(campaign.pendingKind, MissionNone);
    EXPECT_TRUE(campaign.pendingMission.isEmpty()) << "a new campaign opens on the map";
    EXPECT_GE(campaign.findRandomEncounter(WideString("empty_landscape")), 0);

    // Mission files from all four lists go into one vector so that a single loop checks them; a
    // file named twice is simply read twice.
    std::vector<WideString> missions;
    for (const CoreMission& core : campaign.coreMissions)
        missions.push_back(core.missionFile);
    for (const SpecialMission& special : campaign.specialMissions)
        missions.push_back(special.missionFile);
    for (const RandomForce& force : campaign.randomForces)
        missions.push_back(force.missionFile);
    for (const WideString& landscape : campaign.landscapes)
        missions.push_back(landscape);
    for (const WideString& mission : missions) {
        // A fresh header for each mission, so nothing read from one file can hide a failure in the
        // next.
        MissionHeader header;
        EXPECT_TRUE(World::readMissionHeader(mission, header)) << mission.toUtf8();
    }
    for (CoreMission& core : campaign.coreMissions)
        EXPECT_FALSE(core.displayName().isEmpty()) << core.name.toUtf8();
    EXPECT_FALSE(genericMissionText(WideString("mission_unknown")).isEmpty());
    for (const WideString& prefab : campaign.prefabs) {
        EXPECT_TRUE(loadCharacterFile(prefab, 1).isValid()) << prefab.toUtf8();
    }
    for (const RandomForce& force : campaign.randomForces)
        for (const WideString& critter : force.critterFiles)
            EXPECT_TRUE(loadEntityFile(critter, -1).isValid()) << critter.toUtf8();

    // Integer division turns map units into a cell: with cells of 75, an x of 160 lies in column
    // 2. The casts to signed matter below, where a column minus the party's may be negative and
    // would wrap if unsigned.
    const int32_t partyColumn = static_cast<int32_t>(campaign.partyX) / static_cast<int32_t>(campaign.cellSize);
    const int32_t partyRow = static_cast<int32_t>(campaign.partyY) / static_cast<int32_t>(campaign.cellSize);
    // The convoy's road: the cells from the outpost's to the bunker's.
    const CoreMission* outpost = campaign.findCoreMission(WideString("core_outpost"));
    const CoreMission* bunker = campaign.findCoreMission(WideString("core_bunker"));
    ASSERT_TRUE(outpost != nullptr && bunker != nullptr);
    const int32_t cellSize = static_cast<int32_t>(campaign.cellSize);
    // The road is the full rectangle between the two cells, both ends included. It holds cells
    // only while the outpost lies neither right of nor below the bunker.
    const auto onRoad = [&](int32_t c, int32_t r) {
        return c >= outpost->x / cellSize && c <= bunker->x / cellSize && r >= outpost->y / cellSize &&
            r <= bunker->y / cellSize;
    };
    int32_t weighted = 0;
    int32_t quiet = 0;
    for (uint32_t c = 0; c < campaign.gridColumns; ++c)
        for (uint32_t r = 0; r < campaign.gridRows; ++r) {
            const CampaignTile& tile = campaign.cell(c, r);
            // The weights match the records by position, so each cell needs exactly as many as
            // there are records. An assertion stops the test at the first cell that differs.
            ASSERT_EQ(tile.forceWeights.size(), campaign.randomForces.size());
            ASSERT_EQ(tile.specialWeights.size(), campaign.specialMissions.size());
            ASSERT_EQ(tile.landscapeWeights.size(), campaign.landscapes.size());
            // Summed in 64 bits, so large 32-bit weights can't overflow the total.
            int64_t total = 0;
            for (int32_t w : tile.forceWeights)
                total += w;
            // The block of three by three cells around the party; for a party in column 4 these
            // are columns 3 to 5.
            const bool nearStart = std::abs(static_cast<int32_t>(c) - partyColumn) <= 1 &&
                std::abs(static_cast<int32_t>(r) - partyRow) <= 1;
            if (nearStart || onRoad(static_cast<int32_t>(c), static_cast<int32_t>(r))) {
                EXPECT_EQ(total, 0) << "no encounter around the start nor on the road to the bunker";
                ++quiet;
            } else {
                weighted += total > 0 ? 1 : 0;
            }
        }
    // Cells with a positive total were counted one by one, so equality means that no cell outside
    // the quiet area lacks encounters: 80 - 20 = 60.
    EXPECT_EQ(weighted, 10 * 8 - quiet);
    // Nine cells around the start and fifteen on the road, less the four that belong to both, make
    // 20. The nine hold only while the start is not at the map's edge.
    EXPECT_EQ(quiet, 9 + 15 - 4);
}

} // namespace
} // namespace kyv::test
