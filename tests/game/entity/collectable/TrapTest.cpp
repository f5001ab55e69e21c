// Traps: the mode words and states of the six kinds, laying and its
// refusals, the pressure mine's look (friends, running and walking, the wide
// pass), timers and beacons, the explosion's damage, chains, trigger mines on
// a radio trigger, disarming, and a trap kept through its binary record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/PerkTable.h"
#include "game/core/Tables.h"
#include "game/core/combat/HitChance.h"
#include "game/entity/collectable/TrapTrigger.h"
#include "tests/game/entity/collectable/TrapFixture.h"

namespace kyv {
namespace {

using halcyx::Vector3;
using halcyx::WideString;
using test::TrapUnit;

// Tests drive traps by hand: they set the world's clocks, the random seed and the units' fields,
// then call think, gameThink, takeDamage or use directly and read the state left behind. The
// clocks stand still unless a test moves them (world time 1.0, game time 1000 ms at the start), so
// due times can be checked exactly. The two helpers find seeds by trial, so that a test can pick
// the outcome of a roll without fixing a seed number.
class Traps : public test::TrapTest {
protected:
    // A seed whose skill roll's first draw (a percentile) lies below the value.
    static uint32_t seedRollingBelow(uint32_t value)
    {
        // The search has no upper limit, so the value must be above 0; with 0 no percentile would
        // qualify and the loop would not end. A value of 100 or more accepts the first seed, 1.
        for (uint32_t seed = 1;; ++seed) {
            // A new generator for each seed, so that a seed is judged by its first draw alone. The
            // caller must therefore seed the world's generator right before the call under test,
            // and that call must make the wanted roll first.
            halcyx::Random probe;
            probe.seed = seed;
            if (probe.next() % 100 < value)
                return seed;
        }
    }
    // A seed whose first draw of a unit value lies between the two bounds.
    static uint32_t seedDrawingBetween(float low, float high)
    {
        // Both bounds are excluded, and the range between them must overlap what unit() can
        // return, or the loop does not end.
        for (uint32_t seed = 1;; ++seed) {
            halcyx::Random probe;
            probe.seed = seed;
            const float u = probe.unit();
            if (u > low && u < high)
                return seed;
        }
    }
};

TEST_F(Traps, EachKindShowsItsModeWordAndAsksWhatItNeeds)
{
    // One row is a kind in one armed state. The last four flags are what isUsableItem,
    // isTimerMine, isTriggerMine and isUsable must answer, so "frequency" means that the hand
    // still has to ask for one: a trigger mine says yes before it is armed and no afterwards,
    // although its kind is the same.
    struct Case {
        const char* kind;
        bool armed;
        const char* word;
        bool usableItem, timer, frequency, handAction;
    };
    // Arming changes the answers but not the word: an item trap shows "useOn" in both states. A
    // vorezoz shows "activated" even unarmed and offers no hand action, since it arms itself when
    // it is equipped.
    const Case cases[] = {
        {"Pressure Mine", false, "activate", false, false, false, true},
        {"Beacon", false, "activate", false, false, false, true},
        {"Trigger Mine", false, "setFrequency", false, false, true, true},
        {"Trigger Mine", true, "setFrequency", false, false, false, false},
        {"Item Trap", false, "useOn", true, false, false, true},
        {"Item Trap", true, "useOn", false, false, false, false},
        {"Timer Mine", false, "setTimer", false, true, false, true},
        {"Vorezoz", false, "activated", false, false, false, false},
    };
    for (const Case& c : cases) {
        Trap& made = make<Trap>();
        made.setKind(c.kind);
        // As a template gives it: no timer is detonation time 0.
        Trap& trap = *readRecord<Trap>(record(made));
        // Arming comes after the trip through the record, so the armed rows test arm() on a trap
        // as read, not the stored armed state. Empty handles for owner and target are accepted
        // here.
        if (c.armed)
            trap.arm(EntityHandle(), EntityHandle(), true);
        const std::string label = std::string(c.kind) + (c.armed ? " armed" : "");
        EXPECT_EQ(trap.getName().toUtf8(), c.word) << label;
        EXPECT_EQ(trap.isUsableItem(), c.usableItem) << label;
        EXPECT_EQ(trap.isTimerMine(), c.timer) << label;
        EXPECT_EQ(trap.isTriggerMine(), c.frequency) << label;
        EXPECT_EQ(trap.isUsable(), c.handAction) << label;
        EXPECT_EQ(trap.isArmed(), c.armed) << label;
        EXPECT_TRUE(trap.isTrap());
    }
    // A timer mine whose timer is set shows "activated".
    TrapUnit& setter = unit(1, Vector3(10.0f, 0.0f, 10.0f));
    // The perk must be set before the timer is, because setTimer makes the roll that decides how
    // exact the time is. For the expert, 5 s at game time 1000 gives 1000 + 5 * 1000 = 6000 ms.
    // Setting the timer also arms the mine, with no separate call to arm().
    setter.attributes_.final.perks.ranks[PerkIndex::DemolitionExpert] = 1;
    Trap& timed = make<Trap>();
    timed.setKind("Timer Mine");
    EntityHandle placed;
    setter.equipItem(timed.handle(), placed, 0, true);
    timed.setTimer(setter.handle(), 5.0f);
    EXPECT_EQ(timed.getName().toUtf8(), "activated");
    EXPECT_EQ(timed.detonationTime(), 1000 + 5000) << "an expert's timer is exact";
    EXPECT_TRUE(timed.isArmed());
}

TEST_F(Traps, RefusedLaysChangeNothingAndAGoodLayArmsTheTrapAtTheUsersFeet)
{
    TrapUnit& layer = unit(1, Vector3(20.0f, 0.0f, 20.0f));
    skilled(layer, Skills::Traps, 300);
    layer.attributes_.final.perks.ranks[PerkIndex::DemolitionExpert] = 1;
    TrapUnit& other = unit(2, Vector3(30.0f, 0.0f, 30.0f));

    Trap& made = make<Trap>();
    made.box = halcyx::IntegerBox{{0, 0, 0}, {2, 1, 2}};
    // From here on the test works through the handle that give() returns, the one that stands for
    // the carried item, and not through the trap it made.
    EntityHandle stack = give(layer, made);
    Trap& mine = *static_cast<Trap*>(stack.get());
    const EntityHandle carrier = mine.holder();
    EXPECT_EQ(carrier, layer.handle()) << "a carried trap names its carrier";
    EXPECT_EQ(mine.use(layer.handle(), other.handle()).flags, Reason::DoesNothing) << "a living target";
    Trap& timer = make<Trap>();
    timer.setKind("Timer Mine");
    EXPECT_EQ(timer.use(layer.handle(), EntityHandle()).flags, Reason::DoesNothing);
    Trap& itemTrap = make<Trap>();
    itemTrap.setKind("Item Trap");
    EXPECT_EQ(itemTrap.use(layer.handle(), EntityHandle()).flags, Reason::DoesNothing) << "an item trap needs an object";

    // Another trap at the user's feet: the roll is made, the lay refused, the carried trap still names its carrier.
    Trap& underfoot = laid("Pressure Mine", layer.position, layer);
    // The user himself as target means laying at his own feet, unlike another living unit, which
    // makes use() do nothing. This attempt gets as far as the skill roll, so the roll is stored
    // although the lay is then refused; holder, owner and armed state must stay as they were.
    const UseResult refused = mine.use(layer.handle(), layer.handle());
    EXPECT_EQ(refused.key.toUtf8(), "trapCannotLay");
    EXPECT_EQ(refused.flags, 0x001);
    EXPECT_EQ(mine.skillRoll(), 100) << "an expert lays with 100";
    EXPECT_EQ(mine.holder(), carrier) << "a refused lay leaves the holder";
    EXPECT_FALSE(mine.owner().isValid()) << "and names no owner";
    EXPECT_FALSE(mine.isArmed());

    // The other trap is disarmed and moved 40 units away on both axes, which clears the layer's
    // feet, so the next lay meets no neighbour.
    underfoot.disarm();
    moveTo(underfoot, Vector3(60.0f, 0.0f, 60.0f));
    // As the actor's use does, the trap is taken out of the pack first.
    EntityHandle taken;
    // The trap removed from the pack comes back through the second argument, and the lay must be
    // made with that one. A trap still in the pack would keep its carrier as holder.
    ASSERT_TRUE(layer.removeItem(stack, taken, 1, 0).isEmpty());
    Trap& laidMine = *static_cast<Trap*>(taken.get());
    // With no target the trap goes to the user's position, hence x = 20, and it takes its owner
    // and player index from the user.
    const UseResult done = laidMine.use(layer.handle(), EntityHandle());
    EXPECT_TRUE(done.isEmpty());
    EXPECT_TRUE(laidMine.isArmed());
    EXPECT_TRUE(laidMine.isHidden());
    EXPECT_EQ(laidMine.owner(), layer.handle());
    EXPECT_EQ(laidMine.playerIndex(), 1);
    EXPECT_FLOAT_EQ(laidMine.position.x, 20.0f);
    EXPECT_TRUE(laidMine.isPlacedOnMap());
    EXPECT_FALSE(laidMine.isCollectable()) << "an armed trap on the map cannot be picked up";
}

TEST_F(Traps, APressureMineSparesFriendsAndCatchesAMovingStranger)
{
    TrapUnit& owner = unit(1, Vector3(100.0f, 0.0f, 100.0f));
    Trap& mine = laid("Pressure Mine", Vector3(20.0f, 0.0f, 20.0f), owner);
    // laid() leaves the mine hidden. Showing it keeps the finding of hidden mines out of this
    // test, so that friendship and movement decide.
    mine.setHidden(false);
    TrapUnit& friendUnit = unit(1, Vector3(20.3f, 0.0f, 20.0f));
    friendUnit.moving = true;
    // World time stays at 1.0 through all three looks, so each next think is 1.0 plus the interval
    // chosen: 2.25 with the friend alone, 1.25 once a stranger is near. The friend stays on the
    // mine and keeps moving, so the later looks also have to pass over him.
    mine.think();
    EXPECT_TRUE(mine.isArmed()) << "a friend walks over it";
    EXPECT_FLOAT_EQ(mine.nextEngineThink(), 1.0f + 1.25f) << "no candidate: the long interval";

    TrapUnit& stranger = unit(2, Vector3(20.3f, 0.0f, 20.0f));
    stranger.moving = false;
    mine.think();
    EXPECT_TRUE(mine.isArmed()) << "standing still sets nothing off";
    EXPECT_FLOAT_EQ(mine.nextEngineThink(), 1.0f + 0.25f) << "a candidate near: the short interval";
    stranger.moving = true;
    mine.think();
    // Disarmed is the sign of a blast here because laid() makes the mine reusable. One that is not
    // reusable has to be checked with isDestroyed() as well, as the chain test does.
    EXPECT_FALSE(mine.isArmed()) << "it went off (a reusable mine lies disarmed)";
    EXPECT_LT(stranger.status_.hitPoints, 20);
}

TEST_F(Traps, AWalkerLooksAtAHiddenMineAndARunnerDoesNot)
{
    // The raiders' mine; the walker is the human side's (a computer's unit that finds it walks on).
    TrapUnit& owner = unit(2, Vector3(100.0f, 0.0f, 100.0f));
    // Both passes use the same spot, perception and movement, so the pace alone makes the
    // difference.
    for (const bool running : {false, true}) {
        Trap& mine = laid("Pressure Mine", Vector3(40.0f, 0.0f, 40.0f), owner);
        TrapUnit& walker = unit(1, Vector3(40.3f, 0.0f, 40.0f));
        walker.attributes_.final.stats.values[Stats::Perception] = 10;
        walker.running_ = running ? 1 : 0;
        walker.moving = true;
        mine.think();
        if (running) {
            EXPECT_FALSE(mine.isArmed()) << "the runner steps on it unseen";
        } else {
            EXPECT_TRUE(mine.isArmed()) << "the walker finds it and stops";
            EXPECT_FALSE(mine.isHidden());
            mine.disarm();
        }
        // Clears the spot for the second pass: the first walker stays on the map but is dead, and
        // its mine is moved far off, so neither can affect the runner's result.
        walker.status_.hitPoints = 0;
        moveTo(mine, Vector3(200.0f, 0.0f, 200.0f));
    }
}

TEST_F(Traps, TheWidePassReachesElevenUnitsFurtherAtMostEveryTwoSeconds)
{
    TrapUnit& owner = unit(1, Vector3(100.0f, 0.0f, 100.0f));
    Trap& mine = laid("Pressure Mine", Vector3(50.0f, 0.0f, 50.0f), owner);
    TrapUnit& watcher = unit(2, Vector3(60.0f, 0.0f, 50.0f));
    watcher.attributes_.final.stats.values[Stats::Perception] = 20;
    mine.think();
    EXPECT_TRUE(mine.isHidden()) << "at 1 s no wide pass is due";
    // The clock goes from 1.0 to 3.5, past the two seconds between wide passes. The watcher stands
    // 10 units off, inside the eleven further units of the wide pass but well beyond a close look,
    // so finding the mine proves that the wide pass ran.
    world().worldTime = 3.5f;
    mine.think();
    EXPECT_FALSE(mine.isHidden()) << "the wide pass finds it 10 units away";
}

TEST_F(Traps, ABeaconGoesAfterThirtySecondsWithoutABlast)
{
    // The owner stands right on the beacon, so a blast would show in his hit points.
    TrapUnit& owner = unit(1, Vector3(10.0f, 0.0f, 10.0f));
    Trap& beacon = laid("Beacon", Vector3(10.0f, 0.0f, 10.0f), owner);
    EXPECT_EQ(beacon.nextGameThink(), 1000 + Trap::BeaconLifeMs);
    EXPECT_FLOAT_EQ(beacon.getTimer(), 30.0f);
    // The end is a strict comparison: a think at exactly the due time leaves the beacon armed, and
    // one millisecond later it is destroyed.
    world().gameTimeMs = 1000 + Trap::BeaconLifeMs;
    beacon.gameThink();
    EXPECT_TRUE(beacon.isArmed()) << "not past its time yet";
    world().gameTimeMs += 1;
    beacon.gameThink();
    EXPECT_TRUE(beacon.isDestroyed()) << "gone at +30 s";
    EXPECT_EQ(owner.status_.hitPoints, 20) << "no damage";
}

TEST_F(Traps, TheDamageOfOneTarget)
{
    TrapUnit& owner = unit(1, Vector3(100.0f, 0.0f, 100.0f));
    TrapUnit& victim = unit(2, Vector3(10.0f, 0.0f, 10.0f));
    Trap& mine = laid("Pressure Mine", Vector3(10.0f, 0.0f, 10.0f), owner);
    // With no critical hits, and the lowest and highest damage equal in each case, the result can
    // be worked out exactly.
    mine.setCriticalChance(0);
    struct Case {
        int32_t low, high, threshold, resistance;
        const char* base;
        int32_t expected;
    };
    // The threshold is taken off before the resistance: 10 - 4 = 6, and half of 6 is 3; the other
    // order would give 5 - 4 = 1. A threshold of 20 against 10 stops at 0 instead of going
    // negative. Fire damage ignores the normal threshold and keeps its 10.
    for (const Case& c : {Case{10, 10, 0, 0, "normal", 10}, Case{10, 10, 4, 50, "normal", 3},
                          Case{10, 10, 20, 0, "normal", 0}, Case{10, 10, 4, 0, "fire", 10}}) {
        mine.setDamage(c.low, c.high);
        mine.setDamageBaseType(c.base);
        victim.attributes_.final.derived.values[Derived::NormalThresh] = c.threshold;
        victim.attributes_.final.derived.values[Derived::NormalResist] = c.resistance;
        CombatMessage message;
        mine.fillDamageMessage(message, victim.handle());
        EXPECT_EQ(message.damage, c.expected) << c.low << ".." << c.high << " T" << c.threshold << " R"
                                              << c.resistance << " " << c.base;
        EXPECT_EQ(message.effects.criticalHit, 0) << "a chance of 0 never rolls a critical";
        // The message names the mine itself as attacker, not the unit that laid it. A trap that is
        // hit can tell from this that another trap did it.
        EXPECT_EQ(message.attacker, mine.handle());
        EXPECT_EQ(message.weapon, mine.handle());
    }
    // A mine's blast takes a leg of a unit that is not prone; a prone one is hit without a location.
    CombatMessage standing;
    // Which leg is left to chance, so either one is accepted.
    mine.fillDamageMessage(standing, victim.handle());
    EXPECT_TRUE(standing.location == Tables::bodyLocationIndex(WideString("Left Leg")) ||
                standing.location == Tables::bodyLocationIndex(WideString("Right Leg")));
    Trap& itemTrap = make<Trap>();
    itemTrap.setKind("Item Trap");
    CombatMessage other;
    itemTrap.fillDamageMessage(other, victim.handle());
    EXPECT_EQ(other.location, 0) << "other kinds hit no location";
}

TEST_F(Traps, AChainSetsOffAPressureMineWithAtMostPointFourAndATimerMineUncapped)
{
    TrapUnit& owner = unit(1, Vector3(100.0f, 0.0f, 100.0f));
    Trap& source = laid("Pressure Mine", Vector3(70.0f, 0.0f, 70.0f), owner);
    // Both kinds get the same damage and a draw from the same range, so the cap alone separates
    // them. A draw of 0.5, for example, lies above the pressure mine's 0.4 and spares it, while
    // 100 damage still sets off the timer mine.
    for (const char* kind : {"Pressure Mine", "Timer Mine"}) {
        Trap& hit = laid(kind, Vector3(80.0f, 0.0f, 80.0f), owner);
        CombatMessage message;
        message.attacker = source.handle();
        message.weapon = source.handle();
        message.target = hit.handle();
        message.damage = 100;
        // Seeded anew for each kind, directly before the hit, because the first draw must be the
        // one that decides the chain.
        world().rng().seed = seedDrawingBetween(0.45f, 0.85f);
        hit.takeDamage(message);
        const bool pressure = std::string(kind) == "Pressure Mine";
        EXPECT_EQ(hit.isArmed(), pressure) << kind << ": a draw above 0.4 spares only the capped mine";
        // takeDamage writes to the message it is given: the spared mine brings the damage down to
        // 0, while the one that goes off leaves it at 100.
        EXPECT_EQ(message.damage, pressure ? 0 : 100);
        moveTo(hit, Vector3(300.0f, 0.0f, 300.0f));
    }
}

TEST_F(Traps, ATenMineChainRunsCleanAndEachMineGoesOffOnce)
{
    TrapUnit& owner = unit(1, Vector3(500.0f, 0.0f, 500.0f));
    TrapUnit& victim = unit(2, Vector3(20.0f, 0.0f, 21.0f));
    std::vector<EntityHandle> mines;
    for (int32_t i = 0; i < 10; ++i) {
        // The mines stand one unit apart with a blast radius of 3. The first, at x = 10, cannot
        // reach the last, at x = 19, so that one goes off only if the chain is passed along.
        Trap& mine = laid("Timer Mine", Vector3(10.0f + static_cast<float>(i), 0.0f, 20.0f), owner);
        // These mines are destroyed when they go off, during the chain itself. The test therefore
        // keeps handles instead of pointers and checks each for validity before it looks at the
        // mine.
        mine.setReusable(false);
        mine.setDamage(100, 100); // a hit this hard always sets off a timer mine
        mine.setCriticalChance(0);
        mine.setDamageRadius(3.0f);
        mines.push_back(mine.handle());
    }
    // Ten hits of 100 come to 1000 at most, so the bystander survives whatever reaches it. The
    // maximum is raised along with the current hit points.
    victim.status_.hitPoints = 100000;
    victim.attributes_.final.derived.values[Derived::MaxHitPoints] = 100000;
    // A single call runs the whole chain: the mines are counted straight afterwards, with no think
    // or clock step in between.
    mines.front().get()->detonate();
    int32_t armed = 0;
    for (EntityHandle mine : mines)
        armed += mine.isValid() && !mine.get()->isDestroyed() && mine.get()->isArmed() ? 1 : 0;
    EXPECT_EQ(armed, 0) << "every timer mine went off in the chain";
    EXPECT_LT(victim.status_.hitPoints, 100000) << "the blasts near the bystander hurt it";
    world().entities().purgeDestroyedEntities();
}

TEST_F(Traps, ATriggerSetsOffTheMinesOfItsFrequencyTruncated)
{
    TrapUnit& owner = unit(1, Vector3(500.0f, 0.0f, 500.0f));
    std::vector<Trap*> mines;
    // Frequencies are compared as whole numbers with the fraction cut off: 7.0 and 7.9 both answer
    // to 7, where rounding would put 7.9 with 8.
    for (float frequency : {7.0f, 7.9f, 8.0f}) {
        Trap& mine = make<Trap>();
        mine.setKind("Trigger Mine");
        mine.setReusable(true);
        place(mine, Vector3(100.0f + frequency * 20.0f, 0.0f, 100.0f), {2, 1, 2});
        mine.setCounter(static_cast<int32_t>(frequency), true);
        mine.setFrequency(frequency);
        mine.arm(owner.handle(), EntityHandle(), true);
        // Armed twice on purpose: the second call must not enter the mine in the world's list
        // again. Being reusable, the mines survive their blast, so the plain pointers kept below
        // stay usable.
        mine.arm(owner.handle(), EntityHandle(), true);
        mines.push_back(&mine);
    }
    TrapTrigger& trigger = make<TrapTrigger>();
    EXPECT_EQ(trigger.getName().toUtf8(), "trigger");
    EXPECT_TRUE(trigger.isTriggerMine()) << "the hand asks for a frequency";
    // Setting the trigger's counter is what sends the signal; there is no separate call to fire.
    // The mines go off before it returns.
    trigger.setCounter(7, true);
    EXPECT_FALSE(mines[0]->isArmed());
    EXPECT_FALSE(mines[1]->isArmed());
    EXPECT_TRUE(mines[2]->isArmed()) << "8 is another frequency";
    // The result tells whether a mine went off. Frequency 7 has no armed mine left and gives
    // false, while 8 still finds its mine.
    EXPECT_FALSE(world().fireTriggerMines(7)) << "the list holds each mine once and drops the ones gone off";
    EXPECT_TRUE(world().fireTriggerMines(8));
}

TEST_F(Traps, DisarmingWarnsFirstThenRollsAndGivesExperienceOnce)
{
    TrapUnit& owner = unit(2, Vector3(500.0f, 0.0f, 500.0f));
    TrapUnit& expert = unit(1, Vector3(10.0f, 0.0f, 10.0f));
    Trap& mine = laid("Pressure Mine", Vector3(12.0f, 0.0f, 10.0f), owner);
    mine.setDifficulty(10);
    mine.setSkillRoll(20);
    // The chance is the skill less the difficulty and the layer's roll: 70 - 10 - 20 = 40.
    skilled(expert, Skills::Traps, 70); // chance 40: 100 - 40 - 50 > 0, a critical failure is possible
    const UseResult warned = mine.applySkill(WideString("traps"), expert.handle(), EntityHandle());
    EXPECT_EQ(warned.key.toUtf8(), "trapFailWarning");
    EXPECT_EQ(warned.flags, 0x001);
    EXPECT_TRUE(mine.isArmed()) << "a warning rolls nothing";

    // The warning is skipped when the trap is already the user's last skill target. The test sets
    // this by hand because it calls applySkill on the trap directly, not through the actor.
    expert.interactTarget_ = mine.handle(); // the actor notes its last skill target
    // A first draw below 10 is well under the chance of 40, so the disarm succeeds.
    world().rng().seed = seedRollingBelow(10);
    const UseResult first = mine.applySkill(WideString("traps"), expert.handle(), EntityHandle());
    EXPECT_EQ(first.key.toUtf8(), "trapDisarm");
    EXPECT_FALSE(mine.isArmed());
    EXPECT_EQ(first.experience, 30) << "Difficulty 10 + Skill Roll 20";
    EXPECT_EQ(mine.applySkill(WideString("traps"), expert.handle(), EntityHandle()).key.toUtf8(),
              "trapAlreadyDisarm");

    mine.arm(owner.handle(), EntityHandle(), true);
    // The roll is set again after arming, so that difficulty and roll would again be worth 30. The
    // 0 experience then comes from the earlier reward and not from a changed trap.
    mine.setSkillRoll(20);
    world().rng().seed = seedRollingBelow(10);
    const UseResult second = mine.applySkill(WideString("traps"), expert.handle(), EntityHandle());
    EXPECT_EQ(second.key.toUtf8(), "trapDisarm");
    EXPECT_EQ(second.experience, 0) << "a trap rewards its first disarm only";

    // A unit of the trap's own player disarms even on a plain failure; a user that could never fail
    // critically is never warned.
    TrapUnit& layer = unit(2, Vector3(14.0f, 0.0f, 10.0f));
    mine.arm(owner.handle(), EntityHandle(), true);
    // With this skill the chance is far above 50, so 100 - chance - 50 is negative and no critical
    // failure can happen. That is why the layer gets no warning although his last skill target was
    // not set.
    skilled(layer, Skills::Traps, 300);
    EXPECT_EQ(mine.applySkill(WideString("traps"), layer.handle(), EntityHandle()).key.toUtf8(), "trapDisarm");
}

TEST_F(Traps, AnItemTrapOnATrappedObjectTestsTheUserAndAFriendReadsItsOwnFrequency)
{
    TrapUnit& layer = unit(1, Vector3(30.0f, 0.0f, 30.0f));
    skilled(layer, Skills::Traps, 300);
    Collectable& crate = make<Collectable>();
    place(crate, Vector3(31.0f, 0.0f, 30.0f), {4, 4, 4});
    Trap& first = make<Trap>();
    first.setKind("Item Trap");
    place(first, Vector3(60.0f, 0.0f, 60.0f), {2, 1, 2});
    // Arming with an object as target fixes the trap to it: the object names the trap and the trap
    // names the object as its holder, not the layer.
    first.arm(layer.handle(), crate.handle(), true);
    EXPECT_TRUE(crate.hasTrap()) << "the object carries its trap";
    EXPECT_EQ(first.holder(), crate.handle());

    Trap& second = make<Trap>();
    second.setKind("Item Trap");
    // Using a trap on an object that already has one first tests the user against the trap that is
    // there. Here he owns it, so he is told of it without harm, and the object keeps its first
    // trap.
    const UseResult found = second.use(layer.handle(), crate.handle());
    EXPECT_EQ(found.key.toUtf8(), "trapFound") << "the layer's own trap spares him";
    EXPECT_FALSE(second.isArmed()) << "the new trap is not laid";
    EXPECT_EQ(crate.trap(), first.handle());

    // The science skill reads a friendly trigger mine's frequency, whatever the roll.
    Trap& mine = laid("Trigger Mine", Vector3(40.0f, 0.0f, 40.0f), layer);
    // The frequency keeps its fraction in the trap, but the reading reports it cut off, 9 for 9.5.
    // A second reading gives the same, so reading changes nothing.
    mine.setFrequency(9.5f);
    const UseResult read = mine.applySkill(WideString("science"), layer.handle(), EntityHandle());
    EXPECT_EQ(read.key.toUtf8(), "trapScience");
    EXPECT_EQ(read.amount, 9);
    EXPECT_EQ(mine.applySkill(WideString("science"), layer.handle(), EntityHandle()).amount, 9);
    EXPECT_EQ(first.applySkill(WideString("science"), layer.handle(), EntityHandle()).flags, Reason::DoesNothing)
        << "only a trigger mine answers science";

    // A vorezoz arms itself in its carrier's hand and disarms when a living owner takes it off.
    Trap& vorezoz = make<Trap>();
    vorezoz.setKind("Vorezoz");
    EntityHandle replaced;
    layer.equipItem(vorezoz.handle(), replaced, 0, true);
    EXPECT_TRUE(vorezoz.isArmed());
    EXPECT_EQ(vorezoz.owner(), layer.handle());
    // Called directly, with the carrier alive. Taken from a dead carrier, the same kind goes off
    // instead, as a later test shows.
    vorezoz.onUnequip(layer.handle(), 0);
    EXPECT_FALSE(vorezoz.isArmed());
}

TEST_F(Traps, AnArmedTrapComesBackFromItsRecordAndATimeNeverSetIsStoredAsNone)
{
    TrapUnit& owner = unit(1, Vector3(10.0f, 0.0f, 10.0f));
    Trap& fresh = make<Trap>();
    EXPECT_EQ(fresh.detonationTime(), -1);
    Trap* read = readRecord<Trap>(record(fresh));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->detonationTime(), 0) << "-1 is not kept";

    Trap& armed = laid("Trigger Mine", Vector3(30.0f, 0.0f, 30.0f), owner);
    armed.setFrequency(12.0f);
    armed.setDifficulty(7);
    armed.setDamage(3, 9);
    Trap* back = readRecord<Trap>(record(armed));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isArmed());
    EXPECT_TRUE(back->isHidden());
    EXPECT_EQ(back->itemType().toUtf8(), "Trigger Mine");
    EXPECT_EQ(back->triggerFrequency(), 12);
    EXPECT_EQ(back->difficulty(), 7);
    EXPECT_EQ(back->getMinDamage(EntityHandle()), 3);
    EXPECT_EQ(back->getMaxDamage(EntityHandle()), 9);

    // A beacon read back from a save re-arms where it lies and starts its 30 seconds again.
    Trap& beacon = laid("Beacon", Vector3(50.0f, 0.0f, 50.0f), owner);
    // The clock is moved on after the beacon was armed at 1000, so the two outcomes differ: a due
    // time kept from the first arming would be 1000 plus the beacon's life, a restarted one is
    // 20000 plus it.
    world().gameTimeMs = 20000;
    Trap* again = readRecord<Trap>(record(beacon));
    ASSERT_NE(again, nullptr);
    again->postLoad();
    EXPECT_TRUE(again->isArmed());
    EXPECT_EQ(again->nextGameThink(), 20000 + Trap::BeaconLifeMs);

    halcyx::String bytes = record(armed);
    // The first byte of the record takes part in the version check. Changing it must make the read
    // give null and leave a report, not a partly filled trap.
    bytes.writableChars()[0] = 2;
    EXPECT_EQ(readRecord<Trap>(bytes), nullptr) << "a record of another version";
    EXPECT_TRUE(reported("incorrect version"));
}

TEST_F(Traps, ACriticalFailureWhileSettingATimerBlowsTheMineAtTheSettersFeetUnlessHeIsACrazyBomber)
{
    struct Case {
        bool crazyBomber;
        bool blows;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        // The two cases stand 100 units apart, far beyond the blast radius of 3, so the first
        // blast cannot hurt the second bystander.
        const float x = c.crazyBomber ? 200.0f : 100.0f;
        TrapUnit& setter = unit(1, Vector3(x, 0.0f, 100.0f));
        TrapUnit& bystander = unit(2, Vector3(x + 1.0f, 0.0f, 100.0f));
        setter.attributes_.final.perks.ranks[PerkIndex::CrazyBomber] = c.crazyBomber ? 1 : 0;
        Trap& mine = make<Trap>();
        mine.setKind("Timer Mine");
        mine.box = halcyx::IntegerBox{{0, 0, 0}, {2, 1, 2}};
        // No skill against this difficulty fails every roll, and critically.
        mine.setDifficulty(1000);
        mine.setDamage(5, 5);
        mine.setCriticalChance(0);
        mine.setDamageRadius(3.0f);
        EntityHandle replaced;
        setter.equipItem(mine.handle(), replaced, 0, true);
        // Without this check, the later one that the mine has left the setter's hands would pass
        // even if it had never been there.
        ASSERT_TRUE(setter.hasItem(mine.handle()));
        // The handle is copied before the timer is set, since the mine may go off inside setTimer.
        // The mine is still read after that, for its position among other things, so destroyed
        // entities are purged only at the end of the test.
        const EntityHandle own = mine.handle();
        mine.setTimer(setter.handle(), 5.0f);
        const std::string label = c.crazyBomber ? "crazy bomber" : "plain setter";
        EXPECT_EQ(own.isValid() && !mine.isDestroyed() && mine.isArmed(), !c.blows) << label;
        EXPECT_EQ(bystander.status_.hitPoints < 20, c.blows) << label << ": the blast at the setter's feet";
        if (c.blows) {
            EXPECT_FALSE(setter.hasItem(own)) << "the mine left the setter's hands before it went off";
            EXPECT_FLOAT_EQ(mine.position.x, x) << "it lies where the setter stands";
        } else {
            EXPECT_GT(mine.detonationTime(), 1000) << "the timer runs, however badly set";
        }
    }
    world().entities().purgeDestroyedEntities();
}

TEST_F(Traps, AVorezozOfADeadCarrierGoesOffWhereHeLiesAndATrapOnAnObjectIsReported)
{
    TrapUnit& carrier = unit(1, Vector3(40.0f, 0.0f, 40.0f));
    TrapUnit& bystander = unit(2, Vector3(41.0f, 0.0f, 40.0f));
    Trap& vorezoz = make<Trap>();
    vorezoz.setKind("Vorezoz");
    vorezoz.setDamage(6, 6);
    vorezoz.setCriticalChance(0);
    vorezoz.setDamageRadius(3.0f);
    EntityHandle replaced;
    carrier.equipItem(vorezoz.handle(), replaced, 0, true);
    ASSERT_TRUE(vorezoz.isArmed());
    // The carrier dies with the armed vorezoz still in hand. Stowing it then takes it out of a
    // dead unit's hand, which sets it off; a living carrier would just disarm it.
    carrier.status_.hitPoints = 0;
    ASSERT_FALSE(carrier.isAlive());
    EntityHandle moved;
    carrier.stowItem(vorezoz.handle(), moved);
    EXPECT_FALSE(vorezoz.isArmed());
    EXPECT_EQ(bystander.status_.hitPoints, 20 - 6) << "the blast where the dead carrier lies";
    EXPECT_FLOAT_EQ(vorezoz.position.x, 40.0f);

    // A trap found on an object that is not a unit, off the map, is reported and kept; an item trap is
    // where it belongs.
    Collectable& crate = make<Collectable>();
    for (const char* kind : {"Pressure Mine", "Item Trap"}) {
        // Cleared for each kind, or the pressure mine's report would still be there when the item
        // trap is checked for having none.
        reports().clear();
        Trap& trap = make<Trap>();
        trap.setKind(kind);
        // The holder is set directly, without arming, to give the state of a trap loaded on an
        // object; postLoad is the step that checks it.
        trap.setHolder(crate.handle(), 0);
        trap.postLoad();
        const std::string expected = std::string("Trap type ") + kind + " should not be placed on";
        EXPECT_EQ(reported(expected.c_str()), std::string(kind) != "Item Trap") << kind;
        EXPECT_EQ(trap.holder(), crate.handle()) << kind;
    }
    world().entities().purgeDestroyedEntities();
}

TEST_F(Traps, AShotAtATrapMeetsItsDifficultyAndTheLayersRollAsArmour)
{
    struct Case {
        int32_t difficulty, skillRoll, armour;
    };
    // The two values are added: 10 + 25 = 35, and 20 - 30 = -10, so a bad roll may take the sum
    // below zero. The top is limited: 50 + 60 = 110 comes out as 80.
    for (const Case& c : {Case{0, 0, 0}, Case{10, 25, 35}, Case{20, -30, -10}, Case{50, 60, 80}}) {
        Trap& trap = make<Trap>();
        trap.setDifficulty(c.difficulty);
        trap.setSkillRoll(c.skillRoll);
        EXPECT_EQ(armourClassAgainst(trap), c.armour) << c.difficulty << " + " << c.skillRoll;
    }
}

} // namespace
} // namespace kyv
