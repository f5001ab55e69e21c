// kyvtool mission-dump: the sections of a mission or saved game with their
// offsets and counts, as the mission reader meets them (the map's count is
// its placed tiles); --save stores the
// world read again as a mission.
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/entity/classes/EntityClassList.h"
#include "game/net/Server.h"
#include "game/net/SessionLink.h"
#include "game/world/World.h"
#include "game/world/XMission.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/map/MapManager.h"
#include "tools/kyvtool/Commands.h"
#include "tools/kyvtool/ToolEnvironment.h"

namespace kyvtool {

int missionDump(const Arguments& arguments)
{
    std::string dataFolder;
    std::string savePath;
    std::string input;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--data" && i + 1 < arguments.size())
            dataFolder = arguments[++i];
        else if (arguments[i] == "--save" && i + 1 < arguments.size())
            savePath = arguments[++i];
        else if (input.empty())
            input = arguments[i];
        else
            input.clear(), i = arguments.size();
    }
    if (input.empty())
        return fail("mission-dump <file> [--data <folder>] [--save <out.mis>]");
    if (!dataFolder.empty())
        searchFolder(dataFolder);
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.openNative(nativePath(input), halcyx::openRead);
    if (!file)
        return fail("mission-dump: cannot read " + input);

    kyv::registerEntityClasses();
    kyv::World::current = std::make_unique<kyv::World>();
    kyv::World::current->reset();
    kyv::World::missionPath = nativePath(input);
    const std::filesystem::path inputPath(input);
    kyv::World::savedGameMode = inputPath.extension() == ".sav" ? 1 : 0;
    // The lines wait for the end of the read: the "map" line counts the placed tiles read.
    struct Section {
        std::string name;
        int64_t offset;
        int64_t count;
    };
    static std::vector<Section> sections;
    sections.clear();
    kyv::World::sectionObserver = [](const char* name, int64_t offset, int64_t count) {
        sections.push_back(Section{name, offset, count});
    };
    // A saved game is read as the local host reads it: its server takes the server record.
    kyv::Server server;
    kyv::SessionLink link(&server);
    int result = 0;
    try {
        if (!kyv::World::current->loadMission(file.get(), true, nullptr, &link))
            result = fail("mission-dump: " + input + " did not read to its end");
    } catch (const kyv::XMissionRead& error) {
        result = fail("mission-dump: " + error.message().toUtf8());
    }
    kyv::World::sectionObserver = nullptr;
    int64_t placedTiles = 0;
    kyv::World::current->map().forEachTile([&](halcyx::MapObjectCore&) { ++placedTiles; });
    for (const Section& section : sections) {
        const int64_t count = section.name == "map" ? placedTiles : section.count;
        if (count >= 0)
            std::printf("%-18s %10" PRId64 " %10" PRId64 "\n", section.name.c_str(), section.offset, count);
        else
            std::printf("%-18s %10" PRId64 "\n", section.name.c_str(), section.offset);
    }
    file.reset();
    if (result == 0 && !savePath.empty()) {
        const std::filesystem::path out = std::filesystem::absolute(savePath);
        searchFolder(out.parent_path().string());
        kyv::World::savedGameMode = 0;
        if (!kyv::World::current->saveMission(halcyx::WideString::fromUtf8(out.filename().string().c_str()), nullptr,
                                              nullptr))
            result = fail("mission-dump: cannot save " + savePath);
    }
    kyv::World::current.reset();
    return result;
}

} // namespace kyvtool
