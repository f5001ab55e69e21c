/*
 * Gives access to a living thing's condition by name and stores it as properties or as a fixed
 * binary form. A name is looked up as an index, and the index leads to the field; action points
 * take a separate branch because they are a float. Changes by name are not limited here, so
 * clampToLimits has to follow them with an up-to-date final block. Both stored forms leave out the
 * overdose points.
 */
#include "game/core/ActorStatus.h"

#include "game/core/AttributeArithmetic.h"
#include "game/core/AttributeProperties.h"
#include "game/core/Attributes.h"
#include "game/core/NameList.h"
#include "game/entity/stream/EntityStream.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/string/WideString.h"

namespace kyv {

namespace {

// The order must match statusNames below, since a position found in that table is used as one of
// these values.
enum StatusIndex : int32_t {
    HitPoints,
    BandageLevel,
    ActionPoints,
    RadPoints,
    RadLevel,
    PoisonPoints,
    PoisonLevel,
    OverdosePoints,
    StatusCount
};

const char* const statusNames[StatusCount] = {"hitPoints", "bandageLevel", "actionPoints", "radPoints",
                                              "radLevel",  "poisonPoints", "poisonLevel",  "overdosePoints"};
const NameList statusNameList(statusNames, StatusCount);

// The integer value of an index other than ActionPoints.
int32_t* integerAt(ActorStatus& s, int32_t index)
{
    // ActionPoints ends in the default branch, so callers must handle that index before they
    // dereference the result.
    switch (index) {
    case HitPoints:
        return &s.hitPoints;
    case BandageLevel:
        return &s.bandageLevel;
    case RadPoints:
        return &s.radPoints;
    case RadLevel:
        return &s.radLevel;
    case PoisonPoints:
        return &s.poisonPoints;
    case PoisonLevel:
        return &s.poisonLevel;
    case OverdosePoints:
        return &s.overdosePoints;
    default:
        return nullptr;
    }
}

} // namespace

void ActorStatus::valueNames(std::vector<halcyx::WideString>& list)
{
    list.clear();
    for (const char* name : statusNames)
        list.emplace_back(name);
}

int32_t ActorStatus::valueByName(const halcyx::WideString& name) const
{
    const int32_t i = statusNameList.indexOf(name);
    if (i < 0)
        return 0;
    if (i == ActionPoints)
        return halcyx::toIntChecked(actionPoints);
    // The cast only lets the shared lookup be used for reading. The pointer is not null here, as
    // the remaining indices all have a case.
    return *integerAt(const_cast<ActorStatus&>(*this), i);
}

void ActorStatus::addByName(const halcyx::WideString& name, int32_t amount)
{
    const int32_t i = statusNameList.indexOf(name);
    if (i < 0)
        return;
    if (i == ActionPoints) {
        // Added as a float, so a fraction already present is kept.
        actionPoints += static_cast<float>(amount);
        return;
    }
    int32_t* value = integerAt(*this, i);
    *value = saturatingAdd(*value, amount);
}

// Hit points, action points and the radiation level are limited only from above, so negative
// values pass through. Bandaging is held at both ends, overdose only from below, and radiation
// points and both poison values are left alone.
void ActorStatus::clampToLimits(const Attributes& finalBlock)
{
    const int32_t maxHitPoints = finalBlock.derived.values[Derived::MaxHitPoints];
    if (hitPoints > maxHitPoints)
        hitPoints = maxHitPoints;
    if (bandageLevel < 0)
        bandageLevel = 0;
    if (bandageLevel > MaxBandageLevel)
        bandageLevel = MaxBandageLevel;
    const float maxActionPoints = static_cast<float>(finalBlock.derived.values[Derived::MaxActionPoints]);
    if (actionPoints > maxActionPoints)
        actionPoints = maxActionPoints;
    if (radLevel > MaxRadLevel)
        radLevel = MaxRadLevel;
    if (overdosePoints < 0)
        overdosePoints = 0;
}

void ActorStatus::describeProperties(EntityStream& stream)
{
    using namespace attributeProperties;
    stream.group("ActorStatus");
    stream.intProperty("hitPoints", hitPoints, 0, kindInt, flags);
    stream.intProperty("bandageLevel", bandageLevel, 0, kindInt, flags);
    stream.floatProperty("actionPoints", actionPoints, 0.0f, kindFloat, flags);
    stream.intProperty("radPoints", radPoints, 0, kindInt, flags);
    stream.intProperty("radLevel", radLevel, 0, kindInt, flags);
    stream.intProperty("poisonPoints", poisonPoints, 0, kindInt, flags);
    stream.intProperty("poisonLevel", poisonLevel, 0, kindInt, flags);
    flagProperty(stream, "goneUpLevel", goneUpLevel);
}

// Eight 4-byte values and one flag byte make the 33 bytes. The order is shared with
// readActorStatus, and FormBytes has to follow any change.
void writeActorStatus(halcyx::BOStream& out, const ActorStatus& status)
{
    out.writeInt(1);
    out.writeInt(status.hitPoints);
    out.writeInt(status.bandageLevel);
    out.writeFloat(status.actionPoints);
    out.writeInt(status.radPoints);
    out.writeInt(status.radLevel);
    out.writeInt(status.poisonPoints);
    out.writeInt(status.poisonLevel);
    out.writeByte(status.goneUpLevel);
}

bool readActorStatus(halcyx::BIStream& in, ActorStatus& status)
{
    // Reading into a copy leaves the caller's status untouched if the stream ends early. The copy
    // also carries over the overdose points, which the form does not contain.
    ActorStatus read(status);
    in.readInt(); // the form's version, not checked
    read.hitPoints = in.readInt();
    read.bandageLevel = in.readInt();
    read.actionPoints = in.readFloat();
    read.radPoints = in.readInt();
    read.radLevel = in.readInt();
    read.poisonPoints = in.readInt();
    read.poisonLevel = in.readInt();
    read.goneUpLevel = in.readByte();
    if (in.failed())
        return false;
    status = read;
    return true;
}

} // namespace kyv
