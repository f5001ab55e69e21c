/*
 * Keeps a switchable machine's animation and sound in step with its on flag and passes its death
 * on to its tag group. Changes of state while intact go through showState, whether they come from
 * a switch, a trigger, an editor or a record. Death runs the other way: killOutright empties the
 * hit points and calls explode, which acts only on a machine no longer alive and then calls
 * killOutright on the others of its tag.
 */
#include "game/entity/unusable/StateBreakable.h"

#include <vector>

#include "game/entity/RecordExchange.h"
#include "game/entity/EntityTable.h"
#include "game/entity/stream/EntityStream.h"
#include "game/entity/usable/UseRelay.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/sound/SoundManager.h"
#include "halcyx/sprite/Sprite.h"

namespace kyv {

using halcyx::WideString;

namespace {

constexpr int32_t stateBreakableBothSheets = EntityStream::FlagWorldEditor | EntityStream::FlagEntityEditor;
constexpr int32_t stateBreakableDeathChannel = 4;

} // namespace

const StateBreakable::ClassType StateBreakable::ClassTypeStateBreakable;
int32_t StateBreakable::lastExplodeSound = 0;
int32_t StateBreakable::lastDeathSound = 0;

Entity* StateBreakable::ClassType::create(bool inWorld) const
{
    return createEntity<StateBreakable>(inWorld);
}

WideString StateBreakable::ClassType::name() const
{
    return WideString("StateBreakable");
}

int32_t StateBreakable::ClassType::kind() const
{
    return 1;
}

StateBreakable::StateBreakable()
{
    className_ = WideString("StateBreakable");
}

void StateBreakable::init()
{
    Breakable::init();
    drawingFlags |= DrawingSeen;
    on = true;
}

// Breakable's reset must come first: setActive returns at once for a machine that is not alive, so
// a broken one would otherwise keep its death sequence.
void StateBreakable::reset()
{
    Breakable::reset();
    setActive(false);
}

void StateBreakable::showState(bool keepRunning)
{
    const WideString sequence(on ? "default" : "off");
    // Without keepRunning the sequence restarts even if it is already shown. The sound is handled
    // in both cases.
    if (!keepRunning || sequenceName() != sequence)
        setSequence(sequence);
    if (on)
        startIdleSound();
    else
        halcyx::soundManager.releaseSound(tableIndex());
}

void StateBreakable::setActive(bool active)
{
    if (!isAlive())
        return;
    on = active;
    showState();
    if (!on && overlay_.isValid())
        overlay_.get()->destroy();
}

UseResult StateBreakable::use(EntityHandle /*user*/, EntityHandle second)
{
    if (!isAlive())
        return Reason();
    // A switch relays its use with itself as the second handle; the user it names is the character.
    if (!UseRelay::isRelayFrom(second))
        return Reason(Reason::DoesNothing);
    on = !on;
    showState();
    return Reason();
}

void StateBreakable::explode()
{
    // Callers must have emptied the hit points first; an intact machine is left alone.
    if (isAlive())
        return;
    halcyx::soundManager.releaseSound(tableIndex());
    // Set directly, because setActive does nothing for a machine that is no longer alive.
    on = false;
    setSequence(WideString("Death"));
    playDeathSound(lastExplodeSound);
    attachFlash();
    std::vector<EntityHandle> tagged;
    if (EntityTable* table = EntityTable::current(); table != nullptr && !tagName_.isEmpty())
        table->findTaggedEntities(tagName_, tagged);
    if (tagged.empty()) {
        halcyx::reportErrorAt(halcyx::warningChannel, "game/entity/unusable/state_breakable", 0,
                              "Found nothing to activate");
        return;
    }
    // With A, B and C in one group, A kills B, and B's own explode finds A dead and kills C. When
    // A's loop reaches C, killOutright returns at once. Calls can nest as deep as the group is
    // large.
    const EntityHandle self = handle();
    for (EntityHandle other : tagged)
        if (other != self && other.isValid())
            other.get()->killOutright(WideString("Explode"));
}

void StateBreakable::killOutright(const WideString& deathType)
{
    if (!isAlive())
        return;
    // Emptied before explode, which needs it in order to run, and which relies on it to stop the
    // chain from coming back to this machine.
    status.hitPoints = 0;
    explode();
    // The death "Explode" looks for "DeathExplode". If the sprite has it, it replaces the "Death"
    // sequence that explode has just set.
    const WideString sequence = WideString("Death") + deathType;
    const halcyx::Sprite* shown = sprite();
    if (shown != nullptr && shown->hasSequence(sequence)) {
        setSequence(sequence);
        playBreakableSound(itemType_ + WideString("Death"), 0.0f, 0.0f, false, stateBreakableDeathChannel);
        // The second sound is a fallback for when nothing is playing for this entity after the
        // first.
        if (!halcyx::soundManager.isSoundPlaying(tableIndex()))
            playBreakableSound(itemType_ + WideString("Death2"), 0.0f, 0.0f, false, stateBreakableDeathChannel);
        playExplosionSound(lastDeathSound);
        attachFlash();
        return;
    }
    halcyx::soundManager.releaseSound(tableIndex());
    setSequence(WideString("off"));
    if (overlay_.isValid())
        overlay_.get()->destroy();
}

void StateBreakable::describeProperties(EntityStream& s)
{
    s.group("StateBreakable");
    s.boolProperty("On:", on, true, 1, stateBreakableBothSheets);
    Breakable::describeProperties(s);
    // Only applying or reading can have changed the flag. A broken machine is left out so that it
    // keeps its death sequence.
    if ((s.mode() == EntityStream::Apply || s.mode() == EntityStream::Read) && isAlive())
        showState(true);
}

void StateBreakable::stream(StreamContext& context)
{
    RecordExchange io(context);
    if (!io.version(RecordVersion))
        return;
    io.field(on);
    Breakable::stream(context);
    // Waits for Breakable's part of the record, so that isAlive judges the state just read. A
    // failed read leaves the display as it was.
    if (io.reading() && io.good() && isAlive())
        showState(true);
}

const Entity::ClassType& StateBreakable::getClassType()
{
    return ClassTypeStateBreakable;
}

} // namespace kyv
