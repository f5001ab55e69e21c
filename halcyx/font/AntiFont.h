#pragma once
// The anti-aliased bitmap font: its glyphs are cut from a font image, a strip
// of glyphs for the codes 32, 33, 34, ... whose first row carries a magenta
// marker in the last column of every glyph; each glyph becomes a ZAR image
// with its own alpha. Double-byte codes are drawn from the shared glyphs.
#include <cstdint>
#include <vector>

#include "halcyx/font/Font.h"
#include "halcyx/image/ImageZAR.h"

namespace halcyx {

class AntiFont : public Font {
public:
    // Line height below which glyphs are centred in a 12-pixel line.
    static constexpr int32_t MinLineHeight = 12;
    // The first character code of the glyph strip.
    static constexpr uint32_t FirstCode = 32;

    // Makes the double-byte glyphs ready, then the font from a palettised
    // image and its alpha image, with spacing 1 and glyph flags 0.
    static RefPtr<AntiFont> create(const WideString& name, const WideString& path, Image* palettised, Image* alpha);
    // Cuts the glyphs; a mismatched alpha image or an image without glyph
    // columns leaves the font empty and named "failed".
    AntiFont(const WideString& name, const WideString& path, Image* palettised, Image* alpha, int32_t spacing,
             uint8_t glyphFlags);

    // "AntiFont".
    WideString className() const override;
    // Null: the glyphs are kept, not the image.
    Image* getImage() override;
    // The glyph height, at least 12.
    int32_t getHeight() const override;
    // Below 256: the glyph's width + spacing and height ((0, 0) without glyph);
    // above: the double-byte glyph size for this font, square.
    Size getCharSize(uint32_t code) override;
    // The advances of the characters (the marker skipped) and the line height;
    // every character measures as drawChar draws it.
    Size measureString(const WideString& text) override;
    // Draws a glyph (double-byte from 257 up) in the font colour; returns the next x.
    int32_t drawChar(Image& target, const Point& at, uint32_t code, const Rect* clip) override;
    // Draws every character in turn; returns the x after the text.
    int32_t drawString(Image& target, const Point& at, const WideString& text, const Rect* clip) override;
    // The colour the glyphs are multiplied by (white at first).
    void setColor(const ColorVector& colour) override;
    ColorVector getColor() const override;
    // The name and image path ("failed" for an empty font).
    WideString name() const override;
    WideString imagePath() const override;
    // The render's form of the font, parked here (not owned).
    Object* getRenderData() const override;
    void setRenderData(Object* data) override;

    // The glyph of a code's low byte; a missing letter falls back to the other case.
    ImageZAR* getGlyph(uint32_t code) const;
    // The glyph boundaries of a palettised font image: 0, the column after
    // every marker, and the width; false for an image without palette.
    static bool findGlyphColumns(Image& palettised, std::vector<int32_t>& boundaries);

    // The number of glyph entries (codes 32 upwards).
    uint32_t glyphCount() const { return static_cast<uint32_t>(glyphs_.size()); }
    // The font image's height (0 for an empty font).
    int32_t imageHeight() const { return height_; }
    // Pixels added to every glyph's advance.
    int32_t spacing() const { return spacing_; }
    void setSpacing(int32_t spacing) { spacing_ = spacing; }

protected:
    ~AntiFont() override = default;

private:
    // The double-byte glyph size for this font (12, 16 or 24).
    int32_t doubleByteSize();
    // The picture drawChar draws for a code (null: none) and how far below
    // the pen it goes: the font's glyph below 257, else the double-byte glyph.
    ImageZAR* pictureOf(uint32_t code, int32_t& drop);
    // Draws one glyph in the font colour at a point lowered by `drop`; returns the next x.
    int32_t drawGlyph(Image& target, const Point& at, ImageZAR& glyph, int32_t drop, const Rect* clip);

    std::vector<RefPtr<ImageZAR>> glyphs_;
    int32_t height_ = 0;
    ColorVector colour_ = ColorVector::white;
    int32_t spacing_;
    WideString name_;
    WideString path_;
    Object* renderData_ = nullptr;
    bool markedText_ = false;
};

} // namespace halcyx
