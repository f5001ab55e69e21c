#pragma once
// The display modes the layer offers. The screen itself is never switched:
// a full-screen mode is the frame scaled to the whole screen, so every
// offered mode works on any desktop (also where the system reports only one).
#include <cstdint>
#include <vector>

#include "platform/PixelLayout.h"

namespace platform {

struct VideoMode {
    int32_t width = 0;
    int32_t height = 0;
    PixelLayout layout; // bitsPerPixel is the mode's depth

    friend bool operator==(const VideoMode&, const VideoMode&) = default;
};

// 800x600 and 1024x768, each at 16 bits (5-6-5) and at 32 bits, in that order.
std::vector<VideoMode> offeredVideoModes();
// The first offered mode of this size and depth, or null.
const VideoMode* findVideoMode(int32_t width, int32_t height, int bitsPerPixel);
// The pixel layout of a window's picture when the desktop's depth is taken (32-bit 8-8-8).
PixelLayout desktopLayout();

} // namespace platform
