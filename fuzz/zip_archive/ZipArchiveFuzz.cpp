// Arbitrary bytes as an archive: mounting must refuse or accept them without
// a fault, and every listed member must open or refuse, read, seek and read
// again within its own bounds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "halcyx/file/RamFile.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/file/ZipFileDevice.h"

using namespace halcyx;

namespace {

constexpr int32_t readLimit = 1 << 20; // per member, so a deflate bomb stays quick

void exercise(File* archive)
{
    auto device = makeRef<ZipFileDevice>();
    device->addArchive(archive);
    device->finishTable();
    std::vector<RefPtr<File>> members;
    for (const ZipEntry& entry : device->table()) {
        if (members.size() >= 64)
            break;
        device->exists(entry.key);
        if (RefPtr<File> file = device->open(entry.key, openRead))
            members.push_back(file);
    }
    // Alternating reads, as two readers of one archive do.
    std::vector<int32_t> total(members.size(), 0);
    uint8_t buffer[4096];
    for (bool any = true; any;) {
        any = false;
        for (size_t i = 0; i < members.size(); ++i) {
            if (total[i] >= readLimit)
                continue;
            const int32_t got = members[i]->read(buffer, sizeof buffer);
            if (got > 0) {
                total[i] += got;
                any = true;
            }
        }
    }
    for (auto& member : members) {
        member->seek(member->length() / 2);
        member->read(buffer, sizeof buffer);
        member->seek(0);
        member->read(buffer, sizeof buffer);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0x7FFFFFFF)
        return 0;
    // As a file: members are windows of it and decompressing files over it.
    {
        auto file =
            makeRef<StringFile>(String::fromBytes(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size)));
        exercise(file.get());
    }
    // In memory: members are views of that memory.
    std::vector<uint8_t> copy(data, data + size);
    {
        auto memory = makeRef<RamFile>();
        memory->open(copy.data(), static_cast<int32_t>(copy.size()));
        exercise(memory.get());
    }
    return 0;
}
