#pragma once
// Sound files as a whole: what kind of file some bytes are, decoding a whole
// file into 16-bit PCM, and writing PCM out as a WAV file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/MediaSource.h"

namespace platform {

// 16-bit signed samples, channels interleaved (left first).
struct PcmBuffer {
    int32_t sampleRate = 0;
    int32_t channels = 0; // 1 or 2
    std::vector<int16_t> samples;

    // Samples per channel.
    int64_t frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
};

// What a sound file holds, as far as playing it goes.
enum class AudioFileKind {
    unknown,    // nothing the layer plays
    pcmWav,     // a WAV file of plain PCM
    adpcmWav,   // a WAV file of IMA or MS ADPCM
    compressed, // an mp3 or ogg file
};

struct AudioFileInfo {
    AudioFileKind kind = AudioFileKind::unknown;
    int32_t channels = 0;
    int32_t sampleRate = 0;
    int32_t bitsPerSample = 0; // as stored in a WAV file; 0 for compressed files
};

// What the bytes of a whole sound file are; WAV headers are read field by field.
AudioFileInfo inspectAudioFile(const uint8_t* data, size_t size);
// Decodes a whole sound file at its own rate (more than two channels are mixed down to two); null when it cannot.
std::shared_ptr<const PcmBuffer> decodeAudio(MediaSource& source);
// The bytes of a 16-bit PCM WAV file that holds the buffer.
std::vector<uint8_t> pcmWavBytes(const PcmBuffer& pcm);

} // namespace platform
