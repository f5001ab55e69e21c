/*
 * Runs the host's side of a game from lobby to play. Messages reach receive during poll; it looks
 * up the sender, counts the message against a budget and passes it to the handler for its type.
 * Handlers change the player list and send the lobby state again. startGame sets started_; then
 * the squads go out together, and once the awaited players have loaded, running_ is set and tick
 * begins to send frames. Orders gather in pendingFrame_, with waiting_ as the queue behind it.
 * resetForNextGame returns to the lobby.
 */
#include "game/net/Server.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "common/Language.h"
#include "common/TextLines.h"
#include "game/entity/CharacterRecords.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityTable.h"
#include "game/net/Client.h"
#include "game/net/CharacterDeltaMessage.h"
#include "game/net/ChatMessage.h"
#include "game/net/ChecksumsMessage.h"
#include "game/net/CommandsMessage.h"
#include "game/net/LobbyRules.h"
#include "game/net/LobbyStateMessage.h"
#include "game/net/MessageReader.h"
#include "game/net/MessageWriter.h"
#include "game/net/NetMessage.h"
#include "game/net/OutOfSyncMessage.h"
#include "game/net/PlayerInfoMessage.h"
#include "game/net/SessionSeed.h"
#include "game/net/SquadMessage.h"
#include "game/net/StartMessage.h"
#include "game/net/WelcomeMessage.h"
#include "game/world/SquadRules.h"
#include "game/world/World.h"
#include "halcyx/file/ByteReader.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/network/XNetwork.h"
#include "halcyx/time/Clock.h"

namespace kyv {

using halcyx::Network;

namespace {

// Colours a player may hold.
constexpr int32_t serverColourCount = 16;
// Tries at a unique name before the last candidate is kept.
constexpr int32_t serverNameTries = 16;
// Character payload kinds: a record of the sender's own making, a stock character's path.
constexpr uint8_t serverInlineCharacter = 0;
constexpr uint8_t serverStockCharacter = 1;
// Offset of the name in the 55 lobby bytes.
constexpr size_t serverNameOffset = 9;

// The stored name may fill its field without a terminator, so the comparison is bounded. A
// candidate of NameBytes characters or more cannot be stored whole and never counts as the same.
bool serverSameName(const char* a, const std::string& b)
{
    return std::strncmp(a, b.c_str(), PlayerInfo::NameBytes) == 0 && b.size() < PlayerInfo::NameBytes;
}

} // namespace

Server::Server()
{
    // These lines go to openPayload later, when a squad's characters are checked.
    readTextLines(halcyx::WideString("tables/mplayer.txt"), stockFiles);
    options.reserved = SessionSeed::draw();
    // Nothing is hosted yet, so this only stores the values in the base class.
    publishSessionData();
}

Server::~Server() = default;

// ---- Life

void Server::setHostPlayer(int32_t id)
{
    // Naming the same host again must not pass this point, since a change clears the other
    // players' ready marks.
    if (id == hostPlayerId_)
        return;
    hostPlayerId_ = id;
    broadcastLobby(true);
}

void Server::broadcastLobby(bool readyReset, Network::Peer to)
{
    if (readyReset) {
        // The host counts as ready from the start; everyone else has to confirm again.
        for (PlayerInfo& entry : players_)
            entry.ready = entry.playerId == hostPlayerId_ ? 1 : 0;
    }
    LobbyStateMessage message;
    message.options = options;
    message.missionPath = missionPath.toNarrow().c_str();
    message.readyReset = readyReset ? 1 : 0;
    message.started = started_;
    for (const PlayerInfo& entry : players_) {
        // Entries that are not active stay out of the message; admitPlayer is the step that makes
        // one active.
        if (entry.active)
            message.players.push_back(entry);
    }
    sendMessage(message.toBytes(), to);
}

void Server::publishSessionData()
{
    setSessionData(sessionData_);
}

void Server::setFrameInterval(int32_t ticks)
{
    // An interval of 0 would leave the next frame at a tick already reached, and tick, which tests
    // for equality, would never send another.
    ticksPerFrame_ = std::max(ticks, 1);
}

void Server::setSessionGameType(int32_t gameType)
{
    // The detour through unsigned keeps the result in 0 to 15 for negative input too: -1 becomes
    // 15.
    const int32_t type = static_cast<int32_t>(static_cast<uint32_t>(gameType) % 16u);
    // The type sits in bits 1 to 4 and bit 0, the started mark, is kept: type 3 in a started
    // session gives 6 + 1 = 7.
    sessionData_[0] = (sessionData_[0] & ~0x1E) | (type << 1);
    publishSessionData();
}

void Server::startGame(bool force)
{
    // The check comes before any change, so the exception leaves the lobby as it was.
    if (!force) {
        for (const PlayerInfo& entry : players_) {
            if (entry.active && entry.networked && !entry.ready)
                throw halcyx::XNetwork("net_playersReady");
        }
    }
    started_ = 1;
    // admitPlayer reads this bit to tell a late arrival from a player of the running game.
    sessionData_[0] |= 1;
    publishSessionData();
    for (PlayerInfo& entry : players_) {
        // With force every entry is put in the game, ready or not; without it, just active
        // networked players who are ready.
        if (force || (entry.active && entry.networked && entry.ready))
            entry.inGame = 1;
    }
    // The lobby state goes out first, so clients know who is in the game before the start message
    // reaches them.
    broadcastLobby(false);
    broadcastStart();
}

void Server::resetForNextGame()
{
    elapsed_ = 0.0f;
    tickLength_ = 0.0f;
    nextTickTime_ = 0.0f;
    tick_ = 0;
    // The first frame is due at tick 1, the very first one the new game runs.
    nextFrameTick_ = 1;
    started_ = 0;
    running_ = 0;
    sessionData_[0] &= ~1;
    // Nothing of the last mission's commands or squads carries into the next.
    pendingFrame_.clear();
    waiting_.clear();
    squads_.clear();
    // Entries without a peer are dummies and players who left during the game; no client stands
    // behind them, so they end with it.
    std::erase_if(players_, [](const PlayerInfo& entry) { return entry.peer == Network::noPeer; });
    for (PlayerInfo& entry : players_) {
        entry.ready = entry.playerId == hostPlayerId_ ? 1 : 0;
        entry.squadReceived = 0;
        entry.loaded = 0;
        entry.inGame = 0;
    }
    broadcastLobby(true);
}

void Server::tick(float seconds, uint8_t singleTick, int32_t)
{
    if (!running_ || !World::current)
        return;
    World& world = *World::current;
    // A long pause between calls counts as maxFrameStep at most, so the clock does not leap. A
    // step of zero or less leaves it where it is.
    const float step = std::min(seconds, world.maxFrameStep);
    if (step > 0.0f)
        elapsed_ += step;
    // With a tick length of 0.05, the next tick time at 0.10 and 0.22 elapsed, three ticks run and
    // the next time ends at 0.25. singleTick forces one tick even when none is due. Ticks beyond
    // maxTicksPerCall stay owed in elapsed_ for the next call.
    for (int32_t ran = 0; ran < maxTicksPerCall && (nextTickTime_ < elapsed_ || (singleTick && ran == 0)); ++ran) {
        ++tick_;
        // The time is multiplied out from the tick number rather than summed, so rounding errors
        // do not pile up over a long game.
        nextTickTime_ = static_cast<float>(tick_) * world.tickLength;
        tickLength_ = world.tickLength;
        if (tick_ == nextFrameTick_) {
            // Moved on before sending, because the frame carries the number of its successor: with
            // an interval of 3, frame 1 names 4 and frame 4 names 7.
            nextFrameTick_ += ticksPerFrame_;
            pendingFrame_.send([this](const uint8_t* data, size_t size) { broadcast(data, size, true); }, tick_,
                               nextFrameTick_, SessionSeed::draw(SessionSeed::playedSeconds(tick_, tickLength_)));
            // The commands that did not fit lead the next frame.
            while (!waiting_.empty() && !pendingFrame_.isFull()) {
                pendingFrame_.addCommand(waiting_.front());
                waiting_.pop_front();
            }
        }
        // A tick length of 0 would never reach the time: one tick per call then.
        if (world.paused || singleTick || world.tickLength <= 0.0f)
            break;
    }
}

void Server::broadcastChecksums(const std::vector<int32_t>& values, int32_t frame)
{
    // A single checksum travels inside the next command frame; several need a message of their
    // own, which goes out at once.
    if (values.size() == 1) {
        pendingFrame_.setChecksum(values[0], frame);
        return;
    }
    ChecksumsMessage message;
    message.frame = frame;
    message.values = values;
    sendMessage(message.toBytes(), Network::noPeer);
}

void Server::writeState(halcyx::BOStream& out) const
{
    // readState takes the fields in this same order, so a change here needs the same change there
    // and a new version.
    halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String(stateTag), stateVersion}, out);
    out.writeFloat(elapsed_);
    out.writeFloat(tickLength_);
    out.writeFloat(nextTickTime_);
    out.writeInt(tick_);
    out.writeInt(nextFrameTick_);
    // The orders that reached the server and wait for their frame go on in the loaded game.
    pendingFrame_.write(out);
    out.writeUInt(static_cast<uint32_t>(waiting_.size()));
    for (const GameCommand& command : waiting_)
        command.write(out);
}

void Server::resumeClockAt(int32_t worldTick, float tickLength)
{
    tick_ = std::max(worldTick, 0);
    tickLength_ = tickLength;
    nextTickTime_ = static_cast<float>(tick_) * tickLength;
    // Elapsed time equal to the next tick time means no tick is due until more time passes, since
    // tick compares with a strict less-than.
    elapsed_ = nextTickTime_;
    // Frames go out at tick 1 and every frame interval after it.
    const int32_t interval = std::max(ticksPerFrame_, 1);
    // With an interval of 3, world tick 5 gives 1 + 3 = 4, which has passed, so the next frame is
    // 7; world tick 6 gives 7 directly.
    nextFrameTick_ = 1 + tick_ / interval * interval;
    if (nextFrameTick_ <= tick_)
        nextFrameTick_ += interval;
}

int32_t Server::readState(halcyx::BIStream& in)
{
    // A game saved by a peer that did not host has no server record: what
    // follows is the next section, so the reader steps back over the header
    // it took for one and leaves the clock as it is.
    const int32_t start = in.tell();
    halcyx::TaggedHeader header;
    halcyx::readTaggedHeader(header, in);
    if (in.failed())
        return 0;
    if (header.tag != halcyx::String(stateTag)) {
        // Going back to the remembered place lets the next section read its own header. The 0
        // answered here means no clock was restored, and the stream stays usable.
        in.seek(start);
        return 0;
    }
    if (header.version < 1 || header.version > stateVersion) {
        in.addState(halcyx::Stream::Fail);
        return 0;
    }
    // Everything is read into locals and taken over at the end, so a state cut short leaves the
    // server's clock and queues untouched.
    const float elapsed = in.readFloat();
    const float tickLength = in.readFloat();
    const float nextTickTime = in.readFloat();
    const int32_t tick = in.readInt();
    const int32_t nextFrameTick = in.readInt();
    if (in.failed())
        return 0;
    CommandFrame pending;
    std::deque<GameCommand> waiting;
    // Version 1 holds the clock alone; its pending frame and queue come out empty.
    if (header.version >= 2) {
        if (!pending.read(in))
            return 0;
        const uint32_t count = in.readUInt();
        // The count is held against the queue's limit and the bytes left before the loop trusts
        // it; the product is taken in 64 bits.
        if (in.failed() || count > maxWaitingCommands || !in.fits(uint64_t{GameCommand::kSize} * count)) {
            in.addState(halcyx::Stream::Fail);
            return 0;
        }
        for (uint32_t i = 0; i < count; ++i)
            waiting.push_back(GameCommand::read(in));
        if (in.failed())
            return 0;
    }
    pendingFrame_ = std::move(pending);
    waiting_ = std::move(waiting);
    elapsed_ = elapsed;
    tickLength_ = tickLength;
    nextTickTime_ = nextTickTime;
    tick_ = tick;
    nextFrameTick_ = nextFrameTick;
    return nextFrameTick_;
}

void Server::poll()
{
    // The budget counts messages per peer and poll, so it has to be emptied before the base class
    // delivers the new ones.
    budget_.clear();
    NetworkServer::poll();
}

void Server::kickPlayer(Network::Peer peer)
{
    // sendMessage takes noPeer for everyone, so without this test the kick message would go to
    // every player.
    if (peer == Network::noPeer)
        return;
    // The message goes out while the peer is still connected. playerLeft is called directly
    // afterwards; should the networks report the departure as well, the second call finds no entry
    // and does nothing.
    sendKick(peer);
    NetworkServer::kickPlayer(peer);
    playerLeft(peer);
}

// ---- Network events

void Server::playerJoined(Network::Peer peer)
{
    // A repeated join keeps the existing entry and its id.
    if (peer == Network::noPeer || findEntry(peer))
        return;
    PlayerInfo entry;
    entry.peer = peer;
    entry.networked = 1;
    entry.playerId = nextPlayerId_++;
    // Only a starting value: admitPlayer settles clashes once the client has sent its own details.
    entry.colour = 2;
    players_.push_back(entry);
    sendWelcome(peer, entry.playerId);
    broadcastLobby(false);
}

void Server::playerLeft(Network::Peer peer)
{
    // Done even when the peer has no entry, so a later player under the same peer number starts
    // with a full allowance.
    std::erase_if(infoAllowance_, [peer](const InfoAllowance& a) { return a.peer == peer; });
    PlayerInfo* entry = findEntry(peer);
    if (!entry)
        return;
    if (!running_) {
        // The id is copied because entry points into the list that is about to shrink.
        const int32_t id = entry->playerId;
        std::erase_if(players_, [id](const PlayerInfo& e) { return e.playerId == id; });
        broadcastLobby(false);
        // Squads first: a game that starts now must not leave them unsent.
        checkSquads();
        // The leaver may have been the last one the others were waiting for, so both checks run
        // again.
        checkLoaded();
        return;
    }
    // In a running game the entry stays, but without a peer. admitPlayer then clears its networked
    // mark, and the waiting checks and chat pass it over.
    entry->peer = Network::noPeer;
    admitPlayer(*entry);
    if (World::current && World::current->findPlayerById(static_cast<uint32_t>(entry->playerId))) {
        // The leaving player's id travels in the parameter: a player whose
        // squad is gone has no member whose index could name it.
        GameCommand command;
        command.code = GameCommand::PlayerLeft;
        command.parameter = GameCommand::parameterWord(static_cast<uint32_t>(entry->playerId), 0);
        appendCommand(command);
    }
}

void Server::sessionLost()
{
}

void Server::receive(const void* data, size_t length, Network::Peer from)
{
    if (length > maxMessageBytes || from == Network::noPeer)
        return;
    const PlayerInfo* sender = findEntry(from);
    if (!sender)
        return;
    // Messages are counted before their type is looked at, so unknown types use up the budget too.
    // Those beyond maxMessagesPerPeer are dropped, not kept for the next poll.
    auto it = std::find_if(budget_.begin(), budget_.end(), [from](const auto& b) { return b.first == from; });
    if (it == budget_.end()) {
        budget_.emplace_back(from, 0);
        it = budget_.end() - 1;
    }
    if (++it->second > maxMessagesPerPeer)
        return;
    const auto* bytes = static_cast<const uint8_t*>(data);
    switch (netMessageType(data, length)) {
    case kMessageCommands:
        onCommands(bytes, length, from);
        break;
    case kMessageCharacterDelta:
        onCharDelta(bytes, length, from);
        break;
    case kMessagePlayerInfo:
        onPlayerInfo(bytes, length, from);
        break;
    case kMessageSquads:
        onSquads(bytes, length, from);
        break;
    case kMessageLoaded:
        onLoaded(bytes, length, from);
        break;
    case kMessageOutOfSync:
        onOutOfSync(bytes, length, from);
        break;
    case kMessageChatPrivate:
    case kMessageChatTeam:
    case kMessageChatAll:
        // The other handlers look up the sender themselves and apply their own conditions; chat is
        // tested here.
        if (sender->active)
            relayChat(bytes, length, sender);
        break;
    default:
        break;
    }
}

// ---- Operations nothing in the game calls

int32_t Server::addDummyPlayer()
{
    PlayerInfo entry;
    entry.playerId = nextPlayerId_++;
    // A colour out of range makes admitPlayer choose the lowest free one.
    entry.colour = -1;
    admitPlayer(entry);
    players_.push_back(entry);
    broadcastLobby(true);
    return entry.playerId;
}

void Server::sendServerChat(int32_t sender, const halcyx::WideString& text, uint16_t target, bool teamFlag)
{
    ChatMessage message;
    // Target 0 makes it a line to everyone whatever teamFlag says; the flag matters just for other
    // targets.
    message.type = target == 0 ? kMessageChatAll : (teamFlag ? kMessageChatTeam : kMessageChatPrivate);
    message.sender = sender;
    message.target = target;
    message.text = text;
    const std::vector<uint8_t> bytes = message.toBytes();
    relayChat(bytes.data(), bytes.size(), nullptr);
}

// ---- State

const PlayerInfo* Server::findPlayer(Network::Peer peer) const
{
    // Dummies and departed players all hold noPeer, so a search for it would return one of them at
    // random.
    if (peer == Network::noPeer)
        return nullptr;
    for (const PlayerInfo& entry : players_) {
        if (entry.peer == peer)
            return &entry;
    }
    return nullptr;
}

PlayerInfo* Server::findEntry(Network::Peer peer)
{
    // Dropping const is allowed because this object, and with it the list, is not const here.
    return const_cast<PlayerInfo*>(findPlayer(peer));
}

PlayerInfo* Server::findEntryById(int32_t id)
{
    for (PlayerInfo& entry : players_) {
        if (entry.playerId == id)
            return &entry;
    }
    return nullptr;
}

// Settles name, colour and marks of an entry against all others. The others are told apart by
// player id, not by address, so it works both for an entry in the list and for one not yet added.
void Server::admitPlayer(PlayerInfo& entry)
{
    std::string base = entry.nameText();
    if (base.empty())
        base = entry.peer != Network::noPeer
            ? language.text(halcyx::WideString("default_Player_Name")).toNarrow().c_str()
            : "Dummy Player";
    const auto clashes = [&](const std::string& name) {
        return std::any_of(players_.begin(), players_.end(), [&](const PlayerInfo& other) {
            return other.playerId != entry.playerId && serverSameName(other.name, name);
        });
    };
    std::string name = base.substr(0, PlayerInfo::NameBytes - 1);
    // With "Bob" taken, the next one becomes "Bob(1)" and the one after "Bob(2)". If all tries
    // clash, the last candidate stays, so a duplicate remains possible.
    for (int32_t counter = 1; counter <= serverNameTries && clashes(name); ++counter) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "(%d)", static_cast<int>(counter));
        // The base gives way so that the counter always fits the name field.
        const size_t room = PlayerInfo::NameBytes - 1 - std::strlen(suffix);
        name = base.substr(0, room) + suffix;
    }
    entry.setName(name.c_str());
    entry.networked = entry.peer != Network::noPeer ? 1 : 0;
    const auto colourUsed = [&](int32_t colour) {
        return std::any_of(players_.begin(), players_.end(), [&](const PlayerInfo& other) {
            return other.playerId != entry.playerId && other.colour == colour;
        });
    };
    // A valid colour nobody else holds is kept. Otherwise the lowest free one is taken: with 0, 1
    // and 3 in use that is 2, and with all 16 in use it is 0, shared.
    if (entry.colour < 0 || entry.colour >= serverColourCount || colourUsed(entry.colour)) {
        int32_t free = 0;
        while (free < serverColourCount && colourUsed(free))
            ++free;
        entry.colour = free < serverColourCount ? free : 0;
    }
    // Someone admitted to a started session without being in its game has no team, seat or
    // observer mark there.
    if ((sessionData_[0] & 1) != 0 && !entry.inGame) {
        entry.team = 0;
        entry.missionPlayer = 0;
        entry.observer = 0;
    }
    entry.active = 1;
}

// Tells whether the peer's player commands the entity in this slot. The index comes from a
// message, so it is checked against the table before the slot is read; index 0 is refused. The
// handle is built from the slot's current serial, so the question is about the entity there now.
bool Server::ownsEntity(World& world, uint16_t index, Network::Peer peer)
{
    EntityTable& table = world.entities();
    if (index == 0 || index >= table.slotCount() || peer == Network::noPeer)
        return false;
    const EntityTableSlot& slot = table.slot(index);
    if (!slot.entity)
        return false;
    const int32_t seat = slot.entity->playerIndex();
    const Player* owner = world.findPlayer(seat);
    return owner && owner->info.peer == peer && world.isUnitOfSeat(seat, EntityHandle(index, slot.serial));
}

void Server::appendCommand(const GameCommand& command)
{
    // While older commands wait, a new one joins the queue even if the frame has room, which keeps
    // the order of arrival. Once the queue is full as well, the command is dropped.
    if (waiting_.empty() && pendingFrame_.addCommand(command))
        return;
    if (waiting_.size() < maxWaitingCommands)
        waiting_.push_back(command);
}

void Server::onCommands(const uint8_t* data, size_t length, Network::Peer from)
{
    if (!World::current)
        return;
    MessageReader in(data, length);
    // Steps over the type word, which receive has already judged.
    in.i32();
    const uint16_t count = in.u16();
    // The length must match the count exactly; the reads in the loop rely on it and are not
    // checked again.
    if (!in.ok() || count > maxCommandsPerMessage || length != CommandsMessage::size(count))
        return;
    World& world = *World::current;
    for (uint16_t i = 0; i < count; ++i) {
        const GameCommand command = GameCommand::read(in.bytes(GameCommand::kSize));
        // This command is the server's own to issue, from playerLeft; a client's is skipped.
        if (command.code == GameCommand::PlayerLeft)
            continue;
        // Ownership is judged per command, so one for a foreign unit is left out and the rest
        // still go through.
        if (ownsEntity(world, command.actorIndex, from))
            appendCommand(command);
    }
}

void Server::onCharDelta(const uint8_t* data, size_t length, Network::Peer from)
{
    CharacterDeltaMessage message;
    if (!World::current || !message.fromBytes(data, length) ||
        length != CharacterDeltaMessage::size(message.delta.size()))
        return;
    if (!ownsEntity(*World::current, message.entityIndex, from))
        return;
    // The message is built anew from the fields that were read and joins the frame, so it reaches
    // all peers together with that frame's commands.
    const std::vector<uint8_t> bytes = message.toBytes();
    pendingFrame_.addRecord(bytes.data(), bytes.size());
}

void Server::onPlayerInfo(const uint8_t* data, size_t length, Network::Peer from)
{
    PlayerInfo* entry = findEntry(from);
    PlayerInfoMessage message;
    // takePlayerInfo stands last because it spends one of the sender's allowances; a malformed
    // message costs none.
    if (!entry || length != PlayerInfoMessage::size || !message.fromBytes(data, length) || !takePlayerInfo(from))
        return;
    // The name must end within its field.
    const uint8_t* name = data + 4 + serverNameOffset;
    // The search runs over the raw bytes, from 4 for the type word plus 9 into the entry, so from
    // byte 13 of the message.
    if (std::memchr(name, 0, PlayerInfo::NameBytes) == nullptr)
        return;
    PlayerInfo wanted = message.info;
    // Team, seat and colour are requests: the lobby's rules decide, and a refused one keeps its value
    // (a modified client could otherwise take any seat or colour).
    // Without a mission there are no seats and teams to check, only the colour.
    const MissionHeader* header = lobbyHeader();
    if (header) {
        lobby::checkRequest(*header, players_, *entry, wanted);
    } else {
        // A copy of the present entry with just the colour changed, so the rules see no other
        // request.
        PlayerInfo colourOnly = *entry;
        colourOnly.colour = wanted.colour;
        lobby::checkRequest(MissionHeader(), players_, *entry, colourOnly);
        wanted.colour = colourOnly.colour;
    }
    // Without a mission, a seat must be one of the world's player records once a world exists.
    const bool seatValid = header || !World::current || wanted.missionPlayer < World::current->players.size();
    // Only the client's own fields are taken; a player in the game keeps its team and seat.
    entry->setName(wanted.nameText());
    entry->ready = wanted.ready ? 1 : 0;
    entry->colour = wanted.colour;
    if (!(started_ && entry->inGame)) {
        entry->team = wanted.team;
        if (seatValid)
            entry->missionPlayer = wanted.missionPlayer;
    }
    // The new name or colour may clash with another player's, so the entry is settled again before
    // anyone sees it.
    admitPlayer(*entry);
    broadcastLobby(false);
}

// Limits how often a peer may change its entry: it starts with playerInfoBurst changes, each one
// taken uses one up, and each full playerInfoEveryMs gives one back, never beyond the burst.
bool Server::takePlayerInfo(Network::Peer from)
{
    const uint64_t now = halcyx::currentTimeMs();
    auto it = std::find_if(infoAllowance_.begin(), infoAllowance_.end(),
                           [from](const InfoAllowance& a) { return a.peer == from; });
    if (it == infoAllowance_.end()) {
        infoAllowance_.push_back(InfoAllowance{from, playerInfoBurst, now});
        it = infoAllowance_.end() - 1;
    }
    const uint64_t earned = (now - it->sinceMs) / playerInfoEveryMs;
    if (earned > 0) {
        // The sum is capped in 64 bits before it is narrowed, so a long quiet time cannot overflow
        // the counter.
        it->left = static_cast<int32_t>(std::min<uint64_t>(playerInfoBurst, static_cast<uint64_t>(it->left) + earned));
        // Only whole intervals are used up: after 2.5 of them two changes are earned and the half
        // counts towards the next.
        it->sinceMs += earned * playerInfoEveryMs;
    }
    if (it->left <= 0)
        return false;
    --it->left;
    return true;
}

const MissionHeader* Server::lobbyHeader()
{
    if (missionPath.isEmpty())
        return nullptr;
    // The header is read once per path and kept, failures included, so repeated requests do not
    // read the file again.
    if (!(lobbyHeaderPath_ == missionPath)) {
        lobbyHeaderPath_ = missionPath;
        // An unreadable mission leaves a reset header: no team and no seat but automatic.
        if (!lobby::isMissionPath(missionPath) || !World::readMissionHeader(missionPath, lobbyHeader_))
            lobbyHeader_.reset();
    }
    return &lobbyHeader_;
}

bool Server::squadAllowed(const std::vector<std::vector<uint8_t>>& payloads) const
{
    // A single player's squad skips the size rule here and the character rules at the end, but its
    // payloads must still be well formed.
    if (!singlePlayer && !squad::sizeAllowed(payloads.size(), options))
        return false;
    for (const std::vector<uint8_t>& payload : payloads) {
        halcyx::ByteReader in(payload.data(), payload.size());
        const uint8_t* kind = in.bytes(1);
        const uint32_t length = in.u32();
        // A payload is a kind byte, a 32-bit length and that many bytes: one of 25 bytes must
        // state 20. charactersAllowed relies on this when it reads the first byte and skips five.
        if (!in.ok() || length != in.remaining())
            return false;
        // An inline character needs the customChars option; any other kind has to be a stock
        // character.
        if (*kind == serverInlineCharacter ? !options.customChars : *kind != serverStockCharacter)
            return false;
    }
    return singlePlayer || charactersAllowed(payloads);
}

bool Server::charactersAllowed(const std::vector<std::vector<uint8_t>>& payloads) const
{
    // The characters are read into a table of their own and the world's
    // generator is put back afterwards: the played world keeps its entities,
    // handles and draws as every peer has them.
    bool allowed = true;
    EntityTable* previous = EntityTable::current();
    const halcyx::Random generator = World::current ? World::current->rng() : halcyx::Random();
    {
        EntityTable scratch;
        scratch.makeCurrent();
        for (const std::vector<uint8_t>& payload : payloads) {
            // The item files a peer's own record names are checked before the
            // rebuild, which leaves unlisted ones out.
            if (payload[0] == serverInlineCharacter) {
                // The first 5 bytes are the kind and the length; the record itself starts behind
                // them.
                auto raw = halcyx::makeRef<halcyx::StringFile>(halcyx::String::fromBytes(
                    reinterpret_cast<const char*>(payload.data()) + 5, static_cast<uint32_t>(payload.size() - 5)));
                raw->seek(0);
                halcyx::BIStream in(raw.get(), true);
                if (!namesOnlyMultiplayerItems(in)) {
                    allowed = false;
                    break;
                }
            }
            halcyx::RefPtr<halcyx::File> file =
                Client::openPayload(payload.data(), payload.size(), stockFiles, options.customChars != 0);
            EntityHandle unit;
            // Without a file the handle stays empty and the squad is refused below.
            if (file) {
                file->seek(0);
                halcyx::BIStream in(file.get(), true);
                unit = readCharacter(in, 1);
            }
            Entity* character = unit.get();
            // Validity is tested first, since the later conditions use the character. One refused
            // character refuses the whole squad.
            allowed = unit.isValid() && character->isActor() && squad::characterAllowed(*character, options);
            if (!allowed)
                break;
        }
        // The earlier table becomes current again while the scratch one still exists, so the
        // current table is never one already destroyed.
        if (previous != nullptr)
            previous->makeCurrent();
    }
    if (World::current)
        World::current->rng() = generator;
    return allowed;
}

void Server::onSquads(const uint8_t* data, size_t length, Network::Peer from)
{
    PlayerInfo* entry = findEntry(from);
    // A squad is taken once per player and game; a second one is ignored, not punished.
    if (!entry || !entry->active || !started_ || !entry->inGame || entry->squadReceived)
        return;
    SquadMessage message;
    if (!message.fromBytes(data, length))
        return;
    // The sender's id is the one this server gave it, whatever the message says.
    message.playerId = entry->playerId;
    if (4 + message.bodySize() != length || !squadAllowed(message.payloads)) {
        // Kicking may remove the entry from the list, so entry must not be used after this call.
        kickPlayer(from);
        return;
    }
    MessageWriter body(0);
    message.writeBody(body);
    std::vector<uint8_t> block = body.take();
    // The writer always begins with a type word; it is cut off because broadcastSquads puts the
    // blocks behind a single type word of its own.
    block.erase(block.begin(), block.begin() + 4);
    squads_.push_back(std::move(block));
    entry->squadReceived = 1;
    broadcastLobby(false);
    checkSquads();
}

void Server::onLoaded(const uint8_t* data, size_t length, Network::Peer from)
{
    (void)data;
    PlayerInfo* entry = findEntry(from);
    // The message is its type word alone, hence the length of 4.
    if (!entry || !entry->active || !started_ || !entry->inGame || length != 4)
        return;
    entry->loaded = 1;
    broadcastLobby(false);
    checkLoaded();
}

void Server::onOutOfSync(const uint8_t* data, size_t length, Network::Peer from)
{
    PlayerInfo* entry = findEntry(from);
    OutOfSyncMessage message;
    if (!entry || !entry->active || !entry->inGame || !message.fromBytes(data, length))
        return;
    entry->outOfSync = 1;
    // Named by the id this server gave the sender, whatever id the message carried: a player can report only
    // itself. Each screen shows a player's report once.
    broadcastOutOfSync(entry->playerId);
}

void Server::relayChat(const uint8_t* data, size_t length, const PlayerInfo* sender)
{
    ChatMessage message;
    if (!message.fromBytes(data, length) || length != ChatMessage::size(message.text.length()))
        return;
    // No chat box lets a player type more: a longer line comes from a modified client.
    if (sender && message.text.length() > ChatMessage::maxLineLength)
        return;
    message.sender = sender ? sender->playerId : 0;
    // A player speaks only through a live unit of its own: any other speaker is cleared.
    if (sender && !message.speaker.isNull()) {
        const Player* seat = World::current ? World::current->findPlayerById(static_cast<uint32_t>(sender->playerId))
                                            : nullptr;
        if (!seat || !World::current->isUnitOfSeat(seat->playerIndex, message.speaker))
            message.speaker = EntityHandle();
    }
    bool senderObserver = false;
    // In a running game the world's record decides who is an observer, and a sender without one
    // counts as an observer. Before that the lobby entry decides.
    if (running_ && World::current) {
        const Player* player = World::current->findPlayerById(static_cast<uint32_t>(message.sender));
        senderObserver = !player || player->info.observer;
    } else {
        senderObserver = sender && sender->observer;
    }
    const std::vector<uint8_t> bytes = message.toBytes();
    switch (message.type) {
    case kMessageChatAll:
        // The last argument confines an observer's line to other observers wherever the receiver
        // has a player in the world.
        sendToGroup(bytes, 0, senderObserver);
        break;
    case kMessageChatTeam:
        sendToGroup(bytes, message.target, senderObserver);
        break;
    default:
        // A line to one recipient reaches no one; a line to everyone goes to everyone.
        if (message.target == 0)
            sendToGroup(bytes, 0, senderObserver);
        break;
    }
}

void Server::checkSquads()
{
    // broadcastSquads empties the list, so later calls stop here and the squads go out once.
    if (!started_ || squads_.empty())
        return;
    for (const PlayerInfo& entry : players_) {
        // Dummies and departed players are not networked and hold nobody up.
        if (entry.active && entry.networked && entry.inGame && !entry.squadReceived)
            return;
    }
    broadcastSquads();
}

bool Server::checkLoaded()
{
    if (!started_ || running_)
        return false;
    // The loop also passes when no networked player is in the game, and play then starts at once.
    for (const PlayerInfo& entry : players_) {
        if (entry.active && entry.networked && entry.inGame && !entry.loaded)
            return false;
    }
    // Sent before running_ is set, so the notice goes ahead of the first frame that tick sends.
    broadcastAllLoaded();
    running_ = 1;
    return true;
}

// ---- Senders

void Server::sendWelcome(Network::Peer peer, int32_t id)
{
    WelcomeMessage message;
    message.playerId = id;
    sendMessage(message.toBytes(), peer);
}

void Server::sendKick(Network::Peer peer)
{
    sendMessage(makeTypeMessage(kMessageKick), peer);
}

void Server::broadcastStart()
{
    StartMessage message;
    // Drawn once, ahead of the loop, so every receiver gets the same seed.
    message.seed = SessionSeed::draw();
    const std::vector<uint8_t> bytes = message.toBytes();
    for (const PlayerInfo& entry : players_) {
        if (entry.active && entry.networked && entry.inGame && entry.peer != Network::noPeer)
            sendMessage(bytes, entry.peer);
    }
}

void Server::broadcastSquads()
{
    MessageWriter out(kMessageSquads);
    // After the type come the count and each block behind its length: blocks of 100 and 60 bytes
    // make 4 + 4 + 104 + 64 = 176 bytes.
    out.i32(static_cast<int32_t>(squads_.size()));
    for (const std::vector<uint8_t>& block : squads_) {
        out.i32(static_cast<int32_t>(block.size()));
        out.bytes(block.data(), block.size());
    }
    squads_.clear();
    sendMessage(out.take(), Network::noPeer);
}

void Server::broadcastAllLoaded()
{
    sendMessage(makeTypeMessage(kMessageAllLoaded), Network::noPeer);
}

void Server::broadcastOutOfSync(int32_t id)
{
    OutOfSyncMessage message;
    message.playerId = id;
    sendMessage(message.toBytes(), Network::noPeer);
}

// Sends to the players of one team, or to all for team 0. A receiver without a player in the world
// has no team to compare, so it gets just the lines to everyone, and the observer limit does not
// apply to it.
void Server::sendToGroup(const std::vector<uint8_t>& message, uint16_t team, bool onlyObservers)
{
    World* world = World::current.get();
    for (const PlayerInfo& entry : players_) {
        if (!entry.active || !entry.networked || entry.peer == Network::noPeer)
            continue;
        const Player* player = world ? world->findPlayerById(static_cast<uint32_t>(entry.playerId)) : nullptr;
        if (!player) {
            if (team != 0)
                continue;
        } else {
            if (team != 0 && player->info.team != team)
                continue;
            if (onlyObservers && !player->info.observer)
                continue;
        }
        sendMessage(message, entry.peer);
    }
}

void Server::sendMessage(const std::vector<uint8_t>& message, Network::Peer to)
{
    // noPeer stands for everyone, so a caller that means a single player has to rule it out first.
    if (to == Network::noPeer)
        broadcast(message.data(), message.size(), true);
    else
        sendTo(message.data(), message.size(), to, true);
}

} // namespace kyv
