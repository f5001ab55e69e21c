/*
 * Ties one mixer voice to the sound it plays, from allocation to release. A caller holds a sound,
 * links its PCM data to the voice, applies volume, position and loop settings, then starts it.
 * When the voice plays out, its end notice clears the channel and tells the sound manager which
 * index of which pool finished.
 */
#include "halcyx/sound/SoundSample.h"

#include "halcyx/sound/SoundManager.h"

namespace halcyx {

std::unique_ptr<SoundSample> SoundSample::create2D(int32_t index, platform::AudioMixer& driver)
{
    const platform::VoiceId voice = driver.allocateVoice(platform::VoiceKind::flat);
    if (voice < 0)
        return nullptr;
    auto sample = std::make_unique<SoundSample>(Key{}, index, driver, voice, false);
    // link resets only positional voices, so a flat one is reset here.
    sample->init();
    return sample;
}

std::unique_ptr<SoundSample> SoundSample::create3D(int32_t index, platform::AudioMixer& provider)
{
    const platform::VoiceId voice = provider.allocateVoice(platform::VoiceKind::positional);
    if (voice < 0)
        return nullptr;
    return std::make_unique<SoundSample>(Key{}, index, provider, voice, true);
}

SoundSample::SoundSample(Key, int32_t index, platform::AudioMixer& mixer, platform::VoiceId voice, bool positional)
    : index_(index), mixer_(&mixer), voice_(voice), positional_(positional)
{
}

SoundSample::~SoundSample()
{
    release();
}

void SoundSample::release()
{
    sound_.reset();
    if (voice_ >= 0)
        mixer_->releaseVoice(voice_);
    // The -1 keeps the destructor from giving back a voice that an earlier release already
    // returned.
    voice_ = -1;
}

void SoundSample::init()
{
    mixer_->resetVoice(voice_);
}

void SoundSample::hold(Sound* sound)
{
    sound_.reset(sound);
}

bool SoundSample::link()
{
    if (!sound_ || !sound_->hasData())
        return false;
    std::shared_ptr<const platform::PcmBuffer> pcm = sound_->pcm();
    if (!pcm)
        return false;
    // A positional sample starts each new sound from fresh settings; a flat
    // one was set back by init already.
    if (positional_)
        mixer_->resetVoice(voice_);
    // Positional settings made before link are lost to the reset, though volume_ and position_
    // still remember them.
    return mixer_->setVoiceSound(voice_, std::move(pcm));
}

void SoundSample::start()
{
    // The mixer holds the end notice until its poll on the main loop, where
    // the handler runs; nothing here runs on the audio thread.
    if (positional_) {
        mixer_->startVoice(voice_);
        mixer_->setVoiceEndHandler(voice_, [this](platform::VoiceId) { sample3DEnded(this); });
    } else {
        mixer_->setVoiceEndHandler(voice_, [this](platform::VoiceId) { sampleEnded(this); });
        mixer_->startVoice(voice_);
    }
}

void SoundSample::stop()
{
    // With the sound gone, link fails until hold supplies one again.
    sound_.reset();
    mixer_->stopVoice(voice_);
}

void SoundSample::setVolume(int32_t volume)
{
    volume_ = volume;
    mixer_->setVoiceVolume(voice_, volume);
}

void SoundSample::setPan(int32_t pan)
{
    if (!positional_)
        mixer_->setVoicePan(voice_, pan);
}

void SoundSample::setPosition(float x, float y, float z)
{
    position_ = platform::AudioVector{x, y, z};
    if (positional_)
        mixer_->setVoicePosition(voice_, position_);
}

void SoundSample::setRate(int32_t rate)
{
    mixer_->setVoiceRate(voice_, rate);
}

void SoundSample::setLoop(bool loop)
{
    setLoopCount(loop ? 0 : 1);
}

void SoundSample::setLoopCount(int32_t count)
{
    mixer_->setVoiceLoopCount(voice_, count);
}

// The maximum comes first here but the mixer takes the minimum first, so the two swap places in
// the call.
void SoundSample::setDistances(float maximum, float minimum)
{
    if (positional_)
        mixer_->setVoiceDistances(voice_, minimum, maximum);
}

int32_t SoundSample::status() const
{
    if (voice_ < 0)
        return statusNone;
    // Any mixer status other than playing reads as done.
    return mixer_->voiceStatus(voice_) == platform::PlayStatus::playing ? statusPlaying : statusDone;
}

void SoundSample::sampleEnded(SoundSample* sample)
{
    if (!sample)
        return;
    sample->channel_ = -1;
    // Indices are unique only within a pool, so the flag tells flat sample 3 from positional
    // sample 3.
    soundManager.onSampleDone(sample->index_, true);
}

void SoundSample::sample3DEnded(SoundSample* sample)
{
    if (!sample)
        return;
    sample->channel_ = -1;
    soundManager.onSampleDone(sample->index_, false);
}

} // namespace halcyx
