// The mission file: the entity list block, the saved-game block, the speech
// lists and the "<world>" file as a whole (its framing, section order,
// version gates and the saved-game branch).
#include <algorithm>
#include <cfloat>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "common/Language.h"
#include "common/Options.h"
#include "game/core/VectorFields.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityClassRegistry.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/stream/EntityReadFlags.h"
#include "game/gui/SaveHeader.h"
#include "game/core/RecordHeader.h"
#include "game/core/VarTable.h"
#include "game/world/World.h"
#include "game/world/XMission.h"
#include "halcyx/file/CompressFile.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/file/RamFile.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/file/UncompressFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/imageformat/Status.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/sound/SoundManager.h"
#include "halcyx/time/Clock.h"

namespace kyv {

using halcyx::WideString;

uint8_t World::keepStoredLight = 0;
World::SectionObserver World::sectionObserver;

namespace {

constexpr const char* kEntityListTag = "<entity_file>";
constexpr int32_t kEntityListVersion = 3;
constexpr const char* kWorldFileTag = "<world>";
constexpr int32_t kWorldFileVersion = 70;
constexpr const char* kSaveGameTag = "<sgd>";
constexpr int32_t kSaveGameVersion = 9;
// The first version that holds the wind, the next alignment drift and the remembered lines of sight.
constexpr int32_t kSaveGameWeatherVersion = 6;
// The first version of the saved-game block that holds the debrief lines the triggers added.
constexpr int32_t kSaveGameDebriefVersion = 7;
// The first version that holds the text shown when the main character falls.
constexpr int32_t kSaveGameDeathTextVersion = 8;
// The first version that holds the order in which the map lists the entities on it.
constexpr int32_t kSaveGameListingVersion = 9;
// Bytes of one entity of that order: its table index and serial.
constexpr uint32_t kListedEntityBytes = 4;
constexpr const char* kSpeechListTag = "<speechList>";
constexpr int32_t kSpeechListVersion = 1;
constexpr int32_t kWorldBodyBuffer = 0x10000;
// Most players a file may hold.
constexpr uint32_t kMaxStoredPlayers = 1000;
// A lower bound on the bytes of any stored record, for checking counts against what remains.
constexpr uint64_t kSmallestRecord = 4;
// Bytes of a remembered line of sight: its key and two flags.
constexpr uint64_t kSightEntryBytes = 6;
// The least bytes of a stored turn group: "CT", its version, the initiative and the member count.
constexpr uint32_t kSmallestTurnGroup = 13;
// Bytes of an alignment matrix.
constexpr int32_t kAlignmentBytes = AlignmentMatrix::teamCount * AlignmentMatrix::teamCount;
// Read this much of the body at a time, so that a stated length never decides an allocation alone.
constexpr int32_t kBodyChunk = 0x10000;
// The most ticks and frames a saved world may have run: far enough from the
// limit of their type that stepping them on never overflows.
constexpr int32_t kMaxStoredTicks = 1 << 30;
// The latest game time (ms) a save may hold, for the same reason.
constexpr int64_t kMaxStoredGameMs = int64_t{1} << 52;
// How far (s) a saved accumulator may run ahead of the world time: more would
// keep the next frame catching up for ever.
constexpr float kMaxStoredCatchUp = 600.0f;
// The world modes: real time, individual turns, squad turns.
constexpr int32_t kLastWorldMode = 2;

halcyx::TaggedHeader tagged(const char* tag, int32_t version)
{
    return halcyx::TaggedHeader{halcyx::String(tag), version};
}

bool isTag(const halcyx::TaggedHeader& header, const char* tag)
{
    return std::strcmp(header.tag.c_str(), tag) == 0;
}

// A u32 count checked against what remains: each entry takes at least kSmallestRecord bytes.
bool readBodyCount(halcyx::BIStream& in, uint32_t& count)
{
    count = in.readUInt();
    return !in.failed() && in.fits(static_cast<uint64_t>(count) * kSmallestRecord);
}

bool readStringList(halcyx::BIStream& in, std::vector<WideString>& out)
{
    uint32_t count = 0;
    if (!readBodyCount(in, count))
        return false;
    out.assign(count, WideString());
    for (WideString& text : out)
        in.readWideString(text);
    return !in.failed();
}

void writeStringList(halcyx::BOStream& out, const std::vector<WideString>& texts)
{
    out.writeUInt(static_cast<uint32_t>(texts.size()));
    for (const WideString& text : texts)
        out.writeWideString(text);
}

void readAlignment(halcyx::BIStream& in, AlignmentMatrix& matrix)
{
    for (auto& row : matrix.cells)
        for (int8_t& cell : row)
            cell = static_cast<int8_t>(in.readByte());
}

void writeAlignment(halcyx::BOStream& out, const AlignmentMatrix& matrix)
{
    for (const auto& row : matrix.cells)
        for (int8_t cell : row)
            out.writeByte(static_cast<uint8_t>(cell));
}

void readLightVector(halcyx::BIStream& in, float* v)
{
    for (int32_t i = 0; i < 3; ++i)
        v[i] = in.readFloat();
}

void writeLightVector(halcyx::BOStream& out, const float* v)
{
    for (int32_t i = 0; i < 3; ++i)
        out.writeFloat(v[i]);
}

// Items 6 and 19: a present flag, then the picture.
void readMissionPicture(halcyx::BIStream& in, MissionHeader& header)
{
    const uint8_t present = in.readByte();
    header.picture.reset();
    if (present == 0 || in.failed())
        return;
    halcyx::RefPtr<halcyx::ImageZAR> picture = halcyx::makeRef<halcyx::ImageZAR>();
    picture->read(in);
    header.picture = picture;
}

// True for a value in [low, high]; never for NaN.
bool within(float value, float low, float high)
{
    return value >= low && value <= high;
}

void noteSection(const char* name, int64_t offset, int64_t count = -1)
{
    if (World::sectionObserver)
        World::sectionObserver(name, offset, count);
}

void setProgress(halcyx::Status* progress, int32_t done)
{
    if (progress)
        progress->setProgress(done, 1000);
}

// How deep the reader is in saved games: a saved game reads its base mission
// once, and that base must be a mission.
int32_t savedGameDepth = 0;

struct DepthGuard {
    DepthGuard() { ++savedGameDepth; }
    ~DepthGuard() { --savedGameDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

bool isSavedGameName(const WideString& path)
{
    WideString extension;
    halcyx::splitPath(path, nullptr, nullptr, &extension);
    return sameTableName(extension, WideString("sav"));
}

// The body length, then the compressed body: inflated to exactly that length,
// read in pieces (a stated length alone never sizes the buffer); "Header" otherwise.
void inflateBody(halcyx::File* file, halcyx::BIStream& in, std::vector<uint8_t>& body)
{
    const uint32_t length = in.readUInt();
    noteSection("body", in.tell(), length);
    in.sync();
    halcyx::RefPtr<halcyx::UncompressFile> block = halcyx::makeRef<halcyx::UncompressFile>();
    if (in.failed() || length > static_cast<uint32_t>(INT32_MAX) || !block->open(file, kWorldBodyBuffer) ||
        static_cast<uint32_t>(block->length()) != length)
        XMissionRead::fail(WideString("Header"), World::missionPath);
    while (body.size() < length) {
        const size_t piece = std::min<size_t>(kBodyChunk, length - body.size());
        const size_t start = body.size();
        body.resize(start + piece);
        if (block->read(body.data() + start, static_cast<int32_t>(piece)) != static_cast<int32_t>(piece))
            break;
    }
    const bool exact = body.size() == length && block->streamEnded();
    block->close();
    if (!exact)
        XMissionRead::fail(WideString("Header"), World::missionPath);
}

// Saved game: the base mission's path, the base's header and map, then the
// save-game block; false when the block answers false.
bool readSavedBase(World& world, halcyx::BIStream& in, halcyx::Status* status, SaveStateLink* link)
{
    noteSection("mission path", in.tell());
    // A saved game names its base mission: a content name read at depth 1 that
    // must itself be a mission.
    if (savedGameDepth > 0)
        XMissionRead::fail(WideString("Open"), World::missionPath);
    WideString basePath;
    in.readWideString(basePath);
    if (in.failed() || basePath.isEmpty() || isSavedGameName(basePath))
        XMissionRead::fail(WideString("Open"), basePath);
    {
        DepthGuard depth;
        world.openMission(basePath, false, status);
    }
    World::savedGameMode = 1;
    noteSection("<sgd>", in.tell());
    return world.readSaveGameData(in, link);
}

// The entity list, read as a mission's or a saved game's; "Entities" on failure.
void readEntitySection(World& world, halcyx::BIStream& in, halcyx::Status* status, bool savedGame)
{
    noteSection("<entity_file>", in.tell());
    EntityReadFlags::Scoped resuming(EntityReadFlags::savedGame, savedGame);
    if (!world.readEntityList(in, !savedGame, status))
        XMissionRead::fail(WideString("Entities"), World::missionPath);
}

// The zone count and records; "Zones" on failure.
void readZoneSection(World& world, halcyx::BIStream& in)
{
    uint32_t count = 0;
    const int64_t zonesAt = in.tell();
    if (!readBodyCount(in, count))
        XMissionRead::fail(WideString("Zones"), World::missionPath);
    noteSection("zones", zonesAt, count);
    world.zones.assign(count, WorldZone());
    for (WorldZone& zone : world.zones)
        zone.read(in);
    if (in.failed())
        XMissionRead::fail(WideString("Zones"), World::missionPath);
}

// `count` player records (checked by the caller), then the nine teams.
void readPlayersAndTeams(World& world, halcyx::BIStream& in, uint32_t count)
{
    world.players.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        if (!world.players[i].read(in))
            XMissionRead::fail(WideString("Players"), World::missionPath, static_cast<int32_t>(i));
        world.players[i].playerIndex = static_cast<int32_t>(i);
    }
    noteSection("teams", in.tell(), TeamRecord::Count);
    for (int32_t i = 0; i < TeamRecord::Count; ++i)
        if (!world.teams[static_cast<size_t>(i)].read(in))
            XMissionRead::fail(WideString("Teams"), World::missionPath, i);
}

// The timer table ("Timer"), then the variable table ("Vars").
void readTableSection(World& world, halcyx::BIStream& in)
{
    noteSection("timerTableHeader", in.tell());
    if (!world.timers.read(in))
        XMissionRead::fail(WideString("Timer"), World::missionPath);
    noteSection("varTableHeader", in.tell());
    if (!world.variables.read(in))
        XMissionRead::fail(WideString("Vars"), World::missionPath);
}

// The minimap objectives: a count, then the records.
void readObjectiveSection(World& world, halcyx::BIStream& in)
{
    uint32_t count = 0;
    const int64_t objectivesAt = in.tell();
    if (!readBodyCount(in, count))
        XMissionRead::fail(WideString("Header"), World::missionPath);
    noteSection("objectives", objectivesAt, count);
    world.objectives.assign(count, MinimapObjective());
    for (MinimapObjective& objective : world.objectives)
        if (!objective.read(in))
            XMissionRead::fail(WideString("Header"), World::missionPath);
}

// The after-load pass over every entity slot; a saved game goes on with its generator.
void finishLoad(World& world, bool savedGame, uint32_t savedSeed)
{
    EntityTable& entities = world.entities();
    for (uint32_t i = 0; i < entities.slotCount(); ++i) {
        EntityHandle handle(static_cast<uint16_t>(i), entities.slot(i).serial);
        entities.lookup(handle)->postLoad();
    }
    // The map lists the entities of a saved game in the order it listed them when the game was saved (an older
    // save's in the order they were read). A link the table does not hold, or one named twice, is passed over.
    if (savedGame && !world.savedListingOrder.empty()) {
        std::vector<halcyx::MapEntity*> order;
        std::vector<uint8_t> taken(entities.slotCount(), 0);
        for (EntityHandle handle : world.savedListingOrder) {
            Entity* entity = entities.lookup(handle);
            if (handle.index() == 0 || handle.index() >= taken.size() || entity == &entities.nullEntity() ||
                taken[handle.index()] != 0)
                continue;
            taken[handle.index()] = 1;
            order.push_back(entity);
        }
        world.map().relistInOrder(order);
    }
    world.savedListingOrder.clear();
    // Entities draw from the world's generator while they are read (a brain's next target scan);
    // a saved game goes on with the generator where the save left it.
    if (savedGame) {
        world.random.seed = savedSeed;
        world.resumedGame = 1;
        world.resumedSeed = savedSeed;
    }
}

} // namespace

// ---- The entity list block

bool World::writeEntityList(halcyx::BOStream& out, halcyx::Status* progress)
{
    halcyx::writeTaggedHeader(tagged(kEntityListTag, kEntityListVersion), out);
    EntityClassRegistry& registry = EntityClassRegistry::global();
    registry.buildClassNameTable();
    const std::vector<WideString>& names = registry.classNameTable();
    out.writeUInt(static_cast<uint32_t>(names.size()));
    for (const WideString& name : names)
        out.writeWideString(name);

    entities_.purgeDestroyedEntities();
    const uint32_t count = entities_.slotCount();
    const int32_t occupied = entities_.countEntities();
    out.writeUShort(static_cast<uint16_t>(count));
    out.writeUShort(static_cast<uint16_t>(occupied));
    out.writeUShort(entities_.freeSlot());
    int32_t written = 0;
    int32_t reported = -1;
    for (uint32_t i = 1; i < count; ++i) {
        if (written != reported && occupied > 0) {
            setProgress(progress, 200 + 800 * written / occupied);
            reported = written;
        }
        const EntityTableSlot& slot = entities_.slot(i);
        out.writeUShort(slot.nextFree);
        out.writeUShort(slot.serial);
        const bool empty = slot.entity == &entities_.nullEntity();
        if (!writeEntityReference(out, empty ? EntityHandle() : EntityHandle(static_cast<uint16_t>(i), slot.serial)))
            return false;
        if (!empty)
            ++written;
    }
    return out.good();
}

bool World::readEntityList(halcyx::BIStream& in, bool refreshFromTemplates, halcyx::Status* progress)
{
    halcyx::TaggedHeader header;
    halcyx::readTaggedHeader(header, in);
    if (in.failed() || !isTag(header, kEntityListTag))
        return false;
    uint32_t classCount = 0;
    if (!readBodyCount(in, classCount))
        return false;
    std::vector<WideString>& names = EntityClassRegistry::global().classNameTable();
    names.assign(classCount, WideString());
    for (WideString& name : names)
        in.readWideString(name);
    if (header.version > 3)
        return readCleanEntityList(in, progress);
    if (header.version < 2) {
        std::vector<WideString> discarded;
        if (!readStringList(in, discarded))
            return false;
    }
    const uint32_t count = in.readUShort();
    int32_t total = static_cast<int32_t>(count);
    if (header.version == 3)
        total = in.readUShort();
    const uint16_t freeHead = in.readUShort();
    // Each slot record takes at least its link, serial and class index.
    if (in.failed() || !in.fits(static_cast<uint64_t>(count > 0 ? count - 1 : 0) * 6))
        return false;
    entities_.beginRestore(count);
    const int32_t span = refreshFromTemplates ? 400 : 800;
    std::vector<uint8_t> failed(std::max<uint32_t>(count, 1), 0);
    int32_t read = 0;
    int32_t reported = -1;
    for (uint32_t j = 1; j < count && !in.failed(); ++j) {
        if (read != reported && total > 0) {
            setProgress(progress, 200 + static_cast<int32_t>(static_cast<int64_t>(read) * span / total));
            reported = read;
        }
        const uint16_t index = static_cast<uint16_t>(j);
        const uint16_t nextFree = in.readUShort();
        const uint16_t serial = in.readUShort();
        entities_.restoreSlot(index, nextFree, serial);
        Entity* entity = nullptr;
        if (readEntityReference(in, entity, index)) {
            if (entity != nullptr) {
                entities_.placeRestored(index, entity);
                ++read;
            }
        } else {
            // An unknown class or a broken block: the slot keeps the null entity.
            failed[j] = 1;
        }
    }
    entities_.finishRestore(freeHead);
    if (in.failed())
        return false;
    if (!refreshFromTemplates)
        return true;
    EntityReadFlags::templateReload = true;
    int32_t refreshed = 0;
    for (uint32_t j = 1; j < count; ++j) {
        setProgress(progress, 600 + static_cast<int32_t>(static_cast<int64_t>(refreshed) * 400 / std::max(total, 1)));
        if (failed[j]) {
            halcyx::reportErrorAt(halcyx::warningChannel, "game/world/world-entities", __LINE__, "entity read failure");
            continue;
        }
        const EntityTableSlot& slot = entities_.slot(j);
        if (slot.entity == &entities_.nullEntity())
            continue;
        slot.entity->reloadEntPath();
        ++refreshed;
    }
    EntityReadFlags::templateReload = false;
    return true;
}

bool World::readCleanEntityList(halcyx::BIStream& in, halcyx::Status* progress)
{
    resetStreamNumbering();
    uint32_t count = 0;
    if (!readBodyCount(in, count))
        return false;
    for (uint32_t i = 0; i < count && !in.failed(); ++i) {
        if (progress)
            progress->setFraction(static_cast<float>(i) / static_cast<float>(count));
        cleanReadEntity(in);
    }
    return !in.failed();
}

// ---- The saved-game block

bool World::writeSaveGameData(halcyx::BOStream& out, SaveStateLink* link)
{
    halcyx::writeTaggedHeader(tagged(kSaveGameTag, kSaveGameVersion), out);
    out.writeFloat(accumulator);
    out.writeInt(tickCount);
    out.writeInt(frameNumber);
    out.writeInt(seedBase);
    out.writeUInt(random.seed);
    out.writeFloat(worldTime);
    out.writeInt64(gameTimeMs);
    out.writeInt(mode);
    out.writeByte(criticalFlag);
    out.writeUShort(activeTurn);
    out.writeFloat(roundsPerSecond);
    out.writeFloat(realTimeFraction);
    out.writeInt64(lastSlowPassMs);
    out.writeUInt(static_cast<uint32_t>(turnGroups.size()));
    for (const TurnGroup& group : turnGroups)
        group.write(out);
    const halcyx::Vector3& origin = map_.projection().origin();
    writeVector(out, origin);
    out.writeByte(enteredFromWorldMap);
    writeStringList(out, kadletPageNames);
    out.writeUInt(static_cast<uint32_t>(kadletPageKeys.size()));
    for (const std::vector<WideString>& page : kadletPageKeys)
        writeStringList(out, page);
    writeVector(out, windDirection);
    out.writeFloat(windSpeed);
    out.writeInt64(nextWindChange);
    out.writeInt64(nextAlignmentDriftMs);
    // The lines of sight the ticks since the cache was last emptied worked out, in key order.
    out.writeUInt(static_cast<uint32_t>(sightCache.size()));
    for (const auto& [key, entry] : sightCache) {
        out.writeUInt(key);
        out.writeByte(entry.visible);
        out.writeByte(entry.inTick);
    }
    out.writeUInt(static_cast<uint32_t>(debriefLines.size()));
    for (const DebriefLine& line : debriefLines) {
        out.writeInt(line.order);
        out.writeWideString(line.key);
    }
    out.writeWideString(triggers.deathText());
    // The map's cells list the entities in the order they were last placed, and a search that meets several at
    // once (the first obstacle of a step) takes the one listed first: the loaded map must list them alike.
    std::vector<EntityHandle> listed;
    entities_.collectEntityHandles(listed);
    listed.erase(std::remove_if(listed.begin(), listed.end(),
                                [this](EntityHandle handle) { return entities_.lookup(handle)->footprint.isZero(); }),
                 listed.end());
    std::stable_sort(listed.begin(), listed.end(), [this](EntityHandle a, EntityHandle b) {
        return entities_.lookup(a)->listedOrder < entities_.lookup(b)->listedOrder;
    });
    out.writeUInt(static_cast<uint32_t>(listed.size()));
    for (EntityHandle handle : listed) {
        out.writeUShort(handle.index());
        out.writeUShort(handle.serial());
    }
    if (!link || !link->hostsServer())
        return false;
    link->writeServerState(out);
    return out.good();
}

bool World::readSaveGameData(halcyx::BIStream& in, SaveStateLink* link)
{
    halcyx::TaggedHeader header;
    halcyx::readTaggedHeader(header, in);
    if (in.failed() || !isTag(header, kSaveGameTag) || header.version < 1 || header.version > kSaveGameVersion)
        return false;
    accumulator = in.readFloat();
    tickCount = in.readInt();
    frameNumber = in.readInt();
    seedBase = in.readInt();
    random.seed = in.readUInt();
    worldTime = in.readFloat();
    gameTimeMs = in.readInt64();
    mode = in.readInt();
    criticalFlag = in.readByte();
    activeTurn = in.readUShort();
    roundsPerSecond = in.readFloat();
    realTimeFraction = in.readFloat();
    lastSlowPassMs = in.readInt64();
    if (header.version >= 3) {
        uint32_t groups = 0;
        if (!RecordHeader::readCount(in, kSmallestTurnGroup, groups))
            return false;
        turnGroups.resize(groups);
        for (TurnGroup& group : turnGroups)
            if (!group.read(in))
                return false;
    }
    // The clock and the counters are checked before the world steps them on.
    const float tickSpan = static_cast<float>(tickCount) * tickLength;
    const bool sound = tickCount >= 0 && tickCount <= kMaxStoredTicks && frameNumber >= 0 &&
        frameNumber <= kMaxStoredTicks && within(worldTime, 0.0f, tickSpan + tickLength) &&
        within(accumulator, 0.0f, worldTime + kMaxStoredCatchUp) && gameTimeMs >= 0 &&
        gameTimeMs <= kMaxStoredGameMs && lastSlowPassMs >= 0 && lastSlowPassMs <= kMaxStoredGameMs && mode >= 0 &&
        mode <= kLastWorldMode && within(roundsPerSecond, 0.0f, FLT_MAX) && within(realTimeFraction, 0.0f, FLT_MAX) &&
        activeTurn < std::max<size_t>(turnGroups.size(), 1);
    if (in.failed() || !sound)
        return false;
    if (header.version >= 2) {
        const halcyx::Vector3 origin = readVector(in);
        if (!in.failed()) {
            map_.projection().setOrigin(origin);
            savedCamera = origin;
            halcyx::soundManager.setListenerPosition(origin.x, origin.y, origin.z);
        }
    }
    if (header.version >= 4)
        enteredFromWorldMap = in.readByte();
    if (header.version >= 5) {
        if (!readStringList(in, kadletPageNames))
            return false;
        uint32_t pages = 0;
        if (!readBodyCount(in, pages))
            return false;
        kadletPageKeys.assign(pages, std::vector<WideString>());
        for (std::vector<WideString>& page : kadletPageKeys)
            if (!readStringList(in, page))
                return false;
    }
    if (header.version >= kSaveGameWeatherVersion) {
        windDirection = readVector(in);
        windSpeed = in.readFloat();
        nextWindChange = in.readInt64();
        nextAlignmentDriftMs = in.readInt64();
        const uint32_t lines = in.readUInt();
        if (in.failed() || !in.fits(static_cast<uint64_t>(lines) * kSightEntryBytes))
            return false;
        sightCache.clear();
        for (uint32_t i = 0; i < lines; ++i) {
            const uint32_t key = in.readUInt();
            SightEntry entry;
            entry.visible = in.readByte() != 0 ? 1 : 0;
            entry.inTick = in.readByte() != 0 ? 1 : 0;
            sightCache[key] = entry;
        }
    }
    debriefLines.clear();
    if (header.version >= kSaveGameDebriefVersion) {
        // Each line holds at least its order and an empty key's length.
        uint32_t lines = 0;
        if (!RecordHeader::readCount(in, 8, lines))
            return false;
        debriefLines.resize(lines);
        for (DebriefLine& line : debriefLines) {
            line.order = in.readInt();
            in.readWideString(line.key);
        }
    }
    // An older save has none: the mission's start draws one, as it did when it was saved.
    WideString deathText;
    if (header.version >= kSaveGameDeathTextVersion)
        in.readWideString(deathText);
    triggers.setDeathText(deathText);
    savedListingOrder.clear();
    if (header.version >= kSaveGameListingVersion) {
        uint32_t listed = 0;
        if (!RecordHeader::readCount(in, kListedEntityBytes, listed))
            return false;
        savedListingOrder.reserve(listed);
        for (uint32_t i = 0; i < listed; ++i) {
            const uint16_t index = in.readUShort();
            const uint16_t serial = in.readUShort();
            savedListingOrder.emplace_back(index, serial);
        }
    }
    if (in.failed() || !link)
        return false;
    lastFrameMs = static_cast<int64_t>(halcyx::currentTimeMs());
    if (!link->hostsServer())
        return false;
    link->readServerState(in, tickCount, tickLength);
    return in.good();
}

// ---- Speech lists

bool World::writeSpeechLists(halcyx::BOStream& out)
{
    halcyx::writeTaggedHeader(tagged(kSpeechListTag, kSpeechListVersion), out);
    out.writeUInt(static_cast<uint32_t>(speechNodes.size()));
    for (const SpeechNode& node : speechNodes)
        if (!node.write(out))
            return false;
    return out.good();
}

bool World::readSpeechLists(halcyx::BIStream& in)
{
    speechNodes.clear();
    halcyx::TaggedHeader header;
    halcyx::readTaggedHeader(header, in);
    // Either spelling of the tag is taken, whatever the version.
    if (in.failed() || !(isTag(header, kSpeechListTag) || isTag(header, "<speachList>")))
        return false;
    uint32_t count = 0;
    if (!readBodyCount(in, count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        SpeechNode node;
        if (!node.read(in))
            return false;
        speechNodes.push_back(node);
    }
    return !in.failed();
}

void World::loadSpeechFile(const WideString& name)
{
    if (!name.isEmpty())
        header.speechFile = name;
    speechText.clear();
    speechText.load(WideString("locale/game/generic_mission.txt"));
    // The speech file is a content name: the file manager keeps it inside the content roots.
    if (header.speechFile.isEmpty() || !speechText.load(header.speechFile))
        printMessage("error loading speech file %s", header.speechFile.toUtf8().c_str());
    if (kyv::options.languageFilter)
        setSpeechFilter(&language.badWords());
}

// ---- The mission file

bool World::loadMission(halcyx::File* file, bool full, halcyx::Status* status, SaveStateLink* link)
{
    if (!file)
        XMissionRead::fail(WideString("Open"), missionPath);
    // The entities read know that their world is being read (also when the reader gives up by throwing).
    struct Reading {
        uint8_t& flag;
        explicit Reading(uint8_t& f) : flag(f) { flag = 1; }
        ~Reading() { flag = 0; }
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;
    } reading(readingMission);
    std::vector<uint8_t> body;
    int32_t version = 0;
    {
        halcyx::TaggedHeader first;
        {
            halcyx::BIStream probe(file, true);
            halcyx::readTaggedHeader(first, probe);
        }
        file->clearLookAhead();
        file->seek(0);
        halcyx::BIStream in(file, true);
        if (isTag(first, "<saveh>")) {
            noteSection("<saveh>", 0);
            SaveHeader saveHeader;
            saveHeader.read(in);
            savedGameMode = 1;
        }
        halcyx::TaggedHeader fileHeader;
        const int64_t worldAt = in.tell();
        halcyx::readTaggedHeader(fileHeader, in);
        noteSection("<world>", worldAt, fileHeader.version);
        if (in.failed() || !isTag(fileHeader, kWorldFileTag) || fileHeader.version < 1 ||
            fileHeader.version > kWorldFileVersion) {
            in.addState(halcyx::Stream::Fail);
            XMissionRead::fail(WideString("Header"), missionPath);
        }
        version = fileHeader.version;
        if (version < 50)
            return loadLegacyMission(version, file, in, full, status, savedGameMode != 0, link);
        inflateBody(file, in, body);
    }

    reset();
    halcyx::RefPtr<halcyx::RamFile> ram = halcyx::makeRef<halcyx::RamFile>();
    ram->open(body.data(), static_cast<int32_t>(body.size()));
    halcyx::BIStream in(ram.get(), true);

    if (version == 60 || version == 61)
        savedGameMode = in.readByte();
    uint32_t savedSeed = 0;

    if (savedGameMode) {
        if (!readSavedBase(*this, in, status, link))
            return false;
        savedSeed = random.seed;
    } else {
        noteSection("<mph>", in.tell());
        if (version >= 54 && !readMultiplayerHeader(in, header))
            return false;
        noteSection("map", in.tell());
        if (!map_.read(in, status, 0, 200, 1000))
            XMissionRead::fail(WideString("Manager"), missionPath);
        if (version >= 52 && version <= 66)
            readMissionPicture(in, header);
    }
    if (!full)
        return true;

    readEntitySection(*this, in, status, savedGameMode != 0);
    if (version == 50 && !triggers.read(in))
        XMissionRead::fail(WideString("Triggers"), missionPath);

    noteSection("entities read", in.tell(), entities_.countEntities());
    readZoneSection(*this, in);

    uint32_t count = 0;
    const int64_t playersAt = in.tell();
    count = in.readUInt();
    noteSection("players", playersAt, count);
    if (in.failed() || count > kMaxStoredPlayers || !in.fits(static_cast<uint64_t>(count) * kSmallestRecord))
        XMissionRead::fail(WideString("Players"), missionPath, 0);
    readPlayersAndTeams(*this, in, count);
    readTableSection(*this, in);
    noteSection("initialAlignment", in.tell());
    readAlignment(in, initialAlignment);
    if (in.failed())
        XMissionRead::fail(WideString("Align"), missionPath);
    noteSection("<speechList>", in.tell());
    if (!readSpeechLists(in))
        XMissionRead::fail(WideString("Speech"), missionPath);
    if (version < 58)
        in.readWideString(header.speechFile);
    loadSpeechFile(WideString());
    noteSection("alignment", in.tell());
    readAlignment(in, alignment);
    readObjectiveSection(*this, in);
    if (version < 52)
        readMissionPicture(in, header);
    if (version >= 51) {
        const int64_t triggerOffset = in.tell();
        if (!triggers.read(in))
            XMissionRead::fail(WideString("Triggers"), missionPath);
        noteSection("<TriggerManager>", triggerOffset, static_cast<int64_t>(triggers.triggerList().size()));
    }

    if (version >= 53) {
        forceStartHour = in.readByte();
        startHour = in.readInt();
    }
    if (version == 55 || version == 56)
        header.gameType = in.readInt();
    const int64_t ambientAt = in.tell();
    if (version >= 59) {
        if (!readBodyCount(in, count))
            XMissionRead::fail(WideString("Header"), missionPath);
        noteSection("ambient sounds", ambientAt, count);
        ambientSounds.assign(count, AmbientSound());
        for (AmbientSound& sound : ambientSounds)
            if (!sound.read(in))
                XMissionRead::fail(WideString("Header"), missionPath);
    }
    if (version >= 61) {
        ambientVolume = in.readFloat();
        in.readWideString(ambientMusic);
        readStringList(in, ambientOverlays);
        overlayCount = static_cast<int32_t>(ambientOverlays.size());
    }
    if (version >= 61 && version <= 65) {
        WideString discarded;
        in.readWideString(discarded);
        in.readWideString(discarded);
    }
    if (version >= 63) {
        missionFlagB = in.readByte();
        missionFlagC = in.readByte();
        missionFlagD = in.readByte();
    }
    if (version >= 64) {
        readStringList(in, missionStringsA);
        readStringList(in, missionStringsB);
    }
    if (version >= 65) {
        readLightVector(in, map_.lighting.sunColour);
        readLightVector(in, map_.lighting.ambientColour);
        keepStoredLight = 1;
    }
    if (version >= 68)
        missionFlagA = in.readByte();
    if (version >= 69)
        missionFlagE = in.readByte();
    // A body cut short fails here rather than reading its last fields as 0.
    if (in.failed())
        XMissionRead::fail(WideString("Header"), missionPath);

    noteSection("end", in.tell());
    finishLoad(*this, savedGameMode != 0, savedSeed);
    return true;
}

bool World::loadLegacyMission(int32_t version, halcyx::File* file, halcyx::BIStream& head, bool full,
                              halcyx::Status* status, bool savedGame, SaveStateLink* link)
{
    // The framing: a body length and the compressed body (20 and above), a
    // compressed stream without a length (5 to 19), or the plain body (1 to 4).
    std::vector<uint8_t> body;
    halcyx::RefPtr<halcyx::File> source;
    halcyx::RefPtr<halcyx::UncompressFile> block;
    if (version >= 20) {
        inflateBody(file, head, body);
        halcyx::RefPtr<halcyx::RamFile> ram = halcyx::makeRef<halcyx::RamFile>();
        ram->open(body.data(), static_cast<int32_t>(body.size()));
        source = ram;
    } else if (version >= 5) {
        head.sync();
        block = halcyx::makeRef<halcyx::UncompressFile>();
        if (head.failed() || !block->open(file, kWorldBodyBuffer))
            XMissionRead::fail(WideString("Header"), missionPath);
        noteSection("body", head.tell(), block->length());
        source = block;
    }
    // The decompressing file is closed once its stream is gone, on every path.
    struct CloseBlock {
        halcyx::UncompressFile* block;
        ~CloseBlock()
        {
            if (block)
                block->close();
        }
    } closing{block.get()};
    // The stream the sections are read from: over the body, or on after the header.
    std::optional<halcyx::BIStream> bodyStream;
    if (source)
        bodyStream.emplace(source.get(), true);
    halcyx::BIStream& in = source ? *bodyStream : head;

    reset();
    uint32_t savedSeed = 0;
    if (savedGame) {
        if (!readSavedBase(*this, in, status, link))
            return false;
        savedSeed = random.seed;
    } else {
        noteSection("map", in.tell());
        // The map block carries its own version: before 12 its tiles come
        // from their tile files, which the map reader loads.
        if (!map_.read(in, status, 0, 1000, 1000))
            XMissionRead::fail(WideString("Manager"), missionPath);
    }
    if (version >= 9 && version <= 24) {
        // The old view block: its camera box becomes the camera bounds.
        noteSection("view", in.tell());
        halcyx::TaggedHeader view;
        halcyx::readTaggedHeader(view, in);
        map_.readCameraBounds(in);
        uint8_t ignored[12];
        in.read(ignored, sizeof ignored);
        if (in.failed())
            XMissionRead::fail(WideString("Manager"), missionPath);
    }
    if (!full)
        return true;

    if (version >= 11)
        readEntitySection(*this, in, status, savedGame);
    noteSection("entities read", in.tell(), entities_.countEntities());
    if (version >= 13) {
        const int64_t triggerOffset = in.tell();
        if (!triggers.read(in))
            XMissionRead::fail(WideString("Triggers"), missionPath);
        noteSection("<TriggerManager>", triggerOffset, static_cast<int64_t>(triggers.triggerList().size()));
    }
    if (version >= 14)
        readZoneSection(*this, in);
    if (version >= 15) {
        uint32_t count = 32;
        const int64_t playersAt = in.tell();
        if (version >= 24) {
            // No limit of its own: the count must fit the bytes left.
            count = in.readUInt();
            if (in.failed() || !in.fits(static_cast<uint64_t>(count) * kSmallestRecord))
                XMissionRead::fail(WideString("Players"), missionPath, 0);
        }
        noteSection("players", playersAt, count);
        readPlayersAndTeams(*this, in, count);
    }
    if (version >= 16)
        readTableSection(*this, in);

    // Before version 22 the designed alignment is no table of the file: teams like themselves.
    uint8_t older[1024];
    if (version >= 22) {
        noteSection("initialAlignment", in.tell());
        readAlignment(in, initialAlignment);
        if (in.failed())
            XMissionRead::fail(WideString("Align"), missionPath);
    } else {
        if (version >= 17)
            in.read(older, sizeof older);
        for (int32_t row = 0; row < AlignmentMatrix::teamCount; ++row)
            for (int32_t column = 0; column < AlignmentMatrix::teamCount; ++column)
                initialAlignment.at(row, column) = (row == column && row != 0) ? 10 : 0;
    }
    if (version >= 18) {
        noteSection("<speechList>", in.tell());
        if (!readSpeechLists(in))
            XMissionRead::fail(WideString("Speech"), missionPath);
    }
    if (version >= 19) {
        in.readWideString(header.speechFile);
        loadSpeechFile(WideString());
    }
    if (version >= 22) {
        noteSection("alignment", in.tell());
        readAlignment(in, alignment);
    } else {
        if (version == 21)
            in.read(older, sizeof older);
        resetAlignment();
    }
    if (version >= 23) {
        readObjectiveSection(*this, in);
        readMissionPicture(in, header);
    }
    // A body cut short fails here rather than reading its last fields as 0.
    if (in.failed())
        XMissionRead::fail(WideString("Header"), missionPath);
    noteSection("end", in.tell());
    finishLoad(*this, savedGame, savedSeed);
    return true;
}

bool World::writeMissionBody(halcyx::BOStream& out, halcyx::Status* status, SaveStateLink* link)
{
    if (savedGameMode) {
        out.writeWideString(missionPath);
        writeSaveGameData(out, link);
    } else if (!writeMissionHeader(out) || !map_.write(out, status, 0, 200, 1000)) {
        return false;
    }
    if (!writeEntityList(out, status))
        return false;
    out.writeUInt(static_cast<uint32_t>(zones.size()));
    for (const WorldZone& zone : zones)
        zone.write(out);
    if (out.failed())
        return false;
    out.writeUInt(static_cast<uint32_t>(players.size()));
    for (const Player& player : players)
        if (!player.write(out))
            return false;
    for (const TeamRecord& team : teams)
        if (!team.write(out))
            return false;
    if (!timers.write(out) || !variables.write(out))
        return false;
    writeAlignment(out, initialAlignment);
    if (!writeSpeechLists(out))
        return false;
    writeAlignment(out, alignment);
    out.writeUInt(static_cast<uint32_t>(objectives.size()));
    for (const MinimapObjective& objective : objectives)
        objective.write(out);
    if (!triggers.write(out))
        return false;
    out.writeByte(forceStartHour);
    out.writeInt(startHour);
    out.writeUInt(static_cast<uint32_t>(ambientSounds.size()));
    for (const AmbientSound& sound : ambientSounds)
        sound.write(out);
    out.writeFloat(ambientVolume);
    out.writeWideString(ambientMusic);
    writeStringList(out, ambientOverlays);
    out.writeByte(missionFlagB);
    out.writeByte(missionFlagC);
    out.writeByte(missionFlagD);
    writeStringList(out, missionStringsA);
    writeStringList(out, missionStringsB);
    writeLightVector(out, map_.lighting.sunColour);
    writeLightVector(out, map_.lighting.ambientColour);
    out.writeByte(missionFlagA);
    out.writeByte(missionFlagE);
    return out.good();
}

bool World::saveMission(const WideString& path, halcyx::Status* status, SaveHeader* saveHeader, SaveStateLink* link)
{
    savedGameMode = saveHeader ? 1 : 0;
    // The records ask whether a saved game is being written until the save is done, whether or not it went through.
    struct WritingEnds {
        ~WritingEnds() { savedGameMode = 0; }
    } writingEnds;
    // The whole body is built in memory before anything reaches the disk.
    halcyx::RefPtr<halcyx::StringFile> bodyFile = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream bodyOut(bodyFile.get(), true);
        if (!writeMissionBody(bodyOut, status, link))
            return false;
        bodyOut.clearLookahead();
    }
    const int32_t length = bodyFile->length();
    std::vector<uint8_t> body(static_cast<size_t>(std::max(length, 0)));
    bodyFile->seek(0);
    if (length < 0 || bodyFile->read(body.data(), length) != length)
        return false;

    // Written under a temporary name and renamed into place only when every
    // write went through, so a failed or interrupted save keeps the old file.
    const WideString temporary = path + WideString(".tmp");
    bool ok = false;
    {
        halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(temporary, halcyx::openWrite);
        if (!file) {
            halcyx::reportErrorAt(halcyx::warningChannel, "game/world/world-file", __LINE__,
                                  "Failed to open file (%s) for write", path.toUtf8().c_str());
            return false;
        }
        {
            halcyx::BOStream out(file.get(), true);
            if (saveHeader) {
                saveHeader->flags = 0;
                saveHeader->speechFile = header.speechFile;
                saveHeader->write(out);
            }
            halcyx::writeTaggedHeader(tagged(kWorldFileTag, kWorldFileVersion), out);
            out.writeUInt(static_cast<uint32_t>(length));
            out.clearLookahead();
            ok = out.good();
        }
        if (ok) {
            halcyx::RefPtr<halcyx::CompressFile> block = halcyx::makeRef<halcyx::CompressFile>();
            ok = block->open(file.get(), kWorldBodyBuffer) && block->write(body.data(), length) == length &&
                block->flush() == 0;
            block->close();
        }
        ok = ok && file->flush() == 0;
    }
    if (ok)
        ok = halcyx::fileManager.commitFile(temporary, path);
    if (!ok) {
        halcyx::fileManager.removeFile(temporary);
        return false;
    }
    if (saveHeader)
        logMessage(language.text(WideString("log_gameSaved")), 0);
    return true;
}

} // namespace kyv
