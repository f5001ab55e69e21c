#pragma once
// On Linux: pixels of a DisplaySurface, held in a platform::PixelSurface in memory.
// The images over DirectDraw 7 surfaces: DD7Image16 for 16-bit surfaces of
// any masks, DD7Image32 for ARGB 32-bit surfaces and DD7Image32Masked for
// other 32-bit surfaces (whose class name is also "DD7Image32").
#include "halcyx/display/SurfaceImage.h"
#include "halcyx/image/Image16.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/Image32Masked.h"

namespace halcyx {

class DD7Image16 : public SurfaceImage<Image16> {
public:
    // Over a 16-bit surface with the format's masks.
    DD7Image16(DisplaySurface* surface, const PixelFormat& format, const Size& size);
    // "DD7Image16".
    WideString className() const override;

protected:
    // "couldn't lock surface".
    void reportLockFailure() const override;
};

class DD7Image32 : public SurfaceImage<Image32> {
public:
    // Over an ARGB 32-bit surface.
    DD7Image32(DisplaySurface* surface, const Size& size);
    // "DD7Image32".
    WideString className() const override;

protected:
    // "couldn't lock surface".
    void reportLockFailure() const override;
};

class DD7Image32Masked : public SurfaceImage<Image32Masked> {
public:
    // Over a 32-bit surface with the format's masks.
    DD7Image32Masked(DisplaySurface* surface, const PixelFormat& format, const Size& size);
    // "DD7Image32".
    WideString className() const override;

protected:
    // "couldn't lock surface".
    void reportLockFailure() const override;
};

// The image of the surface's depth and masks (taking a reference to the
// surface); null for a null surface or another depth.
RefPtr<Image> createSurfaceImage(DisplaySurface* surface);

} // namespace halcyx
