/*
 * Runs short-lived visual entities of three kinds: effects played a set number of times, looped
 * effects, and projectiles. playEffect or startFlight sets one up, and think then advances its
 * sequence and, for a projectile, takes a step. Sequence ends, arrivals and collisions meet in
 * onSequenceEnd, which replays the sequence or tells the owner and destroys the entity. The owner
 * is the attached entity and may vanish earlier, so it is looked up afresh for each call.
 * isStepBlocked keeps no state and serves ScenaryMove too.
 */
#include "game/entity/unusable/Unusable.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/entity/EntityWorld.h"
#include "game/entity/stream/EntityStream.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/map/LineSearch.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapSearch.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv {

namespace {

// Where a record of another version is reported, as the rest of the entity records do.
constexpr const char* unusableRecordSource = "game/entity/estream";
constexpr long unusableRecordVersionLine = 328;

// A world coordinate in map units, rounded to the nearest (halves away from zero).
int32_t unusableMapUnit(float value)
{
    // Four map units make one world unit, and the half is added away from zero before the
    // conversion cuts the fraction: 0.125 becomes 0.5, then 1.0, so 1, and -0.125 becomes -1.
    // Plain truncation would pull both to 0.
    const double scaled = static_cast<double>(value) * 4.0;
    return halcyx::toIntChecked(scaled < 0.0 ? scaled - 0.5 : scaled + 0.5);
}

halcyx::Integer3 unusableMapPoint(const halcyx::Vector3& point)
{
    return halcyx::Integer3(unusableMapUnit(point.x), unusableMapUnit(point.y), unusableMapUnit(point.z));
}

void readUnusableVector(halcyx::BIStream& in, halcyx::Vector3& v)
{
    v.x = in.readFloat();
    v.y = in.readFloat();
    v.z = in.readFloat();
}

void writeUnusableVector(halcyx::BOStream& out, const halcyx::Vector3& v)
{
    out.writeFloat(v.x);
    out.writeFloat(v.y);
    out.writeFloat(v.z);
}

} // namespace

const Unusable::ClassType Unusable::ClassTypeUnusable;

Entity* Unusable::ClassType::create(bool inWorld) const
{
    return createEntity<Unusable>(inWorld);
}

halcyx::WideString Unusable::ClassType::name() const
{
    return halcyx::WideString("Unusable");
}

int32_t Unusable::ClassType::kind() const
{
    return 0;
}

Unusable* Unusable::createInWorld()
{
    return static_cast<Unusable*>(ClassTypeUnusable.create(true));
}

Unusable::Unusable()
{
    className_ = halcyx::WideString("Unusable");
}

void Unusable::init()
{
    Entity::init();
    kind = KindCounted;
    destination = halcyx::Vector3();
    repeatCount = 1;
    collide = 0;
    stepScale = 1.0f;
    endAnimAtDest = 1;
    direction = halcyx::Vector3();
    markNotBlocking();
    drawingFlags |= DrawingFullBright;
}

// Leaves the effect as it is; Entity's reset is not called either.
void Unusable::reset()
{
}

void Unusable::markNotBlocking()
{
    flags |= halcyx::MapSearch::FlagEthereal;
}

// Drops a handle that has gone stale, and returns null then, so callers must test the result.
Entity* Unusable::owner()
{
    if (!attached_.isValid()) {
        attached_ = EntityHandle();
        return nullptr;
    }
    return attached_.get();
}

// Call it after the position has changed. With a zero footprint only the box follows; otherwise
// the placement on the map is renewed.
void Unusable::refreshPlacement()
{
    if (footprint.isZero())
        moveBoxToPosition();
    else
        updateMapPlacement();
}

void Unusable::takeFrame(const halcyx::Matrix34& frame)
{
    orientation = frame.rotation;
    position = frame.translation;
    refreshPlacement();
}

void Unusable::startFlight(const halcyx::Matrix34& frame, const halcyx::WideString& sprite, const halcyx::Vector3& goal,
                           bool collides, float scale, bool endAtDestination)
{
    displayName_ = halcyx::WideString("Projectile");
    collide = collides ? 1 : 0;
    endAnimAtDest = endAtDestination ? 1 : 0;
    stepScale = scale;
    kind = KindProjectile;
    destination = goal;
    // Worked out once from the starting point. moveStep follows this fixed line, so a destination
    // changed later moves the arrival test but does not steer the flight.
    direction = (destination - frame.translation).normalized();
    takeFrame(frame);
    setSprite(sprite);
    updateMapPlacement();
    thinkEvenWithoutSequence();
    // The first step starts one unit along the way; the next step refreshes the placement.
    position += (destination - position).normalized();
}

void Unusable::playEffect(const halcyx::Matrix34& frame, const halcyx::WideString& sprite,
                          const halcyx::WideString& sequence, int32_t count)
{
    // A count of 0 loops. A count of 3 leaves repeatCount at 2: the sequence starts once here and
    // onSequenceEnd replays it twice, three plays in all.
    kind = count != 0 ? KindCounted : KindLooped;
    displayName_ = halcyx::WideString("Effect ") + sprite;
    orientation = frame.rotation;
    position = frame.translation;
    repeatCount = count - 1;
    // The sprite must be in place before the sequence is set, since the sequence is one of the
    // sprite's.
    setSprite(sprite);
    sequenceName_ = sequence;
    refreshPlacement();
    setSequence(sequence);
    updateMapPlacement();
    thinkEvenWithoutSequence();
}

void Unusable::thinkEvenWithoutSequence()
{
    // Without a sequence nothing would schedule a think, and the effect would stay for good: it thinks once
    // more and ends.
    if (nextEngineThink_ == 0.0f)
        nextEngineThink_ = currentWorldTime();
}

void Unusable::think()
{
    advanceSequence();
    // Advancing the sequence may already have ended the entity, and the owner's callback below may
    // end it too, which is why it is checked again before the step.
    if (isDestroyed() || kind != KindProjectile)
        return;
    // The owner hears the position before this think's step is taken.
    if (Entity* notified = owner())
        notified->onProjectileMoved(position);
    if (!isDestroyed())
        moveStep();
}

// Uses the current frame's own value and holds on to the last one: with values 2, 3 and 4 and a
// scale of 1.5, frame 1 gives 4.5 and frame 7 gives 6. A sprite without values gives 0, and the
// projectile stands still.
float Unusable::stepLength() const
{
    const std::vector<float>& steps = frameValues();
    if (steps.empty())
        return 0.0f;
    const size_t frame = sequenceFrame == BeforeFirstFrame ? 0 : sequenceFrame;
    return steps[std::min(frame, steps.size() - 1)] * stepScale;
}

void Unusable::moveStep()
{
    const float length = stepLength();
    const halcyx::Vector3 velocity = direction * length;
    // Ends when less than one step remains, without moving onto the destination: at step 3 with 2
    // left, the owner is told the present position. With exactly 3 left, one more step is taken
    // and the next think ends it. With endAnimAtDest at 0 the projectile flies on past.
    if ((destination - position).length() < length && endAnimAtDest != 0) {
        onSequenceEnd();
        return;
    }
    const halcyx::Vector3 next = position + velocity;
    if (collide != 0 && isStepBlocked(position, next, this)) {
        // Goes back by one step from where it stood, not from the blocked point, so the position
        // reported to the owner lies short of the obstacle.
        position -= velocity;
        refreshPlacement();
        onSequenceEnd();
        return;
    }
    position = next;
    refreshPlacement();
}

bool Unusable::isStepBlocked(const halcyx::Vector3& from, const halcyx::Vector3& to, Entity* self)
{
    EntityWorld* world = EntityWorld::current();
    // Without a world there is nothing to hit, and the step counts as free.
    if (world == nullptr)
        return false;
    halcyx::Integer3 first = unusableMapPoint(from);
    halcyx::Integer3 second = unusableMapPoint(to);
    // The first end has the larger x (ties: larger z, then larger y).
    const bool swap = second.x != first.x ? second.x > first.x
        : second.z != first.z             ? second.z > first.z
                                          : second.y > first.y;
    if (swap)
        std::swap(first, second);
    const halcyx::Integer3 low(std::min(first.x, second.x), std::min(first.y, second.y), std::min(first.z, second.z));
    // The upper corner lies one past the larger end, so a segment that is flat along an axis still
    // gets a box one unit thick: 5 to 5 becomes 5 to 6.
    const halcyx::Integer3 high(std::max(first.x, second.x) + 1, std::max(first.y, second.y) + 1,
                                std::max(first.z, second.z) + 1);
    halcyx::LineSearch search(low, high, self);
    search.boxMode = 0;
    search.segment.p0 = first;
    search.segment.p1 = second;
    search.anyKind = 1;
    search.includeEthereal = 0;
    world->entityMap().runSearch(search);
    return search.result != nullptr;
}

void Unusable::onSequenceEnd()
{
    // A sequence that cannot be played again ends the effect instead.
    if (kind == KindLooped && setSequence(sequenceName_))
        return;
    // A projectile matches neither replay case, so its first call here ends it. For a counted
    // effect, repeatCount holds the plays still to come.
    if (kind == KindCounted && repeatCount != 0) {
        --repeatCount;
        if (setSequence(sequenceName_))
            return;
    }
    // The callback comes before destroy, while the position and the owner handle are still usable.
    if (Entity* notified = owner()) {
        if (kind == KindProjectile)
            notified->onProjectileArrived(position);
        else
            notified->onEffectFinished();
    }
    destroy();
}

// Sounds of the sequence are passed to the owner; an effect without one stays silent.
void Unusable::playSound(int32_t event)
{
    if (Entity* notified = owner())
        notified->playSound(event);
}

void Unusable::describeProperties(EntityStream& stream)
{
    Entity::describeProperties(stream);
    stream.intProperty("Type", kind, 0, 3, 0);
    stream.floatProperty("X", destination.x, 0.0f, 2, 0);
    stream.floatProperty("Y", destination.y, 0.0f, 2, 0);
    stream.floatProperty("Z", destination.z, 0.0f, 2, 0);
    stream.intProperty("repeat", repeatCount, 1, 3, 0);
    // The flag is kept as a number but exchanged as a bool, so it goes through a local and comes
    // back as 0 or 1, whether or not the stream changed it.
    bool collides = collide != 0;
    stream.boolProperty("Collide", collides, false, 1, 0);
    collide = collides ? 1 : 0;
    stream.floatProperty("modifier", stepScale, 1.0f, 2, 0);
    bool endAtDestination = endAnimAtDest != 0;
    stream.boolProperty("endAnimAtDest", endAtDestination, true, 1, 0);
    endAnimAtDest = endAtDestination ? 1 : 0;
    stream.floatProperty("dir.X", direction.x, 0.0f, 2, 0);
    stream.floatProperty("dir.Y", direction.y, 0.0f, 2, 0);
    stream.floatProperty("dir.Z", direction.z, 0.0f, 2, 0);
    markNotBlocking();
}

void Unusable::stream(StreamContext& context)
{
    if (context.input != nullptr) {
        halcyx::BIStream& in = *context.input;
        if (in.readInt() != RecordVersion) {
            halcyx::reportErrorAt(halcyx::warningChannel, unusableRecordSource, unusableRecordVersionLine,
                                  "incorrect version");
            // Marks the stream as failed, so that whoever reads on can tell this record was not
            // taken.
            in.addState(halcyx::Stream::Fail);
            return;
        }
        Entity::stream(context);
        // Values are read into locals in the order the output branch writes them, and taken over
        // together only if the whole record arrived. Entity's part has been read by then and is
        // not undone.
        const int32_t readKind = in.readInt();
        halcyx::Vector3 readDestination;
        readUnusableVector(in, readDestination);
        const int32_t readRepeat = in.readInt();
        const uint8_t readCollide = in.readByte();
        const float readScale = in.readFloat();
        const uint8_t readEnd = in.readByte();
        halcyx::Vector3 readDirection;
        readUnusableVector(in, readDirection);
        // A record cut short keeps the effect's values.
        if (!in.failed()) {
            kind = readKind;
            destination = readDestination;
            repeatCount = readRepeat;
            collide = readCollide != 0 ? 1 : 0;
            stepScale = readScale;
            endAnimAtDest = readEnd != 0 ? 1 : 0;
            direction = readDirection;
        }
    } else if (context.output != nullptr) {
        halcyx::BOStream& out = *context.output;
        out.writeInt(RecordVersion);
        Entity::stream(context);
        out.writeInt(kind);
        writeUnusableVector(out, destination);
        out.writeInt(repeatCount);
        out.writeByte(collide);
        out.writeFloat(stepScale);
        out.writeByte(endAnimAtDest);
        writeUnusableVector(out, direction);
    }
    // Set last, so the effect stays non-blocking whatever flags Entity's record brought in.
    markNotBlocking();
}

const Entity::ClassType& Unusable::getClassType()
{
    return ClassTypeUnusable;
}

} // namespace kyv
