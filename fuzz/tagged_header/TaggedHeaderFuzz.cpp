// Feeds arbitrary bytes to the binary input stream: a tagged header, then a
// mix of numbers and strings chosen by the input itself, then a compressed
// block read back through a second stream.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "halcyx/file/RamFile.h"
#include "halcyx/file/UncompressFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/TaggedHeader.h"

using namespace halcyx;

namespace {

// Reads values of the kinds the selector bytes name until the stream fails.
void readValues(BIStream& in, int limit)
{
    String text;
    WideString wide;
    for (int i = 0; i < limit && in.good(); ++i) {
        switch (in.readByte() % 6) {
        case 0:
            in.readString(text);
            break;
        case 1:
            in.readWideString(wide);
            break;
        case 2:
            in.readInt64();
            break;
        case 3:
            in.readDouble();
            break;
        case 4:
            in.peek();
            in.readShort();
            break;
        default:
            in.skip(in.readByte() % 8);
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    auto file = makeRef<RamFile>();
    file->open(bytes.data(), static_cast<int32_t>(bytes.size()));

    BIStream in(file.get(), true);
    TaggedHeader header;
    readTaggedHeader(header, in);
    readValues(in, 16);

    // Whatever is left, taken as a compressed block.
    if (!in.good())
        return 0;
    int32_t start = in.tell();
    if (start < 0 || file->seek(start) < 0)
        return 0;
    auto block = makeRef<UncompressFile>();
    if (!block->open(file.get(), 64))
        return 0;
    BIStream inner(block.get(), true);
    readValues(inner, 16);
    block->seek(block->tell() / 2);
    uint8_t scratch[256];
    while (block->read(scratch, sizeof scratch) > 0) {}
    return 0;
}
