#pragma once
// What kind of entity this is: the type tests every entity answers, each a
// neutral answer for a plain entity that the classes it names override.
// The first layer of the entity's table of operations (see Entity).
#include "game/entity/BaseEntity.h"

namespace kyv {

class EntityTypeTests : public BaseEntity {
public:
    // ---- Type tests
    // Plain entity: false (Consumable, Keys, Lockpick, RepairObject and 4 more override).
    virtual bool isUsableItem() { return false; }
    // Plain entity: false (Trap override).
    virtual bool isTimerMine() { return false; }
    // Plain entity: false (Trap, TrapTrigger override).
    virtual bool isTriggerMine() { return false; }
    // Plain entity: false (items override).
    virtual bool isCollectable() { return false; }
    // Reserved; plain entity: false (Book, Consumable, Trap override).
    virtual bool bookReserved1() { return false; }
    // Plain entity: false (SkillConsumable override).
    virtual bool isSkillConsumable() { return false; }
    // Plain entity: false (Armour override).
    virtual bool isArmour() { return false; }
    // Plain entity: false (VehicleWeapon, Weapon override).
    virtual bool isWeapon() { return false; }
    // Plain entity: false (Ammo override).
    virtual bool isAmmo() { return false; }
    // Plain entity: false (Keys override).
    virtual bool isKey() { return false; }
    // Plain entity: false (Container override).
    virtual bool isContainer() { return false; }
    // Plain entity: false (VehicleWeapon, Weapon override).
    virtual bool isUnarmedWeapon() { return false; }
    // Plain entity: false (VehicleWeapon, Weapon override).
    virtual bool isMeleeWeapon() { return false; }
    // Plain entity: false (BaseAI override).
    virtual bool isAI() { return false; }
    // Plain entity: false (Controller override).
    virtual bool isController() { return false; }
    // Plain entity: false (Actor override).
    virtual bool isActor() { return false; }
    // Recomputes what the entity derives from its properties (nothing for a plain entity; Actor override).
    virtual void recalculate() {}
    // Plain entity: false (Actor override): a user may tip the entity over.
    virtual bool canBeTipped() { return false; }
    // Plain entity: false (Light override).
    virtual bool isLight() { return false; }
    // Plain entity: false (Light override): the light counts for the world now (night: night, dawn or dusk).
    virtual bool isLightShining(bool /*night*/) { return false; }
    // Plain entity: false (Light override): a fog light, which tints drawn objects instead of lighting points.
    virtual bool isFogLight() { return false; }
    // Plain entity: 0 (Light override): the reach of a light; it lights the box position +- reach.
    virtual float getLightRadius() { return 0.0f; }
    // Plain entity: false (Vehicle override).
    virtual bool isVehicle() { return false; }
    // Plain entity: false (VehicleController override).
    virtual bool isVehicleController() { return false; }
    // Plain entity: false (VehicleWeapon override).
    virtual bool isVehicleWeapon() { return false; }
    // Plain entity: false (usables, Actor, Book, CaptureItem and 11 more override).
    virtual bool isUsable() { return false; }
    // Plain entity: false (Actor, Vehicle override).
    virtual bool isDead() { return false; }
    // Plain entity: false (Actor override).
    virtual bool isAIControlled() { return false; }
    // Plain entity: false (Actor override): a living body.
    virtual bool isOrganic() { return false; }
    // Plain entity: false (Actor override): a wound shows blood, not sparks.
    virtual bool hasBlood() { return false; }
    // Plain entity: false (Trap override).
    virtual bool isTrap() { return false; }
    // Plain entity: false (SentryAI override).
    virtual bool isSentryAI() { return false; }
    // Plain entity: false (Geiger override).
    virtual bool isGeiger() { return false; }
    // Plain entity: false (WayPoint override).
    virtual bool isWayPoint() { return false; }
    // Plain entity: false (SpawnPoint override).
    virtual bool isSpawnPoint() { return false; }
    // Plain entity: false (Alarm override).
    virtual bool isAlarm() { return false; }
    // Plain entity: false (CombatFX, Overlay, Unusable override): a passing effect the world view never picks.
    virtual bool isVisualEffect() { return false; }
    // Plain entity: false (ScienceSwitch, Switch override).
    virtual bool isSwitch() { return false; }
    // Plain entity: false (Door, RotatingDoor override).
    virtual bool isDoor() { return false; }
    // Plain entity: false (Actor override).
    virtual bool isGunTurret() { return false; }
    // Reserved; plain entity: false (Actor override).
    virtual bool actorReserved7() { return false; }
    // Plain entity: false (Breakable, StateBreakable override).
    virtual bool isBreakable() { return false; }
    // Plain entity: false (CaptureInvItem, CaptureItem override).
    virtual bool isCaptureItem() { return false; }
    // Plain entity: false (Door, RotatingDoor override).
    virtual bool isTrapDoor() { return false; }
    // Reserved; plain entity: false (Actor override).
    virtual bool actorReserved8() { return false; }
    // Plain entity: false (Actor override).
    virtual bool isPopupTurret() { return false; }
    // Plain entity: false (Actor override): a cyborg body, partly machine: its wounds spark, its blood is dark and
    // its brain cycles its fire modes as rounds run out.
    virtual bool isCyborg() { return false; }
    // Plain entity: true (CaptureInvItem override): the unit's give, take, loot and steal actions may move it.
    virtual bool canBeTransferred() { return true; }
};

} // namespace kyv
