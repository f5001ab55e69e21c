// The campaign file: reading versions 1 to 21 of both forms, writing version 21.
#include <algorithm>

#include "game/campaign/CampaignData.h"
#include "game/core/RecordHeader.h"
#include "game/entity/stream/EntityStream.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/imageformat/BmpFormat.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/imageformat/Status.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv {

using halcyx::BIStream;
using halcyx::BOStream;
using halcyx::WideString;

namespace {

const char* const kCampaignTag = "<campaign>";
const char* const kSource = "campaign/campaign";
// Most entries of any list read; the bytes left bound them further.
constexpr uint32_t kMaxListEntries = 1u << 20;

void warn(long line, const char* format, const WideString& text)
{
    // The UTF-8 text is a temporary that lives until the end of this statement, long enough for
    // the pointer passed to the report.
    halcyx::reportErrorAt(halcyx::warningChannel, kSource, line, format, text.toUtf8().c_str());
}

WideString gridText(uint32_t columns, uint32_t rows)
{
    WideString text;
    text.format("%ux%u", columns, rows);
    return text;
}

void fail(BIStream& in)
{
    // Bad content is marked on the stream itself, so the failed() checks further on catch it in
    // the same way as a short read.
    in.addState(halcyx::Stream::Fail);
}

// A u32 count of entries of at least itemBytes each, within the list limit; 0 and the stream failed otherwise.
uint32_t readListCount(BIStream& in, uint32_t itemBytes)
{
    uint32_t count = 0;
    // The count is checked before anyone sizes a list by it, so a damaged count cannot ask for
    // huge memory. The limit is 1,048,576 entries. Returning 0 lets callers resize and loop
    // without a check of their own, while the failed stream still ends the read later.
    if (!RecordHeader::readCount(in, itemBytes, count) || count > kMaxListEntries) {
        fail(in);
        return 0;
    }
    return count;
}

// A list of wide strings within the list limit.
void readNames(BIStream& in, std::vector<WideString>& names)
{
    if (!RecordHeader::readStrings(in, names) || names.size() > kMaxListEntries)
        fail(in);
}

// A file the campaign names for opening later must stay inside the content folders.
bool checkedPath(BIStream& in, const WideString& path, long line)
{
    // An empty path passes, as it names no file. Others are normalised before the test, so the
    // check sees the path in its plain form. The caller hands in its own line so that the warning
    // points to the field that was refused.
    if (path.isEmpty() || halcyx::isContentPath(halcyx::normalisePath(path)))
        return true;
    warn(line, "The campaign names a file outside the content folders: %s", path);
    fail(in);
    return false;
}

// Reads one "<esh>" property block into a mission record.
template <class Mission> bool readMission(BIStream& in, Mission& mission)
{
    EntityStream stream;
    // A block can be parsed while the stream ran out underneath, so both results must be good.
    return stream.readBlock(mission, in, false, false) && !in.failed();
}

template <class Mission> bool writeMission(BOStream& out, Mission& mission)
{
    EntityStream stream;
    return stream.writeBlock(mission, out, false);
}

// Reads the map's movement picture, whatever format its first bytes name. A bitmap ends where
// its header says (its last row's padding included), so the fields after it line up.
bool readMapPicture(BIStream& in, halcyx::RefPtr<halcyx::Image>& picture)
{
    // Peeks at six bytes and goes back, because the image reader needs to start at the picture's
    // first byte.
    const int32_t start = in.tell();
    uint8_t head[6] = {};
    in.read(head, 6);
    in.seek(start);
    if (in.failed())
        return false;
    picture = halcyx::imageFormatManager.readImage(in);
    if (!picture) {
        fail(in);
        return false;
    }
    if (head[0] == 'B' && head[1] == 'M') {
        // A bitmap holds its total size in bytes 2 to 5, lowest byte first: 36 10 00 00 in hex is
        // 54 + 4096 = 4150. If the image reader stopped after 4148 bytes, the seek below moves on
        // to start + 4150; otherwise the next field would be read two bytes early.
        const uint32_t length = uint32_t{head[2]} | uint32_t{head[3]} << 8 | uint32_t{head[4]} << 16 |
            uint32_t{head[5]} << 24;
        // A position before the start would wrap to a huge number in the unsigned subtraction
        // below, so it is refused first.
        const int32_t read = in.tell();
        if (in.failed() || read < start)
            return false;
        const uint32_t consumed = static_cast<uint32_t>(read - start);
        if (length > consumed) {
            // Checks that the skipped bytes exist before the seek, so a size field larger than the
            // file fails here.
            if (!in.fits(length - consumed))
                return false;
            in.seek(start + static_cast<int32_t>(length));
        }
    }
    return !in.failed();
}

// The smallest "<esh>" block and "<random_force>" record: a tag, a version and a few counts.
constexpr uint32_t kSmallestRecord = 8;

} // namespace

// Reads grid and picture into locals and assigns the members only at the end. takeSize tells a
// fresh map, whose cells start with default visibility, from a re-read that keeps the visibility
// of the running grid; mustMatch refuses a map whose grid has other dimensions than the current
// one.
bool CampaignData::readMapPart(BIStream& in, halcyx::Status* progress, bool takeSize, bool mustMatch,
                               bool withProgress)
{
    const uint32_t columns = in.readUInt();
    const uint32_t rows = in.readUInt();
    const uint32_t size = in.readUInt();
    if (in.failed())
        return false;
    // Multiplied in 64 bits, since 65536 by 65536 would wrap to 0 in 32 bits and slip past the
    // limits. The space check comes before the cells are allocated: a 100 by 50 grid needs at
    // least 5000 * 8 = 40,000 bytes left.
    const uint64_t cells = uint64_t{columns} * rows;
    if (columns > MaxGridEdge || rows > MaxGridEdge || cells > MaxGridCells || !in.fits(cells * kSmallestRecord)) {
        warn(__LINE__, "The campaign grid of %s is too large for its file", gridText(columns, rows));
        fail(in);
        return false;
    }
    if (mustMatch && (columns != gridColumns || rows != gridRows)) {
        warn(__LINE__, "The campaign map's grid (%s) differs from the running campaign's",
             gridText(columns, rows));
        fail(in);
        return false;
    }
    // The cells are read aside and taken only when all of them read, so that a
    // failed map-only re-read leaves the running campaign as it was.
    std::vector<std::vector<CampaignTile>> cellsRead(columns, std::vector<CampaignTile>(rows));
    // A map-only read does not go through readProgress, where visibility is otherwise filled in,
    // so the explored state is carried over from the running grid to the new cells.
    if (!takeSize)
        for (uint32_t c = 0; c < columns && c < grid.size(); ++c)
            for (uint32_t r = 0; r < rows && r < grid[c].size(); ++r)
                cellsRead[c][r].visibility = grid[c][r].visibility;
    uint64_t done = 0;
    // Cells lie in the file column by column, the same order writeMapPart uses. Swapping the loops
    // would mix up the cells of any grid that is not a single row or column.
    for (uint32_t c = 0; c < columns; ++c)
        for (uint32_t r = 0; r < rows; ++r) {
            // Counted before the report, so a 3 by 2 grid reports 1 of 6 up to 6 of 6.
            ++done;
            if (withProgress && progress != nullptr)
                progress->setProgress(static_cast<int32_t>(done), static_cast<int32_t>(cells));
            if (!cellsRead[c][r].read(in))
                return false;
        }
    // A zero flag byte means no picture; the pointer then stays null and replaces the earlier
    // mapImage below.
    halcyx::RefPtr<halcyx::Image> picture;
    if (in.readByte() != 0 && !in.failed() && !readMapPicture(in, picture))
        return false;
    if (in.failed())
        return false;
    // From here nothing can fail on file content, so size, cells and picture change together or
    // not at all.
    cellSize = size;
    gridColumns = columns;
    gridRows = rows;
    grid = std::move(cellsRead);
    mapImage = picture;
    return true;
}

// Reads the campaign's state in exactly the order in which write() puts it out. There are no field
// names in this part, so a field read out of turn shifts everything after it. Version checks
// decide which fields an older file holds; those it lacks keep the values they had before the
// call.
bool CampaignData::readProgress(BIStream& in, int32_t version, bool editing, bool withProgress)
{
    if (version > 6) {
        const uint32_t columns = in.readUInt();
        const uint32_t rows = in.readUInt();
        const uint64_t cells = uint64_t{columns} * rows;
        // One 32-bit visibility value per cell must still fit in the file, and this is tested
        // before the grid is resized.
        if (in.failed() || columns > MaxGridEdge || rows > MaxGridEdge || !in.fits(cells * 4)) {
            fail(in);
            return false;
        }
        // In these two modes the grid must already have the stated size. Otherwise the size is
        // taken from here, which is what gives the grid its shape when a reference form brought no
        // cells of its own.
        if (editing || withProgress) {
            if (columns != gridColumns || rows != gridRows) {
                warn(__LINE__, "The campaign's visibility (%s) does not fit its grid",
                     gridText(columns, rows));
                fail(in);
                return false;
            }
        } else {
            gridColumns = columns;
            gridRows = rows;
            resizeGrid();
        }
        for (uint32_t c = 0; c < gridColumns; ++c)
            for (uint32_t r = 0; r < gridRows; ++r)
                grid[c][r].visibility = in.readInt();
    }
    // Older versions hold values that are no longer kept. They are still read, here and at the
    // similar checks below, to keep the stream in step.
    if (version <= 17)
        in.readInt();
    if (version <= 16)
        in.readByte();
    in.readWideString(pendingMission);
    if (!checkedPath(in, pendingMission, __LINE__))
        return false;
    if (version <= 16)
        in.readByte();
    bestOutdoorsman = in.readInt();
    gameTime = in.readInt64();

    // Each entry is a squad member's record as storeSquadMember wrote it, kept as raw bytes in a
    // memory file and not turned into an entity here.
    const uint32_t stored = readListCount(in, 4);
    for (uint32_t i = 0; i < stored && !in.failed(); ++i) {
        halcyx::String bytes;
        in.readString(bytes);
        if (!in.failed())
            squadStore.push_back(halcyx::makeRef<halcyx::StringFile>(bytes));
    }
    if (in.failed() || !variables.read(in)) {
        fail(in);
        return false;
    }
    viewX = in.readFloat();
    viewY = in.readFloat();
    partyX = in.readFloat();
    partyY = in.readFloat();
    // Versions 1 and 2 hold the map part in the middle of the state, right after the positions.
    // From version 3 on, read() has taken it before this method is called.
    if (version <= 2 && !readMapPart(in, nullptr, true, false, false))
        return false;

    // After a bad count the list is empty and its loop does not run; the failure is then caught by
    // a later check or by the final return.
    coreMissions.resize(readListCount(in, kSmallestRecord));
    for (CoreMission& mission : coreMissions)
        if (in.failed() || !readMission(in, mission) || !checkedPath(in, mission.missionFile, __LINE__))
            return false;
    specialMissions.resize(readListCount(in, kSmallestRecord));
    for (SpecialMission& mission : specialMissions)
        if (in.failed() || !readMission(in, mission) || !checkedPath(in, mission.missionFile, __LINE__))
            return false;
    randomForces.resize(readListCount(in, kSmallestRecord));
    for (RandomForce& force : randomForces)
        if (in.failed() || !force.read(in) || !checkedPath(in, force.missionFile, __LINE__))
            return false;
    readNames(in, landscapes);
    for (const WideString& landscape : landscapes)
        if (!checkedPath(in, landscape, __LINE__))
            return false;
    readNames(in, prefabs);

    // Twelve bytes are the least a record can take: two strings, counted at 4 bytes each as in the
    // squad store, and a 4-byte number. The import records below reach 12 with three strings.
    quarterMasterImport.resize(readListCount(in, 12));
    for (QuarterMasterRecord& record : quarterMasterImport) {
        in.readWideString(record.package);
        in.readWideString(record.item);
        record.count = in.readInt();
    }
    readNames(in, quarterMasterItems);
    if (!RecordHeader::readInts(in, quarterMasterCounts) || quarterMasterCounts.size() > kMaxListEntries)
        fail(in);
    recruitsImport.resize(readListCount(in, 12));
    for (RecruitImportRecord& record : recruitsImport) {
        in.readWideString(record.package);
        in.readWideString(record.entityFile);
        in.readWideString(record.stateText);
    }
    recruitsPool.resize(readListCount(in, 12));
    for (Recruit& recruit : recruitsPool) {
        halcyx::String bytes;
        in.readString(bytes);
        // An empty text leaves the file pointer null. write() does the reverse and puts out an
        // empty text for a null file, so a recruit without a file survives saving and loading.
        if (bytes.length() > 0)
            recruit.file = halcyx::makeRef<halcyx::StringFile>(bytes);
        recruit.state = in.readInt();
        in.readWideString(recruit.name);
    }
    const uint32_t counters = readListCount(in, 8);
    for (uint32_t i = 0; i < counters && !in.failed(); ++i) {
        WideString key;
        in.readWideString(key);
        const int32_t value = in.readInt();
        namedCounters.emplace(key, value);
    }
    if (version >= 2) {
        readNames(in, openedMissions);
        readNames(in, briefingMissions);
        readNames(in, briefingTexts);
        readNames(in, completedMissions);
    }
    // Versions 5 to 16 hold the kind as one byte that knows only two cases: nonzero for a core
    // mission, 0 for an encounter. From version 17 the full number is read further down, so the
    // two branches never both run.
    if (version >= 5 && version <= 16)
        pendingKind = in.readByte() != 0 ? MissionCore : MissionEncounter;
    if (version >= 6) {
        hasScout = in.readByte();
        hasPathfinder = in.readByte();
        hasExplorer = in.readByte();
    }
    if (version >= 8)
        leaderExperience = in.readInt();
    if (version >= 9) {
        in.readWideString(leaderName);
        for (int32_t i = 0; i < PortraitCount; ++i) {
            in.readWideString(portraitFiles[static_cast<size_t>(i)]);
            portraitHitPoints[static_cast<size_t>(i)] = in.readFloat();
        }
    }
    if (version >= 10 && version <= 13)
        in.readByte();
    if (version >= 11)
        vehicleSpeed = in.readFloat();
    if (version >= 12)
        toughGuy = in.readByte();
    if (version >= 13)
        readNames(in, visitedMissions);
    if (version >= 15)
        squadLevel = in.readInt();
    if (version >= 16) {
        readNames(in, storedNameList);
        readNames(in, extraLocationNames);
    }
    if (version >= 17)
        pendingKind = in.readInt();
    if (version >= 19) {
        nextMemberId = in.readInt();
        // The file holds no count of groups, only the members of each. The size of squadGroups is
        // therefore part of the format, and changing it would need a new version.
        for (std::vector<int32_t>& group : squadGroups)
            if (!RecordHeader::readInts(in, group) || group.size() > kMaxListEntries)
                fail(in);
    }
    if (version >= 20)
        lastSlowUpdate = in.readInt64();
    if (version >= 21) {
        readNames(in, archiveTitleKeys);
        readNames(in, archiveBinkFiles);
    }
    return !in.failed();
}

bool CampaignData::read(BIStream& in, halcyx::Status* progress, bool mapOnly, bool editing, bool withProgress)
{
    // A whole read starts from an empty campaign, so fields that an older file lacks do not keep
    // values from the last one. A map-only read must not do this, as it runs on top of the current
    // campaign.
    if (!mapOnly)
        reset();
    int32_t version = 0;
    if (!halcyx::readKnownHeader(in, kCampaignTag, OldestFileVersion, FileVersion, version)) {
        halcyx::reportErrorAt(halcyx::warningChannel, kSource, __LINE__,
                              "Not a campaign file of a known version (%d)", version);
        return false;
    }
    // The form byte exists only from version 4. The short-circuit matters: reading it in a version
    // 3 file would swallow the first byte of the grid size.
    const bool referenceForm = version > 3 && in.readByte() != 0;
    if (referenceForm) {
        WideString named;
        in.readWideString(named);
        if (!checkedPath(in, named, __LINE__))
            return false;
        // The reference form holds just the name of the campaign file in place of grid and
        // picture; no cells are loaded from that file here.
        campaignFileName = named;
    } else if (version > 2) {
        // A whole read or the editor takes the size and visibility afresh. A map-only read outside
        // the editor does the opposite: it demands the same grid and keeps what has been explored.
        if (!readMapPart(in, progress, editing || !mapOnly, mapOnly && !editing, withProgress))
            return false;
    }
    if (mapOnly) {
        // The cells follow the running campaign's records.
        for (std::vector<CampaignTile>& column : grid)
            for (CampaignTile& tile : column)
                tile.fitWeights(randomForces.size(), specialMissions.size(), landscapes.size());
        return !in.failed();
    }
    if (!readProgress(in, version, editing, withProgress))
        return false;
    // Every cell holds one weight per record, whatever its record carried.
    for (std::vector<CampaignTile>& column : grid)
        for (CampaignTile& tile : column)
            tile.fitWeights(randomForces.size(), specialMissions.size(), landscapes.size());
    return !in.failed();
}

bool CampaignData::writeMapPart(BOStream& out)
{
    // The reader works out the number of cells from the two counts alone. A grid that disagrees
    // with them, here or in a single column below, would give an unreadable file, so the write
    // fails instead.
    if (grid.size() != gridColumns)
        return false;
    out.writeUInt(gridColumns);
    out.writeUInt(gridRows);
    out.writeUInt(cellSize);
    for (const std::vector<CampaignTile>& column : grid) {
        if (column.size() != gridRows)
            return false;
        for (const CampaignTile& tile : column)
            if (!tile.write(out))
                return false;
    }
    // The picture goes out as a bitmap whatever format it was read from; readMapPicture can tell
    // by the first bytes. A result of 0 from the bitmap writer counts as failure.
    out.writeByte(mapImage ? 1 : 0);
    if (mapImage && halcyx::BmpFormat::write(*mapImage, out) == 0)
        return false;
    return !out.failed();
}

// Always writes the newest version, in the order in which read() and readProgress take it. A new
// field needs a higher FileVersion, a place here and a version check at the same place in
// readProgress, or older files stop loading.
bool CampaignData::write(BOStream& out, halcyx::Status*, bool referenceForm)
{
    halcyx::TaggedHeader header;
    header.tag = halcyx::String(kCampaignTag);
    header.version = FileVersion;
    halcyx::writeTaggedHeader(header, out);
    out.writeByte(referenceForm ? 1 : 0);
    if (referenceForm)
        out.writeWideString(campaignFileName);
    else if (!writeMapPart(out))
        return false;
    // Tested again because the reference form skips writeMapPart. The grid size is also written a
    // second time, so that the visibility values can be read without the map part.
    if (grid.size() != gridColumns)
        return false;
    out.writeUInt(gridColumns);
    out.writeUInt(gridRows);
    for (const std::vector<CampaignTile>& column : grid) {
        if (column.size() != gridRows)
            return false;
        for (const CampaignTile& tile : column)
            out.writeInt(tile.visibility);
    }
    out.writeWideString(pendingMission);
    out.writeInt(bestOutdoorsman);
    out.writeInt64(gameTime);
    out.writeUInt(static_cast<uint32_t>(squadStore.size()));
    for (const halcyx::RefPtr<halcyx::StringFile>& file : squadStore) {
        // A missing squad record fails the whole write, unlike a recruit without a file, for which
        // an empty text is written further down.
        if (!file)
            return false;
        out.writeString(file->text());
    }
    if (!variables.write(out))
        return false;
    out.writeFloat(viewX);
    out.writeFloat(viewY);
    out.writeFloat(partyX);
    out.writeFloat(partyY);
    out.writeUInt(static_cast<uint32_t>(coreMissions.size()));
    for (CoreMission& mission : coreMissions)
        if (!writeMission(out, mission))
            return false;
    out.writeUInt(static_cast<uint32_t>(specialMissions.size()));
    for (SpecialMission& mission : specialMissions)
        if (!writeMission(out, mission))
            return false;
    out.writeUInt(static_cast<uint32_t>(randomForces.size()));
    for (const RandomForce& force : randomForces)
        if (!force.write(out))
            return false;
    RecordHeader::writeStrings(out, landscapes);
    RecordHeader::writeStrings(out, prefabs);
    out.writeUInt(static_cast<uint32_t>(quarterMasterImport.size()));
    for (const QuarterMasterRecord& record : quarterMasterImport) {
        out.writeWideString(record.package);
        out.writeWideString(record.item);
        out.writeInt(record.count);
    }
    RecordHeader::writeStrings(out, quarterMasterItems);
    RecordHeader::writeInts(out, quarterMasterCounts);
    out.writeUInt(static_cast<uint32_t>(recruitsImport.size()));
    for (const RecruitImportRecord& record : recruitsImport) {
        out.writeWideString(record.package);
        out.writeWideString(record.entityFile);
        out.writeWideString(record.stateText);
    }
    out.writeUInt(static_cast<uint32_t>(recruitsPool.size()));
    for (const Recruit& recruit : recruitsPool) {
        out.writeString(recruit.file ? recruit.file->text() : halcyx::String());
        out.writeInt(recruit.state);
        out.writeWideString(recruit.name);
    }
    out.writeUInt(static_cast<uint32_t>(namedCounters.size()));
    // Key and value go out as pairs after the count, matching the 8 bytes per entry that the
    // reader takes as the minimum.
    for (const auto& [key, value] : namedCounters) {
        out.writeWideString(key);
        out.writeInt(value);
    }
    RecordHeader::writeStrings(out, openedMissions);
    RecordHeader::writeStrings(out, briefingMissions);
    RecordHeader::writeStrings(out, briefingTexts);
    RecordHeader::writeStrings(out, completedMissions);
    out.writeByte(hasScout);
    out.writeByte(hasPathfinder);
    out.writeByte(hasExplorer);
    out.writeInt(leaderExperience);
    out.writeWideString(leaderName);
    for (int32_t i = 0; i < PortraitCount; ++i) {
        out.writeWideString(portraitFiles[static_cast<size_t>(i)]);
        out.writeFloat(portraitHitPoints[static_cast<size_t>(i)]);
    }
    out.writeFloat(vehicleSpeed);
    out.writeByte(toughGuy);
    RecordHeader::writeStrings(out, visitedMissions);
    out.writeInt(squadLevel);
    RecordHeader::writeStrings(out, storedNameList);
    RecordHeader::writeStrings(out, extraLocationNames);
    // Written as a full number, since the single byte of older versions could not tell apart all
    // the kinds that exitToWorldMap handles.
    out.writeInt(pendingKind);
    out.writeInt(nextMemberId);
    for (const std::vector<int32_t>& group : squadGroups)
        RecordHeader::writeInts(out, group);
    out.writeInt64(lastSlowUpdate);
    RecordHeader::writeStrings(out, archiveTitleKeys);
    RecordHeader::writeStrings(out, archiveBinkFiles);
    return !out.failed();
}

bool CampaignData::readFromFile(const WideString& path, halcyx::Status* progress, bool mapOnly, bool editing,
                                bool withProgress)
{
    // Set before the open, so the name is already in place when read() runs; a file in the
    // reference form then replaces it with the campaign file it names.
    campaignFileName = path;
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(path, halcyx::openRead);
    if (!file) {
        warn(__LINE__, "Failed to open file (%s) for read", path);
        // A whole read that cannot even open its file ends with an empty campaign, while a
        // map-only read leaves the records of the running one alone.
        if (!mapOnly)
            reset();
        return false;
    }
    BIStream in(file.get(), true);
    const bool read = this->read(in, progress, mapOnly, editing, withProgress);
    if (!read) {
        warn(__LINE__, "Failed to read the campaign file %s", path);
        // Only a whole read starts afresh; a failed map re-read keeps the running campaign.
        if (!mapOnly)
            reset();
        campaignFileName = path;
    }
    return read;
}

bool CampaignData::writeToFile(const WideString& path, halcyx::Status* progress, bool referenceForm)
{
    // The reference form is the current-game folder's copy, which every start
    // of the game clears: it is written over in place and cut to its length,
    // with no temporary file and no sync; a failed write fails the store that
    // made it, and the next store writes it whole. A campaign file is written
    // under a temporary name, synced and renamed into place only when every
    // write went through, so a failed write keeps the old file.
    const WideString writtenPath = referenceForm ? path : path + WideString(".tmp");
    bool written = false;
    {
        halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(
            writtenPath, referenceForm ? halcyx::openWrite | halcyx::openKeep : halcyx::openWrite);
        if (!file) {
            warn(__LINE__, "Failed to open file (%s) for write", path);
            return false;
        }
        {
            // The stream gets its own block so that it is gone before the file below it is cut or
            // synced. Its state is asked after the last stream call, so an error that shows up
            // late still counts.
            BOStream out(file.get(), true);
            written = write(out, progress, referenceForm);
            out.clearLookahead();
            written = written && out.good();
        }
        // Writing in place leaves the tail of a longer old file: 700 new bytes over 900 old ones
        // would keep 200 stale bytes without the cut. Both calls return 0 on success, and neither
        // is made after a failed write.
        written = written && (referenceForm ? file->truncate() : file->flush()) == 0;
    }
    // Stands outside the block, so this function's hold on the temporary file is released before
    // it is renamed over the real one.
    if (written && !referenceForm)
        written = halcyx::fileManager.commitFile(writtenPath, path);
    if (!written) {
        // Clears away the unfinished temporary file. In the reference form writtenPath is the real
        // path, so removing it would delete the stored copy itself.
        if (!referenceForm)
            halcyx::fileManager.removeFile(writtenPath);
        halcyx::reportErrorAt(halcyx::warningChannel, kSource, __LINE__, "Failed Campaign Write");
        return false;
    }
    return true;
}

} // namespace kyv
