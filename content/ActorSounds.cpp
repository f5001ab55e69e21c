/*
 * Synthesises the actors' sound clips from a table of recipes and writes each as a mono WAV file.
 * actorRecipes builds the table, synthesise runs sampleOf over the length that secondsOf gives,
 * and generateActorSounds saves the results and finishes with one light file. actorSoundNames
 * walks the same table, so the names it lists are those that get written.
 */
#include "content/ActorSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>

#include "content/ContentFiles.h"
#include "content/WeaponLightFiles.h"

namespace kyvcontent {
namespace {

constexpr double actorPi = 3.14159265358979323846;
constexpr int32_t actorRate = 22050;

// What a clip is made of.
enum class Clip { Chime, Step, Rustle, Voice, Thud, Ricochet, Whir, Hiss };

// The meaning of pitch depends on the clip. It is a frequency in hertz for Chime, Voice, Ricochet
// and Whir, it sets the dullness of the noise for Step and Thud, and it has no effect on Rustle
// and Hiss.
struct ActorRecipe {
    std::string name; // below sound/game, without ".wav"
    Clip clip;
    double pitch;
    uint32_t seed;
};

// The lengths belong to the envelopes in sampleOf: Voice (0.35) and Rustle (0.12, by the default)
// fade over exactly this time, so both places must change together.
double secondsOf(Clip clip)
{
    switch (clip) {
    case Clip::Chime:
        return 0.6;
    case Clip::Voice:
        return 0.35;
    case Clip::Ricochet:
    case Clip::Whir:
        return 0.3;
    case Clip::Thud:
        return 0.25;
    default:
        return 0.12;
    }
}

// Computes one sample. low carries the filtered noise from one sample to the next, so the samples
// of a clip have to be asked for in rising order, starting with low at 0.
double sampleOf(const ActorRecipe& r, int32_t i, double& low)
{
    const double t = static_cast<double>(i) / actorRate;
    // The noise is picked by sample index and seed alone, so no random state is carried along. The
    // unsigned product may wrap, which is well defined.
    const double n = soundNoise(static_cast<uint32_t>(i) * 2654435761u + r.seed);
    // A simple low-pass: low moves a fraction of the way towards the new noise value. Pitch 900
    // gives 0.225 and pitch 500 gives 0.125, so heavy steps sound duller. The limit of 1 keeps low
    // from overshooting.
    low += (n - low) * std::min(1.0, r.pitch / 4000.0);
    switch (r.clip) {
    case Clip::Chime:
        // Two tones a fifth apart, for example 660 and 990 Hz, dying away together.
        return 0.4 * (std::sin(2 * actorPi * r.pitch * t) + std::sin(2 * actorPi * r.pitch * 1.5 * t)) *
            std::exp(-t * 4);
    case Clip::Step:
        return 0.7 * low * std::exp(-t * 45);
    case Clip::Rustle:
        // Half a sine wave over the clip's length, so the sound starts and ends at silence without
        // a click.
        return 0.35 * n * std::sin(actorPi * t / 0.12);
    case Clip::Voice: {
        // A vowel: a few harmonics of a falling pitch.
        const double f = r.pitch * (1.0 - 0.3 * t);
        double v = 0.0;
        for (int k = 1; k <= 4; ++k)
            v += std::sin(2 * actorPi * f * k * t) / k;
        return 0.35 * v * std::sin(actorPi * t / 0.35);
    }
    case Clip::Thud:
        return 0.8 * low * std::exp(-t * 20) + 0.3 * std::sin(2 * actorPi * 60 * t) * std::exp(-t * 15);
    case Clip::Ricochet:
        // The product (1 - t) * t makes the whistle slide down to 0.4 of its pitch in 0.3 seconds,
        // from 2800 to 1120 Hz for the first ricochet.
        return 0.4 * std::sin(2 * actorPi * r.pitch * (1.0 - t) * t) * std::exp(-t * 6) + 0.1 * n * std::exp(-t * 40);
    case Clip::Whir:
        // The second sine makes the loudness swing 12 times a second between 0.2 and 1.0 of the
        // tone's level.
        return 0.3 * std::sin(2 * actorPi * r.pitch * t) * (0.6 + 0.4 * std::sin(2 * actorPi * 12 * t));
    case Clip::Hiss:
        return 0.4 * n * std::exp(-t * 10);
    }
    return 0.0;
}

// Names of the generated units' sound words.
const char* const kMaterials[] = {"Leath", "Metal", "Pow"};
// Each surface accounts for 64 step clips: two postures, two weights, four materials and four
// variants.
const char* const kSurfaces[] = {"Stone", "Gravel", "Metal", "Wood", "Water", "Snow", "Ladder"};
// Each kind accounts for 36 clips, three variants for each of the 12 voices.
const char* const kDeathKinds[] = {"Death", "Cutinhalf", "Melt", "Fire", "Electrify", "Explode", "Riddled"};

// Order matters here: seeds are handed out in the order of adding, so a recipe inserted in the
// middle changes the noise of those after it. New ones at the end leave the existing clips as they
// are.
std::vector<ActorRecipe> actorRecipes()
{
    std::vector<ActorRecipe> list;
    uint32_t seed = 101;
    // The first recipe of a name wins; a repeated name is dropped and uses up no seed.
    const auto add = [&list, &seed](const std::string& name, Clip clip, double pitch) {
        for (const ActorRecipe& r : list)
            if (r.name == name)
                return;
        list.push_back(ActorRecipe{name, clip, pitch, seed++ * 7919u});
    };
    const auto n = [](int32_t value) { return std::to_string(value); };

    add("levelup", Clip::Chime, 660);
    for (int32_t v = 1; v <= 2; ++v)
        add("rico" + n(v), Clip::Ricochet, 2400 + 400 * v);
    // Humanoid steps: posture, weight, material (none for flesh), surface, variant.
    for (const char* posture : {"Stand", "Prone"})
        for (const char* weight : {"Normal", "Heavy"})
            for (const char* material : {"", "Leath", "Metal", "Pow"})
                for (const char* surface : kSurfaces)
                    for (int32_t v = 1; v <= 4; ++v)
                        add(std::string(posture) + weight + material + surface + n(v), Clip::Step,
                            std::string(weight) == "Heavy" ? 500 : 900);
    // Rustles of an actor's own clothing and of the foot locker.
    for (const char* word : {"Flesh", "Leath", "Metal", "Pow", "FootLocker"})
        for (int32_t v = 1; v <= 2; ++v)
            add(std::string("rustle_") + word + "Rustle" + n(v), Clip::Rustle, 2000);
    // Body falls.
    for (const char* weight : {"Normal", "Heavy"})
        for (const char* material : {"Cloth", "Leath", "Metal", "Pow"})
            for (int32_t v = 1; v <= 2; ++v)
                add(std::string("bfall_") + weight + "_" + material + n(v), Clip::Thud, 300);
    // The humanoid voices of the generated characters (sound type "Normal"): hurt and fallen, and deaths.
    const struct {
        const char* letter;
        int32_t count;
        double pitch;
    } voices[] = {{"M", 8, 120}, {"F", 4, 220}};
    for (const auto& voice : voices)
        for (int32_t number = 1; number <= voice.count; ++number) {
            const std::string name = std::string("Normal") + voice.letter + n(number);
            // Six hertz per number set the voices of one letter apart: NormalF2 speaks at 232 Hz,
            // and its deaths, at 0.8 of that, at 185.6 Hz.
            const double pitch = voice.pitch + 6.0 * number;
            for (int32_t v = 1; v <= 5; ++v)
                add(name + "Hit" + n(v), Clip::Voice, pitch);
            for (const char* kind : kDeathKinds)
                for (int32_t v = 1; v <= 3; ++v)
                    add(name + kind + n(v), Clip::Voice, pitch * 0.8);
        }
    add("Humangetup", Clip::Rustle, 1500);
    for (const char* kind : {"Bighole", "Cutinhalf", "Melt", "Fire", "Electrify", "Explode", "Riddled"})
        add(std::string("Human") + kind, Clip::Hiss, 800);
    // The generated creature, robot and turret: movement, falls, voices, deaths and overlays.
    for (const char* race : {"Yakhorn", "RBTSec", "Turret"}) {
        const std::string r = race;
        // Chooses between flesh and machine sounds below: the creature steps and cries where the
        // other two whir and hiss.
        const bool creature = r == "Yakhorn";
        for (const char* action : {"Walk", "Run"})
            add(r + action, creature ? Clip::Step : Clip::Whir, creature ? 400 : 180);
        add(r + "getup", Clip::Thud, 300);
        add(r + (creature ? "Hit1" : "fall"), Clip::Thud, 250);
        // The hurt voice (a robot's without a numeral) and the fallen voice, 1 to 5.
        add(r + "Hit", creature ? Clip::Voice : Clip::Whir, creature ? 90 : 400);
        // For the creature, Hit1 was already added above as a thud and stays one, so the loop
        // contributes only Hit2 to Hit5.
        for (int32_t v = 1; v <= 5; ++v)
            add(r + "Hit" + n(v), creature ? Clip::Voice : Clip::Whir, creature ? 90 : 400);
        for (int32_t digit = 1; digit <= 5; ++digit)
            add(r + "Death" + n(digit), creature ? Clip::Voice : Clip::Hiss, creature ? 80 : 600);
    }
    for (const char* kind : {"Melt", "Fire", "Electrify", "Explode"})
        add(std::string("OvrLyMNST") + kind, Clip::Hiss, 700);
    for (const char* kind : {"Fire", "Electrify", "Explode"})
        add(std::string("OvrLyRBT") + kind, Clip::Hiss, 900);
    add("TurretArming", Clip::Whir, 300);
    add("TurretUnarming", Clip::Whir, 250);
    return list;
}

platform::PcmBuffer synthesise(const ActorRecipe& recipe)
{
    // Starts afresh for each clip, so no filtered noise carries over from the one before.
    double low = 0.0;
    // The sample count is cut to a whole number: 0.25 seconds at 22050 make 5512 samples, not
    // 5512.5.
    return monoClip(actorRate, static_cast<int32_t>(secondsOf(recipe.clip) * actorRate),
                    [&](int32_t i) { return sampleOf(recipe, i, low); });
}

} // namespace

std::vector<std::string> actorSoundNames()
{
    std::vector<std::string> names;
    for (const ActorRecipe& recipe : actorRecipes())
        names.push_back(recipe.name);
    return names;
}

int generateActorSounds(const GeneratorContext& context)
{
    for (const ActorRecipe& recipe : actorRecipes()) {
        const std::filesystem::path path = context.output / "core/sound/game" / (recipe.name + ".wav");
        // The first file that cannot be written ends the run; those written before it stay, and
        // the light file is not attempted.
        if (!writeWav(path, synthesise(recipe)))
            return fail("cannot write " + path.string());
    }
    // The light a glowing actor carries: a steady green glow.
    return writeLightFile(context, "entities/lights/lumwightLight.ent",
                          "Light; Display Name = lumwight glow; Radius (meters) = 3.0; Rate of change (ms) = 200; "
                          "Intensity string (a-z) = mnmlm; Repeating light intenstity = true",
                          halcyx::Vector3(0.4f, 1.0f, 0.35f));
}

} // namespace kyvcontent
