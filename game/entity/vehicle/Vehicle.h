#pragma once
// A drivable machine placed in a mission: a tank, a buggy, a car. Soldiers
// get in and out through use and ride hidden in a driver seat, a gunner seat
// or one of up to seven passenger seats; the driver holds the controls, the
// gunner the turret weapon. The driver sends it along a route of points that
// it drives straight at, turning at most its turning rate a step, pushed by
// its acceleration, slowed by friction, pulled down by gravity, climbing
// steps of a quarter unit and running over what is small enough. It takes
// damage (breaking down below a fifth of its hit points, blowing up at
// none), is repaired with the repair skill and plays engine, tyre and crash
// sounds named after its race's sound word.
#include <array>
#include <cstdint>
#include <vector>

#include "game/core/ActorStatus.h"
#include "game/core/Attributes.h"
#include "game/core/CombatMessage.h"
#include "game/entity/Entity.h"
#include "game/entity/actor/VehicleSeats.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class MapObjectCore;
} // namespace halcyx

namespace kyv {

class Vehicle : public Entity, public VehicleSeats {
public:
    // The version of the binary record and of the "<vehicle>" extra record.
    static constexpr int32_t RecordVersion = 1;
    static constexpr int32_t ExtraVersion = 1;
    // The most passenger seats.
    static constexpr int32_t SeatCount = 7;
    // The most route points a record may carry.
    static constexpr uint32_t MaxRoutePoints = 4096;

    // Driving constants.
    static constexpr float StepFactor = 0.06f;
    static constexpr float Gravity = 9.8f;
    static constexpr float Friction = 0.82f;
    static constexpr float StopSpeed = 1.0f;
    static constexpr float Bounce = -0.3f;
    static constexpr float ArrivalRadius = 3.0f;
    static constexpr float StepHeight = 0.25f;
    static constexpr float LeadFootBonus = 1.2f;
    static constexpr float ReversingAngle = 120.0f;

    // Sound events of playSound.
    enum SoundEvent : int32_t {
        SoundEngineOn = 0,
        SoundEngineOff = 1,
        SoundIdle = 2,
        SoundGearIn = 3,
        SoundGearOut = 4,
        SoundMove = 5,
        SoundSkid = 6,
        SoundCrash = 7,
        SoundSurface = 8,
        SoundCue = -44,
    };

    // The factory: "Vehicle", kind 1.
    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeVehicle;

    // A vehicle as constructed, not in a table.
    Vehicle();
    // A new vehicle in the current table, initialised and spawned; null when it fails.
    static Vehicle* createInWorld();

    // ---- Life cycle
    // Entity's init, then the vehicle's defaults ("Parked", 7 seats, the standard body).
    void init() override;
    // Clamps the body height, finds the controls and the turret in the crew's hands, and sets the state from the data.
    void postLoad() override;
    // Makes the cargo inventory.
    void onSpawn() override;
    // Stops, then Entity's destroy (which takes the crew and the owned items with it).
    void destroy() override;
    // Empties the seats, parks and restores the hit points; keeps the turret and the required repair item.
    void reset() override;
    // The next state after an animation: "Idle" with a driver, else "Parked".
    void onSequenceEnd() override;
    // Thinks on every tick of the world, then Entity's update.
    void update() override;
    // One tick: animation, driving roll, sounds, the driving step and the dust.
    void think() override;
    // Clears the next game-think time.
    void gameThink() override;
    // Plays one of the vehicle's sound events.
    void playSound(int32_t event) override;
    void describeProperties(EntityStream& stream) override;
    void writeExtra(halcyx::BOStream& out) override;
    void readExtra(halcyx::BIStream& in) override;
    void stream(StreamContext& context) override;
    const Entity::ClassType& getClassType() override;
    void collectOwnedEntities(std::vector<EntityHandle>& owned) override;

    // ---- State
    bool isVehicle() override { return true; }
    bool isUsable() override { return true; }
    bool isDead() override { return !isAlive(); }
    // Hit points left and not in "Death".
    bool isAlive() override;
    // Not alive, waiting for its repair item, or below a fifth of its hit points.
    bool isBroken() override;
    // Alive and not broken.
    bool isOperational();
    // Same as isBroken.
    virtual bool isImmobilised();
    // Not broken.
    bool isReadyToAct();
    // Sets the state; a name the sprite lacks becomes "Parked". "Death" plays the death kind's sequence.
    void setAction(const halcyx::WideString& action, bool force) override;
    // The state name.
    halcyx::WideString getCurrentAction() override { return currentAction; }
    bool isIdle() override;
    bool isMoving() override;
    // True unless the world is in a turn-based mode; then while its turn runs.
    bool canActNow();
    void setHavingTurn(bool turn) override { havingTurn = turn; }
    bool isHavingTurn() override { return havingTurn; }
    // Its turn ends 7 s of world clock from now.
    void onTurnStart() override;
    // Last in a player's member list.
    int32_t getOrderNumber() override { return 2147483647; }
    const Attributes* getAttributes() override { return &vehicleAttributes; }
    const ActorStatus* getStatus() override { return &status; }
    int32_t getHitPoints() override { return status.hitPoints; }
    // The vehicle's maximum hit points.
    int32_t maxHitPoints() const;
    // The traits of its attribute block; "Normal" as its death type.
    const Traits& getTraits() const { return vehicleAttributes.traits; }
    halcyx::WideString getDeathTypeName() const { return halcyx::WideString("Normal"); }

    // ---- Crew (the seats)
    UseResult use(EntityHandle user, EntityHandle target) override;
    // The action points of "embark".
    int32_t getUseCost(EntityHandle user);
    // What boarding asks of a unit's action points: the use cost.
    int32_t getAttackCost(EntityHandle user) override { return getUseCost(user); }
    // No valid driver, gunner or passenger.
    bool isUnoccupied() override;
    bool isDriver(EntityHandle unit) override;
    bool isGunner(EntityHandle unit) override;
    bool isCrewMember(EntityHandle unit) override;
    bool isDrivenBy(EntityHandle unit) override { return isDriver(unit); }
    // The crew leader: the driver, else the gunner, else the first passenger.
    EntityHandle getDriver() override;
    void listCrew(std::vector<EntityHandle>& crew) override;
    bool isReversing() override { return reverse; }
    bool isFreeSpot(EntityHandle unit, const halcyx::Vector3& point) override;
    void setExitPoint(const halcyx::Vector3& point) override { exitPoint = point; }
    // Every seat given out is taken.
    bool isFull();
    // The seats the vehicle gives out: driver, gunner when enabled, passengers.
    int32_t capacity() const;
    // Puts a leaving crew member at the first free spot of a widening ring around the exit point.
    bool placeAtExit(EntityHandle unit);
    // Seats the driver with fresh controls; answers the displaced driver.
    EntityHandle seatDriver(EntityHandle unit);
    EntityHandle removeDriver();
    EntityHandle seatGunner(EntityHandle unit);
    EntityHandle removeGunner();
    // The first free passenger seat, or -1.
    int32_t seatPassenger(EntityHandle unit);
    EntityHandle removePassenger(int32_t seat);
    // The crew member with the best pilot skill (the driver on ties).
    EntityHandle findBestDriver();
    // Takes the best pilot out of its seat.
    EntityHandle takeBestDriverCandidate();
    // Everyone out at the vehicle's position (its destruction).
    std::vector<EntityHandle> ejectAllCrew();
    // The dead driver out, and the best pilot to the wheel.
    void ejectDeadDriver();
    // Everyone out without placing them (the world's respawn).
    std::vector<EntityHandle> unloadCrew();
    // The valid crew, changing nothing.
    std::vector<EntityHandle> getCrew();
    void getCrew(std::vector<EntityHandle>& crew) override;
    void unloadCrew(std::vector<EntityHandle>& crew) override;
    // The seat interface of the actor.
    void removeDriver(EntityHandle& removed) override { removed = removeDriver(); }
    void removeGunner(EntityHandle& removed) override { removed = removeGunner(); }
    void removeOccupant(EntityHandle& removed) override { removed = takeBestDriverCandidate(); }
    EntityHandle setDriver(EntityHandle unit) override { return seatDriver(unit); }

    // ---- Cargo
    UseResult addItem(EntityHandle item, EntityHandle& holder, int32_t count, bool force) override;
    UseResult removeItem(EntityHandle item, EntityHandle& removed, int32_t count, int32_t flags) override;
    void listItems(std::vector<EntityHandle>& items) override;
    EntityHandle getInventory() override { return carInventory; }
    bool holdsItem(EntityHandle item) override;
    // The controls or an item of the cargo; nothing is tidied on the way.
    bool containsItem(EntityHandle item) override;
    int32_t queryQuantity(const QuantityDescription& quantity, const WorldZone& zone) override;

    // ---- Damage and repair
    void takeDamage(CombatMessage& message) override;
    // Hit points to 0 and the "Death" state; nobody thrown out.
    void killOutright(const halcyx::WideString& deathType) override;
    int32_t getMinDamage(EntityHandle attacker) override;
    int32_t getMaxDamage(EntityHandle attacker) override;
    halcyx::WideString getAmmoVariant() override { return halcyx::WideString("Full Metal Jacket"); }
    UseResult applySkill(const halcyx::WideString& skill, EntityHandle user, EntityHandle tool) override;
    bool getApplicableSkill(halcyx::WideString& skill) override;
    // Raises a status value by a centre-weighted amount between lo and hi, plus 1; answers the amount.
    int32_t addStatusAmount(int32_t lo, int32_t hi, const halcyx::WideString& name);
    // The crash step of a blocked drive.
    void endDrive();
    // Names what the vehicle ran into.
    void recordHitMaterial(halcyx::MapObjectCore& object);
    // "Electrify" when the last damage was electrical, else "Explode".
    halcyx::WideString deathKind();
    // The file a sound event plays; empty for none.
    halcyx::WideString soundFile(int32_t event);
    // The race's sound word, "VehAPC" without a race.
    halcyx::WideString soundBase();

    // ---- Driving
    void moveTo(const halcyx::Vector3& destination, bool run, float stopDistance, float budgetScale,
                bool append) override;
    void moveStep() override;
    void stopMoving(bool immediately) override;
    void startDriving();
    bool canTurnToward(const halcyx::Vector3& point);
    void turnToward(const halcyx::Vector3& point);
    bool standsAt(const halcyx::Vector3& point);
    bool collidesAt(const halcyx::Vector3& point, std::vector<halcyx::MapObjectCore*>& found);
    bool overlapsObject(halcyx::MapObjectCore& object);
    // The vehicle's body lies over the entity's map box (a unit knocked down under it cannot get up).
    bool coversObject(EntityHandle entity) override;
    // Whether a map box (its bottom face carried into the vehicle frame) meets the body; touching counts.
    bool bodyMeetsBox(const halcyx::IntegerBox& cells, float& minX, float& maxX, float& minZ, float& maxZ) const;
    bool canRunOver(halcyx::MapObjectCore& object);
    void runOver(const std::vector<halcyx::MapObjectCore*>& found);
    // Tells the computer brains of the units ahead that the vehicle comes.
    void warnUnitsAhead();
    // 1.0 without a driver, else pilot skill × 0.005 + 0.5.
    float drivingFactor();
    // 2.0 when the top speed is exactly 2, else 3.
    float worldMapSpeedFactor() const { return maxSpeed == 2.0f ? 2.0f : 3.0f; }
    // A unit's pilot skill (0 for anything but a living actor).
    static int32_t pilotSkillOf(EntityHandle unit);

    // ---- Data
    halcyx::WideString hitMaterial;
    std::array<float, 6> lastHitBox{};
    int32_t surfaceType = -1;
    EntityHandle driver;
    EntityHandle controls;
    EntityHandle gunner;
    int32_t numPassengers = 7;
    std::array<EntityHandle, SeatCount> seats{};
    halcyx::Vector3 exitPoint;
    Attributes vehicleAttributes;
    ActorStatus status;
    EntityHandle requiredRepairObject;
    bool requiresRepairObject = false;
    bool gunnerEnabled = true;
    EntityHandle mainWeapon;
    EntityHandle inDriverHands;
    EntityHandle inGunnerHands;
    EntityHandle carInventory;
    bool run = false;
    bool reverse = false;
    int64_t lastRunTime = -10;
    halcyx::WideString currentAction;
    halcyx::Vector3 destination;
    std::vector<halcyx::Vector3> routePoints;
    std::vector<uint8_t> routeRunFlags;
    bool destReached = true;
    int32_t turningRate = 10;
    bool turnReached = false;
    float damageMulti = 1.0f;
    int32_t chance = 0;
    float acceleration = 5.0f;
    float maxSpeed = 3.0f;
    float maxRunSpeed = 6.0f;
    halcyx::Vector3 velocity;
    float boxWidth = 1.5f;
    float boxHeight = 2.0f;
    float boxLength = 3.5f;
    float endTurnTime = 0.0f;
    CombatMessage lastDamage;
    halcyx::WideString buttonSprite;
    bool havingTurn = false;

protected:
    // The sound keys: the engine's (the table index) and the surface loop's.
    int32_t engineKey() const;
    int32_t surfaceKey() const;
    // Plays a file at the vehicle under a key.
    virtual void emitSound(int32_t key, const halcyx::WideString& file, bool loop, int32_t channel);
    // Puts a seated or carried entity at the vehicle's position.
    void carryAlong(EntityHandle entity);
    // Clamps the seat count to 0..7.
    void clampSeats();
    // Sets the race index from the vehicle type.
    void takeRaceFromType();
    // The state the data implies: "Death", "Broken", "Parked" or "Idle".
    void settleState();
    // Vehicle frame coordinates of a world vector.
    halcyx::Vector3 toFrame(const halcyx::Vector3& v) const;
    halcyx::Vector3 fromFrame(const halcyx::Vector3& v) const;
    // Drops a dust puff at a corner.
    void dropDust(const halcyx::Vector3& corner);
    // The world's game clock and its mode.
    static int32_t worldMode();
    // The entity's "Player Index" field.
    int32_t& playerIndexField() { return playerIndex_; }
};

} // namespace kyv
