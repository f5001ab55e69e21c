#pragma once
// A placed door: it blocks movement while shut and lets units pass while
// open. Characters open and close it with a use (directly, or relayed by a
// switch), its proximity sensor and auto-close timer move it by themselves,
// and trigger scripts through setActive. It may be locked (keys with its tag
// name, the lockpick skill, a switch), be a trap door that drops what stands
// on it, a laser door worked only through a switch that cuts living units in
// half when it shuts on them, or a breakable door that explosions destroy.
// Its look follows its state through named sequences.
#include <cstdint>

#include "game/entity/usable/Usable.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class Door : public Usable {
public:
    // The version of the binary record.
    static constexpr int32_t RecordVersion = 1;

    // The factory: "Door", kind 1.
    class ClassType : public Entity::ClassType {
    public:
        // A new door; in the world it goes into the current table and is initialised and spawned there.
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeDoor;

    // A door as constructed, not in a table.
    Door();

    // Usable's init, the default values, the first think at one second, seen on the map.
    void init() override;
    // Entity's postLoad, then the state rebuilt from "Is Open" (a broken door stays broken).
    void postLoad() override;
    // Closes without a user (setActive(false)).
    void reset() override;
    // Finishes an opening or a closing; an opening arms the auto close.
    void onSequenceEnd() override;
    // The animation step, then the sensor.
    void think() override;
    // The auto close.
    void gameThink() override;
    // The lock sounds (0 rattle, 1 unlocked, 2 picked, 3 electronic pick) and the state cue (-44).
    void playSound(int32_t event) override;
    // Not a trap door.
    bool isUsable() override { return !trapDoor; }
    // True.
    bool isDoor() override { return true; }
    // The "Trap Door" property.
    bool isTrapDoor() override { return trapDoor; }
    // Opens, closes, unlocks or locks for the user; the second handle is the item used or a relaying switch.
    UseResult use(EntityHandle user, EntityHandle second) override;
    // The state name: "Closed", "Opening", "Opened", "Closing", "Death" (empty before the first).
    halcyx::WideString getCurrentAction() override { return stateName; }
    // Lockpicking: unlocks a locked door, locks an unlocked one.
    UseResult applySkill(const halcyx::WideString& skill, EntityHandle user, EntityHandle tool) override;
    // True for "lockpick" on a door that is not a laser door.
    bool getApplicableSkill(halcyx::WideString& skill) override;
    // A breakable door hit by an explosive weapon is destroyed (and lets units pass).
    void takeDamage(CombatMessage& message) override;
    // "Is Open".
    bool isOpen() override { return doorOpen; }
    // Not "Is Open".
    bool isClosed() override { return !doorOpen; }
    // "Is Locked".
    bool isLocked() override { return locked; }
    // True: nothing keeps a plain door from opening.
    bool canOpen(EntityHandle acting) override;
    // The blocking test; a laser door cuts the living actors in its box instead and answers true.
    bool canClose(EntityHandle acting) override;
    // Opens (true) or closes (false) without a user; locks are not consulted.
    void setActive(bool on) override;
    // True from the start of an opening to the start of a closing.
    bool isActive() override { return active; }
    // Locks or unlocks; a locked door is lockable.
    void setLocked(bool on) override;
    // The door's properties, then Usable's.
    void describeProperties(EntityStream& stream) override;
    // Reads or writes the record: version 1, Usable's record, the door's stored values.
    void stream(StreamContext& context) override;
    // The door's factory.
    const Entity::ClassType& getClassType() override;

    // Sets the state and plays its sequence; names outside the five states change nothing.
    virtual void setDoorState(const halcyx::WideString& name);
    // Passable and open; a trap door drops what stands on it.
    virtual void markOpen();
    // Blocking and shut.
    virtual void markClosed();

    bool doorOpen = false;                                 // "Is Open"
    bool openOutwards = false;                             // "Open Outwards": the "Out" sequences
    bool locked = false;                                   // "Is Locked"
    bool lockable = false;                                 // "Is Lockable"
    int32_t chanceToUnlock = 0;                            // "Chance to Unlock"; 0: the lock cannot be picked
    bool autoClose = false;                                // "Auto Close"
    int32_t timeOpen = 10;                                 // "Time Open" (s)
    bool canBreak = false;                                 // "CanBreak"
    halcyx::WideString soundType{"KYVInterior1"};          // "Type of sounds"
    bool sensorOpen = false;                               // "Sensor Open"
    float sensorRange = 3.0f;                              // "Sensor Range" (map units)
    bool trapDoor = false;                                 // "Trap Door"
    bool laserDoor = false;                                // "Laser Door"
    halcyx::WideString stateName;                          // the current state
    bool active = false;                                   // not stored
    float nextSensorTime = 1.0f;                           // world time of the next sensor check
    static constexpr float sensorPeriod = 0.5f;            // between two checks (s)
    static constexpr float lockedSensorPeriod = 2.5f;      // between two checks of a locked door (s)
    static constexpr int64_t millisecondsPerSecond = 1000; // of "Time Open"

private:
    // The sequence a state shows: "Closed" and "Death" as they are, the movements with "In" or "Out".
    halcyx::WideString sequenceOf(const halcyx::WideString& state) const;
    // Drops every entity standing on a trap door.
    void dropStanding();
    // The sensor's check at the world time.
    void senseUnits(float now);
};

} // namespace kyv
