/*
 * Works out the distance falloff first, then the balance from the cosine between the listener's
 * right axis and the direction to the sound. It keeps no state, and its early returns leave the
 * gains not yet worked out at their default of 1.
 */
#include "platform/audio/SpatialAudio.h"

#include <algorithm>
#include <cmath>

namespace platform {
SpatialGains spatialGains(const AudioListener& listener, const AudioVector& position, float minDistance,
                          float maxDistance)
{
    SpatialGains gains;
    const double dx = static_cast<double>(position.x) - listener.position.x;
    const double dy = static_cast<double>(position.y) - listener.position.y;
    const double dz = static_cast<double>(position.z) - listener.position.z;
    const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    // A NaN or infinite coordinate shows up in the distance, so one test covers both positions. An
    // infinite maxDistance is let through and means no cut-off.
    if (!std::isfinite(distance) || !std::isfinite(minDistance) || std::isnan(maxDistance)) {
        gains.attenuation = 0;
        return gains;
    }
    // The sound at the listener's own position: no direction to pan by, nothing to divide by.
    if (distance <= 0)
        return gains;
    if (distance > maxDistance)
        gains.attenuation = 0;
    else if (distance > minDistance)
        gains.attenuation = static_cast<float>(std::max(0.0, static_cast<double>(minDistance)) / distance);

    // Right = up × face.
    const AudioVector& u = listener.up;
    const AudioVector& f = listener.face;
    const double rx = static_cast<double>(u.y) * f.z - static_cast<double>(u.z) * f.y;
    const double ry = static_cast<double>(u.z) * f.x - static_cast<double>(u.x) * f.z;
    const double rz = static_cast<double>(u.x) * f.y - static_cast<double>(u.y) * f.x;
    const double rightLength = std::sqrt(rx * rx + ry * ry + rz * rz);
    // The negated comparison also catches NaN, which a plain "<=" would let pass.
    if (!(rightLength > 1e-12) || !std::isfinite(rightLength))
        return gains; // face and up parallel or zero: no side to pan to
    const double side = std::clamp((rx * dx + ry * dy + rz * dz) / (rightLength * distance), -1.0, 1.0);
    // The nearer side stays at full level and only the far one drops: side = 0.5 gives left 0.5
    // and right 1.
    gains.left = static_cast<float>(std::min(1.0, 1.0 - side));
    gains.right = static_cast<float>(std::min(1.0, 1.0 + side));
    return gains;
}

} // namespace platform
