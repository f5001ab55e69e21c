#pragma once
// A carried weapon: guns, energy weapons, melee and thrown weapons and the
// natural punches and kicks. It holds six firing modes, one of them current,
// and the ammunition in its magazine, a stack of rounds it owns. It answers
// what the attack, the actor, the AI and the screens ask of it (damage,
// ranges, costs, damage types, impact effects), loads and unloads rounds and
// switches modes and aimed shots on the unit's orders.
#include <array>
#include <cstdint>
#include <vector>

#include "game/core/WeaponMode.h"
#include "game/entity/collectable/Collectable.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class Weapon : public Collectable {
public:
    // The version of the binary record.
    static constexpr int32_t RecordVersion = 1;
    // The modes every weapon has room for.
    static constexpr int32_t ModeSlots = 6;
    // Range below which an "OnlyLong" mode may not fire.
    static constexpr float OnlyLongMinimumRange = 15.0f;

    // The factory: "Weapon", kind 1.
    class ClassType : public Entity::ClassType {
    public:
        // A new weapon; in the world it goes into the current table and is initialised and spawned there.
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeWeapon;

    // A weapon as constructed, not in a table: six disabled modes; init gives the other values.
    Weapon();

    // Collectable's init, then an empty magazine for no caliber, 1-1 damage, mode 0 not aimed; the modes stay.
    void init() override;
    // The section and group "Weapon", Collectable's list, then the sections "Modifiers" and "Weapon Modes".
    void describeProperties(EntityStream& stream) override;
    // Reads or writes the record: version 1, Collectable's record, the weapon's fields, its rounds and six modes.
    void stream(StreamContext& context) override;
    // The weapon's factory.
    const Entity::ClassType& getClassType() override;
    // Entity's owned entities and the rounds in the magazine.
    void collectOwnedEntities(std::vector<EntityHandle>& owned) override;
    // Order 12 cycles the mode (backwards with order flag 0), order 29 switches aimed shots.
    void doCommand(const GameCommand& command) override;

    // ---- What it is
    bool isUsableItem() override { return true; }
    bool isWeapon() override { return true; }
    // The current mode's skill is "unarmed".
    bool isUnarmedWeapon() override;
    // The current mode's skill is "meleeWeapons".
    bool isMeleeWeapon() override;
    // The current mode's skill.
    halcyx::WideString getItemCategory() override;
    // The current mode's display name.
    halcyx::WideString getName() override;
    // The weapon's sound family (the actor builds attack and reload sounds from it).
    halcyx::WideString getRustleSound() override { return soundType_; }
    halcyx::WideString getSoundType() { return soundType_; }
    // The rounds' weight and the weapon's own.
    float getTotalWeight() override;

    // ---- Equipping
    // Collectable's equip once; then loads rounds from the wearer's pack and takes the strongest mode.
    void onEquip(EntityHandle wearer, int32_t slot) override;
    // Collectable's unequip, then the rounds go back into the wearer's pack.
    void onUnequip(EntityHandle wearer, int32_t slot) override;

    // ---- Modes
    // The leading enabled modes (counting stops at the first disabled one).
    int32_t getModeCount() override;
    // The current mode; an index outside the counted modes is reported and becomes 0.
    const WeaponMode* getWeaponMode() override;
    // Selects a mode, the index limited to the counted modes.
    void setModeIndex(int32_t index) override;
    void setMode(int32_t index) { setModeIndex(index); }
    // The next (or previous) counted mode, wrapping round.
    void cycleMode(bool backwards) override;
    // The index of the current mode.
    int32_t modeIndex() const { return mode_; }
    // One of the six modes, for building weapons.
    WeaponMode& modeAt(int32_t index) { return modes_[static_cast<size_t>(index)]; }
    // Takes the mode hitting hardest; true when it fires several rounds or spreads.
    bool selectStrongestMode() override;
    // Takes the mode using fewest rounds; true when it is a single round that does not spread.
    bool selectEconomicalMode() override;

    // ---- Aiming
    // Aimed shots on or off; false when asked for and the mode cannot.
    bool setAiming(bool on) override;
    // The current mode allows aimed shots.
    bool canAim() override;
    // Aimed shots are on, allowed, and the user is no fast shooter.
    bool isAimedShot(EntityHandle user) override;

    // ---- Damage, range and cost
    int32_t getMinDamage(EntityHandle user) override;
    int32_t getMaxDamage(EntityHandle user) override;
    // The mean damage of one attack of the current mode, rounds counted.
    int32_t getAverageDamage() override;
    // Action points of one attack (aimed shots and perks counted), or of a reload.
    int32_t getAttackCost(EntityHandle user) override;
    int32_t getActionCost(EntityHandle user) { return getAttackCost(user); }
    // How far the current mode reaches; thrown weapons no farther than the user throws.
    float getRange(EntityHandle user) override;
    // The closest distance the current mode may fire at.
    float getMinimumRange() override;
    float getDamageRadius() override { return damageRadius_; }
    float getBlastRadius() override { return damageRadius_; }

    // ---- Damage kinds and effects
    // The weapon's own base damage type without a caliber, else the loaded rounds'.
    halcyx::WideString getBaseDamageType() override;
    halcyx::WideString getDamageType() override { return getBaseDamageType(); }
    // The weapon's own special damage type, unless that is "None": then the loaded rounds'.
    halcyx::WideString getSpecialDamageType() override;
    halcyx::WideString getDamageKind() override { return getSpecialDamageType(); }
    // The weapon's own variant without a caliber or rounds, else the loaded rounds'.
    halcyx::WideString getAmmoVariant() override;
    // The rounds' impact effect and sound, else the current mode's.
    halcyx::WideString getImpactFx() override;
    halcyx::WideString getImpactSound() override;
    halcyx::WideString getProjectileSprite() override { return projectileSprite_; }
    halcyx::WideString getAmmoType() override { return ammoType_; }
    halcyx::WideString getWeaponPerk() override { return weaponPerk_; }
    halcyx::WideString getScopeName() override { return weaponPerk_; }
    bool destroysUser() override { return destroyUser_; }
    bool killsUser() override { return destroyUser_; }

    // ---- Ammunition
    // The current mode is enabled and needs no rounds or has some loaded.
    bool hasAmmoToFire() override;
    bool canFire() override { return hasAmmoToFire(); }
    // Spends the rounds of one attack (fewer when fewer are loaded); false when it cannot fire.
    bool consumeAmmo() override;
    // Rounds in the magazine (0 without).
    int32_t getLoadedAmmoCount() override;
    // Rounds the magazine holds.
    int32_t getMaxCharges() const { return magazineCapacity_; }
    // The first of the items that is ammunition of the caliber and fits what is loaded; null when none.
    EntityHandle findAmmoIn(const std::vector<EntityHandle>& items) override;
    // Loads rounds of the item from the user's pack (the old ones unloaded first when they differ).
    UseResult loadAmmo(EntityHandle user, EntityHandle ammo) override;
    UseResult reload(EntityHandle ammo, EntityHandle user) { return loadAmmo(user, ammo); }
    // Takes the rounds out: into the user's pack when asked; the handle of the rounds, null when none.
    EntityHandle getLoadedAmmo(EntityHandle user, bool handOver) override;
    EntityHandle unload(EntityHandle user, bool giveToUser) { return getLoadedAmmo(user, giveToUser); }
    // The rounds in the magazine (null when none).
    EntityHandle loadedAmmo() const { return loadedAmmo_; }

    // ---- Building weapons
    void setMagazineCapacity(int32_t capacity) { magazineCapacity_ = capacity; }
    void setAmmoType(const halcyx::WideString& calibre) { ammoType_ = calibre; }
    void setDamage(int32_t minimum, int32_t maximum)
    {
        minimumDamage_ = minimum;
        maximumDamage_ = maximum;
    }
    void setDefaultSpecialDamageType(const halcyx::WideString& type) { defaultSpecialDamageType_ = type; }

private:
    // The current mode, the index first brought back to 0 when it lies outside the counted modes.
    WeaponMode& currentMode();
    // The loaded rounds when they are a live entity, else null.
    Entity* liveRounds();
    // Damage of the mode's multiplier, the user's skill and perks applied to a base amount.
    int32_t scaledDamage(int32_t base, EntityHandle user);
    // Drops the rounds the weapon held (destroyed) and takes the rounds of a read record.
    void replaceRounds(EntityHandle rounds);

    EntityHandle loadedAmmo_;
    int32_t magazineCapacity_ = 0;
    halcyx::WideString projectileSprite_;
    halcyx::WideString ammoType_;
    halcyx::WideString weaponPerk_;
    halcyx::WideString defaultBaseDamageType_;
    halcyx::WideString defaultSpecialDamageType_;
    halcyx::WideString defaultAmmoVariant_;
    Attributes modifiers_;
    int32_t minimumDamage_ = 1;
    int32_t maximumDamage_ = 1;
    float damageRadius_ = 0.0f;
    std::array<WeaponMode, ModeSlots> modes_;
    int32_t mode_ = 0;
    bool targeted_ = false;
    halcyx::WideString soundType_;
    bool destroyUser_ = false;
};

} // namespace kyv
