// A computer unit hit by an enemy says its taunt for being hurt: the actor's
// damage reaches its squad controller, which floats the line over the unit.
#include <gtest/gtest.h>

#include <memory>

#include "common/Language.h"
#include "game/core/CombatMessage.h"
#include "game/entity/actor/Actor.h"
#include "halcyx/text/Dictionary.h"
#include "tests/game/entity/ai/MovementFixture.h"

namespace kyv::tacticstest {
namespace {

class HitTauntRoadTest : public TacticsTest {
protected:
    void TearDown() override
    {
        table().clear();
        TacticsTest::TearDown();
    }
    static halcyx::Dictionary& table() { return const_cast<halcyx::Dictionary&>(language.taunts()); }
};

TEST_F(HitTauntRoadTest, AHurtComputerUnitSaysItsDamageTaunt)
{
    FloatScreen screen;
    world().setHandler(&screen);
    // The computer's squad (team 1) and the human player (team 2) are enemies.
    world().players[1].info.team = 1;
    world().players[2].info.team = 2;
    world().setPlayerAlignment(-5, 1, 2);
    world().setPlayerAlignment(-5, 2, 1);
    table().clear();
    table().insert(WideString("Raider_Damage"), WideString("You'll pay for that!"));

    auto* unit = static_cast<Actor*>(world().entities().addEntity(std::make_unique<Actor>()));
    unit->init();
    unit->setPlayerIndex(1);
    ActorStatus status = *unit->getStatus();
    status.hitPoints = 40;
    unit->setStatus(status);
    unit->position = Vector3(20.0f, 0.0f, 20.0f);
    auto* brain = static_cast<BaseAI*>(world().entities().addEntity(std::make_unique<BaseAI>()));
    brain->init();
    brain->taunts = WideString("Raider");
    brain->setAttached(unit->handle());
    brain->setController(controller->handle());
    unit->setBrain(brain->handle());
    world().players[1].members.push_back(unit->handle());

    SquadUnit* enemy = addMember(Vector3(25.0f, 0.0f, 20.0f));
    enemy->setPlayerIndex(2);
    CombatMessage message;
    message.attacker = enemy->handle();
    message.target = unit->handle();
    message.origin = enemy->position;
    message.impact = unit->position;
    message.damage = 5;
    message.hits = 1;
    unit->takeDamage(message);

    ASSERT_EQ(screen.floated.size(), 1u);
    EXPECT_EQ(screen.floated[0], "You'll pay for that!");
}

} // namespace
} // namespace kyv::tacticstest
