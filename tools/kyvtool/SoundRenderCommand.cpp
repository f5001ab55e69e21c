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

#include "halcyx/sound/SoundCache.h"
#include "halcyx/sound/SoundManager.h"
#include "platform/audio/AudioMixer.h"
#include "tools/kyvtool/SoundCapture.h"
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

    SoundCapture capture;
    if (!capture.start())
        return fail("the sound mixer did not start");
    halcyx::soundManager.playSound(-1, name, false, 0);
    if (!halcyx::soundManager.isSoundPlaying(-1)) {
        capture.stop();
        return fail("cannot play " + files[0]);
    }
    constexpr int64_t kChunk = 4096;
    for (int64_t done = 0; done < frames; done += kChunk)
        capture.pull(std::min<int64_t>(kChunk, frames - done));
    return capture.finish(files[1]);
}

} // namespace kyvtool
