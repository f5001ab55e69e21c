// Feeds arbitrary bytes to the tile file readers: the "<tile>" block, then
// the "<tiledata>" block after it; what is read is written out again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "halcyx/file/RamFile.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/map/Tile.h"
#include "halcyx/map/TileData.h"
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
    RefPtr<Tile> tile = makeRef<Tile>();
    if (tile->read(in) < 0)
        return 0;
    RefPtr<TileData> pictures = makeRef<TileData>();
    const bool read = pictures->read(in);
    auto out = makeRef<StringFile>(String());
    BOStream stream(out.get(), true);
    tile->write(stream);
    if (read)
        pictures->write(stream);
    return 0;
}
