// Natures and demeanours: binding from the AI table, raising and relaxing
// desires, decay, the stable choice of the winner and the reaction to game
// events.
#include <gtest/gtest.h>

#include "tests/game/entity/ai/BrainWorldFixture.h"
#include "tests/support/TestFiles.h"

namespace braintest {
namespace {

using kyv::Demeanour;

using BindingTest = BrainTest;

TEST_F(BindingTest, NatureBindsTheTenDemeanoursInTableOrder)
{
    brain->nature = WideString("Looter");
    bind();
    ASSERT_EQ(brain->demeanours.size(), 10u);
    ASSERT_EQ(brain->ranking.size(), 10u);
    EXPECT_EQ(brain->natureRow, 2);
    EXPECT_EQ(brain->demeanours[0]->name.toUtf8(), "Attack");
    EXPECT_EQ(brain->demeanours[9]->name.toUtf8(), "MiscInvestigate");
    EXPECT_FLOAT_EQ(demeanour("MoveWander").restingDesire, 0.3f);
    EXPECT_FLOAT_EQ(demeanour("MoveWander").desire, 0.3f);
    EXPECT_FLOAT_EQ(demeanour("MoveFlee").weight, 0.8f);
    EXPECT_FLOAT_EQ(demeanour("MiscAssistHeal").restingDesire, 0.0f);
}

TEST_F(BindingTest, RepairBotRestsAtFullDesireToAssist)
{
    brain->nature = WideString("RepairBot");
    bind();
    EXPECT_FLOAT_EQ(demeanour("MiscAssistHeal").restingDesire, 1.0f);
    EXPECT_FLOAT_EQ(demeanour("MiscAssistHeal").desire, 1.0f);
}

TEST_F(BindingTest, TableFaultsAreReportedAndBindWhatWasMadeSoFar)
{
    struct Case {
        const char* what;
        void (*spoil)(TestBrain&);
        const char* message;
        size_t bound;
    };
    const Case cases[] = {
        {"missing nature", [](TestBrain& b) { b.nature = WideString("default"); },
         "Failed to find nature: default, in AI Table", 0},
        {"nine demeanours", [](TestBrain&) { kyv::gameData.demeanours.pop_back(); }, "Only 9 of 10 listed in AI Table",
         0},
        {"no demeanour list", [](TestBrain&) { kyv::gameData.demeanours.clear(); }, "Only 0 of 10 listed in AI Table",
         0},
        {"unknown third name", [](TestBrain&) { kyv::gameData.demeanours[2] = WideString("MoveHide"); },
         "Could not find demeanour function to handle: MoveHide", 2},
    };
    for (const Case& c : cases) {
        AiTableScope fresh;
        auto* fresher = addEntity<TestBrain>(world);
        c.spoil(*fresher);
        halcyx::test::WarningCapture warnings;
        EXPECT_FALSE(fresher->bindDemeanours()) << c.what;
        EXPECT_TRUE(warnings.saw(c.message)) << c.what << ": " << warnings.text();
        EXPECT_EQ(fresher->demeanours.size(), c.bound) << c.what;
        EXPECT_EQ(fresher->ranking.size(), c.bound) << c.what;
        // A brain without demeanours runs none.
        fresher->runDemeanours();
        if (c.bound == 0) {
            EXPECT_TRUE(fresher->currentDemeanour.isEmpty()) << c.what;
        }
    }
}

TEST(DemeanourRecordTest, RaiseMovesTowardOneByWeight)
{
    struct Case {
        float desire, weight, amount, expected;
    };
    for (const Case& c : {Case{0.2f, 0.5f, 1.0f, 0.6f}, Case{0.2f, 0.0f, 1.0f, 0.2f}, Case{0.2f, 0.5f, 0.0f, 0.2f},
                          Case{0.9f, 1.0f, 1.0f, 1.0f}, Case{0.5f, 1.0f, 0.3f, 0.65f}}) {
        Demeanour record(WideString("MoveCover"), 0.1f, c.weight, nullptr, nullptr);
        record.desire = c.desire;
        EXPECT_FLOAT_EQ(record.raise(c.amount), c.expected);
        EXPECT_LE(record.desire, 1.0f);
    }
}

TEST_F(BrainTest, RelaxFollowsTheSquadsPriorityAndKeepsAttackAggressive)
{
    struct Case {
        const char* name;
        int32_t priority;
        float desire;
        float amount;
        float keep;
        bool holds;
        float expected;
    };
    const Case cases[] = {
        {"MoveCover", 0, 0.8f, 0.5f, 1.0f, true, 0.7f},   // priority 0: 0.2 of the amount
        {"MoveCover", 5, 0.8f, 0.5f, 1.0f, true, 0.3f},   // priority 5: the amount
        {"MoveCover", 7, 0.8f, 0.25f, 1.0f, true, 0.45f}, // priority 7: 1.4 times
        {"MoveCover", 9, 0.8f, 0.25f, 1.0f, true, 0.45f}, // above 7: still 1.4 times
        {"MoveCover", 5, 0.8f, 5.0f, 1.0f, true, 0.1f},   // never below the resting level
        {"MoveCover", 5, 0.8f, 0.1f, 0.0f, true, 0.1f},   // keep 0: straight to resting
        {"MoveWander", 0, 0.8f, 0.5f, 1.0f, true, 0.3f},  // wandering relaxes at 1.0 whatever the priority
        {"Attack", 5, 0.9f, 0.5f, 1.0f, true, 0.4f},      // at or below 0.5 no floor
        {"Attack", 5, 0.9f, 0.3f, 1.0f, true, 0.65f},     // above 0.5 with aggression: at least 0.65
        {"Attack", 5, 0.9f, 0.3f, 1.0f, false, 0.6f},     // aggression gone: no floor
        {"Attack", 5, 0.9f, 0.1f, 1.0f, true, 0.8f},      // above the floor already
    };
    for (const Case& c : cases) {
        squad->priority = c.priority;
        squad->holds = c.holds;
        Demeanour record(WideString(c.name), 0.1f, 1.0f, nullptr, nullptr);
        record.desire = c.desire;
        record.relax(c.amount, squad->handle(), c.keep);
        EXPECT_NEAR(record.desire, c.expected, 1e-5f) << c.name << " priority " << c.priority << " amount " << c.amount;
    }
    // A desire at its resting level stays there, even an Attack resting above 0.5.
    Demeanour resting(WideString("Attack"), 0.6f, 1.0f, nullptr, nullptr);
    resting.relax(0.3f, squad->handle(), 1.0f);
    EXPECT_FLOAT_EQ(resting.desire, 0.6f);
    // Keep 0 on an Attack resting above 0.5 lifts it to the floor.
    resting.desire = 0.9f;
    resting.relax(0.1f, squad->handle(), 0.0f);
    EXPECT_FLOAT_EQ(resting.desire, 0.65f);
}

TEST_F(BrainTest, DecayRelaxesEveryDesireByTheCycleLength)
{
    bind();
    demeanour("MoveCover").desire = 0.9f;
    demeanour("MoveWander").desire = 0.8f;
    squad->priority = 0;
    // 35 s of a 7 s cycle: 0.2 per desire, 0.04 at priority 0; MoveWander always the full 0.2.
    brain->decayDesires(35.0f);
    EXPECT_NEAR(demeanour("MoveCover").desire, 0.86f, 1e-5f);
    EXPECT_NEAR(demeanour("MoveWander").desire, 0.6f, 1e-5f);
    EXPECT_FLOAT_EQ(demeanour("MoveFlee").desire, 0.1f);
}

TEST_F(BrainTest, TiesKeepThePreviousRankingAndTableOrderFirst)
{
    bind();
    body->ready = true;
    brain->positionResult = 1.0f;
    brain->target = body->handle();
    for (const auto& record : brain->demeanours)
        record->desire = 0.4f;
    // First think: the table order decides, Attack first.
    brain->runDemeanours();
    EXPECT_EQ(brain->currentDemeanour.toUtf8(), "Attack");
    EXPECT_EQ(brain->ranking[0]->name.toUtf8(), "Attack");

    // MoveWander passes Attack; then Attack comes level again: the earlier-ranked MoveWander keeps the lead.
    for (const auto& record : brain->demeanours)
        record->desire = 0.4f;
    demeanour("MoveWander").desire = 0.7f;
    brain->runDemeanours();
    EXPECT_EQ(brain->currentDemeanour.toUtf8(), "MoveWander");
    for (const auto& record : brain->demeanours)
        record->desire = 0.4f;
    demeanour("MoveWander").desire = 0.7f;
    demeanour("Attack").desire = 0.7f;
    brain->runDemeanours();
    EXPECT_EQ(brain->ranking[0]->name.toUtf8(), "MoveWander");
    EXPECT_EQ(brain->ranking[1]->name.toUtf8(), "Attack");
    // The other equal records keep their table order behind.
    EXPECT_EQ(brain->ranking[2]->name.toUtf8(), "MoveFlee");
    EXPECT_EQ(brain->ranking[9]->name.toUtf8(), "MiscInvestigate");
}

TEST_F(BrainTest, StartResultDecidesBetweenRaiseAndADropToResting)
{
    bind();
    brain->target = body->handle();
    // A start that succeeds raises the winner by 0.3 of its room and resets the move count.
    demeanour("MoveCover").desire = 0.1f;
    demeanour("Attack").desire = 0.8f;
    brain->positionResult = 1.0f;
    brain->pathAttempts = 4;
    brain->runDemeanours();
    EXPECT_EQ(brain->currentDemeanour.toUtf8(), "Attack");
    EXPECT_FLOAT_EQ(brain->highestDesire, 0.8f);
    EXPECT_NEAR(demeanour("Attack").desire, 0.8f + 0.3f * (1.0f - 0.8f), 1e-5f);
    EXPECT_EQ(brain->pathAttempts, 0);

    // A start that fails leaves the demeanour current, at its resting level; its act still runs once.
    brain->currentDemeanour = WideString();
    squad->holds = false;
    demeanour("Attack").desire = 0.9f;
    brain->positionResult = 0.0f;
    brain->flee = true; // the act raises MoveFlee
    brain->runDemeanours();
    EXPECT_EQ(brain->currentDemeanour.toUtf8(), "Attack");
    EXPECT_FLOAT_EQ(demeanour("Attack").desire, 0.2f);
    EXPECT_GT(demeanour("MoveFlee").desire, 0.1f);
}

TEST_F(BrainTest, IdleActInTurnsCostsAPointWhenTheUnitWantedToAct)
{
    bind();
    world.mode = 1;
    demeanour("MiscLayTrap").desire = 0.7f;
    body->actionPoints = 5.0f;
    brain->turnDone = 0;
    brain->runDemeanours();
    EXPECT_EQ(brain->currentDemeanour.toUtf8(), "MiscLayTrap");
    EXPECT_FLOAT_EQ(body->actionPoints, 4.0f);
    EXPECT_TRUE(brain->turnDone);
    EXPECT_FLOAT_EQ(demeanour("MiscLayTrap").desire, 0.0f);
    // Real time: no point lost.
    world.mode = 0;
    brain->currentDemeanour = WideString();
    demeanour("MiscLayTrap").desire = 0.7f;
    brain->runDemeanours();
    EXPECT_FLOAT_EQ(body->actionPoints, 4.0f);
}

// A brain whose binding stopped after one record has no runner-up: the
// winner is compared with 0 (before, the second record was read past the end).
TEST_F(BrainTest, SingleBoundRecordComparesWithNothing)
{
    kyv::gameData.demeanours[1] = WideString("MoveHide");
    halcyx::test::WarningCapture warnings;
    EXPECT_FALSE(brain->bindDemeanours());
    ASSERT_EQ(brain->ranking.size(), 1u);
    demeanour("Attack").desire = 0.9f;
    squad->holds = false;
    brain->positionResult = 0.0f; // the start fails
    brain->runDemeanours();
    EXPECT_EQ(brain->currentDemeanour.toUtf8(), "Attack");
    // max(0.9 - 0 x 0.909, 0.1) with keep 0: straight to the resting level.
    EXPECT_FLOAT_EQ(demeanour("Attack").desire, 0.2f);
    EXPECT_FLOAT_EQ(brain->highestDesire, 0.9f);
}

TEST_F(BrainTest, GameEventRaisesReactingDemeanoursAndBringsTheThinkForward)
{
    bind();
    world.time = 10.0f;
    brain->newThink = world.clockMs;
    brain->setNextEngineThink(12.0f);
    // tookDamage: Attack and MoveFlee react with 0.5 each.
    const kyv::GameEvent hurt(WideString("tookDamage"), body->handle(), EntityHandle(), {}, 1.0f);
    brain->onGameEvent(hurt);
    const float attack = 0.2f + 0.5f * 1.0f * (1.0f - 0.2f);
    const float flee = 0.1f + 0.5f * 0.5f * (1.0f - 0.1f);
    EXPECT_NEAR(demeanour("Attack").desire, attack, 1e-5f);
    EXPECT_NEAR(demeanour("MoveFlee").desire, flee, 1e-5f);
    EXPECT_NEAR(brain->highestDesire, attack, 1e-5f);
    EXPECT_NEAR(brain->nextEngineThink(), 10.0f + 2.0f * (1.0f - attack), 1e-4f);

    // No reaction: the highest desire reads 0 and the think stays where it was.
    const float before = brain->nextEngineThink();
    const kyv::GameEvent heard(WideString("hearCombat"), body->handle(), EntityHandle(), {}, 1.0f);
    brain->onGameEvent(heard);
    EXPECT_FLOAT_EQ(brain->highestDesire, 0.0f);
    EXPECT_FLOAT_EQ(brain->nextEngineThink(), before);

    // A reaction that lifts a desire to 1.0 makes the think due at once.
    const kyv::GameEvent seen(WideString("seeTarget"), body->handle(), EntityHandle(), {}, 1.0f);
    brain->onGameEvent(seen);
    EXPECT_FLOAT_EQ(demeanour("Attack").desire, 1.0f);
    EXPECT_FLOAT_EQ(brain->nextEngineThink(), world.time);
}

TEST_F(BrainTest, GameEventDecaysFirstAndMayAddTheSubjectToTheVisibleList)
{
    bind();
    demeanour("MoveCover").desire = 0.9f;
    brain->newThink = world.clockMs - 35000; // 35 s: 0.2 of decay at priority 5
    const kyv::GameEvent heard(WideString("hearCombat"), body->handle(), EntityHandle(), {}, 1.0f);
    brain->onGameEvent(heard);
    EXPECT_NEAR(demeanour("MoveCover").desire, 0.7f, 1e-5f);
    EXPECT_EQ(brain->newThink, world.clockMs);
    EXPECT_TRUE(brain->visibleEntities.empty()); // rated 0: never listed
}

TEST_F(BrainTest, SuppressedBrainIgnoresEventsEntirely)
{
    bind();
    brain->suppressed = 1;
    demeanour("MoveCover").desire = 0.9f;
    brain->newThink = world.clockMs - 35000;
    brain->setNextEngineThink(12.0f);
    const kyv::GameEvent seen(WideString("seeTarget"), body->handle(), EntityHandle(), {}, 1.0f);
    brain->onGameEvent(seen);
    EXPECT_FLOAT_EQ(demeanour("Attack").desire, 0.2f);
    EXPECT_FLOAT_EQ(demeanour("MoveCover").desire, 0.9f);
    EXPECT_EQ(brain->newThink, world.clockMs - 35000);
    EXPECT_FLOAT_EQ(brain->highestDesire, 0.5f);
    EXPECT_FLOAT_EQ(brain->nextEngineThink(), 12.0f);
}

TEST_F(BrainTest, UnknownEventTypeRaisesNothing)
{
    bind();
    halcyx::test::WarningCapture warnings;
    const kyv::GameEvent odd(WideString("seeTrap"), body->handle(), EntityHandle(), {}, 1.0f);
    brain->onGameEvent(odd);
    EXPECT_FLOAT_EQ(brain->highestDesire, 0.0f);
    EXPECT_FLOAT_EQ(demeanour("Attack").desire, 0.2f);
}

} // namespace
} // namespace braintest

namespace braintest {
namespace {

TEST_F(BrainTest, SeenRatedSubjectJoinsTheVisibleListOncePerReactionThatRollsUnderEightTenths)
{
    bind();
    auto* enemy = addEntity<RecordingBody>(world);
    brain->rating = 0.5f;
    const kyv::GameEvent hurt(WideString("tookDamage"), body->handle(), enemy->handle(), {}, 1.0f);
    // Out of sight: no roll, no entry.
    brain->onGameEvent(hurt);
    EXPECT_TRUE(brain->visibleEntities.empty());

    world.seeAll = true;
    halcyx::Random replay = world.random;
    size_t expected = 0;
    for (int reaction = 0; reaction < 2; ++reaction) // Attack and MoveFlee react to "tookDamage"
        if (static_cast<float>(replay.next()) * 0.000030518f < 0.8f)
            ++expected;
    brain->onGameEvent(hurt);
    EXPECT_EQ(brain->visibleEntities.size(), expected);
    for (EntityHandle seen : brain->visibleEntities)
        EXPECT_EQ(seen, enemy->handle());
    EXPECT_EQ(world.random.seed, replay.seed); // one draw per reacting demeanour, no more
}

} // namespace
} // namespace braintest
