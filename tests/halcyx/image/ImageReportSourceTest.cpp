// The image operations' warnings and fatal reports name the source of their
// family of operations (drawing, conversions, 32-bit and grey images,
// primitives, palettes, the quantiser, the filter registry).
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "halcyx/image/Filter.h"
#include "halcyx/image/Image24.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/Image32Masked.h"
#include "halcyx/image/Image8Gray.h"
#include "halcyx/image/ImageConvert.h"
#include "halcyx/image/ImageDraw.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/image/Palette.h"
#include "halcyx/image/Quantizer.h"
#include "ImagingTestSupport.h"

using namespace halcyx;
using namespace imaging_test;

namespace {

// A white grey image, written straight into its rows. An opaque drawRect would report itself on
// this format, and that extra line would break the cases that expect a single report.
RefPtr<Image8Gray> grey(int32_t w, int32_t h)
{
    auto image = makeRef<Image8Gray>(Size{w, h});
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            image->row(y)[x] = 255;
    return image;
}

// Cases call this while reports are being captured, so the fill used here must stay silent too.
RefPtr<Image24> opaque24(int32_t w, int32_t h)
{
    auto image = makeRef<Image24>(Size{w, h});
    imaging_test::fill(*image, Color32::red);
    return image;
}

// "<source>(<line>): <kind>: <text>\n", any line.
std::string pattern(const char* source, const char* kind, const std::string& text)
{
    // Matches each character that has a meaning in a regular expression, so that "rect()" becomes
    // "rect\(\)" and is compared literally. It is static because pattern() runs for every case and
    // the expression needs building only once.
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    // Only source and text are escaped. The kind goes in as it is, so a caller whose kind contains
    // special characters must escape them itself. The closing newline matters, because regex_match
    // has to cover the whole captured line.
    return std::regex_replace(source, special, R"(\$&)") + R"(\(\d+\): )" + kind + ": " +
           std::regex_replace(text, special, R"(\$&)") + "\n";
}

} // namespace

TEST(ImageReportSource, EachReportNamesTheSourceOfItsOperation)
{
    auto source32 = filled32(3, 2, Color32::rgb(1, 2, 3, 200));
    auto masked = makeRef<Image32Masked>(PixelFormat(32, 0xFF, 0xFF00, 0xFF0000), Size{2, 2});
    imaging_test::fill(*masked, Color32::blue);
    RefPtr<ImageZAR> zar = ImageZAR::constructFromImage(source32.get(), 0);
    // The cases below dereference zar, so the test must stop here if the conversion gave nothing.
    ASSERT_TRUE(zar);
    // The lambda runs at once and registers a renamed copy of a standard filter. This first
    // registration happens before any capture; the last case then inserts the same filter again
    // and gets the report.
    const Filter twice = [] {
        Filter f = standardFilters()[1];
        f.name = WideString("reported twice");
        Filter::insert(f);
        return f;
    }();
    struct Case {
        const char* what;
        // The actions hold references to the local images above, so they may run only inside this
        // test.
        std::function<void()> act;
        const char* source;
        const char* text;
    };
    const Case cases[] = {
        {"general copy",
         [&] {
             copyTo(*source32, *opaque24(3, 2), Point{0, 0}, nullptr, nullptr);
         },
         "halcyx/image/image-draw", "Performance issue: unoptimized copyTo(3 x 2) 0"},
        {"grey levels", [&] { createGrayscale(*source32); }, "halcyx/image/image",
         "Performance issue: unoptimized createGrayscale()"},
        {"general alpha", [&] { createAlpha(*opaque24(2, 2)); }, "halcyx/image/image",
         "Performance issue: unoptimized createAlpha()"},
        {"alpha over black", [&] { createRemoveAlphaBlack(*source32, *grey(3, 2)); }, "halcyx/image/image",
         "Performance issue: unoptimized createRemoveAlphaBlack()"},
        {"general resize",
         [&] {
             createResized(*opaque24(2, 2), Size{3, 3});
         },
         "halcyx/image/image", "Performance issue: badly unoptimized createResized()"},
        {"general crop", [&] { findOptimalCropRect(*opaque24(2, 2), 0); }, "halcyx/image/image",
         "Performance issue: unoptimized findOptimalCropRect()"},
        {"default compatible image",
         [&] {
             createCompatible(*zar, Size{2, 2});
         },
         "halcyx/image/image", "Performance issue: default createCompatible()"},
        {"wrong sized overlay",
         [&] {
             // Needs its own RefPtr, because the overlay list holds plain pointers and would not
             // keep the image alive. It is 2 wide against 3, which triggers the report.
             RefPtr<Image8Gray> narrow = grey(2, 1);
             std::vector<Image8Gray*> overlays{narrow.get()};
             separateOverlays(*grey(3, 1), overlays);
         },
         "halcyx/image/image_8gray", "One of the alpha images was not the same size as the standard image"},
        {"opaque general fill",
         [&] {
             drawRect(*grey(4, 4), Rect{0, 0, 4, 4}, Color32::white, true, nullptr);
         },
         "halcyx/image/image-primitive", "Performance issue: unoptimized rect()"},
        {"colour search without a lookup",
         [&] {
             // No beginLookup() comes before findColor(), and searching without it is what gets
             // reported.
             auto palette = makeRef<Palette>();
             palette->setColors({Color32::black, Color32::white});
             palette->findColor(Color32::white);
         },
         "halcyx/image/palette", "Performance issue: call to findColor()"},
        {"general palette count",
         [&] {
             Quantizer q;
             q.generatePalette(*masked, 4);
         },
         "halcyx/image/quantize", "Performance issue: unoptimized generatePalette()"},
        {"general palette count of a list",
         [&] {
             // The same count as in the case before, but through a list; the report then also
             // names the position in the list, here 0.
             Quantizer q;
             Image* list[] = {masked.get()};
             q.generatePaletteForImages(list, 4);
         },
         "halcyx/image/quantize", "Performance issue: unoptimized generatePalette(), image no: 0"},
        {"filter registered twice", [&] { Filter::insert(twice); }, "halcyx/image/FilterManager",
         "Filter::insert - there's already a filter called reported twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so that lines() holds only what this action reported.
        ReportCapture warnings;
        c.act();
        // Exactly one report is allowed. This has to be an ASSERT, since the next check reads
        // element 0.
        ASSERT_EQ(ReportCapture::lines().size(), 1u);
        EXPECT_TRUE(std::regex_match(ReportCapture::lines()[0], std::regex(pattern(c.source, "warning", c.text))))
            << ReportCapture::lines()[0];
    }

    // Replacing the alpha reports itself, and a grey image of another size too.
    {
        ReportCapture warnings;
        // The image is 3 by 2 and the grey one 2 by 2. The order is fixed: the slow path reports
        // first, then the size mismatch.
        replaceAlpha(*source32, *grey(2, 2));
        ASSERT_EQ(ReportCapture::lines().size(), 2u);
        EXPECT_TRUE(std::regex_match(
            ReportCapture::lines()[0],
            std::regex(pattern("halcyx/image/image_32", "warning",
                               "Performance issue: incredibly slow version of replaceAlpha()"))));
        EXPECT_TRUE(std::regex_match(
            ReportCapture::lines()[1],
            std::regex(pattern("halcyx/image/image_32", "warning", "cannot replace alpha, grayscale is wrong size"))));
    }
    // A missing overlay is fatal.
    {
        // Listens on the fatal channel instead of the default one. The checks after the call can
        // only run if the captured fatal report returns to its caller.
        ReportCapture fatal(fatalChannel);
        std::vector<Image8Gray*> overlays{nullptr};
        separateOverlays(*grey(1, 1), overlays);
        ASSERT_EQ(ReportCapture::lines().size(), 1u);
        // The asterisks arrive already escaped, because pattern() puts the kind into the
        // expression unchanged.
        EXPECT_TRUE(std::regex_match(ReportCapture::lines()[0], std::regex(pattern("halcyx/image/image_8gray",
                                                                                   "\\*\\*fatal error\\*\\*",
                                                                                   "An alpha image does not exist"))))
            << ReportCapture::lines()[0];
    }
}
