/*
 * Turns each switch-on into at most one delayed effect: setActive sets the flag and the think
 * time, then think clears the flag, plays the sprite on a new Unusable attached to this marker and
 * hangs the light on that. Without a usable sprite there is no light either.
 */
#include "game/entity/unusable/EffectSpawn.h"

#include "game/entity/EntityRecords.h"
#include "game/entity/RecordExchange.h"
#include "game/entity/stream/EntityStream.h"
#include "game/entity/unusable/Unusable.h"
#include "game/entity/usable/Usable.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/map/MapObjectCore.h"
#include "halcyx/map/MapSearch.h"
#include "halcyx/math/Matrix34.h"
#include "halcyx/math/Random.h"
#include "halcyx/sound/SoundManager.h"

namespace kyv {

using halcyx::WideString;

namespace {

constexpr int32_t effectSpawnBothSheets = EntityStream::FlagWorldEditor | EntityStream::FlagEntityEditor;
// Effect sounds play on the plain channel.
constexpr int32_t effectSpawnSoundChannel = 0;

// A file a mission names: used only when it stays inside the content folders.
bool isEffectContentFile(const WideString& path)
{
    // The normalised form is checked, so that the spelling of a path does not decide the answer.
    // An empty name leaves that part of the effect out.
    return !path.isEmpty() && halcyx::isContentPath(halcyx::normalisePath(path));
}

} // namespace

const EffectSpawn::ClassType EffectSpawn::ClassTypeEffectSpawn;

Entity* EffectSpawn::ClassType::create(bool inWorld) const
{
    return createEntity<EffectSpawn>(inWorld);
}

WideString EffectSpawn::ClassType::name() const
{
    return WideString("EffectSpawn");
}

int32_t EffectSpawn::ClassType::kind() const
{
    return 1;
}

EffectSpawn::EffectSpawn()
{
    className_ = WideString("EffectSpawn");
}

void EffectSpawn::init()
{
    Entity::init();
    spriteToUse = WideString();
    sequenceToShow = WideString("default");
    lightToAttach = WideString();
    wavToPlay = WideString();
    randomDelay = 0;
    effectOn = false;
    flags |= halcyx::MapSearch::FlagEthereal;
    flags |= halcyx::MapObjectCore::FlagInvisible;
}

void EffectSpawn::playSound(int32_t /*event*/)
{
    if (!isEffectContentFile(wavToPlay))
        return;
    halcyx::soundManager.playSound(handle().index(), wavToPlay, false, effectSpawnSoundChannel);
}

UseResult EffectSpawn::use(EntityHandle /*user*/, EntityHandle /*second*/)
{
    // A use during the delay switches the marker off and so cancels the effect.
    setActive(!effectOn);
    return Reason(Reason::DoesNothing);
}

void EffectSpawn::setActive(bool on)
{
    // Switching on again draws a new time: with a delay of 5 the effect is due 0 to 5 seconds from
    // now. Switching off needs no time, since think does nothing while the flag is clear.
    effectOn = on;
    if (on)
        nextEngineThink_ =
            currentWorldTime() + Usable::worldRandom().range(0.0f, static_cast<float>(randomDelay));
}

void EffectSpawn::think()
{
    if (!effectOn)
        return;
    // Cleared before anything can fail, so a refused sprite uses up the switch-on instead of being
    // tried at every think.
    effectOn = false;
    if (!isEffectContentFile(spriteToUse))
        return;
    Entity* effect = Unusable::ClassTypeUnusable.create(true);
    if (effect == nullptr)
        return;
    effect->setAttached(handle());
    halcyx::Matrix34 frame(position);
    frame.rotation = orientation;
    effect->playEffect(frame, spriteToUse, sequenceToShow, 1);
    if (!isEffectContentFile(lightToAttach))
        return;
    // The light is attached after playEffect because Light::setAttached notes the sequence its
    // target shows at that moment, and a later change of sequence ends the light.
    EntityHandle light = loadEntityFile(lightToAttach, -1);
    if (light.isValid() && effect->handle().isValid())
        light.get()->setAttached(effect->handle());
}

void EffectSpawn::describeProperties(EntityStream& s)
{
    s.group("EffectSpawn");
    s.spriteProperty("Sprite to use", spriteToUse, "", effectSpawnBothSheets);
    s.textProperty("Sequence to show", sequenceToShow, "default", effectSpawnBothSheets);
    s.textProperty("Light to attach", lightToAttach, "", effectSpawnBothSheets);
    s.wavProperty("Wav to play", wavToPlay, "", effectSpawnBothSheets);
    s.intProperty("Random delay", randomDelay, 0, 3, effectSpawnBothSheets);
    s.boolProperty("On", effectOn, false, 1, 0);
    Entity::describeProperties(s);
    // Set last, in case Entity's properties rewrote the flag word.
    flags |= halcyx::MapSearch::FlagEthereal;
}

void EffectSpawn::stream(StreamContext& context)
{
    RecordExchange io(context);
    if (!io.version(RecordVersion))
        return;
    Entity::stream(context);
    // Reading and writing share this order, which is the record's layout.
    io.field(spriteToUse);
    io.field(sequenceToShow);
    io.field(lightToAttach);
    io.field(wavToPlay);
    io.field(randomDelay);
    io.field(effectOn);
    flags |= halcyx::MapSearch::FlagEthereal;
}

const Entity::ClassType& EffectSpawn::getClassType()
{
    return ClassTypeEffectSpawn;
}

} // namespace kyv
