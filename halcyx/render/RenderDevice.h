#pragma once
// A kind of render the render manager can make for a display.
#include "halcyx/memory/RefCount.h"
#include "halcyx/render/Render.h"

namespace halcyx {

class Display;

class RenderDevice : public Object {
public:
    // "RenderDevice".
    WideString className() const override;
    // A new render for the display (the caller's reference), or null when refused.
    virtual RefPtr<Render> createRender(Display* display) = 0;
    // Whether the renders draw through 3D hardware.
    virtual bool isHardware() const = 0;
    // The device's name, which the displays ask for by name.
    virtual WideString name() const = 0;
};

} // namespace halcyx
