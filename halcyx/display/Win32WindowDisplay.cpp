#include "halcyx/display/Win32WindowDisplay.h"

#include "halcyx/event/EventManager.h"
#include "halcyx/render/RenderDevice.h"

namespace halcyx {

Win32WindowDisplay::Win32WindowDisplay(RefPtr<Win32Window> window) : window_(std::move(window))
{
}

Win32WindowDisplay::~Win32WindowDisplay()
{
    // The event manager holds the window as one of its devices; without
    // that reference the window goes with the display.
    eventManager.removeDevice(window_.get());
}

WideString Win32WindowDisplay::preferredRenderName(bool) const
{
    return WideString("software");
}

bool Win32WindowDisplay::acceptsRenderDevice(bool, RenderDevice* device) const
{
    return device != nullptr && !device->isHardware();
}

void Win32WindowDisplay::setMouseCapture(bool captured)
{
    window_->desktopWindow().setMouseCaptured(captured);
}

} // namespace halcyx
