/*
 * Sets up, stores and tests an axis-aligned box in world units. Reading and writing go through the
 * fields in the same order, which must stay matched. Reading also sorts the corners, since both
 * containment tests count on minimum being the lower one. Both tests flip their answer when inside
 * is 0.
 */
#include "game/world/WorldZone.h"

#include <utility>

#include "game/core/VectorFields.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityWorld.h"
#include "game/core/RecordHeader.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/map/MapManager.h"

namespace kyv {

namespace {

const char* const kZoneTag = "<world_zone>";

// World units per map unit.
constexpr float kZoneMapUnit = 0.25f;

void orderAxis(float& low, float& high)
{
    if (low > high)
        std::swap(low, high);
}

} // namespace

WorldZone::WorldZone() : colour(1.0f, 1.0f, 0.0f), name("New Zone")
{
    // The maximum is derived after this step, so the box measures one unit on each axis with or
    // without a current world.
    if (EntityWorld* world = EntityWorld::current())
        minimum = world->entityMap().projection().origin();
    maximum = minimum + halcyx::Vector3(1.0f, 1.0f, 1.0f);
}

bool WorldZone::read(halcyx::BIStream& in)
{
    int32_t version = 0;
    if (!RecordHeader::read(kZoneTag, in, RecordVersion, version))
        return false;
    colour.r = in.readFloat();
    colour.g = in.readFloat();
    colour.b = in.readFloat();
    in.readWideString(name);
    minimum = readVector(in);
    maximum = readVector(in);
    // Version 1 records end before this byte; reading it would consume data that follows the
    // record, so soundZone keeps its value.
    if (version >= 2)
        soundZone = in.readByte();
    orderAxis(minimum.x, maximum.x);
    orderAxis(minimum.y, maximum.y);
    orderAxis(minimum.z, maximum.z);
    return !in.failed();
}

bool WorldZone::write(halcyx::BOStream& out) const
{
    RecordHeader::write(kZoneTag, RecordVersion, out);
    out.writeFloat(colour.r);
    out.writeFloat(colour.g);
    out.writeFloat(colour.b);
    out.writeWideString(name);
    writeVector(out, minimum);
    writeVector(out, maximum);
    out.writeByte(soundZone);
    return !out.failed();
}

bool WorldZone::containsEntity(EntityHandle handle) const
{
    const halcyx::IntegerBox& box = handle.get()->box;
    const float lowX = static_cast<float>(box.minimum.x) * kZoneMapUnit;
    const float lowY = static_cast<float>(box.minimum.y) * kZoneMapUnit;
    const float lowZ = static_cast<float>(box.minimum.z) * kZoneMapUnit;
    const float highX = static_cast<float>(box.maximum.x) * kZoneMapUnit;
    const float highY = static_cast<float>(box.maximum.y) * kZoneMapUnit;
    const float highZ = static_cast<float>(box.maximum.z) * kZoneMapUnit;
    // Touching is not overlapping: a box ending at map unit 8 reaches 2.0, which fails against a
    // zone starting at 2.
    const bool overlaps = highX > minimum.x && lowX < maximum.x && highY > minimum.y && lowY < maximum.y &&
        highZ > minimum.z && lowZ < maximum.z;
    return inside ? overlaps : !overlaps;
}

} // namespace kyv

namespace kyv {

bool WorldZone::isAnywhere() const
{
    return name.compare(halcyx::WideString("Anywhere")) == 0;
}

bool WorldZone::containsPosition(const halcyx::Vector3& p) const
{
    // The upper bound is excluded, so of two zones spanning 0 to 2 and 2 to 4, x = 2 lies only in
    // the second.
    const bool within = minimum.x <= p.x && p.x < maximum.x && minimum.y <= p.y && p.y < maximum.y &&
        minimum.z <= p.z && p.z < maximum.z;
    return inside ? within : !within;
}

} // namespace kyv
