// Feeds arbitrary bytes to the map block reader; a map that is read is
// written out again, so every table it built is walked.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzStreams.h"
#include "halcyx/map/MapManager.h"

using namespace halcyx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::ByteInput input(data, size);
    BIStream& in = input.stream();
    MapManager map;
    if (!map.read(in, nullptr, 0, 100, 100))
        return 0;
    fuzzing::ByteOutput output;
    BOStream& stream = output.stream();
    map.write(stream, nullptr, 0, 100, 100);
    return 0;
}
