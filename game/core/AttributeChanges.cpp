/*
 * Applies character creation and levelling steps to an actor while logging them as packed records,
 * so that the same character can be rebuilt later. Most edits run through apply, replaceChange or
 * undo, which set temporary modifiers aside, let applyChange or a sibling alter the base block,
 * and then update the list. Race, names, tints and statistics do not fit a record, so this object
 * holds one current value of each and the record only marks its place. replay rebuilds a character
 * from the list, applyLevelChanges continues one, and writeDelta and readDelta store it.
 */
#include "game/core/AttributeChanges.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "game/core/ActorAttributes.h"
#include "game/core/AttributeArithmetic.h"
#include "game/core/CharacterProfile.h"
#include "game/core/Experience.h"
#include "game/core/GameData.h"
#include "game/core/PerkTable.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"

namespace kyv {

namespace {

// No skill is bought past this value.
constexpr int32_t kDeltaSkillLimit = 300;
// The first code that is no change type.
constexpr int32_t kDeltaTypeCount = skillPointsChange + 1;
// The smallest record in a "<cdelta>" block: its packed value alone.
constexpr uint64_t kDeltaRecordBytes = 4;

// Sets the modifiers block aside for the life of the guard, so that prices and
// limits are judged without temporary effects; puts it back and recomputes.
class DeltaModifierGuard {
public:
    // The copy is taken in the initialiser list, before the body empties the block.
    explicit DeltaModifierGuard(ActorAttributes& actor) : actor_(actor), saved_(actor.modifiers)
    {
        actor_.modifiers = Attributes();
        actor_.recompute();
    }
    // Runs on every way out of the scope, early returns included. The recompute also brings
    // changes made to base meanwhile into the computed blocks.
    ~DeltaModifierGuard()
    {
        actor_.modifiers = saved_;
        actor_.recompute();
    }
    // A copied guard would restore the modifiers a second time, so copying is ruled out.
    DeltaModifierGuard(const DeltaModifierGuard&) = delete;
    DeltaModifierGuard& operator=(const DeltaModifierGuard&) = delete;

private:
    ActorAttributes& actor_;
    Attributes saved_;
};

// The optional traits a race type may switch on: 0-15 for everyone, with the
// exceptions of the few races that have traits of their own.
struct DeltaRaceMask {
    const char* raceType;
    std::array<int32_t, 7> refused;
    std::array<int32_t, 4> allowed;
};

// Fills unused places in the fixed-size lists. Real indices are checked to be non-negative before
// the search, so the filler never matches.
constexpr int32_t kNoTrait = -1;

constexpr std::array<DeltaRaceMask, 5> kDeltaRaceMasks = {{
    {"Hulker",
     {OTraits::SmallFrame, OTraits::Finesse, kNoTrait, kNoTrait, kNoTrait, kNoTrait, kNoTrait},
     {OTraits::VatSkin, OTraits::HamFisted, kNoTrait, kNoTrait}},
    {"Hornmaw",
     {OTraits::FastShot, OTraits::GoodNatured, kNoTrait, kNoTrait, kNoTrait, kNoTrait, kNoTrait},
     {OTraits::Domesticated, OTraits::Rabid, kNoTrait, kNoTrait}},
    {"Sallowkin",
     {OTraits::FastMetabolism, OTraits::Bruiser, OTraits::HeavyHanded, kNoTrait, kNoTrait, kNoTrait, kNoTrait},
     {OTraits::Lumwight, OTraits::TechWizard, OTraits::FearTheReaper, kNoTrait}},
    {"RobotHumanoid",
     {OTraits::FastMetabolism, OTraits::GoodNatured, OTraits::ChemReliant, OTraits::ChemResistant, OTraits::NightPerson,
      OTraits::Skilled, OTraits::Gifted},
     {OTraits::TightNuts, OTraits::TargetingComputer, OTraits::BetaSoftware, OTraits::EmpShielding}},
    {"Dog",
     {OTraits::OneHander, OTraits::FastShot, OTraits::GoodNatured, OTraits::Skilled, OTraits::Gifted, kNoTrait,
      kNoTrait},
     {kNoTrait, kNoTrait, kNoTrait, kNoTrait}},
}};

// Everyone's traits: the first sixteen.
constexpr int32_t kCommonTraits = 16;

// These records carry no value of their own; it lies in the members of AttributeChanges. That is
// why compact may drop repeats of them.
bool isPayloadType(int32_t type)
{
    return type == raceChange || type == nameChange || type == displayNameChange || type == hairTintChange ||
        type == skinTintChange || type == teamTintChange || type == statsChange;
}

bool isExperienceType(int32_t type)
{
    return type == experienceLow || type == experienceHigh;
}

// Five floats, in the order readDeltaTint expects them.
void writeDeltaTint(halcyx::BOStream& out, const halcyx::SpriteTint& tint)
{
    out.writeFloat(tint.colour.r);
    out.writeFloat(tint.colour.g);
    out.writeFloat(tint.colour.b);
    out.writeFloat(tint.amount);
    out.writeFloat(tint.desaturation);
}

void readDeltaTint(halcyx::BIStream& in, halcyx::SpriteTint& tint)
{
    tint.colour.r = in.readFloat();
    tint.colour.g = in.readFloat();
    tint.colour.b = in.readFloat();
    tint.amount = in.readFloat();
    tint.desaturation = in.readFloat();
}

// Compares exactly, without a tolerance, so a tint holding a NaN differs even from itself.
bool sameDeltaTint(const halcyx::SpriteTint& a, const halcyx::SpriteTint& b)
{
    return a.colour.r == b.colour.r && a.colour.g == b.colour.g && a.colour.b == b.colour.b && a.amount == b.amount &&
        a.desaturation == b.desaturation;
}

// The experience one record adds: the amount, or the amount x 65536 taken in
// 64 bits and saturated at the largest 32-bit value.
int32_t deltaExperienceOf(const AttributeChange& record)
{
    if (record.type() == experienceLow)
        return record.amount();
    // An amount of 40000 would give 2,621,440,000, beyond the 32-bit range, and is held at
    // 2,147,483,647.
    const int64_t gain = int64_t{record.amount()} * 65536;
    return static_cast<int32_t>(std::min<int64_t>(gain, std::numeric_limits<int32_t>::max()));
}

// Reads the final block, so the answer is only as fresh as the last recompute.
bool isTagged(const ActorAttributes& actor, int32_t skill)
{
    return actor.final.skills.tags[skill] != 0;
}

} // namespace

bool isPlayableRace(const halcyx::WideString& race)
{
    static const char* const playable[] = {"KYV", "Sallowkin", "Hulker", "Hornmaw", "RobotHumanoid", "Dog"};
    for (const char* name : playable) {
        if (race == halcyx::WideString(name))
            return true;
    }
    return false;
}

// A race's refused list is consulted first, then its allowed list, and whatever is in neither
// falls back to the common range. A race type without a row gets just that range. A Dog, whose
// allowed list is all filler, can gain nothing beyond it.
bool traitAllowedForRace(const Attributes& block, int32_t index)
{
    if (index < 0 || index >= OTraits::Count)
        return false;
    const halcyx::WideString raceType = gameData.getRaceType(block.traits.values[Traits::Race]);
    for (const DeltaRaceMask& mask : kDeltaRaceMasks) {
        if (raceType != halcyx::WideString(mask.raceType))
            continue;
        if (std::find(mask.refused.begin(), mask.refused.end(), index) != mask.refused.end())
            return false;
        if (std::find(mask.allowed.begin(), mask.allowed.end(), index) != mask.allowed.end())
            return true;
        break;
    }
    return index < kCommonTraits;
}

// Splits the number into 16-bit halves, because a record holds no more. 200000 becomes a low
// record of 3392 and a high record of 3, as 3 x 65536 + 3392 = 200000. Zero leaves the list empty.
// No actor is touched.
AttributeChanges::AttributeChanges(int32_t experience)
{
    const uint32_t amount = static_cast<uint32_t>(experience);
    if ((amount & 0xffffu) != 0)
        changes_.push_back(AttributeChange::make(experienceLow, 0, static_cast<int32_t>(amount & 0xffffu)));
    if (experience > 0xffff)
        changes_.push_back(AttributeChange::make(experienceHigh, 0, static_cast<int32_t>(amount >> 16)));
}

// The order of the records counts, and the payload members are compared even if no record refers
// to them.
bool operator==(const AttributeChanges& a, const AttributeChanges& b)
{
    return std::equal(std::begin(a.stats.values), std::end(a.stats.values), std::begin(b.stats.values)) &&
        a.name == b.name && a.race == b.race && a.displayName == b.displayName &&
        sameDeltaTint(a.hairTint, b.hairTint) && sameDeltaTint(a.skinTint, b.skinTint) &&
        sameDeltaTint(a.teamTint, b.teamTint) && a.changes_ == b.changes_ && a.traitAddPending == b.traitAddPending &&
        a.traitRemovePending == b.traitRemovePending && a.tagPending == b.tagPending;
}

// ---- editing operations

bool AttributeChanges::setRace(ActorAttributes& actor, const halcyx::WideString& newRace, bool check)
{
    if (!isPlayableRace(newRace))
        return false;
    // A race starts a new character, so the earlier steps no longer apply; apply then resets the
    // base block through initForRace.
    changes_.clear();
    race = newRace;
    return apply(actor, raceChange, 0, 0, check);
}

bool AttributeChanges::setName(ActorAttributes& actor, const halcyx::WideString& newName, bool check)
{
    const halcyx::WideString previous = name;
    // The name has to be in place before apply, because applyStringChange reads it from the
    // member. A refusal puts the old one back.
    name = newName;
    if (apply(actor, nameChange, 0, 0, check))
        return true;
    name = previous;
    return false;
}

bool AttributeChanges::setAge(ActorAttributes& actor, int32_t age, bool check)
{
    const bool recorded = std::any_of(changes_.begin(), changes_.end(),
                                      [](AttributeChange record) { return record.type() == ageChange; });
    // A later age overwrites the first record instead of adding another, so repeated edits do not
    // lengthen the list.
    return recorded ? replaceChange(actor, ageChange, 0, age, check) : apply(actor, ageChange, 0, age, check);
}

bool AttributeChanges::setSex(ActorAttributes& actor, int32_t sex, bool check)
{
    const bool recorded = std::any_of(changes_.begin(), changes_.end(),
                                      [](AttributeChange record) { return record.type() == sexChange; });
    return recorded ? replaceChange(actor, sexChange, 0, sex, check) : apply(actor, sexChange, 0, sex, check);
}

bool AttributeChanges::setDisplayName(ActorAttributes& actor, const halcyx::WideString& text, bool check)
{
    // Not refused by any rule. Each call appends a record, while the member keeps only the latest
    // text; compact later reduces the records to one. The tints below work the same way.
    displayName = text;
    return apply(actor, displayNameChange, 0, 0, check);
}

bool AttributeChanges::setHairTint(ActorAttributes& actor, const halcyx::SpriteTint& tint, bool check)
{
    hairTint = tint;
    return apply(actor, hairTintChange, 0, 0, check);
}

bool AttributeChanges::setSkinTint(ActorAttributes& actor, const halcyx::SpriteTint& tint, bool check)
{
    skinTint = tint;
    return apply(actor, skinTintChange, 0, 0, check);
}

bool AttributeChanges::setTeamTint(ActorAttributes& actor, const halcyx::SpriteTint& tint, bool check)
{
    teamTint = tint;
    return apply(actor, teamTintChange, 0, 0, check);
}

// Moves points between a statistic and the free pool without logging a record or recomputing. Only
// the stats member follows, so setStats is what puts the result into the list, and the effective
// values tested below change only once the caller recomputes.
bool AttributeChanges::adjustStat(ActorAttributes& actor, int32_t index, int32_t delta, bool check)
{
    if (index < 0 || index >= Stats::Count)
        return false;
    if (check) {
        const GameData::RaceStats rows = gameData.getRaceBaseStats(actor.base.traits.values[Traits::Race]);
        // Raising is judged by the effective value, which includes trait and perk rules, and
        // lowering by the base value. The tests see the state before the step and just the sign of
        // delta, so they hold the limits for steps of one.
        if (delta > 0 &&
            (actor.effective.stats.values[index] >= rows.maximum.values[index] ||
             actor.base.traits.values[Traits::StatsAvailable] < 1))
            return false;
        if (delta < 0 && actor.base.stats.values[index] <= rows.minimum.values[index])
            return false;
    }
    actor.base.stats.values[index] = saturatingAdd(actor.base.stats.values[index], delta);
    int32_t& available = actor.base.traits.values[Traits::StatsAvailable];
    // The pool moves against the statistic: a delta of -1 gives one point back.
    available = saturatingAdd(available, -int64_t{delta});
    stats = actor.base.stats;
    return true;
}

bool AttributeChanges::setStats(ActorAttributes& actor, const Stats& newStats, bool check)
{
    const Stats previous = stats;
    // Stored first because applyStatsChange takes the values from the member, and put back if they
    // are refused.
    stats = newStats;
    if (apply(actor, statsChange, 0, 0, check))
        return true;
    stats = previous;
    return false;
}

bool AttributeChanges::setTrait(ActorAttributes& actor, int32_t index, bool on, bool check)
{
    // Switching a trait off first tries to remove the record that concerns it, which keeps on and
    // off pairs out of the list. While a perk has a trait swap pending, the removal is a step of
    // its own and has to be logged instead.
    if (!on && !traitAddPending && !traitRemovePending && undo(actor, traitChange, index, -1, check))
        return true;
    return apply(actor, traitChange, index, on ? 1 : 0, check);
}

bool AttributeChanges::setTag(ActorAttributes& actor, int32_t skill, bool on, bool check)
{
    return apply(actor, tagChange, skill, on ? 1 : 0, check);
}

bool AttributeChanges::addSkillPoints(ActorAttributes& actor, int32_t skill, int32_t count, bool check)
{
    // Any negative count takes back exactly one point, whatever its size.
    if (count < 0)
        return undo(actor, skillPointsChange, skill, -1, check);
    return apply(actor, skillPointsChange, skill, count, check);
}

bool AttributeChanges::takePerk(ActorAttributes& actor, int32_t perk, bool check)
{
    return apply(actor, perkChange, perk, 0, check);
}

bool AttributeChanges::addExperience(ActorAttributes& actor, int32_t amount, bool check)
{
    const uint32_t bits = static_cast<uint32_t>(amount);
    // Split into halves as in the constructor. The results of apply are not passed on, so the
    // caller always gets true.
    if ((bits & 0xffffu) != 0)
        apply(actor, experienceLow, 0, static_cast<int32_t>(bits & 0xffffu), check);
    if (amount > 0xffff)
        apply(actor, experienceHigh, 0, static_cast<int32_t>(bits >> 16), check);
    return true;
}

// ---- the common paths

bool AttributeChanges::apply(ActorAttributes& actor, int32_t type, int32_t index, int32_t amount, bool check)
{
    // The guard lasts until the function returns, so the actor has its modifiers back and is
    // recomputed whether or not the change was accepted.
    DeltaModifierGuard guard(actor);
    AttributeChange record = AttributeChange::make(type, index, amount);
    bool applied = false;
    if (type == raceChange || type == nameChange)
        applied = applyStringChange(actor, record);
    else if (type == statsChange)
        applied = applyStatsChange(actor, check);
    else
        applied = applyChange(actor, record, check);
    // Without check the record is logged and true returned even if the change was refused. The
    // appended record is the one applyChange may have adjusted, so the list shows the limited age
    // or sex.
    if (check && !applied)
        return false;
    changes_.push_back(record);
    return true;
}

// Alters the actor for one record but leaves the list alone, which lets edits, undo and replay
// share it. It may write a limited amount back into the record. Some refusals, such as an index
// out of range, hold even without check.
bool AttributeChanges::applyChange(ActorAttributes& actor, AttributeChange& record, bool check)
{
    Attributes& base = actor.base;
    const int32_t index = record.index();
    const int32_t amount = record.amount();
    switch (record.type()) {
    case ageChange: {
        // A checked age of 12 becomes 16 and 70 becomes 65; unchecked, the amount is taken as it
        // stands.
        const int32_t age = check ? std::clamp(amount, 16, 65) : amount;
        record.setAmount(age);
        base.traits.values[Traits::Age] = age;
        return true;
    }
    case sexChange: {
        const int32_t sex = std::clamp(amount, 0, 2);
        record.setAmount(sex);
        base.traits.values[Traits::Sex] = sex;
        return true;
    }
    // The value already sits in a member of this object and the attribute blocks have no place for
    // it, so there is nothing to alter.
    case displayNameChange:
    case hairTintChange:
    case skinTintChange:
    case teamTintChange:
        return true;
    case traitChange: {
        // An index past the flags is refused even unchecked: there is no flag to set.
        if (index >= OTraits::Count)
            return false;
        const bool on = amount != 0;
        // Besides the race rules, a checked change must really flip the flag, and switching on
        // needs a free trait slot.
        if (check &&
            (!traitAllowedForRace(base, index) || on == (base.otraits.flags[index] != 0) ||
             (on && base.otraits.traitsAvailable() <= 0)))
            return false;
        base.otraits.flags[index] = on ? 1 : 0;
        // Later records are judged by the computed blocks, so these must reflect the new trait at
        // once.
        actor.recompute();
        return true;
    }
    case tagChange: {
        if (index >= Skills::Count)
            return false;
        const bool on = amount != 0;
        const bool tagged = base.skills.tags[index] != 0;
        if (check && (on == tagged || (on && actor.final.traits.values[Traits::TagsAvailable] <= 0)))
            return false;
        int32_t& available = base.traits.values[Traits::TagsAvailable];
        if (on) {
            base.skills.tags[index] = 1;
            // Setting a tag uses one up. In the other branch only a tag that was really set is
            // given back, so clearing an untagged skill twice does not create spare tags.
            available = saturatingAdd(available, -1);
        } else if (tagged) {
            base.skills.tags[index] = 0;
            available = saturatingAdd(available, 1);
        }
        actor.recompute();
        return true;
    }
    case experienceLow:
    case experienceHigh:
        // A false result here just means no new level or no gain, not a refusal, so it is ignored.
        actor.addExperience(deltaExperienceOf(record));
        return true;
    case perkChange: {
        // An index without a perk record is refused even unchecked.
        if (perkRecord(index) == nullptr)
            return false;
        const int32_t level = levelForExperience(base.traits.values[Traits::Experience]);
        if (check && (base.traits.values[Traits::PerksToTake] < 1 || !isPerkAvailable(actor.final, index, level)))
            return false;
        // The qualifier is needed because the member function of the same name hides the free one.
        kyv::takePerk(base, index);
        // This perk grants the experience still missing to the next level. If that level begins at
        // 3000 and the actor has 2400, it adds 600, which also triggers the normal level gains.
        if (perkIsNamed(index, halcyx::WideString("hereandNow"))) {
            const int32_t experience = actor.final.traits.values[Traits::Experience];
            actor.addExperience(experienceForLevel(levelForExperience(experience) + 1) - experience);
        }
        actor.recompute();
        return true;
    }
    case skillPointsChange: {
        // Tested before the index, so a purchase of nothing succeeds for any skill.
        if (amount == 0)
            return true;
        if (index >= Skills::Count)
            return false;
        // Bought one at a time, since the price depends on the value reached so far.
        for (int32_t point = 0; point < amount; ++point) {
            // A reference into the final block: raising it along with base gives the next point
            // its new price without a full recompute after each one.
            int32_t& finalValue = actor.final.skills.values[index];
            const int32_t price = Skills::skillCost(finalValue);
            const int32_t step = isTagged(actor, index) ? 2 : 1;
            // The limit applies even without check. At 299 an untagged skill can still reach 300,
            // while a tagged one would land on 301 and is refused.
            if (finalValue + step > kDeltaSkillLimit)
                return false;
            int32_t& skillPoints = base.traits.values[Traits::SkillPoints];
            if (check && skillPoints < price)
                return false;
            base.skills.values[index] = saturatingAdd(base.skills.values[index], step);
            finalValue += step;
            skillPoints = saturatingAdd(skillPoints, -int64_t{price});
        }
        return true;
    }
    default:
        return false;
    }
}

bool AttributeChanges::replaceChange(ActorAttributes& actor, int32_t type, int32_t index, int32_t amount, bool check)
{
    AttributeChange record = AttributeChange::make(type, index, amount);
    bool applied = false;
    {
        // The inner scope ends the guard before the list is touched, so the modifiers are back by
        // then.
        DeltaModifierGuard guard(actor);
        applied = applyChange(actor, record, check);
    }
    if (!applied)
        return false;
    // The record is overwritten in place and keeps its position, which matters because replay runs
    // in list order. The index is not compared, so this suits types that have a single record.
    for (AttributeChange& existing : changes_) {
        if (existing.type() == type) {
            existing = record;
            return true;
        }
    }
    return false;
}

// Takes back one trait or one skill point, searching from the newest record to the oldest. Other
// types and amounts are refused.
bool AttributeChanges::undo(ActorAttributes& actor, int32_t type, int32_t index, int32_t amount, bool check)
{
    if ((type != traitChange && type != skillPointsChange) || amount != -1)
        return false;
    size_t found = changes_.size();
    for (size_t i = changes_.size(); i-- > 0;) {
        const AttributeChange record = changes_[i];
        if (record.type() == type && record.index() == index) {
            found = i;
            break;
        }
        // A checked undo of a skill point stays within the unbroken run of skill purchases at the
        // end of the list. Points bought before a perk or an experience gain are out of reach.
        if (check && type == skillPointsChange && record.type() != skillPointsChange)
            break;
    }
    // Nothing logged to take back. Only an unchecked skill point goes on from here: it is lowered
    // on the actor while the list stays the same.
    if (found == changes_.size()) {
        if (type != skillPointsChange || check)
            return false;
        DeltaModifierGuard guard(actor);
        revertChange(actor, AttributeChange::make(type, index, 1), check);
        return true;
    }
    DeltaModifierGuard guard(actor);
    if (!revertChange(actor, AttributeChange::make(type, index, 1), check))
        return false;
    // A record of several points gives one back and keeps the rest.
    AttributeChange& record = changes_[found];
    // A record of 5 points becomes one of 4; a record of 1 point, or a trait, is erased.
    if (type == skillPointsChange && record.amount() > 1)
        record.setAmount(record.amount() - 1);
    else
        changes_.erase(changes_.begin() + static_cast<std::ptrdiff_t>(found));
    return true;
}

// Reverts a single step whatever amount the record holds. A trait is reverted by applying the same
// record with amount 0, which switches it off under the usual rules.
bool AttributeChanges::revertChange(ActorAttributes& actor, AttributeChange record, bool check)
{
    if (record.type() == traitChange) {
        record.setAmount(0);
        return applyChange(actor, record, check);
    }
    if (record.type() != skillPointsChange || record.amount() <= 0 || record.index() >= Skills::Count)
        return false;
    const int32_t index = record.index();
    const int32_t step = isTagged(actor, index) ? 2 : 1;
    int32_t& value = actor.base.skills.values[index];
    // When checked, the base value may not fall below 0.
    if (check && value - step < 0)
        return false;
    value -= step;
    actor.recompute();
    int32_t& skillPoints = actor.base.traits.values[Traits::SkillPoints];
    // The refund is priced after the value has dropped and been recomputed. A point that took an
    // untagged skill from 50 to 51 was charged at the price for 50, and that same price is
    // returned.
    skillPoints = saturatingAdd(skillPoints, Skills::skillCost(actor.final.skills.values[index]));
    return true;
}

bool AttributeChanges::applyStringChange(ActorAttributes& actor, const AttributeChange& record)
{
    if (record.type() == raceChange) {
        // An unknown race leaves the base block unchanged, although the actor is still recomputed.
        const bool playable = isPlayableRace(race);
        if (playable)
            actor.initForRace(race);
        actor.recompute();
        return playable;
    }
    // A name is only checked for a length of 1 to 11; nothing is stored on the actor. replay
    // copies it to the profile.
    return record.type() == nameChange && name.length() >= 1 && name.length() <= 11;
}

bool AttributeChanges::applyStatsChange(ActorAttributes& actor, bool check)
{
    // The new values must be put in and recomputed before they can be judged, so the old ones are
    // kept for the way back.
    const Stats saved = actor.base.stats;
    actor.base.stats = stats;
    actor.recompute();
    if (check) {
        const GameData::RaceStats rows = gameData.getRaceBaseStats(actor.base.traits.values[Traits::Race]);
        int64_t sum = 0;
        int64_t startingSum = 0;
        bool within = true;
        for (int32_t i = 0; i < Stats::Count; ++i) {
            // The range test uses final values, which include the effects of traits, whereas the
            // sum counts the points really spent in base.
            const int32_t value = actor.final.stats.values[i];
            within = within && value >= rows.minimum.values[i] && value <= rows.maximum.values[i];
            sum += actor.base.stats.values[i];
            startingSum += rows.starting.values[i];
        }
        // Starting values that add up to 35 allow a base sum of at most 40. Those 5 match the free
        // points initForRace hands out.
        if (!within || sum > startingSum + 5) {
            actor.base.stats = saved;
            actor.recompute();
            return false;
        }
    }
    // Setting all statistics at once closes the distribution; points left over are gone.
    actor.base.traits.values[Traits::StatsAvailable] = 0;
    return true;
}

// ---- replay

bool AttributeChanges::replay(CharacterProfile* profile, ActorAttributes& actor, bool check)
{
    // The list must begin with a race record, since the actor is wiped next and needs a race to
    // build on.
    if (profile == nullptr || !startsWithNewCharacter())
        return false;
    actor.base = Attributes();
    actor.modifiers = Attributes();
    traitAddPending = traitRemovePending = tagPending = false;

    bool raceResult = false;
    bool nameResult = false;
    size_t next = 0;
    // The creation part runs up to the first record of a type above tagChange, so it relies on the
    // numeric order of the types. Refusals in it do not stop the replay; only race and name count
    // for the result.
    for (; next < changes_.size() && changes_[next].type() <= tagChange; ++next) {
        // A copy, so an amount limited during replay does not alter the stored list.
        AttributeChange record = changes_[next];
        switch (record.type()) {
        case raceChange:
            raceResult = applyStringChange(actor, record);
            break;
        case nameChange:
            if (applyStringChange(actor, record)) {
                profile->customName = name;
                nameResult = true;
            }
            break;
        case displayNameChange:
            if (applyChange(actor, record, check))
                profile->displayName = displayName;
            break;
        case hairTintChange:
            if (applyChange(actor, record, check))
                profile->hairTint = hairTint;
            break;
        case skinTintChange:
            if (applyChange(actor, record, check))
                profile->skinTint = skinTint;
            break;
        case teamTintChange:
            if (applyChange(actor, record, check))
                profile->teamTint = teamTint;
            break;
        case statsChange:
            applyStatsChange(actor, check);
            break;
        default:
            applyChange(actor, record, check);
            break;
        }
    }
    // The level part is judged by the computed blocks, so they must include the whole creation
    // part before it begins.
    actor.recompute();
    // One refused record ends the replay at once, leaving the actor and the profile filled up to
    // that point.
    for (; next < changes_.size(); ++next) {
        if (!applyLevelChange(actor, changes_[next], check))
            return false;
    }
    profile->itemType = race;
    return raceResult && nameResult;
}

// Applies one record under the stricter rules that hold after creation. Tags and traits are
// accepted only right after a perk that opens them, and the pending flags carry that permission
// from one record to the next.
bool AttributeChanges::applyLevelChange(ActorAttributes& actor, AttributeChange record, bool check)
{
    const int32_t type = record.type();
    if (type == experienceLow || type == experienceHigh || type == skillPointsChange) {
        const bool applied = applyChange(actor, record, check);
        // Experience or a skill purchase closes whatever choice a perk had left open, even if it
        // was itself refused.
        traitAddPending = traitRemovePending = tagPending = false;
        return applied;
    }
    if (type == perkChange) {
        if (!applyChange(actor, record, check))
            return false;
        // The perk named "tag" opens one tag change, and "mutate" one trait on and one trait off,
        // in either order. Any other perk clears the permissions still open.
        tagPending = perkIsNamed(record.index(), halcyx::WideString("tag"));
        traitAddPending = traitRemovePending = perkIsNamed(record.index(), halcyx::WideString("mutate"));
        return true;
    }
    if (type == tagChange && tagPending) {
        tagPending = false;
        return applyChange(actor, record, check);
    }
    if (type == traitChange && record.amount() != 0 && traitAddPending) {
        const bool applied = applyChange(actor, record, check);
        traitAddPending = false;
        return applied;
    }
    if (type == traitChange && record.amount() == 0 && traitRemovePending) {
        const bool applied = applyChange(actor, record, check);
        traitRemovePending = false;
        return applied;
    }
    // Everything else is refused, such as a new race or a trait with no perk behind it.
    return false;
}

// Stops at the first refused record; those before it stay applied and logged. The other list must
// not be this object, because appending while walking the same vector would invalidate the loop.
bool AttributeChanges::applyLevelChanges(ActorAttributes& actor, const AttributeChanges& other, bool refuseExperience,
                                         bool check)
{
    DeltaModifierGuard guard(actor);
    traitAddPending = traitRemovePending = tagPending = false;
    for (const AttributeChange record : other.changes_) {
        // Experience is refused only when both flags are set; unchecked, it passes.
        if (check && refuseExperience && isExperienceType(record.type()))
            return false;
        if (!applyLevelChange(actor, record, check))
            return false;
        changes_.push_back(record);
    }
    return true;
}

void AttributeChanges::appendAll(const AttributeChanges& other)
{
    // Copies records only: nothing is applied and the payload members of the other object are not
    // taken over. It must be a different object, as a vector cannot insert its own range into
    // itself.
    changes_.insert(changes_.end(), other.changes_.begin(), other.changes_.end());
}

bool AttributeChanges::startsWithNewCharacter() const
{
    return !changes_.empty() && changes_.front().type() == raceChange;
}

void AttributeChanges::compact()
{
    // Repeated payload records go first, so that the skill-point runs they
    // split are folded too and a compacted list compacts to itself.
    std::vector<AttributeChange> kept;
    kept.reserve(changes_.size());
    // Indexed for payload types alone, all of which are below the count, so an unknown type read
    // from a stream does not reach past the array.
    bool seen[kDeltaTypeCount] = {};
    for (const AttributeChange record : changes_) {
        const int32_t type = record.type();
        if (isPayloadType(type)) {
            // The first record keeps its place. Dropping the later ones loses nothing, because the
            // single member already holds the latest value.
            if (seen[type])
                continue;
            seen[type] = true;
        }
        kept.push_back(record);
    }
    changes_.clear();
    for (size_t i = 0; i < kept.size(); ++i) {
        const AttributeChange record = kept[i];
        bool folded = false;
        // A purchase is folded into a later one of the same skill if only skill purchases lie
        // between them. 1 point in A, 2 in B and 3 in A become 2 in B and 4 in A. A perk or
        // experience record ends the run, so points stay on their side of it.
        for (size_t j = i + 1;
             record.type() == skillPointsChange && j < kept.size() && kept[j].type() == skillPointsChange; ++j) {
            if (kept[j].index() == record.index()) {
                kept[j].setAmount(kept[j].amount() + record.amount());
                folded = true;
                break;
            }
        }
        if (!folded)
            changes_.push_back(record);
    }
}

// ---- the "<cdelta>" block

bool AttributeChanges::writeDelta(halcyx::BOStream& out)
{
    // Shortens this object's own list before writing, which is why the method is not const. It
    // also leaves each payload type with one record, so its value is written once.
    compact();
    halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String(Tag), Version}, out);
    out.writeUInt(static_cast<uint32_t>(changes_.size()));
    for (const AttributeChange record : changes_) {
        // A payload follows directly behind its record; the other types are complete in these four
        // bytes. readDelta must branch over the same types in the same order of bytes.
        out.writeUInt(record.packed);
        switch (record.type()) {
        case raceChange:
            out.writeWideString(race);
            break;
        case nameChange:
            out.writeWideString(name);
            break;
        case displayNameChange:
            out.writeWideString(displayName);
            break;
        case hairTintChange:
            writeDeltaTint(out, hairTint);
            break;
        case skinTintChange:
            writeDeltaTint(out, skinTint);
            break;
        case teamTintChange:
            writeDeltaTint(out, teamTint);
            break;
        case statsChange:
            stats.writeBytes(out);
            break;
        default:
            break;
        }
    }
    return !out.failed();
}

bool AttributeChanges::readDelta(halcyx::BIStream& in)
{
    // Emptied at the start, so a failed read leaves no records, although payload members may
    // already have been replaced.
    changes_.clear();
    halcyx::TaggedHeader header;
    halcyx::readTaggedHeader(header, in);
    // The version is not checked: every version reads like the one written.
    if (in.failed() || header.tag != halcyx::String(Tag))
        return false;
    const uint32_t count = in.readUInt();
    // Tests the count against the stream before the loop: 1000 records need at least 4000 bytes.
    if (in.failed() || !in.fits(uint64_t{count} * kDeltaRecordBytes))
        return false;
    std::vector<AttributeChange> read;
    for (uint32_t i = 0; i < count && !in.failed(); ++i) {
        const AttributeChange record{in.readUInt()};
        switch (record.type()) {
        case raceChange:
            in.readWideString(race);
            break;
        case nameChange:
            in.readWideString(name);
            break;
        case displayNameChange:
            in.readWideString(displayName);
            break;
        case hairTintChange:
            readDeltaTint(in, hairTint);
            break;
        case skinTintChange:
            readDeltaTint(in, skinTint);
            break;
        case teamTintChange:
            readDeltaTint(in, teamTint);
            break;
        case statsChange:
            stats.readBytes(in);
            break;
        default:
            break;
        }
        // Types without a case are kept as plain records; applyChange refuses them when they are
        // applied.
        read.push_back(record);
    }
    if (in.failed())
        return false;
    // The list is taken over only after the whole block has been read without a failure.
    changes_ = std::move(read);
    return true;
}

} // namespace kyv
