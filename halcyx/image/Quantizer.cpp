/*
 * Builds a palette by counting pixels in two ways at once: into a coarse histogram and into a list
 * of exact colours. If the list holds every distinct colour, it becomes the palette; once one
 * colour too many turns up, the overflow flag sends the work to the median cut, which reads only
 * the histogram. The vector colors_ serves both ways, first as the exact list and then as the
 * place for the box averages, before it is published. Histogram, exact count and overflow belong
 * together and must be cleared before a new palette is counted.
 */
#include "halcyx/image/Quantizer.h"

#include <algorithm>

#include "halcyx/image/Image.h"
#include "halcyx/image/Palette.h"
#include "halcyx/memory/ErrorReport.h"

namespace halcyx {

namespace {

const char* const kQuantizeSource = "halcyx/image/quantize";

constexpr int32_t kRedCells = 64;
constexpr int32_t kGreenCells = 64;
constexpr int32_t kBlueCells = 32;
// Box lengths: cell width (4, 4, 8 colour steps) times the luminance weight (30, 59, 11).
constexpr int32_t kRedLength = 120;
constexpr int32_t kGreenLength = 236;
constexpr int32_t kBlueLength = 88;

// Red varies slowest and blue fastest. The last cell is 63 * 2048 + 63 * 32 + 31 = 131071, one
// below HistogramSize.
inline uint32_t cellOf(int32_t r, int32_t g, int32_t b)
{
    return static_cast<uint32_t>(r * 2048 + g * 32 + b);
}

// The colour (255, 128, 10) falls into cell (63, 32, 1), index 129024 + 1024 + 1 = 130049.
inline uint32_t cellOfColor(uint8_t red, uint8_t green, uint8_t blue)
{
    return static_cast<uint32_t>(red >> 2) * 2048 + static_cast<uint32_t>(green >> 2) * 32 +
        static_cast<uint32_t>(blue >> 3);
}

// True when some cell of the box r0..r1, g0..g1, b0..b1 is counted.
bool anyCell(const std::vector<uint32_t>& h, int32_t r0, int32_t r1, int32_t g0, int32_t g1, int32_t b0, int32_t b1)
{
    for (int32_t r = r0; r <= r1; ++r) {
        for (int32_t g = g0; g <= g1; ++g) {
            for (int32_t b = b0; b <= b1; ++b) {
                if (h[cellOf(r, g, b)] != 0) {
                    return true;
                }
            }
        }
    }
    return false;
}

// Moves lo up to the first and hi down to the last slice of one axis that
// holds a counted cell (a box one slice thick stays as it is).
template <class Occupied> void shrinkAxis(int32_t& lo, int32_t& hi, Occupied occupied)
{
    if (lo < hi) {
        for (int32_t v = lo; v <= hi; ++v) {
            if (occupied(v)) {
                lo = v;
                break;
            }
        }
    }
    // Tested again because lo may have just reached hi. If no slice is occupied, both limits stay
    // as they were.
    if (lo < hi) {
        for (int32_t v = hi; v >= lo; --v) {
            if (occupied(v)) {
                hi = v;
                break;
            }
        }
    }
}

uint32_t clampColorCount(int32_t n)
{
    // A negative n becomes a huge unsigned number and so gives 256; 0 stays 0.
    return std::min(static_cast<uint32_t>(n), 256u);
}

} // namespace

// QuantBox ----------------------------------------------------------------------

void QuantBox::update(const std::vector<uint32_t>& h)
{
    // Each axis in turn, with the bounds of the axes before it already shrunk.
    shrinkAxis(redMin, redMax, [&](int32_t r) { return anyCell(h, r, r, greenMin, greenMax, blueMin, blueMax); });
    shrinkAxis(greenMin, greenMax, [&](int32_t g) { return anyCell(h, redMin, redMax, g, g, blueMin, blueMax); });
    shrinkAxis(blueMin, blueMax, [&](int32_t b) { return anyCell(h, redMin, redMax, greenMin, greenMax, b, b); });

    const int32_t dr = (redMax - redMin) * kRedLength;
    const int32_t dg = (greenMax - greenMin) * kGreenLength;
    const int32_t db = (blueMax - blueMin) * kBlueLength;
    // The squared weighted diagonal, 0 exactly when the box is a single cell, which splitBoxes
    // takes as unsplittable. The full cube gives 7560² + 14868² + 2728² = 285,653,008, which fits
    // int32_t.
    volume = dr * dr + dg * dg + db * db;

    // Counts occupied cells, not pixels: colours that share a cell count once.
    int32_t count = 0;
    for (int32_t r = redMin; r <= redMax; ++r) {
        for (int32_t g = greenMin; g <= greenMax; ++g) {
            for (int32_t b = blueMin; b <= blueMax; ++b) {
                if (h[cellOf(r, g, b)] != 0) {
                    ++count;
                }
            }
        }
    }
    colorCount = count;
}

Color32 QuantBox::averageColor(const std::vector<uint32_t>& h) const
{
    uint64_t total = 0;
    uint64_t sumRed = 0;
    uint64_t sumGreen = 0;
    uint64_t sumBlue = 0;
    for (int32_t r = redMin; r <= redMax; ++r) {
        for (int32_t g = greenMin; g <= greenMax; ++g) {
            for (int32_t b = blueMin; b <= blueMax; ++b) {
                uint64_t count = h[cellOf(r, g, b)];
                total += count;
                // A red or green cell spans four values and a blue one eight, so the centres are
                // 4r + 2, 4g + 2 and 8b + 4. A box holding only white therefore averages to (254,
                // 254, 252).
                sumRed += count * static_cast<uint64_t>(4 * r + 2);
                sumGreen += count * static_cast<uint64_t>(4 * g + 2);
                sumBlue += count * static_cast<uint64_t>(8 * b + 4);
            }
        }
    }
    // With nothing counted in the box the mean would divide by zero.
    if (total == 0) {
        return Color32::rgb(0, 0, 0, 255);
    }
    // Adding half the total rounds to nearest: a sum of 14 over 3 pixels gives (14 + 1) / 3 = 5.
    auto mean = [total](uint64_t sum) { return static_cast<uint8_t>((sum + total / 2) / total); };
    return Color32::rgb(mean(sumRed), mean(sumGreen), mean(sumBlue), 255);
}

// Quantizer ---------------------------------------------------------------------

Quantizer::Quantizer() : result_(makeRef<Palette>())
{
}

Quantizer::~Quantizer() = default;

void Quantizer::clearHistogram()
{
    // Also gives the vector its size, since it starts with no cells. Resetting the exact count
    // lets countColor overwrite colors_ from the front.
    histogram_.assign(HistogramSize, 0);
    exactCount_ = 0;
    overflow_ = 0;
}

Palette& Quantizer::publish()
{
    result_->setColors(colors_);
    return *result_;
}

Palette& Quantizer::generatePalette(Image& image, int32_t n)
{
    const uint32_t m = clampColorCount(n);
    // All m slots exist before counting, because countColor writes by index and does not grow the
    // vector.
    colors_.assign(m, Color32{});
    clearHistogram();

    if (image.format().isArgb32()) {
        countImage32(image, m);
    } else if (image.depth() == 24) {
        countImage24(image, m);
    } else {
        reportErrorAt(warningChannel, kQuantizeSource, __LINE__, "Performance issue: unoptimized generatePalette()");
        countImage(image, m);
    }

    // Without overflow the exact colours stand, and the slots after them hold default colours, so
    // the palette still has m entries.
    if (overflow_) {
        medianCut(m);
    } else {
        std::fill(colors_.begin() + exactCount_, colors_.end(), Color32{});
    }
    return publish();
}

Palette& Quantizer::generatePaletteForImages(std::span<Image* const> images, int32_t n)
{
    const uint32_t m = clampColorCount(n);
    colors_.assign(m, Color32{});
    // Cleared once for the whole list, so the counts and exact colours add up across the images.
    clearHistogram();

    for (size_t i = 0; i < images.size(); ++i) {
        Image* image = images[i];
        if (image == nullptr) {
            continue;
        }
        if (image->format().isArgb32()) {
            countImage32(*image, m);
        } else {
            reportErrorAt(warningChannel, kQuantizeSource, __LINE__,
                          "Performance issue: unoptimized generatePalette(), image no: %d", static_cast<int>(i));
            countImage(*image, m);
        }
    }

    if (overflow_) {
        medianCut(m);
    } else {
        std::fill(colors_.begin() + exactCount_, colors_.end(), Color32{});
    }
    return publish();
}

void Quantizer::countColor(uint8_t red, uint8_t green, uint8_t blue, uint32_t m)
{
    // After an overflow the exact list no longer decides anything, so the search is skipped; the
    // callers go on filling the histogram.
    if (overflow_) {
        return;
    }
    for (int32_t i = 0; i < exactCount_; ++i) {
        const Color32& c = colors_[static_cast<size_t>(i)];
        if (c.r == red && c.g == green && c.b == blue) {
            return;
        }
    }
    // The colour after the m-th distinct one sets the overflow; with m = 0 that is the first
    // pixel.
    if (static_cast<uint32_t>(exactCount_) < m) {
        colors_[static_cast<size_t>(exactCount_)] = Color32::rgb(red, green, blue, 255);
        ++exactCount_;
    } else {
        overflow_ = 1;
    }
}

void Quantizer::countImage(Image& image, uint32_t m)
{
    Image::Access access(&image);
    if (!access.ok()) {
        return;
    }
    // These two checks let the method be called directly, without generatePalette having sized the
    // vectors.
    if (colors_.size() < m) {
        colors_.resize(m);
    }
    if (histogram_.size() != HistogramSize) {
        clearHistogram();
    }
    for (int32_t y = 0; y < image.height(); ++y) {
        for (int32_t x = 0; x < image.width(); ++x) {
            const Color32 c = image.getPixel(Point{x, y});
            uint32_t& cell = histogram_[cellOfColor(c.r, c.g, c.b)];
            // Stops at the maximum, as wrapping to 0 would make a full cell look empty.
            if (cell != 0xFFFFFFFFu) {
                ++cell;
            }
            countColor(c.r, c.g, c.b, m);
        }
    }
}

void Quantizer::countImage32(Image& image, uint32_t m)
{
    Image::Access access(&image);
    if (!access.ok()) {
        return;
    }
    if (colors_.size() < m) {
        colors_.resize(m);
    }
    if (histogram_.size() != HistogramSize) {
        clearHistogram();
    }
    for (int32_t y = 0; y < image.height(); ++y) {
        const uint8_t* p = image.row(y);
        for (int32_t x = 0; x < image.width(); ++x, p += 4) {
            // The bytes lie blue, green, red in memory; the fourth, alpha, is not counted.
            ++histogram_[cellOfColor(p[2], p[1], p[0])];
            countColor(p[2], p[1], p[0], m);
        }
    }
}

void Quantizer::countImage24(Image& image, uint32_t m)
{
    Image::Access access(&image);
    if (!access.ok()) {
        return;
    }
    if (colors_.size() < m) {
        colors_.resize(m);
    }
    if (histogram_.size() != HistogramSize) {
        clearHistogram();
    }
    for (int32_t y = 0; y < image.height(); ++y) {
        // The pointer is fetched anew for each line, so the step of 3 bytes need not account for
        // any padding at line ends.
        const uint8_t* p = image.row(y);
        for (int32_t x = 0; x < image.width(); ++x, p += 3) {
            ++histogram_[cellOfColor(p[2], p[1], p[0])];
            countColor(p[2], p[1], p[0], m);
        }
    }
}

void Quantizer::medianCut(uint32_t m)
{
    if (histogram_.size() != HistogramSize) {
        clearHistogram();
    }
    boxes_.clear();
    QuantBox whole;
    whole.redMax = kRedCells - 1;
    whole.greenMax = kGreenCells - 1;
    whole.blueMax = kBlueCells - 1;
    // Must come before the split: until then volume and colour count are 0 and the box would not
    // be chosen.
    whole.update(histogram_);
    boxes_.push_back(whole);

    splitBoxes(m);

    // A palette of m = 0 colours has no entry for the single box.
    const size_t entries = std::min(boxes_.size(), colors_.size());
    // If fewer boxes than entries come out, as when many colours share few cells, the later
    // entries keep exact colours met while counting.
    for (size_t i = 0; i < entries; ++i) {
        colors_[i] = boxes_[i].averageColor(histogram_);
    }
}

void Quantizer::splitBoxes(uint32_t m)
{
    while (boxes_.size() < m) {
        // Early on split the box with most colours, later the largest one.
        const bool byCount = 2 * boxes_.size() <= m;
        int32_t chosen = -1;
        int32_t best = 0;
        for (size_t i = 0; i < boxes_.size(); ++i) {
            const QuantBox& box = boxes_[i];
            int32_t value = box.volume;
            if (byCount) {
                // A single-cell box still has a colour count of 1, so it is set to 0 here to keep
                // it from being chosen.
                value = box.volume > 0 ? box.colorCount : 0;
            }
            // Strictly greater, so the earliest box wins a tie and a value of 0 is not picked.
            if (value > best) {
                best = value;
                chosen = static_cast<int32_t>(i);
            }
        }
        // No box can be split further, so the result has fewer than m boxes. An empty histogram
        // also ends here with one box, its colour count being 0.
        if (chosen < 0) {
            return;
        }

        // The copy is pushed before the references are taken, because push_back may move the
        // vector's storage.
        const QuantBox copy = boxes_[static_cast<size_t>(chosen)];
        boxes_.push_back(copy);
        QuantBox& box = boxes_[static_cast<size_t>(chosen)];
        QuantBox& added = boxes_.back();

        const int32_t red = (box.redMax - box.redMin) * kRedLength;
        const int32_t green = (box.greenMax - box.greenMin) * kGreenLength;
        const int32_t blue = (box.blueMax - box.blueMin) * kBlueLength;
        // Cuts the longest weighted side. On a tie blue loses to either other axis, and green wins
        // over red. The chosen side has at least two slices, since the volume is above 0.
        if (blue > red && blue > green) {
            // Blue limits 4..9 give mid 6, hence 4..6 and 7..9. The limits were already shrunk
            // onto counted cells, so neither half is empty.
            const int32_t mid = (box.blueMax + box.blueMin) / 2;
            box.blueMax = mid;
            added.blueMin = mid + 1;
        } else if (green >= red) {
            const int32_t mid = (box.greenMax + box.greenMin) / 2;
            box.greenMax = mid;
            added.greenMin = mid + 1;
        } else {
            const int32_t mid = (box.redMax + box.redMin) / 2;
            box.redMax = mid;
            added.redMin = mid + 1;
        }
        // Both halves still carry the old box's volume and colour count, and the cut may have left
        // empty slices at their edges.
        box.update(histogram_);
        added.update(histogram_);
    }
}

} // namespace halcyx
