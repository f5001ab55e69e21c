// The fixture view drawn into an 800 x 600 back buffer: probe pixels worked
// out by hand from the drawing rules, and a checksum of the whole frame.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "tests/halcyx/renders/software/SoftwareRenderFixture.h"
#include "tests/support/TestPaths.h"

namespace halcyx {
namespace {

using namespace fixture;

// Writes the frame as an RGB PNG for a person to look at.
void writeFramePng(Image& image, const std::filesystem::path& path)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        FAIL() << "libpng failed";
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(size_t(image.width()) * 3);
    for (int32_t y = 0; y < image.height(); ++y) {
        for (int32_t x = 0; x < image.width(); ++x) {
            const Color32 c = image.getPixel(Point{x, y});
            row[size_t(x) * 3] = c.r;
            row[size_t(x) * 3 + 1] = c.g;
            row[size_t(x) * 3 + 2] = c.b;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

Color32 rgb(uint8_t r, uint8_t g, uint8_t b)
{
    return Color32::rgb(r, g, b);
}

TEST(FixtureView, TheFrameMatchesTheWorkedOutPixelsAndTheRecordedChecksum)
{
    FixtureView view;
    view.draw();
    Image32& frame = view.frame();
    writeFramePng(frame, std::filesystem::path(KYV_TEST_OUTPUT_DIR) / "fixture_view.png");

    auto pixel = [&](int32_t x, int32_t y) {
        Color32 c = frame.getPixel(Point{x, y});
        c.a = 255;
        return c;
    };
    const struct {
        int32_t x, y;
        Color32 colour;
        const char* why;
    } probes[] = {
        {2, 2, rgb(24, 28, 36), "background: no tile reaches above row 24"},
        // Crate with all four lights 0.5: white and blue modulated, trunc(255 x 0.5) = 127.
        {8, 8, rgb(127, 127, 127), "even crate, white corner"},
        {13, 13, rgb(0, 0, 127), "even crate, blue cross at (5, 5)"},
        // Crate lit 0.75, 0.25, 0.5, 1 at its corners: corner bytes 191, 63, 127, 255.
        {48, 8, rgb(190, 190, 190), "uneven crate, top left: floor(255 x 191 / 256)"},
        {79, 8, rgb(66, 66, 66), "uneven crate, top right: 191 x 256 - 31 x 1024 = 17152; 255 x 17152 / 65536"},
        // Subdivided crate lit 1, 0, 0, 0: quadrant corners 255 | 127 (top midpoint), 63 (centre)...
        {88, 8, rgb(254, 254, 254), "first quadrant at the tile's corner"},
        {104, 8, rgb(126, 126, 126), "second quadrant starts at the top midpoint, 127"},
        {104, 24, rgb(0, 0, 62), "third quadrant starts at the centre, 63, on the blue cross"},
        {88, 24, rgb(126, 126, 126), "fourth quadrant starts at the left midpoint, 127"},
        // Probe soldier at (140, 48): its tabard (layer 3 at (4, 10)) tinted pure red.
        {145, 59, rgb(255, 0, 0), "white tabard colourised by (1, 0, 0) at amount 1"},
        // Box (-10, 0, -10)..(10, 12, 10), yellow, outlined; view offset (400, 300).
        {400, 360, rgb(255, 255, 0), "H = (x0, y0, z0) projects to (0, 60): an edge starts there"},
        {400, 240, rgb(114, 114, 0), "E = (x1, y0, z1) projects to (0, -60): hidden edges, 0.45 x 255 = 114"},
        // Box (30, 0, 20)..(40, 4, 40), filled, (0.9, 0.9, 0.9): top face 0.9 x 0.9 x 255 = 206.
        {430, 75, rgb(206, 206, 206), "inside the top face A (400, 30) C (520, 90) D (460, 120) B (340, 60)"},
    };
    for (const auto& p : probes) {
        SCOPED_TRACE(p.why);
        EXPECT_EQ(pixel(p.x, p.y), p.colour) << "at (" << p.x << ", " << p.y << ")";
    }

    // Recorded once from this frame after looking at fixture_view.png: 300
    // ground tiles (lit corner by corner, a band lit evenly, quadrants on
    // every other tile, animated water), 50 soldiers in five team colours,
    // four boxes and the probes above. Any change to the fixture, the drawing
    // rules, the palette adjustment or the span blitters changes it; then look
    // at the picture again before recording the new value.
    EXPECT_EQ(frameChecksum(frame), 0xfd6490df40ed8cf2ull);
}

TEST(FixtureView, DrawingTwiceGivesTheSameFrame)
{
    // The palettes keep their adjustment between draws and the caches their
    // pictures: the second frame must come out the same.
    FixtureView view;
    view.draw();
    const uint64_t first = frameChecksum(view.frame());
    view.draw();
    EXPECT_EQ(frameChecksum(view.frame()), first);
    EXPECT_EQ(view.render().tileCache()->entries().size(), 4u);
    EXPECT_EQ(view.render().spriteCache()->entries().size(), 1u);
}

} // namespace
} // namespace halcyx
