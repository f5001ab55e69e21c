// Feeds arbitrary bytes to the movie decoder: a movie it opens has a size
// of its own; its first frames decode in turn, each copied, cut to the
// surface, into a small surface of every pixel format with its top left off
// the surface's corner, and the parts a frame changed lie inside the frame.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/MediaSource.h"
#include "platform/movie/MovieDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto movie = platform::MovieDecoder::open(std::make_unique<platform::MemoryMediaSource>(data, size), nullptr);
    if (!movie)
        return 0;
    const int32_t width = movie->width();
    const int32_t height = movie->height();
    if (width <= 0 || height <= 0)
        __builtin_trap();
    constexpr int32_t side = 24;
    std::vector<uint8_t> surface(static_cast<size_t>(side) * side * 4);
    for (int32_t frame = 0; frame < 8 && movie->decodeFrame(); ++frame) {
        (void)movie->copyToBuffer(surface.data(), side * 4, side, side, -3, 5, platform::MoviePixelFormat::xrgb8888);
        (void)movie->copyToBuffer(surface.data(), side * 2, side, side, 7, -2, platform::MoviePixelFormat::rgb565);
        (void)movie->copyToBuffer(surface.data(), side * 2, side, side, 0, 0, platform::MoviePixelFormat::rgb555);
        for (const platform::MovieRect& part : movie->changedRects())
            if (part.left < 0 || part.top < 0 || part.width < 0 || part.height < 0 || part.left + part.width > width ||
                part.top + part.height > height)
                __builtin_trap();
        movie->nextFrame();
    }
    return 0;
}
