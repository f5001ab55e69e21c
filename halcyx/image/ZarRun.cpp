/*
 * Steps through run-coded lines in two ways. seekZarRun finds a column within one line and checks
 * no bounds, while walkZarLines goes over whole lines, tests each step against the end of the data
 * and can record where lines start. Both use a header's type and count to work out how much
 * payload to skip.
 */
#include "halcyx/image/ZarRun.h"

#include <algorithm>

namespace halcyx {

ZarRunCursor seekZarRun(const uint8_t* line, int32_t x)
{
    const uint8_t* p = line;
    uint8_t header = *p++;
    ZarRunType type = zarRunType(header);
    int32_t count = zarRunCount(header);
    if (x == 0) {
        return ZarRunCursor{p, type, count};
    }
    // With 5 opaque then 3 translucent pixels, x = 6 skips 5 payload bytes, leaving x = 1: the
    // cursor lands 2 bytes into the translucent payload with 2 pixels left.
    while (x > count) {
        p += zarPayloadSize(type, count);
        x -= count;
        header = *p++;
        type = zarRunType(header);
        count = zarRunCount(header);
    }
    if (x < count) {
        return ZarRunCursor{p + zarPayloadSize(type, x), type, count - x};
    }
    // x falls just after this run: the next run, whole.
    p += zarPayloadSize(type, count);
    header = *p++;
    return ZarRunCursor{p, zarRunType(header), zarRunCount(header)};
}

ZarLineWalk walkZarLines(std::span<const uint8_t> runs, int32_t width, int32_t height, std::vector<int32_t>* starts)
{
    ZarLineWalk walk;
    if (starts != nullptr) {
        starts->clear();
        // Every line of a positive width takes at least one header byte.
        size_t lines = height > 0 ? std::min(static_cast<size_t>(height), runs.size()) : 0;
        starts->reserve(lines + 1);
        starts->push_back(0);
    }
    if (width <= 0) {
        return walk;
    }
    const size_t end = runs.size();
    size_t at = 0;
    for (int32_t y = 0; y < height; ++y) {
        // 64-bit, because the last run may carry the sum past a width close to the int32_t limit.
        int64_t covered = 0;
        while (covered < width) {
            if (at >= end) {
                walk.result = ZarLineCheck::PastData;
                return walk;
            }
            uint8_t header = runs[at++];
            int32_t count = zarRunCount(header);
            size_t payload = zarPayloadSize(zarRunType(header), count);
            // Compared with the bytes left: at never exceeds end here, so the subtraction cannot
            // wrap.
            if (payload > end - at) {
                walk.result = ZarLineCheck::PastData;
                return walk;
            }
            at += payload;
            covered += count;
        }
        // A run may not continue into the next line. On this failure, starts still holds the
        // offsets recorded for the complete lines before it.
        if (covered > width) {
            walk.result = ZarLineCheck::PastEdge;
            return walk;
        }
        ++walk.lines;
        if (starts != nullptr) {
            starts->push_back(static_cast<int32_t>(at));
        }
    }
    return walk;
}

} // namespace halcyx
