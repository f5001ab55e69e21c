// The stock actions: how an action is started and polled, "Wait", "End
// Mission" and "Display World Text".
#include <gtest/gtest.h>

#include "game/script/ActionDisplayWorldText.h"
#include "game/script/ActionEndMission.h"
#include "game/script/ActionWait.h"
#include "tests/script/TriggerTestWorld.h"

namespace kyv::triggertest {
namespace {

// Runs the action once per tick until it finishes; answers the game times of its start and its end.
std::pair<float, float> runUntilFinished(TestTriggerWorld& world, TriggerAction& action)
{
    // A negative time means "not yet", which works because the clock is advanced before the first
    // run and so a real start is above zero.
    float started = -1.0f;
    // The limit of 400 steps covers about 28 game seconds. An action still running then gets the
    // end time -1, so the caller's end - start turns negative and fails its lower bound.
    for (int32_t i = 0; i < 400; ++i) {
        world.seconds += 0.07f;
        const bool done = action.run();
        // The start is recorded before the result is looked at, so an action finishing in its very
        // first run would report equal times and a difference of 0.
        if (started < 0.0f)
            started = world.seconds;
        if (done)
            return {started, world.seconds};
    }
    return {started, -1.0f};
}

TEST(TriggerActionTest, AWaitFinishesAtTheFirstPollPastItsDurationAndNeverInTheTickItStarts)
{
    struct Case {
        int32_t duration;
        float earliest;
        float latest;
    };
    // Duration 0 ends exactly one tick after the start; polls come one second apart after the first,
    // so a longer wait ends up to a second past its duration.
    const Case cases[] = {{0, 0.06f, 0.08f}, {5, 5.0f, 6.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        TestTriggerWorld world;
        ActionWait wait;
        wait.setDuration(c.duration);
        const auto [start, end] = runUntilFinished(world, wait);
        // For duration 0 the expected difference is a single step of 0.07, and the bounds 0.06 and
        // 0.08 leave room for float rounding.
        EXPECT_GT(end - start, c.earliest);
        EXPECT_LT(end - start, c.latest);
        // The expiry is an absolute game time fixed by the first run, not a remaining time that
        // counts down.
        EXPECT_EQ(wait.expire(), start + static_cast<float>(c.duration));
        EXPECT_TRUE(wait.run()) << "a finished action answers at once";
        // The reset has to forget both the start and the finish; otherwise the next run would
        // answer true at once and a repeated trigger would skip its wait.
        wait.reset();
        EXPECT_FALSE(wait.isStarted());
        EXPECT_FALSE(wait.run()) << "started again by a repeat";
    }
}

TEST(TriggerActionTest, EndMissionAsksTheGameWindowForItsExitAndDoesNothingWithoutOne)
{
    // The last pair shows the fallback: a text that matches no known exit leads to the main menu.
    const std::pair<const char*, MissionExit> cases[] = {
        {"Main Menu", MissionExit::MainMenu},       {"World Map", MissionExit::WorldMap},
        {"Death Screen", MissionExit::DeathScreen}, {"Fail Screen", MissionExit::FailScreen},
        {"Win Screen", MissionExit::WinScreen},     {"Somewhere Else", MissionExit::MainMenu}};
    for (const auto& [text, exit] : cases) {
        TestTriggerWorld world;
        ActionEndMission end;
        end.setExitTo(WideString(text));
        EXPECT_FALSE(end.run());
        EXPECT_TRUE(world.exits.empty()) << "no game window";

        // The action is handed no world, yet its request must land in inGame.exits. The world
        // built last is therefore the one acted on, although the earlier one is still alive.
        TestTriggerWorld inGame;
        inGame.gameWindow = true;
        ActionEndMission again;
        again.setExitTo(WideString(text));
        again.run();
        // Comparing the whole list also checks that one run asks for the exit once.
        EXPECT_EQ(inGame.exits, std::vector<MissionExit>{exit}) << text;
    }
}

TEST(TriggerActionTest, DisplayWorldTextTitlesTheTextAndFinishesOnceTheTextWindowCloses)
{
    struct Case {
        const char* label;
        const char* shown;
    };
    // The expected string is the title, a bar and the body. A label containing "success" or "fail"
    // in either case takes the matching shared title, and success wins when both occur, as in
    // "failed_success". Those labels have no text of their own, so nothing follows the bar;
    // "plain" has neither title nor body.
    const Case cases[] = {
        {"intro", "Welcome|Hello there."},
        {"Mission_SUCCESS", "Victory|"},
        {"lab_Fail", "Defeat|"},
        {"failed_success", "Victory|"},
        {"plain", "|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestTriggerWorld world;
        world.gameWindow = true;
        world.texts = {{"intro", "Hello there."},
                       {"title_intro", "Welcome"},
                       {"title_success", "Victory"},
                       {"title_failure", "Defeat"}};
        ActionDisplayWorldText text;
        text.setTextLabel(WideString(c.label));
        EXPECT_FALSE(text.run());
        EXPECT_EQ(world.shownTexts, std::vector<std::string>{c.shown});
        // Time alone must not finish the action, and these repeated polls must not be mistaken for
        // the window closing.
        for (int32_t i = 0; i < 5; ++i) {
            world.seconds += 0.07f;
            EXPECT_FALSE(text.run()) << "the window is still open";
        }
        world.setTextWindowClosed(true);
        world.seconds += 0.07f;
        EXPECT_TRUE(text.run());
    }
}

TEST(TriggerActionTest, ATextWindowClosingInOneWorldDoesNotFinishAnotherWorldsText)
{
    // Two worlds side by side, as the peers of a lock-step game run in one process.
    TestTriggerWorld first;
    TestTriggerWorld second;
    first.gameWindow = second.gameWindow = true;
    // An action works on whichever world is current when it runs, so each world is made current
    // before its own action is started or polled.
    first.makeCurrentTriggerWorld();
    ActionDisplayWorldText waiting;
    waiting.setTextLabel(WideString("intro"));
    EXPECT_FALSE(waiting.run());

    second.makeCurrentTriggerWorld();
    ActionDisplayWorldText other;
    other.setTextLabel(WideString("intro"));
    EXPECT_FALSE(other.run());
    // Only the second world's window is closed here. If the closed state were shared between
    // worlds, the first world's action would finish too at its next poll below.
    second.setTextWindowClosed(true);
    second.seconds += 0.07f;
    EXPECT_TRUE(other.run());

    first.makeCurrentTriggerWorld();
    first.seconds += 0.07f;
    EXPECT_FALSE(waiting.run()) << "the first world's window is still open";
    first.setTextWindowClosed(true);
    first.seconds += 0.07f;
    EXPECT_TRUE(waiting.run());
}

TEST(TriggerActionTest, TheStockActionsDescribeThemselvesAndAreRegisteredInOrder)
{
    ActionWait wait;
    wait.setDuration(4);
    // No exit is set, so the description further down also pins the default, the main menu.
    ActionEndMission end;
    ActionDisplayWorldText text;
    text.setTextLabel(WideString("intro"));
    EXPECT_EQ(wait.getDescription(), WideString("Wait 4 seconds"));
    EXPECT_EQ(end.getDescription(), WideString("End Mission (Main Menu)"));
    EXPECT_EQ(text.getDescription(), WideString("Display Text intro"));

    // The actions come first, in the registry's fixed order.
    const char* const order[] = {
        "Center View",
        "Player Retreat Zone",
        "Player Move State - Deactivate",
        "Player Move State - Stationary",
        "Player Move State - Perimeter",
        "Player Move State - Wander",
        "Player Move State - Follow",
        "Player Move State - WayPoint",
        "Player Move State - Flee",
        "Player Priority - Move State",
        "Player Priority - Aggression",
        "Player Priority - Communication",
        "Player Priority - Mobility",
        "Player Priority - Kill Player",
        "Player Priority - Kill Unit",
        "Set Variable",
        "Set Timer",
        "Stop Timer",
        "Show Timer",
        "Wait",
        "Add Objective",
        "Complete Objective",
        "Set Death Text",
        "End Mission",
        "Goto Mission",
        "Toggle Exit Grids",
        "Set Click Speech",
        "Set Random Speech",
        "Play Wav",
        "Kill Entity",
        "Set object script state",
        "Set Team Alignment Matrix",
        "Display World Text",
        "Start Combat Mode",
        "Add Reputation",
        "Add Experience",
        "Add Experience To Player",
        "Force Speech",
        "Change Team",
        "Change Player",
        "Move Unit",
        "Give Item to NPC",
        "Give Item from NPC to Human",
        "Lock/Unlock Door",
        "Jam/Unjam Minimap",
        "Ping Minimap",
        "Add text to Debrief text list",
        "Display Debrief window and text",
        "Zone of death",
        "Play Bink Movie",
        "Modify RecruitPool list",
        "Add items to QuarterMaster list",
        "Set Mission State",
        "Open Mission",
        "Mission Complete",
        "Set Random Encounter Enable",
        "Brain Extraction",
        "MP - Team with The Most Wins",
        "MP - Team with The Least Wins",
        "MP - Team Meeting Condition Wins",
        "MP - Team Victory",
    };
    const auto& prototypes = TriggerProperty::prototypes();
    // Other kinds of property share the registry, so only the actions are picked out, keeping
    // their relative order. The names become std::string so that the two lists compare by content.
    std::vector<std::string> actions;
    for (const auto& prototype : prototypes)
        if (prototype->isAction())
            actions.push_back(prototype->getName().toNarrow().c_str());
    // The whole sequence is compared, so adding, removing, renaming or moving an action means
    // changing the list above as well.
    EXPECT_EQ(actions, std::vector<std::string>(std::begin(order), std::end(order)));
    // The filter would hide a condition registered ahead of the actions, so the front entry is
    // checked on its own.
    EXPECT_TRUE(prototypes.front()->isAction());
}

} // namespace
} // namespace kyv::triggertest
