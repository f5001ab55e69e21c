#pragma once
// One of the world's nine teams (index 0 is "No Team"): its name, whether
// automatic team choice may use it, its round counters and win flag.
#include <cstdint>

#include "halcyx/string/WideString.h"

namespace halcyx {
class BIStream;
class BOStream;
} // namespace halcyx

namespace kyv {

class QuantityDescription;
class WorldZone;

class TeamRecord {
public:
    // Number of teams of a world, "No Team" included.
    static constexpr int32_t Count = 9;
    // Version of the "<Team>" record written.
    static constexpr int32_t RecordVersion = 2;
    // Version of the record of a saved game, which adds the counters and wins.
    static constexpr int32_t SavedRecordVersion = 3;

    // Empty name, enabled, everything else 0.
    TeamRecord() = default;

    // Empty name, `enabled` 1, counters, wins and value 0.
    void reset();
    // Zeroes the first counter and `wins` (the next round of a match).
    void clearRound();
    // Writes the "<Team>" record; false when the stream failed.
    bool write(halcyx::BOStream& out) const;
    // Resets the record, then reads a "<Team>" record; false on another tag or a stream error.
    bool read(halcyx::BIStream& in);

    // Combines the quantity answers of the current world's players of this team (a mean for "hitPoints");
    // 0 without such players or when the record is none of the world's teams.
    int32_t queryQuantity(const QuantityDescription& quantity, const WorldZone& zone) const;

    halcyx::WideString name;
    uint8_t enabled = 1;      // takes part in automatic team choice
    int32_t roundCounter = 0; // zeroed by reset and by the next round (stored in a saved game)
    int32_t matchCounter = 0; // zeroed by reset (stored in a saved game)
    uint8_t wins = 0;         // declared winner by a trigger; zeroed by the next round (stored in a saved game)
    int32_t value = 0;        // stored from record version 2 on
};

} // namespace kyv
