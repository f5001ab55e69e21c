// A unit ordered to run with a pack heavier than it may carry walks instead:
// the move order's run request holds only for a unit that can move freely.
#include <gtest/gtest.h>

#include "game/net/GameCommand.h"
#include "tests/game/entity/actor/MovementFixture.h"

namespace kyv::test {
namespace {

using halcyx::Vector3;

// A walker whose orders run as the actor's own order queue runs them.
class OrderedWalker : public WalkingActor {
public:
    void queueOrder(const Order& order) override { Actor::queueOrder(order); }
    void executeNextOrder() override { Actor::executeNextOrder(); }
};

class RunWeightRoadTest : public MovementTest {};

TEST_F(RunWeightRoadTest, AnOverloadedUnitOrderedToRunWalks)
{
    struct Row {
        float carried;
        bool runs;
    };
    // The carry limit is 100: a pack weighing 100.9 is within it (the weight counts truncated).
    const Row rows[] = {{0.0f, true}, {100.9f, true}, {101.0f, false}, {250.0f, false}};
    for (const Row& row : rows) {
        auto& unit = walker<OrderedWalker>(Vector3(10.0f, 0.0f, 10.0f));
        unit.carried = row.carried;
        GameCommand move;
        move.code = GameCommand::Move;
        move.point = Vector3(20.0f, 0.0f, 10.0f);
        move.parameter = GameCommand::parameterWord(0, GameCommand::kFlag0);
        unit.doCommand(move);
        unit.executeNextOrder();
        EXPECT_EQ(unit.isRunning(), row.runs) << "carrying " << row.carried;
        unit.destroy();
    }
}

} // namespace
} // namespace kyv::test
