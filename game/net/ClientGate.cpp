// The client's lock-step gate: when a tick may run, the execution of each
// tick's command frame, catch-up, players who left, checksum comparison and
// the playback of a recording.
#include <algorithm>
#include <utility>

#include "common/Language.h"
#include "game/entity/Entity.h"
#include "game/net/Client.h"
#include "game/net/LobbyStateMessage.h"
#include "game/net/Server.h"
#include "game/world/World.h"
#include "halcyx/string/WideString.h"

namespace kyv {

namespace {

// Whether checksums are computed, exchanged and compared; off in normal play.
uint8_t checksumSwitch = 0;

// A text made safe for the markup.
halcyx::WideString escapedText(const halcyx::WideString& text)
{
    halcyx::WideString out;
    for (uint32_t i = 0; i < text.length(); ++i) {
        out += text[i];
        // Doubling the sign makes it plain text: "a<b" becomes "a<<b".
        if (text[i] == u'<' || text[i] == u'~')
            out += text[i];
    }
    return out;
}

// Looks in the world's own players and not in the client's lobby list; the two can differ once
// somebody has left.
bool hasPlayer(const World& world, int32_t id)
{
    for (const Player& player : world.players)
        if (player.info.playerId == id)
            return true;
    return false;
}

} // namespace

// Lists are kept oldest first, so the surplus is cut from the front. The cap keeps the store from
// growing when lists never find a partner to compare with.
void Client::keepChecksumList(std::vector<ChecksumList>& lists, ChecksumList list)
{
    lists.push_back(std::move(list));
    if (lists.size() > kMostChecksumLists)
        lists.erase(lists.begin(), lists.begin() + static_cast<std::ptrdiff_t>(lists.size() - kMostChecksumLists));
}

bool Client::checksumMode()
{
    return checksumSwitch != 0;
}

void Client::setChecksumMode(bool on)
{
    // The switch belongs to the whole process and not to one client, so it affects every client in
    // it.
    checksumSwitch = on ? 1 : 0;
}

// More than a question: it also sends the queued commands, compares checksums and sets the
// catch-up step, so calling it has effects even when it answers false.
bool Client::canRunTick(const World& world)
{
    if (!allLoaded_)
        return false;
    // Commands go out at most every 3 ticks.
    if (!outgoing_.empty() && world.tickCount > lastSendTick_ + 2) {
        // With the last send at tick 10, ticks 11 and 12 hold new commands back and tick 13 sends
        // them all in one message.
        sendCommands();
        lastSendTick_ = world.tickCount;
    }
    if (checksumSwitch && !hostChecksums_.empty() && !localChecksums_.empty())
        compareChecksums(world);
    const int32_t waiting = static_cast<int32_t>(receivedFrames_.size());
    // One waiting frame is normal play and gives 0; five waiting frames give a step of 5. Playback
    // switches this off, because there the whole game is waiting from the start.
    catchUpStep_ = waiting >= 2 && !noCatchUp_ ? waiting : 0;
    // Ticks before the limit need no frame. After a frame whose next frame is 12, ticks up to 11
    // run freely and tick 12 has to wait for its own.
    if (world.tickCount < frameLimit_)
        return true;
    if (receivedFrames_.empty() || !hasPlayer(world, playerId_))
        return false;
    return std::any_of(receivedFrames_.begin(), receivedFrames_.end(),
                       [&](const std::unique_ptr<CommandFrame>& f) { return f->frame() == world.tickCount; });
}

// The observer is called on every pass, also when no frame was executed.
void Client::runFrame(World& world)
{
    executeFrame(world);
    observeFrame(world);
}

// True means a frame was executed. False does not mean the tick is blocked: ticks between two
// frames may run and have no frame to execute.
bool Client::executeFrame(World& world)
{
    if (!canRunTick(world))
        return false;
    auto found = std::find_if(receivedFrames_.begin(), receivedFrames_.end(),
                              [&](const std::unique_ptr<CommandFrame>& f) { return f->frame() == world.tickCount; });
    if (found == receivedFrames_.end())
        return false;
    // The frame is taken out of the queue before its commands run, and this function owns it until
    // the recording takes it at the end.
    std::unique_ptr<CommandFrame> frame = std::move(*found);
    receivedFrames_.erase(found);

    // The state is summed before this frame's commands change it, so every side has to take its
    // values at this same point for them to be comparable.
    if (checksumSwitch && world.multiplayer) {
        std::vector<uint32_t> values;
        world.computeChecksums(values);
        ChecksumList local{world.tickCount, {}};
        for (uint32_t value : values)
            local.values.push_back(static_cast<int32_t>(value));
        if (server_)
            server_->broadcastChecksums(local.values, local.frame);
        keepChecksumList(localChecksums_, std::move(local));
    }
    // A negative checksum frame means that the frame brings no checksum.
    if (frame->checksumFrame() >= 0)
        keepChecksumList(hostChecksums_, ChecksumList{frame->checksumFrame(), {frame->checksum()}});

    EntityTable& table = world.entities();
    for (int32_t i = 0; i < frame->count(); ++i) {
        const GameCommand command = frame->command(i);
        if (command.code == GameCommand::PlayerLeft) {
            // The server names the player by id: one whose units are gone has no index to name it.
            if (hasPlayer(world, command.parameterValue()))
                playerLeft(command.parameterValue());
            // This command names a player and not a unit, so the actor lookup below must not see
            // it.
            continue;
        }
        // An index outside the table is treated as 0, which names no unit, and the command is
        // skipped.
        const uint16_t index = command.actorIndex < table.slotCount() ? command.actorIndex : 0;
        if (index == 0)
            continue;
        // The slot can be empty by now, since the unit may have gone between the order and its
        // execution.
        if (Entity* actor = table.slot(index).entity)
            actor->doCommand(command);
    }
    // Attribute changes follow the commands; swapping the two would let commands act on changed
    // attributes.
    for (const std::vector<uint8_t>& record : frame->records())
        applyCharDelta(record);
    frameLimit_ = frame->nextFrame();
    // The random base comes with the frame, so clients that execute the same frame go on from the
    // same value.
    world.seedBase = frame->random();
    // Ownership passes to the recording here, so everything needed from the frame must be read
    // before this line.
    recording_->addFrame(std::move(frame));
    return true;
}

// Settles one frame per call: the first host list that has a local list for the same frame.
// Without such a pair both stores stay as they are.
void Client::compareChecksums(const World& world)
{
    auto host = hostChecksums_.begin();
    const ChecksumList* local = nullptr;
    for (; host != hostChecksums_.end(); ++host) {
        for (const ChecksumList& candidate : localChecksums_)
            if (candidate.frame == host->frame)
                local = &candidate;
        if (local)
            break;
    }
    if (!local)
        return;
    ++checksumsCompared_;
    bool mismatch = false;
    if (host->values.size() != local->values.size()) {
        World::announceMessage(halcyx::WideString("Checksum frames differ in length!"), 0);
        mismatch = true;
    } else {
        const EntityTable& table = world.entities();
        for (size_t i = 0; i < host->values.size(); ++i) {
            if (host->values[i] == local->values[i])
                continue;
            mismatch = true;
            halcyx::WideString name;
            // An element's position doubles as a slot index, used only to find a name for the
            // message; element 0 and empty slots are reported without one.
            if (i != 0 && i < table.slotCount()) {
                if (Entity* entity = table.slot(static_cast<uint32_t>(i)).entity)
                    name = entity->getDisplayName();
            }
            halcyx::WideString text;
            text.format("Checksum frame %d: mismatched checksum for element %d(%s)", host->frame,
                        static_cast<int32_t>(i), name.toNarrow().chars());
            World::announceMessage(text, 0);
            // The debug log keeps it too: the screen's message list scrolls away.
            if (World::current)
                World::current->printMessage("%s", text.toNarrow().chars());
        }
    }
    // The server is told once, however many later frames differ as well.
    if (mismatch && !outOfSyncSent_) {
        sendOutOfSync();
        outOfSyncSent_ = 1;
    }
    // Copied first, because host points into the list that is about to be trimmed. Settling frame
    // 40 drops the lists up to and including 40 and keeps 42.
    const int32_t settled = host->frame;
    std::erase_if(hostChecksums_, [settled](const ChecksumList& l) { return l.frame <= settled; });
    std::erase_if(localChecksums_, [settled](const ChecksumList& l) { return l.frame <= settled; });
}

void Client::playerLeft(int32_t id)
{
    if (World::current)
        World::current->onPlayerLeft(static_cast<uint32_t>(id));
    if (ClientWindow* screen = findClientWindow())
        screen->playerLeft(id);
    if (const PlayerInfo* player = findPlayer(id)) {
        // The name is the player's own: it reaches the markup escaped.
        const halcyx::WideString text = escapedText(halcyx::WideString(player->nameText())) +
            halcyx::WideString("\n") + language.errorText(halcyx::WideString("net_playerLeft"));
        addChatLine(id, text, 0);
    }
}

// Feeds the recorded messages to the ordinary handlers in the order lobby, start, squads, and then
// queues all the frames. The steps between them stand in for what a live session does while it
// loads.
void Client::playRecording(const Recording& recording, bool localGame)
{
    // The playing client stands for the recorded lobby's first player, so that
    // the gate finds its player in the world; it never sends anything.
    LobbyStateMessage lobby;
    const std::vector<uint8_t>& lobbyBytes = recording.lobbyMessage();
    if (lobby.fromBytes(lobbyBytes.data(), lobbyBytes.size()) && !lobby.players.empty())
        playerId_ = lobby.players.front().playerId;
    noCatchUp_ = 1;
    // A single player's recording plays as the local session it was.
    localSession_ = localGame || recording.localGame() ? 1 : 0;
    resetForGame();
    // The lobby handler uses playerId_ to find the own player and localSession_ to judge the
    // mission path, so both are set before this call.
    receive(lobbyBytes.data(), lobbyBytes.size(), halcyx::Network::noPeer);
    receive(recording.startMessage().data(), recording.startMessage().size(), halcyx::Network::noPeer);
    if (World::current) {
        World& world = *World::current;
        if (!missionPath_.isEmpty()) {
            loadingMission_ = 1;
            try {
                world.openMission(missionPath_, true, nullptr);
            } catch (...) {
                loadingMission_ = 0;
                // The flag is cleared before the error travels on, so a failed load does not leave
                // the client marked as loading.
                throw;
            }
            loadingMission_ = 0;
        }
        world.setGameOptions(gameOptions_, !localSession_);
        for (const PlayerInfo& player : players_)
            world.acceptPlayer(player);
    }
    // The start triggers ran in the recorded game as its squads were sent, before they were spawned.
    startTriggersRun_ = 0;
    runStartTriggers();
    // The squads handler ignores its message unless the start message was accepted, so this must
    // follow it.
    receive(recording.squadsMessage().data(), recording.squadsMessage().size(), halcyx::Network::noPeer);
    // The squads handler has just set these two; playback does not wait for a view.
    awaitingView_ = 0;
    viewTimerPending_ = 0;
    // Takes the place of the server's all-loaded message. If the start message was refused,
    // started_ is 0 and the gate stays shut.
    allLoaded_ = started_;
    // Frames are cloned because executing one hands it over to this client's own recording, while
    // the recording being played stays unchanged.
    for (const std::unique_ptr<CommandFrame>& frame : recording.frames())
        receivedFrames_.push_back(frame->clone());
}

} // namespace kyv
