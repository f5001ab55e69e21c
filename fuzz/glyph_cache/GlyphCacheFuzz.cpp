// Feeds arbitrary bytes to the glyph cache's record reader, as a cache file
// of an earlier run would hand them over, and reads them a second time into
// the same tables (a key already held keeps its first picture).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "halcyx/font/DoubleByteGlyphs.h"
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
    DoubleByteGlyphs glyphs;
    const std::span<const uint8_t> bytes(data, size);
    glyphs.readCacheRecords(bytes);
    const int32_t held = glyphs.heldCount();
    // Records are at least 8 bytes of fields after their length.
    if (static_cast<size_t>(held) > size / 12)
        std::abort();
    glyphs.readCacheRecords(bytes);
    if (glyphs.heldCount() != held)
        std::abort();
    // Sources were never loaded: no glyph is handed out.
    if (glyphs.glyph(0xB0A1, 16) != nullptr)
        std::abort();
    return 0;
}
