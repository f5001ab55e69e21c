#pragma once
// The stimulus of the computer brains: something happened (a unit saw an
// enemy, was hurt, heard fighting, caught a thief), who noticed it, what it
// is about, where and how strongly. Raisers hand an event to a unit's
// controller, which remembers it and passes it on to the brains of its
// members.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class BIStream;
class BOStream;
} // namespace halcyx

namespace kyv {

class GameEvent {
public:
    // The source name and line under which an unknown event name is reported.
    static constexpr const char* WarningSource = "game/entity/ai/game-event";
    static constexpr long WarningLine = 50;

    // A record of no known type: type -1, strength 1.0, time -1.
    GameEvent() = default;
    // A default record, then setType with these values.
    GameEvent(const halcyx::WideString& name, EntityHandle origin, EntityHandle subject,
              const halcyx::Vector3& position, float strength);

    // Looks the name up in the AI table's event list, copies the values and stamps the world time.
    void setType(const halcyx::WideString& name, EntityHandle origin, EntityHandle subject,
                 const halcyx::Vector3& position, float strength);

    // Writes the stored form: type, name, both handles, position, strength, time.
    void write(halcyx::BOStream& out) const;
    // Reads the stored form into this record; false (record unchanged) when the stream fails.
    bool read(halcyx::BIStream& in);

    // Hands the event to the controller of the unit's brain; nothing when there is none.
    static void deliverToController(EntityHandle unit, const GameEvent& event);
    // Builds an event and hands it to the controller of the unit's brain.
    static void raise(EntityHandle unit, const halcyx::WideString& name, EntityHandle origin, EntityHandle subject,
                      const halcyx::Vector3& position, float strength);
    // "tookDamage": the hurt unit tells its controller who hurt it (at the attacker's position).
    static void raiseTookDamage(EntityHandle hurt, EntityHandle attacker);
    // "hearCombat": a unit tells its controller of a fighter, heard at the given position.
    static void raiseHearCombat(EntityHandle unit, EntityHandle fighter, const halcyx::Vector3& position);
    // "caughtThief": the victim tells its controller who stole (at the thief's position).
    static void raiseCaughtThief(EntityHandle victim, EntityHandle thief);

    int32_t type = -1;        // index of the name in the AI table's event list; -1 not listed
    halcyx::WideString name;  // the event name
    EntityHandle origin;      // the unit that raised or perceived it
    EntityHandle subject;     // the entity it is about
    halcyx::Vector3 position; // where it happened
    float strength = 1.0f;    // its weight
    int64_t time = -1;        // world time (ms) when it was set
};

} // namespace kyv
