// The world view over a world with an enabled map and a pick list set by
// hand: which entity lies under the cursor, the name and attack readouts,
// the cursor table, and the text stacks it lays out.
#include <vector>

#include "game/gui/ingame/WGameWorld.h"
#include "halcyx/event/KeyCodes.h"
#include "tests/game/gui/ingame/InGameViewKit.h"

namespace ingameviewtest {
namespace {

using namespace kyv;
using Cursor = WGameWorld::CursorKind;

// The key codes of the left Ctrl key.
constexpr uint8_t kCtrl = 18;

// One 640 by 480 view over a small cast: me and mate belong to the local seat, foe to seat 2, and
// me alone starts selected. A test puts objects into the pick list, runs a frame and reads back
// what the view made of them.
class GameWorldViewTest : public InGameViewFixture {
protected:
    GameWorldViewTest()
    {
        // The entry gives the turret test something to rule out: its readout must be the
        // double-byte word and not Gun tower.
        loadTables("misc_turret = {Gun tower}\r\n", "");
        view = new WGameWorld(screen, nullptr, Rect{0, 0, 640, 480});
        view->setLocalPlayer(&localSeat());
        me = addUnit("Actor", "me", kLocalSeat, true);
        mate = addUnit("Actor", "mate", kLocalSeat, true);
        // Seat 2 plays against the local seat (neither has a team); seat 0 feels nothing.
        world().resizePlayers(3);
        foe = addUnit("Actor", "foe", 2);
        me->setSelected(true, 1);
        keyStateTable[kCtrl] = 0;
    }
    // The key table is global, so Ctrl is released here too; a key left down would turn a friend
    // into a forced target in a later test.
    ~GameWorldViewTest() override { keyStateTable[kCtrl] = 0; }

    // Hovers the front-most object of the pick list for one frame.
    void hover(const std::vector<halcyx::MapObjectCore*>& objects)
    {
        // The list stays in force after the frame, until the next pick, so frames run later see
        // the same objects.
        pick(objects);
        bed.frames(1);
    }
    std::string text(WGameWorld::ReadoutIndex index) const { return narrow(view->readout(index).text); }
    bool shown(WGameWorld::ReadoutIndex index) const { return view->readout(index).shown; }

    WGameWorld* view = nullptr;
    Unit* me = nullptr;
    Unit* mate = nullptr;
    Unit* foe = nullptr;
};

TEST_F(GameWorldViewTest, TheEntityUnderTheCursorIsTheFrontMostButOnlyUnitsShowBehindAFloor)
{
    // The number is the tile's kind. As the cases below expect, 1 and 4 hide items behind them and
    // 0 hides nothing.
    const uint16_t floorTile = addTile("floor", 1);
    const uint16_t roofTile = addTile("roof", 4);
    const uint16_t wallTile = addTile("wall", 0);
    auto floor = placedTile(floorTile);
    auto roof = placedTile(roofTile);
    auto wall = placedTile(wallTile);
    Unit* crate = addUnit("Container", "crate", 0);
    crate->actor = false;
    Unit* car = addUnit("Vehicle", "car", 0);
    car->actor = false;
    car->vehicle = true;
    Unit* smoke = addUnit("CombatFX", "smoke", 0);
    smoke->actor = false;

    struct Case {
        const char* name;
        std::vector<halcyx::MapObjectCore*> picked; // back to front
        Entity* expected;
    };
    // Read each list from its end. In the crate and floor row the floor comes first, and from then
    // on units and vehicles still count but items do not, so the result is an empty handle; with
    // foe in the crate's place the same floor changes nothing.
    const Case cases[] = {
        {"nothing", {}, nullptr},
        {"the front-most entity", {foe, crate}, crate},
        {"a unit behind a floor", {foe, floor.get()}, foe},
        {"a vehicle behind a roof", {car, roof.get()}, car},
        {"an item behind a floor", {crate, floor.get()}, nullptr},
        {"a wall hides nothing", {crate, wall.get()}, crate},
        {"combat effects are passed over", {foe, smoke}, foe},
        {"only tiles", {floor.get(), wall.get()}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pick(c.picked);
        const EntityHandle expected = c.expected ? c.expected->handle() : EntityHandle();
        EXPECT_EQ(view->entityUnderCursor(), expected);
    }
    // The tiles belong to locals of this test, which go before the fixture does, so the list must
    // not keep their addresses.
    pick({});
}

TEST_F(GameWorldViewTest, TheNameReadoutNamesTheHoveredEntityAndTurretsByTheirDoubleByteWord)
{
    hover({foe});
    EXPECT_TRUE(shown(WGameWorld::NameReadout));
    EXPECT_EQ(text(WGameWorld::NameReadout), "foe\n");
    EXPECT_EQ(view->readout(WGameWorld::NameReadout).colour, WGameWorld::kNameColour);
    EXPECT_FALSE(view->readout(WGameWorld::NameReadout).centred);
    EXPECT_TRUE(view->hoverActionable());

    // "Turret" shows its four double-byte units (GB2312 C5 DA CB FE), not a text of the table.
    Unit* turret = addUnit("Actor", "Turret", 0);
    hover({turret});
    EXPECT_TRUE(view->readout(WGameWorld::NameReadout).text == WideString(u"\u00C5\u00DA\u00CB\u00FE\n"))
        << text(WGameWorld::NameReadout);

    // A unit only sensed gets no name; scenery that cannot be used is not actionable.
    foe->drawingFlags |= halcyx::MapEntity::DrawingSensedOnly;
    Unit* rock = addUnit("Unusable", "rock", 0);
    rock->inert = true;
    rock->actor = false;
    hover({rock});
    EXPECT_FALSE(view->hoverActionable());

    // Nothing hovered: the name stays 100 ms, the attack readout goes at once, the floor counts.
    hover({foe});
    foe->drawingFlags = 0;
    hover({foe});
    ASSERT_TRUE(shown(WGameWorld::NameReadout));
    ASSERT_TRUE(shown(WGameWorld::AttackReadout));
    hover({});
    EXPECT_TRUE(shown(WGameWorld::NameReadout));
    EXPECT_FALSE(shown(WGameWorld::AttackReadout));
    EXPECT_TRUE(view->hoverFloor());
    bed.clock().advance(WGameWorld::kNameHideMs);
    bed.frames(1);
    EXPECT_FALSE(shown(WGameWorld::NameReadout));
}

TEST_F(GameWorldViewTest, InANetworkGameAnotherHumansUnitsCarryTheirPlayersName)
{
    world().players[2].name = WideString("Bo");
    struct Case {
        const char* name;
        bool multiplayer;
        bool human;
        Unit* hovered;
        const char* text;
    };
    // Three things must hold for the name in brackets: a network game, a human owner and a unit
    // that is not the local seat's. Every other row breaks one of them while the name Bo stays
    // set, so a missing name comes from the rule and not from missing data.
    const Case cases[] = {
        {"single player", false, true, foe, "foe\n"},
        {"another human's unit", true, true, foe, "foe(Bo)\n"},
        {"a computer's unit", true, false, foe, "foe\n"},
        {"an own unit", true, true, mate, "mate\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world().multiplayer = c.multiplayer ? 1 : 0;
        if (c.human)
            world().players[2].setHuman();
        else
            world().players[2].setNoControl();
        EXPECT_EQ(narrow(view->nameText(*c.hovered, me->handle())), c.text);
    }
    world().multiplayer = 0;
}

TEST_F(GameWorldViewTest, TheAttackReadoutShowsForFoesAndForFriendsOnlyWithCtrl)
{
    struct Case {
        const char* name;
        Unit* target;
        bool ctrl;
        bool bothSelected;
        bool shows;
        bool forced;
    };
    // mate is a friend by its seat: with Ctrl the attack is both shown and forced, without it
    // neither. me, as the one selected actor, is no target of its own.
    const Case cases[] = {
        {"a foe", foe, false, false, true, false},
        {"the selected actor itself", me, false, false, false, false},
        {"a friend", mate, false, false, false, false},
        {"a friend with Ctrl", mate, true, false, true, true},
        {"a foe with two selected", foe, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keyStateTable[kCtrl] = c.ctrl ? 1 : 0;
        mate->setSelected(c.bothSelected, 1);
        hover({c.target});
        EXPECT_EQ(shown(WGameWorld::AttackReadout), c.shows);
        EXPECT_EQ(view->hoverAttack(), c.shows);
        EXPECT_EQ(view->hoverForceAttack(), c.forced);
        EXPECT_TRUE(shown(WGameWorld::NameReadout));
        if (c.bothSelected) {
            EXPECT_EQ(text(WGameWorld::AttackReadout), "--%");
        }
        if (c.shows) {
            const auto& r = view->readout(WGameWorld::AttackReadout);
            // Centred on the mouse moved by (16, 4).
            EXPECT_TRUE(r.centred);
            EXPECT_EQ(r.at, (Point{view->mousePos().x + 16, view->mousePos().y + 4}));
        }
        if (c.forced) {
            // Console green, halved by the failed check of an unarmed test unit.
            const ColorVector green = style->consoleGreenColor();
            // The style colour runs from 0 to 1 and the readout's from 0 to 255, hence the factor;
            // the tolerance of 1 allows for rounding to a whole value.
            EXPECT_NEAR(view->readout(WGameWorld::AttackReadout).colour.g, green.g * 0.5f * 255.0f, 1.0f);
            EXPECT_EQ(view->chooseCursor(), Cursor::AttackFriendly);
        }
    }
}

TEST_F(GameWorldViewTest, NothingIsHoveredOnceTheMouseHasLeftTheView)
{
    const Point inside{100, 100};
    const Point beside{700, 550}; // outside the view: the HUD bar or a panel
    bed.input().move(inside);
    bed.play(0);
    hover({foe});
    ASSERT_TRUE(shown(WGameWorld::AttackReadout));
    // The point lies beyond the view's 640 by 480, while the pick list is left as it was. Hovering
    // has to depend on the mouse position as well as on the list, or an attack could be offered
    // from over a panel.
    bed.input().move(beside);
    bed.play(1);
    EXPECT_FALSE(view->hovered().isValid()) << "the pick list still names the foe";
    EXPECT_FALSE(view->hoverAttack());
    EXPECT_FALSE(shown(WGameWorld::AttackReadout));
    bed.input().move(inside);
    bed.play(1);
    EXPECT_TRUE(shown(WGameWorld::AttackReadout)) << "back over the view";
}

TEST_F(GameWorldViewTest, AFailedAttackWithAWeaponReadsXOrRInRed)
{
    Unit* gun = addUnit("Weapon", "gun", kLocalSeat);
    gun->actor = false;
    gun->weapon = true;
    me->activeItem = gun->handle();
    hover({foe});
    ASSERT_TRUE(shown(WGameWorld::AttackReadout));
    const std::string readout = text(WGameWorld::AttackReadout);
    // The test fixes that the attack fails and not why, so either letter is accepted.
    EXPECT_TRUE(readout == "X" || readout == "R") << readout;
    EXPECT_EQ(view->readout(WGameWorld::AttackReadout).colour, halcyx::Color32::rgb(255, 0, 0, 255));
    EXPECT_EQ(view->chooseCursor(), Cursor::Attack);
}

TEST_F(GameWorldViewTest, TheCursorFollowsTheTableOfRules)
{
    const uint16_t floorTile = addTile("floor", 1);
    auto floor = placedTile(floorTile);
    auto hiddenFloor = placedTile(floorTile, 0x0200);
    const uint16_t stairTile = addTile("stair", 3);
    auto stairAbove = placedTile(stairTile);
    // The second coordinate is height: this box spans 40 to 44, over the actor, and the next one
    // -20 to -16, under it, which decides between ClimbUp and ClimbDown.
    stairAbove->box = IntegerBox{{0, 40, 0}, {8, 44, 8}};
    auto stairBelow = placedTile(stairTile);
    stairBelow->box = IntegerBox{{0, -20, 0}, {8, -16, 8}};
    Unit* trader = addUnit("Actor", "trader", 0);
    trader->barters = true;
    Unit* talker = addUnit("Actor", "talker", 0);
    talker->speech = WideString("hello");
    Unit* mute = addUnit("Actor", "mute", 0);
    // The word None counts as having no speech, so this unit gets Use where talker gets Speech.
    mute->speech = WideString("None");
    Unit* car = addUnit("Vehicle", "car", 0);
    car->actor = false;
    car->vehicle = true;

    struct Case {
        const char* name;
        std::vector<halcyx::MapObjectCore*> picked;
        bool ctrl;
        bool aboard;
        bool targeting;
        Cursor expected;
    };
    // The order in the list matters for the stairs: with the stair in front the cursor climbs,
    // with the floor in front it moves. Ctrl over the floor means leaving the vehicle while
    // aboard, and skill targeting overrides the usual rule for both unit and floor.
    const Case cases[] = {
        {"own unit that may act", {mate}, false, false, false, Cursor::Select},
        {"a trader", {trader}, false, false, false, Cursor::Speech},
        {"a talker", {talker}, false, false, false, Cursor::Speech},
        {"a unit with nothing to say", {mute}, false, false, false, Cursor::Use},
        {"floor", {floor.get()}, false, false, false, Cursor::Move},
        {"floor hidden", {hiddenFloor.get()}, false, false, false, Cursor::MoveBad},
        {"a stair above the actor", {floor.get(), stairAbove.get()}, false, false, false, Cursor::ClimbUp},
        {"a stair below the actor", {stairBelow.get()}, false, false, false, Cursor::ClimbDown},
        {"a stair behind the floor", {stairAbove.get(), floor.get()}, false, false, false, Cursor::Move},
        {"nothing at all", {}, false, false, false, Cursor::MoveBad},
        {"Ctrl over a vehicle on foot", {car}, true, false, false, Cursor::VehicleIn},
        {"Ctrl over nothing aboard", {floor.get()}, true, true, false, Cursor::VehicleOut},
        {"aboard over a unit", {mute}, false, true, false, Cursor::Use},
        {"targeting a unit", {mute}, false, false, true, Cursor::Skill},
        {"targeting nothing", {floor.get()}, false, false, true, Cursor::CancelUse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keyStateTable[kCtrl] = c.ctrl ? 1 : 0;
        // The view and the actor live through the whole table, so every pass sets all three
        // states, also back to off.
        me->setVehicle(c.aboard ? car->handle() : EntityHandle());
        view->setSkillTargeting(c.targeting);
        hover(c.picked);
        EXPECT_EQ(view->chooseCursor(), c.expected);
    }
    keyStateTable[kCtrl] = 0;
    me->setVehicle(EntityHandle());
    view->setSkillTargeting(false);
    // Formation in effect: the setting differs from the held key.
    hover({floor.get()});
    view->setFormationSetting(true);
    // Setting and toggle are compared: on and off gives the formation, on and on cancels out to a
    // plain move.
    EXPECT_EQ(view->chooseCursor(), Cursor::MoveFormation);
    view->setFormationToggle(true);
    EXPECT_EQ(view->chooseCursor(), Cursor::Move);
    EXPECT_STREQ(WGameWorld::cursorName(Cursor::MoveFormation), "cursor_moveFormation");
    // A drag selection wins over everything.
    view->onMousePress(Point{0, 0}, 1, 0);
    // A drag along one axis is enough: 16 down and 0 across already counts. The release below ends
    // it again.
    view->onMouseMove(Point{0, 16}, 0);
    EXPECT_EQ(view->chooseCursor(), Cursor::Drag);
    view->onMouseRelease(Point{0, 16}, 1, 0);
    pick({});
}

TEST_F(GameWorldViewTest, ADoubleClickOnAnOwnUnitSelectsTheMembersWithinTenUnits)
{
    Unit* near = addUnit("Actor", "near", kLocalSeat, true);
    Unit* far = addUnit("Actor", "far", kLocalSeat, true);
    // mate is the centre of the search. Ten units squared are 100, so near passes with 85 and far
    // fails with 128. me ends up 30 away on both axes and loses its selection.
    mate->position = Vector3(20, 0, 20);
    near->position = Vector3(26, 0, 27); // 6 x 6 + 7 x 7 = 85: inside
    far->position = Vector3(28, 0, 28);  // 128: outside
    me->position = Vector3(50, 0, 50);
    // Fixed so that the stamp can be checked: from 9 here, me is expected to carry 10 once the
    // double click has deselected it.
    world().frameNumber = 9;
    hover({mate});
    view->onMouseDouble(Point{30, 30}, 1, 0);
    EXPECT_TRUE(mate->isSelected());
    EXPECT_TRUE(near->isSelected());
    EXPECT_FALSE(far->isSelected());
    EXPECT_FALSE(me->isSelected());
    EXPECT_EQ(me->selectionStamp, 10);
    EXPECT_EQ(localSeat().currentActor, mate->handle()); // the first selected in squad order
    // The double click starts a drag rectangle too; its release is no click.
    EXPECT_TRUE(view->isDragging());
    EXPECT_TRUE(view->suppressesNextRelease());
    view->onMouseRelease(Point{30, 30}, 1, 0);
    EXPECT_FALSE(view->suppressesNextRelease());
    EXPECT_FALSE(view->isDragging());

    // A foe or the right button selects nothing.
    hover({foe});
    view->onMouseDouble(Point{30, 30}, 1, 0);
    view->onMouseRelease(Point{30, 30}, 1, 0);
    hover({mate});
    view->onMouseDouble(Point{30, 30}, 2, 0);
    EXPECT_TRUE(near->isSelected());
    EXPECT_FALSE(me->isSelected());
}

// Stacks that count the layouts they get.
class CountingStacks : public WGameWorld::TextStacks {
public:
    size_t stackCount() const override { return lines.size(); }
    bool isStackEmpty(size_t index) const override { return lines[index] == 0; }
    void layoutStack(size_t index) override { laidOut.push_back(index); }
    // Lines per stack; 0 makes it empty. The index is used unchecked.
    std::vector<int> lines;
    std::vector<size_t> laidOut;
};

TEST_F(GameWorldViewTest, EveryFrameLaysOutTheStacksThatHoldLines)
{
    CountingStacks stacks;
    stacks.lines = {0, 2, 0, 1};
    view->setTextStacks(&stacks);
    bed.frames(1);
    EXPECT_EQ(stacks.laidOut, (std::vector<size_t>{1, 3}));
    // The view keeps a pointer to a local object, so it is taken back before stacks goes out of
    // scope; a later frame would otherwise use a dead one.
    view->setTextStacks(nullptr);
}

} // namespace
} // namespace ingameviewtest
