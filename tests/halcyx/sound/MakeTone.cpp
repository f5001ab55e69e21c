// Writes a 440 Hz mono tone as a 16-bit WAV file: make_tone <out.wav> <seconds> <rate> <peak 0..1>.
#include <cstdio>
#include <cstdlib>

#include "tests/platform/audio/MediaFixtures.h"

int main(int argc, char** argv)
{
    if (argc != 5)
        return 2;
    const double seconds = std::atof(argv[2]);
    const int rate = std::atoi(argv[3]);
    const double peak = std::atof(argv[4]);
    const auto samples = fixtures::sine(1, rate, static_cast<int>(seconds * rate), 440, peak * 32767);
    const fixtures::Bytes bytes = fixtures::pcm16Wav(1, rate, samples);
    FILE* out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size())
        return 1;
    return std::fclose(out) == 0 ? 0 : 1;
}
