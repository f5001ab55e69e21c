/*
 * Gives points around it a colour or fog that fades with distance, and can follow another entity.
 * init enters the light in the world's list and destroy takes it out; update moves it with the
 * followed entity and ends it when that link no longer holds, while think steps the flicker. tint
 * and fogAt both go through reaches, which relies on radiusSq and invRadiusSq, so a change of
 * radius needs both worked out again, as completeValues does.
 */
#include "game/entity/unusable/Light.h"

#include <algorithm>

#include "game/entity/EntityWorld.h"
#include "game/entity/stream/EntityStream.h"
#include "game/world/World.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/map/MapObjectCore.h"
#include "halcyx/map/MapSearch.h"
#include "halcyx/math/StrictMath.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv {

using halcyx::ColorVector;
using halcyx::Vector3;
using halcyx::WideString;

namespace {

// Where a record of another version is reported, as the rest of the entity records do.
constexpr const char* lightRecordSource = "game/entity/estream";
constexpr long lightRecordVersionLine = 328;
// The picture a light shows in the editor.
constexpr const char* lightSprite = "sprites/misc/light.spr";
// The first flicker step after init, seconds.
constexpr float firstFlickerDelay = 0.1f;
// Brightness lost per letter after "a".
constexpr float flickerStep = 0.04f;
constexpr float radiansToDegrees = 57.29577951308232f;

World* currentWorld()
{
    // Null when there is no current world or it is not a World, so callers must check.
    return dynamic_cast<World*>(EntityWorld::current());
}

ColorVector asColour(const Vector3& v)
{
    return ColorVector(v.x, v.y, v.z);
}

} // namespace

const Light::ClassType Light::ClassTypeLight;

Entity* Light::ClassType::create(bool inWorld) const
{
    return createEntity<Light>(inWorld);
}

WideString Light::ClassType::name() const
{
    return WideString("Light");
}

int32_t Light::ClassType::kind() const
{
    return 1;
}

Light::Light()
{
    className_ = WideString("Light");
}

void Light::init()
{
    Entity::init();
    flags |= halcyx::MapSearch::FlagEthereal;
    flags |= halcyx::MapObjectCore::FlagInvisible;
    lightOn = true;
    nightOnly = false;
    radius = 2.0f;
    rateMs = 0;
    color1 = Vector3(1.0f, 1.0f, 1.0f);
    intensityString = WideString();
    repeatIntensity = true;
    useColor2 = false;
    color2 = Vector3(1.0f, 1.0f, 1.0f);
    useArc = false;
    arcDegrees = 360;
    setSprite(WideString(lightSprite));
    intensityPos = 0;
    lightEnabled = true;
    attachedToEntity = !attached().isNull();
    radiusSq = radius * radius;
    // For the radius of 2 these are 4 and 0.25; they let reaches compare squared distances without
    // a square root.
    invRadiusSq = 1.0f / radiusSq;
    attachFrame = halcyx::Matrix34();
    attachedSequence = attachedSequenceNow();
    if (World* world = currentWorld())
        world->addLight(handle());
    setNextEngineThink(currentWorldTime() + firstFlickerDelay);
}

void Light::postLoad()
{
    Entity::postLoad();
    // A saved game's light keeps the sequence it was attached in: the followed entity may have moved on since.
    if (World::savedGameMode == 0)
        attachedSequence = attachedSequenceNow();
}

void Light::destroy()
{
    // A second call stops here, so the light leaves the world's list only once.
    if (isDestroyed())
        return;
    if (World* world = currentWorld())
        world->removeLight(handle());
    Entity::destroy();
}

void Light::reset()
{
    // A light whose entity still exists is removed; one that stands free is left as it is.
    if (attached().isValid())
        remove();
}

void Light::update()
{
    Entity::update();
    if (isDestroyed())
        return;
    // The flag stays set when the followed entity is gone, which tells a light that lost its
    // entity from one that stands free.
    if (attachedToEntity) {
        EntityHandle link = attached();
        Entity& followed = *link.get();
        if (!link.isValid()) {
            switchOff();
        } else if (!followed.isPlacedOnMap() && !followed.vehicle().isValid()) {
            // Carried (in an inventory, say) and in no vehicle: nothing to shine from.
            switchOff();
        } else {
            // attachFrame is relative to the followed entity and is carried along with its turn
            // and place. For an unturned entity at (10, 0, 5) and an offset of (0, 1, 0) the light
            // stands at (10, 1, 5).
            for (int32_t i = 0; i < 3; ++i)
                orientation.setRow(i, followed.orientation.transform(attachFrame.rotation.row(i)));
            position =
                halcyx::Matrix34(followed.orientation, followed.position).transformPoint(attachFrame.translation);
            // For anything but an actor, a new sequence ends the light; an actor may change
            // sequences and keep it.
            if (!followed.isActor() && followed.sequenceName().compare(attachedSequence) != 0)
                switchOff();
        }
    }
    // switchOff only clears flags; the removal waits until the followed entity has been dealt
    // with.
    if (!lightEnabled)
        destroy();
}

void Light::think()
{
    if (!intensityString.isEmpty()) {
        ++intensityPos;
        // With the string "az" the position runs 0, 1, 0, 1. Without repetition, the step past the
        // last letter ends the light.
        if (intensityPos >= static_cast<int32_t>(intensityString.length())) {
            if (!repeatIntensity) {
                destroy();
                return;
            }
            intensityPos = 0;
        }
    }
    // The rate is in milliseconds and world time in seconds: 100 gives a step every 0.1 s.
    setNextEngineThink(currentWorldTime() + static_cast<float>(rateMs) * 0.001f);
}

void Light::setAttachFrame(const halcyx::Matrix34& frame)
{
    attachFrame = frame;
}

// Call this once the target shows the sequence the light belongs to: its name is noted here, and
// update compares against it.
void Light::setAttached(EntityHandle link)
{
    Entity::setAttached(link);
    attachedToEntity = true;
    attachedSequence = attachedSequenceNow();
}

bool Light::isLightShining(bool night)
{
    // lightOn shines by day and night, nightOnly by night alone; neither counts once lightEnabled
    // is cleared.
    return lightEnabled && (lightOn || (nightOnly && night));
}

WideString Light::attachedSequenceNow()
{
    EntityHandle link = attached();
    return link.isValid() ? link.get()->sequenceName() : WideString();
}

void Light::switchOff()
{
    lightOn = false;
    nightOnly = false;
    lightEnabled = false;
}

float Light::flickerFactor()
{
    if (intensityString.isEmpty())
        return 1.0f;
    const int32_t length = static_cast<int32_t>(intensityString.length());
    // The position can come from a record or outlast a change of the string, so one out of range
    // starts over.
    if (intensityPos < 0 || intensityPos >= length)
        intensityPos = 0;
    // Letters outside "a".."z" count as the nearest of them: the factor stays within 0..1.
    const int32_t letter = std::clamp(static_cast<int32_t>(intensityString[static_cast<uint32_t>(intensityPos)]),
                                      static_cast<int32_t>(u'a'), static_cast<int32_t>(u'z'));
    // "a" gives 1, "m", 12 letters on, gives 0.52, and "z" gives 0.
    return 1.0f - static_cast<float>(letter - u'a') * flickerStep;
}

// distanceSquared must be the squared distance from the light to the point; it is not checked
// against them. falloff is written only when the answer is true.
bool Light::reaches(const Vector3& point, float distanceSquared, float& falloff)
{
    // A radius of 0 or less reaches nothing (its inverse would not be a number).
    if (radius <= 0.0f || distanceSquared > radiusSq)
        return false;
    // A bound of 0 or less sets no limit. With the light at y 3 and a high bound of 1, a point at
    // y 4.5 is not reached.
    if (highBound > 0.0f && point.y > position.y + highBound)
        return false;
    if (lowBound > 0.0f && point.y < position.y - lowBound)
        return false;
    if (useArc) {
        const Vector3 u = (point - position).normalized();
        // Row 2 of the orientation is the direction the arc is centred on.
        const Vector3 facing = orientation.row(2);
        const float lengths = facing.length() * u.length();
        float angle = 0.0f;
        // At the light's own position there is no direction: the angle stays 0 and the point
        // counts as straight ahead.
        if (lengths > 0.0f) {
            const float c = u.dot(facing) / lengths;
            if (c >= -1.0f && c <= 1.0f)
                angle = halcyx::strictAcos(c);
        }
        // arcDegrees is the full opening, half to each side: with 90, a point 50 degrees off the
        // axis is out.
        if (static_cast<float>(arcDegrees) * 0.5f < angle * radiansToDegrees)
            return false;
    }
    // 1 at the light and 0 at the rim, falling with the squared distance: radius 2 and distance 1
    // give 1 - 1 * 0.25 = 0.75.
    falloff = 1.0f - distanceSquared * invRadiusSq;
    return true;
}

ColorVector Light::tint(const Vector3& point, float distanceSquared)
{
    float k = 0.0f;
    if (!reaches(point, distanceSquared, k))
        return ColorVector();
    ColorVector colour = asColour(color1);
    // The falloff mixes the colours, color1 at the centre and color2 at the rim, and then fades
    // the result as well. With k at 0.75, a red of 1 in color1 and 0 in color2 mixes to 0.75 and
    // leaves as 0.5625 when there is no flicker.
    if (useColor2)
        colour = (asColour(color1) - asColour(color2)) * k + asColour(color2);
    colour *= flickerFactor();
    return colour * k;
}

bool Light::fogAt(const Vector3& point, float distanceSquared, ColorVector& colour, float& alpha)
{
    float k = 0.0f;
    if (!reaches(point, distanceSquared, k))
        return false;
    colour = asColour(color1);
    // Distance and flicker act on alpha alone, not on the colour: a falloff of 0.75, the letter
    // "m" and a fog alpha of 0.5 give 0.195. useFog is not consulted here.
    alpha = k * flickerFactor() * fogAlpha;
    return true;
}

bool Light::overlayContribution(const Vector3& point, float distanceSquared, ColorVector& colour, float& weight)
{
    return fogAt(point, distanceSquared, colour, weight);
}

// Brings the derived values in line with newly read ones. It also enables the light again and
// resets attachFrame, so a caller that needs the old frame must keep a copy.
void Light::completeValues()
{
    if (radius > 0.0f) {
        radiusSq = radius * radius;
        invRadiusSq = 1.0f / radiusSq;
    } else {
        // There is no inverse of 0; reaches turns such a radius down before it uses either value.
        radiusSq = 0.0f;
        invRadiusSq = 0.0f;
    }
    lightEnabled = true;
    attachedToEntity = !attached().isNull();
    attachFrame = halcyx::Matrix34();
    // At a rate of 0 think would be due again at the same world time.
    rateMs = std::max(rateMs, MinimumRateMs);
    flags |= halcyx::MapSearch::FlagEthereal;
}

void Light::describeProperties(EntityStream& s)
{
    s.section("Light");
    Entity::describeProperties(s);
    s.group("Light");
    s.boolProperty("On/Off switch", lightOn, true, 1, 2);
    s.boolProperty("Night Only", nightOnly, false, 1, 1);
    s.floatProperty("Radius (meters)", radius, 2.0f, 2, 3);
    s.intProperty("Rate of change (ms)", rateMs, 0, 3, 3);
    s.vector3Property("Color1", color1, Vector3(1.0f, 1.0f, 1.0f), 3);
    s.textProperty("Intensity string (a-z)", intensityString, "", 3);
    s.boolProperty("Repeating light intenstity", repeatIntensity, true, 1, 2);
    s.intProperty("IntensityPos", intensityPos, 0, 3, 0);
    s.boolProperty("Use Color2", useColor2, false, 1, 2);
    s.vector3Property("Color2", color2, Vector3(1.0f, 1.0f, 1.0f), 2);
    s.boolProperty("Use Arc", useArc, false, 1, 3);
    s.intProperty("Arc (degrees)", arcDegrees, 360, 3, 3);
    s.floatProperty("High Bound", highBound, 0.0f, 2, 1);
    s.floatProperty("Low Bound", lowBound, 0.0f, 2, 1);
    s.boolProperty("Use Fog", useFog, false, 1, 3);
    s.floatProperty("Fog Alpha", fogAlpha, 0.0f, 2, 3);
    // A saved game keeps how the light follows its entity: the frame relative to it and the sequence it was
    // attached in, whose change switches the light off.
    const bool savedGame = World::savedGameMode != 0;
    // Local copies, because completeValues overwrites both members; a saved game's values go back
    // in after it. attachedSequence is read in place, since completeValues leaves it alone.
    bool following = attachedToEntity;
    halcyx::Matrix34 frame = attachFrame;
    if (savedGame) {
        s.boolProperty("attachedToEntity", following, false, 1, 0);
        s.frameProperty("attachFrame", frame, halcyx::Matrix34(), 0);
        s.textProperty("attachedSequence", attachedSequence, "", 0);
    }
    // Only the passes that give the light values complete them: the checksum,
    // write and listing passes leave the frame its follower set alone.
    if (s.mode() == EntityStream::Apply || s.mode() == EntityStream::Read)
        completeValues();
    if (savedGame && s.mode() == EntityStream::Read) {
        attachedToEntity = following;
        attachFrame = frame;
    }
}

void Light::stream(StreamContext& context)
{
    if (context.input != nullptr) {
        halcyx::BIStream& in = *context.input;
        // Another version is refused before Entity's part is read, so the light keeps the values
        // it had.
        if (in.readInt() != RecordVersion) {
            halcyx::reportErrorAt(halcyx::warningChannel, lightRecordSource, lightRecordVersionLine,
                                  "incorrect version");
            in.addState(halcyx::Stream::Fail);
            return;
        }
        Entity::stream(context);
        // These reads must match the writes below in order and width: the light's part of the
        // record has no field names to find a value by.
        lightOn = in.readByte() != 0;
        nightOnly = in.readByte() != 0;
        radius = in.readFloat();
        rateMs = in.readInt();
        color1.x = in.readFloat();
        color1.y = in.readFloat();
        color1.z = in.readFloat();
        in.readWideString(intensityString);
        repeatIntensity = in.readByte() != 0;
        intensityPos = in.readInt();
        useColor2 = in.readByte() != 0;
        color2.x = in.readFloat();
        color2.y = in.readFloat();
        color2.z = in.readFloat();
        useArc = in.readByte() != 0;
        arcDegrees = in.readInt();
        highBound = in.readFloat();
        lowBound = in.readFloat();
        useFog = in.readByte() != 0;
        fogAlpha = in.readFloat();
    } else if (context.output != nullptr) {
        halcyx::BOStream& out = *context.output;
        out.writeInt(RecordVersion);
        Entity::stream(context);
        out.writeByte(lightOn ? 1 : 0);
        out.writeByte(nightOnly ? 1 : 0);
        out.writeFloat(radius);
        out.writeInt(rateMs);
        out.writeFloat(color1.x);
        out.writeFloat(color1.y);
        out.writeFloat(color1.z);
        out.writeWideString(intensityString);
        out.writeByte(repeatIntensity ? 1 : 0);
        out.writeInt(intensityPos);
        out.writeByte(useColor2 ? 1 : 0);
        out.writeFloat(color2.x);
        out.writeFloat(color2.y);
        out.writeFloat(color2.z);
        out.writeByte(useArc ? 1 : 0);
        out.writeInt(arcDegrees);
        out.writeFloat(highBound);
        out.writeFloat(lowBound);
        out.writeByte(useFog ? 1 : 0);
        out.writeFloat(fogAlpha);
        // Writing (a saved game, a copy) leaves the light as it is.
        return;
    }
    // The record's light fields hold neither the squared radius nor the attach frame, so both are
    // set anew after reading; whether the light follows something is taken from its current link.
    completeValues();
}

const Entity::ClassType& Light::getClassType()
{
    return ClassTypeLight;
}

} // namespace kyv
