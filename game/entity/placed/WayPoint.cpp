/*
 * Defines an entity that holds the values of one route point and passes them through the property
 * stream and the binary record. Both paths run Entity's part first, then the point's own values,
 * and finish by recomputing the tint from the tag name, so the colour follows whatever name the
 * entity has by then. The property path also turns a single old-style successor into the successor
 * list, which the record path stores as it is.
 */
#include "game/entity/placed/WayPoint.h"

#include <vector>

#include "game/entity/stream/EntityStream.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/map/MapObjectCore.h"
#include "halcyx/map/MapSearch.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv {

namespace {

// The actions a point may name, in the order the sheet offers them.
const char* const wayPointActions[] = {"None",  "Look Around", "Magic Low", "Magic High",
                                       "Punch", "Open Door",   "Close Door"};
// The list height the sheet gets per offered action, and on top.
constexpr int32_t actionRowHeight = 18;
constexpr int32_t actionListExtra = 3;
// Where a record of another version is reported, as the rest of the entity records do.
constexpr const char* wayPointRecordSource = "game/entity/estream";
constexpr long wayPointRecordVersionLine = 328;
// The share of the route colour in the point's tint.
constexpr float routeTintAmount = 0.75f;

} // namespace

const WayPoint::ClassType WayPoint::ClassTypeWayPoint;

Entity* WayPoint::ClassType::create(bool inWorld) const
{
    return createEntity<WayPoint>(inWorld);
}

halcyx::WideString WayPoint::ClassType::name() const
{
    return halcyx::WideString("WayPoint");
}

int32_t WayPoint::ClassType::kind() const
{
    return 1;
}

WayPoint::WayPoint()
{
    className_ = halcyx::WideString("WayPoint");
}

void WayPoint::init()
{
    // Entity's part comes first so that the bits set below are added to the flags it leaves. The
    // index and the action are not touched here.
    Entity::init();
    markNotBlocking();
    flags |= halcyx::MapObjectCore::FlagInvisible;
    nextWaypointList_ = halcyx::WideString();
    pauseTime_ = 0.0f;
    repeatAction_ = 0;
    useDirection_ = 0;
}

void WayPoint::markNotBlocking()
{
    flags |= halcyx::MapSearch::FlagEthereal;
}

halcyx::ColorVector WayPoint::routeColour(const halcyx::WideString& tag)
{
    // Only the low 24 bits of the hash count. A hash ending in FF8000 gives red 255 / 255 = 1.0,
    // green 128 / 255 = about 0.5 and blue 0.
    const uint32_t h = tag.hash();
    return halcyx::ColorVector(static_cast<float>((h >> 16) & 0xFF) / 255.0f,
                               static_cast<float>((h >> 8) & 0xFF) / 255.0f, static_cast<float>(h & 0xFF) / 255.0f);
}

void WayPoint::applyRouteColour()
{
    // Only colour and amount of the base layer are replaced; its desaturation stays. Another tint
    // put on this layer is lost at the next property pass or record read.
    halcyx::SpriteTint& tint = tints.layers[TintBase];
    tint.colour = routeColour(tagName());
    tint.amount = routeTintAmount;
}

void WayPoint::describeProperties(EntityStream& stream)
{
    stream.section("WayPoint");
    Entity::describeProperties(stream);
    markNotBlocking();
    stream.group("WayPoint");
    stream.intProperty("Waypoint Index", waypointIndex_, 0, 3, 1);
    stream.textProperty("Next Waypoint List", nextWaypointList_, "", 1);
    stream.floatProperty("Pause Time", pauseTime_, 0.0f, 2, 1);
    // The sheet's two passes get the choices; the others need none.
    const bool sheet = stream.mode() == EntityStream::Apply || stream.mode() == EntityStream::Collect;
    std::vector<halcyx::WideString> choices;
    if (sheet)
        for (const char* name : wayPointActions)
            choices.emplace_back(name);
    // Seven actions give 18 * 7 + 3 = 129.
    const int32_t listHeight =
        sheet ? actionRowHeight * static_cast<int32_t>(choices.size()) + actionListExtra : actionListExtra;
    stream.choiceProperty("Action", action_, "", choices, listHeight, 1);
    // The flags are bytes while boolProperty refers to a bool, so each goes through a local and
    // comes back as 0 or 1.
    bool repeat = repeatAction_ != 0;
    stream.boolProperty("Repeat Action", repeat, false, 1, 1);
    repeatAction_ = repeat ? 1 : 0;
    bool direction = useDirection_ != 0;
    stream.boolProperty("Use Direction", direction, false, 1, 2);
    useDirection_ = direction ? 1 : 0;
    // Blocks of the older format name one successor; a point with neither loops to itself.
    if (nextWaypointList_.isEmpty()) {
        // The point's own index serves as both start value and default. With index 3 and neither
        // entry in the block, next stays 3 and the list becomes "3"; with an old entry of 5 it
        // becomes "5". This must come after "Waypoint Index" has been read. Flags of 0 keep the
        // old property off the editor sheets.
        int32_t next = waypointIndex_;
        stream.intProperty("Next Waypoint", next, waypointIndex_, 3, 0);
        halcyx::WideString text;
        text.format("%d", next);
        nextWaypointList_ = text;
    }
    applyRouteColour();
}

void WayPoint::stream(StreamContext& context)
{
    if (context.input != nullptr) {
        halcyx::BIStream& in = *context.input;
        // A mismatch returns before Entity's record is read, so the values, the tint and the flags
        // all stay as they were.
        if (in.readInt() != RecordVersion) {
            halcyx::reportErrorAt(halcyx::warningChannel, wayPointRecordSource, wayPointRecordVersionLine,
                                  "incorrect version");
            in.addState(halcyx::Stream::Fail);
            return;
        }
        Entity::stream(context);
        // The values go into locals in the order the branch below writes them; the record has no
        // names to find them by.
        const int32_t index = in.readInt();
        halcyx::WideString next;
        in.readWideString(next);
        const float pause = in.readFloat();
        halcyx::WideString named;
        in.readWideString(named);
        const uint8_t repeat = in.readByte();
        const uint8_t direction = in.readByte();
        // A record cut short keeps the point's values.
        if (!in.failed()) {
            waypointIndex_ = index;
            nextWaypointList_ = next;
            pauseTime_ = pause;
            action_ = named;
            repeatAction_ = repeat;
            useDirection_ = direction;
        }
    } else if (context.output != nullptr) {
        halcyx::BOStream& out = *context.output;
        out.writeInt(RecordVersion);
        Entity::stream(context);
        out.writeInt(waypointIndex_);
        out.writeWideString(nextWaypointList_);
        out.writeFloat(pauseTime_);
        out.writeWideString(action_);
        out.writeByte(repeatAction_);
        out.writeByte(useDirection_);
    }
    // This runs after Entity's record so that the tint is made from the tag name as it now stands.
    applyRouteColour();
    markNotBlocking();
}

const Entity::ClassType& WayPoint::getClassType()
{
    return ClassTypeWayPoint;
}

} // namespace kyv
