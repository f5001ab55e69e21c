// PCX: the writer's run-length coding, round trips of odd and even widths,
// lines padded by other programs, and damaged files.
#include <gtest/gtest.h>

#include "ImageFormatTestSupport.h"
#include "halcyx/image/Image24.h"
#include "halcyx/image/Image8Pal.h"
#include "halcyx/image/Palette.h"
#include "halcyx/imageformat/PcxFormat.h"

namespace halcyx {
namespace {

using namespace halcyx::test;

RefPtr<Image> readPcx(const Bytes& bytes)
{
    MemoryInput input(bytes);
    return PcxFormat().read(input.stream());
}

RefPtr<Image> paletteImage(int32_t width, int32_t height, uint32_t colours)
{
    RefPtr<Image> image = makeRef<Image8Pal>(Size{width, height});
    RefPtr<Palette> palette = makeRef<Palette>();
    std::vector<Color32> list;
    for (uint32_t i = 0; i < colours; ++i)
        list.push_back(Color32::rgb(uint8_t(i), uint8_t(i * 3), uint8_t(255 - i)));
    palette->setColors(list);
    image->setPalette(palette.get());
    return image;
}

// A 128-byte header for the given corner values and bytes per line.
Bytes pcxHeader(uint32_t xMin, uint32_t yMin, uint32_t xMax, uint32_t yMax, uint32_t bytesPerLine)
{
    Bytes b(128, 0);
    b[0] = 10;
    b[1] = 5;
    b[2] = 1;
    b[3] = 8;
    b[4] = uint8_t(xMin);
    b[5] = uint8_t(xMin >> 8);
    b[6] = uint8_t(yMin);
    b[7] = uint8_t(yMin >> 8);
    b[8] = uint8_t(xMax);
    b[9] = uint8_t(xMax >> 8);
    b[10] = uint8_t(yMax);
    b[11] = uint8_t(yMax >> 8);
    b[65] = 1;
    b[66] = uint8_t(bytesPerLine);
    b[67] = uint8_t(bytesPerLine >> 8);
    return b;
}

// The marker and a palette block whose colour i is (i, 0, 255 - i).
Bytes paletteBlock()
{
    Bytes b = {12};
    for (int i = 0; i < 256; ++i)
        append(b, {uint8_t(i), 0, uint8_t(255 - i)});
    return b;
}

TEST(PcxFormat, WriterCodesRunsAndHighBytes)
{
    RefPtr<Image> image = paletteImage(67, 1, 256);
    uint8_t* row = image->row(0);
    for (int x = 0; x < 64; ++x)
        row[x] = 0x21; // 64 equal pixels
    row[64] = 0xC5;    // a single byte that looks like a run code
    row[65] = 0xC5;
    row[66] = 0x07;
    MemoryOutput output;
    const int32_t written = PcxFormat::write(*image, output.stream());
    const Bytes file = output.bytes();
    EXPECT_EQ(written, int32_t(file.size()));
    EXPECT_EQ(get16(file, 8), 66u);  // x max
    EXPECT_EQ(get16(file, 66), 67u); // bytes per line: the width, odd
    const Bytes line(file.begin() + 128, file.end() - 769);
    EXPECT_EQ(line, (Bytes{0xFF, 0x21, 0x21, 0xC2, 0xC5, 0x07}));
    EXPECT_EQ(file[file.size() - 769], 12);
    // Palette block red, green, blue.
    EXPECT_EQ(file[file.size() - 768 + 3 * 10], 10);
    EXPECT_EQ(file[file.size() - 768 + 3 * 10 + 1], 30);
    EXPECT_EQ(file[file.size() - 768 + 3 * 10 + 2], 245);

    MemoryOutput single;
    RefPtr<Image> one = paletteImage(1, 1, 4);
    one->row(0)[0] = 0xC0;
    PcxFormat::write(*one, single.stream());
    const Bytes singleFile = single.bytes();
    EXPECT_EQ(Bytes(singleFile.begin() + 128, singleFile.begin() + 130), (Bytes{0xC1, 0xC0}));
}

TEST(PcxFormat, RoundTripOfOddAndEvenWidths)
{
    for (int32_t width : {1, 5, 6, 130}) {
        SCOPED_TRACE(width);
        RefPtr<Image> image = paletteImage(width, 4, 100);
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < width; ++x)
                image->row(y)[x] = uint8_t(x / 3 % 2 ? 0xC0 + y : x * y);
        MemoryOutput output;
        ASSERT_GT(PcxFormat::write(*image, output.stream()), 0);
        RefPtr<Image> back = readPcx(output.bytes());
        ASSERT_TRUE(back);
        ASSERT_EQ(back->size(), image->size());
        for (int32_t y = 0; y < 4; ++y)
            EXPECT_EQ(rowBytes(*back, y), rowBytes(*image, y));
        ASSERT_EQ(back->palette()->size(), 256u);
        EXPECT_EQ(back->palette()->color(99), image->palette()->color(99));
        EXPECT_EQ(back->palette()->color(100), Color32::rgb(0, 0, 0)); // past the written colours
    }
}

TEST(PcxFormat, ReadsLinesPaddedToEvenLengthAndCornerOffsets)
{
    // Width 3 (x 10..12), height 2 (y 4..5), 4 bytes a line.
    Bytes file = pcxHeader(10, 4, 12, 5, 4);
    append(file, {1, 2, 3, 0xC1, 0xEE}); // pad pixel given as a run
    append(file, {0xC3, 9, 0});          // the run covers three pixels, pad literal
    append(file, paletteBlock());
    RefPtr<Image> image = readPcx(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (Size{3, 2}));
    EXPECT_EQ(rowBytes(*image, 0), (Bytes{1, 2, 3}));
    EXPECT_EQ(rowBytes(*image, 1), (Bytes{9, 9, 9}));
    EXPECT_EQ(image->palette()->color(7), Color32::rgb(7, 0, 248));
}

TEST(PcxFormat, RunsCrossingTheLineEndAreCut)
{
    // Width 2, a run of 63 on each line: the surplus never leaves its line.
    Bytes file = pcxHeader(0, 0, 1, 1, 2);
    append(file, {0xFF, 4, 0xFF, 5});
    append(file, paletteBlock());
    RefPtr<Image> image = readPcx(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(rowBytes(*image, 0), (Bytes{4, 4}));
    EXPECT_EQ(rowBytes(*image, 1), (Bytes{5, 5}));
}

TEST(PcxFormat, DamagedFilesGiveNoImage)
{
    Bytes badMarker = pcxHeader(0, 0, 1, 0, 2);
    append(badMarker, {1, 2});
    append(badMarker, paletteBlock());
    badMarker[130] = 13;
    Bytes cutLine = pcxHeader(0, 0, 3, 3, 4);
    append(cutLine, {1, 2, 3, 4, 0xC2});
    Bytes cutPalette = pcxHeader(0, 0, 1, 0, 2);
    append(cutPalette, {1, 2, 12, 0, 0});
    Bytes headerCut = pcxHeader(0, 0, 1, 1, 2);
    headerCut.resize(100);
    Bytes zeroWidth = pcxHeader(5, 0, 4, 0, 0);
    append(zeroWidth, paletteBlock());
    // A large image claimed by a file far too short to hold its lines.
    Bytes tooShort = pcxHeader(0, 0, 4095, 4095, 4096);
    append(tooShort, paletteBlock());

    struct Case {
        const char* name;
        Bytes bytes;
        const char* warning;
    } cases[] = {
        {"header cut", headerCut, nullptr},
        {"marker not 12", badMarker, "pcxFormat::read() - palette confirm was not 12"},
        {"line cut", cutLine, nullptr},
        {"palette cut", cutPalette, nullptr},
        {"zero width", zeroWidth, "Refused an image of 0 x 1"},
        {"too short for its size", tooShort, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WarningCapture warnings;
        EXPECT_FALSE(readPcx(c.bytes));
        if (c.warning)
            EXPECT_TRUE(warnings.saw(c.warning));
        else
            EXPECT_TRUE(warnings.all().empty());
    }
}

TEST(PcxFormat, WriterRefusesImagesWithoutPalette)
{
    WarningCapture warnings;
    RefPtr<Image> image = makeRef<Image24>(Size{2, 2});
    MemoryOutput output;
    EXPECT_EQ(PcxFormat::write(*image, output.stream()), 0);
    EXPECT_TRUE(output.bytes().empty());
    EXPECT_TRUE(warnings.saw("cannot save non 8bit pcx files"));
}

} // namespace
} // namespace halcyx
