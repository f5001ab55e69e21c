/*
 * Cuts a bitmap font image and its alpha image into one ZAR picture per character, then measures
 * and draws text with them. The constructor gets the cut columns from findGlyphColumns and fills
 * glyphs_, whose entry 0 stands for code 32. Drawing runs from drawString through drawChar and
 * pictureOf to drawGlyph; pictureOf chooses between the font's own picture and the shared
 * double-byte one. measureString asks pictureOf too, so a single character advances by the width
 * it is drawn with. While drawString works on marked text it holds markedText_ set, which lets
 * doubleByteSize pick the largest size.
 */
#include "halcyx/font/AntiFont.h"

#include <cstdio>
#include <string>

#include "halcyx/font/DoubleByteGlyphs.h"
#include "halcyx/image/Image8Gray.h"
#include "halcyx/image/Image8Pal.h"
#include "halcyx/image/Palette.h"
#include "platform/DebugOutput.h"

namespace halcyx {

namespace {

constexpr char16_t kDoubleByteStart = 160;
constexpr char16_t kDoubleByteEnd = 0xFF;

// A byte of a double-byte character: the text holds the encoding's bytes,
// one per character, so a character above 0xFF (a surrogate among them)
// never joins a pair and no pair forms a code above 0xFFFF.
bool isDoubleBytePart(char16_t c)
{
    return c >= kDoubleByteStart && c <= kDoubleByteEnd;
}

// True when the characters at i and i + 1 form one double-byte code.
bool startsPair(const char16_t* chars, uint32_t i, uint32_t length)
{
    return isDoubleBytePart(chars[i]) && i + 1 < length && isDoubleBytePart(chars[i + 1]);
}

// The marker colour: magenta, whatever the alpha.
bool isMarker(const Color32& c)
{
    return c.r == 255 && c.g == 0 && c.b == 255;
}

// A copy of the palette's colours, cut or padded with black to 256 entries.
RefPtr<Palette> copyOf256(const Palette& palette)
{
    std::vector<Color32> colours = palette.colors();
    colours.resize(256, Color32{});
    RefPtr<Palette> copy = makeRef<Palette>();
    copy->setColors(std::move(colours));
    return copy;
}

} // namespace

RefPtr<AntiFont> AntiFont::create(const WideString& name, const WideString& path, Image* palettised, Image* alpha)
{
    initDoubleByteGlyphs();
    return makeRef<AntiFont>(name, path, palettised, alpha, 1, 0);
}

AntiFont::AntiFont(const WideString& name, const WideString& path, Image* palettised, Image* alpha, int32_t spacing,
                   uint8_t glyphFlags)
    : spacing_(spacing), name_("failed"), path_("failed")
{
    // The copy loop below indexes both images with the same x and y, so their sizes must match.
    if (palettised == nullptr || alpha == nullptr || alpha->depth() != 8 || alpha->size() != palettised->size())
        return;
    std::vector<int32_t> boundaries;
    if (!findGlyphColumns(*palettised, boundaries))
        return;

    name_ = name;
    path_ = path;
    height_ = palettised->height();
    Image::Access colourAccess(palettised);
    Image::Access alphaAccess(alpha);
    if (!colourAccess.ok() || !alphaAccess.ok())
        return;
    // Pixels are 8 bits wide, so an index can reach 255 even when the image's palette is shorter;
    // the padded copy has an entry for it. The palette cannot be null here, because
    // findGlyphColumns has returned true.
    const RefPtr<Palette> glyphColours = copyOf256(*palettised->palette());
    // Sized before the loop, so a glyph that cannot be made leaves a null entry and the later ones
    // keep their place: entry i belongs to code 32 + i.
    glyphs_.resize(boundaries.size() - 1);
    for (size_t i = 0; i + 1 < boundaries.size(); ++i) {
        const int32_t x0 = boundaries[i];
        const int32_t x1 = boundaries[i + 1];
        if (x0 >= x1)
            continue;
        const Size size{x1 - x0, height_};
        RefPtr<Image8Pal> colour = makeRef<Image8Pal>(size);
        colour->setPalette(glyphColours.get());
        RefPtr<Image8Gray> coverage = makeRef<Image8Gray>(size);
        {
            // Both accesses end with this block, before the ZAR image is built from the two
            // pictures.
            Image::Access glyphColourAccess(colour.get());
            Image::Access glyphAlphaAccess(coverage.get());
            if (!glyphColourAccess.ok() || !glyphAlphaAccess.ok())
                continue;
            // Every row from row 0 down: the marker row belongs to the glyph.
            for (int32_t y = 0; y < height_; ++y) {
                for (int32_t x = x0; x < x1; ++x) {
                    colour->row(y)[x - x0] = palettised->row(y)[x];
                    coverage->row(y)[x - x0] = alpha->row(y)[x];
                }
            }
        }
        glyphs_[i] = ImageZAR::constructFromImageWithPalette(colour.get(), coverage.get(), glyphFlags);
    }
}

// The boundaries rise strictly, and two neighbours enclose one glyph together with its marker
// column. With width 10 and markers in columns 3 and 9 the result is 0, 4, 10: glyphs 4 and 6
// pixels wide.
bool AntiFont::findGlyphColumns(Image& palettised, std::vector<int32_t>& boundaries)
{
    boundaries.clear();
    Palette* palette = palettised.palette();
    if (palettised.depth() != 8 || palette == nullptr || palette->size() == 0)
        return false;
    Image::Access access(&palettised);
    if (!access.ok())
        return false;
    // The marker is the last palette index (of 256) holding magenta. An image
    // whose palette has no magenta has no markers: one glyph spans it.
    int32_t marker = -1;
    const uint32_t entries = palette->size() < 256 ? palette->size() : 256;
    // Just one index cuts: with magenta in entries 5 and 200, a first-row pixel of value 5 is an
    // ordinary pixel.
    for (uint32_t i = 0; i < entries; ++i) {
        if (isMarker(palette->color(i)))
            marker = static_cast<int32_t>(i);
    }
    boundaries.push_back(0);
    const int32_t width = palettised.width();
    if (marker >= 0 && palettised.height() > 0) {
        const uint8_t* firstRow = palettised.row(0);
        for (int32_t x = 1; x < width; ++x) {
            if (firstRow[x] == marker)
                boundaries.push_back(x + 1);
        }
    }
    // A marker in the last column has pushed the width already; pushing it twice would add an
    // empty glyph. An image of width 0 keeps the lone boundary 0, which gives no glyphs.
    if (boundaries.back() != width)
        boundaries.push_back(width);
    return true;
}

WideString AntiFont::className() const
{
    return WideString("AntiFont");
}

Image* AntiFont::getImage()
{
    return nullptr;
}

int32_t AntiFont::getHeight() const
{
    return height_ > MinLineHeight ? height_ : MinLineHeight;
}

ImageZAR* AntiFont::getGlyph(uint32_t code) const
{
    auto at = [this](uint32_t c) -> ImageZAR* {
        // Signed, so that codes below 32 turn negative and are refused: 10 gives -22, while 'A'
        // (65) gives entry 33.
        const int32_t index = static_cast<int32_t>(c & 0xFF) - static_cast<int32_t>(FirstCode);
        if (index < 0 || static_cast<size_t>(index) >= glyphs_.size())
            return nullptr;
        return glyphs_[static_cast<size_t>(index)].get();
    };
    // The code's own glyph wins, and the other case is tried just when it is null: a font with
    // capitals alone shows 'b' (98) with the picture of 'B' (66).
    ImageZAR* glyph = at(code);
    if (glyph != nullptr)
        return glyph;
    const uint32_t c = code & 0xFF;
    if (c >= 'a' && c <= 'z')
        return at(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z')
        return at(c - 'A' + 'a');
    return nullptr;
}

int32_t AntiFont::doubleByteSize()
{
    if (fontDebugOutput) {
        char line[16];
        std::snprintf(line, sizeof line, "%d\n", static_cast<int>(height_));
        platform::debugOutput(line);
    }
    // Up to height 23 the height alone decides, for example 20 gives 16. From 24 up, marked text
    // gets 24 and other text 16.
    if (height_ <= 15)
        return 12;
    if (height_ <= 23)
        return 16;
    return markedText_ ? 24 : 16;
}

Size AntiFont::getCharSize(uint32_t code)
{
    if (code < 256) {
        const ImageZAR* glyph = getGlyph(code);
        if (glyph == nullptr)
            return Size{0, 0};
        return Size{glyph->width() + spacing_, glyph->height()};
    }
    // pictureOf takes this width as the glyph size to ask for, so the spacing must stay out of it.
    const int32_t s = doubleByteSize();
    return Size{s, s};
}

Size AntiFont::measureString(const WideString& text)
{
    const char16_t* chars = text.chars();
    const uint32_t length = text.length();
    uint32_t i = hasMarkedTextMarker(chars, length) ? markedTextMarkerLength : 0;
    int32_t width = 0;
    while (i < length) {
        // A pair advances once and uses up two positions. A character of 160 or above without a
        // partner falls through and is measured singly.
        if (startsPair(chars, i, length)) {
            width += doubleByteSize() + spacing_;
            i += 2;
            continue;
        }
        // Measured with the picture drawChar draws: a character above 0xFF is
        // not the glyph of its low byte.
        int32_t drop = 0;
        if (const ImageZAR* glyph = pictureOf(chars[i], drop))
            width += glyph->width() + spacing_;
        ++i;
    }
    return Size{width, getHeight()};
}

int32_t AntiFont::drawGlyph(Image& target, const Point& at, ImageZAR& glyph, int32_t drop, const Rect* clip)
{
    // Set again for each glyph drawn, so a setColor call takes effect from the next glyph on.
    if (Palette* palette = glyph.palette())
        palette->setModulation(colour_);
    glyph.copyTo(&target, Point{at.x, at.y + drop}, nullptr, clip);
    return at.x + glyph.width() + spacing_;
}

ImageZAR* AntiFont::pictureOf(uint32_t code, int32_t& drop)
{
    if (code < 257) {
        // An 8-pixel font lowers its glyphs by (12 - 8) / 2 = 2 pixels.
        drop = height_ < MinLineHeight ? (MinLineHeight - height_) / 2 : 0;
        return getGlyph(code);
    }
    const int32_t s = getCharSize(code).width;
    // A 20-pixel font uses 16-pixel pictures, lowered by (20 - 16) / 2 = 2. At height 12 or less
    // they start at the pen itself.
    drop = height_ > MinLineHeight ? (height_ - s) / 2 : 0;
    return getDoubleByteGlyph(code, s);
}

int32_t AntiFont::drawChar(Image& target, const Point& at, uint32_t code, const Rect* clip)
{
    int32_t drop = 0;
    ImageZAR* glyph = pictureOf(code, drop);
    // Without a picture the pen stays where it is; not even the spacing is added.
    if (glyph == nullptr)
        return at.x;
    return drawGlyph(target, at, *glyph, drop, clip);
}

int32_t AntiFont::drawString(Image& target, const Point& at, const WideString& text, const Rect* clip)
{
    const char16_t* chars = text.chars();
    const uint32_t length = text.length();
    if (fontDebugOutput) {
        std::string line;
        line.reserve(length + 2);
        for (uint32_t k = 0; k < length; ++k) {
            const char c = static_cast<char>(chars[k] & 0xFF);
            // A zero byte would end the text early; it stays out of the line.
            if (c != 0)
                line.push_back(c);
        }
        line += "\r\n";
        platform::debugOutput(line.c_str());
    }
    uint32_t i = 0;
    if (hasMarkedTextMarker(chars, length)) {
        // Must be set before the first drawChar, since doubleByteSize reads it for each
        // double-byte code, and cleared after the loop, or the next plain text would be drawn as
        // marked.
        markedText_ = true;
        i = markedTextMarkerLength;
    }
    int32_t x = at.x;
    while (i < length) {
        uint32_t code = chars[i];
        if (startsPair(chars, i, length)) {
            // The first character is the high byte: 0xB0 and 0xA1 give 0xB0A1. Even the lowest
            // pair, 0xA0A0, lies above 256, so pictureOf treats each pair as double-byte.
            code = static_cast<uint32_t>(chars[i]) * 256 + chars[i + 1];
            i += 2;
        } else {
            ++i;
        }
        x = drawChar(target, Point{x, at.y}, code, clip);
    }
    markedText_ = false;
    return x;
}

void AntiFont::setColor(const ColorVector& colour)
{
    colour_ = colour;
}

ColorVector AntiFont::getColor() const
{
    return colour_;
}

WideString AntiFont::name() const
{
    return name_;
}

WideString AntiFont::imagePath() const
{
    return path_;
}

Object* AntiFont::getRenderData() const
{
    return renderData_;
}

void AntiFont::setRenderData(Object* data)
{
    renderData_ = data;
}

} // namespace halcyx
