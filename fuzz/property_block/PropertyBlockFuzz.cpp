// Feeds arbitrary bytes to the property block reader over a record that
// lists every stored kind and a nested record, then writes the record and
// reads the written block back, which must succeed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/property_block/PropertyBlockRecord.h"
#include "game/entity/stream/EntityStream.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/memory/RefCount.h"

using fuzzing::FuzzRecord;
using kyv::EntityStream;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto file = halcyx::makeRef<halcyx::StringFile>(
        halcyx::String::fromBytes(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size)));
    halcyx::BIStream in(file.get(), true);
    FuzzRecord record;
    EntityStream reader;
    reader.readBlock(record, in, false, (size & 1) != 0);

    auto written = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(written.get(), true);
        EntityStream writer;
        if (!writer.writeBlock(record, out, false))
            return 0; // a value too long to store
    }
    halcyx::BIStream back(written.get(), true);
    back.seek(0);
    FuzzRecord again;
    EntityStream rereader;
    if (!rereader.readBlock(again, back, false, false))
        std::abort();
    return 0;
}
