#pragma once
// The map's lighting settings: ambient colour, the sun (a directional
// light), the overlay light and the camera's allowed rectangle. The map
// keeps them and stores them with the map block.
namespace halcyx {

struct LightingSettings {
    float ambientColour[3] = {0.5f, 0.5f, 0.5f};                      // r, g, b
    float sunColour[3] = {1.0f, 1.0f, 1.0f};                          // r, g, b
    float sunDirection[3] = {0.18123662f, -0.96659535f, 0.18123662f}; // unit vector, down toward +x and +z
    float overlayColour[3] = {1.0f, 1.0f, 1.0f};                      // r, g, b
    float overlayStrength = 0.0f;
    float cameraBounds[4] = {}; // world units: minimum x, minimum z, maximum x, maximum z
};

} // namespace halcyx
