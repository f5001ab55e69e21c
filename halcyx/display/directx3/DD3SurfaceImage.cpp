/*
 * Gives DirectDraw 3 surfaces their drawable images, one class per pixel layout on the shared
 * SurfaceImage template. The classes add just a class name and the report made when a lock fails.
 */
#include "halcyx/display/directx3/DD3SurfaceImage.h"

#include "halcyx/memory/ErrorReport.h"

namespace halcyx {

namespace {
const char* const kDD3ImageSource = "halcyx/display/directx3/dd3_image";
}

DD3Image16::DD3Image16(DisplaySurface* surface, const PixelFormat& format, const Size& size)
    : SurfaceImage<Image16>(surface, format, size)
{
}

WideString DD3Image16::className() const
{
    return WideString("DDImage16");
}

void DD3Image16::reportLockFailure() const
{
    reportErrorAt(warningChannel, kDD3ImageSource, 62, "couldn't lock surface");
}

DD3Image32::DD3Image32(DisplaySurface* surface, const Size& size) : SurfaceImage<Image32>(surface, size)
{
}

WideString DD3Image32::className() const
{
    return WideString("DDImage32");
}

void DD3Image32::reportLockFailure() const
{
    reportErrorAt(warningChannel, kDD3ImageSource, 62, "couldn't lock surface");
}

DD3Image32Masked::DD3Image32Masked(DisplaySurface* surface, const PixelFormat& format, const Size& size)
    : SurfaceImage<Image32Masked>(surface, format, size)
{
}

WideString DD3Image32Masked::className() const
{
    // The same name as the plain 32-bit image, so className cannot tell the two apart.
    return WideString("DDImage32");
}

void DD3Image32Masked::reportLockFailure() const
{
    reportErrorAt(warningChannel, kDD3ImageSource, 62, "couldn't lock surface");
}

RefPtr<Image> createDD3SurfaceImage(DisplaySurface* surface)
{
    // The order of the template arguments matters: 16-bit, plain 32-bit, then 32-bit with the
    // surface's own masks.
    return makeSurfaceImage<DD3Image16, DD3Image32, DD3Image32Masked>(surface);
}

} // namespace halcyx
