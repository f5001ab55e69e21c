// The actor's lasting afflictions: radiation points with their level and
// attribute penalties, poison that ticks away as damage, overdoses that knock
// out or kill; the slow pass that heals, wears bandages off and mends body
// locations; the ten-second look at the surroundings (glow light, a
// lumwight's radiation, the group effects of companions nearby); and the chem
// status tests.
//
// Every draw here comes from the world's generator, in the order written, so
// peers stay in step.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "game/core/Reason.h"
#include "game/core/Tables.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/actor/Actor.h"
#include "game/world/NearestUnitSearch.h"
#include "halcyx/math/Conversion.h"

namespace kyv {

namespace {

using halcyx::WideString;

// The world clock of game time in milliseconds; 0 outside a world.
int64_t clockMs()
{
    EntityWorld* world = EntityWorld::current();
    return world != nullptr ? world->gameClockMs() : 0;
}

// One radiation level's penalties: strength, perception, endurance, charisma, intelligence, agility, heal rate.
using RadiationRow = std::array<int32_t, 7>;
// The row index is the radiation level, 0 to 5. Each row holds the whole penalty of its level, not
// an addition to the row before, so the old row has to come off before a new one goes on.
constexpr std::array<RadiationRow, 6> kRadiationRows = {{
    {0, 0, 0, 0, 0, 0, 0},
    {-1, 0, 0, 0, 0, 0, 0},
    {-1, 0, 0, 0, 0, -1, -3},
    {-2, 0, -1, 0, 0, -2, -5},
    {-4, -3, -3, -3, -1, -5, -10},
    {-6, -5, -5, -5, -3, -6, -10},
}};

// The temporary effect of a level's row, negated when asked.
Attributes radiationEffect(int32_t level, bool negate)
{
    // A level outside 0 to 5 takes the nearest row instead of reading past the table.
    const RadiationRow& row = kRadiationRows[static_cast<size_t>(std::clamp(level, 0, 5))];
    const int32_t sign = negate ? -1 : 1;
    Attributes effect;
    effect.temporaryEffect = 1;
    effect.stats.values[Stats::Strength] = sign * row[0];
    effect.stats.values[Stats::Perception] = sign * row[1];
    effect.stats.values[Stats::Endurance] = sign * row[2];
    effect.stats.values[Stats::Charisma] = sign * row[3];
    effect.stats.values[Stats::Intelligence] = sign * row[4];
    effect.stats.values[Stats::Agility] = sign * row[5];
    effect.derived.values[Derived::HealRate] = sign * row[6];
    return effect;
}

// Only whole hundreds of a resistance count: 40 removes nothing, 100 to 199 everything.
float resisted(float amount, int32_t resistance)
{
    return amount - static_cast<float>(resistance / 100) * amount;
}

// A fraction in [0, 1) from one draw of the world's generator.
float drawFraction()
{
    // The factor is about 1/32768, so a draw of 16384 gives about 0.5.
    return static_cast<float>(Actor::worldRandom().next()) * 0.000030518f;
}

const char* const kFruitFile = "entities/items/food/fruitFood.ent";
const char* const kGlowLightFile = "entities/lights/lumwightLight.ent";

} // namespace

// Only gains are resisted; a cure, being negative, passes in full. The second argument is the
// index of the resistance in the derived values, not its size. With a resistance of 100 a gain of
// 30 becomes 0, while -30 stays -30.
float Actor::resistedGain(float amount, int32_t resistance)
{
    return amount > 0.0f ? resisted(amount, attributes_.final.derived.value(resistance)) : amount;
}

float Actor::bonsaiShare(float amount, int32_t points, bool radiation)
{
    // Radiation: above 50 points, a chance of 1 % a point gained turns 50 of them into a fruit;
    // poison: above 20 points, 2.5 % a point, 20 of them.
    const int32_t above = radiation ? 50 : 20;
    // These tests come before the draw, so an actor that cannot grow a fruit takes nothing from
    // the shared generator.
    if (attributes_.final.perks.value(PerkIndex::Bonsai) == 0 || points <= above || amount <= 0.0f)
        return amount;
    // A gain of 20 gives a chance of 0.2 for radiation and 0.5 for poison; from 40 poison points
    // in one gain the fruit is certain.
    const float p = amount * (radiation ? 0.01f : 0.025f);
    if (drawFraction() >= p)
        return amount;
    growFruit(radiation);
    // The result may be negative, and the callers then treat it as a loss: at 60 radiation points
    // a gain of 10 returns -40 and leaves 20. The total cannot fall below zero this way, because
    // the points were above the share taken off.
    return amount - static_cast<float>(above);
}

// Each limit belongs to the higher level: 199 points are level 1, 200 are level 2. The levels
// match the rows of kRadiationRows.
int32_t Actor::radiationLevelFor(int32_t radPoints)
{
    if (radPoints < 100)
        return 0;
    if (radPoints < 200)
        return 1;
    if (radPoints < 400)
        return 2;
    if (radPoints < 600)
        return 3;
    if (radPoints < 1000)
        return 4;
    return 5;
}

void Actor::addRadiation(float amount)
{
    const Attributes& finalBlock = attributes_.final;
    // Resistance comes first, so the fruit's chance is worked out on what is left of the gain.
    // Everything below goes by this reduced change, not by the amount passed in.
    const float a = bonsaiShare(resistedGain(amount, Derived::RadiationResist), status_.radPoints, true);
    const int32_t before = status_.radPoints;
    // A cure larger than the points held stops at zero.
    status_.radPoints = std::max(halcyx::toIntChecked(static_cast<float>(status_.radPoints) + a), 0);
    // With this perk a fifth of the gain comes back as hit points, up to the maximum: 50 points
    // heal 10.
    if (finalBlock.perks.value(PerkIndex::RadChild) != 0 && a > 0.0f)
        status_.hitPoints = std::min(halcyx::toIntChecked(a * 0.2f + static_cast<float>(status_.hitPoints)),
                                     finalBlock.derived.value(Derived::MaxHitPoints));
    // Only a gain that crosses a multiple of 50 is reported: 40 to 60 posts a message, 60 to 90
    // does not. The parity of the new total picks between the two texts, which spares a draw.
    if (status_.radPoints / 50 != before / 50 && a > 0.0f) {
        Reason added;
        added.key = WideString(status_.radPoints % 2 == 0 ? "radAdded2" : "radAdded1");
        added.post(handle());
    }
    if (a < 0.0f)
        postReasonKey(handle(), WideString("feelBetter1"));
    // A switched-on Geiger counter in either hand clicks at any change.
    const int32_t otherHand = currentHand_ == 0 ? 1 : 0;
    // The hand in use is asked first and the loop stops at the first counter found, so two
    // counters still give one click.
    for (int32_t hand : {static_cast<int32_t>(currentHand_), otherHand}) {
        Entity* item = getItemInSlot(hand).get();
        if (item->isGeiger() && item->isArmed()) {
            postReasonKey(handle(), WideString(a > 5.0f ? "geigerClick2" : "geigerClick1"));
            break;
        }
    }
    updateRadiationLevel();
}

// Brings the penalties in line with the points after a change. An unchanged level returns early;
// otherwise the message for the new level is posted, also when the level has fallen, as with
// "radDamage0" after a full cure.
void Actor::updateRadiationLevel()
{
    const int32_t level = radiationLevelFor(status_.radPoints);
    if (level == status_.radLevel)
        return;
    postReasonKey(handle(), WideString(("radDamage" + std::to_string(level)).c_str()));
    // Clearing must come first, while radLevel still names the row in force. Going from level 2 to
    // 3, strength gets 1 back and then loses 2.
    clearRadiationLevel();
    applyRadiationLevel(level);
}

// Adds the penalty on top of whatever is in force, so any earlier level must have been cleared.
// The clamped level is stored so that clearRadiationLevel later negates the same row.
void Actor::applyRadiationLevel(int32_t level)
{
    const int32_t clamped = std::clamp(level, 0, 5);
    addAttributeEffect(radiationEffect(clamped, false), false, 1.0f);
    status_.radLevel = clamped;
}

// Takes the penalty off by adding its negated row. This balances only while radLevel is the level
// that was applied; at level 0 the row is all zeros.
void Actor::clearRadiationLevel()
{
    addAttributeEffect(radiationEffect(status_.radLevel, true), false, 1.0f);
    status_.radLevel = 0;
}

// Applies a gain or a cure and sets the time of the next tick. The quiet flag silences only the
// message for a partial cure; a new dose and a complete cure are still reported.
void Actor::changePoison(float amount, bool quiet)
{
    if (!isAlive())
        return;
    const float a = bonsaiShare(resistedGain(amount, Derived::PoisonResist), status_.poisonPoints, false);
    status_.poisonPoints = std::max(halcyx::toIntChecked(static_cast<float>(status_.poisonPoints) + a), 0);
    // More poison ticks faster: 10 points wait 43500 ms, 50 points 15500, and from 63 points up
    // the floor of 7000 holds. Every change restarts the wait from the present clock.
    if (status_.poisonPoints > 0)
        nextPoisonThink_ = clockMs() + std::max<int64_t>(50500 - 700 * int64_t{status_.poisonPoints}, 7000);
    else
        nextPoisonThink_ = 0;
    if (a > 0.0f)
        postReasonKey(handle(), WideString("poison"));
    else if (a < 0.0f && status_.poisonPoints == 0)
        postReasonKey(handle(), WideString("poisonCured"));
    else if (a < 0.0f && !quiet)
        postReasonKey(handle(), WideString("feelBetter1"));
}

void Actor::addPoison(float amount)
{
    changePoison(amount, false);
}

// One tick deals a tenth of the points as damage, at least 1, and takes the same number off the
// poison: 45 points deal 4 and leave 41.
void Actor::poisonTick()
{
    const int32_t d = std::max(status_.poisonPoints / 10, 1);
    // The poison is lowered before the damage because changePoison does nothing for a dead actor.
    // This call also schedules the next tick.
    changePoison(static_cast<float>(-d), true);
    applyDamage(EntityHandle(), 0, d, 0, WideString("normal"), orientation.row(2));
    Reason damage;
    damage.key = WideString("poisonDamage");
    damage.amount = d;
    damage.post(handle());
    if (!isAlive())
        postReasonKey(handle(), WideString("poisonDeath"));
}

// There are two limits, both rising with endurance. At endurance 5 the actor is knocked out above
// 125 points and dies above 200.
void Actor::addOverdose(float amount)
{
    status_.overdosePoints = halcyx::toIntChecked(static_cast<float>(status_.overdosePoints) + amount);
    // Only a gain can knock out or kill here; the steady loss from overdoseTick passes a negative
    // amount and must not fell the actor again.
    if (amount > 0.0f && isOverdosed()) {
        const int32_t endurance = attributes_.final.stats.value(Stats::Endurance);
        if (status_.overdosePoints > (endurance + 5) * 20) {
            killOutright(WideString());
            postReasonKey(handle(), WideString("overdoseDeath"));
        } else {
            int32_t extra = 0;
            knockOut(extra, true, false);
            knockDown(orientation.row(2), 0, true, false);
            postReasonKey(handle(), WideString("overdose"));
        }
    }
    // The wait is added to the later of the pending time and the present, so two doses at the same
    // moment put the next tick ten seconds ahead, not five.
    if (status_.overdosePoints > 0)
        nextOverdoseThink_ = std::max(nextOverdoseThink_, clockMs()) + 5000;
}

// Wears off one point and, while the actor is still over the limit, costs it a hit point. At 1 hit
// point no damage is dealt.
void Actor::overdoseTick()
{
    addOverdose(-1.0f);
    if (!isOverdosed())
        return;
    if (status_.hitPoints > 1)
        applyDamage(EntityHandle(), 0, 1, 0, WideString("normal"), orientation.row(2));
    postReasonKey(handle(), WideString(isAlive() ? "overdoseDamage" : "overdoseDeath"));
}

void Actor::growFruit(bool radiation)
{
    // Left as it stands: the tint goes to the grower, the fruit keeps its file's.
    halcyx::SpriteTint& tint = tints.layers[TintBase];
    tint.colour = radiation ? halcyx::ColorVector(350.0f, 100.0f, 100.0f) : halcyx::ColorVector(100.0f, 350.0f, 100.0f);
    tint.amount = 1.0f;
    tint.desaturation = 1.0f;
    EntityHandle fruit = loadEntityFile(WideString(kFruitFile), -1);
    // Without the fruit there is nothing to set up, but the grower is already tinted and
    // bonsaiShare still takes its points off.
    if (!fruit.isValid())
        return;
    if (radiation) {
        fruit->setStatusEffect(WideString("radPoints"), 10, 30);
        fruit->setTagName(WideString("Bonsai_RadFruit"));
    } else {
        fruit->setStatusEffect(WideString("poisonLevel"), 5, 10);
        fruit->setTagName(WideString("Bonsai_PoisonFruit"));
    }
}

void Actor::slowUpdate(float elapsed)
{
    if (!isAlive() || elapsed < 0.0f || isAIControlled())
        return;
    const float healRate = static_cast<float>(attributes_.final.derived.value(Derived::HealRate));
    // The heal rate may be negative, as under heavy radiation, and then this drains: a rate of 3
    // over an elapsed 2 gives 7 hit points, a rate of -5 takes 9. That is why death is tested
    // further down.
    status_.hitPoints = halcyx::toIntChecked(static_cast<float>(status_.hitPoints) + (healRate + 0.5f) * elapsed);
    updateSituationalFlags();
    if (status_.bandageLevel > 0)
        status_.bandageLevel = std::max(status_.bandageLevel - halcyx::toIntChecked(elapsed + 0.5f), 0);
    // These three locations get a healing attempt on every long enough pass, without a draw and
    // outside the budget below.
    if (elapsed > 0.5f) {
        for (int32_t location : {1, 2, 6}) {
            Reason healed;
            if (injured_[static_cast<size_t>(location)] != 0 && healLocation(location, healed))
                healed.post(handle());
        }
    }
    const bool cancerous = attributes_.final.perks.value(PerkIndex::CancerousGrowth) != 0;
    bool healLimbs = cancerous;
    if (!healLimbs)
        healLimbs = healRate * elapsed > 1000.0f;
    // The draw is made only when neither the perk nor the heal rate has decided already, so peers
    // must agree on both to stay in step. Luck 5 gives a 5 % chance.
    if (!healLimbs)
        healLimbs = static_cast<float>(attributes_.final.stats.value(Stats::Luck)) * 0.01f > drawFraction();
    if (healLimbs) {
        // Normally one injured location is tried. With the perk it is one for each started unit of
        // elapsed: 2.5 allows three. A failed attempt uses up budget too.
        float budget = cancerous ? elapsed : 1.0f;
        for (int32_t location = 0; location < BodyLocationCount && budget > 0.0f; ++location) {
            if (injured_[static_cast<size_t>(location)] == 0)
                continue;
            Reason healed;
            if (healLocation(location, healed))
                healed.post(handle());
            budget -= 1.0f;
        }
    }
    if (!isAlive()) {
        postReasonKey(handle(), WideString(isIrradiated() ? "radiationDeath" : "genericHealDeath"));
        die(EntityHandle(), 0, attributes_.final.derived.value(Derived::HealRate), WideString("normal"));
    }
    // The healing above adds without a cap, so the limits are applied at the end.
    status_.clampToLimits(attributes_.final);
}

void Actor::updateNearbyEffects()
{
    if (isGlowing()) {
        // A valid handle means the light already exists, so repeated passes do not load a second
        // one.
        if (!glowLight_.isValid()) {
            glowLight_ = loadEntityFile(WideString(kGlowLightFile), -1);
            if (glowLight_.isValid())
                glowLight_->setAttached(handle());
        }
    } else if (glowLight_.isValid()) {
        glowLight_->destroy();
        glowLight_ = EntityHandle();
    }

    const Attributes& finalBlock = attributes_.final;
    const bool lumwight = finalBlock.otraits.value(OTraits::Lumwight) != 0;
    bool leaderNear = false;
    bool vatSkinNear = false;
    NearestUnitSearch search(handle(), position, 10.0f, true, NearestUnitSearch::Everyone);
    for (EntityHandle unitHandle : search.inRange) {
        // The actor itself is left out, so its own Leader or VatSkin does not count as a
        // companion's.
        if (unitHandle == handle())
            continue;
        Entity* unit = unitHandle.get();
        auto* other = dynamic_cast<Actor*>(unit);
        // Glowing actors are spared; every other unit in range, actor or not, gets 2 points on
        // each pass.
        if (lumwight && (other == nullptr || !other->isGlowing()))
            unit->addRadiation(2.0f);
        if (unit->playerIndex() == playerIndex()) {
            const Attributes* block = unit->getAttributes();
            if (block != nullptr && block->perks.value(PerkIndex::Leader) != 0)
                leaderNear = true;
            if (block != nullptr && block->otraits.value(OTraits::VatSkin) != 0)
                vatSkinNear = true;
        }
    }

    // The flag records that the bonus is in force. Without it each pass would add another copy.
    if (finalBlock.perks.value(PerkIndex::Loner) != 0 && loner_ == 0) {
        addAttributeEffect(Tables::skillBonusModifiers(), false, 1.0f);
        loner_ = 1;
    }
    // Nothing here turns the team bonus on; it is only ever taken off.
    if (finalBlock.perks.value(PerkIndex::TeamPlayer) != 0 && team_ != 0) {
        removeAttributeEffect(Tables::skillBonusModifiers(), false, 1.0f);
        team_ = 0;
    }
    // The effect goes on in the first pass that finds such a companion and off in the first that
    // finds none; several companions count as one. The leader bonus below works the same way.
    if (vatSkinNear && vatSkin_ == 0) {
        addAttributeEffect(Tables::perceptionPenaltyModifiers(), false, 1.0f);
        vatSkin_ = 1;
    } else if (!vatSkinNear && vatSkin_ != 0) {
        removeAttributeEffect(Tables::perceptionPenaltyModifiers(), false, 1.0f);
        vatSkin_ = 0;
    }
    if (leaderNear && leader_ == 0) {
        addAttributeEffect(Tables::agilityArmourModifiers(), false, 1.0f);
        leader_ = 1;
    } else if (!leaderNear && leader_ != 0) {
        removeAttributeEffect(Tables::agilityArmourModifiers(), false, 1.0f);
        leader_ = 0;
    }
}

// ---- Status tests

bool Actor::isAddicted()
{
    // The loop relies on the addiction values lying side by side, from BulkorAddiction to
    // BoozeAddiction.
    const Chems& chems = attributes_.final.chems;
    for (int32_t i = Chems::BulkorAddiction; i <= Chems::BoozeAddiction; ++i)
        if (chems.value(i) != 0)
            return true;
    return false;
}

// The limit itself is still bearable: at endurance 5, 125 points are not an overdose and 126 are.
bool Actor::isOverdosed()
{
    return attributes_.final.stats.value(Stats::Endurance) * 15 + 50 < status_.overdosePoints;
}

bool Actor::isInWithdrawal()
{
    return attributes_.final.chems.value(Chems::Withdrawal) > 0;
}

// This goes by the level, not the points, so an actor with 99 points does not count as irradiated.
bool Actor::isIrradiated()
{
    return status_.radLevel > 0;
}

bool Actor::isPoisoned()
{
    return status_.poisonPoints > 0;
}

} // namespace kyv
