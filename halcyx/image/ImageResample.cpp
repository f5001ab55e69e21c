/*
 * Resizes a 32-bit image with a named filter in two passes, first along the rows and then down the
 * columns. For each pass computeTaps works out which source samples feed each output position and
 * with what fixed-point weights, and filterPixel applies them to the four channels. The horizontal
 * result is kept in a temporary image as wide as the destination and as high as the source, and
 * only the vertical pass writes to the destination.
 */
#include "halcyx/image/ImageResample.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "halcyx/image/FilterManager.h"
#include "halcyx/math/Conversion.h"

namespace halcyx {

namespace {

// The taps of one output column (or row): source indices first.. with their weights.
struct Contribution {
    int32_t first = 0;
    // An index and not a pointer, because the shared array may move while later outputs append
    // their weights.
    size_t weightStart = 0; // index of the first weight in the shared array
    int32_t count = 0;
};

struct Taps {
    std::vector<Contribution> contributions;
    std::vector<int32_t> weights;
};

// The weights that map sourceLength samples onto destinationLength ones.
// The filter is stretched by the ratio both for enlarging and for reducing.
Taps computeTaps(int32_t sourceLength, int32_t destinationLength, const Filter& filter, float s)
{
    Taps taps;
    taps.contributions.resize(static_cast<size_t>(destinationLength));
    const float ratio = static_cast<float>(sourceLength) / static_cast<float>(destinationLength);
    const float u = ratio * filter.supp * s; // the support in source pixels
    // A zero, negative, tiny or non-finite support gives every output a single tap, and fscale
    // then avoids dividing by s.
    const bool wide = u >= 0.00001f && std::isfinite(u);
    const float fscale = wide ? (static_cast<float>(destinationLength) / static_cast<float>(sourceLength)) / s : 0.0f;
    std::vector<float> w;

    for (int32_t i = 0; i < destinationLength; ++i) {
        Contribution& out = taps.contributions[static_cast<size_t>(i)];
        out.weightStart = taps.weights.size();
        // The centre of output pixel i in source coordinates. Reducing 8 to 4, pixel 1 has its
        // centre at 1.5 * 2 = 3; with a support of 1 and s = 1 it reaches 2 to each side, over
        // source pixels 1 to 5.
        const float c = (static_cast<float>(i) + 0.5f) * ratio;
        float total = 0.0f;
        if (wide) {
            const int32_t first = std::max(toIntChecked(std::floor(c - u), 0, sourceLength - 1, 0), 0);
            const int32_t last = std::min(toIntChecked(std::ceil(c + u), 0, sourceLength - 1, 0), sourceLength - 1);
            w.clear();
            for (int32_t k = first; k <= last; ++k) {
                // Two samples inside each source pixel.
                const float kf = static_cast<float>(k);
                const float v = filter((kf + 0.25f - c) * fscale) + filter((kf + 0.75f - c) * fscale);
                w.push_back(v);
                total += v;
            }
            if (total != 0.0f) {
                // Dividing by the total brings the weights to a sum of about 65536, which is 1.0
                // in 16.16 fixed point, so cut-off taps at the borders do not darken the image. A
                // total of 0 cannot be scaled and falls through to the single tap.
                const float norm = 65536.0f / total;
                out.first = first;
                out.count = static_cast<int32_t>(w.size());
                for (float v : w) {
                    taps.weights.push_back(toIntChecked(v * norm));
                }
                continue;
            }
        }
        // A single tap at the centre.
        out.first = std::min(toIntChecked(c, 0, sourceLength - 1, 0), sourceLength - 1);
        out.count = 1;
        // Exactly 1.0: a channel of 200 gives 200 * 65536 >> 16 = 200, a plain copy.
        taps.weights.push_back(65536);
    }
    return taps;
}

inline uint8_t channelOf(int64_t sum)
{
    // Filters with negative weights can push a sum below 0 or above 255, so it is clamped before
    // being narrowed to a byte.
    const int64_t v = sum >> 16;
    return static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 255));
}

// One output pixel from `count` input pixels `stride` words apart.
inline uint32_t filterPixel(const uint32_t* in, ptrdiff_t stride, const int32_t* weights, int32_t count)
{
    // Alpha is filtered like the colours and does not weight them. The stride lets the same loop
    // run along a row (1) or down a column (the row width).
    int64_t a = 0;
    int64_t r = 0;
    int64_t g = 0;
    int64_t b = 0;
    for (int32_t k = 0; k < count; ++k, in += stride) {
        const uint32_t p = *in;
        const int64_t wk = weights[k];
        a += wk * static_cast<int64_t>(p >> 24);
        r += wk * static_cast<int64_t>((p >> 16) & 0xFF);
        g += wk * static_cast<int64_t>((p >> 8) & 0xFF);
        b += wk * static_cast<int64_t>(p & 0xFF);
    }
    return static_cast<uint32_t>(channelOf(a)) << 24 | static_cast<uint32_t>(channelOf(r)) << 16 |
        static_cast<uint32_t>(channelOf(g)) << 8 | channelOf(b);
}

inline uint32_t load32(const uint8_t* p)
{
    // Built byte by byte, so alpha is in the top eight bits on any machine, as filterPixel
    // expects.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
        static_cast<uint32_t>(p[3]) << 24;
}

inline void store32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

} // namespace

// Returns false before any destination pixel is written when a side is not positive, the filter is
// not found or an image cannot be accessed.
bool resample(Image32& source, Image32& destination, const WideString& filterName, float scale)
{
    const int32_t sw = source.width();
    const int32_t sh = source.height();
    const int32_t dw = destination.width();
    const int32_t dh = destination.height();
    // computeTaps divides by both lengths and uses sourceLength - 1 as its last index, so neither
    // may be 0.
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) {
        return false;
    }
    const Filter* filter = filterManager.find(filterName);
    if (filter == nullptr) {
        return false;
    }
    Image::Access sourceAccess(&source);
    if (!sourceAccess.ok()) {
        return false;
    }
    Image::Access destinationAccess(&destination);
    if (!destinationAccess.ok()) {
        return false;
    }
    // Both factors stretch the filter: a larger value takes in more source pixels and softens the
    // result, and 0 leads to single taps.
    const float s = scale * filter->blur;

    // Horizontal pass: source columns to destination columns, every source row.
    std::vector<uint32_t> temp(static_cast<size_t>(dw) * static_cast<size_t>(sh));
    {
        const Taps taps = computeTaps(sw, dw, *filter, s);
        std::vector<uint32_t> row(static_cast<size_t>(sw));
        // All source rows are filtered, since the vertical pass may need any of them. From 100 by
        // 50 to 20 by 10 the temporary image is 20 by 50.
        for (int32_t y = 0; y < sh; ++y) {
            const uint8_t* in = source.row(y);
            for (int32_t x = 0; x < sw; ++x) {
                row[static_cast<size_t>(x)] = load32(in + 4 * static_cast<ptrdiff_t>(x));
            }
            uint32_t* out = temp.data() + static_cast<size_t>(y) * static_cast<size_t>(dw);
            for (int32_t i = 0; i < dw; ++i) {
                const Contribution& c = taps.contributions[static_cast<size_t>(i)];
                out[i] = filterPixel(row.data() + c.first, 1, taps.weights.data() + c.weightStart, c.count);
            }
        }
    }

    // Vertical pass: rows of the temporary image to destination rows.
    const Taps taps = computeTaps(sh, dh, *filter, s);
    for (int32_t j = 0; j < dh; ++j) {
        const Contribution& c = taps.contributions[static_cast<size_t>(j)];
        // Starts at the first contributing row of the temporary image; a stride of dw then moves
        // down one row per tap.
        const uint32_t* in = temp.data() + static_cast<size_t>(c.first) * static_cast<size_t>(dw);
        uint8_t* out = destination.row(j);
        for (int32_t i = 0; i < dw; ++i) {
            store32(out + 4 * static_cast<ptrdiff_t>(i),
                    filterPixel(in + i, dw, taps.weights.data() + c.weightStart, c.count));
        }
    }
    return true;
}

} // namespace halcyx
