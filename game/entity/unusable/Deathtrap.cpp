/*
 * Hurts what touches the trap's box while a switch is on, by sending each victim a one-hit combat
 * message. setActive starts it and sets when the next round is due; think compares the game clock
 * with that time and hurts again or, for an animated trap at rest, starts "Activated", whose
 * attack calls do the hurting. Two clocks are in play: thinks are scheduled in world time, in
 * seconds, rounds in game clock milliseconds.
 */
#include "game/entity/unusable/Deathtrap.h"

#include <algorithm>
#include <vector>

#include "game/core/CombatMessage.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/FixtureSound.h"
#include "game/entity/MapObjectEntity.h"
#include "game/entity/RecordExchange.h"
#include "game/entity/stream/EntityStream.h"
#include "game/entity/unusable/Breakable.h"
#include "halcyx/map/ListCollision.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapSearch.h"

namespace kyv {

using halcyx::WideString;

namespace {

constexpr int32_t trapBothSheets = EntityStream::FlagWorldEditor | EntityStream::FlagEntityEditor;
constexpr int32_t trapEntityEditorOnly = EntityStream::FlagEntityEditor;
// A trap that is not animated looks for due rounds five times a second.
constexpr float trapCheckPeriod = 0.2f;
// The activation sound: a positional effect.
constexpr int32_t trapActivationChannel = 4;
// Bit of the flag word: drawn only while the world editor shows hidden objects.
constexpr uint16_t trapFlagHidden = halcyx::MapObjectCore::FlagHidden;
constexpr int32_t trapDamageChoiceHeight = 10;
constexpr int32_t trapSoundChoiceHeight = 20;

const char* const trapDamageTypeNames[] = {"normal", "energy", "fire", "gas", "explode", "electrical"};

int64_t trapGameClock()
{
    EntityWorld* world = EntityWorld::current();
    return world != nullptr ? world->gameClockMs() : 0;
}

} // namespace

const Deathtrap::ClassType Deathtrap::ClassTypeDeathtrap;

Entity* Deathtrap::ClassType::create(bool inWorld) const
{
    return createEntity<Deathtrap>(inWorld);
}

WideString Deathtrap::ClassType::name() const
{
    return WideString("Deathtrap");
}

int32_t Deathtrap::ClassType::kind() const
{
    return 1;
}

Deathtrap::Deathtrap()
{
    className_ = WideString("Deathtrap");
}

void Deathtrap::init()
{
    Entity::init();
    repeatDamage = true;
    repeatInterval = 3.0f;
    damageType = WideString("normal");
    damage = 10;
    animated = false;
    scriptState = false;
    nextActivateTime = 0.0f;
}

void Deathtrap::postLoad()
{
    Entity::postLoad();
    if (animated)
        drawingFlags |= DrawingSeen;
    else
        flags |= trapFlagHidden;
}

// Checks neither scriptState nor the time of the next round: the callers decide when a round is
// due.
void Deathtrap::hurtTouching()
{
    EntityWorld* world = EntityWorld::current();
    if (world == nullptr)
        return;
    // The box's corners may come in either order on an axis: x from 12 to 8 is searched as 8 to
    // 12.
    const halcyx::Integer3 low(std::min(box.minimum.x, box.maximum.x), std::min(box.minimum.y, box.maximum.y),
                               std::min(box.minimum.z, box.maximum.z));
    const halcyx::Integer3 high(std::max(box.minimum.x, box.maximum.x), std::max(box.minimum.y, box.maximum.y),
                                std::max(box.minimum.z, box.maximum.z));
    halcyx::ListCollision search(low, high, this);
    search.skipTiles = 1;
    world->entityMap().runSearch(search);
    // Handles first: a victim's death may remove entities met later.
    std::vector<EntityHandle> found;
    for (halcyx::MapObjectCore* object : search.results)
        found.push_back(entityOfMapObject(*object).handle());
    for (EntityHandle victim : found) {
        if (!victim.isValid())
            continue;
        CombatMessage message;
        message.target = victim;
        message.weapon = handle();
        message.origin = position;
        message.impact = victim.get()->position;
        message.damage = damage;
        message.hits = 1;
        victim.get()->takeDamage(message);
    }
}

void Deathtrap::scheduleNextActivation()
{
    // With an interval of 3 s and the clock at 5000 the next round is due after 8000. Counting
    // from now means that a late round delays the later ones instead of causing a burst.
    nextActivateTime = repeatInterval * 1000.0f + static_cast<float>(trapGameClock());
}

void Deathtrap::playActivationSound()
{
    // This fixed sound goes before the sound type. find gives a position, so a match at 0 counts
    // too.
    if (spriteName().find(WideString("BrainExtractor")) >= 0) {
        FixtureSound::playTyped(WideString("BrainExtractActivated"), position, tableIndex(), trapActivationChannel,
                                false);
        return;
    }
    if (itemType_ != WideString("none") && FixtureSound::isPlainName(itemType_))
        FixtureSound::playTyped(itemType_, position, tableIndex(), trapActivationChannel, false);
}

void Deathtrap::setActive(bool on)
{
    // Switching on a trap that is already on neither hurts again at once nor postpones the next
    // round.
    if (on == scriptState)
        return;
    scriptState = on;
    if (!on)
        return;
    if (animated) {
        // Nothing is hurt yet: the damage waits for the attack calls of this sequence.
        setSequence(WideString("Activated"));
    } else {
        hurtTouching();
        // Scheduled on the world clock the table's update compares it with.
        nextEngineThink_ = currentWorldTime() + trapCheckPeriod;
    }
    playActivationSound();
    if (repeatDamage)
        scheduleNextActivation();
}

void Deathtrap::think()
{
    if (animated) {
        // Runs while the trap is off too, so that a started "Activated" can play to its end.
        advanceSequence();
    } else {
        // Leaving without a new think time stops the polling; setActive starts it again.
        if (!repeatDamage || !scriptState)
            return;
        nextEngineThink_ = currentWorldTime() + trapCheckPeriod;
    }
    if (!scriptState || !repeatDamage || static_cast<float>(trapGameClock()) <= nextActivateTime)
        return;
    // From rest the animation brings the damage; in another sequence the round hurts directly and
    // leaves the sequence alone.
    if (animated && sequenceName() == WideString("default"))
        setSequence(WideString("Activated"));
    else
        hurtTouching();
    scheduleNextActivation();
}

void Deathtrap::attack(const halcyx::Integer3& /*offset*/)
{
    hurtTouching();
}

void Deathtrap::onSequenceEnd()
{
    if (!animated)
        return;
    // This repetition does not wait for nextActivateTime: while the trap is on, one pass follows
    // the other, each with its own attack frames.
    if (repeatDamage && scriptState) {
        setSequence(WideString("Activated"));
        if (itemType_ != WideString("none") && FixtureSound::isPlainName(itemType_))
            FixtureSound::playTyped(itemType_, position, tableIndex(), trapActivationChannel, false);
        return;
    }
    // setActive(false) leaves the sequence alone, so a trap switched off in the middle of
    // "Activated" comes to rest here.
    setSequence(WideString("default"));
}

void Deathtrap::showState()
{
    flags |= halcyx::MapSearch::FlagEthereal;
    // A record read back already shows its sequence where it stood: it goes on from there.
    const WideString sequence(animated && scriptState ? "Activated" : "default");
    if (sequenceName() != sequence)
        setSequence(sequence);
}

void Deathtrap::describeProperties(EntityStream& s)
{
    // The choice lists are filled only for these two passes; the others hand over empty lists and
    // a height of 0.
    const bool sheet = s.mode() == EntityStream::Apply || s.mode() == EntityStream::Collect;
    Entity::describeProperties(s);
    s.group("Trap");
    s.boolProperty("Animated", animated, false, 1, trapEntityEditorOnly);
    std::vector<WideString> damageTypes;
    if (sheet)
        damageTypes.assign(std::begin(trapDamageTypeNames), std::end(trapDamageTypeNames));
    s.choiceProperty("Damage Type", damageType, "normal", damageTypes,
                     trapDamageChoiceHeight * static_cast<int32_t>(damageTypes.size()), trapBothSheets);
    s.intProperty("Damage", damage, 10, 3, trapBothSheets);
    s.boolProperty("Repeat Damage", repeatDamage, true, 1, trapBothSheets);
    s.floatProperty("Repeat Interval", repeatInterval, 3.0f, 2, trapBothSheets);
    s.floatProperty("nextActivateTime", nextActivateTime, 0.0f, 2, 0);
    s.boolProperty("scriptState", scriptState, false, 1, 0);
    const std::vector<WideString> sounds = sheet ? Breakable::soundTypes() : std::vector<WideString>();
    s.choiceProperty("Sound Type", itemType_, "none", sounds,
                     trapSoundChoiceHeight * static_cast<int32_t>(sounds.size()), trapEntityEditorOnly);
    // These passes may have changed animated or scriptState, so the sequence shown is brought in
    // line with them.
    if (s.mode() == EntityStream::Apply || s.mode() == EntityStream::Read)
        showState();
}

void Deathtrap::stream(StreamContext& context)
{
    RecordExchange io(context);
    if (!io.version(RecordVersion))
        return;
    Entity::stream(context);
    // The order of the fields is the record's layout, for reading and writing alike; moving or
    // adding one calls for a new RecordVersion.
    io.field(animated);
    io.field(damageType);
    io.field(damage);
    io.field(repeatDamage);
    io.field(repeatInterval);
    io.field(nextActivateTime);
    io.field(scriptState);
    // After a failed read the fields may be incomplete, so no sequence is derived from them.
    if (io.reading() && io.good())
        showState();
}

const Entity::ClassType& Deathtrap::getClassType()
{
    return ClassTypeDeathtrap;
}

} // namespace kyv
