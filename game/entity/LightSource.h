#pragma once
// What the world reads of a placed light entity besides its colour at a
// point (MapEntity::tint): whether its light parameters are ready, its
// switches and the box it lights. Light entities implement it.
#include "halcyx/math/Vector3.h"

namespace kyv {

class LightSource {
public:
    virtual ~LightSource() = default;
    // True once the light parameters are computed.
    virtual bool lightPrepared() const = 0;
    // The "On/Off switch".
    virtual bool lightSwitchedOn() const = 0;
    // The "Night Only" flag: shines at night, dawn and dusk even when switched off.
    virtual bool lightNightOnly() const = 0;
    // The "Use Fog" flag: an overlay light rather than a point light.
    virtual bool lightUsesFog() const = 0;
    // The lit box in world units: lower and upper corner.
    virtual halcyx::Vector3 lightBoxMinimum() const = 0;
    virtual halcyx::Vector3 lightBoxMaximum() const = 0;
};

} // namespace kyv
