#pragma once
// One open movie: frames decoded in order, each shown when its time comes,
// copied into a display surface of the caller's pixel format, and the
// movie's sound played through the sound mixer.
//
// Frames are numbered from 1 to frameCount(). The usual round, once per
// frame of the game: shouldWait(now), and when it says no, decodeFrame(),
// copyToBuffer(...), changedRects(), then nextFrame() unless the frame
// number has reached the frame count.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/MediaSource.h"

namespace platform {

// The pixel layouts a movie frame is copied into.
enum class MoviePixelFormat {
    rgb565,   // 16 bits: red 0xF800, green 0x07E0, blue 0x001F
    rgb555,   // 16 bits: red 0x7C00, green 0x03E0, blue 0x001F
    xrgb8888, // 32 bits: red 0xFF0000, green 0xFF00, blue 0xFF
};

// A changed part of the frame: left, top, width, height in movie pixels.
struct MovieRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
};

class MovieDecoder {
    struct Key {
        explicit Key() = default;
    };

public:
    // Opens a movie the decoder takes over, its sound going to `sound` (null:
    // no sound; else it must outlive the movie); null when the container or its video codec is refused.
    static std::unique_ptr<MovieDecoder> open(std::unique_ptr<MediaSource> source, AudioMixer* sound);

    // Used by open.
    explicit MovieDecoder(Key);
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;
    // Closes the movie and its sound stream.
    ~MovieDecoder();

    // Frame size in pixels.
    int32_t width() const;
    int32_t height() const;
    // Number of frames (lowered to the real count should the decoder run out early).
    int32_t frameCount() const;
    // Number of the current frame, from 1.
    int32_t frameNumber() const;
    // When the current frame is due, in ms from the start of the movie; -1 when there is none.
    int64_t frameTimeMs();
    // True while it is not yet time to show the current frame; the first call starts the movie's clock and sound.
    bool shouldWait(uint64_t nowMs);
    // Decodes the current frame for copying; false when the movie has no frame left.
    bool decodeFrame();
    // Copies the decoded frame with its top left at (x, y) into a surface of
    // the given size, row length and format, cut to the surface; false without a frame or for a bad surface.
    bool copyToBuffer(uint8_t* pixels, int32_t pitch, int32_t surfaceWidth, int32_t surfaceHeight, int32_t x, int32_t y,
                      MoviePixelFormat format);
    // The parts of the frame the last decodeFrame changed.
    std::vector<MovieRect> changedRects() const;
    // Moves on to the next frame.
    void nextFrame();
    // Holds or lets go on the movie's clock and its sound.
    void pause(bool paused, uint64_t nowMs);
    // True when the movie's sound plays through the mixer.
    bool hasSound() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace platform
