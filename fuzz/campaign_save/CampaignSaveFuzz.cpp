// Feeds arbitrary bytes to the campaign save's loader: they are stored as a
// saved game in a scratch folder and loaded into its current-game folder,
// which is emptied first. Whatever the bytes, every file the load makes lies
// directly in the current-game folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "game/campaign/CampaignData.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/memory/ErrorReport.h"

using namespace kyv;
namespace fs = std::filesystem;

namespace {

void ignoreReport(const char*) {}

// A folder removed again when the process ends.
struct ScratchFolder {
    fs::path path;
    ~ScratchFolder()
    {
        std::error_code error;
        fs::remove_all(path, error);
    }
};

// The scratch folder, made once and searched by the file manager.
const fs::path& scratch()
{
    static const ScratchFolder folder{[] {
        fs::path made = fs::temp_directory_path() / ("kyv_fuzz_campaign_save_" + std::to_string(std::random_device()()));
        fs::create_directories(made / "user/save");
        if (!halcyx::fileManager.isCreated()) {
            halcyx::fileManager.setCreated(true);
            halcyx::fileManager.create();
        }
        if (!halcyx::imageFormatManager.isCreated()) {
            halcyx::imageFormatManager.setCreated(true);
            halcyx::imageFormatManager.create();
        }
        halcyx::fileManager.setSearchPath(halcyx::WideString::fromUtf8(made.string().c_str()));
        halcyx::setReportSink(ignoreReport);
        return made;
    }()};
    return folder.path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fs::path& root = scratch();
    std::error_code error;
    fs::remove_all(root / "user/$$current$$", error);
    fs::create_directories(root / "user/$$current$$", error);
    {
        halcyx::RefPtr<halcyx::File> file =
            halcyx::fileManager.open(halcyx::WideString("user/save/in.sav"), halcyx::openWrite);
        if (!file || (size > 0 && file->write(data, static_cast<int32_t>(size)) != static_cast<int32_t>(size)))
            return 0;
    }
    CampaignData campaign;
    campaign.loadGame(halcyx::WideString("user/save/in.sav"), nullptr);
    for (auto it = fs::recursive_directory_iterator(root, error); it != fs::recursive_directory_iterator();
         it.increment(error)) {
        const fs::path relative = it->path().lexically_relative(root);
        const std::string text = relative.generic_string();
        if (text == "user" || text == "user/save" || text == "user/save/in.sav" || text == "user/$$current$$")
            continue;
        if (relative.parent_path().generic_string() != "user/$$current$$" || it->is_directory())
            __builtin_trap();
    }
    return 0;
}
