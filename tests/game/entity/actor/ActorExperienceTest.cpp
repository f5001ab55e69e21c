// Experience and levels: the gain and its bookkeeping, the level-up's hit
// points and fearTheReaper's draw, the seeded development of computer
// characters and the raise to a loaded actor's "Level".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <memory>
#include <vector>

#include "game/campaign/CampaignData.h"
#include "game/core/Experience.h"
#include "game/core/PerkTable.h"
#include "tests/game/entity/actor/ActorFixture.h"

namespace kyv::test {
namespace {

using halcyx::Vector3;
using halcyx::WideString;

// An actor whose computer control the test sets and whose damage and falls it counts.
class LevelActor : public ProbeActor {
public:
    using Actor::level_;
    // Replaces the real test for computer control, so an actor can be switched without belonging
    // to a computer player.
    bool isAIControlled() override { return computer; }
    // Notes the amount and type, then calls the base, so the hit points really fall.
    void applyDamage(EntityHandle attacker, int32_t hits, int32_t damage, int32_t location,
                     const WideString& damageType, const Vector3& direction) override
    {
        damageTaken.push_back(damage);
        damageTypes.push_back(damageType.toUtf8());
        Actor::applyDamage(attacker, hits, damage, location, damageType, direction);
    }
    // Counts only forced knock-downs and does not call the base, so the actor stays on its feet
    // and its state is unaffected.
    Reason knockDown(const Vector3&, int32_t, bool, bool forced) override
    {
        knockDowns += forced ? 1 : 0;
        return Reason();
    }

    bool computer = false;
    std::vector<int32_t> damageTaken;
    std::vector<std::string> damageTypes;
    int32_t knockDowns = 0;
};

class ActorExperienceTest : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        // A new block for each test keeps the leader's experience total from leaking into the next
        // one.
        campaignData = std::make_unique<CampaignData>();
    }
    void TearDown() override
    {
        // Released before the base tears down, in the reverse order of SetUp.
        campaignData.reset();
        ActorTest::TearDown();
    }

    // A level-1 actor of the default race with the given endurance, recomputed, at full hit points.
    LevelActor& addLevelActor()
    {
        // The world owns the actor; the pointer returned here is borrowed and ends with that
        // world.
        auto* actor = static_cast<LevelActor*>(world().entities().addEntity(std::make_unique<LevelActor>()));
        actor->init();
        actor->onSpawn();
        actor->attributes_.base.stats.values[Stats::Strength] = 5;
        actor->attributes_.base.stats.values[Stats::Endurance] = 5;
        actor->attributes_.base.stats.values[Stats::Intelligence] = 5;
        // The order matters: the stats go into the base block, recompute derives the final block
        // from them, and only then does maxHp give the value used to fill the hit points.
        actor->attributes_.recompute();
        actor->status_.hitPoints = maxHp(*actor);
        return *actor;
    }
    static int32_t maxHp(LevelActor& actor) { return actor.attributes_.final.derived.value(Derived::MaxHitPoints); }
    static int32_t experience(LevelActor& actor) { return actor.attributes_.base.traits.value(Traits::Experience); }
    static int32_t skillPoints(LevelActor& actor) { return actor.attributes_.base.traits.value(Traits::SkillPoints); }
};

TEST_F(ActorExperienceTest, NetworkGameWithoutAllowXpChangesNothing)
{
    world().multiplayer = 1;
    world().options.allowXP = false;
    LevelActor& actor = addLevelActor();
    // Gives the actor a history first. An actor with an empty one records nothing anyway, so the
    // unchanged count below would prove nothing.
    actor.changes_.appendAll(AttributeChanges(5));
    const size_t records = actor.changes_.records().size();
    EXPECT_FALSE(actor.gainExperience(5000));
    EXPECT_EQ(experience(actor), 0);
    EXPECT_EQ(actor.changes_.records().size(), records);
    EXPECT_EQ(actor.status_.goneUpLevel, 0);
}

TEST_F(ActorExperienceTest, GainWithinALevelIsRecordedWithoutALevelUp)
{
    LevelActor& actor = addLevelActor();
    // One point short of the threshold, the largest gain that still leaves the actor at level 1.
    const int32_t below = experienceForLevel(2) - 1;
    actor.status_.hitPoints = 3; // a level-up would rescale or refill these
    actor.changes_.appendAll(AttributeChanges(1));
    const size_t records = actor.changes_.records().size();
    EXPECT_FALSE(actor.gainExperience(below));
    EXPECT_EQ(experience(actor), below);
    EXPECT_GT(actor.changes_.records().size(), records);
    EXPECT_EQ(actor.status_.hitPoints, 3);
    EXPECT_EQ(actor.status_.goneUpLevel, 0);

    // An actor without a history keeps the gain but no records.
    LevelActor& fresh = addLevelActor();
    fresh.gainExperience(10);
    EXPECT_EQ(experience(fresh), 10);
    EXPECT_TRUE(fresh.changes_.isEmpty());
}

TEST_F(ActorExperienceTest, CrossingALevelRaisesSkillPointsAndTheCampaignTotalFollowsTheLeader)
{
    addPlayerRecords();
    LevelActor& actor = addLevelActor();
    // The first member is the leader, so this actor's gains go into the campaign total as well.
    world().players[1].members.push_back(actor.handle());
    actor.setPlayerIndex(1);
    // Gains exactly the threshold, which shows that reaching it is enough and it need not be
    // exceeded.
    actor.gainExperience(experienceForLevel(2));
    EXPECT_EQ(actor.getLevel(), 2);
    EXPECT_GT(skillPoints(actor), 0);
    EXPECT_EQ(actor.status_.goneUpLevel, 1);
    EXPECT_EQ(campaignData->leaderExperience, experienceForLevel(2));

    LevelActor& second = addLevelActor();
    world().players[1].members.push_back(second.handle());
    second.gainExperience(7);
    EXPECT_EQ(campaignData->leaderExperience, experienceForLevel(2)); // only the leader's gains count
}

TEST_F(ActorExperienceTest, AKillAwardsTheVictimsRewardToTheHumanSquad)
{
    addPlayerRecords();
    LevelActor& member = addLevelActor();
    member.setPlayerIndex(1);
    world().players[1].members.push_back(member.handle());
    LevelActor& victim = addLevelActor();
    // With a reward of zero the comparison at the end would hold even if nothing had been awarded.
    ASSERT_GT(victim.killReward(), 0);
    world().players[1].creditKill(victim.handle());
    EXPECT_EQ(experience(member), victim.killReward());
}

TEST_F(ActorExperienceTest, HitPointsKeepTheirFractionAtTheNewMaximum)
{
    struct Case {
        int32_t hitPoints;
        int32_t oldMax;
        int32_t newMax;
        int32_t expected;
    };
    // 30 of 40 is three quarters, and three quarters of 48 is 36. An old maximum of 0 or less
    // gives no usable fraction, so the actor is simply filled to 48.
    const Case cases[] = {{30, 40, 48, 36}, {40, 40, 48, 48}, {7, 0, 48, 48}, {7, -1, 48, 48}};
    for (const Case& c : cases) {
        LevelActor& actor = addLevelActor();
        // Written into the final block without a recompute, which would put the derived value back
        // in its place.
        actor.attributes_.final.derived.values[Derived::MaxHitPoints] = c.newMax;
        actor.status_.hitPoints = c.hitPoints;
        actor.onLevelUp(c.oldMax);
        EXPECT_EQ(actor.status_.hitPoints, c.expected) << c.hitPoints << "/" << c.oldMax;
    }
}

// A world seed whose first range (0, n) draw falls in [low, high).
uint32_t seedDrawing(float n, float low, float high)
{
    // Tries seeds upward from 1 with no upper limit, so the window must lie within (0, n) and be
    // wide enough for some seed to hit it.
    for (uint32_t seed = 1;; ++seed) {
        halcyx::Random probe;
        probe.seed = seed;
        // A new generator for each seed means that only the very first draw is judged. The code
        // under test must draw with the same n for the result to carry over.
        const float r = probe.range(0.0f, n);
        if (r >= low && r < high)
            return seed;
    }
}

TEST_F(ActorExperienceTest, FearTheReaperCostsHitPointsOnTheHighHalfOfItsDraw)
{
    struct Case {
        float low, high;
        int32_t damage; // -1: none
    };
    // The draw runs up to 10. About 7.3 lies in the high half and costs 7 points; about 4.9 stays
    // below the middle and costs nothing, although it would round to 5.
    const Case cases[] = {{7.25f, 7.35f, 7}, {4.85f, 4.95f, -1}};
    for (const Case& c : cases) {
        LevelActor& actor = addLevelActor();
        actor.attributes_.base.otraits.flags[OTraits::FearTheReaper] = 1;
        actor.attributes_.recompute();
        // 9 points survive the loss of 7, so the actor is still alive when the knock-down is
        // counted.
        actor.status_.hitPoints = 9;
        world().rng().seed = seedDrawing(10.0f, c.low, c.high);
        // The current maximum is passed as the old one, so rescaling leaves 9 at 9 and any change
        // comes from the trait alone.
        actor.onLevelUp(maxHp(actor));
        if (c.damage < 0) {
            EXPECT_TRUE(actor.damageTaken.empty());
            EXPECT_EQ(actor.knockDowns, 0);
            EXPECT_EQ(actor.status_.hitPoints, 9);
        } else {
            ASSERT_EQ(actor.damageTaken.size(), 1u);
            EXPECT_EQ(actor.damageTaken[0], c.damage);
            EXPECT_EQ(actor.damageTypes[0], "energy");
            EXPECT_EQ(actor.knockDowns, 1);
        }
    }
}

TEST_F(ActorExperienceTest, AutoDevelopSharesSkillPointsAmongFewSkills)
{
    LevelActor& actor = addLevelActor();
    actor.attributes_.base.traits.values[Traits::SkillPoints] = 36;
    const Skills before = actor.attributes_.base.skills;
    uint32_t seed = 12345;
    actor.autoDevelop(seed);
    // The seed is taken by reference and moved on by the draws, so a caller can continue the same
    // sequence.
    EXPECT_NE(seed, 12345u);
    int32_t raised = 0;
    for (int32_t i = 0; i < Skills::Count; ++i)
        raised += actor.attributes_.base.skills.values[i] != before.values[i] ? 1 : 0;
    // Share 10 to at most four untagged skills, the rest to one: five skills at most, every point spent
    // but what a price band leaves over.
    EXPECT_GE(raised, 1);
    EXPECT_LE(raised, 5);
    EXPECT_LT(skillPoints(actor), 10);
}

TEST_F(ActorExperienceTest, AutoDevelopNeverTakesAPerkPastItsRanks)
{
    LevelActor& actor = addLevelActor();
    // Sets the experience directly instead of gaining it, so no level-up runs and the perks to
    // take are exactly those set below.
    actor.attributes_.base.traits.values[Traits::Experience] = experienceForLevel(30);
    std::fill(std::begin(actor.attributes_.base.stats.values), std::end(actor.attributes_.base.stats.values), 9);
    actor.attributes_.recompute();
    int32_t available = 0;
    for (int32_t perk = 0; perk < kPerkCount; ++perk)
        available += isPerkAvailable(actor.attributes_.final, perk, 30) ? 1 : 0;
    // The second half takes two perks from the same kind of actor, so at least two must be open to
    // it.
    ASSERT_GE(available, 2);
    // The choices are bound to run out before the picks do, so autoDevelop must also come to an
    // end with picks left over.
    actor.attributes_.base.traits.values[Traits::PerksToTake] = 400; // more than every rank together
    uint32_t seed = 7;
    actor.autoDevelop(seed);
    int32_t taken = 0;
    for (int32_t perk = 0; perk < kPerkCount; ++perk) {
        const int32_t rank = actor.attributes_.base.perks.value(perk);
        taken += rank;
        if (rank != 0) {
            EXPECT_LE(rank, perkRecord(perk)->ranks) << perkRecord(perk)->name;
        }
    }
    // Every perk open at the start has to be taken at least once, since there are picks enough for
    // all of them.
    EXPECT_GE(taken, available);

    // Two to take from the list: both taken.
    LevelActor& two = addLevelActor();
    two.attributes_.base.traits.values[Traits::Experience] = experienceForLevel(30);
    std::fill(std::begin(two.attributes_.base.stats.values), std::end(two.attributes_.base.stats.values), 9);
    two.attributes_.base.traits.values[Traits::PerksToTake] = 2;
    two.attributes_.recompute();
    seed = 7;
    two.autoDevelop(seed);
    EXPECT_EQ(two.attributes_.base.traits.value(Traits::PerksToTake), 0);
}

// The base block a computer actor develops into at its first level-up, in a fresh world.
Attributes developInFreshWorld(int32_t localOnlyCreations)
{
    World::current = std::make_unique<World>();
    World::current->reset();
    // Creations only this peer makes (outside the table) must not change the development.
    for (int32_t i = 0; i < localOnlyCreations; ++i)
        std::unique_ptr<Actor>(Actor::create());
    // The actors made above never entered the entity table, so this one gets the same handle
    // however many there were.
    auto* actor = static_cast<LevelActor*>(World::current->entities().addEntity(std::make_unique<LevelActor>()));
    actor->init();
    actor->onSpawn();
    // Has to be set before the gain, because the level-up develops only actors under computer
    // control.
    actor->computer = true;
    std::fill(std::begin(actor->attributes_.base.stats.values), std::end(actor->attributes_.base.stats.values), 6);
    actor->attributes_.recompute();
    actor->status_.hitPoints = actor->attributes_.final.derived.value(Derived::MaxHitPoints);
    // A single gain carries the actor from level 1 to 6, so the whole development happens within
    // this call.
    actor->gainExperience(experienceForLevel(6));
    // Returned as a copy, because the next call replaces the world and the actor goes with it.
    return actor->attributes_.base;
}

TEST_F(ActorExperienceTest, TheSameHandleDevelopsTheSameWay)
{
    const Attributes first = developInFreshWorld(0);
    // Three extra creations stand for a peer that has made more objects locally. Development
    // seeded from a count of creations would differ here.
    const Attributes second = developInFreshWorld(3);
    for (int32_t i = 0; i < Skills::Count; ++i)
        EXPECT_EQ(first.skills.values[i], second.skills.values[i]) << i;
    for (int32_t i = 0; i < kPerkCount; ++i)
        EXPECT_EQ(first.perks.value(i), second.perks.value(i)) << i;
    EXPECT_EQ(first.traits.value(Traits::SkillPoints), second.traits.value(Traits::SkillPoints));
}

TEST_F(ActorExperienceTest, RaiseToLevelFillsHitPointsAndClearsTheRequest)
{
    LevelActor& actor = addLevelActor();
    actor.level_ = 5;
    // Almost empty on purpose: keeping the fraction, as an ordinary level-up does, would not reach
    // the maximum.
    actor.status_.hitPoints = 1;
    actor.raiseToLevel();
    EXPECT_EQ(actor.getLevel(), 5);
    EXPECT_EQ(actor.status_.hitPoints, maxHp(actor));
    EXPECT_EQ(actor.level_, 0);

    LevelActor& none = addLevelActor();
    // A level_ of 0 means that no raise was asked for, so nothing is gained.
    none.raiseToLevel();
    EXPECT_EQ(experience(none), 0);
}

TEST_F(ActorExperienceTest, AComputerActorsLevelStaysAsStoredOverLoads)
{
    world().options.opponentLevelOffset = 2;
    LevelActor& actor = addLevelActor();
    actor.computer = true;
    actor.level_ = 3;
    // Its experience already reaches level 5 = 3 + the offset: no raise, and the stored "Level" must not creep.
    actor.attributes_.base.traits.values[Traits::Experience] = experienceForLevel(5);
    actor.attributes_.recompute();
    actor.raiseToLevel();
    // The second call stands for another load. Had the first stored 5 in level_, this one would
    // aim for 5 + 2 = 7.
    actor.raiseToLevel();
    EXPECT_EQ(actor.level_, 3);
    EXPECT_EQ(actor.getLevel(), 5);

    // Below its level, the offset raises it once and the request is done.
    LevelActor& low = addLevelActor();
    low.computer = true;
    low.level_ = 3;
    // Starting from level 1, the target is 3 + 2 = 5. Once the raise has been made the request is
    // cleared, so the offset cannot be added again.
    low.raiseToLevel();
    EXPECT_EQ(low.getLevel(), 5);
    EXPECT_EQ(low.level_, 0);
}

TEST_F(ActorExperienceTest, GainLevelRaisesOneLevel)
{
    LevelActor& actor = addLevelActor();
    actor.gainLevel();
    EXPECT_EQ(actor.getLevel(), 2);
    // The second call starts from level 2, so each call has to work from the level already
    // reached.
    actor.gainLevel();
    EXPECT_EQ(actor.getLevel(), 3);
}

} // namespace
} // namespace kyv::test
