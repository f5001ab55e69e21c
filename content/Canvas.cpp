/*
 * Paints pictures in floating-point pixels and converts them to 8-bit data only on export. The
 * shape methods work out which pixels they may touch, clip that range to the picture and hand each
 * pixel with a coverage to blend, which does the compositing; set, grain, vignette and
 * clearTransparent write the pixels directly. writeZar goes through palettise, writeJpeg through
 * toImage, and writePng feeds libpng row by row, each path clamping and rounding the channels
 * itself. The noise functions depend on nothing but their arguments, so the same calls give the
 * same picture.
 */
#include "content/Canvas.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/ContentFiles.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/image/Image8Gray.h"
#include "halcyx/image/Image8Pal.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/image/Palette.h"
#include "halcyx/imageformat/JpegFormat.h"
#include "halcyx/imageformat/Status.h"

using namespace halcyx;

namespace kyvcontent {

namespace fs = std::filesystem;

// The position t is not clamped, so a value outside 0 to 1 extrapolates past the end colours. From
// 100 to 200 at t = 0.25 a channel becomes 125.
Rgba mix(Rgba a, Rgba b, float t)
{
    return Rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float hashNoise(int32_t x, int32_t y, uint32_t seed)
{
    // The arithmetic is unsigned on purpose: it wraps on overflow, and negative coordinates
    // convert to well-defined large values.
    uint32_t n = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    n = (n ^ (n >> 13)) * 1274126177u;
    n ^= n >> 16;
    // The low 24 bits fit a float exactly, so the result reaches both 0 and 1.
    return static_cast<float>(n & 0xffffff) / static_cast<float>(0xffffff);
}

float valueNoise(float x, float y, float cell, uint32_t seed)
{
    const float fx = x / cell;
    const float fy = y / cell;
    // floor rather than a cast keeps the lattice even across zero: x = -3 with cell 8 gives fx =
    // -0.375, cell -1 and tx = 0.625, where truncation would give cell 0 and a negative tx.
    const float ix = std::floor(fx);
    const float iy = std::floor(fy);
    const float tx = fx - ix;
    const float ty = fy - iy;
    // The smoothstep curve is flat at 0 and 1, so neighbouring cells join without a visible
    // crease. A tx of 0.25 becomes 0.15625, while 0.5 stays 0.5.
    const float sx = tx * tx * (3 - 2 * tx);
    const float sy = ty * ty * (3 - 2 * ty);
    const auto cx = static_cast<int32_t>(ix);
    const auto cy = static_cast<int32_t>(iy);
    const float a = hashNoise(cx, cy, seed);
    const float b = hashNoise(cx + 1, cy, seed);
    const float c = hashNoise(cx, cy + 1, seed);
    const float d = hashNoise(cx + 1, cy + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

float fractalNoise(float x, float y, float cell, int32_t octaves, uint32_t seed)
{
    float sum = 0;
    float weight = 0.5f;
    float total = 0;
    for (int32_t i = 0; i < octaves; ++i) {
        // The seed changes per octave, so the finer layers don't repeat the lattice values of the
        // coarser ones.
        sum += weight * valueNoise(x, y, cell, seed + static_cast<uint32_t>(i) * 101u);
        total += weight;
        weight *= 0.5f;
        cell *= 0.5f;
    }
    // Dividing by the weights used keeps the result in 0 to 1: three octaves weigh 0.5 + 0.25 +
    // 0.125 = 0.875. At least one octave is needed, or this divides zero by zero.
    return sum / total;
}

Canvas::Canvas(int32_t width, int32_t height, Rgba fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill)
{
}

// Source-over compositing on colours that are not premultiplied by alpha. A channel of 200 at
// coverage 0.5 over an opaque 100 gives 150 and stays opaque; over a fully clear pixel it stays
// 200 and only the alpha is halved. The bounds check here lets callers such as paste pass
// positions outside the picture.
void Canvas::blend(int32_t x, int32_t y, Rgba colour, float coverage)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    const float sa = std::clamp(colour.a / 255.0f * coverage, 0.0f, 1.0f);
    if (sa <= 0)
        return;
    Rgba& d = at(x, y);
    if (sa >= 1) {
        d = Rgba{colour.r, colour.g, colour.b, 255};
        return;
    }
    const float da = d.a / 255.0f;
    const float oa = sa + da * (1 - sa);
    if (oa <= 0)
        return;
    // Dividing by the resulting alpha undoes the weighting, so a clear pixel's hidden colour
    // doesn't darken the edges of a shape.
    d.r = (colour.r * sa + d.r * da * (1 - sa)) / oa;
    d.g = (colour.g * sa + d.g * da * (1 - sa)) / oa;
    d.b = (colour.b * sa + d.b * da * (1 - sa)) / oa;
    d.a = oa * 255.0f;
}

// Alpha is overwritten too, so a clear colour cuts a hole, which fill cannot do.
void Canvas::set(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Rgba colour)
{
    for (int32_t y = std::max(y0, 0); y < std::min(y1, height_); ++y)
        for (int32_t x = std::max(x0, 0); x < std::min(x1, width_); ++x)
            at(x, y) = colour;
}

void Canvas::fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Rgba colour)
{
    for (int32_t y = std::max(y0, 0); y < std::min(y1, height_); ++y)
        for (int32_t x = std::max(x0, 0); x < std::min(x1, width_); ++x)
            blend(x, y, colour);
}

void Canvas::gradient(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Rgba top, Rgba bottom)
{
    // The span is one less than the height so that the last row gets exactly the bottom colour:
    // for rows 10 to 14 it is 4, giving 0 at row 10 and 1 at row 14. The minimum of 1 avoids a
    // division by zero for a single row, which gets the top colour.
    const float span = static_cast<float>(std::max(y1 - y0 - 1, 1));
    for (int32_t y = std::max(y0, 0); y < std::min(y1, height_); ++y) {
        // Measured from the unclipped y0, so a rectangle partly above the picture keeps its
        // gradient in place.
        const Rgba c = mix(top, bottom, static_cast<float>(y - y0) / span);
        for (int32_t x = std::max(x0, 0); x < std::min(x1, width_); ++x)
            blend(x, y, c);
    }
}

void Canvas::frame(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Rgba colour)
{
    fill(x0, y0, x1, y0 + 1, colour);
    fill(x0, y1 - 1, x1, y1, colour);
    // The side columns leave out the top and bottom rows; otherwise a translucent colour would be
    // blended twice at the corners.
    fill(x0, y0 + 1, x0 + 1, y1 - 1, colour);
    fill(x1 - 1, y0 + 1, x1, y1 - 1, colour);
}

void Canvas::bevel(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Rgba light, Rgba dark)
{
    // The four strips don't overlap, so translucent colours are blended once per pixel. The top
    // right pixel belongs to the dark side, and the bottom left one is left as it was.
    fill(x0, y0, x1 - 1, y0 + 1, light);
    fill(x0, y0 + 1, x0 + 1, y1 - 1, light);
    fill(x0 + 1, y1 - 1, x1, y1, dark);
    fill(x1 - 1, y0, x1, y1 - 1, dark);
}

void Canvas::disc(float cx, float cy, float radius, Rgba colour)
{
    const auto x0 = static_cast<int32_t>(std::floor(cx - radius - 1));
    const auto x1 = static_cast<int32_t>(std::ceil(cx + radius + 1));
    const auto y0 = static_cast<int32_t>(std::floor(cy - radius - 1));
    const auto y1 = static_cast<int32_t>(std::ceil(cy + radius + 1));
    for (int32_t y = std::max(y0, 0); y < std::min(y1, height_); ++y)
        for (int32_t x = std::max(x0, 0); x < std::min(x1, width_); ++x) {
            const float ex = x + 0.5f - cx;
            const float ey = y + 0.5f - cy;
            // Coverage falls from 1 to 0 over one pixel around the edge, measured from the pixel's
            // centre. With radius 5, a distance of 4.5 gives 1, 5 gives 0.5 and 5.5 gives 0; the
            // extra pixel in the bounds makes room for this ramp.
            blend(x, y, colour, std::clamp(radius - std::sqrt(ex * ex + ey * ey) + 0.5f, 0.0f, 1.0f));
        }
}

void Canvas::glow(float cx, float cy, float radius, Rgba colour)
{
    const auto x0 = static_cast<int32_t>(std::floor(cx - radius));
    const auto x1 = static_cast<int32_t>(std::ceil(cx + radius));
    const auto y0 = static_cast<int32_t>(std::floor(cy - radius));
    const auto y1 = static_cast<int32_t>(std::ceil(cy + radius));
    for (int32_t y = std::max(y0, 0); y < std::min(y1, height_); ++y)
        for (int32_t x = std::max(x0, 0); x < std::min(x1, width_); ++x) {
            const float ex = x + 0.5f - cx;
            const float ey = y + 0.5f - cy;
            const float d = std::sqrt(ex * ex + ey * ey) / radius;
            // The test is needed because the squared falloff would rise again beyond the radius.
            // Halfway out, the glow has a quarter of its alpha.
            if (d < 1)
                blend(x, y, colour, (1 - d) * (1 - d));
        }
}

void Canvas::line(float x0, float y0, float x1, float y1, float width, Rgba colour)
{
    const float half = width / 2;
    const auto left = static_cast<int32_t>(std::floor(std::min(x0, x1) - half - 1));
    const auto right = static_cast<int32_t>(std::ceil(std::max(x0, x1) + half + 1));
    const auto top = static_cast<int32_t>(std::floor(std::min(y0, y1) - half - 1));
    const auto bottom = static_cast<int32_t>(std::ceil(std::max(y0, y1) + half + 1));
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    // The lower limit avoids a division by zero when both ends coincide; t is then 0 and the line
    // becomes a round dot.
    const float length2 = std::max(dx * dx + dy * dy, 1e-6f);
    for (int32_t y = std::max(top, 0); y < std::min(bottom, height_); ++y)
        for (int32_t x = std::max(left, 0); x < std::min(right, width_); ++x) {
            const float px = x + 0.5f - x0;
            const float py = y + 0.5f - y0;
            // t is the nearest point along the segment, and clamping it to the ends is what makes
            // them round. For a line from (0, 0) to (10, 0) of width 4, pixel (11, 0) has t = 1, a
            // distance of about 1.58 and a coverage of about 0.92.
            const float t = std::clamp((px * dx + py * dy) / length2, 0.0f, 1.0f);
            const float ex = px - t * dx;
            const float ey = py - t * dy;
            const float d = std::sqrt(ex * ex + ey * ey);
            blend(x, y, colour, std::clamp(half - d + 0.5f, 0.0f, 1.0f));
        }
}

void Canvas::polygon(const std::vector<std::pair<float, float>>& corners, Rgba colour)
{
    if (corners.size() < 3)
        return;
    float top = corners[0].second;
    float bottom = top;
    for (const auto& c : corners) {
        top = std::min(top, c.second);
        bottom = std::max(bottom, c.second);
    }
    // Coverage of one row, gathered over its four sub-rows before anything is blended. Blending
    // each sub-row directly would compound: four quarters would reach only about 0.68 of full
    // cover.
    std::vector<float> coverage(static_cast<size_t>(width_));
    std::vector<float> crossings;
    for (int32_t y = std::max(static_cast<int32_t>(std::floor(top)), 0);
         y < std::min(static_cast<int32_t>(std::ceil(bottom)) + 1, height_); ++y) {
        std::fill(coverage.begin(), coverage.end(), 0.0f);
        for (int32_t sub = 0; sub < 4; ++sub) {
            const float sy = static_cast<float>(y) + (static_cast<float>(sub) + 0.5f) / 4;
            crossings.clear();
            for (size_t i = 0; i < corners.size(); ++i) {
                const auto& a = corners[i];
                const auto& b = corners[(i + 1) % corners.size()];
                // An edge counts when exactly one of its ends is at or above the sample line. A
                // corner lying on the line is therefore not counted twice where the outline passes
                // through, the crossings stay even in number, and horizontal edges are skipped
                // before the division by their height.
                if ((a.second <= sy) == (b.second <= sy))
                    continue;
                crossings.push_back(a.first + (sy - a.second) / (b.second - a.second) * (b.first - a.first));
            }
            std::sort(crossings.begin(), crossings.end());
            for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
                const float from = std::max(crossings[i], 0.0f);
                const float to = std::min(crossings[i + 1], static_cast<float>(width_));
                for (auto x = static_cast<int32_t>(std::floor(from)); x < to && x < width_; ++x) {
                    // Horizontal coverage is exact: a span from 2.25 to 4.5 adds 0.75, 1 and 0.5
                    // of a sub-row's quarter to pixels 2, 3 and 4.
                    const float inside =
                        std::min(to, static_cast<float>(x + 1)) - std::max(from, static_cast<float>(x));
                    if (inside > 0)
                        coverage[static_cast<size_t>(x)] += inside / 4;
                }
            }
        }
        for (int32_t x = 0; x < width_; ++x)
            if (coverage[static_cast<size_t>(x)] > 0)
                blend(x, y, colour, std::min(coverage[static_cast<size_t>(x)], 1.0f));
    }
}

void Canvas::grain(float amount, uint32_t seed)
{
    for (int32_t y = 0; y < height_; ++y)
        for (int32_t x = 0; x < width_; ++x) {
            Rgba& p = at(x, y);
            // One offset between -amount and +amount is shared by the three channels, so the grain
            // changes brightness rather than tint. With amount 8, a hash of 0.75 adds 4.
            const float n = (hashNoise(x, y, seed) - 0.5f) * 2 * amount;
            p.r = std::clamp(p.r + n, 0.0f, 255.0f);
            p.g = std::clamp(p.g + n, 0.0f, 255.0f);
            p.b = std::clamp(p.b + n, 0.0f, 255.0f);
        }
}

void Canvas::vignette(float amount)
{
    const float cx = width_ / 2.0f;
    const float cy = height_ / 2.0f;
    // The distance from centre to corner, so d stays within 1. Darkening grows with its square:
    // with amount 0.4, a pixel halfway to a corner keeps 0.9 of its colour.
    const float reach = std::hypot(cx, cy);
    for (int32_t y = 0; y < height_; ++y)
        for (int32_t x = 0; x < width_; ++x) {
            const float ex = x + 0.5f - cx;
            const float ey = y + 0.5f - cy;
            const float d = std::sqrt(ex * ex + ey * ey) / reach;
            const float k = 1 - amount * d * d;
            Rgba& p = at(x, y);
            p.r *= k;
            p.g *= k;
            p.b *= k;
        }
}

void Canvas::paste(const Canvas& other, int32_t x, int32_t y)
{
    for (int32_t oy = 0; oy < other.height(); ++oy)
        for (int32_t ox = 0; ox < other.width(); ++ox)
            blend(x + ox, y + oy, other.at(ox, oy));
}

void Canvas::clearTransparent()
{
    for (Rgba& p : pixels_)
        if (p.a < 0.5f)
            p = Rgba{0, 0, 0, 0};
}

RefPtr<Image32> Canvas::toImage() const
{
    RefPtr<Image32> image = makeRef<Image32>(Size{width_, height_});
    // Clamping comes before the cast because converting an out-of-range float to a byte is
    // undefined; adding 0.5 turns truncation into rounding.
    auto channel = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
    // An Image32 row holds blue, green, red and alpha bytes per pixel.
    for (int32_t y = 0; y < height_; ++y) {
        uint8_t* out = image->row(y);
        for (int32_t x = 0; x < width_; ++x, out += 4) {
            const Rgba& p = at(x, y);
            out[0] = channel(p.b);
            out[1] = channel(p.g);
            out[2] = channel(p.r);
            out[3] = channel(p.a);
        }
    }
    return image;
}

// The picture's colours cut down to at most 256 by median cut over a 15-bit
// histogram, each pixel mapped to the nearest; the alpha goes along as its own
// image. Our own palette keeps the build quick for the many small pictures.
struct Palettised {
    RefPtr<Image8Pal> indices;
    // Same size as the indices and kept at the full 256 levels, since only the colours are
    // reduced.
    RefPtr<Image8Gray> alpha;
};

// Counts the visible pixels into bins, splits the used bins into boxes, averages each box into a
// palette entry, then writes the indices. A pixel takes the entry of the box that holds its bin;
// no search for the nearest entry is made.
Palettised palettise(const Canvas& canvas)
{
    auto channel = [](float v) { return static_cast<int32_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
    // Sums the full 8-bit channel values, so a palette entry averages the real colours rather than
    // the coarse 5-bit steps of the bin number.
    struct Bin {
        double count = 0, r = 0, g = 0, b = 0;
    };
    std::vector<Bin> bins(32768);
    // Keeps the top five bits of each channel: (200, 100, 50) becomes 25, 12 and 6, which is bin
    // 25990. The highest is 32767, hence 32768 bins.
    auto binOf = [](int32_t r, int32_t g, int32_t b) { return (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3); };
    for (int32_t y = 0; y < canvas.height(); ++y)
        for (int32_t x = 0; x < canvas.width(); ++x) {
            const Rgba& p = canvas.at(x, y);
            // Pixels that export as fully clear don't count, so no palette entry is spent on
            // colours nobody sees.
            if (p.a < 0.5f)
                continue;
            const int32_t r = channel(p.r), g = channel(p.g), b = channel(p.b);
            Bin& bin = bins[static_cast<size_t>(binOf(r, g, b))];
            bin.count += 1;
            bin.r += r;
            bin.g += g;
            bin.b += b;
        }
    std::vector<int32_t> used;
    for (int32_t i = 0; i < 32768; ++i)
        if (bins[static_cast<size_t>(i)].count > 0)
            used.push_back(i);
    // Boxes of used bins, split at the weighted median of their widest channel.
    std::vector<std::vector<int32_t>> boxes;
    if (!used.empty())
        boxes.push_back(used);
    auto component = [](int32_t bin, int32_t c) { return (bin >> (10 - 5 * c)) & 31; };
    // The limit keeps each index within a byte. The loop ends sooner when every box is down to one
    // bin, so a picture with 40 used bins gets 40 colours.
    while (boxes.size() < 256) {
        // An index past the end stands for no box found. Two different bins differ in at least one
        // channel, so any box with two or more bins can be split.
        size_t widest = boxes.size();
        int32_t widestRange = 0, widestChannel = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].size() < 2)
                continue;
            for (int32_t c = 0; c < 3; ++c) {
                int32_t low = 31, high = 0;
                for (int32_t bin : boxes[i]) {
                    low = std::min(low, component(bin, c));
                    high = std::max(high, component(bin, c));
                }
                if (high - low > widestRange) {
                    widestRange = high - low;
                    widest = i;
                    widestChannel = c;
                }
            }
        }
        if (widest == boxes.size())
            break;
        std::vector<int32_t>& box = boxes[widest];
        std::sort(box.begin(), box.end(),
                  [&](int32_t a, int32_t b) { return component(a, widestChannel) < component(b, widestChannel); });
        double total = 0;
        for (int32_t bin : box)
            total += bins[static_cast<size_t>(bin)].count;
        double running = 0;
        // The cut starts at 1 and stops at size - 1, so neither half is empty. Bins with counts
        // 10, 1, 1, 1 are cut after the first, as 10 already passes half of 13.
        size_t cut = 1;
        for (; cut < box.size() - 1; ++cut) {
            running += bins[static_cast<size_t>(box[cut - 1])].count;
            if (running >= total / 2)
                break;
        }
        // The upper half is copied out before the box shrinks, and pushed last because push_back
        // may reallocate boxes and leave the reference dangling.
        std::vector<int32_t> upper(box.begin() + static_cast<std::ptrdiff_t>(cut), box.end());
        box.resize(cut);
        boxes.push_back(std::move(upper));
    }
    std::vector<Color32> colours;
    std::vector<uint8_t> indexOfBin(32768, 0);
    for (const std::vector<int32_t>& box : boxes) {
        double n = 0, r = 0, g = 0, b = 0;
        for (int32_t bin : box) {
            const Bin& e = bins[static_cast<size_t>(bin)];
            n += e.count;
            r += e.r;
            g += e.g;
            b += e.b;
            // Taken before the box's colour is pushed, so the size is the index that colour is
            // about to get.
            indexOfBin[static_cast<size_t>(bin)] = static_cast<uint8_t>(colours.size());
        }
        colours.push_back(Color32::rgb(static_cast<uint8_t>(r / n + 0.5), static_cast<uint8_t>(g / n + 0.5),
                                       static_cast<uint8_t>(b / n + 0.5)));
    }
    // A fully clear picture has no boxes; one black entry keeps index 0 valid.
    if (colours.empty())
        colours.push_back(Color32::rgb(0, 0, 0));
    RefPtr<Palette> palette = makeRef<Palette>();
    palette->setColors(colours);

    Palettised out;
    out.indices = makeRef<Image8Pal>(Size{canvas.width(), canvas.height()});
    out.indices->setPalette(palette.get());
    out.alpha = makeRef<Image8Gray>(Size{canvas.width(), canvas.height()});
    for (int32_t y = 0; y < canvas.height(); ++y) {
        uint8_t* index = out.indices->row(y);
        uint8_t* alpha = out.alpha->row(y);
        for (int32_t x = 0; x < canvas.width(); ++x) {
            const Rgba& p = canvas.at(x, y);
            alpha[x] = static_cast<uint8_t>(channel(p.a));
            // Clear pixels were not counted and may have no box, so they take index 0, whose
            // colour their zero alpha hides. The others go through the same rounding and binning
            // as in the count, so their bin has an entry.
            index[x] =
                p.a < 0.5f ? 0 : indexOfBin[static_cast<size_t>(binOf(channel(p.r), channel(p.g), channel(p.b)))];
        }
    }
    return out;
}

RefPtr<Image32> transparentImage(int32_t width, int32_t height)
{
    RefPtr<Image32> image = makeRef<Image32>(Size{width, height});
    const Color32 clear = Color32::rgb(0, 0, 0, 0);
    // Each pixel is written explicitly, so the result doesn't depend on what a new image holds.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            image->setPixel(Point{x, y}, clear);
    return image;
}

bool Canvas::writeZar(const fs::path& path) const
{
    RefPtr<File> file = createFile(path);
    if (!file)
        return false;
    BOStream out(file.get(), true);
    const Palettised picture = palettise(*this);
    RefPtr<ImageZAR> zar = ImageZAR::constructFromImageWithPalette(picture.indices.get(), picture.alpha.get(), 0);
    // The stream is checked as well as the writer's result, so an output failure also returns
    // false.
    return zar && zar->write(out) && !out.failed();
}

bool Canvas::writeJpeg(const fs::path& path, int32_t quality) const
{
    RefPtr<File> file = createFile(path);
    if (!file)
        return false;
    BOStream out(file.get(), true);
    RefPtr<Image32> image = toImage();
    Status quiet;
    // The quality is narrowed to a byte, so it must lie within 0 to 255; 300 would wrap to 44.
    return JpegFormat::write(*image, out, static_cast<uint8_t>(quality), quiet) > 0 && !out.failed();
}

bool Canvas::writePng(const fs::path& path, int32_t compressionLevel) const
{
    std::error_code ignored;
    // The error is ignored here because a folder that could not be made shows up as a failed fopen
    // just below.
    fs::create_directories(path.parent_path(), ignored);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // No error handlers are given, so libpng reports an error in the calls below by jumping back
    // to this setjmp, which then returns non-zero and leads to the cleanup and false. The null
    // checks come first because png_jmpbuf needs a valid struct.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    if (compressionLevel >= 0)
        png_set_compression_level(png, compressionLevel);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width_), static_cast<png_uint_32>(height_), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(width_) * 4);
    auto channel = [](float value) { return static_cast<png_byte>(std::lround(std::clamp(value, 0.0f, 255.0f))); };
    for (int32_t y = 0; y < height_; ++y) {
        for (int32_t x = 0; x < width_; ++x) {
            const Rgba& p = at(x, y);
            png_byte* out = &row[static_cast<size_t>(x) * 4];
            // PNG wants red first, unlike the blue-first rows of toImage.
            out[0] = channel(p.r);
            out[1] = channel(p.g);
            out[2] = channel(p.b);
            out[3] = channel(p.a);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // fclose flushes the buffered data, so its result reveals a late write error such as a full
    // disk.
    return std::fclose(file) == 0;
}

} // namespace kyvcontent
