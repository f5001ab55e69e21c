#pragma once
// Worn body armour. Its protection is its worn effect, put on while it sits
// in the armour slot; its armour type (the item type) picks the wearer's
// sprite, which is rebuilt when the armour goes on and comes off.
#include <cstdint>

#include "game/entity/collectable/Collectable.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class Armour : public Collectable {
public:
    // The version of the binary record.
    static constexpr int32_t RecordVersion = 1;

    // The factory: "Armour", kind 1.
    class ClassType : public Entity::ClassType {
    public:
        // A new armour; in the world it goes into the current table and is initialised and spawned there.
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeArmour;

    // An armour as constructed, not in a table.
    Armour();

    // The section and group "Armour" ("Armour Type" in the editor sheets only), then Collectable's list.
    void describeProperties(EntityStream& stream) override;
    // Reads or writes the record: version 1, then Collectable's record.
    void stream(StreamContext& context) override;
    // The armour's factory.
    const Entity::ClassType& getClassType() override;

    bool isArmour() override { return true; }
    // "armor".
    halcyx::WideString getItemCategory() override { return halcyx::WideString("armor"); }
    // Collectable's equip; once the effect is on in the armour slot, the wearer shows the armour's sprite.
    void onEquip(EntityHandle wearer, int32_t slot) override;
    // Collectable's unequip; the wearer then shows its sprite without armour.
    void onUnequip(EntityHandle wearer, int32_t slot) override;

private:
    // Gives the wearer the sprite of its sex and type in the armour type, keeping its sequence.
    static void dressWearer(EntityHandle wearer, const halcyx::WideString& armourType);
};

} // namespace kyv
