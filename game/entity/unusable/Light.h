#pragma once
// A point light. Designers place lights in a mission; effects, bursting
// objects and some creatures create them from entity files and attach them
// to the entity they follow. The world lists every light: the renderer asks
// it for the colour it adds at a point, fog lights tint the drawn objects
// around them, and the light level at an entity sums the lights reaching it.
// A light may flicker along a text of letters ("a" full to "z" dark), fade
// between two colours, shine only inside an arc, between two heights or at
// night, and remove itself when its flicker text runs out or the entity it
// follows goes away or changes its sequence.
#include <cstdint>

#include "game/entity/Entity.h"
#include "halcyx/math/ColorVector.h"
#include "halcyx/math/Matrix34.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/string/WideString.h"

namespace kyv {

// Final: the lighting passes that hold a Light ask its range and tint without a virtual call.
class Light final : public Entity {
public:
    // The version of the binary record.
    static constexpr int32_t RecordVersion = 1;
    // The shortest time between two steps of the flicker text, milliseconds.
    static constexpr int32_t MinimumRateMs = 66;

    // The factory: "Light", kind 1.
    class ClassType : public Entity::ClassType {
    public:
        // A new light; in the world it goes into the current table and is initialised and spawned there.
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeLight;

    // A light as constructed, not in a table.
    Light();

    // Entity's reset, then a white light of radius 2, switched on, not blocking and not drawn; joins the world's
    // lights and flickers from a tenth of a second on.
    void init() override;
    // Entity's, then remembers the sequence of the entity it follows.
    void postLoad() override;
    // Leaves the world's lights, then Entity's destroy.
    void destroy() override;
    // An attached light goes with the world's reset.
    void reset() override;
    // Entity's update, then follows the attached entity (switching off and going when it cannot).
    void update() override;
    // One step of the flicker text.
    void think() override;
    // Sets the frame relative to the followed entity.
    void setAttachFrame(const halcyx::Matrix34& frame) override;
    // Follows the entity from now on, remembering its current sequence.
    void setAttached(EntityHandle attached) override;
    // True: a light.
    bool isLight() override { return true; }
    // Enabled, and switched on or (night only) at night, dawn or dusk.
    bool isLightShining(bool night) override;
    // The "Use Fog" flag.
    bool isFogLight() override { return useFog; }
    // The radius: the light reaches the box position ± radius.
    float getLightRadius() override { return radius; }
    // Switches the light on or off.
    void setActive(bool active) override { lightOn = active; }
    // True while switched on.
    bool isActive() override { return lightOn; }
    // The properties of the light after Entity's.
    void describeProperties(EntityStream& stream) override;
    // Reads or writes the record: version 1, Entity's record, then the light's values.
    void stream(StreamContext& context) override;
    // The light's factory.
    const Entity::ClassType& getClassType() override;

    // The colour the light adds at a point at a squared distance from it.
    halcyx::ColorVector tint(const halcyx::Vector3& point, float distanceSquared) override;
    // The fog tint at a point at a squared distance: false when the point is not lit, else colour and alpha.
    bool fogAt(const halcyx::Vector3& point, float distanceSquared, halcyx::ColorVector& colour, float& alpha);
    // The map view's overlay contribution: fogAt.
    bool overlayContribution(const halcyx::Vector3& point, float distanceSquared, halcyx::ColorVector& colour,
                             float& weight) override;
    // Where the light shines from: its position.
    halcyx::Vector3 lightPosition() const override { return position; }
    // The squared radius.
    float lightRangeSquared() const override { return radiusSq; }
    // The flicker factor now: 1 for a steady light, "a" 1.0 down to "z" 0.0.
    float flickerFactor();
    // The steps after the property list and the record: squared radius and its inverse, enabled, attachment
    // from the Attached link, identity attach frame, the flicker rate at least 66 ms, not blocking.
    void completeValues();

    halcyx::Matrix34 attachFrame;             // frame relative to the followed entity
    bool lightOn = true;                      // switched on
    bool nightOnly = false;                   // switched off, still shines at night and twilight
    float radius = 2.0f;                      // reach, world units
    int32_t rateMs = 0;                       // between two flicker steps
    halcyx::Vector3 color1{1.0f, 1.0f, 1.0f}; // colour at the centre
    halcyx::WideString intensityString;       // flicker text "a".."z"; empty: steady
    bool repeatIntensity = true;              // the flicker text starts again at its end
    bool useColor2 = false;                   // blends towards color2 at the edge
    halcyx::Vector3 color2{1.0f, 1.0f, 1.0f}; // colour at the edge
    bool useArc = false;                      // shines only inside the arc around its facing
    int32_t arcDegrees = 360;                 // full angle of the arc
    float highBound = 0.0f;                   // above 0: no light higher than this above the light
    float lowBound = 0.0f;                    // above 0: no light lower than this below the light
    bool useFog = false;                      // tints drawn objects rather than lighting points
    float fogAlpha = 0.0f;                    // strength of the fog tint
    bool lightEnabled = true;                 // counts for the world and stays alive only while set
    bool attachedToEntity = false;            // follows the Attached entity
    float radiusSq = 4.0f;                    // radius squared (0 for a radius of 0 or less)
    float invRadiusSq = 0.25f;                // 1 / radiusSq (0 for a radius of 0 or less)
    int32_t intensityPos = 0;                 // position in the flicker text
    halcyx::WideString attachedSequence;      // the followed entity's sequence when it was attached

private:
    // The sequence of the Attached entity now.
    halcyx::WideString attachedSequenceNow();
    // Switched off for good: it counts no more and goes at its next update.
    void switchOff();
    // Tests 1 to 3 of a point: in reach, within the height bounds and the arc; the falloff when lit.
    bool reaches(const halcyx::Vector3& point, float distanceSquared, float& falloff);
};

} // namespace kyv
