/*
 * Moves sound zones between a world and a file of their own. The reader collects all records in a
 * local list and hands them over only when each one has been read. Import relies on this: it
 * removes the world's present sound zones only after the whole file has parsed, then appends the
 * new ones.
 */
#include "game/world/SoundZoneFile.h"

#include "game/core/RecordHeader.h"
#include "game/world/World.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

namespace kyv {

namespace {

constexpr const char* kFileTag = "<soundZones>";
// The smallest zone record: "<world_zone>" and a one-digit version, both ended by a NUL, three
// colour floats, an empty name's length and six corner floats.
constexpr uint32_t kMinimumRecordBytes = 13 + 2 + 12 + 4 + 24;

} // namespace

bool readSoundZoneFile(halcyx::BIStream& in, std::vector<WorldZone>& zones)
{
    zones.clear();
    int32_t version = 0;
    uint32_t count = 0;
    if (!RecordHeader::read(kFileTag, in, SoundZoneFileVersion, version) ||
        !RecordHeader::readCount(in, kMinimumRecordBytes, count))
        return false;
    std::vector<WorldZone> read;
    // The count was checked against the smallest record size, 55 bytes, before memory is reserved
    // for it.
    read.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        WorldZone zone;
        if (!zone.read(in))
            return false;
        read.push_back(zone);
    }
    zones = std::move(read);
    return true;
}

bool writeSoundZoneFile(halcyx::BOStream& out, const World& world)
{
    // The count precedes the records in the file, so the flagged zones are gathered before
    // anything is written.
    std::vector<const WorldZone*> flagged;
    for (const WorldZone& zone : world.zones)
        if (zone.soundZone != 0)
            flagged.push_back(&zone);
    RecordHeader::write(kFileTag, SoundZoneFileVersion, out);
    out.writeUInt(static_cast<uint32_t>(flagged.size()));
    for (const WorldZone* zone : flagged)
        if (!zone->write(out))
            return false;
    return !out.failed();
}

bool importSoundZoneFile(halcyx::BIStream& in, World& world)
{
    // Parsing into a local list keeps the world unchanged when a late record fails.
    std::vector<WorldZone> zones;
    if (!readSoundZoneFile(in, zones))
        return false;
    world.removeSoundZones();
    for (const WorldZone& zone : zones)
        world.zones.push_back(zone);
    return true;
}

} // namespace kyv
