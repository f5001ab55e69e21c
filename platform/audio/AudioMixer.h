#pragma once
// The game's digital sound mixer: flat and positional voices playing decoded
// sounds, streams for music and movie sound, a master volume and the
// positional provider with its listener. Output is 44,100 frames per second,
// two channels, 16 bits.
//
// Every operation except mix() belongs to the main loop. mix() runs on the
// audio thread of the output device (or on the main loop for offline
// rendering); the two meet under one lock. End-of-sound notices raised while
// mixing are held until pollNotifications() hands them to their handlers on
// the main loop.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/AudioFile.h"
#include "platform/audio/MediaSource.h"
#include "platform/audio/SpatialAudio.h"

namespace platform {

class AudioStreamDecoder;

// Handles of voices and streams; -1 means none.
using VoiceId = int32_t;
using StreamId = int32_t;

enum class VoiceKind {
    flat,       // volume and pan as set
    positional, // attenuated and panned from its position and the listener
};

enum class PlayStatus {
    done,    // nothing started, or played to its end, or stopped
    playing, // being mixed
    paused,  // a stream held where it is
};

class AudioMixer {
public:
    static constexpr int32_t kOutputRate = 44100;
    static constexpr int32_t kOutputChannels = 2;
    static constexpr int32_t kMaxVoices = 64;
    static constexpr int32_t kMaxStreams = 8;
    static constexpr int32_t kMaxRate = 1 << 20;
    // The one positional provider built into the mixer.
    static constexpr const char* kPositionalProviderName = "miles fast 2d positional audio";

    AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;
    ~AudioMixer();

    // Master volume 0..100 over everything (initially 100).
    void setMasterVolume(int32_t volume);
    int32_t masterVolume() const;

    // How many positional providers there are (one).
    int32_t providerCount() const;
    // A provider's name; empty for an index out of range.
    std::string providerName(int32_t index) const;
    // Opens a provider, so that positional voices can be had; false for an index out of range.
    bool openProvider(int32_t index);
    // Closes the provider and releases every positional voice.
    void closeProvider();
    // True while a provider is open.
    bool isProviderOpen() const;
    // Places the listener.
    void setListener(const AudioListener& listener);
    AudioListener listener() const;

    // A new voice (volume 100, centred, loop count 1, no sound); -1 when none
    // is left or a positional voice is asked for without an open provider.
    VoiceId allocateVoice(VoiceKind kind);
    // Gives a voice back; its handler is dropped.
    void releaseVoice(VoiceId voice);
    // Stops a voice, drops its sound and sets its volume, pan, loop count and distances back.
    void resetVoice(VoiceId voice);
    // Gives a stopped voice the sound to play, at the sound's own rate; false for no sound or an unknown voice.
    bool setVoiceSound(VoiceId voice, std::shared_ptr<const PcmBuffer> sound);
    // Plays the voice's sound from its beginning.
    void startVoice(VoiceId voice);
    // Stops a voice at once; no end notice follows, and one still held is dropped.
    void stopVoice(VoiceId voice);
    // Volume 0..100.
    void setVoiceVolume(VoiceId voice, int32_t volume);
    // Pan of a flat voice: 0 left, 64 centre, 128 right.
    void setVoicePan(VoiceId voice, int32_t pan);
    // Playback rate in frames per second (1..kMaxRate).
    void setVoiceRate(VoiceId voice, int32_t framesPerSecond);
    // How many times the sound plays (while playing: counting the pass under way); 0 repeats it until stopped.
    void setVoiceLoopCount(VoiceId voice, int32_t count);
    // World position of a positional voice.
    void setVoicePosition(VoiceId voice, const AudioVector& position);
    // Full volume up to minDistance, silent beyond maxDistance (positional voices).
    void setVoiceDistances(VoiceId voice, float minDistance, float maxDistance);
    // done, playing; done for an unknown voice.
    PlayStatus voiceStatus(VoiceId voice) const;
    // Called from pollNotifications when the voice has played to its end.
    void setVoiceEndHandler(VoiceId voice, std::function<void(VoiceId)> handler);

    // A stream that decodes a sound file (taken over) as it plays; -1 when the file is refused or none is left.
    StreamId openStream(std::unique_ptr<MediaSource> source);
    // A stream that plays the 44.1 kHz stereo frames the caller feeds it; -1 when none is left.
    StreamId openFeedStream();
    // Queues frames on a feed stream; how many it took (the rest do not fit yet).
    int32_t feedStream(StreamId stream, const int16_t* frames, int32_t count);
    // Stops and closes a stream; its handler is dropped.
    void closeStream(StreamId stream);
    // Plays a stream from its position (from the beginning once it has ended).
    void startStream(StreamId stream);
    // Holds a playing stream where it is, or lets a held one go on.
    void pauseStream(StreamId stream, bool paused);
    // How many times a file stream plays; 0 repeats it until stopped. Set before starting.
    void setStreamLoopCount(StreamId stream, int32_t count);
    // Volume 0..100.
    void setStreamVolume(StreamId stream, int32_t volume);
    // Moves a file stream to a time from the start of its file.
    void setStreamPositionMs(StreamId stream, int64_t ms);
    // Time from the start of the file of what is heard now; -1 for an unknown stream.
    int64_t streamPositionMs(StreamId stream) const;
    // done, playing or paused; done for an unknown stream.
    PlayStatus streamStatus(StreamId stream) const;
    // Called from pollNotifications when a file stream has played to its end.
    void setStreamEndHandler(StreamId stream, std::function<void(StreamId)> handler);

    // Main loop, every frame: tops up the streams and hands the end notices
    // raised since the last poll to their handlers, in the order they arose.
    void pollNotifications();
    // Main loop: decodes ahead into every playing or paused file stream.
    void fillStreams();
    // Mixes the next frames into `out` (interleaved stereo); the audio thread's one call.
    void mix(int16_t* out, int32_t frames);

private:
    struct Voice;
    struct Stream;

    Voice* voiceAt(VoiceId voice);
    const Voice* voiceAt(VoiceId voice) const;
    Stream* streamAt(StreamId stream);
    const Stream* streamAt(StreamId stream) const;
    void clearVoice(Voice& v);
    Stream* freeStream();
    StreamId claimStream(Stream& s, std::unique_ptr<AudioStreamDecoder> decoder, size_t capacity);
    void rewindStream(Stream& s);
    void emptyStreamAt(Stream& s, int64_t frame, bool finished);
    void fillStream(Stream& s);
    void mixBlock(int16_t* out, int32_t frames);
    void mixVoice(Voice& v, int32_t frames);
    void mixStream(Stream& s, int32_t frames);

    static constexpr int32_t kBlockFrames = 1024;

    mutable std::mutex lock_;
    std::vector<Voice> voices_;
    std::vector<Stream> streams_;
    int32_t masterVolume_ = 100;
    bool providerOpen_ = false;
    AudioListener listener_{};
    uint64_t noticeCounter_ = 0;
    std::vector<float> accumulator_;  // the audio thread's work area (kBlockFrames stereo frames)
    std::vector<int16_t> decodeArea_; // the main loop's work area for stream decoding
};

} // namespace platform
