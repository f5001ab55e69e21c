#pragma once
// The render device of the software render, which draws into the back buffer
// of any display.
#include "halcyx/render/RenderDevice.h"

namespace halcyx {

class SoftwareRenderDevice : public RenderDevice {
public:
    // A new software render for the display; none until the software render is built in.
    RefPtr<Render> createRender(Display* display) override;
    // False.
    bool isHardware() const override;
    // "software".
    WideString name() const override;
};

} // namespace halcyx
