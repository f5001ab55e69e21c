/*
 * Defines an entity that holds four values of its own and moves them between memory, the property
 * stream and the binary record. describeProperties and stream both run Entity's part first and
 * then handle the four values in a fixed order. The record carries no field names, so a read
 * depends on that order matching the write. Both methods end by setting the not-blocking bit
 * again, whatever Entity's part left in flags.
 */
#include "game/entity/placed/SpawnPoint.h"

#include <vector>

#include "game/entity/stream/EntityStream.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/map/MapObjectCore.h"
#include "halcyx/map/MapSearch.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv {

namespace {

// The kinds of point the sheet offers, in order.
const char* const spawnPointKinds[] = {"Generic", "Specific Player", "Specific Team", "Flag", "Revisit"};
// The list height the sheet gets per offered kind, and on top.
constexpr int32_t spawnKindRowHeight = 18;
constexpr int32_t spawnKindListExtra = 5;
// Where a record of another version is reported, as the rest of the entity records do.
constexpr const char* spawnRecordSource = "game/entity/estream";
constexpr long spawnRecordVersionLine = 328;

} // namespace

const SpawnPoint::ClassType SpawnPoint::ClassTypeSpawnPoint;

Entity* SpawnPoint::ClassType::create(bool inWorld) const
{
    return createEntity<SpawnPoint>(inWorld);
}

halcyx::WideString SpawnPoint::ClassType::name() const
{
    return halcyx::WideString("SpawnPoint");
}

int32_t SpawnPoint::ClassType::kind() const
{
    return 1;
}

SpawnPoint::SpawnPoint()
{
    className_ = halcyx::WideString("SpawnPoint");
}

void SpawnPoint::init()
{
    Entity::init();
    // This differs from the property default "Generic", so a point still as initialised gets a
    // "Type" entry when a block is written, while a block without that entry reads back as
    // "Generic".
    type = halcyx::WideString("Single Player");
    markNotBlocking();
    flags |= halcyx::MapObjectCore::FlagInvisible;
    spawnCounter = 0;
    desiredTeam = 0;
}

void SpawnPoint::reset()
{
    spawnCounter = 0;
}

void SpawnPoint::markNotBlocking()
{
    flags |= halcyx::MapSearch::FlagEthereal;
}

void SpawnPoint::describeProperties(EntityStream& stream)
{
    stream.section("Spawn Point");
    Entity::describeProperties(stream);
    stream.group("SpawnPoint");
    // Flags of 0 keep the counter off both editor sheets, since their visibility test looks for a
    // set bit.
    stream.intProperty("spawnCounter", spawnCounter, 0, 3, 0);
    stream.intProperty("desiredTeam", desiredTeam, 0, 3, 1);
    // The sheet's two passes get the choices; the others need none.
    const bool sheet = stream.mode() == EntityStream::Apply || stream.mode() == EntityStream::Collect;
    std::vector<halcyx::WideString> choices;
    if (sheet)
        for (const char* kind : spawnPointKinds)
            choices.emplace_back(kind);
    // Five kinds give 18 * 5 + 5 = 95.
    const int32_t listHeight =
        sheet ? spawnKindRowHeight * static_cast<int32_t>(choices.size()) + spawnKindListExtra : spawnKindListExtra;
    stream.choiceProperty("Type", type, "Generic", choices, listHeight, 2);
    // boolProperty needs a bool to refer to and the field is a byte, so a local goes in and comes
    // back as 0 or 1.
    bool mainHero = mainHeroOnly != 0;
    stream.boolProperty("Main Hero Only", mainHero, false, 1, 3);
    mainHeroOnly = mainHero ? 1 : 0;
    markNotBlocking();
}

void SpawnPoint::stream(StreamContext& context)
{
    if (context.input != nullptr) {
        halcyx::BIStream& in = *context.input;
        // The version stands before Entity's record, so a mismatch ends the read before any value
        // of the point has changed.
        if (in.readInt() != RecordVersion) {
            halcyx::reportErrorAt(halcyx::warningChannel, spawnRecordSource, spawnRecordVersionLine,
                                  "incorrect version");
            in.addState(halcyx::Stream::Fail);
            return;
        }
        Entity::stream(context);
        const int32_t counter = in.readInt();
        const int32_t team = in.readInt();
        halcyx::WideString kind;
        in.readWideString(kind);
        const uint8_t mainHero = in.readByte();
        // A record cut short keeps the point's values.
        if (!in.failed()) {
            spawnCounter = counter;
            desiredTeam = team;
            type = kind;
            mainHeroOnly = mainHero;
        }
    } else if (context.output != nullptr) {
        halcyx::BOStream& out = *context.output;
        // The reader takes these values by position, so a change of order or width here has to be
        // made there as well.
        out.writeInt(RecordVersion);
        Entity::stream(context);
        out.writeInt(spawnCounter);
        out.writeInt(desiredTeam);
        out.writeWideString(type);
        out.writeByte(mainHeroOnly);
    }
    markNotBlocking();
}

const Entity::ClassType& SpawnPoint::getClassType()
{
    return ClassTypeSpawnPoint;
}

} // namespace kyv
