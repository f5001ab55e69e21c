// The manager's walks over the list: an action that replaces the list ends
// every walk at once, the automatic death trigger, the exit grids once the
// list is empty, and the death text a mission start chooses.
#include <gtest/gtest.h>

#include "game/script/ActionDisplayWorldText.h"
#include "game/script/ActionEndMission.h"
#include "game/script/ActionWait.h"
#include "tests/script/TriggerTestWorld.h"

namespace kyv::triggertest {
namespace {

using Properties = std::vector<std::unique_ptr<TriggerProperty>>;

// Names the three ways these tests enter the manager: Tick goes through update(), Event through
// onSpeech() and MissionStart through startMission(). triggerForWalk() shapes a trigger to suit
// the kind, and the replacement test repeats the same checks for each of them.
enum class Walk { Tick, Event, MissionStart };

// Triggers that the walk of the kind would run: polled, waiting for speech, or run at the start.
std::unique_ptr<Trigger> triggerForWalk(Walk walk, std::unique_ptr<TriggerProperty> action,
                                        std::unique_ptr<TriggerProperty> second = nullptr)
{
    // The list holds conditions first, then one or two actions, and makeTrigger() hands them over
    // in that order. The flag condition is there for every kind and holds from the start. The
    // event kind also needs the speech condition, which is true only while the manager's speech
    // node is set.
    Properties list;
    if (walk == Walk::Event)
        list.push_back(std::make_unique<SpeechCondition>());
    list.push_back(std::make_unique<FlagCondition>(true));
    list.push_back(std::move(action));
    if (second)
        list.push_back(std::move(second));
    // A mission start picks its triggers by name, so that kind needs "Before_First_Tick"; the
    // other two kinds go by their conditions and take a neutral name.
    return makeTrigger(walk == Walk::MissionStart ? "Before_First_Tick" : "t", std::move(list));
}

// Replaces the manager's list, as a mission change or a map restart does, with two triggers of the same walk.
class ReplacingAction : public TriggerAction {
public:
    // The kind is handed in so that the replacements suit the walk under way. If a walk went on
    // into the new list, it would find triggers it can run, and their start counts would show it.
    explicit ReplacingAction(Walk walk_) : walk(walk_) {}
    WideString getName() const override { return WideString("Test Replace"); }
    // Returns null because this action is neither registered as a prototype nor copied in these
    // tests.
    std::unique_ptr<TriggerProperty> newInstance() const override { return nullptr; }
    void start() override
    {
        // Clearing the list deletes this action: nothing of it is used after.
        const Walk kind = walk;
        // The manager is a member of the test world, so this reference outlives the action, which
        // clear() deletes.
        TriggerManager& manager = TriggerWorld::current()->triggerManager();
        manager.clear();
        for (int32_t i = 0; i < 2; ++i) {
            auto counting = std::make_unique<CountingAction>();
            // The raw pointer is taken before the move, since the trigger owns the action
            // afterwards. It stays valid as long as the manager keeps that trigger.
            replacements.push_back(counting.get());
            manager.add(triggerForWalk(kind, std::move(counting)));
        }
    }

    Walk walk;
    // Static because the action that fills it is gone by the time the test looks. The pointers own
    // nothing.
    static inline std::vector<CountingAction*> replacements;
};

TEST(TriggerManagerTest, AnActionThatReplacesTheListEndsEveryWalkAtOnce)
{
    const Walk walks[] = {Walk::Tick, Walk::Event, Walk::MissionStart};
    for (const Walk walk : walks) {
        SCOPED_TRACE(static_cast<int>(walk));
        // A new world for each kind makes itself the current one, so the action reaches this
        // round's manager and not the last round's.
        TestTriggerWorld world;
        // The pointers of the round before went with that round's world. Without this the size
        // check would count 4 in the second round, and the loop over them would touch deleted
        // actions.
        ReplacingAction::replacements.clear();
        // The replacing action is followed by another in its own trigger, and by a second trigger.
        world.manager.add(
            triggerForWalk(walk, std::make_unique<ReplacingAction>(walk), std::make_unique<CountingAction>()));
        // This one belongs to the old list. It is deleted by the replacement, and a walk still
        // holding on to it would run into freed memory.
        world.manager.add(triggerForWalk(walk, std::make_unique<CountingAction>()));
        if (walk == Walk::Tick)
            world.tick();
        else if (walk == Walk::Event)
            world.manager.onSpeech(WideString("node"));
        else
            world.manager.startMission();
        // Two means the replacements alone: the old pair is gone, and the walk neither dropped nor
        // added anything after the action returned.
        ASSERT_EQ(world.manager.triggerList().size(), 2u);
        ASSERT_EQ(ReplacingAction::replacements.size(), 2u);
        for (CountingAction* action : ReplacingAction::replacements)
            EXPECT_EQ(action->starts, 0) << "the new list waits for the next walk";
        // The mark left by clear() can still be read once the walk has returned.
        EXPECT_TRUE(world.manager.isListCleared());
    }
}

TEST(TriggerManagerTest, TheMainCharactersDeathAddsOneTriggerThatShowsTheDeathTextAndEndsTheMission)
{
    TestTriggerWorld world;
    world.gameWindow = true;
    world.heroDead = true;
    world.texts = {{"failure03", "You fell."}, {"title_failure", "Defeat"}};
    world.manager.setDeathText(WideString("failure03"));

    // Two ticks with the character dead: the second would add a second trigger if the manager did
    // not look for one already listed.
    world.tick();
    world.tick();
    const std::vector<Trigger*> list = world.manager.triggerList();
    ASSERT_EQ(list.size(), 1u) << "exactly one";
    Trigger& death = *list[0];
    EXPECT_EQ(death.getName(), WideString(TriggerManager::HeroDead));
    EXPECT_FALSE(death.isRepeatable());
    const std::vector<TriggerProperty*> actions = death.actionList();
    ASSERT_EQ(actions.size(), 4u);
    // A cast to the wrong type gives null, so the assertion below checks both the kinds and their
    // order before anything is dereferenced.
    auto* firstWait = dynamic_cast<ActionWait*>(actions[0]);
    auto* text = dynamic_cast<ActionDisplayWorldText*>(actions[1]);
    auto* secondWait = dynamic_cast<ActionWait*>(actions[2]);
    auto* end = dynamic_cast<ActionEndMission*>(actions[3]);
    ASSERT_TRUE(firstWait && text && secondWait && end);
    EXPECT_EQ(firstWait->duration(), 3);
    EXPECT_EQ(secondWait->duration(), 1);
    EXPECT_EQ(text->textLabel(), WideString("failure03"));
    EXPECT_EQ(end->exitTo(), WideString("Death Screen"));
    // The first three actions block, so each holds back the next: wait 3 s, show the text, wait 1
    // s, then end the mission. The last has nothing after it to hold back.
    EXPECT_TRUE(firstWait->isBlocking() && text->isBlocking() && secondWait->isBlocking());
    EXPECT_FALSE(end->isBlocking());

    const float madeAt = world.seconds;
    // The limit of 20 s only ends the loop if the text never comes. At 0.07 s a tick, passing 3 s
    // takes at least 43 ticks (43 x 0.07 = 3.01).
    while (world.shownTexts.empty() && world.seconds < 20.0f)
        world.tick();
    EXPECT_GT(world.seconds, madeAt + 3.0f);
    // The world joins title and text with a bar. Both come from its text table, the title under
    // "title_failure" and the body under the label set as the death text.
    EXPECT_EQ(world.shownTexts, std::vector<std::string>{"Defeat|You fell."});
    // 40 ticks are 2.8 s, well past the one-second wait. If the text did not block, the exit would
    // be recorded by now.
    for (int32_t i = 0; i < 40; ++i)
        world.tick();
    EXPECT_TRUE(world.exits.empty()) << "held while the text window is open";
    world.setTextWindowClosed(true);
    const float closedAt = world.seconds;
    while (world.exits.empty() && world.seconds < 40.0f)
        world.tick();
    // The second wait counts from the closing of the text, not from its showing, so more than a
    // full second passes after closedAt.
    EXPECT_GT(world.seconds, closedAt + 1.0f);
    // Comparing the whole list also proves that the mission was ended once, and that the label
    // "Death Screen" became the matching exit value.
    EXPECT_EQ(world.exits, std::vector<MissionExit>{MissionExit::DeathScreen});
}

TEST(TriggerManagerTest, NoDeathTriggerInMultiplayerOrBesideOneAlreadyListed)
{
    TestTriggerWorld world;
    world.gameWindow = true;
    world.heroDead = true;
    // The character is dead and the game window is up, so the session kind alone keeps the trigger
    // away.
    world.multiplayer = true;
    world.tick();
    EXPECT_TRUE(world.manager.triggerList().empty());

    world.multiplayer = false;
    // A trigger with the name but no conditions or actions is enough: the manager goes by the name
    // when it decides whether to add its own.
    world.manager.add(makeTrigger(TriggerManager::HeroDead, {}));
    world.tick();
    EXPECT_EQ(world.manager.triggerList().size(), 1u);
}

TEST(TriggerManagerTest, TheExitGridsComeOnWhenTheLastTriggerIsDropped)
{
    TestTriggerWorld world;
    world.gameWindow = true;
    Properties list;
    list.push_back(std::make_unique<FlagCondition>(true));
    list.push_back(std::make_unique<CountingAction>());
    world.manager.add(makeTrigger("last", std::move(list)));
    // The first tick runs the trigger, whose action finishes at its first poll, but the trigger
    // stays in the list. The second tick drops it, and in that same tick the emptied list switches
    // the grids on and starts one exit check.
    world.tick();
    EXPECT_FALSE(world.exitGridsOn);
    EXPECT_EQ(world.exitChecks, 0);
    world.tick();
    EXPECT_TRUE(world.manager.triggerList().empty());
    EXPECT_TRUE(world.exitGridsOn);
    EXPECT_EQ(world.exitChecks, 1);
}

TEST(TriggerManagerTest, TheMissionStartChoosesOneOfTheFourFailureTexts)
{
    // Fixed seeds make the choice repeatable, and between them they reach all four texts. Seeds 7
    // and 123456789 share one, so a large seed is covered too.
    const std::pair<int64_t, const char*> seeds[] = {
        {2, "failure01"}, {4, "failure02"}, {7, "failure03"}, {0, "failure04"}, {123456789, "failure03"}};
    for (const auto& [seed, key] : seeds)
        EXPECT_EQ(TriggerManager::deathTextForSeed(seed), WideString(key)) << seed;

    TestTriggerWorld world;
    // No seed is given here, so the test accepts any of the four texts and only rules out an empty
    // or unknown one.
    world.manager.startMission();
    // Copied into a string of its own, because the narrow text is a temporary that ends with this
    // statement.
    const std::string chosen = world.manager.deathText().toNarrow().c_str();
    EXPECT_TRUE(chosen == "failure01" || chosen == "failure02" || chosen == "failure03" || chosen == "failure04")
        << chosen;

    // Each world keeps its own: another manager's choice leaves it alone.
    TestTriggerWorld other;
    // "failure09" is none of the four, so if the two managers shared their text the comparison
    // below could not pass by chance.
    other.manager.setDeathText(WideString("failure09"));
    EXPECT_EQ(world.manager.deathText().toNarrow().c_str(), chosen);
}

} // namespace
} // namespace kyv::triggertest
