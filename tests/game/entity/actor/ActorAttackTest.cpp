// The actor's attacks: the requests that fill the attack record, the fire
// frame (once per action, what it costs, overwatch and the twitchGamer perk,
// critical misses), reloading and the ran-recently test.
#include <gtest/gtest.h>

#include "game/core/MessageWorld.h"
#include "game/core/Tables.h"
#include "game/entity/EntityTable.h"
#include "game/entity/ai/GameEvent.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/ai/GameEventReceiver.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/map/MapManager.h"
#include "tests/game/core/combat/RulesFixture.h"
#include "tests/support/DrawCounter.h"
#include "tests/support/TestPaths.h"

namespace kyv::test {
namespace {

using halcyx::Integer3;
using halcyx::Vector3;
using halcyx::WideString;

// Opens the attack state of an actor to the tests and notes two calls, self-inflicted damage and
// refills, while the real methods still run.
class Shooter : public CombatActor {
public:
    using Actor::attackFired_;
    using Actor::attackRecord_;
    using Actor::havingTurn_;
    using Actor::kickIndex_;
    using Actor::lastMessage_;
    using Actor::overwatch_;
    using Actor::punchIndex_;
    using Actor::timeSinceRun_;
    using Actor::unarmedSlot1_;

    struct SelfDamage {
        EntityHandle attacker;
        int32_t hits;
        Vector3 direction;
    };
    // Keeps a record only when the actor is named as its own attacker, then applies the damage in
    // all cases.
    void applyDamage(EntityHandle attacker, int32_t hits, int32_t damage, int32_t location, const WideString& type,
                     const Vector3& direction) override
    {
        if (attacker == handle())
            selfDamage.push_back(SelfDamage{attacker, hits, direction});
        Actor::applyDamage(attacker, hits, damage, location, type, direction);
    }
    // Notes the place before refilling it, so the list shows that a refill was asked for, whatever
    // its outcome.
    UseResult refillSlot(int32_t slot, EntityHandle& removed) override
    {
        refilled.push_back(slot);
        return Actor::refillSlot(slot, removed);
    }

    std::vector<SelfDamage> selfDamage; // applyDamage calls with the actor as its own attacker
    std::vector<int32_t> refilled;      // the places refilled, in order
};

// A test weapon that counts its destruction instead of leaving the world.
class SpentWeapon : public TestWeapon {
public:
    void destroy() override { ++destroyed; }
    int32_t destroyed = 0;
};

class ActorAttackTest : public CombatTest {
protected:
    // A soldier with 20 of 20 action points holding a loaded test weapon.
    Shooter& addShooter()
    {
        Shooter& shooter = add<Shooter>();
        shooter.itemType_ = WideString("KYV");
        // The derived values go directly into the final block, so a recomputation of that block
        // would lose them. Maximum and current values are set as pairs to keep the actor unhurt
        // and with full points.
        shooter.attributes_.final.derived.values[Derived::MaxHitPoints] = 30;
        shooter.attributes_.final.derived.values[Derived::MaxActionPoints] = 20;
        shooter.attributes_.final.derived.values[Derived::MaxCarryWeight] = 100;
        shooter.status_.hitPoints = 30;
        shooter.status_.actionPoints = 20.0f;
        shooter.posture_ = WideString("Stand");
        place(shooter, Vector3(10.0f, 0.0f, 10.0f));
        // Faces along +z, the direction in which aim() places its target point.
        shooter.orientation.setDirection(Vector3(0.0f, 0.0f, 1.0f));
        TestWeapon& weapon = add<TestWeapon>();
        weapon.mode.spread = WideString("None");
        // The weapon is registered twice: in the first equipment place and as the active item.
        // Tests that swap the weapon have to change both.
        shooter.equipped_[0] = weapon.handle();
        shooter.activeItem = weapon.handle();
        return shooter;
    }
    // An unchecked cast: the active item must be a valid TestWeapon or a class derived from it, as
    // addShooter sets it up.
    static TestWeapon& weaponOf(Shooter& shooter) { return static_cast<TestWeapon&>(*shooter.activeItem.get()); }
    // Requests an attack on a point five units ahead; the check must pass.
    void aim(Shooter& shooter)
    {
        const AttackCheck check = shooter.requestAttackPoint(Vector3(10.0f, 0.0f, 15.0f));
        // A fatal assertion leaves this helper only, and the calling test goes on. It also
        // requires a function returning void, which is why shoot() calls aim() instead of
        // asserting itself.
        ASSERT_EQ(check.failureFlags, 0) << "the attack must be allowed";
    }
    // Aims and fires, returning the action points the shot cost.
    float shoot(Shooter& shooter)
    {
        aim(shooter);
        // Read after aiming, so the difference is the cost of the fire frame alone.
        const float before = shooter.getActionPoints();
        shooter.attack(Integer3(0, 0, 0));
        return before - shooter.getActionPoints();
    }
};

TEST_F(ActorAttackTest, ThePointRequestFillsTheRecordAndTheFireFrameFiresOnce)
{
    Shooter& shooter = addShooter();
    TestWeapon& weapon = weaponOf(shooter);
    // Set to 3 because the test weapon otherwise costs 4, as the overwatch test expects; 17 points
    // left prove that the weapon's own cost was used.
    weapon.attackCost = 3;
    aim(shooter);
    EXPECT_FALSE(shooter.attackWasFired());
    EXPECT_EQ(shooter.attackRecord_.attacker, shooter.handle());
    EXPECT_FALSE(shooter.attackRecord_.target.isValid());
    EXPECT_EQ(shooter.attackRecord_.weapon, weapon.handle());
    // The request was for height 0, and the record holds 0.5: a point attack is aimed half a unit
    // above the given point.
    EXPECT_TRUE(shooter.attackRecord_.impact == Vector3(10.0f, 0.5f, 15.0f));
    EXPECT_EQ(shooter.attackRecord_.location, 0);
    EXPECT_EQ(shooter.actions.back().toUtf8(), "Attack");

    shooter.attack(Integer3(0, 0, 0));
    // The second call comes without a new request. The first has marked the attack as fired, so
    // this one must spend neither a round nor points.
    shooter.attack(Integer3(0, 0, 0));
    EXPECT_TRUE(shooter.attackWasFired());
    EXPECT_EQ(weapon.rounds, 9) << "one round for two fire frames";
    EXPECT_FLOAT_EQ(shooter.getActionPoints(), 17.0f) << "one shot paid for";
}

TEST_F(ActorAttackTest, AnAttackTakesTheRoundsOfItsModeButNoMoreThanAreLoaded)
{
    struct Case {
        int32_t usage;
        int32_t loaded;
        int32_t hits;
    };
    // The number of hits is the smaller of the mode's usage and the rounds loaded: 5 wanted with 2
    // loaded gives 2.
    for (const Case c : {Case{1, 10, 1}, Case{5, 10, 5}, Case{5, 2, 2}}) {
        Shooter& shooter = addShooter();
        TestWeapon& weapon = weaponOf(shooter);
        weapon.mode.ammoUsage = c.usage;
        weapon.rounds = c.loaded;
        weapon.loaded = true;
        // The point request does not ask for rounds; the record takes what there is.
        shooter.requestAttackPoint(Vector3(10.0f, 0.0f, 15.0f));
        EXPECT_EQ(shooter.attackRecord_.hits, c.hits) << c.usage << " of " << c.loaded;
    }
}

TEST_F(ActorAttackTest, OverwatchOutOfTurnShootsForFree)
{
    struct Case {
        int32_t mode; // the world's: 0 real time, 1 turns
        bool havingTurn;
        bool overwatch;
        float cost;
    };
    // The shot is free only when all three hold: turn-based play, not the actor's turn, and
    // overwatch. Each of the other two cases breaks one condition and pays the full 4.
    for (const Case c : {Case{0, false, true, 4.0f}, Case{1, false, true, 0.0f}, Case{1, false, false, 4.0f}}) {
        world().mode = c.mode;
        Shooter& shooter = addShooter();
        shooter.havingTurn_ = c.havingTurn ? 1 : 0;
        shooter.overwatch_ = c.overwatch ? 1 : 0;
        EXPECT_FLOAT_EQ(shoot(shooter), c.cost) << c.mode << c.havingTurn << c.overwatch;
        EXPECT_FALSE(shooter.isOverwatch()) << "a shot ends overwatch";
    }
}

TEST_F(ActorAttackTest, TheTwitchGamerDrawIsMadeInANetworkGameTooButOnlyPaysOffAlone)
{
    // The draws a plain shot takes from a seed, and a seed whose twitchGamer draw comes out lucky.
    const auto shotFrom = [this](uint32_t seed, bool twitch, bool networked, bool& keptOverwatch, float& cost) {
        // The lambda sets the network flag on every call, so no run inherits it from the one
        // before.
        world().multiplayer = networked ? 1 : 0;
        Shooter& shooter = addShooter();
        shooter.attributes_.final.perks.ranks[Perks::indexOf(WideString("twitchGamer"))] = twitch ? 1 : 0;
        // Overwatch is on in every run, so that keeping it can be told apart from losing it. The
        // default mode here still charges a plain shot its 4 points.
        shooter.overwatch_ = 1;
        aim(shooter);
        // Seeded after aiming, so whatever the request drew cannot shift the sequence. The same
        // seed then gives the same draws to the fire frame.
        rng().seed = seed;
        const float before = shooter.getActionPoints();
        const int32_t draws = drawsTakenBy(rng(), [&] { shooter.attack(Integer3(0, 0, 0)); });
        cost = before - shooter.getActionPoints();
        keptOverwatch = shooter.isOverwatch();
        return draws;
    };
    bool kept = false;
    float cost = 0.0f;
    // Counts the draws of a shot without the perk. The search below needs this number to know
    // which draw the perk will get.
    const int32_t plain = shotFrom(7u, false, false, kept, cost);
    ASSERT_GT(plain, 0);
    // The twitchGamer draw comes last: find a seed where it falls below 0.02.
    uint32_t lucky = 0;
    // Zero means that nothing was found yet, so the seeds start at 1 and the loop ends at the
    // first match.
    for (uint32_t seed = 1; seed < 20000 && lucky == 0; ++seed) {
        halcyx::Random walker;
        walker.seed = seed;
        // Skips the draws a plain shot would take, so that the next one is the draw the perk sees.
        for (int32_t i = 0; i < plain; ++i)
            walker.next();
        // The factor is about 1 / 32768, so a raw draw of up to 655 counts as lucky. The plain
        // shot is then repeated with this seed, because another seed could lead to a different
        // number of draws and put the perk's draw elsewhere.
        if (static_cast<float>(walker.next()) * 0.000030518f < 0.02f &&
            shotFrom(seed, false, false, kept, cost) == plain)
            lucky = seed;
    }
    ASSERT_NE(lucky, 0u);

    // Exactly one draw more than the plain shot, which confirms that the perk draws once.
    EXPECT_EQ(shotFrom(lucky, true, false, kept, cost), plain + 1);
    EXPECT_FLOAT_EQ(cost, 0.0f) << "alone: the lucky shot is free";
    EXPECT_TRUE(kept) << "and overwatch stays";

    // The network flag may change the outcome but not the number of draws, so the random sequence
    // moves on equally in both kinds of game.
    EXPECT_EQ(shotFrom(lucky, true, true, kept, cost), plain + 1) << "the draw is made in a network game too";
    EXPECT_FLOAT_EQ(cost, 4.0f);
    EXPECT_FALSE(kept);

    EXPECT_EQ(shotFrom(lucky, false, false, kept, cost), plain) << "no perk, no draw";
    EXPECT_FLOAT_EQ(cost, 4.0f);
    EXPECT_FALSE(kept);
}

// A weapon that kills whoever fires it.
class SuicideWeapon : public TestWeapon {
public:
    bool killsUser() override { return true; }
};

TEST_F(ActorAttackTest, AWeaponThatKillsItsUserLeavesOneHitPointThenDealsTwo)
{
    Shooter& shooter = addShooter();
    SuicideWeapon& weapon = add<SuicideWeapon>();
    weapon.mode.spread = WideString("None");
    // Replaces the gun from addShooter in the equipment place and as the active item, since the
    // shot is fired with the active one.
    shooter.equipped_[0] = weapon.handle();
    shooter.activeItem = weapon.handle();
    shoot(shooter);
    // The hit points go from 30 to 1 first, and the damage then arrives as an ordinary combat
    // message. Two points are one more than is left. The fixture's actor keeps the message in
    // received, so the 1 can still be read.
    EXPECT_EQ(shooter.getHitPoints(), 1);
    ASSERT_EQ(shooter.received.size(), 1u);
    EXPECT_EQ(shooter.received[0].target, shooter.handle());
    EXPECT_EQ(shooter.received[0].damage, 2);
    EXPECT_EQ(shooter.received[0].hits, 1);
}

TEST_F(ActorAttackTest, TheEntityRequestAimsAtHalfTheTargetsHeightAndRefusesSneakingFoes)
{
    Shooter& shooter = addShooter();
    CombatActor& target = addActor(Vector3(10.0f, 0.0f, 14.0f));
    // Placed again with a box 8 map units high. Half of that is 4 map units, or one world unit,
    // which gives the impact height of 1.0 below.
    place(target, Vector3(10.0f, 0.0f, 14.0f), Integer3(3, 8, 3));
    const AttackCheck check = shooter.requestAttack(target.handle(), 2, false);
    ASSERT_EQ(check.failureFlags, 0);
    EXPECT_EQ(shooter.attackRecord_.target, target.handle());
    EXPECT_EQ(shooter.attackRecord_.location, 2);
    EXPECT_TRUE(shooter.attackRecord_.impact == Vector3(10.0f, 1.0f, 14.0f)) << "8 map units high: 1 unit up";

    target.sneaking = true;
    // Blanks the record of the successful request, so that a valid attacker afterwards could come
    // only from the refused one.
    shooter.attackRecord_ = CombatMessage();
    // Tests the one bit, since a check may carry several failure flags at once.
    EXPECT_NE(shooter.requestAttack(target.handle(), 2, false).failureFlags & AttackCheck::BadTarget, 0);
    EXPECT_FALSE(shooter.attackRecord_.attacker.isValid()) << "a refused request leaves the record alone";
    EXPECT_EQ(shooter.requestAttackPoint(target.position).failureFlags, 0) << "a point is never a sneaking foe";
}

TEST_F(ActorAttackTest, AnItemTheActorMayNotUseIsReportedAndTheRequestAnswersZeros)
{
    struct Refusing : Shooter {
        // Refuses whatever weapon is asked about, which ends the request before any attack check
        // is made.
        UseResult checkWeaponUse(EntityHandle) override { return Reason(Reason::BadItem); }
    };
    Refusing& shooter = add<Refusing>();
    TestWeapon& weapon = add<TestWeapon>();
    shooter.activeItem = weapon.handle();
    CombatActor& target = addActor(Vector3(10.0f, 0.0f, 14.0f));
    const AttackCheck check = shooter.requestAttack(target.handle(), 0, false);
    // A refused item does not show in the flags: the check comes back zeroed. The untouched record
    // tells that no attack was requested.
    EXPECT_EQ(check.failureFlags, 0);
    EXPECT_EQ(check.chance, 0);
    EXPECT_FALSE(shooter.attackRecord_.attacker.isValid());
}

TEST_F(ActorAttackTest, AMissingPunchLeavesTheOldOneAndStillLoadsTheKick)
{
    // The natural weapons are loaded from entity files, which needs the classes registered and the
    // search path pointing at the game data.
    registerEntityClasses();
    halcyx::fileManager.setSearchPath(WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
    Shooter& shooter = addShooter();
    ASSERT_EQ(gameData.kickEntityFor(GameData::UnarmedFighter{WideString("KYV"), WideString(), 0, 0, 0, 0}), 0);
    // A plain entity is enough as the old punch, because the test looks only at its handle and
    // whether it survives.
    const EntityHandle oldPunch = add<Entity>().handle();
    shooter.unarmedSlot1_ = oldPunch;
    // The tables belong to the global gameData, so a copy is kept to bring the rows back for the
    // second half and for later tests.
    const std::vector<GameData::UnarmedRow> punches = gameData.punchTable;
    gameData.punchTable.clear(); // no row chooses a punch for the race
    shooter.updateNaturalWeapons();
    // With no row for the race the slot is not touched, so the actor keeps a usable punch instead
    // of ending up with none.
    EXPECT_EQ(shooter.punchWeapon(), oldPunch);
    EXPECT_TRUE(shooter.kickWeapon().isValid()) << "the kick loads all the same";

    gameData.punchTable = punches;
    const EntityHandle oldKick = shooter.kickWeapon();
    // With the table restored, both weapons are replaced, although the kick was already in place.
    shooter.updateNaturalWeapons();
    EXPECT_TRUE(shooter.punchWeapon().isValid());
    EXPECT_NE(shooter.punchWeapon(), oldPunch);
    EXPECT_FALSE(oldPunch.isValid()) << "the old punch is destroyed";
    EXPECT_NE(shooter.kickWeapon(), oldKick) << "both load again on every call";
    EXPECT_EQ(shooter.punchIndex_, -1);
    EXPECT_EQ(shooter.kickIndex_, -1);
    // The file manager is global too; the path is reset so that later tests do not find the game
    // data by accident.
    halcyx::fileManager.setSearchPath(WideString(";"));
}

TEST_F(ActorAttackTest, AMissionLoadArmsALivingActorWithItsNaturalWeapons)
{
    registerEntityClasses();
    halcyx::fileManager.setSearchPath(WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
    struct Case {
        bool alive;
        bool savedGame;
        bool armed;
    };
    // Arming takes a living actor and a load that is not a saved game. The second case lacks the
    // first condition and the third lacks the second.
    for (const Case c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        Shooter& shooter = addShooter();
        shooter.status_.hitPoints = c.alive ? 30 : 0;
        // A static flag shared by all worlds, so it is raised for this one call and cleared
        // straight after.
        World::savedGameMode = c.savedGame ? 1 : 0;
        shooter.postLoad();
        World::savedGameMode = 0;
        EXPECT_EQ(shooter.punchWeapon().isValid(), c.armed) << c.alive << c.savedGame;
        EXPECT_EQ(shooter.kickWeapon().isValid(), c.armed) << c.alive << c.savedGame;
    }
    halcyx::fileManager.setSearchPath(WideString(";"));
}

TEST_F(ActorAttackTest, ACriticalMissUsesNoAmmunition)
{
    struct Case {
        uint8_t criticalMiss;
        int32_t rounds; // left afterwards
    };
    // The weapon starts with 10 rounds: an ordinary shot leaves 9, a fumble all 10.
    for (const Case c : {Case{0, 9}, Case{CombatMessage::MissFumble, 10}}) {
        Shooter& shooter = addShooter();
        TestWeapon& weapon = weaponOf(shooter);
        aim(shooter);
        // The record comes to the fire frame with the critical miss already rolled.
        shooter.attackRecord_.effects.criticalMiss = c.criticalMiss;
        shooter.attack(Integer3(0, 0, 0));
        EXPECT_EQ(weapon.rounds, c.rounds) << int(c.criticalMiss);
        // Only the critical miss hurts the attacker itself: one hit, pushed back from its facing.
        if (c.criticalMiss == 0) {
            EXPECT_TRUE(shooter.selfDamage.empty());
            continue;
        }
        ASSERT_EQ(shooter.selfDamage.size(), 1u);
        EXPECT_EQ(shooter.selfDamage[0].hits, 1);
        // Row 2 of the orientation is the facing. With the shooter looking along +z the push is
        // (0, 0, -1). The height is not compared.
        const Vector3 back = shooter.orientation.row(2) * -1.0f;
        EXPECT_EQ(shooter.selfDamage[0].direction.x, back.x);
        EXPECT_EQ(shooter.selfDamage[0].direction.z, back.z);
    }
}

// The message channels of the live world, noting every line shown in a unit's log.
class UnitLineCounter : public MessageWorld {
public:
    UnitLineCounter() { makeCurrentMessageWorld(); }
    bool isValid(EntityHandle entity) override { return entity.isValid(); }
    bool isAlive(EntityHandle entity) override { return entity.get()->isAlive(); }
    bool isActor(EntityHandle entity) override { return entity.get()->isActor(); }
    // Answers -1, no player, for a handle that leads nowhere, so that get() is not followed on it.
    int32_t ownerOf(EntityHandle entity) override { return entity.isValid() ? entity.get()->playerIndex() : -1; }
    // Keeps the unit and the level and drops text and colour, so the tests do not depend on
    // wording.
    void postUnitMessage(EntityHandle entity, const WideString&, int32_t level, halcyx::Color32) override
    {
        lines.push_back({entity, level});
    }
    struct Line {
        EntityHandle unit;
        int32_t level;
    };
    std::vector<Line> lines;
};

TEST_F(ActorAttackTest, TheFireFramePostsACriticalMissOnce)
{
    // Whatever the shot came to, a critical miss is told once, by the fire frame.
    for (const int32_t hits : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "hits " << hits);
        Shooter& shooter = addShooter();
        aim(shooter);
        shooter.attackRecord_.effects.criticalMiss = CombatMessage::MissFumble;
        shooter.attackRecord_.hits = hits;
        // Created after aiming, so lines posted by the request are not counted as the fire
        // frame's.
        UnitLineCounter counter;
        shooter.attack(Integer3(0, 0, 0));
        std::vector<int32_t> levels;
        for (const UnitLineCounter::Line& line : counter.lines)
            if (line.unit == shooter.handle())
                levels.push_back(line.level);
        // Comparing the whole list checks two things at once: exactly one line for the shooter,
        // and its level 2. Lines for other units were filtered out above.
        EXPECT_EQ(levels, std::vector<int32_t>{2});
    }
}

TEST_F(ActorAttackTest, AThrownOrSingleUseWeaponLeavesTheHandThroughARefill)
{
    struct Case {
        const char* animation;
        uint8_t destroyOnUse;
        uint8_t criticalMiss;
        bool refilled;
        int32_t destroyed;
        bool natural = false; // the weapon is the punch of an empty hand
    };
    // Two rules meet here. A thrown weapon leaves the hand unless the throw was fumbled, and a
    // single-use one is refilled and destroyed even then. A natural weapon is exempt from both.
    const Case cases[] = {
        {"Throw", 0, 0, true, 0},                          // thrown: refilled, the item flies on
        {"Throw", 0, CombatMessage::MissFumble, false, 0}, // fumbled: it never left the hand
        {"Throw", 1, CombatMessage::MissFumble, true, 1},  // fumbled but single-use: spent anyway
        {"Shoot", 1, 0, true, 1},                          // single-use: refilled and destroyed
        {"Shoot", 0, 0, false, 0},                         // an ordinary gun stays
        {"Shoot", 1, 0, false, 0, true},                   // the fist is never spent
    };
    for (const Case& c : cases) {
        Shooter& shooter = addShooter();
        SpentWeapon& weapon = add<SpentWeapon>();
        weapon.mode.spread = WideString("None");
        weapon.mode.hasProjectile = 1;
        weapon.mode.animationName = WideString(c.animation);
        weapon.mode.destroyOnUse = c.destroyOnUse;
        // For the natural case the hand is left empty and the weapon sits in the unarmed slot,
        // which is how the actor tells a fist from something it holds.
        shooter.equipped_[0] = c.natural ? EntityHandle() : weapon.handle();
        if (c.natural)
            shooter.unarmedSlot1_ = weapon.handle();
        shooter.activeItem = weapon.handle();
        aim(shooter);
        shooter.attackRecord_.effects.criticalMiss = c.criticalMiss;
        shooter.attack(Integer3(0, 0, 0));
        // The weapon was in place 0, so a refill shows as a list holding a single 0. An empty list
        // means refillSlot was not called.
        const std::vector<int32_t> expected = c.refilled ? std::vector<int32_t>{0} : std::vector<int32_t>{};
        EXPECT_EQ(shooter.refilled, expected)
            << c.animation << " " << int(c.destroyOnUse) << " " << int(c.criticalMiss);
        EXPECT_EQ(weapon.destroyed, c.destroyed) << c.animation << " " << int(c.destroyOnUse);
    }
}

TEST_F(ActorAttackTest, ReloadingRefusesWhatIsNoWeaponAndPaysOnlyOnSuccess)
{
    Shooter& shooter = addShooter();
    // A plain entity is no weapon, so the reload must be refused with BadItem although the actor
    // has its full points.
    shooter.equipped_[1] = add<Entity>().handle();
    EXPECT_EQ(shooter.reloadWeapon(1, EntityHandle()).flags, Reason::BadItem);
    const int32_t cost = Tables::ActionTypes::getCost(WideString("reload"), shooter.attributes_.final);
    // One point short of the price, the smallest shortage in whole points. If the tables make
    // reloading free there is nothing to refuse, so the check below is skipped.
    shooter.status_.actionPoints = static_cast<float>(cost) - 1.0f;
    if (cost > 0) {
        EXPECT_EQ(shooter.reloadWeapon(0, EntityHandle()).flags, Reason::BadActionPoints);
    }
}

TEST_F(ActorAttackTest, RanRecentlyCountsTenSecondsOfWorldTime)
{
    Shooter& shooter = addShooter();
    const int64_t now = world().gameClockMs();
    // The limit is exclusive: 9999 milliseconds ago is recent and 10000 is not. A run stamped 500
    // milliseconds ahead of the clock counts as recent, as its age is negative.
    for (const auto& [ranAt, recent] : std::initializer_list<std::pair<int64_t, bool>>{
             {now, true}, {now - 9999, true}, {now - 10000, false}, {now + 500, true}}) {
        shooter.timeSinceRun_ = ranAt;
        EXPECT_EQ(shooter.ranRecently(), recent) << ranAt - now;
    }
}

TEST_F(ActorAttackTest, ClearingTheCombatRecordsBlanksBoth)
{
    Shooter& shooter = addShooter();
    aim(shooter);
    shooter.lastMessage_.damage = 7;
    shooter.lastMessage_.hits = 3;
    shooter.clearCombatRecords();
    EXPECT_FALSE(shooter.attackRecord_.attacker.isValid());
    // A blank record carries one hit, not zero, so a cleared record is recognised by its missing
    // attacker rather than by its hits.
    EXPECT_EQ(shooter.attackRecord_.hits, 1);
    EXPECT_EQ(shooter.lastMessage_.damage, 0);
    EXPECT_EQ(shooter.lastMessage_.hits, 1);
    EXPECT_FALSE(shooter.getAttackTarget().isValid());
}

// A world in which everyone sees everyone.
class SightWorld : public World {
public:
    // Takes sight out of the question, so that distance and feeling alone decide who hears a
    // fight.
    bool recordsSight(EntityHandle, EntityHandle) override { return true; }
};

// A controller that keeps the events it hears.
class HearingController : public Entity, public GameEventReceiver {
public:
    void onGameEvent(const GameEvent& event) override { heard.push_back(event); }
    // This is how an entity offers its receiver side: it returns itself, and the caller needs no
    // knowledge of the class.
    GameEventReceiver* gameEventReceiver() override { return this; }
    std::vector<GameEvent> heard;
};

// An AI brain naming its controller.
class NoiseListeningBrain : public Entity {
public:
    bool isAI() override { return true; }
    EntityHandle getController() override { return controller; }
    EntityHandle controller;
};

class CombatNoiseTest : public ActorAttackTest {
protected:
    void SetUp() override
    {
        ActorAttackTest::SetUp();
        // The old world is destroyed before the new one is built. Assigning directly would
        // construct the second while the first still existed.
        World::current.reset();
        World::current = std::make_unique<SightWorld>();
        world().reset();
        // The replacement world starts without the map the base set-up may have prepared, so the
        // grid is built again before anyone is placed.
        world().map().buildGrid(halcyx::IntegerBox{{0, -256, 0}, {1024, 256, 1024}});
        // Player 0 is no one's; the shooter's player 1 and the listener's player 2 form teams 1 and 2.
        world().players.clear();
        for (uint16_t team : {1, 1, 2}) {
            Player player;
            // Taken before the record is added, so each index equals the record's position in the
            // list: 0, 1 and 2.
            player.playerIndex = static_cast<int32_t>(world().players.size());
            player.info.team = team;
            player.setControlType(Player::ControlComputer);
            world().players.push_back(player);
        }
    }
    // A listening actor of player 2 at the position; its controller keeps what it hears.
    HearingController& addListener(const Vector3& at)
    {
        TestFighter& listener = add<TestFighter>();
        place(listener, at);
        listener.setPlayerIndex(2);
        NoiseListeningBrain& brain = add<NoiseListeningBrain>();
        HearingController& controller = add<HearingController>();
        brain.controller = controller.handle();
        // Completes the chain the noise travels: the listener's attached brain names the
        // controller, and the controller's receiver gets the event.
        listener.setAttached(brain.handle());
        return controller;
    }
};

TEST_F(CombatNoiseTest, AListenerInBothSpheresHearsAHitTwiceAndAMissOnce)
{
    Shooter& shooter = addShooter();
    shooter.setPlayerIndex(1);
    weaponOf(shooter).range = 10.0f;
    // Eight units from the shooter and seven from an impact fifteen units away: inside both spheres.
    HearingController& ears = addListener(Vector3(10.0f, 0.0f, 18.0f));
    // The record is made by hand and handed straight to broadcastCombatNoise, so no shot has to be
    // aimed or fired.
    CombatMessage record;
    record.attacker = shooter.handle();
    record.weapon = shooter.activeItem;
    record.impact = Vector3(10.0f, 0.0f, 25.0f);

    struct Case {
        int8_t feeling; // of the listener's player toward the shooter's
        int32_t hits;
        size_t heard;
    };
    // Only a hostile listener hears anything. At -5 a hit is heard from the shooter and again from
    // the impact, a miss from the shooter alone. At 0 and 5 nothing is heard.
    for (const Case c : {Case{-5, 1, 2}, Case{-5, 0, 1}, Case{0, 1, 0}, Case{5, 1, 0}}) {
        world().setPlayerAlignment(c.feeling, 2, 1);
        // The listener is shared by all cases, so its events are cleared before each broadcast.
        ears.heard.clear();
        record.hits = c.hits;
        shooter.broadcastCombatNoise(record);
        EXPECT_EQ(ears.heard.size(), c.heard) << int(c.feeling) << " " << c.hits;
        for (const GameEvent& event : ears.heard) {
            EXPECT_EQ(event.name.toUtf8(), "hearCombat");
            EXPECT_EQ(event.subject, shooter.handle());
        }
    }
}

TEST_F(CombatNoiseTest, TheImpactSphereIsSearchedOnlyWhenItReachesPastTheFirst)
{
    Shooter& shooter = addShooter();
    shooter.setPlayerIndex(1);
    weaponOf(shooter).range = 10.0f;
    world().setPlayerAlignment(-5, 2, 1);
    // 24 units from the shooter and 4 from the impact at z 30, so with a range of 10 the second
    // sphere is the only one that reaches it.
    HearingController& nearImpact = addListener(Vector3(10.0f, 0.0f, 34.0f));
    CombatMessage record;
    record.attacker = shooter.handle();
    record.weapon = shooter.activeItem;
    record.hits = 1;
    record.impact = Vector3(10.0f, 0.0f, 30.0f);
    shooter.broadcastCombatNoise(record);
    EXPECT_EQ(nearImpact.heard.size(), 1u) << "heard only at the far impact";
    // A zero vector stands for no impact point. The hit count is unchanged, so the silence comes
    // from the missing point.
    record.impact = Vector3();
    nearImpact.heard.clear();
    shooter.broadcastCombatNoise(record);
    EXPECT_TRUE(nearImpact.heard.empty()) << "no impact point, no second search";
}

TEST_F(ActorAttackTest, AShotShowsTheMuzzleFlashOfItsModesLightEffect)
{
    registerEntityClasses();
    halcyx::fileManager.setSearchPath(WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
    const auto muzzleLights = [this](EntityHandle holder) {
        std::vector<Entity*> found;
        EntityTable& table = world().entities();
        for (uint32_t i = 1; i < table.slotCount(); ++i) {
            // A slot not in use refers to the null entity, and a destroyed entity can still fill
            // its slot, so both are passed over before asking for a light. Comparing the holder
            // leaves out the lights of earlier shooters.
            Entity* entity = table.slot(i).entity;
            if (entity != &table.nullEntity() && !entity->isDestroyed() && entity->isLight() &&
                entity->attached() == holder)
                found.push_back(entity);
        }
        return found;
    };
    const struct {
        const char* lightFx;
        const char* file; // null: no light
    } cases[] = {
        {"SinglePlasma", "entities/lights/weapons/SinglePlasma.ent"}, {"SmallGrenade", nullptr}, {"Plasma", nullptr}};
    // Only the first name leads to a light. The other two show that an effect without one must
    // leave the shot without a flash and without an error.
    for (const auto& c : cases) {
        Shooter& shooter = addShooter();
        weaponOf(shooter).mode.lightFx = WideString(c.lightFx);
        shoot(shooter);
        const std::vector<Entity*> lights = muzzleLights(shooter.handle());
        if (c.file == nullptr) {
            EXPECT_TRUE(lights.empty()) << c.lightFx;
            continue;
        }
        // Fatal, since the light found is read through lights[0] in the next line.
        ASSERT_EQ(lights.size(), 1u) << c.lightFx;
        EXPECT_EQ(lights[0]->entPath(), WideString(c.file));
    }
    halcyx::fileManager.setSearchPath(WideString(";"));
}

} // namespace
} // namespace kyv::test
