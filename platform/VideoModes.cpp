/*
 * Serves a fixed table of four display modes, handing out either a copy of the whole list or a
 * pointer to the entry that matches exactly.
 */
#include "platform/VideoModes.h"

namespace platform {

namespace {

const std::vector<VideoMode>& modeTable()
{
    // Built on first use and kept until exit, so the pointers findVideoMode returns stay valid.
    static const std::vector<VideoMode> modes = {
        {800, 600, kLayout565},
        {800, 600, kLayout8888},
        {1024, 768, kLayout565},
        {1024, 768, kLayout8888},
    };
    return modes;
}

} // namespace

std::vector<VideoMode> offeredVideoModes()
{
    return modeTable();
}

const VideoMode* findVideoMode(int32_t width, int32_t height, int bitsPerPixel)
{
    for (const VideoMode& m : modeTable()) {
        if (m.width == width && m.height == height && m.layout.bitsPerPixel == bitsPerPixel)
            return &m;
    }
    return nullptr;
}

PixelLayout desktopLayout()
{
    // The renderer composes in 8-8-8 whatever the screen's own depth is.
    return kLayout8888;
}

} // namespace platform
