#pragma once
// The records the map fills for each tile and sprite it has a render draw,
// the light at an image's four corners, and the view shift of the frame.
#include <cstdint>

#include "halcyx/math/ColorVector.h"
#include "halcyx/math/Point.h"

namespace halcyx {

// Light at the four corners of an image.
struct CornerLights {
    ColorVector topLeft;
    ColorVector topRight;
    ColorVector bottomRight;
    ColorVector bottomLeft;
};

// Colourising of one sprite layer.
struct SpriteTint {
    ColorVector colour;
    float amount = 0.0f;
    float desaturation = 0.0f;
};

// The tints of a sprite's layers: base, skin, hair, team colour.
struct SpriteTints {
    SpriteTint layers[4];
};

// One tile to draw.
struct TileRenderInfo {
    uint16_t tile = 0; // tile number
    int32_t x = 0;     // the tile image's position, before the view offset is added
    int32_t y = 0;
    CornerLights* lights = nullptr; // light at the image's corners
    ColorVector blendColour;
    float blendAmount = 0.0f; // 0..1
    bool subdivide = false;   // smooth shading drawn as four quadrants
    uint32_t frame = 0;       // animation frame: picks image and offset by modulo
    bool checker = false;     // draw every other pixel
    bool hardEdges = false;   // alpha-test even when tiles are antialiased
};

// One sprite frame to draw.
struct SpriteRenderInfo {
    uint16_t sprite = 0;          // number in the map's sprite table
    uint16_t animation = 0;       // within the sprite
    uint16_t direction = 0;       // within the animation
    uint16_t frame = 0;           // within the direction
    SpriteTints* tints = nullptr; // per-layer colourise, or none
    int32_t x = 0;                // the anchor, before the view offset is added
    int32_t y = 0;
    CornerLights* lights = nullptr; // none: the render stores defaultCornerLights here
    ColorVector blendColour;
    float blendAmount = 0.0f;  // a blend applies only above 0
    float opacity = 1.0f;      // 0..1
    bool checker = false;      // draw every other pixel
    bool checkerPhase = false; // the other half of the checkerboard
};

// One entity to draw, handed to the entity's own drawing operation.
struct EntityRenderInfo {
    int32_t reserved = 0; // set to 0 by the map
    int32_t x = 0;        // left and top of the entity's screen rectangle
    int32_t y = 0;
    CornerLights* lights = nullptr; // light at the image's corners
    ColorVector blendColour;        // overlay colour
    float blendAmount = 0.0f;       // overlay strength
    float alpha = 1.0f;             // 0..1
    bool drawSprite = false;        // the sprite itself is drawn
    bool secondPass = false;        // drawn in the view's second pass
    bool sensedOnly = false;        // known only by sensing, not seen
    // Drawn in the highlight tints, without a selection ring. The map view hands every entity its record
    // with the flag clear; the world editor marks its selection through the overlay colour instead.
    bool highlight = false;
};

// Four white corners, filled in when the render manager is created.
extern CornerLights defaultCornerLights;
// Moves the view of the frame; the map sets it during its frame update.
extern Point viewShift;

} // namespace halcyx
