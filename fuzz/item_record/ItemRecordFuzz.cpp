// Feeds arbitrary bytes to the item readers: the first byte picks the class
// (collectable, ammunition, armour, weapon) and the reader (binary record or
// deep property block), the rest is the input. An item read whole is asked
// what the game asks of it, written again, and must read back.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzEntities.h"
#include "game/entity/collectable/Ammo.h"
#include "game/entity/collectable/Armour.h"
#include "game/entity/collectable/Collectable.h"
#include "game/entity/collectable/Weapon.h"

namespace {

const kyv::Entity::ClassType* const itemClasses[] = {&kyv::Collectable::ClassTypeCollectable, &kyv::Ammo::ClassTypeAmmo,
                                                     &kyv::Armour::ClassTypeArmour, &kyv::Weapon::ClassTypeWeapon};

// What the actor, the attack and the screens ask of an item; none of it may read out of bounds.
void askAbout(kyv::Entity& item)
{
    (void)item.getTotalWeight();
    (void)item.getWeaponMode()->ammoUsage;
    (void)item.getModeCount();
    (void)item.getLoadedAmmoCount();
    (void)item.getName();
    (void)item.getItemCategory();
    (void)item.getMaxDamage(kyv::EntityHandle());
    (void)item.getRange(kyv::EntityHandle());
    (void)item.getAttackCost(kyv::EntityHandle());
    (void)item.getImpactSound();
    (void)item.getAmmoVariant();
    (void)item.hasAmmoToFire();
    item.cycleMode(true);
    std::vector<kyv::EntityHandle> owned;
    item.collectOwnedEntities(owned);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kyv::EntityTable& entities = fuzzing::entityTable();
    if (size < 1)
        return 0;
    const uint8_t pick = data[0];
    const kyv::Entity::ClassType* type = itemClasses[pick % 4];
    const bool block = (pick & 4) != 0;
    {
        fuzzing::ByteInput input(data + 1, size - 1);
        kyv::Entity* item = type->create(true);
        if (item != nullptr) {
            const bool read = block ? item->readProperties(input.stream(), true, (pick & 8) != 0)
                                    : item->readStreamRecord(input.stream());
            if (read) {
                askAbout(*item);
                fuzzing::writeAndReadBack(*item);
            }
            item->destroy();
        }
    }
    entities.reset();
    return 0;
}
