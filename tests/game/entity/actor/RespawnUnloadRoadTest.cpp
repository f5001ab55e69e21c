// A unit respawning from its snapshot in a network game hands its weapons to
// the new unit unloaded: the rounds go into the old unit's pack first and
// travel with the rest of its inventory.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/entity/classes/EntityClassList.h"
#include "game/entity/placed/SpawnPoint.h"
#include "tests/game/entity/actor/ActorFixture.h"

namespace kyv::test {
namespace {

using halcyx::Vector3;
using halcyx::WideString;

// Resets a snapshotted unit that holds a weapon, in a multiplayer world with respawning on and a
// spawn point for its player, and checks whom the weapon was unloaded for. The weapon records each
// hand-over request, so the answer can still be read once another unit stands in the player's
// member list. The snapshot has to be saved before the reset.
class RespawnActor : public ProbeActor {
public:
    using Actor::attached_;
    using Actor::equipped_;
};

// A loaded weapon that keeps who unloaded it.
class LoadedWeapon : public Entity {
public:
    bool isWeapon() override { return true; }
    bool isCollectable() override { return true; }
    EntityHandle getLoadedAmmo(EntityHandle user, bool handOver) override
    {
        // Requests without a hand-over leave no entry, so the list's size counts real unloads.
        if (handOver)
            unloadedFor.push_back(user);
        return EntityHandle();
    }
    std::vector<EntityHandle> unloadedFor;
};

class RespawnUnloadRoadTest : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        registerEntityClasses();
        world().multiplayer = 1;
        world().options.respawning = true;
        addPlayerRecords();
        world().players[1].info.team = 2;
        auto* point = static_cast<SpawnPoint*>(SpawnPoint::ClassTypeSpawnPoint.create(true));
        point->type = WideString(World::SpawnSpecificPlayer);
        point->setPlayerIndex(1);
        point->desiredTeam = 2;
        point->position = Vector3(30.0f, 0.0f, 30.0f);
        // Built last, once the point has its type, player, team and position; its team 2 matches
        // the team given to player 1.
        world().buildSpawnCache();
    }
};

TEST_F(RespawnUnloadRoadTest, TheRespawnedUnitsWeaponsComeUnloaded)
{
    auto* unit = static_cast<RespawnActor*>(world().entities().addEntity(std::make_unique<RespawnActor>()));
    unit->init();
    unit->onSpawn();
    if (unit->attached_.isValid())
        unit->attached_->destroy();
    // The unit enters its snapshot with nothing attached.
    unit->attached_ = EntityHandle();
    unit->resetToRace();
    unit->status_.hitPoints = 20;
    unit->setPlayerIndex(1);
    world().players[1].members.push_back(unit->handle());
    unit->saveSnapshot();
    // Copied before the reset, because the checks need the old unit's identity after it has been
    // replaced.
    const EntityHandle old = unit->handle();
    auto* gun = static_cast<LoadedWeapon*>(world().entities().addEntity(std::make_unique<LoadedWeapon>()));
    unit->equipped_[0] = gun->handle();

    unit->reset();
    ASSERT_EQ(world().players[1].members.size(), 1u);
    EXPECT_NE(world().players[1].members[0], old) << "a new unit took its place";
    ASSERT_EQ(gun->unloadedFor.size(), 1u) << "the weapon in hand was unloaded once";
    EXPECT_EQ(gun->unloadedFor[0], old) << "into the old unit's pack";
}

} // namespace
} // namespace kyv::test
