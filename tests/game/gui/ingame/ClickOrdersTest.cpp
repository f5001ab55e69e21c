// Clicks on the world view: which commands a released button queues for the
// hover state of the last update, the run decision under the run setting,
// selecting own units through the squad selection, and the walk cost the
// resting mouse shows in turn-based play.
#include <memory>
#include <vector>

#include "common/Options.h"
#include "game/core/Attributes.h"
#include "game/core/Perks.h"
#include "game/core/Skills.h"
#include "game/core/WeaponMode.h"
#include "game/gui/ingame/SquadSelection.h"
#include "game/gui/ingame/WGameWorld.h"
#include "game/net/Client.h"
#include "game/net/GameCommand.h"
#include "halcyx/event/KeyCodes.h"
#include "halcyx/window/ExitCode.h"
#include "tests/game/gui/ingame/InGameViewKit.h"

namespace ingameviewtest {
namespace {

using namespace kyv;

// The index of the Ctrl entry in keyStateTable. The fixture clears that entry before and after
// each test, so that no held key changes what a click means.
constexpr uint8_t kCtrlKey = 18;
constexpr uint8_t kLeft = 1;
constexpr uint8_t kRight = 2;

// A unit or item whose answers about orders the test sets.
class Thing : public Unit {
public:
    // The overrides below return plain fields, so a test changes what a click finds by assigning
    // to the object, without building real items or traps.
    Thing(const char* className, const char* name, int32_t player) : Unit(className, name, player) {}
    bool isTrap() override { return trap; }
    bool isArmed() override { return armed; }
    bool isCollectable() override { return collectable; }
    bool isUsable() override { return usable; }
    bool isDead() override { return dead; }
    bool canFire() override { return loaded; }
    bool isStanding() override { return standing; }
    bool isSneaking() override { return sneaking; }
    const Attributes* getAttributes() override { return &attributes; }
    const WeaponMode* getWeaponMode() override { return &mode; }

    // The defaults make a new object neutral: it is no trap, cannot be picked up or used, and is
    // alive. A click on it takes a special branch only after the test sets the matching field.
    // Standing starts as true because the run decision asks for it.
    bool trap = false;
    bool armed = false;
    bool collectable = false;
    bool usable = false;
    bool dead = false;
    bool loaded = false;
    bool standing = true;
    bool sneaking = false;
    Attributes attributes;
    WeaponMode mode;
};

// The members are public: the case tables' set-up functions reach them.
class ClickOrdersTest : public InGameViewFixture {
public:
    ClickOrdersTest()
    {
        loadTables("", "");
        client = std::make_unique<Client>(&bed.manager());
        client->setAllLoaded(true);
        view = new WGameWorld(screen, client.get(), Rect{0, 0, 640, 480});
        view->setLocalPlayer(&localSeat());
        me = add("Actor", "me", kLocalSeat, true);
        mate = add("Actor", "mate", kLocalSeat, true);
        // Makes the seats 0 to 2, so that the foe's owner 2 exists before the foe is added.
        world().resizePlayers(3);
        foe = add("Actor", "foe", 2);
        me->setSelected(true, 1);
        floorTile = addTile("floor", 1);
        floor = placedTile(floorTile);
        // In map units. Its centre is what a shot at the ground aims for, so changing these
        // numbers changes the point expected in the ground shot test.
        floor->box = IntegerBox{{8, 0, 12}, {16, 1, 20}};
        keyStateTable[kCtrlKey] = 0;
        options.runMode = 0;
    }
    // The view goes first because it was given the client as a plain pointer. The run setting is
    // put back so that the value a test ended with does not reach the next one.
    ~ClickOrdersTest() override
    {
        keyStateTable[kCtrlKey] = 0;
        options.runMode = 0;
        delete view;
        client.reset();
    }

    Thing* add(const char* className, const char* name, int32_t player, bool member = false)
    {
        // The world's entity list owns the object and the returned pointer only borrows it. The
        // cast is sound because the object handed over was made as a Thing.
        auto* thing = static_cast<Thing*>(world().entities().addEntity(std::make_unique<Thing>(className, name, player)));
        // Only members are entered in their seat's list. The foe and the objects of player 0 are
        // added without it.
        if (member)
            world().players[static_cast<size_t>(player)].members.push_back(thing->handle());
        return thing;
    }
    // An item of the local seat held ready by the unit.
    Thing* arm(Thing* holder, const char* name, bool loaded, const char* rangeClass = "Short")
    {
        Thing* weapon = add("Weapon", name, kLocalSeat);
        // The object is marked as a weapon and not as an actor, so that it counts as an item in
        // the holder's hand.
        weapon->actor = false;
        weapon->weapon = true;
        weapon->loaded = loaded;
        weapon->mode.rangeClass = WideString(rangeClass);
        holder->activeItem = weapon->handle();
        return weapon;
    }
    // Hovers the objects for one frame, then releases the button there.
    void click(const std::vector<halcyx::MapObjectCore*>& picked, uint8_t button, KeyModifiers modifiers = 0)
    {
        // The order matters: the frame takes the picked objects over as the hover state, and the
        // release acts on that state. Without the frame the click would still go to whatever was
        // hovered before. The target comes from the picked list, not from the point of the
        // release.
        pick(picked);
        bed.frames(1);
        view->onMouseRelease(Point{320, 240}, button, modifiers);
    }
    // The commands queued since the last call.
    std::vector<GameCommand> take()
    {
        // The client's list keeps growing, so only the part past the last count is copied. If 3
        // commands were seen and 5 are there now, the entries 3 and 4 are returned. This relies on
        // the list not being shortened between two calls.
        const std::vector<GameCommand>& all = client->outgoingCommands();
        std::vector<GameCommand> sent(all.begin() + static_cast<std::ptrdiff_t>(seen), all.end());
        seen = all.size();
        return sent;
    }

    std::unique_ptr<Client> client;
    WGameWorld* view = nullptr;
    Thing* me = nullptr;
    Thing* mate = nullptr;
    Thing* foe = nullptr;
    uint16_t floorTile = 0;
    std::unique_ptr<halcyx::MapObjectCore> floor;
    size_t seen = 0;
};

TEST_F(ClickOrdersTest, EachBranchOfTheDispatcherQueuesItsCommands)
{
    Thing* car = add("Vehicle", "car", 0);
    car->actor = false;
    car->vehicle = true;
    Thing* mine = add("Trap", "mine", 0);
    mine->actor = false;
    // Both flags are needed for the trap branch, which asks for an armed trap.
    mine->trap = mine->armed = true;
    Thing* pistol = add("Weapon", "loose pistol", 0);
    pistol->actor = false;
    pistol->collectable = true;
    Thing* talker = add("Actor", "talker", 0);
    talker->speech = WideString("hello");
    Thing* crate = add("Container", "crate", 0);
    crate->actor = false;
    crate->usable = true;
    // The first unit is the worse one on purpose: with both selected, 40 against 10 sends the
    // second unit to the trap, so the choice cannot come from the order of selection.
    me->attributes.skills.setByName(WideString("traps"), 10);
    mate->attributes.skills.setByName(WideString("traps"), 40);

    struct Row {
        const char* name;
        // A plain function pointer, so the set-up lambdas cannot capture anything and get the
        // fixture as their argument.
        void (*setUp)(ClickOrdersTest&);
        std::vector<halcyx::MapObjectCore*> picked;
        uint8_t button;
        KeyModifiers modifiers;
        std::vector<int32_t> codes;   // in queued order
        std::vector<Thing*> actors;   // the acting unit of each
        // Left null where a row does not check the handle, as for orders to a spot on the ground.
        Thing* target = nullptr;      // handle A of the first command, when checked
    };
    // Every call adds a new weapon to the world. Those of earlier rows stay there, but the reset
    // at the start of a row takes them out of the unit's hand.
    auto armed = [](ClickOrdersTest& t) { t.arm(t.me, "rifle", true); };
    auto empty = [](ClickOrdersTest& t) { t.arm(t.me, "rifle", false); };
    auto knife = [](ClickOrdersTest& t) { t.arm(t.me, "knife", true, "Melee"); };
    auto both = [](ClickOrdersTest& t) { t.mate->setSelected(true, 1); };
    auto aboard = [](ClickOrdersTest& t) { t.me->setVehicle(t.foe->handle()); }; // any valid handle: it rides
    auto nothing = [](ClickOrdersTest&) {};
    auto nobody = [](ClickOrdersTest& t) { t.me->setSelected(false, 1); };
    // The rows also show which state wins. The same right click on a foe attacks with a loaded
    // weapon and reloads an empty one, and a shot at the ground needs a weapon that is not of the
    // melee class. With two units selected, boarding queues one command for each, while the trap
    // gets a single worker.
    const Row rows[] = {
        {"right on a foe attacks", armed, {foe}, kRight, 0, {GameCommand::Attack}, {me}, foe},
        {"right on a foe with an empty weapon reloads", empty, {foe}, kRight, 0, {GameCommand::ItemAction}, {me}},
        {"right on the ground fires at the spot", armed, {floor.get()}, kRight, 0, {GameCommand::AttackPoint}, {me}},
        {"right on the ground with a knife does nothing", knife, {floor.get()}, kRight, 0, {}, {}},
        {"left on a foe attacks", armed, {foe}, kLeft, 0, {GameCommand::Attack}, {me}, foe},
        {"Ctrl on a vehicle boards it", both, {car}, kLeft, halcyx::kModCtrl, {GameCommand::Use, GameCommand::Use},
         {me, mate}, car},
        {"Ctrl on the ground aboard leaves the vehicle", aboard, {floor.get()}, kLeft, halcyx::kModCtrl,
         {GameCommand::Disembark}, {me}},
        {"an armed trap goes to the best trap worker", both, {mine}, kLeft, 0, {GameCommand::Skill}, {mate}, mine},
        {"an item is picked up", nothing, {pistol}, kLeft, 0, {GameCommand::PickUp}, {me}},
        {"a talker is talked to", nothing, {talker}, kLeft, 0, {GameCommand::Interact}, {me}, talker},
        {"a usable thing is used", nothing, {crate}, kLeft, 0, {GameCommand::Use}, {me}, crate},
        {"the ground is walked to", nothing, {floor.get()}, kLeft, 0, {GameCommand::Move}, {me}},
        {"an own unit is selected, not ordered", nothing, {mate}, kLeft, 0, {}, {}},
        {"nothing under the cursor", nothing, {}, kLeft, 0, {}, {}},
        {"with nobody selected nothing is picked up", nobody, {pistol}, kLeft, 0, {}, {}},
        {"with nobody selected nothing is used", nobody, {crate}, kLeft, 0, {}, {}},
        {"the middle button", armed, {foe}, 3, 0, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share their units, and some change them: one moves the selection to the other
        // unit, others leave a weapon, a vehicle or nobody selected. Each row therefore starts
        // again from the first unit alone, on foot and with empty hands.
        me->activeItem = EntityHandle();
        me->setVehicle(EntityHandle());
        me->setSelected(true, 1);
        mate->setSelected(false, 1);
        row.setUp(*this);
        click(row.picked, row.button, row.modifiers);
        const std::vector<GameCommand> sent = take();
        // Has to stop the test on a mismatch, because the loop below uses the same index for the
        // sent commands and for the row's lists.
        ASSERT_EQ(sent.size(), row.codes.size());
        for (size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(sent[i].code, row.codes[i]);
            EXPECT_EQ(sent[i].actorIndex, row.actors[i]->handle().index());
        }
        if (row.target != nullptr && !sent.empty()) {
            EXPECT_EQ(sent[0].handleA, row.target->handle());
        }
    }
}

TEST_F(ClickOrdersTest, TheGroundShotAimsAtTheCentreOfTheFrontObjectsBox)
{
    arm(me, "pistol", true);
    click({floor.get()}, kRight);
    const std::vector<GameCommand> sent = take();
    ASSERT_EQ(sent.size(), 1u);
    // The sums are halved in whole numbers, which gives 12, 0 and 16, and four map units make one
    // world unit, hence 3, 0 and 4. The height is 0 and not 0.125 because 1 / 2 is cut off.
    EXPECT_EQ(sent[0].point, Vector3(3.0f, 0.0f, 4.0f)); // (8+16)/2, (0+1)/2, (12+20)/2 map units
}

TEST_F(ClickOrdersTest, SkillTargetingAppliesTheSkillOnceAndStealingFromAnOwnUnitIsAUse)
{
    view->selectSkill(2); // "steal"
    ASSERT_TRUE(view->skillTargeting());
    // Without the targeting this click would select the unit. Here it stays a target, and the
    // order goes to the unit that was selected before.
    click({mate}, kLeft);
    std::vector<GameCommand> sent = take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, GameCommand::Use);
    EXPECT_EQ(sent[0].actorIndex, me->handle().index());
    EXPECT_EQ(sent[0].handleA, mate->handle());
    EXPECT_FALSE(view->skillTargeting());

    // On a stranger it is the skill; a right click or a click on nothing only ends the targeting.
    view->selectSkill(2);
    click({foe}, kLeft);
    sent = take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, GameCommand::Skill);
    EXPECT_EQ(sent[0].parameterValue(), Skills::indexOf(WideString("steal")));
    view->selectSkill(4);
    click({foe}, kRight);
    EXPECT_FALSE(view->skillTargeting());
    view->selectSkill(4);
    click({floor.get()}, kLeft);
    EXPECT_FALSE(view->skillTargeting());
    // Covers both cancelled clicks at once. In particular the left click on the ground ends the
    // targeting without also turning into a walk.
    EXPECT_TRUE(take().empty());
}

TEST_F(ClickOrdersTest, TheRunSettingAndShiftDecideTheRunBit)
{
    struct Case {
        int32_t runMode;
        bool shift;
        bool runs;
    };
    // Setting 0 walks and Shift makes it run. Setting 2 runs and Shift makes it walk. Setting 1 is
    // the smart one, which runs here even without Shift because the unit stands and does not
    // sneak.
    const Case cases[] = {
        {0, false, false}, {0, true, true}, {1, false, true}, {1, true, true}, {2, false, true}, {2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "run setting " << c.runMode << (c.shift ? " with Shift" : ""));
        options.runMode = c.runMode;
        click({floor.get()}, kLeft, c.shift ? halcyx::kModShift : 0);
        const std::vector<GameCommand> sent = take();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].code, GameCommand::Move);
        // Bit 0 of the command's flags carries the run decision.
        EXPECT_EQ(sent[0].flag(0), c.runs);
    }

    // The smart setting runs a standing unit unless it sneaks without the silent running perk.
    Thing* unit = add("Actor", "walker", kLocalSeat);
    struct Smart {
        const char* name;
        bool standing;
        bool sneaking;
        bool silent;
        bool runs;
    };
    const Smart smart[] = {
        {"standing", true, false, false, true},
        {"sneaking", true, true, false, false},
        {"sneaking silently", true, true, true, true},
        {"crouching", false, false, false, false},
    };
    for (const Smart& s : smart) {
        SCOPED_TRACE(s.name);
        unit->standing = s.standing;
        unit->sneaking = s.sneaking;
        // The perk counts as held from rank 1. It is written in every row, as the rows share one
        // unit and the rank would otherwise carry over.
        unit->attributes.perks.ranks[Perks::indexOf(WideString("silentRunning"))] = s.silent ? 1 : 0;
        EXPECT_EQ(WGameWorld::runDecision(*unit, 0, 1), s.runs);
        // Setting 0 without Shift walks in every one of these stances, so the posture matters to
        // the smart setting and not to this one.
        EXPECT_FALSE(WGameWorld::runDecision(*unit, 0, 0));
    }
}

TEST_F(ClickOrdersTest, AnOwnUnitIsSelectedOnlyInItsTurnAndASecondClickGlidesToIt)
{
    // Puts the unit at a known place, which the glide target is compared with below.
    mate->position = Vector3(70.0f, 0.0f, 70.0f);
    click({mate}, kLeft);
    EXPECT_TRUE(mate->isSelected());
    EXPECT_FALSE(me->isSelected());
    EXPECT_EQ(localSeat().currentActor, mate->handle());
    EXPECT_FALSE(view->isGliding());
    // The unit is already the selected one by now, and that is what turns the same click into a
    // glide.
    click({mate}, kLeft);
    EXPECT_TRUE(view->isGliding());
    EXPECT_EQ(view->glideTarget(), mate->position);

    // Shift adds to the selection.
    click({me}, kLeft, halcyx::kModShift);
    EXPECT_TRUE(me->isSelected());
    EXPECT_TRUE(mate->isSelected());

    // In turn-based play an own unit whose turn it is not is left alone.
    world().mode = 2;
    // In real time a click without Shift would leave only this unit selected. That the other one
    // stays selected too shows the click was ignored.
    click({me}, kLeft);
    EXPECT_TRUE(me->isSelected());
    EXPECT_TRUE(mate->isSelected());
    EXPECT_TRUE(take().empty());
    world().mode = 0;
}

TEST_F(ClickOrdersTest, NoUnitIsSelectedWhileTheSelectionIsRefused)
{
    SquadSelection selection;
    bool bartering = true;
    // The function is asked at the time of a click and reads the flag by reference, so changing
    // the flag later takes effect without setting the refusal again.
    selection.setRefusal([&bartering] { return bartering; });
    view->setSelection(&selection);
    click({mate}, kLeft);
    EXPECT_FALSE(mate->isSelected());
    EXPECT_TRUE(me->isSelected());
    bartering = false;
    click({mate}, kLeft);
    EXPECT_TRUE(mate->isSelected());
    // The selection is local to this test and is gone before the fixture deletes the view, so the
    // view has to let go of it here.
    view->setSelection(nullptr);
}

TEST_F(ClickOrdersTest, AClickOnAVehicleSelectsItsOwnDriver)
{
    // The car is a member of the local seat itself, so it could be taken for an own unit. The
    // selection still goes to its driver.
    Thing* car = add("Vehicle", "car", kLocalSeat, true);
    car->actor = false;
    car->vehicle = true;
    car->driver = mate->handle();
    click({car}, kLeft);
    EXPECT_TRUE(mate->isSelected());
    EXPECT_FALSE(me->isSelected());
    EXPECT_FALSE(car->isSelected());
    EXPECT_TRUE(take().empty());
}

TEST_F(ClickOrdersTest, InTurnsTheRestingMouseShowsTheWalkCost)
{
    int32_t cost = 4;
    // Stands in for the path search. The cost is captured by reference, so the later steps change
    // the answer by assigning to it.
    view->setPathCost([&cost](Entity&, const Vector3&) { return cost; });
    pick({floor.get()});
    const auto rest = [this] {
        view->onMouseMove(Point{100, 100}, 0);
        bed.clock().advance(WGameWorld::kHoverMs);
        bed.frames(3); // the timer's event is delivered in a later frame
    };

    // Real time: no timer.
    rest();
    EXPECT_FALSE(view->hoverTimer().isRunning());
    EXPECT_FALSE(view->readout(WGameWorld::CostReadout).shown);

    world().mode = 1;
    rest();
    // A reference to the view's own readout, so the checks further down see its current state
    // without fetching it again.
    const WGameWorld::Readout& readout = view->readout(WGameWorld::CostReadout);
    ASSERT_TRUE(readout.shown);
    EXPECT_EQ(narrow(readout.text), "4");
    EXPECT_EQ(readout.colour, halcyx::Color32::rgb(255, 255, 255, 255));
    // The text sits 3 pixels right of the mouse and 16 below it, clear of the pointer's tip.
    EXPECT_EQ(readout.at, (Point{view->mousePos().x + 3, view->mousePos().y + 16}));

    // Out of reach: a red "X".
    cost = -1;
    rest();
    EXPECT_EQ(narrow(readout.text), "X");
    EXPECT_EQ(readout.colour, halcyx::Color32::rgb(255, 0, 0, 255));
    // Standing there already: the readout is left as it was.
    cost = 0;
    view->onMouseMove(Point{100, 100}, 0);
    // The move itself has already hidden the red X, before the timer runs out. The rest that
    // follows finds a cost of 0 and leaves it hidden.
    EXPECT_FALSE(readout.shown);
    bed.clock().advance(WGameWorld::kHoverMs);
    bed.frames(3);
    EXPECT_FALSE(readout.shown);

    // A mouse move hides it at once.
    view->onMouseMove(Point{101, 100}, 0);
    EXPECT_FALSE(readout.shown);
    world().mode = 0;
}

TEST_F(ClickOrdersTest, TheWalkCostGoesWithTheMouseAndNeverShowsUnderABox)
{
    // Always out of reach, so any readout that does appear is the X, and the test can look at
    // shown alone.
    view->setPathCost([](Entity&, const Vector3&) { return -1; });
    pick({floor.get()});
    world().mode = 1;
    const WGameWorld::Readout& readout = view->readout(WGameWorld::CostReadout);
    const Point inside{100, 100};
    const Point beside{700, 550}; // outside the view: the HUD bar or a panel
    client->hide();               // the mouse reaches the view, not the client's window over it
    const auto rest = [this] {
        bed.clock().advance(WGameWorld::kHoverMs);
        bed.frames(3);
    };

    // The moves go through the played input and not straight to the view's handler, since leaving
    // the view is noticed on that way.
    bed.input().move(inside);
    bed.play(0);
    rest();
    ASSERT_TRUE(readout.shown) << "the red X where no walk leads";
    bed.input().move(beside);
    bed.play(1);
    EXPECT_FALSE(readout.shown) << "the mouse left the view";

    // Both moves are played before the clock goes on, so the wait begun inside must not end in a
    // readout once the mouse is outside.
    bed.input().move(inside).move(beside);
    bed.play(0);
    rest();
    EXPECT_FALSE(readout.shown) << "left before the rest was over";

    // A box opened over the view while the mouse rests on it.
    bed.input().move(inside);
    bed.play(0);
    auto* box = new halcyx::WWindow(&bed.manager(), Rect{200, 200, 400, 300});
    // The script is queued before the box runs, because runModal() does not return until the box
    // is closed. Inside it the clock passes the hover time, three frames let the timer's event
    // arrive, and then the box closes itself. The mouse at 100, 100 lies beside the box, so the
    // readout stays away because a box is open and not because it is covered.
    bed.input().then([this] { bed.clock().advance(WGameWorld::kHoverMs); }).idle(3).then([box] {
        box->close(halcyx::kExitCancel);
    });
    box->runModal();
    EXPECT_FALSE(readout.shown) << "nothing under the box";
    world().mode = 0;
}

} // namespace
} // namespace ingameviewtest
