/*
 * Keeps a paletted picture as lines of opaque, translucent, shadow and transparent runs, and
 * encodes, stores, decodes and draws it. Encoding reduces a source to 8-bit indices with optional
 * 8-bit alpha before the runs are made; streams and memory blocks fill the same run data once the
 * runs are found to cover the lines. runsValid_ opens the runs to readers, and prepareLines() must
 * succeed before lineOffsets_ is used to find a line. Drawing clips, then hands the runs to a
 * blitter chosen by the destination's format. Expanded copies of opaque pixels are cached per
 * image under one byte limit shared by all images.
 */
#include "halcyx/image/ImageZAR.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <list>

#include "halcyx/file/ByteReader.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/Image8Gray.h"
#include "halcyx/image/Image8Pal.h"
#include "halcyx/image/ImageConvert.h"
#include "halcyx/image/Palette.h"
#include "halcyx/image/ZarBlit.h"
#include "halcyx/image/ZarDrawState.h"
#include "halcyx/image/ZarEncoder.h"
#include "halcyx/image/ZarRun.h"
#include "halcyx/memory/ErrorReport.h"

namespace halcyx {

namespace {

// A stored side lies within the readers' limit; a picture without pixels
// (one side 0) would otherwise be taken with any other side.
bool sidesFit(int32_t w, int32_t h)
{
    return w >= 0 && h >= 0 && w <= ImageZAR::MaxSide && h <= ImageZAR::MaxSide;
}

const char* const zarTag = "<zar>";
// Part of the report format: this source name and its fixed line numbers, not __FILE__/__LINE__.
const char* const zarSource = "halcyx/image/image_zar";
// Largest step by which read() grows the run data: a stored length of 150,000 arrives as 65,536,
// 65,536 and 18,928 bytes.
constexpr size_t readChunk = 0x10000;
constexpr size_t paletteEntries = 256;

// Stores byte by byte, so the result is the same on any host and the target needs no alignment:
// 0x11223344 becomes 44 33 22 11.
void putLittleEndian32(uint8_t* at, uint32_t v)
{
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
    at[2] = static_cast<uint8_t>(v >> 16);
    at[3] = static_cast<uint8_t>(v >> 24);
}

Color32 withAlpha(Color32 colour, uint8_t alpha)
{
    colour.a = alpha;
    return colour;
}

} // namespace

// Construction -----------------------------------------------------------------

ImageZAR::ImageZAR() : Image(PixelFormat(), Size{0, 0})
{
}

ImageZAR::~ImageZAR()
{
    // The shared expansion list holds a bare pointer to this image and an entry owned by it; both
    // must go before the object does.
    dropExpansion();
}

// The result of the encoding is not passed on: a non-null pointer alone does not tell that the
// picture was encoded.
RefPtr<ImageZAR> ImageZAR::constructFromImage(Image* image, uint8_t flags)
{
    RefPtr<ImageZAR> zar = makeRef<ImageZAR>();
    zar->encode(image, flags);
    return zar;
}

RefPtr<ImageZAR> ImageZAR::constructFromImageWithPalette(Image* colour, Image* alpha, uint8_t flags)
{
    RefPtr<ImageZAR> zar = makeRef<ImageZAR>();
    zar->encodeWithAlpha(colour, alpha, flags);
    return zar;
}

RefPtr<ImageZAR> ImageZAR::constructEmpty()
{
    return makeRef<ImageZAR>();
}

void ImageZAR::setZarSize(const Size& size)
{
    setSize(size);
}

// Must run after each replacement of the run data, because the base image keeps a bare pointer
// into the vector, which may have moved. Zero bits per pixel marks the data as something other
// than plain pixels.
void ImageZAR::finishFormat()
{
    PixelFormat& format = mutableFormat();
    format.bitsPerPixel = 0;
    format.name = WideString("zar");
    setPixels(runData_.empty() ? nullptr : runData_.data(), 0);
}

// The state left by a refused read: no size, runs, offsets or expansion. The palette stays as it
// is.
void ImageZAR::makeEmpty()
{
    setZarSize(Size{0, 0});
    runData_.clear();
    lineOffsets_.clear();
    runsValid_ = false;
    dropExpansion();
    shadowIndex_ = 0;
    finishFormat();
}

// Encoding ---------------------------------------------------------------------

bool ImageZAR::encode(Image* image, uint8_t flags)
{
    // Cleared first, so that each early return below leaves a picture without pixels instead of
    // the old size.
    setZarSize(Size{0, 0});
    if (image == nullptr) {
        return false;
    }
    if (image->depth() == 32) {
        // Splitting moves the alpha out and leaves the colours un-blended;
        // only an ARGB image can do that.
        auto* argb = dynamic_cast<Image32*>(image);
        RefPtr<Image8Gray> alpha = (flags != 0 && argb != nullptr) ? splitAlpha(*argb) : createAlpha(*image);
        if (!alpha) {
            return false;
        }
        // Flags go on as 0 because a split has already un-blended the colours; passing them along
        // would un-blend a second time.
        return encodeWithAlpha(image, alpha.get(), 0);
    }
    if (image->depth() == 8) {
        return encodeIndexed(image, nullptr);
    }
    // Other depths are palettized first; the second call then finds 8 bits and goes straight to
    // encodeIndexed().
    RefPtr<Image8Pal> indexed = createPalettized(*image, true);
    if (!indexed) {
        return false;
    }
    return encode(indexed.get(), flags);
}

bool ImageZAR::encodeWithAlpha(Image* colour, Image* alpha, uint8_t flags)
{
    setZarSize(Size{0, 0});
    if (colour == nullptr || alpha == nullptr || colour->width() != alpha->width() ||
        colour->height() != alpha->height()) {
        return false;
    }
    if (alpha->depth() != 8) {
        RefPtr<Image8Gray> grey = createGrayscale(*colour);
        if (!grey) {
            return false;
        }
        return encodeWithAlpha(colour, grey.get(), flags);
    }
    // Indexed colours go in unchanged, so flags have no effect on them.
    if (colour->depth() == 8) {
        return encodeIndexed(colour, alpha);
    }
    RefPtr<Image8Pal> indexed;
    // Un-blending has to come before palettizing, since the palette is chosen from the colours it
    // is given. If un-blending fails, indexed stays null and the encoding is given up.
    if (flags != 0) {
        RefPtr<Image32> unblended = createRemoveAlphaBlack(*colour, *alpha);
        if (unblended) {
            indexed = createPalettized(*unblended, true);
        }
    } else {
        indexed = createPalettized(*colour, true);
    }
    if (!indexed) {
        return false;
    }
    // The colours now have 8 bits, so this call ends in encodeIndexed() and does not come back
    // here.
    return encodeWithAlpha(indexed.get(), alpha, flags);
}

// The end of every encoding path. Old runs, offsets and expansion are dropped before the arguments
// are checked, so a refused image cannot leave stale runs readable. The size must match the
// alpha's exactly, as the encoder gets only one width and height.
bool ImageZAR::encodeIndexed(Image* image, Image* alpha)
{
    runsValid_ = false;
    dropExpansion();
    runData_.clear();
    lineOffsets_.clear();
    if (image == nullptr || image->depth() != 8 ||
        (alpha != nullptr && (alpha->depth() != 8 || alpha->size() != image->size()))) {
        return false;
    }

    // A palette of exactly 256 colours: the source's, a grey ramp when it
    // has none, cut or padded with opaque black.
    RefPtr<Palette> palette = makeRef<Palette>();
    if (image->palette() != nullptr) {
        palette->setColors(image->palette()->colors());
    }
    if (palette->size() == 0) {
        palette->setGrayscale();
    }
    // With 256 entries any index byte has a colour: a palette of 16 gains 240 black entries, one
    // of 300 loses its last 44. The work is done on a new palette, so the source's own is not
    // altered.
    std::vector<Color32> colours = palette->colors();
    colours.resize(paletteEntries, Color32::black);
    palette->setColors(std::move(colours));
    setPalette(palette.get());

    bool ok = false;
    {
        Image::Access source(image);
        if (source.ok()) {
            // Made even when there is no alpha; its ok() is asked only when there is one. Both
            // accesses last until the end of this block, which keeps the pixels reachable while
            // the encoder runs.
            Image::Access alphaAccess(alpha);
            if (alpha == nullptr || (alphaAccess.ok() && alpha->pixels() != nullptr)) {
                shadowIndex_ = 0;
                ok = encodeZarRuns(image->pixels(), image->pitch(), alpha ? alpha->pixels() : nullptr,
                                   alpha ? alpha->pitch() : 0, palette->colors(), image->width(), image->height(),
                                   runData_, lineOffsets_, shadowIndex_);
            }
        }
    }

    // Set even when the encoder failed. The picture then has a size but runsValid_ stays false, so
    // pixel queries give empty colours and drawing does nothing.
    setZarSize(image->size());
    PixelFormat& format = mutableFormat();
    const PixelFormat& from = image->format();
    format.redMask = from.redMask;
    format.greenMask = from.greenMask;
    format.blueMask = from.blueMask;
    format.redShift = from.redShift;
    format.greenShift = from.greenShift;
    format.blueShift = from.blueShift;
    format.redLoss = from.redLoss;
    format.greenLoss = from.greenLoss;
    format.blueLoss = from.blueLoss;
    finishFormat();
    palette->resetColorAdjust();
    // Set last, once runs, offsets, size and pixel pointer agree with each other.
    runsValid_ = ok;
    return ok;
}

// Queries ------------------------------------------------------------------------

bool ImageZAR::prepareLines() const
{
    if (!runsValid_) {
        return false;
    }
    if (width() <= 0 || height() <= 0) {
        return true;
    }
    if (lineOffsets_.empty()) {
        ZarLineWalk walk = walkZarLines(runData_, width(), height(), &lineOffsets_);
        if (walk.result == ZarLineCheck::PastEdge) {
            reportErrorAt(warningChannel, zarSource, 725, "ZAR run went past edge of image");
        } else if (walk.result == ZarLineCheck::PastData) {
            HX_WARNING("ZAR runs end before the last line of the image");
        }
    }
    // The walk may have stopped early, leaving fewer starts than lines; such a picture is not read
    // at all. More entries than lines are fine, as a table can also hold the end of the runs.
    return lineOffsets_.size() >= static_cast<size_t>(height());
}

// The caller must have checked that there is a palette. An index past its end gives black, which
// can happen because palettes read from a stream are not padded to 256.
Color32 ImageZAR::paletteColour(uint8_t index) const
{
    const Palette* pal = palette();
    return index < pal->size() ? pal->color(index) : Color32::black;
}

// The payload differs by run type: opaque pixels hold an index, translucent ones an index and an
// alpha, shadow ones only an alpha with the colour taken from shadowIndex_. Transparent pixels
// have no colour to look up. The palette entry's own alpha is replaced in each case.
Color32 ImageZAR::colourAt(const ZarRunCursor& cursor) const
{
    switch (cursor.type) {
    case ZarRunType::Opaque:
        return withAlpha(paletteColour(cursor.payload[0]), 255);
    case ZarRunType::Translucent:
        return withAlpha(paletteColour(cursor.payload[0]), cursor.payload[1]);
    case ZarRunType::Shadow:
        return withAlpha(paletteColour(shadowIndex_), cursor.payload[0]);
    default:
        return Color32{};
    }
}

Color32 ImageZAR::getPixel(const Point& p) const
{
    // The bounds are tested before prepareLines(), so a point outside never causes the line table
    // to be built, and lineOffsets_ is indexed only by a line that exists.
    if (palette() == nullptr || p.x < 0 || p.y < 0 || p.x >= width() || p.y >= height() || !prepareLines()) {
        return Color32{};
    }
    ZarRunCursor cursor = seekZarRun(runData_.data() + lineOffsets_[p.y], p.x);
    // An empty run at the column: the pixel is the next run's first.
    while (cursor.count == 0) {
        // With no pixels left in the run, the payload pointer already stands on the next run's
        // header.
        uint8_t header = *cursor.payload++;
        cursor.type = zarRunType(header);
        cursor.count = zarRunCount(header);
    }
    return colourAt(cursor);
}

// Has no effect: runs are replaced only as a whole, by encoding or reading a picture.
void ImageZAR::setPixel(const Point&, const Color32&)
{
}

// Counts the runs, the palette and a fixed 16 bytes; the line table and the expansion are not
// included.
uint32_t ImageZAR::memorySize() const
{
    uint32_t paletteBytes = palette() ? palette()->memorySize() : 0;
    return static_cast<uint32_t>(runData_.size()) + paletteBytes + 16;
}

namespace {

// Calls `put(column, colour-source cursor)` for each pixel of columns
// [left, right) of a line, run by run; the columns lie inside the line.
template <class Put> void walkColumns(const uint8_t* line, int32_t left, int32_t right, Put put)
{
    ZarRunCursor cursor = seekZarRun(line, left);
    int32_t x = left;
    for (;;) {
        // Cuts the last run at the right edge. For columns 2 to 7 with 3 pixels left in the first
        // run and 4 in the next, the steps are 3 and then 2 pixels.
        int32_t n = std::min(cursor.count, right - x);
        for (int32_t i = 0; i < n; ++i, ++x) {
            put(x, cursor);
            // Moves on by one pixel's payload, so that put finds its own pixel at the front and
            // the pointer reaches the next header when the run is used up.
            cursor.payload += zarPayloadSize(cursor.type, 1);
        }
        // Tested before the next header is read: after the last line there may be no further byte.
        if (x >= right) {
            return;
        }
        uint8_t header = *cursor.payload++;
        cursor.type = zarRunType(header);
        cursor.count = zarRunCount(header);
    }
}

// A rectangle whose edges are reversed counts as empty instead of giving a negative size.
Size sizeOf(const Rect& rect)
{
    return Size{std::max(0, rect.width()), std::max(0, rect.height())};
}

} // namespace

// Visits the pixels of rect that lie inside the picture and reports them relative to rect's own
// corner, not the clipped one. With rect.left at -3 the first column visited is 3, so columns 0 to
// 2 of the output are left to the caller to fill.
template <class Visit> void ImageZAR::walkRect(const Rect& rect, Visit visit) const
{
    if (palette() == nullptr || !prepareLines()) {
        return;
    }
    const int32_t left = std::max(rect.left, 0);
    const int32_t right = std::min(rect.right, width());
    const int32_t top = std::max(rect.top, 0);
    const int32_t bottom = std::min(rect.bottom, height());
    for (int32_t y = top; y < bottom && left < right; ++y) {
        walkColumns(runData_.data() + lineOffsets_[y], left, right,
                    [&](int32_t x, const ZarRunCursor& c) { visit(y - rect.top, x - rect.left, c); });
    }
}

RefPtr<Image32> ImageZAR::decodeToImage32(const Rect& rect) const
{
    const Size size = sizeOf(rect);
    RefPtr<Image32> out = makeRef<Image32>(size);
    Image::Access access(out.get());
    // Cleared first because walkRect() skips whatever lies outside the picture, and visits nothing
    // at all when there is no palette or no valid runs.
    for (int32_t y = 0; y < size.height; ++y) {
        std::memset(out->row(y), 0, static_cast<size_t>(size.width) * 4);
    }
    walkRect(rect, [&](int32_t line, int32_t column, const ZarRunCursor& c) {
        putLittleEndian32(out->row(line) + static_cast<size_t>(column) * 4, colourAt(c).value());
    });
    return out;
}

// Splits the pixels into indices and opacity, both of rect's size. Transparent pixels and those
// outside the picture keep the cleared values, index 0 with opacity 0. The indices get a palette
// object of their own, so changing it does not touch this picture's.
void ImageZAR::decodeToImage8(const Rect& rect, RefPtr<Image8Pal>& indices, RefPtr<Image8Gray>& alpha) const
{
    const Size size = sizeOf(rect);
    indices = makeRef<Image8Pal>(size);
    RefPtr<Palette> copy = makeRef<Palette>();
    if (palette() != nullptr) {
        copy->setColors(palette()->colors());
    }
    indices->setPalette(copy.get());
    alpha = makeRef<Image8Gray>(size);
    Image::Access indexAccess(indices.get());
    Image::Access alphaAccess(alpha.get());
    for (int32_t y = 0; y < size.height; ++y) {
        std::memset(indices->row(y), 0, static_cast<size_t>(size.width));
        std::memset(alpha->row(y), 0, static_cast<size_t>(size.width));
    }
    walkRect(rect, [&](int32_t line, int32_t column, const ZarRunCursor& c) {
        uint8_t& index = indices->row(line)[column];
        uint8_t& opacity = alpha->row(line)[column];
        switch (c.type) {
        case ZarRunType::Opaque:
            index = c.payload[0];
            opacity = 255;
            break;
        case ZarRunType::Translucent:
            index = c.payload[0];
            opacity = c.payload[1];
            break;
        case ZarRunType::Shadow:
            index = shadowIndex_;
            opacity = c.payload[0];
            break;
        case ZarRunType::Transparent:
            break;
        }
    });
}

// Drawing ------------------------------------------------------------------------

bool ImageZAR::resetDrawState()
{
    zarDrawState.opacity = 255;
    zarDrawState.alphaTest = false;
    zarDrawState.alphaThreshold = 0;
    zarDrawState.checker = false;
    zarDrawState.checkerOdd = false;
    zarDrawState.halfLines = false;
    zarDrawState.lightOn = false;
    return false;
}

// Corners are stored clockwise from the top left, in the order of the parameters. The light stays
// on for later draws until resetDrawState().
void ImageZAR::setCornerLight(const Color32& topLeft, const Color32& topRight, const Color32& bottomRight,
                              const Color32& bottomLeft)
{
    zarDrawState.cornerLight[0] = topLeft;
    zarDrawState.cornerLight[1] = topRight;
    zarDrawState.cornerLight[2] = bottomRight;
    zarDrawState.cornerLight[3] = bottomLeft;
    zarDrawState.lightOn = true;
}

// Draws nothing, without an error, when the clipped area is empty, either image cannot be
// accessed, the destination's format has no blitter or the lines cannot be prepared. The blitter
// needs the offsets, so prepareLines() has to come before it.
void ImageZAR::copyTo(Image* destination, const Point& at, const Rect* source, const Rect* clip)
{
    if (palette() == nullptr || destination == nullptr) {
        return;
    }
    Rect sourceRect;
    Rect destinationRect;
    if (!clipCopyRects(destination, at, source, clip, sourceRect, destinationRect)) {
        return;
    }
    // The light spans the rectangle asked for, so clipping does not move it.
    const Rect light = source ? *source : Rect{0, 0, width(), height()};

    Image::Access destinationAccess(destination);
    if (!destinationAccess.ok()) {
        return;
    }
    Image::Access zarAccess(this);
    if (!zarAccess.ok()) {
        return;
    }
    const ZarBlitterPair* blitters = selectZarBlitters(destination->format());
    if (blitters == nullptr || !prepareLines()) {
        return;
    }
    ZarBlitter blitter = zarDrawState.lightOn ? blitters->lit : blitters->plain;
    blitter(*this, sourceRect, light, *destination, destinationRect, runData_, lineOffsets_, shadowIndex_);
}

// Expanded opaque pixels ----------------------------------------------------------

// Bytes of a 256-entry table of 32-bit destination values.
constexpr size_t expansionTableBytes = 256 * 4;

// One image's opaque pixels already translated through a 256-entry table. The table is kept as the
// key that tells whether the pixels can be reused; opaqueLines has one byte for each line.
struct ZarExpansion {
    std::array<uint8_t, expansionTableBytes> table{};
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> opaqueLines;
    // The image's own entry in the shared order. List iterators survive a splice and the removal
    // of other entries, so moving or erasing it needs no search.
    std::list<const ImageZAR*>::iterator place;

    // Added to the shared total on insertion and subtracted on removal, so the vectors must not
    // change size in between. A 100 by 50 picture counts 20,000 + 50 = 20,050 bytes; the table is
    // not counted.
    size_t bytes() const { return pixels.size() * 4 + opaqueLines.size(); }
};

// Every image holding an expansion, least recently used first, with the
// bytes they hold together. Never destroyed, so that images released at
// exit still find it.
struct ZarExpansionList {
    std::list<const ImageZAR*> order;
    size_t bytes = 0;
    size_t limit = ImageZAR::DefaultExpansionLimit;
    uint64_t dropped = 0;

    static ZarExpansionList& get()
    {
        static ZarExpansionList* list = new ZarExpansionList;
        return *list;
    }
    // Drops the oldest expansions other than keep's until the bytes fit the limit.
    void trim(const ImageZAR* keep)
    {
        while (bytes > limit && !order.empty() && order.front() != keep) {
            // The image takes itself off the list and lowers the byte count, which is what moves
            // this loop forward. A kept image stands at the end, so finding it in front means that
            // no other is left.
            order.front()->dropExpansion();
            ++dropped;
        }
    }
};

namespace {

// A cheap fingerprint of a table: enough to notice the same table drawn
// twice in a row (the expansion itself keeps and compares the whole table).
uint64_t tableFingerprint(const uint8_t* table)
{
    // Different starting values keep the four lanes from giving equal results for equal data.
    // Should two tables share a fingerprint, the expansion is only made one draw early; its pixels
    // still come from the table in hand.
    uint64_t lanes[4] = {1, 2, 3, 4};
    for (size_t at = 0; at < expansionTableBytes; at += 32) {
        for (size_t k = 0; k < 4; ++k) {
            uint64_t v;
            std::memcpy(&v, table + at + 8 * k, 8);
            lanes[k] = (lanes[k] ^ v) * 0x9E3779B97F4A7C15u;
        }
    }
    const uint64_t f = lanes[0] ^ (lanes[1] >> 7) ^ (lanes[2] << 11) ^ (lanes[3] >> 23);
    return f | 1; // never 0, which stands for no candidate
}

} // namespace

// Also forgets the candidate table, so a new expansion takes two more draws. Pointers returned
// earlier by expandedPixels() and expandedOpaqueLines() end here. The byte count and the list
// entry are settled first because both are read from the expansion being freed.
void ImageZAR::dropExpansion() const
{
    expansionCandidate_ = 0;
    if (expansion_) {
        ZarExpansionList& list = ZarExpansionList::get();
        list.bytes -= expansion_->bytes();
        list.order.erase(expansion_->place);
        expansion_.reset();
    }
}

// Translates each line from its runs. The line offsets must be complete and the vectors already
// sized, which expandedPixels() sees to. Pixels that are not opaque become 0 and clear the line's
// flag, so a 0 there is a gap and not a colour.
void ImageZAR::expand(ZarExpansion& expansion) const
{
    const int32_t w = width();
    for (int32_t y = 0; y < height(); ++y) {
        const uint8_t* p = runData_.data() + lineOffsets_[static_cast<size_t>(y)];
        uint32_t* out = expansion.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        uint8_t opaque = 1;
        for (int32_t x = 0; x < w;) {
            const uint8_t header = *p++;
            const ZarRunType type = zarRunType(header);
            const int32_t count = zarRunCount(header);
            if (type == ZarRunType::Opaque) {
                for (int32_t i = 0; i < count; ++i) {
                    std::memcpy(out + x + i, expansion.table.data() + 4 * static_cast<size_t>(p[i]), 4);
                }
            } else {
                std::fill(out + x, out + x + count, 0u);
                // An empty run covers no pixel and so cannot spoil an otherwise opaque line.
                opaque = count == 0 ? opaque : 0;
            }
            p += zarPayloadSize(type, count);
            x += count;
        }
        expansion.opaqueLines[static_cast<size_t>(y)] = opaque;
    }
}

// Gives the cached pixels for this table, or null when the caller has to draw from the runs. For
// tables A, A, A, B, B the results are null, built, reused, null, built; tables that alternate are
// never expanded. The table must hold 1,024 bytes. The pointer lasts only until an expansion is
// dropped, which another image's call or a lower limit can also cause.
const uint32_t* ImageZAR::expandedPixels(const uint8_t* table) const
{
    const int32_t w = width();
    const int32_t h = height();
    // Does not build the line table itself; prepareLines() must have run, as it has in copyTo().
    if (!runsValid_ || w <= 0 || h <= 0 || lineOffsets_.size() < static_cast<size_t>(h)) {
        return nullptr;
    }
    ZarExpansionList& list = ZarExpansionList::get();
    if (expansion_) {
        if (std::memcmp(expansion_->table.data(), table, expansionTableBytes) == 0) {
            // Moves the entry to the end as the most recently used, without copying or
            // invalidating its iterator.
            list.order.splice(list.order.end(), list.order, expansion_->place);
            return expansion_->pixels.data();
        }
        dropExpansion();
    }
    const uint64_t pixelCount = static_cast<uint64_t>(w) * static_cast<uint64_t>(h);
    // Asks whether 4 bytes a pixel plus 1 a line fit the limit, arranged so that nothing
    // overflows. For 100 by 50 pixels a limit of 20,050 gives (20,050 - 50) / 4 = 5,000 and
    // passes; 20,049 gives 4,999 and is refused.
    if (list.limit < static_cast<uint64_t>(h) || pixelCount > (list.limit - static_cast<uint64_t>(h)) / 4) {
        return nullptr;
    }
    // Made on the second draw in a row with the same table.
    const uint64_t fingerprint = tableFingerprint(table);
    if (fingerprint != expansionCandidate_) {
        expansionCandidate_ = fingerprint;
        return nullptr;
    }
    auto expansion = std::make_unique<ZarExpansion>();
    std::memcpy(expansion->table.data(), table, expansionTableBytes);
    expansion->pixels.resize(static_cast<size_t>(pixelCount));
    expansion->opaqueLines.resize(static_cast<size_t>(h));
    expand(*expansion);
    expansion->place = list.order.insert(list.order.end(), this);
    list.bytes += expansion->bytes();
    expansion_ = std::move(expansion);
    // Trimming comes after the new expansion is listed and counted. Since it fits the limit by
    // itself, dropping the others is always enough.
    list.trim(this);
    return expansion_->pixels.data();
}

// One byte for each line, 1 where all its pixels are opaque. It belongs to the expansion last
// returned by expandedPixels() and is null when there is none.
const uint8_t* ImageZAR::expandedOpaqueLines() const
{
    return expansion_ ? expansion_->opaqueLines.data() : nullptr;
}

// Takes effect at once and may drop every expansion, ending pointers handed out before. A limit of
// 0 turns expansion off, as no picture with lines fits it.
void ImageZAR::setExpansionLimit(size_t bytes)
{
    ZarExpansionList& list = ZarExpansionList::get();
    list.limit = bytes;
    list.trim(nullptr);
}

size_t ImageZAR::expansionBytes()
{
    return ZarExpansionList::get().bytes;
}

// Counts only expansions removed to meet the limit, not those dropped because the table or the
// picture changed.
uint64_t ImageZAR::expansionsDropped()
{
    return ZarExpansionList::get().dropped;
}

// Streams and memory blocks --------------------------------------------------------

bool ImageZAR::acceptRuns(const std::vector<int32_t>* offsets)
{
    const int32_t w = width();
    const int32_t h = height();
    const bool checkOffsets = offsets != nullptr && !offsets->empty();
    if (checkOffsets) {
        // The table must be the encoder's (one entry a line) or a complete
        // rebuild (one more: the end of the runs).
        const size_t m = offsets->size();
        if (m != static_cast<size_t>(h) && m != static_cast<size_t>(h) + 1) {
            HX_WARNING("Refused a zar image whose line offsets do not match its runs");
            return false;
        }
    }
    std::vector<int32_t> starts;
    if (w > 0 && h > 0) {
        ZarLineWalk walk = walkZarLines(runData_, w, h, checkOffsets ? &starts : nullptr);
        if (walk.result != ZarLineCheck::Complete) {
            HX_WARNING("Refused a zar image whose runs do not cover its lines");
            return false;
        }
    }
    if (checkOffsets) {
        for (size_t i = 0; i < offsets->size(); ++i) {
            // Lines of no pixels all start at 0.
            const int32_t expected = (w > 0 && h > 0) ? starts[i] : 0;
            if ((*offsets)[i] != expected) {
                HX_WARNING("Refused a zar image whose line offsets do not match its runs");
                return false;
            }
        }
    }
    return true;
}

// The line offsets are not stored; a reader rebuilds them from the runs. The shadow index is
// written only together with a palette, which is the order read() expects.
bool ImageZAR::write(BOStream& out) const
{
    TaggedHeader header;
    header.tag = String(zarTag);
    header.version = StreamVersion;
    writeTaggedHeader(header, out);
    out.writeInt(width());
    out.writeInt(height());
    const Palette* pal = palette();
    out.writeByte(pal ? 1 : 0);
    if (pal) {
        pal->writeColors(out);
        out.writeByte(shadowIndex_);
    }
    out.writeUInt(static_cast<uint32_t>(runData_.size()));
    if (!runData_.empty()) {
        out.write(runData_.data(), static_cast<int32_t>(runData_.size()));
    }
    return !out.failed();
}

bool ImageZAR::read(BIStream& in)
{
    TaggedHeader header;
    readTaggedHeader(header, in);
    // A foreign header is refused before anything in the image is changed, so it keeps its old
    // picture while the stream is marked failed.
    if (!(header.tag == String(zarTag)) || header.version < OldestStreamVersion || header.version > StreamVersion) {
        reportErrorAt(warningChannel, zarSource, 168, "Unknown zar file type");
        in.addState(Stream::Fail);
        return false;
    }

    RefPtr<Palette> pal = makeRef<Palette>();
    setPalette(pal.get());
    shadowIndex_ = 0;
    runsValid_ = false;
    dropExpansion();
    lineOffsets_.clear();
    runData_.clear();

    const int32_t w = in.readInt();
    const int32_t h = in.readInt();
    const uint8_t hasPalette = in.readByte();
    if (hasPalette != 0) {
        pal->readColors(in);
        // Older streams have no shadow index; reading one there would take the first byte of the
        // run length.
        if (header.version >= 4) {
            shadowIndex_ = in.readByte();
        }
    }
    const uint32_t n = in.readUInt();
    // The length must also fit int32_t, the type of the line offsets and of the stream's byte
    // counts.
    bool ok = !in.failed() && sidesFit(w, h) && n <= static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) &&
        in.fits(n);
    // Read in pieces, so a length the file cannot tell is never allocated whole.
    for (size_t remaining = n; ok && remaining > 0;) {
        const size_t piece = std::min(remaining, readChunk);
        const size_t old = runData_.size();
        runData_.resize(old + piece);
        in.read(runData_.data() + old, static_cast<int32_t>(piece));
        ok = !in.failed();
        remaining -= piece;
    }
    if (!ok) {
        HX_WARNING("Refused a damaged zar image");
    }
    mutableFormat().setMasks(0, 0, 0);
    if (ok) {
        // The size has to be set before acceptRuns(), which walks the runs by width() and
        // height().
        setZarSize(Size{w, h});
        ok = acceptRuns(nullptr);
    }
    if (!ok) {
        in.addState(Stream::Fail);
        makeEmpty();
        return false;
    }
    finishFormat();
    runsValid_ = true;
    return true;
}

bool ImageZAR::writeList(const std::vector<RefPtr<ImageZAR>>& images, BOStream& out)
{
    out.writeUInt(static_cast<uint32_t>(images.size()));
    for (const RefPtr<ImageZAR>& image : images) {
        if (image) {
            image->write(out);
        } else {
            // An empty image stands in for a missing one.
            ImageZAR empty;
            // Reads back as a picture without pixels, not as a null entry, so the positions in the
            // list are kept.
            empty.write(out);
        }
    }
    return !out.failed();
}

bool ImageZAR::readList(BIStream& in, std::vector<RefPtr<ImageZAR>>& images)
{
    images.clear();
    const uint32_t count = in.readUInt();
    // Each image takes at least its 8-byte tagged header.
    if (in.failed() || !in.fits(static_cast<uint64_t>(count) * 8)) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        RefPtr<ImageZAR> image = constructEmpty();
        if (!image->read(in)) {
            // Images read before the failure stay in the list.
            return false;
        }
        images.push_back(std::move(image));
    }
    return true;
}

// Must match writeToMemory() byte for byte: 9 for two sides and the palette flag, 4 for each of
// the two lengths, then runs, offsets and, with a palette, its colours and the shadow index.
// Without a palette, 10 run bytes and 2 offsets give 9 + 4 + 10 + 4 + 8 = 35.
size_t ImageZAR::memoryFormSize() const
{
    size_t size = 9 + 4 + runData_.size() + 4 + 4 * lineOffsets_.size();
    if (palette() != nullptr) {
        size += palette()->memoryFormSize() + 1;
    }
    return size;
}

bool ImageZAR::writeToMemory(std::span<uint8_t> buffer, size_t& offset) const
{
    const size_t need = memoryFormSize();
    // The first test keeps the subtraction from wrapping. The whole size is checked here, so the
    // writes below need no checks of their own, and a refused call changes neither buffer nor
    // offset.
    if (offset > buffer.size() || buffer.size() - offset < need) {
        return false;
    }
    size_t at = offset;
    uint8_t* base = buffer.data();
    putLittleEndian32(base + at, static_cast<uint32_t>(width()));
    putLittleEndian32(base + at + 4, static_cast<uint32_t>(height()));
    at += 8;
    const Palette* pal = palette();
    base[at++] = pal ? 1 : 0;
    if (pal) {
        pal->writeToMemory(buffer, at);
        base[at++] = shadowIndex_;
    }
    putLittleEndian32(base + at, static_cast<uint32_t>(runData_.size()));
    at += 4;
    // An empty vector may have a null data pointer, which memcpy must not be given even for 0
    // bytes.
    if (!runData_.empty()) {
        std::memcpy(base + at, runData_.data(), runData_.size());
        at += runData_.size();
    }
    putLittleEndian32(base + at, static_cast<uint32_t>(lineOffsets_.size()));
    at += 4;
    for (int32_t lineOffset : lineOffsets_) {
        putLittleEndian32(base + at, static_cast<uint32_t>(lineOffset));
        at += 4;
    }
    offset = at;
    return true;
}

// Unlike read(), also takes a stored line table, which spares the later rebuild. On failure the
// image is left empty and offset stays where it was.
bool ImageZAR::readFromMemory(std::span<const uint8_t> buffer, size_t& offset)
{
    RefPtr<Palette> pal = makeRef<Palette>();
    setPalette(pal.get());
    shadowIndex_ = 0;
    runsValid_ = false;
    dropExpansion();
    lineOffsets_.clear();
    runData_.clear();
    mutableFormat().setMasks(0, 0, 0);

    bool ok = offset <= buffer.size();
    ByteReader reader(buffer.data() + (ok ? offset : 0), ok ? buffer.size() - offset : 0);
    const int32_t w = static_cast<int32_t>(reader.u32());
    const int32_t h = static_cast<int32_t>(reader.u32());
    const uint8_t* hasPalette = reader.bytes(1);
    uint8_t shadow = 0;
    if (reader.ok() && *hasPalette != 0) {
        // The palette counts from the start of the buffer, the reader from offset. With offset 100
        // and 9 bytes read, the palette begins at 109; if it ends at 500, the reader goes on at
        // 400.
        size_t at = offset + reader.position();
        ok = ok && pal->readFromMemory(buffer, at);
        reader.seek(at - offset);
        const uint8_t* index = reader.bytes(1);
        shadow = index ? *index : 0;
    }
    const uint32_t n = reader.u32();
    const uint8_t* runs = reader.bytes(n);
    const uint32_t m = reader.u32();
    // Dividing the remaining bytes, not multiplying the count, keeps a huge count from overflowing
    // the test.
    const uint8_t* table = m <= reader.remaining() / 4 ? reader.bytes(4 * static_cast<size_t>(m)) : nullptr;
    ok = ok && reader.ok() && runs != nullptr && table != nullptr && sidesFit(w, h) &&
        n <= static_cast<uint32_t>(std::numeric_limits<int32_t>::max());
    if (!ok) {
        HX_WARNING("Refused a damaged zar image");
        makeEmpty();
        return false;
    }

    shadowIndex_ = shadow;
    runData_.assign(runs, runs + n);
    std::vector<int32_t> offsets(m);
    ByteReader tableReader(table, 4 * static_cast<size_t>(m));
    for (int32_t& lineOffset : offsets) {
        lineOffset = static_cast<int32_t>(tableReader.u32());
    }
    setZarSize(Size{w, h});
    if (!acceptRuns(&offsets)) {
        makeEmpty();
        return false;
    }
    lineOffsets_ = std::move(offsets);
    finishFormat();
    runsValid_ = true;
    // Moved only on success, to the first byte after this image, so several can be read one after
    // another.
    offset += reader.position();
    return true;
}

} // namespace halcyx
