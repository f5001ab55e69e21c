/*
 * Default light source for a view: gatherLights leaves both lists untouched.
 */
#include "halcyx/map/MapLightManager.h"

namespace halcyx {

MapLightManager::~MapLightManager() = default;

void MapLightManager::gatherLights(const Rect&, std::vector<MapEntity*>&, std::vector<MapEntity*>&, int32_t)
{
}

} // namespace halcyx
