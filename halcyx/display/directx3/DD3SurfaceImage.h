#pragma once
// On Linux: pixels of a DisplaySurface, held in a platform::PixelSurface in memory.
// The images over DirectDraw 3 surfaces; they behave as the DirectDraw 7
// ones: DD3Image16 ("DDImage16"), DD3Image32 and DD3Image32Masked (both "DDImage32").
#include "halcyx/display/SurfaceImage.h"
#include "halcyx/image/Image16.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/Image32Masked.h"

namespace halcyx {

class DD3Image16 : public SurfaceImage<Image16> {
public:
    // Over a 16-bit surface with the format's masks.
    DD3Image16(DisplaySurface* surface, const PixelFormat& format, const Size& size);
    // "DDImage16".
    WideString className() const override;

protected:
    // "couldn't lock surface".
    void reportLockFailure() const override;
};

class DD3Image32 : public SurfaceImage<Image32> {
public:
    // Over an ARGB 32-bit surface.
    DD3Image32(DisplaySurface* surface, const Size& size);
    // "DDImage32".
    WideString className() const override;

protected:
    // "couldn't lock surface".
    void reportLockFailure() const override;
};

class DD3Image32Masked : public SurfaceImage<Image32Masked> {
public:
    // Over a 32-bit surface with the format's masks.
    DD3Image32Masked(DisplaySurface* surface, const PixelFormat& format, const Size& size);
    // "DDImage32".
    WideString className() const override;

protected:
    // "couldn't lock surface".
    void reportLockFailure() const override;
};

// The image of the surface's depth and masks (taking a reference to the
// surface); null for a null surface or another depth.
RefPtr<Image> createDD3SurfaceImage(DisplaySurface* surface);

} // namespace halcyx
