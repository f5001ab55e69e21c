/*
 * Reads a whole file into memory and turns it into WAV bytes, or nothing when opening, reading,
 * recognising or decoding fails. The kind found by inspectAudioFile picks the route: plain PCM
 * passes through untouched, ADPCM and compressed data are decoded and wrapped in a new WAV image.
 */
#include "halcyx/sound/SoundDecode.h"

#include "halcyx/file/FileManager.h"
#include "platform/audio/AudioFile.h"
#include "platform/audio/MediaSource.h"

namespace halcyx {

std::optional<std::vector<uint8_t>> decodeSoundFile(const WideString& path)
{
    RefPtr<File> file = fileManager.open(path, openRead);
    if (!file)
        return std::nullopt;
    const int32_t length = file->length();
    if (length < 0)
        return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    int32_t done = 0;
    // Partial reads are joined up here; a result of 0 or less stops the loop, and the short total
    // then counts as failure.
    while (done < length) {
        const int32_t got = file->read(bytes.data() + done, length - done);
        if (got <= 0)
            break;
        done += got;
    }
    if (done != length)
        return std::nullopt;

    const platform::AudioFileInfo info = platform::inspectAudioFile(bytes.data(), bytes.size());
    switch (info.kind) {
    case platform::AudioFileKind::pcmWav:
        return bytes;
    case platform::AudioFileKind::adpcmWav:
    case platform::AudioFileKind::compressed: {
        platform::MemoryMediaSource source(bytes.data(), bytes.size());
        std::shared_ptr<const platform::PcmBuffer> pcm = platform::decodeAudio(source);
        if (!pcm)
            return std::nullopt;
        return platform::pcmWavBytes(*pcm);
    }
    case platform::AudioFileKind::unknown:
        break;
    }
    return std::nullopt;
}

} // namespace halcyx
