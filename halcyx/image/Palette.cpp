/*
 * Holds a list of colours and answers two costly questions about it: which entry lies nearest to a
 * colour, and what the entries look like as destination pixels after an adjustment. Searches
 * inside a beginLookup/endLookup bracket go through a table that findColor fills one box at a
 * time; outside a bracket each search scans the list. The adjustment setters only store values and
 * raise the dirty flag, and the work waits until selectAdjusted reuses a cached entry or has
 * buildAdjusted make one. Stream and memory storage share one byte layout, and both readers
 * replace the list through setColors.
 */
#include "halcyx/image/Palette.h"

#include <algorithm>
#include <limits>

#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/image/ImageDraw.h"
#include "halcyx/image/PixelFormat.h"
#include "halcyx/memory/ErrorReport.h"

namespace halcyx {

namespace {

constexpr int32_t kWeightRed = 30;
constexpr int32_t kWeightGreen = 59;
constexpr int32_t kWeightBlue = 11;
// About 1/255, so a channel byte of 255 becomes 1.
constexpr float kByteToUnit = 0.003921569f;

// The weight is squared along with the difference, so one step of green counts 59 x 59 = 3481, red
// 900 and blue 121.
int32_t weighted(int32_t difference, int32_t weight)
{
    int32_t d = difference * weight;
    return d * d;
}

// For 8-bit channels the largest sum is 7650² + 15045² + 2805² = 292742550, which fits an int32_t
// without overflow.
int32_t distance(int32_t r, int32_t g, int32_t b, const Color32& c)
{
    return weighted(r - c.r, kWeightRed) + weighted(g - c.g, kWeightGreen) + weighted(b - c.b, kWeightBlue);
}

// Smallest and largest weighted squared distance along one channel from a
// value to a span of cell centres lo..hi (farther end across the midpoint).
void spanDistances(int32_t v, int32_t lo, int32_t hi, int32_t weight, int32_t& nearest, int32_t& farthest)
{
    // Example for red with lo 2 and hi 30: mid is 16, so v = 10 has its farther end at 30 and
    // farthest is (20 x 30)² = 360000.
    int32_t mid = lo + (hi - lo) / 2;
    if (v < lo) {
        nearest = weighted(v - lo, weight);
        farthest = weighted(v - hi, weight);
    } else if (v > hi) {
        nearest = weighted(v - hi, weight);
        farthest = weighted(v - lo, weight);
    } else {
        // A value inside the span counts as distance 0 even when it falls between two cell
        // centres. That makes nearest a lower bound, which is what findNearbyColors needs so as
        // not to reject a possible winner.
        nearest = 0;
        farthest = v <= mid ? weighted(hi - v, weight) : weighted(v - lo, weight);
    }
}

// The scratch colours of buildAdjusted, shared by all palettes; the storage
// stays allocated between calls.
std::vector<ColorVector>& scratchColors()
{
    static std::vector<ColorVector> scratch;
    return scratch;
}

void putLittleEndian32(uint8_t* at, uint32_t v)
{
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
    at[2] = static_cast<uint8_t>(v >> 16);
    at[3] = static_cast<uint8_t>(v >> 24);
}

uint32_t getLittleEndian32(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
        static_cast<uint32_t>(at[3]) << 24;
}

} // namespace

Palette::Palette() = default;

Palette::~Palette()
{
    // The current entry is owned by the cache, so the pointer is cleared before the entry it
    // points at is destroyed.
    current_ = nullptr;
    cache_.clear();
}

WideString Palette::className() const
{
    return WideString("Palette");
}

uint32_t Palette::memorySize() const
{
    return 125 + 4 * size();
}

// Contents -------------------------------------------------------------------

void Palette::setColors(std::vector<Color32> colours)
{
    colors_ = std::move(colours);
    // Table entries are indices into the old colours, so they must be forgotten whenever the list
    // changes.
    clearLookupTable();
}

void Palette::setGrayscale()
{
    std::vector<Color32> grey(256);
    for (uint32_t i = 0; i < 256; ++i) {
        uint8_t v = static_cast<uint8_t>(i);
        grey[i] = Color32::rgb(v, v, v, 255);
    }
    setColors(std::move(grey));
}

void Palette::drawSwatches(Image& image, const Point& topLeft) const
{
    constexpr int64_t kSwatch = 10;
    constexpr int64_t kPerRow = 16;
    // Positions are computed in 64 bits and clamped here, so a point near the int32_t limits
    // saturates instead of wrapping round.
    auto held = [](int64_t v) {
        return static_cast<int32_t>(
            std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    };
    for (size_t i = 0; i < colors_.size(); ++i) {
        const int64_t n = static_cast<int64_t>(i);
        // Example: colour 35 is in column 3 of row 2, so its square starts 30 to the right of and
        // 20 below the given point.
        const int64_t x = topLeft.x + (n % kPerRow) * kSwatch;
        const int64_t y = topLeft.y + (n / kPerRow) * kSwatch;
        drawRect(image, Rect{held(x), held(y), held(x + kSwatch), held(y + kSwatch)}, colors_[i], true, nullptr);
    }
}

void Palette::writeColors(BOStream& out) const
{
    // The buffer gets exactly memoryFormSize() bytes, so writeToMemory has room and the stream
    // receives the same layout as a memory block.
    std::vector<uint8_t> bytes(memoryFormSize());
    size_t offset = 0;
    writeToMemory(bytes, offset);
    out.write(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void Palette::readColors(BIStream& in)
{
    uint32_t count = in.readUInt();
    if (in.failed()) {
        return;
    }
    // The count must fit the format's limit and what the file still holds.
    if (count > MaxStoredColors) {
        in.addState(Stream::Fail);
        return;
    }
    // The size is checked before the buffer is allocated, so a damaged count cannot ask for memory
    // the stream could never fill. With the count limit above, the byte count is at most 67108864
    // and fits the int32_t passed to read.
    if (!in.fits(static_cast<uint64_t>(count) * 4))
        return;
    std::vector<uint8_t> bytes(static_cast<size_t>(count) * 4);
    if (count > 0) {
        in.read(bytes.data(), static_cast<int32_t>(bytes.size()));
    }
    std::vector<Color32> colours(count);
    for (uint32_t i = 0; i < count; ++i) {
        colours[i] = Color32::fromValue(getLittleEndian32(&bytes[4 * i]));
    }
    setColors(std::move(colours));
}

bool Palette::writeToMemory(std::span<uint8_t> buffer, size_t& offset) const
{
    size_t need = memoryFormSize();
    // The offset is compared first because the unsigned subtraction would wrap if it lay past the
    // end of the buffer.
    if (offset > buffer.size() || buffer.size() - offset < need) {
        return false;
    }
    uint8_t* at = buffer.data() + offset;
    putLittleEndian32(at, size());
    for (size_t i = 0; i < colors_.size(); ++i) {
        putLittleEndian32(at + 4 + 4 * i, colors_[i].value());
    }
    offset += need;
    return true;
}

bool Palette::readFromMemory(std::span<const uint8_t> buffer, size_t& offset)
{
    if (offset > buffer.size() || buffer.size() - offset < 4) {
        return false;
    }
    const uint8_t* at = buffer.data() + offset;
    uint32_t count = getLittleEndian32(at);
    // Counts whole colours after the 4-byte count: 18 bytes left at the offset give (18 - 4) / 4 =
    // 3. Comparing counts rather than byte sizes also avoids a multiplication that could overflow.
    size_t remaining = (buffer.size() - offset - 4) / 4;
    if (count > MaxStoredColors || count > remaining) {
        return false;
    }
    std::vector<Color32> colours(count);
    for (uint32_t i = 0; i < count; ++i) {
        colours[i] = Color32::fromValue(getLittleEndian32(at + 4 + 4 * static_cast<size_t>(i)));
    }
    setColors(std::move(colours));
    offset += 4 + 4 * static_cast<size_t>(count);
    return true;
}

// Nearest colour ---------------------------------------------------------------

void Palette::beginLookup()
{
    // Only the outermost bracket creates the table; nested ones just raise the count and share it.
    if (++lookupCount_ != 1) {
        return;
    }
    if (size() > MaxLookupColors) {
        // Resetting the count lets the next beginLookup try again, for instance after a smaller
        // set of colours was stored.
        lookupCount_ = 0;
        return;
    }
    // Zero marks a cell as not computed yet, so opening a bracket costs no search.
    lookup_.assign(LookupTableSize, 0);
}

void Palette::endLookup()
{
    // A bracket that beginLookup refused leaves the count at 0; closing it
    // must not drive the count below 0.
    if (lookupCount_ <= 0) {
        return;
    }
    if (--lookupCount_ == 0) {
        lookup_.clear();
        lookup_.shrink_to_fit();
    }
}

void Palette::clearLookupTable()
{
    if (!lookup_.empty()) {
        // Zeroing the entries instead of freeing them keeps the open bracket working: findColor
        // simply refills boxes from the new colours.
        std::fill(lookup_.begin(), lookup_.end(), uint16_t{0});
    }
}

uint32_t Palette::cellIndex(const Color32& colour)
{
    // Six bits of red, six of green and five of blue form the index. Colour (255, 128, 0) gives 63
    // x 2048 + 32 x 32 + 0 = 130048, and white gives 131071, the last entry.
    return (static_cast<uint32_t>(colour.r) >> 2) * 2048 + (static_cast<uint32_t>(colour.g) >> 2) * 32 +
        (static_cast<uint32_t>(colour.b) >> 3);
}

uint16_t Palette::lookupEntry(const Color32& colour) const
{
    return lookup_.empty() ? 0 : lookup_[cellIndex(colour)];
}

uint32_t Palette::findColor(const Color32& colour)
{
    if (colors_.empty()) {
        return colour.greyLevel();
    }
    // The size is tested again because setColors may have stored more than 256 colours while the
    // table was open.
    if (!lookup_.empty() && size() <= MaxLookupColors) {
        uint32_t cell = cellIndex(colour);
        // A miss fills the whole box of 256 cells, so the table needs at most 512 fills before
        // each cell is known. The entry is nonzero afterwards, since indices are stored plus 1.
        // The answer is the colour nearest to the cell's centre, so it can differ from
        // findColorExhaustive for a colour elsewhere in the cell.
        if (lookup_[cell] == 0) {
            fillLookupBox(colour.r >> 2, colour.g >> 2, colour.b >> 3);
        }
        return lookup_[cell] - 1u;
    }
    reportErrorAt(warningChannel, "halcyx/image/palette", __LINE__, "Performance issue: call to findColor()");
    return findColorExhaustive(colour);
}

uint32_t Palette::findColorExhaustive(const Color32& colour) const
{
    uint32_t best = 0;
    int32_t bestDistance = std::numeric_limits<int32_t>::max();
    for (uint32_t i = 0; i < size(); ++i) {
        int32_t d = distance(colour.r, colour.g, colour.b, colors_[i]);
        // The strict comparison keeps the lowest index among equals. An empty palette yields 0.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// A box spans 32 levels of each channel. The bases are its first cell in each direction, and the
// minimums are that cell's centre as a channel value. Example: red 200 gives r6 = 50, baseR = 48
// and minR = 6 x 32 + 2 = 194, the centre of levels 192 to 195. Blue cells are 8 levels wide,
// hence the offset 4.
void Palette::fillLookupBox(uint32_t r6, uint32_t g6, uint32_t b5)
{
    const uint32_t baseR = r6 & ~7u;
    const uint32_t baseG = g6 & ~7u;
    const uint32_t baseB = b5 & ~3u;
    const int32_t minR = static_cast<int32_t>(r6 >> 3) * 32 + 2;
    const int32_t minG = static_cast<int32_t>(g6 >> 3) * 32 + 2;
    const int32_t minB = static_cast<int32_t>(b5 >> 2) * 32 + 4;

    std::vector<uint32_t> candidates = findNearbyColors(minR, minG, minB);
    uint32_t best[256];
    findBestColors(minR, minG, minB, candidates, best);

    for (uint32_t i = 0; i < 8; ++i) {
        for (uint32_t j = 0; j < 8; ++j) {
            for (uint32_t k = 0; k < 4; ++k) {
                uint32_t cell = (baseR + i) * 2048 + (baseG + j) * 32 + (baseB + k);
                // The index + 1 can reach 256, which is why entries are 16 bits wide. The position
                // within best must match the order in which findBestColors writes it.
                lookup_[cell] = static_cast<uint16_t>(best[i * 32 + j * 4 + k] + 1);
            }
        }
    }
}

// Prunes the palette for one box. Some colour is within leastFarthest of every cell centre, so a
// colour whose nearest distance is larger can't win any cell.
std::vector<uint32_t> Palette::findNearbyColors(int32_t minR, int32_t minG, int32_t minB) const
{
    const uint32_t n = size();
    std::vector<int32_t> nearest(n);
    int32_t leastFarthest = std::numeric_limits<int32_t>::max();
    for (uint32_t i = 0; i < n; ++i) {
        const Color32& c = colors_[i];
        int32_t nr, fr, ng, fg, nb, fb;
        spanDistances(c.r, minR, minR + 28, kWeightRed, nr, fr);
        spanDistances(c.g, minG, minG + 28, kWeightGreen, ng, fg);
        spanDistances(c.b, minB, minB + 24, kWeightBlue, nb, fb);
        nearest[i] = nr + ng + nb;
        leastFarthest = std::min(leastFarthest, fr + fg + fb);
    }
    std::vector<uint32_t> candidates;
    candidates.reserve(256);
    for (uint32_t i = 0; i < n; ++i) {
        // Equality must pass: it keeps ties and ensures that a palette with colours yields at
        // least one candidate. Pushing in ascending order lets findBestColors settle ties on the
        // lowest index, like the exhaustive search.
        if (nearest[i] <= leastFarthest) {
            candidates.push_back(i);
        }
    }
    return candidates;
}

void Palette::findBestColors(int32_t minR, int32_t minG, int32_t minB, const std::vector<uint32_t>& candidates,
                             uint32_t best[256]) const
{
    for (int32_t i = 0; i < 8; ++i) {
        for (int32_t j = 0; j < 8; ++j) {
            for (int32_t k = 0; k < 4; ++k) {
                // Centres lie 4 levels apart for red and green and 8 for blue, so the last ones
                // are at +28, +28 and +24, the span ends used in findNearbyColors.
                const int32_t r = minR + 4 * i;
                const int32_t g = minG + 4 * j;
                const int32_t b = minB + 8 * k;
                uint32_t bestIndex = 0;
                int32_t bestDistance = std::numeric_limits<int32_t>::max();
                for (uint32_t index : candidates) {
                    int32_t d = distance(r, g, b, colors_[index]);
                    if (d < bestDistance) {
                        bestDistance = d;
                        bestIndex = index;
                    }
                }
                best[i * 32 + j * 4 + k] = bestIndex;
            }
        }
    }
}

// Colour adjustment --------------------------------------------------------------

void Palette::setModulation(const ColorVector& colour)
{
    // Setting the same value again leaves the flag alone, so selectAdjusted can keep returning the
    // current entry without searching the cache.
    if (!(modulation_ == colour)) {
        modulation_ = colour;
        dirty_ = 1;
    }
}

void Palette::setBlendColor(const ColorVector& colour, float amount)
{
    if (!(blendColor_ == colour) || blendAmount_ != amount) {
        blendColor_ = colour;
        blendAmount_ = amount;
        dirty_ = 1;
    }
}

void Palette::setColorize(const ColorVector& colour, float amount, float desaturation)
{
    if (!(colorizeColor_ == colour) || colorizeAmount_ != amount || desaturation_ != desaturation) {
        colorizeColor_ = colour;
        colorizeAmount_ = amount;
        desaturation_ = desaturation;
        dirty_ = 1;
    }
}

void Palette::resetColorAdjust()
{
    modulation_ = ColorVector::white;
    blendColor_ = ColorVector::white;
    blendAmount_ = 0.0f;
    colorizeColor_ = ColorVector::white;
    colorizeAmount_ = 0.0f;
    desaturation_ = 0.0f;
    // Marks dirty even if nothing changed; selectAdjusted then compares values and can still find
    // a matching cached entry.
    dirty_ = 1;
}

void Palette::colorizeStep(ColorVector& c) const
{
    const float k = colorizeAmount_;
    if (!(k > 0.0f)) {
        return;
    }
    // The luminance is taken before any channel is overwritten, so all three channels are pulled
    // towards the same grey. With amount 1, desaturation 1 and a tint of 1 in each channel, pure
    // red (1, 0, 0) becomes 0.212671 in all three.
    const float lum = 0.212671f * c.r + 0.71516f * c.g + 0.072169f * c.b;
    const float d = desaturation_;
    c.r = c.r + k * ((c.r + d * (lum - c.r)) * colorizeColor_.r - c.r);
    c.g = c.g + k * ((c.g + d * (lum - c.g)) * colorizeColor_.g - c.g);
    c.b = c.b + k * ((c.b + d * (lum - c.b)) * colorizeColor_.b - c.b);
}

void Palette::blendStep(ColorVector& c) const
{
    const float e = blendAmount_;
    if (!(e > 0.0f)) {
        return;
    }
    // A linear move towards the blend colour: with amount 0.5, a channel at 0.2 and a blend
    // channel at 1.0 give 0.6.
    c.r = c.r + e * (blendColor_.r - c.r);
    c.g = c.g + e * (blendColor_.g - c.g);
    c.b = c.b + e * (blendColor_.b - c.b);
}

void Palette::modulateStep(ColorVector& c) const
{
    c.r = c.r * modulation_.r;
    c.g = c.g * modulation_.g;
    c.b = c.b * modulation_.b;
}

ColorVector Palette::adjustColor(const ColorVector& colour) const
{
    // The order matters: modulation comes last and so also scales the tint and the blended colour.
    // buildAdjusted applies the same three steps in the same order.
    ColorVector c = colour;
    colorizeStep(c);
    blendStep(c);
    modulateStep(c);
    return c;
}

bool Palette::matches(const AdjustedPalette& entry, const PixelFormat& format) const
{
    // The slots must be read in the order in which buildAdjusted writes them, and a new adjustment
    // value has to be added in both places. Floats are compared exactly, which works because they
    // are stored copies of the settings.
    return entry.depth == format.bitsPerPixel && entry.masks[0] == format.redMask &&
        entry.masks[1] == format.greenMask && entry.masks[2] == format.blueMask &&
        entry.colorize[0] == colorizeColor_.r && entry.colorize[1] == colorizeColor_.g &&
        entry.colorize[2] == colorizeColor_.b && entry.colorize[3] == colorizeAmount_ &&
        entry.colorize[4] == desaturation_ && entry.modulationBlend[0] == modulation_.r &&
        entry.modulationBlend[1] == modulation_.g && entry.modulationBlend[2] == modulation_.b &&
        entry.modulationBlend[3] == blendColor_.r && entry.modulationBlend[4] == blendColor_.g &&
        entry.modulationBlend[5] == blendColor_.b && entry.modulationBlend[6] == blendAmount_;
}

AdjustedPalette* Palette::selectAdjusted(const PixelFormat& format)
{
    // The dirty flag covers only the adjustment settings, so the depth and masks are compared here
    // to notice a change of destination format.
    if (!dirty_ && current_ != nullptr && current_->depth == format.bitsPerPixel &&
        current_->masks[0] == format.redMask && current_->masks[1] == format.greenMask &&
        current_->masks[2] == format.blueMask) {
        return current_;
    }
    current_ = nullptr;
    std::unique_ptr<AdjustedPalette> chosen;
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        if (matches(**it, format)) {
            // The entry is taken out of the list before its node is erased, then goes back in at
            // the front, which keeps the cache in order of last use.
            chosen = std::move(*it);
            cache_.erase(it);
            break;
        }
    }
    if (!chosen) {
        chosen = std::make_unique<AdjustedPalette>();
        buildAdjusted(*chosen, format);
    }
    // Moving the unique_ptr into the list does not move the entry itself, so this pointer stays
    // valid while the cache keeps the entry.
    current_ = chosen.get();
    cache_.push_front(std::move(chosen));
    // A sixth entry pushes out the one at the back, the least recently used. The entry just chosen
    // is at the front and can't be the one dropped.
    while (cache_.size() > MaxCachedAdjusted) {
        cache_.pop_back();
    }
    dirty_ = 0;
    return current_;
}

void Palette::buildAdjusted(AdjustedPalette& entry, const PixelFormat& format)
{
    entry.depth = format.bitsPerPixel;
    entry.masks[0] = format.redMask;
    entry.masks[1] = format.greenMask;
    entry.masks[2] = format.blueMask;
    entry.colorize[0] = colorizeColor_.r;
    entry.colorize[1] = colorizeColor_.g;
    entry.colorize[2] = colorizeColor_.b;
    entry.colorize[3] = colorizeAmount_;
    entry.colorize[4] = desaturation_;
    entry.modulationBlend[0] = modulation_.r;
    entry.modulationBlend[1] = modulation_.g;
    entry.modulationBlend[2] = modulation_.b;
    entry.modulationBlend[3] = blendColor_.r;
    entry.modulationBlend[4] = blendColor_.g;
    entry.modulationBlend[5] = blendColor_.b;
    entry.modulationBlend[6] = blendAmount_;

    std::vector<ColorVector>& scratch = scratchColors();
    // The scratch may still hold another palette's colours; the loop below overwrites every
    // element before it is used.
    scratch.resize(colors_.size());
    for (size_t i = 0; i < colors_.size(); ++i) {
        const Color32& c = colors_[i];
        // Only red, green and blue are carried into the adjustment; the stored alpha is not passed
        // on.
        scratch[i] = ColorVector(c.r * kByteToUnit, c.g * kByteToUnit, c.b * kByteToUnit);
    }
    for (ColorVector& c : scratch) {
        colorizeStep(c);
    }
    for (ColorVector& c : scratch) {
        blendStep(c);
    }
    for (ColorVector& c : scratch) {
        modulateStep(c);
    }

    entry.pixels.clear();
    // For any other depth the entry keeps its key but has no pixels, and adjustedColors_ stays as
    // an earlier build left it.
    if (entry.depth != 32 && entry.depth != 16) {
        return;
    }
    const size_t bytesPerPixel = entry.depth == 32 ? 4 : 2;
    adjustedColors_.resize(colors_.size());
    entry.pixels.resize(colors_.size() * bytesPerPixel);
    for (size_t i = 0; i < colors_.size(); ++i) {
        Color32 adjusted = scratch[i].toColor32();
        adjustedColors_[i] = adjusted;
        uint32_t raw = format.fromColor(adjusted);
        // Pixels are packed without gaps: colour i starts at byte 4i for 32 bits and 2i for 16
        // bits.
        uint8_t* at = entry.pixels.data() + i * bytesPerPixel;
        if (bytesPerPixel == 4) {
            putLittleEndian32(at, raw);
        } else {
            // Low byte first, as in the 32-bit case: a raw value of 0xF800 is stored as 00 F8.
            at[0] = static_cast<uint8_t>(raw);
            at[1] = static_cast<uint8_t>(raw >> 8);
        }
    }
}

void Palette::dropAdjustedPalettes()
{
    // With no current entry, the next selectAdjusted can't take its shortcut and builds a new one
    // even when the adjustment is not dirty. Pointers returned by it earlier are invalid after
    // this call.
    current_ = nullptr;
    cache_.clear();
}

} // namespace halcyx
