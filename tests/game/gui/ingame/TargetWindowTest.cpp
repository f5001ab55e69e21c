// The aimed-shot target window: the chances per body location, the command a
// choice queues, the one open window and the pause each window holds, and the
// silhouette names taken from entity data.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/WKYVHiliteText.h"
#include "common/WKYVSpinnerSmall.h"
#include "game/core/Traits.h"
#include "game/gui/ingame/WTarget.h"
#include "game/net/GameCommand.h"
#include "halcyx/window/ExitCode.h"
#include "halcyx/window/WindowEvent.h"
#include "tests/game/core/RaceTableFixture.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace ingametest {
namespace {

// Race 0's body ("Humanoid") shows the locations 1-8 in order; the dog's map
// holds numbers outside 0..8.
constexpr int32_t kTargetDogRace = 28;

// Feeds hand-written rule tables to the global game data, so the tests know each body's location
// map. The actor keeps the default race and the target gets the dog's, so the handle given to
// openWindow decides which map fills the rows.
class TargetWindowTest : public InGameFixture {
protected:
    TargetWindowTest()
    {
        tables = halcyx::RefPtr<kyv::RuleTableDevice>::adopt(new kyv::RuleTableDevice);
        // The device has to be registered before load(), which takes the race and nature tables
        // from it.
        halcyx::fileManager.addDevice(tables.get());
        tables->files[kyv::GameData::RacesFile] = "locmap_Humanoid = {1,2,3,4,5,6,7,8}\r\n"
                                                  "locmap_Dog = {12,-3,2,2,2,2,2,2}\r\n"
                                                  "usable_races = {KYV}\r\n";
        tables->files[kyv::GameData::AiTableFile] = "natures = {Calm}\r\n";
        kyv::gameData.load();
        view = new halcyx::WWindow(&bed.manager(), halcyx::Rect{0, 0, 800, 600});
        actor = addUnit(Local);
        target = addUnit(Other);
        target->attributes.traits.values[kyv::Traits::Race] = kTargetDogRace;
    }
    ~TargetWindowTest() override
    {
        // A test may end with its window still open. Deleting it here, before the tables are
        // released and the base fixture is torn down, lets it give back its pause while the world
        // is still there.
        if (kyv::WTarget* open = kyv::WTarget::open())
            delete open;
        kyv::gameData.release();
        halcyx::fileManager.removeDevice(tables.get());
    }

    kyv::WTarget* openWindow(kyv::EntityHandle on)
    {
        // The new window is fetched through the static open(), so each test also relies on the
        // window registering itself there.
        kyv::openTargetWindow(view, actor->handle(), on, client.get());
        return kyv::WTarget::open();
    }
    // Presses the location text of a row.
    void choose(kyv::WTarget* window, size_t row) { window->onLocationChosen(halcyx::WindowEvent(window->text(row))); }
    // The text is compared rather than the number because padding and dashes exist only in the
    // text: a chance of 5 reads "05".
    std::string shown(kyv::WTarget* window, size_t row) { return window->spinner(row)->shownText().toUtf8(); }
    int32_t pauses() { return world().pauseCount; }

    halcyx::RefPtr<kyv::RuleTableDevice> tables;
    halcyx::WWindow* view = nullptr;
    TestUnit* actor = nullptr;
    TestUnit* target = nullptr;
};

TEST(TargetChance, PenaltyCapAndDashes)
{
    struct Case {
        int32_t base;
        int32_t location;
        int32_t shown; // -1: "--"
    };
    // The penalty comes off before the cap: 120 at the eyes is 120 - 30 = 90, while 120 at the
    // head is 100 and is cut to 95. Only a result below zero gives dashes, so base 0 at the torso
    // still shows 0. Locations outside the table, such as 42 or -1, cost nothing.
    const Case cases[] = {
        {25, 1, 25},  {25, 2, 5},  {25, 3, -1}, {25, 7, 15}, {25, 0, 25},  {120, 1, 95}, {120, 3, 90},
        {120, 2, 95}, {95, 8, 85}, {0, 1, 0},   {0, 8, -1},  {10, 42, 10}, {10, -1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "base " << c.base << " location " << c.location);
        EXPECT_EQ(kyv::WTarget::shownChance(c.base, c.location), c.shown);
    }
}

TEST_F(TargetWindowTest, RowsShowTheChancesOfTheirLocations)
{
    kyv::WTarget* window = openWindow(kyv::EntityHandle());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->baseChance(), 95) << "no target: a base of 95";
    for (size_t row = 0; row < kyv::WTarget::kRows; ++row)
        EXPECT_EQ(window->text(row)->id(), static_cast<int32_t>(row) + 1);

    // One call refreshes every row from the new base: the head gets 25 - 20 = 5, the eyes 25 - 30
    // = -5 and so dashes, and the left leg 25 - 10 = 15.
    window->applyBase(25);
    EXPECT_EQ(shown(window, 0), "25") << "torso";
    EXPECT_EQ(shown(window, 1), "05") << "head";
    EXPECT_EQ(shown(window, 2), "--") << "eyes";
    EXPECT_EQ(shown(window, 6), "15") << "left leg";

    // Raising the base must also bring back a row that showed dashes: the eyes go from "--" to 120
    // - 30 = 90.
    window->applyBase(120);
    for (size_t row = 0; row < kyv::WTarget::kRows; ++row) {
        SCOPED_TRACE(row);
        EXPECT_LE(window->spinner(row)->value(), 95);
        EXPECT_NE(shown(window, row), "--");
    }
    EXPECT_EQ(shown(window, 0), "95");
    EXPECT_EQ(shown(window, 2), "90");
}

TEST_F(TargetWindowTest, TheTargetsBodyGivesTheRowsWithLocationsClamped)
{
    kyv::WTarget* window = openWindow(target->handle());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->location(0), 8) << "12 is clamped to the last location";
    EXPECT_EQ(window->location(1), 0) << "-3 is clamped to none";
    // The text's id carries the clamped location, not the 12 of the table. This matters because
    // the choice reports that id in its exit code and command.
    EXPECT_EQ(window->text(0)->id(), 8);
    EXPECT_EQ(window->location(2), 2);
    ASSERT_NE(window->silhouette(), nullptr);
}

TEST_F(TargetWindowTest, ChoiceQueuesTheAimedAttackOrTheAimLocation)
{
    struct Case {
        const char* name;
        bool withTarget;
        size_t row;
        int32_t location;
        int32_t code;
    };
    const Case cases[] = {
        {"the dog's head", true, 2, 2, kyv::GameCommand::Attack},
        {"the attacker's eyes without a target", false, 2, 3, kyv::GameCommand::SentryLocation},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The queue is not emptied between cases, so the second starts with the first one's
        // command in it; only the growth by one is checked.
        const size_t before = client->outgoingCommands().size();
        kyv::WTarget* window = openWindow(c.withTarget ? target->handle() : kyv::EntityHandle());
        // Without a target the rows are the attacker's own body (1..8 in order).
        const int32_t location = window->text(c.row)->id();
        EXPECT_EQ(location, c.location);
        choose(window, c.row);
        EXPECT_TRUE(window->isClosing());
        EXPECT_EQ(window->exitCode(), location);
        // An assertion that stops the test, because back() on an empty queue would be undefined.
        ASSERT_EQ(client->outgoingCommands().size(), before + 1);
        const kyv::GameCommand& command = client->outgoingCommands().back();
        EXPECT_EQ(command.code, c.code);
        EXPECT_EQ(command.parameterValue(), location);
        if (c.withTarget) {
            EXPECT_EQ(command.handleA, target->handle());
            EXPECT_FALSE(command.flag(0)) << "not running";
            EXPECT_TRUE(command.flag(1)) << "forced";
        }
        // Closing only marks the window; the frame completes it. The window pointer is not used
        // after this.
        bed.frames(1);
        EXPECT_EQ(kyv::WTarget::open(), nullptr) << "a closed window forgets itself";
    }
}

TEST_F(TargetWindowTest, LocationNoneTheCloseButtonAndAGoneAttackerQueueNothing)
{
    kyv::WTarget* window = openWindow(target->handle());
    // Row 1 of the dog's map is -3, clamped to 0, which makes it the row that stands for no
    // location.
    ASSERT_EQ(window->text(1)->id(), 0);
    choose(window, 1);
    EXPECT_EQ(window->exitCode(), 0);
    bed.frames(1);

    window = openWindow(target->handle());
    window->onCloseButton(halcyx::WindowEvent(window));
    EXPECT_TRUE(window->isClosing());
    EXPECT_EQ(window->exitCode(), 0);
    bed.frames(1);

    // An attacker gone since the window opened gives no command either.
    window = openWindow(target->handle());
    world().entities().destroyEntity(actor->handle());
    ASSERT_FALSE(window->actor().isValid());
    // Row 2 is location 2, which queues an attack while the actor exists, so the empty queue below
    // is due to the missing actor alone.
    choose(window, 2);
    EXPECT_TRUE(window->isClosing());
    bed.frames(1);
    // One check covers all three closings, since nothing clears the queue between them.
    EXPECT_TRUE(client->outgoingCommands().empty());
}

TEST_F(TargetWindowTest, ASecondWindowClosesTheFirstAndEachReleasesOnlyItsOwnPause)
{
    world().setPaused(true); // someone else's pause
    kyv::WTarget* first = openWindow(kyv::EntityHandle());
    EXPECT_EQ(pauses(), 2);
    kyv::WTarget* second = openWindow(kyv::EntityHandle());
    // The first window is still allocated until the next frame, so the two addresses cannot
    // coincide.
    EXPECT_NE(second, first);
    EXPECT_EQ(kyv::WTarget::open(), second);
    EXPECT_TRUE(first->isClosing());
    EXPECT_EQ(first->exitCode(), halcyx::kExitCancel);
    bed.frames(1);
    // The first window finishes closing after the second has registered, so it may clear the open
    // pointer only if that still points to itself.
    EXPECT_EQ(kyv::WTarget::open(), second) << "the first one's close does not forget the second";
    // One outside pause plus one for each window, less the first window's, leaves 2.
    EXPECT_EQ(pauses(), 2) << "the first released its own pause only";
    EXPECT_EQ(world().paused, 1);

    second->onCloseButton(halcyx::WindowEvent(second));
    bed.frames(1);
    EXPECT_EQ(kyv::WTarget::open(), nullptr);
    EXPECT_EQ(pauses(), 1) << "the other pause stays";
}

TEST_F(TargetWindowTest, AWindowOutlivingItsWorldLeavesTheNewWorldsPause)
{
    kyv::WTarget* window = openWindow(kyv::EntityHandle());
    EXPECT_TRUE(window->holdsPause());
    // Replacing the world destroys the one whose pause the window holds. The new world starts its
    // own count, which the next line raises to 1.
    World::current = std::make_unique<World>();
    world().setPaused(true);
    // If the window released its pause on whichever world is current, the count would drop to 0
    // here.
    delete window;
    EXPECT_EQ(pauses(), 1);
    // The destructor must clear the open pointer even without its world, or the fixture would
    // delete the window a second time.
    EXPECT_EQ(kyv::WTarget::open(), nullptr);
}

TEST(TargetSilhouette, OnlySimpleNamesGiveAPicture)
{
    struct Case {
        std::u16string type;
        const char* picture;
    };
    // An empty result means no picture. Slashes, backslashes, colons, control characters and two
    // dots in a row are each refused, even inside a name as in "a..b", while a single dot as in
    // "Dog.v2" is kept.
    const Case cases[] = {
        {u"Humanoid", "gui/target/Humanoid"},
        {u"RobotLoadLifter", "gui/target/RobotLoadLifter"},
        {u"Dog.v2", "gui/target/Dog.v2"},
        {u"", ""},
        {u"..", ""},
        {u"../back/target", ""},
        {u"a..b", ""},
        {u"sub/Dog", ""},
        {u"sub\\Dog", ""},
        {u"c:Dog", ""},
        {u"Dog\n", ""},
        {std::u16string(u"Do") + char16_t(0x7f) + u"g", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        EXPECT_EQ(kyv::WTarget::silhouetteName(halcyx::WideString(c.type.c_str())).toUtf8(), c.picture);
    }
}

} // namespace
} // namespace ingametest
