/*
 * Holds what the image classes share: size and pitch, the owned pixel buffer, the access brackets
 * and the clipping. Single-pixel access clips first, then opens a bracket, and only then calls the
 * virtual getPixel or setPixel, which do neither. Copies are clipped separately by clipCopyRects,
 * which works on rectangles alone and touches no pixels.
 */
#include "halcyx/image/Image.h"

#include <algorithm>
#include <limits>

#include "halcyx/image/Palette.h"
#include "halcyx/string/Memory.h"

namespace halcyx {

Image::Image(const PixelFormat& format, const Size& size) : width_(size.width), height_(size.height), format_(format)
{
    format_.setPalette(nullptr);
    // Multiplied in 64 bits and clamped, since the size is not checked here. A 24-bit image 100
    // wide gets 300, with no row padding.
    int64_t pitch = static_cast<int64_t>(format_.bitsPerPixel / 8) * width_;
    pitch_ = static_cast<int32_t>(
        std::clamp<int64_t>(pitch, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

Image::~Image()
{
    freeMemory(ownedPixels_);
}

WideString Image::className() const
{
    return WideString("Image");
}

Image* Image::copyWithin(const Point&, const Rect*, const Rect*)
{
    return this;
}

bool Image::lock()
{
    return true;
}

void Image::unlock()
{
}

bool Image::beginAccess()
{
    // The count rises only after lock succeeds, so a failed bracket must not be closed; Access
    // remembers this in ok_.
    if (lockCount_ == 0 && !lock()) {
        return false;
    }
    ++lockCount_;
    return true;
}

void Image::endAccess()
{
    // A surplus close is ignored. A negative count would make the next beginAccess skip lock,
    // which it calls only at 0.
    if (lockCount_ <= 0) {
        return;
    }
    if (--lockCount_ == 0) {
        unlock();
    }
}

size_t Image::bufferSize(int32_t bytesPerPixel) const
{
    if (width_ < 0 || height_ < 0) {
        throwOutOfMemory();
    }
    uint64_t row = static_cast<uint64_t>(width_) * static_cast<uint64_t>(bytesPerPixel);
    // This product can wrap for an enormous row, but such a row already fails the first test
    // below.
    uint64_t total = row * static_cast<uint64_t>(height_);
    // Rows are addressed with a 32-bit pitch and offsets must stay addressable.
    if (row > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) ||
        total > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
        throwOutOfMemory();
    }
    return static_cast<size_t>(total);
}

void Image::allocatePixels(size_t bytes)
{
    // Allocated before the old buffer is freed, so a throw leaves the image as it was. Asking for
    // at least one byte avoids depending on the result of a zero-byte request.
    uint8_t* buffer = static_cast<uint8_t*>(allocateMemory(bytes == 0 ? 1 : bytes));
    freeMemory(ownedPixels_);
    // Kept apart from pixels_, which setPixels may point elsewhere, so the destructor frees only
    // what was allocated here.
    ownedPixels_ = buffer;
    pixels_ = buffer;
}

Rect Image::clipBounds(const Rect* clip) const
{
    Rect bounds{0, 0, width_, height_};
    if (clip == nullptr) {
        return bounds;
    }
    if (clip->isZero()) {
        return Rect{};
    }
    return bounds.intersected(*clip);
}

Color32 Image::readPixel(const Point& p, const Rect* clip)
{
    // Tested before locking, so a point outside costs no lock.
    if (!clipBounds(clip).contains(p)) {
        return Color32{};
    }
    Access access(this);
    if (!access.ok()) {
        return Color32{};
    }
    return getPixel(p);
}

void Image::writePixel(const Point& p, const Color32& colour, const Rect* clip)
{
    if (!clipBounds(clip).contains(p)) {
        return;
    }
    Access access(this);
    if (access.ok()) {
        setPixel(p, colour);
    }
}

namespace {

// Coordinates are summed in 64 bits and saturated here, so a far-off position yields a cut
// rectangle instead of wrapping to the opposite side.
int32_t clampToInt(int64_t v)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Cuts r to (0, 0, width, height); a rectangle of four zeros stays zero.
Rect cutToImage(const Rect& r, const Image* image)
{
    if (r.isZero()) {
        return r;
    }
    return r.intersected(Rect{0, 0, image->width(), image->height()});
}

} // namespace

// Works forward, then back: cut the source, carry it to the destination, cut there, and derive the
// source again from what is left. Source (-10, 0, 20, 30) copied to (5, 5) is first cut to (0, 0,
// 20, 30) and lands on (15, 5, 35, 35). A destination 30 wide and 100 high trims that to (15, 5,
// 30, 35), and the source becomes (0, 0, 15, 30).
bool Image::clipCopyRects(const Image* destination, const Point& at, const Rect* source, const Rect* clip,
                          Rect& sourceOut, Rect& destinationOut) const
{
    const Rect given = source ? *source : Rect{0, 0, width_, height_};
    const Rect src = cutToImage(given, this);
    // An empty or reversed source copies nothing: its negative extent must not
    // be carried into the destination.
    if (given.isEmpty() || src.isEmpty()) {
        sourceOut = Rect{};
        destinationOut = Rect{};
        return false;
    }

    // The destination moves by as much as the source's top left was raised.
    int64_t dx = static_cast<int64_t>(at.x) + (static_cast<int64_t>(src.left) - given.left);
    int64_t dy = static_cast<int64_t>(at.y) + (static_cast<int64_t>(src.top) - given.top);
    Rect dst{clampToInt(dx), clampToInt(dy), clampToInt(dx + src.width()), clampToInt(dy + src.height())};
    dst = cutToImage(dst, destination);
    if (clip != nullptr) {
        dst = clip->isZero() ? Rect{} : dst.intersected(*clip);
    }
    destinationOut = dst;

    // Measured from the uncut source and the requested position, so the cuts of both images and
    // the clip are included at once. Taking the extent from dst keeps the copy unscaled.
    int64_t sx = static_cast<int64_t>(given.left) + (static_cast<int64_t>(dst.left) - at.x);
    int64_t sy = static_cast<int64_t>(given.top) + (static_cast<int64_t>(dst.top) - at.y);
    sourceOut = Rect{clampToInt(sx), clampToInt(sy), clampToInt(sx + dst.width()), clampToInt(sy + dst.height())};
    return !sourceOut.isEmpty() && !destinationOut.isEmpty();
}

} // namespace halcyx
