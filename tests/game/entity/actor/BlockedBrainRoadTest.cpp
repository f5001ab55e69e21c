// A computer unit walking its route into something that stands in the way
// tells its brain at once; when the brain deals with it (it opens the door)
// the unit neither waits nor detours. A player's unit never asks.
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/entity/actor/MovementFixture.h"

namespace kyv::test {
namespace {

using halcyx::Vector3;
using halcyx::WideString;

// A brain that keeps what it was told blocks its unit, and answers whether it deals with it.
class DoorBrain : public Entity {
public:
    bool handleBlockingObject(EntityHandle blocker) override
    {
        told.push_back(blocker);
        return handles;
    }
    std::vector<EntityHandle> told;
    bool handles = true;
};

class BlockedBrainRoadTest : public MovementTest {};

TEST_F(BlockedBrainRoadTest, AComputerUnitsBrainIsToldWhatBlocksItsStep)
{
    struct Case {
        const char* name;
        bool computer;
        bool brainHandles;
        bool told;
        bool waits; // counts blocked ticks
    };
    const Case cases[] = {
        {"computer unit, brain opens the way", true, true, true, false},
        {"computer unit, brain cannot help", true, false, true, true},
        {"player's unit", false, true, false, true},
    };
    float z = 10.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WalkingActor& actor = walker(Vector3(10.0f, 0.0f, z));
        auto* brain = static_cast<DoorBrain*>(world().entities().addEntity(std::make_unique<DoorBrain>()));
        brain->handles = c.brainHandles;
        actor.computer = c.computer;
        actor.setAttached(brain->handle());
        actor.moveTo(Vector3(16.0f, 0.0f, z), false, 0.0f, 1.0f, false);
        // Something standing in the way once the route is planned.
        WalkingActor& inTheWay = walker(Vector3(12.0f, 0.0f, z));
        int32_t ticks = 0;
        while (brain->told.empty() && actor.blockedTicks_ == 0 && actor.route() != nullptr && ticks < 20) {
            tick(actor);
            ++ticks;
        }
        EXPECT_EQ(!brain->told.empty(), c.told);
        if (c.told) {
            EXPECT_EQ(brain->told.front(), inTheWay.handle());
        }
        EXPECT_EQ(actor.blockedTicks_ > 0, c.waits);
        z += 20.0f;
    }
}

} // namespace
} // namespace kyv::test
