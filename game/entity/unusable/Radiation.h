#pragma once
// An invisible area that irradiates the living actors inside a sphere around
// it: every ten seconds of game time it hands its level to each of them.
// What the dose does is the actor's business. While the world editor is
// open it draws its radius as a green line.
#include <cstdint>

#include "game/entity/Entity.h"
#include "halcyx/math/Point.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class Radiation : public Entity {
public:
    static constexpr int32_t RecordVersion = 1;
    // Game time between two pulses (ms).
    static constexpr int64_t PulsePeriodMs = 10000;

    // The factory: "Radiation", kind 1.
    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeRadiation;

    Radiation();

    // Entity's drawing; in the world editor, the radius line through the render's context.
    void fillRenderInfo(halcyx::Render& render, halcyx::EntityRenderInfo& info) override;
    // Entity's init, level 1 over 10 m, not blocking, invisible.
    void init() override;
    // Entity's postLoad; the first pulse 1 ms later.
    void postLoad() override;
    // The first pulse 1 ms later.
    void onSpawn() override;
    // Nothing.
    void reset() override {}
    // One pulse: every living actor within the radius gets the level; the next in 10 s.
    void gameThink() override;
    // "Radius", "RadiationLevel", then Entity's properties; not blocking.
    void describeProperties(EntityStream& stream) override;
    // Reads or writes the record: version 1, Entity's record, radius, level.
    void stream(StreamContext& context) override;
    const Entity::ClassType& getClassType() override;

    // The ends of the editor's radius line on the screen: the centre and (x + radius, y, z), projected.
    void radiusLine(halcyx::Render& render, halcyx::Point& from, halcyx::Point& to) const;

    float radius = 10.0f;        // "Radius" (m)
    float radiationLevel = 1.0f; // "RadiationLevel"

private:
    // The next pulse 1 ms from now.
    void scheduleFirstPulse();
};

} // namespace kyv
