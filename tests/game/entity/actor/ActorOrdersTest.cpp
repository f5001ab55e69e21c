// The actor's orders: what each order queues (stance changes, approaches),
// the queue runner, and the use, skill and talk orders with their refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "game/core/Derived.h"
#include "game/core/Skills.h"
#include "game/core/WeaponMode.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/actor/Order.h"
#include "game/world/World.h"
#include "game/world/WorldHandler.h"
#include "tests/game/entity/actor/ActorFixture.h"

namespace kyv::test {
namespace {

using halcyx::IntegerBox;
using halcyx::Vector3;
using halcyx::WideString;

// A world in which every entity sees every other.
class OpenSightWorld : public World {
public:
    // The handles are ignored, so a test never has to arrange positions or facing for one entity
    // to be seen by another.
    bool recordsSight(EntityHandle, EntityHandle) override { return true; }
};

// An in-game screen that notes which screens it was asked to open.
class ScreenLog : public WorldHandler {
public:
    // The overrides append one word per call, so the log shows order and repeats as well as the
    // kind of screen; an empty log proves that none was opened.
    void openGeneral(EntityHandle, EntityHandle) override { opened.push_back("general"); }
    void openRecruit(EntityHandle, EntityHandle) override { opened.push_back("recruit"); }
    void openBarter(EntityHandle, EntityHandle) override { opened.push_back("barter"); }
    void openGamble(EntityHandle, EntityHandle) override { opened.push_back("gamble"); }
    // The spoken text is joined to the word "dialogue", which lets a test tell the looked-up line
    // ("hello there") from the name of the speech node ("hello").
    void openDialogue(EntityHandle, EntityHandle, const WideString& speech) override
    {
        opened.push_back("dialogue " + speech.toUtf8());
    }
    std::vector<std::string> opened;
};

// The ordering actor: reach, weapon and moves under the test's control; postures noted.
class OrderActor : public Actor {
public:
    using Actor::attributes_;
    using Actor::currentHand_;
    using Actor::equipped_;
    using Actor::orders_;
    using Actor::pendingActionCost_;
    using Actor::posture_;
    using Actor::selectedStance_;
    using Actor::status_;
    using Actor::unconscious_;

    float maxActionPoints() override { return 100.0f; }
    // The answer is the same for whatever entity is asked about. It is kept apart from
    // `handOverReach`, so a test can fail one kind of reach while the other still holds.
    bool canReach(EntityHandle) override { return reach; }
    // An empty Reason means the partner is close enough; any flag set, here 0x01, makes the Reason
    // non-empty and so a refusal.
    Reason checkReach(EntityHandle) override { return handOverReach ? Reason() : Reason(0x01); }
    EntityHandle getActiveItem() override { return activeItem; }
    // Only the name is noted and `posture_` is left as it was, so a test that needs a crouched or
    // prone actor has to write `posture_` itself.
    void setPosture(const WideString& name, const WideString&) override { postures.push_back(name.toUtf8()); }
    AttackCheck requestAttack(EntityHandle, int32_t location, bool ignoreTargetBlock) override
    {
        // Location and block flag are folded into one number so that a single comparison checks
        // both: location 2 with the block ignored gives 2 * 2 + 1 = 5, without it 4.
        attacks.push_back(location * 2 + (ignoreTargetBlock ? 1 : 0));
        return attackAnswer;
    }
    void postCombatResult(const AttackCheck& check) override { combatResults.push_back(check.failureFlags); }
    // The call is recorded but the actor's position does not change, so distances in a test stay
    // as the test set them. The last flag is dropped.
    void moveTo(const Vector3& destination, bool run, float stopDistance, float budgetScale, bool) override
    {
        moves.push_back({destination, run, stopDistance, budgetScale});
    }

    struct Move {
        Vector3 destination;
        bool run;
        float stopDistance;
        float budgetScale;
    };
    bool reach = true;
    bool handOverReach = true;
    // This handle is returned as it stands and has no link to `equipped_`: tests of range set this
    // one, tests of skill tools fill the hands.
    EntityHandle activeItem;
    std::vector<std::string> postures;
    std::vector<Move> moves;
    // Left at its default it carries no failure, so the attack goes through and no combat result
    // is posted; a test puts failure flags here to see them reported.
    AttackCheck attackAnswer;
    std::vector<int32_t> attacks;
    std::vector<int32_t> combatResults;
};

// A partner to talk to, with the roles the test gives it.
class Partner : public Actor {
public:
    bool isGeneral() override { return general; }
    bool isRecruitMaster() override { return recruiter; }
    bool canBarter() override { return trader; }
    bool canGamble() override { return gambler; }
    WideString clickSpeech() override { return speech; }
    // The roles are independent flags, so a partner can hold several at once and a test can see
    // which of them wins.
    bool general = false, recruiter = false, trader = false, gambler = false;
    WideString speech;
};

// An item: a tool for one skill when `skill` is set, of the item type given.
class Item : public Entity {
public:
    bool isCollectable() override { return true; }
    // The empty check comes first so that an item with no skill set is a tool for nothing, even if
    // it is asked about an empty name.
    bool appliesSkill(const WideString& name) override { return !skill.isEmpty() && name == skill; }
    bool isUsableBy(EntityHandle, bool) override { return true; }
    // This is the range added to an approach's stopping distance; `mode.maximumRange` is a
    // separate value that decides whether there is an approach at all. A test of a close-range
    // weapon has to set both.
    float getRange(EntityHandle) override { return range; }
    const WeaponMode* getWeaponMode() override { return &mode; }
    void setType(const char* type) { itemType_ = WideString(type); }
    WideString skill;
    float range = 0.0f;
    WeaponMode mode;
};

// Something to use a skill on; it takes the one skill named.
class Thing : public Entity {
public:
    bool isUsable() override { return usable; }
    // The name is only compared, never rewritten, although it comes in by a non-const reference.
    // The result is true for an exact match with `takes`.
    bool getApplicableSkill(WideString& name) override { return name == takes; }
    bool usable = false;
    WideString takes;
};

// A vehicle with a driver, noting where it is sent.
class Car : public Entity {
public:
    bool isVehicle() override { return true; }
    EntityHandle getDriver() override { return driver; }
    void moveTo(const Vector3& destination, bool run, float stopDistance, float budgetScale, bool flag) override
    {
        // The arguments are flattened into floats so one vector comparison covers the whole call,
        // in the order x, run, stop distance, budget scale, flag. The y and z of the destination
        // are not kept.
        sent.push_back({destination.x, run ? 1.0f : 0.0f, stopDistance, budgetScale, flag ? 1.0f : 0.0f});
    }
    EntityHandle driver;
    std::vector<std::vector<float>> sent;
};

// A sentry brain, noting the targets it is given.
class Sentry : public Entity {
public:
    bool isSentryAI() override { return true; }
    void setSentryTarget(EntityHandle target, int32_t location) override { given.push_back({target, location}); }
    std::vector<std::pair<EntityHandle, int32_t>> given;
};

// Fixture for the order tests. It replaces the world with one of open sight, places entities and
// living actors in it, builds orders from their parts and reads back the codes waiting in an
// actor's queue.
class ActorOrdersTest : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        // The old world is destroyed before the new one is constructed. A plain assignment would
        // build the new world first, while the old one was still the current one.
        World::current.reset();
        World::current = std::make_unique<OpenSightWorld>();
        world().reset();
    }
    void TearDown() override
    {
        // The screen logs are locals of the test bodies and are gone by now, so the world's
        // pointer to one is dropped before the base class takes anything down.
        world().setHandler(nullptr);
        ActorTest::TearDown();
    }

    // The world takes ownership through the unique_ptr and the caller gets a plain reference, so
    // an entity must not be deleted by the test or used after the world is gone. The box and
    // position are written after `init`, so the values given here are the ones that stand.
    template <class T> T& add(const Vector3& at)
    {
        auto* entity = static_cast<T*>(world().entities().addEntity(std::make_unique<T>()));
        entity->init();
        // The box is 4 units wide along x and along z. The expected stopping distances below are
        // built from these sides, so changing them changes those numbers.
        entity->box = IntegerBox{{0, 0, 0}, {4, 14, 4}};
        entity->position = at;
        return *entity;
    }
    // A standing, living actor with action points at the position.
    template <class T = OrderActor> T& actorAt(const Vector3& at)
    {
        T& actor = add<T>(at);
        // Spawning comes before the status is set, so the hit points and action points below are
        // what the test starts with, whatever the spawn put there.
        actor.onSpawn();
        ActorStatus status;
        // A default ActorStatus stands for a dead actor in these tests, so hit points have to be
        // given for orders to be accepted.
        status.hitPoints = 20;
        status.actionPoints = 50.0f;
        actor.setStatus(status);
        return actor;
    }
    // Builds an order with its target in `handleA` and its item in `handleB`. The point and the
    // stopping distance stay zero, so a caller that orders a move has to fill in the point
    // afterwards.
    static Order command(GameCommand::Code code, EntityHandle target, EntityHandle item, uint32_t value, uint32_t flags)
    {
        Order order;
        order.command.code = code;
        order.command.handleA = target;
        order.command.handleB = item;
        // Value and flags share one parameter word: an attack made with value 3 and flags 1
        // carries location 3, read back through `parameterValue`, with the run bit beside it.
        order.command.parameter = GameCommand::parameterWord(value, flags);
        return order;
    }
    // Lists the waiting codes from front to back, the order in which they would be carried out,
    // without taking any off the queue.
    static std::vector<int32_t> codes(const OrderActor& actor)
    {
        std::vector<int32_t> out;
        for (const Order& order : actor.orders_)
            out.push_back(order.command.code);
        return out;
    }
};

TEST_F(ActorOrdersTest, EveryFieldOfANewOrderIsZero)
{
    alignas(Order) unsigned char storage[sizeof(Order)];
    // The memory is filled with a non-zero pattern first, so a field that the constructor forgets
    // shows up as 0xAB bytes instead of passing because the memory happened to be zero.
    std::memset(storage, 0xAB, sizeof storage);
    // There are no parentheses after `Order` on purpose: with `Order()` the language could zero
    // the object by itself, and the test would no longer show that the type sets its own fields.
    const Order* order = new (storage) Order;
    EXPECT_EQ(order->command.code, 0);
    EXPECT_EQ(order->command.actorIndex, 0);
    EXPECT_EQ(order->command.handleA, EntityHandle());
    EXPECT_EQ(order->command.handleB, EntityHandle());
    EXPECT_EQ(order->command.point, Vector3());
    EXPECT_EQ(order->command.parameter, 0u);
    EXPECT_EQ(order->stopDistance, 0.0f);
    // An object made by placement new is never destroyed on its own, and its storage is a local
    // array, so the destructor is called by hand and nothing is freed.
    order->~Order();
}

TEST_F(ActorOrdersTest, AnApproachCarriesOnlyTheRunBitOfTheOrderItServes)
{
    OrderActor& actor = actorAt(Vector3(10.0f, 0.0f, 10.0f));
    Item& item = add<Item>(Vector3(20.0f, 0.0f, 14.0f));
    actor.reach = false;
    // Value 5 and flags 7 fill the value and the three lowest flag bits, so anything copied over
    // to the approach besides the run bit would be seen.
    actor.orderPickUp(command(GameCommand::PickUp, EntityHandle(), item.handle(), 5, 7));

    // This is an ASSERT because the next line takes the front of the queue, which is undefined
    // when the queue is empty.
    ASSERT_EQ(codes(actor), (std::vector<int32_t>{GameCommand::Move, GameCommand::PickUp}));
    const Order& approach = actor.orders_.front();
    EXPECT_EQ(approach.command.point, item.position);
    EXPECT_EQ(approach.command.parameter, GameCommand::kFlag0) << "no bit 1, bit 2 or parameter of the pick-up";
    EXPECT_EQ(approach.command.handleA, EntityHandle());
    EXPECT_EQ(approach.command.handleB, EntityHandle());
    EXPECT_EQ(approach.command.actorIndex, 0);
    // Two boxes of 4 x 4 map units: (4 + 4 + 4 + 4) / 16 + 1.
    EXPECT_FLOAT_EQ(approach.stopDistance, 2.0f);

    // `approach` refers into this queue and is dangling from here on.
    actor.orders_.clear();
    actor.reach = true;
    actor.orderPickUp(command(GameCommand::PickUp, EntityHandle(), item.handle(), 5, 0));
    EXPECT_EQ(codes(actor), (std::vector<int32_t>{GameCommand::PickUp})) << "an item in reach needs no approach";
}

TEST_F(ActorOrdersTest, AMoveIsWrappedInTheStanceOrdersItNeeds)
{
    struct Case {
        const char* name;
        const char* posture;
        // Index of the stance the player has chosen: the rows use 0 for standing, 1 for crouched
        // and 2 for prone. It may differ from the posture the actor is in at the moment.
        int32_t selected;
        bool run;
        int32_t mode;
        std::vector<int32_t> expected;
    };
    const int32_t move = GameCommand::Move, stand = GameCommand::Stand, crouch = GameCommand::Crouch,
                  prone = GameCommand::Prone;
    // In real time a run needs a standing actor: one who is crouched gets Stand, Move and then
    // Crouch to return to the selected stance. A walk only corrects the posture beforehand, when
    // it differs from the selected stance, so a standing actor with prone selected gets Prone,
    // Move. In the turn-based row the run adds no stance orders.
    const Case cases[] = {
        {"crouched run, crouch selected", "Crouch", 1, true, 0, {stand, move, crouch}},
        {"prone run, prone selected", "Prone", 2, true, 0, {stand, move, prone}},
        {"standing run", "Stand", 0, true, 0, {move}},
        {"crouched walk, crouch selected", "Crouch", 1, false, 0, {move}},
        {"standing walk, prone selected", "Stand", 2, false, 0, {prone, move}},
        {"prone walk, stand selected", "Prone", 0, false, 0, {stand, move}},
        {"turn-based crouched run", "Crouch", 1, true, 1, {move}},
    };
    for (const Case& c : cases) {
        world().mode = c.mode;
        // A fresh actor per row starts with an empty queue, so the codes compared below come from
        // this row's order alone.
        OrderActor& actor = actorAt(Vector3(5.0f, 0.0f, 5.0f));
        actor.posture_ = WideString(c.posture);
        actor.selectedStance_ = c.selected;
        Order order = command(GameCommand::Move, EntityHandle(), EntityHandle(), 0, c.run ? 1u : 0u);
        order.command.point = Vector3(30.0f, 0.0f, 5.0f);
        actor.orderMove(order);
        EXPECT_EQ(codes(actor), c.expected) << c.name;
    }
}

TEST_F(ActorOrdersTest, OnlyACloseRangeWeaponApproachesAFarTarget)
{
    OrderActor& actor = actorAt(Vector3(10.0f, 0.0f, 10.0f));
    OrderActor& target = actorAt(Vector3(20.0f, 0.0f, 10.0f));
    Item& knife = add<Item>(Vector3());
    knife.range = 1.5f;
    actor.activeItem = knife.handle();

    // The actors are 10 apart and the weapon's maximum range is 1.5, so the attack must be
    // preceded by a move. This value makes the choice; `range` above goes into the stopping
    // distance.
    knife.mode.maximumRange = 1.5f;
    actor.orderAttack(command(GameCommand::Attack, target.handle(), EntityHandle(), 3, 1));
    ASSERT_EQ(codes(actor), (std::vector<int32_t>{GameCommand::Move, GameCommand::Attack}));
    EXPECT_EQ(actor.orders_.front().command.point, target.position);
    // Two boxes with sides of 4 along x and z give 4 + 4 + 4 + 4 = 16, times 0.0625 is 1, plus the
    // range of 1.5 makes 2.5. A pick-up adds 1 there in place of the item's range.
    EXPECT_FLOAT_EQ(actor.orders_.front().stopDistance, 16 * 0.0625f + 1.5f) << "the boxes plus the item's range";
    EXPECT_EQ(actor.orders_.back().command.parameterValue(), 3);

    actor.orders_.clear();
    // The target is still 10 away, now well inside a maximum range of 30.
    knife.mode.maximumRange = 30.0f;
    actor.orderAttack(command(GameCommand::Attack, target.handle(), EntityHandle(), 3, 1));
    EXPECT_EQ(codes(actor), (std::vector<int32_t>{GameCommand::Attack})) << "a ranged weapon fires from here";

    actor.orders_.clear();
    knife.mode.maximumRange = 1.5f;
    // Now the two are 2 apart, less than the 2.5 at which an approach would stop, so there is
    // nothing to walk.
    target.position = Vector3(12.0f, 0.0f, 10.0f);
    actor.orderAttack(command(GameCommand::Attack, target.handle(), EntityHandle(), 3, 1));
    EXPECT_EQ(codes(actor), (std::vector<int32_t>{GameCommand::Attack})) << "a target within the weapon's reach";

    actor.orders_.clear();
    actor.posture_ = WideString("Crouch");
    target.position = Vector3(20.0f, 0.0f, 10.0f);
    actor.orderAttack(command(GameCommand::Attack, target.handle(), EntityHandle(), 3, 1));
    EXPECT_EQ(codes(actor), (std::vector<int32_t>{GameCommand::Stand, GameCommand::Move, GameCommand::Attack}))
        << "a crouched actor stands up to run to its target";
}

TEST_F(ActorOrdersTest, ADriversMoveSendsTheVehicleAndASentryHearsOfTheTargetInRealTime)
{
    OrderActor& actor = actorAt(Vector3());
    Car& car = add<Car>(Vector3());
    // The link is made from both ends: the car names its driver here and the actor names its
    // vehicle on the next line.
    car.driver = actor.handle();
    actor.setVehicle(car.handle());
    Order move =
        command(GameCommand::Move, EntityHandle(), EntityHandle(), 0, GameCommand::kFlag0 | GameCommand::kFlag2);
    move.command.point = Vector3(9.0f, 0.0f, 0.0f);
    actor.orderMove(move);
    EXPECT_TRUE(actor.orders().empty()) << "the driver itself stays put";
    // Run arrives as 1 and flag 2 as the last argument, with x at 9. Stop distance and budget
    // scale are both 0 here, unlike the scale of 1 that the queue runner passes for an actor on
    // foot.
    EXPECT_EQ(car.sent, (std::vector<std::vector<float>>{{9.0f, 1.0f, 0.0f, 0.0f, 1.0f}}));
    // The actor leaves the car so that the attacks below are those of an actor on foot.
    actor.setVehicle(EntityHandle());

    OrderActor& target = actorAt(Vector3(5.0f, 0.0f, 0.0f));
    Sentry& sentry = add<Sentry>(Vector3());
    actor.setAttached(sentry.handle());
    const Order attack = command(GameCommand::Attack, target.handle(), EntityHandle(), 6, 0);
    actor.orderAttack(attack);
    // Mode 1 is turn-based. The same attack is given again, and the sentry's list must not grow.
    world().mode = 1;
    actor.orderAttack(attack);
    ASSERT_EQ(sentry.given.size(), 1u) << "only in real time";
    EXPECT_EQ(sentry.given[0].first, target.handle());
    EXPECT_EQ(sentry.given[0].second, 6);
    // Telling the sentry does not replace the actor's own attack: both orders were queued,
    // whatever the mode.
    EXPECT_EQ(codes(actor), (std::vector<int32_t>{GameCommand::Attack, GameCommand::Attack}));
}

TEST_F(ActorOrdersTest, TheQueueRefusesTheDeadTheUnconsciousAndTheClimbing)
{
    OrderActor& actor = actorAt(Vector3());
    const Order crouch = command(GameCommand::Crouch, EntityHandle(), EntityHandle(), 0, 0);
    actor.queueOrder(crouch);
    EXPECT_EQ(actor.orders().size(), 1u);
    actor.unconscious_ = 1;
    actor.queueOrder(crouch);
    EXPECT_EQ(actor.orders().size(), 1u);
    // Consciousness is restored before the actor is made dead, so the next refusal can only come
    // from the missing hit points.
    actor.unconscious_ = 0;
    ActorStatus dead;
    actor.setStatus(dead);
    actor.queueOrder(crouch);
    EXPECT_EQ(actor.orders().size(), 1u);
    // The queue drops an order silently, while `orderSkill` hands back a reason the caller can
    // show.
    EXPECT_EQ(actor.orderSkill(crouch).flags, Reason::CannotDoThat);
}

TEST_F(ActorOrdersTest, TheRunnerMovesAndRestsWhenTheQueueIsEmpty)
{
    OrderActor& actor = actorAt(Vector3());
    Order move = command(GameCommand::Move, EntityHandle(), EntityHandle(), 0, 1);
    move.command.point = Vector3(7.0f, 0.0f, 3.0f);
    move.stopDistance = 2.5f;
    // The order is put straight into the queue, past the checks of `queueOrder`, so that only the
    // runner is under test.
    actor.orders_.push_back(move);
    actor.executeNextOrder();
    ASSERT_EQ(actor.moves.size(), 1u);
    EXPECT_EQ(actor.moves[0].destination, move.command.point);
    EXPECT_TRUE(actor.moves[0].run);
    EXPECT_EQ(actor.moves[0].stopDistance, 2.5f);
    EXPECT_EQ(actor.moves[0].budgetScale, 1.0f);
    EXPECT_TRUE(actor.orders().empty());

    // Earlier postures are discarded so that the comparison covers only what the runner does with
    // an empty queue.
    actor.postures.clear();
    actor.executeNextOrder();
    EXPECT_EQ(actor.postures, (std::vector<std::string>{"Breathe"})) << "an empty queue returns the actor to rest";
    // Even at rest the actor schedules its next think.
    EXPECT_GT(actor.nextEngineThink(), 0.0f);
}

TEST_F(ActorOrdersTest, AnAttackThatCannotBeMadeSaysWhy)
{
    OrderActor& actor = actorAt(Vector3());
    OrderActor& target = actorAt(Vector3(3.0f, 0.0f, 0.0f));
    // Flag 1 of the order reaches `requestAttack` as the wish to ignore the target's block.
    const Order attack = command(GameCommand::Attack, target.handle(), EntityHandle(), 2, GameCommand::kFlag1);
    actor.orders_.push_back(attack);
    actor.executeNextOrder();
    EXPECT_EQ(actor.attacks, (std::vector<int32_t>{2 * 2 + 1})) << "location 2, ignoring the target's block";
    EXPECT_TRUE(actor.combatResults.empty());

    // The third argument is the failure flags. With any set, the runner passes the check on to
    // `postCombatResult`, where the same 0x0080 must arrive.
    actor.attackAnswer = AttackCheck(0, 0, 0x0080);
    actor.orders_.push_back(attack);
    actor.executeNextOrder();
    EXPECT_EQ(actor.combatResults, (std::vector<int32_t>{0x0080}));
}

TEST_F(ActorOrdersTest, ClearingLetsTheUseGoAndWithAllTheSkillToo)
{
    OrderActor& actor = actorAt(Vector3());
    Thing& door = add<Thing>(Vector3(1.0f, 0.0f, 0.0f));
    door.takes = WideString("lockpick");
    actor.useSkillOn(command(GameCommand::Skill, door.handle(), EntityHandle(), Skills::Lockpick, 0));
    ASSERT_EQ(actor.skillTarget(), door.handle());
    // A blank order is enough here; it is never run and only gives the clearing something to
    // remove.
    actor.orders_.push_back(Order());
    // With false only the queue is emptied and the skill under way keeps its target. With true,
    // below, the target goes too and the index returns to -1, the value for no skill.
    actor.clearOrders(false);
    EXPECT_TRUE(actor.orders().empty());
    EXPECT_EQ(actor.skillTarget(), door.handle());
    actor.clearOrders(true);
    EXPECT_EQ(actor.skillTarget(), EntityHandle());
    EXPECT_EQ(actor.skillIndex(), -1);
}

TEST_F(ActorOrdersTest, SkillOrdersOnTargetsThatTakeThemOrNot)
{
    struct Case {
        const char* name;
        int32_t skill;
        const char* takes;
        bool onSelf;
        int32_t flags;
    };
    // Repair is refused because the thing takes only lockpick, while traps is accepted on that
    // same thing, so that skill does not depend on what the target takes. Steal is turned away
    // because the target is the actor itself.
    const Case cases[] = {
        {"lockpick on a lock", Skills::Lockpick, "lockpick", false, 0},
        {"repair on a lock", Skills::Repair, "lockpick", false, Reason::DoesNothing},
        {"traps on anything", Skills::Traps, "lockpick", false, 0},
        {"steal on oneself", Skills::Steal, "steal", true, Reason::CannotDoThat},
    };
    for (const Case& c : cases) {
        OrderActor& actor = actorAt(Vector3());
        Thing& thing = add<Thing>(Vector3(1.0f, 0.0f, 0.0f));
        thing.takes = WideString(c.takes);
        const EntityHandle target = c.onSelf ? actor.handle() : thing.handle();
        const Reason result = actor.useSkillOn(command(GameCommand::Skill, target, EntityHandle(), c.skill, 0));
        EXPECT_EQ(result.flags, c.flags) << c.name;
        // The last posture is read only in this branch; after a refusal the list may be empty and
        // `back` would be undefined.
        if (c.flags == 0) {
            EXPECT_EQ(actor.skillTarget(), target) << c.name;
            EXPECT_EQ(actor.skillIndex(), c.skill) << c.name;
            EXPECT_EQ(actor.postures.back(), "Magic") << c.name;
        } else {
            // A refused skill must leave no trace, or the actor would seem to be busy with a
            // target it never began on.
            EXPECT_EQ(actor.skillTarget(), EntityHandle()) << c.name;
            EXPECT_EQ(actor.skillIndex(), -1) << c.name;
        }
    }

    OrderActor& actor = actorAt(Vector3());
    Thing& lock = add<Thing>(Vector3(1.0f, 0.0f, 0.0f));
    lock.takes = WideString("lockpick");
    actor.reach = false;
    EXPECT_EQ(actor.useSkillOn(command(GameCommand::Skill, lock.handle(), EntityHandle(), Skills::Lockpick, 0)).flags,
              Reason::CannotDoThat)
        << "out of reach";
    // Reach is still false here, yet the answer is DoesNothing and not CannotDoThat: the index is
    // judged before the distance.
    EXPECT_EQ(actor.useSkillOn(command(GameCommand::Skill, lock.handle(), EntityHandle(), 500, 0)).flags,
              Reason::DoesNothing)
        << "an index past the skills names none";
}

TEST_F(ActorOrdersTest, ASkillToolMustBeHeldElseTheSkillFindsItsOwn)
{
    OrderActor& actor = actorAt(Vector3());
    Thing& lock = add<Thing>(Vector3(1.0f, 0.0f, 0.0f));
    lock.takes = WideString("lockpick");
    Item& foreign = add<Item>(Vector3(3.0f, 0.0f, 0.0f));
    // This one would serve the skill just as well as the actor's own; the only thing against it is
    // that it is in neither hand.
    foreign.skill = WideString("lockpick");
    Item& own = add<Item>(Vector3());
    own.skill = WideString("lockpick");
    // The order names the foreign pick while this one is in the hand, so the tool found must come
    // from the actor's hands and not from the order.
    actor.equipped_[Actor::PlaceHand2] = own.handle();

    const Reason result =
        actor.useSkillOn(command(GameCommand::Skill, lock.handle(), foreign.handle(), Skills::Lockpick, 0));
    EXPECT_TRUE(result.isEmpty()) << result.flags;
    EXPECT_EQ(actor.skillTool(), own.handle()) << "a lockpick on the floor is not the actor's tool";

    actor.useSkillOn(command(GameCommand::Skill, lock.handle(), own.handle(), Skills::Lockpick, 0));
    EXPECT_EQ(actor.skillTool(), own.handle());

    // A held item that is no tool for the skill is not taken as one (it would be spent as the skill's kit).
    Item& caps = add<Item>(Vector3());
    // Being held is not enough: the item must also apply the skill in question, and this one
    // applies only barter.
    caps.skill = WideString("barter");
    actor.equipped_[Actor::PlaceHand1] = caps.handle();
    actor.useSkillOn(command(GameCommand::Skill, lock.handle(), caps.handle(), Skills::Lockpick, 0));
    EXPECT_EQ(actor.skillTool(), own.handle()) << "the held lockpick, not the named caps";
    actor.equipped_[Actor::PlaceHand1] = EntityHandle();

    actor.equipped_[Actor::PlaceHand2] = EntityHandle();
    // With both hands empty the foreign pick is named again. The missing tool is no refusal; the
    // skill simply records an empty handle.
    actor.useSkillOn(command(GameCommand::Skill, lock.handle(), foreign.handle(), Skills::Lockpick, 0));
    EXPECT_EQ(actor.skillTool(), EntityHandle()) << "without a tool of its own the skill goes bare-handed";
}

TEST_F(ActorOrdersTest, UsingALockpickBecomesALockpickSkillOrder)
{
    OrderActor& actor = actorAt(Vector3());
    Thing& lock = add<Thing>(Vector3(1.0f, 0.0f, 0.0f));
    lock.takes = WideString("lockpick");
    Item& pick = add<Item>(Vector3());
    // The item type and the skill it applies are separate fields. Both are set here, so the item
    // is a lockpick by type and also passes as a tool for the skill.
    pick.setType("lockpick");
    pick.skill = WideString("lockpick");
    actor.equipped_[Actor::PlaceHand1] = pick.handle();
    const Reason result = actor.beginUse(command(GameCommand::Use, lock.handle(), pick.handle(), 0, 1));
    EXPECT_TRUE(result.isEmpty());
    // The skill order was queued and, as the use ends, taken up at once.
    EXPECT_TRUE(actor.orders().empty());
    // The index, target and tool all come from an order that named only Use, which shows that the
    // conversion carried both handles over.
    EXPECT_EQ(actor.skillIndex(), Skills::Lockpick);
    EXPECT_EQ(actor.skillTarget(), lock.handle());
    EXPECT_EQ(actor.skillTool(), pick.handle());
    EXPECT_EQ(actor.useTarget(), EntityHandle()) << "no item use is under way";
    EXPECT_EQ(actor.postures.back(), "Magic");
}

TEST_F(ActorOrdersTest, UseOrdersAndTheirRefusals)
{
    OrderActor& actor = actorAt(Vector3());
    Thing& wall = add<Thing>(Vector3(1.0f, 0.0f, 0.0f));
    // A thing that is not usable, with no item named, is refused at the time of ordering, so
    // nothing reaches the queue.
    EXPECT_EQ(actor.orderUse(command(GameCommand::Use, wall.handle(), EntityHandle(), 0, 0)).flags,
              Reason::DoesNothing);
    EXPECT_TRUE(actor.orders().empty());

    Thing& lever = add<Thing>(Vector3(1.0f, 0.0f, 0.0f));
    lever.usable = true;
    // Out of reach the two calls differ: `orderUse` accepts and puts a move in front, while
    // `beginUse` never approaches and answers BadReachRange.
    actor.reach = false;
    EXPECT_TRUE(actor.orderUse(command(GameCommand::Use, lever.handle(), EntityHandle(), 0, 0)).isEmpty());
    EXPECT_EQ(codes(actor), (std::vector<int32_t>{GameCommand::Move, GameCommand::Use}));
    EXPECT_EQ(actor.beginUse(command(GameCommand::Use, lever.handle(), EntityHandle(), 0, 0)).flags,
              Reason::BadReachRange);

    actor.reach = true;
    EXPECT_TRUE(actor.beginUse(command(GameCommand::Use, lever.handle(), EntityHandle(), 0, 0)).isEmpty());
    EXPECT_EQ(actor.useTarget(), lever.handle());
    EXPECT_EQ(actor.postures.back(), "Magic");
}

TEST_F(ActorOrdersTest, AFriendOfAnotherPlayerLyingDeadIsNotLootedWhenTheSessionSaysSo)
{
    addPlayerRecords();
    // The player records must be added first, since this indexes the second of them.
    world().players[1].info.team = 1;
    Player other;
    other.playerIndex = 2;
    other.info.team = 2;
    world().players.push_back(other);
    // The alignment is set in both directions, so the two players regard each other alike
    // whichever side is asked.
    world().setPlayerAlignment(10, 2, 1);
    world().setPlayerAlignment(10, 1, 2);
    world().multiplayer = 1;
    world().options.respawning = true;

    OrderActor& actor = actorAt(Vector3());
    actor.setPlayerIndex(1);
    OrderActor& friendly = actorAt(Vector3(1.0f, 0.0f, 0.0f));
    friendly.setPlayerIndex(2);
    // A default status makes the friend a corpse, which turns the use into looting.
    friendly.setStatus(ActorStatus());

    const Reason result = actor.beginUse(command(GameCommand::Use, friendly.handle(), EntityHandle(), 0, 0));
    EXPECT_EQ(result.flags, 0x01);
    // Besides the flag the refusal carries a text key, so this case can be told from other reasons
    // with the same flag.
    EXPECT_EQ(result.key, WideString("friendLoot"));
    EXPECT_EQ(actor.useTarget(), EntityHandle());
    EXPECT_TRUE(actor.postures.empty()) << "no animation starts";

    // Nothing but the session option changes, and the same order is now accepted.
    world().options.respawning = false;
    EXPECT_TRUE(actor.beginUse(command(GameCommand::Use, friendly.handle(), EntityHandle(), 0, 0)).isEmpty());
    EXPECT_EQ(actor.useTarget(), friendly.handle());
}

TEST_F(ActorOrdersTest, TalkingOpensThePartnersScreen)
{
    struct Case {
        const char* name;
        bool general, recruiter, trader, gambler;
        const char* speech;
        const char* opened; // null: refused
    };
    // Several roles in one row show the precedence: general, then recruiter, then trader, then
    // gambler. A click speech comes before even the general's screen. The text "None" counts as no
    // speech, so that partner, having no role either, is refused like the last one.
    const Case cases[] = {
        {"general", true, true, true, true, "", "general"},
        {"recruiter", false, true, true, false, "", "recruit"},
        {"trader", false, false, true, true, "", "barter"},
        {"gambler", false, false, false, true, "", "gamble"},
        {"a click speech first", true, false, false, false, "hello", "dialogue hello there"},
        {"a speech of None", false, false, false, false, "None", nullptr},
        {"nobody", false, false, false, false, "", nullptr},
    };
    // The partner's click speech is a speech node of the world: its line opens the dialogue.
    SpeechNode hello;
    // The lookup has two steps: the partner's speech "hello" finds this node by name, and the
    // node's first line "HELLO" is a key into the speech text, which gives "hello there".
    hello.kind = SpeechNode::KindNode;
    hello.name = WideString("hello");
    hello.lines[0] = WideString("HELLO");
    world().speechNodes.push_back(hello);
    world().speechText.insert(WideString("HELLO"), WideString("hello there"));
    for (const Case& c : cases) {
        ScreenLog screen;
        world().setHandler(&screen);
        OrderActor& actor = actorAt(Vector3());
        Partner& partner = actorAt<Partner>(Vector3(0.0f, 0.0f, 2.0f));
        // Only a unit on the map speaks.
        partner.footprint = {0, 8, 4, 12};
        partner.general = c.general;
        partner.recruiter = c.recruiter;
        partner.trader = c.trader;
        partner.gambler = c.gambler;
        partner.speech = WideString(c.speech);
        const Reason result = actor.talkTo(command(GameCommand::Interact, partner.handle(), EntityHandle(), 0, 0));
        if (c.opened == nullptr) {
            EXPECT_EQ(result.flags, Reason::CannotDoThat) << c.name;
            EXPECT_TRUE(screen.opened.empty()) << c.name;
        } else {
            EXPECT_TRUE(result.isEmpty()) << c.name;
            EXPECT_EQ(screen.opened, (std::vector<std::string>{c.opened})) << c.name;
        }
        // Partners of finished rows stay in the world at the same spot, so the footprint is
        // cleared to take this one off the map before the next row.
        partner.footprint = {};
        // `screen` goes out of scope at the end of this pass, so the world must let go of it
        // first.
        world().setHandler(nullptr);
    }

    // A click speech that names no speech record: the partner says nothing, and no other screen opens.
    ScreenLog screen;
    world().setHandler(&screen);
    OrderActor& actor = actorAt(Vector3());
    Partner& mute = actorAt<Partner>(Vector3(0.0f, 0.0f, 2.0f));
    mute.footprint = {0, 8, 4, 12};
    // The trader role is set to show that there is no fallback: a click speech that leads nowhere
    // still keeps the barter screen shut, and the talk counts as accepted.
    mute.trader = true;
    mute.speech = WideString("nothing");
    EXPECT_TRUE(actor.talkTo(command(GameCommand::Interact, mute.handle(), EntityHandle(), 0, 0)).isEmpty());
    EXPECT_TRUE(screen.opened.empty());
    mute.footprint = {};
    world().setHandler(nullptr);
}

TEST_F(ActorOrdersTest, TalkIsRefusedInMultiplayerWithoutAScreenAndOutOfReach)
{
    ScreenLog screen;
    OrderActor& actor = actorAt(Vector3());
    Partner& general = actorAt<Partner>(Vector3(0.0f, 0.0f, 2.0f));
    general.general = true;
    const Order talk = command(GameCommand::Interact, general.handle(), EntityHandle(), 0, 0);

    // The editors have no in-game screen to open.
    EXPECT_EQ(actor.talkTo(talk).flags, Reason::CannotDoThat);

    world().setHandler(&screen);
    // Only the hand-over reach fails; `reach` stays true, so the refusal comes from `checkReach`.
    actor.handOverReach = false;
    EXPECT_EQ(actor.talkTo(talk).flags, Reason::CannotDoThat);
    actor.handOverReach = true;
    world().multiplayer = 1;
    EXPECT_EQ(actor.talkTo(talk).flags, Reason::CannotDoThat);
    EXPECT_TRUE(screen.opened.empty());
    // With one player again the very same order succeeds, so the refusals above were due to the
    // conditions and not to the partner.
    world().multiplayer = 0;
    EXPECT_TRUE(actor.talkTo(talk).isEmpty());
    EXPECT_EQ(screen.opened, (std::vector<std::string>{"general"}));
    // The general stands at z = 2 and the actor at z = 0, so the way to the actor is (0, 0, -1);
    // the third row of the orientation is the direction faced.
    EXPECT_FLOAT_EQ(general.orientation.row(2).z, -1.0f) << "the general turns to the actor";
}

} // namespace
} // namespace kyv::test
