#pragma once
// A force that can be met while travelling the campaign map: its name and
// side, how many critters it brings, the critters' entity files with a level
// and a chance weight each, and the mission file used to look the encounter
// up. Stored as a "<random_force>" record.
#include <cstdint>
#include <vector>

#include "halcyx/string/WideString.h"

namespace halcyx {
class BIStream;
class BOStream;
} // namespace halcyx

namespace kyv {

class RandomForce {
public:
    // Version of the record written; version 1 had no mission file.
    static constexpr int32_t RecordVersion = 2;
    // Most critter types read.
    static constexpr uint32_t MaxMemberTypes = 65536;

    // Reads the record (versions 1 and 2); false on another tag or a failed stream.
    bool read(halcyx::BIStream& in);
    // Writes the record, version 2; false when the stream failed.
    bool write(halcyx::BOStream& out) const;

    halcyx::WideString name;
    halcyx::WideString alignment; // "good", "bad" or "critter"
    int32_t minimumCount = 0;
    int32_t maximumCount = 1;
    uint8_t enabled = 1;
    std::vector<halcyx::WideString> critterFiles;
    std::vector<int32_t> levels;  // one per critter file
    std::vector<int32_t> weights; // one per critter file
    halcyx::WideString missionFile;
};

} // namespace kyv
