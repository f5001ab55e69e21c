// The recorded game and the input recording: a save loads back byte for
// byte, blocks built from fewer than 4 bytes hold a zero, another tag or
// version keeps nothing, and a cut file or a count beyond the bytes left is
// refused without keeping anything.
#include "game/net/Recording.h"

#include <gtest/gtest.h>

#include "game/net/InputRecording.h"
#include "halcyx/file/CompressFile.h"
#include "halcyx/format/TaggedHeader.h"
#include "tests/game/net/NetTestBytes.h"

namespace {

using kyv::CommandFrame;
using kyv::GameCommand;
using kyv::InputRecording;
using kyv::Recording;
using nettest::Bytes;
using nettest::fileWithBody;
using nettest::MemoryStream;

// Builds a frame the way a received one comes about: a pending frame is filled and sent into a
// byte buffer, and a fresh frame is assigned from those bytes. The frame names tick + 4 as the
// next tick.
std::unique_ptr<CommandFrame> recordedFrame(int32_t tick, uint32_t commands, Bytes record)
{
    CommandFrame pending;
    for (uint32_t i = 0; i < commands; ++i) {
        GameCommand command;
        // The code keeps only the low 8 bits of the index, so in a frame of 1000 commands it
        // repeats: command 999 has code 231.
        command.code = static_cast<uint8_t>(i);
        command.actorIndex = static_cast<uint16_t>(tick);
        command.parameter = GameCommand::parameterWord(i * 3, 1);
        pending.addCommand(command);
    }
    // An empty record means none at all, so such a frame has no record rather than one of length
    // zero.
    if (!record.empty())
        pending.addRecord(record.data(), record.size());
    // The checksum belongs to the tick before: the frame of tick 5 carries 35 for tick 4.
    pending.setChecksum(tick * 7, tick - 1);
    Bytes message;
    pending.send([&](const uint8_t* data, size_t size) { message.assign(data, data + size); }, tick, tick + 4,
                 tick * 11);
    auto frame = std::make_unique<CommandFrame>();
    EXPECT_TRUE(frame->assign(message.data(), message.size()));
    return frame;
}

// The three frames cover no commands, a few with a record, and a thousand; tests reach them by
// index, so their order matters. Ticks 1, 5 and 9 follow on from one another, as recordedFrame
// names the tick 4 later. The three messages are longer than 4 bytes, since shorter ones would be
// stored as a zero.
Recording sampleRecording()
{
    Recording recording;
    const Bytes lobby(358 + 55, 0x5A);
    const Bytes start = {203, 0, 0, 0, 0x39, 0x30, 0, 0};
    const Bytes squads = {204, 0, 0, 0, 1, 0, 0, 0, 1, 2, 3};
    recording.setLobbyMessage(lobby.data(), lobby.size());
    recording.setStartMessage(start.data(), start.size());
    recording.setSquadsMessage(squads.data(), squads.size());
    recording.addFrame(recordedFrame(1, 0, {}));
    recording.addFrame(recordedFrame(5, 3, {1, 2, 3, 4}));
    recording.addFrame(recordedFrame(9, 1000, {}));
    return recording;
}

// Saves into a fresh memory file, so the result is the whole file, header included, and two
// results can be compared directly.
Bytes saved(Recording& recording)
{
    MemoryStream file;
    EXPECT_TRUE(recording.save(file.out()));
    return file.bytes();
}

// Bytes of a frame as a recording writes it.
Bytes frameBytes(const CommandFrame& frame)
{
    MemoryStream file;
    EXPECT_TRUE(frame.write(file.out()));
    return file.bytes();
}

// Frames are compared by the bytes they write. The ASSERT on the sizes guards the indexing below,
// but it leaves only this helper; the calling test goes on.
void expectSame(const Recording& a, const Recording& b)
{
    EXPECT_EQ(a.lobbyMessage(), b.lobbyMessage());
    EXPECT_EQ(a.startMessage(), b.startMessage());
    EXPECT_EQ(a.squadsMessage(), b.squadsMessage());
    ASSERT_EQ(a.frames().size(), b.frames().size());
    for (size_t i = 0; i < a.frames().size(); ++i)
        EXPECT_EQ(frameBytes(*a.frames()[i]), frameBytes(*b.frames()[i])) << i;
}

// An empty recording does not have empty blocks: its three messages read as four zero bytes, and
// only the frame list is empty.
void expectNothingKept(const Recording& recording)
{
    const Bytes zero(4, 0);
    EXPECT_EQ(recording.lobbyMessage(), zero);
    EXPECT_EQ(recording.startMessage(), zero);
    EXPECT_EQ(recording.squadsMessage(), zero);
    EXPECT_TRUE(recording.frames().empty());
}

// Appends the value with its lowest byte first, whatever the machine's byte order: 4 becomes 4, 0,
// 0, 0.
void appendU32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

TEST(RecordingTest, ASavedRecordingLoadsBackByteForByte)
{
    Recording recording = sampleRecording();
    const Bytes bytes = saved(recording);
    // The literal is split because "\02" in one piece would be read as a single octal escape. The
    // array is 14 bytes: 11 of tag, a zero, the digit and the closing zero, which is part of the
    // file too.
    const char header[] = "<recording>\0"
                          "2";
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + sizeof header), Bytes(header, header + sizeof header));

    Recording loaded;
    loaded.setStartMessage(bytes.data(), 9); // replaced by the load
    MemoryStream file(bytes);
    ASSERT_TRUE(loaded.load(file.in()));
    expectSame(loaded, recording);
    EXPECT_EQ(loaded.frames()[1]->records(), (std::vector<Bytes>{{1, 2, 3, 4}}));
    EXPECT_EQ(loaded.frames()[2]->count(), 1000);
    // Saving what was loaded must give the same file, which also covers anything expectSame does
    // not compare.
    EXPECT_EQ(saved(loaded), bytes);

    // A copy is deep: it outlives the original's clearing.
    Recording copy = loaded;
    // Clearing the source first makes a copy that shared its frames or blocks show up in the
    // comparison below.
    loaded.clear();
    expectNothingKept(loaded);
    expectSame(copy, recording);
}

TEST(RecordingTest, BlocksOfFewerThanFourBytesHoldAZero)
{
    Recording recording;
    // One byte short of the 4 that a block needs, so the recording must look as if nothing had
    // been set.
    const uint8_t three[] = {1, 2, 3};
    recording.setStartMessage(three, sizeof three);
    expectNothingKept(recording);
    const Bytes bytes = saved(recording);
    Recording loaded;
    MemoryStream file(bytes);
    ASSERT_TRUE(loaded.load(file.in()));
    expectNothingKept(loaded);
    // The body: three 4-byte zero blocks and no frames.
    Bytes body;
    for (int i = 0; i < 3; ++i) {
        appendU32(body, 4);
        appendU32(body, 0);
    }
    appendU32(body, 0);
    // The body is 28 bytes: three times a length and 4 bytes of data, then the frame count.
    // Comparing whole files works because fileWithBody compresses it as a recording does.
    EXPECT_EQ(bytes, fileWithBody("<recording>", 2, body));
}

TEST(RecordingTest, AnotherTagOrVersionOrACutFileKeepsNothing)
{
    Recording recording = sampleRecording();
    const Bytes bytes = saved(recording);
    Bytes body;
    for (int i = 0; i < 3; ++i) {
        appendU32(body, 4);
        appendU32(body, 0);
    }
    appendU32(body, 0);
    // The body is a sound one for version 2, so the first and the last two entries are wrong in
    // their header alone. Version 3 has a flags word before the frame count; the single word
    // behind the blocks is 0, which is refused as flags, and no count follows.
    std::vector<std::pair<std::string, Bytes>> files = {
        {"version 1", fileWithBody("<recording>", 1, body)},
        {"version 3", fileWithBody("<recording>", 3, body)},
        {"other tag", fileWithBody("<recordings>", 2, body)},
        {"input tag", fileWithBody("inprec", 1, body)},
    };
    // The header is 14 bytes, so the cuts fall before it, inside it, right behind it, shortly into
    // the compressed body, halfway and one byte before the end.
    for (size_t cut : {size_t{0}, size_t{5}, size_t{14}, size_t{20}, bytes.size() / 2, bytes.size() - 1})
        files.emplace_back("cut at " + std::to_string(cut),
                           Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
    for (const auto& [name, content] : files) {
        SCOPED_TRACE(name);
        // Starts filled, so the check below proves that a refused load also drops what was there
        // before.
        Recording loaded = sampleRecording();
        MemoryStream file(content);
        // The reference is kept because in() rewinds and makes a new stream at each call; asking
        // it again after the load would test a stream that had read nothing.
        halcyx::BIStream& in = file.in();
        EXPECT_FALSE(loaded.load(in));
        EXPECT_TRUE(in.failed());
        expectNothingKept(loaded);
    }
}

TEST(RecordingTest, CountsBeyondTheBytesLeftAreRefused)
{
    // One whole frame as it stands in a recording's body, to be placed behind a count that
    // promises more.
    const Bytes frame = frameBytes(*recordedFrame(1, 2, {7}));
    struct Case {
        const char* name;
        Bytes body;
    };
    // Writes the three blocks with 4 bytes of data each, but gives the first the length asked for.
    // With 4 the blocks are sound and the body is ready for its frame count.
    auto blocks = [](uint32_t lobbyLength) {
        Bytes b;
        appendU32(b, lobbyLength);
        appendU32(b, 0);
        for (int i = 0; i < 2; ++i) {
            appendU32(b, 4);
            appendU32(b, 0);
        }
        return b;
    };
    Case cases[] = {
        {"lobby block longer than the file", blocks(0x7FFFFFF0)},
        {"lobby block of 2^32-1", blocks(0xFFFFFFFF)},
        {"frame count beyond the bytes", blocks(4)},
        {"one frame promised, two missing", blocks(4)},
    };
    // The first two bodies get a frame count of 0, which leaves the lobby length as their only
    // fault.
    appendU32(cases[0].body, 0);
    appendU32(cases[1].body, 0);
    // More than 268 million frames are promised and no byte follows.
    appendU32(cases[2].body, 0x10000000);
    // The first of the three promised frames is complete, so this case shows that a frame already
    // read is not kept when a later one is missing.
    appendU32(cases[3].body, 3);
    cases[3].body.insert(cases[3].body.end(), frame.begin(), frame.end());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recording loaded;
        MemoryStream file(fileWithBody("<recording>", 2, c.body));
        EXPECT_FALSE(loaded.load(file.in()));
        expectNothingKept(loaded);
    }
}

// One entry has values and no events, the other events and untouched values, so both lists are
// saved empty and filled.
InputRecording sampleInput()
{
    InputRecording recording;
    InputRecording::Entry quiet;
    quiet.frame = 3;
    // The last value has all 32 bits set, which a narrower field would not bring back.
    quiet.values = {1, 2, 0xFFFFFFFFu};
    recording.add(quiet);
    InputRecording::Entry busy;
    busy.frame = 4;
    for (int i = 0; i < 3; ++i) {
        halcyx::InputRecord event;
        event.kind = halcyx::kRecordMousePress + static_cast<uint32_t>(i);
        event.code = static_cast<uint8_t>(i + 1);
        // Runs 0, -1, -2, so the sign has to survive the file as well.
        event.x = -i;
        event.y = 480 + i;
        event.timeLow = 1000u * static_cast<uint32_t>(i);
        event.timeHigh = 1;
        busy.events.push_back(event);
    }
    recording.add(busy);
    return recording;
}

TEST(InputRecordingTest, ASavedRecordingLoadsBackAndACutOneKeepsNothing)
{
    const InputRecording recording = sampleInput();
    MemoryStream out;
    ASSERT_TRUE(recording.save(out.out()));
    const Bytes bytes = out.bytes();
    // Split for the same reason as the recording's header, since "\01" would be one character. It
    // is 9 bytes long: 6 of tag, a zero, the digit and the closing zero.
    const char header[] = "inprec\0"
                          "1";
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + sizeof header), Bytes(header, header + sizeof header));

    // Begins with the same two entries and gets a third, so a load that appended would leave five
    // instead of two.
    InputRecording loaded = sampleInput();
    loaded.add(InputRecording::Entry{}); // replaced by the load
    MemoryStream in(bytes);
    ASSERT_TRUE(loaded.load(in.in()));
    EXPECT_EQ(loaded.entries(), recording.entries());
    MemoryStream again;
    ASSERT_TRUE(loaded.save(again.out()));
    EXPECT_EQ(again.bytes(), bytes);

    // Tries each length short of the whole file, from nothing to one byte missing, so a cut in the
    // header and one anywhere in the compressed body are both covered.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        InputRecording failed = sampleInput();
        MemoryStream file(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
        halcyx::BIStream& stream = file.in();
        EXPECT_FALSE(failed.load(stream));
        EXPECT_TRUE(stream.failed());
        EXPECT_TRUE(failed.entries().empty());
    }
}

TEST(InputRecordingTest, AnotherTagOrVersionOrACountBeyondTheBytesKeepsNothing)
{
    Bytes oneEntry; // entry count 1, frame 0, values, event count to be appended
    appendU32(oneEntry, 1);
    // Four zero words: one for the frame and three for its values. The next word appended is the
    // event count.
    for (int i = 0; i < 4; ++i)
        appendU32(oneEntry, 0);
    Bytes tooManyEvents = oneEntry;
    // Promises 134217728 events for the entry with nothing behind the count.
    appendU32(tooManyEvents, 0x08000000);
    Bytes noEvents = oneEntry;
    appendU32(noEvents, 0);
    Bytes tooManyEntries;
    appendU32(tooManyEntries, 0x40000000);
    const std::pair<const char*, Bytes> files[] = {
        {"other tag", fileWithBody("<recording>", 1, noEvents)},
        {"version 2", fileWithBody("inprec", 2, noEvents)},
        {"events beyond the bytes", fileWithBody("inprec", 1, tooManyEvents)},
        {"entries beyond the bytes", fileWithBody("inprec", 1, tooManyEntries)},
    };
    {
        // Loading the same body under the right tag and version first shows that the table's first
        // two files fail for their header, not for the body they share with this one.
        InputRecording loaded;
        MemoryStream file(fileWithBody("inprec", 1, noEvents));
        ASSERT_TRUE(loaded.load(file.in())) << "the sound file of the table";
        EXPECT_EQ(loaded.entries().size(), 1u);
    }
    for (const auto& [name, content] : files) {
        SCOPED_TRACE(name);
        // Filled beforehand, so an empty list afterwards means the refused load cleared it.
        InputRecording loaded = sampleInput();
        MemoryStream file(content);
        EXPECT_FALSE(loaded.load(file.in()));
        EXPECT_TRUE(loaded.entries().empty());
    }
}

} // namespace
