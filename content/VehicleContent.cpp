/*
 * Makes the vehicles' pictures, sounds and templates through three generators that do not call one
 * another. Pictures are painted on canvases, imported as an animation by way of a scratch folder,
 * given coded sequences and stored in the sprite archive stage. Sounds come from recipes whose
 * wave functions are sampled into WAV files, and templates from text descriptions turned into
 * bytes. The sound and template lists read the same tables as their generators, while the sprite
 * list is written out by hand. Templates refer to sprites by path, so a renamed picture must be
 * renamed there too.
 */
#include "content/VehicleContent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "content/Canvas.h"
#include "content/ContentFiles.h"
#include "content/GameCursorContent.h"
#include "content/SpriteArchive.h"
#include "game/entity/EntityTemplate.h"
#include "game/entity/classes/EntityClassList.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/math/Point.h"
#include "halcyx/sprite/Sprite.h"
#include "halcyx/sprite/SpriteAnimation.h"

namespace fs = std::filesystem;
using halcyx::Point;
using halcyx::RefPtr;
using halcyx::Sprite;
using halcyx::SpriteAnimation;
using halcyx::WideString;

namespace kyvcontent {

namespace {

// Takes the next entry as its argument: in {-3, 120, 0, 1} the 120 is the delay and only 0 and 1
// are frames.
constexpr int16_t vehicleFrameDelay = -3;
// Stands alone, without an argument, so the entry after it is already a frame. The turret's attack
// sequence writes the same -44 as a plain number.
constexpr int16_t vehicleSoundCue = -44;
constexpr int32_t vehicleRate = 22050;
constexpr double vehiclePi = 3.14159265358979323846;

// The sound words of the vehicle races, and the plain word of a vehicle without one.
const char* const vehicleSoundBases[] = {"VehTank", "VehHum", "VehScout", "VehAPC", "VehBuggy"};
// Each list's order matters, because vehicleRecipes hands out noise seeds while walking it. An
// entry put in the middle changes the sound of all those after it up to the surface loops.
const char* const hitMaterials[] = {"Metal", "Wood", "Wall", "Junk", "Critter", "Human"};
const char* const surfaces[] = {"Metal", "Wood", "Snow", "Gravel"};

// False when the file cannot be created, the sprite refuses to write, or the stream has failed by
// the end.
bool storeVehicleSprite(const fs::path& stage, const std::string& path, Sprite& sprite)
{
    halcyx::RefPtr<halcyx::File> file = createFile(stage / path);
    if (!file)
        return false;
    // The stream works on the raw file pointer, so the file is declared first and thereby outlives
    // it.
    halcyx::BOStream out(file.get(), true);
    return sprite.write(out) && !out.failed();
}

// A body seen from above at an angle: hull, wheels or treads, and the wreck frames.
struct BodyLook {
    std::string name; // sprites/vehicles/<name>.spr
    int32_t width;
    int32_t height;
    uint32_t hull;
    bool treads;
};

// Frame 0 parked, 1 and 2 rolling, 3 broken (smoking), 4 burnt out, 5 scorched blue (electrified).
std::vector<Canvas> bodyFrames(const BodyLook& look)
{
    std::vector<Canvas> frames;
    for (int32_t f = 0; f < 6; ++f) {
        Canvas c(look.width, look.height);
        // Only the two dead frames replace the hull colour; the broken frame 3 keeps it and is
        // told apart by its smoke.
        const uint32_t hull = f == 4 ? 0x2a2622 : f == 5 ? 0x303a5a : look.hull;
        const int32_t w = look.width;
        const int32_t h = look.height;
        c.fill(4, h / 3, w - 4, h - 6, hex(hull));
        c.frame(4, h / 3, w - 4, h - 6, hex(0x202020));
        // The cabin reaches two rows below the hull's top edge and is drawn after the outline, so
        // it covers the line between them. For the tank (56 x 40) the hull starts at row 13 and
        // the cabin runs from 6 to 15.
        c.fill(w / 4, h / 6, 3 * w / 4, h / 3 + 2, hex(hull));
        const int32_t roll = f == 1 ? 1 : f == 2 ? 2 : 0;
        // Both wheels are 8 wide and 6 from their side: at width 56 they start at 6 and 42, and
        // the right one ends at 50.
        for (const int32_t x : {6, w - 14}) {
            if (look.treads) {
                c.fill(x, h - 9, x + 8, h - 1, hex(0x3a3a3a));
                // The links are three apart and shift by one a frame: 0, 3, 6, then 1, 4, 7, then
                // 2, 5. After three frames the pattern meets itself, so the driving loop has no
                // jump.
                for (int32_t k = roll; k < 8; k += 3)
                    c.line(static_cast<float>(x + k), static_cast<float>(h - 9), static_cast<float>(x + k),
                           static_cast<float>(h - 1), 1.0f, hex(0x5a5a5a));
            } else {
                c.disc(static_cast<float>(x + 4), static_cast<float>(h - 5), 4.0f, hex(0x1a1a1a));
                // The hub sits left of, on and right of the wheel's centre for roll 0, 1 and 2,
                // which is what makes a round wheel seem to turn.
                c.disc(static_cast<float>(x + 4 + roll - 1), static_cast<float>(h - 5), 1.5f, hex(0x8a8a8a));
            }
        }
        if (f == 3)
            c.glow(static_cast<float>(w / 2), static_cast<float>(h / 6), 6.0f, hex(0x808080));
        if (f == 4 || f == 5)
            c.glow(static_cast<float>(w / 2), static_cast<float>(h / 2), 8.0f, hex(f == 4 ? 0xff6020 : 0x60a0ff));
        frames.push_back(c);
    }
    return frames;
}

// The sequences name frames by their index in bodyFrames, so a frame added or moved there means
// changing the numbers here. False when the frames cannot be imported or the sprite cannot be
// stored.
bool writeBody(const fs::path& stage, const fs::path& scratch, const BodyLook& look)
{
    const std::string path = "sprites/vehicles/" + look.name + ".spr";
    RefPtr<Sprite> sprite = halcyx::makeRef<Sprite>(WideString::fromUtf8(path.c_str()));
    sprite->setBoundingBox({6, 8, 14});
    // The point standing on the ground: the middle of the picture, two rows above its lower edge,
    // which is (28, 38) for the tank.
    sprite->setFootPosition(Point{look.width / 2, look.height - 2});
    RefPtr<SpriteAnimation> animation = importCanvasFrames(scratch, look.name, bodyFrames(look));
    if (!animation)
        return false;
    sprite->addAnimation(animation.get());
    addCodedSequence(*sprite, "default", 0, {0});
    addCodedSequence(*sprite, "Parked", 0, {0});
    addCodedSequence(*sprite, "Idle", 0, {vehicleFrameDelay, 120, 0, 1});
    addCodedSequence(*sprite, "Driving", 0, {vehicleFrameDelay, 80, 0, 1, 2});
    // The same three frames as driving, played backwards, so that the wheels turn the other way.
    addCodedSequence(*sprite, "Reversing", 0, {vehicleFrameDelay, 80, 2, 1, 0});
    // The broken and death sequences send the sound cue of their sounds.
    addCodedSequence(*sprite, "Broken", 0, {vehicleSoundCue, 3});
    // Both deaths pass through the broken frame and differ in the last one: 4 is burnt out, 5
    // electrified.
    addCodedSequence(*sprite, "DeathExplode", 0, {vehicleSoundCue, 3, 4});
    addCodedSequence(*sprite, "DeathElectrify", 0, {vehicleSoundCue, 3, 5});
    return storeVehicleSprite(stage, path, *sprite);
}

// The turret: barrel over a ring; it fires from its barrel's end; broken it droops, dead it is black.
bool writeTurret(const fs::path& stage, const fs::path& scratch)
{
    std::vector<Canvas> frames;
    // Frame 0 is the working turret, 1 the broken one, whose barrel ends at row 18 instead of 8,
    // and 2 the dead one. The sequences below count on this order.
    for (int32_t f = 0; f < 3; ++f) {
        Canvas c(32, 24);
        c.disc(16.0f, 14.0f, 8.0f, hex(f == 2 ? 0x222222 : 0x4a5a3a));
        c.line(16.0f, 12.0f, 30.0f, f == 1 ? 18.0f : 8.0f, 3.0f, hex(f == 2 ? 0x111111 : 0x3a3a3a));
        frames.push_back(c);
    }
    const std::string path = "sprites/vehicles/turret.spr";
    RefPtr<Sprite> sprite = halcyx::makeRef<Sprite>(WideString::fromUtf8(path.c_str()));
    sprite->setBoundingBox({4, 3, 4});
    sprite->setFootPosition(Point{16, 22});
    RefPtr<SpriteAnimation> animation = importCanvasFrames(scratch, "turret", frames);
    if (!animation)
        return false;
    sprite->addAnimation(animation.get());
    addCodedSequence(*sprite, "default", 0, {0});
    addCodedSequence(*sprite, "Parked", 0, {0});
    // The shot: its sound, then the release at the muzzle (in quarter units along the barrel).
    addCodedSequence(*sprite, "Attack", 0, {0, -44, -43, 0, 4, 12, 0});
    addCodedSequence(*sprite, "Broken", 0, {1});
    addCodedSequence(*sprite, "Death", 0, {2});
    return storeVehicleSprite(stage, path, *sprite);
}

// A single picture with a "default" sequence.
bool writePicture(const fs::path& stage, const fs::path& scratch, const std::string& path, const std::string& name,
                  std::vector<Canvas> frames, const std::vector<int16_t>& entries)
{
    RefPtr<Sprite> sprite = halcyx::makeRef<Sprite>(WideString::fromUtf8(path.c_str()));
    sprite->setBoundingBox({1, 1, 1});
    // The first frame gives the size for all, so the list must hold at least one canvas. The 16 x
    // 16 dust gets its foot at (8, 15).
    sprite->setFootPosition(Point{frames[0].width() / 2, frames[0].height() - 1});
    RefPtr<SpriteAnimation> animation = importCanvasFrames(scratch, name, frames);
    if (!animation)
        return false;
    sprite->addAnimation(animation.get());
    addCodedSequence(*sprite, "default", 0, entries);
    return storeVehicleSprite(stage, path, *sprite);
}

// The dust behind a fast vehicle: a puff that grows and fades over four frames.
std::vector<Canvas> dustFrames()
{
    std::vector<Canvas> frames;
    for (int32_t f = 0; f < 4; ++f) {
        Canvas c(16, 16);
        // The last value falls through 180, 140, 100 and 60 while the radius grows through 3, 4.5,
        // 6 and 7.5. The largest puff thus still fits the canvas, whose centre is 8 from each
        // edge.
        const Rgba colour{170, 150, 110, static_cast<float>(180 - 40 * f)};
        c.glow(8.0f, 8.0f, 3.0f + 1.5f * static_cast<float>(f), colour);
        frames.push_back(c);
    }
    return frames;
}

// The controls button: a steering wheel.
std::vector<Canvas> buttonFrames()
{
    Canvas c(32, 32);
    c.disc(16.0f, 16.0f, 13.0f, hex(0x303030));
    c.disc(16.0f, 16.0f, 10.0f, Rgba{0, 0, 0, 0});
    // The three spokes end about 12 from the centre, between the radii 10 and 13 of the two discs,
    // so they reach the rim without sticking out.
    c.line(16.0f, 16.0f, 16.0f, 28.0f, 3.0f, hex(0x303030));
    c.line(16.0f, 16.0f, 5.0f, 12.0f, 3.0f, hex(0x303030));
    c.line(16.0f, 16.0f, 27.0f, 12.0f, 3.0f, hex(0x303030));
    return {c};
}

// ---- Sounds

struct VehicleRecipe {
    std::string name;
    double seconds;
    // Gets the time in seconds and the sample's index: tones and envelopes follow t, noise follows
    // i.
    std::function<double(double t, int32_t i)> wave;
};

// Stretches a value of 0 to 1 onto -1 to 1, so the noise swings around silence as the tones do.
double vehicleNoise(int32_t i, uint32_t seed)
{
    return hashNoise(i, 0, seed) * 2.0 - 1.0;
}

// The phase is f * t, which matters when the caller's pitch moves with t: p * (0.5 + t) is heard
// as p * (0.5 + 2t), a glide twice as steep as written.
double vehicleTone(double f, double t)
{
    return std::sin(2 * vehiclePi * f * t);
}

// An engine note at a pitch, with its rumble.
double engine(double t, int32_t i, double pitch, uint32_t seed)
{
    // The three shares add up to 0.6 at most, which leaves headroom. With 2.01 in place of 2 the
    // upper tone drifts against the lower one: at pitch 40 the pair repeats only every 2.5
    // seconds, not every cycle.
    return 0.35 * vehicleTone(pitch, t) + 0.15 * vehicleTone(pitch * 2.01, t) + 0.1 * vehicleNoise(i, seed);
}

// Builds the whole list anew at each call, with the same names and seeds every time, so
// vehicleSoundNames and generateVehicleSounds agree.
std::vector<VehicleRecipe> vehicleRecipes()
{
    std::vector<VehicleRecipe> list;
    uint32_t seed = 300;
    for (const char* base : vehicleSoundBases) {
        // Reads the seed before it is raised, so the words get pitches 40, 46, 52, 58 and 64 in
        // their order.
        const double p = 40.0 + 6.0 * static_cast<double>(seed - 300);
        const uint32_t s = seed++;
        const std::string b = base;
        // The waves run long after this loop has ended, so they capture pitch and seed by value.
        // The start fades in over a quarter second, and its pitch factor climbs from 0.5 to 1.3,
        // where the switch-off begins.
        list.push_back({b + "_On", 0.8,
                        [p, s](double t, int32_t i) { return engine(t, i, p * (0.5 + t), s) * std::min(1.0, t * 4); }});
        list.push_back(
            {b + "_Off", 0.8, [p, s](double t, int32_t i) { return engine(t, i, p * (1.3 - t), s) * (1.0 - t); }});
        list.push_back({b + "_Idle", 1.0, [p, s](double t, int32_t i) { return engine(t, i, p, s); }});
        list.push_back({b + "_Move", 1.0, [p, s](double t, int32_t i) { return engine(t, i, p * 1.6, s); }});
        list.push_back({b + "_Reverse", 1.0, [p, s](double t, int32_t i) { return engine(t, i, p * 1.3, s); }});
        // The shifts and revs are mirrored pairs over half a second: factor 1 to 1.5 and back,
        // then 1 to 2 and back.
        list.push_back({b + "_ShiftIn", 0.5, [p, s](double t, int32_t i) { return engine(t, i, p * (1.0 + t), s); }});
        list.push_back({b + "_ShiftOut", 0.5, [p, s](double t, int32_t i) { return engine(t, i, p * (1.5 - t), s); }});
        list.push_back({b + "_Revup", 0.5, [p, s](double t, int32_t i) { return engine(t, i, p * (1.0 + 2 * t), s); }});
        list.push_back(
            {b + "_Revdown", 0.5, [p, s](double t, int32_t i) { return engine(t, i, p * (2.0 - 2 * t), s); }});
        list.push_back({b + "_TireSkid", 0.5,
                        [s](double t, int32_t i) { return 0.4 * vehicleNoise(i, s) * vehicleTone(900, t); }});
        list.push_back(
            {b + "_Death1", 1.0, [s](double t, int32_t i) { return 0.7 * vehicleNoise(i, s) * std::exp(-t * 4); }});
        // The noise fades faster than the 50 Hz tone, which is the stronger of the two after about
        // 0.8 seconds and leaves a low rumble.
        list.push_back({b + "_Death3", 1.2, [s](double t, int32_t i) {
                            return 0.9 * vehicleNoise(i, s) * std::exp(-t * 3) +
                                0.4 * vehicleTone(50, t) * std::exp(-t * 2);
                        }});
    }
    // The steep decay leaves under one percent of the level at 0.4 seconds, so the hit ends
    // without a click.
    for (const char* material : hitMaterials) {
        const uint32_t s = seed++;
        list.push_back({std::string("VehHit") + material + "1", 0.4,
                        [s](double t, int32_t i) { return 0.8 * vehicleNoise(i, s) * std::exp(-t * 12); }});
    }
    // No envelope here: the rolling noise keeps one level from start to end.
    for (const char* surface : surfaces) {
        for (const char* kind : {"VehTreadLp_", "VehTireLp_"}) {
            const uint32_t s = seed++;
            list.push_back(
                {std::string(kind) + surface, 1.0, [s](double, int32_t i) { return 0.25 * vehicleNoise(i, s); }});
        }
    }
    // These two have fixed seeds, well above the 318 the loops reach, so longer lists do not alter
    // them.
    list.push_back(
        {"OvrLyRBTExplode", 1.0, [](double t, int32_t i) { return 0.9 * vehicleNoise(i, 390) * std::exp(-t * 3); }});
    // The sign of the noise switches the tone between full and 0.3 strength from sample to sample,
    // which makes it crackle.
    list.push_back({"OvrLyRBTElectrify", 1.0, [](double t, int32_t i) {
                        return 0.5 * vehicleTone(120, t) * (vehicleNoise(i, 391) > 0 ? 1.0 : 0.3) * std::exp(-t * 2);
                    }});
    return list;
}

// ---- Templates

std::vector<std::pair<std::string, std::string>> vehicleTemplates()
{
    // Each description starts with the entity class, then gives its fields, parted by semicolons.
    // The tank names the turret's template by path, so the two entries must be renamed together.
    return {
        {"entities/vehicles/tank_turret.ent",
         "VehicleWeapon; Display Name = Tank Gun; Sprite = sprites/vehicles/turret.spr; Weapon Item Type = Rifle; "
         "Minimum Damage = 8; MaximumDamage = 16; Enable this mode = true; Mode[0]/Display Name = shell; "
         "Weapon Skill = bigGuns; Range Class = Long; Maximum Range = 40"},
        {"entities/vehicles/tank.ent",
         "Vehicle; Display Name = Tank; Vehicle Type = Tank; Sprite = sprites/vehicles/tank.spr; "
         "Button Sprite = sprites/vehicles/controls.spr; Max Speed = 2; Max Run Speed = 4; Turning Rate = 8; "
         "Gunner Enabled = true; Num Passangers = 2; Main Weapon = entities/vehicles/tank_turret.ent; "
         "Width = 1.5; Length = 3.5; Height = 2; maxHitPoints = 200; hitPoints = 200"},
        {"entities/vehicles/buggy.ent",
         "Vehicle; Display Name = Dune Buggy; Vehicle Type = DuneBuggy; Sprite = sprites/vehicles/buggy.spr; "
         "Button Sprite = sprites/vehicles/controls.spr; Max Speed = 3; Max Run Speed = 6; Turning Rate = 12; "
         "Gunner Enabled = false; Num Passangers = 1; Width = 1.25; Length = 2.5; Height = 1.5; "
         "maxHitPoints = 80; hitPoints = 80"},
        {"entities/vehicles/car.ent",
         "Vehicle; Display Name = Car; Vehicle Type = Car; Sprite = sprites/vehicles/car.spr; "
         "Button Sprite = sprites/vehicles/controls.spr; Max Speed = 3; Max Run Speed = 6; Turning Rate = 10; "
         "Gunner Enabled = false; Num Passangers = 3; Width = 1.5; Length = 3; Height = 1.5; "
         "maxHitPoints = 100; hitPoints = 100"},
    };
}

} // namespace

// Keep this in step with the paths generateVehicleSprites writes; nothing here checks it.
std::vector<std::string> vehicleSpriteFiles()
{
    return {"sprites/vehicles/tank.spr",   "sprites/vehicles/buggy.spr",    "sprites/vehicles/car.spr",
            "sprites/vehicles/turret.spr", "sprites/vehicles/controls.spr", "sprites/impactfx/vehicledust.spr"};
}

std::vector<std::string> vehicleSoundNames()
{
    std::vector<std::string> names;
    for (const VehicleRecipe& recipe : vehicleRecipes())
        names.push_back(recipe.name);
    return names;
}

std::vector<std::string> vehicleTemplateFiles()
{
    std::vector<std::string> files;
    for (const auto& [path, description] : vehicleTemplates())
        files.push_back(path);
    return files;
}

int generateVehicleSprites(const GeneratorContext& context)
{
    const fs::path stage = context.output / spriteArchiveStage;
    const fs::path scratch = context.output / "scratch/vehicle-frames";
    const BodyLook bodies[] = {
        {"tank", 56, 40, 0x4e5a32, true}, {"buggy", 44, 32, 0xb08030, false}, {"car", 48, 34, 0x3a5a8a, false}};
    for (const BodyLook& body : bodies)
        if (!writeBody(stage, scratch, body))
            return fail("cannot make the vehicle sprite " + body.name);
    if (!writeTurret(stage, scratch))
        return fail("cannot make the turret sprite");
    // The second picture is not tried when the first fails, and both share one message.
    if (!writePicture(stage, scratch, "sprites/vehicles/controls.spr", "controls", buttonFrames(), {0}) ||
        !writePicture(stage, scratch, "sprites/impactfx/vehicledust.spr", "vehicledust", dustFrames(),
                      {vehicleFrameDelay, 90, 0, 1, 2, 3}))
        return fail("cannot make the controls or dust sprite");
    // With an error code the removal does not throw, and a leftover folder does not spoil a
    // finished run. After an earlier failure the scratch frames stay on disk.
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return 0;
}

// Stops at the first file that cannot be written; those written before it remain.
int generateVehicleSounds(const GeneratorContext& context)
{
    for (const VehicleRecipe& recipe : vehicleRecipes()) {
        const platform::PcmBuffer pcm = synthesiseWave(recipe.seconds, vehicleRate, recipe.wave);
        const fs::path path = context.output / "core/sound/game" / (recipe.name + ".wav");
        if (!writeWav(path, pcm))
            return fail("cannot write " + path.string());
    }
    return 0;
}

int generateVehicleTemplates(const GeneratorContext& context)
{
    // The descriptions name entity classes, so these are registered before the first one is turned
    // into a template.
    kyv::registerEntityClasses();
    for (const auto& [path, description] : vehicleTemplates()) {
        std::string bytes;
        std::string error;
        if (!kyv::EntityTemplate::writeFile(description, path, bytes, error))
            return fail(path + ": " + error);
        const fs::path file = context.output / "core" / path;
        if (!writeFile(file, bytes))
            return fail("cannot write " + file.string());
    }
    return 0;
}

} // namespace kyvcontent
