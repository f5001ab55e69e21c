// Feeds arbitrary text to the sprite configuration reader and to the value
// readers themselves: every read ends; a failed read changes nothing; a value
// in its full form reads the same in the bare form that may leave the word out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "halcyx/math/ValueText.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/text/Dictionary.h"
#include "sprite/SpriteImport.h"

namespace {

void ignoreReport(const char*)
{
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    halcyx::setReportSink(ignoreReport);
    const std::string text(reinterpret_cast<const char*>(data), size);

    halcyx::Integer3 full(-7, -7, -7);
    halcyx::Integer3 bare(-8, -8, -8);
    const bool readFull = halcyx::readInteger3Text(text, false, full);
    const bool readBare = halcyx::readInteger3Text(text, true, bare);
    if ((readFull && (!readBare || !(full == bare))) || (!readFull && !(full == halcyx::Integer3(-7, -7, -7))))
        std::abort();
    halcyx::Point point{-7, -7};
    if (!halcyx::readPointText(text, true, point) && !(point == halcyx::Point{-7, -7}))
        std::abort();

    halcyx::Dictionary dictionary;
    dictionary.parse(halcyx::WideString::fromUtf8(text.c_str(), text.size()), halcyx::WideString("fuzz.cfg"));
    kyv::SpriteConfig config;
    config.material = 999;
    const bool read = kyv::readSpriteConfig(dictionary, config);
    if (read ? config.material >= kyv::spriteMaterialNames().size() : config.material != 999)
        std::abort();
    return 0;
}
