/*
 * Runs the sound manager on the offline mixer, gathers its output in memory as interleaved 16-bit
 * stereo and writes that out as a WAV file with its levels. start() has to succeed before pull()
 * adds anything; each pull() appends to mix_. finish() closes the manager and writes the mix,
 * which stop() leaves in place.
 */
#include "tools/kyvtool/SoundCapture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "halcyx/file/FileManager.h"
#include "halcyx/sound/SoundManager.h"
#include "platform/audio/AudioDevice.h"
#include "tools/kyvtool/ToolEnvironment.h"

namespace kyvtool {

namespace {

constexpr int32_t kMixRate = platform::AudioMixer::kOutputRate;
// The world's tick in milliseconds.
constexpr int64_t kCaptureTickMs = 70;

// A level relative to full scale, in decibels ("-inf" for silence).
std::string decibels(double level)
{
    // Zero has no finite logarithm, so silence is answered before the formula.
    if (level <= 0)
        return "-inf";
    char text[32];
    // 32768 is full scale: a level of 32768 prints 0.0 and 16384 prints -6.0.
    std::snprintf(text, sizeof text, "%.1f", 20 * std::log10(level / 32768.0));
    return text;
}

} // namespace

int64_t SoundCapture::tickFrames()
{
    // Multiplying first keeps the result exact: 44100 * 70 / 1000 is 3087, while dividing first
    // would give 3080.
    return kMixRate * kCaptureTickMs / 1000;
}

bool SoundCapture::start()
{
    mix_ = platform::PcmBuffer();
    mix_.sampleRate = kMixRate;
    mix_.channels = 2;
    // Chosen before init() so that the manager opens on it; stop() switches back only after
    // uninit().
    halcyx::soundManager.useOfflineMixer(true);
    started_ = halcyx::soundManager.init();
    return started_;
}

void SoundCapture::pull(int64_t frames)
{
    platform::AudioDevice* driver = halcyx::soundManager.getDigitalDriver();
    if (!started_ || driver == nullptr || frames <= 0)
        return;
    const size_t at = mix_.samples.size();
    // Two samples per frame. The buffer grows once, before the loop takes pointers into it.
    mix_.samples.resize(at + static_cast<size_t>(frames) * 2);
    constexpr int64_t kChunk = 4096;
    for (int64_t done = 0; done < frames; done += kChunk) {
        // The last chunk may be short: 10000 frames are rendered as 4096, 4096 and 1808.
        const int32_t n = static_cast<int32_t>(std::min<int64_t>(kChunk, frames - done));
        driver->render(mix_.samples.data() + at + done * 2, n);
        // The end notices of what has played out reach their handlers.
        halcyx::soundManager.poll();
    }
}

void SoundCapture::stop()
{
    if (started_)
        halcyx::soundManager.uninit();
    // Cleared so that a second stop() does not close the manager again and a later pull() adds
    // nothing.
    started_ = false;
    halcyx::soundManager.useOfflineMixer(false);
}

int SoundCapture::finish(const std::string& path)
{
    stop();
    return writeMix(mix_, path);
}

int writeMix(const platform::PcmBuffer& mix, const std::string& path)
{
    const std::vector<uint8_t> bytes = platform::pcmWavBytes(mix);
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.openNative(nativePath(path), halcyx::openWrite);
    // A short write or a failed flush counts as failure, just like a file that does not open.
    if (!file || file->write(bytes.data(), static_cast<int32_t>(bytes.size())) != static_cast<int32_t>(bytes.size()) ||
        file->flush() != 0)
        return fail("cannot write " + path);
    file.reset();

    int peak = 0;
    double sumOfSquares = 0;
    for (int16_t s : mix.samples) {
        // Held as int because the magnitude of -32768 does not fit in 16 bits.
        peak = std::max(peak, std::abs(static_cast<int>(s)));
        sumOfSquares += static_cast<double>(s) * s;
    }
    // Taken over the samples of both channels together; an empty mix would divide by zero.
    const double rms = mix.samples.empty() ? 0 : std::sqrt(sumOfSquares / static_cast<double>(mix.samples.size()));
    const int64_t frames = static_cast<int64_t>(mix.samples.size() / 2);
    std::printf("%s: %lld frames (%.2f s) at %d Hz, stereo; peak %s dBFS, rms %s dBFS\n", path.c_str(),
                static_cast<long long>(frames), static_cast<double>(frames) / kMixRate, kMixRate, decibels(peak).c_str(),
                decibels(rms).c_str());
    return 0;
}

} // namespace kyvtool
