// kyvtool mission-dump: the sections of a mission or saved game with their
// offsets and counts, as the mission reader meets them (the map's count is
// its placed tiles); --contents lists what the map, zones and triggers hold;
// --save stores the world read again as a mission.
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/core/GameData.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/net/Server.h"
#include "game/net/SessionLink.h"
#include "game/world/World.h"
#include "game/world/XMission.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/imageformat/Status.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/renders/software/SoftwareRender.h"
#include "game/script/Trigger.h"
#include "game/script/TriggerFile.h"
#include "game/script/TriggerManager.h"
#include "game/script/TriggerProperty.h"
#include "tests/halcyx/renders/software/SoftwareRenderFixture.h"
#include "tools/kyvtool/Commands.h"
#include "tools/kyvtool/ToolEnvironment.h"

namespace kyvtool {

namespace {

// Each trigger's name, then its conditions' and actions' type names; described, a condition's
// line goes on with its description.
void printTriggers(const std::vector<kyv::Trigger*>& triggers, bool described)
{
    for (const kyv::Trigger* trigger : triggers) {
        std::printf("trigger %s\n", trigger->getName().toUtf8().c_str());
        for (kyv::TriggerProperty* condition : trigger->conditionList())
            std::printf("  condition %s%s%s\n", condition->getName().toUtf8().c_str(), described ? ": " : "",
                        described ? condition->getDescription().toUtf8().c_str() : "");
        for (kyv::TriggerProperty* action : trigger->actionList())
            std::printf("  action %s\n", action->getName().toUtf8().c_str());
    }
}

// The placed tiles counted by the name their index finds in the tile list ("-" for an index
// that names no entry), the zones by name and the triggers with their conditions described.
void printContents(kyv::World& world)
{
    halcyx::MapManager& map = world.map();
    std::map<std::string, int64_t> placed;
    map.forEachTile([&](halcyx::MapObjectCore& tile) {
        const halcyx::String name = map.getTileName(tile.tileIndex);
        ++placed[name.isEmpty() ? std::string("-") : std::string(name.c_str())];
    });
    for (const auto& [name, count] : placed)
        std::printf("tile %" PRId64 " %s\n", count, name.c_str());
    for (const kyv::WorldZone& zone : world.zones)
        std::printf("zone %s\n", zone.name.toUtf8().c_str());
    printTriggers(world.triggerManager().triggerList(), true);
}

} // namespace

int triggerFile(const Arguments& arguments)
{
    if (arguments.size() != 1)
        return fail("trigger-file <file.trg>");
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.openNative(nativePath(arguments[0]), halcyx::openRead);
    if (!file)
        return fail("trigger-file: cannot read " + arguments[0]);
    kyv::TriggerManager manager;
    if (!kyv::readTriggerFile(manager, *file))
        return fail("trigger-file: " + arguments[0] + " holds no trigger list");
    const std::vector<kyv::Trigger*> triggers = manager.triggerList();
    std::printf("triggers %zu\n", triggers.size());
    printTriggers(triggers, false);
    return 0;
}

int missionDump(const Arguments& arguments)
{
    std::string dataFolder;
    std::string savePath;
    std::string input;
    bool contents = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--data" && i + 1 < arguments.size())
            dataFolder = arguments[++i];
        else if (arguments[i] == "--contents")
            contents = true;
        else if (arguments[i] == "--save" && i + 1 < arguments.size())
            savePath = arguments[++i];
        else if (input.empty())
            input = arguments[i];
        else
            input.clear(), i = arguments.size();
    }
    if (input.empty())
        return fail("mission-dump <file> [--data <folder>] [--contents] [--save <out.mis>]");
    if (!dataFolder.empty())
        searchFolder(dataFolder);
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.openNative(nativePath(input), halcyx::openRead);
    if (!file)
        return fail("mission-dump: cannot read " + input);

    kyv::registerEntityClasses();
    // The tables the game reads at start-up: the units' races and natures are bound from them as they are read.
    kyv::gameData.load();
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
    if (result == 0 && contents)
        printContents(*kyv::World::current);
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

int mapPicture(const Arguments& arguments)
{
    const char* usage = "map-picture <mission> [<out folder>] [--data <folder>]";
    std::string dataFolder;
    std::vector<std::string> words;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--data" && i + 1 < arguments.size())
            dataFolder = arguments[++i];
        else
            words.push_back(arguments[i]);
    }
    if (words.empty() || words.size() > 2)
        return fail(usage);
    if (!dataFolder.empty())
        searchFolder(dataFolder);
    const std::string mission = words[0];
    const std::string folder = words.size() > 1 ? words[1] : std::string(".");

    kyv::registerEntityClasses();
    kyv::gameData.load();
    kyv::World::current = std::make_unique<kyv::World>();
    kyv::World& world = *kyv::World::current;
    world.reset();
    int result = 0;
    try {
        world.openMission(nativePath(mission), true, nullptr);
    } catch (const kyv::XMissionRead& error) {
        result = fail("map-picture: " + error.message().toUtf8());
    }
    if (result == 0) {
        // The software render draws the picture, as the map demonstration does; the world lights it.
        halcyx::defaultCornerLights = halcyx::CornerLights{halcyx::ColorVector::white, halcyx::ColorVector::white,
                                                           halcyx::ColorVector::white, halcyx::ColorVector::white};
        halcyx::RefPtr<halcyx::fixture::MemoryDisplay> display = halcyx::makeRef<halcyx::fixture::MemoryDisplay>();
        halcyx::RefPtr<halcyx::SoftwareRender> render = halcyx::makeRef<halcyx::SoftwareRender>(display.get(), nullptr);
        halcyx::MapManager& map = world.map();
        map.setRender(render.get());
        render->setViewportCentered(halcyx::Rect{0, 0, halcyx::fixture::ViewWidth, halcyx::fixture::ViewHeight});
        const halcyx::Rect bounds = map.pictureBounds();
        const std::string name = std::filesystem::path(mission).stem().string();
        halcyx::Status status;
        const halcyx::WideString target = nativePath((std::filesystem::path(folder) / name).string());
        // The picture takes the first free numbered name: the one free before it is drawn.
        const halcyx::WideString written = halcyx::MapManager::pictureFileName(target);
        map.renderWholeMap(target, &world, &status);
        map.setRender(nullptr);
        if (!std::filesystem::exists(written.toUtf8()))
            result = fail("map-picture: no picture of " + mission + " was written");
        else
            std::printf("wrote %s %d x %d\n", written.toUtf8().c_str(), bounds.width(), bounds.height());
    }
    kyv::World::current.reset();
    return result;
}

} // namespace kyvtool
