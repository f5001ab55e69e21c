#pragma once
// One mode a display can be set to: the windowed entry ("Windowed", size
// written in when it is used) or a full-screen mode with its size, depth and
// channel masks.
#include <cstdint>

#include "halcyx/string/WideString.h"

namespace halcyx {

struct DisplayMode {
    // Bit of flags marking the windowed entry.
    static constexpr uint8_t kWindowedFlag = 1;

    WideString name;   // "Windowed" or "W x H x B"
    uint8_t flags = 0; // kWindowedFlag for the windowed entry
    int32_t width = 0; // 0 for the windowed entry until a windowed mode is set
    int32_t height = 0;
    int32_t bitsPerPixel = 0; // 0 for the windowed entry
    uint32_t redMask = 0;     // 0 for the windowed entry
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;

    // Whether this is the windowed entry.
    bool isWindowed() const { return (flags & kWindowedFlag) != 0; }

    // The windowed entry: "Windowed", flag set, all numbers 0.
    static DisplayMode windowed();
    // A full-screen mode named "W x H x B".
    static DisplayMode fullscreen(int32_t width, int32_t height, int32_t bitsPerPixel, uint32_t redMask,
                                  uint32_t greenMask, uint32_t blueMask);
};

} // namespace halcyx
