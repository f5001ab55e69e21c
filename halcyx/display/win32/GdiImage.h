#pragma once
// On Linux: the "bitmap" is a platform::PixelSurface, shown through platform::ScreenOutput.
// The back buffer images of the GDI display: images whose pixels are the
// display's bitmap memory, reachable at all times; the image keeps the
// bitmap alive and never frees its memory itself. GDIImage32 moves
// rectangles within itself row by row.
#include "halcyx/display/DisplaySurface.h"
#include "halcyx/image/Image16.h"
#include "halcyx/image/Image32.h"

namespace halcyx {

class GDIImage16 : public Image16 {
public:
    // Over a 16-bit bitmap with the format's masks.
    GDIImage16(DisplaySurface* bitmap, const PixelFormat& format);
    // "GDIImage16".
    WideString className() const override;

private:
    RefPtr<DisplaySurface> bitmap_;
};

class GDIImage32 : public Image32 {
public:
    // Over an ARGB 32-bit bitmap.
    explicit GDIImage32(DisplaySurface* bitmap);
    // "GDIImage32".
    WideString className() const override;
    // Moves a rectangle within the image, overlapping or not.
    Image* copyWithin(const Point& destination, const Rect* source, const Rect* clip) override;

private:
    RefPtr<DisplaySurface> bitmap_;
};

} // namespace halcyx
