// Decodes a PNG file completely and checks its width and height.
//   png_size_check <file.png> <width> <height>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: png_size_check <file.png> <width> <height>\n");
        return 2;
    }
    // The simplified libpng API needs a zeroed structure with its version set before the first
    // call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, argv[1])) {
        std::fprintf(stderr, "%s: %s\n", argv[1], image.message);
        return 1;
    }
    // Must be set before PNG_IMAGE_SIZE, which works out the buffer from it: 3 bytes per pixel
    // here, whatever the file itself stores.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], image.message);
        return 1;
    }
    // Text that is no number gives 0, which no valid PNG has as a size, so it ends as a mismatch.
    const unsigned long width = std::strtoul(argv[2], nullptr, 10);
    const unsigned long height = std::strtoul(argv[3], nullptr, 10);
    if (image.width != width || image.height != height) {
        std::fprintf(stderr, "%s: %u x %u, not %lu x %lu\n", argv[1], image.width, image.height, width, height);
        return 1;
    }
    return 0;
}
