// The font strips of the user interface, rendered from the system's DejaVu
// fonts. A strip holds the glyphs of the codes 32 to 255 side by side (the
// codes are taken as Latin-1; 127 to 159 are one-pixel blanks); row 0 is kept
// empty except for the magenta marker in the last column of every glyph.
// Glyphs are white with the coverage as alpha (the font colour multiplies
// them); the outlined font is white inside a black outline. Each strip is
// written as a 32-bit Targa with the engine's writer, then cut with the
// engine's font code to check that every glyph comes out as laid out.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "content/Generator.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/font/AntiFont.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageConvert.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/imageformat/TargaFormat.h"

namespace kyvcontent {

namespace {

using halcyx::Color32;

// One font of the interface: its name in the style, its strip's file name
// below core/gui/font, the DejaVu face, the pixel size, whether it is outlined
// and the pixel width the face is drawn at (0: as wide as high, unnarrowed).
struct InterfaceFont {
    const char* name;
    const char* file;
    const char* face;
    int32_t pixels;
    bool outline;
    int32_t widthPixels = 0;
};

const InterfaceFont kFonts[] = {
    {"font_normal", "normal.tga", "DejaVuSans.ttf", 12, false},
    {"font_console", "console.tga", "DejaVuSansMono.ttf", 12, false},
    {"font_consoleOutline", "console_outline.tga", "DejaVuSansMono-Bold.ttf", 12, true},
    {"font_consoleLarge", "console_large.tga", "DejaVuSansMono.ttf", 16, false},
    {"font_tallThin", "tall_thin.tga", "DejaVuSansCondensed.ttf", 15, false},
    // Condensed, so that the character screen's short names ("AG") hold in their 29-pixel boxes.
    {"font_large", "large.tga", "DejaVuSansCondensed-Bold.ttf", 19, false},
    {"font_medium", "medium.tga", "DejaVuSans.ttf", 15, false},
    // Drawn a twelfth narrower, so that a three-digit percentage ("140%") holds in the 31 pixels of the
    // character screen's value column.
    {"font_lite", "lite.tga", "DejaVuSans-ExtraLight.ttf", 12, false, 11},
};

constexpr uint32_t kFirstCode = 32;
constexpr uint32_t kLastCode = 255;

// A glyph laid out in its cell: coverage by cell row and column.
struct Cell {
    int32_t width = 1;
    std::vector<uint8_t> coverage; // width x strip height
};

// A strip being built: the cells side by side, the rows they share.
struct Strip {
    int32_t height = 0;
    int32_t baseline = 0; // row of the baseline
    std::vector<Cell> cells;
};

// The face at a pixel size, closed on destruction.
class Face {
public:
    Face() { ok_ = FT_Init_FreeType(&library_) == 0; }
    ~Face()
    {
        if (face_)
            FT_Done_Face(face_);
        if (ok_)
            FT_Done_FreeType(library_);
    }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    bool open(const std::string& path, int32_t pixels, int32_t widthPixels)
    {
        return ok_ && FT_New_Face(library_, path.c_str(), 0, &face_) == 0 &&
            FT_Set_Pixel_Sizes(face_, static_cast<FT_UInt>(widthPixels), static_cast<FT_UInt>(pixels)) == 0;
    }
    FT_Face get() const { return face_; }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    bool ok_ = false;
};

int32_t ceil26_6(FT_Pos v)
{
    return static_cast<int32_t>((v + 63) >> 6);
}

// Renders every code into a cell; `pad` leaves room for an outline.
bool layOut(FT_Face face, int32_t pad, Strip& strip)
{
    const int32_t ascender = ceil26_6(face->size->metrics.ascender);
    const int32_t descender = ceil26_6(-face->size->metrics.descender);
    strip.height = 1 + pad + ascender + descender + pad;
    strip.baseline = 1 + pad + ascender;
    for (uint32_t code = kFirstCode; code <= kLastCode; ++code) {
        Cell cell;
        const bool control = code >= 127 && code < 160;
        if (control || FT_Get_Char_Index(face, code) == 0 ||
            FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
            cell.coverage.assign(static_cast<size_t>(strip.height), 0);
            strip.cells.push_back(std::move(cell));
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.rows != 0)
            return false;
        // The text engine adds one pixel after every glyph, so the cell keeps
        // the advance less one, but never cuts the glyph's own pixels.
        const int32_t advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
        const int32_t left = std::min(0, slot->bitmap_left);
        const int32_t right = std::max(advance - 1, slot->bitmap_left + static_cast<int32_t>(bitmap.width));
        cell.width = std::max(1, right - left) + 2 * pad;
        cell.coverage.assign(static_cast<size_t>(cell.width) * static_cast<size_t>(strip.height), 0);
        for (uint32_t r = 0; r < bitmap.rows; ++r) {
            const int32_t y = strip.baseline - slot->bitmap_top + static_cast<int32_t>(r);
            if (y < 1 || y >= strip.height)
                continue;
            for (uint32_t c = 0; c < bitmap.width; ++c) {
                const int32_t x = pad + slot->bitmap_left - left + static_cast<int32_t>(c);
                cell.coverage[static_cast<size_t>(y) * cell.width + x] = bitmap.buffer[r * bitmap.pitch + c];
            }
        }
        strip.cells.push_back(std::move(cell));
    }
    return true;
}

// The strip as a 32-bit image: white glyphs (inside a black outline) with
// their coverage as alpha, magenta markers in row 0.
halcyx::RefPtr<halcyx::Image32> paint(const Strip& strip, bool outline)
{
    int32_t width = 0;
    for (const Cell& cell : strip.cells)
        width += cell.width;
    halcyx::RefPtr<halcyx::Image32> image = halcyx::makeRef<halcyx::Image32>(halcyx::Size{width, strip.height});
    int32_t x0 = 0;
    for (const Cell& cell : strip.cells) {
        auto coverageAt = [&](int32_t x, int32_t y) -> int32_t {
            if (x < 0 || x >= cell.width || y < 1 || y >= strip.height)
                return 0;
            return cell.coverage[static_cast<size_t>(y) * cell.width + x];
        };
        for (int32_t y = 0; y < strip.height; ++y) {
            for (int32_t x = 0; x < cell.width; ++x) {
                const int32_t glyph = coverageAt(x, y);
                Color32 pixel = Color32::rgb(255, 255, 255, static_cast<uint8_t>(glyph));
                if (outline) {
                    int32_t around = 0;
                    for (int32_t dy = -1; dy <= 1; ++dy)
                        for (int32_t dx = -1; dx <= 1; ++dx)
                            around = std::max(around, coverageAt(x + dx, y + dy));
                    const int32_t alpha = std::max(glyph, around);
                    // White over black by the glyph's share; even levels keep
                    // the colours (and the marker) within one 256-entry palette.
                    const int32_t level = alpha == 0 ? 255 : (glyph * 255 / alpha) & ~1;
                    pixel = Color32::rgb(static_cast<uint8_t>(level), static_cast<uint8_t>(level),
                                         static_cast<uint8_t>(level), static_cast<uint8_t>(alpha));
                }
                image->setPixel(halcyx::Point{x0 + x, y}, pixel);
            }
        }
        image->setPixel(halcyx::Point{x0 + cell.width - 1, 0}, Color32::rgb(255, 0, 255, 0));
        x0 += cell.width;
    }
    return image;
}

bool writeTarga(halcyx::Image32& image, const std::filesystem::path& path)
{
    halcyx::RefPtr<halcyx::File> file =
        halcyx::fileManager.openNative(halcyx::WideString::fromUtf8(path.string().c_str()), halcyx::openWrite);
    if (!file)
        return false;
    halcyx::BOStream out(file.get(), true);
    const int32_t written = halcyx::TargaFormat::write(image, out, 1);
    return written > 0 && file->flush() == 0 && !out.failed();
}

// Loads the strip back through the search path and cuts it with the
// engine's font code: every glyph must come out as wide as its cell.
bool verify(const std::string& contentPath, const Strip& strip)
{
    halcyx::RefPtr<halcyx::Image> image = halcyx::imageFormatManager.loadImage(halcyx::WideString(contentPath.c_str()));
    if (!image)
        return false;
    halcyx::RefPtr<halcyx::Image8Pal> palettised = halcyx::createPalettized(*image, true);
    halcyx::RefPtr<halcyx::Image8Gray> alpha = halcyx::createAlpha(*image);
    halcyx::RefPtr<halcyx::AntiFont> font = halcyx::AntiFont::create(
        halcyx::WideString("check"), halcyx::WideString(contentPath.c_str()), palettised.get(), alpha.get());
    if (font->glyphCount() != strip.cells.size() || font->imageHeight() != strip.height)
        return false;
    for (uint32_t i = 0; i < font->glyphCount(); ++i) {
        const halcyx::ImageZAR* glyph = font->getGlyph(kFirstCode + i);
        if (glyph == nullptr || glyph->width() != strip.cells[i].width)
            return false;
    }
    return true;
}

} // namespace

int generateFonts(const GeneratorContext& context)
{
    const std::filesystem::path folder = context.output / "core" / "gui" / "font";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return fail("cannot make " + folder.string());
    halcyx::fileManager.setSearchPath(halcyx::WideString::fromUtf8((context.output / "core").string().c_str()));
    for (const InterfaceFont& entry : kFonts) {
        const std::filesystem::path source = context.fontFolder / entry.face;
        Face face;
        if (!face.open(source.string(), entry.pixels, entry.widthPixels))
            return fail("cannot open the font " + source.string());
        Strip strip;
        if (!layOut(face.get(), entry.outline ? 1 : 0, strip))
            return fail(std::string("cannot render ") + entry.name);
        halcyx::RefPtr<halcyx::Image32> image = paint(strip, entry.outline);
        if (!writeTarga(*image, folder / entry.file))
            return fail("cannot write " + (folder / entry.file).string());
        if (!verify(std::string("gui/font/") + entry.file, strip))
            return fail(std::string("the strip of ") + entry.name + " does not cut into its glyphs");
    }
    return 0;
}

} // namespace kyvcontent
