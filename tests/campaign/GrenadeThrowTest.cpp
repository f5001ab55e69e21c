// A frag grenade thrown from the hand at the ground a few units away bursts
// where it was thrown: the member standing there is hurt, the thrower is not.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/GameOptions.h"
#include "game/campaign/CampaignData.h"
#include "game/entity/CharacterRecords.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/actor/Actor.h"
#include "game/world/LocalTickGate.h"
#include "game/world/SpawnDriver.h"
#include "tests/game/world/BuiltContentFixture.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

class GrenadeThrowTest : public BuiltContentFixture {
protected:
    void TearDown() override
    {
        campaignData.reset();
        BuiltContentFixture::TearDown();
    }
    // Ticks as a host's frames run them: each frame's seed base is the host's draw, not the tick.
    void runHostTicks(int32_t count, int32_t seedBase)
    {
        struct HostGate : LocalTickGate {
            int32_t last = 0;
            int32_t base = 0;
            bool canRunTick(const World& w) override { return w.tickCount < last; }
            void runFrame(World& w) override { w.seedBase = base; }
        } gate;
        gate.last = world().tickCount + count;
        gate.base = seedBase;
        world().lastFrameMs = 0;
        int64_t now = 0;
        for (int32_t frame = 0; world().tickCount < gate.last && frame <= 2 * count + 2; ++frame) {
            now += 100;
            world().updateFrame(now, &gate, nullptr);
        }
    }
};

TEST_F(GrenadeThrowTest, AGrenadeThrownAtTheGroundBurstsThereNotOnTheThrower)
{
    // Two campaign characters come into a landscape as the campaign's squad.
    world().sessionFlag = 1;
    campaignData = std::make_unique<CampaignData>();
    for (const char* file : {"characters/campaign/ashgrove.chr", "characters/campaign/brandt.chr"}) {
        EntityHandle unit = loadCharacterFile(WideString(file), 1);
        ASSERT_TRUE(unit.isValid());
        campaignData->storeSquadMember(unit);
        unit.get()->destroy();
    }
    campaignData->pendingKind = MissionEncounter;
    campaignData->pendingMission = WideString("campaigns/landscapes/plains.mis");
    world().openMission(campaignData->pendingMission, true, nullptr);
    SpawnParticipant local = localParticipant();
    local.squad.assign(campaignData->squadStore.begin(), campaignData->squadStore.end());
    std::vector<SpawnParticipant> participants{local};
    ASSERT_EQ(SpawnDriver::run(world(), GameOptions(), false, participants), 0);
    ASSERT_EQ(world().players[1].members.size(), 2u);
    auto* thrower = dynamic_cast<Actor*>(world().players[1].members[0].get());
    Entity* other = world().players[1].members[1].get();
    ASSERT_NE(thrower, nullptr);
    runHostTicks(80, 12345);

    // The other member stands where the grenade is thrown, four units off.
    const halcyx::Vector3 aim = thrower->position + halcyx::Vector3(4.0f, 0.0f, 0.0f);
    other->position = aim + halcyx::Vector3(0.3f, 0.0f, 0.0f);
    other->moveBoxToPosition();
    other->updateMapPlacement();
    EntityHandle grenade = loadEntityFile(WideString("entities/weapons/Grenades/fragGrenade.ent"), -1);
    ASSERT_TRUE(grenade.isValid());
    EntityHandle displaced;
    ASSERT_EQ(thrower->equipItem(grenade, displaced, 0, false).flags, 0);
    thrower->setActiveHand(0);
    const int32_t before = thrower->getHitPoints();
    const int32_t otherBefore = other->getHitPoints();
    ASSERT_EQ(thrower->requestAttackPoint(aim).failureFlags, 0u);
    runHostTicks(40, 12345);
    EXPECT_EQ(thrower->getHitPoints(), before) << "the thrower is hurt";
    EXPECT_LT(other->getHitPoints(), otherBefore) << "nothing burst where the grenade was thrown";
}

} // namespace
} // namespace kyv::test
