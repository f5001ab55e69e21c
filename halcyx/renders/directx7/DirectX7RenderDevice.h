#pragma once
// On Linux: no hardware render is built; it refuses each display and the software device draws.
// The render device of the DirectX 7 render, which draws through the 3D
// hardware of a DirectDraw 7 display.
#include "halcyx/render/RenderDevice.h"

namespace halcyx {

class DirectX7RenderDevice : public RenderDevice {
public:
    // Refuses (with a warning) a display that is not a DirectDraw 7 one, or
    // whose device has no 3D device rasterising in hardware; no render is
    // made for a display that suits until the DirectX 7 render is built in.
    RefPtr<Render> createRender(Display* display) override;
    // True.
    bool isHardware() const override;
    // "DirectX7_Render".
    WideString name() const override;
};

} // namespace halcyx
