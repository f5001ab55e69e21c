#pragma once
// Chooses the colours of a palette of at most 256 entries for one image or
// for a set of images that must share one palette: the distinct colours
// themselves while they fit, otherwise a median cut over a histogram of
// 64 x 64 x 32 cells (red, green, blue) with luminance-weighted box lengths.
#include <cstdint>
#include <span>
#include <vector>

#include "halcyx/math/Color32.h"
#include "halcyx/memory/RefCount.h"

namespace halcyx {

class Image;
class Palette;

// One box of the median cut: inclusive cell limits, weighted volume and the
// number of non-empty cells inside.
struct QuantBox {
    int32_t redMin = 0;
    int32_t redMax = 0;
    int32_t greenMin = 0;
    int32_t greenMax = 0;
    int32_t blueMin = 0;
    int32_t blueMax = 0;
    int32_t volume = 0;
    int32_t colorCount = 0;

    // Shrinks the limits onto non-empty cells, then sets volume and colour count.
    void update(const std::vector<uint32_t>& histogram);
    // The count-weighted mean of the cell centres inside, alpha 255.
    Color32 averageColor(const std::vector<uint32_t>& histogram) const;
};

class Quantizer {
public:
    // Cells of the histogram.
    static constexpr uint32_t HistogramSize = 131072;

    // Empty histogram, no colours, a new result palette.
    Quantizer();
    Quantizer(const Quantizer&) = delete;
    Quantizer& operator=(const Quantizer&) = delete;
    ~Quantizer();

    // The palette of at most min(n, 256) colours (n taken unsigned) for one
    // image; valid until the quantiser is used again or destroyed.
    Palette& generatePalette(Image& image, int32_t n);
    // The same for every non-null image of the list, counted into one palette.
    Palette& generatePaletteForImages(std::span<Image* const> images, int32_t n);

    // Empties the histogram (131,072 cells), the exact colours and the overflow.
    void clearHistogram();
    // Counts an image through getPixel.
    void countImage(Image& image, uint32_t m);
    // Counts a 32-bit ARGB image from its buffer.
    void countImage32(Image& image, uint32_t m);
    // Counts a 24-bit image from its buffer.
    void countImage24(Image& image, uint32_t m);
    // Replaces the first colours by the median cut into at most m boxes.
    void medianCut(uint32_t m);
    // Splits boxes until there are m or none can be split.
    void splitBoxes(uint32_t m);

    // The counts, the boxes, the distinct colours met and whether they overflowed.
    const std::vector<uint32_t>& histogram() const { return histogram_; }
    const std::vector<QuantBox>& boxes() const { return boxes_; }
    int32_t exactCount() const { return exactCount_; }
    bool overflow() const { return overflow_ != 0; }
    // The result palette.
    Palette& result() const { return *result_; }

private:
    // Counts one colour into the histogram and the exact list.
    void countColor(uint8_t red, uint8_t green, uint8_t blue, uint32_t m);
    // Puts the working colours into the result palette.
    Palette& publish();

    std::vector<uint32_t> histogram_;
    int32_t exactCount_ = 0;
    uint8_t overflow_ = 0;
    RefPtr<Palette> result_;
    std::vector<Color32> colors_; // the result's colours while they are worked on
    std::vector<QuantBox> boxes_;
};

} // namespace halcyx
