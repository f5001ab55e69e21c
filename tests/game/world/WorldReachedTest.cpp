// What a running world shows of the rules' own complaints: an action the
// cost table does not know is a game message in the world's message list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/Attributes.h"
#include "game/core/Tables.h"
#include "game/entity/ai/BaseAI.h"
#include "game/world/WorldHandler.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/support/CapturedReports.h"

namespace kyv {
namespace {

class MessageList : public WorldHandler {
public:
    bool postMessage(const GameMessage& message) override
    {
        shown.push_back(message.text.toUtf8());
        return true;
    }
    std::vector<std::string> shown;
};

class WorldReachedTest : public test::WorldFixture {};

TEST_F(WorldReachedTest, AnActionWithoutACostIsAGameMessage)
{
    MessageList list;
    world().setHandler(&list);
    EXPECT_EQ(Tables::ActionTypes::getCost(halcyx::WideString("no such action"), Attributes()), 0);
    EXPECT_EQ(list.shown, std::vector<std::string>{"Tables::ActionTypes cannot find cost for action: no such action"});
    world().setHandler(nullptr);
}

// A unit on the map taking turns; its brain is a real one.
class FightingUnit : public Entity {
public:
    bool isActor() override { return true; }
    bool isAlive() override { return alive; }
    bool isOnMap() override { return true; }
    bool isAIControlled() override { return ai; }
    float getActionPointFraction() override { return 1.0f; }
    float getActionPoints() override { return 10.0f; }
    const Attributes* getAttributes() override { return &attributes; }
    EntityHandle getBrain() override { return brain; }
    void setHavingTurn(bool value) override { havingTurn = value; }
    bool isHavingTurn() override { return havingTurn; }

    bool alive = true;
    bool ai = false;
    bool havingTurn = false;
    Attributes attributes;
    EntityHandle brain;
};

// Turn-based combat ends when the human asks outside its turn once the computer's brains
// still alert have lost their target: the world asks each brain before it leaves.
TEST_F(WorldReachedTest, CombatEndsWhenTheAlertBrainHasLostItsTarget)
{
    world().options.turnBasedSingle = 1;
    const int32_t enemy = addPlayer(2, Player::ControlComputer);
    auto unit = [this](int32_t player, int32_t sequence, bool ai) {
        auto* u = static_cast<FightingUnit*>(world().entities().addEntity(std::make_unique<FightingUnit>()));
        u->setPlayerIndex(player);
        u->attributes.sequence = sequence;
        u->ai = ai;
        world().players[static_cast<size_t>(player)].members.push_back(u->handle());
        return u;
    };
    FightingUnit* hero = unit(1, 200, false);
    FightingUnit* foe = unit(enemy, 1, true);
    auto* victim = static_cast<FightingUnit*>(world().entities().addEntity(std::make_unique<FightingUnit>()));
    auto* brain = static_cast<BaseAI*>(world().entities().addEntity(std::make_unique<BaseAI>()));
    brain->setAttached(foe->handle());
    brain->controller = world().players[static_cast<size_t>(enemy)].controller;
    brain->currentTarget = victim->handle();
    brain->highestDesire = 0.8f;
    foe->brain = brain->handle();

    world().enterCombatMode(foe->handle(), false);
    world().endActiveTurn();
    ASSERT_TRUE(world().currentTurnHandle() == foe->handle());
    EXPECT_FALSE(world().leaveCombatMode(hero->handle())) << "the foe's brain fights its living target";
    victim->alive = false;
    ASSERT_TRUE(brain->isAlert());
    EXPECT_TRUE(world().leaveCombatMode(hero->handle())) << "the target is dead: nobody holds the combat";
    EXPECT_EQ(world().mode, 0);
}

// The editor's rebuild clears the entity table: what is not on the map (a computer player's
// controller among it) is reported as a leak, and the player gets a fresh controller.
TEST_F(WorldReachedTest, RebuildingTheEntitiesReportsWhatIsOffTheMapAndMakesFreshControllers)
{
    const int32_t enemy = addPlayer(2, Player::ControlComputer);
    ASSERT_TRUE(world().players[static_cast<size_t>(enemy)].controller.isValid());
    world().entities().addEntity(std::make_unique<Entity>());
    testsupport::g_reports.clear();
    halcyx::setReportSink(testsupport::captureReport);
    world().deleteAllEntities();
    EXPECT_NE(testsupport::g_reports.find("Leak: 1 x <Controller>"), std::string::npos) << testsupport::g_reports;
    EXPECT_NE(testsupport::g_reports.find("Leak: 1 x <Entity>"), std::string::npos) << "a stray entity is a leak";
    EXPECT_TRUE(world().players[static_cast<size_t>(enemy)].controller.isValid());
}

} // namespace
} // namespace kyv
