/*
 * Turns the item table into short synthetic sound files. recipes() walks the weapons and a fixed
 * list of further uses and yields one Recipe per distinct name; synthesise() renders a recipe
 * sample by sample through sampleOf(), and generateItemSounds() writes the clips as wav files.
 * itemSoundNames() runs the same recipes(), so the reported names and the written files come from
 * one source.
 */
#include "content/ItemSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "content/ContentFiles.h"
#include "content/ItemContent.h"
#include "game/core/Tables.h"

namespace kyvcontent {

namespace weaponsounds {

namespace fs = std::filesystem;

constexpr double pi = 3.14159265358979323846;
constexpr int32_t rate = 22050;

// What a sound is made of.
enum class Kind { Shot, Beam, Blade, Blow, Reload, Empty, Impact, Explosion };

struct Recipe {
    std::string name; // below sound/game, without ".wav"
    Kind kind;
    // Also the strength of the low pass in sampleOf(): 300 takes in 300 / 4000 = 0.075 of the
    // difference per sample, a deep rumble, while 4000 and above leave the noise unfiltered. For
    // Beam and Impact it is the frequency of the tone in hertz as well.
    double pitch;  // a colour of the sound: the higher, the brighter
    uint32_t seed; // the noise of this sound
};

// Length in samples: 22050 * 6 / 5 is 26460, or 1.2 s. Multiplying first matters, as 6 / 5 alone
// would be 1 in integers. Reload has to outlast 0.25 s, where sampleOf() puts its second click.
int32_t lengthOf(Kind kind)
{
    switch (kind) {
    case Kind::Explosion:
        return rate * 6 / 5;
    case Kind::Reload:
        return rate * 2 / 5;
    case Kind::Shot:
    case Kind::Beam:
        return rate * 3 / 10;
    default:
        return rate / 6;
    }
}

// low is the filter's memory, carried by the caller from one sample to the next, so i has to run
// upwards from 0 with low starting at 0.
double sampleOf(const Recipe& r, int32_t i, double& low)
{
    const double t = static_cast<double>(i) / rate;
    const double n = soundNoise(static_cast<uint32_t>(i) * 2654435761u + r.seed);
    // A one-pole low pass of the noise, for rumbles and thuds.
    low += (n - low) * std::min(1.0, r.pitch / 4000.0);
    switch (r.kind) {
    case Kind::Shot:
        return 0.8 * (0.6 * n * std::exp(-t * 40) + 0.6 * low * std::exp(-t * 12)) +
            0.3 * std::sin(2 * pi * 90 * t) * std::exp(-t * 20);
    case Kind::Beam:
        // The tone falls as it sounds: the phase pitch * (t - 1.5 * t * t) has the slope pitch *
        // (1 - 3 * t), so 2500 Hz has sunk to 250 Hz at the clip's end of 0.3 s. Beyond a third of
        // a second it would rise again.
        return 0.5 * std::sin(2 * pi * (r.pitch * (1.0 - t * 1.5)) * t) * std::exp(-t * 8) +
            0.1 * n * std::exp(-t * 30);
    case Kind::Blade:
        // The sine makes half a wave in 1/6 s, just the length lengthOf() gives a blade, so the
        // swish swells from silence and returns to it.
        return 0.5 * n * std::sin(pi * t * 6) * std::exp(-t * 10);
    case Kind::Blow:
        return 0.8 * low * std::exp(-t * 30) + 0.3 * std::sin(2 * pi * 70 * t) * std::exp(-t * 25);
    case Kind::Reload: {
        // Two clicks: the magazine out, the magazine in.
        const double second = t - 0.25;
        // The test keeps the second click silent before 0.25 s; without it the exponential would
        // start at about e to the 62.
        const double click = std::exp(-t * 300) + (second > 0 ? std::exp(-second * 250) : 0.0);
        return 0.7 * n * click;
    }
    case Kind::Empty:
        return 0.6 * n * std::exp(-t * 400) + 0.2 * std::sin(2 * pi * 1800 * t) * std::exp(-t * 200);
    case Kind::Impact:
        return 0.6 * (0.5 * low + 0.5 * std::sin(2 * pi * r.pitch * t)) * std::exp(-t * 35);
    case Kind::Explosion:
        return 0.9 * (0.8 * low * std::exp(-t * 3) + 0.4 * n * std::exp(-t * 18));
    }
    return 0.0;
}

platform::PcmBuffer synthesise(const Recipe& recipe)
{
    double low = 0.0;
    return monoClip(rate, lengthOf(recipe.kind), [&](int32_t i) { return sampleOf(recipe, i, low); });
}

// The sound of an attack of a weapon's sound family.
Kind attackKind(const std::string& soundType)
{
    if (soundType == "laser" || soundType == "laserRifle" || soundType == "plasma" || soundType == "pistolLaser")
        return Kind::Beam;
    if (soundType == "knife" || soundType == "spear")
        return Kind::Blade;
    if (soundType == "punch" || soundType == "kick" || soundType == "club" || soundType == "throw")
        return Kind::Blow;
    return Kind::Shot;
}

// The tone of an impact kind on a material.
double impactPitch(const std::string& material, const std::string& kind)
{
    double pitch = material == "Flesh" ? 180.0 : material == "Leath" ? 260.0 : material == "Metal" ? 900.0 : 1300.0;
    if (kind == "laser" || kind == "plasma" || kind == "electric")
        pitch *= 1.8;
    return pitch;
}

std::vector<Recipe> recipes()
{
    std::vector<Recipe> list;
    uint32_t seed = 1;
    // The first recipe of a name wins, whatever the kind or pitch of a later one. The seed
    // advances only when a recipe is added, so a sound inserted early changes the noise of those
    // after it.
    const auto add = [&list, &seed](const std::string& name, Kind kind, double pitch) {
        for (const Recipe& r : list)
            if (r.name == name)
                return;
        list.push_back(Recipe{name, kind, pitch, seed++ * 7919u});
    };
    std::vector<std::pair<std::string, bool>> impacts; // impact kind, burst
    // Explosive impacts are left out because the weapon loop adds them as Explosion sounds;
    // shotgun hits share the bullet sounds.
    const auto addImpact = [&impacts](std::string kind, bool burst) {
        if (kind == "none" || kind.find("Explode") != std::string::npos)
            return;
        if (kind == "shotgun")
            kind = "bullet";
        if (std::find(impacts.begin(), impacts.end(), std::make_pair(kind, burst)) == impacts.end())
            impacts.emplace_back(kind, burst);
    };
    for (const ItemWeapon& weapon : itemWeapons()) {
        for (const ItemMode& m : weapon.modes) {
            if (weapon.settings.find("Weapon Item Type = Unarmed") == std::string::npos) {
                const std::string attack = kyv::weaponSoundName(halcyx::WideString::fromUtf8(weapon.soundType.c_str()),
                                                                halcyx::WideString::fromUtf8(m.animation.c_str()))
                                               .toUtf8();
                add(attack + "2", attackKind(weapon.soundType), 2500.0);
            }
            addImpact(m.impactSound, m.animation == "Burst");
            if (m.impactSound.find("Explode") != std::string::npos)
                for (const char* n : {"1", "2"})
                    add(m.impactSound + n, Kind::Explosion, 300.0);
        }
        if (weapon.magazine > 0) {
            add(weapon.soundType + "Reload", Kind::Reload, 3000.0);
            add(weapon.soundType + "OutofAmmo", Kind::Empty, 3000.0);
        }
    }
    // The punches and kicks of a humanoid's bare hands and feet, and of the knuckles.
    for (const char* blow : {"PunchLight", "PunchHeavy", "Kick"})
        for (const char* n : {"1", "2", "3"})
            add(std::string(blow) + n, Kind::Blow, blow[0] == 'K' ? 600.0 : 900.0);
    // Both have to be listed before the loop below, which turns each pair into 4 materials * 3
    // variants = 12 sounds, such as "Flesh_punch1" or "Metal_bullet_Burst3".
    addImpact("punch", false);
    addImpact("kick", false);
    for (const auto& [kind, burst] : impacts)
        for (const char* material : {"Flesh", "Leath", "Metal", "Pow"})
            for (const char* n : {"1", "2", "3"})
                add(std::string(material) + "_" + kind + (burst ? "_Burst" : "") + n, Kind::Impact,
                    impactPitch(material, kind));
    // Traps: a mine laid, a mine stepped on and its two blasts; the uses of kits and consumables.
    add("minePlace", Kind::Reload, 1800.0);
    add("mineTrigger", Kind::Empty, 4200.0);
    add("mineExplode1", Kind::Explosion, 280.0);
    add("mineExplode2", Kind::Explosion, 340.0);
    add("UseMedkit", Kind::Reload, 2200.0);
    add("UseRepairkit", Kind::Reload, 1400.0);
    add("usefood", Kind::Blow, 700.0);
    add("useDrugBoxed", Kind::Empty, 2600.0);
    add("useVitajab", Kind::Empty, 3400.0);
    add("use", Kind::Empty, 3000.0);
    // A book's pages, the geiger counter's switch, and the vehicle turret's shot and its two deaths.
    add("UseBook", Kind::Blow, 500.0);
    add("UseGieger", Kind::Empty, 3800.0);
    add("vehTurret_Attack", Kind::Explosion, 220.0);
    add("vehTurret_Death1", Kind::Explosion, 320.0);
    add("vehTurret_Death3", Kind::Explosion, 180.0);
    return list;
}

} // namespace weaponsounds

std::vector<std::string> itemSoundNames()
{
    std::vector<std::string> names;
    for (const weaponsounds::Recipe& recipe : weaponsounds::recipes())
        names.push_back(recipe.name);
    return names;
}

int generateItemSounds(const GeneratorContext& context)
{
    for (const weaponsounds::Recipe& recipe : weaponsounds::recipes()) {
        const std::filesystem::path path = context.output / "core/sound/game" / (recipe.name + ".wav");
        if (!writeWav(path, weaponsounds::synthesise(recipe)))
            return fail("cannot write " + path.string());
    }
    return 0;
}

} // namespace kyvcontent
