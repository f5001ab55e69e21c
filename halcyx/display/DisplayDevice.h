#pragma once
// A device the display manager can make displays on: an adapter of one
// display family, or an adapter together with one of its 3D devices.
#include "halcyx/memory/RefCount.h"
#include "halcyx/string/WideString.h"

namespace halcyx {

class Display;

class DisplayDevice : public Object {
public:
    // "DisplayDevice".
    WideString className() const override;
    // A new display on this device (holding one reference), or null.
    virtual RefPtr<Display> createDisplay() = 0;
    // The text shown to the user ("Unknown Display Device" here).
    virtual WideString description() const;
    // The name the manager finds the device by ("unknown" here).
    virtual WideString name() const;
    // Whether the device rasterises 3D in hardware (false here).
    virtual bool hasHardware3D() const;
};

} // namespace halcyx
