// Every condition the trigger editor offers, made to hold by what happens in a
// small mission: the first tutorial with its squad spawned, a trigger holding
// the condition, and the play that should make it hold (a raider killed, a
// skill used, a zone entered, an item picked up, a timer run out, a switch
// worked, ...), never a call into the trigger manager.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/GameOptions.h"
#include "game/core/CombatMessage.h"
#include "game/core/Skills.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityClassRegistry.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/stream/ToolBarParam.h"
#include "game/entity/usable/Switch.h"
#include "game/net/GameCommand.h"
#include "game/script/ActionsCampaign.h"
#include "game/script/ActionsMissionFlow.h"
#include "game/script/Conditions.h"
#include "game/script/Trigger.h"
#include "game/script/TriggerAction.h"
#include "game/world/SpawnDriver.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapObjectCore.h"
#include "halcyx/map/Tile.h"
#include "halcyx/memory/ErrorReport.h"
#include "tests/game/world/BuiltContentFixture.h"

namespace kyv::test {
namespace {

using halcyx::Vector3;
using halcyx::WideString;

// Counts the starts of the trigger it sits in.
class InPlayStartCounter : public TriggerAction {
public:
    // Keeps only the address of the caller's counter, so that integer must outlive every tick in
    // which the trigger can start.
    explicit InPlayStartCounter(int32_t& starts_) : starts(&starts_) {}
    WideString getName() const override { return WideString("Test Start Counter"); }
    // The test builds this action itself around its own counter, so there is no prototype for an
    // editor to copy and null is returned.
    std::unique_ptr<TriggerProperty> newInstance() const override { return nullptr; }
    void start() override { ++*starts; }
    bool poll() override { return true; }

    int32_t* starts;
};

// Round the house, where the raiders are in sight.
const Vector3 kRoundTheHouse(5.5f, 0.25f, 8.0f);

// Shared helpers for staging one mission. They act on the current world and on hero and foe, so
// openMission must run before the rest.
class ConditionsInPlayTest : public BuiltContentFixture {
protected:
    void SetUp() override
    {
        BuiltContentFixture::SetUp();
        // The sink goes in after the base set-up and comes out before the base tear-down, so the
        // two steps nest and no later test inherits it.
        halcyx::setReportSink(quietReport);
    }
    void TearDown() override
    {
        halcyx::setReportSink(nullptr);
        BuiltContentFixture::TearDown();
    }
    static void quietReport(const char*) {}

    // The first tutorial in a new world, the squad spawned in the first seat.
    void openMission()
    {
        // Each case gets its own world, so triggers, variables, zones and kills from one case
        // cannot satisfy the condition of the next. Entity pointers taken from the earlier world
        // are invalid from here on.
        World::current = std::make_unique<World>();
        world().reset();
        world().openMission(WideString("campaigns/missions/tutorials/tut1.mis"), true, nullptr);
        SpawnParticipant local;
        local.record.setName("Local");
        local.record.networked = 1;
        // The conditions below select this seat with PlayerSelection::One and 1, and read
        // players[1], so the number here has to agree with them.
        local.record.playerId = 1;
        local.record.missionPlayer = 1;
        std::vector<SpawnParticipant> participants{local};
        ASSERT_EQ(SpawnDriver::run(world(), GameOptions(), false, participants), 0);
        // Found again for each world by the tags the mission gives them. The conditions name the
        // hero by the same text, "member1".
        hero = tagged("member1");
        foe = tagged("foe1");
        ASSERT_NE(hero, nullptr);
        ASSERT_NE(foe, nullptr);
    }

    // A property set as the world editor's property bar sets it.
    static void setProperty(Entity& entity, const char* name, const std::function<void(ToolBarParam&)>& edit)
    {
        std::vector<ToolBarParam> params;
        // The whole property list is read, the entry with the given name is edited in place, and
        // the list is handed back with that entry's index. The entity therefore takes the change
        // through its own property code, not through a direct write to a field.
        entity.getPropertyValues(params, true);
        for (size_t i = 0; i < params.size(); ++i)
            if (params[i].name == WideString(name)) {
                edit(params[i]);
                entity.applyPropertyValues(params, static_cast<int32_t>(i), true);
                return;
            }
        // Reached only when no entry matched, since a match returns from inside the loop. The
        // failure is recorded but does not stop the test.
        ADD_FAILURE() << "no property " << name;
    }
    // A mission trigger of the author's, holding the condition (Always when none) and the actions.
    void addTrigger(std::unique_ptr<TriggerProperty> condition, std::vector<std::unique_ptr<TriggerProperty>> actions)
    {
        auto trigger = std::make_unique<Trigger>();
        // A null condition becomes Always, which lets a play step run an action simply by adding a
        // trigger with no condition.
        trigger->addProperty(condition ? std::move(condition) : std::make_unique<ConditionAlways>());
        for (auto& action : actions)
            trigger->addProperty(std::move(action));
        // Comes after the condition and all actions are in, because the mask can only be worked
        // out from what the trigger holds by then.
        trigger->computeEventMask();
        world().triggers.add(std::move(trigger));
    }
    template <class T> static std::vector<std::unique_ptr<TriggerProperty>> one(std::unique_ptr<T> action)
    {
        // Built with push_back because a braced initializer list copies its elements and a
        // unique_ptr cannot be copied. The push also converts the pointer to the base type.
        std::vector<std::unique_ptr<TriggerProperty>> list;
        list.push_back(std::move(action));
        return list;
    }
    // A unit of a template stood at a place.
    Entity* place(const char* file, const Vector3& at)
    {
        EntityHandle made = loadEntityFile(WideString(file), -1);
        if (!made.isValid())
            return nullptr;
        made.get()->position = at;
        // The position is written directly, so the map placement has to be refreshed afterwards to
        // match it.
        made.get()->updateMapPlacement();
        return made.get();
    }
    Entity* create(const char* className, const char* sprite, const Vector3& at)
    {
        EntityClassRegistry& classes = EntityClassRegistry::global();
        // An unknown class name ends as a null type and then a null return, which callers check
        // with ASSERT_NE.
        const Entity::ClassType* type = classes.classAt(classes.findClass(WideString(className)));
        Entity* made = type != nullptr ? type->create(true) : nullptr;
        if (made != nullptr) {
            made->setSprite(WideString(sprite));
            made->position = at;
            made->updateMapPlacement();
        }
        return made;
    }
    // An exit-grid tile under the unit's feet, as the world editor places tiles.
    void exitGridUnder(Entity& unit)
    {
        halcyx::MapManager& map = world().map();
        const halcyx::String name("tiles/exit_grid.til");
        // Index 0 means the name is not in the map yet. The first member's tile adds it, and later
        // members find the same index again.
        uint16_t index = map.findTileName(name);
        if (index == 0)
            index = map.addTileName(name);
        const halcyx::Tile* tile = map.tile(index);
        ASSERT_NE(tile, nullptr);
        halcyx::MapObjectCore record;
        record.tileIndex = index;
        record.flags = tile->flags;
        // The corner lies one below the unit's box on each axis: a box starting at (10, 4, 7) puts
        // the tile's corner at (9, 3, 6).
        record.box.minimum = halcyx::Integer3(unit.box.minimum.x - 1, unit.box.minimum.y - 1, unit.box.minimum.z - 1);
        map.placeTile(record, halcyx::Integer3(), false);
    }
    // A player's command to a unit, carried out by the ticks.
    static void command(Entity& unit, uint8_t code, EntityHandle a, EntityHandle b = EntityHandle(), uint32_t value = 0)
    {
        // The two handles have different roles by command: the skill case passes its target as the
        // first, while the pick-up case leaves the first empty and passes the item as the second.
        GameCommand c;
        c.code = code;
        c.handleA = a;
        c.handleB = b;
        c.parameter = GameCommand::parameterWord(value, 0);
        unit.doCommand(c);
    }
    // The hero works the switch: its use as it arrives at the end of the hero's use order.
    void workSwitch(Entity& lever) { lever.use(hero->handle(), EntityHandle()); }
    // The hero's shot that kills the raider.
    void killFoe()
    {
        CombatMessage shot;
        // The hero is named as attacker so that the death counts as a kill for his player and
        // team, which the two kill conditions depend on.
        shot.attacker = hero->handle();
        shot.target = foe->handle();
        shot.origin = hero->position;
        shot.impact = foe->position;
        shot.damage = 1000;
        shot.hits = 1;
        foe->takeDamage(shot);
    }

    // Both are reassigned by openMission. The case lambdas read them through the fixture when they
    // run, so they see the units of the current world although the table is built before any
    // mission opens.
    Entity* hero = nullptr;
    Entity* foe = nullptr;
};

TEST_F(ConditionsInPlayTest, EachConditionTheEditorOffersIsMadeToHoldByPlay)
{
    struct Case {
        // Must match the prototype's getName exactly, odd spellings included, since it serves both
        // the coverage check and the prototype lookup.
        const char* name;
        // Runs on the new condition after the mission has opened, so it may read the world. Its
        // static_cast is valid only while the name above belongs to that class.
        std::function<void(TriggerProperty&)> configure;
        std::function<void()> setup; // the mission as the author made it
        std::function<void()> play;  // what happens in the mission
        int32_t ticks;               // how long the play runs
        // Event must not hold during the settling ticks but must hold later, FromStart must hold
        // during the settling ticks, and NeverHolds must not hold at any point.
        enum { Event, FromStart, NeverHolds } holds;
    };
    // Carries the switch from a case's setup to its play. It is declared before the table because
    // the lambdas capture it by reference, and each case using it assigns it anew for its own
    // world.
    Switch* lever = nullptr;
    const std::vector<Case> cases = {
        {"Always", nullptr, nullptr, nullptr, 10, Case::FromStart},
        {"Never", nullptr, nullptr, [&] { killFoe(); }, 30, Case::NeverHolds},
        {"Speech Occured",
         [](TriggerProperty& p) { static_cast<ConditionSpeechOccured&>(p).node = WideString("greeted"); },
         [&] {
             // The chain runs from the raider's click speech "hello" to the node of that name,
             // whose first line raises the event "greeted". That event is the text the condition
             // waits for.
             world().speechText.insert(WideString("TUT_HELLO"), WideString("Stay back."));
             SpeechNode list;
             list.name = WideString("hello");
             list.lines[0] = WideString("TUT_HELLO");
             list.events[0] = WideString("greeted");
             world().speechNodes.push_back(list);
             foe->setClickSpeech(WideString("hello"));
         },
         [&] { world().startConversation(foe->handle(), hero->handle()); }, 10, Case::Event},
        {"Skill Use Occured",
         [](TriggerProperty& p) {
             // User and target are both the hero, matching the command in the play step, which
             // passes the hero's own handle as the target.
             auto& c = static_cast<ConditionSkillUseOccured&>(p);
             c.user = WideString("member1");
             c.skill = WideString("sneak");
             c.target = WideString("member1");
         },
         [&] { setProperty(*hero, "Enable Script Events", [](ToolBarParam& v) { v.setBool(true); }); },
         [&] { command(*hero, GameCommand::Skill, hero->handle(), EntityHandle(), Skills::Sneak); }, 20,
         Case::Event},
        {"Variable",
         [](TriggerProperty& p) {
             auto& c = static_cast<ConditionVariable&>(p);
             c.variable = WideString("gate");
             c.value = WideString("open");
         },
         nullptr,
         [&] {
             // The action writes "Gate" and "OPEN" while the condition asks for "gate" and "open",
             // so the case passes only if names and values are compared without regard to case.
             auto set = std::make_unique<ActionSetVariable>();
             set->variable = WideString("Gate");
             set->value = WideString("OPEN");
             addTrigger(nullptr, one(std::move(set)));
         },
         30, Case::Event},
        {"Timer",
         [](TriggerProperty& p) {
             auto& c = static_cast<ConditionTimer&>(p);
             c.timer = WideString("raid");
             c.is = QualifiedNumber{0, 1, 1}; // less than one second left
         },
         [&] {
             auto set = std::make_unique<ActionSetTimer>();
             set->timer = WideString("raid");
             // Starts the countdown at five, so the condition's limit of one is still well away
             // while the settling ticks run.
             set->modifier = QualifiedNumber{ActionSetTimer::SetTo, 5, 5};
             set->descending = true;
             addTrigger(nullptr, one(std::move(set)));
             // Gives the setting trigger time to run before the tested condition is added. The
             // countdown then does the rest, which is why this case has no play step.
             runTicks(12);
         },
         nullptr, 80, Case::Event},
        {"Quantity - Team",
         [&](TriggerProperty& p) {
             auto& c = static_cast<ConditionQuantityCheckTeam&>(p);
             // The team's name is looked up from player 1 at configure time, so the case does not
             // depend on what the mission calls it.
             c.team = world().teams[static_cast<size_t>(world().players[1].info.team)].name;
             // This comparison against zero has to be false with no kills and true after one. The
             // player, kills and unit cases below use the same form.
             c.has = QualifiedNumber{1, 0, 0};
             c.type = WideStringPair{WideString("Kills"), WideString()};
         },
         nullptr, [&] { killFoe(); }, 30, Case::Event},
        {"Quantity - Player",
         [](TriggerProperty& p) {
             auto& c = static_cast<ConditionQuantityCheckPlayer&>(p);
             c.player = PlayerSelection(PlayerSelection::One, 1);
             c.has = QualifiedNumber{1, 0, 0};
             c.type = WideStringPair{WideString("Alive"), WideString()};
             c.at = WideString("Gate");
         },
         [&] {
             WorldZone gate;
             gate.name = WideString("Gate");
             // Around (5.5, 0.25, 8.0) this gives a box from (4.5, -0.75, 7.0) to (6.5, 3.25,
             // 9.0). The hero starts outside it and walks to its middle in the play step.
             gate.minimum = kRoundTheHouse - Vector3(1.0f, 1.0f, 1.0f);
             gate.maximum = kRoundTheHouse + Vector3(1.0f, 3.0f, 1.0f);
             world().zones.push_back(gate);
         },
         [&] { hero->moveTo(kRoundTheHouse, true, 0.0f, 1.0f, false); }, 400, Case::Event},
        {"Quantity - Player Kills",
         [](TriggerProperty& p) {
             auto& c = static_cast<ConditionQuantityCheckPlayerKills&>(p);
             c.killers = PlayerSelection(PlayerSelection::One, 1);
             c.hasKilled = QualifiedNumber{1, 0, 0};
             // The raider killed in the play step has to belong to player 2 for this to count.
             c.victims = PlayerSelection(PlayerSelection::One, 2);
         },
         nullptr, [&] { killFoe(); }, 30, Case::Event},
        {"Quantity - Unit",
         [](TriggerProperty& p) {
             auto& c = static_cast<ConditionQuantityCheckUnit&>(p);
             c.unit = WideString("member1");
             c.has = QualifiedNumber{1, 0, 0};
             c.type = WideStringPair{WideString("ItemsTagged"), WideString("prize")};
         },
         nullptr,
         [&] {
             Entity* prize = place("entities/items/supplies/medkit.ent", hero->position + Vector3(0.5f, 0.0f, 0.0f));
             ASSERT_NE(prize, nullptr);
             // The tag is set before the pick-up is ordered, so the item already carries the name
             // the condition looks for when it reaches the hero.
             prize->setTagName(WideString("prize"));
             command(*hero, GameCommand::PickUp, EntityHandle(), prize->handle(), 1);
         },
         60, Case::Event},
        {"Object Script State",
         [](TriggerProperty& p) {
             auto& c = static_cast<ConditionObjectScriptState&>(p);
             c.unit = WideString("lever");
             c.scriptState = true;
         },
         [&] {
             lever = static_cast<Switch*>(create("Switch", "sprites/fixtures/switch.spr", hero->position + Vector3(0.5f, 0.0f, 0.0f)));
             ASSERT_NE(lever, nullptr);
             lever->setTagName(WideString("lever"));
             Entity* gate = create("Door", "sprites/fixtures/door.spr", hero->position + Vector3(0.0f, 0.0f, 2.0f));
             ASSERT_NE(gate, nullptr);
             // The door takes the same tag as the switch, so the name in the condition matches
             // both objects.
             gate->setTagName(WideString("lever"));
         },
         [&] { workSwitch(*lever); }, 30, Case::Event},
        {"All Alive at Exit Grid",
         [](TriggerProperty& p) {
             static_cast<ConditionAllAliveAtExitGrids&>(p).players = PlayerSelection(PlayerSelection::One, 1);
         },
         [&] {
             // The condition asks for all living members, so each one gets a tile. The tiles alone
             // must not satisfy it: the grids are switched on only in the play step.
             for (EntityHandle member : world().players[1].members)
                 exitGridUnder(*member.get());
         },
         [&] {
             auto open = std::make_unique<ActionToggleExitGrids>();
             open->on = true;
             addTrigger(nullptr, one(std::move(open)));
         },
         30, Case::Event},
        {"Can See",
         [](TriggerProperty& p) {
             auto& c = static_cast<ConditionCanSee&>(p);
             // Depends on the squad starting out of sight of player 2's units; the walk round the
             // house brings them into view.
             c.viewers = PlayerSelection(PlayerSelection::One, 1);
             c.seen = PlayerSelection(PlayerSelection::One, 2);
         },
         nullptr, [&] { hero->moveTo(kRoundTheHouse, true, 0.0f, 1.0f, false); }, 400, Case::Event},
        {"Brain Extraction Complete", nullptr,
         [&] {
             lever = static_cast<Switch*>(create("Switch", "sprites/fixtures/switch.spr", hero->position + Vector3(0.5f, 0.0f, 0.0f)));
             ASSERT_NE(lever, nullptr);
             lever->setTagName(WideString("extractor"));
             setProperty(*lever, "Brain Extractor", [](ToolBarParam& v) { v.setBool(true); });
             Entity* gate = create("Door", "sprites/fixtures/door.spr", hero->position + Vector3(0.0f, 0.0f, 2.0f));
             ASSERT_NE(gate, nullptr);
             gate->setTagName(WideString("extractor"));
             // The author's script: once the switch has been worked, the extraction runs.
             auto worked = std::make_unique<ConditionObjectScriptState>();
             // Working the switch makes this helper trigger's condition hold, its action runs the
             // extraction, and only then can the tested condition hold. The longer run of 200
             // ticks leaves room for that chain.
             worked->unit = WideString("extractor");
             addTrigger(std::move(worked), one(std::make_unique<ActionBrainExtraction>()));
         },
         [&] { workSwitch(*lever); }, 200, Case::Event},
        {"MP - Game Timed Out", nullptr,
         [&] {
             world().multiplayer = 1;
             world().options.respawning = true; // a timed match with respawning: only the clock ends it
             world().options.gameTimeLimitOn = true;
             // The limit has to outlast the 15 settling ticks and expire within the 80 that
             // follow. It is set before the clock starts.
             world().options.gameTimeLimit = 3.0f;
             world().startClock();
         },
         nullptr, 80, Case::Event},
        {"Main Actor Alive", nullptr, nullptr, nullptr, 10, Case::FromStart},
    };

    std::set<std::string> covered;
    for (const Case& c : cases)
        covered.insert(c.name);
    // Fails when a visible condition is added to the editor without a case here. The reverse, a
    // case whose name no prototype has, is caught by the lookup in the loop below.
    for (const auto& prototype : TriggerProperty::prototypes())
        if (!prototype->isAction() && !prototype->isHidden())
            EXPECT_EQ(covered.count(prototype->getName().toUtf8()), 1u)
                << prototype->getName().toUtf8() << ": offered by the editor, but nothing here makes it hold";

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openMission();
        const TriggerProperty* prototype = TriggerProperty::findPrototype(WideString(c.name));
        ASSERT_NE(prototype, nullptr);
        // A fresh instance is configured, leaving the shared prototype unchanged for other users.
        std::unique_ptr<TriggerProperty> condition = prototype->newInstance();
        if (c.configure)
            c.configure(*condition);
        if (c.setup)
            c.setup();
        // Local to one case: the trigger keeps its address, and the next openMission replaces the
        // world before any more ticks run.
        int32_t starts = 0;
        // Added after setup, so the tested condition first meets a mission that is already fully
        // prepared.
        addTrigger(std::move(condition), one(std::make_unique<InPlayStartCounter>(starts)));
        runTicks(15);
        // Splits the starts into those before the play and the total. An event case with before 0
        // and a total of 1 passes; with before 1 it fails, even if the play also made it hold.
        const int32_t before = starts;
        if (c.play)
            c.play();
        runTicks(c.ticks);
        switch (c.holds) {
        case Case::FromStart:
            EXPECT_GT(before, 0) << "holds from the start";
            break;
        case Case::NeverHolds:
            // Checks the total, so a start in the settling ticks fails the case as surely as one
            // after the raider's death.
            EXPECT_EQ(starts, 0);
            break;
        case Case::Event:
            EXPECT_EQ(before, 0) << "held before the play";
            EXPECT_GT(starts, 0) << "the play did not make it hold";
            break;
        }
    }
}

} // namespace
} // namespace kyv::test
