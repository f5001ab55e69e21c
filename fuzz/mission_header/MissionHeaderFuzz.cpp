// Feeds arbitrary bytes to the header-only mission reader (a whole file with
// its compressed body) and to the header record's own reader; a header that
// reads is written and must read back the same.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzStreams.h"
#include "game/world/MissionHeader.h"
#include "game/world/World.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/memory/RefCount.h"

using namespace kyv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::ByteInput input(data, size);
    {
        auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
        file->write(data, static_cast<int32_t>(size));
        file->seek(0);
        MissionHeader listed;
        World::readMissionHeaderFrom(file.get(), listed);
    }

    MissionHeader header;
    if (!header.read(input.stream()))
        return 0;
    auto written = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(written.get(), true);
        if (!header.write(out))
            __builtin_trap();
    }
    auto again = halcyx::makeRef<halcyx::StringFile>(written->text());
    halcyx::BIStream in(again.get(), true);
    MissionHeader back;
    if (!back.read(in) || back.gameType != header.gameType || back.teamNames.size() != header.teamNames.size() ||
        back.playerSlots != header.playerSlots || back.speechFile.compare(header.speechFile) != 0 ||
        !back.picture != !header.picture)
        __builtin_trap();
    return 0;
}
