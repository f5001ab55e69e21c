// The weapon light table: names in row order, look-up by name, and which
// rows have which lights.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/WeaponLightTable.h"

namespace kyv {
namespace {

using halcyx::WideString;

// The result is the row number, or -1 for an unknown or empty name, and case matters. A caller
// must test for -1 before using the result as an index.
TEST(WeaponLightTable, NamesAreFoundByTheirRowAndFileNamesAreNot)
{
    const struct {
        const char* name;
        int32_t row;
    } cases[] = {{"None", 0}, {"RadialElectric", 22}, {"Plasma", -1}, {"BurstLaser", 5}, {"none", -1}, {"", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(lightEffectIndex(WideString(c.name)), c.row) << c.name;
}

TEST(WeaponLightTable, NamesAreAppendedAfterWhatTheListHolds)
{
    std::vector<WideString> names{WideString("kept")};
    lightEffectNames(names);
    // One name was there already and the table adds 23, rows 0 to 22; hence each name stands one
    // place after its row number.
    ASSERT_EQ(names.size(), 24u);
    EXPECT_EQ(names[0].toUtf8(), "kept");
    EXPECT_EQ(names[1].toUtf8(), "None");
    EXPECT_EQ(names[23].toUtf8(), "RadialElectric");
}

TEST(WeaponLightTable, GrenadesHaveOnlyAnImpactLightAndTheTankNoProjectileLight)
{
    for (const char* grenade : {"SmallGrenade", "LargeGrenade", "FireGrenade", "ElectricGrenade", "PlasmaGrenade"}) {
        // The cast would turn -1 into a huge index, so every name in this loop has to be in the
        // table.
        const WeaponLightEffect& row = weaponLightEffects()[static_cast<size_t>(lightEffectIndex(WideString(grenade)))];
        EXPECT_EQ(std::string(row.muzzle), "") << grenade;
        EXPECT_EQ(std::string(row.projectile), "") << grenade;
        EXPECT_EQ(std::string(row.impact), std::string(grenade) + ".ent");
    }
    const WeaponLightEffect& tank = weaponLightEffects()[18];
    EXPECT_EQ(weaponLightPath(tank.muzzle).toUtf8(), "entities/lights/weapons/LargeMuzzle.ent");
    // An empty file name stays an empty path, without the directory in front, so a caller can tell
    // that there is no light to load.
    EXPECT_TRUE(weaponLightPath(tank.projectile).isEmpty());
    EXPECT_EQ(weaponLightPath(tank.impact).toUtf8(), "entities/lights/weapons/LargeImpact.ent");
}

} // namespace
} // namespace kyv
