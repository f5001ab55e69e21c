#pragma once
// On Linux: walks the DisplaySystem description the platform layer fills; no DirectDraw module.
// The DirectDraw 7 family initialiser: finds the DirectX 7 entry points,
// enumerates the adapters and their 3D devices, and registers a device for
// the primary adapter's software rendering and for every hardware 3D device.
namespace halcyx {

class DD7DisplayDevice;

// Registers the DirectDraw 7 devices with the display manager; true when at
// least one (with at least one mode) was registered.
bool dd7Init();
// Whether dd7Init found the DirectDraw 7 creation entry point.
bool dd7CreateExAvailable();
// Fills a device's mode list: the windowed entry when the adapter can render
// windowed, then the adapter's modes the entry can render into.
void enumerateDD7Modes(DD7DisplayDevice& device);

} // namespace halcyx
