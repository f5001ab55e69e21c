#pragma once
// What the map view asks for the dynamic lights of a frame: the world
// supplies the lights of its light-emitting entities; the base has none.
#include <cstdint>
#include <vector>

#include "halcyx/math/Rect.h"

namespace halcyx {

class MapEntity;

class MapLightManager {
public:
    virtual ~MapLightManager();
    // Appends the point lights and the overlay lights that can reach the view,
    // a rectangle in the map projection's screen coordinates; the lists arrive empty. None here.
    virtual void gatherLights(const Rect& view, std::vector<MapEntity*>& pointLights,
                              std::vector<MapEntity*>& overlayLights, int32_t frame);
};

} // namespace halcyx
