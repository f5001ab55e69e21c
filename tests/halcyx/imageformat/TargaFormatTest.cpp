// Targa: round trips with and without alpha, row and column order, run-length
// packets, truncated files (image kept, missing pixels zero) and refusals.
#include <gtest/gtest.h>

#include "ImageFormatTestSupport.h"
#include "halcyx/image/Image32.h"
#include "halcyx/imageformat/TargaFormat.h"

namespace halcyx {
namespace {

using namespace halcyx::test;

RefPtr<Image> readTga(const Bytes& bytes)
{
    MemoryInput input(bytes);
    return TargaFormat().read(input.stream());
}

// Sides are stored low byte first in 16 bits: a width of 300 becomes 44, 1. The bytes not set here
// stay zero, among them byte 1, which marks a colour map.
Bytes tgaHeader(uint8_t type, uint32_t width, uint32_t height, uint8_t depth, uint8_t descriptor, uint8_t idLength = 0)
{
    Bytes b(18, 0);
    b[0] = idLength;
    b[2] = type;
    b[12] = uint8_t(width);
    b[13] = uint8_t(width >> 8);
    b[14] = uint8_t(height);
    b[15] = uint8_t(height >> 8);
    b[16] = depth;
    b[17] = descriptor;
    return b;
}

// 24-bit pixel bytes of grey level v.
Bytes grey(uint8_t v)
{
    return {v, v, v};
}

// The pixel value that a grey(v) triple must read back as: opaque(3) is 0xFF030303.
uint32_t opaque(uint8_t v)
{
    return 0xFF000000u | v << 16 | v << 8 | v;
}

TEST(TargaFormat, RoundTripWithAndWithoutAlpha)
{
    RefPtr<Image> source = makeRef<Image32>(Size{3, 2});
    // The alpha 40 * x + y is different for each of the six pixels, so a swapped row or column
    // shows up in the alpha too.
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x)
            source->writePixel(Point{x, y}, testColour(x, y, uint8_t(40 * x + y)), nullptr);

    for (uint8_t withAlpha : {0, 1}) {
        SCOPED_TRACE(int(withAlpha));
        MemoryOutput output;
        const int32_t bytes = withAlpha ? 4 : 3;
        // The return value is the size of the whole file: 18 header bytes plus six pixels, so 42
        // with alpha and 36 without.
        EXPECT_EQ(TargaFormat::write(*source, output.stream(), withAlpha), 18 + 6 * bytes);
        const Bytes file = output.bytes();
        EXPECT_EQ(file[16], 8 * bytes);
        // The descriptor is zero even when alpha is written, so the file is stored bottom row
        // first and the reader must take the alpha from the 32-bit depth alone.
        EXPECT_EQ(file[17], 0);
        RefPtr<Image> back = readTga(file);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->size(), (Size{3, 2}));
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 3; ++x) {
                // A file written without alpha must come back opaque, whatever alpha the source
                // had.
                Color32 expected = testColour(x, y, withAlpha ? uint8_t(40 * x + y) : 255);
                EXPECT_EQ(back->readPixel(Point{x, y}, nullptr), expected);
            }
    }
}

TEST(TargaFormat, DescriptorChoosesRowAndColumnOrder)
{
    // Bit 0x20 puts the top row first and bit 0x10 runs each row from right to left. With 0x00 the
    // first stored row, 1 and 2, is therefore the bottom one; with 0x10 it is still the bottom one
    // but reads 2, 1.
    const Bytes pixels = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}; // file order, 2 x 2
    struct Case {
        uint8_t descriptor;
        std::vector<uint32_t> expected; // top-left, top-right, bottom-left, bottom-right
    } cases[] = {
        {0x00, {opaque(3), opaque(4), opaque(1), opaque(2)}},
        {0x20, {opaque(1), opaque(2), opaque(3), opaque(4)}},
        {0x10, {opaque(4), opaque(3), opaque(2), opaque(1)}},
        {0x30, {opaque(2), opaque(1), opaque(4), opaque(3)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.descriptor));
        Bytes file = tgaHeader(2, 2, 2, 24, c.descriptor);
        append(file, pixels);
        RefPtr<Image> image = readTga(file);
        ASSERT_TRUE(image);
        EXPECT_EQ(pixelValues(*image), c.expected);
    }
}

TEST(TargaFormat, RunLengthPacketsAndIdField)
{
    // 3 x 2, top-down, 5 id bytes; a run of 4 carries into the second row.
    Bytes file = tgaHeader(10, 3, 2, 32, 0x20, 5);
    // The id field stands between the header and the first packet. A reader that did not skip its
    // five bytes would take 'h' for a packet head.
    append(file, {'h', 'e', 'l', 'l', 'o'});
    // The high bit marks a run and the low seven bits hold the length less one: 0x83 is a run of
    // 4, 0x01 is 2 raw pixels.
    append(file, {0x83, 10, 20, 30, 40});         // run of 4
    append(file, {0x01, 1, 2, 3, 4, 5, 6, 7, 8}); // 2 raw pixels
    RefPtr<Image> image = readTga(file);
    ASSERT_TRUE(image);
    // Pixels are stored blue, green, red, alpha, so 10, 20, 30, 40 becomes 0x281E140A.
    const uint32_t run = 40u << 24 | 30u << 16 | 20u << 8 | 10u;
    EXPECT_EQ(pixelValues(*image), (std::vector<uint32_t>{run, run, run, run, 0x04030201u, 0x08070605u}));
}

TEST(TargaFormat, TruncatedFileKeepsItsImageWithZeroPixels)
{
    Bytes raw = tgaHeader(2, 2, 2, 24, 0x20);
    append(raw, grey(9));
    // A pixel cut in the middle is not half filled: it must read as zero, like those that follow
    // it.
    append(raw, {8, 8}); // half a pixel
    Bytes packed = tgaHeader(10, 2, 2, 24, 0x20);
    // The run covers three of the four pixels, so the last one has no packet at all and stays
    // zero.
    append(packed, {0x82});
    append(packed, grey(5)); // run of 3, then the file ends

    struct Case {
        const char* name;
        Bytes bytes;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"uncompressed", raw, {opaque(9), 0, 0, 0}},
        {"run-length", packed, {opaque(5), opaque(5), opaque(5), 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WarningCapture warnings;
        RefPtr<Image> image = readTga(c.bytes);
        ASSERT_TRUE(image);
        EXPECT_EQ(pixelValues(*image), c.expected);
        // Truncation is tolerated silently here, unlike in the PNG tests, where a short file gives
        // a warning and no image.
        EXPECT_EQ(warnings.all(), std::vector<std::string>{}) << "no message";
    }
}

TEST(TargaFormat, UnhandledKindsAreRefused)
{
    // Type, sides, depth and pixel data are those of a readable file, so byte 1 alone is the
    // reason for the refusal.
    Bytes colourMap = tgaHeader(2, 1, 1, 24, 0);
    colourMap[1] = 1;
    append(colourMap, grey(1));
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"colour map", colourMap},
        {"grey type", tgaHeader(3, 1, 1, 24, 0)},
        {"16 bits", tgaHeader(2, 1, 1, 16, 0)},
        {"header cut", Bytes(10, 0)},
        {"zero height", tgaHeader(2, 4, 0, 24, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WarningCapture warnings;
        EXPECT_FALSE(readTga(c.bytes));
    }
    // Neither is it recognised by its header.
    EXPECT_FALSE(TargaFormat().matchesHeader(colourMap.data()));
    EXPECT_TRUE(TargaFormat().matchesHeader(tgaHeader(10, 1, 1, 32, 0).data()));
}

TEST(TargaFormat, WriterRefusesSidesBeyondTheHeader)
{
    WarningCapture warnings;
    // A side is stored in 16 bits, so 70000 would wrap to 4464. The writer must return 0 and leave
    // the stream without a single byte instead of storing a wrong header.
    RefPtr<Image> wide = makeRef<Image32>(Size{70000, 1});
    MemoryOutput output;
    EXPECT_EQ(TargaFormat::write(*wide, output.stream(), 0), 0);
    EXPECT_TRUE(output.bytes().empty());
}

} // namespace
} // namespace halcyx
