// The command frame: its header and message, the 1000-command limit on both
// sides, the checksum it carries, the reset after sending, and the frame
// message and recorded frame read back only when every count and length
// lies within the bytes.
#include "game/net/CommandFrame.h"

#include <gtest/gtest.h>

#include <string>

#include "halcyx/memory/ErrorReport.h"
#include "tests/game/net/NetTestBytes.h"

namespace {

using kyv::CommandFrame;
using kyv::EntityHandle;
using kyv::GameCommand;
using nettest::Bytes;
using nettest::i32At;
using nettest::u16At;

// Every field depends on n or is fixed, so a command that is swapped, shifted or cut shows up in a
// comparison. For n = 99 the code is 99 % 38 = 23, the actor 100 and the low three bits 3.
GameCommand numbered(uint32_t n)
{
    GameCommand command;
    command.code = static_cast<uint8_t>(n % 38);
    command.actorIndex = static_cast<uint16_t>(n + 1);
    command.handleA = EntityHandle(static_cast<uint16_t>(n), 7);
    command.point = halcyx::Vector3(static_cast<float>(n), 0.5f, -1.0f);
    command.parameter = GameCommand::parameterWord(n, n & 7u);
    return command;
}

// Every message the frame broadcast.
struct Sent {
    std::vector<Bytes> messages;
    // The bytes are copied during the call, because the frame empties itself after sending. The
    // returned function holds a pointer to this Sent, which must therefore outlive it.
    CommandFrame::Broadcast broadcast()
    {
        return [this](const uint8_t* data, size_t size) { messages.emplace_back(data, data + size); };
    }
};

// A frame with commands and two records, as the server would fill it.
CommandFrame filledFrame(uint32_t commands)
{
    CommandFrame frame;
    for (uint32_t i = 0; i < commands; ++i)
        EXPECT_TRUE(frame.addCommand(numbered(i)));
    const uint8_t delta[] = {9, 8, 7};
    frame.addRecord(delta, sizeof delta);
    // An empty record still counts as one and travels as a length of 0, so the record count is 2.
    frame.addRecord(nullptr, 0);
    return frame;
}

// Sending resets the frame, so it is taken by reference and a second call would send an empty one.
// A failed EXPECT does not stop the test, hence the guard before the first message is read.
Bytes sentMessage(CommandFrame& frame, int32_t at = 5, int32_t next = 9, int32_t random = 1234)
{
    Sent sent;
    frame.send(sent.broadcast(), at, next, random);
    EXPECT_EQ(sent.messages.size(), 1u);
    return sent.messages.empty() ? Bytes() : sent.messages[0];
}

// A checksum frame of -1 means that no checksum is held; tick 0 could not serve for that, being a
// tick itself.
void expectEmpty(const CommandFrame& frame)
{
    EXPECT_EQ(frame.count(), 0);
    EXPECT_TRUE(frame.records().empty());
    EXPECT_EQ(frame.checksumFrame(), -1);
    EXPECT_EQ(frame.checksum(), 0);
}

// Counts the warnings reported while it lives.
class Warnings {
public:
    // The handler captures nothing, so the lines it collects live in a static list that is cleared
    // here for each new object. The old handler is saved before it is replaced, and the destructor
    // puts it back even when an ASSERT leaves the test early.
    Warnings()
    {
        lines().clear();
        previous_ = halcyx::warningChannel.handler;
        halcyx::warningChannel.setHandler([](const char* line) {
            lines().push_back(line);
            return 0;
        });
    }
    ~Warnings() { halcyx::warningChannel.setHandler(previous_); }
    static std::vector<std::string>& lines()
    {
        static std::vector<std::string> seen;
        return seen;
    }

private:
    halcyx::ReportHandler previous_;
};

TEST(CommandFrameTest, AnEmptyFrameSendsItsThirtyTwoByteHeader)
{
    CommandFrame frame;
    expectEmpty(frame);
    EXPECT_EQ(frame.capacity(), 1);
    const Bytes message = sentMessage(frame, 13, 17, 32767);
    ASSERT_EQ(message.size(), 32u);
    // The header is the type, a zero word, the random value, two 16-bit counts for commands and
    // records, the next frame, this frame, and the checksum's tick and value. The next frame comes
    // before the current one, so 17 stands at 16 and 13 at 20.
    EXPECT_EQ(i32At(message, 0), 1);
    EXPECT_EQ(i32At(message, 4), 0);
    EXPECT_EQ(i32At(message, 8), 32767);
    EXPECT_EQ(u16At(message, 12), 0);
    EXPECT_EQ(u16At(message, 14), 0);
    EXPECT_EQ(i32At(message, 16), 17);
    EXPECT_EQ(i32At(message, 20), 13);
    EXPECT_EQ(i32At(message, 24), -1);
    EXPECT_EQ(i32At(message, 28), 0);
}

TEST(CommandFrameTest, AMessageCarriesCommandsThenLengthPrefixedRecordsAndAssignsBack)
{
    CommandFrame frame = filledFrame(3);
    frame.setChecksum(-77, 4);
    const Bytes message = sentMessage(frame);
    // A command takes 27 bytes, so three end at 32 + 81 = 113. The first record's length is there,
    // its bytes start at 117, and the empty record's length is at 120, which makes 124 bytes in
    // all.
    ASSERT_EQ(message.size(), 32u + 3 * 27 + (4 + 3) + 4);
    EXPECT_EQ(u16At(message, 12), 3);
    EXPECT_EQ(u16At(message, 14), 2);
    EXPECT_EQ(i32At(message, 24), 4);
    EXPECT_EQ(i32At(message, 28), -77);
    EXPECT_EQ(i32At(message, 32 + 81), 3);
    EXPECT_EQ(message[32 + 81 + 4], 9);
    EXPECT_EQ(i32At(message, 32 + 81 + 7), 0);
    // Sent: empty again, its room kept.
    expectEmpty(frame);
    EXPECT_EQ(frame.capacity(), 3);

    CommandFrame received;
    ASSERT_TRUE(received.assign(message.data(), message.size()));
    ASSERT_EQ(received.count(), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(received.command(i), numbered(static_cast<uint32_t>(i)));
    EXPECT_EQ(received.records(), (std::vector<Bytes>{{9, 8, 7}, {}}));
    EXPECT_EQ(received.frame(), 5);
    EXPECT_EQ(received.nextFrame(), 9);
    EXPECT_EQ(received.random(), 1234);
    EXPECT_EQ(received.checksumFrame(), 4);
    EXPECT_EQ(received.checksum(), -77);
}

TEST(CommandFrameTest, AFrameHoldsAThousandCommandsAndTheRestWait)
{
    CommandFrame frame;
    for (uint32_t i = 0; i < 1000; ++i)
        ASSERT_TRUE(frame.addCommand(numbered(i)));
    EXPECT_TRUE(frame.isFull());
    EXPECT_FALSE(frame.addCommand(numbered(1000)));
    EXPECT_EQ(frame.count(), 1000);
    const Bytes message = sentMessage(frame);
    EXPECT_EQ(message.size(), 32u + 27000);
    CommandFrame received;
    EXPECT_TRUE(received.assign(message.data(), message.size()));
    EXPECT_EQ(received.count(), 1000);
    // The next frame takes commands again.
    EXPECT_TRUE(frame.addCommand(numbered(1000)));
}

TEST(CommandFrameTest, AMessageOfMoreThanAThousandCommandsIsReportedAndLeavesTheFrameEmpty)
{
    CommandFrame big;
    for (uint32_t i = 0; i < 1000; ++i)
        big.addCommand(numbered(i));
    Bytes message = sentMessage(big);
    // The message grows by the 27 bytes of one command, so its length agrees with the forged count
    // of 1001 and only the limit can refuse it.
    message.resize(message.size() + 27);
    nettest::setU16(message, 12, 1001);
    Warnings warnings;
    CommandFrame received;
    EXPECT_FALSE(received.assign(message.data(), message.size()));
    expectEmpty(received);
    ASSERT_EQ(Warnings::lines().size(), 1u);
    EXPECT_NE(Warnings::lines()[0].find("Invalid number of commands passed"), std::string::npos);
}

TEST(CommandFrameTest, TheChecksumOfTheLatestTickIsKeptEvenWhenTheCommandAreaGrows)
{
    CommandFrame frame;
    // Tick 12 replaces 8, the late report for 10 is ignored, and the second one for 12 does not
    // overwrite the first, so 222 stays.
    frame.setChecksum(111, 8);
    frame.setChecksum(222, 12);
    frame.setChecksum(333, 10);
    frame.setChecksum(444, 12);
    EXPECT_EQ(frame.checksumFrame(), 12);
    EXPECT_EQ(frame.checksum(), 222);
    // A new frame has room for one command, so forty force it to grow, and the checksum must
    // survive each move.
    for (uint32_t i = 0; i < 40; ++i)
        frame.addCommand(numbered(i));
    EXPECT_EQ(frame.checksumFrame(), 12);
    EXPECT_EQ(frame.checksum(), 222);
    const Bytes message = sentMessage(frame);
    EXPECT_EQ(i32At(message, 24), 12);
    EXPECT_EQ(i32At(message, 28), 222);
}

TEST(CommandFrameTest, AMessageShorterThanItsCountsIsRefusedAtEveryCut)
{
    CommandFrame frame = filledFrame(2);
    const Bytes message = sentMessage(frame);
    // The message is 32 + 54 + 7 + 4 = 97 bytes. The cuts run from nothing to 96 and so fall
    // inside the header, the commands, a record and the last record's length.
    for (size_t cut = 0; cut < message.size(); ++cut) {
        SCOPED_TRACE(cut);
        CommandFrame received;
        received.addCommand(numbered(99)); // whatever it held goes
        EXPECT_FALSE(received.assign(message.data(), cut));
        expectEmpty(received);
    }
    // A record length running past the end, and a negative one.
    for (int32_t length : {8, -1}) {
        Bytes forged = message;
        nettest::setI32(forged, 32 + 54, length);
        CommandFrame received;
        EXPECT_FALSE(received.assign(forged.data(), forged.size())) << length;
        expectEmpty(received);
    }
}

TEST(CommandFrameTest, AWrittenFrameReadsBackAndACutOrOversizedOneIsRefused)
{
    CommandFrame frame = filledFrame(4);
    frame.setChecksum(5, 6);
    const Bytes message = sentMessage(frame, 21, 25, 77);
    CommandFrame received;
    ASSERT_TRUE(received.assign(message.data(), message.size()));

    nettest::MemoryStream written;
    ASSERT_TRUE(received.write(written.out()));
    const Bytes bytes = written.bytes();
    // On disk a 32-bit command count comes before the header and a 32-bit record count before the
    // records: 4 + 32 + 108 + 4 + 7 + 4 = 159 bytes.
    ASSERT_EQ(bytes.size(), 4u + 32 + 4 * 27 + 4 + (4 + 3) + 4);
    EXPECT_EQ(i32At(bytes, 0), 4);

    nettest::MemoryStream in(bytes);
    CommandFrame read;
    ASSERT_TRUE(read.read(in.in()));
    EXPECT_EQ(Bytes(read.header(), read.header() + 32), Bytes(message.begin(), message.begin() + 32));
    ASSERT_EQ(read.count(), 4);
    EXPECT_EQ(read.command(3), numbered(3));
    EXPECT_EQ(read.records(), received.records());
    // A copy is a frame of its own.
    std::unique_ptr<CommandFrame> copy = read.clone();
    // Clearing the source shows that the clone shares neither commands nor records with it.
    read.clear();
    EXPECT_EQ(copy->count(), 4);
    EXPECT_EQ(copy->frame(), 21);
    EXPECT_EQ(copy->records(), received.records());

    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        nettest::MemoryStream shortFile(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
        CommandFrame failed;
        halcyx::BIStream& stream = shortFile.in();
        EXPECT_FALSE(failed.read(stream));
        // The stream must be marked as failed too, so that a caller reading several frames in a
        // row can tell a cut file from its proper end.
        EXPECT_TRUE(stream.failed());
        expectEmpty(failed);
    }
    // Counts beyond the limit or the bytes: 1001 commands, 2^32-1 records, a record longer than the rest.
    const std::pair<size_t, int32_t> forged[] = {{0, 1001}, {4 + 32 + 108, -1}, {4 + 32 + 108 + 4, 1 << 30}};
    for (const auto& [at, value] : forged) {
        SCOPED_TRACE(at);
        Bytes changed = bytes;
        nettest::setI32(changed, at, value);
        nettest::MemoryStream file(changed);
        CommandFrame failed;
        EXPECT_FALSE(failed.read(file.in()));
        expectEmpty(failed);
    }
}

} // namespace
