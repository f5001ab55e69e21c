#pragma once
// Sound and movie files made in the tests: WAV bytes written by hand, and
// files encoded with the library's encoders into memory.
#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

using Bytes = std::vector<uint8_t>;

// A WAV file written field by field: format tag, channels, rate, bits and the raw sample bytes.
Bytes wavFile(uint16_t formatTag, int channels, int rate, int bits, const Bytes& data);
// A 16-bit PCM WAV file of the given interleaved samples.
Bytes pcm16Wav(int channels, int rate, const std::vector<int16_t>& samples);

// Interleaved 16-bit samples of a sine wave (the same on every channel).
std::vector<int16_t> sine(int channels, int rate, int frames, double frequency, double amplitude);

// Encodes interleaved 16-bit samples with an encoder ("adpcm_ima_wav",
// "libmp3lame", ...) into a container ("wav", "mp3", "ogg"); empty when the
// encoder is not there.
Bytes encodeAudio(const std::string& encoder, const std::string& container, int channels, int rate,
                  const std::vector<int16_t>& samples);

// A movie of quadrants: frame i shows in its top-left, top-right, bottom-left
// and bottom-right quarters the colours quadrantColour(i, 0..3) (0x00RRGGBB).
struct MovieSettings {
    int width = 64;
    int height = 64;
    int frames = 5;
    int framesPerSecond = 10;
    bool withSound = false; // a 440 Hz tone, 44.1 kHz stereo PCM
    std::string videoEncoder = "mpeg4";
    std::string container = "matroska";
};
uint32_t quadrantColour(int frame, int quadrant);
// The movie encoded as the movie tests expect.
Bytes encodeMovie(const MovieSettings& movie);

} // namespace fixtures
