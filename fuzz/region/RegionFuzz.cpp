// Feeds arbitrary bytes to the region block reader of a one-region map; a
// region that is read is marked for overlaps and written out again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "halcyx/file/RamFile.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapRegion.h"
#include "halcyx/math/IntegerBox.h"
#include "halcyx/memory/ErrorReport.h"

using namespace halcyx;

namespace {

int32_t quiet(const char*)
{
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    warningChannel.setHandler(quiet);
    std::vector<uint8_t> bytes(data, data + size);
    auto file = makeRef<RamFile>();
    file->open(bytes.data(), static_cast<int32_t>(bytes.size()));
    BIStream in(file.get(), true);
    MapManager map;
    map.buildGrid(IntegerBox{{0, 0, 0}, {256, 0, 256}});
    MapRegion* region = map.regionAt(0, 0);
    if (region == nullptr || !region->read(in))
        return 0;
    region->checkIntersections();
    auto out = makeRef<StringFile>(String());
    BOStream stream(out.get(), true);
    region->write(stream);
    return 0;
}
