/*
 * Gives the images over DirectDraw 7 surfaces their names and lock warnings. Each class passes
 * surface, size and, where masks vary, the pixel format to the SurfaceImage base and overrides
 * just these two points; createSurfaceImage chooses among the classes.
 */
#include "halcyx/display/directx7/DD7SurfaceImage.h"

#include "halcyx/memory/ErrorReport.h"

namespace halcyx {

namespace {
const char* const kDD7ImageSource = "halcyx/display/directx7/dd7_image";
}

DD7Image16::DD7Image16(DisplaySurface* surface, const PixelFormat& format, const Size& size)
    : SurfaceImage<Image16>(surface, format, size)
{
}

WideString DD7Image16::className() const
{
    return WideString("DD7Image16");
}

void DD7Image16::reportLockFailure() const
{
    reportErrorAt(warningChannel, kDD7ImageSource, 65, "couldn't lock surface");
}

// Takes no PixelFormat, unlike its two siblings, because the ARGB layout is fixed for this class.
DD7Image32::DD7Image32(DisplaySurface* surface, const Size& size) : SurfaceImage<Image32>(surface, size)
{
}

WideString DD7Image32::className() const
{
    return WideString("DD7Image32");
}

void DD7Image32::reportLockFailure() const
{
    reportErrorAt(warningChannel, kDD7ImageSource, 65, "couldn't lock surface");
}

DD7Image32Masked::DD7Image32Masked(DisplaySurface* surface, const PixelFormat& format, const Size& size)
    : SurfaceImage<Image32Masked>(surface, format, size)
{
}

WideString DD7Image32Masked::className() const
{
    // Code that compares class names cannot tell this class from DD7Image32.
    return WideString("DD7Image32");
}

void DD7Image32Masked::reportLockFailure() const
{
    reportErrorAt(warningChannel, kDD7ImageSource, 65, "couldn't lock surface");
}

RefPtr<Image> createSurfaceImage(DisplaySurface* surface)
{
    return makeSurfaceImage<DD7Image16, DD7Image32, DD7Image32Masked>(surface);
}

} // namespace halcyx
