// Feeds arbitrary text to the campaign tables import as a tables file, into a
// campaign with a small grid; whatever it makes is written, read back and
// must be written again to the same bytes, every cell's weight lists as long
// as the lists they weigh.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "game/campaign/CampaignData.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/memory/RefCount.h"

using namespace kyv;

namespace {

halcyx::String writtenTables(CampaignData& campaign)
{
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(file.get(), true);
        if (!campaign.write(out, nullptr, false))
            return halcyx::String();
        out.clearLookahead();
    }
    return file->text();
}

int32_t quiet(const char*)
{
    return 0;
}

// The folder the tables file is written to, searched by the file manager: in
// the system's temporary folder, under a name of this process's own so that
// parallel jobs do not share it; removed when the process ends.
const std::filesystem::path& tablesFolder()
{
    static const std::filesystem::path folder = [] {
        if (!halcyx::fileManager.isCreated()) {
            halcyx::fileManager.setCreated(true);
            halcyx::fileManager.create();
        }
        if (!halcyx::imageFormatManager.isCreated()) {
            halcyx::imageFormatManager.setCreated(true);
            halcyx::imageFormatManager.create();
        }
        halcyx::warningChannel.setHandler(&quiet);
        std::error_code error;
        const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
        const unsigned tag = std::random_device()();
        std::filesystem::path made = (error ? std::filesystem::path(".") : temporary) /
            ("kyv_fuzz_campaign_tables_" + std::to_string(tag));
        std::filesystem::create_directories(made);
        return made;
    }();
    // Registered once the folder's name is made, so it runs before that name goes at exit.
    static const bool removedAtExit = [] {
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(tablesFolder(), ignored);
        });
        return true;
    }();
    (void)removedAtExit;
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::filesystem::path& folder = tablesFolder();
    {
        std::ofstream out(folder / "t.txt", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // The input's file goes once the input is done, whichever way it ends.
    struct RemoveInput {
        std::filesystem::path file;
        ~RemoveInput()
        {
            std::error_code ignored;
            std::filesystem::remove(file, ignored);
        }
    } removeInput{folder / "t.txt"};
    halcyx::fileManager.setSearchPath(halcyx::WideString::fromUtf8(folder.string().c_str()));
    CampaignData campaign;
    campaign.gridColumns = 3;
    campaign.gridRows = 2;
    campaign.resizeGrid();
    campaign.importAll(halcyx::WideString("t.txt"));
    for (const auto& column : campaign.grid)
        for (const CampaignTile& tile : column)
            if (tile.forceWeights.size() != campaign.randomForces.size() ||
                tile.specialWeights.size() != campaign.specialMissions.size() ||
                tile.landscapeWeights.size() != campaign.landscapes.size())
                __builtin_trap();
    for (const CoreMission& core : campaign.coreMissions)
        if (core.radius < 5 || core.radius > 250)
            __builtin_trap();
    const halcyx::String first = writtenTables(campaign);
    if (first.length() == 0)
        return 0;
    auto again = halcyx::makeRef<halcyx::StringFile>(first);
    halcyx::BIStream in(again.get(), true);
    CampaignData back;
    if (!back.read(in, nullptr, false, true, false))
        __builtin_trap();
    const halcyx::String second = writtenTables(back);
    if (second.length() != first.length() || !(second == first))
        __builtin_trap();
    return 0;
}
