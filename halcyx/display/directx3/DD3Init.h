#pragma once
// On Linux: walks the DisplaySystem description the platform layer fills; no DirectDraw module.
// The DirectDraw 3 family initialiser: one device per adapter that takes the
// DirectX 3 interfaces.
namespace halcyx {

class DD3DisplayDevice;

// Registers a DirectDraw 3 device for every usable adapter with the display
// manager; true when at least one was registered.
bool dd3Init();
// Fills a device's mode list: the windowed entry, then every mode but the 8-bit ones.
void enumerateDD3Modes(DD3DisplayDevice& device);

} // namespace halcyx
