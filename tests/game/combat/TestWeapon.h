#pragma once
// A weapon for the combat tests: every answer the attack rules ask of a
// weapon is a field the test sets (the items' own weapons come later).
#include <cstdint>

#include "game/core/WeaponMode.h"
#include "game/entity/Entity.h"
#include "halcyx/string/WideString.h"

namespace kyv::test {

class TestWeapon : public Entity {
public:
    bool isWeapon() override { return true; }
    bool isUnarmedWeapon() override { return unarmed; }
    bool isMeleeWeapon() override { return melee; }
    int32_t getMinDamage(EntityHandle) override { return minDamage; }
    int32_t getMaxDamage(EntityHandle) override { return maxDamage; }
    float getRange(EntityHandle) override { return range; }
    float getBlastRadius() override { return blastRadius; }
    halcyx::WideString getDamageType() override { return damageType; }
    halcyx::WideString getDamageKind() override { return damageKind; }
    halcyx::WideString getAmmoVariant() override { return ammoVariant; }
    const WeaponMode* getWeaponMode() override { return &mode; }
    int32_t getLoadedAmmoCount() override { return loaded; }
    bool hasAmmoToFire() override { return loaded > 0; }
    EntityHandle getLoadedAmmo(EntityHandle, bool) override { return ammo; }
    bool consumeAmmo() override
    {
        if (loaded <= 0)
            return false;
        --loaded;
        return true;
    }
    bool canBeRemoved() override { return removable; }
    // A weapon is one piece: the whole of it goes down.
    EntityHandle splitStack(int32_t) override { return handle(); }
    void onUnequip(EntityHandle, int32_t place) override { unequippedFrom = place; }

    int32_t minDamage = 10;
    int32_t maxDamage = 20;
    float range = 20.0f;
    float blastRadius = 0.0f;
    halcyx::WideString damageType{"normal"};
    halcyx::WideString damageKind{"normal"};
    halcyx::WideString ammoVariant;
    WeaponMode mode;
    int32_t loaded = 10;
    EntityHandle ammo;
    bool unarmed = false;
    bool melee = false;
    bool removable = true;
    int32_t unequippedFrom = -1; // the place onUnequip was told; -1 before
};

} // namespace kyv::test
