#pragma once
// The turret gun of a vehicle: a weapon its gunner holds, on a turret that
// turns at most 5 degrees a think toward what it is ordered to attack and
// fires once it faces it (at once when the target is less than 15 degrees
// off). The shot is fired for the vehicle's shooter from the muzzle point of
// the "Attack" sequence; a vehicle below a fifth of its hit points ignores
// attack orders. Its action ("Parked", "Attack", "Broken", "Death") is the
// sequence it shows, and chooses the sound it plays. Every turn is worked out
// with the strict arithmetic, so every peer turns alike.
#include <cstdint>

#include "game/core/CombatMessage.h"
#include "game/entity/collectable/Weapon.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class VehicleWeapon : public Weapon {
public:
    // The version of the binary record.
    static constexpr int32_t RecordVersion = 1;
    // The most the turret turns in one think, and the angle within which it fires without turning (radians).
    static constexpr float TurnStep = 0.08726646f;
    static constexpr float FireArc = 0.2617994f;

    // The factory: "VehicleWeapon", kind 1.
    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeVehicleWeapon;

    // A turret weapon as constructed, not in a table.
    VehicleWeapon();

    // The facing of a direction in the x-z plane, atan2(x, z) in [0, 2 pi).
    static float facingOf(const halcyx::Vector3& direction);
    // The facing one turn step takes from current toward wanted, in [0, 2 pi).
    static float stepToward(float current, float wanted);

    // Weapon's init, then parked, facing nothing, no pending attack.
    void init() override;
    // The section "Vehicle Weapon" (stored values), then Weapon's list.
    void describeProperties(EntityStream& stream) override;
    // Reads or writes the record: version 1, Weapon's record, the action, destination and pending attack.
    void stream(StreamContext& context) override;
    const Entity::ClassType& getClassType() override;

    bool isVehicleWeapon() override { return true; }
    bool isUsableItem() override { return true; }
    // Does nothing.
    void reset() override {}
    // The animation step, the turn, then the turret takes its vehicle's position.
    void think() override;
    // Back to "Parked" while the vehicle works; else the next think after the sequence's delay.
    void onSequenceEnd() override;
    // The turret's sound of its action, at its position.
    void playSound(int32_t event) override;
    // Shows the action's sequence; a name the sprite lacks shows and keeps "Parked".
    void setAction(const halcyx::WideString& action, bool force) override;
    halcyx::WideString getCurrentAction() override { return currentAction_; }
    // The turret turns toward the point (it never moves).
    void moveTo(const halcyx::Vector3& destination, bool run, float stopDistance, float budgetScale,
                bool flag) override;
    // Attacks a target: turns first when it is 15 degrees or more off; nothing while the vehicle is disabled.
    AttackCheck requestAttack(EntityHandle target, int32_t location, bool flag) override;
    // Attacks a point, turning first as for a target.
    AttackCheck requestAttackPoint(const halcyx::Vector3& point) override;
    // The release frame of "Attack": fires the attack record from the muzzle offset and charges the operator.
    void attack(const halcyx::Integer3& offset) override;

    // One turn step toward the destination; once facing it, the pending attack runs.
    void turnStep();
    // The turret's facing, in [0, 2 pi).
    float facing() const;
    bool destinationReached() const { return destinationReached_; }
    const CombatMessage& combatRecord() const { return combat_; }

private:
    // The vehicle is dead, broken or below a fifth of its hit points.
    bool vehicleDisabled();
    // The actor who fires for the vehicle: the gunner operating the turret, else the first of its crew.
    EntityHandle shooter();
    // Faces the turret along a facing.
    void face(float angle);
    // The common part of both attacks once the turret faces the aim point.
    AttackCheck fireAt(EntityHandle target, const halcyx::Vector3& point, int32_t location);

    halcyx::WideString currentAction_;
    halcyx::Vector3 destination_;
    bool destinationReached_ = true;
    CombatMessage combat_;
    EntityHandle pendingTarget_;
    int32_t pendingBodyLocation_ = 0;
    bool pendingFlag_ = false;
};

} // namespace kyv
