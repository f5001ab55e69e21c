// The stock trigger conditions against a small world: one table of cases
// (condition, world state, expected answer) over every condition class, the
// event conditions fired through the trigger manager, the draws of a number
// range, and each condition's field block written and read back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/core/WeaponMode.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/world/World.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/memory/RefCount.h"
#include "game/script/Conditions.h"
#include "game/script/QuantityDescription.h"
#include "game/script/Trigger.h"
#include "game/script/TriggerAction.h"
#include "tests/game/world/SquadFixture.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

// A unit that also answers its script state, one quantity and a weapon mode.
class ConditionUnit : public SquadUnit {
public:
    bool isActive() override { return active; }
    // Only the subject "hitPoints" has a value; another subject, the empty one included, gives 0.
    // The zone is ignored, so a location never changes the count.
    int32_t queryQuantity(const QuantityDescription& quantity, const WorldZone&) override
    {
        return quantity.subject == WideString("hitPoints") ? hitPoints : 0;
    }
    // Points into the unit itself, so a test can edit the mode in place and the pointer holds for
    // as long as the unit does.
    const WeaponMode* getWeaponMode() override { return &mode; }

    bool active = false;
    int32_t hitPoints = 0;
    WeaponMode mode;
};

// A world whose in-game window, exit grids and sight the test sets.
class ConditionWorld : public World {
public:
    using World::isVisibleToPlayer;
    bool hasGameWindow() override { return window; }
    // Without a window the answer is -1 whatever panel holds, so a test has to set both fields to
    // open a panel.
    int32_t panelMode() override { return window ? panel : -1; }
    EntityHandle panelOtherParty() override { return otherParty; }
    bool isOnExitGrid(EntityHandle unit) override { return onGrid.count(unit.value()) != 0; }
    // Declaring this override would hide the base class's other overloads of the name; the using
    // declaration at the top of the class keeps them callable.
    bool isVisibleToPlayer(int32_t, const std::vector<EntityHandle>&, EntityHandle unit) override
    {
        // Viewer and viewing units are ignored: a unit in the set is seen by every player.
        return seen.count(unit.value()) != 0;
    }

    bool window = false;
    int32_t panel = 0;
    EntityHandle otherParty;
    std::set<uint32_t> onGrid;
    std::set<uint32_t> seen;
};

// Counts the starts of the trigger it sits in.
class StartCounter : public TriggerAction {
public:
    // Keeps a pointer to the caller's counter, which therefore has to outlive the trigger that
    // owns this action.
    explicit StartCounter(int32_t& starts_) : starts(&starts_) {}
    WideString getName() const override { return WideString("Test Start Counter"); }
    std::unique_ptr<TriggerProperty> newInstance() const override { return nullptr; }
    void start() override { ++*starts; }
    bool poll() override { return true; }

    int32_t* starts;
};

// Player 1 is human (team "Red") with the hero, player 2 a computer (team "Blue") with a guard.
class ConditionTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // Silences error reports while a test runs; TearDown takes the sink out again.
        halcyx::setReportSink(quietReport);
        // The queue is static and outlives a world, so messages from an earlier test could
        // otherwise reach this one.
        World::clearMessageQueue();
        registerEntityClasses();
        auto made = std::make_unique<ConditionWorld>();
        // The plain pointer is taken before ownership moves to World::current. It gives access to
        // the fields of ConditionWorld and is valid until TearDown resets the world.
        world = made.get();
        World::current = std::move(made);
        world->reset();
        // Leaves player 0 alone in the list, so the two players added next get the indices 1 and
        // 2.
        world->resizePlayers(1);
        addPlayer(1, Player::ControlHuman);
        addPlayer(2, Player::ControlComputer);
        world->teams[1].name = WideString("Red");
        world->teams[2].name = WideString("Blue");
        // The expected values of the case table rest on these figures: one member for each player,
        // with 30 and 10 hit points.
        hero = addMember(1, "hero", 30);
        guard = addMember(2, "guard", 10);
    }
    void TearDown() override
    {
        // Destroys the world and its entities with it. The pointers world, hero and guard are
        // stale from here until SetUp assigns them again.
        World::current.reset();
        World::clearMessageQueue();
        halcyx::setReportSink(nullptr);
    }

    void addPlayer(uint16_t team, int32_t control)
    {
        Player player;
        // The size before the push is the position the player is about to take, so index and
        // position agree.
        player.playerIndex = static_cast<int32_t>(world->players.size());
        player.info.team = team;
        player.setControlType(control);
        world->players.push_back(player);
    }
    // The unit belongs to no player. Tags need not be unique: one case adds a second "guard" to
    // get two units under one tag.
    ConditionUnit* addUnit(const char* tag, int32_t hitPoints)
    {
        auto* unit = static_cast<ConditionUnit*>(world->entities().addEntity(std::make_unique<ConditionUnit>()));
        unit->setTagName(WideString(tag));
        unit->hitPoints = hitPoints;
        return unit;
    }
    // Enters the unit in the player's list too, which is what the team, player, exit grid and
    // sight conditions go by.
    ConditionUnit* addMember(int32_t player, const char* tag, int32_t hitPoints)
    {
        ConditionUnit* unit = addUnit(tag, hitPoints);
        world->players[static_cast<size_t>(player)].addMember(unit->handle());
        return unit;
    }

    // True when a trigger holding the condition starts its action as the event fires.
    bool firesOn(std::unique_ptr<TriggerProperty> condition, const std::function<void(TriggerManager&)>& event)
    {
        int32_t starts = 0;
        auto trigger = std::make_unique<Trigger>();
        trigger->addProperty(std::move(condition));
        trigger->addProperty(std::make_unique<StartCounter>(starts));
        // Has to follow both addProperty calls, since the mask is worked out from the properties
        // the trigger holds by then.
        trigger->computeEventMask();
        world->triggers.add(std::move(trigger));
        event(world->triggers);
        // Destroys the trigger before starts goes out of scope, as the action inside points at it,
        // and leaves no trigger behind for the next call.
        world->triggers.clear();
        return starts > 0;
    }

    static void quietReport(const char*) {}

    ConditionWorld* world = nullptr;
    ConditionUnit* hero = nullptr;
    ConditionUnit* guard = nullptr;
};

// Mode 2 asks for equality, and equal bounds leave a single number to draw. Of the other modes in
// the table, 0 means less than and 1 means more than.
QualifiedNumber exactly(int16_t n)
{
    return QualifiedNumber(2, n, n);
}

WideStringPair quantityOf(const char* type, const char* subject)
{
    WideStringPair pair;
    pair.first = WideString(type);
    pair.second = WideString(subject);
    return pair;
}

// Builds a condition with its defaults and lets fill change some of them, so a field a case does
// not mention keeps its declared value. The class must be named in the call, because it cannot be
// deduced from a lambda.
template <class C> std::unique_ptr<C> make(const std::function<void(C&)>& fill)
{
    auto made = std::make_unique<C>();
    fill(*made);
    return made;
}

// One row: what it shows, the world state it needs, the condition, the answer.
struct Case {
    const char* what;
    // Runs on a fresh world before the condition is built, and gets the fixture so that it can add
    // units or reach hero and guard.
    std::function<void(ConditionTest&, ConditionWorld&)> arrange;
    // A factory and not a finished condition: the table is filled from an initializer list, which
    // copies its rows, and a unique_ptr cannot be copied. It also lets two tests build their own
    // conditions from the same table.
    std::function<std::unique_ptr<TriggerProperty>(ConditionTest&)> condition;
    bool expected;
};

// For the cases that need no more than the world SetUp makes.
void nothing(ConditionTest&, ConditionWorld&)
{
}

// One list serves two tests: one evaluates each condition against its arranged world, the other
// writes and reads it back. The event conditions are absent, since they hold only while their
// event fires and evaluating them here would show nothing.
std::vector<Case> polledCases()
{
    using T = ConditionTest;
    using W = ConditionWorld;
    return {
        {"always", nothing, [](T&) { return std::make_unique<ConditionAlways>(); }, true},
        {"never", nothing, [](T&) { return std::make_unique<ConditionNever>(); }, false},
        {"variable without case", [](T&, W& w) { w.variables.set(WideString("Door"), WideString("Open")); },
         [](T&) {
             // Name and value both differ in case from what was stored, so the match has to ignore
             // case in each of them.
             return make<ConditionVariable>([](ConditionVariable& c) {
                 c.variable = WideString("dOOR");
                 c.value = WideString("oPEN");
             });
         },
         true},
        {"variable of another value", [](T&, W& w) { w.variables.set(WideString("Door"), WideString("Open")); },
         [](T&) {
             return make<ConditionVariable>([](ConditionVariable& c) {
                 c.variable = WideString("Door");
                 c.value = WideString("Shut");
             });
         },
         false},
        {"variable without a name", nothing,
         [](T&) { return make<ConditionVariable>([](ConditionVariable& c) { (void)c; }); }, false},
        {"missing variable is empty", nothing,
         [](T&) { return make<ConditionVariable>([](ConditionVariable& c) { c.variable = WideString("None"); }); },
         true},
        {"campaign variables are not kept yet",
         [](T&, W& w) { w.variables.set(WideString("Door"), WideString("Open")); },
         [](T&) {
             return make<ConditionVariable>([](ConditionVariable& c) {
                 // The world does hold Door = Open, so without this flag the condition would be
                 // true; the flag alone turns the answer.
                 c.campaign = true;
                 c.variable = WideString("Door");
                 c.value = WideString("Open");
             });
         },
         false},
        {"2999 ms is 2 s",
         [](T&, W& w) {
             // Stopping a timer that does not exist yet creates its entry. Without this step
             // indexOf on the next line would have nothing to find.
             w.timers.stopTimer(WideString("clock"));
             w.timers.values[static_cast<size_t>(w.timers.indexOf(WideString("clock")))] = 2999;
         },
         [](T&) {
             return make<ConditionTimer>([](ConditionTimer& c) {
                 c.timer = WideString("CLOCK");
                 // Milliseconds are cut down to whole seconds, 2999 / 1000 = 2. The name is
                 // written in capitals to show that timer names ignore case as well.
                 c.is = exactly(2);
             });
         },
         true},
        {"2999 ms is not 3 s",
         [](T&, W& w) {
             w.timers.stopTimer(WideString("clock"));
             w.timers.values[static_cast<size_t>(w.timers.indexOf(WideString("clock")))] = 2999;
         },
         [](T&) {
             return make<ConditionTimer>([](ConditionTimer& c) {
                 c.timer = WideString("clock");
                 // Rounding to the nearest second would give 3 and make this case true.
                 c.is = exactly(3);
             });
         },
         false},
        {"team alive", nothing,
         [](T&) {
             return make<ConditionQuantityCheckTeam>([](ConditionQuantityCheckTeam& c) {
                 c.team = WideString("Red");
                 c.type = quantityOf("Alive", "");
                 // Red is the team of player 1, whose one living member is hero.
                 c.has = exactly(1);
             });
         },
         true},
        {"no team of the name", nothing,
         [](T&) {
             return make<ConditionQuantityCheckTeam>([](ConditionQuantityCheckTeam& c) {
                 c.team = WideString("Green");
                 c.type = quantityOf("Alive", "");
                 // A count of 0 would pass "less than 5", so the false answer shows that a missing
                 // team fails before anything is compared.
                 c.has = QualifiedNumber(0, 5, 5);
             });
         },
         false},
        {"hit-point totals 30 and 10 compare 20", nothing,
         [](T&) {
             return make<ConditionQuantityCheckPlayer>([](ConditionQuantityCheckPlayer& c) {
                 // This selection takes in both players. Their totals are averaged and not added
                 // up: (30 + 10) / 2 = 20.
                 c.player = PlayerSelection(PlayerSelection::Neutral, 0);
                 c.type = quantityOf("Attribute", "hitPoints");
                 c.has = exactly(20);
             });
         },
         true},
        {"one player's hit points", nothing,
         [](T&) {
             return make<ConditionQuantityCheckPlayer>([](ConditionQuantityCheckPlayer& c) {
                 // Narrowed to player 2, the same question sees only the guard's 10.
                 c.player = PlayerSelection(PlayerSelection::One, 2);
                 c.type = quantityOf("Attribute", "hitPoints");
                 c.has = exactly(10);
             });
         },
         true},
        {"kills of a player",
         [](T&, W& w) {
             // Kills are kept with the killer, by victim: two events for player 2 on player 1's
             // record.
             w.players[1].countEvent(2);
             w.players[1].countEvent(2);
         },
         [](T&) {
             return make<ConditionQuantityCheckPlayerKills>([](ConditionQuantityCheckPlayerKills& c) {
                 c.killers = PlayerSelection(PlayerSelection::One, 1);
                 c.victims = PlayerSelection(PlayerSelection::One, 2);
                 c.hasKilled = exactly(2);
             });
         },
         true},
        {"no kills the other way", [](T&, W& w) { w.players[1].countEvent(2); },
         [](T&) {
             return make<ConditionQuantityCheckPlayerKills>([](ConditionQuantityCheckPlayerKills& c) {
                 c.killers = PlayerSelection(PlayerSelection::One, 2);
                 c.victims = PlayerSelection(PlayerSelection::All, 0);
                 // Player 2 has killed nobody, and 0 is not more than 0. Player 1's kill must not
                 // be credited to the other side.
                 c.hasKilled = QualifiedNumber(1, 0, 0);
             });
         },
         false},
        {"tagged units' mean hit points", [](T& t, W&) { t.addUnit("guard", 20); },
         [](T&) {
             return make<ConditionQuantityCheckUnit>([](ConditionQuantityCheckUnit& c) {
                 c.unit = WideString("guard");
                 c.type = quantityOf("Attribute", "hitPoints");
                 // The added unit shares the tag with player 2's guard, so two units are averaged:
                 // (10 + 20) / 2 = 15.
                 c.has = exactly(15);
             });
         },
         true},
        {"a missing unit counts 0 and still tests", nothing,
         [](T&) {
             return make<ConditionQuantityCheckUnit>([](ConditionQuantityCheckUnit& c) {
                 c.unit = WideString("nobody");
                 // 0 is less than 1, so the condition holds. A unit tag nobody carries is counted
                 // as 0, unlike a missing team, which makes its condition false.
                 c.has = QualifiedNumber(0, 1, 1);
             });
         },
         true},
        {"script state held", [](T& t, W&) { t.addUnit("door", 0)->active = true; },
         [](T&) {
             // scriptState is left at its default, which asks for an active unit.
             return make<ConditionObjectScriptState>(
                 [](ConditionObjectScriptState& c) { c.unit = WideString("door"); });
         },
         true},
        {"script state not held", [](T& t, W&) { t.addUnit("door", 0)->active = true; },
         [](T&) {
             return make<ConditionObjectScriptState>([](ConditionObjectScriptState& c) {
                 c.unit = WideString("door");
                 // Asks for an inactive unit while the door is active, so the answer turns round.
                 c.scriptState = false;
             });
         },
         false},
        {"script state of no unit", nothing,
         [](T&) {
             // Without a unit of that tag there is no state to compare, and the answer is false.
             return make<ConditionObjectScriptState>(
                 [](ConditionObjectScriptState& c) { c.unit = WideString("door"); });
         },
         false},
        {"weapon mode by animation", [](T& t, W&) { t.addUnit("gun", 0)->mode.animationName = WideString("Burst"); },
         [](T&) {
             return make<ConditionWeaponModeEquals>([](ConditionWeaponModeEquals& c) {
                 c.weapon = WideString("gun");
                 // The name is compared with the mode's animationName, the only field the case
                 // sets.
                 c.weaponMode = WideString("Burst");
             });
         },
         true},
        {"another weapon mode", [](T& t, W&) { t.addUnit("gun", 0)->mode.animationName = WideString("Burst"); },
         [](T&) {
             return make<ConditionWeaponModeEquals>([](ConditionWeaponModeEquals& c) {
                 c.weapon = WideString("gun");
                 c.weaponMode = WideString("Single");
             });
         },
         false},
        {"a disabled mode reads as reload", [](T& t, W&) { t.addUnit("gun", 0)->mode.enabled = 0; },
         [](T&) {
             return make<ConditionWeaponModeEquals>([](ConditionWeaponModeEquals& c) {
                 c.weapon = WideString("gun");
                 // The mode has no animation name here; being disabled is enough for it to be read
                 // as "Reload".
                 c.weaponMode = WideString("Reload");
             });
         },
         true},
        {"an absent weapon tag holds", nothing,
         [](T&) {
             return make<ConditionWeaponModeEquals>([](ConditionWeaponModeEquals& c) {
                 c.weapon = WideString("gun");
                 // With no unit tagged "gun" the condition is true, the opposite of what the
                 // script state condition does for a missing unit. Triggers that name an absent
                 // weapon therefore pass this test.
                 c.weaponMode = WideString("Single");
             });
         },
         true},
        {"continuous play", nothing,
         [](T&) {
             // A fresh world is in mode 0, which counts as continuous play; the next case sets
             // mode 2 for turn-based play.
             return make<ConditionWorldPlayModeEquals>(
                 [](ConditionWorldPlayModeEquals& c) { c.worldMode = WideString("CTB"); });
         },
         true},
        {"turn-based play", [](T&, W& w) { w.mode = 2; },
         [](T&) {
             return make<ConditionWorldPlayModeEquals>(
                 [](ConditionWorldPlayModeEquals& c) { c.worldMode = WideString("TB"); });
         },
         true},
        {"not turn-based", nothing,
         [](T&) {
             return make<ConditionWorldPlayModeEquals>(
                 [](ConditionWorldPlayModeEquals& c) { c.worldMode = WideString("TB"); });
         },
         false},
        {"no window, no panel", nothing,
         [](T&) { return make<ConditionGUIOpen>([](ConditionGUIOpen& c) { c.gui = WideString("None"); }); }, false},
        {"the inventory panel",
         [](T&, W& w) {
             w.window = true;
             // Panel 1 answers to "Inv". The case before this one has no window at all, and then
             // not even "None" matches.
             w.panel = 1;
         },
         [](T&) { return make<ConditionGUIOpen>([](ConditionGUIOpen& c) { c.gui = WideString("Inv"); }); }, true},
        {"an unknown panel name",
         [](T&, W& w) {
             w.window = true;
             // A window is open, so the false answer comes from the name, which stands for no
             // panel.
             w.panel = 0;
         },
         [](T&) { return make<ConditionGUIOpen>([](ConditionGUIOpen& c) { c.gui = WideString("Map"); }); }, false},
        {"loot with no other unit",
         [](T& t, W& w) {
             w.window = true;
             w.panel = 4;
             // The panel does show the guard as the other party, but the condition names no other
             // unit, and for loot that is not enough.
             w.otherParty = t.guard->handle();
         },
         [](T&) { return make<ConditionGUIOpen>([](ConditionGUIOpen& c) { c.gui = WideString("Loot"); }); }, false},
        {"loot with the other unit",
         [](T& t, W& w) {
             w.window = true;
             w.panel = 4;
             w.otherParty = t.guard->handle();
         },
         [](T&) {
             return make<ConditionGUIOpen>([](ConditionGUIOpen& c) {
                 c.gui = WideString("Loot");
                 // Compared with the tag of the unit behind panelOtherParty().
                 c.otherUnit = WideString("guard");
             });
         },
         true},
        {"exit grids off", [](T& t, W& w) { w.onGrid.insert(t.hero->handle().value()); },
         [](T&) { return std::make_unique<ConditionAllAliveAtExitGrids>(); }, false},
        {"all alive at the exit grids",
         [](T& t, W& w) {
             w.exitGridsOn = 1;
             w.onGrid.insert(t.hero->handle().value());
             // The dead member is not on a grid and must not hold the others back: only the living
             // have to be there.
             t.addMember(1, "dead", 0)->alive = false;
         },
         [](T&) {
             return make<ConditionAllAliveAtExitGrids>(
                 [](ConditionAllAliveAtExitGrids& c) { c.players = PlayerSelection(PlayerSelection::One, 1); });
         },
         true},
        {"main character dead",
         [](T& t, W& w) {
             w.exitGridsOn = 1;
             w.onGrid.insert(t.hero->handle().value());
             // Everyone stands on a grid and a second member is alive, so hero's death is the only
             // thing left to make the answer false.
             w.onGrid.insert(t.addMember(1, "other", 0)->handle().value());
             t.hero->alive = false;
         },
         [](T&) {
             return make<ConditionAllAliveAtExitGrids>(
                 [](ConditionAllAliveAtExitGrids& c) { c.players = PlayerSelection(PlayerSelection::One, 1); });
         },
         false},
        {"one unit off the grids",
         [](T& t, W& w) {
             w.exitGridsOn = 1;
             w.onGrid.insert(t.hero->handle().value());
             // The new member is alive but never entered in onGrid, and one such unit is enough to
             // fail the test.
             t.addMember(1, "straggler", 0);
         },
         [](T&) {
             return make<ConditionAllAliveAtExitGrids>(
                 [](ConditionAllAliveAtExitGrids& c) { c.players = PlayerSelection(PlayerSelection::One, 1); });
         },
         false},
        {"a unit in a vehicle stands where it stands",
         [](T& t, W& w) {
             w.exitGridsOn = 1;
             ConditionUnit* car = t.addUnit("car", 0);
             // Only the car is on the grid. Hero is judged by the vehicle it sits in, so its own
             // handle can stay out of the set.
             w.onGrid.insert(car->handle().value());
             t.hero->setVehicle(car->handle());
         },
         [](T&) {
             return make<ConditionAllAliveAtExitGrids>(
                 [](ConditionAllAliveAtExitGrids& c) { c.players = PlayerSelection(PlayerSelection::One, 1); });
         },
         true},
        {"the guard seen", [](T& t, W& w) { w.seen.insert(t.guard->handle().value()); },
         [](T&) {
             return make<ConditionCanSee>([](ConditionCanSee& c) {
                 c.viewers = PlayerSelection(PlayerSelection::One, 1);
                 // It is enough that a member of player 2 is in the seen set; guard is its only
                 // one.
                 c.seen = PlayerSelection(PlayerSelection::One, 2);
             });
         },
         true},
        {"nobody of the player seen", [](T& t, W& w) { w.seen.insert(t.hero->handle().value()); },
         [](T&) {
             // Here the seen unit is hero, who belongs to the viewers, so it does not count as a
             // sighting of player 2.
             return make<ConditionCanSee>([](ConditionCanSee& c) {
                 c.viewers = PlayerSelection(PlayerSelection::One, 1);
                 c.seen = PlayerSelection(PlayerSelection::One, 2);
             });
         },
         false},
        {"brain extraction pending", nothing, [](T&) { return std::make_unique<ConditionBrainExtractionComplete>(); },
         false},
        {"brain extraction complete", [](T&, W& w) { w.brainExtractionComplete = 1; },
         [](T&) { return std::make_unique<ConditionBrainExtractionComplete>(); }, true},
        {"game timed out", [](T&, W& w) { w.gameTimedOut = 1; },
         [](T&) { return std::make_unique<ConditionMulitplayerTimedOut>(); }, true},
        {"game time left", nothing, [](T&) { return std::make_unique<ConditionMulitplayerTimedOut>(); }, false},
        {"main actor alive", nothing, [](T&) { return std::make_unique<ConditionObjHeroAlive>(); }, true},
        {"main actor dead", [](T& t, W&) { t.hero->alive = false; },
         [](T&) { return std::make_unique<ConditionObjHeroAlive>(); }, false},
        {"no main actor in multiplayer", [](T&, W& w) { w.multiplayer = 1; },
         [](T&) { return std::make_unique<ConditionObjHeroAlive>(); }, false},
    };
}

TEST_F(ConditionTest, EachConditionTestsTheWorldAsItStands)
{
    for (const Case& c : polledCases()) {
        SCOPED_TRACE(c.what);
        // Each case changes the world, so each gets a new one. The framework has already run SetUp
        // once, hence the teardown comes first; its own final TearDown then cleans up after the
        // last case.
        TearDown();
        SetUp();
        // The world pointer is read again here because SetUp has just replaced it.
        c.arrange(*this, *world);
        std::unique_ptr<TriggerProperty> condition = c.condition(*this);
        EXPECT_EQ(condition->evaluate(), c.expected);
        EXPECT_FALSE(condition->isAction());
    }
}

TEST_F(ConditionTest, EventConditionsHoldOnlyWhileTheirEventFires)
{
    auto speech = [](const char* node) {
        return make<ConditionSpeechOccured>([node](ConditionSpeechOccured& c) { c.node = WideString(node); });
    };
    EXPECT_TRUE(firesOn(speech("greet"), [](TriggerManager& m) { m.onSpeech(WideString("greet")); }));
    // A speech node is matched with its case, unlike the names of variables and timers.
    EXPECT_FALSE(firesOn(speech("greet"), [](TriggerManager& m) { m.onSpeech(WideString("Greet")); }));
    // An empty node matches nothing, not even a speech event that is itself empty.
    EXPECT_FALSE(firesOn(speech(""), [](TriggerManager& m) { m.onSpeech(WideString("")); }));
    EXPECT_FALSE(speech("greet")->evaluate()) << "outside the event";

    auto skill = [](const char* name, const char* target) {
        return make<ConditionSkillUseOccured>([name, target](ConditionSkillUseOccured& c) {
            c.user = WideString("hero");
            c.skill = WideString(name);
            c.target = WideString(target);
        });
    };
    const EntityHandle h = hero->handle();
    const EntityHandle g = guard->handle();
    // The event names hero as user and as target while the condition leaves its target empty. The
    // copy fills that in for a sneak, so the test fires the copy and not the condition as it was
    // made.
    EXPECT_TRUE(firesOn(skill("sneak", "")->copy(), [h](TriggerManager& m) {
        m.onSkillUse(h, h, WideString("sneak"));
    })) << "a sneak, once declared, takes its user as its target";
    EXPECT_TRUE(
        firesOn(skill("firstAid", "guard"), [h, g](TriggerManager& m) { m.onSkillUse(h, g, WideString("firstAid")); }));
    EXPECT_FALSE(
        firesOn(skill("firstAid", "guard"), [h](TriggerManager& m) { m.onSkillUse(h, h, WideString("firstAid")); }));
    // User and target both fit, so the differing skill alone keeps the trigger from starting.
    EXPECT_FALSE(
        firesOn(skill("doctor", "guard"), [h, g](TriggerManager& m) { m.onSkillUse(h, g, WideString("firstAid")); }));

    auto tab = [](const char* unit) {
        return make<ConditionRightClickOnTab>([unit](ConditionRightClickOnTab& c) { c.unit = WideString(unit); });
    };
    EXPECT_TRUE(firesOn(tab("hero"), [h](TriggerManager& m) { m.onTabRightClick(h); }));
    EXPECT_FALSE(firesOn(tab("hero"), [g](TriggerManager& m) { m.onTabRightClick(g); }));

    // A unit gone before its event reads as the null entity, whose tag is no designer's name.
    world->entities().destroyEntity(h);
    // Handle h stays as it was but no longer leads to a unit. The hero pointer must not be used
    // after this, which is why the step comes last.
    world->entities().purgeDestroyedEntities();
    EXPECT_FALSE(firesOn(tab("hero"), [h](TriggerManager& m) { m.onTabRightClick(h); }));
}

TEST_F(ConditionTest, ARangeIsDrawnAnewOnEveryTestAndNeverReachesItsUpperNumber)
{
    std::set<int32_t> accepted;
    for (int32_t seconds = 1; seconds <= 5; ++seconds) {
        world->timers.stopTimer(WideString("t"));
        world->timers.values[static_cast<size_t>(world->timers.indexOf(WideString("t")))] = seconds * 1000;
        ConditionTimer range;
        range.timer = WideString("t");
        // Mode 2 with the bounds 2 and 5: each evaluation draws 2, 3 or 4 and compares it with the
        // timer's seconds.
        range.is = QualifiedNumber(2, 2, 5);
        // With three numbers equally likely, a second inside the range misses all 200 draws with a
        // chance of (2/3)^200, about 1 in 10^35, so the result does not depend on luck.
        for (int32_t i = 0; i < 200; ++i)
            if (range.evaluate())
                accepted.insert(seconds);
    }
    EXPECT_EQ(accepted, (std::set<int32_t>{2, 3, 4}));

    ConditionTimer one;
    one.timer = WideString("t");
    // Equal bounds are the exception to the open upper end: the one number is drawn each time.
    one.is = exactly(1);
    // The loop above left the timer at 5 seconds.
    world->timers.values[static_cast<size_t>(world->timers.indexOf(WideString("t")))] = 1000;
    for (int32_t i = 0; i < 20; ++i)
        EXPECT_TRUE(one.evaluate());

    // The timer still reads 1 and the number is still 1, so only the mode can make the answer
    // false.
    one.is.mode = 7;
    EXPECT_FALSE(one.evaluate()) << "an unknown mode";
}

// The property block of a condition written, read back by its type name and written again.
std::string roundTrip(TriggerProperty& property, std::unique_ptr<TriggerProperty>& back)
{
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        // The inner scope ends the output stream before the file's text is taken.
        halcyx::BOStream out(file.get(), true);
        EXPECT_TRUE(TriggerProperty::writeWithName(out, property));
    }
    // Built from pointer and length, so zero bytes in the data do not cut the copy short.
    const std::string first(file->text().chars(), file->text().length());
    halcyx::BIStream in(file.get(), true);
    // Writing left the position at the end of the file; reading has to start at the front.
    in.seek(0);
    back = TriggerProperty::readByName(in);
    // No property was read, so back is null and the caller has to check it before use.
    if (!back)
        return std::string();
    auto again = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(again.get(), true);
        TriggerProperty::writeWithName(out, *back);
    }
    // Comparing the bytes of both writings finds a field that was lost or altered even when no
    // getter shows it.
    EXPECT_EQ(first, std::string(again->text().chars(), again->text().length()));
    return first;
}

TEST_F(ConditionTest, EveryConditionReadsBackAsWritten)
{
    std::set<std::string> names;
    for (const Case& c : polledCases()) {
        SCOPED_TRACE(c.what);
        // The world is not arranged for the case, because writing and reading concern only the
        // condition's own fields.
        std::unique_ptr<TriggerProperty> condition = c.condition(*this);
        std::unique_ptr<TriggerProperty> back;
        roundTrip(*condition, back);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->getName(), condition->getName());
        EXPECT_EQ(back->getDescription(), condition->getDescription());
        // Several cases share a class; the set keeps each name once, for the count at the end.
        names.insert(condition->getName().toUtf8());
    }
    // This condition and the two after it depend on events and are missing from the table, so they
    // are checked here one by one.
    auto skill = std::make_unique<ConditionSkillUseOccured>();
    skill->user = WideString("hero");
    skill->skill = WideString("lockpick");
    skill->target = WideString("safe");
    std::unique_ptr<TriggerProperty> back;
    roundTrip(*skill, back);
    EXPECT_EQ(back->getDescription(), WideString("'hero' used skill 'lockpick' on 'safe'"));
    auto speech = std::make_unique<ConditionSpeechOccured>();
    speech->node = WideString("greet");
    roundTrip(*speech, back);
    EXPECT_EQ(back->getDescription(), WideString("Speech Event greet Occured"));
    auto tab = std::make_unique<ConditionRightClickOnTab>();
    tab->unit = WideString("hero");
    roundTrip(*tab, back);
    EXPECT_EQ(back->getDescription(), WideString("user right clicked on hero tab"));
    // The 20 conditions of the stock order less the 3 event conditions checked just above. A new
    // polled condition needs a case in the table and a higher number here.
    EXPECT_EQ(names.size(), 17u) << "every polled condition class is in the table";
}

TEST_F(ConditionTest, ANewTeamCheckAsksForKillsAndKeepsItsQuantity)
{
    ConditionQuantityCheckTeam fresh;
    fresh.team = WideString("Red");
    // Only the team was set, so the rest of the sentence spells out the declared defaults. Bounds
    // that are equal are shown as one number.
    EXPECT_EQ(fresh.getDescription(), WideString("Red has Less than 1 Kills at Anywhere"));
    std::unique_ptr<TriggerProperty> back;
    roundTrip(fresh, back);
    EXPECT_EQ(static_cast<ConditionQuantityCheckTeam&>(*back).type.first, WideString("Kills"));

    fresh.type = quantityOf("Alive", "");
    fresh.inLocation = false;
    // Mode 1 reads as "More than", and bounds that differ are shown as "2-4".
    fresh.has = QualifiedNumber(1, 2, 4);
    roundTrip(fresh, back);
    // The reference is taken after the second round trip, because that call replaces the object
    // behind back.
    auto& read = static_cast<ConditionQuantityCheckTeam&>(*back);
    EXPECT_EQ(read.type.first, WideString("Alive"));
    EXPECT_EQ(read.getDescription(), WideString("Red has More than 2-4 Alive not at Anywhere"));
}

TEST_F(ConditionTest, TheConditionsFollowTheActionsInTheirOrder)
{
    const char* const order[] = {"Always",
                                 "Never",
                                 "Speech Occured",
                                 "Skill Use Occured",
                                 "Variable",
                                 "Timer",
                                 "Quantity - Team",
                                 "Quantity - Player",
                                 "Quantity - Player Kills",
                                 "Quantity - Unit",
                                 "Object Script State",
                                 "WeaponMode is",
                                 "World mode of play is",
                                 "Gui Open",
                                 "Right Click on Tab",
                                 "All Alive at Exit Grid",
                                 "Can See",
                                 "Brain Extraction Complete",
                                 "MP - Game Timed Out",
                                 "Main Actor Alive"};
    const auto& prototypes = TriggerProperty::prototypes();
    size_t first = 0;
    // The actions come first in the list, so the first entry that is no action is where the
    // conditions begin.
    while (first < prototypes.size() && prototypes[first]->isAction())
        ++first;
    // Must hold before the loop below indexes 20 entries from first.
    ASSERT_GE(prototypes.size(), first + 20);
    std::vector<std::string> hidden;
    for (size_t i = 0; i < 20; ++i) {
        const TriggerProperty& prototype = *prototypes[first + i];
        EXPECT_EQ(prototype.getName(), WideString(order[i]));
        EXPECT_FALSE(prototype.isAction());
        // Collected in list order, so the comparison at the end checks which conditions are hidden
        // and also that no other one is.
        if (prototype.isHidden())
            hidden.push_back(order[i]);
    }
    // Offset 13 is "Gui Open" in the list above. The cast relies on that position, so a condition
    // inserted before it moves this number too.
    EXPECT_EQ(static_cast<const ConditionGUIOpen&>(*prototypes[first + 13]).gui, WideString("None"))
        << "a new panel check starts at its declared default";
    EXPECT_EQ(hidden,
              (std::vector<std::string>{"WeaponMode is", "World mode of play is", "Gui Open", "Right Click on Tab"}));
}

} // namespace
} // namespace kyv::test
