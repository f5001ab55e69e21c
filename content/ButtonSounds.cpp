#include "content/ButtonSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "content/Canvas.h"
#include "content/ContentFiles.h"

namespace kyvcontent {
namespace {

namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kRate = 22050;

// Noise from -1 to 1 by sample number.
double hiss(int32_t i, uint32_t seed)
{
    return hashNoise(i, 0, seed) * 2.0 - 1.0;
}

double tone(double frequency, double t)
{
    return std::sin(2 * kPi * frequency * t);
}

struct Recipe {
    const char* name; // below core/sound/game
    double seconds;
    std::function<double(double t, int32_t i)> wave;
};

std::vector<Recipe> recipes()
{
    return {
        // A heavy relay: a low thunk under a sharp metal click.
        {"BUTN_BigRed.wav", 0.16,
         [](double t, int32_t i) {
             const double thunk = tone(95 - 180 * t, t) * std::exp(-t * 28);
             const double click = hiss(i, 1) * std::exp(-t * 320) + 0.5 * tone(2600, t) * std::exp(-t * 140);
             return 0.65 * thunk + 0.45 * click;
         }},
        // A lighter relay: higher and shorter.
        {"BUTN_SmallRed.wav", 0.09,
         [](double t, int32_t i) {
             const double thunk = tone(180 - 300 * t, t) * std::exp(-t * 45);
             const double click = hiss(i, 2) * std::exp(-t * 420) + 0.4 * tone(3400, t) * std::exp(-t * 200);
             return 0.5 * thunk + 0.45 * click;
         }},
        // A toggle switch: two quick snaps.
        {"BUTN_CheckBox.wav", 0.07,
         [](double t, int32_t i) {
             const double second = t - 0.018;
             double v = hiss(i, 3) * std::exp(-t * 600) + 0.5 * tone(1800, t) * std::exp(-t * 250);
             if (second > 0)
                 v += 0.8 * (hiss(i, 4) * std::exp(-second * 700) + 0.4 * tone(2400, second) * std::exp(-second * 300));
             return 0.55 * v;
         }},
        // A detent of a rotary knob: a dry high tick.
        {"BUTN_Slider.wav", 0.04,
         [](double t, int32_t i) { return 0.5 * (0.6 * tone(4200, t) + 0.4 * hiss(i, 5)) * std::exp(-t * 380); }},
        // A rotary knob turned one notch: a heavy detent clunk with a short ratchet.
        {"Butn_OptionKnob.wav", 0.09,
         [](double t, int32_t i) {
             const double clunk = tone(240 - 400 * t, t) * std::exp(-t * 55);
             const double ratchet = hiss(i, 13) * std::exp(-t * 500) + 0.3 * tone(3000, t) * std::exp(-t * 260);
             return 0.55 * clunk + 0.4 * ratchet;
         }},
        // A tab pressed: a soft pop rising a little.
        {"guiTabPress.wav", 0.08,
         [](double t, int32_t i) {
             return 0.5 * (tone(520 + 900 * t, t) * std::exp(-t * 60) + 0.3 * hiss(i, 6) * std::exp(-t * 400));
         }},
        // A tab of a screen: a two-note chirp of the console.
        {"BUTN_Tab.wav", 0.1,
         [](double t, int32_t) {
             const double f = t < 0.045 ? 880 : 1320;
             return 0.35 * tone(f, t) * std::exp(-std::fmod(t, 0.045) * 40) * std::min(1.0, (0.1 - t) * 200);
         }},
        // A text line picked: a short teleprinter tap.
        {"BUTN_Text.wav", 0.05,
         [](double t, int32_t i) {
             return 0.45 * (0.5 * tone(1500, t) + 0.5 * hiss(i, 7)) * std::exp(-t * 160) * (t < 0.003 ? t / 0.003 : 1);
         }},
        // A pull-down opening: a sliding rasp ending in a knock.
        {"BUTN_PullDown.wav", 0.14,
         [](double t, int32_t i) {
             const double rasp = hiss(i, 8) * (0.5 + 0.5 * tone(60, t)) * std::exp(-t * 18) * (t < 0.1 ? 1.0 : 0.0);
             const double knock = t > 0.1 ? tone(220, t - 0.1) * std::exp(-(t - 0.1) * 90) : 0.0;
             return 0.25 * rasp + 0.55 * knock;
         }},
        // The character screen's arrows: a short falling tick.
        {"BUTN_Arrow.wav", 0.05,
         [](double t, int32_t i) { return 0.4 * tone(1800 - 6000 * t, t) * std::exp(-t * 80) + 0.05 * hiss(i, 10); }},
        // A number stepped: a dry high click.
        {"BUTN_Number.wav", 0.04,
         [](double t, int32_t i) { return 0.45 * tone(2400, t) * std::exp(-t * 140) + 0.08 * hiss(i, 11) * std::exp(-t * 200); }},
        // A trait or tag box: a soft double tick.
        {"BUTN_Traits.wav", 0.08,
         [](double t, int32_t i) {
             return 0.35 * tone(t < 0.04 ? 1300 : 1700, t) * std::exp(-std::fmod(t, 0.04) * 70) + 0.04 * hiss(i, 12);
         }},
        // A skill chosen: a rising two-tone beep of the wrist console.
        {"BUTN_Skill.wav", 0.12,
         [](double t, int32_t i) {
             const double f = t < 0.05 ? 1100 : 1650;
             return 0.35 * tone(f, t) * std::exp(-std::fmod(t, 0.05) * 30) + 0.05 * hiss(i, 9) * std::exp(-t * 300);
         }},
    };
}

} // namespace

int generateButtonSounds(const GeneratorContext& context)
{
    for (const Recipe& recipe : recipes()) {
        platform::PcmBuffer pcm;
        pcm.sampleRate = kRate;
        pcm.channels = 1;
        const auto frames = static_cast<int32_t>(recipe.seconds * kRate);
        for (int32_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / kRate;
            // A few samples of fade at both ends keep the edges from clicking.
            const double edge = std::min({1.0, i / 20.0, (frames - i) / 60.0});
            const double v = std::clamp(recipe.wave(t, i) * edge, -1.0, 1.0);
            pcm.samples.push_back(static_cast<int16_t>(std::lround(v * 32767)));
        }
        const fs::path path = context.output / "core/sound/game" / recipe.name;
        if (!writeWav(path, pcm))
            return fail("cannot write " + path.string());
    }
    return 0;
}

} // namespace kyvcontent
