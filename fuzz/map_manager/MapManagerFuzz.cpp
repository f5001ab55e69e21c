// Feeds arbitrary bytes to the map block reader; a map that is read is
// written out again, so every table it built is walked.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "halcyx/file/RamFile.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/map/MapManager.h"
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
    if (!map.read(in, nullptr, 0, 100, 100))
        return 0;
    auto out = makeRef<StringFile>(String());
    BOStream stream(out.get(), true);
    map.write(stream, nullptr, 0, 100, 100);
    return 0;
}
