// Stealing and planting by skill (the difficulty, the roll, the transfer, a
// caught thief's alarm, bluff and relations) and the skill carried out once
// its target is in reach (waiting for points, leaving reach, traps, steal).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/entity/classes/EntityClassList.h"
#include "game/core/MessageWorld.h"
#include "game/core/Perks.h"
#include "game/core/Skills.h"
#include "game/core/Stats.h"
#include "game/entity/ai/GameEvent.h"
#include "game/entity/ai/GameEventReceiver.h"
#include "game/entity/placed/Inventory.h"
#include "game/world/WorldHandler.h"
#include "halcyx/math/Random.h"
#include "tests/game/entity/actor/ActorFixture.h"

namespace kyv::test {
namespace {

using halcyx::Vector3;
using halcyx::WideString;

// A stack of units of one kind, each of the same weight; "NLCount" units may not be looted.
class StealGoods : public Entity {
public:
    class Type : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override { return createEntity<StealGoods>(inWorld); }
        WideString name() const override { return WideString("ActorStealTestGoods"); }
        int32_t kind() const override { return 3; }
    };
    // A single shared object that lives for the whole program, so getClassType() can return a
    // reference to it and splitStack() can create new stacks through it.
    static inline const Type type;
    const Entity::ClassType& getClassType() override { return type; }

    bool isCollectable() override { return true; }
    int32_t getQuantity() override { return count; }
    int32_t getNLCount() override { return nlCount; }
    // Units that may not be looted weigh nothing here: ten units of 0.3 weigh 3.0, while three
    // units that are all marked NL weigh 0. The max() keeps the weight from going negative.
    float getTotalWeight() override { return weight * static_cast<float>(std::max(count - nlCount, 0)); }
    // The cast gives null for an entity of another class, so such an entity simply does not match.
    bool isSameKind(EntityHandle other) override { return dynamic_cast<StealGoods*>(other.get()) != nullptr; }
    bool canMergeWith(EntityHandle other) override { return isSameKind(other); }
    bool mergeStack(EntityHandle other, int32_t n) override
    {
        // A stack is never merged with itself, and the kind is checked before the static_cast
        // below depends on it.
        if (other == handle() || !canMergeWith(other))
            return false;
        auto* part = static_cast<StealGoods*>(other.get());
        // Moves n units and leaves the rest where they were: merging 2 out of a stack of 5 leaves
        // 3 there. A source stack that runs empty is destroyed, so its handle must not be used
        // afterwards.
        count += n;
        part->count -= n;
        if (part->count <= 0)
            part->destroy();
        return true;
    }
    EntityHandle splitStack(int32_t n) override
    {
        // Asking for the whole stack or more hands back this same stack, so a caller cannot assume
        // that the result is a new entity.
        if (n >= count)
            return handle();
        // Taking 2 from a stack of 5 makes a new stack of 2 and leaves 3 here. The new stack
        // starts with no NL units, as only the count and weight are set.
        auto* part = static_cast<StealGoods*>(type.create(true));
        part->count = n;
        part->weight = weight;
        count -= n;
        return part->handle();
    }

    int32_t count = 1;
    int32_t nlCount = 0;
    float weight = 0.0f;
};

// The victim's controller: keeps the events it is given.
class StealController : public Entity, public GameEventReceiver {
public:
    void onGameEvent(const GameEvent& event) override { events.push_back(event); }
    // Makes the controller its own receiver. An alarm travels from the victim to its brain, from
    // there to the controller, and ends in events.
    GameEventReceiver* gameEventReceiver() override { return this; }
    std::vector<GameEvent> events;
};

// The victim's brain: may sleep, names the controller.
class StealBrain : public Entity {
public:
    bool isSleeping() override { return sleeping; }
    EntityHandle getController() override { return controller; }
    bool sleeping = false;
    EntityHandle controller;
};

// An object a skill is used on (a door, a trap): answers the skill with a key of its name.
class SkillObject : public Entity {
public:
    explicit SkillObject(const char* name, bool trap = false) : name_(name), trap_(trap) {}
    bool isTrap() override { return trap_; }
    UseResult applySkill(const WideString& skill, EntityHandle, EntityHandle tool) override
    {
        // The answer carries flag 1 and a key such as "firstAid on patient", so one string shows
        // both which skill arrived and which object received it.
        Reason answer(0x1);
        answer.key = WideString((skill.toUtf8() + " on " + name_).c_str());
        // The tool is handed back in the answer, so the skill's companion item can be followed
        // through the call.
        answer.thing = tool;
        return answer;
    }

private:
    std::string name_;
    bool trap_ = false;
};

class StealActor : public Actor {
public:
    using Actor::alwaysFriend_;
    using Actor::attributes_;
    using Actor::currentAction_;
    using Actor::enableScriptEvents_;
    using Actor::interactTarget_;
    using Actor::inventory_;
    using Actor::pendingActionCost_;
    using Actor::reachCompanion_;
    using Actor::reachParam_;
    using Actor::reachTarget_;
    using Actor::status_;
    using Actor::unconscious_;
    using Actor::useTarget_;

    float maxActionPoints() override { return 20.0f; }
    // The difficulty the roll was made against.
    int32_t opposedRoll(int32_t attack, int32_t defence) override
    {
        defences.push_back(defence);
        return Actor::opposedRoll(attack, defence);
    }
    // Stands in for the base method without calling it: the action name changes at once and is
    // logged, but no animation has to exist for the test actor.
    void setPosture(const WideString& name, const WideString&) override
    {
        currentAction_ = name;
        actions.push_back(name.toUtf8());
    }
    // Only records the use. The target is kept with the skill name, because the traps skill may
    // end up on another object than the one first aimed at.
    void noteSkillUse(EntityHandle target, const WideString& skill) override
    {
        skillUses.push_back({target, skill.toUtf8()});
    }

    std::vector<int32_t> defences;
    std::vector<std::string> actions;
    std::vector<std::pair<EntityHandle, std::string>> skillUses;
};

// Every Reason key posted for any entity, in order.
class StealKeyWorld : public MessageWorld {
public:
    // Makes itself the current message world on construction, so the moment it is created in
    // SetUp() decides which messages it sees.
    StealKeyWorld() { makeCurrentMessageWorld(); }
    bool isValid(EntityHandle) override { return true; }
    bool hasHumanPlayer(EntityHandle) override { return true; }
    void debugMessage(EntityHandle, const WideString& text) override
    {
        const std::string line = text.toUtf8();
        const std::string prefix = "No localised message set for ";
        // "No localised message set for sneakRevealed" is kept as "sneakRevealed". A line without
        // the prefix is kept whole, so an unexpected message also shows up in the comparisons.
        keys.push_back(line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : line);
    }
    std::vector<std::string> keys;
};

// Notes the requests to the interface instead of opening anything. Players are kept as pointers
// into world().players, which stay valid because that list is not resized after SetUp().
class StealScreen : public WorldHandler {
public:
    void closePanels(Player* player) override { closedFor.push_back(player); }
    void openSteal(EntityHandle unit, EntityHandle target) override { opened.push_back({unit, target}); }
    std::vector<Player*> closedFor;
    std::vector<std::pair<EntityHandle, EntityHandle>> opened;
};

std::string outcome(const Reason& result)
{
    // A success without a message reads "0 " with a trailing space, and a caught thief reads "1
    // stealCaught".
    return std::to_string(result.flags) + " " + result.key.toUtf8();
}

} // namespace

class ActorStealTest : public ActorTest {
protected:
    static constexpr int32_t Thieves = 1;
    static constexpr int32_t Victims = 2;

    void SetUp() override
    {
        ActorTest::SetUp();
        // Sneaking makes its sneak test by class name.
        registerEntityClasses();
        // Created after the base SetUp() and dropped before the base TearDown(), which is why it
        // is held in an optional instead of being a plain member.
        keyWorld.emplace();
        world().setHandler(&screen);
        // Three slots are needed for indices 1 and 2 to exist. Slot 0 is left as it is.
        world().players.resize(3);
        for (int32_t index : {Thieves, Victims}) {
            Player& player = world().players[static_cast<size_t>(index)];
            player.playerIndex = index;
            // Each player has a team of its own, so the thief and the usual victim are never on
            // the same side.
            player.info.team = index;
        }
        // A human thief against a computer victim is the one pairing where being caught sours
        // relations. Tests that need another pairing change it themselves.
        world().players[Thieves].setControlType(Player::ControlHuman);
        world().players[Victims].setControlType(Player::ControlComputer);
    }
    void TearDown() override
    {
        // Empties the footprints while the world still stands. The validity check is needed
        // because a handle may outlive its entity.
        for (EntityHandle placed : placed_)
            if (placed.isValid())
                placed.get()->footprint = halcyx::MapObject::Footprint();
        // The screen belongs to the fixture, so the world must let go of it before the fixture is
        // destroyed.
        world().setHandler(nullptr);
        keyWorld.reset();
        ActorTest::TearDown();
    }

    // A living, standing actor of the player at the position with an inventory, facing east.
    StealActor& unit(int32_t player, const Vector3& at)
    {
        auto* actor = static_cast<StealActor*>(world().entities().addEntity(std::make_unique<StealActor>()));
        // Both calls come before the values below, so nothing they fill in can replace the points
        // and limits the tests count on.
        actor->init();
        actor->onSpawn();
        actor->status_.hitPoints = 20;
        actor->status_.actionPoints = 10.0f;
        actor->attributes_.final.derived.values[Derived::MaxHitPoints] = 20;
        // Far above the 50 that the heaviest case carries (ten units of 5.0), so weight is not
        // what stops a transfer in these tests.
        actor->attributes_.final.derived.values[Derived::MaxCarryWeight] = 1000;
        actor->setPlayerIndex(player);
        Inventory* inventory = Inventory::createInWorld();
        EXPECT_NE(inventory, nullptr);
        actor->inventory_ = inventory->handle();
        place(*actor, at);
        actor->orientation.setDirection(Vector3(1.0f, 0.0f, 0.0f));
        return *actor;
    }
    // The steal skill is not set here, so a test that needs the thief to win a roll has to raise
    // it.
    StealActor& thief() { return unit(Thieves, Vector3(10.0f, 0.0f, 10.0f)); }
    // A victim one unit east of the thief, perception 5 and steal 40 (difficulty 20), looking away from it.
    StealActor& victim(int32_t player = Victims)
    {
        StealActor& actor = unit(player, Vector3(11.0f, 0.0f, 10.0f));
        actor.attributes_.final.stats.values[Stats::Perception] = 5;
        actor.attributes_.final.skills.values[Skills::Steal] = 40;
        return actor;
    }
    // Gives the victim a brain and a controller.
    StealController& controllerOf(StealActor& actor, bool sleeping = false)
    {
        auto* controller =
            static_cast<StealController*>(world().entities().addEntity(std::make_unique<StealController>()));
        auto* brain = static_cast<StealBrain*>(world().entities().addEntity(std::make_unique<StealBrain>()));
        brain->controller = controller->handle();
        brain->sleeping = sleeping;
        // With the brain set, the victim can report a theft and can be asleep. The controller is
        // returned so that a test can read the events that reached it.
        actor.setBrain(brain->handle());
        return *controller;
    }
    // Units put into the actor's inventory; the stack that holds them.
    static EntityHandle carry(StealActor& actor, int32_t count, float weight = 0.0f, int32_t nlCount = 0)
    {
        auto* goods = static_cast<StealGoods*>(StealGoods::type.create(true));
        goods->count = count;
        goods->weight = weight;
        EntityHandle stack;
        // The inventory chooses the stack that ends up holding the units and reports it through
        // the second argument. The tests must use that handle and not the one of the goods they
        // created.
        EXPECT_TRUE(actor.addItem(goods->handle(), stack, count, true).isEmpty());
        // Set only after the units are in, so the limit on looting plays no part in adding them.
        static_cast<StealGoods*>(stack.get())->nlCount = nlCount;
        return stack;
    }
    // The units the actor carries.
    static int32_t carried(StealActor& actor)
    {
        std::vector<EntityHandle> items;
        actor.listItems(items);
        int32_t units = 0;
        // Counts every unit, including those that may not be looted, so totals can be compared
        // before and after a transfer.
        for (EntityHandle item : items)
            units += item.get()->getQuantity();
        return units;
    }
    static void setPerk(StealActor& actor, const char* name, int32_t rank)
    {
        actor.attributes_.final.perks.ranks[Perks::indexOf(WideString(name))] = rank;
    }
    // Seeds the world generator with the first seed whose coming draws please the test.
    void seedWhere(const std::function<bool(halcyx::Random&)>& fits)
    {
        for (uint32_t seed = 1;; ++seed) {
            halcyx::Random probe;
            probe.seed = seed;
            if (fits(probe)) {
                world().rng().seed = seed;
                return;
            }
        }
    }
    // The generator state after n more draws.
    uint32_t stateAfter(int32_t n)
    {
        // Works on a copy, so the world's generator does not move. Comparing its seed with this
        // value after an action proves exactly how many draws the action made.
        halcyx::Random copy = world().rng();
        for (int32_t i = 0; i < n; ++i)
            copy.next();
        return copy.seed;
    }
    void place(Entity& entity, const Vector3& at)
    {
        entity.position = at;
        entity.box.minimum = halcyx::Integer3(0, 0, 0);
        entity.box.maximum = halcyx::Integer3(2, 4, 2);
        entity.footprint = halcyx::MapObject::Footprint{1, 1, 2, 2};
        // Remembered so that TearDown() can take the footprint away again.
        placed_.push_back(entity.handle());
    }
    std::vector<std::string>& keys() { return keyWorld->keys; }

    std::optional<StealKeyWorld> keyWorld;
    StealScreen screen;

private:
    std::vector<EntityHandle> placed_;
};

TEST_F(ActorStealTest, DifficultyFromTheVictimTheGoodsAndTheSituation)
{
    enum Victim { Awake, Asleep, Unconscious, Fallen, AsleepAndFallen, UnconsciousAndFallen };
    struct Case {
        const char* what;
        bool pickpocket;
        int32_t units;
        int32_t nlUnits;
        float weight;
        int32_t asked;
        float facingX; // the victim's facing along x: the thief stands to the west
        bool samePlace;
        bool sneaking;
        Victim state;
        int32_t difficulty;
    };
    // The plain case is 20. Facing the thief adds 25 and gives 45, sneaking takes 25 off and gives
    // -5, sleep or unconsciousness takes 100 off and gives -80, and a fallen victim gives 0. A
    // sleeper who has also fallen stays at -80, so the two do not add up. The size of the stack
    // matters, but not how many units are asked for.
    const Case cases[] = {
        {"pickpocket, facing the thief", true, 10, 0, 5.0f, 1, -1.0f, false, false, Awake, 20},
        {"ten units of 0.3", false, 10, 0, 0.3f, 1, 1.0f, false, false, Awake, 26},
        {"ten units of 0.3, all asked", false, 10, 0, 0.3f, 10, 1.0f, false, false, Awake, 26},
        {"a weightless unit", false, 1, 0, 0.0f, 1, 1.0f, false, false, Awake, 20},
        {"five weightless units", false, 5, 0, 0.0f, 1, 1.0f, false, false, Awake, 21},
        {"nothing available", false, 3, 3, 2.0f, 1, 1.0f, false, false, Awake, 20},
        {"facing the thief", false, 1, 0, 0.0f, 1, -1.0f, false, false, Awake, 45},
        {"on the thief's place", false, 1, 0, 0.0f, 1, -1.0f, true, false, Awake, 20},
        {"sneaking", true, 1, 0, 0.0f, 1, 1.0f, false, true, Awake, -5},
        {"asleep", true, 1, 0, 0.0f, 1, 1.0f, false, false, Asleep, -80},
        {"unconscious", true, 1, 0, 0.0f, 1, 1.0f, false, false, Unconscious, -80},
        {"fallen", true, 1, 0, 0.0f, 1, 1.0f, false, false, Fallen, 0},
        {"asleep and fallen", true, 1, 0, 0.0f, 1, 1.0f, false, false, AsleepAndFallen, -80},
        {"unconscious and fallen", true, 1, 0, 0.0f, 1, 1.0f, false, false, UnconsciousAndFallen, -80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New actors for each case, so perks, sneaking and recorded rolls do not carry over from
        // the row before.
        StealActor& robber = thief();
        StealActor& mark = victim();
        // The perk makes the goods and the victim's facing count for nothing: ten units of 5.0
        // from a victim facing the thief still give 20. The sneaking and helpless rows have it
        // too, so they show the situation alone.
        setPerk(robber, "pickpocket", c.pickpocket ? 1 : 0);
        controllerOf(mark, c.state == Asleep || c.state == AsleepAndFallen);
        mark.unconscious_ = c.state == Unconscious || c.state == UnconsciousAndFallen ? 1 : 0;
        if (c.state == Fallen || c.state == AsleepAndFallen || c.state == UnconsciousAndFallen)
            mark.currentAction_ = WideString("Fallenback");
        mark.orientation.setDirection(Vector3(c.facingX, 0.0f, 0.0f));
        // With both on one spot there is no direction from victim to thief, and the facing penalty
        // falls away: 20 instead of 45.
        if (c.samePlace)
            mark.position = robber.position;
        if (c.sneaking)
            robber.setSneaking(true);
        const EntityHandle goods = carry(mark, c.units, c.weight, c.nlUnits);

        robber.stealOrPlant(mark.handle(), goods, c.asked, false);
        // Whether the theft succeeds does not matter here. The one-element list also proves that a
        // single roll was made.
        EXPECT_EQ(robber.defences, std::vector<int32_t>{c.difficulty});
    }
}

TEST_F(ActorStealTest, PickpocketAgainstDifficultyTwenty)
{
    struct Case {
        int32_t skill;
        int32_t drawn;
        bool taken;
    };
    // The margin is min(skill - 20, 95) less the draw: 40 - r with skill 60, 95 - r with skill 200.
    const Case cases[] = {{60, 40, true}, {60, 41, false}, {200, 95, true}, {200, 96, false}};
    // With skill 200 the surplus of 180 is cut to 95, so even the best thief fails on draws 96 to
    // 99.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "skill " << c.skill << " draw " << c.drawn);
        StealActor& robber = thief();
        StealActor& mark = victim();
        controllerOf(mark);
        setPerk(robber, "pickpocket", 1);
        robber.attributes_.final.skills.values[Skills::Steal] = c.skill;
        const EntityHandle goods = carry(mark, 4);
        // Repeats the way the roll reads its draw, the next value modulo 100. The goods are
        // already carried by now, so the steal roll gets the first draw after the seeding.
        seedWhere([&](halcyx::Random& r) { return static_cast<int32_t>(r.next() % 100u) == c.drawn; });

        const Reason result = robber.stealOrPlant(mark.handle(), goods, 3, false);
        ASSERT_EQ(robber.defences, std::vector<int32_t>{20});
        EXPECT_EQ(outcome(result), c.taken ? "0 " : "1 stealCaught");
        // Three of the four units were asked for, so success leaves 3 and 1. A failure moves
        // nothing.
        EXPECT_EQ(carried(robber), c.taken ? 3 : 0);
        EXPECT_EQ(carried(mark), c.taken ? 1 : 4);
    }
}

TEST_F(ActorStealTest, SquadMateAlwaysGivesAndTakesWithOneDraw)
{
    StealActor& robber = thief();
    // The same player as the thief is what makes this victim a squad mate.
    StealActor& mate = victim(Thieves);
    controllerOf(mate);
    mate.attributes_.final.skills.values[Skills::Steal] = 200; // no roll could beat this
    const EntityHandle goods = carry(mate, 5);

    // Taken before the call, since afterwards the generator has already moved. The draw is made
    // even though its result cannot change the outcome.
    uint32_t expected = stateAfter(1);
    EXPECT_TRUE(robber.stealOrPlant(mate.handle(), goods, 2, false).isEmpty());
    EXPECT_EQ(world().rng().seed, expected);
    EXPECT_EQ(carried(robber), 2);
    EXPECT_EQ(carried(mate), 3);

    // Planting goes the other way, as surely.
    std::vector<EntityHandle> held;
    robber.listItems(held);
    // The stolen units must form one stack, because the planting below hands over that single
    // stack.
    ASSERT_EQ(held.size(), 1u);
    expected = stateAfter(1);
    EXPECT_TRUE(robber.stealOrPlant(mate.handle(), held[0], 2, true).isEmpty());
    EXPECT_EQ(world().rng().seed, expected);
    EXPECT_EQ(carried(robber), 0);
    EXPECT_EQ(carried(mate), 5);
    EXPECT_TRUE(keys().empty());
    EXPECT_TRUE(robber.actions.empty()); // no animation
}

TEST_F(ActorStealTest, FailedTransferGrantsNoExperienceAndLosesNoUnits)
{
    StealActor& robber = thief();
    StealActor& mate = victim(Thieves);
    // Her goods are offered as if the mate carried them, so the theft is refused for the item and
    // not for the skill.
    StealActor& stranger = unit(Victims, Vector3(30.0f, 0.0f, 30.0f));
    const EntityHandle notHers = carry(stranger, 2);

    const uint32_t expected = stateAfter(1);
    const Reason result = robber.stealOrPlant(mate.handle(), notHers, 1, false);
    EXPECT_EQ(result.flags, Reason::BadItem);
    EXPECT_EQ(result.experience, 0);
    // The one draw is spent all the same, so the roll comes before the transfer is tried.
    EXPECT_EQ(world().rng().seed, expected);
    EXPECT_EQ(carried(stranger), 2);
    EXPECT_EQ(carried(robber), 0);

    // A receiver that cannot hold the units: they go back to the giver and the refusal is returned.
    const EntityHandle own = carry(robber, 3);
    // Without an inventory the mate cannot take anything. The thief ends with all 3 units again,
    // so the 2 meant for planting are not lost on the way.
    mate.inventory_ = EntityHandle();
    const Reason refused = robber.stealOrPlant(mate.handle(), own, 2, true);
    EXPECT_EQ(refused.flags, Reason::DoesNothing);
    EXPECT_EQ(refused.experience, 0);
    EXPECT_EQ(carried(robber), 3);
}

TEST_F(ActorStealTest, DeadOrClimbingThiefCannotAndDrawsNothing)
{
    // The two states are checked apart, each with a new thief who is otherwise able to steal.
    for (const char* state : {"dead", "climbing"}) {
        SCOPED_TRACE(state);
        StealActor& robber = thief();
        StealActor& mark = victim();
        if (std::string(state) == "dead")
            robber.status_.hitPoints = 0;
        else
            robber.currentAction_ = WideString("Climb");
        const EntityHandle goods = carry(mark, 1);
        const uint32_t before = world().rng().seed;
        EXPECT_EQ(robber.stealOrPlant(mark.handle(), goods, 1, false).flags, Reason::CannotDoThat);
        // An unchanged seed shows that the refusal comes before the roll, so a thief who cannot
        // act does not disturb later random results.
        EXPECT_EQ(world().rng().seed, before);
        EXPECT_EQ(carried(mark), 1);
    }
}

TEST_F(ActorStealTest, CaughtSneakingThiefIsRevealedAndTheVictimsSideAlarmed)
{
    StealActor& robber = thief();
    StealActor& mark = victim();
    StealController& alarm = controllerOf(mark);
    robber.setSneaking(true);
    ASSERT_TRUE(robber.isSneaking());
    const EntityHandle goods = carry(mark, 2);
    // Starts the relation at 0, so the -5 below is the whole effect of this one theft.
    world().setPlayerAlignment(0, Victims, Thieves);

    const uint32_t expected = stateAfter(1); // steal skill 0: the roll cannot succeed
    const Reason result = robber.stealOrPlant(mark.handle(), goods, 1, false);
    EXPECT_EQ(outcome(result), "1 stealCaught");
    EXPECT_EQ(world().rng().seed, expected);
    // Being caught ends the sneaking, and this is the only message posted. The caught key itself
    // is returned to the caller instead.
    EXPECT_FALSE(robber.isSneaking());
    EXPECT_EQ(keys(), std::vector<std::string>{"sneakRevealed"});
    // The panels are closed for the thief's player, not for the victim's.
    EXPECT_EQ(screen.closedFor, std::vector<Player*>{&world().players[Thieves]});
    ASSERT_EQ(alarm.events.size(), 1u);
    const GameEvent& event = alarm.events[0];
    EXPECT_EQ(event.name, WideString("caughtThief"));
    EXPECT_EQ(event.origin, mark.handle());
    EXPECT_EQ(event.subject, robber.handle());
    // The alarm is placed where the thief stands, at x 10, and not at the victim's x 11.
    EXPECT_FLOAT_EQ(event.position.x, 10.0f);
    EXPECT_FLOAT_EQ(event.strength, 1.0f);
    EXPECT_EQ(world().getPlayerAlignment(Victims, Thieves), -5);
    // The attempt on a stranger plays the "Magic" action, unlike the exchange with a squad mate,
    // which plays none.
    EXPECT_EQ(robber.actions, std::vector<std::string>{"Magic"});
    EXPECT_EQ(carried(mark), 2);
}

TEST_F(ActorStealTest, BluffSparesTheAlarmAndRelationsButNotTheFailure)
{
    struct Case {
        int32_t charisma;
        bool bluffed;
    };
    // The charisma roll succeeds when the charisma reaches a draw in [0, max(charisma + 1, 10)):
    // always for 10; for 0 only when the draw is 0, which the seed below rules out.
    const Case cases[] = {{10, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "charisma " << c.charisma);
        StealActor& robber = thief();
        StealActor& mark = victim();
        StealController& alarm = controllerOf(mark);
        setPerk(robber, "bluffMaster", 1);
        robber.attributes_.final.stats.values[Stats::Charisma] = c.charisma;
        const EntityHandle goods = carry(mark, 1);
        world().setPlayerAlignment(0, Victims, Thieves);
        // The first draw is thrown away here because the steal roll uses it. The condition looks
        // at the second one, which decides the bluff.
        seedWhere([](halcyx::Random& r) {
            r.next(); // the steal roll, lost whatever it gives
            return r.next() >= 16384u;
        });

        // Two draws, steal and then charisma, in both cases. It has to be computed after the
        // seeding, as it starts from the generator's present state.
        const uint32_t expected = stateAfter(2);
        EXPECT_EQ(outcome(robber.stealOrPlant(mark.handle(), goods, 1, false)), "1 stealCaught");
        EXPECT_EQ(world().rng().seed, expected);
        EXPECT_EQ(alarm.events.size(), c.bluffed ? 0u : 1u);
        // The bluff still returns stealCaught above. What it saves is the alarm and the 5 points
        // of relation.
        EXPECT_EQ(world().getPlayerAlignment(Victims, Thieves), c.bluffed ? 0 : -5);
    }
}

TEST_F(ActorStealTest, OnlyAHumanThiefRobbingAComputerPlayerSoursRelations)
{
    struct Case {
        bool thiefHuman;
        bool victimHuman;
        bool alwaysFriend;
        int32_t feeling;
    };
    // The first row is the case that costs 5. Each of the others changes one condition of it,
    // which is enough to keep the relation at 0.
    const Case cases[] = {
        {true, false, false, -5}, {true, true, false, 0}, {false, false, false, 0}, {true, false, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "thief human " << c.thiefHuman << " victim human " << c.victimHuman
                                        << " always friend " << c.alwaysFriend);
        world().players[Thieves].setControlType(c.thiefHuman ? Player::ControlHuman : Player::ControlComputer);
        world().players[Victims].setControlType(c.victimHuman ? Player::ControlHuman : Player::ControlComputer);
        // Reset for every case, since the first one leaves -5 behind in the shared world.
        world().setPlayerAlignment(0, Victims, Thieves);
        StealActor& robber = thief();
        StealActor& mark = victim();
        controllerOf(mark);
        mark.alwaysFriend_ = c.alwaysFriend ? 1 : 0;
        const EntityHandle goods = carry(mark, 1);

        robber.stealOrPlant(mark.handle(), goods, 1, false);
        EXPECT_EQ(world().getPlayerAlignment(Victims, Thieves), c.feeling);
    }
}

TEST_F(ActorStealTest, PendingSkillWaitsInReachAndIsDroppedUnpaidOutOfReach)
{
    for (const bool inReach : {true, false}) {
        SCOPED_TRACE(inReach ? "in reach" : "out of reach");
        StealActor& medic = thief();
        SkillObject* patient =
            static_cast<SkillObject*>(world().entities().addEntity(std::make_unique<SkillObject>("patient")));
        // The medic stands at x 10, so 10.5 is within reach and 14 is not.
        place(*patient, Vector3(inReach ? 10.5f : 14.0f, 0.0f, 10.0f));
        medic.reachTarget_ = patient->handle();
        medic.reachParam_ = Skills::FirstAid;
        // The cost of 6 is more than the 2 points left, so the skill cannot be paid for in either
        // case. Only the distance decides between waiting and giving up.
        medic.pendingActionCost_ = 6.0f;
        medic.status_.actionPoints = 2.0f;
        medic.currentAction_ = WideString("Magic");
        // The message log is shared by both cases, so it must be empty before each one.
        keys().clear();
        const uint32_t before = world().rng().seed;

        // The "Magic" action ends: the skill waits silently, or its target has walked off.
        medic.finishAction();
        EXPECT_FLOAT_EQ(medic.status_.actionPoints, 2.0f);
        EXPECT_EQ(world().rng().seed, before);
        if (inReach) {
            EXPECT_TRUE(keys().empty());
            // The field was set to "Magic" directly above, so this entry comes from finishAction()
            // starting the action again in order to wait.
            EXPECT_EQ(medic.actions, std::vector<std::string>{"Magic"});
            EXPECT_EQ(medic.reachTarget_, patient->handle());
            EXPECT_EQ(medic.reachParam_, Skills::FirstAid);
            EXPECT_FLOAT_EQ(medic.pendingActionCost_, 6.0f);
        } else {
            // Giving up clears the whole pending record: target, parameter, cost and action. The
            // player is told why, but no points are taken.
            EXPECT_EQ(keys(), std::vector<std::string>{"skillOutOfReach"});
            EXPECT_TRUE(medic.reachTarget_.isNull());
            EXPECT_EQ(medic.reachParam_, -1);
            EXPECT_FLOAT_EQ(medic.pendingActionCost_, 0.0f);
            EXPECT_TRUE(medic.currentAction_.isEmpty());
        }
        // This target is set when a skill is really applied, as the next test shows, so it stays
        // null whether the skill waits or is dropped.
        EXPECT_TRUE(medic.interactTarget_.isNull());
    }
}

TEST_F(ActorStealTest, PendingSkillIsAppliedPaidPostedAndReported)
{
    StealActor& medic = thief();
    auto* patient = static_cast<SkillObject*>(world().entities().addEntity(std::make_unique<SkillObject>("patient")));
    // Half a unit from the medic, and the cost of 4 is covered by 10 points, so nothing holds the
    // skill back.
    place(*patient, Vector3(10.5f, 0.0f, 10.0f));
    const EntityHandle kit = carry(medic, 1);
    medic.enableScriptEvents_ = 1;
    medic.reachTarget_ = patient->handle();
    // The kit is the tool of the skill. It belongs to the pending record and is cleared with it,
    // although the medic goes on carrying it.
    medic.reachCompanion_ = kit;
    medic.reachParam_ = Skills::FirstAid;
    medic.pendingActionCost_ = 4.0f;
    medic.status_.actionPoints = 10.0f;
    medic.currentAction_ = WideString("Magic");

    medic.finishAction();
    // The key made by the patient's applySkill() arrives as a message, so the object's answer is
    // what gets posted.
    EXPECT_EQ(keys(), std::vector<std::string>{"firstAid on patient"});
    EXPECT_FLOAT_EQ(medic.status_.actionPoints, 6.0f);
    EXPECT_EQ(medic.interactTarget_, patient->handle());
    ASSERT_EQ(medic.skillUses.size(), 1u);
    EXPECT_EQ(medic.skillUses[0], std::make_pair(patient->handle(), std::string("firstAid")));
    // Everything pending must be gone by now, or the next action to end would apply and charge the
    // skill a second time.
    EXPECT_TRUE(medic.reachTarget_.isNull());
    EXPECT_TRUE(medic.reachCompanion_.isNull());
    EXPECT_EQ(medic.reachParam_, -1);
    EXPECT_FLOAT_EQ(medic.pendingActionCost_, 0.0f);
    EXPECT_TRUE(medic.currentAction_.isEmpty());
}

TEST_F(ActorStealTest, TrapsSkillGoesToTheTrapOfATrappedTarget)
{
    for (const bool trapped : {true, false}) {
        SCOPED_TRACE(trapped ? "trapped" : "untrapped");
        StealActor& expert = thief();
        auto* door = static_cast<SkillObject*>(world().entities().addEntity(std::make_unique<SkillObject>("door")));
        auto* trap =
            static_cast<SkillObject*>(world().entities().addEntity(std::make_unique<SkillObject>("trap", true)));
        // The skill is aimed at the door in both cases. Only this link decides whether it is
        // passed on to the trap.
        if (trapped)
            door->setTrap(trap->handle());
        expert.enableScriptEvents_ = 1;
        expert.reachTarget_ = door->handle();
        expert.reachParam_ = Skills::Traps;

        // Called directly instead of through finishAction(), so the returned Reason can be read
        // here and does not go out as a message.
        const Reason result = expert.applyPendingSkill();
        const EntityHandle worked = trapped ? trap->handle() : door->handle();
        EXPECT_EQ(outcome(result), trapped ? "1 traps on trap" : "1 traps on door");
        // The object worked on replaces the one aimed at, both in the interaction target and in
        // the noted skill use.
        EXPECT_EQ(expert.interactTarget_, worked);
        ASSERT_EQ(expert.skillUses.size(), 1u);
        EXPECT_EQ(expert.skillUses[0], std::make_pair(worked, std::string("traps")));
    }
}

TEST_F(ActorStealTest, StealSkillOpensTheStealScreenOnActorsOnly)
{
    StealActor& robber = thief();
    StealActor& mark = victim();
    auto* crate = static_cast<SkillObject*>(world().entities().addEntity(std::make_unique<SkillObject>("crate")));
    for (EntityHandle target : {mark.handle(), crate->handle()}) {
        robber.reachTarget_ = target;
        robber.reachParam_ = Skills::Steal;
        const uint32_t before = world().rng().seed;
        const Reason result = robber.applyPendingSkill();
        // An actor gives 0 and a crate gives DoesNothing, which is the crate's only sign of
        // refusal, as it never answers with its own key.
        EXPECT_EQ(result.flags, target == mark.handle() ? 0 : Reason::DoesNothing);
        // Opening the screen draws nothing from the generator. The roll belongs to stealOrPlant(),
        // which runs once goods have been chosen.
        EXPECT_EQ(world().rng().seed, before);
        EXPECT_TRUE(robber.reachTarget_.isNull());
    }
    using Opened = std::pair<EntityHandle, EntityHandle>;
    // One entry after two attempts: the thief and the actor are passed on, and the crate never
    // reaches the screen.
    EXPECT_EQ(screen.opened, std::vector<Opened>{Opened(robber.handle(), mark.handle())});
}

} // namespace kyv::test
