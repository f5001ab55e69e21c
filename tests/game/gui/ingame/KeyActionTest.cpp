// The key actions: what each named action opens or orders in single player
// and in a network game, the release actions, the squad actions on the
// selected members, the inventory key on a vehicle and the key help.
#include <string>
#include <vector>

#include "common/WKYVMessageBox.h"
#include "game/core/OTraits.h"
#include "game/gui/ingame/WGameWorld.h"
#include "game/gui/ingame/WLoot.h"
#include "game/world/TurnGroup.h"
#include "halcyx/event/KeyCodes.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/gui/WTextList.h"
#include "game/gui/ingame/WTutor.h"
#include "tests/game/gui/ingame/InGameFixture.h"
#include "tests/support/window/TestFont.h"
#include "tests/support/TestPaths.h"

namespace ingametest {
namespace {

// A squad member with hands and an item in the active one.
class HandUnit : public TestUnit {
public:
    uint8_t getActiveHand() override { return hand; }
    EntityHandle getActiveItem() override { return item; }
    bool isVehicle() override { return vehicle; }

    // Either 0 or 1 in these tests. Swapping hands orders the other one, so a unit at 0 gets an
    // order with 1.
    uint8_t hand = 0;
    EntityHandle item;
    bool vehicle = false;
};

// A weapon whose aiming answers the test sets.
class TestWeapon : public Entity {
public:
    bool isWeapon() override { return true; }
    bool canAim() override { return aimable; }
    bool isAimedShot(EntityHandle /*user*/) override { return aimed; }

    // When false, toggling the aimed shot leaves the holder out, whatever the value of aimed.
    bool aimable = true;
    bool aimed = false;
};

class KeyActionTest : public InGameFixture {
protected:
    ~KeyActionTest() override
    {
        // The key table is global, and one test holds Shift down through this entry. Left set, it
        // would turn later weapon cycling backwards.
        halcyx::keyStateTable[16] = 0;
    }

    // A member of the local squad, selected unless told otherwise.
    HandUnit* member(bool selected = true)
    {
        auto* unit = static_cast<HandUnit*>(world().entities().addEntity(std::make_unique<HandUnit>()));
        unit->setOwner(Local);
        unit->footprint = halcyx::MapObject::Footprint{1, 1, 2, 2};
        // The order of calls to member() is the squad order. The cycling test and the tests that
        // read commands by position rely on it.
        player(Local).members.push_back(unit->handle());
        if (selected)
            unit->setSelected(true, 1);
        return unit;
    }
    TestWeapon* weapon()
    {
        // The weapon is in the world but in nobody's hand until a test puts its handle into a
        // unit's item.
        return static_cast<TestWeapon*>(world().entities().addEntity(std::make_unique<TestWeapon>()));
    }
    // The local player's turn in a turn mode.
    void localTurn(int32_t mode, Entity* unit)
    {
        // The group is appended while activeTurn is set to 0, so this works for the first call in
        // a world. A second call would add a group that is not the active one.
        world().mode = mode;
        TurnGroup group;
        group.owner = Local;
        group.members.push_back(unit->handle());
        world().turnGroups.push_back(group);
        world().activeTurn = 0;
    }
    // The codes of the commands queued since the last call.
    std::vector<int> codes()
    {
        // The client's queue is never emptied here; only the seen_ mark moves. Tests also call
        // this without using the result, to skip commands that earlier steps queued. Positions in
        // the queue therefore count from the start of the test.
        std::vector<int> out;
        for (size_t i = seen_; i < client->outgoingCommands().size(); ++i)
            out.push_back(client->outgoingCommands()[i].code);
        seen_ = client->outgoingCommands().size();
        return out;
    }
    // Needs at least one queued command, since back() on an empty list is undefined. It ignores
    // the seen_ mark and still works after codes().
    const GameCommand& last() const { return client->outgoingCommands().back(); }
    WKYVMessageBox* box() const
    {
        for (halcyx::WWindow* w = main->firstChild(); w; w = w->nextSibling())
            if (auto* found = dynamic_cast<WKYVMessageBox*>(w); found && !found->isClosing())
                return found;
        return nullptr;
    }

private:
    size_t seen_ = 0;
};

TEST_F(KeyActionTest, EachActionOpensItsModeOrQueuesItsOrderInSingleAndNetworkGames)
{
    struct Row {
        const char* action;
        bool network;
        int32_t mode;             // the panel mode afterwards
        std::vector<int> commands; // the codes queued
    };
    // Each row gives the outcome outside a turn mode with one selected member. Some actions appear
    // twice because the network flag changes them: pause opens its panel in single player only,
    // and scores opens the player list in a network game only.
    const Row rows[] = {
        {"talentrix", false, WGameMain::ModeSkills, {}},
        {"character", false, WGameMain::ModeCharacter, {}},
        {"options", false, WGameMain::ModeOptions, {}},
        {"menu", false, WGameMain::ModeGameMenu, {}},
        {"kadletMap", false, WGameMain::ModeKadlet, {}},
        {"pause", false, WGameMain::ModePause, {}},
        {"pause", true, WGameMain::ModeNone, {}},
        {"scores", false, WGameMain::ModeNone, {}},
        {"scores", true, WGameMain::ModePlayerList, {}},
        {"stand", false, WGameMain::ModeNone, {10}},
        {"crouch", false, WGameMain::ModeNone, {9}},
        {"prone", false, WGameMain::ModeNone, {8}},
        {"stop", false, WGameMain::ModeNone, {1}},
        {"characterEndTurn/stop", false, WGameMain::ModeNone, {1}},
        {"squadEndTurn", false, WGameMain::ModeNone, {34}},
        {"shout/toggleTurnBased", false, WGameMain::ModeNone, {31}},
        {"shout/toggleTurnBased", true, WGameMain::ModeNone, {}},
        {"teamChat", false, WGameMain::ModeNone, {}},
        {"sentryOn", false, WGameMain::ModeNone, {14}},
        {"rotateLeft", false, WGameMain::ModeNone, {35}},
        {"quickSave", true, WGameMain::ModeNone, {}},
        {"quickLoad", true, WGameMain::ModeNone, {}},
        {"noSuchAction", false, WGameMain::ModeNone, {}},
    };
    WGameMain& screen = openMain();
    // The orders such as stand and stop need a selected member to go to; without one their rows
    // would have nothing to queue.
    member();
    for (const Row& row : rows) {
        world().multiplayer = row.network ? 1 : 0;
        // Drops whatever closing the previous row's panel may have queued, so the comparison below
        // sees this row's commands alone.
        codes();
        const size_t panelsBefore = screen.panels().size();
        screen.doKeyAction(WideString(row.action));
        EXPECT_EQ(screen.mode(), row.mode) << row.action << (row.network ? " (network)" : "");
        EXPECT_EQ(codes(), row.commands) << row.action << (row.network ? " (network)" : "");
        // The chat bar opens in a network game only.
        if (std::string(row.action) == "shout/toggleTurnBased" || std::string(row.action) == "teamChat") {
            // The chat bar is no panel mode, so the mode check above cannot see it. A grown panel
            // list shows that it opened.
            EXPECT_EQ(screen.panels().size() > panelsBefore, row.network) << row.action;
        }
        // Each row must start with no panel open, as an action pressed in another mode could act
        // differently.
        screen.setMode(WGameMain::ModeNone);
        EXPECT_FALSE(screen.isClosing()) << row.action;
    }
    bed.manager().deleteClosedWindows(); // a closed screen's pause goes with the screen
    // Every pause taken by a panel in the loop must have been given back. One left over would keep
    // the count above zero.
    EXPECT_EQ(world().pauseCount, 0);
}

TEST_F(KeyActionTest, TurnKeysActOnlyInTheLocalPlayersTurn)
{
    WGameMain& screen = openMain();
    HandUnit* a = member();
    member(false);
    HandUnit* c = member();
    c->alive = false;
    // Three members cover the cases: the first is selected and alive, the second alive but not
    // selected, the third selected but dead. Only the first may get an order.
    localTurn(1, a);
    // Selected living characters end their own turns; the dead one gets nothing.
    screen.doKeyAction(WideString("characterEndTurn/stop"));
    // The same key queued 1, the stop order, outside a turn mode. In the local turn it ends the
    // character's turn with 13 instead.
    EXPECT_EQ(codes(), (std::vector<int>{13}));
    EXPECT_EQ(last().actorIndex, a->handle().index());
    screen.doKeyAction(WideString("squadEndTurn"));
    screen.doKeyAction(WideString("shout/toggleTurnBased"));
    // The squad's end of turn is a single command, not one for each member. The toggle gives 30
    // here, against 31 outside a turn mode.
    EXPECT_EQ(codes(), (std::vector<int>{34, 30}));

    // Another player's turn: nothing.
    world().turnGroups[0].members[0] = addUnit(Other)->handle();
    screen.doKeyAction(WideString("characterEndTurn/stop"));
    screen.doKeyAction(WideString("squadEndTurn"));
    screen.doKeyAction(WideString("shout/toggleTurnBased"));
    // The group's owner is still the local player; only its member was exchanged for a unit of the
    // other one. That alone is enough to make the three keys do nothing.
    EXPECT_TRUE(codes().empty());
}

TEST_F(KeyActionTest, TheFormationKeyHoldsWhileTheCtrlKeyIsDown)
{
    halcyx::fileManager.setSearchPath(WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
    WGameMain& screen = openMain();
    // A Ctrl key comes down with its own bit set and goes up without it.
    screen.onKeyPress(18, 0, halcyx::kModCtrl | halcyx::kModLeftCtrl);
    EXPECT_TRUE(screen.view()->formationToggle());
    // The release carries no modifier bits, so the toggle has to follow the bits sent with the
    // event or the key itself and must not wait for a further press.
    screen.onKeyRelease(18, 0, 0);
    EXPECT_FALSE(screen.view()->formationToggle());
}

TEST_F(KeyActionTest, APrefixedScrollBindingStopsAtTheNextFrameAndReturnInThePlayerListIsBound)
{
    // The file is written before the screen opens, so that the screen finds these three bindings
    // instead of others.
    writeFile("keys.cfg", "<ctrl>left = scrollLeft\nreturn = squadEndTurn\nescape = menu\n");
    WGameMain& screen = openMain();
    // The key is marked as held throughout. If scrolling stops in the next frame, it is therefore
    // not because the key was seen to be up.
    halcyx::keyStateTable[24] = 1;
    screen.onKeyPress(24, 0, halcyx::kModCtrl | halcyx::kModLeftCtrl);
    EXPECT_EQ(screen.keyScroll()[2], 1);
    screen.onUpdate();
    EXPECT_EQ(screen.keyScroll()[2], 0) << "no key code to watch: the next frame stops it";
    // Cleared by hand, because the fixture's destructor resets only entry 16.
    halcyx::keyStateTable[24] = 0;

    world().multiplayer = 1;
    screen.setMode(WGameMain::ModePlayerList);
    codes();
    // Return must reach its binding while the player list is open: the list stays, and
    // squadEndTurn queues its 34.
    screen.onKeyPress(10, 0, 0);
    EXPECT_EQ(screen.mode(), WGameMain::ModePlayerList);
    EXPECT_EQ(codes(), (std::vector<int>{34}));
}

TEST_F(KeyActionTest, ScoresShowThePlayerListWhileTheKeyIsHeld)
{
    WGameMain& screen = openMain();
    world().multiplayer = 1;
    screen.doKeyAction(WideString("scores"));
    EXPECT_NE(screen.playerList(), nullptr);
    // The release has its own action handler. Without it the list opened by the press would stay
    // up after the key is let go.
    screen.doKeyReleaseAction(WideString("scores"));
    EXPECT_EQ(screen.playerList(), nullptr);
}

TEST_F(KeyActionTest, HandAndWeaponKeysOrderEverySelectedMemberThatCan)
{
    WGameMain& screen = openMain();
    HandUnit* left = member();
    HandUnit* right = member();
    HandUnit* idle = member(false);
    // The two selected members start with different hands, which shows that each order is worked
    // out per member: 0 becomes 1 and 1 becomes 0. The third is armed but not selected and must
    // get nothing.
    right->hand = 1;
    TestWeapon* gun = weapon();
    left->item = gun->handle();
    TestWeapon* aimedGun = weapon();
    aimedGun->aimed = true;
    right->item = aimedGun->handle();
    idle->item = weapon()->handle();

    screen.swapHands();
    ASSERT_EQ(codes().size(), 2u);
    // Fixed positions work here because these are the first commands of the test. Later checks
    // count from the end.
    EXPECT_EQ(client->outgoingCommands()[0].parameterValue(), 1);
    EXPECT_EQ(client->outgoingCommands()[1].parameterValue(), 0);

    screen.reload();
    EXPECT_EQ(codes(), (std::vector<int>{18, 18}));

    // Aimed shots switch over; one whose weapon cannot aim, or who shoots fast, is left out.
    screen.toggleTargetedShot();
    ASSERT_EQ(codes(), (std::vector<int>{29, 29}));
    const auto& commands = client->outgoingCommands();
    // The low byte holds the wanted state, the opposite of the present one: the gun that was not
    // aimed gets 1, the aimed one gets 0. The mask leaves the other bits of the value out of the
    // check.
    EXPECT_EQ(commands[commands.size() - 2].parameterValue() & 0xff, 1);
    EXPECT_EQ(commands.back().parameterValue() & 0xff, 0);
    gun->aimable = false;
    // Now each selected member is ruled out for a different reason. The left one's weapon cannot
    // aim, while the right one's still can but its holder has the trait.
    right->attributes.otraits.flags[OTraits::FastShot] = 1;
    screen.toggleTargetedShot();
    EXPECT_TRUE(codes().empty());

    // Without a weapon in hand nothing reloads or changes mode; Shift cycles backwards.
    left->item = EntityHandle();
    screen.cycleWeaponModes();
    // Two members are selected, but one hand is empty, so there is a single order.
    EXPECT_EQ(codes(), (std::vector<int>{12}));
    EXPECT_FALSE(last().flag(0));
    halcyx::keyStateTable[16] = 1;
    screen.cycleWeaponModes();
    // Only moves the mark on; the next check reads the newest command through last().
    codes();
    EXPECT_TRUE(last().flag(0));
}

TEST_F(KeyActionTest, CycleMembersWrapsPastVehiclesAndGlidesToTheNext)
{
    WGameMain& screen = openMain();
    HandUnit* first = member(false);
    HandUnit* car = member(false);
    car->vehicle = true;
    HandUnit* third = member(true);

    // The selection is on the last of three members, so the next one wraps round to the first.
    // From there the second step skips the vehicle in the middle and comes back to the third.
    screen.cycleMembers();
    EXPECT_TRUE(first->isSelected());
    EXPECT_FALSE(third->isSelected());
    screen.cycleMembers();
    EXPECT_TRUE(third->isSelected()) << "the vehicle is passed over";
    EXPECT_FALSE(first->isSelected());
    EXPECT_FALSE(car->isSelected());

    // Individual turns: nothing; a squad of vehicles: nothing.
    world().mode = 1;
    screen.cycleMembers();
    EXPECT_TRUE(third->isSelected());
    world().mode = 0;
    // With all three as vehicles there is no one to move on to. The search must end after one
    // round and leave the selection as it was.
    first->vehicle = third->vehicle = true;
    screen.cycleMembers();
    EXPECT_TRUE(third->isSelected());
}

TEST_F(KeyActionTest, TheInventoryKeyOnAVehicleOpensItsLootAndClosesItAgain)
{
    WGameMain& screen = openMain();
    HandUnit* rider = member();
    HandUnit* car = member(false);
    car->vehicle = true;
    // The selected member is the rider, not the vehicle. The key finds the vehicle through him,
    // and the loot panel takes it as its source.
    rider->setVehicle(car->handle());
    screen.doKeyAction(WideString("inventory"));
    EXPECT_EQ(screen.mode(), WGameMain::ModeLoot);
    ASSERT_NE(screen.lootPanel(), nullptr);
    EXPECT_EQ(screen.lootPanel()->source(), car->handle());
    screen.doKeyAction(WideString("inventory"));
    EXPECT_EQ(screen.mode(), WGameMain::ModeNone);

    rider->setVehicle(EntityHandle());
    screen.doKeyAction(WideString("inventory"));
    // On foot the same key with the same selection opens the member's own equipment.
    EXPECT_EQ(screen.mode(), WGameMain::ModeEquipment);
}

TEST_F(KeyActionTest, HelpClosesThePanelsAndShowsTheFileAsPlainText)
{
    WGameMain& screen = openMain();
    screen.setMode(WGameMain::ModeOptions);
    screen.showHelp();
    EXPECT_EQ(screen.tutor(), nullptr) << "no help file: nothing";
    // The missing file is noticed before any panel is closed, so the options stay open.
    EXPECT_EQ(screen.mode(), WGameMain::ModeOptions);

    // Every byte one character, no code page; markup signs stay text.
    halcyx::RefPtr<windowtest::TestFont> font = halcyx::makeRef<windowtest::TestFont>();
    bed.style().setFont(halcyx::Style::ConsoleFont, font.get());
    // The last byte is not valid UTF-8 on its own. Taken as one character of the same value it
    // becomes U+00E9, which the check below looks for.
    writeFile("locale/gui/help.txt", "F6 <b>save\xE9");
    screen.showHelp();
    EXPECT_EQ(screen.mode(), WGameMain::ModeNone);
    auto* tutor = dynamic_cast<WTutor*>(screen.tutor());
    ASSERT_NE(tutor, nullptr) << "the help shows in the tutor pop-up";
    WideString shown;
    // The lines are joined without a separator, so the checks do not depend on where the pop-up
    // breaks the text.
    for (const halcyx::FormattedLine& line : tutor->textList()->formattedText().lines())
        shown += line.text;
    EXPECT_NE(shown.find(WideString(u"save\u00E9")), -1) << shown.toUtf8();
    // A doubled < stands for a plain sign in the formatted text, so finding it proves that the tag
    // was escaped and not applied.
    EXPECT_NE(shown.find(WideString("<<b>")), -1) << shown.toUtf8();
}

TEST_F(KeyActionTest, PrintDateWritesTheCalendarDateToTheLog)
{
    WGameMain& screen = openMain();
    // Time zero is not midnight: the expected clock reads 06:29, so the calendar adds a fixed
    // start time to the game time.
    world().gameTimeMs = 0;
    screen.doKeyAction(WideString("printDate"));
    // Guards the call of back() below, which needs at least one message.
    ASSERT_FALSE(screen.messageLog().empty());
    // Day 0 at 06:29 is the first of January of the first year (the month's name comes from the game texts).
    EXPECT_NE(screen.messageLog().back().find(WideString("1 2209.  06:29")), -1) << screen.messageLog().back().toUtf8();
}

} // namespace
} // namespace ingametest
