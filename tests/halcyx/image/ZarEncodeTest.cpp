// Encoding 8-bit pictures into runs, the palette and format of the result,
// and reading pixels back.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "halcyx/image/Image24.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/image/ZarRun.h"
#include "tests/halcyx/image/ZarTestSupport.h"

using namespace halcyx;
using namespace halcyx::test;

namespace {

std::vector<uint8_t> repeated(size_t n, uint8_t value)
{
    return std::vector<uint8_t>(n, value);
}

std::vector<uint8_t> concat(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// An 8-bit image whose lock always fails.
class UnlockableImage : public Image8Pal {
public:
    explicit UnlockableImage(const Size& size) : Image8Pal(size) {}
    bool lock() override { return false; }
};

} // namespace

// Header bytes: type in bits 0-1, count in bits 2-7 (0x04 transparent 1,
// 0x05 opaque 1, 0x06 translucent 1, 0x07 shadow 1, 0xFD opaque 63).
TEST(ZarEncode, RunBytesOfSmallImages)
{
    struct Case {
        const char* what;
        int32_t w, h;
        std::vector<uint8_t> indices;
        std::vector<uint8_t> alpha;                   // empty: no alpha image, every pixel opaque
        std::vector<std::pair<int, Color32>> colours; // changes to the test palette
        std::vector<uint8_t> runs;
        std::vector<int32_t> offsets;
        uint8_t shadow;
    };
    const Case cases[] = {
        {"transparent then opaque", 2, 1, {0, 7}, {0, 255}, {}, {0x04, 0x05, 7}, {0}, 0},
        {"alpha thresholds 25/26/229/230",
         4,
         1,
         {1, 1, 1, 1},
         {25, 26, 229, 230},
         {},
         {0x04, 0x0A, 1, 26, 1, 229, 0x05, 1},
         {0},
         0},
        {"64 opaque: 63 + 1", 64, 1, repeated(64, 5), {}, {}, concat({{0xFD}, repeated(63, 5), {0x05, 5}}), {0}, 0},
        {"126 opaque: 63 + 63",
         126,
         1,
         repeated(126, 5),
         {},
         {},
         concat({{0xFD}, repeated(63, 5), {0xFD}, repeated(63, 5)}),
         {0},
         0},
        {"63 transparent then translucent",
         64,
         1,
         repeated(64, 1),
         concat({repeated(63, 0), {100}}),
         {},
         {0xFC, 0x06, 1, 100},
         {0},
         0},
        // (9, 9, 9) is a shadow colour, (10, 0, 0) is not; the line starts
        // with an empty translucent run because its first pixel is a shadow.
        {"shadow first", 3, 1, {2, 2, 3}, {128, 100, 128}, {}, {0x02, 0x0B, 128, 100, 0x06, 3, 128}, {0}, 2},
        {"opaque shadow colour stays opaque", 1, 1, {2}, {255}, {}, {0x05, 2}, {0}, 0},
        {"two lines", 2, 2, {1, 1, 1, 1}, {255, 255, 0, 128}, {}, {0x09, 1, 1, 0x04, 0x06, 1, 128}, {0, 3}, 0},
        // Sums 27, 15, 6, 6: the darkest wins, the first of equals stays.
        {"darkest shadow colour",
         4,
         1,
         {2, 4, 6, 5},
         {100, 100, 100, 100},
         {{4, Color32::rgb(5, 5, 5)}, {5, Color32::rgb(1, 2, 3)}, {6, Color32::rgb(3, 2, 1)}},
         {0x02, 0x13, 100, 100, 100, 100},
         {0},
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Color32> colours = testPalette();
        for (const auto& [index, colour] : c.colours)
            colours[index] = colour;
        auto source = indexedImage(c.w, c.h, c.indices, colours);
        RefPtr<ImageZAR> zar;
        if (c.alpha.empty()) {
            zar = ImageZAR::constructFromImage(source.get(), 0);
        } else {
            auto alpha = grayImage(c.w, c.h, c.alpha);
            zar = ImageZAR::constructFromImageWithPalette(source.get(), alpha.get(), 0);
        }
        EXPECT_EQ(zar->runData(), c.runs);
        EXPECT_EQ(zar->lineOffsets(), c.offsets);
        EXPECT_EQ(zar->shadowIndex(), c.shadow);
        EXPECT_EQ(zar->size(), (Size{c.w, c.h}));
    }
}

// Other depths are palettised first; a 32-bit image gives its alpha, split
// off and un-blended from black when the flag is set.
TEST(ZarEncode, ColourImagesOfOtherDepths)
{
    const Color32 pixels[3] = {Color32::rgb(100, 50, 20, 128), Color32::rgb(10, 200, 30, 255),
                               Color32::rgb(70, 70, 70, 0)};
    struct Case {
        const char* what;
        int depth;
        uint8_t flags;
        Color32 want[3];
    };
    const Case cases[] = {
        {"32 bits", 32, 0, {Color32::rgb(100, 50, 20, 128), Color32::rgb(10, 200, 30), Color32{}}},
        // (100, 50, 20) over black at 128 was (200, 100, 40).
        {"32 bits, alpha split", 32, 1, {Color32::rgb(200, 100, 40, 128), Color32::rgb(10, 200, 30), Color32{}}},
        {"24 bits: all opaque",
         24,
         0,
         {Color32::rgb(100, 50, 20), Color32::rgb(10, 200, 30), Color32::rgb(70, 70, 70)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Image> source;
        if (c.depth == 32)
            source = makeRef<Image32>(Size{3, 1});
        else
            source = makeRef<Image24>(Size{3, 1});
        for (int x = 0; x < 3; ++x)
            source->setPixel(Point{x, 0}, pixels[x]);
        auto zar = ImageZAR::constructFromImage(source.get(), c.flags);
        ASSERT_EQ(zar->size(), (Size{3, 1}));
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(zar->getPixel(Point{x, 0}), c.want[x]) << x;
    }
}

TEST(ZarEncode, PaletteBecomesExactly256Colours)
{
    struct Case {
        const char* what;
        size_t sourceColours; // 0: a grey image without palette
    };
    for (const Case& c : {Case{"3 colours padded", 3}, Case{"300 colours cut", 300}, Case{"no palette", 0}}) {
        SCOPED_TRACE(c.what);
        RefPtr<Image> source;
        std::vector<Color32> colours;
        for (size_t i = 0; i < c.sourceColours; ++i)
            colours.push_back(Color32::rgb(static_cast<uint8_t>(i), 7, 200));
        if (c.sourceColours == 0)
            source = grayImage(2, 1, {9, 200});
        else
            source = indexedImage(2, 1, {1, 2}, colours);
        auto alpha = grayImage(2, 1, {128, 255});
        auto zar = ImageZAR::constructFromImageWithPalette(source.get(), alpha.get(), 0);

        ASSERT_NE(zar->palette(), nullptr);
        ASSERT_EQ(zar->palette()->size(), 256u);
        if (c.sourceColours == 0) {
            // A grey ramp: index 9 is (9, 9, 9), so the translucent pixel is a shadow.
            EXPECT_EQ(zar->palette()->color(9), Color32::rgb(9, 9, 9));
            EXPECT_EQ(zar->palette()->color(200), Color32::rgb(200, 200, 200));
            EXPECT_EQ(zar->runData(), (std::vector<uint8_t>{0x02, 0x07, 128, 0x05, 200}));
            EXPECT_EQ(zar->shadowIndex(), 9);
        } else {
            for (size_t i = 0; i < std::min<size_t>(c.sourceColours, 256); ++i)
                EXPECT_EQ(zar->palette()->color(static_cast<uint32_t>(i)), colours[i]);
        }
    }
}

TEST(ZarEncode, ResultIsAZarFormatOverItsRuns)
{
    auto source = indexedImage(3, 2, {1, 1, 1, 1, 1, 1});
    auto zar = ImageZAR::constructFromImage(source.get(), 0);
    EXPECT_EQ(zar->depth(), 0);
    EXPECT_EQ(zar->format().name, WideString("zar"));
    EXPECT_EQ(zar->pitch(), 0);
    EXPECT_EQ(zar->pixels(), zar->runData().data());
    EXPECT_EQ(zar->className(), WideString("Image"));
    // Runs, palette (125 + 4 x 256) and 16.
    EXPECT_EQ(zar->memorySize(), zar->runData().size() + 125 + 1024 + 16);
    EXPECT_EQ(ImageZAR::constructEmpty()->memorySize(), 16u);
}

TEST(ZarEncode, FailuresLeaveNothingToRead)
{
    auto target = makeRef<Image32>(Size{2, 2});
    const Color32 marker = Color32::rgb(1, 2, 3);

    auto mismatched = ImageZAR::constructFromImageWithPalette(indexedImage(2, 2, {1, 1, 1, 1}).get(),
                                                              grayImage(2, 1, {255, 255}).get(), 0);
    EXPECT_EQ(mismatched->size(), (Size{0, 0}));
    EXPECT_TRUE(mismatched->runData().empty());

    auto empty = ImageZAR::constructFromImage(indexedImage(0, 0, {}).get(), 0);
    EXPECT_TRUE(empty->runData().empty());

    // A source that cannot be locked gives a size without runs: nothing may read them.
    auto locked = makeRef<UnlockableImage>(Size{2, 2});
    auto unread = ImageZAR::constructFromImage(locked.get(), 0);
    EXPECT_EQ(unread->size(), (Size{2, 2}));
    EXPECT_TRUE(unread->runData().empty());
    EXPECT_EQ(unread->getPixel(Point{1, 1}), Color32{});
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            target->setPixel(Point{x, y}, marker);
    unread->copyTo(target.get(), Point{0, 0}, nullptr, nullptr);
    EXPECT_EQ(target->getPixel(Point{1, 1}), marker);
    EXPECT_EQ(unread->decodeToImage32(Rect{0, 0, 2, 2})->getPixel(Point{1, 1}), Color32{});
}

TEST(ZarPixels, GetPixelAndDecodeGiveColoursWithRunAlpha)
{
    // Opaque, translucent, shadow and transparent pixels on two lines.
    auto source = indexedImage(4, 2, {1, 1, 2, 1, 3, 1, 1, 1});
    auto alpha = grayImage(4, 2, {255, 128, 100, 0, 255, 0, 0, 50});
    auto zar = ImageZAR::constructFromImageWithPalette(source.get(), alpha.get(), 0);
    ASSERT_EQ(zar->shadowIndex(), 2);

    const Color32 expected[2][4] = {
        {Color32::rgb(200, 100, 50, 255), Color32::rgb(200, 100, 50, 128), Color32::rgb(9, 9, 9, 100), Color32{}},
        {Color32::rgb(10, 0, 0, 255), Color32{}, Color32{}, Color32::rgb(200, 100, 50, 50)},
    };
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y);
            EXPECT_EQ(zar->getPixel(Point{x, y}), expected[y][x]);
        }
    }

    // A rectangle reaching past the image: the pixels outside come out 0.
    auto decoded = zar->decodeToImage32(Rect{1, 0, 5, 2});
    ASSERT_EQ(decoded->size(), (Size{4, 2}));
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            SCOPED_TRACE(testing::Message() << "decoded " << x << ", " << y);
            EXPECT_EQ(decoded->getPixel(Point{x, y}), x < 3 ? expected[y][x + 1] : Color32{});
        }
    }

    RefPtr<Image8Pal> indices;
    RefPtr<Image8Gray> alphas;
    zar->decodeToImage8(Rect{0, 0, 4, 2}, indices, alphas);
    ASSERT_NE(indices->palette(), zar->palette());
    EXPECT_EQ(indices->palette()->colors(), zar->palette()->colors());
    const uint8_t wantIndex[2][4] = {{1, 1, 2, 0}, {3, 0, 0, 1}};
    const uint8_t wantAlpha[2][4] = {{255, 128, 100, 0}, {255, 0, 0, 50}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(indices->row(y)[x], wantIndex[y][x]);
            EXPECT_EQ(alphas->row(y)[x], wantAlpha[y][x]);
        }
    }
}

TEST(ZarPixels, EmptyRunsAnywhereAreSkipped)
{
    // Line 0: an empty translucent run, a shadow pixel, an empty opaque run,
    // an opaque pixel. Line 1: two empty runs, then a transparent pair.
    auto zar = zarFromRuns(2, 2, {0x02, 0x07, 90, 0x01, 0x05, 1, 0x00, 0x03, 0x08}, 0);
    ASSERT_EQ(zar->width(), 2);
    EXPECT_EQ(zar->getPixel(Point{0, 0}), (Color32{2, 4, 8, 90}));
    EXPECT_EQ(zar->getPixel(Point{1, 0}), Color32::rgb(200, 100, 50));
    EXPECT_EQ(zar->getPixel(Point{1, 1}), Color32{});
    EXPECT_EQ(zar->decodeToImage32(Rect{1, 0, 2, 1})->getPixel(Point{0, 0}), Color32::rgb(200, 100, 50));
}

TEST(ZarPixels, SeekFindsAColumnInsideALine)
{
    // Empty translucent run, shadow run of 2, translucent run of 1, transparent run of 3.
    const uint8_t line[] = {0x02, 0x0B, 128, 100, 0x06, 3, 128, 0x0C};
    struct Case {
        int32_t x;
        ZarRunType type;
        int32_t count;
        ptrdiff_t payload; // offset of the pixel's payload in the line
    };
    const Case cases[] = {
        {0, ZarRunType::Translucent, 0, 1}, // column 0: the first run as it is, even empty
        {1, ZarRunType::Shadow, 1, 3},
        {2, ZarRunType::Translucent, 1, 5}, // just past a run: the next run, whole
        {4, ZarRunType::Transparent, 2, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        ZarRunCursor cursor = seekZarRun(line, c.x);
        EXPECT_EQ(cursor.type, c.type);
        EXPECT_EQ(cursor.count, c.count);
        EXPECT_EQ(cursor.payload - line, c.payload);
    }
}
