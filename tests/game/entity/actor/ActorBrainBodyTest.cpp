// A real actor as the body of a computer brain: the brain's demeanour moves
// the actor, and in the turn-based modes the brain ends the actor's turn.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/core/GameData.h"
#include "game/core/Traits.h"
#include "game/entity/BrainBody.h"
#include "game/entity/ai/BaseAI.h"
#include "game/entity/ai/BrainAdvice.h"
#include "game/entity/ai/Demeanour.h"
#include "game/world/Player.h"
#include "game/world/TurnGroup.h"
#include "tests/game/entity/actor/MovementFixture.h"

namespace kyv::test {
namespace {

using halcyx::Vector3;
using halcyx::WideString;

// A walker that notes the moves it is ordered and then moves as any actor.
class BodyActor : public WalkingActor {
public:
    void moveTo(const Vector3& destination, bool run, float stopDistance, float budgetScale, bool flag) override
    {
        moves.push_back(destination);
        Actor::moveTo(destination, run, stopDistance, budgetScale, flag);
    }

    std::vector<Vector3> moves;
};

// A controller that sends its unit to a fixed point.
class GuidingController : public Entity, public BrainAdvice {
public:
    int32_t getMoveTypePriority() override { return 6; }
    bool aggressionHolds() override { return true; }
    EntityHandle findNearestCorpse(EntityHandle, const WideString&) override { return EntityHandle(); }
    int64_t timeSinceDamaged(EntityHandle) override { return -1; }
    float fleeDestination(EntityHandle, Vector3&) override { return 0.0f; }
    bool canMoveTo(EntityHandle, const Vector3&, bool) override { return true; }
    float chooseDestination(EntityHandle, Vector3& destination) override
    {
        destination = goal;
        return 5.0f;
    }
    float getMemberPauseTime(EntityHandle) override { return 0.0f; }
    void snapToFloor(EntityHandle, Vector3&) override {}
    void taunt(EntityHandle, int32_t) override {}

    Vector3 goal{14.0f, 0.0f, 4.0f};
};

class ActorBrainBodyTest : public MovementTest {
protected:
    void SetUp() override
    {
        MovementTest::SetUp();
        fillAiTable();
        Player computer;
        computer.playerIndex = 1;
        computer.setControlType(Player::ControlComputer);
        world().players = {Player(), computer};

        actor = &walker<BodyActor>(Vector3(4.0f, 0.0f, 4.0f));
        actor->computer = true;
        actor->setPlayerIndex(1);

        auto* squad =
            static_cast<GuidingController*>(world().entities().addEntity(std::make_unique<GuidingController>()));
        squad->init();
        controller = squad;
        auto* mind = static_cast<BaseAI*>(world().entities().addEntity(std::make_unique<BaseAI>()));
        mind->init();
        brain = mind;
        brain->setAttached(actor->handle());
        actor->setBrain(brain->handle());
        brain->setController(controller->handle());
        brain->nature = WideString("Default");
        ASSERT_TRUE(brain->bindDemeanours());
    }

    // Natures, the ten demeanours, one event and the weights the brains read.
    static void fillAiTable()
    {
        GameData& data = gameData;
        data.natures = {WideString("Default")};
        data.demeanours.clear();
        for (const char* name : {"Attack", "MoveFlee", "MoveCover", "MoveWander", "MiscAssistHeal", "MiscEatCorpse",
                                 "MiscLayTrap", "MiscDisarmTrap", "MiscTriggerAlarm", "MiscInvestigate"})
            data.demeanours.emplace_back(name);
        data.events = {WideString("seeTarget")};
        data.startingDemeanours = {0, 0, 0, 3, 0, 0, 0, 0, 0, 0};
        data.demeanoursVersusNatures = {{5, 5, 5, 5, 0, 0, 0, 0, 0, 0}};
        data.demeanoursVersusEvents = {{10, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
    }

    // Every desire low but the named demeanour's, which wins the next think.
    void letWin(const char* name)
    {
        for (const auto& record : brain->demeanours)
            record->desire = record->name == WideString(name) ? 0.9f : 0.1f;
        brain->highestDesire = 0.9f;
    }

    BodyActor* actor = nullptr;
    GuidingController* controller = nullptr;
    BaseAI* brain = nullptr;
};

TEST_F(ActorBrainBodyTest, TheActorAnswersTheBrainsQuestionsFromItsOwnState)
{
    BrainBody& body = *actor;
    EXPECT_TRUE(body.canActNow()) << "real time";
    EXPECT_TRUE(body.isReadyToAct());
    EXPECT_FALSE(body.hasPath());

    actor->status_.hitPoints = 6;
    EXPECT_FLOAT_EQ(body.getInjury(), 0.8f);

    // Points stay within 0..maximum, and a remnant below 0.05 is none.
    actor->status_.actionPoints = 4.0f;
    body.addActionPoints(-3.96f);
    EXPECT_EQ(actor->getActionPoints(), 0.0f);
    body.addActionPoints(25.0f);
    EXPECT_EQ(actor->getActionPoints(), 10.0f);

    // Reach is measured between the boxes' edges: 2.5 apart reaches, 3.5 does not.
    BodyActor& near = walker<BodyActor>(Vector3(6.5f, 0.0f, 4.0f));
    BodyActor& far = walker<BodyActor>(Vector3(7.5f, 0.0f, 4.0f));
    EXPECT_TRUE(body.isWithinReach(near.handle()));
    EXPECT_FALSE(body.isWithinReach(far.handle()));
    EXPECT_FALSE(body.isWithinReach(EntityHandle()));

    // Out of its turn in the turn-based modes it can neither act nor take an order.
    world().mode = 1;
    EXPECT_FALSE(body.canActNow());
    EXPECT_FALSE(body.isReadyToAct());
}

TEST_F(ActorBrainBodyTest, AWanderingBrainWalksTheActorToItsControllersPoint)
{
    letWin("MoveWander");
    brain->think();
    ASSERT_EQ(actor->moves.size(), 1u) << "the demeanour's move reaches the actor";
    EXPECT_EQ(actor->moves[0], controller->goal);
    EXPECT_EQ(brain->currentDemeanour, WideString("MoveWander"));
    EXPECT_TRUE(actor->hasPath());

    // While the actor walks the brain gives no new order; the walk ends at the point.
    brain->think();
    EXPECT_EQ(actor->moves.size(), 1u);
    walk(*actor, 400);
    EXPECT_FALSE(actor->hasPath());
    EXPECT_LT((actor->getPosition() - controller->goal).length(), 1.0f);
}

TEST_F(ActorBrainBodyTest, TheSameMoveFromTheSameSpotIsNotOrderedAgain)
{
    EXPECT_TRUE(brain->moveWithGuard(controller->goal, false, 1.0f, 0.5f));
    EXPECT_FALSE(brain->moveWithGuard(controller->goal, false, 1.0f, 0.5f));
    EXPECT_EQ(brain->repeatCount, 1);
    EXPECT_TRUE(brain->moveWithGuard(controller->goal, false, 2.0f, 0.5f)) << "another stop distance";
    actor->stopMoving(true);
    actor->position = Vector3(5.0f, 0.0f, 4.0f);
    actor->updateMapPlacement();
    EXPECT_TRUE(brain->moveWithGuard(controller->goal, false, 1.0f, 0.5f)) << "from another spot";
    EXPECT_EQ(actor->moves.size(), 3u);

    // Out of its turn the actor is not ordered, and the brain takes the order as given.
    world().mode = 1;
    EXPECT_TRUE(brain->moveWithGuard(Vector3(20.0f, 0.0f, 4.0f), false, 1.0f, 0.5f));
    EXPECT_EQ(actor->moves.size(), 3u);
}

TEST_F(ActorBrainBodyTest, ATurnBasedBrainEndsTheActorsTurnAndItsSparePointsBecomeArmour)
{
    BodyActor& other = walker<BodyActor>(Vector3(30.0f, 0.0f, 30.0f));
    world().mode = 1;
    TurnGroup group;
    group.members = {actor->handle()};
    world().turnGroups = {group};
    group.members = {other.handle()};
    world().turnGroups.push_back(group);
    world().activeTurn = 0;
    actor->setHavingTurn(true);
    // Calm and without an urgent move, a unit in the turn modes ends its turn.
    brain->highestDesire = 0.2f;
    brain->lastActionPoints = 3.0f;
    actor->status_.actionPoints = 3.0f;

    brain->think();
    EXPECT_EQ(world().activeTurn, 1u) << "the actor's group is done";
    EXPECT_EQ(actor->attributeBlocks().modifiers.traits.value(Traits::BonusAC), 3);
    EXPECT_TRUE(actor->moves.empty());
}

} // namespace
} // namespace kyv::test
