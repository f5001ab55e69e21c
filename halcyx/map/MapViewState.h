#pragma once
// What the map view keeps from one frame to the next: the frame's clock and
// tick, the viewer, the focus, the lists of visible tiles and of objects to
// draw, this frame's copy of the lighting, the light lists and the render
// records of the objects in view. Made by MapManager::resetView.
#include <cstdint>
#include <memory>
#include <vector>

#include "halcyx/map/RenderInfo.h"
#include "halcyx/math/ColorVector.h"
#include "halcyx/math/Integer3.h"
#include "halcyx/math/Point.h"
#include "halcyx/math/Vector3.h"

namespace halcyx {

class MapEntity;
class MapLightManager;
class MapObjectCore;
class Render;

class MapViewState {
public:
    // Empty lists, no viewer, no light gatherer, last origin (-900, -900, -900), tickChanged set.
    MapViewState();
    MapViewState(const MapViewState&) = delete;
    MapViewState& operator=(const MapViewState&) = delete;
    // Frees the records, clearing the links of the objects that still exist.
    ~MapViewState();

    // A new record for an object (dirty, corners dirty, alpha -1), linked to it and owned here.
    RenderInfo* createRecord(MapObjectCore& object);
    // Frees every record not listed in the frame or whose object is gone,
    // unlinking it; empties previousInfos.
    void freeStaleRecords(int32_t frame);
    // Frees every record, unlinking it; empties both record lists.
    void freeAllRecords();

    const void* viewer = nullptr;    // the viewing player's record (opaque to the map), or null
    int32_t viewerId = 0;            // the viewer's player identifier, 0 without viewer
    float time = 0.0f;               // the clock in seconds at this frame
    float elapsed = 0.0f;            // seconds since the previous frame
    int32_t frame = 0;               // +1 per update
    int64_t nowMs = 0;               // the clock in milliseconds at this frame
    int64_t nextAnimTick = 0;        // when the next animation tick is due
    int32_t lastTick = 0;            // the world's tick at the previous change
    int32_t tick = 0;                // the world's tick given by the caller
    bool tickChanged = true;         // a new world tick since the last update
    bool animTickDue = false;        // the clock has passed nextAnimTick
    bool lightingDirty = false;      // the lighting changed since the last update
    bool showExitGrids = false;      // exit-grid tiles are tinted
    std::vector<MapEntity*> objects; // the caller's object list, for the visibility test
    Vector3 lastOrigin{-900.0f, -900.0f, -900.0f};
    std::vector<MapObjectCore*> tileList; // the visible placed tiles, rebuilt when the view moved
    std::vector<MapObjectCore*> drawList; // the tiles and entities that may be drawn this frame
    Integer3 focus;                       // the camera focus in map units
    Integer3 roofFocus;                   // the focus of the roof probes
    Point focusScreen;                    // the focus on the screen
    // This frame's copy of the map's lighting.
    float cameraBounds[4] = {}; // world units: minimum x, minimum z, maximum x, maximum z
    ColorVector ambient;
    ColorVector sunColour;
    Vector3 sunDirection;
    bool sunChanged = false;
    ColorVector overlayColour;
    float overlayStrength = 0.0f;
    MapLightManager* lightGatherer = nullptr;
    std::vector<MapEntity*> pointLights;
    std::vector<MapEntity*> overlayLights;
    // This frame's and the last frame's records; the view state owns both.
    std::vector<RenderInfo*> renderInfos;
    std::vector<RenderInfo*> previousInfos;
    Render* render = nullptr; // the render drawn into
    int32_t pulse = 0;        // grows by 1 for each intersecting object drawn in the editor

private:
    // Every record made and not yet freed.
    std::vector<std::unique_ptr<RenderInfo>> records_;
};

} // namespace halcyx
