#pragma once
// Encodes a movie the movie decoder plays: RGB frames and, if asked, 16-bit
// PCM sound, in a matroska container, into memory. Used by the build-time
// content generator.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// The video codecs a written movie may use.
enum class MovieVideoCodec {
    vp8,
    mpeg4,
};

struct MovieWriterSettings {
    int32_t width = 0;  // even, at most 4096
    int32_t height = 0; // even, at most 4096
    int32_t framesPerSecond = 15;
    MovieVideoCodec codec = MovieVideoCodec::vp8;
    int32_t sampleRate = 0; // 0: no sound
    int32_t channels = 0;   // 1 or 2 when there is sound
};

class MovieWriter {
    struct Key {
        explicit Key() = default;
    };

public:
    // Starts a movie; null when the settings are bad or the encoder is missing.
    static std::unique_ptr<MovieWriter> create(const MovieWriterSettings& settings);

    // Used by create.
    explicit MovieWriter(Key);
    MovieWriter(const MovieWriter&) = delete;
    MovieWriter& operator=(const MovieWriter&) = delete;
    ~MovieWriter();

    // Adds the next frame: width x height pixels 0x00RRGGBB, rows `pitch` pixels apart; false on failure.
    bool addFrame(const uint32_t* pixels, int32_t pitch);
    // Adds interleaved samples (frames x channels) to the sound; false without sound or on failure.
    bool addSound(const int16_t* samples, size_t frames);
    // Ends the movie; its bytes, empty on failure. Nothing may be added afterwards.
    std::vector<uint8_t> finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace platform
