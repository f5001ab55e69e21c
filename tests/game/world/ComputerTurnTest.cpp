// The computer's turn in squad turns, in the skirmish tutorial: a raider whose
// pistol ran dry reloads from its pack and fires at the squad member in range,
// and the turn stays the computer's while it does.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "game/entity/ai/BaseAI.h"
#include "game/world/LocalTickGate.h"
#include "game/world/Player.h"
#include "tests/game/world/BuiltContentFixture.h"

namespace kyv::test {
namespace {

using halcyx::Vector3;
using halcyx::WideString;

class ComputerTurnTest : public BuiltContentFixture {
protected:
    static constexpr size_t Squad = 1;

    void SetUp() override
    {
        BuiltContentFixture::SetUp();
        World::current = std::make_unique<World>();
        world().reset();
        world().openMission(WideString("campaigns/missions/tutorials/tut1.mis"), true, nullptr);
        world().players[Squad].info.active = 1;
        ASSERT_TRUE(world().finishSpawning());
    }
};

TEST_F(ComputerTurnTest, ARaiderWhosePistolRanDryReloadsAndFiresInItsTurn)
{
    Entity* member = tagged("member6");
    Entity* raider = tagged("foe1");
    ASSERT_NE(member, nullptr);
    ASSERT_NE(raider, nullptr);
    // Across the yard from the member, 4.5 units away, with the member as its target: it has been fighting.
    member->position = Vector3(5.75f, 0.25f, 5.25f);
    member->updateMapPlacement();
    raider->position = Vector3(10.25f, 0.25f, 5.25f);
    raider->updateMapPlacement();
    auto* brain = dynamic_cast<BaseAI*>(raider->getBrain().get());
    ASSERT_NE(brain, nullptr);
    brain->raiseDemeanour(WideString("Attack"));
    brain->currentTarget = member->handle();
    Entity& pistol = *raider->getItemInSlot(0).get();
    ASSERT_TRUE(pistol.isWeapon());
    while (pistol.getLoadedAmmoCount() > 0)
        pistol.consumeAmmo();

    Player* squad = &world().players[Squad];
    world().enterCombatMode(member->handle(), true);
    ASSERT_EQ(world().currentTurnPlayer(), squad);
    world().endActiveTurn();
    ASSERT_NE(world().currentTurnPlayer(), squad);

    // The computer's turns run until the turn comes back to the squad.
    LocalTickGate gate;
    world().lastFrameMs = 0;
    int64_t now = 0;
    int32_t computerTicks = 0;
    int32_t shots = 0;
    int32_t loaded = pistol.getLoadedAmmoCount();
    for (int32_t frame = 0; frame < 300 && world().currentTurnPlayer() != squad; ++frame) {
        now += 100;
        const int32_t before = world().tickCount;
        world().updateFrame(now, &gate, nullptr);
        if (world().currentTurnPlayer() != squad)
            computerTicks += world().tickCount - before;
        const int32_t count = pistol.getLoadedAmmoCount();
        if (count < loaded)
            shots += loaded - count;
        loaded = count;
    }
    EXPECT_EQ(world().currentTurnPlayer(), squad) << "the raiders end their turns";
    EXPECT_GT(shots, 0) << "the raider fired at the member in range";
    EXPECT_GT(pistol.getLoadedAmmoCount(), 0) << "from a reloaded magazine";
    // The turn bar reads the computer's turn while the raider acts: more than a tick or two.
    EXPECT_GT(computerTicks, 5);
}

} // namespace
} // namespace kyv::test
