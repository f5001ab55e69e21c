#include "CampaignDemo.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "DemoSupport.h"
#include "game/campaign/CampaignData.h"
#include "campaign/map/WWorldWindow.h"
#include "common/Language.h"
#include "game/gui/SaveHeader.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/image/Image32.h"
#include "halcyx/window/WindowEvent.h"
#include "common/WTab.h"
#include "game/gui/options/WOptionsWindow.h"
#include "game/gui/saveload/WSaveLoad.h"

using namespace halcyx;

namespace {

// Opens the screen with the language loaded; false (reported) when it cannot.
bool openScreen(demo::DemoScreen& screen, const char* command, const demo::DemoOptions& options)
{
    if (options.dataFolder.empty()) {
        std::fprintf(stderr, "kyvdemo %s: --data <data-folder> is needed\n", command);
        return false;
    }
    screen.timers = true;
    if (!screen.open(command, options.dataFolder))
        return false;
    kyv::language.load(WideString("locale"));
    return true;
}

// A saved game whose header carries a generated picture, the name and the leader.
bool writeSavedGame(const char* name, const char* leader, uint8_t shade)
{
    kyv::SaveHeader header;
    auto picture = makeRef<Image32>(Size{800, 472});
    for (int32_t y = 0; y < 472; ++y)
        for (int32_t x = 0; x < 800; ++x)
            picture->setPixel(Point{x, y}, Color32::rgb(static_cast<uint8_t>(x / 4), shade, static_cast<uint8_t>(y / 2)));
    header.setPictures(*picture);
    header.setPortrait(0, kyv::SaveHeader::portraitName(WideString("Tamsin Ashgrove")));
    header.setPortrait(1, kyv::SaveHeader::portraitName(WideString("Oskar Brandt")));
    header.portraitHitPoints = {30.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    header.leaderName = WideString(leader);
    header.location = kyv::language.text(WideString("saveLoad_nonCoreLocation"));
    header.date = WideString("Year 2161, day 12, 08:30");
    fileManager.makeFolder(WideString("user"));
    fileManager.makeFolder(WideString("user/save"));
    RefPtr<File> file = fileManager.open(WideString("user/save/") + WideString(name) + WideString(".sav"), openWrite);
    if (!file)
        return false;
    BOStream out(file.get(), true);
    header.write(out);
    out.clearLookahead();
    return out.good();
}

} // namespace

int runTravelDemo(int argc, char** argv)
{
    demo::DemoOptions options;
    options.pngPath = "travel.png";
    std::string campaignFile = "campaigns/kyv.cam";
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::string(argv[i]) == "--campaign" && i + 1 < argc) {
            campaignFile = argv[++i];
            continue;
        }
        rest.push_back(argv[i]);
    }
    if (!demo::parseOptions("travel", static_cast<int>(rest.size()), rest.data(), options))
        return 2;
    demo::DemoScreen screen;
    if (!openScreen(screen, "travel", options))
        return 1;
    kyv::campaignData = std::make_unique<kyv::CampaignData>();
    // Read as the single-player menu reads it: the map part with its cell pictures is kept.
    if (!kyv::campaignData->readFromFile(WideString::fromUtf8(campaignFile.c_str()), nullptr, false, false, true)) {
        std::fprintf(stderr, "kyvdemo travel: %s cannot be read\n", campaignFile.c_str());
        kyv::campaignData.reset();
        screen.close();
        return 1;
    }
    kyv::campaignData->startNew();
    int result = 0;
    {
        kyv::WWorldWindow* view = nullptr;
        RefPtr<demo::Script> script = makeRef<demo::Script>();
        script->then([&] {
            view = new kyv::WWorldWindow(screen.wm.get(), kyv::WWorldWindow::CampaignRect, false);
            view->paused = true;
        });
        script->wait(4);
        script->writePicture(*screen.display, options.pngPath, result);
        script->then([&] {
            view->close(kExitCancel);
            screen.app.quit();
        });
        screen.play(*script);
    }
    kyv::campaignData.reset();
    screen.close();
    return result;
}

int runSaveLoadDemo(int argc, char** argv)
{
    demo::DemoOptions options;
    options.pngPath = "load.png";
    if (!demo::parseOptions("saveload", argc, argv, options))
        return 2;
    demo::DemoScreen screen;
    if (!openScreen(screen, "saveload", options))
        return 1;
    // The saved games go to a folder of their own, searched before the content, never into the data folder.
    const std::filesystem::path saves =
        std::filesystem::temp_directory_path() / ("kyvdemo_saveload_" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(saves);
    fileManager.setSearchPath(WideString::fromUtf8(
        (saves.string() + ";" + (std::filesystem::path(options.dataFolder) / "core").string()).c_str()));
    struct RemoveSaves {
        std::filesystem::path folder;
        ~RemoveSaves()
        {
            std::error_code error;
            std::filesystem::remove_all(folder, error);
        }
    } removeSaves{saves};
    if (!writeSavedGame("Before the refinery", "Tamsin Ashgrove", 60) ||
        !writeSavedGame("Outpost taken", "Tamsin Ashgrove", 120) || !writeSavedGame("quicksave", "Oskar Brandt", 180)) {
        std::fprintf(stderr, "kyvdemo saveload: the saved games cannot be written\n");
        screen.close();
        return 1;
    }
    kyv::campaignData = std::make_unique<kyv::CampaignData>();
    int result = 0;
    {
        kyv::WSaveLoad* load = nullptr;
        RefPtr<demo::Script> script = makeRef<demo::Script>();
        script->then([&] { load = new kyv::WSaveLoad(screen.wm.get(), false); });
        script->wait(4);
        script->writePicture(*screen.display, options.pngPath, result);
        script->then([&] {
            load->close(kExitCancel);
            screen.app.quit();
        });
        screen.play(*script);
    }
    kyv::campaignData.reset();
    screen.close();
    return result;
}

int runOptionsDemo(int argc, char** argv)
{
    demo::DemoOptions options;
    options.pngPath = "options.png";
    std::string page = "game";
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::string(argv[i]) == "--page" && i + 1 < argc) {
            page = argv[++i];
            continue;
        }
        rest.push_back(argv[i]);
    }
    if (page != "game" && page != "sound" && page != "display") {
        std::fprintf(stderr, "kyvdemo options: --page takes game, sound or display\n");
        return 2;
    }
    if (!demo::parseOptions("options", static_cast<int>(rest.size()), rest.data(), options))
        return 2;
    demo::DemoScreen screen;
    if (!openScreen(screen, "options", options))
        return 1;
    int result = 0;
    {
        kyv::WOptionsWindow* window = nullptr;
        RefPtr<demo::Script> script = makeRef<demo::Script>();
        script->then([&] {
            window = new kyv::WOptionsWindow(screen.wm.get());
            kyv::WTab* tab = page == "sound" ? window->soundTab()
                             : page == "display" ? window->displayTab()
                                                 : window->gameTab();
            tab->setChecked(true, true);
        });
        script->wait(4);
        script->writePicture(*screen.display, options.pngPath, result);
        script->then([&] {
            window->onCancel(halcyx::WindowEvent(window));
            screen.app.quit();
        });
        screen.play(*script);
    }
    screen.close();
    return result;
}
