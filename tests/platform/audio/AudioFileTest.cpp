// Sound files: telling their kind, decoding PCM and ADPCM WAV and compressed
// files, refusing what the game does not play, and writing WAV bytes.
#include "platform/audio/AudioFile.h"

#include "tests/platform/audio/MediaFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

using namespace platform;
using fixtures::Bytes;

namespace {

// Builds sound files in memory, passes them to inspectAudioFile for their header facts and to
// decodeAudio for their samples, and compares both with what went in. PCM must match sample for
// sample, while ADPCM and compressed files are judged by error level, tone and loudness. Bytes
// that are damaged or of another format must be refused by both calls. The fixtures supply the
// encoders and file builders, and the small helpers here do the decoding and measuring.
std::shared_ptr<const PcmBuffer> decodeBytes(const Bytes& bytes)
{
    MemoryMediaSource source(bytes.data(), bytes.size());
    return decodeAudio(source);
}

// Works on raw interleaved samples in the half-open range from..to, so a stereo range mixes both
// channels. The range must not be empty, because its length is the divisor. The two samples 3 and
// -3 give sqrt(18 / 2) = 3.
double rms(const std::vector<int16_t>& s, size_t from, size_t to)
{
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// Upward zero crossings of one channel per second.
double frequencyOf(const PcmBuffer& pcm, int channel)
{
    int crossings = 0;
    const int64_t frames = pcm.frames();
    // Starts at 1 because each step compares a frame with the one before it.
    for (int64_t i = 1; i < frames; ++i)
        if (pcm.samples[(i - 1) * pcm.channels + channel] < 0 && pcm.samples[i * pcm.channels + channel] >= 0)
            ++crossings;
    // Scales the count to one second: 220 crossings in 22050 frames at 44100 Hz give 220 * 44100 /
    // 22050 = 440.
    return crossings * static_cast<double>(pcm.sampleRate) / static_cast<double>(frames);
}

TEST(AudioFileTest, PcmWavDecodesExactly)
{
    struct Case {
        int channels, rate, bits;
    };
    for (const Case c : {Case{1, 22050, 16}, Case{2, 44100, 16}, Case{1, 11025, 8}, Case{2, 8000, 8}}) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.rate << " Hz, " << c.bits << " bits");
        std::vector<int16_t> expected;
        Bytes data;
        for (int i = 0; i < 300 * c.channels; ++i) {
            if (c.bits == 16) {
                // The ramp passes 32767 near the end and wraps in the cast, so the data reaches
                // high values of both signs. For i = 299 the sum is 33096, which is stored as
                // -32440.
                const auto s = static_cast<int16_t>(i * 211 - 30000 + (i % 2) * 7);
                data.push_back(static_cast<uint8_t>(s));
                // WAV stores the low byte first. Going through uint16_t keeps the sign out of the
                // shift: -30000 is 0x8AD0 and is written as D0, 8A.
                data.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
                expected.push_back(s);
            } else {
                const auto u = static_cast<uint8_t>(i * 37);
                data.push_back(u);
                // 8-bit WAV samples are unsigned with silence at 128, so they are centred and then
                // widened: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
                expected.push_back(static_cast<int16_t>((u - 128) * 256));
            }
        }
        const Bytes file = fixtures::wavFile(1, c.channels, c.rate, c.bits, data);

        const AudioFileInfo info = inspectAudioFile(file.data(), file.size());
        EXPECT_EQ(info.kind, AudioFileKind::pcmWav);
        EXPECT_EQ(info.channels, c.channels);
        EXPECT_EQ(info.sampleRate, c.rate);
        EXPECT_EQ(info.bitsPerSample, c.bits);

        const auto pcm = decodeBytes(file);
        ASSERT_TRUE(pcm);
        EXPECT_EQ(pcm->channels, c.channels);
        EXPECT_EQ(pcm->sampleRate, c.rate);
        EXPECT_EQ(pcm->samples, expected);

        // And back out as WAV bytes, which decode to the same samples.
        const Bytes again = pcmWavBytes(*pcm);
        const auto round = decodeBytes(again);
        ASSERT_TRUE(round);
        EXPECT_EQ(round->samples, expected);
        // The writer produces 16-bit files whatever the source was, so for the 8-bit cases the
        // samples survive the round trip but the file bytes do not.
        EXPECT_EQ(inspectAudioFile(again.data(), again.size()).bitsPerSample, 16);
    }
}

TEST(AudioFileTest, WavChunksBeforeTheFormatAreSkipped)
{
    // A LIST chunk of odd length (padded) before "fmt ", as editors write.
    Bytes file = fixtures::pcm16Wav(2, 44100, {1, 2, 3, 4});
    // The size field says 3, but RIFF chunks start on even offsets, so a reader has to step over 8
    // + 3 + 1 bytes to find the next chunk.
    Bytes list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 12 is just behind the RIFF size and the WAVE tag, where the first chunk begins.
    file.insert(file.begin() + 12, list.begin(), list.end());
    const AudioFileInfo info = inspectAudioFile(file.data(), file.size());
    EXPECT_EQ(info.kind, AudioFileKind::pcmWav);
    EXPECT_EQ(info.channels, 2);
}

TEST(AudioFileTest, MalformedOrForeignBytesAreRefused)
{
    const Bytes good = fixtures::pcm16Wav(1, 22050, {1, 2, 3, 4, 5, 6});
    // Overwrites bytes in a copy, so each case differs from a good file in one field and keeps its
    // length.
    auto patched = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        Bytes b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + at);
        return b;
    };
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // The offsets follow the plain WAV header: 8 is the form type, 16 the length of the format
    // chunk, 20 the format tag, 22 the channel count and 24 the sample rate.
    const Case cases[] = {
        {"empty", {}},
        {"header cut short", Bytes(good.begin(), good.begin() + 30)},
        {"format chunk longer than the file", patched(16, {0xff, 0xff, 0, 0})},
        {"format chunk too short", patched(16, {8, 0, 0, 0})},
        {"no channels", patched(22, {0, 0})},
        {"rate 0", patched(24, {0, 0, 0, 0})},
        {"RIFF but not WAVE", patched(8, {'A', 'V', 'I', ' '})},
        {"float samples", patched(20, {3, 0})},
        {"random bytes", Bytes(500, 0x5a)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(inspectAudioFile(c.bytes.data(), c.bytes.size()).kind, AudioFileKind::unknown);
        EXPECT_FALSE(decodeBytes(c.bytes));
    }
    // A null pointer must be refused even when the size claims there are bytes.
    EXPECT_EQ(inspectAudioFile(nullptr, 10).kind, AudioFileKind::unknown);
}

TEST(AudioFileTest, AdpcmWavDecodesCloseToTheOriginal)
{
    for (const char* encoder : {"adpcm_ima_wav", "adpcm_ms"}) {
        for (int channels : {1, 2}) {
            SCOPED_TRACE(testing::Message() << encoder << ", " << channels << " channels");
            // Half a second of a 500 Hz tone: 11025 frames at 22050 Hz.
            const auto original = fixtures::sine(channels, 22050, 11025, 500, 12000);
            const Bytes file = fixtures::encodeAudio(encoder, "wav", channels, 22050, original);
            ASSERT_FALSE(file.empty());

            const AudioFileInfo info = inspectAudioFile(file.data(), file.size());
            EXPECT_EQ(info.kind, AudioFileKind::adpcmWav);
            EXPECT_EQ(info.channels, channels);
            EXPECT_EQ(info.sampleRate, 22050);

            const auto pcm = decodeBytes(file);
            ASSERT_TRUE(pcm);
            EXPECT_EQ(pcm->channels, channels);
            EXPECT_EQ(pcm->sampleRate, 22050);
            // Whole blocks: the last one is padded with silence.
            ASSERT_GE(pcm->frames(), 11025);
            EXPECT_LT(pcm->frames(), 11025 + 4096);
            std::vector<int16_t> error(original.size());
            // Compares only the frames that were encoded; the padding behind them has no
            // counterpart in the original.
            for (size_t i = 0; i < original.size(); ++i)
                error[i] = static_cast<int16_t>(pcm->samples[i] - original[i]);
            // The coding is lossy, so the error is held to a share of the signal: an amplitude of
            // 12000 has an RMS near 8485, which allows an error of about 424.
            EXPECT_LT(rms(error, 0, error.size()), 0.05 * rms(original, 0, original.size()));
        }
    }
}

TEST(AudioFileTest, CompressedFilesDecodeToTheirTone)
{
    struct Case {
        const char* encoder;
        const char* container;
        int channels;
    };
    for (const Case c : {Case{"libmp3lame", "mp3", 1}, Case{"libmp3lame", "mp3", 2}, Case{"libvorbis", "ogg", 2}}) {
        SCOPED_TRACE(testing::Message() << c.encoder << ", " << c.channels << " channels");
        const auto original = fixtures::sine(c.channels, 44100, 44100, 440, 10000);
        const Bytes file = fixtures::encodeAudio(c.encoder, c.container, c.channels, 44100, original);
        // The set-up's FFmpeg libraries bring the encoders.
        ASSERT_FALSE(file.empty()) << c.encoder << " is not available";
        const AudioFileInfo info = inspectAudioFile(file.data(), file.size());
        EXPECT_EQ(info.kind, AudioFileKind::compressed);
        EXPECT_EQ(info.channels, c.channels);
        EXPECT_EQ(info.sampleRate, 44100);

        const auto pcm = decodeBytes(file);
        ASSERT_TRUE(pcm);
        EXPECT_EQ(pcm->channels, c.channels);
        EXPECT_EQ(pcm->sampleRate, 44100);
        // Lossy encoders may trim or pad the ends, so the length is checked within a margin rather
        // than exactly.
        EXPECT_GE(pcm->frames(), 44100 - 1152);
        EXPECT_LE(pcm->frames(), 44100 + 3000);
        for (int ch = 0; ch < c.channels; ++ch)
            EXPECT_NEAR(frequencyOf(*pcm, ch), 440, 10);
        // Multiplying after the division puts the index on the first channel of a frame. The
        // window of 17640 samples around it, 0.4 s in mono and 0.2 s in stereo, stays clear of the
        // uneven ends of the decoded sound.
        const size_t middle = static_cast<size_t>(pcm->frames() / 2) * c.channels;
        EXPECT_NEAR(rms(pcm->samples, middle - 8820, middle + 8820), 10000 / std::sqrt(2.0), 700);
    }
}

TEST(AudioFileTest, OnlyTheGamesContainersAreOpened)
{
    // Each would open in a general-purpose player; here each is refused.
    const Bytes au = [] {
        Bytes b = {'.', 's', 'n', 'd', 0, 0, 0, 24, 0, 0, 0, 200, 0, 0, 0, 3, 0, 0, 0x1f, 0x40, 0, 0, 0, 1};
        b.resize(224, 0x10);
        return b;
    }();
    // These texts hold no sound themselves. They name a clip or a network stream to get it from,
    // so accepting one would send the decoder beyond the bytes it was given.
    const std::string playlist = "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\nclip.wav\n#EXT-X-ENDLIST\n";
    const std::string concat = "ffconcat version 1.0\nfile 'clip.wav'\n";
    const std::string sdp = "v=0\no=- 0 0 IN IP4 127.0.0.1\ns=x\nc=IN IP4 127.0.0.1\nt=0 0\nm=audio 5004 RTP/AVP 0\n";
    fixtures::MovieSettings movieSpec;
    movieSpec.frames = 1;
    movieSpec.withSound = true; // PCM sound, which the sound decoders would take from a WAV file
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"an AU file", au},
        {"a streaming playlist", Bytes(playlist.begin(), playlist.end())},
        {"a concatenation script", Bytes(concat.begin(), concat.end())},
        {"a session description", Bytes(sdp.begin(), sdp.end())},
        {"a movie", fixtures::encodeMovie(movieSpec)},
    };
    // Inspection and decoding are checked separately, since a caller may decode without inspecting
    // first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(inspectAudioFile(c.bytes.data(), c.bytes.size()).kind, AudioFileKind::unknown);
        EXPECT_FALSE(decodeBytes(c.bytes));
    }
}

} // namespace
