#pragma once
// A marker the mission designer places on the mission's minimap picture; the
// minimap and the wrist computer show it with its text. Stored as "<mnob>".
#include <cstdint>

#include "halcyx/string/WideString.h"

namespace halcyx {
class BIStream;
class BOStream;
} // namespace halcyx

namespace kyv {

class MinimapObjective {
public:
    // Version of the record written.
    static constexpr int32_t RecordVersion = 2;

    // Reads one record; false (reported, nothing changed) on another tag, or on a stream error.
    bool read(halcyx::BIStream& in);
    // Writes one record; false when the stream failed.
    bool write(halcyx::BOStream& out) const;

    int32_t x = 0; // on the minimap picture, pixels
    int32_t y = 0;
    halcyx::WideString key; // text key; shown as the speech text of "title_" + key
    int32_t size = 0;       // marker size class 0, 1 or 2
    int32_t kind = 0;       // 1: a numbered objective
    int32_t order = 0;      // 1-based number among the kind-1 objectives; 0 when not numbered
};

} // namespace kyv
