// The actor being hit: friendly fire, blood, falls, deaths and their
// penalties, the belongings of the dead, the end of the death animation and
// what the brains hear of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/core/GameData.h"
#include "game/entity/EntityClassRegistry.h"
#include "game/entity/ai/BaseAI.h"
#include "game/entity/ai/GameEvent.h"
#include "game/entity/ai/GameEventReceiver.h"
#include "game/world/Player.h"
#include "tests/game/core/combat/RulesFixture.h"

namespace kyv::test {
namespace {

using halcyx::Vector3;
using halcyx::WideString;

// A combat effect that counts the blood it is asked to start.
class BloodProbe : public Entity {
public:
    void showWound(const CombatMessage&) override { ++spurts; }
    void showBloodTrail(const CombatMessage&, bool) override { ++trails; }
    // The counters are static because the probes are made through the registered class and the
    // test holds no pointer to any of them. Counts therefore carry over from one victim to the
    // next until someone sets them back to zero.
    static inline int32_t spurts = 0;
    static inline int32_t trails = 0;

    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override { return createEntity<BloodProbe>(inWorld); }
        WideString name() const override { return WideString("CombatFX"); }
    };
};
// Kept at namespace scope because the blood test hands its address to registerEntityClass; a local
// object would be gone while the registration could still point to it.
const BloodProbe::ClassType bloodProbeClass;

// An actor whose climbing, attack target, inventory room and sounds the test sets and reads.
class DamageActor : public Actor {
public:
    using Actor::attached_;
    using Actor::attackRecord_;
    using Actor::attributes_;
    using Actor::currentAction_;
    using Actor::deathHandled_;
    using Actor::equipped_;
    using Actor::immuneFriendly_;
    using Actor::itemType_;
    using Actor::killsByRace_;
    using Actor::lastMessage_;
    using Actor::posture_;
    using Actor::rep_;
    using Actor::status_;

    bool isClimbing() override { return climbing; }
    // Only counts the fall and does not call the base, so a struck climber changes neither place
    // nor posture through this call.
    float fallOver(const Vector3&, EntityHandle) override
    {
        ++falls;
        return 0.0f;
    }
    // With inventoryFull set, the item is refused before the base sees it, which leaves the item
    // and the stack handle untouched. Otherwise the real inventory rules apply.
    UseResult addItem(EntityHandle item, EntityHandle& stack, int32_t count, bool putBack) override
    {
        if (inventoryFull)
            return UseResult(Reason::CannotDoThat);
        return Actor::addItem(item, stack, count, putBack);
    }
    // Keeps the event numbers in the order they were asked for, so a test can check the sequence
    // as well as the presence of a sound.
    void playSound(int32_t event) override { sounds.push_back(event); }
    bool isIdle() override { return idle; }
    // Notes the name first and then passes it on, so posture changes still take effect. Recoils
    // and dodges are recognised by the names collected here.
    void setPosture(const WideString& name, const WideString& second) override
    {
        actions.push_back(name);
        Actor::setPosture(name, second);
    }

    bool climbing = false;
    bool inventoryFull = false;
    bool idle = false;
    std::vector<WideString> actions;
    int32_t falls = 0;
    std::vector<int32_t> sounds;
};

// A single item that leaves its holder whole when split.
class LooseItem : public TestWeapon {
public:
    // Returns its own handle whatever count is asked for, so taking one item from the holder
    // yields this very entity and no second one has to be tracked.
    EntityHandle splitStack(int32_t) override { return handle(); }
};

// A controller that keeps the game events handed to it.
class ListeningController : public Entity, public GameEventReceiver {
public:
    void onGameEvent(const GameEvent& event) override { heard.push_back(event.name); }
    // The controller is held as an entity handle; this override is how a caller gets from that
    // entity to the receiver interface.
    GameEventReceiver* gameEventReceiver() override { return this; }
    std::vector<WideString> heard;
};

// A brain that names its controller.
class ListeningBrain : public Entity {
public:
    EntityHandle getController() override { return controller; }
    EntityHandle controller;
};

class ActorDamageTest : public CombatTest {
protected:
    // Slot 0 is kept, so the human lands at index 1 and the computer at index 2. The numbers
    // passed to unit() throughout the tests rely on this order.
    void SetUp() override
    {
        CombatTest::SetUp();
        BloodProbe::spurts = BloodProbe::trails = 0;
        world().options.violenceLevel = 1;
        world().players.resize(1);
        addPlayer(Player::ControlHuman, 1);
        addPlayer(Player::ControlComputer, 2);
    }

    void addPlayer(int32_t control, uint16_t team)
    {
        Player player;
        // Read before the push, so the index equals the slot the player is about to take.
        player.playerIndex = static_cast<int32_t>(world().players.size());
        player.info.team = team;
        world().players.push_back(player);
        // Applied to the stored element, not to the local copy. The push may move the whole
        // vector, so take references to players only after the last addPlayer.
        world().players.back().setControlType(control);
    }

    // A living actor of the player with 30 hit points at the position.
    DamageActor& unit(int32_t player, const Vector3& at = Vector3(10.0f, 0.0f, 10.0f))
    {
        // The order of calls matters to the tests about reputation: the first unit made for a
        // player is the first of its members and serves as the leader.
        DamageActor& actor = add<DamageActor>();
        actor.itemType_ = WideString("KYV");
        // Written straight into the final block without a recompute, so that the limit is exactly
        // 30 whatever the base stats would give.
        actor.attributes_.final.derived.values[Derived::MaxHitPoints] = 30;
        actor.attributes_.final.derived.values[Derived::MaxCarryWeight] = 100;
        actor.status_.hitPoints = 30;
        actor.posture_ = WideString("Stand");
        actor.position = at;
        actor.setPlayerIndex(player);
        world().players[static_cast<size_t>(player)].members.push_back(actor.handle());
        return actor;
    }

    // Gives the actor a brain whose controller listens.
    ListeningController& listen(DamageActor& actor)
    {
        // Builds the chain an event travels: the actor's attached_ names the brain, the brain's
        // getController names the controller, and the controller records the event's name.
        auto& controller = add<ListeningController>();
        auto& brain = add<ListeningBrain>();
        brain.controller = controller.handle();
        actor.attached_ = brain.handle();
        return controller;
    }

    // Origin and impact are copied from the positions at the time of the call, so place both
    // entities first. Attacker and target may be the same entity, as in the test of a weapon
    // killing its user.
    static CombatMessage hit(Entity& attacker, Entity& target, int32_t damage)
    {
        CombatMessage message;
        message.attacker = attacker.handle();
        message.target = target.handle();
        message.origin = attacker.position;
        message.impact = target.position;
        message.damage = damage;
        message.hits = 1;
        return message;
    }
};

// Both actors belong to player 1. At factor 0.5 a hit of 10 costs 5, so 30 becomes 25; immunity
// brings the damage to nothing even at factor 1.
TEST_F(ActorDamageTest, FriendlyFireScalesDamageAndImmuneActorsTakeNoneButStillHearTheHit)
{
    struct Case {
        float factor;
        bool immune;
        int32_t expectedHitPoints;
    };
    const Case cases[] = {{0.5f, false, 25}, {0.5f, true, 30}, {1.0f, true, 30}, {0.0f, false, 30}};
    for (const Case& c : cases) {
        world().options.friendlyFire = c.factor;
        // Each case makes fresh actors, so neither hit points nor recorded sounds carry over from
        // the case before.
        DamageActor& shooter = unit(1);
        DamageActor& friendActor = unit(1, Vector3(12.0f, 0.0f, 10.0f));
        friendActor.immuneFriendly_ = c.immune ? 1 : 0;
        CombatMessage message = hit(shooter, friendActor, 10);
        friendActor.takeDamage(message);
        EXPECT_EQ(friendActor.status_.hitPoints, c.expectedHitPoints) << c.factor << " " << c.immune;
        EXPECT_EQ(friendActor.sounds, std::vector<int32_t>{10}) << "the hit sound plays even for no damage";
        EXPECT_EQ(friendActor.lastMessage_.attacker, shooter.handle());
    }
}

TEST_F(ActorDamageTest, FriendlyFireOnTheAttackTargetIsFull)
{
    world().options.friendlyFire = 0.0f;
    DamageActor& shooter = unit(1);
    DamageActor& friendActor = unit(1, Vector3(12.0f, 0.0f, 10.0f));
    // Naming the friend as the shooter's attack target makes the hit deliberate. The factor of 0
    // is then not applied and all 10 points are taken, 30 to 20.
    shooter.attackRecord_.target = friendActor.handle();
    CombatMessage message = hit(shooter, friendActor, 10);
    friendActor.takeDamage(message);
    EXPECT_EQ(friendActor.status_.hitPoints, 20);
}

TEST_F(ActorDamageTest, BloodFollowsDamageAndViolence)
{
    registerEntityClass(&bloodProbeClass);
    struct Case {
        int32_t damage;
        int32_t violence;
        int32_t spurts;
        int32_t trails;
    };
    // ln(damage / 2) truncated, at least 1, at most 10, doubled at violence 3.
    const Case cases[] = {{2, 3, 0, 0},  {3, 0, 0, 0},  {3, 1, 1, 1}, {3, 3, 1, 2},
                          {20, 1, 1, 2}, {29, 2, 1, 2}, {29, 3, 1, 4}};
    // Damage 3 gives ln 1.5 = 0.41, truncated to 0 and raised to 1 trail, or 2 at violence 3.
    // Damage 29 gives ln 14.5 = 2.67, truncated to 2, or 4 when doubled. Damage 2 draws no blood
    // even at violence 3, and violence 0 shows none at all.
    for (const Case& c : cases) {
        BloodProbe::spurts = BloodProbe::trails = 0;
        world().options.violenceLevel = c.violence;
        DamageActor& victim = unit(2);
        // Calls the damage step directly with no attacker, so no friendly-fire scaling can alter
        // the amount that the blood is worked out from.
        victim.applyDamage(EntityHandle(), 1, c.damage, 0, WideString(), Vector3());
        EXPECT_EQ(BloodProbe::spurts, c.spurts) << c.damage << " at " << c.violence;
        EXPECT_EQ(BloodProbe::trails, c.trails) << c.damage << " at " << c.violence;
    }
}

TEST_F(ActorDamageTest, StruckClimberFallsAndItsMessageSaysKnockOver)
{
    DamageActor& shooter = unit(1);
    DamageActor& climber = unit(2, Vector3(14.0f, 0.0f, 10.0f));
    climber.climbing = true;
    // One point out of 30 leaves the climber alive, so the fall can come only from the climbing
    // and not from a death or a heavy blow.
    CombatMessage message = hit(shooter, climber, 1);
    climber.takeDamage(message);
    EXPECT_EQ(climber.falls, 1);
    // criticalHit is a set of flags, so the test masks out the knock-over bit instead of comparing
    // the whole value.
    EXPECT_NE(climber.lastMessage_.effects.criticalHit & CombatMessage::HitKnockOver, 0);
}

TEST_F(ActorDamageTest, IdleActorsRecoilFromAnyHitBusyOnesOnlyFromMoreThanATenth)
{
    struct Case {
        bool idle;
        int32_t damage;
        bool recoils;
    };
    // 30 maximum hit points: a tenth is 3.
    const Case cases[] = {{true, 1, true}, {false, 3, false}, {false, 4, true}};
    // For a busy actor the limit itself does not count: 3 of 30 is exactly a tenth and is shrugged
    // off, while 4 exceeds it.
    for (const Case& c : cases) {
        DamageActor& shooter = unit(1);
        DamageActor& target = unit(2, Vector3(14.0f, 0.0f, 10.0f));
        target.idle = c.idle;
        CombatMessage message = hit(shooter, target, c.damage);
        target.takeDamage(message);
        // Searches the whole list, since one hit may set other postures besides the recoil.
        const bool recoiled =
            std::find(target.actions.begin(), target.actions.end(), WideString("Recoil")) != target.actions.end();
        EXPECT_EQ(recoiled, c.recoils) << c.idle << " " << c.damage;
    }
}

TEST_F(ActorDamageTest, WeaponThatKillsItsUserEndsItsLife)
{
    DamageActor& user = unit(1);
    // With 1 hit point left, a hit of 2 ends at -1: the value is not held at zero, which the check
    // below depends on.
    user.status_.hitPoints = 1;
    CombatMessage message = hit(user, user, 2);
    user.takeDamage(message);
    EXPECT_FALSE(user.isAlive());
    EXPECT_EQ(user.status_.hitPoints, -1);
    EXPECT_TRUE(user.deathHandled_ != 0);
    EXPECT_EQ(user.sounds, (std::vector<int32_t>{10, 0})) << "the hit, then the death sound";
    // A dead actor takes nothing more.
    CombatMessage again = hit(user, user, 5);
    user.takeDamage(again);
    EXPECT_EQ(user.status_.hitPoints, -1);
}

TEST_F(ActorDamageTest, MurderCostsTheHumanLeaderReputation)
{
    struct Case {
        bool targeted;
        int32_t penalty;
    };
    for (const Case& c : {Case{true, -100}, Case{false, -10}}) {
        // Dropping and adding the players again empties their member lists. Otherwise the leader
        // of the first case would stay the first member and take the second case's penalty.
        world().players.resize(1);
        addPlayer(Player::ControlHuman, 1);
        addPlayer(Player::ControlComputer, 2);
        world().alignment.cells[2][1] = 0; // the victim's team is neutral to the killer's
        DamageActor& leader = unit(1);
        // The killer is deliberately not the leader, so the test shows that the leader's
        // reputation pays for what a squad member does.
        DamageActor& killer = unit(1);
        DamageActor& neutral = unit(2, Vector3(14.0f, 0.0f, 10.0f));
        if (c.targeted)
            killer.attackRecord_.target = neutral.handle();
        const int32_t repBefore = leader.rep_;
        // die is called directly, without a damage message, so the hit points are brought to zero
        // by hand first.
        neutral.status_.hitPoints = 0;
        neutral.die(killer.handle(), 1, 5, WideString());
        // Killing a neutral who was the recorded attack target costs 100; without that record the
        // death counts as a stray hit and costs 10.
        EXPECT_EQ(leader.rep_ - repBefore, c.penalty) << c.targeted;
    }
}

TEST_F(ActorDamageTest, KillingAnEnemyCostsNoReputationAndCreditsTheKiller)
{
    // A negative value from the victim's team toward the killer's marks an enemy, where the 0 of
    // the murder test marks a neutral.
    world().alignment.cells[2][1] = -5;
    DamageActor& leader = unit(1);
    DamageActor& enemy = unit(2, Vector3(14.0f, 0.0f, 10.0f));
    enemy.itemType_ = WideString("KYV");
    const int32_t race = gameData.raceIndexOf(WideString("KYV"));
    // The race is used as a subscript below, so a negative result has to stop the test here.
    ASSERT_GE(race, 0);
    const int32_t repBefore = leader.rep_;
    enemy.status_.hitPoints = 0;
    enemy.die(leader.handle(), 1, 5, WideString());
    EXPECT_EQ(leader.rep_, repBefore);
    EXPECT_EQ(leader.killsByRace_[static_cast<size_t>(race)], 1);
    ASSERT_EQ(leader.killPositions().size(), 1u);
    // Starts with the wrong size and a stray 7 to show that getKillsByRace replaces the caller's
    // contents and does not add to them.
    std::vector<int32_t> counts(1, 7);
    EXPECT_EQ(leader.getKillsByRace(counts), GameData::RaceCount);
    EXPECT_EQ(counts, leader.killsByRace_);
}

TEST_F(ActorDamageTest, HandItemRefusedByAFullInventoryLandsOnTheMapAtTheDead)
{
    DamageActor& dead = unit(2, Vector3(20.0f, 0.0f, 20.0f));
    LooseItem& weapon = add<LooseItem>();
    // Placed away from the dead actor, so that equal positions at the end prove the item was
    // moved.
    weapon.position = Vector3(1.0f, 0.0f, 1.0f);
    dead.equipped_[0] = weapon.handle();
    dead.inventoryFull = true;
    dead.status_.hitPoints = 0;
    // Called without die before it, which shows that this step marks the death as handled by
    // itself.
    dead.dropAllOnDeath();
    EXPECT_FALSE(dead.getItemInSlot(0).isValid());
    EXPECT_FALSE(weapon.isDestroyed());
    EXPECT_EQ(weapon.position, dead.position) << "the item lies at the dead, not lost";
    EXPECT_TRUE(dead.deathHandled_ != 0);
}

TEST_F(ActorDamageTest, LastUnitOfAHumanInANetworkGamePutsThePlayerOut)
{
    struct Case {
        bool multiplayer;
        bool respawning;
        bool otherAlive;
        bool out;
    };
    // The player goes out only when all three conditions meet: a network game, no respawning and
    // no other living member. The other rows each break one of them.
    const Case cases[] = {{true, false, false, true},
                          {true, false, true, false},
                          {true, true, false, false},
                          {false, false, false, false}};
    for (const Case& c : cases) {
        world().players.resize(1);
        addPlayer(Player::ControlHuman, 1);
        world().multiplayer = c.multiplayer ? 1 : 0;
        world().options.respawning = c.respawning;
        // Taken after the last addPlayer, so the reference stays good for the rest of the case.
        Player& player = world().players[1];
        player.info.inGame = 1;
        DamageActor& other = unit(1);
        DamageActor& last = unit(1);
        if (!c.otherAlive)
            other.killOutright(WideString());
        last.killOutright(WideString());
        // Killing sets deathHandled_; finishing the death clears it again and records where the
        // actor died. Only this actor is finished, so exactly one position is stored even when the
        // other one was killed too.
        last.finishDeath();
        EXPECT_EQ(player.info.inGame == 0, c.out) << c.multiplayer << c.respawning << c.otherAlive;
        EXPECT_FALSE(last.deathHandled_ != 0);
        EXPECT_EQ(player.deathPositions.size(), 1u);
    }
}

TEST_F(ActorDamageTest, KillOutrightKillsOnceWithoutCredit)
{
    DamageActor& victim = unit(2);
    // Unlike a death by damage, this ends at exactly 0 hit points, plays no sound and adds no kill
    // position to the human player.
    victim.killOutright(WideString("Explode"));
    EXPECT_FALSE(victim.isAlive());
    EXPECT_EQ(victim.status_.hitPoints, 0);
    EXPECT_TRUE(victim.deathHandled_ != 0);
    EXPECT_TRUE(world().players[1].killPositions.empty());
    EXPECT_TRUE(victim.sounds.empty()) << "no death sound, no hit sound";
}

TEST_F(ActorDamageTest, BrainsHearTheHitAndTheAttackButNotTheirOwnSide)
{
    DamageActor& shooter = unit(1);
    DamageActor& enemy = unit(2, Vector3(14.0f, 0.0f, 10.0f));
    DamageActor& mate = unit(1, Vector3(12.0f, 0.0f, 10.0f));
    ListeningController& enemyEars = listen(enemy);
    ListeningController& mateEars = listen(mate);

    CombatMessage onEnemy = hit(shooter, enemy, 1);
    enemy.takeDamage(onEnemy);
    enemy.noticeAttack(onEnemy);
    // The names are in order of arrival: takeDamage reports first, then noticeAttack.
    EXPECT_EQ(enemyEars.heard, (std::vector<WideString>{WideString("tookDamage"), WideString("hearCombat")}));

    CombatMessage onMate = hit(shooter, mate, 1);
    mate.takeDamage(onMate);
    EXPECT_TRUE(mateEars.heard.empty()) << "a hit from its own team is no alarm";
    // noticeAttack makes no such distinction of sides: a brain hears combat even when its own team
    // fired the shot.
    mate.noticeAttack(onMate);
    EXPECT_EQ(mateEars.heard, std::vector<WideString>{WideString("hearCombat")});
}

TEST_F(ActorDamageTest, IdleActorShotAtMayDodge)
{
    const DrawTest high = [](uint32_t r) { return static_cast<float>(r) * 0.000030518f > 0.5f; };
    const DrawTest low = [](uint32_t r) { return static_cast<float>(r) * 0.000030518f <= 0.5f; };
    struct Case {
        std::vector<DrawTest> draws;
        const char* action; // null: no dodge
    };
    // The first draw decides whether the actor dodges at all and must be above 0.5; the second
    // chooses between the two dodges. With a low first draw the second has no effect.
    const Case cases[] = {{{high, high}, "DodgeOne"}, {{high, low}, "DodgeTwo"}, {{low, high}, nullptr}};
    for (const Case& c : cases) {
        DamageActor& shooter = unit(1);
        DamageActor& target = unit(2, Vector3(14.0f, 0.0f, 10.0f));
        target.idle = true;
        // Looks for a seed whose first two draws meet the two tests in this order; 0 means that
        // none was found.
        const uint32_t seed = seedForDraws(std::initializer_list<DrawTest>{c.draws[0], c.draws[1]});
        ASSERT_NE(seed, 0u);
        // Set right before the call, because any draw in between would shift the sequence and the
        // dodge would see the wrong numbers.
        rng().seed = seed;
        target.noticeAttack(hit(shooter, target, 0));
        const std::vector<WideString> expected =
            c.action != nullptr ? std::vector<WideString>{WideString(c.action)} : std::vector<WideString>{};
        EXPECT_EQ(target.actions, expected);
    }
    // A busy actor draws nothing.
    DamageActor& shooter = unit(1);
    DamageActor& busy = unit(2, Vector3(14.0f, 0.0f, 10.0f));
    // Comparing the seed proves that no number was drawn, which an empty action list alone would
    // not show, since a low draw gives no dodge either.
    const uint32_t before = rng().seed;
    busy.noticeAttack(hit(shooter, busy, 0));
    EXPECT_EQ(rng().seed, before);
    EXPECT_TRUE(busy.actions.empty());
}

// Raiders with brains of their own fighting the human leader in squad turns.
class EngagedRaidersTest : public ActorDamageTest {
protected:
    // A raider of the computer player on the map with a brain that has the leader as its target.
    BaseAI& raider(DamageActor& leader, const Vector3& at)
    {
        DamageActor& body = unit(2, at);
        // The box and the position are both set before the call that places the body on the map.
        body.box = halcyx::IntegerBox{{0, 0, 0}, {3, 8, 3}};
        body.updateMapPlacement();
        BaseAI& brain = add<BaseAI>();
        // Body and brain have to be linked in both directions: the brain finds its body through
        // setAttached, and the body finds its brain through attached_.
        brain.setAttached(body.handle());
        body.attached_ = brain.handle();
        brain.setController(add<ListeningController>().handle());
        brain.currentTarget = leader.handle();
        return brain;
    }
    // The turn group of the unit.
    TurnGroup& groupOf(EntityHandle unit)
    {
        for (TurnGroup& group : world().turnGroups)
            if (group.contains(unit))
                return group;
        // ADD_FAILURE marks the test as failed but does not stop it, so a group still has to be
        // returned.
        ADD_FAILURE() << "no group";
        return world().turnGroups.front();
    }
};

TEST_F(EngagedRaidersTest, ABrainThatFightsHoldsTheTurnsAfterAnotherRaiderDies)
{
    struct Case {
        const char* name;
        float desire;      // the remaining raider's: above 0.5 alert
        bool hasTarget;    // it keeps its target
        bool combatGoesOn; // after the first raider's death
    };
    // A brain is engaged only with both a desire above 0.5 and a target. The second and third rows
    // each lack one of the two, and combat ends with the first raider.
    const Case cases[] = {
        {"alert, with a target", 0.8f, true, true},
        {"calm", 0.3f, true, false},
        {"alert, without a target", 0.8f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world().players.resize(1);
        addPlayer(Player::ControlHuman, 1);
        addPlayer(Player::ControlComputer, 2);
        // Set both ways, so that either side regards the other as hostile.
        world().alignment.cells[2][1] = world().alignment.cells[1][2] = -50;
        DamageActor& leader = unit(1);
        BaseAI& first = raider(leader, Vector3(14.0f, 0.0f, 10.0f));
        BaseAI& second = raider(leader, Vector3(16.0f, 0.0f, 10.0f));
        first.highestDesire = 0.8f;
        second.highestDesire = c.desire;
        if (!c.hasTarget)
            second.currentTarget = EntityHandle();
        EXPECT_EQ(second.isEngaged(), c.combatGoesOn);

        world().enterCombatMode(leader.handle(), true);
        // Mode 2 is what entering combat gives here, and 0 is what remains once it has ended.
        // Without turns there are no groups to ask, hence the hard stop.
        ASSERT_EQ(world().mode, 2);
        EXPECT_FALSE(groupOf(first.attached()).canEndCombat()) << "the first raider fights";
        EXPECT_EQ(groupOf(second.attached()).canEndCombat(), !c.combatGoesOn);

        // The cast holds because raider() always gives the brain a DamageActor as its body.
        auto& dead = static_cast<DamageActor&>(*first.attached().get());
        dead.status_.hitPoints = 0;
        dead.die(leader.handle(), 1, 5, WideString());
        // No request to leave combat is made here: the death itself ends it when no engaged raider
        // is left.
        EXPECT_EQ(world().mode, c.combatGoesOn ? 2 : 0);
        if (!c.combatGoesOn)
            continue;
        // Outside the squad's turn its end-combat request is refused while the raider fights.
        world().endActiveTurn();
        ASSERT_NE(world().currentTurnPlayer(), &world().players[1]);
        EXPECT_FALSE(world().leaveCombatMode(leader.handle()));
        EXPECT_EQ(world().mode, 2);
        // Once it calms down nothing holds the turns.
        second.highestDesire = 0.3f;
        EXPECT_TRUE(world().leaveCombatMode(EntityHandle()));
        EXPECT_EQ(world().mode, 0);
    }
}

} // namespace
} // namespace kyv::test
