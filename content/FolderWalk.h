#pragma once
// Lists every file below a native folder through the engine's file manager.
#include <string>
#include <vector>

#include "halcyx/file/File.h"

namespace kyvpack {

// The paths of every file below the folder, relative to it with '/'
// separators, sorted byte by byte; false (with a message) when a folder does
// not list. With `folders`, the paths of the folders below it too, likewise.
bool listFiles(const std::string& folder, std::vector<std::string>& files, std::string& error,
               std::vector<std::string>* folders = nullptr);
// The whole content of a file from its position on; false on a read error.
bool readWhole(halcyx::File* file, std::string& bytes);
// The full native path (names resolved by text, not by the file system).
std::string fullPath(const std::string& path);
// folder + '/' + name, with no doubled separator.
std::string joinPath(const std::string& folder, const std::string& name);

} // namespace kyvpack
