#pragma once
// A stack of rounds (or fuel, cells, rockets) that a weapon of the same
// caliber loads. Its count is the number of rounds; its damage types,
// variant and impact effects stand for the weapon's once it is loaded.
#include <cstdint>
#include <vector>

#include "game/entity/collectable/Collectable.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class Ammo : public Collectable {
public:
    // The version of the binary record.
    static constexpr int32_t RecordVersion = 1;

    // The factory: "Ammo", kind 1.
    class ClassType : public Entity::ClassType {
    public:
        // A new stack of rounds; in the world it goes into the current table and is initialised and spawned there.
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeAmmo;

    // Rounds as constructed, not in a table; init gives the field values.
    Ammo();

    // The twenty calibers, "None" first (the choices of a weapon's "Type of ammo").
    static void calibreNames(std::vector<halcyx::WideString>& list);
    // The base damage types, "normal" first.
    static void baseDamageTypeNames(std::vector<halcyx::WideString>& list);
    // The special damage types, "normal" first.
    static void specialDamageTypeNames(std::vector<halcyx::WideString>& list);

    // Collectable's init, then "3mm RQ", variant "None", damage types "normal", no impact effect or sound.
    void init() override;
    // The section and group "Ammo" with its six keys, then Collectable's list.
    void describeProperties(EntityStream& stream) override;
    // Reads or writes the record: version 1, Collectable's record, then the six texts.
    void stream(StreamContext& context) override;
    // The ammunition's factory.
    const Entity::ClassType& getClassType() override;

    bool isAmmo() override { return true; }
    // "ammo".
    halcyx::WideString getItemCategory() override { return halcyx::WideString("ammo"); }
    halcyx::WideString getAmmoType() override { return ammoType_; }
    halcyx::WideString getAmmoVariant() override { return ammoVariant_; }
    halcyx::WideString getBaseDamageType() override { return baseDamageType_; }
    halcyx::WideString getSpecialDamageType() override { return specialDamageType_; }
    halcyx::WideString getImpactFx() override { return impactFx_; }
    halcyx::WideString getImpactSound() override { return impactSound_; }

    void setAmmoType(const halcyx::WideString& calibre) { ammoType_ = calibre; }
    void setAmmoVariant(const halcyx::WideString& variant) { ammoVariant_ = variant; }
    void setSpecialDamageType(const halcyx::WideString& type) { specialDamageType_ = type; }

private:
    halcyx::WideString ammoType_;
    halcyx::WideString ammoVariant_;
    halcyx::WideString baseDamageType_;
    halcyx::WideString specialDamageType_;
    halcyx::WideString impactFx_;
    halcyx::WideString impactSound_;
};

} // namespace kyv
