#pragma once
// One entry of the mission's speech: a speech list (lines an entity says on
// its own, floating over it) or a speech node (a dialogue of up to six lines
// in the speech window, each raising its event). Stored as "<speech_node>".
#include <array>
#include <cstdint>

#include "halcyx/string/WideString.h"

namespace halcyx {
class BIStream;
class BOStream;
} // namespace halcyx

namespace kyv {

class SpeechNode {
public:
    // Version of the record written.
    static constexpr int32_t RecordVersion = 3;
    // Kinds.
    static constexpr uint8_t KindList = 0;
    static constexpr uint8_t KindNode = 1;
    // Lines of an entry.
    static constexpr int32_t LineCount = 6;

    // Reads one record (versions 1 to 3); false (reported, nothing changed) on another tag, or on a stream error.
    bool read(halcyx::BIStream& in);
    // Writes one record; false when the stream failed.
    bool write(halcyx::BOStream& out) const;

    uint8_t kind = KindList;                          // 0 floating list, 1 windowed node
    halcyx::WideString name;                          // how entities and scripts refer to it
    std::array<halcyx::WideString, LineCount> lines;  // text keys of the mission speech
    std::array<halcyx::WideString, LineCount> events; // event raised by each line
    halcyx::WideString defaultEvent;                  // raised when no line's event applies
};

} // namespace kyv
