// Drawing ZAR images onto 32- and 16-bit images: each mode of the draw
// state, the checkerboard, the corner light, clipping and the formats no
// blitter serves. Expected values are worked out from the blend rule
// (d x (255 - k) + s x k) / 256 per channel.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "halcyx/image/Image16.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/image/ZarDrawState.h"
#include "tests/halcyx/image/ZarTestSupport.h"
#include "tests/halcyx/image/TestPixelFormats.h"

using namespace halcyx;
using namespace halcyx::test;

namespace {

using imagetest::k555;
using imagetest::k565;

// Destination colour (40, 80, 120) before each draw.
constexpr uint32_t D = 0xFF285078;

// One line, twice: opaque kColour, translucent kColour at 128, shadow at 128
// (shadow index 0: kShadowColour), transparent.
const std::vector<uint8_t> kMixedLine = {0x05, 1, 0x06, 1, 128, 0x07, 128, 0x04};

std::vector<uint8_t> twice(const std::vector<uint8_t>& line)
{
    std::vector<uint8_t> out = line;
    out.insert(out.end(), line.begin(), line.end());
    return out;
}

uint32_t raw(const Image& image, int x, int y)
{
    const uint8_t* at = image.row(y) + x * (image.depth() / 8);
    uint32_t v = 0;
    for (int i = image.depth() / 8 - 1; i >= 0; --i)
        v = v << 8 | at[i];
    return v;
}

void fill(Image& image, uint32_t value)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            for (int i = 0; i < image.depth() / 8; ++i)
                image.row(y)[x * (image.depth() / 8) + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A 16-bit image counting its lock and unlock calls.
class CountingImage16 : public Image16 {
public:
    CountingImage16(const PixelFormat& format, const Size& size) : Image16(format, size) {}
    bool lock() override
    {
        ++locks;
        return lockWorks;
    }
    void unlock() override { ++unlocks; }
    bool lockWorks = true;
    int locks = 0;
    int unlocks = 0;
};

// Every test starts and ends with the draw state at rest and the lights off.
class ZarBlit : public testing::Test {
protected:
    void SetUp() override { rest(); }
    void TearDown() override { rest(); }
    static void rest()
    {
        ImageZAR::resetDrawState();
        for (Color32& c : zarDrawState.cornerLight)
            c = Color32{};
    }
};

} // namespace

TEST_F(ZarBlit, ModesOn32Bits)
{
    auto zar = zarFromRuns(4, 2, twice(kMixedLine), 0);
    struct Case {
        const char* what;
        std::function<void()> set;
        uint32_t even[4]; // destination line 0
        uint32_t odd[4];  // destination line 1
    };
    const Case cases[] = {
        {"plain", [] {}, {0xFFC86432, 0x00775954, 0x0017293C, D}, {0xFFC86432, 0x00775954, 0x0017293C, D}},
        {"alpha test, threshold 100",
         [] {
             zarDrawState.alphaTest = true;
             zarDrawState.alphaThreshold = 100;
         },
         {0xFFC86432, 0xFFC86432, 0xFF080402, D},
         {0xFFC86432, 0xFFC86432, 0xFF080402, D}},
        {"alpha test, threshold 128 (drawn only above it)",
         [] {
             zarDrawState.alphaTest = true;
             zarDrawState.alphaThreshold = 128;
         },
         {0xFFC86432, D, D, D},
         {0xFFC86432, D, D, D}},
        {"faded 200 (k = a x 200 >> 8 for translucent)",
         [] { zarDrawState.opacity = 200; },
         {0x00A45F40, 0x0066575C, 0x001B3249, D},
         {0x00A45F40, 0x0066575C, 0x001B3249, D}},
        {"alpha test ignored while faded",
         [] {
             zarDrawState.opacity = 200;
             zarDrawState.alphaTest = true;
             zarDrawState.alphaThreshold = 100;
         },
         {0x00A45F40, 0x0066575C, 0x001B3249, D},
         {0x00A45F40, 0x0066575C, 0x001B3249, D}},
        {"faded 0 still scales by 255 / 256",
         [] { zarDrawState.opacity = 0; },
         {0x00274F77, 0x00274F77, 0x00274F77, D},
         {0x00274F77, 0x00274F77, 0x00274F77, D}},
        {"half lines: even lines at 99, odd at 255",
         [] { zarDrawState.halfLines = true; },
         {0x0065575C, 0x0046536A, 0x00214160, D},
         {0x00C76331, 0x00775954, 0x0017293C, D}},
        {"checker, even squares",
         [] { zarDrawState.checker = true; },
         {0xFFC86432, D, 0x0017293C, D},
         {D, 0x00775954, D, D}},
        {"checker, odd squares",
         [] {
             zarDrawState.checker = true;
             zarDrawState.checkerOdd = true;
         },
         {D, 0x00775954, D, D},
         {0xFFC86432, D, 0x0017293C, D}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rest();
        c.set();
        const ZarDrawState before = zarDrawState;
        auto target = makeRef<Image32>(Size{4, 2});
        fill(*target, D);
        zar->copyTo(target.get(), Point{0, 0}, nullptr, nullptr);
        for (int x = 0; x < 4; ++x) {
            SCOPED_TRACE(x);
            EXPECT_EQ(raw(*target, x, 0), c.even[x]);
            EXPECT_EQ(raw(*target, x, 1), c.odd[x]);
        }
        EXPECT_EQ(zarDrawState.opacity, before.opacity);
        EXPECT_EQ(target->lockCount(), 0);
        EXPECT_EQ(zar->lockCount(), 0);
    }
}

TEST_F(ZarBlit, CheckerboardFollowsDestinationCoordinates)
{
    auto zar = zarFromRuns(3, 2, {0x0D, 1, 1, 1, 0x0D, 1, 1, 1});
    zarDrawState.checker = true;
    struct Case {
        Point at;
        std::vector<Point> covered;
    };
    for (const Case& c : {Case{{0, 0}, {{0, 0}, {2, 0}, {1, 1}}}, Case{{1, 0}, {{2, 0}, {1, 1}, {3, 1}}}}) {
        SCOPED_TRACE(testing::Message() << "at " << c.at.x);
        auto target = makeRef<Image32>(Size{4, 2});
        fill(*target, 0);
        zar->copyTo(target.get(), c.at, nullptr, nullptr);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 4; ++x) {
                bool want = std::find(c.covered.begin(), c.covered.end(), Point{x, y}) != c.covered.end();
                EXPECT_EQ(raw(*target, x, y), want ? 0xFFC86432u : 0u) << x << ", " << y;
            }
        }
    }
}

TEST_F(ZarBlit, SixteenBitFormatsAndTheBlitterCache)
{
    struct Case {
        const char* what;
        const PixelFormat* format; // null: 32 bits
        uint32_t before;
        uint32_t after[4];
    };
    // 565: s 0xCB26, d 0x2A8F; 555: s 0x6586, d 0x154F; each channel blended in place.
    const Case cases[] = {
        {"32", nullptr, D, {0xFFC86432, 0x00775954, 0x0017293C, D}},
        {"565", &k565, 0x2A8F, {0xCB26, 0x72CA, 0x1147, 0x2A8F}},
        {"555", &k555, 0x154F, {0x6586, 0x394A, 0x0887, 0x154F}},
        {"32 again", nullptr, D, {0xFFC86432, 0x00775954, 0x0017293C, D}},
    };
    // One image, so one palette, for every format: its converted tables must be
    // told apart by their masks as well as their depth (565 and 555 are both 16 bits).
    auto zar = zarFromRuns(4, 2, twice(kMixedLine), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Image> target;
        if (c.format)
            target = makeRef<Image16>(*c.format, Size{4, 2});
        else
            target = makeRef<Image32>(Size{4, 2});
        fill(*target, c.before);
        zar->copyTo(target.get(), Point{0, 0}, nullptr, nullptr);
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(raw(*target, x, 1), c.after[x]) << x;
    }
}

TEST_F(ZarBlit, UnsupportedOrUnlockableDestinationIsLeftAlone)
{
    auto zar = zarFromRuns(4, 2, twice(kMixedLine), 0);
    // A format no blitter serves (and before it a supported one, so the cache is filled).
    auto other = makeRef<Image32>(Size{4, 2});
    zar->copyTo(other.get(), Point{0, 0}, nullptr, nullptr);

    auto odd = makeRef<CountingImage16>(PixelFormat(16, 0x0F00, 0x00F0, 0x000F), Size{4, 2});
    fill(*odd, 0x1234);
    zar->copyTo(odd.get(), Point{0, 0}, nullptr, nullptr);
    EXPECT_EQ(raw(*odd, 0, 0), 0x1234u);
    EXPECT_EQ(odd->locks, odd->unlocks);
    EXPECT_EQ(odd->lockCount(), 0);
    EXPECT_EQ(zar->lockCount(), 0);

    auto refusing = makeRef<CountingImage16>(k565, Size{4, 2});
    fill(*refusing, 0x1234);
    refusing->lockWorks = false;
    zar->copyTo(refusing.get(), Point{0, 0}, nullptr, nullptr);
    EXPECT_EQ(refusing->unlocks, 0);
    EXPECT_EQ(zar->lockCount(), 0);
    refusing->lockWorks = true;
    EXPECT_EQ(refusing->readPixel(Point{0, 0}, nullptr), k565.toColor(0x1234));

    // The cache still serves the format it held.
    auto again = makeRef<Image32>(Size{4, 2});
    fill(*again, D);
    zar->copyTo(again.get(), Point{0, 0}, nullptr, nullptr);
    EXPECT_EQ(raw(*again, 1, 0), 0x00775954u);
}

TEST_F(ZarBlit, SourceRectangleStartingInsideARun)
{
    // One translucent run of four: two of kColour, then two of the filler, all at 255.
    auto zar = zarFromRuns(4, 1, {0x12, 1, 255, 1, 255, 9, 255, 9, 255});
    auto target = makeRef<Image32>(Size{3, 1});
    fill(*target, 0);
    const Rect source{2, 0, 4, 1};
    zar->copyTo(target.get(), Point{0, 0}, &source, nullptr);
    // The filler (100, 150, 200) x 255 / 256.
    EXPECT_EQ(raw(*target, 0, 0), 0x006395C7u);
    EXPECT_EQ(raw(*target, 1, 0), 0x006395C7u);
    EXPECT_EQ(raw(*target, 2, 0), 0u);
}

TEST_F(ZarBlit, CornerLight)
{
    std::vector<Color32> whitePalette = testPalette();
    whitePalette[1] = Color32::white;
    whitePalette[0] = Color32::white;
    const Color32 off{};
    const Color32 full = Color32::fromValue(0xFFFFFFFF);
    const Color32 red = Color32::fromValue(0x00FF0000);
    struct Case {
        const char* what;
        int32_t w, h;
        std::vector<uint8_t> runs;
        std::vector<Color32> palette;
        Color32 corners[4]; // top-left, top-right, bottom-right, bottom-left
        std::function<void()> set;
        std::vector<uint32_t> want; // row after row, destination cleared to 0 before
    };
    const Case cases[] = {
        // Full light is 255 x 256, so white comes out (254, 254, 254) and kColour darkens.
        {"full light still darkens",
         2,
         1,
         {0x05, 1, 0x05, 9},
         testPalette(),
         {full, full, full, full},
         [] {},
         {0x00C76331, 0x00639500 | 0xC7}},
        // Light 0, 21760, 43520 across three pixels; the translucent pixel
        // (alpha 255) enters the blend unrounded: red exact, green to 1/256,
        // blue to an integer, giving (84, 84, 83) where rounding first gives 83.
        {"left to right, unrounded in blends",
         3,
         1,
         {0x05, 1, 0x06, 1, 255, 0x05, 1},
         whitePalette,
         {off, full, full, off},
         [] {},
         {0x00000000, 0x00545453, 0x00A9A9A9}},
        // Down the left edge: 0, 85, 170 in red only (corner byte 2).
        {"top to bottom, red only",
         1,
         3,
         {0x05, 1, 0x05, 1, 0x05, 1},
         whitePalette,
         {off, off, red, red},
         [] {},
         {0x00000000, 0x00540000, 0x00A90000}},
        // A shadow run is lit once, with the light reached after it (full).
        {"shadow run lit after the run",
         2,
         1,
         {0x0B, 255, 255},
         whitePalette,
         {off, full, full, off},
         [] {},
         {0x00FDFDFD, 0x00FDFDFD}},
        // Alpha test: translucent lit and stored rounded, shadow solid and unlit.
        {"alpha test keeps shadows unlit",
         3,
         1,
         {0x06, 1, 200, 0x07, 200, 0x05, 1},
         whitePalette,
         {full, full, full, full},
         [] {
             zarDrawState.alphaTest = true;
             zarDrawState.alphaThreshold = 100;
         },
         {0x00FEFEFE, 0xFFFFFFFF, 0x00FEFEFE}},
        // Faded lit opaque: blend(lit white, 0, 128) per channel.
        {"faded",
         1,
         1,
         {0x05, 1},
         whitePalette,
         {full, full, full, full},
         [] { zarDrawState.opacity = 128; },
         {0x007F7F7F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rest();
        c.set();
        ImageZAR::setCornerLight(c.corners[0], c.corners[1], c.corners[2], c.corners[3]);
        EXPECT_TRUE(zarDrawState.lightOn);
        auto zar = zarFromRuns(c.w, c.h, c.runs, 0, c.palette);
        auto target = makeRef<Image32>(Size{c.w, c.h});
        fill(*target, 0);
        zar->copyTo(target.get(), Point{0, 0}, nullptr, nullptr);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                EXPECT_EQ(raw(*target, x, y), c.want[static_cast<size_t>(y * c.w + x)]) << x << ", " << y;
    }

    // 565, full light: each channel ((s & M) x 65280) >> 16, masked: 0xCB26 -> 0xC305.
    rest();
    ImageZAR::setCornerLight(full, full, full, full);
    auto zar = zarFromRuns(1, 1, {0x05, 1});
    auto target = makeRef<Image16>(k565, Size{1, 1});
    fill(*target, 0);
    zar->copyTo(target.get(), Point{0, 0}, nullptr, nullptr);
    EXPECT_EQ(raw(*target, 0, 0), 0xC305u);

    // Resetting the draw state turns the light off and keeps the corners.
    EXPECT_FALSE(ImageZAR::resetDrawState());
    EXPECT_FALSE(zarDrawState.lightOn);
    EXPECT_EQ(zarDrawState.cornerLight[2], full);
}

// Drawing in pieces through clip rectangles gives the same pixels as one
// draw, light and checkerboard included: both belong to the rectangle asked
// for and to destination coordinates, not to the clipped part.
TEST_F(ZarBlit, ClippedEqualsUnclipped)
{
    // 7 x 4 with runs of every kind; shadow runs are single pixels.
    std::vector<uint8_t> indices, alpha;
    for (int i = 0; i < 28; ++i) {
        indices.push_back(static_cast<uint8_t>(i % 5 == 2 ? 2 : 1 + (i * 7) % 200));
        const uint8_t levels[] = {255, 255, 0, 130, 60, 255, 200, 0};
        alpha.push_back(levels[(i * 3) % 8]);
    }
    auto zar =
        ImageZAR::constructFromImageWithPalette(indexedImage(7, 4, indices).get(), grayImage(7, 4, alpha).get(), 0);
    const Color32 corners[4] = {Color32::fromValue(0x00FF2010), Color32::fromValue(0x0010FF80),
                                Color32::fromValue(0x00FFFFFF), Color32::fromValue(0x00000040)};
    struct Case {
        const char* what;
        std::function<void()> set;
    };
    const Case cases[] = {
        {"plain", [] {}},
        {"lit", [&] { ImageZAR::setCornerLight(corners[0], corners[1], corners[2], corners[3]); }},
        {"lit, faded, checker",
         [&] {
             ImageZAR::setCornerLight(corners[0], corners[1], corners[2], corners[3]);
             zarDrawState.opacity = 180;
             zarDrawState.checker = true;
         }},
        {"lit alpha test, half lines",
         [&] {
             ImageZAR::setCornerLight(corners[0], corners[1], corners[2], corners[3]);
             zarDrawState.alphaTest = true;
             zarDrawState.halfLines = true;
         }},
    };
    const Rect source{1, 0, 7, 4};
    for (const Rect* asked : {static_cast<const Rect*>(nullptr), &source}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (asked ? ", source rectangle" : ""));
            rest();
            c.set();
            for (const PixelFormat* format : {static_cast<const PixelFormat*>(nullptr), &k565}) {
                auto make = [&] {
                    RefPtr<Image> image;
                    if (format)
                        image = makeRef<Image16>(*format, Size{9, 6});
                    else
                        image = makeRef<Image32>(Size{9, 6});
                    fill(*image, 0x00336699);
                    return image;
                };
                auto whole = make();
                auto pieces = make();
                zar->copyTo(whole.get(), Point{1, 1}, asked, nullptr);
                for (const Rect& clip : {Rect{0, 0, 4, 3}, Rect{4, 0, 9, 3}, Rect{0, 3, 3, 6}, Rect{3, 3, 9, 6}})
                    zar->copyTo(pieces.get(), Point{1, 1}, asked, &clip);
                for (int y = 0; y < 6; ++y)
                    for (int x = 0; x < 9; ++x)
                        ASSERT_EQ(raw(*pieces, x, y), raw(*whole, x, y)) << x << ", " << y;
            }
        }
    }
}

// Lit opaque pictures of every size a game draws, whole, by a quadrant and
// clipped, against the light worked out pixel by pixel with 64-bit sums: the
// edges interpolated down the light rectangle, the step across the line cut
// toward zero, each channel (c x L) >> 16. Widths that are not a multiple of
// four and lights past 4096 pixels are included.
TEST_F(ZarBlit, LitOpaquePixelsFollowTheExactLight)
{
    std::vector<Color32> colours(256);
    for (uint32_t i = 0; i < 256; ++i)
        colours[i] =
            Color32::rgb(static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>((i * 37) & 0xFF));
    const Color32 corners[4] = {Color32::fromValue(0x00FF2010), Color32::fromValue(0x0010FF80),
                                Color32::fromValue(0x00FFFFFF), Color32::fromValue(0x00000040)};
    struct Case {
        const char* what;
        int32_t w, h;
        std::optional<Rect> source; // also the light's rectangle
        std::optional<Rect> clip;
        bool alphaTest;
    };
    const Case cases[] = {
        {"a ground tile", 64, 32, std::nullopt, std::nullopt, false},
        {"its lower right quadrant", 64, 32, Rect{32, 16, 64, 32}, std::nullopt, false},
        {"clipped inside, odd width", 37, 9, std::nullopt, Rect{3, 2, 30, 8}, false},
        {"under the alpha test", 23, 5, std::nullopt, std::nullopt, true},
        {"a light wider than 4096", 4101, 2, std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rest();
        std::vector<uint8_t> indices(static_cast<size_t>(c.w) * c.h);
        for (size_t i = 0; i < indices.size(); ++i)
            indices[i] = static_cast<uint8_t>((i * 151 + i / 7) & 0xFF);
        auto zar = ImageZAR::constructFromImageWithPalette(
            indexedImage(c.w, c.h, indices, colours).get(),
            grayImage(c.w, c.h, std::vector<uint8_t>(indices.size(), 255)).get(), 0);
        zarDrawState.alphaTest = c.alphaTest;
        zarDrawState.alphaThreshold = 128;
        ImageZAR::setCornerLight(corners[0], corners[1], corners[2], corners[3]);
        auto target = makeRef<Image32>(Size{c.w, c.h});
        fill(*target, 0x00336699);
        const Rect* source = c.source ? &*c.source : nullptr;
        zar->copyTo(target.get(), Point{source ? source->left : 0, source ? source->top : 0}, source,
                    c.clip ? &*c.clip : nullptr);

        const Rect light = c.source ? *c.source : Rect{0, 0, c.w, c.h};
        Rect drawn = light;
        if (c.clip)
            drawn = drawn.intersected(*c.clip);
        const int64_t h = light.bottom - light.top;
        const int64_t w = light.right - light.left;
        for (int32_t y = 0; y < c.h; ++y) {
            for (int32_t x = 0; x < c.w; ++x) {
                uint32_t want = 0x00336699;
                if (x >= drawn.left && x < drawn.right && y >= drawn.top && y < drawn.bottom) {
                    const Color32 s = colours[indices[static_cast<size_t>(y * c.w + x)]];
                    const uint8_t channels[3] = {s.r, s.g, s.b};
                    want = 0;
                    for (int k = 0; k < 3; ++k) {
                        auto corner = [&](int n) -> int64_t {
                            return k == 0 ? corners[n].r : k == 1 ? corners[n].g : corners[n].b;
                        };
                        const int64_t dy = y - light.top;
                        const int64_t left = corner(0) + ((corner(3) - corner(0)) * dy) / h;
                        const int64_t right = corner(1) + ((corner(2) - corner(1)) * dy) / h;
                        const int64_t step = (right * 256 - left * 256) / w;
                        const int64_t value = left * 256 + step * (x - light.left);
                        const uint64_t lit = (uint64_t{channels[k]} * static_cast<uint64_t>(value)) >> 16;
                        want |= static_cast<uint32_t>(lit & 0xFF) << (16 - 8 * k);
                    }
                }
                ASSERT_EQ(raw(*target, x, y), want) << x << ", " << y;
            }
        }
    }
}

// Plain draws onto 32 bits copy opaque pixels from an expansion made on the
// second draw with the same table. Each draw must equal the first draw of a
// fresh twin (which looks every pixel up), whole, from a source rectangle
// starting inside runs and clipped, also right after the palette's colours
// are edited, the palette is replaced or adjusted, and the image is refilled.
TEST_F(ZarBlit, ExpandedOpaquePixelsEqualLookedUpOnes)
{
    const int w = 70, h = 5; // lines of two opaque runs, and lines with gaps
    auto indicesOf = [&](int salt) {
        std::vector<uint8_t> indices;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                indices.push_back(static_cast<uint8_t>(x * 13 + y * 29 + salt));
        return indexedImage(w, h, indices);
    };
    std::vector<uint8_t> alphaValues;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            alphaValues.push_back(y % 2 == 0 ? 255 : x % 9 < 5 ? 255 : x % 9 == 5 ? 0 : 90);
    auto alpha = grayImage(w, h, alphaValues);
    auto indices = indicesOf(0);
    std::vector<Color32> colours(256);
    for (int i = 0; i < 256; ++i)
        colours[i] = Color32::rgb(static_cast<uint8_t>(i), static_cast<uint8_t>(i * 3), static_cast<uint8_t>(255 - i));
    auto zar = ImageZAR::constructFromImageWithPalette(indices.get(), alpha.get(), 0);
    zar->palette()->setColors(colours);

    struct Draw {
        Point at;
        std::optional<Rect> source;
        std::optional<Rect> clip;
    };
    const Draw draws[] = {
        {{1, 1}, {}, {}},
        {{-3, 2}, Rect{5, 1, 67, 5}, {}},
        {{0, 0}, {}, Rect{10, 1, 40, 4}},
    };
    auto drawWith = [&](ImageZAR& image, const Draw& d) {
        auto target = makeRef<Image32>(Size{w + 4, h + 3});
        fill(*target, 0x00336699);
        image.copyTo(target.get(), d.at, d.source ? &*d.source : nullptr, d.clip ? &*d.clip : nullptr);
        return target;
    };
    auto check = [&](const char* what) {
        SCOPED_TRACE(what);
        for (const Draw& d : draws) {
            for (int pass = 0; pass < 3; ++pass) {
                auto drawn = drawWith(*zar, d);
                auto twin = ImageZAR::constructFromImageWithPalette(indices.get(), alpha.get(), 0);
                twin->setPalette(zar->palette());
                auto lookedUp = drawWith(*twin, d);
                for (int y = 0; y < lookedUp->height(); ++y)
                    for (int x = 0; x < lookedUp->width(); ++x)
                        ASSERT_EQ(raw(*drawn, x, y), raw(*lookedUp, x, y)) << pass << ": " << x << ", " << y;
            }
        }
        EXPECT_GE(ImageZAR::expansionBytes(), size_t{w} * h * 4);
    };

    check("first palette");
    std::reverse(colours.begin(), colours.end());
    zar->palette()->setColors(colours);
    check("colours edited");
    auto replaced = makeRef<Palette>();
    replaced->setColors(testPalette());
    zar->setPalette(replaced.get());
    check("palette replaced");
    zar->palette()->setModulation(ColorVector(0.5f, 1.0f, 0.25f));
    check("palette adjusted");
    indices = indicesOf(101);
    ASSERT_TRUE(zar->encodeWithAlpha(indices.get(), alpha.get(), 0));
    zar->setPalette(replaced.get());
    check("refilled");
}

// The expansions keep to the byte limit, the least recently used dropped
// first and counted; an image larger than the limit is drawn without one.
TEST_F(ZarBlit, ExpansionsKeepToTheirLimit)
{
    auto opaque = [] {
        const std::vector<uint8_t> indices(64 * 64, 7), alpha(64 * 64, 255);
        return ImageZAR::constructFromImageWithPalette(indexedImage(64, 64, indices).get(),
                                                       grayImage(64, 64, alpha).get(), 0);
    };
    const size_t one = 64 * 64 * 4 + 64;
    auto target = makeRef<Image32>(Size{64, 64});
    const size_t bytesBefore = ImageZAR::expansionBytes();
    const uint64_t droppedBefore = ImageZAR::expansionsDropped();
    EXPECT_EQ(bytesBefore, 0u) << "an image of an earlier test kept its expansion";
    ImageZAR::setExpansionLimit(bytesBefore + one + one / 2);
    {
        auto a = opaque();
        auto b = opaque();
        for (int i = 0; i < 2; ++i)
            a->copyTo(target.get(), Point{0, 0}, nullptr, nullptr);
        EXPECT_EQ(ImageZAR::expansionBytes(), bytesBefore + one);
        for (int i = 0; i < 2; ++i)
            b->copyTo(target.get(), Point{0, 0}, nullptr, nullptr);
        EXPECT_EQ(ImageZAR::expansionBytes(), bytesBefore + one);
        EXPECT_EQ(ImageZAR::expansionsDropped(), droppedBefore + 1);
        EXPECT_EQ(raw(*target, 63, 63), b->getPixel(Point{63, 63}).value());
    }
    EXPECT_EQ(ImageZAR::expansionBytes(), bytesBefore);
    ImageZAR::setExpansionLimit(bytesBefore + one - 1);
    {
        auto a = opaque();
        for (int i = 0; i < 3; ++i)
            a->copyTo(target.get(), Point{0, 0}, nullptr, nullptr);
        EXPECT_EQ(ImageZAR::expansionBytes(), bytesBefore);
    }
    ImageZAR::setExpansionLimit(ImageZAR::DefaultExpansionLimit);
}
