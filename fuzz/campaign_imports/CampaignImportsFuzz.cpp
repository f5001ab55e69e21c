// Feeds arbitrary bytes to the campaign editor's two imports, as the tables
// file each reads: the quarter-master's packages ("quarterMaster") and the
// recruits pool ("recruitsPool"). Each read ends; a read that succeeds keeps
// one record a package line of three parts, so never more records than the
// file has ';'.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "game/campaign/CampaignData.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/memory/ErrorReport.h"

namespace {

// The folder the input is written to: in the system's temporary folder, of this process's own.
const std::filesystem::path& importFolder()
{
    static const std::filesystem::path folder = [] {
        std::error_code error;
        std::filesystem::path base = std::filesystem::temp_directory_path(error);
        if (error)
            base = ".";
        const std::filesystem::path made = base / ("kyv_fuzz_import_" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(made, error);
        return made;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        halcyx::setReportSink([](const char*) {});
        halcyx::fileManager.setCreated(true);
        halcyx::fileManager.create();
        halcyx::fileManager.setSearchPath(halcyx::WideString::fromUtf8(importFolder().string().c_str()));
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(importFolder(), error);
        });
        return true;
    }();
    (void)ready;
    const std::string path = (importFolder() / "import.txt").string();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        std::fprintf(stderr, "fuzz: cannot write the import file %s\n", path.c_str());
        std::exit(1);
    }
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    size_t separators = 0;
    for (size_t i = 0; i < size; ++i)
        separators += data[i] == ';' ? 1 : 0;
    kyv::CampaignData campaign;
    const halcyx::WideString name("import.txt");
    if (campaign.importQuarterMaster(name) && campaign.quarterMasterImport.size() * 2 > separators)
        __builtin_trap();
    if (campaign.importRecruitsPool(name) && campaign.recruitsImport.size() * 2 > separators)
        __builtin_trap();
    return 0;
}
