#pragma once
// The colour table of 8-bit palettised and ZAR images, with a fast
// nearest-colour search (an inverse lookup table filled lazily, box by box,
// while a lookup bracket is open), a colour adjustment (colourise, blend,
// modulate) and a cache of the five most recently used adjusted palettes,
// already converted into destination pixel values.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <span>
#include <vector>

#include "halcyx/image/AdjustedPalette.h"
#include "halcyx/math/Color32.h"
#include "halcyx/math/ColorVector.h"
#include "halcyx/math/Point.h"
#include "halcyx/memory/RefCount.h"

namespace halcyx {

class BIStream;
class BOStream;
class Image;
class PixelFormat;

class Palette : public Object {
public:
    // Largest colour count accepted from a file.
    static constexpr uint32_t MaxStoredColors = 0x1000000;
    // Most palettes a lookup table can serve (indices are stored + 1 in 16 bits).
    static constexpr uint32_t MaxLookupColors = 256;
    // Entries of the lookup table: 64 red x 64 green x 32 blue cells.
    static constexpr uint32_t LookupTableSize = 131072;
    // Adjusted palettes kept in the cache.
    static constexpr size_t MaxCachedAdjusted = 5;

    // No colours, no lookup table, adjustment at the defaults, dirty.
    Palette();
    Palette(const Palette&) = delete;
    Palette& operator=(const Palette&) = delete;

    // "Palette".
    WideString className() const override;
    // 125 + 4 x the number of colours.
    uint32_t memorySize() const override;

    // Contents.

    // Number of colours.
    uint32_t size() const { return static_cast<uint32_t>(colors_.size()); }
    // Colour i (i below size()).
    Color32 color(uint32_t i) const { return colors_[i]; }
    // All colours, index 0 first.
    const std::vector<Color32>& colors() const { return colors_; }
    // Replaces the colours; an open lookup table is emptied.
    void setColors(std::vector<Color32> colours);
    // Exactly 256 colours, entry i grey level i, alpha 255.
    void setGrayscale();
    // Draws colour i as a filled 10 x 10 square at the top-left point moved by
    // ((i mod 16) x 10, (i / 16) x 10), 16 squares a row, unclipped.
    void drawSwatches(Image& image, const Point& topLeft) const;
    // Writes the u32 count and each colour's bytes blue, green, red, alpha.
    void writeColors(BOStream& out) const;
    // Reads the same; a count the stream cannot hold adds Fail and leaves
    // the colours unchanged. An open lookup table is emptied.
    void readColors(BIStream& in);
    // Bytes of the memory form: 4 + 4 x count.
    size_t memoryFormSize() const { return 4 + 4 * colors_.size(); }
    // Writes the memory form at offset and advances it; false (nothing
    // written) when the buffer has no room.
    bool writeToMemory(std::span<uint8_t> buffer, size_t& offset) const;
    // Reads the memory form at offset and advances it; false (nothing
    // changed) when the buffer does not hold it. An open lookup table is emptied.
    bool readFromMemory(std::span<const uint8_t> buffer, size_t& offset);

    // Nearest colour.

    // Opens a lookup bracket; the first creates the table (refused for more
    // than 256 colours: then searches stay exhaustive).
    void beginLookup();
    // Closes a bracket; the last one drops the table.
    void endLookup();
    // Nesting count of lookup brackets.
    int32_t lookupCount() const { return lookupCount_; }
    // True while a lookup table exists.
    bool hasLookupTable() const { return !lookup_.empty(); }
    // The table entry of a colour's cell: nearest index + 1, or 0 when not
    // computed yet (0 also without a table).
    uint16_t lookupEntry(const Color32& colour) const;
    // Index of the nearest colour: the grey level without colours, the table
    // when open, else an exhaustive search with a "Performance issue" warning.
    uint32_t findColor(const Color32& colour);
    // Index of the nearest colour by the weighted distance 30/59/11 (first of equals).
    uint32_t findColorExhaustive(const Color32& colour) const;

    // Colour adjustment.

    // Sets the modulation; dirty only when a value changes.
    void setModulation(const ColorVector& colour);
    // Sets the blend colour and amount; dirty only when a value changes.
    void setBlendColor(const ColorVector& colour, float amount);
    // Sets the tint, amount and desaturation; dirty only when a value changes.
    void setColorize(const ColorVector& colour, float amount, float desaturation);
    // Modulation, blend and colourise colours white, amounts and desaturation 0; dirty.
    void resetColorAdjust();
    // Colourise, blend and modulate one colour (no clamping).
    ColorVector adjustColor(const ColorVector& colour) const;
    // Makes the current adjusted palette fit the adjustment and the format's
    // depth (cache hit, or a new entry), and returns it.
    AdjustedPalette* selectAdjusted(const PixelFormat& format);
    // Fills an entry for the current adjustment and the format.
    void buildAdjusted(AdjustedPalette& entry, const PixelFormat& format);
    // Drops the cached adjusted palettes and the current one.
    void dropAdjustedPalettes();

    // The entry selectAdjusted made current (null at first).
    AdjustedPalette* currentAdjusted() const { return current_; }
    // The adjusted colours left by the last buildAdjusted for 16 or 32 bits.
    const std::vector<Color32>& adjustedColors() const { return adjustedColors_; }
    // The cache, most recently used first.
    const std::list<std::unique_ptr<AdjustedPalette>>& adjustedCache() const { return cache_; }
    // True when the adjustment changed since the last selectAdjusted.
    bool dirty() const { return dirty_ != 0; }

    const ColorVector& modulation() const { return modulation_; }
    const ColorVector& blendColor() const { return blendColor_; }
    float blendAmount() const { return blendAmount_; }
    const ColorVector& colorizeColor() const { return colorizeColor_; }
    float colorizeAmount() const { return colorizeAmount_; }
    float desaturation() const { return desaturation_; }

protected:
    // Destroys the cached adjusted palettes, then the arrays.
    ~Palette() override;

private:
    // Lookup cell of a colour.
    static uint32_t cellIndex(const Color32& colour);
    // Fills the 8 x 8 x 4 cells of the box holding cell (r6, g6, b5).
    void fillLookupBox(uint32_t r6, uint32_t g6, uint32_t b5);
    // Colours that may be nearest to some cell of the box with the given minimum centres.
    std::vector<uint32_t> findNearbyColors(int32_t minR, int32_t minG, int32_t minB) const;
    // For each of the box's 256 cell centres, the nearest candidate index.
    void findBestColors(int32_t minR, int32_t minG, int32_t minB, const std::vector<uint32_t>& candidates,
                        uint32_t best[256]) const;
    // Empties the lookup table (keeps it) when one exists.
    void clearLookupTable();
    // Applies one step of the adjustment to a colour (see adjustColor).
    void colorizeStep(ColorVector& c) const;
    void blendStep(ColorVector& c) const;
    void modulateStep(ColorVector& c) const;
    // True when the entry was built with the current adjustment and this depth.
    bool matches(const AdjustedPalette& entry, const PixelFormat& format) const;

    std::vector<Color32> colors_;
    std::vector<Color32> adjustedColors_;
    AdjustedPalette* current_ = nullptr;
    int32_t lookupCount_ = 0;
    std::vector<uint16_t> lookup_;
    ColorVector modulation_ = ColorVector::white;
    ColorVector blendColor_ = ColorVector::white;
    float blendAmount_ = 0.0f;
    ColorVector colorizeColor_ = ColorVector::white;
    float colorizeAmount_ = 0.0f;
    float desaturation_ = 0.0f;
    uint8_t dirty_ = 1;
    std::list<std::unique_ptr<AdjustedPalette>> cache_;
};

} // namespace halcyx
