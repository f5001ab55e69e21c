// The sentry brain of a human player's unit: its modes, its accuracy, the
// target the player names, the units it never picks and the other hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/entity/ai/SentryAI.h"
#include "game/world/World.h"
#include "game/world/WorldHandler.h"
#include "tests/game/entity/ai/BrainWorldFixture.h"

namespace kyv::test {

namespace {

using halcyx::Vector3;

// A unit, an item or a target: the recording body with the type answers the brain asks.
class SentryUnit : public braintest::RecordingBody {
public:
    bool isActor() override { return actor; }
    bool isVehicle() override { return vehicle; }
    bool isUnoccupied() override { return empty; }
    bool isPopupTurret() override { return popup; }
    // Reason 0 is the pass answer. The item is ignored, so one flag answers for both hands.
    UseResult checkWeaponUse(EntityHandle /*item*/) override { return Reason(usable ? 0 : Reason::BadItem); }
    void switchHand() override { ++switches; }
    bool movesAtRun() override { return running; }
    // Destinations pile up in moves, while moveRange and ranThere keep the latest order only.
    void moveTo(const Vector3& destination, bool run, float stopDistance, float /*scale*/, bool /*flag*/) override
    {
        moves.push_back(destination);
        moveRange = stopDistance;
        ranThere = run;
    }

    bool actor = true;
    bool vehicle = false;
    bool empty = false;
    bool popup = false;
    bool usable = true;
    int32_t switches = 0;
    std::vector<Vector3> moves;
    float moveRange = 0.0f;
    bool running = false;
    bool ranThere = false;
};

// The brain with the sight, the search and the hit chance in the test's hands.
class ProbeSentry : public SentryAI {
public:
    // Both chance arguments get the same value, so a test sets one number whichever of them the
    // brain reads.
    AttackCheck hitChance() override { return AttackCheck(chance, chance, flags); }
    bool sees(EntityHandle entity) override { return entity.isValid(); }
    // Handed over unfiltered, so leaving out the dead, empty or retracted is up to the brain under
    // test.
    std::vector<EntityHandle> enemiesNear() override { return near; }

    uint8_t chance = 50;
    uint16_t flags = 0;
    std::vector<EntityHandle> near;
};

class NoticeHandler : public WorldHandler {
public:
    void unitNotice(Player* /*player*/, EntityHandle unit, EntityHandle /*member*/) override
    {
        noticed.push_back(unit);
    }
    std::vector<EntityHandle> noticed;
};

class SentryAITest : public ::testing::Test {
protected:
    void SetUp() override
    {
        World::current = std::make_unique<World>();
        World::current->reset();
        World::current->worldTime = 10.0f;
        // The world holds a plain pointer to a fixture member, so TearDown takes it back before
        // the world is destroyed.
        World::current->handler = &handler;
        // The world's entity table owns what add makes. These raw pointers are good only until
        // World::current is reset.
        brain = add<ProbeSentry>();
        body = add<SentryUnit>();
        gun = add<SentryUnit>();
        gun->weapon = true;
        gun->range = 30.0f;
        body->activeItem = gun->handle();
        body->position = Vector3(10.0f, 0.0f, 10.0f);
        // The link is made in both directions: the brain knows its unit, and the unit names the
        // brain as attached.
        brain->setUnit(body->handle());
        body->setAttached(brain->handle());
    }
    void TearDown() override
    {
        World::current->handler = nullptr;
        World::current.reset();
    }

    template <class T> T* add()
    {
        auto* e = static_cast<T*>(World::current->entities().addEntity(std::make_unique<T>()));
        e->init();
        return e;
    }
    // Shares the body's z of 10, so the distance is the difference in x: enemy(12) stands 2 units
    // away, enemy(30) 20.
    SentryUnit* enemy(float x)
    {
        SentryUnit* e = add<SentryUnit>();
        e->position = Vector3(x, 0.0f, 10.0f);
        return e;
    }
    // One think at a time past the next target check.
    void think()
    {
        World::current->worldTime += 1.0f;
        brain->think();
    }

    NoticeHandler handler;
    ProbeSentry* brain = nullptr;
    SentryUnit* body = nullptr;
    SentryUnit* gun = nullptr;
};

} // namespace

TEST_F(SentryAITest, TheModesDecideWhatIsEngaged)
{
    SentryUnit* near = enemy(12.0f);
    SentryUnit* attacker = enemy(30.0f);
    // The attacker is left out of this list, so the brain can learn of it only through
    // alertToAttacker.
    brain->near = {near->handle()};
    brain->chance = 90;

    // Off: nobody is fired at, attackers are still noted.
    think();
    EXPECT_FALSE(body->called("attack"));
    brain->alertToAttacker(attacker->handle());
    EXPECT_EQ(brain->targets(), std::vector<EntityHandle>{attacker->handle()});
    think();
    EXPECT_FALSE(body->called("attack"));

    // Scout: its own attacker is fired at; another enemy in sight is only reported.
    brain->setSentryMode(SentryAI::ModeScout);
    think();
    EXPECT_EQ(body->attacked, attacker->handle());
    attacker->alive = false;
    // An attack recorded by the previous think would otherwise still be found by called.
    body->calls.clear();
    think();
    EXPECT_FALSE(body->called("attack"));
    // The list is never cleared, so equality with one entry also shows that the two thinks while
    // off gave no notice and that scouting gave just one.
    EXPECT_EQ(handler.noticed, std::vector<EntityHandle>{near->handle()});

    // On: the nearest enemy.
    brain->setSentryMode(SentryAI::ModeOn);
    think();
    // attacked still held the dead attacker from the scout step, so this value can only come from
    // a new attack.
    EXPECT_EQ(body->attacked, near->handle());
}

TEST_F(SentryAITest, AChanceEqualToTheAccuracyFiresAndOneBelowDoesNot)
{
    SentryUnit* target = enemy(20.0f);
    brain->near = {target->handle()};
    brain->setSentryMode(SentryAI::ModeOn);
    brain->setSentryAccuracy(60);
    brain->chance = 59;
    // The body faces +z while the target lies along +x, so the shot at 60 is given at a right
    // angle to its facing.
    body->orientation.setDirection(Vector3(0.0f, 0.0f, 1.0f));
    think();
    EXPECT_FALSE(body->called("attack"));
    brain->chance = 60;
    think();
    EXPECT_TRUE(body->called("attack"));
}

TEST_F(SentryAITest, AUserTargetOutOfReachOfAShortWeaponIsClosedInOnOnceASecond)
{
    gun->range = 2.0f;
    SentryUnit* target = enemy(40.0f);
    // No mode is set here. A fresh brain holds its fire, as the first test shows, yet it still
    // acts on a target the player names.
    brain->setSentryTarget(target->handle(), 2);
    EXPECT_EQ(brain->getSentryLocation(), 2);
    body->running = true;
    think();
    ASSERT_EQ(body->moves.size(), 1u);
    EXPECT_EQ(body->moves[0], target->position);
    // The stop distance is the gun's range, so the unit halts where it can strike.
    EXPECT_EQ(body->moveRange, 2.0f);
    EXPECT_TRUE(body->ranThere) << "a unit whose orders run closes in at a run";
    // Calls the brain directly because the think helper would add a whole second: the move came at
    // 11.0 and this think runs at 11.6.
    World::current->worldTime += 0.6f;
    brain->think();
    EXPECT_EQ(body->moves.size(), 1u) << "not again within the second";
    EXPECT_FALSE(body->called("attack"));
    // Within reach the user target is attacked whatever the chance.
    target->position = Vector3(10.5f, 0.0f, 10.0f);
    // The target now stands 0.5 away, inside the range of 2, so even the lowest chance must not
    // hold the attack back.
    brain->chance = 1;
    think();
    EXPECT_EQ(body->attacked, target->handle());
}

TEST_F(SentryAITest, EmptyVehiclesAndRetractedTurretsAreNeverPicked)
{
    SentryUnit* car = enemy(12.0f);
    car->actor = false;
    car->vehicle = true;
    car->empty = true;
    SentryUnit* turret = enemy(13.0f);
    turret->popup = true;
    // A popup turret counts as retracted while it is inactive; both fields are needed for the
    // brain to pass it over.
    turret->active = false;
    brain->near = {car->handle(), turret->handle()};
    brain->setSentryMode(SentryAI::ModeOn);
    brain->chance = 99;
    think();
    EXPECT_FALSE(body->called("attack"));
    // Only the car changes. The turret stays retracted, so the attack shows that emptiness alone
    // had ruled the car out.
    car->empty = false;
    think();
    EXPECT_EQ(body->attacked, car->handle());
}

TEST_F(SentryAITest, AWeaponThatCannotBeReadiedTriesTheOtherHandAndSwitchesBack)
{
    SentryUnit* target = enemy(20.0f);
    brain->near = {target->handle()};
    brain->setSentryMode(SentryAI::ModeOn);
    brain->chance = 99;
    body->usable = false;
    think();
    // One switch tries the other hand, which fails as well, and the second returns to the first.
    // An odd count would leave the unit on the wrong hand.
    EXPECT_EQ(body->switches, 2);
    EXPECT_FALSE(body->called("attack"));
}

} // namespace kyv::test
