// Feeds arbitrary text to the clip file reader: whatever the file holds, the
// read ends, the clip's records name entries of the map's tile set, and the
// folder question (answering cancel) empties the clip.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "halcyx/file/FileManager.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/memory/ErrorReport.h"

namespace {

void ignoreReport(const char*)
{
}

// The file the input is written to: in the system's temporary folder, under a name of this process's own, so
// that parallel jobs do not share it.
const std::string& clipPath()
{
    static const std::string path = [] {
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
        const unsigned tag = std::random_device()();
        return ((error ? std::filesystem::path(".") : folder) / ("kyv_fuzz_clip_" + std::to_string(tag) + ".txt"))
            .string();
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    halcyx::setReportSink(ignoreReport);
    if (!halcyx::fileManager.isCreated()) {
        halcyx::fileManager.setCreated(true);
        halcyx::fileManager.create();
    }
    std::FILE* out = std::fopen(clipPath().c_str(), "wb");
    if (!out) {
        // Every input would return here and test nothing.
        std::fprintf(stderr, "fuzz: cannot write the clip file %s\n", clipPath().c_str());
        std::exit(1);
    }
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    halcyx::MapManager map;
    map.addTileName(halcyx::String("tiles/a.til"));
    map.addTileName(halcyx::String("tiles/b.til"));
    int32_t asked = 0;
    halcyx::MapManager::folderQuestion = [&asked](halcyx::WWindow*, halcyx::WideString&, const halcyx::WideString&) {
        ++asked;
        return false;
    };
    const bool read = map.readClip(halcyx::WideString::fromUtf8(clipPath().c_str()), nullptr);
    std::vector<halcyx::MapObjectCore> records;
    map.getClipBuffer(records);
    if (asked > 1 || (asked == 1 && !records.empty()) || (read && asked > 0))
        std::abort();
    for (const halcyx::MapObjectCore& record : records)
        if (record.tileIndex == 0 || record.tileIndex >= map.tileSetSize())
            std::abort();
    halcyx::MapManager::folderQuestion = nullptr;
    std::remove(clipPath().c_str());
    halcyx::setReportSink(nullptr);
    return 0;
}
