#pragma once
// The hosting peer's game server, as far as a saved game needs it: the state
// of its frame clock, which a saved game carries as the "<SSG>" record after
// the saved-game block and gives back to the server that loads it.
#include <cstdint>

namespace halcyx {
class BIStream;
class BOStream;
} // namespace halcyx

namespace kyv {

class Server {
public:
    // Version of the "<SSG>" record written.
    static constexpr int32_t SaveRecordVersion = 1;

    // Writes the "<SSG>" record: the tagged header, then the five frame-clock values.
    void writeSaveRecord(halcyx::BOStream& out) const;
    // Reads an "<SSG>" record of any version into the clock and answers nextFrameTick. When the
    // next bytes are no "<SSG>" record the stream is put back where it was and the answer is 0.
    int32_t readSaveRecord(halcyx::BIStream& in);

    float elapsed = 0.0f;      // seconds the clock has run
    float tickLength = 0.0f;   // the world's tick length at the last tick
    float nextTickTime = 0.0f; // elapsed time at which the next tick is due
    int32_t tick = 0;          // ticks the clock has counted
    int32_t nextFrameTick = 1; // tick at which the next command frame leaves
};

} // namespace kyv
