/*
 * Generates a short test clip whose picture and sound are computed rather than loaded.
 * generateMovies fixes the format and hands writeMovie two callbacks: drawFrame paints a frame
 * from its index alone, and tone gives a sample from its index alone. Neither keeps state between
 * calls, so the result does not depend on the order in which frames and samples are requested.
 */
#include "content/MovieContent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "content/ContentFiles.h"

namespace kyvcontent {
namespace {

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 240;
constexpr int32_t kFrames = 30;
constexpr int32_t kFramesPerSecond = 15;
constexpr int32_t kSampleRate = 22050;

// The frame counter: cells 10 pixels wide from x = 10, rows 208 to 231.
constexpr int32_t kCellLeft = 10;
constexpr int32_t kCellWidth = 10;
constexpr int32_t kBarTop = 208;
constexpr int32_t kBarBottom = 232;
constexpr int32_t kPatternBottom = 200;

constexpr uint32_t kBarColours[] = {0xd04030, 0x40b040, 0x3060d0, 0xe0c040};

void drawFrame(std::vector<uint32_t>& pixels, int32_t frame)
{
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            uint32_t colour = 0x000000;
            if (y < kPatternBottom) {
                // Bars 80 pixels wide, moving 8 pixels right each frame.
                const int32_t band = ((x - frame * 8) % kWidth + kWidth) % kWidth / 80;
                // Adding kWidth before the second modulo keeps band within 0 to 3 when x - frame *
                // 8 is negative: x 0 on frame 1 gives -8, then 312, so band 3.
                colour = kBarColours[band];
            } else if (y >= kBarTop && y < kBarBottom && x >= kCellLeft && x < kCellLeft + kFrames * kCellWidth) {
                const int32_t cell = (x - kCellLeft) / kCellWidth;
                const bool gap = (x - kCellLeft) % kCellWidth == kCellWidth - 1;
                colour = gap ? 0x000000 : cell <= frame ? 0xffffff : 0x303030;
            }
            pixels[static_cast<size_t>(y) * kWidth + x] = colour;
        }
    }
}

} // namespace

int generateMovies(const GeneratorContext& context)
{
    platform::MovieWriterSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.framesPerSecond = kFramesPerSecond;
    settings.codec = platform::MovieVideoCodec::vp8;
    settings.sampleRate = kSampleRate;
    // 22050 / 15 divides exactly into 1470 samples a frame, 44100 in all. A rate that did not
    // divide evenly would be truncated here, and the fade-out would end before the last frame
    // does.
    constexpr int32_t totalSamples = kSampleRate / kFramesPerSecond * kFrames;
    // The tone runs on from frame to frame, fading in and out over 20 ms.
    const auto tone = [](int32_t i) {
        const double fade = std::min({1.0, i / 441.0, (totalSamples - i) / 441.0});
        return static_cast<int16_t>(std::lround(12000 * fade * std::sin(2 * std::numbers::pi * 440 * i / kSampleRate)));
    };
    const std::string problem = writeMovie(
        context.output / "core/movies/test.mkv", settings, kFrames,
        [](int32_t frame, std::vector<uint32_t>& pixels) { drawFrame(pixels, frame); }, tone);
    return problem.empty() ? 0 : fail(problem);
}

} // namespace kyvcontent
