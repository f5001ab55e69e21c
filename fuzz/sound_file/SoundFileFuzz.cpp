// Feeds arbitrary bytes to the sound file layer: the inspection walks the
// RIFF chunks of a WAV file within the bytes and names a kind the player
// knows with its channels and rate; a WAV file it takes decodes to one or two
// channels of whole frames, or not at all.
#include <cstddef>
#include <cstdint>

#include "platform/audio/AudioFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const platform::AudioFileInfo info = platform::inspectAudioFile(data, size);
    const bool wav = info.kind == platform::AudioFileKind::pcmWav || info.kind == platform::AudioFileKind::adpcmWav;
    if (wav && (info.channels <= 0 || info.sampleRate <= 0))
        __builtin_trap();
    if (!wav)
        return 0;
    platform::MemoryMediaSource source(data, size);
    const auto pcm = platform::decodeAudio(source);
    if (pcm && (pcm->channels < 1 || pcm->channels > 2 || pcm->sampleRate <= 0 ||
                pcm->samples.size() % static_cast<size_t>(pcm->channels) != 0))
        __builtin_trap();
    return 0;
}
