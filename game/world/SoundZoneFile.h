#pragma once
// The ".szn" file of a mission's sound zones: the "<soundZones>" header,
// a 32-bit count, then one "<world_zone>" record per zone. The editor
// exports a mission's sound zones to it and imports them into another.
#include <vector>

#include "game/world/WorldZone.h"

namespace halcyx {
class BIStream;
class BOStream;
} // namespace halcyx

namespace kyv {

class World;

// Version of the file written.
constexpr int32_t SoundZoneFileVersion = 1;

// Reads a whole file into zones; false (zones left empty) on another header, a count the bytes cannot
// hold or any record that does not read.
bool readSoundZoneFile(halcyx::BIStream& in, std::vector<WorldZone>& zones);
// Writes every sound zone of the world, each its own record, in zone order; false when the stream failed.
bool writeSoundZoneFile(halcyx::BOStream& out, const World& world);
// Reads a whole file, then replaces the world's sound zones by its zones; false (nothing changed) when
// the file does not read whole.
bool importSoundZoneFile(halcyx::BIStream& in, World& world);

} // namespace kyv
