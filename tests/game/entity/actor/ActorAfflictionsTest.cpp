// Radiation, poison, overdoses, the slow pass's healing and the status tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/core/MessageWorld.h"
#include "game/entity/EntityWorld.h"
#include "halcyx/map/MapManager.h"
#include "tests/game/entity/actor/ActorFixture.h"

namespace kyv::test {
namespace {

using halcyx::Vector3;
using halcyx::WideString;

// Records the key of every Reason posted (each shows as "No localised message set for KEY").
class PostedKeys : public MessageWorld {
public:
    // Makes itself the current message world on construction, so it catches what is posted from
    // then on. Where a test builds it decides which messages count.
    PostedKeys() { makeCurrentMessageWorld(); }
    bool isValid(EntityHandle entity) override { return entity.isValid(); }
    bool hasHumanPlayer(EntityHandle) override { return true; }
    void debugMessage(EntityHandle, const WideString& text) override
    {
        const std::string line = text.toUtf8();
        const std::string prefix = "No localised message set for ";
        // Searching backward from position 0 can match at the start of the line only, so this is a
        // test for the prefix. Other debug lines are ignored.
        if (line.rfind(prefix, 0) == 0)
            keys.push_back(line.substr(prefix.size()));
    }
    bool has(const std::string& key) const { return std::find(keys.begin(), keys.end(), key) != keys.end(); }
    std::vector<std::string> keys;
};

// An actor whose computer control the test sets and whose knock-outs and deaths it counts.
class SickActor : public ProbeActor {
public:
    using Actor::injured_;
    using Actor::nextPoisonThink_;
    bool isAIControlled() override { return computer; }
    // Counts the call and then runs the real knock-out, so its effects on the actor still happen.
    // Compare knockDown and killOutright below, which replace the real methods.
    Reason knockOut(int32_t& extra, bool forced, bool indefinitely) override
    {
        ++knockOuts;
        return Actor::knockOut(extra, forced, indefinitely);
    }
    Reason knockDown(const Vector3&, int32_t, bool knockedOut, bool) override
    {
        // Counts a fall only when it comes with a knock-out, and does not carry it out.
        knockDowns += knockedOut ? 1 : 0;
        return Reason();
    }
    void killOutright(const WideString& deathType) override
    {
        ++killed;
        // Stands in for the real death: the hit points drop to zero, and none of the base method's
        // other effects take place.
        status_.hitPoints = 0;
        (void)deathType;
    }
    bool computer = false;
    int32_t knockOuts = 0;
    int32_t knockDowns = 0;
    int32_t killed = 0;
};

class ActorAfflictionsTest : public ActorTest {
protected:
    // An actor of endurance 5 at 20 of 20 hit points; final values set through the effective block.
    SickActor& addSick()
    {
        // The world's table owns the actor, so the returned reference lasts as long as the entity
        // stays in that world.
        auto* actor = static_cast<SickActor*>(world().entities().addEntity(std::make_unique<SickActor>()));
        actor->init();
        actor->onSpawn();
        actor->attributes_.effective.stats.values[Stats::Endurance] = 5;
        actor->attributes_.effective.stats.values[Stats::Strength] = 5;
        actor->attributes_.effective.stats.values[Stats::Luck] = 5;
        actor->attributes_.effective.stats.values[Stats::Agility] = 5;
        // The stats were written to the effective block, and the final block is derived from it.
        // The setFinal calls must come after this, because they measure their correction from the
        // final values.
        actor->attributes_.recomputeFinal();
        setFinal(*actor, Derived::MaxHitPoints, 20);
        setFinal(*actor, Derived::RadiationResist, 0);
        setFinal(*actor, Derived::PoisonResist, 0);
        setFinal(*actor, Derived::HealRate, 0);
        actor->status_.hitPoints = 20;
        return *actor;
    }
    // Sets a derived value of the final block (it survives later recomputations of the final block).
    static void setFinal(SickActor& actor, int32_t index, int32_t value)
    {
        const int32_t now = actor.attributes_.final.derived.value(index);
        actor.attributes_.effective.derived.values[index] += value - now;
        actor.attributes_.recomputeFinal();
    }
    static int32_t finalStat(SickActor& actor, int32_t index) { return actor.attributes_.final.stats.value(index); }
};

TEST_F(ActorAfflictionsTest, OnlyWholeHundredsOfResistanceCount)
{
    struct Case {
        int32_t resistance;
        int32_t added;
    };
    // A resistance of 99 blocks nothing and 100 blocks everything, as when it is divided by 100 in
    // whole numbers before use: 99 / 100 is 0 and 199 / 100 is 1.
    const Case cases[] = {{0, 30}, {40, 30}, {99, 30}, {100, 0}, {199, 0}};
    for (const Case& c : cases) {
        PostedKeys posted;
        SickActor& actor = addSick();
        setFinal(actor, Derived::RadiationResist, c.resistance);
        setFinal(actor, Derived::PoisonResist, c.resistance);
        actor.addRadiation(30.0f);
        actor.addPoison(30.0f);
        EXPECT_EQ(actor.status_.radPoints, c.added) << c.resistance;
        EXPECT_EQ(actor.status_.poisonPoints, c.added) << c.resistance;
    }
}

// Crosses the thresholds at 100, 200, 400 and 1000 points by a single point, stays inside a level
// once, and falls back below 100 once.
TEST_F(ActorAfflictionsTest, RadiationLevelsSwapTheirPenaltiesWhole)
{
    struct Case {
        int32_t from;
        float add;
        const char* level; // the "radDamage" key expected, or empty
        int32_t radLevel;
    };
    const Case cases[] = {
        {99, 1.0f, "radDamage1", 1},  {199, 1.0f, "radDamage2", 2}, {399, 1.0f, "radDamage3", 3},
        {999, 1.0f, "radDamage5", 5}, {150, 10.0f, "", 1},         {100, -1.0f, "radDamage0", 0},
    };
    for (const Case& c : cases) {
        SickActor& actor = addSick();
        // Taken before any radiation, so the rows below are measured from the unharmed stats.
        const int32_t strength = finalStat(actor, Stats::Strength);
        const int32_t agility = finalStat(actor, Stats::Agility);
        // Writing radPoints directly does not set the level. The last point therefore goes through
        // addRadiation, which brings level and penalties in step before the part under test.
        actor.status_.radPoints = c.from - 1;
        actor.addRadiation(1.0f); // to c.from, at its level
        // Built after the approach to c.from, so a level message posted on the way there is not
        // mistaken for one caused by c.add.
        PostedKeys posted;
        actor.addRadiation(c.add);
        EXPECT_EQ(actor.status_.radLevel, c.radLevel) << c.from;
        if (*c.level != 0)
            EXPECT_TRUE(posted.has(c.level)) << c.from;
        else
            EXPECT_FALSE(posted.has("radDamage1")) << c.from;
        // The modifiers hold exactly the row of the level reached.
        const int32_t strengthRow[] = {0, -1, -1, -2, -4, -6};
        // Each row holds the total penalty of a level, not a step. Going from level 2 to 3, a
        // strength of 5 must become 3; keeping the old -1 as well would give 2. A stat never drops
        // below 1, so -6 leaves 1.
        const int32_t agilityRow[] = {0, 0, -1, -2, -5, -6};
        EXPECT_EQ(finalStat(actor, Stats::Strength), std::max(strength + strengthRow[c.radLevel], 1)) << c.from;
        EXPECT_EQ(finalStat(actor, Stats::Agility), std::max(agility + agilityRow[c.radLevel], 1)) << c.from;
    }
}

TEST_F(ActorAfflictionsTest, RadiationMessagesFollowEveryFiftyPoints)
{
    struct Case {
        int32_t from;
        float add;
        const char* key; // expected
        const char* absent;
    };
    // 149 + 1 reaches 150 and posts; 150 + 10 crosses no multiple of fifty and stays silent; 48 +
    // 3 passes 50. Losing points posts feelBetter1, even when there are none to lose.
    const Case cases[] = {
        {149, 1.0f, "radAdded2", "radAdded1"}, {150, 10.0f, "", "radAdded2"}, {48, 3.0f, "radAdded1", "radAdded2"},
        {0, -5.0f, "feelBetter1", "radAdded1"}, {30, -5.0f, "feelBetter1", "radAdded2"},
    };
    for (const Case& c : cases) {
        SickActor& actor = addSick();
        actor.status_.radPoints = c.from;
        PostedKeys posted;
        actor.addRadiation(c.add);
        // An empty key means that no particular message is expected, and then only the absent one
        // is checked.
        if (*c.key != 0) {
            EXPECT_TRUE(posted.has(c.key)) << c.from << " " << c.add;
        }
        EXPECT_FALSE(posted.has(c.absent)) << c.from << " " << c.add;
        // Taking 5 points from 0 must stop at 0 rather than store -5.
        EXPECT_GE(actor.status_.radPoints, 0);
    }
}

TEST_F(ActorAfflictionsTest, APoisonTickTakesATenthAtLeastOne)
{
    // A clock that is not zero shows that nextPoisonThink_ holds a point in world time and not a
    // delay.
    world().gameTimeMs = 1000;
    SickActor& actor = addSick();
    actor.status_.poisonPoints = 5;
    PostedKeys posted;
    actor.poisonTick();
    // A tenth of 5 points would be less than one, so the minimum of 1 applies to both numbers: 20
    // hit points become 19 and 5 poison points become 4.
    EXPECT_EQ(actor.status_.hitPoints, 19);
    EXPECT_EQ(actor.status_.poisonPoints, 4);
    EXPECT_EQ(actor.nextPoisonThink_, 1000 + 47700);
    EXPECT_TRUE(posted.has("poisonDamage"));

    // A hundred points: 10 damage and the fastest pace; the last point cured.
    SickActor& strong = addSick();
    strong.status_.poisonPoints = 100;
    strong.poisonTick();
    EXPECT_EQ(strong.status_.poisonPoints, 90);
    EXPECT_EQ(strong.nextPoisonThink_, 1000 + 7000);
    // With one point left the minimum clears it. No poison remains, so the next time is set to 0
    // instead of a moment in the future.
    strong.status_.poisonPoints = 1;
    strong.poisonTick();
    EXPECT_EQ(strong.status_.poisonPoints, 0);
    EXPECT_EQ(strong.nextPoisonThink_, 0);
    EXPECT_TRUE(posted.has("poisonCured"));
}

TEST_F(ActorAfflictionsTest, OverdosesKnockOutThenKill)
{
    SickActor& actor = addSick();
    // Set directly to 120, under the limit of 125, so the next ten points are the ones that cross
    // it.
    actor.status_.overdosePoints = 120;
    EXPECT_FALSE(actor.isOverdosed());
    PostedKeys posted;
    actor.addOverdose(10.0f); // 130 > 5 x 15 + 50 = 125, not above (5 + 5) x 20 = 200
    EXPECT_TRUE(actor.isOverdosed());
    EXPECT_EQ(actor.knockOuts, 1);
    EXPECT_EQ(actor.knockDowns, 1);
    EXPECT_TRUE(posted.has("overdose"));
    EXPECT_EQ(actor.killed, 0);
    // 130 + 71 is 201, one above the lethal limit of 200, so the same method now kills.
    actor.addOverdose(71.0f); // 201
    EXPECT_EQ(actor.killed, 1);
    EXPECT_TRUE(posted.has("overdoseDeath"));

    // The tick takes one point and, while still overdosed, one hit point.
    SickActor& other = addSick();
    // One point goes first and the test for overdose follows: 127 becomes 126, still above 125,
    // and costs a hit point.
    other.status_.overdosePoints = 127;
    other.overdoseTick();
    EXPECT_EQ(other.status_.overdosePoints, 126);
    EXPECT_EQ(other.status_.hitPoints, 19);
    // From 126 the tick arrives at exactly 125, which is not above the limit, so the hit points
    // stay at 19.
    other.status_.overdosePoints = 126;
    other.overdoseTick();
    EXPECT_EQ(other.status_.hitPoints, 19);
}

TEST_F(ActorAfflictionsTest, TheSlowPassHealsAndHurtsByTheHealRate)
{
    struct Case {
        int32_t healRate;
        int32_t from;
        int32_t expected;
    };
    // The heal rate is added as it stands, so a negative rate hurts: 20 with a rate of -10 ends at
    // 10.
    const Case cases[] = {{3, 10, 13}, {-10, 20, 10}, {0, 10, 10}};
    for (const Case& c : cases) {
        SickActor& actor = addSick();
        setFinal(actor, Derived::HealRate, c.healRate);
        actor.status_.hitPoints = c.from;
        // The argument is the share of a healing period that has passed; 1.0 is a whole one.
        actor.slowUpdate(1.0f);
        EXPECT_EQ(actor.status_.hitPoints, c.expected) << c.healRate;
    }
}

TEST_F(ActorAfflictionsTest, BandagesWearOffOnePerPeriod)
{
    SickActor& actor = addSick();
    actor.status_.bandageLevel = 2;
    actor.slowUpdate(1.0f);
    EXPECT_EQ(actor.status_.bandageLevel, 1);
    actor.slowUpdate(1.0f);
    EXPECT_EQ(actor.status_.bandageLevel, 0);
    // A third period starts with no bandage left and must leave the level at 0, not take it to -1.
    actor.slowUpdate(1.0f);
    EXPECT_EQ(actor.status_.bandageLevel, 0);
}

// Both actors have a positive heal rate and room to heal, so it is the refusal alone that keeps
// their hit points unchanged.
TEST_F(ActorAfflictionsTest, ComputerActorsAndTheDeadNeverHeal)
{
    SickActor& computer = addSick();
    computer.computer = true;
    setFinal(computer, Derived::HealRate, 3);
    computer.status_.hitPoints = 10;
    computer.status_.bandageLevel = 2;
    computer.slowUpdate(1.0f);
    EXPECT_EQ(computer.status_.hitPoints, 10);
    // A computer-controlled actor keeps its bandages too, since the pass skips their wearing off
    // along with the healing.
    EXPECT_EQ(computer.status_.bandageLevel, 2);

    SickActor& dead = addSick();
    setFinal(dead, Derived::HealRate, 3);
    dead.status_.hitPoints = 0;
    dead.slowUpdate(1.0f);
    // Adding the rate of 3 to zero hit points would bring a dead actor back to life.
    EXPECT_EQ(dead.status_.hitPoints, 0);
}

TEST_F(ActorAfflictionsTest, TorsoHeadAndGroinHealOnlyAfterHalfAPeriod)
{
    // Location 1 is injured along with location 6 so that the limb pass, which heals the first
    // injured place it finds, has something to take before it could reach 6.
    SickActor& actor = addSick();
    actor.injured_[1] = 1;
    actor.injured_[6] = 1;
    actor.slowUpdate(0.4f);
    // Only the limb pass may run, and it heals the first injured location alone.
    EXPECT_EQ(actor.injured_[6], 1);
    // Both are set again because the short pass may already have healed location 1. A whole period
    // must then clear both in one call.
    actor.injured_[1] = actor.injured_[6] = 1;
    actor.slowUpdate(1.0f);
    EXPECT_EQ(actor.injured_[1], 0);
    EXPECT_EQ(actor.injured_[6], 0);
}

TEST_F(ActorAfflictionsTest, StatusTests)
{
    SickActor& actor = addSick();
    EXPECT_FALSE(actor.isIrradiated());
    EXPECT_FALSE(actor.isPoisoned());
    EXPECT_FALSE(actor.isAddicted());
    EXPECT_FALSE(actor.isInWithdrawal());
    // The level alone makes the actor irradiated; radPoints is still zero here.
    actor.status_.radLevel = 1;
    actor.status_.poisonPoints = 1;
    actor.attributes_.effective.chems.values[Chems::BoozeAddiction] = 1;
    actor.attributes_.effective.chems.values[Chems::Withdrawal] = 1;
    // The addiction and withdrawal values were written to the effective block and reach the final
    // one through this call.
    actor.attributes_.recomputeFinal();
    EXPECT_TRUE(actor.isIrradiated());
    EXPECT_TRUE(actor.isPoisoned());
    EXPECT_TRUE(actor.isAddicted());
    EXPECT_TRUE(actor.isInWithdrawal());
}

// A unit of player 1 on the map at the position.
void placeUnit(SickActor& actor, World& world, const Vector3& at)
{
    actor.box = halcyx::IntegerBox{{0, 0, 0}, {4, 14, 4}};
    actor.position = at;
    // Must follow the box and the position, since the placement is worked out from them.
    actor.updateMapPlacement();
    actor.setPlayerIndex(1);
    // The unit is entered in the player's member list as well as carrying the player's index. The
    // record of player 1 must already exist, so addPlayerRecords has to run first.
    world.players[1].members.push_back(actor.handle());
}

TEST_F(ActorAfflictionsTest, GroupEffectsFollowCompanionsNearby)
{
    // The grid is built before any unit is placed, because the search for units nearby works on
    // map placement.
    world().map().buildGrid(halcyx::IntegerBox{{0, -256, 0}, {1024, 256, 1024}});
    addPlayerRecords();
    SickActor& actor = addSick();
    placeUnit(actor, world(), Vector3(20.0f, 0.0f, 20.0f));
    const int32_t agility = finalStat(actor, Stats::Agility);
    SickActor& leader = addSick();
    placeUnit(leader, world(), Vector3(22.0f, 0.0f, 20.0f));
    // Written straight into the final block, so it lasts only while nothing recomputes the
    // leader's final values.
    leader.attributes_.final.perks.ranks[PerkIndex::Leader] = 1;
    actor.updateNearbyEffects();
    EXPECT_EQ(finalStat(actor, Stats::Agility), agility + 1);
    // The second call must find the bonus already in place and not add another point, as the
    // effects are refreshed again and again.
    actor.updateNearbyEffects(); // applied once
    EXPECT_EQ(finalStat(actor, Stats::Agility), agility + 1);
    leader.position = Vector3(50.0f, 0.0f, 20.0f);
    // Changing the position alone does not move the actor on the map. Now 30 units away instead of
    // 2, the leader no longer counts and the bonus is taken back.
    leader.updateMapPlacement();
    actor.updateNearbyEffects();
    EXPECT_EQ(finalStat(actor, Stats::Agility), agility);

    // A lumwight irradiates the units near it that do not glow themselves.
    actor.attributes_.effective.otraits.flags[OTraits::Lumwight] = 1;
    // Carries the flag from the effective block to the final one before the effects are refreshed.
    actor.attributes_.recomputeFinal();
    SickActor& near = addSick();
    placeUnit(near, world(), Vector3(24.0f, 0.0f, 20.0f));
    actor.updateNearbyEffects();
    EXPECT_EQ(near.status_.radPoints, 2);
    // The leader still stands 30 units away and gets nothing, while the unit 4 units away receives
    // its 2 points.
    EXPECT_EQ(leader.status_.radPoints, 0);
}

} // namespace
} // namespace kyv::test
