#pragma once
// Pictures of the display written as PNG files.
#include <string>

namespace halcyx {
class Image;
} // namespace halcyx

namespace kyvtool {

class ViewPicture {
public:
    // Writes the image as an 8-bit RGB PNG; false when the file cannot be written.
    static bool write(halcyx::Image& image, const std::string& path);
};

} // namespace kyvtool
