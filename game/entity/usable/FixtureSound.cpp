#include "game/entity/usable/FixtureSound.h"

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
        const bool plain =
            (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
        if (!plain)
            return false;
    }
    return true;
}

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
    halcyx::soundManager.playSound3D(owner, file, at.x, at.y, at.z, 0.0f, 0.0f, 0.0f, 7.0f, 50.0f, false,
                                     EffectsChannel);
}

} // namespace kyv
