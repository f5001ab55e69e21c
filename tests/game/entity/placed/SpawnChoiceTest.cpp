// The world's choice among spawn points whose values came through the
// point's record: the order of the kinds, the least-used point, the one
// generator step per choice, and the kinds no search asks for.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/campaign/CampaignData.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/placed/SpawnPoint.h"
#include "game/world/World.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/math/Random.h"
#include "halcyx/memory/RefCount.h"
#include "tests/game/world/WorldFixture.h"

namespace kyv {
namespace {

using halcyx::WideString;

class SpawnChoiceTest : public test::WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        registerEntityClasses();
    }
    void TearDown() override
    {
        campaignData.reset();
        WorldFixture::TearDown();
    }

    // A point of the kind for the player and team with a counter, made anew from the record of one set up so.
    EntityHandle point(const char* kind, int32_t playerIndex, int32_t team, int32_t counter = 0)
    {
        SpawnPoint written;
        written.init();
        written.type = WideString(kind);
        written.setPlayerIndex(playerIndex);
        written.desiredTeam = team;
        written.spawnCounter = counter;
        auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
        {
            halcyx::BOStream out(file.get(), true);
            EXPECT_TRUE(written.writeStreamRecord(out, false));
        }
        auto* read = static_cast<SpawnPoint*>(SpawnPoint::ClassTypeSpawnPoint.create(true));
        halcyx::BIStream in(file.get(), true);
        in.seek(0);
        EXPECT_TRUE(read->readStreamRecord(in));
        return read->handle();
    }
    static SpawnPoint& as(EntityHandle handle) { return *static_cast<SpawnPoint*>(handle.get()); }
    // The search with the generator at the seed; the generator's steps taken go to steps.
    EntityHandle choose(int32_t seat, int32_t team, uint32_t seed, int32_t& steps)
    {
        world().rng().seed = seed;
        const EntityHandle chosen = world().findSpawnPoint(seat, team);
        halcyx::Random counted;
        counted.seed = seed;
        for (steps = 0; counted.seed != world().rng().seed && steps < 8; ++steps)
            counted.next();
        return chosen;
    }
};

TEST_F(SpawnChoiceTest, KindsAreAskedInTheirOrder)
{
    const EntityHandle generic = point("Generic", 0, 0);
    const EntityHandle team = point("Specific Team", 0, 2);
    const EntityHandle player = point("Specific Player", 1, 2);
    const EntityHandle revisit = point("Revisit", 1, 2);
    world().buildSpawnCache();
    int32_t steps = 0;

    EXPECT_EQ(choose(1, 2, 5, steps), player);
    EXPECT_EQ(choose(2, 2, 5, steps), team) << "another player of the team";
    EXPECT_EQ(choose(2, 3, 5, steps), generic) << "another team";
    EXPECT_EQ(steps, 1) << "the kinds that found nothing drew nothing";
    campaignData = std::make_unique<CampaignData>();
    campaignData->pendingMission = WideString("missions/m03.sav");
    EXPECT_EQ(choose(1, 2, 5, steps), revisit);

    // A point gone from the table is passed over, its entry nulled.
    campaignData.reset();
    as(player).destroy();
    EXPECT_EQ(choose(1, 2, 5, steps), team);
    EXPECT_EQ(world().spawnList[2], EntityHandle());
    as(team).destroy();
    EXPECT_EQ(choose(1, 2, 5, steps), generic) << "a player of a team falls back to the generic points";
}

TEST_F(SpawnChoiceTest, TheLeastUsedPointWinsAndEqualOnesAreDrawn)
{
    const EntityHandle twice = point("Generic", 0, 0, 2);
    const EntityHandle once = point("Generic", 0, 0, 1);
    world().buildSpawnCache();
    for (uint32_t seed : {0u, 1u, 0x12345678u, 0xFFFFFFFFu}) {
        int32_t steps = 0;
        EXPECT_EQ(choose(1, 0, seed, steps), once) << seed;
        EXPECT_EQ(steps, 1) << "one step for the single point left";
    }
    // Placed there once: both have 2, and the generator picks by its 15-bit value.
    ++as(once).spawnCounter;
    for (uint32_t seed : {0u, 1u, 7u, 0x12345678u, 0xFFFFFFFFu}) {
        halcyx::Random expected;
        expected.seed = seed;
        const uint32_t value = expected.next();
        int32_t steps = 0;
        EXPECT_EQ(choose(1, 0, seed, steps), value % 2 == 0 ? twice : once) << seed;
        EXPECT_EQ(steps, 1);
    }
}

TEST_F(SpawnChoiceTest, SinglePlayerAndFlagPointsAreNeverChosen)
{
    point("Flag", 0, 0);
    point("Single Player", 0, 0);
    SpawnPoint& unset = as(SpawnPoint::ClassTypeSpawnPoint.create(true)->handle());
    ASSERT_EQ(unset.type, WideString("Single Player"));
    world().buildSpawnCache();
    int32_t steps = 0;
    EXPECT_EQ(choose(1, 0, 9, steps), EntityHandle());
    EXPECT_EQ(choose(0, 0, 9, steps), EntityHandle());
    EXPECT_EQ(steps, 0) << "no candidate, no draw";

    const EntityHandle used = point("Generic", 0, 0, 5);
    world().buildSpawnCache();
    for (uint32_t seed = 0; seed < 8; ++seed)
        EXPECT_EQ(choose(1, 0, seed, steps), used) << "the less used points of other kinds do not count";
}

} // namespace
} // namespace kyv
