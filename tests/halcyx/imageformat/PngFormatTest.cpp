// PNG: every colour type in single and split mode, bit depths, interlacing,
// and damaged or short files (no image, a warning, the program goes on).
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include "ImageFormatTestSupport.h"
#include "halcyx/image/Palette.h"
#include "halcyx/imageformat/PngFormat.h"

namespace halcyx {
namespace {

using namespace halcyx::test;

// encodePng takes the row pitch from rows.size() / height, so rows must hold exactly height rows
// of equal length and height must not be zero.
struct PngPicture {
    uint32_t width = 0;
    uint32_t height = 0;
    int colourType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    Bytes rows;                     // packed rows as the file stores them
    std::vector<png_color> palette; // palette type only
    Bytes transparency;             // tRNS entries of a palette image
    bool interlaced = false;
};

PngPicture pngPicture(uint32_t width, uint32_t height, int colourType, int bitDepth, Bytes rows)
{
    PngPicture layout;
    layout.width = width;
    layout.height = height;
    layout.colourType = colourType;
    layout.bitDepth = bitDepth;
    layout.rows = std::move(rows);
    return layout;
}

// Write callback for libpng, which may call it many times for one file. Each call adds its piece
// at the end of the Bytes that png_set_write_fn registered as the io pointer.
void appendToBytes(png_structp png, png_bytep data, size_t length)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// libpng needs a flush function of its own here: with a null one it falls back to a default that
// treats the io pointer as a FILE*, and here that pointer is a Bytes.
void flushNothing(png_structp)
{
}

// Encodes the fixture with the PNG library itself.
Bytes encodePng(const PngPicture& layout)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, so the jump target is set before the
    // writing calls start. The test is then marked as failed and the caller gets an empty file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "fixture could not be encoded";
        return {};
    }
    png_set_write_fn(png, &out, appendToBytes, flushNothing);
    png_set_IHDR(png, info, layout.width, layout.height, layout.bitDepth, layout.colourType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The palette and its transparency must be set before png_write_info, which writes the chunks
    // that stand ahead of the image data.
    if (!layout.palette.empty())
        png_set_PLTE(png, info, layout.palette.data(), int(layout.palette.size()));
    if (!layout.transparency.empty())
        png_set_tRNS(png, info, layout.transparency.data(), int(layout.transparency.size()), nullptr);
    png_write_info(png, info);
    // The pitch is in bytes, not pixels: the 9 x 9 RGB picture gives 243 / 9 = 27, and five 2-bit
    // palette pixels give 2.
    const size_t pitch = layout.rows.size() / layout.height;
    std::vector<png_bytep> rows(layout.height);
    for (uint32_t y = 0; y < layout.height; ++y)
        rows[y] = const_cast<png_bytep>(layout.rows.data()) + pitch * y;
    // png_write_image runs the Adam7 passes itself, so an interlaced picture is handed over as
    // whole rows just like a plain one.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Sets the CRC of the chunk whose length field starts at `at`.
void fixCrc(Bytes& bytes, size_t at)
{
    // The length is stored high byte first and counts the chunk data alone. The CRC covers the
    // four type bytes and the data but not the length field, hence the start at + 4 and the size
    // length + 4. For IHDR at 8 the length is 13, so bytes 12 to 28 are summed and the CRC goes to
    // byte 29.
    const uint32_t length = uint32_t(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
    const uint32_t crc = uint32_t(crc32(0, bytes.data() + at + 4, length + 4));
    const size_t end = at + 8 + length;
    for (int i = 0; i < 4; ++i)
        bytes[end + i] = uint8_t(crc >> (24 - 8 * i));
}

RefPtr<Image> readPng(const Bytes& bytes)
{
    MemoryInput input(bytes);
    return PngFormat().read(input.stream());
}

// Split mode: readAll puts colour and alpha into separate images, and the count it returns must
// agree with the images it added.
std::vector<RefPtr<Image>> readAllPng(const Bytes& bytes)
{
    MemoryInput input(bytes);
    std::vector<RefPtr<Image>> images;
    const int32_t count = PngFormat().readAll(input.stream(), images);
    EXPECT_EQ(count, int32_t(images.size()));
    return images;
}

TEST(PngFormat, ColourTypesInSingleMode)
{
    // 2 x 1 images.
    PngPicture grey = pngPicture(2, 1, PNG_COLOR_TYPE_GRAY, 8, {10, 200});
    PngPicture rgb = pngPicture(2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6});
    // A 16-bit sample is stored high byte first, so {1, 99} is 0x0163 and must come out as 1. The
    // picture is expected at 24 bits like its 8-bit twin.
    PngPicture rgb16 = pngPicture(2, 1, PNG_COLOR_TYPE_RGB, 16, {1, 99, 2, 99, 3, 99, 4, 0, 5, 0, 6, 0});
    PngPicture greyAlpha = pngPicture(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {10, 20, 30, 40});
    PngPicture rgba = pngPicture(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {1, 2, 3, 4, 5, 6, 7, 8});
    // The top two bits of 0x40 are 0 and 1. The expected pixels are 0x00 and 0x01, not 0xFF: a
    // 1-bit grey is widened to a byte without being scaled to full range.
    PngPicture bit1 = pngPicture(2, 1, PNG_COLOR_TYPE_GRAY, 1, {0x40});

    struct Case {
        const char* name;
        PngPicture layout;
        int depth;
        // Values are alpha, red, green, blue from the high byte down. Grey 10 with alpha 20 is
        // 0x140A0A0A, and pictures without alpha read as 0xFF.
        std::vector<uint32_t> pixels;
    } cases[] = {
        {"grey", grey, 8, {0xFF0A0A0A, 0xFFC8C8C8}},          {"rgb", rgb, 24, {0xFF010203, 0xFF040506}},
        {"rgb 16 bits", rgb16, 24, {0xFF010203, 0xFF040506}}, {"grey alpha", greyAlpha, 32, {0x140A0A0A, 0x281E1E1E}},
        {"rgba", rgba, 32, {0x04010203, 0x08050607}},         {"grey 1 bit", bit1, 8, {0xFF000000, 0xFF010101}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Image> image = readPng(encodePng(c.layout));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->depth(), c.depth);
        EXPECT_EQ(image->size(), (Size{2, 1}));
        EXPECT_EQ(pixelValues(*image), c.pixels);
    }
}

TEST(PngFormat, PaletteImagesKeepIndicesAndGetOpaque256Colours)
{
    // Two bits per pixel from the high end: 00 01 10 11 in the first byte, then 01 in the second,
    // which gives the indices 0, 1, 2, 3, 1. The remaining six bits are padding.
    PngPicture layout = pngPicture(5, 1, PNG_COLOR_TYPE_PALETTE, 2, {0b00011011, 0b01000000});
    layout.palette = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {100, 110, 120}};
    // Colour 0 is fully transparent and colour 1 half transparent in the file, yet both are
    // expected with alpha 255 below, and the four colours grow to a table of 256.
    layout.transparency = {0, 128};
    RefPtr<Image> image = readPng(encodePng(layout));
    ASSERT_TRUE(image);
    ASSERT_TRUE(image->palette());
    EXPECT_EQ(rowBytes(*image, 0), (Bytes{0, 1, 2, 3, 1}));
    EXPECT_EQ(image->palette()->size(), 256u);
    EXPECT_EQ(image->palette()->color(0), Color32::rgb(10, 20, 30, 255));
    EXPECT_EQ(image->palette()->color(1), Color32::rgb(40, 50, 60, 255));
}

TEST(PngFormat, InterlacedImageReadsWhole)
{
    // Adam7 repeats every 8 pixels, so a side of 9 reaches into a second block. The pixels checked
    // below come from opposite ends of the pass order: (8, 8) belongs to the first pass and (7,
    // 5), on an odd row, to the last.
    PngPicture layout = pngPicture(9, 9, PNG_COLOR_TYPE_RGB, 8, {});
    for (uint32_t y = 0; y < 9; ++y)
        for (uint32_t x = 0; x < 9; ++x)
            append(layout.rows, {uint8_t(x), uint8_t(y), uint8_t(x * y)});
    layout.interlaced = true;
    RefPtr<Image> image = readPng(encodePng(layout));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->readPixel(Point{7, 5}, nullptr), Color32::rgb(7, 5, 35));
    EXPECT_EQ(image->readPixel(Point{8, 8}, nullptr), Color32::rgb(8, 8, 64));
}

TEST(PngFormat, SplitModeSeparatesAlpha)
{
    PngPicture greyAlpha = pngPicture(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {10, 20, 30, 40});
    PngPicture rgba = pngPicture(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {1, 2, 3, 4, 5, 6, 7, 8});
    PngPicture rgb = pngPicture(2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6});

    // The colour image comes first and the alpha follows as one byte per pixel.
    std::vector<RefPtr<Image>> images = readAllPng(encodePng(greyAlpha));
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0]->depth(), 8);
    EXPECT_FALSE(images[0]->palette());
    EXPECT_EQ(rowBytes(*images[0], 0), (Bytes{10, 30}));
    EXPECT_EQ(rowBytes(*images[1], 0), (Bytes{20, 40}));

    images = readAllPng(encodePng(rgba));
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0]->depth(), 24);
    EXPECT_EQ(pixelValues(*images[0]), (std::vector<uint32_t>{0xFF010203, 0xFF050607}));
    EXPECT_EQ(rowBytes(*images[1], 0), (Bytes{4, 8}));

    // Without an alpha channel there is no second image, not an opaque one.
    images = readAllPng(encodePng(rgb));
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0]->depth(), 24);
}

TEST(PngFormat, DamagedOrShortFilesGiveNoImageAndAWarning)
{
    PngPicture layout = pngPicture(16, 16, PNG_COLOR_TYPE_RGB, 8, {});
    // Neighbouring bytes differ by about 222 modulo 256, so the image data is not one flat run.
    for (int i = 0; i < 16 * 16 * 3; ++i)
        layout.rows.push_back(uint8_t(i * 7919 >> 3));
    const Bytes good = encodePng(layout);
    ASSERT_TRUE(readPng(good));

    Bytes badCrc = good;
    badCrc[29] ^= 0xFF; // the CRC of IHDR
    Bytes badData = good;
    // The signature takes 8 bytes and IHDR 25, so the next chunk's data starts at 41 and the
    // damage begins just inside it. Stopping 20 bytes before the end spares the 12-byte end chunk.
    for (size_t i = 45; i < good.size() - 20; i += 7)
        badData[i] ^= 0x5A;
    Bytes huge = good;
    // Bytes 16 to 19 are the width, high byte first, so 16 becomes 65552. The CRC is then
    // repaired, so that the width itself has to be refused and not the checksum.
    huge[16] = 0x00;
    huge[17] = 0x01; // width 0x10010
    fixCrc(huge, 8);
    Bytes badType = good;
    badType[25] = 5; // no such colour type
    fixCrc(badType, 8);
    // The first cut ends right after the width. Dropping the last 12 bytes removes just the empty
    // end chunk, and even then no image may be returned although the image data is complete.
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"cut in the header chunk", Bytes(good.begin(), good.begin() + 20)},
        {"cut in the image data", Bytes(good.begin(), good.begin() + good.size() / 2)},
        {"end chunk missing", Bytes(good.begin(), good.end() - 12)},
        {"damaged header", badCrc},
        {"damaged image data", badData},
        {"too wide", huge},
        {"unknown colour type", badType},
        {"signature only", Bytes(good.begin(), good.begin() + 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Each mode gets its own capture, so a warning from the single read cannot hide a
            // missing one from the split read.
            WarningCapture warnings;
            EXPECT_FALSE(readPng(c.bytes));
            EXPECT_FALSE(warnings.all().empty());
        }
        WarningCapture warnings;
        EXPECT_TRUE(readAllPng(c.bytes).empty());
        EXPECT_FALSE(warnings.all().empty());
    }
}

} // namespace
} // namespace halcyx
