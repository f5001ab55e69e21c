/*
 * Defines the shared view switches, which start at their in-class defaults.
 */
#include "halcyx/map/MapViewOptions.h"

namespace halcyx {

MapViewOptions mapViewOptions;

} // namespace halcyx
