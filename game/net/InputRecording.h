#pragma once
// The input recording ("inprec" version 1): per recorded world frame the
// frame number, three values the client keeps with it and the input events
// handled in it, each as the window manager's 28-byte record. After the
// uncompressed tagged header the rest of the file is one compressed block.
#include <array>
#include <cstdint>
#include <vector>

#include "halcyx/window/InputRecord.h"

namespace halcyx {
class BIStream;
class BOStream;
} // namespace halcyx

namespace kyv {

class InputRecording {
public:
    // The file's tag and version.
    static constexpr const char* kTag = "inprec";
    static constexpr int32_t kVersion = 1;

    // What one world frame recorded.
    struct Entry {
        int32_t frame = 0;
        std::array<uint32_t, 3> values{};
        std::vector<halcyx::InputRecord> events;
        bool operator==(const Entry&) const = default;
    };

    // Appends the entry of a frame.
    void add(Entry entry) { entries_.push_back(std::move(entry)); }
    // Appends the events to the entry of the frame: the last one when it is that frame's, else a new one.
    void appendInput(int32_t frame, const std::vector<halcyx::InputRecord>& events);
    // Drops the first entry (none: nothing).
    void popFront();
    // Forgets every entry.
    void clear() { entries_.clear(); }
    // The entries in recording order.
    const std::vector<Entry>& entries() const { return entries_; }

    // Writes the file; false when the stream failed.
    bool save(halcyx::BOStream& out) const;
    // Reads a file in place of the entries held; another tag or version, a
    // count beyond the bytes left or a short file keeps nothing, fails the
    // stream and answers false.
    bool load(halcyx::BIStream& in);

private:
    std::vector<Entry> entries_;
};

} // namespace kyv
