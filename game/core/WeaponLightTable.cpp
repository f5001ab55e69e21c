/*
 * Maps the name of a weapon light effect to its light files, with all lookups served from one
 * constant table. lightEffectIndex turns a name into a row number, the caller takes a column of
 * that row through weaponLightEffects, and weaponLightPath expands the short file name found
 * there. The functions change no shared state, so they can be called in any order.
 */
#include "game/core/WeaponLightTable.h"

namespace kyv {

namespace {

// lightEffectIndex returns positions in this order and lightEffectNames lists them so, hence
// moving a row changes both. The size is fixed by weaponLightEffectCount: a row too many does not
// compile, a row too few leaves null pointers at the end.
const std::array<WeaponLightEffect, weaponLightEffectCount> lightEffects = {{
    {"None", "", "", ""},
    {"SingleBulletSmall", "SingleMuzzleSmall.ent", "", ""},
    {"SingleBulletLarge", "SingleMuzzleLarge.ent", "", ""},
    {"BurstBullet", "BurstMuzzle.ent", "", ""},
    {"SingleLaser", "SingleLaser.ent", "Laser.ent", ""},
    {"BurstLaser", "BurstLaser.ent", "Laser.ent", ""},
    {"SinglePlasma", "SinglePlasma.ent", "Plasma.ent", "PlasmaImpact.ent"},
    {"BurstPlasma", "BurstPlasma.ent", "Plasma.ent", "PlasmaImpact.ent"},
    {"SingleElectric", "SingleElectric.ent", "Electric.ent", "ElectricImpact.ent"},
    {"BurstElectric", "BurstElectric.ent", "Electric.ent", "ElectricImpact.ent"},
    {"SingleGuass", "SingleGuass.ent", "Guass.ent", "GuassImpact.ent"},
    {"BurstGuass", "BurstGuass.ent", "Guass.ent", "GuassImpact.ent"},
    {"SmallGrenade", "", "", "SmallGrenade.ent"},
    {"LargeGrenade", "", "", "LargeGrenade.ent"},
    {"FireGrenade", "", "", "FireGrenade.ent"},
    {"ElectricGrenade", "", "", "ElectricGrenade.ent"},
    {"PlasmaGrenade", "", "", "PlasmaGrenade.ent"},
    {"Rocket", "LargeMuzzle.ent", "Rocket.ent", "LargeImpact.ent"},
    {"Tank", "LargeMuzzle.ent", "", "LargeImpact.ent"},
    {"PunchGun", "PunchGun.ent", "", ""},
    {"CattleProd", "CattleProd.ent", "", ""},
    {"Flamer", "Flamer.ent", "Flame.ent", "FlameImpact.ent"},
    {"RadialElectric", "RadialElectric.ent", "", ""},
}};

} // namespace

const std::array<WeaponLightEffect, weaponLightEffectCount>& weaponLightEffects()
{
    return lightEffects;
}

void lightEffectNames(std::vector<halcyx::WideString>& list)
{
    for (const WeaponLightEffect& effect : lightEffects)
        list.emplace_back(effect.name);
}

int32_t lightEffectIndex(const halcyx::WideString& name)
{
    // Scans from the top: "None" gives 0, "Rocket" 17 and "RadialElectric" 22.
    for (int32_t row = 0; row < weaponLightEffectCount; ++row) {
        if (name == halcyx::WideString(lightEffects[static_cast<size_t>(row)].name))
            return row;
    }
    // Test for this before indexing the table with the result.
    return -1;
}

halcyx::WideString weaponLightPath(const char* file)
{
    // Tested first, so a row without this light gives an empty path and not the bare folder. The
    // pointer is read here and must not be null.
    if (*file == '\0')
        return halcyx::WideString();
    halcyx::WideString path("entities/lights/weapons/");
    path += halcyx::WideString(file);
    return path;
}

} // namespace kyv
