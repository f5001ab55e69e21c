// Bitmaps: round trips through the writer, the header variants (OS/2 core,
// longer info headers), RLE8 decoding, and refusal of damaged files.
#include <gtest/gtest.h>

#include "ImageFormatTestSupport.h"
#include "halcyx/image/Image24.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/Image8Pal.h"
#include "halcyx/image/Palette.h"
#include "halcyx/imageformat/BmpFormat.h"

namespace halcyx {
namespace {

using namespace halcyx::test;

RefPtr<Image> readBmp(const Bytes& bytes)
{
    MemoryInput input(bytes);
    return BmpFormat().read(input.stream());
}

// An 8-bit bitmap: file header, an info header of `headerSize` bytes (the
// bytes past 40 zero), `colours` palette entries (entry i = i, 2i, 3i), then
// `data` at the pixel data offset.
Bytes bmp8(int32_t width, int32_t height, uint32_t headerSize, uint32_t compression, uint32_t colours,
           const Bytes& data)
{
    // The order of the puts fixes the positions that other tests patch: 10 for the pixel data
    // offset, 14 for the header size, 28 for the bits per pixel, 46 for the colours used. With a
    // 40-byte header and 2 colours the pixel data starts at 14 + 40 + 8 = 62.
    Bytes b;
    const uint32_t offset = 14 + headerSize + 4 * colours;
    put8(b, 'B');
    put8(b, 'M');
    put32(b, offset + uint32_t(data.size()));
    put32(b, 0);
    put32(b, offset);
    put32(b, headerSize);
    put32(b, uint32_t(width));
    // A negative height keeps its bit pattern: -2 is stored as 0xFFFFFFFE, which marks top-down
    // rows.
    put32(b, uint32_t(height));
    put16(b, 1);
    put16(b, 8);
    put32(b, compression);
    put32(b, 0);
    put32(b, 2800);
    put32(b, 2100);
    put32(b, colours);
    put32(b, colours);
    // 54 bytes are written by now, so this changes nothing for a 40-byte header and adds 68 zero
    // bytes for one of 108. A size below 40 would cut fields off, so it has to be patched in
    // afterwards.
    b.resize(14 + headerSize, 0);
    for (uint32_t i = 0; i < colours; ++i) {
        // Stored blue, green, red: entry 5 becomes 5, 10, 15 and reads back as red 15, green 10,
        // blue 5.
        put8(b, i);
        put8(b, 2 * i);
        put8(b, 3 * i);
        put8(b, 0xEE); // reserved byte, dropped
    }
    append(b, data);
    return b;
}

TEST(BmpFormat, TwentyFourBitRoundTripKeepsPixelsAndPadsRows)
{
    // Width 5: 15 bytes a row, padded to 16.
    RefPtr<Image> source = makeRef<Image32>(Size{5, 3});
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x)
            source->writePixel(Point{x, y}, testColour(x, y), nullptr);
    MemoryOutput output;
    EXPECT_EQ(BmpFormat::write(*source, output.stream()), 54 + 16 * 3);
    const Bytes file = output.bytes();
    EXPECT_EQ(get32(file, 2), 54u + 16 * 3);
    EXPECT_EQ(get32(file, 10), 54u);
    EXPECT_EQ(get16(file, 28), 24u);
    // Bottom row first, blue-green-red.
    const Color32 c = testColour(0, 2);
    EXPECT_EQ(file[54], c.b);
    EXPECT_EQ(file[55], c.g);
    EXPECT_EQ(file[56], c.r);

    RefPtr<Image> back = readBmp(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->depth(), 24);
    EXPECT_EQ(back->size(), (Size{5, 3}));
    EXPECT_EQ(pixelValues(*back), pixelValues(*source));
}

TEST(BmpFormat, EightBitRoundTripKeepsIndicesAndPadsPaletteTo256)
{
    RefPtr<Image> source = makeRef<Image8Pal>(Size{5, 2});
    RefPtr<Palette> palette = makeRef<Palette>();
    std::vector<Color32> colours;
    for (int i = 0; i < 16; ++i)
        colours.push_back(Color32::rgb(uint8_t(i * 10), uint8_t(i * 5), uint8_t(255 - i)));
    palette->setColors(colours);
    source->setPalette(palette.get());
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 5; ++x)
            source->row(y)[x] = uint8_t((x + 5 * y) % 16);

    MemoryOutput output;
    // 54 + 16 palette entries + two rows of 8 bytes.
    EXPECT_EQ(BmpFormat::write(*source, output.stream()), 54 + 64 + 16);
    const Bytes file = output.bytes();
    EXPECT_EQ(get32(file, 46), 16u); // colours used
    // The first stored row starts at 118 and holds five indices, so byte 123 is the first of its
    // three padding bytes.
    EXPECT_EQ(file[54 + 64 + 5], 0); // row padding

    RefPtr<Image> back = readBmp(file);
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->palette());
    EXPECT_EQ(back->depth(), 8);
    // The writer stores just the 16 colours there are. The reader fills the palette up to 256, so
    // every index a byte can hold has an entry.
    EXPECT_EQ(back->palette()->size(), 256u);
    for (uint32_t i = 0; i < 16; ++i)
        EXPECT_EQ(back->palette()->color(i), colours[i]);
    for (int32_t y = 0; y < 2; ++y)
        EXPECT_EQ(rowBytes(*back, y), rowBytes(*source, y));
}

TEST(BmpFormat, PaletteFollowsTheWholeInfoHeader)
{
    // Rows bottom-up, width 2 padded to 4.
    const Bytes data = {3, 4, 0, 0, 1, 2, 0, 0};
    // For 108 and 124, a palette sought at the fixed position 54 would come from the zero bytes of
    // the longer header, and entry 5 would not be (15, 10, 5).
    for (uint32_t headerSize : {40u, 108u, 124u}) {
        SCOPED_TRACE(headerSize);
        RefPtr<Image> image = readBmp(bmp8(2, 2, headerSize, 0, 8, data));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->palette()->color(5), Color32::rgb(15, 10, 5));
        EXPECT_EQ(rowBytes(*image, 0), (Bytes{1, 2}));
        EXPECT_EQ(rowBytes(*image, 1), (Bytes{3, 4}));
    }
}

TEST(BmpFormat, CoreHeaderReads256ThreeByteEntries)
{
    Bytes b;
    put8(b, 'B');
    put8(b, 'M');
    put32(b, 0);
    put32(b, 0);
    // The core header has 12 bytes, with 16-bit width and height and no colour count. The palette
    // is 256 entries of 3 bytes without a reserved byte, so the pixels start at 794.
    put32(b, 14 + 12 + 768);
    put32(b, 12);
    put16(b, 3);
    put16(b, 1);
    put16(b, 1);
    put16(b, 8);
    for (int i = 0; i < 256; ++i) {
        put8(b, i);
        put8(b, 255 - i);
        put8(b, 7);
    }
    // Width 3 is padded to 4 bytes. Entry 200 is stored as 200, 55, 7, blue first, and is found
    // only when the entries are stepped through three bytes at a time.
    append(b, {200, 9, 255, 0});
    RefPtr<Image> image = readBmp(b);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->palette()->color(200), Color32::rgb(7, 55, 200));
    EXPECT_EQ(rowBytes(*image, 0), (Bytes{200, 9, 255}));
}

TEST(BmpFormat, Rle8DecodesBottomUpWithDeltasAndStopsAtEndOfBitmap)
{
    // Decoding starts in the bottom row, 3. The run and the absolute bytes fill its six columns,
    // the end of line moves to row 2, column 0, and the delta to row 1, column 1, where a single 5
    // is written. The palette has 4 colours, yet the indices 7, 5 and 9 are kept as they are.
    const Bytes data = {
        3, 7,             // bottom row: 7 7 7
        0, 3, 1, 2, 9, 0, // absolute run of 3 with its pad byte
        0, 0,             // end of line
        0, 2, 1, 1,       // delta: one right, one up
        1, 5,             // row 0, column 1
        0, 1,             // end of bitmap: row 1 stays 0
        9, 9,             // never read
    };
    RefPtr<Image> image = readBmp(bmp8(6, 4, 40, 1, 4, data));
    ASSERT_TRUE(image);
    EXPECT_EQ(rowBytes(*image, 3), (Bytes{7, 7, 7, 1, 2, 9}));
    EXPECT_EQ(rowBytes(*image, 2), (Bytes{0, 0, 0, 0, 0, 0}));
    // Had the pair after the end of bitmap been decoded, nines would follow the 5 here.
    EXPECT_EQ(rowBytes(*image, 1), (Bytes{0, 5, 0, 0, 0, 0}));
    EXPECT_EQ(rowBytes(*image, 0), (Bytes{0, 0, 0, 0, 0, 0}));
}

TEST(BmpFormat, Rle8RunsPastTheImageStayInside)
{
    const Bytes data = {
        255, 1,   0,   0,   // longer than the row
        0,   2,   255, 255, // delta far outside
        200, 2,             // run outside the image
        0,   255,           // absolute run of 255 (and a pad byte) outside the image
    };
    // An absolute run of odd length is followed by a pad byte, which makes 256 bytes here. All
    // must be consumed although none is drawn, or the codes appended next would be read out of
    // step.
    Bytes literal(255 + 1, 4);
    Bytes all = data;
    append(all, literal);
    append(all, {0, 0, 0, 0, 0, 0, 3, 3, 0, 1});
    RefPtr<Image> image = readBmp(bmp8(4, 2, 40, 1, 2, all));
    ASSERT_TRUE(image);
    EXPECT_EQ(rowBytes(*image, 1), (Bytes{1, 1, 1, 1}));
    // The 2s, 4s and 3s that come after the far delta must not wrap round into the top row.
    EXPECT_EQ(rowBytes(*image, 0), (Bytes{0, 0, 0, 0}));
}

TEST(BmpFormat, DamagedFilesGiveNoImage)
{
    const Bytes row2 = {1, 2, 0, 0, 3, 4, 0, 0};
    Bytes shortRows = bmp8(2, 2, 40, 0, 2, row2);
    // Three of the eight pixel bytes remain, so the top row is missing altogether.
    shortRows.resize(shortRows.size() - 5);
    Bytes bigPalette = bmp8(2, 2, 40, 0, 2, row2);
    bigPalette[46] = 0xFF; // colours used 0x000000FF -> 0xFFFFFFFF below
    bigPalette[47] = bigPalette[48] = bigPalette[49] = 0xFF;
    Bytes farData = bmp8(2, 2, 40, 0, 2, row2);
    // This is the high byte of the offset: 62 becomes 0x7F00003E.
    farData[13] = 0x7F; // pixel data offset beyond the file
    Bytes badHeaderSize = bmp8(2, 2, 40, 0, 2, row2);
    badHeaderSize[14] = 20;
    Bytes sixteenBits = bmp8(2, 2, 40, 0, 2, row2);
    sixteenBits[28] = 16;
    // Both rows are filled, but the closing pair 0, 1 is absent. Even a complete picture is
    // refused without it.
    Bytes rleWithoutEnd = bmp8(2, 2, 40, 1, 2, {2, 1, 0, 0, 2, 1});
    Bytes infoCut = bmp8(2, 2, 40, 0, 0, {});
    infoCut.resize(40);
    Bytes longHeaderPastEnd = bmp8(2, 2, 40, 0, 0, {});
    // The two low bytes of the header size turn 40 into 0xFFF0, which is 65520 in a file of 54
    // bytes.
    longHeaderPastEnd[14] = 0xF0;
    longHeaderPastEnd[15] = 0xFF;

    struct Case {
        const char* name;
        Bytes bytes;
        const char* warning; // null: none expected
    } cases[] = {
        {"file header cut", {'B', 'M', 0, 0, 0}, "Cannot read bmp header"},
        {"info header cut", infoCut, "Cannot read bmp info header"},
        {"core header cut",
         {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0, 0, 1, 0},
         "Cannot read core os2 bmp header"},
        {"top-down rows", bmp8(2, -2, 40, 0, 2, row2), "Refused an image of 2 x -2"},
        {"zero width", bmp8(0, 2, 40, 0, 2, row2), "Refused an image of 0 x 2"},
        {"huge", bmp8(100000, 100000, 40, 0, 2, row2), "Refused an image"},
        {"short rows", shortRows, nullptr},
        {"palette beyond the file", bigPalette, nullptr},
        {"data offset beyond the file", farData, nullptr},
        {"header size 20", badHeaderSize, nullptr},
        {"16 bits", sixteenBits, nullptr},
        {"compression 2", bmp8(2, 2, 40, 2, 2, row2), nullptr},
        {"rle without end", rleWithoutEnd, nullptr},
        {"header longer than the file", longHeaderPastEnd, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps a warning of one case from counting in the next. A
        // null entry demands that the refusal is silent.
        WarningCapture warnings;
        EXPECT_FALSE(readBmp(c.bytes));
        if (c.warning)
            EXPECT_TRUE(warnings.saw(c.warning));
        else
            EXPECT_TRUE(warnings.all().empty());
    }
}

TEST(BmpFormat, LastRowMayLackItsPadding)
{
    // The top row is stored last and has its two pixels but no padding. No pixel is lost, so the
    // file is accepted, unlike the one above with a whole row missing.
    Bytes file = bmp8(2, 2, 40, 0, 2, {1, 2, 0, 0, 3, 4});
    RefPtr<Image> image = readBmp(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(rowBytes(*image, 0), (Bytes{3, 4}));
}

} // namespace
} // namespace halcyx
