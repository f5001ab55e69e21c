/*
 * Checks the lighting settings that a MapManager holds: their defaults, how the setters store them
 * and which setters report a change. The tests go through the setters and then read the public
 * lighting member, while lightingChanged() tells whether a stored value really became different.
 * Each table row works on a new map, because both the settings and the changed mark live in the
 * map and would carry over to the next row.
 */
#include <gtest/gtest.h>

#include <functional>

#include "halcyx/map/MapManager.h"

using namespace halcyx;

namespace {

TEST(MapLightingTest, DefaultsSurviveAResetWhileChangedSettingsStay)
{
    MapManager map;
    // A reference to the map's own settings, so it shows their current state and not a copy taken
    // here.
    const LightingSettings& l = map.lighting;
    EXPECT_EQ(l.ambientColour[0], 0.5f);
    EXPECT_EQ(l.ambientColour[2], 0.5f);
    EXPECT_EQ(l.sunColour[1], 1.0f);
    EXPECT_EQ(l.sunDirection[0], 0.18123662f);
    EXPECT_EQ(l.sunDirection[1], -0.96659535f);
    EXPECT_EQ(l.sunDirection[2], 0.18123662f);
    EXPECT_EQ(l.overlayColour[2], 1.0f);
    EXPECT_EQ(l.overlayStrength, 0.0f);
    EXPECT_EQ(l.cameraBounds[3], 0.0f);
    EXPECT_FALSE(map.lightingChanged());

    // Red has green at 0 where the default is 1, so the check after reset() can tell a kept colour
    // from a restored default.
    const float red[3] = {1.0f, 0.0f, 0.0f};
    map.setSunColour(red);
    map.setCameraBounds(IntegerBox{{4, 0, 8}, {12, 0, 16}});
    ASSERT_TRUE(map.reset());
    EXPECT_EQ(map.lighting.sunColour[1], 0.0f);
    EXPECT_EQ(map.lighting.cameraBounds[3], 4.0f);
}

TEST(MapLightingTest, CameraBoxKeepsTheGroundRectangleInWorldUnits)
{
    // The expected order is minimum x, minimum z, maximum x, maximum z. Heights are dropped and
    // map units are divided by 4: x from 40 to 400 becomes 10 to 100. Negative values keep their
    // fraction, -6 giving -1.5, and these quotients are exact in a float, so they can be compared
    // with EXPECT_EQ.
    struct Case {
        IntegerBox box;
        float expected[4];
    };
    const Case cases[] = {
        {{{40, 128, 80}, {400, 128, 800}}, {10.0f, 20.0f, 100.0f, 200.0f}},
        {{{-6, 0, -2}, {3, 999, 9}}, {-1.5f, -0.5f, 0.75f, 2.25f}},
    };
    for (const Case& c : cases) {
        MapManager map;
        map.setCameraBounds(c.box);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(map.lighting.cameraBounds[i], c.expected[i]) << c.box.minimum.x << " " << i;
    }
}

TEST(MapLightingTest, OnlyANewColourOrStrengthMarksTheLightingChanged)
{
    const float grey[3] = {0.5f, 0.5f, 0.5f};
    const float white[3] = {1.0f, 1.0f, 1.0f};
    // Differs from white in the last channel alone, so a comparison that stopped before the third
    // channel would miss the change.
    const float blue[3] = {1.0f, 1.0f, 0.75f};
    const float down[3] = {0.0f, -1.0f, 0.0f};
    // The setters capture the colour arrays above by reference, so those arrays must outlive the
    // loop that runs the cases.
    struct Case {
        const char* name;
        std::function<void(MapManager&)> set;
        bool changed;
        std::function<bool(const LightingSettings&)> stored;
    };
    const Case cases[] = {
        {"same ambient", [&](MapManager& m) { m.setAmbientLight(grey); }, false,
         [](const LightingSettings& l) { return l.ambientColour[0] == 0.5f; }},
        {"new ambient", [&](MapManager& m) { m.setAmbientLight(blue); }, true,
         [](const LightingSettings& l) { return l.ambientColour[2] == 0.75f; }},
        {"same sun colour", [&](MapManager& m) { m.setSunColour(white); }, false,
         [](const LightingSettings& l) { return l.sunColour[2] == 1.0f; }},
        {"new sun colour, last channel", [&](MapManager& m) { m.setSunColour(blue); }, true,
         [](const LightingSettings& l) { return l.sunColour[2] == 0.75f; }},
        {"same overlay", [&](MapManager& m) { m.setOverlayLight(white, 0.0f); }, false,
         [](const LightingSettings& l) { return l.overlayStrength == 0.0f; }},
        {"new overlay colour", [&](MapManager& m) { m.setOverlayLight(blue, 0.0f); }, true,
         [](const LightingSettings& l) { return l.overlayColour[2] == 0.75f; }},
        {"new overlay strength only", [&](MapManager& m) { m.setOverlayLight(white, 0.25f); }, true,
         [](const LightingSettings& l) { return l.overlayStrength == 0.25f; }},
        {"sun direction, left to the view", [&](MapManager& m) { m.setSunDirection(down); }, false,
         [](const LightingSettings& l) { return l.sunDirection[0] == 0.0f && l.sunDirection[1] == -1.0f; }},
    };
    for (const Case& c : cases) {
        MapManager map;
        c.set(map);
        // Both halves matter: the sun direction must be stored and yet leave the map unmarked, and
        // setting an equal colour must not mark it either.
        EXPECT_EQ(map.lightingChanged(), c.changed) << c.name;
        EXPECT_TRUE(c.stored(map.lighting)) << c.name;
    }
}

} // namespace
