// kyvtool play: runs a world headless through the local lock-step gate.
// With --frames it runs a fresh world and prints one line per tick. With
// --mission or --load it plays as the local host: a mission gets the game
// options and a local participant seated through the three passes with its
// squad, a saved game is read back through a client that hosts its server;
// then the ticks run, the game is saved, and the tick, the generator state
// and the checksums are printed (--report adds one line per unit, fixture and vehicle), so that
// two runs, or a run and a load of its save, can be compared. With
// --scenario a mission's units get orders at given ticks from a text
// dictionary, and every tick prints where each tagged unit stands. With
// --commands a script of game commands is handed to the acting units'
// doCommand at given ticks, before the tick runs (a loaded game takes those
// from its own tick on), as the client's frame
// runner hands on a command frame; every tick then also prints the world's
// generator state and checksums. --brains adds one line per think of a
// computer brain: its unit, nature and demeanour; --moves adds to it the
// unit's node, goal and place. --trace prints the tick, the generator state
// and the checksums after every tick, and --checksum chooses what the
// checksum holds of each entity: its state (the default) or all its
// properties. A saved game is loaded as the client loads one: read, then
// the local participant seated as in a mission, so that a load goes on as
// the game goes on. --peers plays the mission
// through game clients (see LockStepRun.h): 1 a single-player session on a
// local server, more a multiplayer game of that many peers in lock-step;
// with --host <address:port> this process hosts that game on a TCP/IP
// network for the --peers processes, with --join <address:port> it joins it
// (--password, --wait <seconds>, --port-file; see LockStepRun.h); in one
// process --peer-squad gives a peer its own squad, --custom-chars and
// --game-points set the session's rules its squads are checked against. A
// peer the mission gives no squad fails the run, unless --observers lets the
// peers watch (a one-player mission's script checked in lock-step).
// --ingame plays the mission in the in-game window under a script of input
// by frames (see InGameRun.h), --png-dir naming where its pictures go and
// --screen the display mode (800x600 or 1024x768); a --commands script
// beside it is handed on as in the headless session. --sound (with --mission,
// headless or in the in-game window) hears the run: the sound manager plays
// on the offline mixer, pulled for each tick's 70 ms, and the mix is written
// as a WAV file whose levels are printed; without the in-game window the
// listener stands at the local seat's first unit.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/GameOptions.h"
#include "common/Language.h"
#include "game/core/ActorStatus.h"
#include "game/core/Attributes.h"
#include "game/core/GameData.h"
#include "game/entity/Entity.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/actor/Order.h"
#include "game/entity/ai/BaseAI.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/collectable/CaptureItem.h"
#include "game/gui/SaveHeader.h"
#include "game/net/GameCommand.h"
#include "game/net/Server.h"
#include "tools/kyvtool/CampaignRun.h"
#include "game/net/SessionSeed.h"
#include "tools/kyvtool/CommandScript.h"
#include "tools/kyvtool/InGameRun.h"
#include "game/world/LocalTickGate.h"
#include "game/world/SpawnDriver.h"
#include "game/world/World.h"
#include "game/world/XMission.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/sound/SoundManager.h"
#include "halcyx/text/Dictionary.h"
#include "tools/kyvtool/Commands.h"
#include "tools/kyvtool/HeadlessLink.h"
#include "tools/kyvtool/HeadlessSaveHeader.h"
#include "tools/kyvtool/LockStepRun.h"
#include "tools/kyvtool/SoundCapture.h"
#include "tools/kyvtool/ToolEnvironment.h"

namespace kyvtool {

namespace {

// The run's ears (null: the run is not heard).
SoundCapture* soundCapture = nullptr;
// The network id of the local participant.
constexpr uint32_t kLocalPlayerId = 1;

// After a tick of a heard run: the listener moves to the local seat's first unit, and the tick's 70 ms are mixed.
void hearTick(kyv::World& world)
{
    if (soundCapture == nullptr)
        return;
    if (kyv::Player* local = world.findPlayerById(kLocalPlayerId)) {
        kyv::Entity* unit = local->getActorMember(0).get();
        if (unit->isActor()) {
            const halcyx::Vector3 at = unit->getPosition();
            halcyx::soundManager.setListenerPosition(at.x, at.y, at.z);
        }
    }
    soundCapture->pull(SoundCapture::tickFrames());
}

// The local gate of the headless host. The ticks at which the local server's command frames run (the first
// tick and every frame interval after it) take the seed base from the frame's random value, drawn as the
// server draws it, after the world's played seconds: the world is seeded tick for tick as in the game's window,
// so that a save or a recording made in the game goes on here as it goes on there.
class HostGate : public kyv::LocalTickGate {
public:
    void runFrame(kyv::World& world) override
    {
        const int32_t tick = world.tickCount;
        if (tick >= 1 && (tick - 1) % kyv::Server::defaultTicksPerFrame == 0)
            world.seedBase = kyv::SessionSeed::draw(kyv::SessionSeed::playedSeconds(tick, world.tickLength));
    }
};

// The local gate, printing the world's state after every tick.
class TracingGate : public HostGate {
public:
    void afterTick(const kyv::World& world) override
    {
        std::printf("tick %d time %.4f game %lld rng %08x wind %.6f %.6f %.6f speed %.6f next %lld\n", world.tickCount,
                    static_cast<double>(world.worldTime), static_cast<long long>(world.gameTimeMs), world.random.seed,
                    static_cast<double>(world.windDirection.x), static_cast<double>(world.windDirection.y),
                    static_cast<double>(world.windDirection.z), static_cast<double>(world.windSpeed),
                    static_cast<long long>(world.nextWindChange));
    }
};

// The local gate that lets ticks through up to a tick number and no further; with trace it prints the
// world's state after every tick.
class CountingGate : public HostGate {
public:
    CountingGate(int32_t lastTick, bool trace) : lastTick_(lastTick), trace_(trace) {}
    bool canRunTick(const kyv::World& world) override
    {
        return world.tickCount < lastTick_ && LocalTickGate::canRunTick(world);
    }
    void afterTick(const kyv::World& world) override
    {
        if (trace_)
            printState(const_cast<kyv::World&>(world));
        hearTick(const_cast<kyv::World&>(world));
    }

private:
    int32_t lastTick_;
    bool trace_;
};

// The counting gate that also prints a line for every brain that thought in a tick.
class BrainLogGate : public CountingGate {
public:
    BrainLogGate(int32_t lastTick, bool trace, const kyv::World& world, bool moves)
        : CountingGate(lastTick, trace), moves_(moves)
    {
        note(world);
    }
    void afterTick(const kyv::World& world) override
    {
        CountingGate::afterTick(world);
        std::vector<kyv::EntityHandle> handles;
        world.collectEntityHandles(handles);
        for (kyv::EntityHandle handle : handles) {
            auto* brain = dynamic_cast<kyv::BaseAI*>(handle.get());
            if (brain == nullptr)
                continue;
            // A think that was due ran and set the next one.
            auto before = scheduled_.find(handle.value());
            if (before != scheduled_.end() && before->second <= world.worldTime &&
                brain->nextEngineThink() != before->second) {
                // The unit tells the demeanour its brain chose and how strongly it desires it.
                const Demeanour demeanour = demeanourOf(brain->attached());
                std::printf("think tick %d unit %u %s %s %.3f", world.tickCount,
                            static_cast<unsigned>(brain->attached().index()), brain->getNature().toUtf8().c_str(),
                            demeanour.name.toUtf8().c_str(), static_cast<double>(demeanour.desire));
                if (moves_)
                    printMove(brain->attached());
                std::printf("\n");
            }
        }
        note(world);
    }

private:
    // Each brain's next think, by handle.
    void note(const kyv::World& world)
    {
        scheduled_.clear();
        std::vector<kyv::EntityHandle> handles;
        world.collectEntityHandles(handles);
        for (kyv::EntityHandle handle : handles)
            if (auto* brain = dynamic_cast<kyv::BaseAI*>(handle.get()))
                scheduled_[handle.value()] = brain->nextEngineThink();
    }

    // A unit's current demeanour and its desire, as the unit answers them (empty and 0 for a unit that is no actor).
    struct Demeanour {
        halcyx::WideString name;
        float desire = 0.0f;
    };
    static Demeanour demeanourOf(kyv::EntityHandle unit)
    {
        Demeanour found;
        auto* actor = dynamic_cast<kyv::Actor*>(unit.get());
        if (actor == nullptr)
            return found;
        found.name = actor->getCurrentDemeanour();
        std::vector<kyv::Actor::DemeanourDesire> desires;
        actor->getDemeanourDesires(desires);
        for (const kyv::Actor::DemeanourDesire& entry : desires)
            if (entry.first == found.name)
                found.desire = entry.second;
        return found;
    }

    // The unit's node of its controller's table, the goal it was given and where it stands.
    static void printMove(kyv::EntityHandle unit)
    {
        kyv::Entity& body = *unit.get();
        auto* actor = dynamic_cast<kyv::Actor*>(&body);
        const halcyx::Vector3 goal = actor != nullptr ? actor->getMoveGoal() : halcyx::Vector3();
        const halcyx::Vector3 at = body.getPosition();
        std::printf(" node %d goal %.2f %.2f %.2f at %.2f %.2f %.2f", body.getNextWaypoint(),
                    static_cast<double>(goal.x), static_cast<double>(goal.y), static_cast<double>(goal.z),
                    static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(at.z));
    }

    std::map<uint32_t, float> scheduled_;
    bool moves_ = false;
};

// Milliseconds per frame of a played session.
constexpr int64_t kSessionFrameMs = 100;
// Name of the local participant.
constexpr const char* kLocalName = "Local";

// One order of a scenario: at a tick (after it has run; 0: before the first), a tagged unit moves to a point.
struct ScenarioOrder {
    long tick = 0;
    std::string unit;
    bool run = false;
    halcyx::Vector3 point;
};

struct PlayRequest {
    long frames = 0;
    long frameMs = 100;
    std::string mission;
    std::string load;
    std::string save;
    std::string data;
    std::vector<std::string> squad;
    long ticks = 0;
    bool ticksGiven = false;
    bool report = false;
    std::string scenario;
    std::vector<ScenarioOrder> orders;
    std::string commands;
    std::vector<ScriptCommand> script;
    bool brains = false;
    bool moves = false;
    long peers = 0;
    std::vector<std::vector<std::string>> peerSquads;
    bool customChars = false;
    bool observers = false;
    long gamePoints = 0;
    long seed = 1;
    bool trace = false;
    long extraDrawTick = -1;
    std::string recording;
    std::string replay;
    bool replayWindow = false; // the recording plays in the in-game window, replay screenshots on
    std::string ingame;
    std::string pngDir;
    long screenWidth = 800;
    long screenHeight = 600;
    bool screenGiven = false;
    uint8_t checksumMode = kyv::World::ChecksumState;
    std::string hostAddress;
    std::string joinAddress;
    std::string password;
    std::string portFile;
    long waitSeconds = 10;
    bool paced = false; // --paced: the host's frames follow the clock (a window at the table)
    bool networkGiven = false; // --password, --wait or --port-file
    std::string sound; // the WAV file the run's sound goes to; empty: not heard
    std::string campaign; // the route of a headless campaign run (see CampaignRun.h); empty: none
};

// Reads the options; 0, else the exit status of the refusal.
int parseRequest(const Arguments& arguments, PlayRequest& request)
{
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if ((option == "--frames" || option == "--frame-ms") && hasValue) {
            const long value = parseCount(arguments[++i], 1, 1000000);
            if (value < 0)
                return fail("play: " + option + " takes a whole number from 1 to 1000000");
            (option == "--frames" ? request.frames : request.frameMs) = value;
        } else if (option == "--ticks" && hasValue) {
            request.ticks = parseCount(arguments[++i], 0, 1000000);
            if (request.ticks < 0)
                return fail("play: --ticks takes a whole number from 0 to 1000000");
            request.ticksGiven = true;
        } else if (option == "--mission" && hasValue) {
            request.mission = arguments[++i];
        } else if (option == "--load" && hasValue) {
            request.load = arguments[++i];
        } else if (option == "--save" && hasValue) {
            request.save = arguments[++i];
        } else if (option == "--data" && hasValue) {
            request.data = arguments[++i];
        } else if (option == "--squad" && hasValue) {
            // Every word up to the next option is a squad file.
            while (i + 1 < arguments.size() && arguments[i + 1].rfind("--", 0) != 0)
                request.squad.push_back(arguments[++i]);
            if (request.squad.empty())
                return fail("play: --squad names at least one entity file");
        } else if (option == "--scenario" && hasValue) {
            request.scenario = arguments[++i];
        } else if (option == "--commands" && hasValue) {
            request.commands = arguments[++i];
        } else if (option == "--report") {
            request.report = true;
        } else if (option == "--brains") {
            request.brains = true;
        } else if (option == "--moves") {
            request.brains = true;
            request.moves = true;
        } else if (option == "--peers" && hasValue) {
            request.peers = parseCount(arguments[++i], 1, 8);
            if (request.peers < 0)
                return fail("play: --peers takes a whole number from 1 to 8");
        } else if (option == "--peer-squad" && i + 2 < arguments.size()) {
            // The peer's number, then every word up to the next option is a character file.
            const long peer = parseCount(arguments[++i], 0, 7);
            if (peer < 0)
                return fail("play: --peer-squad takes a peer's number from 0 to 7, then its characters");
            if (request.peerSquads.size() <= static_cast<size_t>(peer))
                request.peerSquads.resize(static_cast<size_t>(peer) + 1);
            while (i + 1 < arguments.size() && arguments[i + 1].rfind("--", 0) != 0)
                request.peerSquads[static_cast<size_t>(peer)].push_back(arguments[++i]);
            if (request.peerSquads[static_cast<size_t>(peer)].empty())
                return fail("play: --peer-squad names at least one character file");
        } else if (option == "--custom-chars") {
            request.customChars = true;
        } else if (option == "--observers") {
            request.observers = true;
        } else if (option == "--game-points" && hasValue) {
            request.gamePoints = parseCount(arguments[++i], 1, kyv::GameOptions::gamePointsTable.back());
            if (!kyv::isGamePointsValue(static_cast<int32_t>(request.gamePoints)))
                return fail("play: --game-points takes one of the lobby's points limits");
        } else if ((option == "--seed" || option == "--extra-draw-tick") && hasValue) {
            const long value = parseCount(arguments[++i], option == "--seed" ? 0 : 1, 1000000);
            if (value < 0)
                return fail("play: " + option + " takes a whole number");
            (option == "--seed" ? request.seed : request.extraDrawTick) = value;
        } else if ((option == "--host" || option == "--join") && hasValue) {
            (option == "--host" ? request.hostAddress : request.joinAddress) = arguments[++i];
        } else if (option == "--password" && hasValue) {
            request.password = arguments[++i];
            request.networkGiven = true;
        } else if (option == "--port-file" && hasValue) {
            request.portFile = arguments[++i];
            request.networkGiven = true;
        } else if (option == "--paced") {
            request.paced = true;
            request.networkGiven = true;
        } else if (option == "--wait" && hasValue) {
            request.waitSeconds = parseCount(arguments[++i], 1, 3600);
            request.networkGiven = true;
            if (request.waitSeconds < 0)
                return fail("play: --wait takes a whole number of seconds from 1 to 3600");
        } else if (option == "--sound" && hasValue) {
            request.sound = arguments[++i];
        } else if (option == "--trace") {
            request.trace = true;
        } else if (option == "--checksum" && hasValue) {
            // What the world's checksum holds of each entity.
            const std::string& mode = arguments[++i];
            if (mode == "state")
                request.checksumMode = kyv::World::ChecksumState;
            else if (mode == "properties")
                request.checksumMode = kyv::World::ChecksumProperties;
            else
                return fail("play: --checksum takes state or properties");
        } else if (option == "--campaign" && hasValue) {
            request.campaign = arguments[++i];
        } else if (option == "--record" && hasValue) {
            request.recording = arguments[++i];
        } else if (option == "--replay" && hasValue) {
            request.replay = arguments[++i];
        } else if (option == "--replay-window") {
            request.replayWindow = true;
        } else if (option == "--ingame" && hasValue) {
            request.ingame = arguments[++i];
        } else if (option == "--png-dir" && hasValue) {
            request.pngDir = arguments[++i];
        } else if (option == "--screen" && hasValue) {
            // The in-game window's display modes.
            const std::string& size = arguments[++i];
            if (size == "800x600") {
                request.screenWidth = 800;
                request.screenHeight = 600;
            } else if (size == "1024x768") {
                request.screenWidth = 1024;
                request.screenHeight = 768;
            } else {
                return fail("play: --screen takes 800x600 or 1024x768");
            }
            request.screenGiven = true;
        } else {
            return fail("play: unknown option " + option);
        }
    }
    if (!request.campaign.empty()) {
        // The route names its own missions, squad and commands.
        if (!request.mission.empty() || !request.load.empty() || request.frames > 0 || request.peers > 0 ||
            !request.squad.empty() || !request.commands.empty() || !request.scenario.empty() ||
            !request.ingame.empty() || !request.replay.empty() || !request.save.empty() || request.ticksGiven ||
            request.report || request.networkGiven || !request.hostAddress.empty() || !request.joinAddress.empty())
            return fail("play: --campaign <route> goes with --trace and --data only");
        return 0;
    }
    // One peer of a network game between processes.
    const bool hosts = !request.hostAddress.empty();
    const bool joins = !request.joinAddress.empty();
    if (hosts && joins)
        return fail("play: either --host or --join");
    if (request.networkGiven && !hosts && !joins)
        return fail("play: --password, --wait and --port-file go with --host or --join");
    if ((!request.portFile.empty() || request.paced) && !hosts)
        return fail("play: --port-file and --paced go with --host");
    if (hosts && request.peers < 2)
        return fail("play: --host plays with --peers 2 to 8 (the host among them)");
    if (joins && request.peers > 0)
        return fail("play: --join takes no --peers: the host counts them");
    if ((hosts || joins) && (request.mission.empty() || !request.ingame.empty() || !request.replay.empty() ||
                             !request.recording.empty() || request.extraDrawTick >= 0))
        return fail("play: --host and --join go with --mission, --squad, --ticks, --seed, --trace, --checksum, "
                    "--commands, --password, --wait, --port-file, --paced and --data only");
    const bool sessionRules = !request.peerSquads.empty() || request.customChars || request.gamePoints > 0;
    if (sessionRules && (request.peers < 2 || hosts || joins))
        return fail("play: --peer-squad, --custom-chars and --game-points go with --peers 2 to 8, in one process");
    if (request.peerSquads.size() > static_cast<size_t>(request.peers))
        return fail("play: --peer-squad names a peer beyond --peers");
    if (joins)
        request.peers = 1;
    if (!request.pngDir.empty() && request.ingame.empty())
        return fail("play: --png-dir goes with --ingame");
    if (request.screenGiven && request.ingame.empty())
        return fail("play: --screen goes with --ingame");
    if (!request.ingame.empty()) {
        // The in-game window plays the mission through the client under the script alone.
        if (request.mission.empty() || !request.load.empty() || request.frames > 0 || request.peers > 0 ||
            !request.replay.empty() || !request.scenario.empty() || request.report || request.brains ||
            !request.save.empty() || request.ticksGiven || !request.recording.empty() ||
            request.extraDrawTick >= 0)
            return fail("play: --ingame <script> goes with --mission, --squad, --commands, --frame-ms, --png-dir, "
                        "--screen, --checksum, --trace and --data only");
        return 0;
    }
    if (!request.replay.empty()) {
        // A recording names its own mission and squads.
        if (!request.mission.empty() || !request.load.empty() || request.frames > 0 || request.peers > 0 ||
            !request.squad.empty() || !request.recording.empty() || request.extraDrawTick >= 0 ||
            !request.sound.empty())
            return fail("play: --replay <file> goes with --ticks, --trace, --checksum, --replay-window and --data only");
        return 0;
    }
    const bool session = !request.mission.empty() || !request.load.empty();
    if (request.frames > 0 && session)
        return fail("play: --frames runs a fresh world; it does not go with --mission or --load");
    if (!request.mission.empty() && !request.load.empty())
        return fail("play: either --mission or --load");
    if (request.frames == 0 && !session)
        return fail("play: --frames N, --mission <name> or --load <file> is needed");
    if (!request.squad.empty() && request.mission.empty())
        return fail("play: --squad goes with --mission");
    if (!request.scenario.empty() && request.mission.empty())
        return fail("play: --scenario goes with --mission");
    if (!request.commands.empty() && request.mission.empty() && request.load.empty())
        return fail("play: --commands goes with --mission or --load");
    if (!request.sound.empty() && (request.mission.empty() || request.peers > 0))
        return fail("play: --sound goes with --mission, without --peers");
    const bool clientOnly = request.extraDrawTick >= 0 || !request.recording.empty();
    if ((request.peers > 0 || clientOnly) && request.mission.empty())
        return fail("play: --peers goes with --mission");
    if (clientOnly && request.peers == 0)
        return fail("play: --extra-draw-tick and --record go with --peers");
    if (request.peers > 0 && (!request.scenario.empty() || request.brains || request.report || !request.save.empty()))
        return fail("play: --peers plays its own command streams; --scenario, --brains, --report and --save go "
                    "without it");
    return 0;
}

// A file named on the command line is the user's own: a path inside the
// search path is looked up there first, any other path (absolute, or one
// climbing out) opens as a native file straight away, without the content
// layer's refusal.
halcyx::RefPtr<halcyx::File> openCommandLineFile(const std::string& name)
{
    const halcyx::WideString wide = nativePath(name);
    if (halcyx::isContentPath(halcyx::normalisePath(wide)))
        if (halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(wide, halcyx::openRead))
            return file;
    return halcyx::fileManager.openNative(wide, halcyx::openRead);
}

// A scenario file by content name, else by native path; null when neither opens.
halcyx::RefPtr<halcyx::File> openScenarioFile(const std::string& name)
{
    return openCommandLineFile(name);
}

// Reads the scenario's orders ("order1", "order2", ... until one is missing: "<tick> <unit tag> <walk|run> <x>
// <y> <z>") and its length ("ticks", unless --ticks was given); 0, else the exit status of the refusal.
int readScenario(PlayRequest& request)
{
    halcyx::RefPtr<halcyx::File> file = openScenarioFile(request.scenario);
    halcyx::Dictionary scenario;
    if (!file || !scenario.loadFile(file.get(), nativePath(request.scenario)))
        return fail("play: cannot read the scenario " + request.scenario);
    const std::string ticks = scenario.get(halcyx::WideString("ticks")).toUtf8();
    if (!request.ticksGiven && !ticks.empty()) {
        request.ticks = parseCount(ticks, 0, 1000000);
        if (request.ticks < 0)
            return fail("play: the scenario's ticks take a whole number from 0 to 1000000");
    }
    for (size_t n = 1;; ++n) {
        const std::string key = "order" + std::to_string(n);
        const std::string text = scenario.get(halcyx::WideString(key.c_str())).toUtf8();
        if (text.empty())
            break;
        char unit[64] = {};
        char kind[8] = {};
        long tick = -1;
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        char rest = 0;
        const int fields = std::sscanf(text.c_str(), "%ld %63s %7s %f %f %f %c", &tick, unit, kind, &x, &y, &z, &rest);
        const std::string action = kind;
        if (fields != 6 || tick < 0 || tick > 1000000 || (action != "walk" && action != "run"))
            return fail("play: the scenario's " + key + " is not \"<tick> <unit> <walk|run> <x> <y> <z>\"");
        ScenarioOrder order;
        order.tick = tick;
        order.unit = unit;
        order.run = action == "run";
        order.point = halcyx::Vector3(x, y, z);
        request.orders.push_back(order);
    }
    return 0;
}

// Reads the command script, one command a line ('#' starts a comment); 0, else the exit status of the refusal.
int readCommands(PlayRequest& request)
{
    return readCommandScriptFile(request.commands, request.script);
}

} // namespace

int readCommandScriptFile(const std::string& name, std::vector<ScriptCommand>& script)
{
    halcyx::RefPtr<halcyx::File> file = openScenarioFile(name);
    if (!file)
        return fail("play: cannot read the commands " + name);
    std::string text;
    char chunk[4096];
    for (;;) {
        const int32_t got = file->read(chunk, sizeof(chunk));
        if (got <= 0)
            break;
        text.append(chunk, static_cast<size_t>(got));
    }
    const std::string error = readCommandScript(text, script);
    if (!error.empty())
        return fail("play: " + name + " " + error);
    return 0;
}

namespace {

// The gate of a scenario: ticks up to a number, the commands due before each one, after each one the tagged
// units' places (and with commands the world's state) and the orders due.
class ScenarioGate : public HostGate {
public:
    ScenarioGate(kyv::World& world, int32_t lastTick, const std::vector<ScenarioOrder>& orders,
                 const std::vector<ScriptCommand>& script, const std::string& name, bool trace)
        : lastTick_(lastTick), orders_(orders), script_(script), refusals_(world, script, name), trace_(trace)
    {
    }
    bool canRunTick(const kyv::World& world) override
    {
        return refusals_.refusal().empty() && world.tickCount < lastTick_ && LocalTickGate::canRunTick(world);
    }
    void runFrame(kyv::World& world) override
    {
        HostGate::runFrame(world);
        // A step a player could not give (a take with no loot panel open), or one the member is turned away
        // from ("Out of reach."), stops the run.
        refusals_.hand();
    }
    // The first step of the script a player could not give or that met a refusal, or empty.
    const std::string& refusal() const { return refusals_.refusal(); }
    void afterTick(const kyv::World& world) override
    {
        auto& running = const_cast<kyv::World&>(world);
        printPlaces(running);
        if (!script_.empty())
            printTickState(running);
        if (trace_)
            printState(running);
        giveOrders(running);
        hearTick(running);
    }
    // One line: the tick, the generator state and the world's checksums.
    static void printTickState(kyv::World& world)
    {
        std::vector<uint32_t> sums;
        world.computeChecksums(sums);
        std::printf("tick %d rng %08x sums", world.tickCount, world.random.seed);
        for (uint32_t sum : sums)
            std::printf(" %08x", sum);
        std::printf("\n");
    }
    // Prints one line per unit with a tag, in table order.
    static void printPlaces(kyv::World& world)
    {
        std::vector<kyv::EntityHandle> handles;
        world.collectEntityHandles(handles);
        for (kyv::EntityHandle handle : handles) {
            kyv::Entity* unit = handle.get();
            if ((!unit->isActor() && !unit->isVehicle()) || unit->tagName().isEmpty())
                continue;
            const halcyx::Vector3 p = unit->getPosition();
            const std::string action = unit->getCurrentAction().toUtf8();
            std::printf("tick %d %s at %.3f %.3f %.3f %s\n", world.tickCount, unit->tagName().toUtf8().c_str(),
                        static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z),
                        action.empty() ? "-" : action.c_str());
        }
    }
    // Gives the orders of the tick just run.
    void giveOrders(kyv::World& world)
    {
        for (const ScenarioOrder& order : orders_) {
            if (order.tick != world.tickCount)
                continue;
            kyv::Entity* unit = scenarioUnit(world, order.unit);
            if (unit == nullptr)
                continue;
            // An actor takes the move as its dispatcher hands a plain move on: the queue cleared, the move
            // order queued with the stance orders it needs, the first order run.
            if (auto* actor = dynamic_cast<kyv::Actor*>(unit)) {
                kyv::Order move;
                move.command.code = kyv::GameCommand::Move;
                move.command.actorIndex = actor->tableIndex();
                move.command.point = order.point;
                move.command.parameter = kyv::GameCommand::parameterWord(0, order.run ? kyv::GameCommand::kFlag0 : 0);
                actor->clearOrders(false);
                actor->orderMove(move);
                actor->executeNextOrder();
            } else {
                unit->moveTo(order.point, order.run, 0.0f, 1.0f, false);
            }
        }
    }

private:
    int32_t lastTick_;
    const std::vector<ScenarioOrder>& orders_;
    const std::vector<ScriptCommand>& script_;
    ScriptRefusals refusals_;
    bool trace_;
};

// The fresh world run frame by frame, one line per tick.
int runFrames(const PlayRequest& request)
{
    kyv::World::current = std::make_unique<kyv::World>();
    kyv::World& world = *kyv::World::current;
    world.reset();
    world.setMapEnabled(true);
    world.lastFrameMs = 0;
    kyv::SessionSeed::setClock(&sessionClock);
    TracingGate gate;
    for (long frame = 1; frame <= request.frames; ++frame)
        world.updateFrame(static_cast<int64_t>(frame) * request.frameMs, &gate, nullptr);
    kyv::SessionSeed::setClock(nullptr);
    kyv::World::current.reset();
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// A squad file by content name, else by native path; null when neither opens.
halcyx::RefPtr<halcyx::File> openSquadFile(const std::string& name)
{
    return openCommandLineFile(name);
}

// Seats the local participant with the request's squad in the opened mission or read saved game, as the local
// host's client does once the squads are in.
int seatLocalParticipant(kyv::World& world, const PlayRequest& request)
{
    kyv::SpawnParticipant local;
    local.record.setName(kLocalName);
    local.record.networked = 1;
    local.record.playerId = kLocalPlayerId;
    // A game of one seats the local participant in the mission's first seat.
    local.record.missionPlayer = 1;
    for (const std::string& name : request.squad) {
        halcyx::RefPtr<halcyx::File> file = openSquadFile(name);
        if (!file)
            return fail("play: cannot read the squad file " + name);
        local.squad.push_back(file);
    }
    std::vector<kyv::SpawnParticipant> participants{local};
    if (kyv::SpawnDriver::run(world, kyv::GameOptions(), false, participants) != 0)
        return fail("play: no seat for the local participant in " +
                    (request.mission.empty() ? request.load : request.mission));
    // A squad file that is no unit file spawns nobody: say so instead of playing on without the squad.
    const kyv::Player* seated = world.findPlayerById(kLocalPlayerId);
    if (!request.squad.empty() && (seated == nullptr || seated->members.size() < request.squad.size()))
        return fail("play: the squad did not spawn: --squad takes unit files here (a peer's stock characters, "
                    "\".chr\", go with --peers)");
    return 0;
}

// Opens the mission and seats the local participant with its squad.
int startMission(kyv::World& world, const PlayRequest& request)
{
    world.openMission(nativePath(request.mission), true, nullptr);
    if (const int refused = seatLocalParticipant(world, request); refused != 0)
        return refused;
    // No screen follows the spawn here: the view a save keeps is the one the game's screen takes at the start, on
    // the local squad's entry, so that the game loading the save opens there.
    if (const kyv::Player* seated = world.findPlayerById(kLocalPlayerId))
        world.map().projection().setOrigin(seated->viewPosition);
    return 0;
}

// Reads a saved game back through the client link of the local host.
int loadGame(kyv::World& world, const PlayRequest& request, kyv::SessionLink& link)
{
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.openNative(nativePath(request.load), halcyx::openRead);
    if (!file)
        return fail("play: cannot read " + request.load);
    kyv::World::missionPath = nativePath(request.load);
    if (!world.loadMission(file.get(), true, nullptr, &link))
        return fail("play: " + request.load + " did not load");
    world.setMapEnabled(true);
    // The client seats its participants in a loaded game as in a mission, the read game no longer being read.
    kyv::World::savedGameMode = 0;
    return seatLocalParticipant(world, request);
}

// Runs the ticks, frame by frame, until the world has run that many more (a scenario's gate when one is
// given, else the brain log's with --brains).
void runTicks(kyv::World& world, long ticks, ScenarioGate* scenario, bool brains, bool moves, bool trace)
{
    const int32_t last = world.tickCount + static_cast<int32_t>(ticks);
    CountingGate counting(last, trace);
    BrainLogGate logging(last, trace, world, moves);
    kyv::TickGate& gate = scenario != nullptr ? static_cast<kyv::TickGate&>(*scenario)
        : brains                              ? static_cast<kyv::TickGate&>(logging)
                                              : counting;
    // The frame clock starts afresh: a loaded game's stamp is the time it was read.
    world.lastFrameMs = 0;
    int64_t now = 0;
    // Every frame of 100 ms runs at least one tick; the bound only guards against a world that will not tick.
    for (long frame = 0; world.tickCount < last && frame <= 2 * ticks + 2; ++frame) {
        now += kSessionFrameMs;
        world.updateFrame(now, &gate, nullptr);
    }
}

// Writes the saved game into the native file's folder (the link gives the server the clock of a host that
// ran the world's ticks).
int saveGame(kyv::World& world, const std::string& path, HeadlessLink& link)
{
    // The load screen shows the header as the game's own saves fill it: the map as the local seat sees it,
    // drawn while the game's files (tiles, sprites, portraits) are still on the search path.
    kyv::SaveHeader header;
    HeadlessSaveHeader::fillFromWorld(header, world, world.findPlayerById(kLocalPlayerId));
    const std::filesystem::path out = std::filesystem::absolute(path);
    const halcyx::WideString searched = halcyx::fileManager.searchPath();
    searchFolder(out.parent_path().string());
    const bool saved =
        world.saveMission(halcyx::WideString::fromUtf8(out.filename().string().c_str()), nullptr, &header, &link);
    halcyx::fileManager.setSearchPath(searched);
    return saved ? 0 : fail("play: cannot save " + path);
}

} // namespace

void printState(kyv::World& world)
{
    std::vector<uint32_t> sums;
    world.computeChecksums(sums);
    std::printf("tick %d rng %08x checksums", world.tickCount, world.random.seed);
    for (uint32_t sum : sums)
        std::printf(" %08x", sum);
    std::printf("\n");
}

// One line per unit (actors and vehicles), in table order.
void printUnits(kyv::World& world)
{
    std::vector<kyv::EntityHandle> handles;
    world.collectEntityHandles(handles);
    for (kyv::EntityHandle handle : handles) {
        kyv::Entity* unit = handle.get();
        if (!unit->isActor() && !unit->isVehicle())
            continue;
        const kyv::Player* player = world.findPlayer(unit->playerIndex());
        const halcyx::Vector3 position = unit->getPosition();
        const kyv::Attributes* attributes = unit->getAttributes();
        const int32_t maxHitPoints = attributes ? attributes->derived.value(kyv::Derived::MaxHitPoints) : 0;
        const halcyx::WideString posture = unit->getPosture();
        const kyv::ActorStatus* status = unit->getStatus();
        std::printf("unit %u %s player %d control %d team %d at %.3f %.3f %.3f hp %d/%d posture %s level %d xp %d "
                    "rad %d poison %d\n",
                    static_cast<unsigned>(handle.index()), unit->className().toUtf8().c_str(), unit->playerIndex(),
                    player ? player->controlType() : -1, player ? static_cast<int>(player->info.team) : -1,
                    static_cast<double>(position.x), static_cast<double>(position.y), static_cast<double>(position.z),
                    unit->getHitPoints(), maxHitPoints, posture.isEmpty() ? "-" : posture.toUtf8().c_str(),
                    unit->getLevel(), attributes ? attributes->traits.value(kyv::Traits::Experience) : 0,
                    status ? status->radPoints : 0, status ? status->poisonPoints : 0);
    }
}

void printPlayers(kyv::World& world)
{
    for (const kyv::Player& player : world.players) {
        if (player.members.empty() && !player.info.active)
            continue;
        std::printf("player %d control %d members %zu groups", player.playerIndex, player.controlType(),
                    player.members.size());
        for (const kyv::PlayerGroup& group : player.groups)
            std::printf(" %zu", group.handles.size());
        std::printf("\n");
    }
}

namespace {

// One line per door, switch, alarm and container, in table order.
void printFixtures(kyv::World& world)
{
    std::vector<kyv::EntityHandle> handles;
    world.collectEntityHandles(handles);
    for (kyv::EntityHandle handle : handles) {
        kyv::Entity* fixture = handle.get();
        if (!fixture->isDoor() && !fixture->isSwitch() && !fixture->isAlarm() && !fixture->isContainer())
            continue;
        std::printf("fixture %u %s tag %s state %s open %d locked %d active %d\n",
                    static_cast<unsigned>(handle.index()), fixture->className().toUtf8().c_str(),
                    fixture->tagName().toUtf8().c_str(), fixture->getCurrentAction().toUtf8().c_str(),
                    fixture->isOpen() ? 1 : 0, fixture->isLocked() ? 1 : 0, fixture->isActive() ? 1 : 0);
    }
}

// One line per vehicle, in table order: its state, hit points, crew and position.
void printVehicles(kyv::World& world)
{
    std::vector<kyv::EntityHandle> handles;
    world.collectEntityHandles(handles);
    for (kyv::EntityHandle handle : handles) {
        kyv::Entity* vehicle = handle.get();
        if (!vehicle->isVehicle())
            continue;
        std::vector<kyv::EntityHandle> crew;
        vehicle->getCrew(crew);
        const kyv::Attributes* attributes = vehicle->getAttributes();
        const int32_t maxHitPoints = attributes ? attributes->derived.value(kyv::Derived::MaxHitPoints) : 0;
        const halcyx::Vector3 position = vehicle->getPosition();
        std::printf("vehicle %u state %s hp %d/%d crew %zu at %.3f %.3f %.3f\n", static_cast<unsigned>(handle.index()),
                    vehicle->getCurrentAction().toUtf8().c_str(), vehicle->getHitPoints(), maxHitPoints, crew.size(),
                    static_cast<double>(position.x), static_cast<double>(position.y),
                    static_cast<double>(position.z));
    }
}

// One line per trap lying on the map or carried, in table order: its kind, whether armed and hidden, where.
void printTraps(kyv::World& world)
{
    std::vector<kyv::EntityHandle> handles;
    world.collectEntityHandles(handles);
    for (kyv::EntityHandle handle : handles) {
        kyv::Entity* trap = handle.get();
        if (!trap->isTrap() || trap->isDestroyed())
            continue;
        std::printf("trap %u %s armed %d hidden %d at %.3f %.3f %.3f\n", static_cast<unsigned>(handle.index()),
                    trap->itemType().toUtf8().c_str(), trap->isArmed() ? 1 : 0, trap->isHidden() ? 1 : 0,
                    static_cast<double>(trap->position.x), static_cast<double>(trap->position.y),
                    static_cast<double>(trap->position.z));
    }
}

// One line per capture flag in table order: its tag, team, whether at home and carried, where; then the
// capture score of every team that has one.
void printFlags(kyv::World& world)
{
    std::vector<kyv::EntityHandle> handles;
    world.collectEntityHandles(handles);
    for (kyv::EntityHandle handle : handles) {
        auto* flag = dynamic_cast<kyv::CaptureItem*>(handle.get());
        if (flag == nullptr || flag->isDestroyed())
            continue;
        std::printf("flag %u %s team %d %s carried %d at %.3f %.3f %.3f\n", static_cast<unsigned>(handle.index()),
                    flag->tagName().toUtf8().c_str(), flag->captureTeam(), flag->isAtHome() ? "home" : "away",
                    flag->attached().isValid() ? 1 : 0, static_cast<double>(flag->position.x),
                    static_cast<double>(flag->position.y), static_cast<double>(flag->position.z));
    }
    for (size_t team = 0; team < world.teams.size(); ++team)
        if (world.teams[team].roundCounter != 0)
            std::printf("team %zu captures %d\n", team, world.teams[team].roundCounter);
}

} // namespace

void printObjectives(kyv::World& world)
{
    for (const halcyx::WideString& objective : world.missionStringsA)
        std::printf("objective %s %s\n", objective.toUtf8().c_str(), world.isKeyDimmed(objective) ? "complete" : "open");
}

void printTimers(kyv::World& world)
{
    const kyv::TimerTable& timers = world.timers;
    for (size_t i = 0; i < timers.names.size(); ++i)
        std::printf("timer %s %.1f %s %s\n", timers.names[i].toUtf8().c_str(),
                    static_cast<double>(world.timerValueMs(timers.names[i])) / 1000.0,
                    timers.countingDown[i] != 0 ? "down" : "up", timers.stopped[i] != 0 ? "stopped" : "running");
}

namespace {

// A mission or saved game played as the local host.
int runSession(PlayRequest& request)
{
    searchFolder(request.data);
    kyv::registerEntityClasses();
    kyv::language.load(halcyx::WideString("locale"));
    // The tables the game reads at start-up; the brains bind their demeanours from the AI table.
    kyv::gameData.load();
    kyv::SessionSeed::setClock(&sessionClock);
    kyv::World::current = std::make_unique<kyv::World>();
    kyv::World& world = *kyv::World::current;
    world.reset();
    // A single player's session, played as though the in-game window showed it.
    world.sessionFlag = 1;
    world.headlessGame = 1;
    world.checksumMode = request.checksumMode;
    kyv::Server server;
    HeadlessLink link(server);
    int result = 0;
    SoundCapture capture;
    if (!request.sound.empty()) {
        if (!capture.start())
            result = fail("play: the sound mixer did not start");
        soundCapture = &capture;
    }
    if (result == 0)
        try {
            result = request.mission.empty() ? loadGame(world, request, link) : startMission(world, request);
        } catch (const kyv::XMissionRead& error) {
            result = fail("play: " + error.message().toUtf8());
        }
    std::unique_ptr<ScenarioGate> scenario;
    if (result == 0 && (!request.scenario.empty() || !request.commands.empty())) {
        for (const ScenarioOrder& order : request.orders)
            if (scenarioUnit(world, order.unit) == nullptr)
                result = fail("play: the scenario names no single unit tagged " + order.unit);
        // A loaded game goes on from its tick: the commands due before it were handed before the save.
        if (!request.load.empty())
            request.script.erase(std::remove_if(request.script.begin(), request.script.end(),
                                                [&world](const ScriptCommand& entry) {
                                                    return entry.tick < world.tickCount;
                                                }),
                                 request.script.end());
        if (result == 0) {
            const std::string refusal = resolveScript(world, request.script, request.commands);
            if (!refusal.empty())
                result = fail("play: " + refusal);
        }
        if (result == 0) {
            scenario = std::make_unique<ScenarioGate>(world, world.tickCount + static_cast<int32_t>(request.ticks),
                                                      request.orders, request.script, request.commands,
                                                      request.trace);
            scenario->giveOrders(world);
        }
    }
    if (result == 0) {
        runTicks(world, request.ticks, scenario.get(), request.brains, request.moves, request.trace);
        if (scenario != nullptr && !scenario->refusal().empty())
            result = fail("play: " + scenario->refusal());
        if (result == 0 && !request.save.empty())
            result = saveGame(world, request.save, link);
    }
    if (result == 0) {
        printState(world);
        if (request.report) {
            printUnits(world);
            printPlayers(world);
            printFixtures(world);
            printVehicles(world);
            printTraps(world);
            printFlags(world);
            printObjectives(world);
            printTimers(world);
        }
    }
    kyv::World::current.reset();
    kyv::SessionSeed::setClock(nullptr);
    if (soundCapture != nullptr) {
        soundCapture = nullptr;
        if (result == 0)
            result = capture.finish(request.sound);
        else
            capture.stop();
    }
    if (std::fflush(stdout) != 0)
        result = 1;
    return result;
}

// The mission played through game clients.
int runPeers(const PlayRequest& request)
{
    searchFolder(request.data);
    kyv::registerEntityClasses();
    kyv::language.load(halcyx::WideString("locale"));
    kyv::gameData.load();
    LockStepRequest run;
    run.mission = request.mission;
    run.squad = request.squad;
    run.peers = request.peers;
    run.peerSquads = request.peerSquads;
    run.customChars = request.customChars;
    run.observers = request.observers;
    run.gamePoints = request.gamePoints;
    run.ticks = request.ticks;
    run.seed = static_cast<uint32_t>(request.seed);
    run.trace = request.trace;
    run.extraDrawTick = request.extraDrawTick;
    run.recording = request.recording;
    run.replay = request.replay;
    run.commands = request.commands;
    run.script = request.script;
    run.checksumMode = request.checksumMode;
    run.hostAddress = request.hostAddress;
    run.joinAddress = request.joinAddress;
    run.password = request.password;
    run.portFile = request.portFile;
    run.waitSeconds = request.waitSeconds;
    run.paced = request.paced;
    int result = LockStepRun::run(run);
    if (std::fflush(stdout) != 0)
        result = 1;
    return result;
}

} // namespace

int play(const Arguments& arguments)
{
    PlayRequest request;
    if (const int refused = parseRequest(arguments, request))
        return refused;
    if (!request.campaign.empty())
        return CampaignRun::run(request.campaign, request.data, request.trace);
    if (!request.scenario.empty()) {
        searchFolder(request.data);
        if (const int refused = readScenario(request))
            return refused;
    }
    if (!request.commands.empty()) {
        searchFolder(request.data);
        if (const int refused = readCommands(request))
            return refused;
    }
    if (!request.ingame.empty()) {
        searchFolder(request.data);
        InGameRequest run;
        run.mission = request.mission;
        run.squad = request.squad;
        run.script = request.ingame;
        run.pngDir = request.pngDir;
        run.frameMs = request.frameMs;
        run.commands = request.commands;
        run.orders = request.script;
        run.screenWidth = static_cast<int>(request.screenWidth);
        run.screenHeight = static_cast<int>(request.screenHeight);
        run.checksumMode = request.checksumMode;
        run.trace = request.trace;
        run.sound = request.sound;
        return InGameRun::run(run);
    }
    if (!request.replay.empty() && request.replayWindow) {
        searchFolder(request.data);
        InGameRequest run;
        run.replay = request.replay;
        run.ticks = request.ticks;
        run.frameMs = request.frameMs;
        run.checksumMode = request.checksumMode;
        run.trace = request.trace;
        return InGameRun::run(run);
    }
    if (request.peers > 0 || !request.replay.empty())
        return runPeers(request);
    return request.frames > 0 ? runFrames(request) : runSession(request);
}

} // namespace kyvtool
