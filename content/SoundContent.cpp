#include "content/SoundContent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "content/ContentFiles.h"

namespace kyvcontent {
namespace {

namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;

struct SoundRecipe {
    const char* path; // below core/sound
    int32_t sampleRate;
    int32_t channels;
    int32_t frames;
    // The sample at frame i, from -1 to 1 (the same on every channel).
    std::function<double(int32_t i, int32_t rate, int32_t frames)> wave;
};

// A small deterministic noise source, so every build writes the same bytes.
double noise(uint32_t n)
{
    n = n * 1664525u + 1013904223u;
    n ^= n >> 13;
    n *= 0x5bd1e995u;
    n ^= n >> 15;
    return static_cast<double>(n & 0xffff) / 32767.5 - 1.0;
}

// Linear fade-in over `in` frames and fade-out over `out` frames.
double fades(int32_t i, int32_t frames, int32_t in, int32_t out)
{
    double gain = 1.0;
    if (i < in)
        gain = static_cast<double>(i) / in;
    if (frames - i < out)
        gain = std::min(gain, static_cast<double>(frames - i) / out);
    return gain;
}

std::vector<SoundRecipe> recipes()
{
    return {
        // A dry tick: a noise burst over a 2 kHz ping, both dying away within 40 ms.
        {"gui/click.wav", 22050, 1, 882,
         [](int32_t i, int32_t rate, int32_t frames) {
             const double t = static_cast<double>(i) / rate;
             const double ping = std::sin(2 * kPi * 2000 * t) * std::exp(-t * 90);
             const double burst = noise(static_cast<uint32_t>(i)) * std::exp(-t * 250);
             return 0.7 * (0.6 * ping + 0.4 * burst) * fades(i, frames, 8, 40);
         }},
        // Two rising notes, 660 Hz then 990 Hz, 60 ms each.
        {"gui/select.wav", 22050, 1, 2646,
         [](int32_t i, int32_t rate, int32_t frames) {
             const int32_t half = frames / 2;
             const int32_t local = i < half ? i : i - half;
             const double t = static_cast<double>(local) / rate;
             const double frequency = i < half ? 660.0 : 990.0;
             const double tone = std::sin(2 * kPi * frequency * t) + 0.25 * std::sin(4 * kPi * frequency * t);
             return 0.5 * tone * std::exp(-t * 20) * fades(local, half, 40, 80);
         }},
        // The match countdown's beep: 1 kHz with a touch of its octave, 120 ms, a hard start and a short tail.
        {"game/guiCountDown.wav", 22050, 1, 2646,
         [](int32_t i, int32_t rate, int32_t frames) {
             const double t = static_cast<double>(i) / rate;
             const double tone = std::sin(2 * kPi * 1000 * t) + 0.2 * std::sin(4 * kPi * 1000 * t);
             return 0.5 * tone * fades(i, frames, 22, 660);
         }},
        // A chat line or a message about a unit: a quick chirp rising from 1320 Hz to 1760 Hz, 90 ms.
        {"game/guiChat.wav", 22050, 1, 1985,
         [](int32_t i, int32_t rate, int32_t frames) {
             const double t = static_cast<double>(i) / rate;
             const double frequency = i < frames / 3 ? 1320.0 : 1760.0;
             return 0.45 * std::sin(2 * kPi * frequency * t) * std::exp(-t * 18) * fades(i, frames, 22, 440);
         }},
        // The start of the player's turn: two rising notes, 523 Hz then 784 Hz, 100 ms each.
        {"game/yourTurn.wav", 22050, 1, 4410,
         [](int32_t i, int32_t rate, int32_t frames) {
             const int32_t half = frames / 2;
             const int32_t local = i < half ? i : i - half;
             const double t = static_cast<double>(local) / rate;
             const double frequency = i < half ? 523.0 : 784.0;
             const double tone = std::sin(2 * kPi * frequency * t) + 0.3 * std::sin(4 * kPi * frequency * t);
             return 0.45 * tone * std::exp(-t * 12) * fades(local, half, 40, 200);
         }},
        // The end of a turn: the same two notes falling, 80 ms each.
        {"game/endTurn.wav", 22050, 1, 3528,
         [](int32_t i, int32_t rate, int32_t frames) {
             const int32_t half = frames / 2;
             const int32_t local = i < half ? i : i - half;
             const double t = static_cast<double>(local) / rate;
             const double frequency = i < half ? 784.0 : 523.0;
             return 0.4 * std::sin(2 * kPi * frequency * t) * std::exp(-t * 15) * fades(local, half, 40, 160);
         }},
        // Combat begins: a low drum (110 Hz under a noise hit) dying away over half a second.
        {"game/combatStart.wav", 22050, 1, 11025,
         [](int32_t i, int32_t rate, int32_t frames) {
             const double t = static_cast<double>(i) / rate;
             const double drum = std::sin(2 * kPi * 110 * t) * std::exp(-t * 6);
             const double hit = noise(static_cast<uint32_t>(i) * 7u + 3u) * std::exp(-t * 40);
             return 0.7 * (0.7 * drum + 0.3 * hit) * fades(i, frames, 22, 2205);
         }},
        // Combat is over: a soft major chord fading out over 600 ms.
        {"game/combatEnd.wav", 22050, 1, 13230,
         [](int32_t i, int32_t rate, int32_t frames) {
             const double t = static_cast<double>(i) / rate;
             const double chord =
                 std::sin(2 * kPi * 392 * t) + std::sin(2 * kPi * 494 * t) + std::sin(2 * kPi * 587 * t);
             return 0.25 * chord * std::exp(-t * 4) * fades(i, frames, 220, 4410);
         }},
        // The demo mission's ambience (core/sound/ambient). Wind over the yard: four seconds of noise
        // smoothed into a low rush that swells and ebbs, its ends matched so that it loops.
        {"ambient/wind.wav", 22050, 1, 88200,
         [](int32_t i, int32_t rate, int32_t frames) {
             const double t = static_cast<double>(i) / rate;
             double rush = 0;
             for (int32_t k = 0; k < 16; ++k)
                 rush += noise(static_cast<uint32_t>(i + k) * 13u + 5u);
             const double swell = 0.6 + 0.4 * std::sin(2 * kPi * t / 4.0);
             return 0.12 * rush / 4 * swell * fades(i, frames, 2205, 2205);
         }},
        // A bird: three quick chirps falling from 3.2 kHz, half a second.
        {"ambient/bird.wav", 22050, 1, 11025,
         [](int32_t i, int32_t rate, int32_t) {
             const int32_t chirp = 3675;
             const int32_t local = i % chirp;
             const double t = static_cast<double>(local) / rate;
             const double frequency = 3200.0 - 9000.0 * t;
             const double envelope = local < chirp / 2 ? std::sin(kPi * local / (chirp / 2)) : 0.0;
             return 0.5 * std::sin(2 * kPi * frequency * t) * envelope;
         }},
        // Crickets at night: a 4.5 kHz trill pulsed 30 times a second, in bursts, two seconds.
        {"ambient/crickets.wav", 22050, 1, 44100,
         [](int32_t i, int32_t rate, int32_t frames) {
             const double t = static_cast<double>(i) / rate;
             const double pulse = std::sin(2 * kPi * 30 * t) > 0.3 ? 1.0 : 0.0;
             const double burst = std::fmod(t, 0.5) < 0.3 ? 1.0 : 0.0;
             return 0.3 * std::sin(2 * kPi * 4500 * t) * pulse * burst * fades(i, frames, 441, 441);
         }},
        // One second of 440 Hz at half level, for checking sound output.
        {"test/tone440.wav", 44100, 2, 44100,
         [](int32_t i, int32_t rate, int32_t frames) {
             return 0.5 * std::sin(2 * kPi * 440 * i / rate) * fades(i, frames, 441, 441);
         }},
    };
}

platform::PcmBuffer synthesise(const SoundRecipe& recipe)
{
    platform::PcmBuffer pcm;
    pcm.sampleRate = recipe.sampleRate;
    pcm.channels = recipe.channels;
    pcm.samples.reserve(static_cast<size_t>(recipe.frames) * recipe.channels);
    for (int32_t i = 0; i < recipe.frames; ++i) {
        const double v = std::clamp(recipe.wave(i, recipe.sampleRate, recipe.frames), -1.0, 1.0);
        const auto sample = static_cast<int16_t>(std::lround(v * 32767));
        for (int32_t ch = 0; ch < recipe.channels; ++ch)
            pcm.samples.push_back(sample);
    }
    return pcm;
}

} // namespace

int generateSounds(const GeneratorContext& context)
{
    for (const SoundRecipe& recipe : recipes()) {
        const fs::path path = context.output / "core/sound" / recipe.path;
        if (!writeWav(path, synthesise(recipe)))
            return fail("cannot write " + path.string());
    }
    return 0;
}

} // namespace kyvcontent
