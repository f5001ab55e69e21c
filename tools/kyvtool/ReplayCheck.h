#pragma once
// What a replay checks against its recording: that the recording reaches the
// ticks asked for (its frames follow one another to there), and that every
// tick whose checksum a frame carries computes the same checksum again. A
// frame carries one value of a tick's checksums: the value itself where the
// checksum is one value (the state checksum), else the FNV-1a of the values
// (a single player's recording of the whole-property checksum).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "halcyx/string/WideString.h"

namespace kyv {
class Recording;
} // namespace kyv

namespace kyvtool {

// Reads the recording file (a native path) into the recording; empty when it was read, else the sentence the run
// fails with, naming the file and what is wrong with it.
std::string readRecording(const std::string& path, kyv::Recording& recording);

class ReplayCheck {
public:
    explicit ReplayCheck(const kyv::Recording& recording);

    // Why the recording cannot be played for `ticks` ticks; empty when it can.
    std::string refusal(long ticks) const;
    // Compares the tick's checksums with those the recording carries for it; false from the first tick that
    // differs on, `failure` then naming it.
    bool check(int32_t tick, const std::vector<uint32_t>& values);
    // Ticks compared so far.
    int32_t compared() const { return compared_; }
    // The first difference, empty while there is none.
    const std::string& failure() const { return failure_; }
    // Whether the recording carries any checksum to compare.
    bool carriesChecksums() const { return !carried_.empty(); }

    // The one value a frame carries of a tick's checksums.
    static uint32_t carried(const std::vector<uint32_t>& values);

private:
    std::map<int32_t, uint32_t> carried_; // by tick
    int32_t playable_ = 0;
    int32_t compared_ = 0;
    std::string failure_;
};

} // namespace kyvtool

namespace kyvtool {

class MemoryFiles;

// A single player's squad of unit files is served to its run under stock paths of their own names (".chr" for
// the unit file's own extension); the replay serves each such path of the recorded squads from the unit file
// beside it again, and lists it among the client's recruit files after the table's.
void serveRecordedUnitFiles(const kyv::Recording& recording, MemoryFiles& files,
                            std::vector<halcyx::WideString>& recruits);

} // namespace kyvtool
