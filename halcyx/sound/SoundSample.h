#pragma once
// One voice of the mixer as the sound manager uses it: a flat (2D) or
// positional (3D) sample with the sound it plays, its channel, its last
// volume and position, and the end-of-sample callbacks.
#include <cstdint>
#include <memory>

#include "halcyx/memory/RefCount.h"
#include "halcyx/sound/Sound.h"
#include "platform/audio/AudioMixer.h"

namespace halcyx {

class SoundSample {
    struct Key {
        explicit Key() = default;
    };

public:
    // What status() answers.
    static constexpr int32_t statusNone = 0;    // no voice
    static constexpr int32_t statusDone = 2;    // idle, played to its end, or stopped
    static constexpr int32_t statusPlaying = 4; // being mixed

    // A flat sample of the driver's mixer; null when no voice is left.
    static std::unique_ptr<SoundSample> create2D(int32_t index, platform::AudioMixer& driver);
    // A positional sample of the mixer's open provider; null when no voice is left.
    static std::unique_ptr<SoundSample> create3D(int32_t index, platform::AudioMixer& provider);

    // Used by the create operations: index in its pool, channel -1, volume 0.
    SoundSample(Key, int32_t index, platform::AudioMixer& mixer, platform::VoiceId voice, bool positional);
    SoundSample(const SoundSample&) = delete;
    SoundSample& operator=(const SoundSample&) = delete;
    // Releases the sound and the voice.
    ~SoundSample();

    // Releases the held sound and gives the voice back to the mixer.
    void release();
    // Back to fresh settings with nothing to play (a flat sample before a new sound).
    void init();
    // Holds the sound (one reference), releasing the one held before.
    void hold(Sound* sound);
    // Gives the voice the held sound to play; false when there is none or it does not decode.
    bool link();

    // Plays from the start; the end of play calls sampleEnded / sample3DEnded from the main loop's poll.
    void start();
    // Releases the held sound and stops the voice.
    void stop();
    // Volume 0..100, remembered.
    void setVolume(int32_t volume);
    // Pan 0..128 with 64 the centre (flat samples only).
    void setPan(int32_t pan);
    // World position, remembered (the voice moves only on positional samples).
    void setPosition(float x, float y, float z);
    // Playback rate in frames per second.
    void setRate(int32_t rate);
    // Loops endlessly or plays once.
    void setLoop(bool loop);
    // How many times the sound plays; 0 endlessly.
    void setLoopCount(int32_t count);
    // Full volume up to the minimum distance, silent beyond the maximum (positional samples).
    void setDistances(float maximum, float minimum);
    // statusDone, statusPlaying, or statusNone without a voice.
    int32_t status() const;

    // The end-of-sample callbacks: the sample goes idle (channel -1) and the
    // sound manager's records of it stop playing.
    static void sampleEnded(SoundSample* sample);
    static void sample3DEnded(SoundSample* sample);

    // Position in its pool.
    int32_t index() const { return index_; }
    // Channel of the sound it plays; -1 when idle.
    int32_t channel() const { return channel_; }
    void setChannel(int32_t channel) { channel_ = channel; }
    // Last volume set.
    int32_t volume() const { return volume_; }
    // Last position given.
    const platform::AudioVector& position() const { return position_; }
    // The sound it holds (no reference added), or null.
    Sound* sound() const { return sound_.get(); }
    // True for a positional sample.
    bool isPositional() const { return positional_; }
    // The mixer voice behind it (-1 once released).
    platform::VoiceId voice() const { return voice_; }

private:
    int32_t index_;
    int32_t channel_ = -1;
    int32_t volume_ = 0;
    platform::AudioVector position_{};
    RefPtr<Sound> sound_;
    platform::AudioMixer* mixer_;
    platform::VoiceId voice_;
    bool positional_;
};

} // namespace halcyx
