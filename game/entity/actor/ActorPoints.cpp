// The actor's bookkeeping of its character sheet: action points, the
// operations that write the attribute blocks and the status from outside,
// the situational flags, and rank, reputation and missions.
#include <algorithm>

#include "game/campaign/GameTime.h"
#include "game/core/CharacterProfile.h"
#include "game/core/ReasonMessage.h"
#include "game/core/Tables.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/actor/ActorNames.h"
#include "game/world/Player.h"
#include "game/world/World.h"
#include "halcyx/math/Conversion.h"

namespace kyv {

namespace {

// A uniform number in [0, 1) from one world draw.
float uniformWorldDraw()
{
    // The factor is about 1/32768, so a draw of 16384 gives about 0.5. Each call uses up a number
    // of the shared world generator, so adding or dropping a call shifts the draws that follow.
    return static_cast<float>(Actor::worldRandom().next()) * 0.000030518f;
}

bool isTurnBasedMode(int32_t mode)
{
    return mode == 1 || mode == 2;
}

bool namesAPosture(const halcyx::WideString& name)
{
    // These names share the stance price in canAfford(). Death belongs to them although it is no
    // selectable stance.
    return name == actorname::Stand || name == actorname::Crouch || name == actorname::Prone ||
        name == actorname::Death;
}

// The stance number of a posture: 0 stand, 1 crouch, 2 anything else.
int32_t stanceNumberOf(const halcyx::WideString& posture)
{
    // The numbers match selectedStance_, which orderMove() reads when it adds stance orders.
    if (posture == actorname::Stand)
        return 0;
    if (posture == actorname::Crouch)
        return 1;
    return 2;
}

World* worldOfTheActors()
{
    return dynamic_cast<World*>(EntityWorld::current());
}

} // namespace

// ---- Action points

float Actor::maxActionPoints()
{
    const Attributes& finalBlock = attributes_.final;
    float most = static_cast<float>(finalBlock.derived.value(Derived::MaxActionPoints));
    // The driver gives up part of the maximum for driving: with 10 points and a driver cost of 3,
    // 7 remain. Passengers keep the whole amount.
    EntityHandle riding = vehicle();
    if (riding.isValid() && riding.get()->getDriver() == handle())
        most -= static_cast<float>(Tables::ActionTypes::getCost(halcyx::WideString("driver"), finalBlock));
    return most;
}

float Actor::getActionPoints()
{
    return status_.actionPoints;
}

float Actor::getActionPointFraction()
{
    // Measured against the sheet's maximum, without the driver's deduction, so a driver with 7 of
    // 10 points shows 0.7 even when full. A maximum of 0 or less gives 0 instead of a division by
    // zero.
    const int32_t most = attributes_.final.derived.value(Derived::MaxActionPoints);
    if (most <= 0)
        return 0.0f;
    return status_.actionPoints / static_cast<float>(most);
}

// Adds or takes points within 0 and the current maximum.
void Actor::changeActionPoints(float delta)
{
    const float most = maxActionPoints();
    // A loss of more than 2 points has a chance of about 2 in 100 to empty the pool for an actor
    // with this trait. The draw comes last in the condition, so other actors use up no random
    // number.
    if (delta < -2.0f && attributes_.final.otraits.value(OTraits::BetaSoftware) != 0 && uniformWorldDraw() < 0.02f) {
        delta = -most;
        postReasonKey(handle(), halcyx::WideString("betaSoftwareFail"));
    }
    float points = std::max(std::min(status_.actionPoints + delta, most), 0.0f);
    // Tiny remainders count as nothing, so rounding leaves no sliver of a point.
    if (points < 0.05f)
        points = 0.0f;
    status_.actionPoints = points;
}

// Moves points with the passing of time: a negative factor drains them, a positive one refills
// them in real time. The refill first wears off unconsciousness, then pays an owed skill cost, and
// then fills the pool.
void Actor::realTimeUpdate(float factor)
{
    const float most = maxActionPoints();
    // The drain comes before the other tests, so it also works in turn-based modes, while moving
    // and while unconscious.
    if (factor < 0.0f) {
        status_.actionPoints = std::max(std::min(status_.actionPoints + factor, most), 0.0f);
        return;
    }
    if (isTurnBasedMode(worldMode()) && factor > 0.0f)
        return;
    if (isMoving())
        return;
    if (unconsciousTime_ > 0.0f) {
        // Unconsciousness is counted in action points, not seconds: with 25 left, a maximum of 10
        // and a factor of 0.5, 20 remain. An actor that wakes goes on to the gain in the same
        // call.
        unconsciousTime_ -= most * factor;
        if (unconsciousTime_ > 0.0f)
            return;
        unconscious_ = 0;
        unconsciousTime_ = 0.0f;
    } else if (unconsciousTime_ == -1.0f) {
        return;
    }
    // The refill speed is held between 1 and 10, so a maximum of 14 refills like 10, and a very
    // low one still refills.
    const int32_t rate = std::clamp(halcyx::toIntChecked(most), 1, 10);
    const float gain = static_cast<float>(rate) * factor;
    // While a skill is waiting on its target, the gain pays off its cost and the pool stays as it
    // is.
    if (reachTarget_.isValid() && pendingActionCost_ > 0.0f) {
        pendingActionCost_ -= gain;
        return;
    }
    // Points above the maximum, for example after taking the driver's seat, are brought down to
    // it.
    if (status_.actionPoints < most)
        status_.actionPoints = std::max(std::min(status_.actionPoints + gain, most), 0.0f);
    else
        status_.actionPoints = most;
}

// Fills or empties the pool at once. Outside turn-based modes unconsciousness plays no part here.
void Actor::resetActionPoints(bool full)
{
    const float most = maxActionPoints();
    if (!isTurnBasedMode(worldMode())) {
        status_.actionPoints = full ? most : 0.0f;
        return;
    }
    if (!full) {
        status_.actionPoints = 0.0f;
    } else if (unconsciousTime_ > 0.0f) {
        // A whole turn's points go against the unconscious time. With 7 left and a maximum of 10
        // the actor wakes with 3 points; with 15 left it stays out, 5 remain and its points are
        // not touched.
        unconsciousTime_ -= most;
        if (unconsciousTime_ <= 0.0f) {
            status_.actionPoints = -unconsciousTime_; // the rest left over after waking
            unconscious_ = 0;
            unconsciousTime_ = 0.0f;
        }
    } else {
        status_.actionPoints = most;
    }
}

void Actor::onTurnStart()
{
    resetActionPoints(true);
    clearTurnArmourBonus();
}

// More than a question: when it answers true, the cost has been taken, except for a posture in
// mode 0, which is free. Call it once per action, after the other checks.
bool Actor::canAfford(const halcyx::WideString& action, EntityHandle itemOrTarget)
{
    // At least 1 point is needed even for a free action, so an exhausted actor cannot change its
    // posture in mode 0 either.
    if (status_.actionPoints < 1.0f || unconsciousTime_ > 0.0f || unconscious_ != 0)
        return false;
    const Attributes& finalBlock = attributes_.final;
    const int32_t mode = worldMode();
    int32_t cost = 0;
    if (namesAPosture(action)) {
        if (mode == 0)
            return true;
        cost = Tables::ActionTypes::getCost(halcyx::WideString("stance"), finalBlock);
    } else {
        // A cost asked by the item or target wins over the table; 0 means that it asks for none.
        cost = costAskedBy(itemOrTarget);
        if (cost == 0)
            cost = Tables::ActionTypes::getCost(action, finalBlock);
    }
    // Lying down from standing, or standing up from lying, passes the crouch on the way.
    if ((posture_ == actorname::Stand && action == actorname::Prone) ||
        (posture_ == actorname::Prone && action == actorname::Stand))
        cost *= 2;

    // Timed skills ignore the cost worked out above and charge pendingActionCost_, which
    // useSkillOn() has set beforehand.
    if (Tables::isTimedSkill(action)) {
        if (pendingActionCost_ <= status_.actionPoints) {
            // Paid in full: nothing stays owed for the skill's end to take again.
            status_.actionPoints -= pendingActionCost_;
            pendingActionCost_ = 0.0f;
            return true;
        }
        // The rest stays owed and is paid from the next points.
        pendingActionCost_ -= status_.actionPoints;
        status_.actionPoints = 0.0f;
        if (isTurnBasedMode(mode)) {
            if (World* world = worldOfTheActors())
                world->endEntityTurn(handle());
        }
        return true;
    }
    if (static_cast<float>(cost) <= status_.actionPoints) {
        // Goes through changeActionPoints(), so the sudden loss of all points can strike here. The
        // timed branch writes the pool directly and is spared it.
        changeActionPoints(-static_cast<float>(cost));
        return true;
    }
    return false;
}

Reason Actor::trySetPosture(const halcyx::WideString& posture)
{
    // Asking for the present posture succeeds and costs nothing.
    if (posture == posture_)
        return Reason();
    if (canAfford(posture, EntityHandle())) {
        // The stance step itself is the posture code's, reached through the entity's stance operation.
        static_cast<Entity*>(this)->changePosture(stanceNumberOf(posture));
        return Reason();
    }
    // In turn-based modes a refused change puts the selected stance back to the real one. Outside
    // them the selection stands, and orderMove() goes on asking for it.
    if (isTurnBasedMode(worldMode()))
        selectedStance_ = stanceNumberOf(posture_);
    return Reason(Reason::BadActionPoints);
}

// ---- Attributes and status

void Actor::setBaseAttributes(const Attributes& block)
{
    // Replaces the base block; recompute() then carries it into the final values that the rest of
    // the code reads.
    attributes_.base.assign(block);
    attributes_.recompute();
}

void Actor::setStatus(const ActorStatus& status)
{
    // The values are taken as given, with no clamping and no update of the situational flags, so
    // they should already fit the actor's limits.
    status_.hitPoints = status.hitPoints;
    status_.bandageLevel = status.bandageLevel;
    status_.actionPoints = status.actionPoints;
    status_.radPoints = status.radPoints;
    status_.radLevel = status.radLevel;
    status_.poisonPoints = status.poisonPoints;
    status_.poisonLevel = status.poisonLevel;
    status_.overdosePoints = status.overdosePoints;
    status_.goneUpLevel = status.goneUpLevel;
}

void Actor::addAttributeEffect(const Attributes& effect, bool showMessage, float factor)
{
    // Kept from before the change, so that the message reports how the final stats really moved
    // and not what the effect promised.
    const Stats before = attributes_.final.stats;
    // Temporary effects go into the modifiers and need just the final block rebuilt. Lasting ones
    // change the base, and everything is worked out again from there.
    Attributes& target = effect.temporaryEffect != 0 ? attributes_.modifiers : attributes_.base;
    target.stats.addScaled(effect.stats, factor);
    target.derived.addScaled(effect.derived, factor);
    target.skills.addScaled(effect.skills, factor);
    target.chems.addScaled(effect.chems, factor);
    if (effect.temporaryEffect != 0)
        attributes_.recomputeFinal();
    else
        attributes_.recompute();
    // The effect may have lowered a maximum, so the status is fitted to the new limits.
    status_.clampToLimits(attributes_.final);
    if (showMessage) {
        Stats change;
        change.subtractClamped(attributes_.final.stats, before);
        postStatChangeMessages(handle(), change);
    }
}

void Actor::removeAttributeEffect(const Attributes& effect, bool showMessage, float factor)
{
    const Stats before = attributes_.final.stats;
    // Undoes addAttributeEffect() exactly when the effect, its temporaryEffect and the factor are
    // the same as before; otherwise a remainder stays in one of the blocks.
    Attributes& target = effect.temporaryEffect != 0 ? attributes_.modifiers : attributes_.base;
    target.stats.subtractScaled(effect.stats, factor);
    target.derived.subtractScaled(effect.derived, factor);
    target.skills.subtractScaled(effect.skills, factor);
    target.chems.subtractScaled(effect.chems, factor);
    if (effect.temporaryEffect != 0)
        attributes_.recomputeFinal();
    else
        attributes_.recompute();
    status_.clampToLimits(attributes_.final);
    if (showMessage) {
        Stats change;
        change.subtractClamped(attributes_.final.stats, before);
        postStatChangeMessages(handle(), change);
    }
}

int32_t Actor::addStatusRandom(const halcyx::WideString& name, int32_t low, int32_t high)
{
    const bool hitPoints = name == halcyx::WideString("hitPoints");
    if (hitPoints) {
        // Healing grows by 10 percent for each HealRate above 1. With HealRate 3 the bonus is 20,
        // so a range of 10 to 20 becomes 12 to 24. Integer division drops fractions: a low of 4
        // gains nothing from 20 percent.
        const int32_t bonus = std::max(attributes_.final.derived.value(Derived::HealRate) * 10 - 10, 0);
        low += low * bonus / 100;
        high += high * bonus / 100;
    }
    const float drawn = worldRandom().clampedNormal(static_cast<float>(low), static_cast<float>(high), 4.0f);
    // The conversion to a whole number is held inside the range again. This drawn value is
    // returned, even if the clamp below lets less of it through.
    const int32_t value = std::max(std::min(halcyx::toIntChecked(drawn), high), low);
    status_.addByName(name, value);
    status_.clampToLimits(attributes_.final);
    // Hit points decide two of the situational flags, so they are checked again at once.
    if (hitPoints)
        updateSituationalFlags();
    return value;
}

void Actor::applyStatusDelta(const ActorStatus& delta, float factor)
{
    status_.actionPoints += factor * delta.actionPoints;
    status_.bandageLevel = halcyx::toIntChecked(static_cast<float>(status_.bandageLevel) +
                                                factor * static_cast<float>(delta.bandageLevel));
    status_.hitPoints =
        halcyx::toIntChecked(static_cast<float>(status_.hitPoints) + factor * static_cast<float>(delta.hitPoints));
    // These three go through their own add operations instead of being written directly. The clamp
    // comes last, when all the parts are in.
    addOverdose(factor * static_cast<float>(delta.overdosePoints));
    addPoison(factor * static_cast<float>(delta.poisonPoints));
    addRadiation(factor * static_cast<float>(delta.radPoints));
    status_.clampToLimits(attributes_.final);
}

bool Actor::setCharacterChanges(const AttributeChanges& changes, bool check)
{
    // The list is replayed on copies: a list that fails leaves the character as it was.
    AttributeChanges replayed = changes;
    ActorAttributes blocks = attributes_;
    CharacterProfile profile;
    profile.customName = customName_;
    profile.displayName = displayName_;
    profile.itemType = itemType_;
    profile.hairTint = tints.layers[TintHair];
    profile.skinTint = tints.layers[TintSkin];
    profile.teamTint = tints.layers[TintTeam];
    // Both the blocks and the profile are copies up to this point. The members are written after
    // the whole list has passed.
    if (!replayed.replay(&profile, blocks, check))
        return false;
    attributes_ = blocks;
    customName_ = profile.customName;
    displayName_ = profile.displayName;
    itemType_ = profile.itemType;
    tints.layers[TintHair] = profile.hairTint;
    tints.layers[TintSkin] = profile.skinTint;
    tints.layers[TintTeam] = profile.teamTint;
    // Keeps the list as it was handed in, not the copy that went through the replay.
    changes_ = changes;
    return true;
}

bool Actor::applyCharacter(const CharacterBlock& character, bool /*keepItems*/, bool /*keepPosition*/)
{
    // Items and position are never touched here; a unit captured without a history keeps its character.
    if (character.changes.isEmpty())
        return true;
    return setCharacterChanges(character.changes, true);
}

bool Actor::applyAttributeChanges(const AttributeChanges& changes, bool check)
{
    // An actor without a history takes the list as its whole character; one with a history takes
    // it as further changes on top.
    if (changes_.isEmpty())
        return setCharacterChanges(changes, check);
    return applyLevelChanges(changes, true, check);
}

bool Actor::applyLevelChanges(const AttributeChanges& changes, bool refuseExperience, bool check)
{
    // Noted before changes_ is overwritten, because afterwards the old state can no longer be
    // told.
    const bool hadHistory = !changes_.isEmpty();
    // Applied on copies: a list refused part way changes nothing.
    AttributeChanges history = changes_;
    ActorAttributes blocks = attributes_;
    if (!history.applyLevelChanges(blocks, changes, refuseExperience, check))
        return false;
    attributes_ = blocks;
    changes_ = history;
    // The player keeps the accepted changes for the actor's squad position, for a respawn to apply again.
    if (refuseExperience) {
        auto* world = dynamic_cast<World*>(EntityWorld::current());
        if (Player* player = world != nullptr ? world->playerAt(playerIndex()) : nullptr)
            player->addMemberChanges(changes, startIndex_);
    }
    // An actor that had no history does not begin one here: the attributes keep the change, the
    // records are cleared.
    if (!hadHistory)
        changes_.clearRecords();
    status_.goneUpLevel = 0;
    return true;
}

// Works out which conditional traits apply now and rebuilds the attributes if that set has
// changed.
void Actor::updateSituationalFlags()
{
    const Attributes& finalBlock = attributes_.final;
    const int32_t hitPoints = status_.hitPoints;
    const int32_t most = finalBlock.derived.value(Derived::MaxHitPoints);
    uint32_t bits = 0;
    // Whole numbers and a strict comparison: with a maximum of 45 the limit is 22, so 21 hit
    // points set the flag and 22 do not. The 20 percent limit below is 9, met from 8 down.
    if (finalBlock.perks.value(PerkIndex::AdrenalineRush) != 0 && hitPoints < most * 50 / 100)
        bits |= SituationAdrenalineRush;
    if (finalBlock.perks.value(PerkIndex::LastStand) != 0 && hitPoints < most * 20 / 100)
        bits |= SituationLastStand;
    if (finalBlock.perks.value(PerkIndex::HthEvade) != 0 && getItemInSlot(PlaceHand1).get()->isUnarmedWeapon())
        bits |= SituationUnarmedEvade;
    if (finalBlock.perks.value(PerkIndex::TipsyBrawler) != 0 && isDrunk())
        bits |= SituationTipsyBrawler;
    if (finalBlock.otraits.value(OTraits::NightPerson) != 0) {
        GameTime time;
        auto* world = EntityWorld::current();
        time.setFromMilliseconds(world != nullptr ? world->gameClockMs() : 0, true);
        time.toCalendar();
        const int32_t untilDusk = time.minutesUntilDusk();
        const int32_t sinceDawn = time.minutesSinceDawn();
        // The trait covers the night plus the 14 minutes before dusk and after dawn.
        if (time.isNight() || (untilDusk >= 1 && untilDusk <= 14) || (sinceDawn >= 1 && sinceDawn <= 14))
            bits |= SituationNightPerson;
    }
    // An unchanged set returns early, which saves the rebuild on repeated calls.
    if (bits == situationalFlags_)
        return;
    OTraits& flags = attributes_.base.otraits;
    // Each flag is written as 0 or 1, so one that no longer applies is switched off too. They sit
    // in the base block, and recompute() below brings them into the final one.
    flags.flags[OTraits::DoAdrenalineRush] = (bits & SituationAdrenalineRush) != 0 ? 1 : 0;
    flags.flags[OTraits::DoLastStand] = (bits & SituationLastStand) != 0 ? 1 : 0;
    flags.flags[OTraits::DoHthEvade] = (bits & SituationUnarmedEvade) != 0 ? 1 : 0;
    flags.flags[OTraits::DoTipsyBrawler] = (bits & SituationTipsyBrawler) != 0 ? 1 : 0;
    flags.flags[OTraits::DoNightPerson] = (bits & SituationNightPerson) != 0 ? 1 : 0;
    situationalFlags_ = bits;
    attributes_.recompute();
}

bool Actor::isMale()
{
    return attributes_.final.traits.value(Traits::Sex) == Traits::Male;
}

bool Actor::isFemale()
{
    return attributes_.final.traits.value(Traits::Sex) == Traits::Female;
}

bool Actor::isDrunk()
{
    const Attributes& finalBlock = attributes_.final;
    // With Endurance 6 the limit is 60: a value of 60 is still sober, 61 is drunk.
    return finalBlock.chems.value(Chems::Drunk) > finalBlock.stats.value(Stats::Endurance) * 10;
}

Attributes Actor::eyeInjuryModifiers()
{
    Attributes effect;
    // Marked temporary, so the attribute effect methods put it into the modifiers and leave the
    // base alone. The same holds for the head injury.
    effect.temporaryEffect = 1;
    effect.stats.values[Stats::Perception] = -5;
    effect.skills.values[Skills::Pilot] = -80;
    return effect;
}

Attributes Actor::headInjuryModifiers()
{
    Attributes effect;
    effect.temporaryEffect = 1;
    effect.stats.values[Stats::Perception] = -2;
    effect.stats.values[Stats::Agility] = -2;
    effect.stats.values[Stats::Intelligence] = -4;
    effect.skills.values[Skills::Pilot] = -50;
    return effect;
}

// ---- Rank, reputation and missions

bool Actor::isPlayerCharacter()
{
    World* world = worldOfTheActors();
    // Outside multiplayer the player character is the first member of the player at index 1, so at
    // least two players must exist before that index is read.
    if (world == nullptr || world->isMultiplayerGame() || world->players.size() < 2)
        return false;
    Player& second = world->players[1];
    return second.isHuman() && second.getActorMember(0) == handle();
}

// Works out the rank on each call. For the player character it comes from Charisma, missions and
// reputation; for others it grows from the stored rank.
halcyx::WideString Actor::getRankName()
{
    const Attributes& finalBlock = attributes_.final;
    const int32_t brownNoser = finalBlock.perks.value(PerkIndex::BrownNoser);
    int32_t index = 0;
    if (isPlayerCharacter()) {
        // Division drops the fraction, so a reputation from -299 to 299 adds nothing, and the
        // bonus stops at 3 either way.
        const int32_t repBonus = std::clamp(rep_ / 300, -3, 3);
        // Example: Charisma 6, 4 missions and reputation 650 give (3 + 4 - 1 + 2) / 2 = 4 before
        // BrownNoser is added.
        index = (finalBlock.stats.value(Stats::Charisma) / 2 + missionsCom_ - 1 + repBonus) / 2 + brownNoser;
        index = std::clamp(index, 1, Tables::kRankCount - 1);
        // The player character's rank is written back, so even this getter changes the actor.
        rank_ = Tables::rankName(index);
        return rank_;
    }
    // Half a rank per mission on top of the stored one: rank index 2 with 4 missions gives 4. The
    // result is not stored, or the same missions would count again on the next call.
    const float grown = static_cast<float>(Tables::rankIndex(rank_)) + static_cast<float>(missionsCom_) * 0.5f;
    index = std::clamp(halcyx::toIntChecked(grown) + brownNoser, 1, Tables::kRankCount - 1);
    return Tables::rankName(index);
}

int32_t Actor::getRankIndex()
{
    return Tables::rankIndex(getRankName());
}

int32_t Actor::compareRank(EntityHandle other)
{
    return Tables::rankDifference(getRankName(), other.get()->getRankName());
}

halcyx::WideString Actor::getReputationTitle()
{
    return Tables::reputationTitle(rep_);
}

int32_t Actor::getRep()
{
    // Limits just the value handed out. The rank and the title read rep_ itself.
    return std::clamp(rep_, -1000, 1000);
}

void Actor::addRep(int32_t amount)
{
    // The stored sum has no limit here: 990 plus 50 is kept as 1040 and read as 1000, and a later
    // loss of 60 gives 980.
    rep_ += amount;
}

void Actor::noteMissionCompleted()
{
    if (!isAlive())
        return;
    // The player character counts each mission without a draw; other living actors count about one
    // in four.
    if (isPlayerCharacter() || uniformWorldDraw() > 0.75f)
        ++missionsCom_;
}

} // namespace kyv
