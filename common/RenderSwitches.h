#pragma once
// Hands the settings' render switches ("Antialiased Tiles", "Antialiased
// Sprites", "Smooth Shading") to the software render, which reads them at
// every tile or sprite it draws.
namespace kyv {

// Copies the three switches of the global settings to the render; called wherever they change.
void applyRenderSwitches();

} // namespace kyv
