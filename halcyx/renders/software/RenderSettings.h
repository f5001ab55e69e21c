#pragma once
// The render switches of the settings ("Antialiased Tiles", "Antialiased
// Sprites", "Smooth Shading"); the software render reads them at every tile
// or sprite it draws, so a change shows with the next repaint.
namespace halcyx {

struct RenderSettings {
    bool aaTiles = true;     // render.aaTiles: blend tile edges; off: alpha-test them at 128
    bool aaSprites = true;   // render.aaSprites: blend sprite edges; off: draw every visible pixel solid
    bool smoothShade = true; // render.smoothShade: light tiles corner by corner
};

// The one instance, written by the game's settings.
extern RenderSettings renderSettings;

} // namespace halcyx
