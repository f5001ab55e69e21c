// Feeds arbitrary text to the tile configuration reader: every read ends; a
// failed read changes nothing; a read one gives a type and a material of the
// tables and the bounding box the value itself reads to.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "halcyx/math/ValueText.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/text/Dictionary.h"
#include "tile/TileImport.h"

namespace {

void ignoreReport(const char*)
{
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    halcyx::setReportSink(ignoreReport);
    const std::string text(reinterpret_cast<const char*>(data), size);
    halcyx::Dictionary dictionary;
    dictionary.parse(halcyx::WideString::fromUtf8(text.c_str(), text.size()), halcyx::WideString("fuzz.cfg"));
    kyv::TileConfig config;
    config.type = 99;
    const bool read = kyv::readTileConfig(dictionary, config);
    if (!read) {
        if (config.type != 99)
            std::abort();
        return 0;
    }
    halcyx::Integer3 box;
    const std::string value = dictionary.get(halcyx::WideString("bounding_box_size")).toUtf8();
    if (config.type >= kyv::tileTypeNames().size() || config.material >= kyv::tileMaterialNames().size() ||
        !halcyx::readInteger3Text(value, false, box) || !(box == config.box))
        std::abort();
    return 0;
}
