/*
 * Holds a fixed table of pointers to the entity classes' factories and hands them to the class
 * registry in table order, once per process. After the last one it installs the combat effects'
 * projectile launch, so that hook is set when the whole table has been registered. The table holds
 * only addresses of static members, so filling it runs no entity code and creates no entity.
 * Position in the table is the only thing that decides registration order, so moving a line
 * changes the order the registry sees.
 */
#include "game/entity/classes/EntityClassList.h"

#include "game/entity/Entity.h"
#include "game/entity/EntityClassRegistry.h"
#include "game/entity/LinkHack.h"
#include "game/entity/Physics.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/ai/BaseAI.h"
#include "game/entity/ai/Controller.h"
#include "game/entity/ai/SentryAI.h"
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
#include "game/entity/placed/Inventory.h"
#include "game/entity/placed/SpawnPoint.h"
#include "game/entity/placed/WayPoint.h"
#include "game/entity/unusable/Breakable.h"
#include "game/entity/unusable/CombatFX.h"
#include "game/entity/unusable/Deathtrap.h"
#include "game/entity/unusable/EffectSpawn.h"
#include "game/entity/unusable/Light.h"
#include "game/entity/unusable/Radiation.h"
#include "game/entity/unusable/Scenary.h"
#include "game/entity/unusable/ScenarySpawn.h"
#include "game/entity/unusable/Sneak.h"
#include "game/entity/unusable/StateBreakable.h"
#include "game/entity/unusable/Unusable.h"
#include "game/entity/usable/Alarm.h"
#include "game/entity/usable/Container.h"
#include "game/entity/usable/Door.h"
#include "game/entity/usable/PowerNode.h"
#include "game/entity/usable/RotatingDoor.h"
#include "game/entity/usable/ScienceSwitch.h"
#include "game/entity/usable/Switch.h"
#include "game/entity/usable/Usable.h"
#include "game/entity/vehicle/Vehicle.h"
#include "game/entity/vehicle/VehicleController.h"

namespace kyv {

namespace {

// Registry order: the AI classes, the actor and vehicle classes, the placed
// classes that are not used and those that are, the collectable items, the
// capture items, and last the entity core's own classes. A class takes its
// place in this order when it comes.
const Entity::ClassType* const entityClasses[] = {
    &BaseAI::ClassTypeBaseAI,
    &Controller::ClassTypeController,
    &Physics::ClassTypePhysics,
    &SentryAI::ClassTypeSentryAI,
    &Actor::ClassTypeActor,
    &VehicleController::ClassTypeVehicleController,
    &Vehicle::ClassTypeVehicle,
    &Breakable::ClassTypeBreakable,
    &CombatFX::ClassTypeCombatFX,
    &Deathtrap::ClassTypeDeathtrap,
    &EffectSpawn::ClassTypeEffectSpawn,
    &Light::ClassTypeLight,
    &Overlay::ClassTypeOverlay,
    &Radiation::ClassTypeRadiation,
    &Scenary::ClassTypeScenary,
    &ScenarySpawn::ClassTypeScenarySpawn,
    &ScenaryMove::ClassTypeScenaryMove,
    &Sneak::ClassTypeSneak,
    &SpawnPoint::ClassTypeSpawnPoint,
    &StateBreakable::ClassTypeStateBreakable,
    &StateScenary::ClassTypeStateScenary,
    &Unusable::ClassTypeUnusable,
    &WayPoint::ClassTypeWayPoint,
    &Alarm::ClassTypeAlarm,
    &Container::ClassTypeContainer,
    &Door::ClassTypeDoor,
    &Inventory::ClassTypeInventory,
    &PowerNode::ClassTypePowerNode,
    &RotatingDoor::ClassTypeRotatingDoor,
    &ScienceSwitch::ClassTypeScienceSwitch,
    &Switch::ClassTypeSwitch,
    &Usable::ClassTypeUsable,
    &Ammo::ClassTypeAmmo,
    &Armour::ClassTypeArmour,
    &Book::ClassTypeBook,
    &Collectable::ClassTypeCollectable,
    &Consumable::ClassTypeConsumable,
    &Geiger::ClassTypeGeiger,
    &GenericItem::ClassTypeGenericItem,
    &Tapecard::ClassTypeTapecard,
    &Keys::ClassTypeKeys,
    &Lockpick::ClassTypeLockpick,
    &RepairObject::ClassTypeRepairObject,
    &SkillConsumable::ClassTypeSkillConsumable,
    &Trap::ClassTypeTrap,
    &TrapTrigger::ClassTypeTrapTrigger,
    &VehicleWeapon::ClassTypeVehicleWeapon,
    &Weapon::ClassTypeWeapon,
    &CaptureInvItem::ClassTypeCaptureInvItem,
    &CaptureItem::ClassTypeCaptureItem,
    &Entity::ClassTypeEntity,
    &LinkHack::ClassTypeLinkHack,
};

} // namespace

// The factories are statics defined in other source files, and C++ sets no construction order
// between files. Call this from running start-up code rather than from another static's
// constructor, where a factory might not be constructed yet.
void registerEntityClasses()
{
    // This flag belongs to the process, not to a world or a registry object. Nothing here clears
    // it, so loading another world does not register the classes a second time.
    static bool registered = false;
    if (registered)
        return;
    // Set before the loop rather than after it, so a call that came back here during registration
    // would return at once instead of starting the table again.
    registered = true;
    // Walks the array from first to last: BaseAI is registered first and LinkHack last. The loop
    // takes its length from the array, so a new entry needs no count changed elsewhere, but its
    // header must be included above.
    for (const Entity::ClassType* type : entityClasses)
        registerEntityClass(type);
    // Rounds the combat rules fire fly as combat effects.
    CombatFX::installProjectileLaunch();
}

} // namespace kyv
