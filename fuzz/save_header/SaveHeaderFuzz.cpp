// Feeds arbitrary bytes to the save header's reader; a header that reads is
// written and must read back with the same texts and hit points.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/FuzzStreams.h"
#include "game/gui/SaveHeader.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/memory/RefCount.h"

using namespace kyv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::ByteInput input(data, size);
    SaveHeader header;
    header.read(input.stream());
    if (input.stream().failed())
        return 0;
    auto written = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(written.get(), true);
        header.write(out);
        if (out.failed())
            __builtin_trap();
    }
    auto again = halcyx::makeRef<halcyx::StringFile>(written->text());
    halcyx::BIStream in(again.get(), true);
    SaveHeader back;
    back.read(in);
    if (in.failed() || back.flags != header.flags || back.name.compare(header.name) != 0 ||
        back.date.compare(header.date) != 0 ||
        std::memcmp(back.portraitHitPoints.data(), header.portraitHitPoints.data(), sizeof(float) * 6) != 0)
        __builtin_trap();
    return 0;
}
