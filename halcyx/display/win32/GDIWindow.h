#pragma once
// On Linux: a resizable platform::DesktopWindow (an SDL2 window).
// The window of the GDI display: a Win32Window, always resizable.
#include "halcyx/display/win32/Win32Window.h"

namespace halcyx {

class GDIWindow : public Win32Window {
public:
    // As Win32Window.
    explicit GDIWindow(const char* title = nullptr) : Win32Window(title) {}
};

} // namespace halcyx
