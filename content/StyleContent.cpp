/*
 * Draws three mouse pointers and a wallpaper tile in memory and writes them as picture files,
 * followed by the text file that names them. Each pointer is painted in layers on a clear image,
 * from filled outlines, rectangles and lines, and is ringed last. The hot spots and file names in
 * the text are plain strings that repeat what the drawing and writing code uses, so a change on
 * one side must be made on the other. The one source of noise starts from a fixed seed, so every
 * run paints the same pictures.
 */
#include "content/StyleContent.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/Canvas.h"
#include "content/ContentFiles.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageDraw.h"
#include "halcyx/image/ImageZAR.h"

namespace kyvcontent {

using namespace halcyx;

namespace {

namespace fs = std::filesystem;

// A dark ring around a light chalk body keeps a pointer visible over both bright and dark ground.
const Color32 ink = Color32::rgb(12, 10, 8);
const Color32 chalk = Color32::rgb(250, 246, 236);

// ---- Pictures.

// Fills a closed outline (corners at pixel centres) with the even-odd rule,
// one span per crossing pair of every row.
void fillOutline(Image& image, const std::vector<Point>& corners, Color32 colour)
{
    // For the triangle (3, 3), (11, 3), (7, 11), row 7 meets the two slanted edges at 5.5 and 9.5,
    // and pixels 5 to 9 are painted.
    for (int32_t y = 0; y < image.height(); ++y) {
        const double sy = y + 0.5;
        std::vector<double> crossings;
        for (size_t i = 0; i < corners.size(); ++i) {
            const Point a = corners[i];
            const Point b = corners[(i + 1) % corners.size()];
            // A corner exactly on the row counts as above it, so where the outline passes through
            // the row at a corner it is counted once, and crossings come in pairs. This also drops
            // level edges, for which the next line would divide by zero, and leaves the row of the
            // lowest corners unpainted.
            if ((a.y + 0.5 <= sy) == (b.y + 0.5 <= sy))
                continue;
            const double t = (sy - (a.y + 0.5)) / (b.y - a.y);
            crossings.push_back(a.x + 0.5 + t * (b.x - a.x));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Only pixels whose centre lies in the span are painted, and right is one past the
            // last of them. A span between two centres gives left >= right and is skipped.
            const int32_t left = static_cast<int32_t>(std::ceil(crossings[i] - 0.5));
            const int32_t right = static_cast<int32_t>(std::floor(crossings[i + 1] - 0.5)) + 1;
            if (left < right)
                drawRect(image, Rect{left, y, right, y + 1}, colour, true, nullptr);
        }
    }
}

// Rings every visible pixel with a one-pixel border where the picture is clear.
void outline(Image& image, Color32 colour)
{
    const int32_t w = image.width();
    const int32_t h = image.height();
    // The visible pixels are noted before any ring pixel is set. Tested on the changing image,
    // fresh ring pixels would count as visible and the ring would spread.
    std::vector<uint8_t> solid(static_cast<size_t>(w) * h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            solid[static_cast<size_t>(y) * w + x] = image.getPixel(Point{x, y}).a != 0;
    // Places outside the picture count as clear. Only the four direct neighbours are asked, so the
    // ring does not fill diagonal corners. The pointers leave one clear pixel on each side to make
    // room for it.
    auto isSolid = [&](int32_t x, int32_t y) {
        return x >= 0 && y >= 0 && x < w && y < h && solid[static_cast<size_t>(y) * w + x];
    };
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            if (!isSolid(x, y) && (isSolid(x - 1, y) || isSolid(x + 1, y) || isSolid(x, y - 1) || isSolid(x, y + 1)))
                image.setPixel(Point{x, y}, colour);
}

// The pointer: a slanted arrow with a tail, its tip on the hot spot (1, 1).
RefPtr<Image32> drawArrow()
{
    RefPtr<Image32> image = transparentImage(14, 22);
    // In row 1 both edges at the first corner cross at 1.5, so the tip is the single pixel (1, 1),
    // the point styleText gives to cursor_normal.
    const std::vector<Point> shape = {{1, 1}, {1, 17}, {5, 13}, {8, 20}, {10, 19}, {7, 12}, {12, 12}};
    fillOutline(*image, shape, chalk);
    // An ember line along the left edge.
    drawLine(*image, Point{2, 4}, Point{2, 14}, Color32::rgb(236, 150, 60), nullptr);
    outline(*image, ink);
    return image;
}

// The text caret: an I-beam centred on the hot spot (4, 9).
RefPtr<Image32> drawCaret()
{
    RefPtr<Image32> image = transparentImage(9, 19);
    // The serifs leave column 4 clear in rows 1 and 17. Those two pixels have visible neighbours,
    // so outline inks them.
    drawRect(*image, Rect{1, 1, 4, 2}, chalk, true, nullptr);
    drawRect(*image, Rect{5, 1, 8, 2}, chalk, true, nullptr);
    drawRect(*image, Rect{4, 2, 5, 17}, chalk, true, nullptr);
    drawRect(*image, Rect{1, 17, 4, 18}, chalk, true, nullptr);
    drawRect(*image, Rect{5, 17, 8, 18}, chalk, true, nullptr);
    drawRect(*image, Rect{3, 9, 6, 10}, chalk, true, nullptr);
    outline(*image, ink);
    return image;
}

// Waiting: an hourglass between two wooden caps, sand running down; the
// hot spot (7, 11) is its waist.
RefPtr<Image32> drawHourglass()
{
    const Color32 wood = Color32::rgb(128, 78, 40);
    const Color32 woodLight = Color32::rgb(176, 118, 64);
    const Color32 glass = Color32::rgb(196, 214, 222);
    const Color32 sand = Color32::rgb(232, 176, 80);
    RefPtr<Image32> image = transparentImage(15, 23);
    // Later shapes cover earlier ones: glass, then sand, then wood. The upper sand starts at row 7
    // with pixels 5 to 9, the full width of the glass there.
    fillOutline(*image, {{3, 3}, {11, 3}, {7, 11}}, glass);
    fillOutline(*image, {{7, 11}, {11, 19}, {3, 19}}, glass);
    fillOutline(*image, {{5, 7}, {9, 7}, {7, 11}}, sand);
    fillOutline(*image, {{7, 15}, {10, 19}, {4, 19}}, sand);
    drawLine(*image, Point{7, 11}, Point{7, 15}, sand, nullptr);
    drawRect(*image, Rect{1, 1, 14, 3}, wood, true, nullptr);
    drawRect(*image, Rect{1, 20, 14, 22}, wood, true, nullptr);
    drawLine(*image, Point{2, 1}, Point{13, 1}, woodLight, nullptr);
    drawLine(*image, Point{2, 20}, Point{13, 20}, woodLight, nullptr);
    outline(*image, ink);
    return image;
}

// The panel wallpaper: a worn iron plate, mid grey so that the blend towards
// each panel colour keeps that colour's brightness; speckled and scratched.
RefPtr<Image32> drawPlate()
{
    constexpr int32_t side = 32;
    RefPtr<Image32> image = makeRef<Image32>(Size{side, side});
    uint32_t seed = 0x51A7E5u;
    for (int32_t y = 0; y < side; ++y) {
        for (int32_t x = 0; x < side; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The top byte is used because the low bits of such a generator repeat in short
            // cycles. A top byte of 200 leaves 13 after the remainder, so the grain is 5 and the
            // grey 133; the range is 120 to 136.
            const int32_t grain = static_cast<int32_t>((seed >> 24) % 17) - 8;
            const uint8_t v = static_cast<uint8_t>(128 + grain);
            image->setPixel(Point{x, y}, Color32::rgb(v, v, static_cast<uint8_t>(v - 2)));
        }
    }
    // The scratches stay clear of the edges, so the tiles join without a seam.
    const struct {
        Point from;
        Point to;
        // The levels lie outside the grain's 120 to 136, so the scratches show: 146 to 150 are
        // lighter, 112 is darker.
        uint8_t level;
    } scratches[] = {
        {{2, 5}, {13, 16}, 150}, {{18, 3}, {29, 9}, 146}, {{6, 22}, {20, 27}, 112}, {{24, 18}, {30, 30}, 148}};
    for (const auto& s : scratches)
        drawLine(*image, s.from, s.to, Color32::rgb(s.level, s.level, s.level), nullptr);
    return image;
}

// ---- Files.

// The font strips the style names, made by the font generator.
const struct {
    const char* key;
    const char* image;
} styleFonts[] = {
    {"font_normal", "gui/font/normal.tga"},
    {"font_console", "gui/font/console.tga"},
    {"font_consoleOutline", "gui/font/console_outline.tga"},
    {"font_consoleLarge", "gui/font/console_large.tga"},
    {"font_tallThin", "gui/font/tall_thin.tga"},
    {"font_large", "gui/font/large.tga"},
    {"font_medium", "gui/font/medium.tga"},
    {"font_lite", "gui/font/lite.tga"},
};

std::string styleText()
{
    // The cursors and the plate are named without the .zar ending that generateStyle gives their
    // files.
    std::string text = "// The look of the engine widgets: an ember-lit iron plate.\n"
                       "// Colours are Color(red, green, blue) from 0 to 255; times are in seconds.\n"
                       "\n"
                       "color_textTBD       = {Color(255, 64, 200)}\n"
                       "color_buttonYellow  = {Color(236, 178, 66)}\n"
                       "color_buttonText    = {Color(244, 214, 150)}\n"
                       "color_panelLight    = {Color(158, 140, 118)}\n"
                       "color_panelFace     = {Color(82, 72, 62)}\n"
                       "color_panelShadow   = {Color(46, 40, 35)}\n"
                       "color_panelDkShadow = {Color(18, 14, 12)}\n"
                       "color_titlebarFill  = {Color(150, 58, 24)}\n"
                       "color_titlebarText  = {Color(255, 238, 206)}\n"
                       "color_windowFill    = {Color(26, 22, 20)}\n"
                       "color_windowText    = {Color(218, 208, 190)}\n"
                       "color_selectionFill = {Color(200, 100, 36)}\n"
                       "color_selectionText = {Color(255, 248, 232)}\n"
                       "color_kyvText       = {Color(238, 184, 88)}\n"
                       "color_consoleGreen  = {Color(132, 222, 100)}\n"
                       "color_consoleSelect = {Color(255, 226, 144)}\n"
                       "\n"
                       "misc_wallpaperTint  = 0.8\n"
                       "misc_blinkRate      = 0.53\n"
                       "misc_repeatRate     = 0.08\n"
                       "misc_actionDelay    = 0.35\n"
                       "misc_wallpaper      = gui/style/plate\n"
                       "\n"
                       "cursor_normal = {Cursor( gui/cursors/arrow , Point( 1, 1 ) )}\n"
                       "cursor_caret  = {Cursor( gui/cursors/caret , Point( 4, 9 ) )}\n"
                       "cursor_wait   = {Cursor( gui/cursors/hourglass , Point( 7, 11 ) )}\n"
                       "\n";
    for (const auto& font : styleFonts)
        text += std::string(font.key) + " = " + font.image + "\n";
    return text;
}

} // namespace

int generateStyle(const GeneratorContext& context)
{
    const fs::path core = context.output / "core";
    // All four pictures are drawn while this array is set up, before the first is written.
    const struct {
        const char* file;
        RefPtr<Image32> picture;
    } pictures[] = {
        {"gui/cursors/arrow.zar", drawArrow()},
        {"gui/cursors/caret.zar", drawCaret()},
        {"gui/cursors/hourglass.zar", drawHourglass()},
        {"gui/style/plate.zar", drawPlate()},
    };
    for (const auto& p : pictures)
        if (!writeZar(core / p.file, *p.picture))
            return fail("cannot write " + (core / p.file).string());
    // The style file comes last, when the pictures it names are on disk. A failure at any step
    // returns at once and leaves the earlier files in place.
    const fs::path styleFile = core / "gui/def_style.cfg";
    if (!writeFile(styleFile, styleText()))
        return fail("cannot write " + styleFile.string());
    return 0;
}

} // namespace kyvcontent
