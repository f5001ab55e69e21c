#include "content/BreakableSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "content/ContentFiles.h"

namespace kyvcontent {

namespace breakablesounds {

constexpr double pi = 3.14159265358979323846;
constexpr int32_t rate = 22050;

// What a sound is made of.
enum class Kind { Hum, Break, Debris, Metal };

struct Recipe {
    std::string name; // below sound/game, without ".wav"
    Kind kind;
    double pitch;  // the hum's base tone, or the ring of metal
    uint32_t seed; // the noise of this sound
};

// The sound types of the breakables, with the tone each machine hums at.
const struct {
    const char* type;
    int32_t hum; // whole hertz, so that one second loops without a seam
} soundTypes[] = {
    {"DieselGenerator", 55}, {"EmbryoTank", 140},    {"Generator", 60},  {"IndustrialSwitch", 100},
    {"JammingTower", 320},   {"LPGTank", 40},        {"MetalPress", 45}, {"RbtCompTerm", 240},
    {"RbtDockingStn", 180},  {"RbtPowerNodes", 120}, {"Reactor", 50},    {"Still", 90},
    {"terminalAccess", 260}, {"Turbine", 150},
};

// A small deterministic noise source, so every build writes the same bytes.
double crackle(uint32_t n)
{
    n = n * 747796405u + 2891336453u;
    n ^= n >> 16;
    n *= 0x7feb352du;
    n ^= n >> 15;
    return static_cast<double>(n & 0xffff) / 32767.5 - 1.0;
}

int32_t framesOf(Kind kind)
{
    switch (kind) {
    case Kind::Hum:
        return rate; // one second, a whole number of cycles
    case Kind::Break:
        return rate * 4 / 5;
    default:
        return rate * 3 / 2;
    }
}

double sampleAt(const Recipe& r, int32_t i, double& low)
{
    const double t = static_cast<double>(i) / rate;
    const double n = crackle(static_cast<uint32_t>(i) * 2654435761u + r.seed);
    low += (n - low) * 0.05;
    switch (r.kind) {
    case Kind::Hum:
        return 0.25 * std::sin(2 * pi * r.pitch * t) + 0.12 * std::sin(2 * pi * 2 * r.pitch * t) +
            0.06 * std::sin(2 * pi * 3 * r.pitch * t);
    case Kind::Break:
        return 0.8 * (0.6 * n * std::exp(-t * 14) + 0.6 * low * std::exp(-t * 5)) +
            0.2 * std::sin(2 * pi * r.pitch * t) * std::exp(-t * 6);
    case Kind::Debris:
        return 0.9 * (0.9 * low * std::exp(-t * 2.5) + 0.4 * n * std::exp(-t * 12));
    case Kind::Metal:
        return 0.8 * (0.8 * low * std::exp(-t * 2.5) + 0.3 * n * std::exp(-t * 12)) +
            0.25 * (std::sin(2 * pi * r.pitch * t) + std::sin(2 * pi * r.pitch * 1.47 * t)) * std::exp(-t * 3);
    }
    return 0.0;
}

platform::PcmBuffer synthesise(const Recipe& recipe)
{
    platform::PcmBuffer pcm;
    pcm.sampleRate = rate;
    pcm.channels = 1;
    const int32_t frames = framesOf(recipe.kind);
    double low = 0.0;
    for (int32_t i = 0; i < frames; ++i) {
        // A loop needs no fade; a single sound fades in and out to keep clicks away.
        const double fade = recipe.kind == Kind::Hum ? 1.0 : std::min({1.0, i / 40.0, (frames - i) / 400.0});
        const double v = std::clamp(sampleAt(recipe, i, low) * fade, -1.0, 1.0);
        pcm.samples.push_back(static_cast<int16_t>(std::lround(v * 32767)));
    }
    return pcm;
}

std::vector<Recipe> recipes()
{
    std::vector<Recipe> list;
    uint32_t seed = 101;
    for (const auto& s : soundTypes) {
        list.push_back(Recipe{std::string(s.type) + "Default", Kind::Hum, static_cast<double>(s.hum), seed++ * 7919u});
        list.push_back(Recipe{std::string(s.type) + "Death", Kind::Break, s.hum * 3.0, seed++ * 7919u});
    }
    for (int32_t n = 1; n <= 4; ++n) {
        list.push_back(Recipe{"DebrisExplosion" + std::to_string(n), Kind::Debris, 0.0, seed++ * 7919u});
        list.push_back(Recipe{"MetalExplosion" + std::to_string(n), Kind::Metal, 500.0 + 90.0 * n, seed++ * 7919u});
    }
    return list;
}

} // namespace breakablesounds

std::vector<std::string> breakableSoundNames()
{
    std::vector<std::string> names;
    for (const breakablesounds::Recipe& recipe : breakablesounds::recipes())
        names.push_back(recipe.name);
    return names;
}

int generateBreakableSounds(const GeneratorContext& context)
{
    for (const breakablesounds::Recipe& recipe : breakablesounds::recipes()) {
        const std::filesystem::path path = context.output / "core/sound/game" / (recipe.name + ".wav");
        if (!writeWav(path, breakablesounds::synthesise(recipe)))
            return fail("cannot write " + path.string());
    }
    return 0;
}

} // namespace kyvcontent
