/*
 * Supplies just the class name that a render device reports.
 */
#include "halcyx/render/RenderDevice.h"

namespace halcyx {

WideString RenderDevice::className() const
{
    return WideString("RenderDevice");
}

} // namespace halcyx
