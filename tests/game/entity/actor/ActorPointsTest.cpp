// The actor's action points (spending, regeneration, turn starts,
// unconsciousness, paying for actions), random status gains, attribute
// effects, level changes, and rank and reputation.
#include <gtest/gtest.h>

#include "game/core/AttributeChanges.h"
#include "game/core/Perks.h"
#include "game/core/Tables.h"
#include "game/entity/actor/Actor.h"
#include "game/world/TurnGroup.h"
#include "tests/game/entity/actor/ActorFixture.h"
#include "tests/support/DrawCounter.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

// About 1/32768, it turns a raw draw into the fraction that the seed predicates below compare with
// a threshold. For 0.02, a raw draw of 655 gives 0.01999 and counts as low, while 656 gives
// 0.02002 and does not.
constexpr float drawScale = 0.000030518f;

TEST_F(ActorTest, BetaSoftwareFailsOnlyForSpendingsBelowTwoAndOnALowDraw)
{
    ProbeActor& actor = addActor();
    actor.most = 10.0f;
    actor.attributes_.final.otraits.flags[OTraits::BetaSoftware] = 1;

    struct Case {
        const char* what;
        float delta;
        bool lowDraw; // the draw is below 0.02
        int32_t draws;
        float left;
    };
    // The risk begins strictly below -2.0, so a spending of exactly 2 takes no draw. A failure
    // empties the points instead of adding to the cost: 10 - 2.5 leaves 7.5 on a high draw and 0
    // on a low one. The gain would reach 11 and is held at the maximum of 10.
    const Case cases[] = {
        {"-2.0 is never at risk", -2.0f, true, 0, 8.0f},
        {"-2.5 with a high draw", -2.5f, false, 1, 7.5f},
        {"-2.5 with a low draw loses everything", -2.5f, true, 1, 0.0f},
        {"a gain is never at risk", 1.0f, true, 0, 10.0f},
    };
    for (const Case& c : cases) {
        // The rows that expect no draw also get a low seed. If the actor did draw there, the
        // failure would show in the points as well as in the draw count.
        world().random.seed =
            seedForDraws({[&](uint32_t r) { return (static_cast<float>(r) * drawScale < 0.02f) == c.lowDraw; }});
        actor.status_.actionPoints = 10.0f;
        EXPECT_EQ(drawsTakenBy(world().random, [&] { actor.changeActionPoints(c.delta); }), c.draws) << c.what;
        EXPECT_FLOAT_EQ(actor.getActionPoints(), c.left) << c.what;
    }

    // Without the trait nothing is drawn; results near zero become zero and the maximum holds.
    actor.attributes_.final.otraits.flags[OTraits::BetaSoftware] = 0;
    // 3.0 - 2.97 leaves 0.03, which is close enough to zero to be stored as exactly 0. That is why
    // the check below compares exactly.
    actor.status_.actionPoints = 3.0f;
    EXPECT_EQ(drawsTakenBy(world().random, [&] { actor.changeActionPoints(-2.97f); }), 0);
    EXPECT_EQ(actor.getActionPoints(), 0.0f);
    actor.changeActionPoints(25.0f);
    EXPECT_EQ(actor.getActionPoints(), 10.0f);
}

TEST_F(ActorTest, RealTimeRegenerationGoesByTheWholeMaximumLimitedToOneToTen)
{
    struct Case {
        const char* what;
        int32_t mode;
        float most;
        float points;
        bool moving;
        float factor;
        float after;
    };
    // The maximum is cut to a whole number before it is limited: 12.7 becomes 12, then 10, and 10
    // x 0.1 gives 1.0; 0.5 becomes 0, then 1, and gives 0.1. A negative factor is added as it
    // stands and not multiplied by the maximum: 7 - 0.5 = 6.5, where a multiplied one would leave
    // 2.
    const Case cases[] = {
        {"maximum 12.7 regenerates at 10 x factor", 0, 12.7f, 0.0f, false, 0.1f, 1.0f},
        {"maximum 0.5 regenerates at 1 x factor", 0, 0.5f, 0.0f, false, 0.1f, 0.1f},
        {"the gain stops at the maximum", 0, 10.0f, 9.5f, false, 0.1f, 10.0f},
        {"a moving actor gains nothing", 0, 10.0f, 7.0f, true, 0.1f, 7.0f},
        {"no real-time gain in turn-based play", 1, 10.0f, 7.0f, false, 0.1f, 7.0f},
        {"a negative factor drains, even in turns", 2, 10.0f, 7.0f, false, -0.5f, 6.5f},
    };
    for (const Case& c : cases) {
        // Each row gets its own actor, but the world is shared, so the mode has to be set again
        // every time.
        ProbeActor& actor = addActor();
        world().mode = c.mode;
        actor.most = c.most;
        actor.moving = c.moving;
        actor.status_.actionPoints = c.points;
        actor.realTimeUpdate(c.factor);
        EXPECT_FLOAT_EQ(actor.getActionPoints(), c.after) << c.what;
    }
}

TEST_F(ActorTest, UnconsciousnessAbsorbsThePointsBeforeTheActorWakes)
{
    ProbeActor& actor = addActor();
    actor.most = 10.0f;
    world().mode = 1;
    struct Case {
        float unconsciousTime;
        float points;
        bool wakes;
        float timeLeft;
        float pointsAfter;
    };
    // A turn start with a maximum of 10.
    for (const Case& c : {Case{4.0f, 2.0f, true, 0.0f, 6.0f}, Case{15.0f, 2.0f, false, 5.0f, 2.0f}}) {
        actor.unconscious_ = 1;
        actor.unconsciousTime_ = c.unconsciousTime;
        actor.status_.actionPoints = c.points;
        // The refill of 10 first pays off the unconscious time. With 4 owed, 6 are left over and
        // replace the old 2 points. With 15 owed, the whole refill is used up, 5 stay owed and the
        // old 2 points are not touched.
        actor.resetActionPoints(true);
        EXPECT_EQ(actor.isUnconscious(), !c.wakes) << c.unconsciousTime;
        EXPECT_FLOAT_EQ(actor.unconsciousTime_, c.timeLeft) << c.unconsciousTime;
        EXPECT_FLOAT_EQ(actor.getActionPoints(), c.pointsAfter) << c.unconsciousTime;
    }
    // This is still the actor of the second row, unconscious with 5 owed and holding 2 points, so
    // the call clears points that were there.
    actor.resetActionPoints(false);
    EXPECT_EQ(actor.getActionPoints(), 0.0f) << "a turn start that is not full gives nothing";

    // In real time the rest runs off with maximum x factor; -1 never does.
    world().mode = 0;
    // Each pass takes 10 x 0.1 = 1 off the time: 1.5 becomes 0.5, and the second pass ends it.
    // That pass then grants the full 1.0 point, not the 0.5 that was left over, unlike a turn
    // start, where only the rest is given.
    actor.unconscious_ = 1;
    actor.unconsciousTime_ = 1.5f;
    actor.status_.actionPoints = 0.0f;
    actor.realTimeUpdate(0.1f);
    EXPECT_TRUE(actor.isUnconscious());
    actor.realTimeUpdate(0.1f);
    EXPECT_FALSE(actor.isUnconscious());
    EXPECT_FLOAT_EQ(actor.getActionPoints(), 1.0f) << "woken, it regenerates in the same pass";
    actor.unconscious_ = 1;
    // A time of -1 means no end. A factor of 5 would otherwise run off 50, yet the actor stays
    // unconscious, and its points stay at 1 because nothing regenerates until it wakes.
    actor.unconsciousTime_ = -1.0f;
    actor.realTimeUpdate(5.0f);
    EXPECT_TRUE(actor.isUnconscious());
    EXPECT_FLOAT_EQ(actor.getActionPoints(), 1.0f);
}

// A squad member that spent its points in one turn has them all again when its
// group's next turn begins; what it kept as armour last turn is gone.
TEST_F(ActorTest, ATurnStartRefillsThePointsAndTakesTheLastTurnsArmourBonusAway)
{
    ProbeActor& actor = addActor();
    actor.most = 10.0f;
    world().mode = 2;
    actor.status_.actionPoints = 3.0f;
    // The bonus is taken from the points still unspent, so 3 points give 3 armour class in the
    // modifier block. It has to be applied before the points are set to 0 below.
    actor.applyTurnArmourBonus();
    ASSERT_EQ(actor.attributes_.modifiers.traits.value(Traits::BonusAC), 3);
    actor.status_.actionPoints = 0.0f;

    TurnGroup group;
    group.members.push_back(actor.handle());
    // This one call must do all three things checked below: refill from 0 to 10, take the 3 out of
    // the modifiers again, and mark the actor as having its turn.
    group.beginTurn(world(), 0.0f, false);
    EXPECT_FLOAT_EQ(actor.getActionPoints(), 10.0f);
    EXPECT_EQ(actor.attributes_.modifiers.traits.value(Traits::BonusAC), 0);
    EXPECT_TRUE(actor.isHavingTurn());
}

TEST_F(ActorTest, CanAffordPaysPosturesAndActionsOnlyWhenThePointsAreThere)
{
    ProbeActor& actor = addActor();
    actor.most = 10.0f;
    // The cost is read from the table with the actor's own final attributes, so the rows follow
    // the game data. They start with 5 points and therefore need twice the stance cost to fit into
    // 5. A cost of 0 would make the free and the paid rows look alike, hence the assertion.
    const float stance =
        static_cast<float>(Tables::ActionTypes::getCost(WideString("stance"), actor.attributes_.final));
    ASSERT_GT(stance, 0.0f);
    struct Case {
        const char* what;
        int32_t mode;
        const char* posture;
        const char* action;
        float points;
        bool afforded;
        float cost;
    };
    const Case cases[] = {
        {"crouching in real time is free", 0, "Stand", "Crouch", 5.0f, true, 0.0f},
        {"crouching in turns costs the stance", 1, "Stand", "Crouch", 5.0f, true, stance},
        {"prone from standing costs the stance twice", 1, "Stand", "Prone", 5.0f, true, 2.0f * stance},
        {"standing from prone costs it twice", 2, "Prone", "Stand", 5.0f, true, 2.0f * stance},
        {"too few points pay nothing", 1, "Stand", "Prone", 2.0f * stance - 0.5f, false, 0.0f},
        {"below one point nothing is afforded", 0, "Stand", "Crouch", 0.9f, false, 0.0f},
    };
    for (const Case& c : cases) {
        world().mode = c.mode;
        actor.posture_ = WideString(c.posture);
        actor.status_.actionPoints = c.points;
        // canAfford is more than a question: when it answers true it has already taken the points.
        // A refusal takes none, not even a part, which is why the refused rows carry a cost of 0.
        EXPECT_EQ(actor.canAfford(WideString(c.action), EntityHandle()), c.afforded) << c.what;
        EXPECT_FLOAT_EQ(actor.getActionPoints(), c.points - c.cost) << c.what;
    }

    world().mode = 0;
    actor.status_.actionPoints = 5.0f;
    // Crouching in real time is free and 5 points are at hand, so only the unconsciousness can
    // cause the refusal. The flag must be cleared again, or the skill checks below would be
    // refused too.
    actor.unconscious_ = 1;
    EXPECT_FALSE(actor.canAfford(WideString("Crouch"), EntityHandle())) << "an unconscious actor affords nothing";
    actor.unconscious_ = 0;

    // A timed skill pays what it owes as far as the points go and keeps the rest owed.
    world().mode = 1;
    // Owing more than the actor has is no refusal here: of the 7 owed, 5 are paid now, the answer
    // is true and 2 remain owed.
    actor.pendingActionCost_ = 7.0f;
    actor.status_.actionPoints = 5.0f;
    EXPECT_TRUE(actor.canAfford(WideString("firstAid"), EntityHandle()));
    EXPECT_EQ(actor.getActionPoints(), 0.0f);
    EXPECT_FLOAT_EQ(actor.pendingActionCost_, 2.0f);

    // Paid in full at once, nothing stays owed: the skill's end must not take the points a second time.
    actor.pendingActionCost_ = 4.0f;
    actor.status_.actionPoints = 10.0f;
    EXPECT_TRUE(actor.canAfford(WideString("firstAid"), EntityHandle()));
    EXPECT_FLOAT_EQ(actor.getActionPoints(), 6.0f);
    EXPECT_FLOAT_EQ(actor.pendingActionCost_, 0.0f);
}

TEST_F(ActorTest, APostureThatCannotBePaidForKeepsTheSelectedStanceInTurns)
{
    ProbeActor& actor = addActor();
    actor.most = 10.0f;
    world().mode = 1;
    actor.posture_ = WideString("Crouch");
    // Stances are numbered 1 for crouched and 2 for prone. The selection is already at prone while
    // the posture is still crouched, so a refused change has to move it back.
    actor.selectedStance_ = 2;
    actor.status_.actionPoints = 0.5f;
    EXPECT_EQ(actor.trySetPosture(WideString("Prone")).flags, Reason::BadActionPoints);
    EXPECT_EQ(actor.selectedStance_, 1) << "back to the crouch it is in";
    EXPECT_TRUE(actor.stancesTaken.empty());

    // The points are still 0.5, too few for any paid change, so success here shows that asking for
    // the current posture skips the payment. It also takes no stance step: the list checked below
    // holds only the later 2.
    EXPECT_TRUE(actor.trySetPosture(WideString("Crouch")).isEmpty()) << "the current posture needs nothing";
    actor.status_.actionPoints = 10.0f;
    EXPECT_TRUE(actor.trySetPosture(WideString("Prone")).isEmpty());
    EXPECT_EQ(actor.stancesTaken, std::vector<int32_t>{2});
}

TEST_F(ActorTest, ActionPointAndHurtFractionsOfAMaximumOfZeroAreZeroAndOne)
{
    ProbeActor& actor = addActor();
    for (const float points : {0.0f, 4.0f}) {
        // Dividing by this maximum would give no usable number for 0 points and infinity for 4, so
        // both must end in the fixed answer 0.
        actor.attributes_.final.derived.values[Derived::MaxActionPoints] = 0;
        actor.status_.actionPoints = points;
        EXPECT_EQ(actor.getActionPointFraction(), 0.0f) << points;
    }
    actor.attributes_.final.derived.values[Derived::MaxActionPoints] = 8;
    actor.status_.actionPoints = 2.0f;
    EXPECT_FLOAT_EQ(actor.getActionPointFraction(), 0.25f);

    // The hurt fraction is the missing share, 1 - 15 / 20 = 0.25 in the last check. With a maximum
    // of 0 the actor counts as fully hurt, even with 5 hit points left.
    for (const int32_t hitPoints : {0, 5}) {
        actor.attributes_.final.derived.values[Derived::MaxHitPoints] = 0;
        actor.status_.hitPoints = hitPoints;
        EXPECT_EQ(actor.hurtFraction(), 1.0f) << hitPoints;
    }
    actor.attributes_.final.derived.values[Derived::MaxHitPoints] = 20;
    actor.status_.hitPoints = 15;
    EXPECT_FLOAT_EQ(actor.hurtFraction(), 0.25f);
}

TEST_F(ActorTest, AddStatusRandomDrawsTwiceWithinBoundsRaisedByTheHealRate)
{
    ProbeActor& actor = addActor();
    actor.attributes_.final.derived.values[Derived::MaxHitPoints] = 100;
    struct Case {
        const char* name;
        int32_t healRate;
        int32_t low;
        int32_t high;
    };
    // Heal rate 3 raises hit-point bounds by 20 %: 5..10 becomes 6..12; other values are not raised.
    for (const Case& c : {Case{"hitPoints", 1, 5, 10}, Case{"hitPoints", 3, 6, 12}, Case{"radPoints", 3, 5, 10}}) {
        actor.attributes_.final.derived.values[Derived::HealRate] = c.healRate;
        for (uint32_t seed : {1u, 99u, 4242u, 777777u}) {
            world().random.seed = seed;
            // Starting from 20 of 100 leaves room for the largest gain of 12, so the maximum
            // cannot cut the sum that is compared with the returned value.
            actor.status_.hitPoints = 20;
            actor.status_.radPoints = 0;
            int32_t value = 0;
            EXPECT_EQ(drawsTakenBy(world().random, [&] { value = actor.addStatusRandom(WideString(c.name), 5, 10); }),
                      2)
                << c.name;
            EXPECT_GE(value, c.low) << c.name << " " << seed;
            EXPECT_LE(value, c.high) << c.name << " " << seed;
            EXPECT_EQ(actor.status_.valueByName(WideString(c.name)), (c.name[0] == 'h' ? 20 : 0) + value);
        }
    }
}

TEST_F(ActorTest, TemporaryEffectsGoToTheModifiersAndComeOffAgain)
{
    ProbeActor& actor = addActor();
    Attributes base;
    base.stats.values[Stats::Perception] = 3;
    actor.setBaseAttributes(base);
    const int32_t perception = actor.getAttributes()->stats.value(Stats::Perception);
    const int32_t pilot = actor.getAttributes()->skills.value(Skills::Pilot);

    const Attributes eyes = Actor::eyeInjuryModifiers();
    actor.addAttributeEffect(eyes, false, 1.0f);
    EXPECT_EQ(actor.getModifierAttributes()->stats.value(Stats::Perception), -5);
    EXPECT_EQ(actor.getModifierAttributes()->skills.value(Skills::Pilot), -80);
    EXPECT_LT(actor.getAttributes()->stats.value(Stats::Perception), perception);
    EXPECT_LT(actor.getAttributes()->skills.value(Skills::Pilot), pilot);
    EXPECT_EQ(actor.getBaseAttributes()->stats.value(Stats::Perception), 3) << "the base block is untouched";
    actor.removeAttributeEffect(eyes, false, 1.0f);
    EXPECT_EQ(actor.getModifierAttributes()->stats.value(Stats::Perception), 0);
    EXPECT_EQ(actor.getModifierAttributes()->skills.value(Skills::Pilot), 0);
    EXPECT_EQ(actor.getAttributes()->stats.value(Stats::Perception), perception);
    EXPECT_EQ(actor.getAttributes()->skills.value(Skills::Pilot), pilot);

    // A permanent effect changes the base block.
    Attributes training;
    // This flag decides where the effect goes: with 0 the change is written to the base block,
    // while the eye injury above went to the modifiers.
    training.temporaryEffect = 0;
    training.stats.values[Stats::Luck] = 2;
    const int32_t luck = actor.getBaseAttributes()->stats.value(Stats::Luck);
    actor.addAttributeEffect(training, false, 1.0f);
    EXPECT_EQ(actor.getBaseAttributes()->stats.value(Stats::Luck), luck + 2);
    EXPECT_EQ(actor.getModifierAttributes()->stats.value(Stats::Luck), 0);
}

TEST_F(ActorTest, LevelChangesAreAppliedWholeOrNotAtAllAndUncheckedAsGiven)
{
    ProbeActor& actor = addActor();
    const auto experience = [&] { return actor.getBaseAttributes()->traits.value(Traits::Experience); };

    // Under check a list refused part way changes nothing: the experience before the refused trait stays out.
    AttributeChanges refused(300);
    // A list is filled by applying changes to some attribute block. A throwaway one serves here,
    // so the actor is first touched by applyLevelChanges.
    ActorAttributes scratch;
    refused.apply(scratch, traitChange, OTraits::Bruiser, 1, false);
    EXPECT_FALSE(actor.applyLevelChanges(refused, false, true));
    EXPECT_EQ(experience(), 0);

    const AttributeChanges gain(500);
    // The refused call must leave the experience at 0; had it added its 500, the accepted call
    // after it would end at 1000.
    EXPECT_FALSE(actor.applyLevelChanges(gain, true, true)) << "experience refused when asked";
    EXPECT_TRUE(actor.applyLevelChanges(gain, false, true));
    EXPECT_EQ(experience(), 500);
    EXPECT_TRUE(actor.changes_.isEmpty()) << "an actor without a history keeps none";

    // Unchecked, a list is applied as given, whether or not the actor took it before.
    const int32_t leadFoot = Perks::indexOf(WideString("leadFoot"));
    ASSERT_GE(leadFoot, 0);
    AttributeChanges perk(0);
    ActorAttributes spare;
    ASSERT_TRUE(perk.apply(spare, perkChange, leadFoot, 1, false));
    EXPECT_FALSE(actor.applyLevelChanges(perk, false, true)) << "no perk to take: refused under check";
    EXPECT_TRUE(actor.applyLevelChanges(perk, false, false));
    EXPECT_EQ(actor.getBaseAttributes()->perks.value(leadFoot), 1);
    // The same list was already taken once, and unchecked it simply counts again: 500 + 500 =
    // 1000.
    EXPECT_TRUE(actor.applyLevelChanges(gain, false, false));
    EXPECT_EQ(experience(), 1000);
}

TEST_F(ActorTest, ACharacterDeltaThatFailsLeavesTheCharacterAsItWas)
{
    ProbeActor& actor = addActor();
    // The 9 is a marker in the base block: it must survive the failed replay and give way to the
    // list's own value after the successful one.
    actor.attributes_.base.stats.values[Stats::Luck] = 9;
    ActorAttributes scratch;

    // A new character without its name record does not replay.
    AttributeChanges nameless;
    ASSERT_TRUE(nameless.setRace(scratch, WideString("KYV"), true));
    EXPECT_FALSE(actor.setCharacterChanges(nameless, true));
    EXPECT_EQ(actor.getBaseAttributes()->stats.value(Stats::Luck), 9);
    EXPECT_TRUE(actor.changes_.isEmpty());

    AttributeChanges named = nameless;
    ASSERT_TRUE(named.setName(scratch, WideString("Ann"), true));
    EXPECT_TRUE(actor.setCharacterChanges(named, true));
    EXPECT_EQ(actor.getCustomName(), WideString("Ann"));
    EXPECT_EQ(actor.changes_, named);
    EXPECT_EQ(actor.getBaseAttributes()->stats.value(Stats::Luck), scratch.base.stats.value(Stats::Luck))
        << "rebuilt from the list";
}

TEST_F(ActorTest, TheRankFormulaNeverGivesCivilianToARankedActor)
{
    addPlayerRecords();
    ProbeActor& actor = addActor();
    world().players[1].members.push_back(actor.handle());
    // Each division drops its fraction: 7 / 2 is 3 and 650 / 300 is 2, so the sum is 3 + 3 - 1 + 2
    // = 7, and half of that is 3.
    actor.attributes_.final.stats.values[Stats::Charisma] = 7;
    actor.missionsCom_ = 3;
    actor.rep_ = 650;
    ASSERT_TRUE(actor.isPlayerCharacter());
    // (7 / 2 + 3 - 1 + 650 / 300) / 2 = 3.
    EXPECT_EQ(actor.getRankName(), WideString("Private"));
    EXPECT_EQ(actor.getRankIndex(), 3);
    EXPECT_EQ(actor.rank_, WideString("Private")) << "the player character's rank is stored";

    // Everybody else grows from the stored rank by half a rank per mission, never below the first rank.
    ProbeActor& other = addActor();
    EXPECT_FALSE(other.isPlayerCharacter());
    EXPECT_EQ(other.getRankName(), Tables::rankName(1));
    // Private is rank 3, and 5 missions add 5 / 2 = 2, which gives rank 5. compareRank below then
    // returns the other's rank minus the actor's own, 5 - 3 = 2.
    other.missionsCom_ = 5;
    other.rank_ = WideString("Private");
    EXPECT_EQ(other.getRankName(), Tables::rankName(5));
    EXPECT_EQ(other.rank_, WideString("Private")) << "another actor's stored rank stays";
    EXPECT_EQ(actor.compareRank(other.handle()), 2);
    other.rank_ = WideString("General");
    other.missionsCom_ = 40;
    EXPECT_EQ(other.getRankName(), Tables::rankName(Tables::kRankCount - 1));
}

TEST_F(ActorTest, ReputationReadsLimitedButAddsUnlimited)
{
    ProbeActor& actor = addActor();
    // The sum is kept whole and only the reading is limited to -1000..1000: 5000 - 4500 = 500. Had
    // 1000 been stored, the second step would already read -1000.
    actor.addRep(5000);
    EXPECT_EQ(actor.getRep(), 1000);
    actor.addRep(-4500);
    EXPECT_EQ(actor.getRep(), 500);
    actor.addRep(-3000);
    EXPECT_EQ(actor.getRep(), -1000);
}

TEST_F(ActorTest, MissionsCountForThePlayerCharacterAlwaysAndForOthersOnAHighDraw)
{
    addPlayerRecords();
    ProbeActor& hero = addActor();
    world().players[1].members.push_back(hero.handle());
    ProbeActor& other = addActor();
    const auto high = [](uint32_t r) { return static_cast<float>(r) * drawScale > 0.75f; };
    const auto low = [](uint32_t r) { return static_cast<float>(r) * drawScale <= 0.75f; };

    // The hero must leave this seed unspent, because the other actor's call below relies on the
    // same low draw to be refused its mission.
    world().random.seed = seedForDraws({low});
    EXPECT_EQ(drawsTakenBy(world().random, [&] { hero.noteMissionCompleted(); }), 0);
    EXPECT_EQ(hero.getMissionsCompleted(), 1);
    other.noteMissionCompleted();
    EXPECT_EQ(other.getMissionsCompleted(), 0);
    world().random.seed = seedForDraws({high});
    other.noteMissionCompleted();
    EXPECT_EQ(other.getMissionsCompleted(), 1);
    other.status_.hitPoints = 0;
    // A high draw would count the mission, so an unchanged count of 1 is due to the actor being
    // dead and not to bad luck.
    world().random.seed = seedForDraws({high});
    EXPECT_EQ(drawsTakenBy(world().random, [&] { other.noteMissionCompleted(); }), 0) << "the dead draw nothing";
    EXPECT_EQ(other.getMissionsCompleted(), 1);
}

} // namespace
} // namespace kyv::test
