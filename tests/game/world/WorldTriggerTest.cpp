// The world's side of its triggers: the tick runs them, an empty list turns
// the exit grids on, and the single-player main character's death adds the
// automatic death trigger once, never for a stale handle or in multiplayer.
#include <gtest/gtest.h>

#include "game/world/World.h"
#include "game/script/TriggerManager.h"
#include "tests/game/world/SquadFixture.h"
#include "tests/game/world/WorldFixture.h"

namespace kyv::test {
namespace {

class WorldTriggerTest : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        world().resizePlayers(1);
        const int32_t human = addPlayer(1, Player::ControlHuman);
        hero = addUnit(world().entities());
        world().players[static_cast<size_t>(human)].addMember(hero->handle());
        // A trigger without conditions never fires: the list never runs empty.
        auto idle = std::make_unique<Trigger>();
        idle->setName(halcyx::WideString("idle"));
        world().triggers.add(std::move(idle));
    }

    size_t triggerCount() { return world().triggers.triggerList().size(); }

    SquadUnit* hero = nullptr;
};

TEST_F(WorldTriggerTest, TheMainCharactersDeathAddsTheDeathTriggerOnce)
{
    world().tick();
    EXPECT_EQ(triggerCount(), 1u);
    hero->alive = false;
    world().tick();
    ASSERT_EQ(triggerCount(), 2u);
    EXPECT_EQ(world().triggers.triggerList()[1]->getName(), halcyx::WideString(TriggerManager::HeroDead));
    world().tick();
    EXPECT_EQ(triggerCount(), 2u);
}

TEST_F(WorldTriggerTest, AStaleMainCharacterOrAMultiplayerWorldMakesNoDeathTrigger)
{
    hero->alive = false;
    world().multiplayer = 1;
    world().tick();
    EXPECT_EQ(triggerCount(), 1u);

    world().multiplayer = 0;
    world().entities().destroyEntity(hero->handle());
    world().entities().purgeDestroyedEntities();
    world().tick();
    EXPECT_EQ(triggerCount(), 1u);
}

TEST_F(WorldTriggerTest, AnEmptyTriggerListTurnsTheExitGridsOn)
{
    world().tick();
    EXPECT_EQ(world().exitGridsOn, 0);
    world().triggers.clear();
    world().tick();
    EXPECT_EQ(world().exitGridsOn, 1);
    world().reset();
    EXPECT_EQ(world().exitGridsOn, 0);
}

} // namespace
} // namespace kyv::test
