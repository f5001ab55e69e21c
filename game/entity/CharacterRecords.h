#pragma once
// The character record "<character>": a soldier as his list of attribute
// changes with the entity files and quantities of the items he may take into
// a multiplayer game (three hand slots first, then the carried items), or,
// for an actor without a change list, as a whole entity record. A character
// file holds exactly one.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class BIStream;
class BOStream;
} // namespace halcyx

namespace kyv {

// Tag and version of the character record; its two forms.
inline constexpr const char* CharacterRecordTag = "<character>";
inline constexpr int32_t CharacterRecordVersion = 1;
inline constexpr uint8_t CharacterEntityForm = 0;
inline constexpr uint8_t CharacterChangeListForm = 1;
// The hand slots, stored as the first entries of the item lists.
inline constexpr uint32_t CharacterHandSlots = 3;
// The class that a change-list character is made of.
inline constexpr const char* CharacterActorClass = "Actor";

// True only while a character's new actor runs postLoad.
bool isCharacterLoad();

// Writes a character record of an actor; false, nothing written, for any other entity.
bool writeCharacter(halcyx::BOStream& out, EntityHandle handle);
// Reads a character record into a new actor (the change list applied with the argument); null on failure.
EntityHandle readCharacter(halcyx::BIStream& in, int32_t apply);
// False when a change-list record names an item file the multiplayer table does not list, or does not
// read as far as its item list; true for a whole entity record (its items are checked once read).
bool namesOnlyMultiplayerItems(halcyx::BIStream& in);
// Reads a character file; the null handle when it is missing or fails.
EntityHandle loadCharacterFile(const halcyx::WideString& path, int32_t apply);
// Writes a character file; false, the file untouched, for an entity that is not an actor or a failed write.
bool saveCharacterFile(const halcyx::WideString& path, EntityHandle handle);

} // namespace kyv
