#include "game/entity/EntityRecords.h"

#include <map>
#include <memory>
#include <vector>

#include "game/entity/Entity.h"
#include "game/entity/EntityClassRegistry.h"
#include "game/entity/EntityTable.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/stream/EntityReadFlags.h"
#include "game/entity/stream/EntityStream.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/RamFile.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/memory/ErrorReport.h"

using halcyx::WideString;

namespace kyv {

namespace {

constexpr const char* registrySource = "game/entity/entity_registry";

// Reads a tagged header; true when its tag is the entity record's and its version lies in [low, high].
bool readEntityHeader(halcyx::BIStream& in, int32_t low, int32_t high, int32_t& version)
{
    return halcyx::readKnownHeader(in, EntityRecordTag, low, high, version);
}

// The registered factory of a class name; null when the name is unknown.
const Entity::ClassType* findFactory(const WideString& name)
{
    EntityClassRegistry& registry = EntityClassRegistry::global();
    return registry.classAt(registry.findClass(name));
}

// A new entity of the class in the world with a new map-object serial; null when the table refuses it.
Entity* createInWorld(const Entity::ClassType& type)
{
    Entity* entity = type.create(true);
    if (entity != nullptr)
        entity->serial = halcyx::MapObjectCore::newSerial();
    return entity;
}

// How many entity records are being read inside one another right now.
int32_t entityNesting = 0;

// Counts a record being read for as long as it lives; refused (the stream
// failed, the fault reported) one level past MaxEntityNesting, so a file of
// records nested without end cannot exhaust the stack.
class NestingGuard {
public:
    explicit NestingGuard(halcyx::BIStream& in) : entered_(entityNesting < MaxEntityNesting)
    {
        if (entered_) {
            ++entityNesting;
            return;
        }
        in.addState(halcyx::Stream::Fail);
        halcyx::reportErrorAt(halcyx::warningChannel, registrySource, __LINE__,
                              "entity records nested deeper than %d levels", MaxEntityNesting);
    }
    ~NestingGuard()
    {
        if (entered_)
            --entityNesting;
    }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
    // False when the record lies too deep to be read.
    bool entered() const { return entered_; }

private:
    bool entered_;
};

// True when the entity may be stored: neither destroyed nor of the plain Entity class (the null entity is both).
bool isStorable(Entity& entity)
{
    return !entity.isDestroyed() && entity.getClassType().name() != WideString("Entity");
}

} // namespace

bool writeEntity(halcyx::BOStream& out, EntityHandle handle)
{
    Entity& entity = *handle.get();
    // Nothing at all is written for an entity that cannot be stored, so the
    // stream (and the file behind it) keeps what it held.
    if (!isStorable(entity)) {
        halcyx::reportErrorAt(halcyx::warningChannel, registrySource, 479,
                              "Trying to save null entity; nothing was written");
        return false;
    }
    halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String(EntityRecordTag), EntityRecordVersion}, out);
    out.writeWideString(entity.getClassType().name());
    if (out.failed())
        return false;
    return entity.writeProperties(out, true);
}

namespace {

// readEntityAs; the template is re-read from the given bytes of the file at path when they are given.
EntityHandle readEntityRecord(halcyx::BIStream& in, const WideString& path, bool reloadTemplate,
                              const halcyx::String* fileBytes, int32_t level)
{
    const NestingGuard nesting(in);
    if (!nesting.entered())
        return EntityHandle();
    int32_t version = 0;
    if (!readEntityHeader(in, 1, EntityRecordVersion, version)) {
        // The rest of the record would be read at the wrong place: the stream fails here.
        in.addState(halcyx::Stream::Fail);
        if (EntityWorld* world = EntityWorld::current())
            world->printGameMessage(WideString("Invalid file format"));
        return EntityHandle();
    }
    WideString className;
    in.readWideString(className);
    const Entity::ClassType* type = in.failed() ? nullptr : findFactory(className);
    Entity* entity = type != nullptr ? createInWorld(*type) : nullptr;
    if (entity == nullptr)
        return EntityHandle();
    const EntityHandle handle = entity->handle();
    EntityReadFlags::Scoped legacy(EntityReadFlags::legacyEntityFormat,
                                   version == 1 ? true : EntityReadFlags::legacyEntityFormat);
    if (!entity->readProperties(in, true, false)) {
        entity->destroy();
        return EntityHandle();
    }
    entity->setEntPath(path.isEmpty() ? entity->entPath() : path);
    if (reloadTemplate) {
        EntityReadFlags::Scoped reload(EntityReadFlags::templateReload, true);
        if (fileBytes != nullptr)
            entity->reloadEntPath(*fileBytes);
        else
            entity->reloadEntPath();
    }
    // Replacements pending for the equipped items are not taken over from a file.
    entity->discardPendingSlotItems();
    // A level of 0 or more replaces the stored one: the unit is raised to it as it is loaded.
    if (level >= 0)
        entity->setLoadLevel(level);
    entity->postLoad();
    return handle;
}

// The entity files kept by loadKeptEntityFile, for as long as the current world stands.
struct KeptEntityFiles {
    uint64_t generation = 0;
    std::map<WideString, halcyx::String> files;
};

KeptEntityFiles& keptEntityFiles()
{
    static KeptEntityFiles kept;
    if (kept.generation != EntityWorld::currentGeneration()) {
        kept.files.clear();
        kept.generation = EntityWorld::currentGeneration();
    }
    return kept;
}

} // namespace

EntityHandle readEntityAs(halcyx::BIStream& in, const WideString& path, bool reloadTemplate, int32_t level)
{
    return readEntityRecord(in, path, reloadTemplate, nullptr, level);
}

EntityHandle readEntity(halcyx::BIStream& in, bool reloadTemplate)
{
    return readEntityAs(in, WideString(), reloadTemplate, -1);
}

namespace {

// The bytes of a content file; false when it is missing, too long or cannot be read.
bool readWholeFile(const WideString& path, halcyx::String& bytes)
{
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(path, halcyx::openRead);
    if (!file)
        return false;
    const int32_t length = file->length();
    if (length < 0 || length > MaxEntityFileLength)
        return false;
    bytes.resize(static_cast<uint32_t>(length));
    file->seek(0);
    return length == 0 || file->read(bytes.writableChars(), length) == length;
}

} // namespace

EntityHandle readFileRecord(const WideString& path, const std::function<EntityHandle(halcyx::BIStream&)>& reader)
{
    halcyx::String bytes;
    if (!readWholeFile(path, bytes))
        return EntityHandle();
    halcyx::RefPtr<halcyx::RamFile> memory = halcyx::RefPtr<halcyx::RamFile>::adopt(new halcyx::RamFile);
    memory->open(bytes.length() > 0 ? bytes.writableChars() : nullptr, static_cast<int32_t>(bytes.length()));
    halcyx::BIStream in(memory.get(), true);
    return reader(in);
}

bool writeFileRecord(const WideString& path, const std::function<bool(halcyx::BOStream&)>& writer)
{
    // The record is made in memory first: the file is opened only for a
    // complete record, so a refused or failed write leaves it as it was.
    halcyx::RefPtr<halcyx::StringFile> memory =
        halcyx::RefPtr<halcyx::StringFile>::adopt(new halcyx::StringFile(halcyx::String()));
    halcyx::BOStream out(memory.get(), true);
    if (!writer(out))
        return false;
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(path, halcyx::openWrite);
    if (!file)
        return false;
    const halcyx::String& bytes = memory->text();
    const int32_t length = static_cast<int32_t>(bytes.length());
    // A kept copy of the file is the old one now.
    keptEntityFiles().files.erase(path);
    return length == 0 || file->write(bytes.c_str(), length) == length;
}

EntityHandle loadEntityFile(const WideString& path, int32_t level)
{
    return readFileRecord(path, [&](halcyx::BIStream& in) { return readEntityAs(in, path, true, level); });
}

EntityHandle loadKeptEntityFile(const WideString& path, int32_t level)
{
    // A path the template re-read would change is read the plain way.
    WideString stripped = path;
    if (Entity::stripCorePrefix(stripped))
        return loadEntityFile(path, level);
    std::map<WideString, halcyx::String>& files = keptEntityFiles().files;
    auto kept = files.find(path);
    if (kept == files.end()) {
        halcyx::String bytes;
        // A file that cannot be read is not kept: it is asked for again next time.
        if (path.isEmpty() || !readWholeFile(path, bytes))
            return EntityHandle();
        kept = files.emplace(path, std::move(bytes)).first;
    }
    // A shared copy: the kept one may be dropped while the record is read (a file written meanwhile).
    const halcyx::String bytes = kept->second;
    halcyx::RefPtr<halcyx::RamFile> memory = halcyx::RefPtr<halcyx::RamFile>::adopt(new halcyx::RamFile);
    memory->open(bytes.length() > 0 ? const_cast<char*>(bytes.c_str()) : nullptr, static_cast<int32_t>(bytes.length()));
    halcyx::BIStream in(memory.get(), true);
    return readEntityRecord(in, path, true, &bytes, level);
}

bool saveEntityFile(const WideString& path, EntityHandle handle)
{
    return writeFileRecord(path, [&](halcyx::BOStream& out) { return writeEntity(out, handle); });
}

void startCleanRecordRun()
{
    if (EntityTable* table = EntityTable::current()) {
        for (uint32_t i = 0; i < table->slotCount(); ++i)
            if (Entity* entity = table->slot(i).entity)
                entity->setStreamNumber(-1);
        table->nullEntity().setStreamNumber(0);
    }
    if (EntityWorld* world = EntityWorld::current())
        world->resetStreamNumbering();
}

bool cleanWriteEntity(halcyx::BOStream& out, EntityHandle handle, bool deep)
{
    halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String(EntityRecordTag), CleanEntityRecordVersion}, out);
    // The null entity (or a stale link) is number 0 in every run and with
    // either flag, so it never reads back as a new plain entity.
    if (!handle.isValid()) {
        out.writeInt(0);
        return !out.failed();
    }
    Entity& entity = *handle.get();
    if (!deep) {
        if (entity.streamNumber() >= 0) {
            out.writeInt(entity.streamNumber());
            return !out.failed();
        }
        EntityWorld* world = EntityWorld::current();
        entity.setStreamNumber(world != nullptr ? world->nextStreamNumber() : -1);
    }
    out.writeInt(-1);
    out.writeWideString(entity.getClassType().name());
    if (out.failed())
        return false;
    return entity.writeStreamRecord(out, deep);
}

EntityHandle cleanReadEntity(halcyx::BIStream& in)
{
    const NestingGuard nesting(in);
    if (!nesting.entered())
        return EntityHandle();
    int32_t version = 0;
    if (!readEntityHeader(in, CleanEntityRecordVersion, CleanEntityRecordVersion, version)) {
        in.addState(halcyx::Stream::Fail);
        return EntityHandle();
    }
    const int32_t id = in.readInt();
    if (in.failed())
        return EntityHandle();
    EntityWorld* world = EntityWorld::current();
    if (id >= 0)
        return world != nullptr ? world->entityForStreamIndex(id) : EntityHandle();
    WideString className;
    in.readWideString(className);
    const Entity::ClassType* type = in.failed() ? nullptr : findFactory(className);
    Entity* entity = type != nullptr ? createInWorld(*type) : nullptr;
    if (entity == nullptr)
        return EntityHandle();
    const EntityHandle handle = entity->handle();
    if (world != nullptr)
        world->recordStreamIndex(handle);
    if (!entity->readStreamRecord(in)) {
        halcyx::reportErrorAt(halcyx::warningChannel, registrySource, 523, "failed to cleanRead Entity");
        entity->destroy();
        return EntityHandle();
    }
    return handle;
}

bool writeEntityReference(halcyx::BOStream& out, EntityHandle handle)
{
    if (!handle.isValid()) {
        out.writeUShort(NoEntityClass);
        return !out.failed();
    }
    Entity& entity = *handle.get();
    const int32_t index = findEntityClass(entity.getClassType().name());
    if (index < 0 || index >= NoEntityClass)
        return false;
    out.writeUShort(static_cast<uint16_t>(index));
    if (out.failed())
        return false;
    return entity.writeProperties(out, false);
}

bool readEntityReference(halcyx::BIStream& in, Entity*& slotEntity, uint16_t index)
{
    slotEntity = nullptr;
    const uint16_t classIndex = in.readUShort();
    if (in.failed())
        return false;
    if (classIndex == NoEntityClass)
        return true;
    EntityClassRegistry& registry = EntityClassRegistry::global();
    const std::vector<WideString>& names = registry.classNameTable();
    // A class this program does not have: its block is stepped over, so the
    // records after it still read and only this slot stays empty.
    if (classIndex >= names.size() || findFactory(names[classIndex]) == nullptr) {
        EntityStream::skipBlock(in);
        return false;
    }
    const Entity::ClassType* type = findFactory(names[classIndex]);
    std::unique_ptr<Entity> entity(type->create(false));
    if (!entity)
        return false;
    slotEntity = entity.get();
    // The table index is the entity's map tile index; init makes its handle from it.
    entity->tileIndex = index;
    entity->init();
    entity->serial = halcyx::MapObjectCore::newSerial();
    if (!entity->readProperties(in, false, false)) {
        // An entity that the table holds at its slot goes through the table;
        // one outside it is deleted here with the slot left empty.
        EntityTable* table = EntityTable::current();
        const bool inTable = table != nullptr && index < table->slotCount() && table->slot(index).entity == slotEntity;
        if (inTable) {
            entity.release()->destroy();
        } else if (EntityWorld* world = EntityWorld::current()) {
            // What the read placed on the map goes with it: no region may keep it once it is freed.
            world->entityMap().removeObject(*entity);
        }
        slotEntity = nullptr;
        return false;
    }
    entity.release();
    return true;
}

} // namespace kyv
