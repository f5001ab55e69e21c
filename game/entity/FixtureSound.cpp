/*
 * Plays named sound files at a position, through the sound manager or through a sink that replaces
 * it. Both play methods refuse a name that is not a plain stem before building its path. The sink
 * pointer is shared by all calls and not owned, so a sink must stay alive until setSink replaces
 * it.
 */
#include "game/entity/FixtureSound.h"

#include "halcyx/sound/SoundManager.h"

namespace kyv {

FixtureSound::Sink* FixtureSound::sink_ = nullptr;

void FixtureSound::setSink(Sink* sink)
{
    sink_ = sink;
}

bool FixtureSound::isPlainName(const halcyx::WideString& name)
{
    if (name.isEmpty())
        return false;
    for (uint32_t i = 0; i < name.length(); ++i) {
        const char16_t c = name[i];
        // Dots and slashes are not in the set, so "../x" fails at its first character; letters
        // outside ASCII fail too.
        const bool plain =
            (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
        if (!plain)
            return false;
    }
    return true;
}

// Does not check the name itself; the play methods call isPlainName first.
halcyx::WideString FixtureSound::filePath(const halcyx::WideString& name)
{
    return halcyx::WideString("sound/game/") + name + halcyx::WideString(".wav");
}

void FixtureSound::play(const halcyx::WideString& name, const halcyx::Vector3& at, int32_t owner)
{
    // A name that could leave the sound folder is a file that is not there.
    if (!isPlainName(name))
        return;
    const halcyx::WideString file = filePath(name);
    if (sink_ != nullptr) {
        sink_->play(owner, file, at);
        return;
    }
    // Full volume within 7, audible within 50. playTyped with type 6 uses the same channel but is
    // audible only within 20.
    halcyx::soundManager.playSound3D(owner, file, at.x, at.y, at.z, 0.0f, 0.0f, 0.0f, 7.0f, 50.0f, false,
                                     EffectsChannel);
}

namespace {

// Full volume within, audible within: the distances of a sound type.
struct TypeDistances {
    float full;
    float audible;
};

TypeDistances distancesOf(int32_t type)
{
    switch (type) {
    case 2:
        return {15.0f, 70.0f};
    case 3:
        return {15.0f, 50.0f};
    case 4:
        return {7.0f, 50.0f};
    case 8:
        return {5.0f, 20.0f};
    default: // 1 voices, 6 the other effects
        return {7.0f, 20.0f};
    }
}

} // namespace

void FixtureSound::playTyped(const halcyx::WideString& name, const halcyx::Vector3& at, int32_t owner, int32_t type,
                             bool loop)
{
    if (!isPlainName(name))
        return;
    const halcyx::WideString file = filePath(name);
    if (sink_ != nullptr) {
        sink_->playTyped(owner, file, at, type, loop);
        return;
    }
    // The type is used twice: it picks the distances and is passed on as the channel. An unlisted
    // type gets the default distances but keeps its own number as channel.
    const TypeDistances distances = distancesOf(type);
    halcyx::soundManager.playSound3D(owner, file, at.x, at.y, at.z, 0.0f, 0.0f, 0.0f, distances.full,
                                     distances.audible, loop, type);
}

void FixtureSound::setVolume(int32_t owner, int32_t percent)
{
    if (sink_ != nullptr)
        sink_->setVolume(owner, percent);
    else
        halcyx::soundManager.setSoundVolume(owner, percent);
}

// Goes to whichever target is set now, so a sound started before setSink changed the target is not
// reached.
void FixtureSound::release(int32_t owner)
{
    if (sink_ != nullptr)
        sink_->release(owner);
    else
        halcyx::soundManager.releaseSound(owner);
}

} // namespace kyv
