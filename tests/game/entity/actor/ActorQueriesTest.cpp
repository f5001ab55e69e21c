// The actor's queries: statistic rolls, the driving skill, the opposed
// roll, the sprite tests and the glow.
#include <gtest/gtest.h>

#include "game/entity/actor/Actor.h"
#include "tests/game/entity/actor/ActorFixture.h"
#include "tests/support/DrawCounter.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

// A seed whose next Random::range(0, top) has the whole part `value`.
uint32_t seedForRange(float top, int32_t value)
{
    // Seeds are tried upwards from 1 until a fresh generator's first draw fits, so the result is
    // the same on each run. The search has no upper limit: `value` must be a whole part that a
    // draw below `top` can have, from 0 to just under `top`.
    for (uint32_t seed = 1;; ++seed) {
        // The probe is a local generator, so searching for a seed takes no draws from the world's
        // own.
        halcyx::Random probe;
        probe.seed = seed;
        if (static_cast<int32_t>(probe.range(0.0f, top)) == value)
            return seed;
    }
}

TEST_F(ActorTest, RollStatDrawsOnceBelowTheLargerOfValuePlusOneAndTen)
{
    ProbeActor& actor = addActor();
    struct Case {
        const char* what;
        int32_t strength;
        int32_t minimum;
        int32_t drawnValue; // the whole part of the draw
        bool success;
    };
    // A roll succeeds when the whole part of the draw does not exceed the strength and the
    // strength is not below the minimum. Strength 3 draws below max(4, 10) = 10, so 4 to 9 lose;
    // strength 15 draws below max(16, 10) = 16, so even 15 succeeds. The last row sets the lowest
    // draw, 0, against a minimum of 4 and still expects one draw to be taken.
    const Case cases[] = {
        {"strength 3 beats a draw of 3", 3, 0, 3, true},
        {"strength 3 loses to a draw of 4", 3, 0, 4, false},
        {"strength 3 loses to 9, the top of [0, 10)", 3, 0, 9, false},
        {"strength 15 beats 15, the top of [0, 16)", 15, 0, 15, true},
        {"below the minimum fails whatever the draw", 3, 4, 0, false},
    };
    for (const Case& c : cases) {
        actor.attributes_.final.stats.values[Stats::Strength] = c.strength;
        // This bound must match the one the roll uses. The seed is picked for one range, and the
        // same seed scaled to another range would give another whole part.
        const float top = static_cast<float>(std::max(c.strength + 1, 10));
        world().random.seed = seedForRange(top, c.drawnValue);
        // The check runs on a copy, so the world's generator still stands before the chosen draw
        // when the actor rolls.
        halcyx::Random check = world().random;
        ASSERT_EQ(static_cast<int32_t>(check.range(0.0f, top)), c.drawnValue) << c.what;
        bool rolled = false;
        // The counter returns the number of draws, so the roll's own result comes out through the
        // captured variable.
        EXPECT_EQ(drawsTakenBy(world().random, [&] { rolled = actor.rollStat(WideString("strength"), c.minimum); }), 1)
            << c.what;
        EXPECT_EQ(rolled, c.success) << c.what;
    }
    actor.attributes_.final.stats.values[Stats::Strength] = 15;
    // The seeds 1, 8, 15 and so on up to 197 sample the range without picking the draws.
    for (uint32_t seed = 1; seed < 200; seed += 7) {
        world().random.seed = seed;
        EXPECT_TRUE(actor.rollStat(WideString("strength"), 0)) << "strength 15 always succeeds";
    }
    // The minimum of 1 makes this independent of the seed: a value of 0 lies below it, whereas
    // with a minimum of 0 a draw of 0 would succeed.
    EXPECT_FALSE(actor.rollStat(WideString("charm"), 1)) << "an unknown name reads 0";
}

TEST_F(ActorTest, TheDrivingSkillLosesTenTimesTheSquareOfTheImpairments)
{
    ProbeActor& actor = addActor();
    actor.attributes_.final.skills.values[Skills::Pilot] = 120;
    // With a pilot skill of 120, two impairments cost 10 * 4 = 40 and leave 80, and five cost 10 *
    // 25 = 250 and leave -130. The result is not held at zero.
    for (const auto& [impairments, skill] :
         std::vector<std::pair<int32_t, int32_t>>{{0, 120}, {1, 110}, {2, 80}, {5, -130}}) {
        actor.impairments = impairments;
        EXPECT_EQ(actor.getDrivingSkill(), skill) << impairments;
    }
    // With the impairments back at 0 the skill would be 120 again, so the zeros that follow come
    // from the actor's state alone.
    actor.impairments = 0;
    actor.unconscious_ = 1;
    EXPECT_EQ(actor.getDrivingSkill(), 0) << "unconscious";
    actor.unconscious_ = 0;
    actor.status_.hitPoints = 0;
    EXPECT_EQ(actor.getDrivingSkill(), 0) << "dead";
}

TEST_F(ActorTest, AnOpposedRollTakesOneDrawAndStaysWithinItsBounds)
{
    ProbeActor& actor = addActor();
    struct Case {
        int32_t attack;
        int32_t defence;
        int32_t rollMod100;
        int32_t margin;
    };
    // The margin is the attack less the defence, capped at 95, less the roll. 120 against 10 gives
    // 110, capped to 95, so a roll of 99 ends at -4. There is no matching floor: 30 against 50
    // gives -20, and a roll of 10 makes it -30.
    for (const Case& c : {Case{120, 10, 0, 95}, Case{120, 10, 99, -4}, Case{30, 50, 10, -30}, Case{60, 10, 49, 1}}) {
        world().random.seed =
            seedForDraws({[&](uint32_t r) { return static_cast<int32_t>(r % 100u) == c.rollMod100; }});
        int32_t margin = 0;
        EXPECT_EQ(drawsTakenBy(world().random, [&] { margin = actor.opposedRoll(c.attack, c.defence); }), 1);
        EXPECT_EQ(margin, c.margin) << c.attack << " vs " << c.defence << ", roll " << c.rollMod100;
    }
}

TEST_F(ActorTest, SpecialCreaturesAreKnownByTheirSpriteNames)
{
    ProbeActor& actor = addActor();
    struct Case {
        const char* sprite;
        bool brainJar;
        bool dudare;
        bool turret;
        bool vhm;
    };
    // The match heeds case: the lower-case spelling of the VHM sprite is not recognised. An empty
    // name belongs to none of the four kinds.
    const Case cases[] = {
        {"sprites/critters/ZovuvAvi.spr", true, false, false, false},
        {"sprites/critters/DudareZararor_big.spr", false, true, false, false},
        {"sprites/robots/PopupTurret.spr", false, false, true, false},
        {"sprites/characters/VHM_Leather.spr", false, false, false, true},
        {"sprites/characters/vhm_leather.spr", false, false, false, false},
        {"", false, false, false, false},
    };
    for (const Case& c : cases) {
        // The entity's own setter keeps the name even when the world has no such sprite.
        actor.Entity::setSprite(WideString(c.sprite));
        EXPECT_EQ(actor.isZovuvAvi(), c.brainJar) << c.sprite;
        EXPECT_EQ(actor.isDudareZararor(), c.dudare) << c.sprite;
        EXPECT_EQ(actor.isPopupTurret(), c.turret) << c.sprite;
        EXPECT_EQ(actor.isVhm(), c.vhm) << c.sprite;
    }
}

TEST_F(ActorTest, AnActorGlowsWithLumwightOrFourHundredRadiationPoints)
{
    ProbeActor& actor = addActor();
    // 399 and 400 pin the threshold from both sides while the trait is still unset.
    actor.status_.radPoints = 399;
    EXPECT_FALSE(actor.isGlowing());
    actor.status_.radPoints = 400;
    EXPECT_TRUE(actor.isGlowing());
    // The radiation goes back to 0 so that the glow can only come from the trait.
    actor.status_.radPoints = 0;
    actor.attributes_.final.otraits.flags[OTraits::Lumwight] = 1;
    EXPECT_TRUE(actor.isGlowing());
}

} // namespace
} // namespace kyv::test
