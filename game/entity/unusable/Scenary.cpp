/*
 * Animates entities that are there to be looked at, each stepping its sprite sequence in think.
 * For scenery with a state, the flag stateOn is the source and the sequence follows it: switches,
 * scripts, property sheets and records change the flag first and then call showState. An overlay
 * is started by playOverlay and ends in onSequenceEnd, which destroys it, so nothing may use it
 * after that call.
 */
#include "game/entity/unusable/Scenary.h"

#include "game/entity/RecordExchange.h"
#include "game/entity/stream/EntityStream.h"
#include "game/entity/usable/UseRelay.h"
#include "halcyx/map/MapObjectCore.h"
#include "halcyx/map/MapSearch.h"
#include "halcyx/sound/SoundManager.h"
#include "halcyx/sprite/Sprite.h"

namespace kyv {

using halcyx::WideString;

namespace {

constexpr int32_t sceneryBothSheets = EntityStream::FlagWorldEditor | EntityStream::FlagEntityEditor;
// The hum of a brain extractor: a positional effect.
constexpr int32_t sceneryHumChannel = 4;

// True in the modes after which the shown sequence has to be matched to the state; in other modes
// the animation is left alone.
bool sceneryReadsValues(const EntityStream& s)
{
    return s.mode() == EntityStream::Apply || s.mode() == EntityStream::Read;
}

} // namespace

// ---- Scenary

const Scenary::ClassType Scenary::ClassTypeScenary;

Entity* Scenary::ClassType::create(bool inWorld) const
{
    return createEntity<Scenary>(inWorld);
}

WideString Scenary::ClassType::name() const
{
    return WideString("Scenary");
}

int32_t Scenary::ClassType::kind() const
{
    return 1;
}

Scenary::Scenary()
{
    className_ = WideString("Scenary");
}

void Scenary::init()
{
    Entity::init();
    drawingFlags |= DrawingSeen;
}

void Scenary::think()
{
    advanceSequence();
}

void Scenary::stream(StreamContext& context)
{
    RecordExchange io(context);
    if (io.version(RecordVersion))
        Entity::stream(context);
}

const Entity::ClassType& Scenary::getClassType()
{
    return ClassTypeScenary;
}

// ---- StateScenary

const StateScenary::ClassType StateScenary::ClassTypeStateScenary;

Entity* StateScenary::ClassType::create(bool inWorld) const
{
    return createEntity<StateScenary>(inWorld);
}

WideString StateScenary::ClassType::name() const
{
    return WideString("StateScenary");
}

int32_t StateScenary::ClassType::kind() const
{
    return 1;
}

StateScenary::StateScenary()
{
    className_ = WideString("StateScenary");
}

void StateScenary::init()
{
    Entity::init();
    drawingFlags |= DrawingSeen;
    stateOn = true;
}

void StateScenary::think()
{
    advanceSequence();
    // Matches the text anywhere in the sprite's name. The state is not tested, so the hum plays
    // whether the scenery is on or off.
    if (spriteName().find(WideString("BrainExtractor")) < 0)
        return;
    // The entity's own index is the sound key, so each extractor has its own hum, and the test
    // below keeps think from starting it anew at every step.
    const int32_t key = handle().index();
    if (halcyx::soundManager.isSoundPlaying(key))
        return;
    halcyx::soundManager.playSound3D(key, WideString("sound/game/BrainExtractDefault.wav"), position.x, position.y,
                                     position.z, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, true, sceneryHumChannel);
}

UseResult StateScenary::use(EntityHandle /*user*/, EntityHandle second)
{
    // A switch relays its use with itself as the second handle; the user it names is the character.
    if (!UseRelay::isRelayFrom(second))
        return Reason(Reason::DoesNothing);
    // The flag flips before showState reads it: a relayed use while on leaves it false and starts
    // "off" from its beginning.
    stateOn = !stateOn;
    showState();
    return Reason();
}

void StateScenary::setActive(bool on)
{
    // Setting the state it already has still starts the sequence again, as showState is called
    // without keepRunning.
    stateOn = on;
    showState();
    if (!on && overlay_.isValid())
        overlay_.get()->destroy();
}

void StateScenary::showState(bool keepRunning)
{
    // A record read back already shows its sequence where it stood: starting it again would make a loaded
    // game differ from the one saved. A switch or a script starts it afresh.
    const WideString sequence(stateOn ? "default" : "off");
    // With keepRunning, only a mismatch starts a sequence: "off" already shown for an off state
    // goes on, while "default" shown for it is replaced.
    if (!keepRunning || sequenceName() != sequence)
        setSequence(sequence);
}

void StateScenary::describeProperties(EntityStream& s)
{
    s.group("StateScenary");
    s.boolProperty("On:", stateOn, true, 1, sceneryBothSheets);
    Entity::describeProperties(s);
    // Comes after Entity's properties, so the state has the last word on the sequence.
    if (sceneryReadsValues(s))
        showState(true);
}

void StateScenary::stream(StreamContext& context)
{
    RecordExchange io(context);
    if (!io.version(RecordVersion))
        return;
    // The state stands before Entity's record here, whereas Overlay puts its flag after; each
    // order is part of its record's layout.
    io.field(stateOn);
    Entity::stream(context);
    // Writing must not disturb the running animation, and a failed read leaves the sequence as it
    // is.
    if (io.reading() && io.good())
        showState(true);
}

const Entity::ClassType& StateScenary::getClassType()
{
    return ClassTypeStateScenary;
}

// ---- Overlay

const Overlay::ClassType Overlay::ClassTypeOverlay;

Entity* Overlay::ClassType::create(bool inWorld) const
{
    return createEntity<Overlay>(inWorld);
}

WideString Overlay::ClassType::name() const
{
    return WideString("Overlay");
}

int32_t Overlay::ClassType::kind() const
{
    return 2;
}

Overlay::Overlay()
{
    className_ = WideString("Overlay");
}

void Overlay::init()
{
    Entity::init();
    flags |= halcyx::MapSearch::FlagEthereal;
    isCurrent = false;
    kind |= halcyx::MapObjectCore::KindDrawLate;
    drawingFlags |= DrawingHasSprite;
}

void Overlay::onSequenceEnd()
{
    // Cleared first, so isOverlayCurrent already answers false while destroy runs.
    isCurrent = false;
    destroy();
}

void Overlay::think()
{
    // Copies the whole set of the owner's drawing flags, replacing the overlay's own. It comes
    // before the step because the step may end the sequence. Without an owner the flags stay as
    // they are.
    if (attached_.isValid())
        drawingFlags = attached_.get()->drawingFlags;
    advanceSequence();
}

void Overlay::playOverlay(const WideString& sprite, const WideString& sequence, const halcyx::Matrix3& frame)
{
    orientation = frame;
    // The owner's place is taken once, at the start, so the owner must be attached before this
    // call; otherwise the overlay plays where it already is.
    if (attached_.isValid())
        position = attached_.get()->position;
    setSprite(sprite);
    // The sequence "Hit" becomes "HitOverlay".
    const WideString overlaySequence = sequence + WideString("Overlay");
    setSequence(overlaySequence);
    // Needs this-> because the parameter of the same name hides the method. It is asked after
    // setSprite so that the test sees the new sprite.
    const halcyx::Sprite* shown = this->sprite();
    if (shown == nullptr || !shown->hasSequence(overlaySequence)) {
        // Ends it the same way as a finished animation; the overlay is destroyed, so return at
        // once.
        onSequenceEnd();
        return;
    }
    flags |= halcyx::MapSearch::FlagEthereal;
    isCurrent = true;
    kind |= halcyx::MapObjectCore::KindDrawLate;
    // Last, once position, sprite and flags are settled, so that the map places the overlay by its
    // new values.
    updateMapPlacement();
}

void Overlay::describeProperties(EntityStream& s)
{
    Entity::describeProperties(s);
    flags |= halcyx::MapSearch::FlagEthereal;
    s.section("Overlay");
    s.boolProperty("isCurrent", isCurrent, false, 1, 0);
}

void Overlay::stream(StreamContext& context)
{
    RecordExchange io(context);
    if (!io.version(RecordVersion))
        return;
    Entity::stream(context);
    io.field(isCurrent);
    // Repeated after reading, since Entity's record may have changed the flags.
    flags |= halcyx::MapSearch::FlagEthereal;
}

const Entity::ClassType& Overlay::getClassType()
{
    return ClassTypeOverlay;
}

} // namespace kyv
