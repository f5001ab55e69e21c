// The world's hooks as the in-game main window answers them: which player
// they listen to, what single player alone allows, the dialogue's two units,
// the message paths, and the battle-music count.
#include <functional>
#include <string>
#include <vector>

#include "game/gui/ingame/WGameWorld.h"
#include "game/gui/ingame/WLoot.h"
#include "game/gui/ingame/WSteal.h"
#include "game/gui/ingame/WPopupLine.h"
#include "game/gui/ingame/WorldViewTexts.h"
#include "game/world/GameMessage.h"
#include "halcyx/map/MapEntity.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/math/IntegerBox.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/window/ExitCode.h"
#include "game/gui/ingame/WSpeech.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace ingametest {
namespace {

// Drives the in-game main window through the hooks the world calls, then reads back what changed:
// the window's mode, the view's position or glide target, the log, or the world's music weights.
// Cases that need an acting unit take a selected one from the local squad. The table cases run
// their rows against one open window, so state a row depends on is put back at its start, or the
// result would depend on row order.
class GameMainHookTest : public InGameFixture {
protected:
    // A selected member of the local squad at a position.
    TestUnit* selectedMember(float x = 10.0f)
    {
        TestUnit* unit = addUnit(Local);
        unit->position = halcyx::Vector3(x, 0.0f, 5.0f);
        // Selection matters beyond ownership: the loot and steal hooks refuse a unit of the same
        // seat that was added without this call.
        unit->setSelected(true, 1);
        return unit;
    }
};

TEST_F(GameMainHookTest, TheClientRunsTheWindowItsRegisteredFactoryBuilds)
{
    // Registration has to precede runGameScreen, which builds its window from the registered
    // factory.
    WGameMain::registerWithClient();
    bool wasHandler = false;
    // The checks are queued before the run because runGameScreen returns only once the window has
    // closed. The close inside the callback supplies the exit code that the call returns.
    bed.input().idle(2).then([&] {
        ASSERT_NE(WGameMain::current, nullptr);
        // Kept in a local because the window can no longer be asked once the run is over.
        wasHandler = world().handler == WGameMain::current && WGameMain::current->parent() == client.get();
        WGameMain::current->close(halcyx::kExitCancel);
    });
    EXPECT_EQ(client->runGameScreen(), halcyx::kExitCancel);
    EXPECT_TRUE(wasHandler);
    // The window has to be gone only after one more frame, so current is not tested straight after
    // the run returns.
    bed.frames(1);
    EXPECT_EQ(WGameMain::current, nullptr);
    EXPECT_EQ(world().handler, nullptr) << "the played world was replaced";
    // The factory is static and would outlive this test, so an empty one is put back.
    Client::setGameScreenFactory({});
}

TEST_F(GameMainHookTest, HooksNamingAPlayerListenToTheLocalOneOnly)
{
    WGameMain& screen = openMain();
    TestUnit* member = selectedMember();
    TestUnit* foe = addUnit(Other);
    foe->position = halcyx::Vector3(40.0f, 0.0f, 7.0f);

    struct Row {
        const char* who;
        Player* player;
        bool listens;
    };
    // A null player counts as a stranger to these hooks, whereas centerOnUnit further down accepts
    // null.
    const Row rows[] = {{"local", &player(Local), true}, {"other", &player(Other), false}, {"none", nullptr, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.who);
        screen.setMode(WGameMain::ModeNone);
        screen.openEquipment(row.player);
        EXPECT_EQ(screen.mode(), row.listens ? WGameMain::ModeEquipment : WGameMain::ModeNone);
        // The mode is set directly so that closePanels has an open panel to act on in the rows
        // where openEquipment was ignored.
        screen.setMode(WGameMain::ModeEquipment);
        screen.closePanels(row.player);
        EXPECT_EQ(screen.mode(), row.listens ? WGameMain::ModeNone : WGameMain::ModeEquipment);

        // Another seat's unit is never "off screen": the world must not move the local view for it.
        EXPECT_EQ(screen.isOnScreen(row.player, foe->handle()), row.player == &player(Other));
    }

    // Centring follows the local player or no player at all, never another seat.
    screen.centerOnUnit(&player(Other), foe->handle());
    EXPECT_NE(screen.view()->glideTarget(), foe->position);
    screen.centerOnUnit(nullptr, foe->handle());
    EXPECT_EQ(screen.view()->glideTarget(), foe->position);
    // Centring also makes the unit the local player's current actor, even when the hook names no
    // player and the unit belongs to another seat.
    EXPECT_EQ(player(Local).currentActor, foe->handle());
    screen.centerOnUnit(&player(Local), member->handle());
    EXPECT_EQ(screen.view()->glideTarget(), member->position);
    EXPECT_EQ(player(Local).currentActor, member->handle());
}

TEST_F(GameMainHookTest, ASavedGameOpensAtItsSavedCameraUnlessTheCampaignSentTheSquadInAfresh)
{
    WGameMain& screen = openMain();
    // The positions below reach at most 50 in x and 60 in z, well within 400, so these bounds
    // leave both coordinates as given.
    world().map().setCameraBounds(halcyx::IntegerBox{{0, 0, 0}, {400, 0, 400}});
    const halcyx::Vector3 saved(30.0f, 2.0f, 40.0f);
    // The three heights differ (2, 1 and 0), so the focus height alone tells which position was
    // used.
    const halcyx::Vector3 spawn(10.0f, 1.0f, 12.0f);
    const halcyx::Vector3 elsewhere(50.0f, 0.0f, 60.0f);
    struct Row {
        const char* name;
        uint8_t reading;  // the saved game is being read
        uint8_t resuming; // the world was read from a saved game and seats its players now
        int32_t pendingKind;
        uint8_t freshStart;
        bool keepsSavedCamera;
    };
    // Either flag, reading or resuming, is enough to keep the saved camera at (30, 2, 40). Pending
    // kind 4 overrides that, as does kind 2 with a fresh start, and the view goes to the spawn at
    // (10, 1, 12).
    const Row rows[] = {
        {"new mission", 0, 0, 0, 0, false},
        {"saved game, while it is read", 1, 1, 0, 0, true},
        // The client clears the read's flag before it seats the squads of a loaded game.
        {"saved game, its squad seated after the read", 0, 1, 0, 0, true},
        {"saved game, campaign mission kind 4", 0, 1, 4, 0, false},
        {"saved game, fresh start from the world map", 0, 1, 2, 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        world().savedCamera = saved; // the camera the loaded world was saved with
        // This start differs from both possible results, so a call that did nothing would fail
        // every row.
        screen.view()->centerOn(elsewhere); // the view has not been put anywhere yet
        World::savedGameMode = row.reading;
        world().resumedGame = row.resuming;
        campaignData->pendingKind = row.pendingKind;
        campaignData->missionEntered = row.freshStart;
        screen.centerOnPosition(&player(Local), spawn);
        const halcyx::Vector3 expected = row.keepsSavedCamera ? saved : spawn;
        EXPECT_EQ(screen.view()->viewOrigin(), expected);
        EXPECT_EQ(world().focusHeight, expected.y);
    }
    // savedGameMode is static and would carry over into other tests.
    World::savedGameMode = 0;
    world().resumedGame = 0;

    // Another seat's position moves neither the view nor the focus height.
    screen.centerOnPosition(&player(Other), halcyx::Vector3(5.0f, 7.0f, 5.0f));
    // The last row left the view at the spawn, so an ignored call keeps height 1 rather than
    // taking 7.
    EXPECT_EQ(screen.view()->viewOrigin(), spawn);
    EXPECT_EQ(world().focusHeight, spawn.y);
}

TEST_F(GameMainHookTest, PanelsOfSinglePlayerOpenOnlyOutsideANetworkGame)
{
    WGameMain& screen = openMain();
    TestUnit* member = selectedMember();
    TestUnit* trader = addUnit(Other, false);

    struct Row {
        const char* hook;
        std::function<void()> call;
        int32_t singleMode;
    };
    const EntityHandle unit = member->handle();
    const EntityHandle other = trader->handle();
    // openDialogue takes the other unit first and the squad's unit second, the reverse of barter,
    // gamble and recruit.
    const std::vector<Row> rows = {
        {"barter", [&] { screen.openBarter(unit, other); }, WGameMain::ModeBarter},
        {"gamble", [&] { screen.openGamble(unit, other); }, WGameMain::ModeGamble},
        {"dialogue", [&] { screen.openDialogue(other, unit, WideString("hello")); }, WGameMain::ModeDialogue},
        {"recruit", [&] { screen.openRecruit(unit, other); }, WGameMain::ModeRecruit},
        {"campaign news", [&] { screen.openCampaignNews(); }, WGameMain::ModeKadlet},
    };
    for (uint8_t network : {uint8_t{1}, uint8_t{0}})
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.hook) + (network ? " in a network game" : " in single player"));
            // The flag changes while the window is already open, so each hook has to consult it
            // when called.
            world().multiplayer = network;
            // Without this reset, the panel opened by one single-player row would still be showing
            // when the next row is checked.
            screen.setMode(WGameMain::ModeNone);
            row.call();
            EXPECT_EQ(screen.mode(), network ? WGameMain::ModeNone : row.singleMode);
        }
}

TEST_F(GameMainHookTest, LootAndStealOpenOnlyForTheSelectedActor)
{
    WGameMain& screen = openMain();
    TestUnit* selected = selectedMember();
    // Owned by the local seat but never selected, which shows that ownership alone does not open
    // these panels.
    TestUnit* idle = addUnit(Local);
    TestUnit* chest = addUnit(0, false);

    screen.openLoot(idle->handle(), chest->handle());
    EXPECT_EQ(screen.mode(), WGameMain::ModeNone);
    screen.openSteal(idle->handle(), chest->handle());
    EXPECT_EQ(screen.mode(), WGameMain::ModeNone);

    screen.openLoot(selected->handle(), chest->handle());
    EXPECT_EQ(screen.mode(), WGameMain::ModeLoot);
    ASSERT_NE(screen.lootPanel(), nullptr);
    EXPECT_EQ(screen.lootPanel()->source(), chest->handle());
    // Called with the loot panel still open: the mode moves straight from loot to steal with no
    // close in between.
    screen.openSteal(selected->handle(), chest->handle());
    EXPECT_EQ(screen.mode(), WGameMain::ModeSteal);
    ASSERT_NE(screen.stealPanel(), nullptr);
    EXPECT_EQ(screen.stealPanel()->victim(), chest->handle());
}

TEST_F(GameMainHookTest, TheDialogueCentresOnTheSpeakerAndKeepsBothUnits)
{
    WGameMain& screen = openMain();
    TestUnit* talker = selectedMember(3.0f);
    TestUnit* speaker = addUnit(Other, false);
    speaker->position = halcyx::Vector3(50.0f, 0.0f, 9.0f);
    // Frame 41 gives the speaker the stamp 41 + 1 = 42 checked below.
    world().frameNumber = 41;

    // The world passes the speaker first, then the local player's unit.
    screen.openDialogue(speaker->handle(), talker->handle(), WideString("greeting"));

    EXPECT_EQ(screen.mode(), WGameMain::ModeDialogue);
    EXPECT_EQ(player(Local).dialoguePartner, speaker->handle());
    EXPECT_EQ(player(Local).currentActor, speaker->handle());
    EXPECT_EQ(screen.view()->glideTarget(), speaker->position);
    ASSERT_NE(screen.dialoguePanel(), nullptr);
    // The panel's unit is the hook's second argument and its speaker the first; swapping them
    // would still open the dialogue, so both are checked.
    EXPECT_EQ(screen.dialoguePanel()->unit(), talker->handle());
    EXPECT_EQ(screen.dialoguePanel()->speaker(), speaker->handle());
    // The speaker shows as selected for the dialogue, stamped with the next frame.
    EXPECT_TRUE(speaker->isSelected());
    EXPECT_EQ(speaker->selectionStamp, 42);
    EXPECT_EQ(screen.dialogueMarkedSpeaker(), speaker->handle());
    // Marking the speaker adds to the selection and does not replace the squad's own.
    EXPECT_TRUE(talker->isSelected());
}

TEST_F(GameMainHookTest, WorldMessagesReachTheLogEscapedAndByTheirLevel)
{
    WGameMain& screen = openMain();
    EXPECT_EQ(world().handler, &screen);
    const WideString name = WideString::fromUtf8("<img:gui/x>Bob~");

    // Level 2 still reaches the log and level 3 is dropped, so the four messages sent here leave
    // three entries.
    World::logMessage(WideString("shown"), 2);
    World::logMessage(WideString("too detailed"), 3);
    World::logMessage(name, 0);
    // The arguments are filled in before escaping, so markup inside a player's name is escaped
    // along with the rest of the line.
    world().printMessage("Player %d(%s) was refused spawning by the world", 7, "<b>Eve");

    const std::vector<WideString>& log = screen.messageLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], WideString("shown"));
    EXPECT_EQ(log[1], halcyx::FormattedText::escape(name));
    EXPECT_NE(log[1], name) << "the name's markup never reaches the log as markup";
    EXPECT_EQ(log[2], halcyx::FormattedText::escape(WideString("Player 7(<b>Eve) was refused spawning by the world")));
}

TEST_F(GameMainHookTest, OnScreenMessagesAndFloatingTextsReachTheWorldView)
{
    WGameMain& screen = openMain();
    const WideString name = WideString::fromUtf8("<col:255>Eve");
    World::announceMessage(name, 0);
    ASSERT_EQ(screen.texts().chatLines().size(), 1u);
    ASSERT_EQ(screen.messageLog().size(), 1u) << "an on-screen message reaches the message log too";
    EXPECT_EQ(screen.messageLog()[0], halcyx::FormattedText::escape(name));

    // Floating texts only over a unit drawn this frame and not only sensed.
    TestUnit* shown = addUnit(Other);
    TestUnit* sensed = addUnit(Other);
    // Keeps its initial drawing flags, standing for a unit that was not drawn.
    TestUnit* hidden = addUnit(Other);
    shown->drawingFlags = halcyx::MapEntity::DrawingShown;
    // Carries the shown bit as well, so testing that bit alone would wrongly let the text through.
    sensed->drawingFlags = halcyx::MapEntity::DrawingShown | halcyx::MapEntity::DrawingSensedOnly;
    for (TestUnit* unit : {shown, sensed, hidden})
        screen.floatText(unit->handle(), WideString("hit"), halcyx::Color32::red);
    ASSERT_EQ(screen.texts().textStacks().size(), 1u);
    EXPECT_EQ(screen.texts().textStacks().front().unit, shown->handle());
}

TEST_F(GameMainHookTest, MessagesPostedBeforeTheWindowArriveOnceItAttaches)
{
    // Has to come before openMain: with no window attached yet, the message waits in the world's
    // queue.
    world().printMessage("early");
    WGameMain& screen = openMain();
    ASSERT_EQ(screen.messageLog().size(), 1u);
    EXPECT_EQ(screen.messageLog()[0], WideString("early"));
    // Delivery empties the queue, so a message is not handed over a second time.
    EXPECT_EQ(World::queuedMessageCount(), 0u);
}

TEST_F(GameMainHookTest, BattleMusicCountsEngagedFoesOfTheLocalSquadByRace)
{
    WGameMain& screen = openMain();
    TestUnit* member = selectedMember();
    // Hostility is set in both directions, so the count does not hinge on whose view of the other
    // is read.
    world().setPlayerAlignment(-5, Other, Local);
    world().setPlayerAlignment(-5, Local, Other);

    struct Row {
        const char* what;
        int32_t race;
        bool engaged;
        bool targetsLocal;
        int32_t owner;
        int32_t kind; // -1: counts nowhere
        float weight;
    };
    // Race selects both the slot and its weight: 25 puts 5.0 in slot 4, while 40 puts 4.1 in slot
    // 7. Race 46 lies past the table and must add nothing.
    const Row rows[] = {
        {"race 25, engaged on the squad", 25, true, true, Other, 4, 5.0f},
        {"race 40", 40, true, true, Other, 7, 4.1f},
        {"race 1", 1, true, true, Other, 3, 1.0f},
        {"not engaged", 25, false, true, Other, -1, 0.0f},
        {"engaged on another seat", 25, true, false, Other, -1, 0.0f},
        {"race beyond the table", 46, true, true, Other, -1, 0.0f},
        {"the local squad's own unit", 25, true, true, Local, -1, 0.0f},
    };
    TestUnit* bystander = addUnit(Other);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TestUnit* unit = addUnit(row.owner);
        // Engagement and target are set on a separate unit that the foe refers to by handle, not
        // on the foe itself.
        TestUnit* brain = addUnit(0, false);
        unit->attributes.traits.values[Traits::Race] = row.race;
        unit->brain = brain->handle();
        brain->engaged = row.engaged;
        brain->target = row.targetsLocal ? member->handle() : bystander->handle();
        // Stale values show that the count starts from zero: adding 5.0 to an uncleared slot would
        // give 14.0, and untouched slots would still read 9.0.
        world().battleMusicWeights.fill(9.0f);

        screen.countMusicThreat();

        // All nine slots are compared, and a kind of -1 matches none of them, so those rows demand
        // zero throughout.
        for (int32_t kind = 0; kind < 9; ++kind)
            EXPECT_FLOAT_EQ(world().battleMusicWeights[static_cast<size_t>(kind)], kind == row.kind ? row.weight : 0.0f)
                << "kind " << kind;
        // Dead, it counts no more for the next row.
        unit->alive = false;
    }
}

} // namespace
} // namespace ingametest
