#pragma once
// Where positional sounds are heard: the listener, and the attenuation and
// left/right balance of a sound at some point in the world.
#include <cstdint>

namespace platform {

// A point or direction in world units (x, y height, z).
struct AudioVector {
    float x = 0;
    float y = 0;
    float z = 0;
};

// Where the listener stands and where it faces; up need not be square to face.
// Right is up × face, so with face +z and up +y, +x is to the right.
struct AudioListener {
    AudioVector position{};
    AudioVector face{0, 0, 1};
    AudioVector up{0, 1, 0};
};

// Factors 0..1 that a positional sound is played with.
struct SpatialGains {
    float attenuation = 1;
    float left = 1;
    float right = 1;
};

// Full volume up to minDistance, minDistance / distance beyond it, silent past
// maxDistance; balanced towards the side the sound lies on. A sound at the
// listener's position (or seen without a usable orientation) plays centred at full volume.
SpatialGains spatialGains(const AudioListener& listener, const AudioVector& position, float minDistance,
                          float maxDistance);

} // namespace platform
