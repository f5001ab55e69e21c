/*
 * Makes a margin from chance minus a first roll, then lets rollOutcome() draw again and judge it.
 * Called alone, rollOutcome() takes a ready margin and one draw.
 */
#include "game/core/SkillRoll.h"

#include <algorithm>

#include "game/core/AttributeArithmetic.h"
#include "game/core/Attributes.h"
#include "game/core/Dice.h"

namespace kyv {

namespace {

// Above this a chance cannot turn a roll of 96-100 into a success.
constexpr int32_t kSureChance = 95;

} // namespace

RollResult rollSkill(halcyx::Random& rng, const Attributes& actor, int32_t chance, int32_t criticalBonus)
{
    const int32_t roll = percentileRoll(rng);
    // Chance 150 with roll 97 gives 95 - 97 = -2, a failure; with roll 90 the margin stays 60.
    if (chance > kSureChance && roll > kSureChance)
        chance = kSureChance;
    return rollOutcome(rng, actor, saturatingAdd(chance, -int64_t{roll}), criticalBonus);
}

RollResult rollOutcome(halcyx::Random& rng, const Attributes& actor, int32_t margin, int32_t criticalBonus)
{
    // Drawn in every case, before anything is decided.
    const int64_t second = percentileRoll(rng);
    RollResult result;
    result.value = margin;
    if (margin >= 0) {
        result.flags = RollResult::Success;
        // Margin 42 with bonus 5 is critical on a second roll up to 9.
        if (second <= int64_t{margin} / 10 + criticalBonus)
            result.flags |= RollResult::Critical;
        return result;
    }
    const uint8_t* flags = actor.otraits.flags;
    // Such an actor can fail, but never critically.
    if (flags[OTraits::RobotHumanoid] && !flags[OTraits::BetaSoftware])
        return result;
    // Margin -35 with bonus 10 gives 1 + 3 - 2 = 2; Jinxed doubles it to 4 and the clamp lifts
    // that to 5.
    int64_t threshold = 1 - int64_t{margin} / 10 - int64_t{criticalBonus} / 5;
    if (flags[OTraits::Jinxed] || flags[OTraits::FearTheReaper])
        threshold = std::clamp<int64_t>(2 * threshold, 5, 25);
    if (second <= threshold)
        result.flags = RollResult::Critical;
    return result;
}

} // namespace kyv
