// The map file: writing and reading the map's lighting and camera bounds,
// its tile set, its bounds, the regions with their placed tiles and the
// group tables, with progress.
#include "halcyx/map/MapManager.h"

#include <algorithm>

#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/imageformat/Status.h"
#include "halcyx/map/Tile.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/sprite/Sprite.h"

namespace halcyx {

// Map file ---------------------------------------------------------------------------

void MapManager::progress(Status* status, int32_t done, int32_t maximum)
{
    // A null status is allowed here, so callers can report progress without testing for it first.
    if (status != nullptr)
        status->setProgress(done, maximum);
}

// The order of the writes is the file format, and read() must take the fields in the same order.
// Stream errors are looked at once, at the end.
bool MapManager::write(BOStream& out, Status* status, int32_t base, int32_t scale, int32_t maximum)
{
    writeTaggedHeader(TaggedHeader{String("<mapManager>"), Version}, out);
    for (float v : lighting.ambientColour)
        out.writeFloat(v);
    for (float v : lighting.sunColour)
        out.writeFloat(v);
    for (float v : lighting.sunDirection)
        out.writeFloat(v);
    // Camera bounds are stored as whole quarters of a unit: 2.5 is written as 10.
    const auto unitsOf = [](float v) { return toIntChecked(static_cast<double>(v) * 4.0); };
    out.writeInt(unitsOf(lighting.cameraBounds[0]));
    out.writeInt(128);
    out.writeInt(unitsOf(lighting.cameraBounds[1]));
    out.writeInt(unitsOf(lighting.cameraBounds[2]));
    out.writeInt(128);
    out.writeInt(unitsOf(lighting.cameraBounds[3]));
    // Tiles not loaded yet are loaded first: a stand-in renames its entry, and the name is stored so.
    for (size_t i = 1; i < tileNames_.size(); ++i)
        if (!tileTable_[i] && !tileNames_[i].isEmpty())
            loadTile(static_cast<uint16_t>(i));
    // The count and the names include entry 0, but the tile blocks start at 1: five names are
    // followed by four tiles.
    out.writeUInt(static_cast<uint32_t>(tileNames_.size()));
    for (const String& name : tileNames_)
        out.writeString(name);
    for (size_t i = 1; i < tileNames_.size(); ++i) {
        // An entry without a tile is stored as an empty one, so the block stays readable.
        RefPtr<Tile> t = tileTable_[i] ? tileTable_[i] : makeRef<Tile>();
        t->write(out);
    }
    // Counted ahead because the total precedes the regions in the file; it is also the divisor for
    // the progress below.
    uint32_t total = 0;
    forEachTile([&](MapObjectCore&) { ++total; });
    out.writeUInt(total);
    if (status != nullptr)
        status->setTitle(WideString("Writing..."));
    out.writeInt(bounds_.minimum.x);
    out.writeInt(bounds_.minimum.y);
    out.writeInt(bounds_.minimum.z);
    out.writeInt(bounds_.maximum.x);
    out.writeInt(bounds_.maximum.y);
    out.writeInt(bounds_.maximum.z);
    out.writeUInt(static_cast<uint32_t>(regions_.size()));
    uint64_t written = 0;
    for (const std::unique_ptr<MapRegion>& region : regions_) {
        if (region) {
            region->write(out);
            written += region->tiles().size();
        } else {
            // The file has no mark for a missing region, so an empty one is written to keep the
            // number of blocks equal to the count above.
            MapRegion(this, Integer3()).write(out);
        }
        // With 50 of 200 tiles written and a scale of 100 this gives 25, which is added to base.
        // The test for 0 avoids dividing by zero on a map without tiles.
        const double part = total == 0 ? 0.0 : static_cast<double>(written) / total * scale;
        progress(status, base + toIntChecked(part), maximum);
    }
    out.writeUInt(static_cast<uint32_t>(groups.size()));
    for (const MapGroup& g : groups)
        g.write(out);
    // The count includes entry 0 although its record is left out: a table of three writes 3 and
    // then two records. readGroupTables() subtracts the one again.
    out.writeUInt(static_cast<uint32_t>(userGroups.size()));
    for (size_t i = 1; i < userGroups.size(); ++i)
        userGroups[i].write(out);
    return !out.failed();
}

// Appends n records to whatever the table already holds, so a caller can put an unstored entry 0
// in first. After a failure the records read so far stay in the table.
bool MapManager::readGroups(BIStream& in, std::vector<MapGroup>& table, int64_t n, int32_t version)
{
    // A group record holds at least its name's count (and two list counts from version 8).
    const uint64_t smallest = version >= 8 ? 12 : 4;
    if (n < 0) {
        in.addState(Stream::Fail);
        return false;
    }
    // Tested before the loop so that a damaged count cannot grow the table: 1000 records at
    // version 8 need at least 12000 bytes of input.
    if (!in.fits(static_cast<uint64_t>(n) * smallest))
        return false;
    for (int64_t i = 0; i < n && !in.failed(); ++i) {
        table.emplace_back();
        table.back().read(in, version);
    }
    return !in.failed();
}

void MapManager::readGroupTables(BIStream& in, int32_t version)
{
    // Cleared before the version test, so a file older than version 7 ends with empty tables
    // instead of the previous map's groups.
    groups.clear();
    userGroups.clear();
    groupFlags.clear();
    if (version < 7)
        return;
    if (version >= 17) {
        const int32_t n = in.readInt();
        if (in.failed() || !readGroups(in, groups, n, version))
            return;
        const int32_t m = in.readInt();
        if (in.failed() || m < 0) {
            in.addState(Stream::Fail);
            return;
        }
        // A count of 0 is an empty table; otherwise entry 0 is not stored.
        if (m == 0)
            return;
        userGroups.emplace_back();
        readGroups(in, userGroups, int64_t(m) - 1, version);
        return;
    }
    // These user table sizes serve versions 14 to 16: the unstored entry 0 plus 1022 records make
    // 1023 entries.
    int64_t buildingRecords = 0;
    size_t userEntries = 1023;
    int64_t userRecords = 1022;
    // Fixed tables: a default entry 0 and 512 records give 513 building groups. User records exist
    // only from version 10 on.
    if (version <= 13) {
        groups.emplace_back();
        buildingRecords = 512;
        userEntries = 511;
        userRecords = version >= 10 ? 510 : 0;
    } else if (version == 14) {
        groups.emplace_back();
        buildingRecords = 1024;
    } else {
        const int32_t k = in.readInt();
        if (in.failed() || k < 0) {
            in.addState(Stream::Fail);
            return;
        }
        // Here entry 0 is stored as well, so no default is added: a k of 4 reads five records. The
        // sum is 64-bit because k may be the largest int.
        buildingRecords = int64_t(k) + 1;
    }
    if (!readGroups(in, groups, buildingRecords, version))
        return;
    userGroups.resize(1);
    // Versions 7 to 9 hold no user records, so the table is filled with 511 default entries.
    if (version < 10) {
        userGroups.resize(userEntries);
        return;
    }
    if (!readGroups(in, userGroups, userRecords, version))
        return;
    userGroups.resize(std::max(userGroups.size(), userEntries));
}

// Loads straight into this map, with no rollback: after a false result the lighting, tiles or
// regions may already be partly replaced.
bool MapManager::read(BIStream& in, Status* status, int32_t base, int32_t scale, int32_t maximum)
{
    TaggedHeader header;
    readTaggedHeader(header, in);
    if (header.tag != String("<mapManager>") || header.version < 1 || header.version > Version) {
        reportErrorAt(warningChannel, "halcyx/map/map_file", 38, "Unknown tile file type");
        in.addState(Stream::Fail);
        return false;
    }
    const int32_t version = header.version;
    if (version >= 12) {
        for (float& v : lighting.ambientColour)
            v = in.readFloat();
        for (float& v : lighting.sunColour)
            v = in.readFloat();
        // The values are dropped but must still be read, or every later field would be taken from
        // the wrong place.
        for (int i = 0; i < 3; ++i)
            in.readFloat(); // the sun direction is the map's own
    }
    if (version >= 18)
        readCameraBounds(in);
    const uint32_t names = in.readUInt();
    // Every name takes at least its count; the set is numbered in 16 bits.
    if (in.failed() || names == 0 || names > uint32_t(UINT16_MAX) + 1 || !in.fits(uint64_t(names) * 4)) {
        in.addState(Stream::Fail);
        return false;
    }
    tileNames_.clear();
    tileNames_.resize(names);
    for (String& name : tileNames_)
        in.readString(name);
    tileTable_.clear();
    tileTable_.resize(names);
    // Entry 0 is an empty tile that the file does not store. The slot exists because a name count
    // of 0 was refused above.
    tileTable_[0] = makeRef<Tile>();
    for (size_t i = 1; i < names; ++i) {
        RefPtr<Tile> t = makeRef<Tile>();
        if (version >= 12) {
            t->read(in);
        } else {
            BIStream file = openTileStream(static_cast<uint16_t>(i));
            // Before version 12 each tile comes from a stream of its own. If that cannot be opened
            // the fresh tile stays empty; if reading fails, a new one replaces whatever was partly
            // filled in.
            if (file.good() && t->read(file) < 0)
                t = makeRef<Tile>();
        }
        tileTable_[i] = t;
    }
    // The index and the list are reset together so that number 0, the empty name, matches the
    // first sprite.
    spriteIndex_.clear();
    spriteIndex_[String()] = 0;
    sprites_.clear();
    sprites_.push_back(makeRef<Sprite>(WideString()));
    if (render_)
        render_->purge();
    // Older files store no total, so 1 stands in. The value feeds only the progress and does not
    // limit how many tiles are read.
    const uint32_t total = version >= 16 ? in.readUInt() : 1;
    deleteRegions();
    int32_t box[6];
    for (int32_t& v : box)
        v = in.readInt();
    if (in.failed())
        return false;
    // Only the extent is kept and the map is moved to start at 0: stored x bounds of 100 and 356
    // become 0 and 256. The subtraction is 64-bit because extreme bounds would overflow an int.
    const Integer3 size(static_cast<int32_t>(int64_t(box[3]) - box[0]), static_cast<int32_t>(int64_t(box[4]) - box[1]),
                        static_cast<int32_t>(int64_t(box[5]) - box[2]));
    if (!setBounds(Integer3(0, 0, 0), size)) {
        in.addState(Stream::Fail);
        return false;
    }
    const uint32_t count = in.readUInt();
    // The region count must equal the number of grid cells, since the blocks carry no position
    // that is used here; each origin is worked out from the block's index.
    const int64_t entries = int64_t(grid_.maxZ - grid_.minZ) * (grid_.maxY - grid_.minY) * (grid_.maxX - grid_.minX);
    if (in.failed() || count != entries)
        return false;
    // Every region block holds at least its header and count.
    if (!in.fits(uint64_t(count) * 14))
        return false;
    regions_.resize(count);
    // A width of 0 makes the expected count 0, so the loop that divides by it does not run.
    const int32_t width = grid_.maxX - grid_.minX;
    uint64_t readSoFar = 0;
    for (uint32_t i = 0; i < count && !in.failed(); ++i) {
        // Columns run fastest, then rows along z. With a width of 4 and grid minimums of 0, block
        // 6 is column 2, row 1.
        const Integer3 origin((int32_t(i) % width + grid_.minX) * MapRegion::Size, 0,
                              (int32_t(i) / width + grid_.minZ) * MapRegion::Size);
        regions_[i] = std::make_unique<MapRegion>(this, origin);
        regions_[i]->read(in);
        readSoFar += regions_[i]->tiles().size();
        if (version >= 50) {
            const double part = total == 0 ? 0.0 : static_cast<double>(readSoFar) / total * scale;
            progress(status, base + toIntChecked(part), maximum);
        } else {
            // For these versions the raw tile counts are reported, and base, scale and maximum are
            // ignored.
            progress(status, static_cast<int32_t>(std::min<uint64_t>(readSoFar, INT32_MAX)),
                     static_cast<int32_t>(std::min<uint32_t>(total, INT32_MAX)));
        }
    }
    // Also reached when a region failed to read; the old group tables are still cleared then, and
    // the stream state decides the result.
    readGroupTables(in, version);
    return !in.failed();
}

} // namespace halcyx
