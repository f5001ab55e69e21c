/*
 * Holds the default corner lights and view shift that the renders share.
 */
#include "halcyx/render/RenderInfo.h"

namespace halcyx {

CornerLights defaultCornerLights;
Point viewShift;

} // namespace halcyx
