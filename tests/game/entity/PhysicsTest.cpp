#include <gtest/gtest.h>

#include <memory>

#include "game/entity/Physics.h"
#include "tests/game/entity/EntityWorldFixture.h"

using halcyx::Integer3;
using halcyx::IntegerBox;
using halcyx::Vector3;
using kyv::Entity;
using kyv::Physics;

namespace {

// An entity that hands back a set share of its speed at a contact.
class Bouncy : public Entity {
public:
    float getRestitution(int32_t, const Vector3&) override { return restitution; }
    float restitution = 0.0f;
};

class PhysicsTest : public entitytest::EntityWorldTest {
protected:
    PhysicsTest()
    {
        // A floor slab whose top is at y = 1 world unit, and a wall from x = 8.
        floor.kind = halcyx::MapObjectCore::KindPlacedTile;
        floor.box = IntegerBox{{0, 0, 0}, {64, 4, 64}};
        world->map.linkToCells(floor);
        wall.kind = halcyx::MapObjectCore::KindPlacedTile;
        wall.box = IntegerBox{{32, 4, 0}, {40, 40, 64}};
        world->map.linkToCells(wall);
    }
    ~PhysicsTest() override
    {
        world->map.unlinkFromCells(floor);
        world->map.unlinkFromCells(wall);
    }

    // A 2 x 2 x 2 world-unit entity standing at the position, on the map.
    Bouncy& addMover(const Vector3& at)
    {
        auto& mover = *static_cast<Bouncy*>(world->table.addEntity(std::make_unique<Bouncy>()));
        mover.box = IntegerBox{{0, 0, 0}, {8, 8, 8}};
        mover.offset = Vector3(-1.0f, 0.0f, -1.0f);
        mover.position = at;
        mover.updateMapPlacement();
        return mover;
    }
    Physics& addPhysics(Entity& moved, uint8_t collide, uint8_t gravity, uint8_t stop, const Vector3& velocity)
    {
        auto& physics = *static_cast<Physics*>(Physics::ClassTypePhysics.create(true));
        physics.setPhysicsFlags(collide, gravity, stop, 1, 1, 1);
        physics.setMotion(velocity, Vector3(), 7, Vector3(1.0f, 2.0f, 3.0f), 0, 0);
        physics.setAttached(moved.handle());
        return physics;
    }
    // Runs world ticks, thinking whenever the physics entity is due, until it ends or the ticks run out.
    int runTicks(Physics& physics, int ticks)
    {
        for (int i = 1; i <= ticks; ++i) {
            world->time += Physics::StepInterval;
            if (physics.isDestroyed())
                return i;
            if (physics.nextEngineThink() != 0.0f && physics.nextEngineThink() <= world->time) {
                physics.setNextEngineThink(0.0f);
                physics.think();
            }
        }
        return ticks;
    }

    halcyx::MapObjectCore floor;
    halcyx::MapObjectCore wall;
};

} // namespace

TEST_F(PhysicsTest, ADropRestsOnTheFloorAndThePhysicsEntityEnds)
{
    Bouncy& crate = addMover(Vector3(4.0f, 3.0f, 4.0f));
    Physics& physics = addPhysics(crate, 1, 1, 0, Vector3());
    EXPECT_EQ(physics.physicsFlags(), 0x1B);
    const int ticks = runTicks(physics, 100);
    EXPECT_TRUE(physics.isDestroyed());
    EXPECT_LT(ticks, 30);
    EXPECT_EQ(crate.position, Vector3(4.0f, 1.0f, 4.0f));
    EXPECT_EQ(crate.box.minimum, Integer3(12, 4, 12));
    EXPECT_FALSE(crate.isDestroyed());
}

TEST_F(PhysicsTest, WithoutFlagsNothingMovesAndWithoutCollisionTheFallHasNoFloor)
{
    Bouncy& still = addMover(Vector3(4.0f, 3.0f, 4.0f));
    auto& idle = *static_cast<Physics*>(Physics::ClassTypePhysics.create(true));
    idle.setMotion(Vector3(0.0f, -5.0f, 0.0f), Vector3(), 0, Vector3(), 0, 0);
    idle.setAttached(still.handle());
    idle.think();
    idle.think();
    EXPECT_FALSE(idle.isDestroyed());
    EXPECT_EQ(still.position, Vector3(4.0f, 3.0f, 4.0f));

    Bouncy& ghost = addMover(Vector3(4.0f, 3.0f, 4.0f));
    Physics& falling = addPhysics(ghost, 0, 1, 0, Vector3());
    runTicks(falling, 20);
    EXPECT_FALSE(falling.isDestroyed());
    EXPECT_LT(ghost.position.y, -5.0f);
}

// Against a wall a bouncing entity turns away; stopping on contact ends the
// motion along the wall's normal; a gone attached entity ends the physics.
TEST_F(PhysicsTest, ContactsTurnOrStopTheMotionAlongTheNormal)
{
    // 0.1 from the wall at 10 per second: the contact comes after 0.01 s of the tick's 0.07 s.
    Bouncy& ball = addMover(Vector3(6.9f, 1.0f, 4.0f));
    ball.restitution = 1.0f;
    Physics& bounce = addPhysics(ball, 1, 0, 0, Vector3(10.0f, 0.0f, 0.0f));
    runTicks(bounce, 1);
    EXPECT_EQ(bounce.velocity().x, -10.0f);
    EXPECT_LT(ball.position.x, 7.0f);

    Bouncy& block = addMover(Vector3(6.9f, 1.0f, 12.0f));
    block.restitution = 1.0f;
    Physics& stop = addPhysics(block, 1, 0, 1, Vector3(10.0f, 0.0f, 0.0f));
    runTicks(stop, 1);
    EXPECT_EQ(stop.velocity().x, 0.0f);
    EXPECT_EQ(block.position.x, 7.0f);

    block.destroy();
    runTicks(stop, 2);
    EXPECT_TRUE(stop.isDestroyed());
}

// The sweep: the face met first decides and snaps the contact to it, and a
// later contact loses to a best time given.
TEST_F(PhysicsTest, SweepFindsTheFirstFaceAndKeepsAnEarlierBest)
{
    const Vector3 half(1.0f, 2.0f, 1.0f);
    const Vector3 at(0.0f, 0.0f, 0.0f);
    const Vector3 moverMin(-1.0f, 0.0f, -1.0f);
    const Vector3 moverMax(1.0f, 2.0f, 1.0f);
    Physics::Contact contact;
    // Diagonally down onto a block's top.
    ASSERT_TRUE(Physics::sweepBox(at, Vector3(1.0f, -1.0f, 0.0f), moverMin, moverMax, half,
                                  Vector3(-3.0f, -5.0f, -3.0f), Vector3(6.0f, -1.0f, 3.0f), contact));
    EXPECT_FLOAT_EQ(contact.time, 1.0f);
    EXPECT_EQ(contact.normal, Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(contact.position, Vector3(1.0f, -1.0f, 0.0f));
    // Up against an underside.
    contact = Physics::Contact();
    ASSERT_TRUE(Physics::sweepBox(at, Vector3(0.0f, 2.0f, 0.0f), moverMin, moverMax, half, Vector3(-3.0f, 6.0f, -3.0f),
                                  Vector3(3.0f, 7.0f, 3.0f), contact));
    EXPECT_FLOAT_EQ(contact.time, 2.0f);
    EXPECT_EQ(contact.normal, Vector3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(contact.position.y, 4.0f);
    // -z against a face; a best time already below it keeps the earlier one.
    contact = Physics::Contact();
    ASSERT_TRUE(Physics::sweepBox(at, Vector3(0.0f, 0.0f, -1.0f), moverMin, moverMax, half, Vector3(-3.0f, 0.0f, -9.0f),
                                  Vector3(3.0f, 2.0f, -4.0f), contact));
    EXPECT_EQ(contact.normal, Vector3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(contact.position.z, -3.0f);
    contact.time = 1.0f;
    EXPECT_FALSE(Physics::sweepBox(at, Vector3(0.0f, 0.0f, -1.0f), moverMin, moverMax, half,
                                   Vector3(-3.0f, 0.0f, -9.0f), Vector3(3.0f, 2.0f, -4.0f), contact));
    // Moving away, or passing beside (faces only touching), meets nothing.
    contact = Physics::Contact();
    EXPECT_FALSE(Physics::sweepBox(at, Vector3(-1.0f, 0.0f, 0.0f), moverMin, moverMax, half, Vector3(2.0f, 0.0f, -1.0f),
                                   Vector3(4.0f, 2.0f, 1.0f), contact));
    EXPECT_FALSE(Physics::sweepBox(at, Vector3(1.0f, 0.0f, 0.0f), moverMin, moverMax, half, Vector3(2.0f, 2.0f, -1.0f),
                                   Vector3(4.0f, 4.0f, 1.0f), contact));
}
