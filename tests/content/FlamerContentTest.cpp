// The flamer of the built-in content as the generator wrote it: its file
// takes the combat effects' flamer path (fuel, a projectile and the
// "Flamer" light effect, fired straight so that the shot reaches the
// projectile launcher), and its tongue of flame flies a few steps inside the
// weapon's range and ends alone.
#include <gtest/gtest.h>

#include "tests/content/ContentTestSupport.h"

#include <memory>

#include "game/core/WeaponLightTable.h"
#include "game/core/WeaponMode.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/EntityTable.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/unusable/Unusable.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/memory/ErrorReport.h"
#include "tests/support/TestPaths.h"

namespace {

using halcyx::Vector3;
using halcyx::WideString;

using FlamerContentWorld = kyvcontenttest::ContentEntityWorld;

class FlamerContentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        halcyx::setReportSink([](const char*) {});
        kyv::registerEntityClasses();
        halcyx::fileManager.setCreated(true);
        halcyx::fileManager.setSearchPath(WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
    }
    void TearDown() override
    {
        halcyx::fileManager.setSearchPath(WideString());
        halcyx::setReportSink(nullptr);
    }
};

TEST_F(FlamerContentTest, TheFlamerFiresFuelAsAStraightProjectileWithTheFlamerLights)
{
    FlamerContentWorld world;
    kyv::EntityHandle flamer = kyv::loadEntityFile(WideString("entities/weapons/heavy/flamer.ent"), -1);
    ASSERT_TRUE(flamer.isValid());
    ASSERT_TRUE(flamer->isWeapon());
    EXPECT_EQ(flamer->getAmmoType(), WideString("Flamer Fuel"));
    EXPECT_EQ(flamer->getProjectileSprite(), WideString("sprites/impactfx/flame.spr"));
    const kyv::WeaponMode* mode = flamer->getWeaponMode();
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->spread, WideString("Straight")) << "a cone here would never reach the projectile launcher";
    EXPECT_NE(mode->hasProjectile, 0);
    EXPECT_EQ(mode->lightFx, WideString("Flamer"));
    EXPECT_GE(kyv::lightEffectIndex(mode->lightFx), 0);
}

TEST_F(FlamerContentTest, AFlameFliesAFewStepsWithinTheFlamersRangeAndEndsAlone)
{
    FlamerContentWorld world;
    auto& flame = *static_cast<kyv::Unusable*>(world.table.addEntity(std::make_unique<kyv::Unusable>()));
    flame.init();
    const Vector3 start(2.0f, 1.0f, 2.0f);
    // The goal lies far beyond the range: the flame's own sequence ends its flight.
    flame.startFlight(halcyx::Matrix34(halcyx::Matrix3(), start), WideString("sprites/impactfx/flame.spr"),
                      Vector3(2.0f, 1.0f, 60.0f), false, 1.0f, false);
    ASSERT_NE(flame.sprite(), nullptr) << "the flame sprite is in the core archive";
    Vector3 last = flame.position;
    int thinks = 0;
    for (; thinks < 40 && !flame.isDestroyed(); ++thinks) {
        last = flame.position;
        flame.think();
    }
    EXPECT_TRUE(flame.isDestroyed()) << "a flame that loops would burn for good";
    const float flown = (last - start).length();
    EXPECT_GT(flown, 4.0f);
    EXPECT_LT(flown, 12.0f) << "the flamer's maximum range";
}

} // namespace
