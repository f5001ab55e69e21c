#pragma once
// Checks an archive against the folder it was packed from, reading every
// member back through the engine's archive device and file manager.
#include <string>
#include <vector>

namespace kyvpack {

// True when the archive holds exactly the folder's files, each member's
// bytes read through a file manager equal to its source and to its CRC, and
// any folder entries (names ending in '/' without data) name folders of it;
// every difference is appended to problems.
bool verifyArchive(const std::string& archive, const std::string& folder, std::vector<std::string>& problems,
                   size_t& verified);

} // namespace kyvpack
