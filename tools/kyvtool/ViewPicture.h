#pragma once
// Pictures of the display written as PNG files.
#include <cstdint>
#include <string>

namespace halcyx {
class Image;
} // namespace halcyx

namespace kyvtool {

class ViewPicture {
public:
    // Writes the image as an 8-bit RGB PNG; false when the file cannot be written.
    static bool write(halcyx::Image& image, const std::string& path);
    // The FNV-1a hash of the image's RGB bytes row by row, as the PNG holds them; 0 when it cannot be read.
    static uint32_t checksum(halcyx::Image& image);
};

} // namespace kyvtool
