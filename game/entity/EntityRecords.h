#pragma once
// The records in which entities leave memory, and the entity files:
// - the entity record "<entity>" version 2: the class name and the property
//   block; an entity file (".ent") holds exactly one;
// - the clean entity record "<entity>" version 1: an entity's own stream
//   record, or only its number when the same run of records wrote it before;
// - the entity list record: a class index into the block's class-name table
//   and the property block, 0xFFFF for an empty slot.
// Readers create the entities in the world and answer their handles (the
// null handle on failure); writers answer true while the stream is good.
#include <cstdint>
#include <functional>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class BIStream;
class BOStream;
} // namespace halcyx

namespace kyv {

class Entity;

// Tag and versions of the entity records.
inline constexpr const char* EntityRecordTag = "<entity>";
inline constexpr int32_t EntityRecordVersion = 2;
inline constexpr int32_t CleanEntityRecordVersion = 1;
// The class index of an empty slot in an entity list record.
inline constexpr uint16_t NoEntityClass = 0xFFFF;
// The longest entity or character file read.
inline constexpr int32_t MaxEntityFileLength = 64 * 1024 * 1024;
// How deep entity records may hold one another (an item in a container in a
// pack on a unit, ...); a record nested deeper fails its stream.
inline constexpr int32_t MaxEntityNesting = 64;

// ---- Entity records and files
// Writes an entity record; the null entity, a destroyed one or a plain Entity is reported and writes nothing (false).
bool writeEntity(halcyx::BOStream& out, EntityHandle handle);
// Reads an entity record as the file at path (empty: the stored path); level 0 or more sets an actor's level.
EntityHandle readEntityAs(halcyx::BIStream& in, const halcyx::WideString& path, bool reloadTemplate, int32_t level);
// readEntityAs with an empty path and level -1.
EntityHandle readEntity(halcyx::BIStream& in, bool reloadTemplate);
// Reads an entity file (template reloaded); the null handle when it is missing or fails.
EntityHandle loadEntityFile(const halcyx::WideString& path, int32_t level);
// loadEntityFile for an entity made again and again (an effect's light): the file is read once and its
// bytes kept while the current world stands, each entity made from them as loadEntityFile makes it.
EntityHandle loadKeptEntityFile(const halcyx::WideString& path, int32_t level);
// Writes an entity file; false, the file untouched, when the entity cannot be written.
bool saveEntityFile(const halcyx::WideString& path, EntityHandle handle);
// Reads the whole content file into memory and runs the reader over it; null when it cannot be read.
EntityHandle readFileRecord(const halcyx::WideString& path,
                            const std::function<EntityHandle(halcyx::BIStream&)>& reader);
// Runs the writer into memory, then stores the bytes as the content file only when it succeeded.
bool writeFileRecord(const halcyx::WideString& path, const std::function<bool(halcyx::BOStream&)>& writer);

// ---- Clean entity records
// Starts a run of clean records: every entity's number -1, the null entity's 0, the world's counter 1.
void startCleanRecordRun();
// Writes a clean record: with deep clear an entity numbered before writes only its number.
bool cleanWriteEntity(halcyx::BOStream& out, EntityHandle handle, bool deep);
// Reads a clean record: an earlier entity by its number, or a new one (numbered in reading order).
EntityHandle cleanReadEntity(halcyx::BIStream& in);

// ---- Entity list records
// Writes the entity's class index and its property block (0xFFFF for the null entity or a stale handle).
bool writeEntityReference(halcyx::BOStream& out, EntityHandle handle);
// Reads a record into a table slot with the given index (the entity created outside the table); false on failure.
bool readEntityReference(halcyx::BIStream& in, Entity*& slotEntity, uint16_t index);

} // namespace kyv
