#pragma once
// Trigger files (".trg"): a whole trigger list exported from and imported
// into the trigger editor. The file holds the length of the list's
// "<TriggerManager>" block, then the engine's compressed block of it (its
// own length field again, then one zlib stream).
#include <cstdint>

#include "halcyx/string/WideString.h"

namespace halcyx {
class File;
} // namespace halcyx

namespace kyv {

class TriggerManager;

// The longest trigger-list block a trigger file may claim.
inline constexpr uint32_t kMaxTriggerBlock = 64u * 1024u * 1024u;

// Writes the list into the file from its position; false when a write failed.
bool writeTriggerFile(const TriggerManager& manager, halcyx::File& file);
// Writes the list under a temporary name beside the path, renamed into place
// on success; false (with a warning naming the file) when it fails.
bool saveTriggerFile(const TriggerManager& manager, const halcyx::WideString& path);
// Reads the file's list in place of the manager's; false (reported, the list
// unchanged) when the file cannot be opened, claims more than the cap or a
// length unlike its block's, does not inflate, or does not read as a list.
bool loadTriggerFile(TriggerManager& manager, const halcyx::WideString& path);
// The same over an open file from its position.
bool readTriggerFile(TriggerManager& manager, halcyx::File& file);

} // namespace kyv
