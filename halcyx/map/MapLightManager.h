#pragma once
// What the map view asks for the dynamic lights of a frame: the world
// supplies the lights of its light-emitting entities; the base has none.
#include <cstdint>
#include <vector>

namespace halcyx {

class MapEntity;
class Render;

class MapLightManager {
public:
    virtual ~MapLightManager();
    // Appends the point lights and the overlay lights that can reach the
    // view drawn into the render this frame; the lists arrive empty. None here.
    virtual void gatherLights(Render* render, std::vector<MapEntity*>& pointLights,
                              std::vector<MapEntity*>& overlayLights, int32_t frame);
};

} // namespace halcyx
