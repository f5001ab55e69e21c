/*
 * Converts an engine image to a PNG in two stages: every pixel is first copied into a packed RGB
 * buffer, then libpng writes that buffer row by row. An image without access or without area is
 * refused before the file is opened.
 */
#include "tools/kyvtool/ViewPicture.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

#include "halcyx/image/Image.h"

namespace kyvtool {

namespace {

struct PictureFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

bool ViewPicture::write(halcyx::Image& image, const std::string& path)
{
    halcyx::Image::Access access(&image);
    const int32_t width = image.width();
    const int32_t height = image.height();
    if (!access.ok() || width < 1 || height < 1)
        return false;
    // Widening before multiplying keeps large pictures from overflowing int32_t.
    std::vector<png_byte> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t value = image.getPixel(halcyx::Point{x, y}).value();
            // Rows have no padding: at width 10, pixel (2, 1) starts at byte (10 + 2) * 3 = 36.
            png_byte* out = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
            // The casts keep the low byte, so 0x123456 becomes 0x12, 0x34, 0x56.
            out[0] = static_cast<png_byte>(value >> 16);
            out[1] = static_cast<png_byte>(value >> 8);
            out[2] = static_cast<png_byte>(value);
        }
    std::unique_ptr<std::FILE, PictureFileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng errors jump back here; png and info are not reassigned afterwards, so both can still
    // be destroyed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < height; ++y)
        png_write_row(png, &pixels[static_cast<size_t>(y) * static_cast<size_t>(width) * 3]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // The closer drops fclose's result, so this flush reports a late write error.
    return std::fflush(file.get()) == 0;
}

} // namespace kyvtool
