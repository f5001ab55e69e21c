// JPEG: the writer and reader agree on size and colour order, the progress
// reports, and damaged, short or grey files give no image without ending the
// program.
#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>

#include <cstdlib>

#include "ImageFormatTestSupport.h"
#include "halcyx/image/Image24.h"
#include "halcyx/image/Image32.h"
#include "halcyx/imageformat/JpegFormat.h"
#include "halcyx/imageformat/Status.h"

namespace halcyx {
namespace {

using namespace halcyx::test;

// Keeps each progress pair and passes it on to the base class, so that Status still does its own
// work with it.
class RecordingStatus : public Status {
public:
    void setProgress(int32_t done, int32_t total) override
    {
        calls.emplace_back(done, total);
        Status::setProgress(done, total);
    }
    void setFraction(float fraction) override { lastFraction = fraction; }

    std::vector<std::pair<int32_t, int32_t>> calls;
    // -1 lies outside the range of a fraction, so a missing report cannot pass for one.
    float lastFraction = -1;
};

// Left half red, right half blue, green from row 16 down.
RefPtr<Image> testPicture(int32_t width, int32_t height)
{
    RefPtr<Image> image = makeRef<Image32>(Size{width, height});
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            Color32 c = x < width / 2 ? Color32::red : Color32::blue;
            // Row 16 onwards overrides both halves. For the widths 32 and 48 used here, the colour
            // edges fall on borders of JPEG's 8 x 8 blocks.
            if (y >= 16)
                c = Color32::green;
            image->writePixel(Point{x, y}, c, nullptr);
        }
    return image;
}

Bytes writeJpeg(Image& image, uint8_t quality = 90)
{
    MemoryOutput output;
    Status status;
    const int32_t written = JpegFormat::write(image, output.stream(), quality, status);
    Bytes bytes = output.bytes();
    EXPECT_EQ(written, int32_t(bytes.size()));
    return bytes;
}

RefPtr<Image> readJpeg(const Bytes& bytes)
{
    MemoryInput input(bytes);
    return JpegFormat().read(input.stream());
}

// JPEG is lossy, so each channel may differ by up to 23; alpha is not compared.
bool near(Color32 a, Color32 b)
{
    return std::abs(a.r - b.r) < 24 && std::abs(a.g - b.g) < 24 && std::abs(a.b - b.b) < 24;
}

// Red and blue on opposite sides would show swapped channels. Height 33 leaves a last row of
// blocks that is only partly filled, and progress has to come once per row, from 1 to 33 of 33.
TEST(JpegFormat, WrittenImageReadsBackWithColoursInPlace)
{
    RefPtr<Image> source = testPicture(32, 33);
    MemoryOutput output;
    RecordingStatus status;
    const int32_t written = JpegFormat::write(*source, output.stream(), 95, status);
    const Bytes file = output.bytes();
    EXPECT_EQ(written, int32_t(file.size()));
    EXPECT_TRUE(JpegFormat().matchesHeader(file.data()));
    ASSERT_EQ(status.calls.size(), 33u);
    EXPECT_EQ(status.calls.front(), std::make_pair(1, 33));
    EXPECT_EQ(status.calls.back(), std::make_pair(33, 33));
    EXPECT_FLOAT_EQ(status.lastFraction, 1.0f);

    RefPtr<Image> back = readJpeg(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->depth(), 24);
    EXPECT_EQ(back->size(), (Size{32, 33}));
    EXPECT_TRUE(near(back->readPixel(Point{3, 3}, nullptr), Color32::red));
    EXPECT_TRUE(near(back->readPixel(Point{28, 3}, nullptr), Color32::blue));
    EXPECT_TRUE(near(back->readPixel(Point{15, 28}, nullptr), Color32::green));
}

// A one-component JPEG made with the library directly.
Bytes greyJpeg()
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    // The error manager has to be in place before jpeg_create_compress, which reports through it.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    // With a null buffer the library allocates the memory and grows it; the caller has to free it.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = 8;
    cinfo.image_height = 8;
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    // Reads in_color_space, so the lines above have to come first.
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    uint8_t line[8] = {0, 30, 60, 90, 120, 150, 180, 210};
    while (cinfo.next_scanline < 8) {
        JSAMPROW row = line;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    // Writes out the rest and sets the final buffer and size, so the copy has to follow it.
    jpeg_finish_compress(&cinfo);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    // jpeg_destroy_compress does not release the destination buffer.
    std::free(buffer);
    return out;
}

TEST(JpegFormat, DamagedShortAndUnsupportedFilesGiveNoImage)
{
    const Bytes good = writeJpeg(*testPicture(48, 40));
    // The whole file has to load first, or the failures of its cut copies would prove nothing.
    ASSERT_TRUE(readJpeg(good));
    Bytes garbage = {0xFF, 0xD8};
    for (int i = 0; i < 200; ++i)
        garbage.push_back(uint8_t(i * 37 + 11));
    Bytes huge = good;
    // The frame header's height and width (after FF C0, length, precision).
    for (size_t i = 2; i + 8 < huge.size(); ++i)
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            // 0xEA60 is 60000. Offsets 5 and 6 hold the height, 7 and 8 the width, high byte
            // first; the loop bound keeps i + 8 inside the file.
            huge[i + 5] = huge[i + 7] = 0xEA;
            huge[i + 6] = huge[i + 8] = 0x60;
            break;
        }

    struct Case {
        const char* name;
        Bytes bytes;
        bool warning; // the engine's own message (a library warning is printed by the library alone)
    } cases[] = {
        {"cut in the middle", Bytes(good.begin(), good.begin() + good.size() / 2), true},
        {"cut in the header", Bytes(good.begin(), good.begin() + 30), true},
        {"end marker missing", Bytes(good.begin(), good.end() - 2), false},
        {"garbage after the start marker", garbage, true},
        {"empty", {}, true},
        {"60000 x 60000", huge, true},
        {"grey", greyJpeg(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WarningCapture warnings;
        EXPECT_FALSE(readJpeg(c.bytes));
        // Compares both ways: a case marked false must give no engine warning at all.
        EXPECT_EQ(!warnings.all().empty(), c.warning);
    }
}

// A width of 0 is enough to be refused, although the height is 4. The writer returns 0 and warns.
TEST(JpegFormat, WriterRefusesAnEmptyImage)
{
    WarningCapture warnings;
    RefPtr<Image> empty = makeRef<Image24>(Size{0, 4});
    MemoryOutput output;
    Status status;
    EXPECT_EQ(JpegFormat::write(*empty, output.stream(), 80, status), 0);
    EXPECT_FALSE(warnings.all().empty());
}

} // namespace
} // namespace halcyx
