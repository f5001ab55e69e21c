#pragma once
// The things of a map that are only seen: plain animated scenery, scenery
// with an on/off state that a switch toggles (a brain extractor hums while
// it stands), and the overlay, a short animation that an entity plays over
// itself and that follows its owner's visibility until its sequence ends.
// None of them blocks use or combat.
#include <cstdint>

#include "game/entity/Entity.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class Scenary : public Entity {
public:
    static constexpr int32_t RecordVersion = 1;

    // The factory: "Scenary", kind 1.
    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeScenary;

    Scenary();

    // Entity's init; drawn without a sight test.
    void init() override;
    // Nothing: scenery keeps its look over a mission's reset.
    void reset() override {}
    // Steps the animation.
    void think() override;
    // Reads or writes the record: version 1, Entity's record.
    void stream(StreamContext& context) override;
    const Entity::ClassType& getClassType() override;
};

class StateScenary : public Entity {
public:
    static constexpr int32_t RecordVersion = 1;

    // The factory: "StateScenary", kind 1.
    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeStateScenary;

    StateScenary();

    // Entity's init; drawn without a sight test; on.
    void init() override;
    // Nothing.
    void reset() override {}
    // Steps the animation; a brain extractor starts its hum again whenever it has ended.
    void think() override;
    // A relaying switch toggles the state (code 0); any other use answers "doesNothing" (0x40).
    UseResult use(EntityHandle user, EntityHandle second) override;
    // Sets the state; switching off ends the current overlay.
    void setActive(bool on) override;
    // The state.
    bool isActive() override { return stateOn; }
    // "On:", then Entity's properties; the state's sequence follows.
    void describeProperties(EntityStream& stream) override;
    // Reads or writes the record: version 1, the state, Entity's record; the state's sequence follows.
    void stream(StreamContext& context) override;
    const Entity::ClassType& getClassType() override;

    bool stateOn = true; // "On:"

private:
    // "default" when on, "off" when off; `keepRunning` leaves a sequence already shown where it
    // stands (a record read back resumes it).
    void showState(bool keepRunning = false);
};

class Overlay : public Entity {
public:
    static constexpr int32_t RecordVersion = 1;

    // The factory: "Overlay", kind 2.
    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeOverlay;

    Overlay();

    // Entity's init; not blocking, drawn late and again in the second pass, not current.
    void init() override;
    // Not current any more; goes.
    void onSequenceEnd() override;
    // Takes the owner's visibility, then steps the animation.
    void think() override;
    // Nothing: an overlay's sound cues are silent.
    void playSound(int32_t /*event*/) override {}
    // True: the world view never picks it.
    bool isVisualEffect() override { return true; }
    // True while the overlay sequence plays.
    bool isOverlayCurrent() override { return isCurrent; }
    // Plays "<sequence>Overlay" of the sprite at the owner's place and the orientation; goes at once without it.
    void playOverlay(const halcyx::WideString& sprite, const halcyx::WideString& sequence,
                     const halcyx::Matrix3& orientation) override;
    // Entity's properties, then "isCurrent".
    void describeProperties(EntityStream& stream) override;
    // Reads or writes the record: version 1, Entity's record, "isCurrent".
    void stream(StreamContext& context) override;
    const Entity::ClassType& getClassType() override;

    bool isCurrent = false; // "isCurrent"
};

} // namespace kyv
