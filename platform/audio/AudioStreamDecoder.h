#pragma once
// Decodes a sound file piece by piece into 16-bit PCM at a chosen rate and
// channel count: the music streams, the movie sound and whole-file decoding
// all read through it.
#include <cstdint>
#include <memory>

#include "platform/audio/MediaSource.h"

namespace platform {

class AudioStreamDecoder {
    struct Key {
        explicit Key() = default;
    };

public:
    // Opens a sound file the decoder takes over; null when its container or
    // codec is refused or it has no sound. A rate or channel count of 0 keeps
    // the file's own (more than two channels are mixed down to two).
    static std::unique_ptr<AudioStreamDecoder> open(std::unique_ptr<MediaSource> source, int32_t outputRate,
                                                    int32_t outputChannels);
    // The same over a source the caller keeps alive while the decoder lives.
    static std::unique_ptr<AudioStreamDecoder> open(MediaSource& source, int32_t outputRate, int32_t outputChannels);

    // Used by open.
    explicit AudioStreamDecoder(Key);
    AudioStreamDecoder(const AudioStreamDecoder&) = delete;
    AudioStreamDecoder& operator=(const AudioStreamDecoder&) = delete;
    ~AudioStreamDecoder();

    // Frames per second and channels (1 or 2) of what read delivers.
    int32_t sampleRate() const;
    int32_t channels() const;
    // Decodes up to `frames` frames of interleaved samples into `out`; the
    // count, less than asked only at the end of the file (or on damage there).
    int32_t read(int16_t* out, int32_t frames);
    // Starts again from the beginning of the file; false when it cannot.
    bool rewind();
    // Moves to a time from the start of the file in milliseconds; false when it cannot.
    bool seekMs(int64_t ms);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace platform
