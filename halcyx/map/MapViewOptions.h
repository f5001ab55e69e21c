#pragma once
// The switches the map view reads each frame: whether the world editor's
// view is on, the editor's View menu options, and whether the world editor
// runs at all. One program-wide set, changed by the editor and the game's map window.
#include <cstdint>

#include "halcyx/math/ColorVector.h"

namespace halcyx {

struct MapViewOptions {
    bool editorView = false;                       // set while the world editor's map window is open
    bool editorRunning = false;                    // the world editor runs: entities fully shown, exit grids tinted
    bool roofPopping = true;                       // "Enable Roof Popping"
    bool revealCursor = false;                     // "Reveal Cursor Position"
    bool onlyCurrentLevel = false;                 // "Only show tiles on current level"
    bool floorHiding = false;                      // "Floor Hiding"
    bool showTileGraphic = true;                   // "Show Tile Graphic"
    bool showInvisibleObjects = false;             // "Show Invisible Objects"
    bool showInvisibleTiles = false;               // "Show Invisible Tiles"
    bool occlusion = true;                         // "Enable Occlusion"
    bool dynamicLighting = true;                   // "Dynamic Lighting"
    bool dynamicShadows = true;                    // "Dynamic Shadows"
    bool flagColoring = false;                     // "Flag Coloring"
    bool levelGhosting = false;                    // "Level Ghosting"
    bool levelColorGhosting = false;               // "Level Color Ghosting"
    bool showTilePoly = false;                     // "Show Tile Poly"
    bool showTileBoundingBox = false;              // "Show Tile Bounding Box"
    ColorVector selectionColour{1.0f, 1.0f, 1.0f}; // the editor's tint of selected objects
    float selectionWeight = 0.0f;                  // and its weight
    const ColorVector* levelColours = nullptr;     // the editor's colour per height (256), or none
};

// The program's view switches.
extern MapViewOptions mapViewOptions;

} // namespace halcyx
