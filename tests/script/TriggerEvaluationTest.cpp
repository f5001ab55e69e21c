// How a trigger is evaluated: its interval, its blocking actions, repeats,
// the multiplayer rule, event-only triggers, forced firing and triggers
// without conditions.
#include <gtest/gtest.h>

#include "game/script/ActionWait.h"
#include "tests/script/TriggerTestWorld.h"

namespace kyv::triggertest {
namespace {

using Properties = std::vector<std::unique_ptr<TriggerProperty>>;

// A braced initializer list would have to copy its elements, which unique_ptr forbids, so the
// items are moved in one by one. The fold pushes them from left to right, and that order matters
// because it is the order in which a trigger walks its actions.
template <class... T> Properties props(std::unique_ptr<T>... items)
{
    Properties list;
    (list.push_back(std::move(items)), ...);
    return list;
}

TEST(TriggerEvaluationTest, ChecksAgainOnlyOnceTheGameTimeIsStrictlyPastTheInterval)
{
    TestTriggerWorld world;
    auto condition = std::make_unique<FlagCondition>(false);
    // The raw pointer is taken before the move, as the unique_ptr is empty afterwards. It stays
    // usable only as long as the trigger that owns the condition.
    FlagCondition* flag = condition.get();
    Trigger trigger;
    trigger.addProperty(std::move(condition));
    trigger.computeEventMask();

    // Times chosen exactly representable so that "due at 1.5" is exact.
    struct Step {
        float seconds;
        int32_t testsAfter;
    };
    // The check at 0.5 makes the next one due at 1.5, and the step at exactly 1.5 does not test.
    // The check at 1.5001 moves the due time to 2.5001, again skipped when met exactly, and 2.75
    // brings the third test.
    const Step steps[] = {{0.5f, 1}, {1.0f, 1}, {1.5f, 1}, {1.5001f, 2}, {2.5001f, 2}, {2.75f, 3}};
    for (const Step& step : steps) {
        world.seconds = step.seconds;
        // The answer is true on steps that skip the test as well, so it does not tell whether the
        // condition was evaluated.
        EXPECT_TRUE(trigger.update());
        EXPECT_EQ(flag->tests, step.testsAfter) << "at " << step.seconds;
    }
    // The interval counts from the check that took place, 2.75 + 1, and not from the time it was
    // due, which would give 3.5001.
    EXPECT_FLOAT_EQ(trigger.nextCheck(), 3.75f);
}

TEST(TriggerEvaluationTest, ABlockingActionHoldsBackTheActionsAfterItAndANonBlockingOneDoesNot)
{
    for (const bool blocking : {true, false}) {
        TestTriggerWorld world;
        auto wait = std::make_unique<ActionWait>();
        wait->setDuration(2);
        wait->setBlocking(blocking);
        auto after = std::make_unique<CountingAction>();
        CountingAction* second = after.get();
        world.manager.add(
            makeTrigger("t", props(std::make_unique<FlagCondition>(true), std::move(wait), std::move(after))));
        int32_t ticksUntilSecondStarts = 0;
        // The tick limit keeps the test from hanging if the second action never starts.
        while (second->starts == 0 && ticksUntilSecondStarts < 100) {
            world.tick();
            ++ticksUntilSecondStarts;
        }
        if (blocking)
            EXPECT_GT(world.seconds, 2.0f) << "the second action waits for the 2 s wait";
        else
            EXPECT_EQ(ticksUntilSecondStarts, 1) << "side by side with the wait";
        // Either way the trigger is done only once the wait is over too.
        EXPECT_EQ(world.manager.triggerList().size(), 1u);
        // In the non-blocking case this is where the two seconds pass: the second action began in
        // the first tick, yet the trigger stays listed for the wait. The action pointer is not
        // read from here on, since the trigger's actions go with it.
        for (int32_t i = 0; i < 60 && !world.manager.triggerList().empty(); ++i)
            world.tick();
        EXPECT_TRUE(world.manager.triggerList().empty());
        EXPECT_GT(world.seconds, 2.0f);
    }
}

TEST(TriggerEvaluationTest, ARepeatableTriggerCompletesThreeTimesAndStaysListed)
{
    TestTriggerWorld world;
    auto action = std::make_unique<CountingAction>();
    CountingAction* counting = action.get();
    world.manager.add(makeTrigger("again", props(std::make_unique<FlagCondition>(true), std::move(action))));
    Trigger* trigger = world.manager.triggerList()[0];
    trigger->setRepeatable(true);
    // The loop ends on the tick that completes the third run, before a fourth can start, so starts
    // and completions can be compared exactly.
    for (int32_t i = 0; i < 200 && trigger->executionCount() < 3; ++i)
        world.tick();
    EXPECT_EQ(trigger->executionCount(), 3);
    EXPECT_EQ(counting->starts, 3);
    ASSERT_EQ(world.manager.triggerList().size(), 1u);
    EXPECT_FALSE(trigger->isTriggered()) << "re-armed";
}

TEST(TriggerEvaluationTest, InMultiplayerAFinishedTriggerStaysInertUntilResetAllAndInSinglePlayerItGoes)
{
    for (const bool multiplayer : {true, false}) {
        TestTriggerWorld world;
        world.multiplayer = multiplayer;
        auto action = std::make_unique<CountingAction>();
        CountingAction* counting = action.get();
        world.manager.add(makeTrigger("once", props(std::make_unique<FlagCondition>(true), std::move(action))));
        // Sixty ticks span several check intervals, so a finished trigger that was still being
        // evaluated would have started its action again.
        for (int32_t i = 0; i < 60; ++i)
            world.tick();
        // The single-player case must leave here, because the action behind the counting pointer
        // has been deleted along with its trigger.
        if (!multiplayer) {
            EXPECT_TRUE(world.manager.triggerList().empty()) << "deleted with its actions";
            continue;
        }
        EXPECT_EQ(counting->starts, 1);
        ASSERT_EQ(world.manager.triggerList().size(), 1u);
        EXPECT_EQ(world.manager.triggerList()[0]->executionCount(), 1);
        world.manager.resetAll();
        EXPECT_TRUE(world.manager.isListCleared());
        for (int32_t i = 0; i < 60; ++i)
            world.tick();
        // The count covers both runs: the reset re-arms the same trigger and action objects
        // instead of building new ones, which is also why the pointer is still valid.
        EXPECT_EQ(counting->starts, 2) << "the map's script runs again after the reset";
        EXPECT_EQ(world.manager.triggerList().size(), 1u);
    }
}

TEST(TriggerEvaluationTest, ATriggerWithAnEventConditionRunsOnlyWhenItsEventFires)
{
    registerTestPrototypes();
    TestTriggerWorld world;
    auto action = std::make_unique<CountingAction>();
    CountingAction* counting = action.get();
    world.manager.add(makeTrigger(
        "heard", props(std::make_unique<SpeechCondition>(), std::make_unique<FlagCondition>(true), std::move(action))));
    Trigger* trigger = world.manager.triggerList()[0];
    // The always-true flag condition adds no polled bit. Otherwise the trigger would also be
    // looked at by the ticks below.
    EXPECT_EQ(trigger->eventMask(), Trigger::EventSpeech);
    for (int32_t i = 0; i < 40; ++i)
        world.tick();
    EXPECT_EQ(counting->starts, 0) << "never polled";
    world.manager.onSkillUse(EntityHandle(), EntityHandle(), WideString("sneak"));
    EXPECT_EQ(counting->starts, 0) << "another event";
    // The action starts inside this call, without a tick in between.
    world.manager.onSpeech(WideString("greeting"));
    EXPECT_EQ(counting->starts, 1);
    EXPECT_TRUE(world.manager.speechNode().isEmpty()) << "the parameter lives only while the event fires";
    // Started in the event, finished by the ticks, then dropped.
    for (int32_t i = 0; i < 5; ++i)
        world.tick();
    EXPECT_TRUE(world.manager.triggerList().empty());
}

TEST(TriggerEvaluationTest, ATriggerWithoutConditionsFiresOnlyWhenForcedAtItsNextDueCheck)
{
    TestTriggerWorld world;
    auto action = std::make_unique<CountingAction>();
    CountingAction* counting = action.get();
    world.manager.add(makeTrigger("forced", props(std::move(action))));
    Trigger* trigger = world.manager.triggerList()[0];
    // Being repeatable keeps the trigger listed after it fires, so the pointers to it and its
    // action can still be read at the end.
    trigger->setRepeatable(true);
    // An empty set of conditions counts as not met, which is what stops such a trigger from firing
    // at its first poll.
    EXPECT_FALSE(trigger->conditionsMet());
    EXPECT_EQ(trigger->eventMask(), Trigger::EventPolled);
    for (int32_t i = 0; i < 40; ++i)
        world.tick();
    world.manager.onSpeech(WideString("x"));
    EXPECT_EQ(counting->starts, 0);

    trigger->setForceFire(true);
    const float due = trigger->nextCheck();
    // The loop looks one tick ahead and stops when the next tick would pass the due time. The
    // check needs a time strictly past it, so a tick landing exactly on it is still allowed here.
    while (world.seconds + 0.07f <= due)
        world.tick();
    EXPECT_EQ(counting->starts, 0) << "not before the due check";
    world.tick();
    EXPECT_EQ(counting->starts, 1);
    world.tick();
    EXPECT_FALSE(trigger->isForceFire()) << "cleared once the actions are done";
    EXPECT_EQ(trigger->executionCount(), 1);
    // These ticks reach past another check interval, showing that one forced firing does not lead
    // to a second.
    for (int32_t i = 0; i < 40; ++i)
        world.tick();
    EXPECT_EQ(counting->starts, 1);
}

TEST(TriggerEvaluationTest, AnOpenTextHoldsARunningTriggerOnlyInTheGameWindow)
{
    TestTriggerWorld world;
    world.textShowing = true;
    auto first = std::make_unique<CountingAction>(1);
    auto second = std::make_unique<CountingAction>(1);
    CountingAction* later = second.get();
    world.manager.add(
        makeTrigger("t", props(std::make_unique<FlagCondition>(true), std::move(first), std::move(second))));
    // Without a window the walk gets past the first action and starts the second within this one
    // tick, even though a text is showing.
    world.tick();
    EXPECT_EQ(later->starts, 1) << "no game window: nothing waits";

    TestTriggerWorld inGame;
    inGame.gameWindow = true;
    inGame.textShowing = true;
    auto a = std::make_unique<CountingAction>(1);
    auto b = std::make_unique<CountingAction>(1);
    CountingAction* waiting = b.get();
    inGame.manager.add(makeTrigger("t", props(std::make_unique<FlagCondition>(true), std::move(a), std::move(b))));
    inGame.tick();
    inGame.tick();
    EXPECT_EQ(waiting->starts, 0);
    // Closing the text is the only change, so the start in the next tick shows that the text alone
    // was holding the walk.
    inGame.textShowing = false;
    inGame.tick();
    EXPECT_EQ(waiting->starts, 1);
}

} // namespace
} // namespace kyv::triggertest
