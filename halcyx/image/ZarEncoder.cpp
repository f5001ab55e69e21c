/*
 * Turns rows of palette indices and optional alpha into run-coded lines, packed back to back with
 * a table of where each one begins. encodeZarRuns hands each row to encodeZarLine, which builds it
 * in a scratch buffer that is then appended to the runs. The search for the darkest shadow colour
 * spans the whole image, so darkestSum and shadowIndex must carry over from one line to the next.
 */
#include "halcyx/image/ZarEncoder.h"

#include <cstddef>
#include <limits>

#include "halcyx/image/ZarRun.h"

namespace halcyx {

namespace {

// The kind a pixel's alpha alone gives it.
ZarRunType kindOfAlpha(uint8_t alpha)
{
    if (alpha <= ZarTransparentAlpha) {
        return ZarRunType::Transparent;
    }
    if (alpha >= ZarOpaqueAlpha) {
        return ZarRunType::Opaque;
    }
    return ZarRunType::Translucent;
}

bool isShadowColour(const Color32& c)
{
    return c.r < ZarShadowLimit && c.g < ZarShadowLimit && c.b < ZarShadowLimit;
}

} // namespace

void encodeZarLine(const uint8_t* pixels, const uint8_t* alpha, std::span<const Color32> colours, int32_t width,
                   std::vector<uint8_t>& line, uint8_t& shadowIndex, int32_t& darkestSum)
{
    line.clear();
    if (width <= 0) {
        return;
    }
    // The first run takes the first pixel's kind by its alpha alone, so a
    // line that starts with a shadow pixel starts with an empty translucent run.
    ZarRunType kind = kindOfAlpha(alpha ? alpha[0] : 255);
    // Holds the header's place until the run's length is known. It is an index, not a pointer,
    // because push_back may move the buffer.
    size_t header = line.size();
    line.push_back(0);
    int32_t count = 0;

    for (int32_t x = 0; x < width; ++x) {
        const uint8_t index = pixels[x];
        const uint8_t a = alpha ? alpha[x] : 255;
        ZarRunType pixelKind = kindOfAlpha(a);
        if (pixelKind == ZarRunType::Translucent) {
            const Color32& c = colours[index];
            if (isShadowColour(c)) {
                pixelKind = ZarRunType::Shadow;
                int32_t sum = c.r + c.g + c.b;
                // Strictly darker, so among equal sums the index met first stays.
                if (sum < darkestSum) {
                    darkestSum = sum;
                    shadowIndex = index;
                }
            }
        }
        // A full run is closed even when the kind stays the same, since the header has six bits
        // for the count: 100 opaque pixels become runs of 63 and 37, 102 bytes with their headers.
        if (pixelKind != kind || count == ZarMaxRunCount) {
            line[header] = zarRunHeader(kind, count);
            kind = pixelKind;
            header = line.size();
            line.push_back(0);
            count = 0;
        }
        switch (pixelKind) {
        case ZarRunType::Opaque:
            line.push_back(index);
            break;
        case ZarRunType::Translucent:
            line.push_back(index);
            line.push_back(a);
            break;
        case ZarRunType::Shadow:
            line.push_back(a);
            break;
        case ZarRunType::Transparent:
            break;
        }
        ++count;
    }
    // The loop closes a run only when another pixel follows, so the last one is closed here.
    line[header] = zarRunHeader(kind, count);
}

bool encodeZarRuns(const uint8_t* pixels, int32_t pixelPitch, const uint8_t* alpha, int32_t alphaPitch,
                   std::span<const Color32> colours, int32_t width, int32_t height, std::vector<uint8_t>& runs,
                   std::vector<int32_t>& lineOffsets, uint8_t& shadowIndex)
{
    runs.clear();
    lineOffsets.clear();
    // With 256 colours every byte is a valid index, so encodeZarLine looks colours up without a
    // range check.
    if (width < 1 || height < 1 || colours.size() < 256 || pixels == nullptr) {
        return false;
    }
    // Shadow channels are at most 9, so no sum exceeds 27 and the first shadow pixel beats this
    // start value. Without any shadow pixel, shadowIndex keeps the caller's value.
    int32_t darkestSum = 255;
    runs.reserve(static_cast<size_t>(height) * (3 * static_cast<size_t>(width) + 4));
    lineOffsets.reserve(static_cast<size_t>(height));
    std::vector<uint8_t> line;
    line.reserve(3 * static_cast<size_t>(width));

    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* rowPixels = pixels + static_cast<ptrdiff_t>(y) * pixelPitch;
        const uint8_t* rowAlpha = alpha ? alpha + static_cast<ptrdiff_t>(y) * alphaPitch : nullptr;
        encodeZarLine(rowPixels, rowAlpha, colours, width, line, shadowIndex, darkestSum);
        // Line offsets are 32-bit.
        if (runs.size() + line.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
            runs.clear();
            lineOffsets.clear();
            return false;
        }
        // Taken before the append, so it points at this line's first header.
        lineOffsets.push_back(static_cast<int32_t>(runs.size()));
        runs.insert(runs.end(), line.begin(), line.end());
    }
    return true;
}

} // namespace halcyx
