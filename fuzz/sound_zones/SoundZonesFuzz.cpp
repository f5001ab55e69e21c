// Feeds arbitrary bytes to the sound zone file reader: whatever the header,
// count and records hold, the read ends without reading out of bounds; it
// either refuses the file with no zones or gives zones that write and read
// back with the same names.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzStreams.h"
#include "game/world/SoundZoneFile.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/memory/RefCount.h"

using namespace kyv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::ByteInput input(data, size);
    std::vector<WorldZone> zones;
    if (!readSoundZoneFile(input.stream(), zones)) {
        if (!zones.empty())
            __builtin_trap();
        return 0;
    }
    for (const WorldZone& zone : zones) {
        auto written = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
        {
            halcyx::BOStream out(written.get(), true);
            if (!zone.write(out))
                __builtin_trap();
        }
        auto again = halcyx::makeRef<halcyx::StringFile>(written->text());
        halcyx::BIStream in(again.get(), true);
        WorldZone back;
        if (!back.read(in) || back.name.compare(zone.name) != 0 || back.soundZone != zone.soundZone)
            __builtin_trap();
    }
    return 0;
}
