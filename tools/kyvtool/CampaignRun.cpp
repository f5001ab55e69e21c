/*
 * Plays a campaign without a display by following a text file of steps. CampaignRun::run loads the
 * game's tables, then reads the file line by line and passes each step to one Route, which carries
 * the save link, the calendar remainder and the ended mark from step to step. The campaign itself
 * lives in the global kyv::campaignData, so a leader step has to come before any mission or save.
 * A mission step travels, enters the location, and builds a new world whose frames are driven
 * through RouteGate while HeadlessScreen takes the mission's reports. The first step with a
 * non-zero result stops the route.
 */
#include "tools/kyvtool/CampaignRun.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "campaign/map/WCampaignWindow.h"
#include "common/GameOptions.h"
#include "common/Language.h"
#include "common/UserFolders.h"
#include "game/campaign/CampaignData.h"
#include "game/campaign/CampaignGameWindow.h"
#include "game/campaign/CampaignTravel.h"
#include "game/core/GameData.h"
#include "game/entity/CharacterRecords.h"
#include "game/entity/Entity.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/gui/SaveHeader.h"
#include "game/net/Server.h"
#include "game/world/LocalTickGate.h"
#include "game/world/SpawnDriver.h"
#include "game/world/World.h"
#include "game/world/WorldHandler.h"
#include "game/world/XMission.h"
#include "halcyx/file/FileManager.h"
#include "main_menu/WCharacterSelection.h"
#include "tools/kyvtool/Commands.h"
#include "tools/kyvtool/HeadlessLink.h"
#include "tools/kyvtool/HeadlessSaveHeader.h"
#include "tools/kyvtool/CommandScript.h"
#include "tools/kyvtool/ToolEnvironment.h"

namespace kyvtool {

namespace {

using halcyx::WideString;

constexpr const char* kRouteCampaign = "campaigns/kyv.cam";
// The frame the world map's walk and the mission's clock step by (milliseconds).
constexpr uint32_t kRouteFrameMs = 100;
// The network id of the local participant.
constexpr uint32_t kRouteLocalId = 1;

std::string routeText(const WideString& text)
{
    return text.toUtf8();
}

const char* stateWord(int32_t state)
{
    switch (state) {
    case kyv::CoreMission::Covered:
        return "Covered";
    case kyv::CoreMission::UnCovered:
        return "UnCovered";
    case kyv::CoreMission::Visited:
        return "Visited";
    default:
        return "?";
    }
}

const char* exitWord(kyv::MissionExit exit)
{
    switch (exit) {
    case kyv::MissionExit::WorldMap:
        return "World Map";
    case kyv::MissionExit::DeathScreen:
        return "Death Screen";
    case kyv::MissionExit::FailScreen:
        return "Fail Screen";
    case kyv::MissionExit::WinScreen:
        return "Win Screen";
    // Any other value prints as the main menu, which is also the value HeadlessScreen::exit holds
    // until a mission ends.
    default:
        return "Main Menu";
    }
}

// The in-game screen's part in a headless mission: the mission's end is noted, queued movies are played at
// once, and the campaign finds its squad and saves through it.
class HeadlessScreen : public kyv::WorldHandler, public kyv::CampaignGameWindow {
public:
    explicit HeadlessScreen(kyv::World& world, kyv::SaveStateLink* link) : world_(world), link_(link)
    {
        // The constructor puts this screen in place as the current game window, so it has to exist
        // before the campaign leaves the mission through exitToWorldMap.
        makeCurrentGameWindow();
    }

    bool ended = false;
    kyv::MissionExit exit = kyv::MissionExit::MainMenu;

    // ---- WorldHandler
    void endMission(kyv::MissionExit how) override
    {
        // Only the first end counts. A later call changes neither the exit nor the output, so the
        // result runMission reads is the one that first ended the mission.
        if (ended)
            return;
        ended = true;
        exit = how;
        std::printf("mission ended: %s\n", exitWord(how));
    }
    void scheduleMovies(bool /*hideWindow*/) override
    {
        // Taking the queue and printing the names replaces playback. The movie is marked done in
        // the same call, even when the queue was empty.
        for (const WideString& movie : world_.takeMovieQueue())
            std::printf("movie %s\n", routeText(movie).c_str());
        world_.setMovieDone(true);
    }
    void showText(const WideString& title, const WideString& /*text*/) override
    {
        std::printf("text %s\n", routeText(title).c_str());
    }

    // ---- CampaignGameWindow
    bool localMembers(std::vector<kyv::EntityHandle>& members) override
    {
        // With no player under the local id the answer is false and members is left as the caller
        // passed it.
        kyv::Player* local = world_.findPlayerById(kRouteLocalId);
        if (local == nullptr)
            return false;
        members = local->members;
        return true;
    }
    bool localGroups(std::vector<std::vector<kyv::EntityHandle>>& /*groups*/) override { return false; }
    kyv::SaveStateLink* saveLink() override { return link_; }
    std::unique_ptr<halcyx::Status> openProgress() override { return nullptr; }
    void showSaveFailed() override { std::printf("the mission could not be saved\n"); }
    void closeGameWindow() override { closed = true; }

    bool closed = false;

private:
    kyv::World& world_;
    kyv::SaveStateLink* link_;
};

// Lets ticks through up to a tick, handing the script's commands before each.
class RouteGate : public kyv::LocalTickGate {
public:
    // lastTick is a value of the world's own tick counter, not a number of ticks to run. The
    // script and the screen are held by reference and must outlive the gate.
    RouteGate(int32_t lastTick, ScriptRefusals& script, const HeadlessScreen& screen, bool trace)
        : lastTick_(lastTick), script_(script), screen_(screen), trace_(trace)
    {
    }
    bool canRunTick(const kyv::World& world) override
    {
        // Each condition alone stops the run: an ended mission, a refused order, the tick limit,
        // or the base gate's own answer. The limit itself is excluded: with lastTick_ 100 a tick
        // may run at count 99 but not at 100.
        return !screen_.ended && script_.refusal().empty() && world.tickCount < lastTick_ &&
            LocalTickGate::canRunTick(world);
    }
    void runFrame(kyv::World& world) override
    {
        LocalTickGate::runFrame(world);
        // Orders are matched against world.tickCount as it stands at this call, so an entry for
        // tick 0 is handed over only while the count is still 0.
        script_.hand();
    }
    void afterTick(const kyv::World& world) override
    {
        // printState takes a non-const world. The cast is well defined because freshWorld creates
        // the world as a non-const object.
        if (trace_)
            printState(const_cast<kyv::World&>(world));
    }

private:
    int32_t lastTick_;
    ScriptRefusals& script_;
    const HeadlessScreen& screen_;
    bool trace_;
};

// What the campaign holds after a mission: its locations, archive, quarter-master's stock and recruits.
void printCampaign(const kyv::CampaignData& campaign)
{
    for (const kyv::CoreMission& location : campaign.coreMissions)
        std::printf("location %s %s%s\n", routeText(location.name).c_str(), stateWord(location.state),
                    campaign.isMissionComplete(location.name) ? " completed" : "");
    // Titles and files are two parallel lists paired by index, and the loop ends with the shorter
    // one. The quartermaster's items and counts below are paired the same way.
    for (size_t i = 0; i < campaign.archiveTitleKeys.size() && i < campaign.archiveBinkFiles.size(); ++i)
        std::printf("archive %s %s\n", routeText(campaign.archiveTitleKeys[i]).c_str(),
                    routeText(campaign.archiveBinkFiles[i]).c_str());
    for (size_t i = 0; i < campaign.quarterMasterItems.size() && i < campaign.quarterMasterCounts.size(); ++i)
        std::printf("quartermaster %s %d\n", routeText(campaign.quarterMasterItems[i]).c_str(),
                    campaign.quarterMasterCounts[i]);
    for (const kyv::Recruit& recruit : campaign.recruitsPool)
        std::printf("recruit %s state %d\n", routeText(recruit.name).c_str(), recruit.state);
}

class Route {
public:
    explicit Route(bool trace) : link_(server_), trace_(trace) {}

    // ---- leader <character file>
    int startCampaign(const std::string& file)
    {
        // Replaces any campaign held so far, so pointers and references into the former one end
        // here.
        kyv::campaignData = std::make_unique<kyv::CampaignData>();
        kyv::CampaignData& campaign = *kyv::campaignData;
        // Read as the single-player menu reads it for a new campaign.
        if (!campaign.readFromFile(WideString(kRouteCampaign), nullptr, false, false, true))
            return fail(std::string("play: the campaign ") + kRouteCampaign + " does not read");
        campaign.startNew();
        // A new campaign starts with an empty current-game folder, as the game's does.
        kyv::createUserFolders();
        kyv::cleanCurrentFolder();
        // The character is loaded with a new world current. That world is not the one a mission is
        // played in, since runMission makes another.
        freshWorld();
        kyv::EntityHandle leader = kyv::loadCharacterFile(nativePath(file), 1);
        // The handle has to be checked before enlistLeader, which is given the entity by
        // reference.
        if (!leader.isValid())
            return fail("play: the character " + file + " does not load");
        kyv::WCharacterSelection::enlistLeader(*leader.get());
        std::printf("campaign %s leader \"%s\" party %.1f,%.1f\n", kRouteCampaign, routeText(campaign.leaderName).c_str(),
                    static_cast<double>(campaign.partyX), static_cast<double>(campaign.partyY));
        return 0;
    }

    // ---- mission <location> <ticks> [<commands>]
    int playMission(const std::string& name, long ticks, const std::string& commands)
    {
        if (!kyv::campaignData)
            return fail("play: the route starts with \"leader <character file>\"");
        kyv::CampaignData& campaign = *kyv::campaignData;
        // This stops a mission step after a won campaign. Any other ending already stops the route
        // through runMission's result.
        if (ended_)
            return fail("play: the campaign has ended; " + name + " cannot be played");
        kyv::CoreMission* location = campaign.findCoreMission(WideString(name.c_str()));
        if (location == nullptr)
            return fail("play: the campaign has no location " + name);
        // Only Covered is refused, so a location already visited can be entered again.
        if (location->state == kyv::CoreMission::Covered)
            return fail("play: " + name + " is not uncovered on the world map");
        // The script is read before the journey, so a command file that does not parse fails the
        // step before the party moves or the calendar advances.
        std::vector<ScriptCommand> script;
        if (!commands.empty())
            if (const int refused = readCommandScriptFile(commands, script))
                return refused;

        // The walk there, the calendar counting the time travelled as the world map's does.
        const kyv::TravelTrip trip = kyv::travelStraight(campaign, static_cast<float>(location->x),
                                                         static_cast<float>(location->y), kRouteFrameMs);
        // The carry counts thousandths of a calendar step. Whole steps go to gameTime and the rest
        // waits for the next journey, so short trips lose no time to rounding: a sum of 2350 adds
        // 2 steps and keeps 350. The division has to come before the multiplication by the step
        // length.
        calendarCarry_ += trip.travelledMs * kyv::WCampaignWindow::CalendarStepsPerSecond;
        campaign.gameTime += calendarCarry_ / 1000 * kyv::WCampaignWindow::CalendarStepMs;
        calendarCarry_ %= 1000;
        std::printf("travel %s %s at %.1f,%.1f after %lld ms\n", name.c_str(), trip.stopped ? "stopped" : "arrived",
                    static_cast<double>(campaign.partyX), static_cast<double>(campaign.partyY),
                    static_cast<long long>(trip.travelledMs));
        const float dx = campaign.partyX - static_cast<float>(location->x);
        const float dy = campaign.partyY - static_cast<float>(location->y);
        // The squared distance is cut to a whole number and must be below the squared radius. With
        // radius 10, an offset of 6 and 7.5 gives 92 and counts as reached, while 6 and 8 gives
        // 100 and does not, so the edge lies outside.
        if (trip.stopped || static_cast<int32_t>(dx * dx + dy * dy) >= location->radius * location->radius)
            return fail("play: the party did not reach " + name);

        // Entered as a press on the party's marker enters it.
        campaign.encounterForces.clear();
        campaign.pendingKind = campaign.enterCoreMission(*location);
        // runMission takes the mission file from pendingMission, so it must be set before that
        // call.
        campaign.pendingMission = location->missionFile;
        campaign.missionEntered = 1;
        std::printf("enter %s %s kind %d\n", name.c_str(), routeText(campaign.pendingMission).c_str(),
                    campaign.pendingKind);
        return runMission(ticks, script);
    }

    // ---- save <file>
    int save(const std::string& file)
    {
        // Needs only a campaign in memory, not a mission: runMission has already dropped its world
        // when a save step follows it.
        if (!kyv::campaignData)
            return fail("play: the route starts with \"leader <character file>\"");
        // Saved on the world map: the header as the map's own saves fill it, with the travel view's picture.
        kyv::SaveHeader header;
        HeadlessSaveHeader::fillFromCampaign(header);
        if (!kyv::campaignData->saveGame(WideString::fromUtf8(file.c_str()), nullptr, header, &link_, false))
            return fail("play: the campaign game could not be saved to " + file);
        std::printf("saved %s\n", file.c_str());
        return 0;
    }

private:
    void freshWorld()
    {
        // The new world is fully built before the assignment destroys the old one. References to
        // the earlier world are invalid from here on.
        kyv::World::current = std::make_unique<kyv::World>();
        kyv::World::current->reset();
        kyv::World::current->sessionFlag = 1;
        kyv::World::current->headlessGame = 1;
    }

    // Opens the pending mission, seats the squad, resolves the script, runs the frames, then
    // prints the outcome and leaves. The order matters: tags can be resolved only once the units
    // exist, and the handler and the order listener must be in place before the triggers start.
    // The script is changed in place, its tags becoming handles.
    int runMission(long ticks, std::vector<ScriptCommand>& script)
    {
        kyv::CampaignData& campaign = *kyv::campaignData;
        freshWorld();
        kyv::World& world = *kyv::World::current;
        try {
            // Only a mission read error is turned into a failed step here; other exceptions pass
            // through to the caller.
            world.openMission(campaign.pendingMission, true, nullptr, &link_);
        } catch (const kyv::XMissionRead& error) {
            return fail("play: " + routeText(error.message()));
        }
        world.setMapEnabled(true);
        kyv::SpawnParticipant local;
        local.record.setName("Local");
        local.record.networked = 1;
        // Must be the same id that localMembers and the view set-up below look the player up by.
        local.record.playerId = kRouteLocalId;
        local.record.missionPlayer = 1;
        local.record.team = 1;
        // The campaign's mission takes the squad the campaign stored.
        local.squad.assign(campaign.squadStore.begin(), campaign.squadStore.end());
        std::vector<kyv::SpawnParticipant> participants{local};
        if (kyv::SpawnDriver::run(world, kyv::GameOptions(), false, participants) != 0)
            return fail("play: no seat for the squad in " + routeText(campaign.pendingMission));
        // The view a save keeps is the one the game's screen takes at the start, on the squad's entry.
        if (const kyv::Player* seated = world.findPlayerById(kRouteLocalId))
            world.map().projection().setOrigin(seated->viewPosition);
        // Comes after the spawn because a tag such as "@1" names a squad member, who has to be
        // seated in the world first.
        if (const std::string refusal = resolveScript(world, script, "the commands"); !refusal.empty())
            return fail("play: " + refusal);

        HeadlessScreen screen(world, &link_);
        world.setHandler(&screen);
        // The orders go the player's way: a step a click could not give, or that meets a refusal, stops the run.
        ScriptRefusals orders(world, script, "the commands");
        world.makeCurrentTriggerWorld();
        world.triggers.startMission();
        // The cast cannot overflow the tick number itself, since run accepts at most 1000000
        // ticks.
        RouteGate gate(world.tickCount + static_cast<int32_t>(ticks), orders, screen, trace_);
        // The mission runs on a made-up clock that starts at zero and gains kRouteFrameMs a frame,
        // so real time plays no part in it.
        world.lastFrameMs = 0;
        int64_t now = 0;
        // The frame cap ends the loop even if the tick counter stops moving. For 10 ticks, frames
        // 0 to 22 are allowed, more than two for each tick. With 0 ticks the gate refuses at once
        // and no frame runs.
        for (long frame = 0; gate.canRunTick(world) && frame <= 2 * ticks + 2; ++frame) {
            now += kRouteFrameMs;
            world.updateFrame(now, &gate, nullptr);
        }
        // Printed before the outcome is judged, so a run stopped by a refusal still shows how far
        // it came.
        printState(world);
        printUnits(world);
        printObjectives(world);
        // A refusal is looked at first and fails the step even if the mission has also ended.
        if (!orders.refusal().empty()) {
            // The handler points at the local screen, so it is cleared before the world is dropped
            // and the method returns. The other ways out below do the same.
            world.setHandler(nullptr);
            kyv::World::current.reset();
            return fail("play: " + orders.refusal());
        }
        if (screen.ended) {
            ended_ = true;
            printCampaign(campaign);
            std::printf("campaign ended: %s\n", exitWord(screen.exit));
        } else {
            // Left for the world map, as the in-game screen's exit does: it opens once no trigger is left.
            if (!world.areExitGridsOn()) {
                world.setHandler(nullptr);
                kyv::World::current.reset();
                return fail("play: the mission's exit is shut: its triggers are not done");
            }
            // Must run while the world and the screen still exist, because the campaign fetches
            // its squad through them.
            campaign.exitToWorldMap();
            std::printf("left for the world map: %zu stored\n", campaign.squadStoreSize());
            printCampaign(campaign);
        }
        world.setHandler(nullptr);
        kyv::World::current.reset();
        // The screen is a local and outlives the world, so its own fields can still be read.
        // Leaving for the map or winning gives 0 and lets the route go on; any other ending gives
        // 1 and stops it.
        return screen.ended && screen.exit != kyv::MissionExit::WinScreen ? 1 : 0;
    }

    // Must stay declared before link_, which is constructed from it; members are built in the
    // order of their declaration.
    kyv::Server server_;
    HeadlessLink link_;
    bool trace_ = false;
    bool ended_ = false;
    int64_t calendarCarry_ = 0;
};

} // namespace

int CampaignRun::run(const std::string& routeFile, const std::string& data, bool trace)
{
    searchFolder(data);
    kyv::registerEntityClasses();
    kyv::language.load(WideString("locale"));
    kyv::gameData.load();
    std::ifstream in(routeFile);
    if (!in)
        return fail("play: cannot read the route " + routeFile);
    Route route(trace);
    long number = 0;
    int result = 0;
    // The loop ends at the first failed step. Blank and comment lines are skipped but still
    // counted, so messages give the line as an editor shows it.
    for (std::string line; result == 0 && std::getline(in, line);) {
        ++number;
        // Without a '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string step;
        if (!(words >> step))
            continue;
        std::string first;
        std::string second;
        std::string third;
        std::string extra;
        words >> first >> second >> third;
        const std::string where = routeFile + " line " + std::to_string(number) + ": ";
        if (words >> extra)
            return fail("play: " + where + "too many words");
        // The number of words is checked by which strings stayed empty: leader and save take
        // exactly one, mission two or three. A wrong count falls through to the last branch.
        if (step == "leader" && !first.empty() && second.empty()) {
            result = route.startCampaign(first);
        } else if (step == "mission" && !second.empty()) {
            char* end = nullptr;
            const long ticks = std::strtol(second.c_str(), &end, 10);
            // The whole word has to be used up, so "100x" is refused.
            if (*end != '\0' || ticks < 0 || ticks > 1000000)
                return fail("play: " + where + "the ticks are not a whole number from 0 to 1000000");
            // A command script is named from the route's folder.
            const std::filesystem::path commands(third);
            // An empty name must stay empty, because playMission takes that as no script and
            // joining it would name the folder. Otherwise "go.txt" in a route "routes/a.txt"
            // becomes "routes/go.txt", while an absolute path is kept as written.
            result = route.playMission(first, ticks,
                                       third.empty() || commands.is_absolute()
                                           ? third
                                           : (std::filesystem::path(routeFile).parent_path() / commands).string());
        } else if (step == "save" && !first.empty() && second.empty()) {
            result = route.save(first);
        } else {
            return fail("play: " + where + "not \"leader <character file>\", \"mission <location> <ticks> "
                        "[<commands>]\" or \"save <file>\"");
        }
    }
    kyv::World::current.reset();
    if (kyv::campaignData)
        kyv::campaignData->reset();
    // The printed text is the run's result, so output that cannot be written, on a full disk for
    // example, makes the run fail.
    if (std::fflush(stdout) != 0)
        result = 1;
    return result;
}

} // namespace kyvtool
