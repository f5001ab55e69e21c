/*
 * Copies, dithers, palettises, resizes and crops images of differing pixel layouts, and moves
 * alpha between them. copyTo picks the path of a copy: run-length sources draw themselves,
 * matching layouts move whole rows, and the rest goes pixel by pixel through getPixel and
 * setPixel. The palettising functions give their results one 256-entry palette and fill them
 * through copyTo or ditherTo; createSubImage and clone take a target from createCompatible and
 * fill it through copyTo. Functions that walk rows open an Image::Access before asking for row
 * pointers and keep it until they are done.
 */
#include "halcyx/image/ImageConvert.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <typeinfo>
#include <vector>

#include "halcyx/image/Image16.h"
#include "halcyx/image/Image24.h"
#include "halcyx/image/Image32Masked.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/image/Palette.h"
#include "halcyx/image/Quantizer.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/memory/ErrorReport.h"

namespace halcyx {

namespace {

// General copies report themselves only this often in a program run.
constexpr int32_t kCopyWarningLimit = 15;
// Shared by the whole program and never reset: the reports carry the numbers 0 to 14, and later
// general copies are silent.
int32_t g_reportedCopies = 0;

// The sources the reports of each family of operations name.
const char* const kDrawSource = "halcyx/image/image-draw";
const char* const kImageSource = "halcyx/image/image";
const char* const kImage32Source = "halcyx/image/image_32";
const char* const kImage8GraySource = "halcyx/image/image_8gray";

// Colours of a palette of exactly 256 entries: the given ones, cut, or
// padded with opaque black.
std::vector<Color32> colors256(const Palette* palette)
{
    std::vector<Color32> colours;
    if (palette != nullptr) {
        colours = palette->colors();
    }
    colours.resize(256, Color32::black);
    return colours;
}

// Gives a palette object of its own, so a later change to it does not reach the given one. A null
// palette yields 256 entries of opaque black.
RefPtr<Palette> copyOf256(const Palette* palette)
{
    RefPtr<Palette> copy = makeRef<Palette>();
    copy->setColors(colors256(palette));
    return copy;
}

// Sets every byte of an image's rows to 0 (an image from createCompatible).
void zeroPixels(Image& image)
{
    Image::Access access(&image);
    if (!access.ok() || image.pixels() == nullptr) {
        return;
    }
    // Only the pixel bytes of a row are cleared, one row at a time, so nothing is assumed about
    // how far apart rows lie.
    const size_t rowBytes = static_cast<size_t>(image.width()) * static_cast<size_t>(image.depth() / 8);
    for (int32_t y = 0; y < image.height(); ++y) {
        std::memset(image.row(y), 0, rowBytes);
    }
}

// Copies rows of `bytesPerPixel` bytes between clipped rectangles; rows are
// moved overlap-safe and, inside one image, in the order that does not
// overwrite rows still to be read.
void moveRows(Image& source, Image& destination, const Rect& src, const Rect& dst, int32_t bytesPerPixel)
{
    const size_t bytes = static_cast<size_t>(dst.width()) * static_cast<size_t>(bytesPerPixel);
    const int32_t h = dst.height();
    // Four rows moved from top 0 to top 1 run as 3, 2, 1, 0, so row 1 is read before row 0 lands
    // on it. A sideways overlap within a row is left to memmove.
    const bool upwards = &source == &destination && dst.top > src.top;
    for (int32_t i = 0; i < h; ++i) {
        const int32_t y = upwards ? h - 1 - i : i;
        const uint8_t* from = source.row(src.top + y) + static_cast<ptrdiff_t>(src.left) * bytesPerPixel;
        uint8_t* to = destination.row(dst.top + y) + static_cast<ptrdiff_t>(dst.left) * bytesPerPixel;
        std::memmove(to, from, bytes);
    }
}

// Works between any two layouts because each pixel passes through a Color32, at the price of two
// virtual calls per pixel. What the destination cannot hold, such as alpha in a masked format, is
// lost on the way.
void copyGeneral(Image& source, Image& destination, const Rect& src, const Rect& dst)
{
    if (g_reportedCopies < kCopyWarningLimit) {
        reportErrorAt(warningChannel, kDrawSource, __LINE__, "Performance issue: unoptimized copyTo(%d x %d) %d",
                      dst.width(), dst.height(), g_reportedCopies);
        ++g_reportedCopies;
    }
    Image::Access sourceAccess(&source);
    if (!sourceAccess.ok()) {
        return;
    }
    // When source and destination are the same image, two accesses are open on it at once.
    Image::Access destinationAccess(&destination);
    if (!destinationAccess.ok()) {
        return;
    }
    // Inside one image, walk away from the pixels still to be read, as moveRows
    // does: rows from the last when the copy moves down, columns from the last
    // when it moves right.
    const bool sameImage = &source == &destination;
    const bool upwards = sameImage && dst.top > src.top;
    // Three pixels shifted right by one within a row run as x = 2, 1, 0; the other way round,
    // pixel 0 would overwrite pixel 1 before it is read.
    const bool leftwards = sameImage && dst.left > src.left;
    const int32_t w = dst.width();
    const int32_t h = dst.height();
    for (int32_t i = 0; i < h; ++i) {
        const int32_t y = upwards ? h - 1 - i : i;
        for (int32_t j = 0; j < w; ++j) {
            const int32_t x = leftwards ? w - 1 - j : j;
            destination.setPixel(Point{dst.left + x, dst.top + y}, source.getPixel(Point{src.left + x, src.top + y}));
        }
    }
}

// The error-diffusion limits: small errors pass whole, medium ones halved,
// large ones capped at 32; index e + 255 for e in -255..255.
std::array<int32_t, 511> ditherErrorLimit()
{
    // The three parts join without a jump: 15 stays 15, 16 gives 16, 47 gives 16 + 31 / 2 = 31,
    // and 48 gives 32. Negative errors mirror the positive ones, so -40 gives -28.
    std::array<int32_t, 511> table{};
    for (int32_t e = 0; e <= 255; ++e) {
        int32_t v = 32;
        if (e < 16) {
            v = e;
        } else if (e < 48) {
            v = 16 + (e - 16) / 2;
        }
        table[static_cast<size_t>(255 + e)] = v;
        table[static_cast<size_t>(255 - e)] = -v;
    }
    return table;
}

} // namespace

// Copying -----------------------------------------------------------------------

void copyTo(Image& source, Image& destination, const Point& at, const Rect* sourceRect, const Rect* clip)
{
    // Run-length images draw themselves through the span blitters.
    if (auto* zar = dynamic_cast<ImageZAR*>(&source)) {
        zar->copyTo(&destination, at, sourceRect, clip);
        return;
    }
    Rect src;
    Rect dst;
    // Both rectangles come back already cut and are used from here on without further bounds
    // checks.
    if (!source.clipCopyRects(&destination, at, sourceRect, clip, src, dst)) {
        return;
    }
    // The source is judged by class, which also admits subclasses of Image32, but the destination
    // by format, so its class does not matter as long as its rows hold ARGB pixels.
    const bool argbRows = dynamic_cast<Image32*>(&source) != nullptr && destination.format().isArgb32();
    // A destination with a palette is kept out because its bytes are indices, not levels. Without
    // one, the raw byte equals what setPixel would store: the grey weights 54 + 183 + 19 add up to
    // 256, so grey v comes back as v.
    const bool byteRows =
        dynamic_cast<Image8Gray*>(&source) != nullptr && destination.depth() == 8 && destination.palette() == nullptr;
    if (!argbRows && !byteRows) {
        copyGeneral(source, destination, src, dst);
        return;
    }
    Image::Access sourceAccess(&source);
    if (!sourceAccess.ok()) {
        return;
    }
    Image::Access destinationAccess(&destination);
    if (!destinationAccess.ok()) {
        return;
    }
    moveRows(source, destination, src, dst, argbRows ? 4 : 1);
}

// Floyd-Steinberg error diffusion on a path that turns round at every row. After each pixel is
// stored, the colour that really arrived is compared with the wanted one, and the difference is
// spread over pixels not yet visited: 7 sixteenths to the next one, and 3, 5 and 1 sixteenths to
// those behind, under and ahead in the row below. Source alpha is ignored; colours are stored with
// alpha 255.
void ditherTo(Image& source, Image& destination, const Point& at, const Rect* sourceRect, const Rect* clip)
{
    Rect src;
    Rect dst;
    if (!source.clipCopyRects(&destination, at, sourceRect, clip, src, dst)) {
        return;
    }
    const int32_t w = dst.width();
    const int32_t h = dst.height();
    const std::array<int32_t, 511> limit = ditherErrorLimit();

    // Weighted error sums (sixteenths) of the row below, three channels per
    // column, with a spare column at each end.
    std::vector<int16_t> errors((static_cast<size_t>(w) + 2) * 3, 0);
    auto entry = [&errors](int32_t column, int32_t channel) -> int16_t& {
        return errors[static_cast<size_t>(column) * 3 + static_cast<size_t>(channel)];
    };

    // Holds a reference to the palette for the whole run, so the lookup closed at the end belongs
    // to the same object as the one opened here.
    RefPtr<Palette> palette(destination.palette());
    if (palette) {
        palette->beginLookup();
    }
    Image::Access sourceAccess(&source);
    // The destination is opened only if the source was. A failure skips the loop instead of
    // returning, so that endLookup still runs.
    Image::Access destinationAccess(sourceAccess.ok() ? &destination : nullptr);
    // The common case, ARGB into a palettised image, reads and writes the rows directly;
    // it stores and reads back exactly what getPixel and setPixel would.
    auto* argb = typeid(source) == typeid(Image32) ? static_cast<Image32*>(&source) : nullptr;
    auto* indexed =
        palette && typeid(destination) == typeid(Image8Pal) ? static_cast<Image8Pal*>(&destination) : nullptr;
    const auto read = [&](int32_t x, int32_t y) {
        if (!argb)
            return source.getPixel(Point{x, y});
        const uint8_t* at = argb->row(y) + static_cast<ptrdiff_t>(x) * 4;
        return Color32::fromValue(static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                                  static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24);
    };
    const auto store = [&](const Point& target, const Color32& colour) {
        if (!indexed) {
            destination.setPixel(target, colour);
            return destination.getPixel(target);
        }
        const uint32_t index = palette->findColor(colour);
        indexed->row(target.y)[target.x] = static_cast<uint8_t>(index);
        // Uses the index as it was stored, cut to 8 bits, and applies the same bounds check as
        // Image8Pal::getPixel, so the error is measured against the colour the image will show.
        return static_cast<uint8_t>(index) < palette->size() ? palette->color(static_cast<uint8_t>(index))
                                                              : Color32::black;
    };
    if (sourceAccess.ok() && destinationAccess.ok()) {
        for (int32_t y = 0; y < h; ++y) {
            // Even rows run left to right and odd rows right to left, which keeps the errors from
            // drifting to one side as visible streaks.
            const bool leftToRight = (y & 1) == 0;
            const int32_t direction = leftToRight ? 1 : -1;
            // Starts on the spare entry behind the first pixel. For w = 3, row 0 reads entries 1,
            // 2, 3 and row 1 reads 3, 2, 1.
            int32_t current = leftToRight ? 0 : w + 1;
            int32_t sx = leftToRight ? src.left : src.right - 1;
            int32_t dx = leftToRight ? dst.left : dst.right - 1;
            // Between pixels this holds the 7 sixteenths passed on by the last one; within a pixel
            // it becomes the limited correction in whole levels.
            int32_t cur[3] = {0, 0, 0};
            // Carries the last pixel's single share for the entry ahead of it; belowPrev gathers
            // the sum for the entry under the last pixel until its final share is known.
            int32_t below[3] = {0, 0, 0};
            int32_t belowPrev[3] = {0, 0, 0};

            for (int32_t i = 0; i < w; ++i) {
                const int32_t k = current + direction;
                const Color32 in = read(sx, src.top + y);
                const int32_t channel[3] = {in.r, in.g, in.b};
                int32_t want[3];
                for (int32_t c = 0; c < 3; ++c) {
                    // Adding 8 before the shift rounds sixteenths to the nearest level: an error
                    // of 20 passes on 140, and (140 + 8) >> 4 is 9. The clamp keeps the table
                    // index within 0 to 510.
                    int32_t index = (entry(k, c) + cur[c] + 8) >> 4;
                    index = std::clamp(index, -255, 255);
                    cur[c] = limit[static_cast<size_t>(index + 255)];
                    want[c] = std::clamp(channel[c] + cur[c], 0, 255);
                }
                const Point target{dx, dst.top + y};
                const Color32 stored = store(target, Color32::rgb(static_cast<uint8_t>(want[0]), static_cast<uint8_t>(want[1]),
                                                                  static_cast<uint8_t>(want[2]), 255));
                const int32_t got[3] = {stored.r, stored.g, stored.b};
                for (int32_t c = 0; c < 3; ++c) {
                    const int32_t err = want[c] - got[c];
                    // The entry written is one behind the entry just read, so one array can hold
                    // the rest of this row and the start of the next. An error of 16 hands out 48,
                    // 80, 16 and 112, which is 16 * 16 in all.
                    entry(current, c) = static_cast<int16_t>(belowPrev[c] + 3 * err);
                    belowPrev[c] = below[c] + 5 * err;
                    below[c] = err;
                    cur[c] = 7 * err;
                }
                current = k;
                sx += direction;
                dx += direction;
            }
            for (int32_t c = 0; c < 3; ++c) {
                // The last pixel has no successor to complete its entry, so it is written here.
                // The share that would fall beyond the edge is dropped.
                entry(current, c) = static_cast<int16_t>(belowPrev[c]);
            }
        }
    }
    if (palette) {
        palette->endLookup();
    }
}

// Palettising -------------------------------------------------------------------

RefPtr<Image8Pal> createPalettized(Image& image, bool dither)
{
    RefPtr<Palette> palette = makeRef<Palette>();
    generatePalette(image, 256, *palette);
    return createImage8Pal(image, *palette, dither);
}

RefPtr<Image8Pal> createImage8Pal(Image& image, const Palette& palette, bool dither)
{
    Image* one[] = {&image};
    // The set function returns one entry per input, so front() exists.
    return createImage8PalSet(one, palette, dither).front();
}

// Fills one indexed image per input against a single palette of 256 entries, and gives that same
// palette object to all results. The caller's palette is only read.
std::vector<RefPtr<Image8Pal>> createImage8PalSet(std::span<Image* const> images, const Palette& palette, bool dither)
{
    // One lookup bracket over the whole set: the table's cells, once filled, serve every later image.
    std::vector<RefPtr<Image8Pal>> results;
    RefPtr<Palette> own = copyOf256(&palette);
    // With dither set, ditherTo opens a further bracket on its destination's palette inside this
    // one.
    own->beginLookup();
    for (Image* image : images) {
        if (image == nullptr) {
            // A null image keeps its place as a null result, so results[i] still answers to
            // images[i].
            results.emplace_back();
            continue;
        }
        RefPtr<Image8Pal> result = makeRef<Image8Pal>(image->size());
        result->setPalette(own.get());
        if (dither) {
            ditherTo(*image, *result, Point{0, 0}, nullptr, nullptr);
        } else {
            copyTo(*image, *result, Point{0, 0}, nullptr, nullptr);
        }
        results.push_back(std::move(result));
    }
    own->endLookup();
    return results;
}

int32_t generatePalette(Image& image, int32_t maxColors, Palette& palette)
{
    Quantizer quantizer;
    const Palette& result = quantizer.generatePalette(image, maxColors);
    // The result is a reference obtained from the local quantizer, so its colours are handed over
    // while the quantizer still lives.
    palette.setColors(result.colors());
    // The caller's palette may have been in use before, so its adjustment and adjusted palettes
    // are dropped along with its old colours.
    palette.resetColorAdjust();
    palette.dropAdjustedPalettes();
    return static_cast<int32_t>(palette.size());
}

// Grey and alpha ----------------------------------------------------------------

RefPtr<Image8Gray> createGrayscale(Image& image)
{
    reportErrorAt(warningChannel, kImageSource, __LINE__, "Performance issue: unoptimized createGrayscale()");
    RefPtr<Image8Gray> result = makeRef<Image8Gray>(image.size());
    Image::Access sourceAccess(&image);
    if (!sourceAccess.ok()) {
        // If the source cannot be opened, the caller gets an image of the right size with no pixel
        // written, not null.
        return result;
    }
    Image::Access resultAccess(result.get());
    for (int32_t y = 0; y < image.height(); ++y) {
        uint8_t* out = result->row(y);
        for (int32_t x = 0; x < image.width(); ++x) {
            out[x] = image.readPixel(Point{x, y}, nullptr).greyLevel();
        }
    }
    return result;
}

RefPtr<Image8Gray> createAlpha(Image& image)
{
    const bool argb = dynamic_cast<Image32*>(&image) != nullptr;
    if (!argb) {
        reportErrorAt(warningChannel, kImageSource, __LINE__, "Performance issue: unoptimized createAlpha()");
    }
    RefPtr<Image8Gray> result = makeRef<Image8Gray>(image.size());
    Image::Access sourceAccess(&image);
    if (!sourceAccess.ok()) {
        return result;
    }
    Image::Access resultAccess(result.get());
    for (int32_t y = 0; y < image.height(); ++y) {
        uint8_t* out = result->row(y);
        if (argb) {
            const uint8_t* in = image.row(y);
            for (int32_t x = 0; x < image.width(); ++x) {
                // Alpha is the fourth byte of an ARGB pixel, so the pixel at x = 2 has it at byte
                // 11.
                out[x] = in[4 * static_cast<ptrdiff_t>(x) + 3];
            }
        } else {
            for (int32_t x = 0; x < image.width(); ++x) {
                out[x] = image.readPixel(Point{x, y}, nullptr).a;
            }
        }
    }
    return result;
}

RefPtr<Image32> createRemoveAlphaBlack(Image& image, Image& alpha)
{
    reportErrorAt(warningChannel, kImageSource, __LINE__, "Performance issue: unoptimized createRemoveAlphaBlack()");
    // The depth must be 8 because the loop reads the alpha row as one byte per pixel. A mismatch
    // gives null, while an image that cannot be opened gives a result with no pixel written.
    if (alpha.width() != image.width() || alpha.height() != image.height() || alpha.depth() != 8) {
        return nullptr;
    }
    RefPtr<Image32> result = makeRef<Image32>(image.size());
    Image::Access sourceAccess(&image);
    if (!sourceAccess.ok()) {
        return result;
    }
    Image::Access alphaAccess(&alpha);
    if (!alphaAccess.ok()) {
        return result;
    }
    Image::Access resultAccess(result.get());
    for (int32_t y = 0; y < image.height(); ++y) {
        uint8_t* a = alpha.row(y);
        for (int32_t x = 0; x < image.width(); ++x) {
            const Point p{x, y};
            result->setPixel(p, removeAlphaBlack(image.getPixel(p), a[x]));
        }
    }
    return result;
}

// Moves the alpha out of the image into a new grey image and changes the source in place: its
// colours pass through removeAlphaBlack and become opaque. A second call on a plain ARGB image
// therefore finds alpha 255 everywhere.
RefPtr<Image8Gray> splitAlpha(Image32& image)
{
    RefPtr<Image8Gray> result = makeRef<Image8Gray>(image.size());
    Image::Access sourceAccess(&image);
    if (!sourceAccess.ok()) {
        return result;
    }
    Image::Access resultAccess(result.get());
    // A plain ARGB image is read and written in its rows, as its getPixel and setPixel do.
    const bool plain = typeid(image) == typeid(Image32);
    for (int32_t y = 0; y < image.height(); ++y) {
        uint8_t* grey = result->row(y);
        uint8_t* pixels = plain ? image.row(y) : nullptr;
        for (int32_t x = 0; x < image.width(); ++x) {
            const Point p{x, y};
            uint8_t* at = plain ? pixels + static_cast<ptrdiff_t>(x) * 4 : nullptr;
            Color32 colour = plain ? Color32::fromValue(static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                                                        static_cast<uint32_t>(at[2]) << 16 |
                                                        static_cast<uint32_t>(at[3]) << 24)
                                   : image.getPixel(p);
            uint8_t a = colour.a;
            // Nearly opaque and nearly transparent values snap to the ends: 240 becomes 255, 20
            // becomes 0, and 26 to 229 stay. This comes before removeAlphaBlack, so the colour is
            // worked out with the same alpha that the grey image receives.
            if (a >= 230) {
                a = 255;
            } else if (a <= 25) {
                a = 0;
            }
            colour = removeAlphaBlack(colour, a);
            grey[x] = a;
            // Set only after the alpha is saved in the grey image, since the write below replaces
            // the pixel.
            colour.a = 255;
            if (plain) {
                const uint32_t value = colour.value();
                at[0] = static_cast<uint8_t>(value);
                at[1] = static_cast<uint8_t>(value >> 8);
                at[2] = static_cast<uint8_t>(value >> 16);
                at[3] = static_cast<uint8_t>(value >> 24);
            } else {
                image.setPixel(p, colour);
            }
        }
    }
    return result;
}

void replaceAlpha(Image32& image, Image& alpha)
{
    reportErrorAt(warningChannel, kImage32Source, __LINE__,
                  "Performance issue: incredibly slow version of replaceAlpha()");
    // A size mismatch leaves the image unchanged.
    if (alpha.width() != image.width() || alpha.height() != image.height()) {
        reportErrorAt(warningChannel, kImage32Source, __LINE__, "cannot replace alpha, grayscale is wrong size");
        return;
    }
    for (int32_t x = 0; x < image.width(); ++x) {
        for (int32_t y = 0; y < image.height(); ++y) {
            const Point p{x, y};
            Color32 colour = image.readPixel(p, nullptr);
            // A grey image reads back with blue, green and red all equal to its byte, so red is
            // that byte; its own alpha would be 255 throughout.
            colour.a = alpha.readPixel(p, nullptr).r;
            image.writePixel(p, colour, nullptr);
        }
    }
}

// Geometry ----------------------------------------------------------------------

RefPtr<Image32> createScaled(Image& image, float factorX, float factorY)
{
    // Each side is scaled on its own: 100 x 40 with factors 0.5 and 2 becomes 50 x 80. A side that
    // ends at 0 or below is dealt with by createResized.
    const Size size{toIntChecked(static_cast<float>(image.width()) * factorX),
                    toIntChecked(static_cast<float>(image.height()) * factorY)};
    return createResized(image, size);
}

// Takes for each target pixel one source pixel, without blending. The result is an Image32
// whatever the source is.
RefPtr<Image32> createResized(Image& image, const Size& size)
{
    const bool argb = dynamic_cast<Image32*>(&image) != nullptr;
    if (!argb) {
        reportErrorAt(warningChannel, kImageSource, __LINE__, "Performance issue: badly unoptimized createResized()");
    }
    RefPtr<Image32> result = makeRef<Image32>(size);
    // This and the next check come before the ratios, so neither division meets a zero and the
    // clamps below have at least one source pixel to land on.
    if (size.width <= 0 || size.height <= 0) {
        return result;
    }
    if (image.width() <= 0 || image.height() <= 0) {
        // No source pixel to take: the result stays black and transparent.
        zeroPixels(*result);
        return result;
    }
    const float rx = static_cast<float>(image.width()) / static_cast<float>(size.width);
    const float ry = static_cast<float>(image.height()) / static_cast<float>(size.height);

    Image::Access sourceAccess(&image);
    if (!sourceAccess.ok()) {
        return result;
    }
    Image::Access resultAccess(result.get());
    for (int32_t y = 0; y < size.height; ++y) {
        // Shrinking a height of 4 to 2 gives a ratio of 2, so rows 0 and 2 are taken. The minimum
        // guards against a float result that reaches the height.
        const int32_t sy = std::min(toIntChecked(static_cast<float>(y) * ry), image.height() - 1);
        uint8_t* out = result->row(y);
        const uint8_t* in = image.row(sy);
        for (int32_t x = 0; x < size.width; ++x) {
            const int32_t sx = std::min(toIntChecked(static_cast<float>(x) * rx), image.width() - 1);
            if (argb) {
                // Both sides are ARGB rows here, so the four bytes can be copied as they are,
                // alpha included.
                std::memcpy(out + 4 * static_cast<ptrdiff_t>(x), in + 4 * static_cast<ptrdiff_t>(sx), 4);
            } else {
                result->setPixel(Point{x, y}, image.getPixel(Point{sx, sy}));
            }
        }
    }
    return result;
}

RefPtr<Image> createSubImage(Image& image, const Rect& rect)
{
    // An empty rectangle gives null, so callers have to check the result.
    if (rect.isEmpty()) {
        return nullptr;
    }
    RefPtr<Image> result = createCompatible(image, Size{rect.width(), rect.height()});
    if (!result) {
        return nullptr;
    }
    // Whatever of the rectangle lies outside the image stays zero.
    zeroPixels(*result);
    copyTo(image, *result, Point{0, 0}, &rect, nullptr);
    return result;
}

// Finds the smallest rectangle around the pixels whose alpha, or grey level in a grey image, is
// above the threshold; a value equal to it does not count.
Rect findOptimalCropRect(Image& image, uint8_t threshold)
{
    const bool argb = dynamic_cast<Image32*>(&image) != nullptr;
    const bool grey = dynamic_cast<Image8Gray*>(&image) != nullptr;
    if (!argb && !grey) {
        reportErrorAt(warningChannel, kImageSource, __LINE__, "Performance issue: unoptimized findOptimalCropRect()");
    }
    // The bounds start inverted, so the first pixel that passes sets all four, and right stays at
    // -1 until then.
    int32_t left = image.width();
    int32_t top = image.height();
    int32_t right = -1;
    int32_t bottom = -1;
    Image::Access access(&image);
    if (access.ok()) {
        for (int32_t y = 0; y < image.height(); ++y) {
            const uint8_t* in = image.row(y);
            for (int32_t x = 0; x < image.width(); ++x) {
                uint8_t a = 0;
                if (argb) {
                    a = in[4 * static_cast<ptrdiff_t>(x) + 3];
                } else if (grey) {
                    a = in[x];
                } else {
                    // Layouts without stored alpha, such as 16 and 24 bit, give 255 here, so all
                    // their pixels pass for any threshold below 255.
                    a = image.getPixel(Point{x, y}).a;
                }
                if (a > threshold) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
            }
        }
    }
    if (right < 0) {
        return Rect{image.width() - 1, image.height() - 1, 1, 1};
    }
    // Right and bottom lie one past the last hit: columns 3 to 7 and rows 2 to 4 give 3, 2, 8, 5.
    return Rect{left, top, right + 1, bottom + 1};
}

RefPtr<Image> createCompatible(const Image& image, const Size& size)
{
    // Has to be tested before Image32Masked, its base class, which would otherwise catch every
    // ARGB image and give a result that drops alpha.
    if (dynamic_cast<const Image32*>(&image) != nullptr) {
        return makeRef<Image32>(size);
    }
    if (dynamic_cast<const Image32Masked*>(&image) != nullptr) {
        return makeRef<Image32Masked>(image.format(), size);
    }
    if (dynamic_cast<const Image16*>(&image) != nullptr) {
        return makeRef<Image16>(image.format(), size);
    }
    if (dynamic_cast<const Image24*>(&image) != nullptr) {
        return makeRef<Image24>(size);
    }
    if (dynamic_cast<const Image8Gray*>(&image) != nullptr) {
        return makeRef<Image8Gray>(size);
    }
    if (dynamic_cast<const Image8Pal*>(&image) != nullptr) {
        RefPtr<Image8Pal> result = makeRef<Image8Pal>(size);
        // The new image gets its own copy of the palette, filled up to 256 entries, so recolouring
        // one image leaves the other alone.
        RefPtr<Palette> palette = copyOf256(image.palette());
        result->setPalette(palette.get());
        return result;
    }
    reportErrorAt(warningChannel, kImageSource, __LINE__, "Performance issue: default createCompatible()");
    return makeRef<Image32>(size);
}

RefPtr<Image> clone(Image& image)
{
    RefPtr<Image> result = createCompatible(image, image.size());
    if (!result) {
        return nullptr;
    }
    // No clearing is needed, as the copy covers the whole image. A palettised source goes through
    // copyGeneral, so its indices are looked up again from the colours and not copied.
    copyTo(image, *result, Point{0, 0}, nullptr, nullptr);
    return result;
}

// Alpha layers ------------------------------------------------------------------

void separateOverlays(Image8Gray& base, std::span<Image8Gray* const> overlays)
{
    // All layers are checked before any pixel is touched, so a refusal leaves every image as it
    // was.
    for (Image8Gray* overlay : overlays) {
        if (overlay == nullptr) {
            reportErrorAt(fatalChannel, kImage8GraySource, __LINE__, "An alpha image does not exist");
            return;
        }
        if (overlay->width() != base.width() || overlay->height() != base.height()) {
            // Refused rather than fatal: a badly sized layer must not end the program.
            reportErrorAt(warningChannel, kImage8GraySource, __LINE__,
                          "One of the alpha images was not the same size as the standard image");
            return;
        }
    }

    Image::Access baseAccess(&base);
    if (!baseAccess.ok()) {
        return;
    }
    // Keeps every overlay open until the function returns. If one cannot be opened, the early
    // return releases those before it, still with no pixel changed.
    std::vector<std::unique_ptr<Image::Access>> accesses;
    for (Image8Gray* overlay : overlays) {
        accesses.push_back(std::make_unique<Image::Access>(overlay));
        if (!accesses.back()->ok()) {
            return;
        }
    }

    const size_t n = overlays.size();
    std::vector<uint8_t*> o(n);
    for (int32_t y = 0; y < base.height(); ++y) {
        uint8_t* b = base.row(y);
        for (size_t k = 0; k < n; ++k) {
            o[k] = overlays[k]->row(y);
        }
        for (int32_t x = 0; x < base.width(); ++x) {
            // Where the base is empty, the overlays are emptied too.
            if (b[x] == 0) {
                for (size_t k = 0; k < n; ++k) {
                    o[k][x] = 0;
                }
                continue;
            }
            for (size_t k = 0; k < n; ++k) {
                // A full overlay clears the base and the overlays before it, but not those after:
                // 80, 255, 40 becomes 0, 255, 40. The loop goes on, so a later 255 clears an
                // earlier one.
                if (o[k][x] == 255) {
                    for (size_t j = 0; j < k; ++j) {
                        o[j][x] = 0;
                    }
                    b[x] = 0;
                }
            }
            const int32_t level = b[x];
            // Zero means a full overlay has just taken the pixel. A fully opaque base leaves
            // partial overlays as they are.
            if (level == 0 || level == 255) {
                continue;
            }
            for (size_t k = 0; k < n; ++k) {
                const int32_t v = o[k][x];
                if (v == 0) {
                    continue;
                }
                // With a base of 200, an overlay of 100 is below 180 and is scaled to (200 * 100)
                // >> 8 = 78 while the base stays. An overlay of 190 takes over the 200 and the
                // base drops to 0. For a base of 20 or less, any non-zero overlay takes over.
                if (v < level - 20) {
                    o[k][x] = static_cast<uint8_t>((level * v) >> 8);
                } else {
                    o[k][x] = static_cast<uint8_t>(level);
                    b[x] = 0;
                }
                // Only the first non-zero overlay is handled; later ones keep their values.
                break;
            }
        }
    }
}

} // namespace halcyx
