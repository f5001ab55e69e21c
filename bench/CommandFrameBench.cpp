// Sending a 1000-command frame (the commands added, the header stamped, the
// message handed on) against memcpy of the same bytes in and out; once warm
// the frame allocates nothing, which the run checks through its buffer. And
// saving and loading a recording of 9,000 frames against compressing and
// inflating the same bytes with raw zlib.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#include "game/net/CommandFrame.h"
#include "game/net/Recording.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/memory/RefCount.h"

namespace {

// Times a CommandFrame being filled and sent, and a Recording being saved and loaded through an
// in-memory file, each beside plain library calls on comparable bytes. Both halves draw their
// commands from benchCommand, which depends only on its index, so the contents are the same on
// every run. benchRecording gets its frames by sending a pending frame and assigning the sent
// bytes to a new one.
constexpr int kFrameCommands = 1000;
constexpr int kRecordedFrames = 9000;
constexpr int kCommandsPerRecordedFrame = 4;

// The code cycles through 0 to 37, so i = 1000 gives 12. The largest index used is 9000 * 4 - 1 =
// 35999, which fits in 16 bits, so the casts for the actor index and the handle lose nothing.
kyv::GameCommand benchCommand(int i)
{
    kyv::GameCommand command;
    command.code = static_cast<uint8_t>(i % 38);
    command.actorIndex = static_cast<uint16_t>(i);
    command.handleA = kyv::EntityHandle(static_cast<uint16_t>(i), 3);
    command.point = halcyx::Vector3(static_cast<float>(i), 1.0f, 2.0f);
    command.parameter = kyv::GameCommand::parameterWord(static_cast<uint32_t>(i), 1);
    return command;
}

void BM_CommandFrameSend1000(benchmark::State& state)
{
    std::vector<kyv::GameCommand> commands;
    for (int i = 0; i < kFrameCommands; ++i)
        commands.push_back(benchCommand(i));
    std::vector<uint8_t> wire(kyv::CommandFrame::kHeaderSize + kyv::GameCommand::kSize * kFrameCommands);
    // Copies without a size check, so wire must hold the whole message: the header and
    // kFrameCommands commands, the number added before each send.
    const kyv::CommandFrame::Broadcast broadcast = [&wire](const uint8_t* data, size_t size) {
        std::memcpy(wire.data(), data, size);
    };
    kyv::CommandFrame frame;
    // Warm-up: the first busy frame grows the command area once.
    for (const kyv::GameCommand& command : commands)
        frame.addCommand(command);
    frame.send(broadcast, 1, 5, 7);
    // Taken after the warm-up send, so a different address at the end shows that the frame's
    // buffer was replaced during the timed loop.
    const uint8_t* area = frame.header();
    int32_t tick = 5;
    for (auto _ : state) {
        for (const kyv::GameCommand& command : commands)
            frame.addCommand(command);
        // Each send begins at the tick where the one before ended: 5 to 9, then 9 to 13.
        frame.send(broadcast, tick, tick + 4, 7);
        tick += 4;
        benchmark::DoNotOptimize(wire.data());
        benchmark::ClobberMemory();
    }
    if (frame.header() != area)
        state.SkipWithError("the frame allocated after warm-up");
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(wire.size()));
}
BENCHMARK(BM_CommandFrameSend1000)->Unit(benchmark::kMicrosecond);

// Baseline: the commands' bytes copied into a frame area, then out to the wire.
void BM_CommandFrameMemcpy1000(benchmark::State& state)
{
    std::vector<uint8_t> commands(kyv::GameCommand::kSize * kFrameCommands);
    for (int i = 0; i < kFrameCommands; ++i)
        benchCommand(i).write(commands.data() + kyv::GameCommand::kSize * static_cast<size_t>(i));
    // Leaves room for a header so that the second copy is as long as a sent message; the header
    // bytes themselves stay zero.
    std::vector<uint8_t> area(kyv::CommandFrame::kHeaderSize + commands.size());
    std::vector<uint8_t> wire(area.size());
    for (auto _ : state) {
        std::memcpy(area.data() + kyv::CommandFrame::kHeaderSize, commands.data(), commands.size());
        std::memcpy(wire.data(), area.data(), area.size());
        benchmark::DoNotOptimize(wire.data());
        benchmark::ClobberMemory();
    }
    // Counts the message once although it is copied twice, matching the send benchmark so that the
    // two rates compare directly.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(wire.size()));
}
BENCHMARK(BM_CommandFrameMemcpy1000)->Unit(benchmark::kMicrosecond);

kyv::Recording benchRecording()
{
    kyv::Recording recording;
    const std::vector<uint8_t> lobby(358 + 4 * 55, 1);
    recording.setLobbyMessage(lobby.data(), lobby.size());
    for (int f = 0; f < kRecordedFrames; ++f) {
        kyv::CommandFrame pending;
        for (int i = 0; i < kCommandsPerRecordedFrame; ++i)
            pending.addCommand(benchCommand(f * kCommandsPerRecordedFrame + i));
        std::vector<uint8_t> message;
        // Frame 0 runs from 1 to 5 and frame 1 from 5 to 9, without gaps. The mask keeps the low
        // 15 bits and changes nothing here, since f stays below 9000.
        pending.send([&](const uint8_t* data, size_t size) { message.assign(data, data + size); }, 1 + 4 * f, 5 + 4 * f,
                     f & 0x7FFF);
        auto frame = std::make_unique<kyv::CommandFrame>();
        frame->assign(message.data(), message.size());
        recording.addFrame(std::move(frame));
    }
    return recording;
}

void BM_RecordingSaveLoad9000(benchmark::State& state)
{
    kyv::Recording recording = benchRecording();
    int64_t fileBytes = 0;
    for (auto _ : state) {
        auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
        {
            // The inner scope ends the output stream before the file's length is taken and the
            // file is rewound for reading.
            halcyx::BOStream out(file.get(), true);
            recording.save(out);
        }
        fileBytes = file->length();
        file->seek(0);
        kyv::Recording loaded;
        halcyx::BIStream in(file.get(), true);
        // Checking the frame count as well as the result keeps a load that came back short from
        // being timed as a success.
        if (!loaded.load(in) || loaded.frames().size() != static_cast<size_t>(kRecordedFrames))
            state.SkipWithError("the recording did not load back");
        benchmark::DoNotOptimize(loaded.frames().data());
    }
    state.counters["fileBytes"] = static_cast<double>(fileBytes);
}
BENCHMARK(BM_RecordingSaveLoad9000)->Unit(benchmark::kMillisecond);

// Baseline: the recording's uncompressed body deflated and inflated in one call each.
void BM_RecordingRawZlib9000(benchmark::State& state)
{
    kyv::Recording recording = benchRecording();
    auto bodyFile = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(bodyFile.get(), true);
        // Only the frames are written, so the lobby message is not part of the baseline's body.
        for (const auto& frame : recording.frames())
            frame->write(out);
    }
    const halcyx::String& text = bodyFile->text();
    // Copies by length, not up to a terminator, because the frames are binary and may contain zero
    // bytes.
    const std::vector<uint8_t> body(text.chars(), text.chars() + text.length());
    // compressBound gives the worst-case compressed size, so compress2 cannot run out of room.
    // Allocating here also keeps the buffers out of the timing.
    std::vector<uint8_t> packed(compressBound(static_cast<uLong>(body.size())));
    std::vector<uint8_t> unpacked(body.size());
    for (auto _ : state) {
        // zlib reads this as the buffer's capacity and overwrites it with the size used, so it
        // must be set again in each iteration; the same holds for unpackedSize.
        uLongf packedSize = static_cast<uLongf>(packed.size());
        compress2(packed.data(), &packedSize, body.data(), static_cast<uLong>(body.size()), Z_DEFAULT_COMPRESSION);
        uLongf unpackedSize = static_cast<uLongf>(unpacked.size());
        if (uncompress(unpacked.data(), &unpackedSize, packed.data(), packedSize) != Z_OK ||
            unpackedSize != body.size())
            state.SkipWithError("zlib round trip failed");
        benchmark::DoNotOptimize(unpacked.data());
    }
}
BENCHMARK(BM_RecordingRawZlib9000)->Unit(benchmark::kMillisecond);

} // namespace
