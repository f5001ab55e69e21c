#pragma once
// A breakable machine with an on/off state: while on it runs its "default"
// animation and idle hum, while off it stands in its "off" sequence. A
// switch toggles it through a relayed use, triggers set the state directly.
// When it breaks it blasts nothing: it tells every other entity of its tag
// to die the death "Explode", so one broken machine brings its whole tagged
// group down, each member once.
#include <cstdint>

#include "game/entity/unusable/Breakable.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class StateBreakable : public Breakable {
public:
    static constexpr int32_t RecordVersion = 1;

    // The factory: "StateBreakable", kind 1.
    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeStateBreakable;

    // The explosion sounds played last by explode and by the deaths of state breakables (0 before the first).
    static int32_t lastExplodeSound;
    static int32_t lastDeathSound;

    StateBreakable();

    // Breakable's init, seen, on.
    void init() override;
    // Breakable's reset (full hit points), then off.
    void reset() override;
    // A relaying switch toggles the machine (code 0); a character's use answers "doesNothing" (0x40).
    UseResult use(EntityHandle user, EntityHandle second) override;
    // Dies: breaks, then shows "Death" + the death's name (and its sounds) when the sprite has it, else "off".
    void killOutright(const halcyx::WideString& deathType) override;
    // While intact: on (hum, "default") or off (silent, "off", the overlay ended).
    void setActive(bool on) override;
    bool isActive() override { return on; }
    // Breaks without a blast: silent, "Death", sounds and flash, then the tag-mates die the death "Explode".
    void explode() override;
    // "On:", then Breakable's properties; the state follows.
    void describeProperties(EntityStream& stream) override;
    // Reads or writes the record: version 1, the state, Breakable's record; the state follows.
    void stream(StreamContext& context) override;
    const Entity::ClassType& getClassType() override;

    bool on = true; // "On:"

private:
    // Starts the hum and "default", or stops the sound and shows "off"; `keepRunning` leaves a
    // sequence already shown where it stands (a record read back resumes it).
    void showState(bool keepRunning = false);
};

} // namespace kyv
