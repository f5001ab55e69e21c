// Feeds arbitrary bytes to the region block reader of a one-region map; a
// region that is read is marked for overlaps and written out again.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzStreams.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapRegion.h"
#include "halcyx/math/IntegerBox.h"

using namespace halcyx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::ByteInput input(data, size);
    BIStream& in = input.stream();
    MapManager map;
    map.buildGrid(IntegerBox{{0, 0, 0}, {256, 0, 256}});
    MapRegion* region = map.regionAt(0, 0);
    if (region == nullptr || !region->read(in))
        return 0;
    region->checkIntersections();
    fuzzing::ByteOutput output;
    BOStream& stream = output.stream();
    region->write(stream);
    return 0;
}
