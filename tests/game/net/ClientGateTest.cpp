// The client's lock-step gate: when a tick may run, frames executed at their
// own tick only, catch-up, batched command sends, players who left, refused
// frames, checksum comparison, and a recording played back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/net/ChecksumsMessage.h"
#include "game/net/CommandsMessage.h"
#include "game/net/OutOfSyncMessage.h"
#include "tests/game/net/ClientFixture.h"

namespace {

using clienttest::CommandedEntity;
using clienttest::Message;
using clienttest::RecordingScreen;
using kyv::GameCommand;

// Plays the server by hand: each test delivers frame messages with a chosen number, next number
// and random value, sets the world's tick, and asks the client whether that tick may run.
// canRunTick is the question and executeFrame the step that consumes the frame of the current
// tick, so a test calls them in that order or sets tickCount itself before executing. What the
// client sends back lands in the recording host after a pump. The client's frame limit, its queue
// of received frames and the current world are the state that carries over from one step to the
// next.
class ClientGateTest : public clienttest::ClientFixture {
public:
    void SetUp() override
    {
        ClientFixture::SetUp();
        deliver(clienttest::welcome(1));
        deliver(clienttest::lobby({clienttest::playerRecord(1, "Ann"), clienttest::playerRecord(5, "Eve")}, ""));
        // Seats Ann at world index 1 and Eve at index 2. Eve's player id is 5, so a mix-up of id
        // and index shows in the tests that use her.
        seatPlayers({clienttest::playerRecord(1, "Ann"), clienttest::playerRecord(5, "Eve")});
        deliver(clienttest::start(1));
        // Commands given before this flag is set are dropped, so the tests that queue commands
        // depend on it.
        client->setAllLoaded(true);
    }
    kyv::World& world() { return *kyv::World::current; }
    // More than a query: the tick stays set for a following executeFrame, and the canRunTick call
    // is also where queued commands are sent and the catch-up step is chosen.
    bool gateAt(int32_t tick)
    {
        world().tickCount = tick;
        return client->canRunTick(world());
    }
    // The value is packed into the parameter word; entities that receive the command read it back
    // with parameterValue(), which lets a test tell its commands apart.
    static GameCommand commandOf(uint8_t code, uint16_t actor, uint32_t value = 0)
    {
        GameCommand command;
        command.code = code;
        command.actorIndex = actor;
        command.parameter = GameCommand::parameterWord(value, 0);
        return command;
    }
};

TEST_F(ClientGateTest, TicksBelowTheLimitRunFreelyAndTheLimitWaitsForItsOwnFrame)
{
    client->setFrameLimit(10);
    EXPECT_TRUE(gateAt(9));
    EXPECT_FALSE(gateAt(10));
    // Frame 12 arrives before frame 10 and stays queued. Frames are matched by number, not by
    // arrival.
    deliver(clienttest::frameMessage(12, 16));
    EXPECT_FALSE(gateAt(10)) << "frame 12 does not open tick 10";
    EXPECT_FALSE(client->executeFrame(world()));
    deliver(clienttest::frameMessage(10, 12, 77));
    EXPECT_TRUE(gateAt(10));
    ASSERT_TRUE(client->executeFrame(world()));
    EXPECT_EQ(client->frameLimit(), 12) << "a frame without commands still moves the limit";
    EXPECT_EQ(world().seedBase, 77) << "and the seed base";
    EXPECT_TRUE(gateAt(11));
    // Opened by the frame 12 that has waited since before frame 10 came; it becomes usable once
    // frame 10 has moved the limit to 12.
    EXPECT_TRUE(gateAt(12));
    ASSERT_TRUE(client->executeFrame(world()));
    EXPECT_EQ(client->frameLimit(), 16);
    EXPECT_TRUE(client->receivedFrames().empty());
    EXPECT_EQ(client->recording().frames().size(), 2u);

    // Without its player in the world the gate stays shut at the limit.
    deliver(clienttest::frameMessage(16, 20));
    // Leaves just the "no player" entry. Frame 16 is already queued, so the missing player is what
    // shuts the gate.
    world().players.resize(1);
    EXPECT_FALSE(gateAt(16));
    EXPECT_TRUE(gateAt(15));
}

TEST_F(ClientGateTest, TheWorldRunsUpToTheLimitAndOnWithEachFrame)
{
    world().setMapEnabled(true);
    world().tickLength = 0.1f;
    world().maxFrameStep = 10.0f;
    world().lastFrameMs = 0;
    world().updateFrame(5000, client.get(), nullptr);
    EXPECT_EQ(world().tickCount, 1) << "tick 0 runs on its own";
    // Frame 1 names 4 as the next frame, so ticks 1, 2 and 3 run and the world stops at tick 4,
    // for which no frame has come.
    deliver(clienttest::frameMessage(1, 4, 9));
    world().updateFrame(6000, client.get(), nullptr);
    EXPECT_EQ(world().tickCount, 4);
    EXPECT_EQ(world().seedBase, 9);
}

TEST_F(ClientGateTest, FramesPilingUpSetTheCatchUpStepUnlessCatchUpIsOff)
{
    // One waiting frame is normal and sets no step. From two on, the step in these rows equals the
    // number of frames waiting.
    const struct {
        int frames;
        bool noCatchUp;
        int32_t step;
    } cases[] = {{0, false, 0}, {1, false, 0}, {2, false, 2}, {4, false, 4}, {4, true, 0}};
    world().tickCount = 5;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        // A new client for each row, so neither queued frames nor a step carries over. The frames
        // are numbered from 20, beyond tick 5 and limit 10, so they pile up while the gate stays
        // open.
        kyv::Client behind(nullptr);
        behind.setAllLoaded(true);
        behind.setFrameLimit(10);
        behind.setNoCatchUp(c.noCatchUp);
        for (int i = 0; i < c.frames; ++i) {
            const Message frame = clienttest::frameMessage(20 + i, 21 + i);
            behind.receive(frame.data(), frame.size(), halcyx::Network::noPeer);
        }
        EXPECT_TRUE(behind.canRunTick(world()));
        EXPECT_EQ(behind.catchUpStep(), c.step);
    }
}

TEST_F(ClientGateTest, CommandsGoOutTogetherAtMostEveryThirdTick)
{
    // A limit far ahead keeps the gate open without frames, so sending depends on the tick alone.
    client->setFrameLimit(100);
    client->commandSimple(kyv::EntityHandle(4, 1), 1);
    client->commandSimple(kyv::EntityHandle(5, 1), 8);
    for (int32_t tick : {0, 1, 2}) {
        gateAt(tick);
        pump();
        EXPECT_EQ(host.count(kyv::kMessageCommands), 0u) << tick;
    }
    gateAt(3);
    pump();
    const std::vector<Message> sent = host.ofType(kyv::kMessageCommands);
    ASSERT_EQ(sent.size(), 1u);
    kyv::CommandsMessage message;
    ASSERT_TRUE(message.fromBytes(sent[0].data(), sent[0].size()));
    ASSERT_EQ(message.commands.size(), 2u);
    EXPECT_EQ(GameCommand::read(message.commands[1].data()).code, 8);
    EXPECT_TRUE(client->outgoingCommands().empty());
    EXPECT_EQ(client->lastSendTick(), 3);

    // The last send was at tick 3: tick 5 is two ticks later and too early, tick 6 is the third
    // and sends.
    client->commandSimple(kyv::EntityHandle(4, 1), 1);
    gateAt(5);
    pump();
    EXPECT_EQ(host.count(kyv::kMessageCommands), 1u);
    gateAt(6);
    pump();
    EXPECT_EQ(host.count(kyv::kMessageCommands), 2u);
}

TEST_F(ClientGateTest, TheCommandObserverHearsEachQueuedCommandStampedAndNoneBeforeLoading)
{
    std::vector<GameCommand> heard;
    kyv::Client::setCommandObserver([&heard](const GameCommand& command) { heard.push_back(command); });
    client->setAllLoaded(false);
    client->commandSimple(kyv::EntityHandle(4, 1), 1);
    client->setAllLoaded(true);
    client->commandSimple(kyv::EntityHandle(5, 1), 8);
    client->commandSimple(kyv::EntityHandle(6, 1), 9);
    // The observer is static and its lambda refers to the local list, so it must be cleared before
    // this test returns or a later command would write to a dead vector.
    kyv::Client::setCommandObserver({});
    client->commandSimple(kyv::EntityHandle(7, 1), 10);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].code, 8);
    EXPECT_EQ(heard[0].actorIndex, 5);
    EXPECT_EQ(heard[1].actorIndex, 6);
    // Four commands were given. The one before loading was neither heard nor queued; the last was
    // queued though no observer was left to hear it.
    EXPECT_EQ(client->outgoingCommands().size(), 3u);
}

TEST_F(ClientGateTest, EachCommandGoesToItsActingEntityAndBadIndicesAreSkipped)
{
    CommandedEntity* unit = addUnit(1);
    const uint16_t index = unit->handle().index();
    deliver(
        clienttest::frameMessage(1, 2, 0,
                                 {commandOf(GameCommand::Move, index, 1), commandOf(GameCommand::Move, 0, 2),
                                  commandOf(GameCommand::Move, 0xFFFF, 3), commandOf(GameCommand::Stop, index, 4)}));
    world().tickCount = 1;
    ASSERT_TRUE(client->executeFrame(world()));
    // The two bad indices, 0 and 0xFFFF, sit between the good commands: values 1 and 4 arriving in
    // order show that a skipped command does not end the frame.
    ASSERT_EQ(unit->commands.size(), 2u);
    EXPECT_EQ(unit->commands[0].parameterValue(), 1);
    EXPECT_EQ(unit->commands[1].parameterValue(), 4);
}

// The command's parameter carries the player id, 5, not the world index, 2. Its actor index is 0,
// which would get a Move skipped but does not stop this command.
TEST_F(ClientGateTest, APlayerWhoLeftIsFoundByIdEvenWithoutUnits)
{
    // The test hands the screen to nothing else: having the client as its parent is what brings it
    // the callbacks.
    RecordingScreen* screen = new RecordingScreen(client.get());
    // Player 5 (world player 2) owns no unit: its id alone names it.
    deliver(clienttest::frameMessage(1, 2, 0, {commandOf(GameCommand::PlayerLeft, 0, 5)}));
    world().tickCount = 1;
    ASSERT_TRUE(client->executeFrame(world()));
    ASSERT_EQ(screen->left.size(), 1u);
    EXPECT_EQ(screen->left[0], 5);
    ASSERT_EQ(screen->chats.size(), 1u);
    EXPECT_EQ(screen->chats[0].sender, 5);
    // The player's name, a newline and the notice.
    EXPECT_EQ(screen->chats[0].message.toNarrow(), halcyx::String("Eve\nnet_playerLeft"));

    // An id nobody holds changes nothing.
    deliver(clienttest::frameMessage(2, 3, 0, {commandOf(GameCommand::PlayerLeft, 0, 77)}));
    world().tickCount = 2;
    ASSERT_TRUE(client->executeFrame(world()));
    EXPECT_EQ(screen->left.size(), 1u);
}

TEST_F(ClientGateTest, ARefusedFrameCountsAsAnEmptyFrameOfItsTick)
{
    client->setFrameLimit(4);
    CommandedEntity* unit = addUnit(1);
    Message bad = clienttest::frameMessage(4, 8, 31, {commandOf(GameCommand::Move, unit->handle().index())});
    // These two bytes are the low end of the command count, low byte first: 0x03E9 is 1001, while
    // the message holds one command.
    bad[12] = 0xE9; // 1001 commands claimed
    bad[13] = 0x03;
    deliver(bad);
    EXPECT_TRUE(gateAt(4)) << "the gate does not wait for it forever";
    ASSERT_TRUE(client->executeFrame(world()));
    EXPECT_TRUE(unit->commands.empty());
    // The next frame number and the random value are still taken from the refused message, so the
    // client keeps step with the server although the command is lost.
    EXPECT_EQ(client->frameLimit(), 8);
    EXPECT_EQ(world().seedBase, 31);
    EXPECT_TRUE(client->hostChecksums().empty()) << "a refused frame carries no checksum";

    // Not even a header: nothing is queued.
    deliver(Message{1, 0, 0, 0, 0, 0});
    // Frame 4 left the queue when it was executed, so an entry here could only come from the
    // six-byte message.
    EXPECT_TRUE(client->receivedFrames().empty());
}

class ClientChecksumTest : public ClientGateTest {
public:
    void SetUp() override
    {
        ClientGateTest::SetUp();
        world().multiplayer = 1;
        // The switch is static and outlives this client; the fixture's TearDown turns it off again
        // for the tests that follow.
        kyv::Client::setChecksumMode(true);
    }
    // The world's checksum at its tick.
    int32_t localChecksum()
    {
        std::vector<uint32_t> values;
        world().computeChecksums(values);
        return static_cast<int32_t>(values.at(0));
    }
    void announceHost(int32_t frame, std::vector<int32_t> values)
    {
        kyv::ChecksumsMessage message;
        message.frame = frame;
        message.values = std::move(values);
        deliver(message.toBytes());
    }
};

TEST_F(ClientChecksumTest, DifferentChecksumsSendOneOutOfSyncAndEqualOnesNone)
{
    addUnit(1);
    for (int32_t tick = 1; tick <= 4; ++tick)
        deliver(clienttest::frameMessage(tick, tick + 1));
    world().tickCount = 1;
    ASSERT_TRUE(client->executeFrame(world()));
    ASSERT_EQ(client->localChecksums().size(), 1u);
    // Sends the client's own list back as the host's, so the two agree whatever the checksum's
    // value is.
    announceHost(1, {client->localChecksums()[0].values});
    gateAt(2);
    pump();
    EXPECT_EQ(host.count(kyv::kMessageOutOfSync), 0u);
    EXPECT_TRUE(client->hostChecksums().empty()) << "compared lists are dropped";
    EXPECT_TRUE(client->localChecksums().empty());

    for (int32_t tick = 2; tick <= 3; ++tick) {
        world().tickCount = tick;
        const int32_t value = localChecksum();
        ASSERT_TRUE(client->executeFrame(world()));
        // One more than the world's own checksum, so ticks 2 and 3 both disagree and would give
        // two messages if each were reported.
        announceHost(tick, {value + 1});
        gateAt(tick + 1);
    }
    // Here the host's list arrives before the client has run tick 4, the reverse of the order used
    // above.
    announceHost(4, {1, 2});
    world().tickCount = 4;
    ASSERT_TRUE(client->executeFrame(world()));
    gateAt(5);
    pump();
    EXPECT_EQ(host.count(kyv::kMessageOutOfSync), 1u) << "207 goes out once";
    EXPECT_TRUE(client->outOfSyncSent());
}

TEST_F(ClientChecksumTest, WithTheSwitchOffNothingIsComputedOrCompared)
{
    kyv::Client::setChecksumMode(false);
    deliver(clienttest::frameMessage(1, 2));
    world().tickCount = 1;
    ASSERT_TRUE(client->executeFrame(world()));
    EXPECT_TRUE(client->localChecksums().empty());
    announceHost(1, {123});
    gateAt(2);
    pump();
    // The host's list is still stored on arrival; with the switch off it is not compared and so
    // not dropped.
    EXPECT_EQ(client->hostChecksums().size(), 1u);
    EXPECT_EQ(host.count(kyv::kMessageOutOfSync), 0u);
}

TEST_F(ClientGateTest, ARecordingPlayedBackRunsTheSameFramesWithTheSameSeeds)
{
    CommandedEntity* unit = addUnit(1);
    const uint16_t index = unit->handle().index();
    for (int32_t tick = 1; tick <= 3; ++tick)
        deliver(clienttest::frameMessage(tick, tick + 1, 100 + tick, {commandOf(GameCommand::Move, index, tick)}));
    std::vector<int32_t> seeds;
    for (int32_t tick = 1; tick <= 3; ++tick) {
        world().tickCount = tick;
        ASSERT_TRUE(client->executeFrame(world()));
        seeds.push_back(world().seedBase);
    }
    // A copy, taken before the client that holds the recording is destroyed.
    const kyv::Recording recorded = client->recording();

    // A fresh client and world: the recorded lobby's first player is the one that plays.
    client.reset();
    kyv::World::current = std::make_unique<kyv::World>();
    kyv::World::current->reset();
    seatPlayers({clienttest::playerRecord(1, "Ann"), clienttest::playerRecord(5, "Eve")});
    CommandedEntity* replayed = addUnit(1);
    // Recorded commands name their entity by index, so the replay reaches this unit only if the
    // new world gives it the index the old one had.
    ASSERT_EQ(replayed->handle().index(), index);
    kyv::Client player(nullptr);
    // Stands in for the welcome, lobby and start messages and for setAllLoaded, none of which this
    // client gets.
    player.playRecording(recorded);
    EXPECT_EQ(player.playerId(), 1);
    EXPECT_TRUE(player.allLoaded());
    EXPECT_TRUE(player.noCatchUp());
    for (int32_t tick = 1; tick <= 3; ++tick) {
        world().tickCount = tick;
        ASSERT_TRUE(player.executeFrame(world())) << tick;
        // The seeds were stored from tick 1 on, so tick 1 is entry 0; the frames carried 101, 102
        // and 103.
        EXPECT_EQ(world().seedBase, seeds[static_cast<size_t>(tick - 1)]);
    }
    ASSERT_EQ(replayed->commands.size(), 3u);
    EXPECT_EQ(replayed->commands[2].parameterValue(), 3);
}

} // namespace
