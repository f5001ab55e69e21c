#pragma once
// A placed alarm box that belongs to a player. A unit friendly or neutral to
// that player that uses it raises it: the player's controller wakes all its
// members. A hostile unit sabotages it instead, and a broken alarm can no
// longer be raised until the world resets it.
#include <cstdint>

#include "game/entity/usable/Usable.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class Alarm : public Usable {
public:
    // The version of the binary record.
    static constexpr int32_t RecordVersion = 1;

    // The factory: "Alarm", kind 1.
    class ClassType : public Entity::ClassType {
    public:
        // A new alarm; in the world it goes into the current table and is initialised and spawned there.
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeAlarm;

    // An alarm as constructed, not in a table.
    Alarm();

    // Usable's init, not raised, seen on the map.
    void init() override;
    // Repaired and not raised.
    void reset() override;
    // True.
    bool isAlarm() override { return true; }
    // True when idle, intact and its player feels positively about the unit's player.
    bool mayBeRaisedBy(EntityHandle unit) override;
    // Raises or sabotages the alarm for the user (within reach, unless a switch relays the use).
    UseResult use(EntityHandle user, EntityHandle second) override;
    // Raises (waking the controller once) or lowers the alarm without a user; nothing when broken.
    void setActive(bool on) override;
    // Raised.
    bool isActive() override { return activated; }
    // The alarm's property, then Usable's.
    void describeProperties(EntityStream& stream) override;
    // Reads or writes the record: version 1, Usable's record, raised.
    void stream(StreamContext& context) override;
    // The alarm's factory.
    const Entity::ClassType& getClassType() override;

    bool activated = false; // "Activated"

private:
    // The controller of the alarm's player wakes all its members; nobody without such a player or controller.
    void wakeOwners();
};

} // namespace kyv
