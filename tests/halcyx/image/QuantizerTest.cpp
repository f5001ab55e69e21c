/*
 * Checks that the quantiser keeps an image's colours exactly while they fit the limit and falls
 * back to median cut when they do not. Pixels are counted in a histogram with 64 red, 64 green and
 * 32 blue steps, and a separate list keeps the exact colours in the order met. On overflow the
 * occupied cells are divided into boxes, and each box yields one palette entry, the mean of its
 * cell centres weighted by pixel count. The images are mostly single rows, so the order of a
 * colour list is the order in which the pixels are met.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "halcyx/image/Image16.h"
#include "halcyx/image/Image24.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/Palette.h"
#include "halcyx/image/Quantizer.h"
#include "ImagingTestSupport.h"

using namespace halcyx;
using imaging_test::fill;
using imaging_test::ReportCapture;

namespace {

// A one-row image of the given colours, in a layout chosen by `make`.
template <class Make> RefPtr<Image> rowOf(const std::vector<Color32>& colours, Make make)
{
    RefPtr<Image> image = make(Size{static_cast<int32_t>(colours.size()), 1});
    // Held for the whole loop, so that the setPixel calls run while the image is being accessed.
    Image::Access access(image.get());
    for (size_t i = 0; i < colours.size(); ++i) {
        image->setPixel(Point{static_cast<int32_t>(i), 0}, colours[i]);
    }
    return image;
}

RefPtr<Image> row32(const std::vector<Color32>& colours)
{
    return rowOf(colours, [](Size s) -> RefPtr<Image> { return makeRef<Image32>(s); });
}

// n colours, each in a histogram cell of its own (red and green on cell centres, blue 0).
std::vector<Color32> distinctCells(int n)
{
    std::vector<Color32> colours;
    for (int i = 0; i < n; ++i) {
        // Red changes fastest: i = 64 gives red 2, green 6. Cells stay distinct up to n = 4096,
        // after which green wraps in the cast. Blue 4 is the centre of blue cell 0, so a box
        // holding one such cell averages to exactly the input colour.
        colours.push_back(
            Color32::rgb(static_cast<uint8_t>((i % 64) * 4 + 2), static_cast<uint8_t>((i / 64) * 4 + 2), 4, 255));
    }
    return colours;
}

} // namespace

TEST(Quantizer, FewColoursAreKeptExactlyInFirstMetOrder)
{
    // The alpha of 7 is there to be ignored: the palette entry must come out with alpha 255.
    const Color32 a = Color32::rgb(200, 10, 10, 7);
    const Color32 b = Color32::rgb(0, 0, 3);
    const Color32 c = Color32::rgb(0, 0, 0); // same histogram cell as b
    const std::vector<Color32> pixels{a, b, a, c, b, c, a};
    struct Case {
        const char* what;
        RefPtr<Image> image;
        const char* warning;
    } cases[] = {
        {"32-bit", row32(pixels), nullptr},
        {"24-bit", rowOf(pixels, [](Size s) -> RefPtr<Image> { return makeRef<Image24>(s); }), nullptr},
        {"masked 32-bit",
         rowOf(pixels,
               [](Size s) -> RefPtr<Image> {
                   // Red and blue are exchanged in memory, yet the palette has to match the other
                   // layouts.
                   return makeRef<Image32Masked>(PixelFormat(32, 0xFF, 0xFF00, 0xFF0000), s);
               }),
         "Performance issue: unoptimized generatePalette()"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A new capture for each layout empties the shared line list, so the counts below belong
        // to this case alone.
        ReportCapture warnings;
        Quantizer q;
        const Palette& p = q.generatePalette(*k.image, 256);
        ASSERT_EQ(p.size(), 256u);
        EXPECT_EQ(p.color(0), Color32::rgb(200, 10, 10, 255));
        EXPECT_EQ(p.color(1), b);
        EXPECT_EQ(p.color(2), c);
        for (uint32_t i = 3; i < 256; ++i) {
            // Entries past the colours found are padded with 0, alpha included.
            ASSERT_EQ(p.color(i).value(), 0u) << i;
        }
        EXPECT_FALSE(q.overflow());
        EXPECT_EQ(q.exactCount(), 3);
        // b and c fall in cell 0 and occur twice each, 2 + 2 = 4, while the exact list still tells
        // them apart.
        EXPECT_EQ(q.histogram()[0], 4u);
        EXPECT_EQ(ReportCapture::lines().size(), k.warning ? 1u : 0u);
        if (k.warning) {
            EXPECT_EQ(ReportCapture::count(k.warning), 1);
        }
    }
}

TEST(Quantizer, MedianCutOnlyBeyondTheColourLimit)
{
    // n above 256 does not raise the limit, and -1 also gives 256. The first two rows sit on
    // either side of the limit, and the last shows that a small n forces the cut too.
    struct Case {
        int colours;
        int32_t n;
        bool cut;
        uint32_t size;
    } cases[] = {
        {256, 256, false, 256}, {257, 256, true, 256}, {257, 300, true, 256}, {257, -1, true, 256}, {3, 2, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.colours) + " colours, n " + std::to_string(c.n));
        const auto colours = distinctCells(c.colours);
        auto image = row32(colours);
        Quantizer q;
        const Palette& p = q.generatePalette(*image, c.n);
        EXPECT_EQ(p.size(), c.size);
        EXPECT_EQ(q.overflow(), c.cut);
        if (!c.cut) {
            EXPECT_EQ(p.colors(), colours);
            EXPECT_TRUE(q.boxes().empty());
            continue;
        }
        // Every box holds at least one colour; a box of one cell gives that cell's centre.
        EXPECT_EQ(q.boxes().size(), c.size);
        const std::set<uint32_t> input = [&] {
            std::set<uint32_t> s;
            for (Color32 k : colours)
                s.insert(k.value());
            return s;
        }();
        int single = 0;
        for (size_t i = 0; i < q.boxes().size(); ++i) {
            // Box i is the source of palette entry i.
            const QuantBox& box = q.boxes()[i];
            EXPECT_GT(box.colorCount, 0);
            if (box.colorCount == 1) {
                ++single;
                EXPECT_TRUE(input.count(p.color(static_cast<uint32_t>(i)).value())) << i;
            }
        }
        // 257 occupied cells in 256 non-empty boxes leave one box with two cells and 255 with one.
        // Three cells in two boxes leave a single one.
        EXPECT_GE(single, c.colours == 257 ? 255 : 1);
    }
}

TEST(Quantizer, MedianCutSplitsAlongTheWeightedLongestAxis)
{
    // Red, green and blue equally often: green is longest (63 x 236).
    auto image = row32({Color32::red, Color32::green, Color32::blue, Color32::red, Color32::green, Color32::blue});
    // Red spans 63 x 120 and blue 31 x 88, both shorter than green. The cut therefore separates
    // green, and the other box averages red (254, 2, 4) with blue (2, 2, 252) to (128, 2, 128).
    Quantizer q;
    const Palette& p = q.generatePalette(*image, 2);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p.color(0), Color32::rgb(128, 2, 128));
    EXPECT_EQ(p.color(1), Color32::rgb(2, 254, 4));

    // One colour for two: the count-weighted mean of the cell centres.
    auto two = row32({Color32::black, Color32::black, Color32::white, Color32::black});
    Quantizer q1;
    const Palette& mean = q1.generatePalette(*two, 1);
    ASSERT_EQ(mean.size(), 1u);
    // Three black pixels and one white: (3 x 2 + 254) / 4 = 65 for red and green, (3 x 4 + 252) /
    // 4 = 66 for blue.
    EXPECT_EQ(mean.color(0), Color32::rgb(65, 65, 66));

    // No colours at all asked for: an empty palette.
    Quantizer q0;
    EXPECT_EQ(q0.generatePalette(*two, 0).size(), 0u);
}

TEST(Quantizer, QuantBoxShrinksToItsCells)
{
    std::vector<uint32_t> histogram(Quantizer::HistogramSize, 0);
    // A cell's index is red x 2048 + green x 32 + blue, so this is cell (10, 20, 3) with five
    // pixels.
    histogram[10 * 2048 + 20 * 32 + 3] = 5;
    histogram[12 * 2048 + 22 * 32 + 7] = 1;
    QuantBox box;
    // update only narrows the box, so the upper bounds must first span the whole histogram.
    box.redMax = 63;
    box.greenMax = 63;
    box.blueMax = 31;
    box.update(histogram);
    EXPECT_EQ(box.redMin, 10);
    EXPECT_EQ(box.redMax, 12);
    EXPECT_EQ(box.greenMin, 20);
    EXPECT_EQ(box.greenMax, 22);
    EXPECT_EQ(box.blueMin, 3);
    EXPECT_EQ(box.blueMax, 7);
    // The sum of squared weighted sides: red 2 x 4 x 30 = 240, green 2 x 4 x 59 = 472, blue 4 x 8
    // x 11 = 352.
    EXPECT_EQ(box.volume, 240 * 240 + 472 * 472 + 352 * 352);
    // Counts occupied cells, not the six pixels in them.
    EXPECT_EQ(box.colorCount, 2);
    // Red (5 x 42 + 50 + 3) / 6 = 43, likewise green and blue.
    EXPECT_EQ(box.averageColor(histogram), Color32::rgb(43, 83, 33));

    QuantBox emptyBox;
    // With no pixels in the box there is no total to divide by, and the result is opaque black.
    EXPECT_EQ(emptyBox.averageColor(histogram), Color32::rgb(0, 0, 0, 255));
}

TEST(Quantizer, ImageListSharesOnePalette)
{
    auto first = row32({Color32::red, Color32::green});
    auto second = row32({Color32::green, Color32::blue});
    const PixelFormat k565(16, 0xF800, 0x07E0, 0x001F);
    auto third = rowOf({Color32::white}, [&](Size s) -> RefPtr<Image> { return makeRef<Image16>(k565, s); });
    ReportCapture warnings;
    // The null entry is skipped but keeps its place in the numbering, so the image added later is
    // reported as number 3.
    std::vector<Image*> list{nullptr, first.get(), second.get()};
    Quantizer q;
    const Palette& p = q.generatePaletteForImages(list, 8);
    ASSERT_EQ(p.size(), 8u);
    EXPECT_EQ(p.color(0), Color32::red);
    // Green occurs in both images and is stored once, which puts blue at index 2.
    EXPECT_EQ(p.color(1), Color32::green);
    EXPECT_EQ(p.color(2), Color32::blue);
    EXPECT_EQ(p.color(3).value(), 0u);
    EXPECT_TRUE(ReportCapture::lines().empty());

    list.push_back(third.get());
    Quantizer q2;
    // White comes back from 565 without its low bits, hence 248, 252, 248.
    EXPECT_EQ(q2.generatePaletteForImages(list, 8).color(3), Color32::rgb(248, 252, 248));
    EXPECT_EQ(ReportCapture::count("Performance issue: unoptimized generatePalette(), image no: 3"), 1);
}

TEST(Quantizer, ImageThatCannotBeLockedAddsNothing)
{
    auto image = makeRef<imaging_test::FailingLock>(Size{2, 2});
    fill(*image, Color32::red);
    // Switched off only after the fill, so red pixels are there to be found if the failed lock
    // were ignored.
    image->lockWorks = false;
    Quantizer q;
    const Palette& p = q.generatePalette(*image, 4);
    // The palette still has the requested size, made up of zero entries.
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p.color(0).value(), 0u);
    EXPECT_EQ(q.exactCount(), 0);
}
