/*
 * Tests the image filters from the registry, through their curves, to the resampling built on
 * them. Filters are looked up by name in the shared filterManager, which the fixture fills once if
 * needed, and their values, descriptions and window products are compared with numbers known from
 * the formulas. The resampling tests build small images, run resample and compare pixels. Some
 * comparisons are exact; others allow a few steps because the fixed-point weights are truncated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "halcyx/image/FilterManager.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageResample.h"
#include "ImagingTestSupport.h"

using namespace halcyx;
using imaging_test::at;
using imaging_test::filled32;
using imaging_test::ReportCapture;

namespace {

class FilterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The manager is shared, so it may be filled already; inserting a name it knows is refused
        // with a warning, which this check avoids.
        if (filterManager.find(WideString("point")) == nullptr) {
            filterManager.registerDefaults();
        }
    }
    static const Filter& get(const char* name)
    {
        const Filter* f = filterManager.find(WideString(name));
        EXPECT_NE(f, nullptr) << name;
        return *f;
    }
};

// The order is part of the check: the registry test compares entry i with name i.
const char* const kNames[] = {"point",    "box",  "triangle", "quadratic", "cubic",   "catrom",   "mitchell",
                              "gaussian", "sinc", "bessel",   "hanning",   "hamming", "blackman", "kaiser"};

// A w x h image whose pixel (x, y) is the given function of x and y, opaque.
template <class F> RefPtr<Image32> pattern(int32_t w, int32_t h, F colour)
{
    auto image = makeRef<Image32>(Size{w, h});
    Image::Access access(image.get());
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            image->setPixel(Point{x, y}, colour(x, y));
        }
    }
    return image;
}

} // namespace

TEST_F(FilterTest, RegistryHoldsTheStandardFiltersInOrder)
{
    ASSERT_GE(filterManager.count(), 14);
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(filterManager.filters()[static_cast<size_t>(i)].name.toUtf8(), kNames[i]);
    }
    EXPECT_EQ(filterManager.find(WideString("triangle")), &filterManager.filters()[2]);
    EXPECT_EQ(filterManager.find(WideString("lanczos")), nullptr);

    ReportCapture warnings;
    const int32_t before = filterManager.count();
    // Entry 1 of the standard filters is box, which is registered already. The refusal has to show
    // in three ways: a false result, an unchanged count and one warning, caught by the capture
    // made beforehand.
    EXPECT_FALSE(Filter::insert(standardFilters()[1]));
    EXPECT_EQ(filterManager.count(), before);
    EXPECT_EQ(ReportCapture::count("warning: Filter::insert - there's already a filter called box"), 1);
}

TEST_F(FilterTest, FilterValuesAndIdentities)
{
    // The points lie at centres, at joins between curve pieces and at or past the edges. Point is
    // half open: -0.5 is inside, 0.5 outside. Values follow from the formulas: blackman at 0.5 is
    // 0.42 + 0.5 cos(pi/2) + 0.08 cos(pi) = 0.34, hamming at 1 is 0.54 - 0.46 = 0.08, and cubic at
    // -1, 0 and 1 adds up to 1/6 + 2/3 + 1/6 = 1.
    struct Case {
        const char* name;
        float x;
        double value;
    } cases[] = {
        {"point", 0.0f, 1.0},
        {"point", 0.5f, 0.0},
        {"point", -0.5f, 1.0},
        {"box", 0.49f, 1.0},
        {"box", 0.5f, 0.0},
        {"triangle", 0.25f, 0.75},
        {"triangle", -0.25f, 0.75},
        {"triangle", 1.0f, 0.0},
        {"quadratic", 0.0f, 0.75},
        {"quadratic", 1.0f, 0.125},
        {"quadratic", -1.5f, 0.0},
        {"cubic", 0.0f, 2.0 / 3.0},
        {"cubic", 1.0f, 1.0 / 6.0},
        {"cubic", -1.0f, 1.0 / 6.0},
        {"catrom", 0.0f, 1.0},
        {"catrom", 0.5f, 0.5625},
        {"catrom", 1.5f, -0.0625},
        {"mitchell", 0.0f, 8.0 / 9.0},
        {"mitchell", 1.0f, 1.0 / 18.0},
        {"mitchell", -1.0f, 1.0 / 18.0},
        {"gaussian", 0.0f, 0.7978845608},
        {"gaussian", 1.0f, 0.7978845608 * 0.1353352832},
        {"sinc", 0.0f, 1.0},
        {"sinc", 0.5f, 0.6366197724},
        {"bessel", 0.0f, 0.7853981634},
        {"bessel", 1.0f, 0.1423076543},
        {"bessel", -0.5f, 0.5668240938},
        {"hanning", 0.0f, 1.0},
        {"hanning", 0.5f, 0.5},
        {"hanning", 2.0f, 0.0},
        {"hamming", 0.0f, 1.0},
        {"hamming", 1.0f, 0.08},
        {"blackman", 0.0f, 1.0},
        {"blackman", 0.5f, 0.34},
        {"kaiser", 0.0f, 1.0},
        {"kaiser", 1.0f, 1.0 / 106.29284928},
        {"kaiser", 1.5f, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.x));
        EXPECT_NEAR(get(c.name)(c.x), c.value, 2e-6);
    }

    // Cardinal filters are 1 at 0 and 0 at the other integers (the hamming
    // and kaiser windows carry the flag without being so); unit-range ones
    // stay within 0..1.
    for (const char* name : {"point", "box", "triangle", "catrom", "sinc", "hanning", "blackman"}) {
        SCOPED_TRACE(name);
        const Filter& f = get(name);
        EXPECT_TRUE(f.cardinal);
        EXPECT_NEAR(f(0.0f), 1.0, 1e-6);
        for (int k = 1; k <= 4; ++k) {
            EXPECT_NEAR(f(static_cast<float>(k)), 0.0, 1e-6) << k;
            EXPECT_NEAR(f(static_cast<float>(-k)), 0.0, 1e-6) << -k;
        }
    }
    for (const Filter& f : filterManager.filters()) {
        SCOPED_TRACE(f.name.toUtf8());
        // Samples run half a unit past the support on both sides in steps of 1/32, which a float
        // holds exactly. For sinc, -4.5 to 4.5 therefore meets 0 itself, where sin(pi x) / (pi x)
        // would be 0 / 0 without a special case.
        for (float x = -f.supp - 0.5f; x <= f.supp + 0.5f; x += 0.03125f) {
            const float v = f(x);
            ASSERT_TRUE(std::isfinite(v)) << x;
            if (f.unitrange) {
                ASSERT_GE(v, 0.0f) << x;
                ASSERT_LE(v, 1.0f) << x;
            }
        }
    }
    EXPECT_NEAR(besselI0(0.0), 1.0, 0.0);
    EXPECT_NEAR(besselI0(1.0), 1.26606, 1e-5);
}

TEST_F(FilterTest, DescriptionsAndCatalog)
{
    EXPECT_EQ(Filter::describe(get("sinc")).toUtf8(), "sinc       4.00(always windowed)\n");
    EXPECT_EQ(Filter::describe(get("triangle")).toUtf8(), "triangle   1.00\n");
    EXPECT_EQ(Filter::describe(get("kaiser")).toUtf8(), "kaiser     1.00\n    kaiser: a=6.5 i0a=0.00940797\n");
    // The p values belong to the piece below 1, the q values to the piece from 1 to 2. They meet
    // at 1: 0.888889 - 2 + 1.16667 and 1.77778 - 3.33333 + 2 - 0.388889 both give about 0.0556,
    // the 1/18 expected of mitchell there.
    EXPECT_EQ(Filter::describe(get("mitchell")).toUtf8(),
              "mitchell   2.00\n    mitchell: p0=0.888889 p2=-2 p3=1.16667 q0=1.77778 q1=-3.33333 q2=2 q3=-0.388889\n");

    const std::string catalog = filterManager.catalog().toUtf8();
    EXPECT_EQ(catalog.rfind("point      0.00\nbox        0.50\n", 0), 0u);
    EXPECT_NE(catalog.find("bessel     3.24(always windowed)\nhanning    1.00\n"), std::string::npos);
    // The 14 filters give a line each, and mitchell and kaiser a second one for their parameters:
    // 16. A further registered filter would raise the count.
    EXPECT_EQ(std::count(catalog.begin(), catalog.end(), '\n'), 16);
}

TEST_F(FilterTest, WindowedFilters)
{
    const Filter& sinc = get("sinc");
    auto same = filterManager.windowFilter(sinc, WideString("box"));
    ASSERT_TRUE(same);
    EXPECT_EQ(same->name.toUtf8(), "sinc");
    EXPECT_EQ(same->supp, 4.0f);
    EXPECT_FALSE(filterManager.windowFilter(sinc, WideString("nothing")));

    auto windowed = filterManager.windowFilter(sinc, WideString("hanning"));
    ASSERT_TRUE(windowed);
    EXPECT_EQ(windowed->name.toUtf8(), "sinc * hanning");
    EXPECT_EQ(windowed->supp, 1.0f);
    EXPECT_EQ(windowed->windowme, 0);
    EXPECT_EQ(windowed->initproc, nullptr);
    EXPECT_NEAR((*windowed)(0.0f), 1.0, 1e-6);
    // sinc(0.5) x hanning(0.5 / 4)
    EXPECT_NEAR((*windowed)(0.5f), 0.6366197724 * (0.5 + 0.5 * std::cos(std::numbers::pi / 8)), 2e-6);
    // The window is stretched over sinc's support of 4, so it is read at 4.5 / 4 = 1.125, past
    // hanning's edge at 1, and gives 0. The sinc formula alone would give about 0.07.
    EXPECT_NEAR((*windowed)(4.5f), 0.0, 1e-6);
    EXPECT_EQ(Filter::describe(*windowed).toUtf8(), "sinc * hanning  1.00\n    \n");

    // The parameters of the parts are described.
    auto kaiserWindowed = filterManager.windowFilter(get("mitchell"), WideString("kaiser"));
    ASSERT_TRUE(kaiserWindowed);
    const std::string text = Filter::describe(*kaiserWindowed).toUtf8();
    EXPECT_NE(text.find("mitchell: p0="), std::string::npos);
    EXPECT_NE(text.find("kaiser: a=6.5"), std::string::npos);
    EXPECT_NEAR((*kaiserWindowed)(0.0f), 8.0 / 9.0, 1e-6);
}

// Resampling --------------------------------------------------------------------

TEST_F(FilterTest, ResampleIdentitiesAndSmallCases)
{
    // Red and alpha step with x and green with y, so all 16 pixels differ and a shifted or swapped
    // one shows. The largest products, 180 and 210, fit in a byte.
    auto source = pattern(4, 4, [](int32_t x, int32_t y) {
        return Color32::rgb(static_cast<uint8_t>(x * 60), static_cast<uint8_t>(y * 70), 200,
                            static_cast<uint8_t>(100 + x));
    });
    // Same size through a cardinal filter at natural width: the image unchanged.
    for (const char* name : {"box", "point"}) {
        SCOPED_TRACE(name);
        auto same = makeRef<Image32>(Size{4, 4});
        ASSERT_TRUE(resample(*source, *same, WideString(name), 1.0f));
        for (int32_t y = 0; y < 4; ++y) {
            for (int32_t x = 0; x < 4; ++x) {
                EXPECT_EQ(at(*same, x, y), at(*source, x, y)) << x << "," << y;
            }
        }
    }

    // Black and white into one pixel: both columns weigh 32768.
    auto pair = pattern(2, 1, [](int32_t x, int32_t) { return x ? Color32::white : Color32::black; });
    auto one = makeRef<Image32>(Size{1, 1});
    ASSERT_TRUE(resample(*pair, *one, WideString("triangle"), 1.0f));
    // 255 x 32768 / 65536 = 127.5 is cut to 127. Alpha is 255 in both columns, whose weights add
    // up to 65536, so it stays 255.
    EXPECT_EQ(at(*one, 0, 0), Color32::rgb(127, 127, 127, 255));

    // "point" is nearest neighbour in both directions.
    auto small = makeRef<Image32>(Size{2, 2});
    ASSERT_TRUE(resample(*source, *small, WideString("point"), 1.0f));
    // Each destination centre is mapped back to the source: (0 + 0.5) x 2 = 1 and (1 + 0.5) x 2 =
    // 3, hence pixels 1 and 3.
    EXPECT_EQ(at(*small, 0, 0), at(*source, 1, 1));
    EXPECT_EQ(at(*small, 1, 0), at(*source, 3, 1));
    EXPECT_EQ(at(*small, 1, 1), at(*source, 3, 3));
    auto large = makeRef<Image32>(Size{8, 3});
    ASSERT_TRUE(resample(*source, *large, WideString("point"), 1.0f));
    // When enlarging, (5 + 0.5) / 2 = 2.75 falls in column 2. Row 2 of 3 maps to 2.5 x 4/3 = 3.33,
    // which is row 3.
    EXPECT_EQ(at(*large, 5, 0), at(*source, 2, 0));
    EXPECT_EQ(at(*large, 7, 2), at(*source, 3, 3));
}

TEST_F(FilterTest, ResampleClampsNegativeLobesAndKeepsFlatAreas)
{
    // A hard edge enlarged with catrom overshoots on both sides: clamped, not wrapped.
    auto edge = pattern(8, 1, [](int32_t x, int32_t) { return x < 4 ? Color32::rgb(0, 0, 0, 255) : Color32::white; });
    for (const char* name : {"catrom", "mitchell", "sinc", "bessel"}) {
        SCOPED_TRACE(name);
        auto wide = makeRef<Image32>(Size{32, 1});
        ASSERT_TRUE(resample(*edge, *wide, WideString(name), 1.0f));
        // The edge lies at 4 x 4 = 16; columns 14 to 17 are left out because the curve crosses the
        // middle there. A negative sum wrapped into a byte would show as a bright pixel on the
        // dark side, and a sum above 255 as a dark one on the bright side.
        for (int32_t x = 0; x < 32; ++x) {
            const uint8_t r = at(*wide, x, 0).r;
            if (x < 4) {
                EXPECT_EQ(r, 0) << x;
            } else if (x <= 13) {
                EXPECT_LT(r, 128) << x;
            } else if (x >= 18 && x < 28) {
                EXPECT_GT(r, 128) << x;
            } else if (x >= 28) {
                EXPECT_GE(r, 254) << x;
            }
        }
    }

    // A flat image stays flat for every filter, up to the truncation of the
    // weights (at most one step per pass).
    auto flat = filled32(6, 5, Color32::rgb(200, 100, 50, 255));
    for (const Filter& f : filterManager.filters()) {
        SCOPED_TRACE(f.name.toUtf8());
        for (Size size : {Size{12, 10}, Size{3, 2}, Size{7, 5}}) {
            auto out = makeRef<Image32>(size);
            ASSERT_TRUE(resample(*flat, *out, f.name, 1.0f));
            for (int32_t y = 0; y < size.height; ++y) {
                for (int32_t x = 0; x < size.width; ++x) {
                    const Color32 c = at(*out, x, y);
                    // Two passes may lose one step each, hence 2. This needs weights scaled to add
                    // up to one, which raw filter values need not do: gaussian at -1, 0 and 1
                    // gives 0.108 + 0.798 + 0.108 = 1.014.
                    ASSERT_NEAR(c.r, 200, 2);
                    ASSERT_NEAR(c.g, 100, 2);
                    ASSERT_NEAR(c.b, 50, 2);
                    ASSERT_GE(c.a, 253);
                }
            }
        }
    }
}

TEST_F(FilterTest, ResampleRefusesUnknownFiltersAndEmptyImages)
{
    auto source = filled32(3, 3, Color32::red);
    auto destination = filled32(2, 2, Color32::blue);
    EXPECT_FALSE(resample(*source, *destination, WideString("lanczos"), 1.0f));
    EXPECT_EQ(at(*destination, 1, 1), Color32::blue);
    auto empty = makeRef<Image32>(Size{0, 3});
    EXPECT_FALSE(resample(*empty, *destination, WideString("box"), 1.0f));
    EXPECT_FALSE(resample(*source, *empty, WideString("box"), 1.0f));
    EXPECT_EQ(at(*destination, 0, 0), Color32::blue);

    auto locked = makeRef<imaging_test::FailingLock>(Size{2, 2});
    locked->lockWorks = false;
    EXPECT_FALSE(resample(*source, *locked, WideString("box"), 1.0f));
    // It is the destination that fails to lock; the source must still end up with no lock held.
    EXPECT_EQ(source->lockCount(), 0);

    // A wider blur still fills the whole destination; zero scale falls back to one tap.
    auto blurred = makeRef<Image32>(Size{5, 5});
    EXPECT_TRUE(resample(*source, *blurred, WideString("gaussian"), 2.5f));
    EXPECT_GE(at(*blurred, 4, 4).r, 253);
    EXPECT_TRUE(resample(*source, *blurred, WideString("triangle"), 0.0f));
    // A single tap carries the full weight, so red comes back exactly, while the blur above may
    // lose a step in each pass and is only held to 253.
    EXPECT_EQ(at(*blurred, 2, 2), Color32::red);
}
