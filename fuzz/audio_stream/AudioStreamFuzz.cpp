// Feeds arbitrary bytes to the sound stream decoder as the music and speech
// streams use it: a stream it opens delivers one or two channels at a rate
// above 0; pieces come back no longer than asked; after a rewind or a move
// into the stream it reads on the same way.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/AudioStreamDecoder.h"
#include "platform/audio/MediaSource.h"

namespace {

// Reads up to `pieces` pieces; stops at the end.
void readPieces(platform::AudioStreamDecoder& stream, int32_t pieces)
{
    constexpr int32_t frames = 1024;
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    for (int32_t i = 0; i < pieces; ++i) {
        const int32_t got = stream.read(out.data(), frames);
        if (got < 0 || got > frames)
            __builtin_trap();
        if (got < frames)
            return;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::MemoryMediaSource source(data, size);
    auto stream = platform::AudioStreamDecoder::open(source, 22050, 2);
    if (!stream)
        return 0;
    if (stream->channels() < 1 || stream->channels() > 2 || stream->sampleRate() <= 0)
        __builtin_trap();
    readPieces(*stream, 64);
    if (stream->rewind())
        readPieces(*stream, 2);
    if (stream->seekMs(250))
        readPieces(*stream, 2);
    return 0;
}
