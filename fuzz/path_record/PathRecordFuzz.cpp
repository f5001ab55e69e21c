// Feeds arbitrary bytes to the path record reader. A record that reads is
// written again, and that copy must read back and write to the same bytes;
// then the route is walked, measured and replanned (no world: every search
// finds no move).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/FuzzStreams.h"
#include "game/path/PathPlanner.h"

using halcyx::Integer3;
using halcyx::Vector3;

namespace {

halcyx::String written(const kyv::PathPlanner& planner)
{
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    halcyx::BOStream out(file.get(), true);
    planner.writePath(out);
    return file->text();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::ByteInput input(data, size);
    kyv::PathPlanner planner(Integer3(4, 12, 4), nullptr, false);
    if (!planner.readPath(input.stream()))
        return 0;
    const halcyx::String first = written(planner);
    if (first.length() != 88 + 12 * planner.waypoints.size())
        std::abort();

    fuzzing::ByteInput again(reinterpret_cast<const uint8_t*>(first.c_str()), first.length());
    kyv::PathPlanner copy(Integer3(4, 12, 4), nullptr, false);
    if (!copy.readPath(again.stream()))
        std::abort();
    const halcyx::String second = written(copy);
    if (second.length() != first.length() || std::memcmp(second.c_str(), first.c_str(), first.length()) != 0)
        std::abort();

    const Integer3 start = planner.startCell;
    planner.pathLength(start);
    planner.advance(kyv::PathPlanner::toWorld(start), 2.5f);
    planner.markWaypoint();
    planner.replan(start, 16, 16, 2, 0, planner.stopDistance);
    planner.continueSearch();
    return 0;
}
