#include "tools/kyvtool/InGameRun.h"
#include "tools/kyvtool/SoundCapture.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/Language.h"
#include "game/core/CombatText.h"
#include "game/core/GameData.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/Entity.h"
#include "game/gui/ingame/WGameMain.h"
#include "game/gui/ingame/WGameWorld.h"
#include "game/gui/ingame/WTutor.h"
#include "game/net/Client.h"
#include "game/net/GameCommand.h"
#include "game/net/Recording.h"
#include "game/net/SessionSeed.h"
#include "game/world/Player.h"
#include "game/world/World.h"
#include "halcyx/app/Application.h"
#include "halcyx/display/Display.h"
#include "halcyx/display/DisplayManager.h"
#include "halcyx/display/DisplayOptions.h"
#include "halcyx/display/Win32WindowDisplay.h"
#include "halcyx/event/EventDevice.h"
#include "halcyx/event/EventManager.h"
#include "halcyx/event/InputEvents.h"
#include "halcyx/event/KeyCodes.h"
#include "halcyx/file/FileDevice.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/image/FilterManager.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/renders/RenderManager.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/string/Exception.h"
#include "halcyx/string/String.h"
#include "halcyx/style/StyleManager.h"
#include "halcyx/time/Clock.h"
#include "halcyx/time/TimeManager.h"
#include "halcyx/window/ExitCode.h"
#include "halcyx/window/WWindowManager.h"
#include "tests/halcyx/renders/software/SoftwareRenderFixture.h"
#include "main_menu/FrontEnd.h"
#include "tools/kyvtool/Commands.h"
#include "tools/kyvtool/ToolEnvironment.h"
#include "tools/kyvtool/ViewPicture.h"
#include "tools/kyvtool/MemoryFiles.h"
#include "tools/kyvtool/ReplayCheck.h"

namespace kyvtool {

namespace {

// The clock every frame moves by the same step.
uint32_t inGameClockMs = 5000;

uint32_t readInGameClock()
{
    return inGameClockMs;
}

// The frame of the in-game window the run is at (0 before the window).
long inGameFrame = 0;

// One line per actor with items in its inventory, in table order: each stack's display name and count.
void printUnitItems(kyv::World& world)
{
    std::vector<kyv::EntityHandle> handles;
    world.collectEntityHandles(handles);
    for (kyv::EntityHandle handle : handles) {
        kyv::Entity* unit = handle.get();
        if (!unit->isActor())
            continue;
        std::vector<kyv::EntityHandle> items;
        unit->getInventory().get()->listItems(items);
        std::string line;
        for (kyv::EntityHandle item : items)
            if (item.isValid() && item.get()->getQuantity() > 0)
                line += " " + item.get()->getDisplayName().toUtf8() + " x" + std::to_string(item.get()->getQuantity());
        if (!line.empty())
            std::printf("items %u%s\n", static_cast<unsigned>(handle.index()), line.c_str());
    }
}

// One step of the input script.
struct InputStep {
    long frame = 0;
    std::string action;
    halcyx::Point at;
    uint8_t button = halcyx::kMouseLeft;
    uint8_t keyCode = 0;
    halcyx::KeyModifiers modifiers = 0;
    std::string name;
    bool checksum = false; // a picture's whole-frame checksum is logged
    halcyx::Vector3 point;
    bool run = false; // a walk is run
    uint8_t character = 0; // the character a digit key types
};

// The held modifiers in front of a key's name, taken off the name.
halcyx::KeyModifiers takeModifiers(std::string& name)
{
    halcyx::KeyModifiers modifiers = 0;
    const std::pair<const char*, halcyx::KeyModifiers> prefixes[] = {
        {"<ctrl>", halcyx::kModCtrl | halcyx::kModLeftCtrl},
        {"<shift>", halcyx::kModShift | halcyx::kModLeftShift},
        {"<alt>", halcyx::kModAlt | halcyx::kModLeftAlt}};
    for (bool found = true; found;) {
        found = false;
        for (const auto& [prefix, bits] : prefixes)
            if (name.rfind(prefix, 0) == 0) {
                name.erase(0, std::string(prefix).size());
                modifiers = static_cast<halcyx::KeyModifiers>(modifiers | bits);
                found = true;
            }
    }
    return modifiers;
}

// Reads the script; empty, else why it was refused.
std::string readInputScript(const std::string& path, std::vector<InputStep>& steps)
{
    std::ifstream in(path);
    if (!in)
        return "cannot read the in-game script " + path;
    std::string text;
    long lastFrame = 1;
    for (int lineNumber = 1; std::getline(in, text); ++lineNumber) {
        const std::string where = path + ":" + std::to_string(lineNumber) + ": ";
        if (const size_t hash = text.find('#'); hash != std::string::npos)
            text.erase(hash);
        std::istringstream words(text);
        InputStep step;
        if (!(words >> step.frame >> step.action))
            continue;
        if (step.frame < lastFrame || step.frame > 100000)
            return where + "frames start at 1, rise and stay under 100000";
        lastFrame = step.frame;
        bool good = true;
        if (step.action == "move" || step.action == "down" || step.action == "up" || step.action == "double") {
            int x = 0;
            int y = 0;
            good = static_cast<bool>(words >> x >> y) && x >= 0 && y >= 0 && x < 10000 && y < 10000;
            int button = halcyx::kMouseLeft;
            if (good && step.action != "move" && (words >> button))
                good = button == halcyx::kMouseLeft || button == halcyx::kMouseRight;
            step.at = halcyx::Point{x, y};
            step.button = static_cast<uint8_t>(button);
        } else if (step.action == "key" || step.action == "press" || step.action == "release") {
            good = static_cast<bool>(words >> step.name);
            std::string name = step.name;
            step.modifiers = takeModifiers(name);
            step.keyCode = good ? kyv::WGameMain::keyCodeFromName(halcyx::WideString(name.c_str())) : 0;
            if (step.keyCode == 0)
                return where + "no key is named " + step.name;
            if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
                step.character = static_cast<uint8_t>(name[0]);
        } else if (step.action == "png") {
            good = static_cast<bool>(words >> step.name) && step.name.find('/') == std::string::npos;
            std::string word;
            if (good && (words >> word)) {
                good = word == "checksum";
                step.checksum = good;
            }
        } else if (step.action == "report") {
        } else if (step.action == "walk") {
            float x = 0.0f;
            float y = 0.0f;
            float z = 0.0f;
            good = static_cast<bool>(words >> x >> y >> z);
            step.point = halcyx::Vector3(x, y, z);
            std::string word;
            if (good && (words >> word)) {
                good = word == "run";
                step.run = good;
            }
        } else {
            return where + "unknown step " + step.action;
        }
        std::string rest;
        if (!good || (words >> rest))
            return where +
                "a step is \"<frame> move|down|up|double <x> <y> [<button>]\", \"<frame> key|press|release "
                "<key>\", \"<frame> png <name> [checksum]\", \"<frame> report\" or \"<frame> walk <x> <y> <z> [run]\"";
        steps.push_back(step);
    }
    return std::string();
}

// The unit of a handle as it is logged.
unsigned unitOf(kyv::EntityHandle unit)
{
    return unit.index();
}

// The player of a hook as it is logged (-1: none).
int playerOf(const kyv::Player* player)
{
    return player != nullptr ? player->playerIndex : -1;
}

std::string textOf(const halcyx::WideString& text)
{
    return "\"" + text.toUtf8() + "\"";
}

// One line of the log, after the frame.
void logLine(const std::string& line)
{
    std::printf("frame %ld %s\n", inGameFrame, line.c_str());
}

// The in-game window, logging every world hook but the queries asked every frame.
class LoggedGameMain : public kyv::WGameMain {
public:
    using WGameMain::WGameMain;

    void centerOnPosition(kyv::Player* player, const halcyx::Vector3& position) override
    {
        char at[96];
        std::snprintf(at, sizeof at, " at %.2f %.2f %.2f", static_cast<double>(position.x),
                      static_cast<double>(position.y), static_cast<double>(position.z));
        logLine("hook centerOnPosition player " + std::to_string(playerOf(player)) + at);
        WGameMain::centerOnPosition(player, position);
    }
    void unitDamaged(kyv::Player* player, kyv::EntityHandle unit, kyv::EntityHandle member) override
    {
        logLine("hook unitDamaged player " + std::to_string(playerOf(player)) + " unit " +
                std::to_string(unitOf(unit)) + " member " + std::to_string(unitOf(member)));
        WGameMain::unitDamaged(player, unit, member);
    }
    void unitNotice(kyv::Player* player, kyv::EntityHandle unit, kyv::EntityHandle member) override
    {
        logLine("hook unitNotice player " + std::to_string(playerOf(player)) + " unit " + std::to_string(unitOf(unit)) +
                " member " + std::to_string(unitOf(member)));
        WGameMain::unitNotice(player, unit, member);
    }
    void centerOnUnit(kyv::Player* player, kyv::EntityHandle unit) override
    {
        logLine("hook centerOnUnit player " + std::to_string(playerOf(player)) + " unit " +
                std::to_string(unitOf(unit)));
        WGameMain::centerOnUnit(player, unit);
    }
    void openEquipment(kyv::Player* player) override
    {
        logLine("hook openEquipment player " + std::to_string(playerOf(player)));
        WGameMain::openEquipment(player);
    }
    void floatText(kyv::EntityHandle unit, const halcyx::WideString& text, halcyx::Color32 colour) override
    {
        logLine("hook floatText unit " + std::to_string(unitOf(unit)) + " " + textOf(text));
        WGameMain::floatText(unit, text, colour);
    }
    bool showSpeech(kyv::EntityHandle unit, const halcyx::WideString& text, float seconds) override
    {
        logLine("hook showSpeech unit " + std::to_string(unitOf(unit)) + " " + textOf(text));
        return WGameMain::showSpeech(unit, text, seconds);
    }
    void openLoot(kyv::EntityHandle unit, kyv::EntityHandle target) override
    {
        logLine("hook openLoot unit " + std::to_string(unitOf(unit)) + " target " + std::to_string(unitOf(target)));
        WGameMain::openLoot(unit, target);
    }
    void openSteal(kyv::EntityHandle unit, kyv::EntityHandle target) override
    {
        logLine("hook openSteal unit " + std::to_string(unitOf(unit)) + " target " + std::to_string(unitOf(target)));
        WGameMain::openSteal(unit, target);
    }
    void openBarter(kyv::EntityHandle unit, kyv::EntityHandle trader) override
    {
        logLine("hook openBarter unit " + std::to_string(unitOf(unit)) + " trader " + std::to_string(unitOf(trader)));
        WGameMain::openBarter(unit, trader);
    }
    void openGamble(kyv::EntityHandle unit, kyv::EntityHandle trader) override
    {
        logLine("hook openGamble unit " + std::to_string(unitOf(unit)) + " trader " + std::to_string(unitOf(trader)));
        WGameMain::openGamble(unit, trader);
    }
    void openDialogue(kyv::EntityHandle speaker, kyv::EntityHandle unit, const halcyx::WideString& speech) override
    {
        logLine("hook openDialogue speaker " + std::to_string(unitOf(speaker)) + " unit " +
                std::to_string(unitOf(unit)) + " " + textOf(speech));
        WGameMain::openDialogue(speaker, unit, speech);
    }
    void askPickUpCount(kyv::EntityHandle unit, kyv::EntityHandle item) override
    {
        logLine("hook askPickUpCount unit " + std::to_string(unitOf(unit)) + " item " + std::to_string(unitOf(item)));
        WGameMain::askPickUpCount(unit, item);
    }
    void openCampaignNews() override
    {
        logLine("hook openCampaignNews");
        WGameMain::openCampaignNews();
    }
    void openRecruit(kyv::EntityHandle unit, kyv::EntityHandle recruiter) override
    {
        logLine("hook openRecruit unit " + std::to_string(unitOf(unit)) + " recruiter " +
                std::to_string(unitOf(recruiter)));
        WGameMain::openRecruit(unit, recruiter);
    }
    void closePanels(kyv::Player* player) override
    {
        logLine("hook closePanels player " + std::to_string(playerOf(player)));
        WGameMain::closePanels(player);
    }
    void message(const halcyx::WideString& text, int32_t level, bool onScreen) override
    {
        logLine("hook message level " + std::to_string(level) + " screen " + std::to_string(onScreen ? 1 : 0) + " " +
                textOf(text));
        WGameMain::message(text, level, onScreen);
    }
    void unitLogMessage(kyv::EntityHandle unit, int32_t level, const halcyx::WideString& text, int32_t value1,
                        int32_t value2) override
    {
        logLine("hook unitLogMessage unit " + std::to_string(unitOf(unit)) + " level " + std::to_string(level) + " " +
                textOf(text) + " " + std::to_string(value1) + " " + std::to_string(value2));
        WGameMain::unitLogMessage(unit, level, text, value1, value2);
    }
    void showText(const halcyx::WideString& title, const halcyx::WideString& text) override
    {
        logLine("hook showText " + textOf(title) + " " + textOf(text));
        WGameMain::showText(title, text);
    }
    void openKadlet() override
    {
        logLine("hook openKadlet");
        WGameMain::openKadlet();
    }
    void playSound(kyv::Player* player, const halcyx::WideString& sound) override
    {
        logLine("hook playSound player " + std::to_string(playerOf(player)) + " " + textOf(sound));
        WGameMain::playSound(player, sound);
    }
    void gameOver() override
    {
        logLine("hook gameOver");
        WGameMain::gameOver();
    }
    void seatSpawned(int32_t seat, kyv::EntityHandle spawnPoint) override
    {
        logLine("hook seatSpawned seat " + std::to_string(seat) + " point " + std::to_string(unitOf(spawnPoint)));
        WGameMain::seatSpawned(seat, spawnPoint);
    }
    void startExitCheck() override
    {
        logLine("hook startExitCheck");
        WGameMain::startExitCheck();
    }
    void endMission(kyv::MissionExit exit) override
    {
        logLine("hook endMission " + std::to_string(static_cast<int32_t>(exit)));
        WGameMain::endMission(exit);
    }
    void scheduleMovies(bool hideWindow) override
    {
        logLine(std::string("hook scheduleMovies hide ") + (hideWindow ? "1" : "0"));
        WGameMain::scheduleMovies(hideWindow);
    }
    void setDebriefVoicePosition(int32_t line) override
    {
        logLine("hook setDebriefVoicePosition " + std::to_string(line));
        WGameMain::setDebriefVoicePosition(line);
    }
    void jamMinimap(bool jammed) override
    {
        logLine(std::string("hook jamMinimap ") + (jammed ? "1" : "0"));
        WGameMain::jamMinimap(jammed);
    }
    void pingMinimap(const halcyx::Integer3& point, const halcyx::ColorVector& colour) override
    {
        logLine("hook pingMinimap at " + std::to_string(point.x) + " " + std::to_string(point.y) + " " +
                std::to_string(point.z));
        WGameMain::pingMinimap(point, colour);
    }
    bool postMessage(const kyv::GameMessage& message) override
    {
        logLine("hook postMessage");
        return WGameMain::postMessage(message);
    }
};

// The application frame of the run: the window manager's poll, update and draw.
class InGameApp : public halcyx::Application {
public:
    bool poll() override
    {
        manager->deleteClosedWindows();
        const bool busy = halcyx::eventManager.pollDevices();
        return halcyx::eventManager.processDeferred() || busy;
    }
    void update() override { manager->frameUpdate(); }
    void draw() override
    {
        if (display->isReady())
            manager->draw();
    }
    bool init() override { return true; }
    void uninit() override {}

    halcyx::WWindowManager* manager = nullptr;
    halcyx::Display* display = nullptr;
};

// Plays the script: one poll a frame, the clock moved by the frame's step every poll.
class InputScriptDevice : public halcyx::EventDevice {
public:
    InputScriptDevice(const InGameRequest& request, std::vector<InputStep> steps, kyv::Client& client,
                      halcyx::Display& display, halcyx::Application& app)
        : request_(request), steps_(std::move(steps)), client_(client), display_(display), app_(app)
    {
    }

    bool poll() override
    {
        inGameClockMs += static_cast<uint32_t>(request_.frameMs);
        ++polls_;
        if (kyv::WGameMain::current == nullptr) {
            // The squad goes to the client while the set-up screen waits for the start.
            if (!squadGiven_ && !squad.empty()) {
                client_.setRecruitFiles(recruits);
                client_.squadFiles() = squad;
                squadGiven_ = true;
            }
            if (polls_ > kMostPolls)
                giveUp("the in-game window did not open");
            return false;
        }
        ++inGameFrame;
        polls_ = 0;
        noteState();
        while (next_ < steps_.size() && steps_[next_].frame == inGameFrame)
            play(steps_[next_++]);
        if (!request_.replay.empty()) {
            // The replay's window closes once the world has run the recording's last tick; the first tick that
            // parts from the recording ends it at once.
            if (replayCheck != nullptr && !replayCheck->failure().empty())
                giveUp(replayCheck->failure());
            // Nobody sits at a replay's window: a text or a panel the game opens (a single player's pause the
            // world) closes as it shows, as in the recorded game, which none held.
            else if (kyv::WTutor::active != nullptr)
                kyv::WTutor::active->close(halcyx::kExitOk);
            else if (kyv::WGameMain::current->mode() != kyv::WGameMain::ModeNone)
                kyv::WGameMain::current->setMode(kyv::WGameMain::ModeNone);
            else if (kyv::World::current && kyv::World::current->tickCount >= request_.ticks)
                kyv::WGameMain::current->close(halcyx::kExitCancel);
            else if (stalled())
                giveUp("the replay stopped at tick " + std::to_string(replayTick_) + " of " +
                       std::to_string(request_.ticks));
            return true;
        }
        if (next_ >= steps_.size() && inGameFrame > lastFrame() + kGraceFrames)
            giveUp("the script ended with the in-game window open");
        return true;
    }

    // The squad's payloads and their recruit files.
    std::vector<std::vector<uint8_t>> squad;
    std::vector<halcyx::WideString> recruits;
    // A replay's check against its recording.
    const ReplayCheck* replayCheck = nullptr;
    int result = 0;

private:
    static constexpr long kMostPolls = 600;
    static constexpr long kGraceFrames = 100;
    static constexpr long kReplayStallFrames = 100;
    int32_t replayTick_ = -1;   // the replay's last tick seen
    long replayTickFrame_ = 0;  // the frame it was first seen in

    // A line when the panel mode, the pause, the view origin or the local selection changed since the last frame.
    void noteState()
    {
        kyv::WGameMain& main = *kyv::WGameMain::current;
        std::string state = "mode " + std::to_string(main.mode());
        if (kyv::World::current)
            state += " pause " + std::to_string(kyv::World::current->pauseCount);
        if (main.view() != nullptr) {
            const halcyx::Vector3 origin = main.view()->viewOrigin();
            char text[96];
            std::snprintf(text, sizeof text, " view %.1f %.1f %.1f", static_cast<double>(origin.x),
                          static_cast<double>(origin.y), static_cast<double>(origin.z));
            state += text;
        }
        state += " selected";
        if (kyv::Player* player = main.localPlayer())
            for (kyv::EntityHandle member : player->members)
                if (member.isValid() && member.get()->isSelected())
                    state += " " + std::to_string(member.index());
        if (state != lastState_)
            logLine("state " + state);
        lastState_ = state;
    }

    long lastFrame() const { return steps_.empty() ? 0 : steps_.back().frame; }

    // A replay whose world has run no tick for many frames, none of its panels open, waits for a frame the
    // recording does not hold.
    bool stalled()
    {
        const int32_t tick = kyv::World::current ? kyv::World::current->tickCount : 0;
        if (tick != replayTick_) {
            replayTick_ = tick;
            replayTickFrame_ = inGameFrame;
        }
        return inGameFrame - replayTickFrame_ > kReplayStallFrames;
    }

    void giveUp(const std::string& why)
    {
        result = fail("play: " + why);
        app_.quit();
    }

    void play(const InputStep& step)
    {
        const uint64_t time = halcyx::currentTimeMs();
        if (step.action == "move") {
            halcyx::eventManager.sendEvent(halcyx::MouseMoveEvent(step.at, 0, time));
        } else if (step.action == "down") {
            halcyx::eventManager.sendEvent(halcyx::MousePressEvent(step.at, step.button, 0, time));
        } else if (step.action == "up") {
            halcyx::eventManager.sendEvent(halcyx::MouseReleaseEvent(step.at, step.button, 0, time));
        } else if (step.action == "double") {
            // The second click of a double click, as the display reports it: its press, the double, its release.
            halcyx::eventManager.sendEvent(halcyx::MousePressEvent(step.at, step.button, 0, time));
            halcyx::eventManager.sendEvent(halcyx::MouseDoubleEvent(step.at, step.button, 0, time));
            halcyx::eventManager.sendEvent(halcyx::MouseReleaseEvent(step.at, step.button, 0, time));
        } else if (step.action == "key" || step.action == "press" || step.action == "release") {
            // The key is held from its press to its release, as the display's key handling keeps it.
            if (step.action != "release") {
                halcyx::keyStateTable[step.keyCode] = 1;
                halcyx::eventManager.sendEvent(halcyx::KeyPressEvent(step.character, step.keyCode, step.modifiers, time));
            }
            if (step.action != "press") {
                halcyx::keyStateTable[step.keyCode] = 0;
                halcyx::eventManager.sendEvent(halcyx::KeyReleaseEvent(0, step.keyCode, step.modifiers, time));
            }
        } else if (step.action == "png") {
            picture(step.name, step.checksum);
        } else if (step.action == "walk") {
            // The move order a ground click gives, for every selected member of the local squad.
            kyv::WGameMain& main = *kyv::WGameMain::current;
            if (kyv::Player* player = main.localPlayer(); player != nullptr && main.client() != nullptr)
                for (kyv::EntityHandle member : player->members)
                    if (member.isValid() && member.get()->isSelected())
                        // Bit 11 of the click's modifier word: the order is run.
                        main.client()->commandMove(member, step.point, step.run ? 1u << 11 : 0u);
        } else if (step.action == "report") {
            // The state follows its input line.
            logLine("input report");
            if (kyv::World::current) {
                printState(*kyv::World::current);
                printUnits(*kyv::World::current);
                printUnitItems(*kyv::World::current);
                printPlayers(*kyv::World::current);
            }
            return;
        }
        logLine("input " + step.action + (step.name.empty() ? std::string() : " " + step.name) +
                (step.action == "move" || step.action == "down" || step.action == "up" || step.action == "double"
                     ? " " + std::to_string(step.at.x) + " " + std::to_string(step.at.y)
                     : std::string()));
    }

    void picture(const std::string& name, bool checksum)
    {
        const std::string path = (std::filesystem::path(request_.pngDir) / (name + ".png")).string();
        halcyx::Image* back = display_.getBackBuffer();
        if (request_.pngDir.empty() || back == nullptr || !ViewPicture::write(*back, path)) {
            result = fail("play: cannot write the picture " + path);
            return;
        }
        if (!checksum)
            return;
        char sum[24];
        std::snprintf(sum, sizeof sum, "%016" PRIx64, halcyx::fixture::frameChecksum(*back));
        logLine("picture " + name + " checksum " + sum);
    }

    const InGameRequest& request_;
    std::vector<InputStep> steps_;
    kyv::Client& client_;
    halcyx::Display& display_;
    halcyx::Application& app_;
    size_t next_ = 0;
    long polls_ = 0;
    bool squadGiven_ = false;
    std::string lastState_;
};

// The command script, handed on after each frame of whichever client runs the game, the tags resolved in its
// world before its first tick. A game loaded from the game (a quick load) gets a client of its own: it takes the
// commands due from its own tick on, as a loaded game does in the headless session.
class ScriptRun {
public:
    ScriptRun(const InGameRequest& request, halcyx::Application& app)
        : name_(request.commands), script_(request.orders), app_(app)
    {
    }
    // A new game screen: its world is resolved again at its first frame.
    void newGame()
    {
        resolved_ = false;
        refusals_.reset();
    }
    void frame(kyv::World& world)
    {
        if (script_.empty())
            return;
        if (!resolved_) {
            resolved_ = true;
            std::erase_if(script_, [&world](const ScriptCommand& entry) { return entry.tick < world.tickCount; });
            refusal = resolveScript(world, script_, name_);
            if (!refusal.empty()) {
                script_.clear();
                app_.quit();
                return;
            }
            refusals_ = std::make_unique<ScriptRefusals>(world, script_, name_);
        }
        // The orders go the player's way: a step a click could not give, or that meets a refusal, ends the run.
        refusals_->hand();
        if (!refusals_->refusal().empty()) {
            refusal = refusals_->refusal();
            refusals_.reset();
            script_.clear();
            app_.quit();
        }
    }

    std::string refusal; // why the script's tags did not resolve or which step was refused; empty while neither

private:
    std::string name_;
    std::vector<ScriptCommand> script_;
    halcyx::Application& app_;
    bool resolved_ = false;
    std::unique_ptr<ScriptRefusals> refusals_; // the refusals heard in the game's world
};

// The local client of a replay: it stops at the recording's last tick and prints each tick's checksums.
class ScriptedClient : public kyv::Client {
public:
    ScriptedClient(halcyx::WWindow* parent, const InGameRequest& request)
        : Client(parent),
          lastTick_(request.replay.empty() ? -1 : static_cast<int32_t>(request.ticks)),
          replayTrace_(!request.replay.empty() && request.trace)
    {
    }
    // A replay stops at its last tick.
    bool canRunTick(const kyv::World& world) override
    {
        return (lastTick_ < 0 || world.tickCount < lastTick_) && Client::canRunTick(world);
    }
    // A replay prints each tick's checksums as the headless replay does, and checks them against the recording.
    void afterTick(const kyv::World& world) override
    {
        Client::afterTick(world);
        if (replayCheck == nullptr)
            return;
        std::vector<uint32_t> values;
        const_cast<kyv::World&>(world).computeChecksums(values);
        replayCheck->check(world.tickCount, values);
        if (!replayTrace_)
            return;
        std::printf("tick %d", world.tickCount);
        for (uint32_t value : values)
            std::printf(" %08x", value);
        std::printf("\n");
    }

    // A replay's check against its recording (none outside a replay).
    ReplayCheck* replayCheck = nullptr;

private:
    int32_t lastTick_ = -1;
    bool replayTrace_ = false;
};

// A squad member's payload: kind 1, a stock character by its path.
std::vector<uint8_t> stockPayload(const halcyx::String& path)
{
    std::vector<uint8_t> payload(5 + path.length());
    payload[0] = 1;
    for (size_t i = 0; i < 4; ++i)
        payload[1 + i] = static_cast<uint8_t>(path.length() >> (8 * i));
    for (uint32_t i = 0; i < path.length(); ++i)
        payload[5 + i] = static_cast<uint8_t>(path.chars()[i]);
    return payload;
}

} // namespace

int InGameRun::run(const InGameRequest& request)
{
    std::vector<InputStep> steps;
    kyv::Recording recording;
    if (!request.replay.empty()) {
        if (const std::string refused = readRecording(request.replay, recording); !refused.empty())
            return fail("play: " + refused);
        if (const std::string refusal = ReplayCheck(recording).refusal(request.ticks); !refusal.empty())
            return fail("play: " + request.replay + ": " + refusal);
    } else if (const std::string refusal = readInputScript(request.script, steps); !refusal.empty()) {
        return fail("play: " + refusal);
    }
    if (!request.pngDir.empty()) {
        std::error_code error;
        std::filesystem::create_directories(request.pngDir, error);
    }

    // The squad's unit files, each served as a stock character of its own name.
    halcyx::RefPtr<kyvtool::MemoryFiles> squadFiles =
        halcyx::RefPtr<kyvtool::MemoryFiles>::adopt(new kyvtool::MemoryFiles);
    std::vector<std::vector<uint8_t>> payloads;
    std::vector<halcyx::WideString> recruits;
    for (const std::string& name : request.squad) {
        halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(nativePath(name), halcyx::openRead);
        if (!file)
            return fail("play: cannot read the squad file " + name);
        std::string bytes(static_cast<size_t>(file->length()), '\0');
        file->read(bytes.data(), static_cast<int32_t>(bytes.size()));
        const std::string chr = name.substr(0, name.rfind('.')) + ".chr";
        squadFiles->files[chr] = halcyx::String::fromBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
        payloads.push_back(stockPayload(halcyx::pathBytes(nativePath(chr))));
        recruits.push_back(nativePath(chr));
    }
    halcyx::fileManager.addDevice(squadFiles.get());

    // The fixed clock, session seed and combat wording, then the display, offscreen when no desktop is there.
    halcyx::setTickSource(&readInGameClock);
    kyv::SessionSeed::setClock(&sessionClock);
    kyv::seedCombatTextGenerator(sessionClock(0));
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    halcyx::fullscreenOption = false;
    halcyx::eventManager.setCreated(true);
    halcyx::eventManager.create();
    halcyx::displayManager.setCreated(true);
    int result = 0;
    halcyx::RefPtr<halcyx::Display> display;
    if (halcyx::displayManager.create())
        display = halcyx::displayManager.createDisplay(halcyx::WideString());
    const int32_t w = request.screenWidth;
    const int32_t h = request.screenHeight;
    if (!display || !(display->setMode(w, h, 0) || display->setMode(w, h, 32)))
        result = fail("play: no display for the in-game window");
    InGameApp app;
    std::unique_ptr<halcyx::WWindowManager> manager;
    // The map is drawn by the render the game itself would choose for the display.
    halcyx::RefPtr<halcyx::Render> render;
    if (result == 0) {
        halcyx::renderManager.setCreated(true);
        if (halcyx::renderManager.create())
            render = halcyx::renderManager.createRender(display.get(), false);
        if (!render)
            result = fail("play: no render for the in-game window");
    }
    if (result == 0) {
        auto& window = static_cast<halcyx::Win32WindowDisplay&>(*display).window();
        window.poll();
        if (!window.isActive())
            window.setActive(true);
        halcyx::ImageZAR::resetDrawState();
        halcyx::imageFormatManager.setCreated(true);
        halcyx::imageFormatManager.create();
        // The minimap resamples its terrain; the game registers the filters at start-up too.
        if (halcyx::filterManager.count() == 0)
            halcyx::filterManager.registerDefaults();
        halcyx::styleManager.createDefaultStyle();
        manager = std::make_unique<halcyx::WWindowManager>(&app, nullptr);
        if (!manager->attachDisplay(display.get()))
            result = fail("play: no style for the in-game window (gui/def_style.cfg)");
    }
    SoundCapture capture;
    if (result == 0 && !request.sound.empty() && !capture.start())
        result = fail("play: the sound mixer did not start");
    if (result == 0) {
        manager->setCursorMode(halcyx::WideString("software"));
        app.manager = manager.get();
        app.display = display.get();
        halcyx::timeManager.setCreated(true);
        halcyx::timeManager.create();
        kyv::registerEntityClasses();
        kyv::language.load(halcyx::WideString("locale"));
        kyv::gameData.load();
        // The world the client plays in holds the render from the start, as the game's own does.
        kyv::World::current = std::make_unique<kyv::World>();
        kyv::World::current->map().setRender(render.get());
        // The worlds the client makes after this one keep the checksum mode.
        kyv::World::current->checksumMode = request.checksumMode;

        ScriptRun scriptRun(request, app);
        kyv::Client::setGameScreenFactory([&scriptRun](kyv::Client& client) -> kyv::Client::ClientWindow* {
            scriptRun.newGame();
            return new LoggedGameMain(&client, &client);
        });
        kyv::Client::setFrameObserver([&scriptRun](kyv::World& world) { scriptRun.frame(world); });
        kyv::Client::setCommandObserver([](const kyv::GameCommand& command) {
            char line[160];
            std::snprintf(line, sizeof line, "command %u actor %u a %u b %u point %.2f %.2f %.2f parameter %u",
                          static_cast<unsigned>(command.code), static_cast<unsigned>(command.actorIndex),
                          static_cast<unsigned>(command.handleA.index()),
                          static_cast<unsigned>(command.handleB.index()), static_cast<double>(command.point.x),
                          static_cast<double>(command.point.y), static_cast<double>(command.point.z),
                          static_cast<unsigned>(command.parameter));
            logLine(line);
        });
        // The window moves the listener with its camera; the runner only pulls each tick's sound.
        SoundCapture* heard = request.sound.empty() ? nullptr : &capture;
        if ((request.trace && request.replay.empty()) || heard != nullptr)
            kyv::Client::setTickObserver([trace = request.trace, heard](const kyv::World& world) {
                if (trace)
                    printState(const_cast<kyv::World&>(world));
                if (heard != nullptr)
                    heard->pull(SoundCapture::tickFrames());
            });
        auto* client = new ScriptedClient(manager.get(), request);
        ReplayCheck replayCheck(recording);
        InputScriptDevice input(request, std::move(steps), *client, *display, app);
        if (!request.replay.empty()) {
            client->replayCheck = &replayCheck;
            input.replayCheck = &replayCheck;
        }
        input.squad = payloads;
        input.recruits = recruits;
        halcyx::eventManager.addDevice(&input);
        if (request.replay.empty()) {
            client->startLocalGame(nativePath(request.mission));
        } else {
            // The recording's game, played in the window with a screenshot every frame, then saved again; the
            // session flag as the game's network mode leaves it, or a single player's game sets it.
            kyv::World::current->sessionFlag = recording.localGame() ? 1 : 0;
            if (recording.localGame()) {
                // A single player's unit files, served as the recorded run served them.
                std::vector<halcyx::WideString> served = client->recruitFiles();
                serveRecordedUnitFiles(recording, *squadFiles, served);
                client->setRecruitFiles(std::move(served));
            }
            client->setReplayScreenshots(true);
            try {
                client->playRecording(recording);
                client->runGameScreen();
                // The window ends a mission its script ends (its end screen), where a headless game plays on.
                const long reached = kyv::World::current ? kyv::World::current->tickCount : 0;
                if (input.result == 0 && reached < request.ticks)
                    input.result = fail("play: the replay's game ended at tick " + std::to_string(reached) +
                                        ", before tick " + std::to_string(request.ticks));
                if (input.result == 0 && !client->saveReplay())
                    input.result = fail("play: the replay could not be saved");
                if (input.result == 0) {
                    std::printf("replay checksums compared %d\n", replayCheck.compared());
                    if (!replayCheck.carriesChecksums())
                        std::printf("the recording carries no checksums: its replay was not checked\n");
                }
            } catch (const halcyx::XRuntime& error) {
                input.result = fail("play: the recording cannot be played: " + error.message().toUtf8());
            }
        }
        delete client;
        client = nullptr;
        // A quick load or a load from the game goes through the front end's loop, game after game.
        if (input.result == 0)
            if (const halcyx::WideString error = kyv::playPendingSaveGames(manager.get()); !error.isEmpty())
                logLine("load error " + error.toUtf8());
        kyv::pendingSaveGame = halcyx::WideString();
        halcyx::eventManager.removeDevice(&input);
        logLine("end");
        result = input.result;
        // A command script that names no unit of the game, or whose step was refused, fails the run.
        if (result == 0 && !scriptRun.refusal.empty())
            result = fail("play: " + scriptRun.refusal);
        kyv::Client::setCommandObserver({});
        kyv::Client::setFrameObserver({});
        kyv::Client::setTickObserver({});
        if (heard != nullptr && result == 0)
            result = capture.finish(request.sound);
        else if (heard != nullptr)
            capture.stop();
        kyv::Client::setGameScreenFactory({});
        delete client;
        if (kyv::World::current)
            kyv::World::current->map().setRender(nullptr);
        kyv::World::current.reset();
        halcyx::timeManager.destroy();
        halcyx::timeManager.setCreated(false);
    }
    manager.reset();
    render = nullptr;
    halcyx::renderManager.destroy();
    halcyx::renderManager.setCreated(false);
    if (halcyx::Style* loaded = halcyx::styleManager.find(halcyx::WideString()))
        halcyx::styleManager.remove(loaded);
    if (display)
        display->destroy();
    display = nullptr;
    halcyx::displayManager.destroy();
    halcyx::displayManager.setCreated(false);
    halcyx::eventManager.destroy();
    halcyx::eventManager.setCreated(false);
    halcyx::imageFormatManager.destroy();
    halcyx::imageFormatManager.setCreated(false);
    halcyx::fileManager.removeDevice(squadFiles.get());
    halcyx::setTickSource(nullptr);
    kyv::SessionSeed::setClock(nullptr);
    if (std::fflush(stdout) != 0 && result == 0)
        result = 1;
    return result;
}

} // namespace kyvtool
