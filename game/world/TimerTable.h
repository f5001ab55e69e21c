#pragma once
// The mission's named timers that trigger scripts start, stop and test. Five
// parallel vectors, index i describing one timer. A value is a game-time
// stamp in milliseconds: while stopped, the frozen reading; counting down,
// the deadline; counting up, the start. Names compare without regard to
// case. Stored as "timerTableHeader".
#include <cstdint>
#include <vector>

#include "halcyx/string/WideString.h"

namespace halcyx {
class BIStream;
class BOStream;
} // namespace halcyx

namespace kyv {

class TimerTable {
public:
    // Version of the record written.
    static constexpr int32_t RecordVersion = 2;

    // Empties all five vectors.
    void clear();
    // Starts or restarts a timer counting down from, or up from, the seconds; a new one is not shown.
    void setTimer(const halcyx::WideString& name, int64_t seconds, bool countDown);
    // Freezes a timer at its reading (a missing one is created stopped at 0).
    void stopTimer(const halcyx::WideString& name);
    // Lets a stopped timer run on from its frozen reading; nothing for a missing name.
    void startTimer(const halcyx::WideString& name);
    // As startTimer, counting down or up from the frozen reading.
    void startTimer(const halcyx::WideString& name, bool countDown);
    // Shows or hides a timer on the in-game screen; a missing name is reported.
    void showTimer(const halcyx::WideString& name, bool show);
    // Moves every running timer's stamp by the milliseconds, so that its reading stays as it was when the
    // game clock jumps by as much; stopped timers keep their frozen reading.
    void shiftRunning(int64_t ms);
    // The reading in milliseconds (negative past a deadline); 0 for a missing name.
    int64_t getValue(const halcyx::WideString& name) const;
    // The index of the name; -1 when missing.
    int32_t indexOf(const halcyx::WideString& name) const;
    // Reads the record (versions 1 and 2); false on another tag, a stream error or vectors of differing counts.
    bool read(halcyx::BIStream& in);
    // Writes the record at version 2; false when the stream failed.
    bool write(halcyx::BOStream& out) const;

    std::vector<int64_t> values; // ms: frozen reading, deadline or start
    std::vector<halcyx::WideString> names;
    std::vector<int32_t> countingDown; // 0 or 1
    std::vector<int32_t> stopped;      // 0 or 1
    std::vector<int32_t> shown;        // 0 or 1

private:
    // The current world's game time in milliseconds (0 without a world).
    static int64_t now();
    // The reading of the timer at an index.
    int64_t readingAt(size_t index) const;
    // True when the five vectors hold the same count.
    bool consistent() const;
};

} // namespace kyv
