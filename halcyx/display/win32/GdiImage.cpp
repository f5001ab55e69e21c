/*
 * Lays engine images over the memory of a display surface, so that drawing into the image writes
 * the bitmap itself. A constructor locks the surface once to learn address and pitch and passes
 * them to setPixels; the image then uses that address for its whole life. The counted reference in
 * bitmap_ keeps the memory from going away under it.
 */
#include "halcyx/display/win32/GdiImage.h"

#include <cstring>

#include "halcyx/image/ImageConvert.h"

namespace halcyx {

namespace {

// The bitmap's memory: always open, as a bitmap section's is.
uint8_t* bitmapPixels(DisplaySurface* bitmap, int32_t& pitch)
{
    uint8_t* pixels = nullptr;
    pitch = 0;
    if (bitmap->lock(pixels, pitch) != SurfaceLock::ok)
        return nullptr;
    bitmap->unlock();
    return pixels;
}

} // namespace

GDIImage16::GDIImage16(DisplaySurface* bitmap, const PixelFormat& format)
    : Image16(format, Size{bitmap->width(), bitmap->height()}, ExternalPixels{}), bitmap_(bitmap)
{
    int32_t pitch = 0;
    uint8_t* pixels = bitmapPixels(bitmap, pitch);
    setPixels(pixels, pitch);
}

WideString GDIImage16::className() const
{
    return WideString("GDIImage16");
}

GDIImage32::GDIImage32(DisplaySurface* bitmap)
    : Image32(Size{bitmap->width(), bitmap->height()}, ExternalPixels{}), bitmap_(bitmap)
{
    int32_t pitch = 0;
    uint8_t* pixels = bitmapPixels(bitmap, pitch);
    setPixels(pixels, pitch);
}

WideString GDIImage32::className() const
{
    return WideString("GDIImage32");
}

Image* GDIImage32::copyWithin(const Point& destination, const Rect* source, const Rect* clip)
{
    Rect from;
    Rect to;
    if (!clipCopyRects(this, destination, source, clip, from, to))
        return this;
    const bool below = to.top > from.top;
    const bool right = to.left > from.left;
    const bool above = to.top < from.top;
    // Moving up, or straight left, never overwrites a row still to be read when rows run from
    // first to last. Moving down needs the reverse: with rows 0 to 9 going to 2 to 11, row 9 must
    // reach 11 before row 7 lands on 9.
    if ((!below && !right) || above) {
        // Rows from the first to the last.
        copyTo(*this, *this, Point{to.left, to.top}, &from, nullptr);
        return this;
    }
    // Same row or lower, and lower or to the right: rows from the last to the first.
    Access access(this);
    if (!access.ok())
        return this;
    const size_t bytes = static_cast<size_t>(to.width()) * 4;
    // Within one row memmove copes with the overlap, which is what a move straight to the right
    // needs.
    for (int32_t y = to.height() - 1; y >= 0; --y)
        std::memmove(row(to.top + y) + static_cast<ptrdiff_t>(to.left) * 4,
                     row(from.top + y) + static_cast<ptrdiff_t>(from.left) * 4, bytes);
    return this;
}

} // namespace halcyx
