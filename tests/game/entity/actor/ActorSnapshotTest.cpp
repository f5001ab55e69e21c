// The multiplayer snapshot: when a unit keeps a copy of itself, and how a
// respawn replaces it by a fresh actor from that copy at its player's spawn
// point, with its equipment, a new sentry brain and full action points.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/entity/EntityClassRegistry.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/placed/SpawnPoint.h"
#include "game/world/TurnGroup.h"
#include "tests/game/entity/actor/ActorFixture.h"

namespace kyv::test {

namespace {

using halcyx::Vector3;
using halcyx::WideString;

// A brain that answers as a computer's.
class SnapshotTestBrain : public Entity {
public:
    // The answer that makes a unit count as a computer's once this entity stands in its attached_
    // handle.
    bool isAI() override { return true; }
};

// Opens two members of Actor so that the tests can swap the brain and fill an equipment slot
// directly, without giving any order.
class SnapshotActor : public ProbeActor {
public:
    using Actor::attached_;
    using Actor::equipped_;
};

// Every test starts with multiplayer and respawning switched on, the state in which a human's unit
// does keep a snapshot. Tests switch conditions off from there.
class ActorSnapshotTest : public ActorTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first because the lines below work on its world. The classes are
        // registered here because addThing looks one up by name.
        ActorTest::SetUp();
        registerEntityClasses();
        world().multiplayer = 1;
        world().options.respawning = true;
        addPlayerRecords();
        // The same number as desiredTeam in addSpawnPoint, so the point suits this player by team
        // as well as by index.
        world().players[1].info.team = 2;
    }

    // A unit of player 1 in its squad, alive with 20 hit points.
    SnapshotActor& addUnit()
    {
        auto* actor = static_cast<SnapshotActor*>(world().entities().addEntity(std::make_unique<SnapshotActor>()));
        actor->init();
        actor->onSpawn();
        // A human's unit: the computer brain it spawned with is taken over.
        if (actor->attached_.isValid())
            actor->attached_->destroy();
        // The handle is cleared too, so the unit has no brain at all instead of a link to a
        // destroyed one.
        actor->attached_ = EntityHandle();
        actor->resetToRace();
        // Written after resetToRace, so the 20 stands whatever that call puts into the status.
        actor->status_.hitPoints = 20;
        actor->setPlayerIndex(1);
        // Units join in the order of their creation, and the respawn test relies on that order for
        // the unit's place in the formation.
        world().players[1].members.push_back(actor->handle());
        return *actor;
    }

    // Player 1's spawn point at (30, 0, 30), known to the world's spawn search.
    SpawnPoint& addSpawnPoint()
    {
        auto* point = static_cast<SpawnPoint*>(SpawnPoint::ClassTypeSpawnPoint.create(true));
        point->type = WideString(World::SpawnSpecificPlayer);
        point->setPlayerIndex(1);
        point->desiredTeam = 2;
        point->position = Vector3(30.0f, 0.0f, 30.0f);
        // Comes last, once the point has its final type, player, team and position.
        world().buildSpawnCache();
        return *point;
    }

    EntityHandle addThing()
    {
        EntityClassRegistry& registry = EntityClassRegistry::global();
        return registry.classAt(registry.findClass(WideString("Physics")))->create(true)->handle();
    }
};

TEST_F(ActorSnapshotTest, OnlyAHumanUnitOfARespawningSessionWithoutOneKeepsASnapshot)
{
    struct Case {
        const char* name;
        bool multiplayer;
        bool respawning;
        bool computerBrain;
        bool kept;
    };
    // Each row after the first changes a single condition, so a failing row names the condition
    // that was ignored.
    const Case cases[] = {
        {"human unit", true, true, false, true},
        {"single player", false, true, false, false},
        {"no respawning", true, false, false, false},
        {"computer unit", true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new unit for every row, since a snapshot held from an earlier row would hide the
        // decision. The world's settings outlive a row, so both are written each time.
        SnapshotActor& unit = addUnit();
        world().multiplayer = c.multiplayer ? 1 : 0;
        world().options.respawning = c.respawning;
        if (c.computerBrain) {
            Entity* brain = world().entities().addEntity(std::make_unique<SnapshotTestBrain>());
            unit.attached_ = brain->handle();
        }
        unit.keepRestartSnapshot();
        EXPECT_EQ(unit.snapshot() != nullptr, c.kept);
        if (unit.snapshot() != nullptr) {
            const halcyx::StringFile* kept = unit.snapshot();
            // The addresses are compared: a second save has to leave the very same object in
            // place, not an equal one.
            unit.saveSnapshot();
            EXPECT_EQ(unit.snapshot(), kept) << "a held snapshot is not replaced";
            // Switching the restart snapshot off also drops the copy that is already held.
            unit.setRestartSnapshot(false);
            EXPECT_EQ(unit.snapshot(), nullptr);
        }
    }
}

TEST_F(ActorSnapshotTest, AResetUnitIsReplacedByItsSnapshotAtTheSpawnPointWithItsEquipment)
{
    SpawnPoint& spawn = addSpawnPoint();
    addUnit(); // a squad mate before it
    SnapshotActor& unit = addUnit();
    const EntityHandle old = unit.handle();
    unit.saveSnapshot();
    ASSERT_NE(unit.snapshot(), nullptr);
    const halcyx::StringFile* snapshot = unit.snapshot();
    // Since then the unit was hurt, spent its points and picked up a weapon.
    unit.status_.hitPoints = 3;
    unit.status_.actionPoints = 0.0f;
    // Created after the snapshot was taken, so the copy cannot contain it in the slot. Finding it
    // on the new unit shows that the equipment is handed over from the old one.
    const EntityHandle weapon = addThing();
    unit.equipped_[0] = weapon;
    TurnGroup group;
    // A turn group holds handles of its own, so the reset has to exchange the old one here as well
    // as in the squad.
    group.members = {old};
    world().turnGroups = {group};

    // The actor behind the reference unit is destroyed in this call. Afterwards only the handles
    // and the new actor may be used.
    unit.reset();
    Player& player = world().players[1];
    ASSERT_EQ(player.members.size(), 2u);
    EntityHandle fresh = player.members[1];
    EXPECT_NE(fresh, old);
    EXPECT_FALSE(old.isValid()) << "the old unit goes at once in a multiplayer session";
    EXPECT_EQ(world().turnGroups[0].members[0], fresh);
    auto* actor = dynamic_cast<Actor*>(fresh.get());
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->getHitPoints(), 20) << "the unit as it was when the snapshot was taken";
    EXPECT_EQ(actor->getActionPoints(), actor->maxActionPoints());
    // Rules out a maximum of 0, with which the comparison above would hold for a unit that got no
    // points.
    EXPECT_GT(actor->getActionPoints(), 0.0f);
    EXPECT_EQ(actor->snapshot(), snapshot) << "the new unit holds the snapshot";
    EXPECT_EQ(actor->equippedAt(0), weapon) << "the equipment comes along";
    EXPECT_TRUE(actor->attached().get()->isSentryAI());
    // The link runs both ways: the actor holds its brain and the brain holds the new actor, not
    // the old one.
    EXPECT_EQ(actor->attached().get()->attached(), fresh);
    EXPECT_EQ(spawn.spawnCounter, 1);
    EXPECT_EQ(actor->playerIndex(), 1);
    // The squad mate has index 0 and the replaced unit keeps index 1, so it stands at (30, 0, 30)
    // plus the offset for 1.
    const Vector3 expected = spawn.position + World::formationOffset(1);
    EXPECT_FLOAT_EQ(actor->position.x, expected.x);
    EXPECT_FLOAT_EQ(actor->position.z, expected.z);
}

TEST_F(ActorSnapshotTest, AResetWithoutAPlayerLeavesTheReadUnitOutsideAnySquad)
{
    SnapshotActor& unit = addUnit();
    unit.saveSnapshot();
    // Changes the index on the unit alone. Its handle stays in the squad of player 1, where the
    // check on members finds it unchanged.
    unit.setPlayerIndex(7);
    std::vector<EntityHandle> before;
    world().collectEntityHandles(before);

    unit.reset();
    std::vector<EntityHandle> after;
    world().collectEntityHandles(after);
    EXPECT_GT(after.size(), before.size()) << "the unit read back stays in the table";
    EXPECT_TRUE(unit.handle().isValid());
    EXPECT_NE(unit.snapshot(), nullptr);
    EXPECT_EQ(world().players[1].members, std::vector<EntityHandle>{unit.handle()});

    // Without a snapshot nothing happens at all.
    unit.setSnapshot(halcyx::RefPtr<halcyx::StringFile>());
    // An empty pointer takes the snapshot away, so this reset has nothing to read back and the
    // number of entities stays the same.
    unit.reset();
    std::vector<EntityHandle> last;
    world().collectEntityHandles(last);
    EXPECT_EQ(last.size(), after.size());
}

} // namespace

} // namespace kyv::test
