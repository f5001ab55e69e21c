// The team colour of a random encounter's group as the player meets it: one
// encounter colour for the whole group, drawn from the world's generator, so
// the same seat wears different colours in different encounters.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "common/TintPresets.h"
#include "game/campaign/CampaignData.h"
#include "game/entity/Entity.h"
#include "game/world/SpawnDriver.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "tests/game/world/BuiltContentFixture.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

class EncounterTintTest : public BuiltContentFixture {
protected:
    void SetUp() override
    {
        BuiltContentFixture::SetUp();
        if (!halcyx::imageFormatManager.isCreated()) {
            madeFiles_ = !halcyx::fileManager.isCreated();
            halcyx::fileManager.setCreated(true);
            halcyx::imageFormatManager.setCreated(true);
            halcyx::imageFormatManager.create();
            madeImages_ = true;
        }
    }
    void TearDown() override
    {
        campaignData.reset();
        if (madeImages_) {
            halcyx::imageFormatManager.destroy();
            halcyx::imageFormatManager.setCreated(false);
        }
        if (madeFiles_)
            halcyx::fileManager.setCreated(false);
        BuiltContentFixture::TearDown();
    }

    // The encounter presets a member's team tint may have come from: each member's own draw moves every colour
    // component by less than a quarter.
    static std::set<int32_t> presetsNear(const halcyx::SpriteTint& tint)
    {
        std::set<int32_t> near;
        for (int32_t i = 0; i < 8; ++i) {
            const halcyx::SpriteTint& preset = encounterTintPreset(i);
            if (std::fabs(tint.colour.r - preset.colour.r) <= 0.25f &&
                std::fabs(tint.colour.g - preset.colour.g) <= 0.25f &&
                std::fabs(tint.colour.b - preset.colour.b) <= 0.25f)
                near.insert(i);
        }
        return near;
    }

    bool madeFiles_ = false;
    bool madeImages_ = false;
};

TEST_F(EncounterTintTest, AGroupWearsOneEncounterColourDrawnForItNotTheColourOfItsSeat)
{
    std::set<int32_t> seen; // presets that some encounter's group can only have come from
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        World::current = std::make_unique<World>();
        world().reset();
        campaignData = std::make_unique<CampaignData>();
        ASSERT_TRUE(campaignData->readFromFile(WideString("campaigns/kyv.cam"), nullptr, false, false, true));
        campaignData->encounterForces = {WideString("raiders")};
        campaignData->encounterSeed = seed;
        world().openMission(WideString("campaigns/landscapes/plains.mis"), true, nullptr);
        std::vector<SpawnParticipant> solo(1);
        solo[0].record.missionPlayer = 1;
        ASSERT_EQ(SpawnDriver::run(world(), GameOptions(), false, solo), 0);
        ASSERT_GE(world().players.size(), 3u);
        std::vector<EntityHandle> members = world().players[2].members;
        ASSERT_GE(members.size(), 2u);

        // Every member's tint lies near one preset that is the same for the whole group.
        std::set<int32_t> common = presetsNear(members[0].get()->tints.layers[BaseEntity::TintTeam]);
        for (EntityHandle member : members) {
            const std::set<int32_t> near = presetsNear(member.get()->tints.layers[BaseEntity::TintTeam]);
            std::set<int32_t> both;
            for (int32_t i : common)
                if (near.count(i) != 0)
                    both.insert(i);
            common = both;
        }
        ASSERT_FALSE(common.empty()) << "the group wears no one encounter colour";
        if (common.size() == 1)
            seen.insert(*common.begin());
    }
    EXPECT_GE(seen.size(), 3u) << "the colour is drawn, not fixed by the group's seat";
}

} // namespace
} // namespace kyv::test
