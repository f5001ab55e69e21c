#pragma once
// On Linux: needs only a platform::DesktopWindow (an SDL2 window), so it is always there.
// The GDI device: a resizable window whose back buffer is a bitmap of the
// client area's size at the desktop's depth. Always there, tried last.
#include "halcyx/display/DisplayDevice.h"

namespace halcyx {

class Win32DisplayDevice : public DisplayDevice {
public:
    // "Win32DisplayDevice".
    WideString className() const override;
    // A new Win32Display.
    RefPtr<Display> createDisplay() override;
    // "GDI Display".
    WideString description() const override;
    // "GDIDisplayDevice".
    WideString name() const override;
    // False.
    bool hasHardware3D() const override;
};

// Registers the GDI device with the display manager; true.
bool gdiInit();

} // namespace halcyx
