// Feeds arbitrary bytes to the item readers: the first byte picks the class
// (collectable, ammunition, armour, weapon; with its high bits a consumable,
// repair kit, skill kit, trap, trap trigger, book, tapecard, geiger counter,
// generic item, keys, lockpick, capture flag and its carried form, or vehicle
// turret) and the reader (binary record or
// deep property block), the rest is the input. An item read whole is asked
// what the game asks of it, written again, and must read back.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzEntities.h"
#include "game/entity/collectable/Ammo.h"
#include "game/entity/collectable/Armour.h"
#include "game/entity/collectable/CaptureItem.h"
#include "game/entity/collectable/Collectable.h"
#include "game/entity/collectable/Consumable.h"
#include "game/entity/collectable/GenericItem.h"
#include "game/entity/collectable/Geiger.h"
#include "game/entity/collectable/ReadingItems.h"
#include "game/entity/collectable/RepairObject.h"
#include "game/entity/collectable/SkillConsumable.h"
#include "game/entity/collectable/Trap.h"
#include "game/entity/collectable/TrapTrigger.h"
#include "game/entity/collectable/VehicleWeapon.h"
#include "game/entity/collectable/Weapon.h"

namespace {

const kyv::Entity::ClassType* const itemClasses[] = {
    &kyv::Collectable::ClassTypeCollectable, &kyv::Ammo::ClassTypeAmmo,
    &kyv::Armour::ClassTypeArmour,           &kyv::Weapon::ClassTypeWeapon,
    &kyv::Consumable::ClassTypeConsumable,   &kyv::RepairObject::ClassTypeRepairObject,
    &kyv::SkillConsumable::ClassTypeSkillConsumable, &kyv::Trap::ClassTypeTrap,
    &kyv::TrapTrigger::ClassTypeTrapTrigger, &kyv::Book::ClassTypeBook,
    &kyv::Tapecard::ClassTypeTapecard,       &kyv::Geiger::ClassTypeGeiger,
    &kyv::GenericItem::ClassTypeGenericItem, &kyv::Keys::ClassTypeKeys,
    &kyv::Lockpick::ClassTypeLockpick,       &kyv::CaptureInvItem::ClassTypeCaptureInvItem,
    &kyv::CaptureItem::ClassTypeCaptureItem, &kyv::VehicleWeapon::ClassTypeVehicleWeapon};
constexpr size_t itemClassCount = sizeof(itemClasses) / sizeof(itemClasses[0]);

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
    (void)item.getTimer();
    (void)item.triggerFrequency();
    (void)item.getHealValue(kyv::EntityHandle());
    (void)item.getBoostValue(kyv::EntityHandle());
    (void)item.getPoisonCureValue(kyv::EntityHandle());
    (void)item.getRadiationCureValue(kyv::EntityHandle());
    (void)item.getMagazineCapacity();
    (void)item.isUsableItem();
    (void)item.isArmed();
    (void)item.getCurrentAction();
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
    // The low two bits pick among the first four classes as they always did; bits 4-7 reach the others.
    const kyv::Entity::ClassType* type = itemClasses[((pick & 3u) | ((pick >> 2) & 0x3Cu)) % itemClassCount];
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
