/*
 * Keeps one FreeType library and one face open for the object's life and loads text into the
 * face's single glyph slot, byte by byte, to measure or draw it. When a step of opening fails the
 * face stays null; measuring then gives 0 and drawing returns its x unchanged.
 */
#include "content/Lettering.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace kyvcontent {

Lettering::Lettering(const std::filesystem::path& face, int32_t pixels)
{
    if (FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        return;
    }
    // On failure the library stays open here; the destructor releases it.
    if (FT_New_Face(library_, face.c_str(), 0, &face_) != 0) {
        face_ = nullptr;
        return;
    }
    if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixels)) != 0) {
        FT_Done_Face(face_);
        face_ = nullptr;
    }
}

Lettering::~Lettering()
{
    // The face belongs to the library, so it is released first.
    if (face_)
        FT_Done_Face(face_);
    if (library_)
        FT_Done_FreeType(library_);
}

int32_t Lettering::measure(const std::string& text, int32_t spacing) const
{
    if (!face_)
        return 0;
    int32_t width = 0;
    // Unsigned, so that bytes from 0x80 up stay Latin-1 codes 128 to 255. Advances come in 64ths
    // of a pixel, and adding 32 rounds to the nearest: 608 (9.5 pixels) gives 10.
    for (unsigned char c : text)
        if (FT_Load_Char(face_, c, FT_LOAD_DEFAULT) == 0)
            width += static_cast<int32_t>((face_->glyph->advance.x + 32) >> 6) + spacing;
    return width - (text.empty() ? 0 : spacing);
}

int32_t Lettering::draw(Canvas& canvas, int32_t x, int32_t baseline, const std::string& text, Rgba colour,
                        int32_t spacing) const
{
    if (!face_)
        return x;
    for (unsigned char c : text) {
        if (FT_Load_Char(face_, c, FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot slot = face_->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            for (uint32_t r = 0; r < bitmap.rows; ++r)
                for (uint32_t col = 0; col < bitmap.width; ++col) {
                    const uint8_t v = bitmap.buffer[r * static_cast<uint32_t>(bitmap.pitch) + col];
                    if (v != 0)
                        canvas.blend(x + slot->bitmap_left + static_cast<int32_t>(col),
                                     baseline - slot->bitmap_top + static_cast<int32_t>(r), colour, v / 255.0f);
                }
        }
        x += static_cast<int32_t>((slot->advance.x + 32) >> 6) + spacing;
    }
    // This x includes the spacing after the last letter, which measure() leaves out.
    return x;
}

} // namespace kyvcontent
