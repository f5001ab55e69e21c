/*
 * Synthesises the short sounds of locks, terminals, lockers and doors from formulas and writes
 * them as WAV files. Each recipe pairs a name and a length with a function that gives the sample
 * at a moment, mixed from sine tones, noise and exponential decay. The name list and the generator
 * both go through the same recipe table, so a sound added there shows up in both.
 */
#include "content/FixtureSounds.h"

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

constexpr double fixturePi = 3.14159265358979323846;
constexpr int32_t fixtureRate = 22050;

double fixtureHiss(int32_t i, uint32_t seed)
{
    return hashNoise(i, 0, seed) * 2.0 - 1.0;
}

double fixtureTone(double frequency, double t)
{
    return std::sin(2 * fixturePi * frequency * t);
}

struct FixtureRecipe {
    std::string name; // below core/sound/game, without ".wav"
    double seconds;
    // Takes the seconds since the start and the sample's number; the number feeds the noise, the
    // time everything else.
    std::function<double(double t, int32_t i)> wave;
};

// A metal click of a lock at a pitch.
double click(double t, int32_t i, double pitch, uint32_t seed)
{
    // The weights add up to 1 and the decay is steep: after 10 ms about a ninth is left, so clicks
    // 60 ms apart stay separate.
    return (0.6 * fixtureHiss(i, seed) + 0.4 * fixtureTone(pitch, t)) * std::exp(-t * 220);
}

// A door swinging: a creak rising or falling over the time, a knock at the end when shut.
double swing(double t, int32_t i, double pitch, bool shut, uint32_t seed)
{
    // The factor is itself multiplied by time inside the sine, so the pitch heard moves twice as
    // fast as the factor. A door of pitch 180 closing over 0.6 s slides from 216 Hz to about 130
    // Hz.
    const double creak =
        fixtureTone(pitch * (shut ? 1.2 - 0.4 * t : 0.8 + 0.4 * t), t) * (0.3 + 0.2 * fixtureHiss(i, seed));
    // The knock counts time from its own start, so its sine begins at zero without a jump. A
    // closing sound must last longer than 0.35 s to contain it; the locker's 0.45 s leaves it 0.1
    // s.
    const double knock = shut && t > 0.35 ? fixtureTone(110, t - 0.35) * std::exp(-(t - 0.35) * 30) : 0.0;
    return 0.35 * creak * std::exp(-t * 3) + 0.6 * knock;
}

std::vector<FixtureRecipe> fixtureRecipes()
{
    // Taking the time modulo a period restarts a click: 0.06 within 0.25 s gives five, the last
    // cut short. The sample number runs on, so the noise differs from click to click.
    std::vector<FixtureRecipe> list = {
        {"lockRattle", 0.25, [](double t, int32_t i) { return click(std::fmod(t, 0.06), i, 1800, 11) * 0.8; }},
        {"lockUnlocked", 0.18,
         [](double t, int32_t i) { return click(t, i, 1200, 12) + (t > 0.08 ? click(t - 0.08, i, 900, 13) : 0.0); }},
        {"lockPick", 0.4, [](double t, int32_t i) { return 0.5 * click(std::fmod(t, 0.09), i, 2600, 14); }},
        {"lockElectronicPick", 0.3,
         [](double t, int32_t) {
             return 0.3 * fixtureTone(t < 0.15 ? 1400 : 2100, t) * std::exp(-std::fmod(t, 0.15) * 20);
         }},
        {"electronicLockRattle", 0.25,
         [](double t, int32_t) { return 0.35 * fixtureTone(330, t) * (std::fmod(t, 0.08) < 0.05 ? 1.0 : 0.0); }},
        {"electronicLockUnlocked", 0.25,
         [](double t, int32_t) { return 0.35 * fixtureTone(t < 0.12 ? 880 : 1320, t) * std::exp(-t * 6); }},
        {"electronicLockPick", 0.3,
         [](double t, int32_t i) { return 0.3 * fixtureTone(1000 + 2000 * t, t) + 0.1 * fixtureHiss(i, 15); }},
        {"terminalAccessGranted", 0.3,
         [](double t, int32_t) { return 0.35 * fixtureTone(t < 0.12 ? 660 : 990, t) * std::exp(-t * 5); }},
        {"terminalAccessDenied", 0.35,
         [](double t, int32_t) { return 0.35 * fixtureTone(t < 0.15 ? 300 : 220, t) * std::exp(-t * 4); }},
        {"FootLocker", 0.3, [](double t, int32_t i) { return 0.4 * fixtureHiss(i, 16) * std::exp(-t * 8); }},
        {"FootLockerOpen", 0.3, [](double t, int32_t i) { return swing(t, i, 300, false, 17); }},
        {"FootLockerClose", 0.45, [](double t, int32_t i) { return swing(t, i, 300, true, 18); }},
    };
    // The doors' sound types: each opens, closes and breaks at a pitch of its own.
    const struct {
        const char* type;
        double pitch;
    } doors[] = {{"KYVInterior1", 180}, {"Metal", 120}, {"Wood1", 220}};
    // Starts above the seeds 11 to 18 used in the table; each door takes one and shares it among
    // its three sounds.
    uint32_t seed = 20;
    for (const auto& door : doors) {
        // Copied into locals and captured by value, since the functions are called after this loop
        // and its table are gone.
        const double pitch = door.pitch;
        const uint32_t s = seed++;
        list.push_back({std::string(door.type) + "Open", 0.5,
                        [pitch, s](double t, int32_t i) { return swing(t, i, pitch, false, s); }});
        list.push_back({std::string(door.type) + "Close", 0.6,
                        [pitch, s](double t, int32_t i) { return swing(t, i, pitch, true, s); }});
        list.push_back({std::string(door.type) + "Destroy", 0.7, [pitch, s](double t, int32_t i) {
                            return 0.7 * fixtureHiss(i, s) * std::exp(-t * 6) +
                                0.4 * fixtureTone(pitch / 3, t) * std::exp(-t * 8);
                        }});
    }
    return list;
}

} // namespace

std::vector<std::string> fixtureSoundNames()
{
    std::vector<std::string> names;
    for (const FixtureRecipe& recipe : fixtureRecipes())
        names.push_back(recipe.name);
    return names;
}

int generateFixtureSounds(const GeneratorContext& context)
{
    for (const FixtureRecipe& recipe : fixtureRecipes()) {
        const platform::PcmBuffer pcm = synthesiseWave(recipe.seconds, fixtureRate, recipe.wave);
        const fs::path path = context.output / "core/sound/game" / (recipe.name + ".wav");
        if (!writeWav(path, pcm))
            return fail("cannot write " + path.string());
    }
    return 0;
}

} // namespace kyvcontent
