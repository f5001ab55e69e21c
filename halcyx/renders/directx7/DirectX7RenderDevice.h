#pragma once
// On Linux: the display's 3D device is the platform's drawing service.
// The render device of the DirectX 7 render, which draws through the 3D
// hardware of a DirectDraw 7 display.
#include "halcyx/render/RenderDevice.h"

namespace halcyx {

class DirectX7RenderDevice : public RenderDevice {
public:
    // A DirectX7Render for a DirectDraw 7 display whose device has a 3D
    // device rasterising in hardware; refuses (with a warning) any other.
    RefPtr<Render> createRender(Display* display) override;
    // True.
    bool isHardware() const override;
    // "DirectX7_Render".
    WideString name() const override;
};

} // namespace halcyx
