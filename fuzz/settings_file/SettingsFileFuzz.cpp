// Feeds arbitrary text as the settings file: every value that does not read
// keeps its default, and every setting with limits comes out within them (the
// display a mode the display rule keeps, the zoom and player count in range).
#include <cstddef>
#include <cstdint>

#include "common/Options.h"
#include "fuzz/FuzzStreams.h"
#include "halcyx/file/StringFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    halcyx::warningChannel.setHandler(fuzzing::quietWarning);
    auto file = halcyx::makeRef<halcyx::StringFile>(
        halcyx::String::fromBytes(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size)));
    kyv::Options options;
    options.readSettings(file.get(), halcyx::WideString("kyv.cfg"));
    if (!(options.minimapZoom >= 0.01f && options.minimapZoom <= 2.0f))
        __builtin_trap();
    if (options.maxClients < 2 || options.maxClients > 32)
        __builtin_trap();
    int32_t width = options.display.width, height = options.display.height, bpp = options.display.bpp;
    kyv::Options::applyDisplayRule(width, height, bpp);
    if (width != options.display.width || height != options.display.height || bpp != options.display.bpp)
        __builtin_trap();
    return 0;
}
