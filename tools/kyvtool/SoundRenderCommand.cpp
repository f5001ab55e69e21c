// kyvtool sound-render: the sound manager on the offline mixer plays one
// sound file as an interface sound; the mixed frames go into a WAV file, and
// its peak and average levels are printed so that a person can check them.
#include "tools/kyvtool/SoundRenderCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "halcyx/file/FileManager.h"
#include "halcyx/sound/SoundCache.h"
#include "halcyx/sound/SoundManager.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioFile.h"
#include "tools/kyvtool/ToolEnvironment.h"

namespace kyvtool {

namespace {

constexpr int32_t kRate = platform::AudioMixer::kOutputRate;
constexpr double kMaxSeconds = 3600;

int usage()
{
    std::fprintf(stderr, "usage: kyvtool sound-render <sound-file> <out.wav> [--seconds N]\n");
    return 2;
}

// A level relative to full scale, in decibels ("-inf" for silence).
std::string decibels(double level)
{
    if (level <= 0)
        return "-inf";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", 20 * std::log10(level / 32768.0));
    return text;
}

} // namespace

int soundRender(const Arguments& arguments)
{
    std::vector<std::string> files;
    double seconds = -1;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--seconds") {
            if (i + 1 >= arguments.size())
                return usage();
            char* end = nullptr;
            seconds = std::strtod(arguments[i + 1].c_str(), &end);
            if (end == arguments[i + 1].c_str() || *end != 0 || !(seconds > 0) || seconds > kMaxSeconds)
                return usage();
            ++i;
        } else {
            files.push_back(arguments[i]);
        }
    }
    if (files.size() != 2)
        return usage();

    // The sound's folder becomes the search path; the sound is played by its name.
    const std::filesystem::path soundPath(files[0]);
    searchFolder(soundPath.parent_path().string());
    const halcyx::WideString name = nativePath(soundPath.filename().string());
    halcyx::RefPtr<halcyx::Sound> sound = halcyx::soundCache.get(name);
    if (!sound)
        return fail("cannot read " + files[0]);
    std::shared_ptr<const platform::PcmBuffer> pcm = sound->pcm();
    if (!pcm || pcm->sampleRate <= 0)
        return fail(files[0] + " is no sound file the game plays");
    // Without --seconds, exactly the sound's own length at the mixer's rate.
    const int64_t frames = seconds > 0
        ? std::llround(seconds * kRate)
        : std::max<int64_t>(1, (pcm->frames() * kRate + pcm->sampleRate - 1) / pcm->sampleRate);
    if (frames > static_cast<int64_t>(kMaxSeconds * kRate))
        return fail(files[0] + " is too long");

    halcyx::soundManager.useOfflineMixer(true);
    if (!halcyx::soundManager.init())
        return fail("the sound mixer did not start");
    halcyx::soundManager.playSound(-1, name, false, 0);
    if (!halcyx::soundManager.isSoundPlaying(-1)) {
        halcyx::soundManager.uninit();
        return fail("cannot play " + files[0]);
    }

    platform::PcmBuffer out;
    out.sampleRate = kRate;
    out.channels = 2;
    out.samples.resize(static_cast<size_t>(frames) * 2);
    platform::AudioDevice* driver = halcyx::soundManager.getDigitalDriver();
    constexpr int32_t kChunk = 4096;
    for (int64_t done = 0; done < frames;) {
        const int32_t n = static_cast<int32_t>(std::min<int64_t>(kChunk, frames - done));
        driver->render(out.samples.data() + done * 2, n);
        halcyx::soundManager.poll();
        done += n;
    }
    halcyx::soundManager.uninit();

    const std::vector<uint8_t> bytes = platform::pcmWavBytes(out);
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.openNative(nativePath(files[1]), halcyx::openWrite);
    if (!file || file->write(bytes.data(), static_cast<int32_t>(bytes.size())) != static_cast<int32_t>(bytes.size()) ||
        file->flush() != 0)
        return fail("cannot write " + files[1]);
    file.reset();

    int peak = 0;
    double sumOfSquares = 0;
    for (int16_t s : out.samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
        sumOfSquares += static_cast<double>(s) * s;
    }
    const double rms = std::sqrt(sumOfSquares / static_cast<double>(out.samples.size()));
    std::printf("%s: %lld frames (%.2f s) at %d Hz, stereo; peak %s dBFS, rms %s dBFS\n", files[1].c_str(),
                static_cast<long long>(frames), static_cast<double>(frames) / kRate, kRate, decibels(peak).c_str(),
                decibels(rms).c_str());
    return 0;
}

} // namespace kyvtool
