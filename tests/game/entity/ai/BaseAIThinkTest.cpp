// The brain's think loop: the turn checks, the think rate, stalls, turrets,
// a human takeover, a random-encounter unit on an exit grid, the end of a
// turn and overwatch fire.
#include <gtest/gtest.h>

#include "tests/game/entity/ai/BrainWorldFixture.h"

namespace braintest {
namespace {

// Overrides only isWeapon, which is enough for the handle in the body's activeItem to answer as a
// weapon in the overwatch tests.
class WeaponItem : public kyv::Entity {
public:
    bool isWeapon() override { return true; }
};

class SeeingWorldBrainTest : public BrainTest {
protected:
    // Sets every desire; the named one wins.
    void letWin(const char* name)
    {
        // Binding again replaces what an earlier call set, so a test may call letWin several
        // times. The ASSERT in bind returns from bind alone, and this function would carry on
        // after a failure.
        bind();
        for (const auto& record : brain->demeanours)
            record->desire = 0.1f;
        // With the rest at 0.1, a margin of 0.8 leaves no tie. highestDesire is not touched here,
        // so tests that need an alert or a calm brain set it themselves.
        demeanour(name).desire = 0.9f;
    }
};

using ThinkTest = SeeingWorldBrainTest;

// The ended turns add up over the test: three thinks without a controller give 3, and one more
// with a destroyed controller gives 4. The scan count of 0 shows that the think stopped before
// scanForTargets.
TEST_F(ThinkTest, WithoutControllerEveryThinkEndsTheTurnBeforeTheScan)
{
    // A turn can end only outside real time, and mode 0, the world's default, is real time.
    world.mode = 1;
    brain->setController(EntityHandle());
    // Gives the brain a clear winner, so the empty currentDemeanour below means that the choice
    // was never reached.
    letWin("MoveWander");
    for (int i = 0; i < 3; ++i)
        brain->think();
    EXPECT_EQ(world.endedTurns.size(), 3u);
    EXPECT_EQ(brain->scans, 0);
    EXPECT_TRUE(brain->currentDemeanour.isEmpty());
    // A controller that has gone reads as none.
    squad->destroy();
    brain->setController(squad->handle());
    brain->think();
    EXPECT_EQ(world.endedTurns.size(), 4u);
    EXPECT_TRUE(brain->currentDemeanour.isEmpty());
}

// The limit is strict: 0.5 is still calm and 0.51 is alert. An alert brain thinks every 0.5 s,
// while a calm one draws a rate from 1.5 up to but not including 2.5.
TEST_F(ThinkTest, OnlyADesireAboveHalfMakesTheBrainAlertAndQuick)
{
    struct Case {
        float desire;
        bool alert;
    };
    body->ready = false; // the think stops at the readiness test
    // The calm case after the alert one shows that alertness follows the current desire and does
    // not stick.
    for (const Case& c : {Case{0.5f, false}, Case{0.51f, true}, Case{0.2f, false}}) {
        brain->highestDesire = c.desire;
        brain->think();
        EXPECT_EQ(brain->isAlert(), c.alert) << c.desire;
        if (c.alert) {
            EXPECT_FLOAT_EQ(brain->thinkRate, 0.5f);
        } else {
            EXPECT_GE(brain->thinkRate, 1.5f) << c.desire;
            EXPECT_LT(brain->thinkRate, 2.5f) << c.desire;
        }
        // The world's time stays at 10, so an alert think at rate 0.5 schedules the next one for
        // 10.5.
        EXPECT_FLOAT_EQ(brain->nextEngineThink(), world.time + brain->thinkRate);
    }
}

// Two ways for a unit whose points do not change to lose its turn. A unit that is done for now
// gets eleven thinks without an end and loses the turn on the twelfth; a ready, idle unit loses it
// on the second think with the same points.
TEST_F(ThinkTest, UnchangedActionPointsEndTheTurnAtOnceOrAfterElevenStalledThinks)
{
    world.mode = 1;
    // Priority 7 and a desire of 0.6 keep the check for calm units from ending the turn first.
    squad->priority = 7;
    brain->highestDesire = 0.6f;
    body->actionPoints = 5.0f;
    // Not ready: every think ends with the unit done for now, so the stall counts.
    body->ready = false;
    for (int think = 1; think <= 11; ++think) {
        brain->think();
        // ASSERT stops at the first think that ends the turn too early, and the message names it.
        ASSERT_TRUE(world.endedTurns.empty()) << "think " << think;
    }
    brain->think();
    EXPECT_EQ(world.endedTurns.size(), 1u);
    // Ending the turn also resets the count, so the second half starts without old stalls.
    EXPECT_EQ(brain->stallCount, 0);

    // Ready and idle: the unit is not done, so the second unchanged think ends the turn.
    world.endedTurns.clear();
    body->ready = true;
    // Going from 5 to 4 makes the next think see a change and let the turn go on; the think after
    // it sees 4 again and ends the turn.
    body->actionPoints = 4.0f;
    brain->think();
    EXPECT_TRUE(world.endedTurns.empty());
    brain->think();
    EXPECT_EQ(world.endedTurns.size(), 1u);
}

// Two thinks give two ended turns and no demeanour, although MoveWander stands at 0.9. The turret
// is not put on overwatch either.
TEST_F(ThinkTest, InactiveGunTurretEndsItsTurnEveryThink)
{
    world.mode = 2;
    body->gunTurret = true;
    body->active = false;
    letWin("MoveWander");
    brain->think();
    brain->think();
    EXPECT_EQ(world.endedTurns.size(), 2u);
    EXPECT_TRUE(brain->currentDemeanour.isEmpty());
    EXPECT_FALSE(body->overwatch);
}

TEST_F(ThinkTest, HumanTakeoverDestroysTheBrainAndLeavesTheBodyAlive)
{
    // Matches the player index 1 that the fixture gives the body, so the brain finds its unit
    // owned by a human.
    world.humanPlayer = 1;
    // Both handles are taken before the think, because the think destroys the brain and its
    // pointer must not be used afterwards.
    const EntityHandle brainHandle = brain->handle();
    const EntityHandle bodyHandle = body->handle();
    brain->think();
    EXPECT_FALSE(brainHandle.isValid());
    EXPECT_TRUE(bodyHandle.isValid());
    EXPECT_TRUE(body->isAlive());
    EXPECT_FALSE(body->isDestroyed());
}

// Both conditions hold throughout; only the winning demeanour differs. Attack keeps the unit on
// the map, MoveWander makes it ask for removal.
TEST_F(ThinkTest, RandomEncounterUnitLeavesFromAnExitGridUnlessAttacking)
{
    squad->randomMove = true;
    world.onExitGrid = true;
    letWin("Attack");
    brain->think();
    EXPECT_EQ(brain->currentDemeanour.toUtf8(), "Attack");
    EXPECT_FALSE(body->isRemovalRequested());

    letWin("MoveWander");
    // Drops the Attack left by the first think, so the second starts with no demeanour running.
    brain->currentDemeanour = WideString();
    brain->think();
    EXPECT_EQ(brain->currentDemeanour.toUtf8(), "MoveWander");
    EXPECT_TRUE(body->isRemovalRequested());
}

TEST_F(ThinkTest, TurnChecksStopTheThinkBeforeTheDemeanours)
{
    struct Case {
        const char* what;
        // Lambdas without captures convert to this plain function pointer, which is why the world,
        // body, controller and brain come in as parameters.
        void (*arrange)(BrainTestWorld&, RecordingBody&, RecordingController&, TestBrain&);
        // False only for the calm sleeper, whose think stops without giving up the turn.
        bool endsTurn;
    };
    const Case cases[] = {
        {"dead body", [](BrainTestWorld&, RecordingBody& b, RecordingController&, TestBrain&) { b.alive = false; },
         true},
        {"AI switched off", [](BrainTestWorld& w, RecordingBody&, RecordingController&, TestBrain&) { w.aiOff = true; },
         true},
        {"off the map", [](BrainTestWorld&, RecordingBody& b, RecordingController&, TestBrain&) { b.onMap = false; },
         true},
        {"asleep and calm",
         [](BrainTestWorld&, RecordingBody&, RecordingController&, TestBrain& t) {
             t.sleeping = 1;
             t.highestDesire = 0.3f;
         },
         false},
        // Calm, in a turn mode, with a squad below priority 7: the unit does nothing this turn.
        {"calm in turns",
         [](BrainTestWorld&, RecordingBody&, RecordingController& s, TestBrain& t) {
             t.highestDesire = 0.3f;
             s.priority = 6;
         },
         true},
    };
    for (const Case& c : cases) {
        BrainTestWorld& w = world;
        // The cases share one world, so each starts by restoring what an earlier case or think may
        // have changed. Only then does arrange break a single condition.
        w.endedTurns.clear();
        w.aiOff = false;
        w.mode = 1;
        squad->priority = 7;
        body->alive = true;
        body->onMap = true;
        brain->sleeping = 0;
        brain->highestDesire = 0.6f;
        // The body has 10 points, so a last value of 0 counts as a change and the check for
        // unchanged points cannot end the turn instead.
        brain->lastActionPoints = 0.0f;
        letWin("MoveWander");
        brain->currentDemeanour = WideString();
        c.arrange(w, *body, *squad, *brain);
        brain->think();
        EXPECT_EQ(!w.endedTurns.empty(), c.endsTurn) << c.what;
        EXPECT_TRUE(brain->currentDemeanour.isEmpty()) << c.what;
    }
    // An alert sleeper wakes and ends its turn.
    world.endedTurns.clear();
    brain->sleeping = 1;
    // The last case left the desire at 0.3 and the squad at priority 6; raising the desire is
    // enough to make the sleeper alert.
    brain->highestDesire = 0.6f;
    brain->lastActionPoints = 0.0f;
    brain->think();
    EXPECT_EQ(brain->sleeping, 0);
    EXPECT_EQ(world.endedTurns.size(), 1u);
}

TEST_F(ThinkTest, TurnBasedScheduleThinksAgainAtOnceUntilTheUnitIsDone)
{
    world.mode = 1;
    squad->priority = 7;
    brain->highestDesire = 0.6f;
    letWin("MoveWander");
    brain->think();
    // A unit that is not done gets its next think at the current time, with no delay.
    EXPECT_FLOAT_EQ(brain->nextEngineThink(), world.time);
    // Moving and no longer idle, the unit is done for now, so the brain waits 0.33 s: from 10 to
    // 10.33. The points drop from 10 to 3 so that the check for unchanged points stays out of it.
    body->moving = true;
    body->idle = false;
    body->actionPoints = 3.0f;
    brain->think();
    EXPECT_TRUE(brain->turnDone);
    EXPECT_FLOAT_EQ(brain->nextEngineThink(), world.time + 0.33f);
}

TEST_F(ThinkTest, EndTurnSetsOverwatchForAnAlertUnitWithPointsToSpare)
{
    EXPECT_FALSE(brain->endTurn()); // real time: no turn to end
    world.mode = 1;
    brain->highestDesire = 0.6f;
    // 1.2 is enough for overwatch, while exactly 1.0, tried below, is not.
    body->actionPointFraction = 1.2f;
    EXPECT_TRUE(brain->endTurn());
    EXPECT_TRUE(body->overwatch);
    EXPECT_TRUE(body->called("noteTurnEnd"));
    ASSERT_EQ(world.endedTurns.size(), 1u);
    // The world is told of the body, not of the brain.
    EXPECT_EQ(world.endedTurns[0], body->handle());

    // The first endTurn set the flag, so it must be cleared for the second to show anything.
    body->overwatch = false;
    body->actionPointFraction = 1.0f;
    EXPECT_TRUE(brain->endTurn());
    EXPECT_FALSE(body->overwatch);
    // Even in a turn mode, a unit that may not act now has no turn to end.
    body->actNow = false;
    EXPECT_FALSE(brain->endTurn());
}

class OverwatchTest : public BrainTest {
protected:
    // Builds the state in which the unit fires, so each case below needs to spoil only one
    // condition.
    OverwatchTest()
    {
        world.mode = 1;
        body->actNow = false; // not this unit's turn
        body->overwatch = true;
        weapon = addEntity<WeaponItem>(world);
        body->activeItem = weapon->handle();
        enemy = addEntity<RecordingBody>(world);
        // TestBrain::chooseTarget copies this into currentTarget, so the enemy is set here and not
        // in currentTarget.
        brain->target = enemy->handle();
        world.seeAll = true;
    }
    WeaponItem* weapon = nullptr;
    RecordingBody* enemy = nullptr;
};

TEST_F(OverwatchTest, OutOfTurnTheUnitFiresOnlyWhenEveryTestPasses)
{
    struct Case {
        const char* what;
        float fraction;
        bool loaded;
        uint16_t flags;
        bool enemyAlive;
        bool fires;
        bool staysOnOverwatch;
    };
    // Each row after the first changes one input. Too few points (0.9) is the one failure that
    // also takes the unit off overwatch; the others only hold its fire.
    const Case cases[] = {
        {"fires", 1.0f, true, 0, true, true, true},
        {"too few points", 0.9f, true, 0, true, false, false},
        {"not loaded", 1.0f, false, 0, true, false, true},
        {"chance has a flag", 1.0f, true, 0x0001, true, false, true},
        {"target dead", 1.0f, true, 0, false, false, true},
    };
    for (const Case& c : cases) {
        body->overwatch = true;
        // called searches the whole list, so an attack from an earlier case would otherwise count
        // for this one.
        body->calls.clear();
        body->actionPointFraction = c.fraction;
        body->loaded = c.loaded;
        brain->chance = kyv::AttackCheck(60, 60, c.flags);
        enemy->alive = c.enemyAlive;
        brain->think();
        EXPECT_EQ(body->called("attack"), c.fires) << c.what;
        EXPECT_EQ(body->overwatch, c.staysOnOverwatch) << c.what;
        // The body has 10 points, yet the last value stays 0: a think out of turn does not record
        // points.
        EXPECT_FLOAT_EQ(brain->lastActionPoints, 0.0f);
    }
}

} // namespace
} // namespace braintest

namespace braintest {
namespace {

TEST_F(BrainTest, QuestionsOthersAskFollowAlertnessTargetAndSquad)
{
    auto* enemy = addEntity<RecordingBody>(world);
    brain->currentTarget = enemy->handle();
    // Exactly 0.5 is not alert, so the target is withheld although currentTarget is set.
    brain->highestDesire = 0.5f;
    EXPECT_EQ(brain->getAlertTarget(), EntityHandle());
    // Either reason is enough for combat: priority 6 with a calm brain, or an alert brain at
    // priority 0. AI switched off or a body off the map overrules both.
    squad->priority = 5;
    EXPECT_FALSE(brain->isInCombat());
    squad->priority = 6;
    EXPECT_TRUE(brain->isInCombat());
    brain->highestDesire = 0.8f;
    squad->priority = 0;
    EXPECT_TRUE(brain->isInCombat());
    EXPECT_EQ(brain->getAlertTarget(), enemy->handle());
    world.aiOff = true;
    EXPECT_FALSE(brain->isInCombat());
    world.aiOff = false;
    body->onMap = false;
    EXPECT_FALSE(brain->isInCombat());
    body->onMap = true;

    EXPECT_FALSE(brain->hasLostTarget());
    enemy->alive = false;
    EXPECT_TRUE(brain->hasLostTarget());
    enemy->alive = true;
    // A dead body has lost its target too, even while the enemy lives.
    body->alive = false;
    EXPECT_TRUE(brain->hasLostTarget());
    body->alive = true;

    brain->stopIfAlert();
    EXPECT_TRUE(body->called("stopMoving"));
    brain->endWait();
    EXPECT_FLOAT_EQ(brain->waitUntil, world.time);

    bind();
    std::vector<kyv::BaseAI::DemeanourDesire> desires;
    brain->getDemeanourDesires(desires);
    ASSERT_EQ(desires.size(), 10u);
    EXPECT_EQ(desires[3].first.toUtf8(), "MoveWander");
    // The starting row of the AI table holds 3 for MoveWander, which reads back as 0.3.
    EXPECT_FLOAT_EQ(desires[3].second, 0.3f);

    // Destroying the brain frees its demeanours and leaves the body in play.
    brain->destroy();
    EXPECT_TRUE(brain->demeanours.empty());
    EXPECT_TRUE(body->handle().isValid());
}

} // namespace
} // namespace braintest
