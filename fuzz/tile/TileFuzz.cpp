// Feeds arbitrary bytes to the tile file readers: the "<tile>" block, then
// the "<tiledata>" block after it; what is read is written out again.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzStreams.h"
#include "halcyx/map/Tile.h"
#include "halcyx/map/TileData.h"

using namespace halcyx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::ByteInput input(data, size);
    BIStream& in = input.stream();
    RefPtr<Tile> tile = makeRef<Tile>();
    if (tile->read(in) < 0)
        return 0;
    RefPtr<TileData> pictures = makeRef<TileData>();
    const bool read = pictures->read(in);
    fuzzing::ByteOutput output;
    BOStream& stream = output.stream();
    tile->write(stream);
    if (read)
        pictures->write(stream);
    return 0;
}
