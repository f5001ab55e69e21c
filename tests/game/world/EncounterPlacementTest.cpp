// A random encounter of the built-in campaign as the player meets it: every
// member the force brings stands on the map, apart from the others, where the
// picture, the minimap and the cursor find it, and comes in a good way off
// from the squad, not among it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/campaign/CampaignData.h"
#include "game/entity/Entity.h"
#include "game/world/EntityNames.h"
#include "game/world/NearestUnitSearch.h"
#include "game/world/SpawnDriver.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/map/ListCollision.h"
#include "halcyx/map/MapManager.h"
#include "tests/game/world/BuiltContentFixture.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

class EncounterPlacementTest : public BuiltContentFixture {
protected:
    void SetUp() override
    {
        BuiltContentFixture::SetUp();
        // The campaign file holds the map's pictures.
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

    bool madeFiles_ = false;
    bool madeImages_ = false;
};

// True when the two map boxes share ground (x and z overlap).
bool overlapOnGround(const halcyx::IntegerBox& a, const halcyx::IntegerBox& b)
{
    return a.minimum.x < b.maximum.x && b.minimum.x < a.maximum.x && a.minimum.z < b.maximum.z &&
        b.minimum.z < a.maximum.z;
}

TEST_F(EncounterPlacementTest, EveryMemberStandsOnTheMapApartAndCanBeFound)
{
    struct Case {
        const char* force;
        const char* landscape;
        uint32_t seed;
    };
    const Case cases[] = {
        {"raiders", "campaigns/landscapes/plains.mis", 7u},
        {"raiders", "campaigns/landscapes/ashfield.mis", 11u},
        {"yakhorns", "campaigns/landscapes/plains.mis", 3u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.force) + " on " + c.landscape);
        World::current = std::make_unique<World>();
        world().reset();
        campaignData = std::make_unique<CampaignData>();
        ASSERT_TRUE(campaignData->readFromFile(WideString("campaigns/kyv.cam"), nullptr, false, false, true));
        campaignData->encounterForces = {WideString(c.force)};
        campaignData->encounterSeed = c.seed;
        world().openMission(WideString(c.landscape), true, nullptr);

        std::vector<SpawnParticipant> solo(1);
        solo[0].record.missionPlayer = 1;
        ASSERT_EQ(SpawnDriver::run(world(), GameOptions(), false, solo), 0);
        ASSERT_GE(world().players.size(), 3u);

        const std::vector<EntityHandle> members = world().players[2].members;
        ASSERT_FALSE(members.empty()) << "the force brought nobody";
        // The squad comes in at the landscape's revisit point; a group comes in 30 to 50 units from it and
        // scatters up to 10 units on each axis about its point, so none stands within 15 units of it.
        ASSERT_GE(world().forcedSpawnIndex, 0);
        const halcyx::Vector3 arrival =
            world().spawnList[static_cast<size_t>(world().forcedSpawnIndex)].get()->position;
        // Where the view is looked at from: the whole landscape.
        const NearestUnitSearch everyone(EntityHandle(), halcyx::Vector3(), 0.0f, true, NearestUnitSearch::Everyone);
        for (size_t i = 0; i < members.size(); ++i) {
            EntityHandle handle = members[i];
            Entity* member = handle.get();
            ASSERT_TRUE(member->isActor());
            // The hover and the log name a raider as the encounter's question calls them.
            if (std::string(c.force) == "raiders")
                EXPECT_NE(getEntityName(*member).toUtf8().find("Raider"), std::string::npos)
                    << "member " << i << " is called " << getEntityName(*member).toUtf8();
            EXPECT_TRUE(member->isPlacedOnMap()) << "member " << i;
            // The picture draws what the map lists: a search over the member's own box meets it.
            halcyx::ListCollision search(member->box.minimum, member->box.maximum, nullptr);
            search.skipTiles = 1;
            world().map().runSearch(search);
            EXPECT_NE(std::find(search.results.begin(), search.results.end(), member), search.results.end())
                << "member " << i << " is not in the map's lists";
            // The minimap and the cursor find units through the same query.
            EXPECT_NE(std::find(everyone.inRange.begin(), everyone.inRange.end(), members[i]), everyone.inRange.end())
                << "member " << i << " is not found among the units";
            // On the landscape's ground, not beyond its edge.
            const halcyx::IntegerBox& ground = world().map().bounds();
            EXPECT_TRUE(member->box.minimum.x >= ground.minimum.x && member->box.maximum.x <= ground.maximum.x &&
                        member->box.minimum.z >= ground.minimum.z && member->box.maximum.z <= ground.maximum.z)
                << "member " << i << " stands off the map, at " << member->position.x << "," << member->position.z;
            const float dx = member->position.x - arrival.x;
            const float dz = member->position.z - arrival.z;
            EXPECT_GT(dx * dx + dz * dz, 15.0f * 15.0f)
                << "member " << i << " stands among the squad, at " << member->position.x << "," << member->position.z;
            for (size_t j = 0; j < i; ++j)
                EXPECT_FALSE(overlapOnGround(member->box, EntityHandle(members[j]).get()->box))
                    << "members " << j << " and " << i << " stand on one another";
        }
    }
}

} // namespace
} // namespace kyv::test
