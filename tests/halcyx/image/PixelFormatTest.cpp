/*
 * Checks how a PixelFormat turns channel masks into shifts and losses, packs colours with them and
 * chooses a conversion by bit depth. The shift is the channel's distance from bit 0 and the loss
 * the number of its 8 bits that are dropped, so packing is (channel >> loss) << shift and
 * unpacking is the reverse. Tables hold the expected numbers for each layout. The last test sends
 * a format through a stream and back, after which the derived fields must be right again.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/image/PixelFormat.h"

using namespace halcyx;

TEST(PixelFormat, SetMasksDerivesShiftsAndLosses)
{
    struct Case {
        const char* what;
        uint32_t masks[3];
        // Differs from the masks passed in where the set is refused: one unusable channel clears
        // all three.
        uint32_t storedMasks[3];
        uint8_t shifts[3];
        uint8_t losses[3];
    };
    // In 565 the red mask 0xF800 has its lowest set bit at 11 and five bits set, hence shift 11
    // and loss 8 - 5 = 3.
    const Case cases[] = {
        {"565", {0xF800, 0x07E0, 0x001F}, {0xF800, 0x07E0, 0x001F}, {11, 5, 0}, {3, 2, 3}},
        {"555", {0x7C00, 0x03E0, 0x001F}, {0x7C00, 0x03E0, 0x001F}, {10, 5, 0}, {3, 3, 3}},
        {"888", {0xFF0000, 0xFF00, 0xFF}, {0xFF0000, 0xFF00, 0xFF}, {16, 8, 0}, {0, 0, 0}},
        {"bgr", {0xFF, 0xFF00, 0xFF0000}, {0xFF, 0xFF00, 0xFF0000}, {0, 8, 16}, {0, 0, 0}},
        // set bits that run into bit 31 leave the loss at 0
        {"top byte", {0xFF000000u, 0xFF00, 0xFF}, {0xFF000000u, 0xFF00, 0xFF}, {24, 8, 0}, {0, 0, 0}},
        {"a zero mask", {0xFF0000, 0, 0xFF}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        // 10-bit channels would need a negative loss: not supported, no masks
        {"10-bit", {0x3FF00000, 0xFFC00, 0x3FF}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from masks of 1 makes the zeros of a refused set meaningful: setMasks must
        // clear the earlier values, not just leave them.
        PixelFormat f(16, 1, 1, 1);
        f.setMasks(c.masks[0], c.masks[1], c.masks[2]);
        EXPECT_EQ(f.redMask, c.storedMasks[0]);
        EXPECT_EQ(f.greenMask, c.storedMasks[1]);
        EXPECT_EQ(f.blueMask, c.storedMasks[2]);
        EXPECT_EQ(f.redShift, c.shifts[0]);
        EXPECT_EQ(f.greenShift, c.shifts[1]);
        EXPECT_EQ(f.blueShift, c.shifts[2]);
        EXPECT_EQ(f.redLoss, c.losses[0]);
        EXPECT_EQ(f.greenLoss, c.losses[1]);
        EXPECT_EQ(f.blueLoss, c.losses[2]);
    }
}

// A colour packed through the masks and read back: the low bits a narrow
// channel cannot hold are lost, alpha is always 255.
TEST(PixelFormat, ColourThroughMasks)
{
    struct Case {
        const char* what;
        PixelFormat format;
        Color32 in;
        uint32_t raw;
        Color32 back;
    };
    // Green 0x84 tells six bits from five: 565 keeps it whole, 555 reduces it to 0x80. Alpha 0x40
    // must show up in neither the raw value nor the colour read back.
    const Color32 sample = Color32::rgb(0xFF, 0x84, 0x0C, 0x40);
    const Case cases[] = {
        // (0xFF >> 3) << 11 | (0x84 >> 2) << 5 | (0x0C >> 3)
        {"565", PixelFormat(16, 0xF800, 0x07E0, 0x001F), sample, 0xFC21, Color32::rgb(0xF8, 0x84, 0x08)},
        // (0xFF >> 3) << 10 | (0x84 >> 3) << 5 | (0x0C >> 3)
        {"555", PixelFormat(16, 0x7C00, 0x03E0, 0x001F), sample, 0x7E01, Color32::rgb(0xF8, 0x80, 0x08)},
        {"888", PixelFormat(32, 0xFF0000, 0xFF00, 0xFF), sample, 0xFF840C, Color32::rgb(0xFF, 0x84, 0x0C)},
        {"bgr", PixelFormat(32, 0xFF, 0xFF00, 0xFF0000), sample, 0x0C84FF, Color32::rgb(0xFF, 0x84, 0x0C)},
        {"white 565", PixelFormat(16, 0xF800, 0x07E0, 0x001F), Color32::white, 0xFFFF, Color32::rgb(0xF8, 0xFC, 0xF8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.format.maskedFromColor(c.in), c.raw);
        // Unpacking shifts back up without stretching to the full range, which is why white
        // returns from 565 as F8, FC, F8.
        EXPECT_EQ(c.format.maskedToColor(c.raw).value(), c.back.value());
    }
}

TEST(PixelFormat, ToAndFromColourByDepth)
{
    const Color32 c = Color32::rgb(0x12, 0x34, 0x56, 0x78);
    PixelFormat f16(16, 0xF800, 0x07E0, 0x001F);
    EXPECT_EQ(f16.fromColor(c), f16.maskedFromColor(c));
    EXPECT_EQ(f16.toColor(0xF800).value(), 0xFFF80000u);

    PixelFormat f24;
    f24.bitsPerPixel = 24;
    EXPECT_EQ(f24.fromColor(c), 0x123456u);                   // alpha dropped
    EXPECT_EQ(f24.toColor(0xAA123456u).value(), 0xFF123456u); // alpha 255

    // Any other depth: the value is the colour (masks not applied, alpha kept).
    PixelFormat f32(32, 0xFF, 0xFF00, 0xFF0000);
    // Applying these swapped masks would give 0x563412 instead.
    EXPECT_EQ(f32.fromColor(c), 0x78123456u);
    EXPECT_EQ(f32.toColor(0x78123456u), c);
    EXPECT_TRUE(PixelFormat(32, 0xFF0000, 0xFF00, 0xFF).isArgb32());
    EXPECT_FALSE(f32.isArgb32());
    // Both conditions count: f32 fails on its masks, this one on its depth.
    EXPECT_FALSE(PixelFormat(16, 0xFF0000, 0xFF00, 0xFF).isArgb32());
}

TEST(PixelFormat, StreamForm)
{
    PixelFormat f(16, 0xF800, 0x07E0, 0x001F);
    f.name = "rgb";
    RefPtr<StringFile> file = makeRef<StringFile>(String());
    {
        BOStream out(file.get(), true);
        f.write(out);
        EXPECT_TRUE(out.good());
    }
    const String& bytes = file->text();
    // name: 0x80000003 then three 16-bit characters; depth; three u32 masks
    const uint8_t expected[] = {3,    0, 0, 0x80, 'r',  0, 'g', 0,    'b', 0, 16, 0x00,
                                0xF8, 0, 0, 0xE0, 0x07, 0, 0,   0x1F, 0,   0, 0};
    // 4 + 6 + 1 + 12 = 23 bytes, multi-byte values lowest byte first; shifts and losses are not
    // stored.
    ASSERT_EQ(bytes.length(), sizeof expected);
    EXPECT_EQ(std::memcmp(bytes.chars(), expected, sizeof expected), 0);

    // Writer and reader share one file, so it has to be rewound first.
    file->seek(0);
    BIStream in(file.get(), true);
    PixelFormat back;
    back.read(in);
    EXPECT_TRUE(in.good());
    EXPECT_EQ(back.name, WideString("rgb"));
    EXPECT_EQ(back.bitsPerPixel, 16);
    // Derived again from the mask by read: 0x07E0 starts at bit 5 and has six bits, so the loss is
    // 2.
    EXPECT_EQ(back.greenShift, 5);
    EXPECT_EQ(back.greenLoss, 2);
    EXPECT_EQ(back.blueMask, 0x1Fu);
}
