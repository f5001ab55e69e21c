// The client's handling of the server's messages and its own sends.
#include <cstring>
#include <utility>

#include "common/Language.h"
#include "common/Options.h"
#include "game/core/AttributeChanges.h"
#include "common/TintPresets.h"
#include "game/entity/Entity.h"
#include "game/net/CharacterDeltaMessage.h"
#include "game/net/ChatMessage.h"
#include "game/net/ChecksumsMessage.h"
#include "game/net/Client.h"
#include "game/net/CommandsMessage.h"
#include "game/net/LobbyStateMessage.h"
#include "game/net/MessageReader.h"
#include "game/net/MessageWriter.h"
#include "game/net/NetMessage.h"
#include "game/net/OutOfSyncMessage.h"
#include "game/net/PlayerInfoMessage.h"
#include "game/net/Server.h"
#include "game/net/SquadMessage.h"
#include "game/net/SquadsMessage.h"
#include "game/net/StartMessage.h"
#include "game/net/WelcomeMessage.h"
#include "game/world/World.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/math/ColorVector.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/string/String.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/ExitCode.h"

namespace kyv {

namespace {

// The localised text of the key; the key itself when the tables lack it.
halcyx::WideString localised(const char* key)
{
    const halcyx::WideString k(key);
    const halcyx::WideString text = language.text(k);
    return text.isEmpty() ? k : text;
}

// A colour component as 0-255.
uint32_t colourByte(float value)
{
    return static_cast<uint32_t>(halcyx::toIntChecked(static_cast<double>(value) * 255.0, 0, 255, 0));
}

// The colour packed 0xAARRGGBB with alpha 255, as a signed number.
int32_t packColour(const halcyx::ColorVector& c)
{
    // Pure red gives 0xFFFF0000, which is -65536 as a signed number; the colour tags print it with
    // %d.
    const uint32_t packed = 0xFF000000u | colourByte(c.r) << 16 | colourByte(c.g) << 8 | colourByte(c.b);
    return static_cast<int32_t>(packed);
}


// True when the lobby's mission path names a mission file inside "missions/" (or, for a single player's game
// played back, anywhere in the content):
// relative, no ".." part, and the mission extension.
bool isLobbyMissionPath(const std::string& path, bool missionsFolderOnly = true)
{
    // Lower case and forward slashes first, so that each later test has one spelling to handle:
    // "Missions\A.MIS" is checked as "missions/a.mis".
    std::string lower;
    for (char c : path)
        lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : (c == '\\' ? '/' : c);
    if ((missionsFolderOnly && lower.rfind("missions/", 0) != 0) || lower.find(':') != std::string::npos ||
        lower.rfind("/", 0) == 0)
        return false;
    size_t start = 0;
    // Compares whole parts only: "missions/../a.mis" is refused for its second part, while a name
    // such as "a..b.mis" passes. The last part ends at the end of the text, which moves start past
    // it and stops the loop.
    while (start <= lower.size()) {
        size_t end = lower.find('/', start);
        if (end == std::string::npos)
            end = lower.size();
        const std::string part = lower.substr(start, end - start);
        if (part == "..")
            return false;
        start = end + 1;
    }
    const size_t dot = lower.rfind('.');
    const size_t slash = lower.rfind('/');
    // The name needs at least one character before the extension: in "missions/.mis" the dot at 9
    // is not beyond slash 8 plus 1, so it is refused. Without a slash, npos + 1 wraps to 0, so
    // "a.mis" passes and ".mis" does not.
    return dot != std::string::npos && dot > slash + 1 && lower.substr(dot) == ".mis";
}

} // namespace

halcyx::ColorVector playerColour(int32_t colourIndex)
{
    return teamTintPreset(colourIndex).colour;
}

// ---- Receiving

void Client::receive(const void* data, size_t length, halcyx::Network::Peer)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    // Each handler parses and checks its own message, and a type without a case here is ignored.
    // Playback enters through this function too, so handlers cannot assume a live connection.
    switch (netMessageType(data, length)) {
    case kMessageFrame:
        onFrame(bytes, length);
        break;
    case kMessageChecksums:
        onChecksums(bytes, length);
        break;
    case kMessageWelcome:
        onWelcome(bytes, length);
        break;
    case kMessageLobbyState:
        onLobbyState(bytes, length);
        break;
    case kMessageKick:
        onKicked();
        break;
    case kMessageStart:
        onGameStart(bytes, length);
        break;
    case kMessageSquads:
        onSquads(bytes, length);
        break;
    case kMessageAllLoaded:
        onAllLoaded();
        break;
    case kMessageOutOfSync:
        onOutOfSync(bytes, length);
        break;
    case kMessageChatPrivate:
    case kMessageChatTeam:
    case kMessageChatAll:
        onChat(bytes, length);
        break;
    default:
        break;
    }
}

void Client::sessionLost()
{
    disconnect();
    showErrorText(language.errorText(halcyx::WideString("net_lostSession")));
    // While the game screen is up it is the one to close; otherwise the client itself closes.
    if (ClientWindow* screen = findClientWindow(); screen && screen->isGameMain())
        screen->close(halcyx::kExitCancel);
    else
        close(halcyx::kExitCancel);
}

// For endings the client decides on or is told of, such as a kick or an unacceptable lobby.
// Callers must return straight afterwards, since the connection is gone.
void Client::endNetworkGame(const char* key)
{
    disconnect();
    showErrorText(language.errorText(halcyx::WideString(key)));
    close(halcyx::kExitCancel);
}

void Client::onWelcome(const uint8_t* data, size_t length)
{
    WelcomeMessage message;
    if (!message.fromBytes(data, length))
        return;
    playerId_ = message.playerId;
    // On a version mismatch the client closes without sending its player information, so it does
    // not go on to join.
    if (message.version != kProtocolVersion) {
        showErrorText(language.errorText(halcyx::WideString("net_incorrectVersion")));
        close(halcyx::kExitCancel);
        return;
    }
    // The client that runs the server tells it which player is the host before its own information
    // goes out.
    if (server_)
        server_->setHostPlayer(playerId_);
    sendPlayerInfo();
}

// Each lobby message replaces the mission, the options and the whole player list. A refused
// mission or violence level returns before the list is rebuilt and before the message is recorded.
void Client::onLobbyState(const uint8_t* data, size_t length)
{
    LobbyStateMessage message;
    if (!message.fromBytes(data, length)) {
        // A message cut short leaves the player list empty.
        players_.clear();
        return;
    }
    // A remote host's mission must be a mission file of the content's own missions folder; a single player's
    // game played back (a campaign's mission too) names a mission file anywhere inside the content.
    if (!server_ && !message.missionPath.empty() && !isLobbyMissionPath(message.missionPath, localSession_ == 0)) {
        endNetworkGame("net_badMission");
        return;
    }
    missionPath_ = halcyx::WideString(message.missionPath.c_str());
    gameOptions_ = message.options;
    // Applies to joiners only: with the lock on, any violence level above 0 chosen by a remote
    // host ends the session here.
    if (options.violenceLocked && !server_ && gameOptions_.violenceLevel > 0) {
        endNetworkGame("net_tooViolent");
        return;
    }
    players_.clear();
    for (const PlayerInfo& record : message.players) {
        if (record.playerId == playerId_) {
            // The server's record decides everything about the own player except the name, which
            // is saved and put back. The list below still gets the record exactly as the server
            // sent it.
            const std::string ownName = ownPlayer_.nameText();
            ownPlayer_ = record;
            ownPlayer_.setName(ownName.c_str());
        }
        players_.push_back(record);
    }
    // A host who leaves a decided game for the lobby resets the game, which clears every joiner's ready flag: a
    // joiner still in that game follows him back instead of waiting for frames that no longer come.
    if (!server_ && started_ && message.readyReset) {
        // With this cleared, squads and all-loaded messages are ignored until a new start message
        // arrives.
        started_ = 0;
        returnToLobby_ = 1;
        if (ClientWindow* screen = findClientWindow(); screen && screen->isGameMain())
            screen->hostReturnedToLobby();
    }
    if (ClientWindow* screen = findClientWindow())
        screen->playersChanged(message.readyReset);
    // Recorded last, so that only an accepted lobby can end up in the recording that playback
    // later feeds to this same handler.
    recording_->setLobbyMessage(data, length);
}

void Client::onKicked()
{
    endNetworkGame("net_kicked");
}

void Client::onGameStart(const uint8_t* data, size_t length)
{
    StartMessage message;
    if (!message.fromBytes(data, length))
        return;
    // The seed is kept in the options' reserved field, so replacing gameOptions_ after this point
    // would lose it.
    gameOptions_.reserved = message.seed;
    // A new game's recording holds its own frames only; its lobby stays.
    const std::vector<uint8_t> lobby = recording_->lobbyMessage();
    // The lobby bytes above are a real copy and not a reference, so they survive the clearing and
    // can be put back.
    recording_->clear();
    recording_->setLobbyMessage(lobby.data(), lobby.size());
    // A single player's game is replayed as one: its player takes the mission's first seat.
    recording_->setLocalGame(localSession_ != 0);
    started_ = 1;
    if (ClientWindow* screen = findClientWindow())
        screen->gameStarting();
    recording_->setStartMessage(data, length);
}

// After the type word comes a count of blocks, each led by its length. A block holds a player id,
// a member count and that many payloads, each led by its own length. The message is ignored unless
// a game has started.
void Client::onSquads(const uint8_t* data, size_t length)
{
    if (!started_)
        return;
    squads_.clear();
    // Blocks are read bounded by the message: one that runs past its end, and
    // everything after it, is skipped.
    MessageReader in(data, length);
    // The first word is the message type, which receive has already acted on.
    in.i32();
    const uint32_t count = in.checkedCount(in.u32(), 4);
    for (uint32_t i = 0; i < count && in.ok(); ++i) {
        const uint32_t blockLength = in.u32();
        // The stated length is compared with what is left before any bytes are taken; a null block
        // ends the reading and keeps the squads read so far.
        const uint8_t* block = in.ok() && blockLength <= in.remaining() ? in.bytes(blockLength) : nullptr;
        if (!block)
            break;
        // The block gets its own reader, so a bad member cannot read into the next player's block.
        MessageReader body(block, blockLength);
        const uint32_t id = body.u32();
        const uint32_t members = body.checkedCount(body.u32(), 4);
        Squad squad;
        squad.playerId = static_cast<int32_t>(id);
        for (uint32_t m = 0; m < members && body.ok(); ++m) {
            const uint32_t payloadLength = body.u32();
            const uint8_t* payload =
                body.ok() && payloadLength <= body.remaining() ? body.bytes(payloadLength) : nullptr;
            if (!payload)
                break;
            // A payload that cannot be opened is left out and the rest are kept, so a squad may
            // hold fewer files than its stated member count.
            if (halcyx::RefPtr<halcyx::File> file = openCharacterPayload(payload, payloadLength))
                squad.files.push_back(std::move(file));
        }
        // Added even when no file could be opened, so the player still has an entry, if an empty
        // one.
        squads_.push_back(std::move(squad));
    }
    // Stored before spawning, which may throw and leave this function early.
    recording_->setSquadsMessage(data, length);
    if (World::current)
        World::savedGameMode = 0;
    try {
        if (World::current)
            spawnPlayers();
    } catch (const halcyx::XRuntime& error) {
        // The game cannot go on: the game screen closes and the client shows why.
        gameError_ = error.message();
        if (ClientWindow* screen = findClientWindow(); screen && screen->isGameMain())
            screen->close(halcyx::kExitCancel);
        else
            showErrorText(language.errorText(gameError_));
        // Leaves the two view flags below untouched, since there are no spawned squads to show.
        return;
    }
    // In every session the local squad's first member is selected and made the current actor; a network
    // game's view then goes to it (below).
    if (ClientWindow* screen = findClientWindow(); screen && screen->isGameMain())
        screen->squadsSpawned();
    viewTimerPending_ = 1;
    awaitingView_ = 1;
}

void Client::onAllLoaded()
{
    if (!started_)
        return;
    if (!localSession_)
        if (ClientWindow* screen = findClientWindow(); screen && screen->isGameMain())
            screen->closeLoadingList();
    // Opens the gate: until this is set, canRunTick refuses every tick and queueCommand drops
    // every order.
    allLoaded_ = 1;
}

void Client::onOutOfSync(const uint8_t* data, size_t length)
{
    OutOfSyncMessage message;
    if (!message.fromBytes(data, length))
        return;
    PlayerInfo* player = findPlayer(message.playerId);
    if (!player || player->outOfSync)
        return;
    // The flag makes the notice appear once per player record; repeated messages about the same
    // player stop at the check above.
    player->outOfSync = 1;
    halcyx::WideString text;
    if (message.playerId == playerId_) {
        text = localised("my_out_of_sync");
    } else {
        text = localised("out_of_sync");
        const halcyx::WideString tag("<player>");
        const halcyx::WideString name = halcyx::FormattedText::escape(halcyx::WideString(player->nameText()));
        halcyx::WideString replaced;
        uint32_t i = 0;
        // Walks the text once and copies it, putting the name in wherever the tag stands. The
        // inserted name is not scanned again, so a player whose name contains the tag causes no
        // further replacement.
        while (i < text.length()) {
            if (i + tag.length() <= text.length() && halcyx::WideString::WideStringSub(text, i, tag.length()) == tag) {
                replaced += name;
                i += tag.length();
            } else {
                replaced += text[i++];
            }
        }
        text = replaced;
    }
    showNotice(text);
}

void Client::onChat(const uint8_t* data, size_t length)
{
    ChatMessage message;
    if (!message.fromBytes(data, length))
        return;
    // Escaped once, here, for both ways out below; addChatLine expects text that is already
    // escaped, and a second pass would double the signs again.
    const halcyx::WideString text = halcyx::FormattedText::escape(message.text);
    ClientWindow* screen = findClientWindow();
    if (!screen)
        return;
    // The speaker's serial and index are read unsigned; index 0 or beyond the table names no unit.
    const EntityHandle speaker = message.speaker;
    if (World::current && speaker.index() != 0) {
        EntityTable& table = World::current->entities();
        // The slot may have been given to another unit since the message was sent. The serial
        // tells them apart; on a mismatch the text goes to the chat instead of being shown at the
        // wrong unit.
        if (speaker.index() < table.slotCount() && table.slot(speaker.index()).serial == speaker.serial()) {
            screen->unitMessage(message.sender, speaker, text);
            return;
        }
    }
    // A message with target 0 is shown as general chat whatever its type. A team message with a
    // target gets the team mark, and a private one with a target adds no line.
    if (message.type == kMessageChatAll || message.target == 0)
        addChatLine(message.sender, text, 0);
    else if (message.type == kMessageChatTeam)
        addChatLine(message.sender, text, 1);
}

void Client::addChatLine(int32_t sender, const halcyx::WideString& text, uint8_t teamFlag)
{
    // The text comes escaped, so that every "<" and "~" the player typed shows as typed and none starts a tag.
    const halcyx::WideString& message = text;
    halcyx::WideString prefix;
    // For an unknown sender the prefix stays empty, so the line has no name, no colour and no
    // leading line break.
    if (const PlayerInfo* player = findPlayer(sender)) {
        halcyx::ColorVector c = playerColour(player->colour & 0xF);
        // Lifts dark colours so that the name stays readable. For (0, 0, 0.4) the sum of squares
        // is 0.16, below 0.25, so it becomes (0.3, 0.3, 0.7).
        if (c.r * c.r + c.g * c.g + c.b * c.b < 0.25f)
            c = c + halcyx::ColorVector::white * 0.3f;
        const halcyx::WideString label = teamFlag ? localised("chatWindow_team") : halcyx::WideString();
        halcyx::ColorVector a = halcyx::ColorVector::white;
        halcyx::ColorVector b = halcyx::ColorVector::white;
        if (const halcyx::Style* s = style()) {
            a = s->kyvTextColor();
            b = s->buttonYellowColor();
        }
        // The line break comes first, which lets lines simply be appended to chatLog_. Then follow
        // the player's colour, the label and name in the second colour, and the text in the third.
        prefix.format("\n<col:%d>", packColour(c));
        prefix += u'\x7F';
        halcyx::WideString rest;
        rest.format("<col:%d>", packColour(b));
        prefix += rest;
        prefix += label;
        prefix += halcyx::FormattedText::escape(halcyx::WideString(player->nameText()));
        rest.format(":<col:%d> ", packColour(a));
        prefix += rest;
    }
    const halcyx::WideString line = prefix + message;
    // The log grows even when no screen is open; the screen gets both the bare text and the
    // finished line.
    chatLog_ += line;
    if (ClientWindow* screen = findClientWindow())
        screen->chatMessage(sender, message, line, teamFlag);
}

void Client::onChecksums(const uint8_t* data, size_t length)
{
    ChecksumsMessage message;
    if (!message.fromBytes(data, length))
        return;
    // Waits here until canRunTick finds local values as well and compares the two.
    keepChecksumList(hostChecksums_, ChecksumList{message.frame, std::move(message.values)});
}

void Client::onFrame(const uint8_t* data, size_t length)
{
    auto frame = std::make_unique<CommandFrame>();
    if (!frame->assign(data, length)) {
        // A refused frame still stands for its tick, as a frame without
        // commands, so that the gate never waits for it forever.
        MessageReader in(data, length);
        // Reads the fixed front of the frame: type, a skipped word, the random value, a skipped
        // word, the next frame and the frame's own number. If even these six words are not there,
        // the tick cannot be identified and the message is dropped.
        in.i32();
        in.i32();
        const int32_t random = in.i32();
        in.i32();
        const int32_t next = in.i32();
        const int32_t number = in.i32();
        if (!in.ok())
            return;
        MessageWriter header(kMessageFrame);
        header.i32(0);
        header.i32(random);
        header.i32(0); // no commands, no records
        header.i32(next);
        header.i32(number);
        // executeFrame takes a checksum only from frame 0 upwards, so -1 makes it skip this one.
        header.i32(-1); // no checksum
        header.i32(0);
        const std::vector<uint8_t>& bytes = header.data();
        if (!frame->assign(bytes.data(), bytes.size()))
            return;
    }
    // Frames are queued as they arrive and not sorted; the gate looks them up by number.
    receivedFrames_.push_back(std::move(frame));
}

// Applies one record of a frame: a skipped word, a 16-bit entity index, a length and the delta
// itself. Runs during the tick, after that frame's commands.
void Client::applyCharDelta(const std::vector<uint8_t>& record)
{
    MessageReader in(record.data(), record.size());
    in.i32();
    const uint16_t index = in.u16();
    const int32_t deltaLength = in.i32();
    if (!in.ok())
        return;
    // The sign is tested first, because a negative length would turn into a huge number in the
    // cast.
    if (deltaLength < 0 || static_cast<uint32_t>(deltaLength) > kMaxDeltaBytes) {
        halcyx::reportErrorAt(halcyx::warningChannel, "game/net/client-receive", 440,
                              "Excessive size in char delta net msg");
        return;
    }
    const uint8_t* delta = in.bytes(static_cast<size_t>(deltaLength));
    if (!delta || !World::current)
        return;
    auto file = halcyx::makeRef<halcyx::StringFile>(
        halcyx::String::fromBytes(reinterpret_cast<const char*>(delta), static_cast<uint32_t>(deltaLength)));
    file->seek(0);
    AttributeChanges changes;
    {
        halcyx::BIStream stream(file.get(), true);
        // The whole delta is read before the entity is touched, so a delta that cannot be read
        // changes nothing.
        if (!changes.readDelta(stream))
            return;
    }
    EntityTable& table = World::current->entities();
    // An index beyond the table lands on the table's null entity, while an empty slot inside it
    // gives null and is skipped below.
    Entity* entity = index < table.slotCount() ? table.slot(index).entity : &table.nullEntity();
    if (entity)
        entity->applyAttributeChanges(changes, true);
}

// ---- Sends

void Client::sendBytes(const std::vector<uint8_t>& bytes)
{
    send(bytes.data(), bytes.size(), true);
}

void Client::sendPlayerInfo()
{
    PlayerInfoMessage message;
    message.info = ownPlayer_;
    sendBytes(message.toBytes());
}

void Client::sendSquads()
{
    SquadMessage message;
    message.playerId = playerId_;
    // The payloads are moved and not copied, so they can be sent once; the clear brings the
    // moved-from list back to a known empty state, and a second call would send a squad without
    // members.
    message.payloads = std::move(squadFiles_);
    squadFiles_.clear();
    sendBytes(message.toBytes());
}

void Client::sendLoaded()
{
    sendBytes(makeTypeMessage(kMessageLoaded));
}

void Client::sendOutOfSync()
{
    OutOfSyncMessage message;
    message.playerId = playerId_;
    sendBytes(message.toBytes());
}

void Client::sendChat(const halcyx::WideString& text, uint16_t team, EntityHandle unit)
{
    ChatMessage message;
    // Team 0 means everybody. The text goes out as typed, because the receiving side does the
    // escaping.
    message.type = team != 0 ? kMessageChatTeam : kMessageChatAll;
    message.target = team;
    message.speaker = unit;
    message.text = text;
    sendBytes(message.toBytes());
}

// Returns false, with nothing sent, when the changes cannot be written or are too long for one
// message.
bool Client::sendCharDelta(const AttributeChanges& changes, EntityHandle character)
{
    // Written from a copy, so the caller's changes stay as they were.
    AttributeChanges record = changes;
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(file.get(), true);
        if (!record.writeDelta(out) || out.failed())
            return false;
    }
    CharacterDeltaMessage message;
    message.entityIndex = character.index();
    const halcyx::String& bytes = file->text();
    if (bytes.length() > CharacterDeltaMessage::maxDeltaBytes)
        return false;
    message.delta.assign(reinterpret_cast<const uint8_t*>(bytes.chars()),
                         reinterpret_cast<const uint8_t*>(bytes.chars()) + bytes.length());
    sendBytes(message.toBytes());
    return true;
}

void Client::sendCommands()
{
    CommandsMessage message;
    // The order in which the commands were queued is kept in the message. canRunTick calls this
    // only when something is waiting, so it sends no empty messages.
    for (const GameCommand& command : outgoing_)
        message.commands.push_back(command.toBytes());
    outgoing_.clear();
    sendBytes(message.toBytes());
}

namespace {

// The function object is created on first use and shared by all clients in the process; the two
// accessors below work the same way.
std::function<void(const GameCommand&)>& commandObserver()
{
    static std::function<void(const GameCommand&)> observer;
    return observer;
}

std::function<void(const World&)>& tickObserver()
{
    static std::function<void(const World&)> observer;
    return observer;
}

std::function<void(World&)>& frameObserver()
{
    static std::function<void(World&)> observer;
    return observer;
}

} // namespace

void Client::setFrameObserver(std::function<void(World& world)> observer)
{
    // Replaces the previous observer; passing an empty function turns the observing off.
    frameObserver() = std::move(observer);
}

void Client::observeFrame(World& world)
{
    // This observer may change the world, unlike the tick observer, which gets it as const.
    if (frameObserver())
        frameObserver()(world);
}

void Client::setTickObserver(std::function<void(const World& world)> observer)
{
    tickObserver() = std::move(observer);
}

void Client::afterTick(const World& world)
{
    if (tickObserver())
        tickObserver()(world);
}

void Client::setCommandObserver(std::function<void(const GameCommand& command)> observer)
{
    commandObserver() = std::move(observer);
}

// Every order ends up here. It is not carried out at once: it waits in outgoing_ for sendCommands,
// and takes effect when a received frame contains it.
void Client::queueCommand(EntityHandle actor, GameCommand command)
{
    // Orders given before every player has loaded would reach no frame.
    if (!allLoaded_)
        return;
    // Only the slot index is kept, and executeFrame resolves it again, so the order goes to
    // whatever unit is in that slot at that time.
    command.actorIndex = actor.index();
    outgoing_.push_back(command);
    // The observer sees only accepted commands, with the actor index already filled in.
    if (commandObserver())
        commandObserver()(command);
}

} // namespace kyv
