/*
 * Applies an item to a character in stages: one random status change at once, then up to three
 * timed effects one after another, and last an addiction effect if the roll went against the
 * target. use checks the target, makes the rolls and starts the first enabled effect; startEffect
 * applies it and sets the time at which gameThink ends it and starts the next. attached_ names the
 * target and state_ the running effect, so both must be right before gameThink runs. The item
 * destroys itself when the chain is over. The value functions at the end rate an item for a given
 * character without changing either.
 */
#include "game/entity/collectable/Consumable.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "game/core/CharacterSprite.h"
#include "game/core/Chems.h"
#include "game/core/GameData.h"
#include "game/core/OTraits.h"
#include "game/core/PerkTable.h"
#include "game/core/Reason.h"
#include "game/entity/EntityTable.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/collectable/ItemWorld.h"
#include "game/entity/stream/EntityStream.h"
#include "game/world/World.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

namespace kyv {

using halcyx::WideString;

namespace {

// effectDurationMs compares with "Minutes" only; any other text in a duration type counts as
// hours.
const char* const durationTypes[] = {"Minutes", "Hours"};
// Rows follow the indices of effects_, the addiction last. The first name is both the section and
// the key of the attribute block, the second the key of the status block.
const char* const effectSections[][2] = {{"Primary Effect", "Primary Status Effect"},
                                         {"Secondary Effect", "Secondary Status Effect"},
                                         {"Final Effect", "Final Status Effect"},
                                         {"Addiction Effect", "Addiction Status Effect"}};
// A single-player hour of game time is a third of a real one.
constexpr int64_t minuteMs = 60000;
constexpr int64_t hourMs = 3600000;
// A multiplayer game keeps every effect within 1.5 .. 4 minutes.
constexpr int64_t multiplayerShortest = 90000;
constexpr int64_t multiplayerLongest = 240000;

// Null for an entity that isn't an actor and also for a null pointer, since dynamic_cast passes
// null through. Callers need just one test.
Actor* actorOf(EntityHandle handle)
{
    return dynamic_cast<Actor*>(handle.get());
}

// Without a current world the answer is false, and durations follow the single-player rule.
bool multiplayerWorld()
{
    EntityWorld* world = EntityWorld::current();
    return world != nullptr && world->isMultiplayerGame();
}

// The running fruits use this tag; a bad fruit brings them all on at once.
const char* const fruitTag = "wayOfTheFruit";

} // namespace

const Consumable::ClassType Consumable::ClassTypeConsumable;

Entity* Consumable::ClassType::create(bool inWorld) const
{
    return createEntity<Consumable>(inWorld);
}

WideString Consumable::ClassType::name() const
{
    return WideString("Consumable");
}

int32_t Consumable::ClassType::kind() const
{
    return 1;
}

Consumable::Consumable()
{
    className_ = WideString("Consumable");
    effectedAttribute_ = WideString("hitPoints");
    category_ = WideString("chems");
}

void Consumable::init()
{
    Collectable::init();
    effectedAttribute_ = WideString("hitPoints");
    minimum_ = 0;
    maximum_ = 0;
    category_ = WideString("chems");
    overdosePoints_ = 0;
    effects_.fill(ConsumableEffect());
    chanceOfAddiction_ = 0;
    addicted_ = false;
    state_ = 0;
}

void Consumable::setRandomEffect(const char* status, int32_t low, int32_t high)
{
    effectedAttribute_ = WideString(status);
    minimum_ = low;
    maximum_ = high;
}

void Consumable::describeProperties(EntityStream& s)
{
    // The lists of choices are built only for these two modes; in the others the choice properties
    // get empty lists.
    const bool sheet = s.mode() == EntityStream::Apply || s.mode() == EntityStream::Collect;
    s.section("Consumable");
    s.group("Random Effects");
    s.intProperty("Minimum", minimum_, 0, 3, 2);
    s.intProperty("Maximum", maximum_, 0, 3, 2);
    std::vector<WideString> statusNames;
    if (sheet)
        ActorStatus::valueNames(statusNames);
    s.choiceProperty("Effected Attribute", effectedAttribute_, "hitPoints", statusNames,
                     18 * static_cast<int32_t>(statusNames.size()) + 5, 2);
    s.group("Consumable");
    s.intProperty("State", state_, 0, 3, 0);
    s.intProperty("Overdose Points", overdosePoints_, 0, 3, 2);
    s.stringProperty("Category", category_, "chems", 4, std::vector<WideString>(), 0, 2);
    std::vector<WideString> types;
    if (sheet)
        types = {WideString(durationTypes[0]), WideString(durationTypes[1])};
    for (int32_t i = 0; i < EffectCount; ++i) {
        ConsumableEffect& e = effects_[static_cast<size_t>(i)];
        char group[16];
        if (i < AddictionEffect)
            std::snprintf(group, sizeof(group), "Effect[%d]", i);
        else
            std::snprintf(group, sizeof(group), "Addiction");
        // The group name is also the prefix of the keys, which gives "Effect[0] Duration" or
        // "Addiction Duration Type". Changing it would change the names under which the values are
        // found.
        s.group(group);
        const std::string name(group);
        s.boolProperty((name + " Enabled").c_str(), e.enabled, true, 1, 2);
        s.intProperty((name + " Duration").c_str(), e.duration, 0, 3, 2);
        s.choiceProperty((name + " Duration Type").c_str(), e.durationType, "Minutes", types, 40, 2);
        // One key for the four: a block keeps the first multiplier that differs from 1.0.
        s.floatProperty("Multiplier", e.multiplier, 1.0f, 2, 0);
    }
    s.intProperty("ChanceOfAddiction", chanceOfAddiction_, 0, 3, 2);
    s.boolProperty("Addicted", addicted_, false, 1, 0);
    // The base's properties come between the effect settings and the effect blocks, so they stand
    // after this class's own groups.
    Collectable::describeProperties(s);
    for (int32_t i = 0; i < EffectCount; ++i) {
        ConsumableEffect& e = effects_[static_cast<size_t>(i)];
        s.section(effectSections[i][0]);
        s.structProperty(effectSections[i][0], e.attributes, false);
        s.structProperty(effectSections[i][1], e.status, false);
    }
}

// The record has a version of its own, followed by Collectable's complete record with its version,
// then the fields here. Both branches must keep the same order.
void Consumable::stream(StreamContext& context)
{
    if (context.input != nullptr) {
        halcyx::BIStream& in = *context.input;
        if (!readRecordVersion(in, RecordVersion))
            return;
        Collectable::stream(context);
        minimum_ = in.readInt();
        maximum_ = in.readInt();
        in.readWideString(effectedAttribute_);
        in.readWideString(category_);
        state_ = in.readInt();
        overdosePoints_ = in.readInt();
        // The number of effects isn't written. Changing the size of effects_ therefore changes the
        // layout of the record and needs a new RecordVersion.
        for (ConsumableEffect& e : effects_) {
            e.enabled = in.readByte() != 0;
            e.duration = in.readInt();
            in.readWideString(e.durationType);
            e.multiplier = in.readFloat();
            readAttributes(in, e.attributes);
            readActorStatus(in, e.status);
        }
        chanceOfAddiction_ = in.readInt();
        addicted_ = in.readByte() != 0;
    } else if (context.output != nullptr) {
        halcyx::BOStream& out = *context.output;
        out.writeInt(RecordVersion);
        Collectable::stream(context);
        out.writeInt(minimum_);
        out.writeInt(maximum_);
        out.writeWideString(effectedAttribute_);
        out.writeWideString(category_);
        out.writeInt(state_);
        out.writeInt(overdosePoints_);
        for (const ConsumableEffect& e : effects_) {
            out.writeByte(e.enabled ? 1 : 0);
            out.writeInt(e.duration);
            out.writeWideString(e.durationType);
            out.writeFloat(e.multiplier);
            writeAttributes(out, e.attributes);
            writeActorStatus(out, e.status);
        }
        out.writeInt(chanceOfAddiction_);
        out.writeByte(addicted_ ? 1 : 0);
    }
}

const Entity::ClassType& Consumable::getClassType()
{
    return ClassTypeConsumable;
}

// In single player 3 hours give 3 * 3600000 / 3 = 3600000 ms. In multiplayer hours count as
// minutes: 3 hours give 180000 ms, 1 minute is raised to 90000 and 10 minutes are cut to 240000.
// The sums are done in 64 bits because 597 hours in milliseconds already exceed 32.
int64_t Consumable::effectDurationMs(const ConsumableEffect& effect, bool multiplayer)
{
    const int64_t duration = effect.duration;
    const int64_t ms = effect.durationType == WideString("Minutes") || multiplayer ? duration * minuteMs
                                                                                   : duration * hourMs / 3;
    return multiplayer ? std::clamp(ms, multiplayerShortest, multiplayerLongest) : ms;
}

// Integer division drops the remainder, so the order counts: a chance of 15 with FlowerChild and
// ChemReliant goes to 7 and then 14, not back to 15. The result may exceed 100, which simply means
// certain addiction.
int32_t Consumable::addictionChance(int32_t chance, const Attributes& target)
{
    if (target.perks.value(PerkIndex::FlowerChild) != 0)
        chance /= 2;
    if (target.otraits.value(OTraits::ChemReliant) != 0)
        chance *= 2;
    if (target.otraits.value(OTraits::ChemResistant) != 0)
        chance /= 2;
    return chance;
}

// There are three ways out: an unsuitable user or target leaves the item untouched, a dose without
// a running effect destroys it, and otherwise it lives on, attached to the target, until gameThink
// finishes the chain.
UseResult Consumable::use(EntityHandle user, EntityHandle target)
{
    UseResult result;
    result.thing = handle();
    Entity* unit = user.get();
    Actor* patient = actorOf(target);
    if (!unit->isActor() || !unit->isAlive() || patient == nullptr || !patient->isAlive() ||
        isRobotRace(gameData.raceIndexOf(patient->itemType()))) {
        result.flags = Reason::DoesNothing;
        return result;
    }
    WideString suffix;
    if (category_ == WideString("food"))
        suffix = WideString("food");
    else if (category_ == WideString("chems"))
        suffix = WideString("DrugBoxed");
    else if (effectedAttribute_ == WideString("hitPoints"))
        suffix = WideString("Vitajab");
    playItemPlayerSound(user, WideString("sound/game/use") + suffix + WideString(".wav"));
    const Attributes& traits = *patient->getAttributes();
    // A rabid target gets nothing from anything but food, yet the item is used up.
    if (traits.otraits.value(OTraits::Rabid) != 0 && category_ != WideString("food")) {
        destroy();
        result.flags = Reason::DoesNothing;
        return result;
    }
    // The points are added before the test, so this dose itself can cause the overdose. The item
    // is then spent without any of its effects.
    patient->addOverdose(static_cast<float>(overdosePoints_));
    if (patient->isOverdosed()) {
        destroy();
        return result;
    }
    // Must come before startEffect, which takes its target from attached_.
    setAttached(target);
    // Runs before the effects are started because a good fruit rewrites the first of them.
    if (patient->getAttributes()->perks.value(PerkIndex::WayOfTheFruit) != 0)
        fruit(target, result);
    const int32_t amount = patient->addStatusRandom(effectedAttribute_, minimum_, maximum_);
    if (effectedAttribute_ == WideString("hitPoints") && maximum_ > 0 && amount > 0) {
        Reason healed;
        healed.thing = target;
        healed.amount = amount;
        // Compared after the status change, so "healFull" tells that this dose brought the target
        // to the maximum.
        const bool whole =
            patient->getStatus()->hitPoints >= patient->getAttributes()->derived.value(Derived::MaxHitPoints);
        healed.key = WideString(whole ? "healFull" : "heal");
        healed.post(user);
    }
    const Attributes& now = *patient->getAttributes();
    const int32_t chance = addictionChance(chanceOfAddiction_, now);
    // A chance of 25 is met by the remainders 0 to 24.
    if (static_cast<int32_t>(random().next() % 100) < chance) {
        addicted_ = true;
        result.key = WideString("addicted");
    }
    const bool psychotic = now.perks.value(PerkIndex::Psychotic) != 0 &&
        effects_[AddictionEffect].attributes.chems.value(Chems::FrenzolAddiction) > 0;
    for (int32_t i = 0; i < AddictionEffect; ++i) {
        if (psychotic)
            effects_[static_cast<size_t>(i)].multiplier = i == 0 ? 2.0f : 0.5f;
        // Only the first enabled effect starts here; gameThink starts the others in turn as each
        // one ends.
        if (effects_[static_cast<size_t>(i)].enabled) {
            startEffect(i, true);
            return result;
        }
    }
    // Reached when none of the three timed effects is enabled. The addiction then begins at once,
    // or the item has done its work and goes.
    if (addicted_ && effects_[AddictionEffect].enabled)
        startEffect(AddictionEffect, true);
    else
        destroy();
    return result;
}

// byUse tells the first link of a chain from the later ones. Only the first is entered in the
// target's list of effects, as the item remains there for the whole chain.
void Consumable::startEffect(int32_t index, bool byUse)
{
    ConsumableEffect& e = effects_[static_cast<size_t>(index)];
    const Attributes& target = itemAttributesOf(attached_);
    int64_t d = effectDurationMs(e, multiplayerWorld());
    // These traits shorten the addiction only, while ChemResistant below shortens every effect. An
    // addiction of 60 minutes lasts 15 in single player for a target with both FlowerChild and
    // ChemReliant.
    if (index == AddictionEffect) {
        if (target.perks.value(PerkIndex::FlowerChild) != 0)
            d /= 2;
        if (target.otraits.value(OTraits::ChemReliant) != 0)
            d /= 2;
    }
    if (target.otraits.value(OTraits::ChemResistant) != 0)
        d /= 2;
    // A chain keeps its own time: an effect started by a late think still ends on time.
    setNextGameThink((byUse ? itemClockMs() : nextGameThink()) + d);
    Actor* patient = actorOf(attached_);
    if (patient != nullptr) {
        patient->addAttributeEffect(e.attributes, true, e.multiplier);
        // The status change happens once, at the start; gameThink takes back attributes but not
        // this.
        patient->applyStatusDelta(e.status, e.multiplier);
    }
    state_ = index;
    // A chain begun by a use runs on the unit's list of effects: the unit owns it until it ends.
    if (byUse && patient != nullptr)
        patient->addEffect(handle());
}

// Ends the running effect, then looks for the next: a later timed one, else the addiction, else
// the end of the item.
void Consumable::gameThink()
{
    // state_ can come from a record or a property list with any value, so it is brought into range
    // before it serves as an index.
    const int32_t current = std::clamp(state_, 0, AddictionEffect);
    const ConsumableEffect& running = effects_[static_cast<size_t>(current)];
    Actor* patient = actorOf(attached_);
    // Only a block marked temporary is taken back; others stay on the target for good. The
    // multiplier must still be the one startEffect used, or a remainder would be left.
    if (running.enabled && running.attributes.temporaryEffect != 0 && patient != nullptr)
        patient->removeAttributeEffect(running.attributes, true, running.multiplier);
    for (int32_t i = current + 1; i < AddictionEffect; ++i) {
        if (effects_[static_cast<size_t>(i)].enabled) {
            startEffect(i, false);
            return;
        }
    }
    // The last test keeps an addiction that has just ended from starting itself again without end.
    if (addicted_ && effects_[AddictionEffect].enabled && current != AddictionEffect) {
        startEffect(AddictionEffect, false);
        return;
    }
    setNextGameThink(0);
    // The target's list lets go of the item before it is destroyed.
    if (patient != nullptr)
        patient->removeEffect(handle());
    destroy();
}

// An item still attached to an existing target is kept, since its chain may be running.
void Consumable::reset()
{
    if (!attached_.isValid() || attached_.get()->isDestroyed())
        destroy();
}

void Consumable::setStatusEffect(const WideString& status, int32_t low, int32_t high)
{
    effectedAttribute_ = status;
    minimum_ = low;
    maximum_ = high;
}

// Puts on every enabled block at once, the addiction's included, whatever state_ and addicted_
// say. It sets no think time, so nothing here arranges for their removal.
void Consumable::applyAllEffects()
{
    Actor* patient = actorOf(attached_);
    if (patient == nullptr)
        return;
    for (const ConsumableEffect& e : effects_) {
        if (!e.enabled)
            continue;
        patient->addAttributeEffect(e.attributes, true, e.multiplier);
        patient->applyStatusDelta(e.status, e.multiplier);
    }
}

// The argument isn't used: the effects go to the target the item was attached to by use.
void Consumable::wearOff(EntityHandle /*actor*/)
{
    applyAllEffects();
}

void Consumable::fruit(EntityHandle target, UseResult& /*result*/)
{
    // A negative position means the text wasn't found, so items without "Fruit" in their sprite
    // name are left alone.
    if (spriteName().find(WideString("Fruit")) < 0)
        return;
    Reason told;
    told.thing = target;
    if (target.get()->random().unit() < 0.25f) {
        // The tag is what a later bad fruit searches for; without it this one would not be found
        // among the running effects.
        setTagName(WideString(fruitTag));
        ConsumableEffect& primary = effects_[0];
        primary.attributes.stats.values[Stats::Strength] = 1;
        // 15 minutes are 900000 ms in single player and are cut to 240000 in multiplayer.
        primary.duration = 15;
        primary.durationType = WideString("Minutes");
        told.key = WideString("goodFruit");
    } else {
        // Every good fruit running on the target comes on at once and ends (its wearing off, below).
        if (Actor* eater = actorOf(target))
            eater->removeEffectsByTag(WideString(fruitTag));
        told.key = WideString("badFruit");
    }
    told.post(target);
}

// Rates how near the maximum an average dose brings the unit. With 40 of 100 points and an average
// of 25 the value is 0.65.
float Consumable::getHealValue(EntityHandle actor)
{
    if (effectedAttribute_ != WideString("hitPoints"))
        return 0.0f;
    Entity* unit = actor.get();
    const int32_t most = unit->getAttributes()->derived.value(Derived::MaxHitPoints);
    // With no maximum there is nothing to heal: never the preferred item.
    if (most <= 0)
        return 0.0f;
    const int32_t current = unit->getStatus()->hitPoints;
    const int32_t missing = most - current;
    const int32_t average = (minimum_ + maximum_) / 2;
    const float max = static_cast<float>(most);
    if (missing >= average)
        return static_cast<float>(current + average) / max;
    // A dose larger than needed loses at most 0.1. With 95 of 100 points an average of 25 is 20
    // too many, a share of 0.2, which is capped and gives 0.9.
    return 1.0f - std::min(static_cast<float>(average - missing) / max, 0.1f);
}

float Consumable::cureValue(const char* attribute, int32_t value) const
{
    // The test for a positive value also keeps the divisions below from dividing by zero.
    if (effectedAttribute_ != WideString(attribute) || value <= 0)
        return 0.0f;
    const int32_t average = (minimum_ + maximum_) / 2;
    const float v = static_cast<float>(value);
    if (value >= average)
        return static_cast<float>(value - average) / v;
    // As in getHealValue, excess costs 0.1 at most: 20 points against an average of 25 give 0.9.
    return 1.0f - std::min(static_cast<float>(average - value) / v, 0.1f);
}

float Consumable::getRadiationCureValue(EntityHandle actor)
{
    return cureValue("radPoints", actor.get()->getStatus()->radPoints);
}

float Consumable::getPoisonCureValue(EntityHandle actor)
{
    return cureValue("poisonPoints", actor.get()->getStatus()->poisonPoints);
}

// Looks only at the first effect, and only if it is temporary; its multiplier isn't considered.
float Consumable::getBoostValue(EntityHandle /*actor*/)
{
    const Attributes& primary = effects_[0].attributes;
    if (primary.temporaryEffect == 0)
        return 0.0f;
    const Stats& s = primary.stats;
    // Summed wide: a record may carry any 32-bit change, and five of them overflow 32 bits.
    const int64_t sum = int64_t{s.value(Stats::Strength)} + s.value(Stats::Perception) + s.value(Stats::Endurance) +
        s.value(Stats::Agility) + s.value(Stats::Luck);
    // The answer is yes or no, not a size. Perception +2 with Luck -2 sums to 0 and counts as no
    // boost.
    return sum > 0 ? 1.0f : 0.0f;
}

} // namespace kyv
