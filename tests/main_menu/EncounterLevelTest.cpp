// A new campaign's first random encounters, met before the squad ever left a
// mission: their members come at the level of the leader the player chose,
// not at the campaign's default squad level.
#include "main_menu/WCharacterSelection.h"
#include "tests/main_menu/BuiltCampaignFixture.h"

#include <algorithm>

#include "game/campaign/CampaignData.h"
#include "game/entity/CharacterRecords.h"
#include "game/entity/Entity.h"

namespace menutest {
namespace {

class EncounterLevelTest : public BuiltCampaignTest {};

TEST_F(EncounterLevelTest, ANewCampaignsEncountersAreScaledToTheChosenLeader)
{
    ASSERT_TRUE(loaded);
    for (const char* prefab : kPrefabs) {
        SCOPED_TRACE(prefab);
        ASSERT_TRUE(campaignData->readFromFile(WideString("campaigns/kyv.cam"), nullptr, false, false, true));
        campaignData->startNew();
        EntityHandle leader = loadCharacterFile(WideString(prefab), 1);
        ASSERT_TRUE(leader.isValid());
        const int32_t level = leader.get()->getLevel();
        ASSERT_GE(level, 1);
        WCharacterSelection::enlistLeader(*leader.get());
        EXPECT_EQ(campaignData->squadLevel, level);

        // The raiders' table levels are 2 and 4; a squad of this level pulls them down by at most 3.
        std::vector<WideString> files;
        std::vector<int32_t> levels;
        for (int32_t draw = 0; draw < 8; ++draw)
            composeRandomForce(WideString("raiders"), files, levels);
        ASSERT_FALSE(levels.empty());
        for (size_t i = 0; i < levels.size(); ++i)
            EXPECT_LE(levels[i], std::max(level, 4)) << narrow(files[i]) << " comes above the squad";
        campaignData->reset();
    }
}

} // namespace
} // namespace menutest
