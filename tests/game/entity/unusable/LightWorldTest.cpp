// The world's light list with real lights: which lights take part, which list
// they go to, the entries dropped, and the summed colour at a point.
#include <gtest/gtest.h>

#include <vector>

#include "game/entity/unusable/Light.h"
#include "game/world/World.h"
#include "game/world/WorldClock.h"
#include "tests/game/world/WorldFixture.h"

namespace kyv {
namespace {

using halcyx::Vector3;

class WorldLightsTest : public test::WorldFixture {
protected:
    // A white light of radius 5 made in the world (which lists it) at the position.
    Light* addLight(const Vector3& at = Vector3(5.0f, 5.0f, 5.0f), float radius = 5.0f)
    {
        auto* light = static_cast<Light*>(Light::ClassTypeLight.create(true));
        light->position = at;
        light->radius = radius;
        light->completeValues();
        return light;
    }
    // A view that sees the whole of a small map, and one far off it.
    const halcyx::Rect everywhere{-100000, -100000, 100000, 100000};
    const halcyx::Rect farAway{900000, 900000, 900100, 900100};
    std::vector<halcyx::MapEntity*> points;
    std::vector<halcyx::MapEntity*> overlays;
};

TEST_F(WorldLightsTest, GatheringSortsTheShiningLightsIntoTheLists)
{
    Light* plain = addLight();
    Light* fog = addLight();
    fog->useFog = true;
    Light* off = addLight();
    off->setActive(false);
    Light* nightOnly = addLight();
    nightOnly->setActive(false);
    nightOnly->nightOnly = true;
    Light* disabled = addLight();
    disabled->lightEnabled = false;

    world().clock.flags = 0;
    world().gatherLights(everywhere, points, overlays, 0);
    EXPECT_EQ(points, std::vector<halcyx::MapEntity*>{plain});
    EXPECT_EQ(overlays, std::vector<halcyx::MapEntity*>{fog});

    world().clock.flags = WorldClock::Dusk;
    world().gatherLights(everywhere, points, overlays, 0);
    EXPECT_EQ(points, (std::vector<halcyx::MapEntity*>{plain, nightOnly}));

    world().gatherLights(farAway, points, overlays, 0);
    EXPECT_TRUE(points.empty());
    EXPECT_TRUE(overlays.empty());
    EXPECT_EQ(world().lights.size(), 5u) << "lights out of view stay registered";
}

TEST_F(WorldLightsTest, StaleAndNonLightEntriesAreDropped)
{
    Light* kept = addLight();
    Light* destroyed = addLight();
    Entity* notALight = world().entities().addEntity(std::make_unique<Entity>());
    world().addLight(notALight->handle());
    world().addLight(kept->handle());
    // Taken from the table without its own destroy, which would leave the list itself.
    world().entities().destroyEntity(destroyed->handle());
    world().entities().purgeDestroyedEntities();

    world().gatherLights(everywhere, points, overlays, 0);
    EXPECT_EQ(world().lights, (std::vector<EntityHandle>{kept->handle(), kept->handle()}));
    EXPECT_EQ(points.size(), 2u);

    world().removeLight(kept->handle());
    EXPECT_TRUE(world().lights.empty());
}

TEST_F(WorldLightsTest, LightAtSumsTheLightsWhoseBoxHoldsThePoint)
{
    Light* white = addLight(Vector3(0.0f, 0.0f, 0.0f), 2.0f);
    Light* red = addLight(Vector3(1.0f, 0.0f, 0.0f), 2.0f);
    red->color1 = Vector3(1.0f, 0.0f, 0.0f);
    Light* off = addLight(Vector3(0.0f, 0.0f, 0.0f), 2.0f);
    off->setActive(false);

    // Both at d2 0.25 (k 0.9375).
    EXPECT_EQ(world().lightAt(Vector3(0.5f, 0.0f, 0.0f)), Vector3(1.875f, 0.9375f, 0.9375f));
    // Outside the white light's box; the red one at d2 2.25 (k 0.4375).
    EXPECT_EQ(world().lightAt(Vector3(2.5f, 0.0f, 0.0f)), Vector3(0.4375f, 0.0f, 0.0f));
    white->destroy();
    EXPECT_EQ(world().lights.size(), 2u) << "a destroyed light leaves the list";
    EXPECT_EQ(world().lightAt(Vector3(0.5f, 0.0f, 0.0f)), Vector3(0.9375f, 0.0f, 0.0f));
}

} // namespace
} // namespace kyv
