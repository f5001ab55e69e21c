#pragma once
// The run coding of ZAR images: each run is a header byte (type in bits 0-1,
// pixel count 0-63 in bits 2-7) followed by its payload; the runs of a line
// add up to exactly the image width and lines follow each other without
// separators. Helpers to step through runs, find a column inside a line and
// walk whole lines.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace halcyx {

enum class ZarRunType : uint8_t {
    Transparent = 0, // no payload; nothing drawn
    Opaque = 1,      // one palette index per pixel
    Translucent = 2, // palette index and alpha per pixel
    Shadow = 3,      // one alpha per pixel; colour of the shadow index
};

// Most pixels one run holds.
constexpr int32_t ZarMaxRunCount = 63;

// The header byte of a run.
constexpr uint8_t zarRunHeader(ZarRunType type, int32_t count)
{
    return static_cast<uint8_t>(static_cast<uint32_t>(type) | static_cast<uint32_t>(count) << 2);
}
// The run type of a header byte.
constexpr ZarRunType zarRunType(uint8_t header)
{
    return static_cast<ZarRunType>(header & 3);
}
// The pixel count of a header byte.
constexpr int32_t zarRunCount(uint8_t header)
{
    return header >> 2;
}
// Payload bytes of `pixels` pixels of a run of this type.
constexpr size_t zarPayloadSize(ZarRunType type, int32_t pixels)
{
    switch (type) {
    case ZarRunType::Opaque:
    case ZarRunType::Shadow:
        return static_cast<size_t>(pixels);
    case ZarRunType::Translucent:
        return 2 * static_cast<size_t>(pixels);
    default:
        return 0;
    }
}

// A place inside a line: the payload of the pixel at hand, the type of its
// run and the pixels left in the run, counting the one at hand.
struct ZarRunCursor {
    const uint8_t* payload = nullptr;
    ZarRunType type = ZarRunType::Transparent;
    int32_t count = 0;
};

// Finds column x of the line whose first run header is at `line`; trusts the
// runs (x must lie inside the line). For x = 0 the first run comes back as it
// is, even when it is empty.
ZarRunCursor seekZarRun(const uint8_t* line, int32_t x);

// Outcome of walking the lines of run data.
enum class ZarLineCheck {
    Complete, // every line covered exactly
    PastEdge, // a line's runs add up to more than the width
    PastData, // the data ends inside a line
};

struct ZarLineWalk {
    ZarLineCheck result = ZarLineCheck::Complete;
    int32_t lines = 0; // lines found complete
};

// Walks `height` lines of `width` pixels from the start of `runs`, never
// reading past its end. With `starts` given, empties it and appends 0, then
// the offset after each complete line (height + 1 entries when complete).
// A width of 0 or less walks nothing (0 lines, Complete).
ZarLineWalk walkZarLines(std::span<const uint8_t> runs, int32_t width, int32_t height, std::vector<int32_t>* starts);

} // namespace halcyx
