#pragma once
// What every kyvtool command needs of the engine: the file manager and the
// image formats, engine warnings on standard error, and paths.
#include <cstdint>
#include <string>

#include "halcyx/string/WideString.h"

namespace kyvtool {

// Creates the file manager and the image format manager; warnings go to standard error.
void startEngine();
// Makes the file manager search exactly this native folder.
void searchFolder(const std::string& folder);
// A native path as the engine takes it.
halcyx::WideString nativePath(const std::string& path);
// The bytes of a native file (at most the longest entity file); false when it cannot be read.
bool readNative(const std::string& path, std::string& bytes);
// Writes the bytes as a native file; false when it cannot be written.
bool writeNative(const std::string& path, const std::string& bytes);
// The calendar of every host kyvtool runs (headless, lock-step, in-game window): it starts at second 1000, so that
// a run repeats, and moves on with the session's played seconds, as a player's calendar moves on while he plays.
int64_t sessionClock(int64_t playedSeconds);
// Prints "kyvtool: <message>" on standard error; returns 1.
int fail(const std::string& message);

} // namespace kyvtool
