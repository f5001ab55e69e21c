#include "tools/kyvtool/LockStepRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <limits>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/GameOptions.h"
#include "common/Language.h"
#include "game/entity/Entity.h"
#include "game/net/Client.h"
#include "game/net/GameCommand.h"
#include "game/net/Recording.h"
#include "game/net/Server.h"
#include "game/net/SessionSeed.h"
#include "game/world/World.h"
#include "game/world/XMission.h"
#include "halcyx/file/FileDevice.h"
#include "halcyx/file/FileManager.h"
#include "game/script/Trigger.h"
#include "game/script/TriggerAction.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/network/LoopbackNetwork.h"
#include "halcyx/network/TcpNetwork.h"
#include "halcyx/network/XNetwork.h"
#include "halcyx/string/Exception.h"
#include "halcyx/string/String.h"
#include "tools/kyvtool/ToolEnvironment.h"
#include "tools/kyvtool/MemoryFiles.h"
#include "tools/kyvtool/ReplayCheck.h"

namespace kyvtool {

namespace {

using halcyx::WideString;
using Checksums = std::vector<uint32_t>;

// A squad payload's kinds: a whole character record, or a stock character by its path.
constexpr uint8_t kInlinePayload = 0;
constexpr uint8_t kStockPayload = 1;

// Milliseconds per rendered frame of every peer.
constexpr int64_t kPeerFrameMs = 50;

// A peer's client: stops at the last tick, draws once more at the tick it is told, and keeps every tick's checksums.
class PeerClient : public kyv::Client {
public:
    PeerClient(int32_t lastTick, int32_t extraDrawTick)
        : Client(nullptr), lastTick_(lastTick), extraDrawTick_(extraDrawTick)
    {
    }
    bool canRunTick(const kyv::World& world) override
    {
        return world.tickCount < lastTick_ && Client::canRunTick(world);
    }
    void runFrame(kyv::World& world) override
    {
        // The tick about to run is counted once it has run: tick n runs while tickCount is n - 1. The draw comes
        // after the tick's reseed and before the frame's commands are handed on, as a stray draw in world code
        // would; it shows in the checksums when something later in the same tick draws too.
        if (extraDrawTick_ > 0 && world.tickCount + 1 == extraDrawTick_) {
            world.rng().range(0.0f, 1.0f);
            std::printf("extra draw at tick %d\n", extraDrawTick_);
        }
        Client::runFrame(world);
        if (!sendsScript) {
            handScriptCommands(world, script);
            return;
        }
        // A peer of a game between processes is one player among others that do not read its script: its orders
        // go as his clicks do, through the server's frames to every peer, once each at their tick; a fallen member
        // takes none.
        if (world.tickCount == scriptTickSent_)
            return;
        scriptTickSent_ = world.tickCount;
        for (kyvtool::ScriptCommand& entry : script)
            if (entry.tick == world.tickCount && entry.user.isValid() && entry.user.get()->isAlive())
                queueCommand(entry.user, entry.command);
    }
    void afterTick(const kyv::World& world) override
    {
        Client::afterTick(world);
        Checksums values;
        const_cast<kyv::World&>(world).computeChecksums(values);
        // A single player's server carries the tick's checksum in its next frame, as a network game's host's
        // does, so that the recording checks its replay.
        if (!world.multiplayer && server() != nullptr && checksumMode())
            server()->broadcastChecksums({static_cast<int32_t>(ReplayCheck::carried(values))}, world.tickCount);
        trace.emplace_back(world.tickCount, std::move(values));
    }

    // The command script, its tags resolved in this peer's world.
    std::vector<kyvtool::ScriptCommand> script;
    // The script's orders are sent as the player's (not handed to this world alone).
    bool sendsScript = false;
    // Ticks run and not compared yet, oldest first.
    std::deque<std::pair<int32_t, Checksums>> trace;

private:
    int32_t lastTick_;
    int32_t extraDrawTick_;
    int32_t scriptTickSent_ = -1; // the last tick whose orders were sent
};

struct Peer {
    std::unique_ptr<kyv::World> world;
    std::unique_ptr<PeerClient> client;
    halcyx::RefPtr<halcyx::LoopbackNetwork> network;
    halcyx::RefPtr<halcyx::TcpNetwork> remote; // between processes: this process's network
    uint32_t commandState = 0; // the peer's command stream
    uint32_t hash = 2166136261u;
};

// A peer's world set as the game's window sets it for the same kind of session: a network game's run mode clears
// the session flag, a single player's sets it; and played without a window as though the in-game window showed it.
void playAsWindowPeer(kyv::World& world, bool network)
{
    world.sessionFlag = network ? 0 : 1;
    world.headlessGame = 1;
}

// The next value of a command stream (outside every world: it only chooses what a player clicks).
uint32_t nextDraw(uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// FNV-1a over the checksum values, byte by byte.
void hashValues(uint32_t& hash, const Checksums& values)
{
    for (uint32_t value : values)
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (value >> shift) & 0xFFu;
            hash *= 16777619u;
        }
}

class Session {
public:
    explicit Session(const LockStepRequest& request) : request_(request) {}
    ~Session()
    {
        for (Peer& p : peers_) {
            if (!p.world)
                continue;
            enter(p);
            p.client.reset();
            leave(p);
            p.world.reset();
        }
        kyv::World::current.reset();
        kyv::Client::setChecksumMode(false);
        kyv::SessionSeed::setClock(nullptr);
        if (stockFiles_)
            halcyx::fileManager.removeDevice(stockFiles_.get());
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    int run()
    {
        kyv::Client::setChecksumMode(true);
        // The session seed comes from kyvtool's calendar, so that a run repeats.
        kyv::SessionSeed::setClock(&sessionClock);
        if (!request_.replay.empty())
            return replay();
        if (!makeSquadPayloads())
            return 1;
        if (remote()) {
            if (!connectRemote())
                return 1;
        } else {
            connect();
        }
        if (!startGame() || !resolveScripts())
            return 1;
        const int result = play();
        return finish() == 0 ? result : 1;
    }

private:
    void enter(Peer& p)
    {
        std::swap(kyv::World::current, p.world);
        kyv::World::current->entities().makeCurrent();
        kyv::World::current->makeCurrentEntityWorld();
        kyv::World::current->makeCurrentTriggerWorld();
    }
    static void leave(Peer& p) { std::swap(kyv::World::current, p.world); }
    kyv::Server& server() { return *peers_.front().client->server(); }
    bool multiplayer() const { return request_.peers > 1 || remote(); }
    // One peer of a game between processes.
    bool remote() const { return !request_.hostAddress.empty() || !request_.joinAddress.empty(); }
    // This process serves the game (always, in one process).
    bool hosting() const { return request_.joinAddress.empty(); }

    // The squad as every peer sends it: each squad member a stock character (kind 1, its "chr" path): in a network
    // game one of the table every server and client reads, for a single player a unit file served as one.
    bool makeSquadPayloads()
    {
        // A network game's squad is stock characters (".chr"), sent by their paths and served by the content; a
        // peer's own squad, where the session allows custom characters, is sent as whole character records.
        if (multiplayer()) {
            for (const std::string& name : request_.squad) {
                if (!isCharacterFile(name))
                    return fail("play: peers bring stock characters (.chr files), not " + name) == 0;
                payloads_.push_back(characterPayload(kStockPayload, halcyx::pathBytes(nativePath(name))));
            }
            for (const std::vector<std::string>& squad : request_.peerSquads) {
                peerPayloads_.emplace_back();
                for (const std::string& name : squad) {
                    if (!request_.customChars) {
                        if (!isCharacterFile(name))
                            return fail("play: peers bring stock characters (.chr files), not " + name) == 0;
                        peerPayloads_.back().push_back(
                            characterPayload(kStockPayload, halcyx::pathBytes(nativePath(name))));
                        continue;
                    }
                    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(nativePath(name), halcyx::openRead);
                    if (!file)
                        return fail("play: cannot read the character " + name) == 0;
                    std::string bytes(static_cast<size_t>(file->length()), '\0');
                    file->read(bytes.data(), static_cast<int32_t>(bytes.size()));
                    peerPayloads_.back().push_back(characterPayload(
                        kInlinePayload, halcyx::String::fromBytes(bytes.data(), static_cast<uint32_t>(bytes.size()))));
                }
            }
            return true;
        }
        if (request_.squad.empty())
            return true;
        stockFiles_ = halcyx::RefPtr<kyvtool::MemoryFiles>::adopt(new kyvtool::MemoryFiles);
        // A single player's squad is unit files: each served under a "chr" path of its own name.
        for (const std::string& name : request_.squad) {
            halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(nativePath(name), halcyx::openRead);
            if (!file)
                return fail("play: cannot read the squad file " + name) == 0;
            std::string bytes(static_cast<size_t>(file->length()), '\0');
            file->read(bytes.data(), static_cast<int32_t>(bytes.size()));
            const std::string chr = name.substr(0, name.rfind('.')) + ".chr";
            stockFiles_->files[chr] = halcyx::String::fromBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
            payloads_.push_back(characterPayload(kStockPayload, halcyx::pathBytes(nativePath(chr))));
            recruits_.push_back(nativePath(chr));
        }
        halcyx::fileManager.addDevice(stockFiles_.get());
        return true;
    }

    // Each peer's copy of the command script, its tags resolved in the peer's world.
    bool resolveScripts()
    {
        for (Peer& p : peers_) {
            enter(p);
            p.client->script = request_.script;
            // Between processes the script is this peer's player's: "@<n>" his own squad's n-th member.
            kyv::Player* seat = nullptr;
            if (remote()) {
                seat = kyv::World::current->findPlayerById(static_cast<uint32_t>(p.client->playerId()));
                p.client->sendsScript = true;
            }
            const std::string refusal =
                resolveScript(*kyv::World::current, p.client->script, request_.commands, seat);
            leave(p);
            if (!refusal.empty())
                return fail("play: " + refusal) == 0;
        }
        return true;
    }

    static bool isCharacterFile(const std::string& name)
    {
        return name.size() >= 4 && name.compare(name.size() - 4, 4, ".chr") == 0;
    }

    // A squad member's payload: its kind (a stock character by its path, or a whole character record), then the
    // data's length and the data.
    static std::vector<uint8_t> characterPayload(uint8_t kind, const halcyx::String& data)
    {
        std::vector<uint8_t> payload(5 + data.length());
        payload[0] = kind;
        for (int i = 0; i < 4; ++i)
            payload[1 + static_cast<size_t>(i)] = static_cast<uint8_t>(data.length() >> (8 * i));
        std::memcpy(payload.data() + 5, data.chars(), data.length());
        return payload;
    }

    // The squad peer i sends: its own when it was given one, else the common squad.
    const std::vector<std::vector<uint8_t>>& payloadsOf(size_t i) const
    {
        return i < peerPayloads_.size() && i < request_.peerSquads.size() && !request_.peerSquads[i].empty()
            ? peerPayloads_[i]
            : payloads_;
    }

    // The worlds, the clients and the server; every peer joined.
    void connect()
    {
        const long count = request_.peers;
        peers_.resize(static_cast<size_t>(count));
        for (long i = 0; i < count; ++i) {
            Peer& p = peers_[static_cast<size_t>(i)];
            p.world = std::make_unique<kyv::World>();
            p.world->reset();
            p.world->checksumMode = request_.checksumMode;
            p.commandState = request_.seed * 2654435761u + static_cast<uint32_t>(i) * 40503u;
            p.client = std::make_unique<PeerClient>(static_cast<int32_t>(request_.ticks),
                                                    i == count - 1 ? static_cast<int32_t>(request_.extraDrawTick) : -1);
        }
        const WideString mission = nativePath(request_.mission);
        Peer& host = peers_.front();
        enter(host);
        if (!multiplayer()) {
            host.client->startLocalServer();
            server().missionPath = mission;
            host.client->setMissionPath(mission);
        } else {
            auto hosted = std::make_unique<kyv::Server>();
            hosted->addLocalNetwork();
            host.network = halcyx::createLoopbackNetwork();
            hosted->addNetwork(host.network.get());
            hosted->missionPath = mission;
            // The settings' rules with the most points the lobby offers, so that the squad is bought whole.
            hosted->options.setDefaults();
            hosted->options.gamePoints =
                request_.gamePoints > 0 ? static_cast<int32_t>(request_.gamePoints) : kyv::GameOptions::gamePointsTable.back();
            hosted->options.customChars = request_.customChars;
            // The stock characters are the server's own table (tables/mplayer.txt), whoever brings them.
            hosted->host(WideString("Game"), 8, WideString());
            host.client->setServer(std::move(hosted));
            host.client->connectLocal();
            host.client->join(WideString(), nullptr);
        }
        playAsWindowPeer(*kyv::World::current, multiplayer());
        leave(host);
        for (size_t i = 1; i < peers_.size(); ++i) {
            Peer& p = peers_[i];
            p.network = halcyx::createLoopbackNetwork();
            enter(p);
            playAsWindowPeer(*kyv::World::current, true);
            p.client->setNetwork(p.network.get(), WideString());
            p.client->join(WideString(), nullptr);
            leave(p);
        }
        pump();
    }

    // This process's world and client, and the host's server on a TCP/IP
    // network or the joiner joined to it; false (after saying why) when the
    // network fails or the other processes do not come in time.
    bool connectRemote()
    {
        peers_.resize(1);
        Peer& p = peers_.front();
        p.world = std::make_unique<kyv::World>();
        p.world->reset();
        p.world->checksumMode = request_.checksumMode;
        p.client = std::make_unique<PeerClient>(static_cast<int32_t>(request_.ticks), -1);
        p.remote = halcyx::makeRef<halcyx::TcpNetwork>();
        const uint32_t waitMs = static_cast<uint32_t>(request_.waitSeconds) * 1000u;
        enter(p);
        playAsWindowPeer(*kyv::World::current, true);
        std::string failure;
        try {
            if (hosting()) {
                auto hosted = std::make_unique<kyv::Server>();
                hosted->addLocalNetwork();
                p.remote->open(WideString(request_.hostAddress.c_str()));
                hosted->addNetwork(p.remote.get());
                hosted->missionPath = nativePath(request_.mission);
                hosted->options.setDefaults();
                hosted->options.gamePoints =
                request_.gamePoints > 0 ? static_cast<int32_t>(request_.gamePoints) : kyv::GameOptions::gamePointsTable.back();
            hosted->options.customChars = request_.customChars;
                // The stock characters are the server's own table (tables/mplayer.txt), whoever brings them: a
                // game window's joiner may take one this peer's squad does not hold.
                hosted->host(WideString("Game"), 8, WideString(request_.password.c_str()));
                p.client->setServer(std::move(hosted));
                p.client->connectLocal();
                // The host is ready from the start, as the game's own host's lobby has him.
                p.client->ownPlayer().ready = 1;
                p.client->join(WideString(request_.password.c_str()), nullptr);
            } else {
                p.client->setNetwork(p.remote.get(), WideString(request_.joinAddress.c_str()));
                failure = joinRemote(p, waitMs);
            }
        } catch (const halcyx::XRuntime& error) {
            // A host that cannot open its network says why as the game's error box does, in the table's words; a
            // joiner names the key it was refused with.
            failure = (hosting() ? kyv::language.errorText(error.message()) : error.message()).toUtf8();
        }
        leave(p);
        if (!failure.empty())
            return fail("play: cannot " + std::string(hosting() ? "host at " + request_.hostAddress
                                                                : "join " + request_.joinAddress) +
                        ": " + failure) == 0;
        if (hosting()) {
            const uint16_t port = p.remote->hostedPort();
            std::printf("hosting on port %u\n", static_cast<unsigned>(port));
            std::fflush(stdout);
            if (!request_.portFile.empty()) {
                // Written whole under another name, then renamed: a reader never sees half a number.
                const std::string partial = request_.portFile + ".part";
                FILE* out = std::fopen(partial.c_str(), "w");
                const bool written = out && std::fprintf(out, "%u\n", static_cast<unsigned>(port)) > 0;
                if (out)
                    std::fclose(out);
                if (!written || std::rename(partial.c_str(), request_.portFile.c_str()) != 0)
                    return fail("play: cannot write the port file " + request_.portFile) == 0;
            }
            const size_t expected = static_cast<size_t>(request_.peers);
            // Each joiner counts once its description has come and it says it is ready: the lobby's Start
            // refuses a game before (a start before its description would leave its squad out).
            const auto joined = [&] {
                const auto& players = server().players();
                return players.size() >= expected &&
                       std::all_of(players.begin(), players.end(),
                                   [](const kyv::PlayerInfo& e) { return e.active != 0 && e.ready != 0; });
            };
            if (!settle(joined)) {
                return fail("play: " + std::to_string(server().players().size()) + " of " + std::to_string(expected) +
                            " peers joined within " + std::to_string(request_.waitSeconds) + " seconds") == 0;
            }
        } else if (!settle([&] { return p.client->playerId() != 0; })) {
            return fail("play: the host did not welcome this peer within " + std::to_string(request_.waitSeconds) +
                        " seconds") == 0;
        }
        const uint32_t index = hosting() ? 0u : static_cast<uint32_t>(p.client->playerId());
        p.commandState = request_.seed * 2654435761u + index * 40503u;
        return true;
    }

    // A joiner with its squad chosen (the request's) is ready, as a player ticks the lobby's box; it ticks it
    // again when the lobby clears every joiner's box (a new player, new rules).
    void sayReady(Peer& p)
    {
        kyv::Client& client = *p.client;
        if (client.started() || client.playerId() == 0 || client.ownPlayer().ready != 0)
            return;
        enter(p);
        client.ownPlayer().ready = 1;
        client.sendPlayerInfo();
        leave(p);
    }

    // Finds the session at the join address and joins it within the wait; the error key, empty when joined.
    std::string joinRemote(Peer& p, uint32_t waitMs)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        std::unique_ptr<halcyx::Network::Session> found;
        while (!found) {
            std::vector<halcyx::Network::Session*> sessions;
            p.client->getSessions(sessions);
            if (!sessions.empty())
                found = sessions.front()->clone();
            else if (std::chrono::steady_clock::now() > end)
                return "net_noConnection";
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        p.remote->setJoinWaitMs(static_cast<uint32_t>(std::max<int64_t>(left.count(), 1000)));
        p.client->join(WideString(request_.password.c_str()), found.get());
        return "";
    }

    // In one process: a few rounds of delivery. Between processes: this
    // process polls until the condition holds or the wait is over; the condition's last answer.
    bool settle(const std::function<bool()>& condition)
    {
        if (!remote()) {
            pump();
            return condition();
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(request_.waitSeconds);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end)
                return condition();
            pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Delivers what is waiting, a few rounds.
    void pump()
    {
        for (int round = 0; round < 4; ++round)
            for (Peer& p : peers_) {
                enter(p);
                if (&p == &peers_.front() && hosting())
                    server().poll();
                p.client->poll();
                leave(p);
            }
    }

    // The start, the mission opened in every world, the squads sent and spawned, every peer loaded.
    bool startGame()
    {
        // In one process the peers are the run's own; between processes the host starts as the lobby's Start
        // does, refusing while a joiner is not ready.
        if (hosting()) {
            try {
                server().startGame(!remote());
            } catch (const halcyx::XRuntime& error) {
                return fail("play: the game does not start: " + error.message().toUtf8()) == 0;
            }
        }
        settle([&] {
            return std::all_of(peers_.begin(), peers_.end(), [&](Peer& p) {
                if (remote() && !hosting())
                    sayReady(p);
                // The lobby names the mission before the start; squads count only once the start has come.
                return (p.client->started() && !p.client->missionPath().isEmpty()) || !p.client->shownMessages().empty();
            });
        });
        for (size_t i = 0; i < peers_.size(); ++i) {
            // A peer that refused the mission says so below.
            const kyv::Client& client = *peers_[i].client;
            if (client.started() || client.missionPath().isEmpty())
                continue;
            const std::vector<WideString>& shown = client.shownMessages();
            return fail("play: the game never started: peer " + std::to_string(i) +
                        (shown.empty() ? " heard no start within " + std::to_string(request_.waitSeconds) + " seconds"
                                       : " was told: " + shown.back().toUtf8())) == 0;
        }
        for (size_t i = 0; i < peers_.size(); ++i) {
            Peer& p = peers_[i];
            enter(p);
            kyv::World& world = *kyv::World::current;
            kyv::Client& client = *p.client;
            // A peer that refused the host's mission (a joining client takes
            // only missions of the missions folder) has none to open.
            if (client.missionPath().isEmpty()) {
                // The client shows why it ended the game in a box; its text is the reason.
                const std::vector<halcyx::WideString>& shown = client.shownMessages();
                const std::string reason = shown.empty() ? std::string() : ": " + shown.back().toUtf8();
                leave(p);
                return fail("play: peer " + std::to_string(i) + " does not play " + request_.mission + reason) == 0;
            }
            try {
                world.openMission(client.missionPath(), true, nullptr);
            } catch (const kyv::XMissionRead& error) {
                leave(p);
                return fail("play: " + error.message().toUtf8()) == 0;
            }
            world.setGameOptions(client.gameOptions(), multiplayer());
            for (const kyv::PlayerInfo& player : client.players())
                world.acceptPlayer(player);
            // A single player's unit files are served under stock paths of their own; a network game's stock
            // characters are the table's, which every client reads.
            if (!multiplayer())
                client.setRecruitFiles(recruits_);
            client.squadFiles() = payloadsOf(i);
            client.sendSquads();
            // Where the game's window opens and runs the mission's start triggers, before the squads come.
            client.runStartTriggers();
            leave(p);
        }
        settle([&] {
            return std::all_of(peers_.begin(), peers_.end(), [](const Peer& p) {
                return p.client->spawned() || !p.client->gameError().isEmpty() || !p.client->shownMessages().empty();
            });
        });
        dropRefusedPeers();
        for (size_t i = 0; i < peers_.size(); ++i) {
            Peer& p = peers_[i];
            if (!p.client->spawned()) {
                // A joiner whose squad the host refused was kicked: it says so, not that nobody spawned.
                const std::vector<WideString>& shown = p.client->shownMessages();
                if (remote() && !hosting() && !shown.empty() &&
                    shown.back() == kyv::language.errorText(WideString("net_kicked")))
                    return fail("play: the host kicked this peer: " + shown.back().toUtf8()) == 0;
                const std::string error = p.client->gameError().toUtf8();
                return fail("play: peer " + std::to_string(i) + " did not spawn the players" +
                            (error.empty() ? "" : ": " + error)) == 0;
            }
            // A peer the mission seats without a squad would only watch the game: the run says so.
            const kyv::Player* own = p.world->findPlayerById(static_cast<uint32_t>(p.client->playerId()));
            if (multiplayer() && !request_.observers && (own == nullptr || own->info.observer || own->members.empty()))
                return fail("play: peer " + std::to_string(i) + " (player " + std::to_string(p.client->playerId()) +
                            ") got no squad in " + request_.mission + ": it would only watch the game") == 0;
            enter(p);
            p.client->sendLoaded();
            leave(p);
        }
        settle([&] {
            return std::all_of(peers_.begin(), peers_.end(), [](const Peer& p) { return p.client->allLoaded(); });
        });
        for (size_t i = 0; i < peers_.size(); ++i)
            if (!peers_[i].client->allLoaded())
                return fail("play: peer " + std::to_string(i) + " did not hear that all loaded") == 0;
        return true;
    }

    // The joined peers whose squads the server refused: each was kicked, is
    // said so and leaves the run; the others play on.
    void dropRefusedPeers()
    {
        if (!multiplayer() || remote())
            return;
        const std::vector<kyv::PlayerInfo> seated = server().players();
        for (size_t i = peers_.size(); i-- > 1;) {
            Peer& p = peers_[i];
            const int32_t id = p.client->playerId();
            const bool listed = std::any_of(seated.begin(), seated.end(),
                                            [id](const kyv::PlayerInfo& player) { return player.playerId == id; });
            if (p.client->spawned() || listed)
                continue;
            const std::vector<WideString>& shown = p.client->shownMessages();
            std::printf("peer %zu's squad refused by the server\n", i);
            std::printf("peer %zu kicked: %s\n", i, shown.empty() ? "" : shown.back().toUtf8().c_str());
            enter(p);
            p.client.reset();
            leave(p);
            p.world.reset();
            peers_.erase(peers_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    // Every few frames the peer clicks: mostly on its own units, now and then on another player's.
    void queueCommands(Peer& p)
    {
        if (nextDraw(p.commandState) % 4 != 0)
            return;
        kyv::World& world = *kyv::World::current;
        std::vector<kyv::EntityHandle> own;
        std::vector<kyv::EntityHandle> others;
        for (const kyv::Player& player : world.players)
            for (kyv::EntityHandle unit : player.members)
                if (unit.isValid())
                    (p.client->isLocalPlayer(&player) ? own : others).push_back(unit);
        const bool foreign = nextDraw(p.commandState) % 8 == 0;
        const std::vector<kyv::EntityHandle>& pool = foreign || own.empty() ? others : own;
        if (pool.empty())
            return;
        kyv::EntityHandle unit = pool[nextDraw(p.commandState) % pool.size()];
        kyv::Client& client = *p.client;
        const uint32_t choice = nextDraw(p.commandState) % 10;
        switch (choice) {
        case 0:
        case 1:
        case 2: {
            halcyx::Vector3 point = unit.get()->getPosition();
            point.x += static_cast<float>(static_cast<int32_t>(nextDraw(p.commandState) % 13) - 6);
            point.z += static_cast<float>(static_cast<int32_t>(nextDraw(p.commandState) % 13) - 6);
            client.commandMove(unit, point, (nextDraw(p.commandState) % 2) << 11);
            break;
        }
        case 3:
            client.commandSimple(unit, kyv::GameCommand::Stop);
            break;
        case 4:
        case 5:
            client.commandSimple(unit, static_cast<uint8_t>(kyv::GameCommand::Prone + nextDraw(p.commandState) % 3));
            break;
        case 6:
            client.commandSimple(unit, kyv::GameCommand::EndTurn);
            break;
        case 7:
            client.commandSentryMode(unit, static_cast<int32_t>(nextDraw(p.commandState) % 3));
            break;
        case 8:
            client.commandSelectHand(unit, static_cast<int32_t>(nextDraw(p.commandState) % 2));
            break;
        default:
            client.commandSimple(unit, kyv::GameCommand::EndSquadTurn);
            break;
        }
    }

    // Compares the ticks every peer has run; false at the first that differs.
    bool compareTicks()
    {
        for (;;) {
            for (const Peer& p : peers_)
                if (p.client->trace.empty())
                    return true;
            const auto& first = peers_.front().client->trace.front();
            bool equal = true;
            for (const Peer& p : peers_) {
                const auto& entry = p.client->trace.front();
                equal = equal && entry.first == first.first && entry.second == first.second;
            }
            if (!equal && mismatchTick_ < 0) {
                mismatchTick_ = first.first;
                std::printf("checksums differ at tick %d\n", mismatchTick_);
                for (size_t i = 0; i < peers_.size(); ++i)
                    printLine("  peer " + std::to_string(i), peers_[i].client->trace.front());
            }
            if (request_.trace) {
                printLine("tick", first);
                // A run followed while it plays (its output in a file) shows each tick as it comes.
                std::fflush(stdout);
            }
            for (Peer& p : peers_) {
                hashValues(p.hash, p.client->trace.front().second);
                p.client->trace.pop_front();
            }
        }
    }

    static void printLine(const std::string& label, const std::pair<int32_t, Checksums>& entry)
    {
        std::printf("%s %d", label.c_str(), entry.first);
        for (uint32_t value : entry.second)
            std::printf(" %08x", value);
        std::printf("\n");
    }

    // Frames of every peer until every world has run its ticks.
    int play()
    {
        const int32_t last = static_cast<int32_t>(request_.ticks);
        // The bound only guards against a game that stops ticking.
        // Between processes the bound is the wait: a peer whose world stops ticking for that long gives up.
        const long frameBound = remote() ? std::numeric_limits<long>::max() : 4 * request_.ticks + 400;
        auto progressAt = std::chrono::steady_clock::now();
        int32_t progressTick = -1;
        int64_t now = 1000;
        // The worlds' frame clocks start at the run's own time, not at the process clock their reset read:
        // otherwise the first frame's step would depend on how long the process took to get here.
        for (Peer& p : peers_)
            p.world->lastFrameMs = now;
        // Paced, the host's clock is the process's: its server sends frames as the game's own does, so that a
        // window at the table keeps up; otherwise one fixed step per loop.
        const auto paceStart = std::chrono::steady_clock::now();
        const bool paced = request_.paced && remote() && hosting();
        for (long frame = 0; frame < frameBound; ++frame, now += kPeerFrameMs) {
            if (paced) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                now = 1000 + std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                                    paceStart)
                                 .count();
            }
            bool done = true;
            for (Peer& p : peers_) {
                enter(p);
                const bool isHost = &p == &peers_.front() && hosting();
                if (isHost)
                    server().poll();
                p.client->poll();
                // A peer between processes that plays a script clicks only its orders: the clicks drawn by the
                // loop's frames would fall on other ticks in every run, as the frames follow the clock.
                if (!(remote() && !request_.script.empty()))
                    queueCommands(p);
                kyv::World::current->updateFrame(now, p.client.get(), isHost ? &server() : nullptr);
                done = done && kyv::World::current->tickCount >= last;
                leave(p);
            }
            compareTicks();
            if (done)
                break;
            if (remote()) {
                const auto clock = std::chrono::steady_clock::now();
                if (peers_.front().world->tickCount != progressTick) {
                    progressTick = peers_.front().world->tickCount;
                    progressAt = clock;
                } else if (clock - progressAt > std::chrono::seconds(request_.waitSeconds)) {
                    break;
                } else if (!hosting()) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1)); // waiting for the host's frames
                }
            }
        }
        // The last reports travel; a host serves its joiners until they have all played their ticks and left.
        if (remote() && hosting())
            settle([&] { return peers_.front().remote->playerCount() <= 1; });
        else
            pump();
        compareTicks();
        int result = mismatchTick_ < 0 ? 0 : 1;
        for (size_t i = 0; i < peers_.size(); ++i) {
            Peer& p = peers_[i];
            if (p.world->tickCount < last) {
                std::printf("peer %zu stopped at tick %d\n", i, p.world->tickCount);
                result = 1;
            }
            if (p.client->outOfSyncSent()) {
                std::printf("peer %zu sent an out-of-sync report\n", i);
                result = 1;
            }
            // Every player hears a report; a host reads it on its server, which marks the reporter.
            const std::vector<kyv::PlayerInfo> seen =
                remote() && hosting() && i == 0 ? server().players() : p.client->players();
            for (const kyv::PlayerInfo& player : seen)
                if (remote() && player.outOfSync) {
                    std::printf("an out-of-sync report names player %d\n", player.playerId);
                    result = 1;
                }
            // The boxes the peer's screen showed, in order.
            if (remote())
                for (const WideString& text : p.client->shownMessages())
                    std::printf("peer %zu shows \"%s\"\n", i, text.toUtf8().c_str());
        }
        return result;
    }

    // The saved recording played through playRecording in a fresh client and world, one frame at a time.
    int replay()
    {
        kyv::Recording recording;
        if (const std::string refused = readRecording(request_.replay, recording); !refused.empty())
            return fail("play: " + refused);
        ReplayCheck check(recording);
        if (const std::string refusal = check.refusal(request_.ticks); !refusal.empty())
            return fail("play: " + request_.replay + ": " + refusal);
        const int32_t last = static_cast<int32_t>(request_.ticks);
        peers_.resize(1);
        Peer& p = peers_.front();
        p.world = std::make_unique<kyv::World>();
        p.world->reset();
        p.world->checksumMode = request_.checksumMode;
        p.client = std::make_unique<PeerClient>(last, -1);
        enter(p);
        // The recording is played as the game it recorded: a network game, or a single player's.
        playAsWindowPeer(*kyv::World::current, !recording.localGame());
        if (recording.localGame()) {
            // A single player's unit files, served as the recorded run served them.
            stockFiles_ = halcyx::RefPtr<kyvtool::MemoryFiles>::adopt(new kyvtool::MemoryFiles);
            std::vector<WideString> recruits = p.client->recruitFiles();
            serveRecordedUnitFiles(recording, *stockFiles_, recruits);
            halcyx::fileManager.addDevice(stockFiles_.get());
            p.client->setRecruitFiles(std::move(recruits));
        }
        try {
            p.client->playRecording(recording);
        } catch (const halcyx::XRuntime& error) {
            leave(p);
            return fail("play: the recording cannot be played: " + error.message().toUtf8());
        }
        if (!p.client->spawned()) {
            leave(p);
            // The client says why in a box: its text is the reason.
            const std::vector<WideString>& shown = p.client->shownMessages();
            return fail("play: the recording's players did not spawn" +
                        (shown.empty() ? std::string() : ": " + shown.back().toUtf8()));
        }
        int64_t now = 1000;
        kyv::World::current->lastFrameMs = now;
        for (long frame = 0; frame < 4 * request_.ticks + 400 && kyv::World::current->tickCount < last;
             ++frame, now += kPeerFrameMs) {
            kyv::World::current->updateFrame(now, p.client.get(), nullptr);
            for (; !p.client->trace.empty(); p.client->trace.pop_front()) {
                if (request_.trace)
                    printLine("tick", p.client->trace.front());
                hashValues(p.hash, p.client->trace.front().second);
                check.check(p.client->trace.front().first, p.client->trace.front().second);
            }
            // The first tick that parts from the recording ends the replay.
            if (!check.failure().empty())
                break;
        }
        const int32_t reached = kyv::World::current->tickCount;
        leave(p);
        std::printf("replay tick %d hash %08x\n", reached, p.hash);
        std::printf("replay checksums compared %d\n", check.compared());
        if (!check.failure().empty())
            return fail("play: " + check.failure());
        if (reached < last)
            return fail("play: the replay stopped at tick " + std::to_string(reached) + " of " + std::to_string(last));
        if (!check.carriesChecksums())
            std::printf("the recording carries no checksums: its replay was not checked\n");
        return 0;
    }

    // The hashes, the script's acting units as the host's world ends, and the host's recording saved when asked;
    // 1 when the recording could not be saved.
    int finish()
    {
        if (remote()) {
            std::printf("player %d tick %d hash %08x\n", peers_.front().client->playerId(),
                        peers_.front().world->tickCount, peers_.front().hash);
            // A joiner checks its world against the host's checksums, whoever the host is (a game window too).
            if (!hosting())
                std::printf("host checksums compared %d\n", peers_.front().client->checksumsCompared());
        }
        else
            for (size_t i = 0; i < peers_.size(); ++i)
                std::printf("peer %zu tick %d hash %08x\n", i, peers_[i].world->tickCount, peers_[i].hash);
        // The mission's triggers left in the host's world, with how many of their actions have finished.
        for (const kyv::Trigger* trigger : peers_.front().world->triggers.triggerList()) {
            const std::vector<kyv::TriggerProperty*> actions = trigger->actionList();
            const auto finished = std::count_if(actions.begin(), actions.end(), [](kyv::TriggerProperty* property) {
                const auto* action = dynamic_cast<kyv::TriggerAction*>(property);
                return action != nullptr && action->isFinished();
            });
            std::printf("trigger %s actions finished %ld of %zu\n", trigger->getName().toUtf8().c_str(),
                        static_cast<long>(finished), actions.size());
        }
        // The units that have fallen in the host's world, of all its units: the run's fight, told at a glance.
        std::vector<kyv::EntityHandle> everyone;
        peers_.front().world->collectEntityHandles(everyone);
        long units = 0;
        long fallen = 0;
        for (kyv::EntityHandle handle : everyone) {
            kyv::Entity* unit = handle.get();
            if (unit == nullptr || !unit->isActor())
                continue;
            ++units;
            fallen += unit->isAlive() ? 0 : 1;
        }
        std::printf("units fallen %ld of %ld\n", fallen, units);
        std::vector<std::string> acting;
        for (const kyvtool::ScriptCommand& entry : request_.script)
            if (!entry.unit.empty() && std::find(acting.begin(), acting.end(), entry.unit) == acting.end())
                acting.push_back(entry.unit);
        // "@<n>" names a member of this peer's own squad between processes, of the human seat's in one process.
        kyv::World& hostWorld = *peers_.front().world;
        kyv::Player* seat =
            remote() ? hostWorld.findPlayerById(static_cast<uint32_t>(peers_.front().client->playerId())) : nullptr;
        for (const std::string& tag : acting) {
            kyv::Entity* unit = scenarioUnit(hostWorld, tag, seat);
            const bool alive = unit != nullptr && unit->isAlive();
            std::printf("unit %s %s\n", tag.c_str(), alive ? "standing" : "fallen");
        }
        if (request_.recording.empty())
            return 0;
        halcyx::RefPtr<halcyx::File> file =
            halcyx::fileManager.openNative(nativePath(request_.recording), halcyx::openWrite);
        const bool saved = file && peers_.front().client->recording().saveToFile(*file);
        return saved ? 0 : fail("play: cannot save the recording " + request_.recording);
    }

    const LockStepRequest& request_;
    std::vector<Peer> peers_;
    std::vector<std::vector<uint8_t>> payloads_;
    std::vector<std::vector<std::vector<uint8_t>>> peerPayloads_; // by peer: its own squad's payloads
    std::vector<WideString> recruits_;
    halcyx::RefPtr<kyvtool::MemoryFiles> stockFiles_;
    int32_t mismatchTick_ = -1;
};

} // namespace

int LockStepRun::run(const LockStepRequest& request)
{
    int result = 1;
    try {
        Session session(request);
        result = session.run();
    } catch (const kyv::XMissionRead& error) {
        kyv::World::current.reset();
        return fail("play: " + error.message().toUtf8());
    }
    return result;
}

} // namespace kyvtool
