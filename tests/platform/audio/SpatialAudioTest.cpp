// Attenuation and balance of positional sounds around the listener.
#include "platform/audio/SpatialAudio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform;

namespace {

TEST(SpatialAudioTest, DistanceAttenuatesAndTheSideSetsTheBalance)
{
    struct Case {
        const char* what;
        AudioVector position; // listener at (0, 0, 0) facing +z, up +y
        float minDistance, maxDistance;
        float attenuation, left, right;
    };
    const float half = static_cast<float>(1 - std::sqrt(0.5));
    const Case cases[] = {
        {"at the listener", {0, 0, 0}, 10, 100, 1, 1, 1},
        {"at the listener, minimum 0", {0, 0, 0}, 0, 100, 1, 1, 1},
        {"at the listener, both distances 0", {0, 0, 0}, 0, 0, 1, 1, 1},
        {"ahead, inside the minimum", {0, 0, 5}, 10, 100, 1, 1, 1},
        {"ahead, at the minimum", {0, 0, 10}, 10, 100, 1, 1, 1},
        {"behind, at four times the minimum", {0, 0, -40}, 10, 100, 0.25f, 1, 1},
        {"right, twice the minimum", {20, 0, 0}, 10, 100, 0.5f, 0, 1},
        {"left, twice the minimum", {-20, 0, 0}, 10, 100, 0.5f, 1, 0},
        {"above", {0, 30, 0}, 10, 100, 1.0f / 3, 1, 1},
        {"ahead and right", {20, 0, 20}, 10, 100, static_cast<float>(10 / std::sqrt(800.0)), half, 1},
        {"at the maximum", {0, 0, 100}, 10, 100, 0.1f, 1, 1},
        {"past the maximum", {0, 0, 101}, 10, 100, 0, 1, 1},
        {"minimum 0 away from the listener", {0, 0, 5}, 0, 100, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SpatialGains g = spatialGains(AudioListener{}, c.position, c.minDistance, c.maxDistance);
        EXPECT_NEAR(g.attenuation, c.attenuation, 1e-5);
        EXPECT_NEAR(g.left, c.left, 1e-5);
        EXPECT_NEAR(g.right, c.right, 1e-5);
    }
}

TEST(SpatialAudioTest, OrientationDecidesWhichSideIsRight)
{
    AudioListener listener;
    listener.position = {100, 0, 100};

    // Facing -z turns +x to the left.
    listener.face = {0, 0, -1};
    SpatialGains g = spatialGains(listener, {110, 0, 100}, 20, 100);
    EXPECT_FLOAT_EQ(g.left, 1);
    EXPECT_FLOAT_EQ(g.right, 0);

    // The engine's slanted view: face (1, -1, 1) with up (1, 1, 1), which are not square to each other.
    listener.face = {1, -1, 1};
    listener.up = {1, 1, 1};
    g = spatialGains(listener, {110, 0, 90}, 20, 100); // along up × face = (2, 0, -2)
    EXPECT_FLOAT_EQ(g.attenuation, 1);
    EXPECT_NEAR(g.left, 0, 1e-6);
    EXPECT_FLOAT_EQ(g.right, 1);

    // No usable orientation (face along up, or zero): centred, never a NaN.
    for (AudioVector face : {AudioVector{0, 1, 0}, AudioVector{0, 0, 0}}) {
        listener.face = face;
        listener.up = {0, 1, 0};
        g = spatialGains(listener, {130, 0, 100}, 20, 100);
        EXPECT_NEAR(g.attenuation, 20.0f / 30, 1e-6);
        EXPECT_FLOAT_EQ(g.left, 1);
        EXPECT_FLOAT_EQ(g.right, 1);
    }

    // A position that is not a number is silent rather than poisoning the mix.
    g = spatialGains(AudioListener{}, {std::numeric_limits<float>::quiet_NaN(), 0, 0}, 1, 100);
    EXPECT_EQ(g.attenuation, 0);
}

} // namespace
