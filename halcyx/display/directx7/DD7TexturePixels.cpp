/*
 * Prepares ARGB pictures for upload as textures and plans how font glyphs share one texture. The
 * steps work on plain buffers and keep no state between calls, so the caller decides their order.
 * Dithering and premultiplying rewrite the picture in place, while downscaling returns a new
 * buffer. Packing comes last, since it turns the pixels into texels of the target format. For
 * fonts, the boundaries from findGlyphColumns feed packFontGlyphs.
 */
#include "halcyx/display/directx7/DD7TexturePixels.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace halcyx {

namespace {

uint32_t alphaOf(uint32_t p)
{
    return p >> 24;
}

uint32_t channelOf(uint32_t p, int32_t shift)
{
    return (p >> shift) & 0xffu;
}

// The error limit of the diffusion: e below 16, then half the excess, capped at 32.
int32_t limitError(int32_t e)
{
    // The pieces join without a jump: 16 stays 16, 30 becomes 16 + 7 = 23, and 48 reaches the cap
    // of 32. The sign is put back at the end.
    const int32_t a = std::abs(e);
    int32_t l = a;
    if (a >= 48)
        l = 32;
    else if (a >= 16)
        l = 16 + (a - 16) / 2;
    return e < 0 ? -l : l;
}

} // namespace

uint32_t nextPowerOfTwo(uint32_t n)
{
    uint32_t p = 1;
    while (p < n) {
        // Shifting the top bit once more would give 0 and the loop would never end, so the search
        // stops here. For ordinary input, 5 gives 8 and 8 stays 8.
        if (p == 0x80000000u)
            return 0x80000000u;
        p <<= 1;
    }
    return p;
}

std::vector<uint32_t> downscalePixels(const uint32_t* pixels, int32_t pitch, int32_t width, int32_t height,
                                      int32_t shift, int32_t& outWidth, int32_t& outHeight)
{
    // A shift outside 0..30 counts as an empty result, which also keeps the shift operators within
    // their defined range.
    outWidth = shift >= 0 && shift < 31 ? width >> shift : 0;
    outHeight = shift >= 0 && shift < 31 ? height >> shift : 0;
    if (outWidth < 1 || outHeight < 1) {
        outWidth = outHeight = 0;
        return {};
    }
    const int32_t side = 1 << shift;
    std::vector<uint32_t> out(static_cast<size_t>(outWidth) * outHeight);
    for (int32_t by = 0; by < outHeight; ++by) {
        for (int32_t bx = 0; bx < outWidth; ++bx) {
            uint64_t a = 0, r = 0, g = 0, b = 0;
            for (int32_t y = 0; y < side; ++y) {
                const uint32_t* row = pixels + static_cast<size_t>(by * side + y) * pitch + bx * side;
                for (int32_t x = 0; x < side; ++x) {
                    const uint32_t p = row[x];
                    const uint32_t pa = alphaOf(p);
                    a += pa;
                    r += channelOf(p, 16) * pa;
                    g += channelOf(p, 8) * pa;
                    b += channelOf(p, 0) * pa;
                }
            }
            uint32_t v = 0;
            // A block with no alpha at all stays 0; this test also guards the divisions by a.
            if (a != 0) {
                const auto cap = [](uint64_t c) { return static_cast<uint32_t>(std::min<uint64_t>(c, 255)); };
                // Dividing by the alpha sum rather than the pixel count keeps transparent pixels
                // from darkening edges. With shift 1, one opaque red pixel and three transparent
                // ones give a = 255, so alpha is 255 >> 2 = 63 while red stays 255.
                v = (static_cast<uint32_t>(a >> (2 * shift)) << 24) | (cap(r / a) << 16) | (cap(g / a) << 8) |
                    cap(b / a);
            }
            out[static_cast<size_t>(by) * outWidth + bx] = v;
        }
    }
    return out;
}

void ditherPixelsToFormat(uint32_t* pixels, int32_t pitch, int32_t width, int32_t height, int32_t redDrop,
                          int32_t greenDrop, int32_t blueDrop)
{
    if (width < 1 || height < 1)
        return;
    const int32_t drops[3] = {redDrop, greenDrop, blueDrop};
    const int32_t shifts[3] = {16, 8, 0};
    // Errors in sixteenths, one entry per column plus one on either side.
    const size_t span = static_cast<size_t>(width) + 2;
    // On entry to a row, below holds the errors the previous row left for it, and next collects
    // those for the row after. Each has three runs of span entries, one per channel.
    std::vector<int32_t> below(span * 3, 0);
    std::vector<int32_t> next(span * 3, 0);
    for (int32_t y = 0; y < height; ++y) {
        // Alternating the direction keeps the errors from drifting to one side; dir mirrors the
        // weights to match.
        const bool leftToRight = (y % 2) == 0;
        const int32_t dir = leftToRight ? 1 : -1;
        // After the swap this buffer still holds errors already used, so it must be cleared before
        // collecting new ones.
        std::fill(next.begin(), next.end(), 0);
        int32_t carried[3] = {0, 0, 0};
        uint32_t* row = pixels + static_cast<size_t>(y) * pitch;
        for (int32_t i = 0; i < width; ++i) {
            const int32_t x = leftToRight ? i : width - 1 - i;
            const size_t col = static_cast<size_t>(x) + 1;
            uint32_t p = row[x];
            for (int c = 0; c < 3; ++c) {
                int32_t* above = below.data() + span * c;
                int32_t* ahead = next.data() + span * c;
                // Adding 8 before the shift rounds the sixteenths to the nearest whole level.
                const int32_t correction = limitError((carried[c] + above[col] + 8) >> 4);
                int32_t value = static_cast<int32_t>(channelOf(p, shifts[c])) + correction;
                value = std::clamp(value, 0, 255);
                // The corrected value is stored with all its eight bits; the low ones go later,
                // when packTexturePixels shifts them out. Alpha is not touched.
                p = (p & ~(0xffu << shifts[c])) | (static_cast<uint32_t>(value) << shifts[c]);
                const int32_t d = std::clamp(drops[c], 0, 8);
                // With 3 bits dropped, 77 keeps 72 and leaves an error of 5. It is spread as 35,
                // 15, 25 and 5 sixteenths, which add up to the full 80.
                const int32_t kept = d >= 8 ? 0 : (value >> d) << d;
                const int32_t err = value - kept;
                carried[c] = err * 7;
                // The spare entry on either side takes the errors of the first and last columns,
                // so no edge test is needed.
                ahead[col - dir] += err * 3;
                ahead[col] += err * 5;
                ahead[col + dir] += err * 1;
            }
            row[x] = p;
        }
        std::swap(below, next);
    }
}

bool premultiplyTranslucentPixels(uint32_t* pixels, int32_t pitch, int32_t width, int32_t height)
{
    if (width < 1 || height < 1)
        return false;
    // Counting is a separate pass so that a false return leaves the picture unchanged.
    int64_t translucent = 0;
    for (int32_t y = 0; y < height; ++y) {
        const uint32_t* row = pixels + static_cast<size_t>(y) * pitch;
        for (int32_t x = 0; x < width; ++x)
            translucent += alphaOf(row[x]) <= 220 ? 1 : 0;
    }
    // The percentage is truncated before the comparison: 109 of 1000 pixels gives 10 and changes
    // nothing, while 110 gives 11 and goes on.
    if (translucent * 100 / (static_cast<int64_t>(width) * height) <= 10)
        return false;
    for (int32_t y = 0; y < height; ++y) {
        uint32_t* row = pixels + static_cast<size_t>(y) * pitch;
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = alphaOf(p);
            // The shift divides by 256, not 255, so a channel of 255 in an opaque pixel becomes
            // 254.
            row[x] = 0xff000000u | (((channelOf(p, 16) * a) >> 8) << 16) | (((channelOf(p, 8) * a) >> 8) << 8) |
                ((channelOf(p, 0) * a) >> 8);
        }
    }
    return true;
}

// The loops run over the surface, so a larger picture is cropped. pitch counts pixels, whereas
// texelPitch counts bytes.
void packTexturePixels(const TextureFormat& format, const uint32_t* pixels, int32_t pitch, int32_t width,
                       int32_t height, uint8_t* texels, int32_t texelPitch, int32_t surfaceWidth, int32_t surfaceHeight)
{
    const int32_t bytes = std::clamp(format.bytesPerTexel, 1, 4);
    const auto part = [](uint32_t value, int32_t bits, int32_t shift) -> uint32_t {
        if (bits <= 0 || shift >= 32)
            return 0;
        // Keeps the channel's top bits: 200 in a 5-bit field becomes 200 >> 3 = 25. Fields wider
        // than 8 bits get the 8-bit value without scaling.
        return (value >> (8 - std::min(bits, 8))) << shift;
    };
    for (int32_t y = 0; y < surfaceHeight; ++y) {
        uint8_t* out = texels + static_cast<size_t>(y) * texelPitch;
        if (y >= height) {
            std::memset(out, 0, static_cast<size_t>(surfaceWidth) * bytes);
            continue;
        }
        const uint32_t* in = pixels + static_cast<size_t>(y) * pitch;
        for (int32_t x = 0; x < surfaceWidth; ++x) {
            uint32_t t = 0;
            if (x < width) {
                const uint32_t p = in[x];
                t = part(channelOf(p, 16), format.redBits, format.redShift) |
                    part(channelOf(p, 8), format.greenBits, format.greenShift) |
                    part(channelOf(p, 0), format.blueBits, format.blueShift) |
                    part(alphaOf(p), format.alphaBits, format.alphaShift);
            }
            // Writing byte by byte makes the texel layout independent of the host's byte order.
            for (int32_t b = 0; b < bytes; ++b)
                out[static_cast<size_t>(x) * bytes + b] = static_cast<uint8_t>(t >> (8 * b));
        }
    }
}

std::vector<int32_t> findGlyphColumns(const uint32_t* firstRow, int32_t width)
{
    std::vector<int32_t> boundaries{0};
    for (int32_t x = 1; x < width; ++x) {
        // Alpha is ignored in the match. The marker column belongs to the cell it ends: width 10
        // with markers at 3 and 9 gives 0, 4, 10.
        if ((firstRow[x] & 0xffffffu) == 0xff00ffu)
            boundaries.push_back(x + 1);
    }
    if (boundaries.back() != width)
        boundaries.push_back(width);
    return boundaries;
}

FontGlyphLayout packFontGlyphs(const std::vector<int32_t>& boundaries, int32_t imageHeight)
{
    FontGlyphLayout layout;
    const int32_t n = static_cast<int32_t>(boundaries.size()) - 1;
    const int32_t h = imageHeight;
    // Cells are placed with one row less than the image height; stepping y by h then leaves a free
    // row between lines.
    const int32_t g = imageHeight - 1;
    if (n < 1 || h < 2)
        return layout; // no cells: nothing to place
    const int32_t sum = boundaries.back() - boundaries.front();
    const int32_t a = sum / n + 2;
    int32_t w = a;
    int32_t k = 1;
    const int64_t area = static_cast<int64_t>(n) * h;
    if (area > w) {
        // Widens the texture by one average cell at a time until it is roughly square. For 64
        // cells averaging 8 wide in an image 16 high, a is 10 and the loop ends at w = 110, k =
        // 11.
        while (area / k > w) {
            w += a;
            ++k;
        }
    }
    // A cell wider than the rows would be copied past their end: the rows
    // are made wide enough for the widest cell.
    int32_t widest = 0;
    for (int32_t c = 0; c < n; ++c)
        widest = std::max(widest, boundaries[static_cast<size_t>(c) + 1] - boundaries[static_cast<size_t>(c)]);
    w = std::max(w, widest + 1);
    const int32_t r = n / k + 1;
    layout.width = w + 2;
    // Half as many lines again are planned, because uneven cell widths can waste space at line
    // ends. In the example r is 6, so the height is 16 * 9 + 2 = 146.
    layout.plannedHeight = h * (r + r / 2) + 2;
    int32_t x = 1, y = 1;
    for (int32_t c = 0; c < n; ++c) {
        const int32_t cw = boundaries[static_cast<size_t>(c) + 1] - boundaries[static_cast<size_t>(c)];
        // The extra 1 is the gap after each cell. Since w is at least widest + 1, any cell fits
        // once x is back at 1.
        if (x + cw + 1 >= layout.width) {
            x = 1;
            y += h;
            // Running out of height leaves just the cells placed so far, so callers must check
            // complete before indexing by cell number.
            if (y >= layout.plannedHeight - g - 2) {
                layout.complete = false;
                break;
            }
        }
        layout.cellX.push_back(x);
        layout.cellY.push_back(y);
        x += cw + 1;
    }
    layout.usedHeight = layout.cellY.empty() ? 0 : std::min(layout.cellY.back() + g + 1, layout.plannedHeight);
    return layout;
}

// The parity of x + y gives a checkerboard: horizontal and vertical neighbours always differ.
std::vector<uint32_t> makeStippleImage()
{
    std::vector<uint32_t> pixels(256u * 256u);
    for (int32_t y = 0; y < 256; ++y) {
        for (int32_t x = 0; x < 256; ++x) {
            // Even rows start transparent, odd rows opaque black.
            const bool transparent = ((x + y) % 2) == 0;
            pixels[static_cast<size_t>(y) * 256 + x] = transparent ? 0x00000000u : 0xff000000u;
        }
    }
    return pixels;
}

} // namespace halcyx
