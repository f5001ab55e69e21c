#pragma once
// The authority of every game session: it keeps the lobby's players, admits
// and names them, starts the game, collects the squads and loading reports,
// runs the frame clock that turns every player's commands into numbered
// command frames, filters commands by ownership, relays checksums, out-of-sync
// reports and chat, and drops or kicks players. It hosts on every network of
// its list and hears their events during poll.
//
// Every message is read field by field and checked against its bytes before
// anything of it is used; a peer may change only its own client fields and
// act only for its own units. Messages from peers that are not listed (never
// joined, left or kicked) are dropped, as are messages over the size cap and
// messages beyond a peer's budget for one poll.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "common/GameOptions.h"
#include "game/net/CommandFrame.h"
#include "game/net/GameCommand.h"
#include "game/net/NetworkServer.h"
#include "game/world/MissionHeader.h"
#include "game/world/PlayerInfo.h"
#include "game/world/TickServer.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class BIStream;
class BOStream;
} // namespace halcyx

namespace kyv {

class World;

class Server : public NetworkServer, public TickServer {
public:
    // Largest message taken from a peer (the transports' cap); longer ones are dropped unread.
    static constexpr size_t maxMessageBytes = halcyx::Network::maxMessageBytes;
    // Most commands one message 2 may carry; a message claiming more is dropped.
    static constexpr uint32_t maxCommandsPerMessage = CommandFrame::kMaxCommands;
    // Most messages taken from one peer in one poll; the rest are dropped.
    static constexpr int32_t maxMessagesPerPeer = 512;
    // Player descriptions one peer may send at once, and the wait before each
    // one more is taken: a flood of them is dropped instead of costing a lobby
    // broadcast each.
    static constexpr int32_t playerInfoBurst = 8;
    static constexpr uint64_t playerInfoEveryMs = 100;
    // Most commands that wait for later frames; commands past it are dropped.
    static constexpr size_t maxWaitingCommands = 16 * CommandFrame::kMaxCommands;
    // Most ticks one call of tick runs.
    static constexpr int32_t maxTicksPerCall = 1000;
    // Ticks between two command frames.
    static constexpr int32_t defaultTicksPerFrame = 4;
    // Tag and version of the saved clock record; version 2 adds the commands held for the frames to come.
    static constexpr const char* stateTag = "<SSG>";
    static constexpr int32_t stateVersion = 2;

    // Options zeroed but for a clock-seeded byte 0; publishes the session data at once.
    Server();
    // Drops the players, squad blocks and pending frame; the networks go with NetworkServer.
    ~Server() override;

    // ---- Life
    // Stores the host's player id; when it changed, the lobby goes out with the ready flags reset.
    void setHostPlayer(int32_t id);
    // Sends 201 to one peer (everyone with noPeer); readyReset first sets every ready flag to "is the host".
    void broadcastLobby(bool readyReset, halcyx::Network::Peer to = halcyx::Network::noPeer);
    // Publishes sessionData on every network.
    void publishSessionData();
    // Sets the ticks between two command frames (the options' bandwidth; at least 1).
    void setFrameInterval(int32_t ticks);
    int32_t frameInterval() const { return ticksPerFrame_; }
    // Writes the game type (modulo 16) into bits 1 to 4 of the first session data word and publishes it.
    void setSessionGameType(int32_t gameType);
    // Starts the game; unless forced, throws XNetwork "net_playersReady" when a networked player is not ready.
    void startGame(bool force);
    // Back to the lobby with the same players, keeping only those with a peer.
    void resetForNextGame();
    // The frame clock: runs the ticks due and sends the command frames due.
    void tick(float seconds, uint8_t singleTick, int32_t worldTick = 0) override;
    // One checksum value travels in the next frame's header; any other count goes out as message 3.
    void broadcastChecksums(const std::vector<int32_t>& values, int32_t frame);
    // Writes the clock record ("<SSG>") with the frame being collected and the commands waiting.
    void writeState(halcyx::BOStream& out) const;
    // Reads the clock record (and from version 2 the commands held); answers nextFrameTick, or 0 with the
    // stream put back where it was on another tag (a version it does not know or a malformed record fails the
    // stream and changes nothing).
    int32_t readState(halcyx::BIStream& in);
    // Sets the frame clock as it stands once it has run to the world's tick (a world run without it, as the
    // headless tools run one, saved with the clock its game would have): the next frame the first after the tick.
    void resumeClockAt(int32_t worldTick, float tickLength);
    // Polls every network with a fresh message budget for each peer.
    void poll() override;
    // Sends 202, cuts the peer off at the transport and handles it as having left.
    void kickPlayer(halcyx::Network::Peer peer) override;

    // ---- Network events
    // Lists a new player, answers 200 with its id and sends the lobby.
    void playerJoined(halcyx::Network::Peer peer) override;
    // Removes the player in the lobby; in play keeps it without peer and queues a code-36 command.
    void playerLeft(halcyx::Network::Peer peer) override;
    // Nothing.
    void sessionLost() override;
    // Hands one message to its handler by type.
    void receive(const void* data, size_t length, halcyx::Network::Peer from) override;

    // ---- Operations nothing in the game calls
    // Lists a player without peer ("Dummy Player"); answers its id.
    int32_t addDummyPlayer();
    // Relays a chat line of the server's own (sender field 0): 302 for target 0, else 301 or 300.
    void sendServerChat(int32_t sender, const halcyx::WideString& text, uint16_t target, bool teamFlag);

    // ---- State
    // The listed players, in order of joining.
    const std::vector<PlayerInfo>& players() const { return players_; }
    // The player with the peer; null when none (noPeer never matches).
    const PlayerInfo* findPlayer(halcyx::Network::Peer peer) const;
    // The frame being collected and the commands waiting for later frames.
    const CommandFrame& pendingFrame() const { return pendingFrame_; }
    size_t waitingCommands() const { return waiting_.size(); }
    // The squad blocks held until every squad is in.
    const std::vector<std::vector<uint8_t>>& squadBlocks() const { return squads_; }
    const std::array<int32_t, 4>& sessionData() const { return sessionData_; }
    bool isStarted() const { return started_ != 0; }
    bool isRunning() const { return running_ != 0; }
    int32_t currentTick() const { return tick_; }
    int32_t nextFrameTick() const { return nextFrameTick_; }
    float elapsed() const { return elapsed_; }
    float tickLength() const { return tickLength_; }
    float nextTickTime() const { return nextTickTime_; }
    int32_t hostPlayerId() const { return hostPlayerId_; }

    halcyx::WideString missionPath;
    GameOptions options;
    // Set for the local server of one player: its squad comes from the campaign or the mission, so the
    // network game's squad rules (size, points, catalogue) are not applied to it.
    bool singlePlayer = false;
    // The stock character files a peer's squad may name (the lines of "tables/mplayer.txt", as the clients list them).
    std::vector<halcyx::WideString> stockFiles;

private:
    PlayerInfo* findEntry(halcyx::Network::Peer peer);
    PlayerInfo* findEntryById(int32_t id);
    // Name, networked flag, colour, seat and active flag of a player whose description arrived.
    void admitPlayer(PlayerInfo& entry);
    // True when the entity at the table index belongs to a world player that carries the peer.
    static bool ownsEntity(World& world, uint16_t index, halcyx::Network::Peer peer);
    // Appends a command to the frame, or behind the commands waiting when it is full.
    void appendCommand(const GameCommand& command);

    void onCommands(const uint8_t* data, size_t length, halcyx::Network::Peer from);
    void onCharDelta(const uint8_t* data, size_t length, halcyx::Network::Peer from);
    void onPlayerInfo(const uint8_t* data, size_t length, halcyx::Network::Peer from);
    // True when the peer may have one more player description taken now.
    bool takePlayerInfo(halcyx::Network::Peer from);
    void onSquads(const uint8_t* data, size_t length, halcyx::Network::Peer from);
    void onLoaded(const uint8_t* data, size_t length, halcyx::Network::Peer from);
    void onOutOfSync(const uint8_t* data, size_t length, halcyx::Network::Peer from);
    // Relays a chat line with the sender's id (0 for the server's own).
    void relayChat(const uint8_t* data, size_t length, const PlayerInfo* sender);
    // When every player in the game has sent its squad, one 204 with every block goes out.
    void checkSquads();
    // When every player in the game has loaded, 206 goes out and the clock runs; true when it did.
    bool checkLoaded();
    // The header of the lobby's mission, read again when the mission changed; null without a mission.
    const MissionHeader* lobbyHeader();
    // True when the squad payloads pass the session's rules.
    bool squadAllowed(const std::vector<std::vector<uint8_t>>& payloads) const;
    // True when every payload opens into a character within the points limit carrying only catalogue items.
    bool charactersAllowed(const std::vector<std::vector<uint8_t>>& payloads) const;

    void sendWelcome(halcyx::Network::Peer peer, int32_t id);
    void sendKick(halcyx::Network::Peer peer);
    void broadcastStart();
    void broadcastSquads();
    void broadcastAllLoaded();
    // Tells every player that the player of the id found its world apart from the host's.
    void broadcastOutOfSync(int32_t id);
    // Sends a chat message to every listed, networked player the team and observer rules let hear it.
    void sendToGroup(const std::vector<uint8_t>& message, uint16_t team, bool onlyObservers);
    void sendMessage(const std::vector<uint8_t>& message, halcyx::Network::Peer to);

    float elapsed_ = 0.0f;
    float tickLength_ = 0.0f;
    float nextTickTime_ = 0.0f;
    int32_t tick_ = 0;
    int32_t nextFrameTick_ = 1;
    int32_t ticksPerFrame_ = defaultTicksPerFrame;
    int32_t hostPlayerId_ = 0;
    uint8_t started_ = 0;
    uint8_t running_ = 0;
    CommandFrame pendingFrame_;
    std::deque<GameCommand> waiting_;
    std::vector<std::vector<uint8_t>> squads_;
    std::vector<PlayerInfo> players_;
    int32_t nextPlayerId_ = 1;
    // The mission whose header lobbyHeader holds, and the header.
    halcyx::WideString lobbyHeaderPath_;
    MissionHeader lobbyHeader_;
    std::array<int32_t, 4> sessionData_{};
    // Messages each peer sent in this poll: (peer, count), in order of first message.
    std::vector<std::pair<halcyx::Network::Peer, int32_t>> budget_;
    // Each peer's allowance of player descriptions: what is left, and when it was last topped up.
    struct InfoAllowance {
        halcyx::Network::Peer peer = halcyx::Network::noPeer;
        int32_t left = 0;
        uint64_t sinceMs = 0;
    };
    std::vector<InfoAllowance> infoAllowance_;
};

} // namespace kyv
