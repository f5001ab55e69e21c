/*
 * Makes the content of a small scenery test: sprites, sounds and the mission that uses them. The
 * sprite writers paint frames on canvases, import them as an animation, attach frame lists that
 * address the frames by number, and store the result in the stage folder of the sprite archive.
 * The sounds are computed sample by sample. build fills a world with soldiers, machines, hazards
 * and spawners, using the same path constants and sequence names as the writers, so both sides
 * must change together. The three generate functions at the end are the entry points; each returns
 * 0 on success.
 */
#include "content/SceneryContent.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/Canvas.h"
#include "content/ContentFiles.h"
#include "content/DemoMission.h"
#include "content/GameCursorContent.h"
#include "content/MapBuilder.h"
#include "content/SpriteArchive.h"
#include "game/core/Derived.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/placed/SpawnPoint.h"
#include "game/entity/unusable/Deathtrap.h"
#include "game/entity/unusable/EffectSpawn.h"
#include "game/entity/unusable/Radiation.h"
#include "game/entity/unusable/Scenary.h"
#include "game/entity/unusable/ScenarySpawn.h"
#include "game/entity/unusable/StateBreakable.h"
#include "game/entity/usable/PowerNode.h"
#include "game/entity/usable/RotatingDoor.h"
#include "game/entity/usable/Switch.h"
#include "game/world/World.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/sprite/Sprite.h"

namespace fs = std::filesystem;
using halcyx::WideString;

namespace kyvcontent {

namespace scenery {

// Frame size of all sprites here. The drawing code uses plain pixel numbers inside 40 x 48, while
// newSprite derives the foot point from these values.
constexpr int32_t width = 40;
constexpr int32_t height = 48;
// Control codes of the frame lists.
constexpr int16_t delay = -3;
// The codes are negative, which keeps them apart from the frame numbers, counted from 0, in the
// same list.
constexpr int16_t loop = -4;
constexpr int16_t attackAt = -43;
constexpr int16_t overlayCue = -6;

// Used both to store the sprites and to name them in the mission, so a sprite is always looked up
// under the path it was written to.
constexpr const char* machinePath = "sprites/scenery/machine.spr";
constexpr const char* extractorPath = "sprites/scenery/BrainExtractor.spr";
constexpr const char* trapPath = "sprites/scenery/spikes.spr";
constexpr const char* nodePath = "sprites/scenery/powernode.spr";
constexpr const char* leavesPath = "sprites/scenery/leaves.spr";
constexpr const char* flashPath = "sprites/scenery/flash.spr";

constexpr const char* missionPath = "missions/test/scenery.mis";
constexpr const char* speechPath = "missions/test/scenery.txt";
// The key before the equals sign must match the nameKey that build puts in the mission header.
const char* const speechText = "MISSION_SCENERY_NAME = {Scenery Test}\n";
// The yard: 80 x 80 map units (20 x 20 world units).
constexpr int32_t yard = 80;

// A cabinet of a colour with a lamp that is lit (on) or dark.
Canvas cabinet(uint32_t body, uint32_t lamp, bool lit, float pulse)
{
    Canvas canvas(width, height);
    // The bevel reaches one pixel beyond the fill that follows on each side, and that pixel
    // remains visible as a light and dark edge.
    canvas.bevel(6, 6, 34, 46, mix(hex(body), hex(0xffffff), 0.3f), mix(hex(body), hex(0x000000), 0.4f));
    canvas.fill(7, 7, 33, 45, hex(body));
    canvas.fill(11, 12, 29, 22, hex(0x101418));
    // The pulse mixes the lamp's colour towards white and matters only while the lamp is lit.
    canvas.disc(20.0f, 30.0f, 4.0f, lit ? mix(hex(lamp), hex(0xffffff), pulse) : hex(0x202020));
    return canvas;
}

// Fire over a heap of the body's colour.
Canvas wreck(uint32_t body, float fire)
{
    // Draws the heap first and the glow over it. Fire 1.0 gives a radius of 18 and 0.3 gives 9.6;
    // at 0 the bare heap remains, which serves as the final wreck.
    Canvas canvas(width, height);
    canvas.fill(6, 38, 34, 47, mix(hex(body), hex(0x181410), 0.6f));
    if (fire > 0.0f)
        canvas.glow(20.0f, 32.0f, 6.0f + 12.0f * fire, hex(0xff6010));
    return canvas;
}

bool store(const fs::path& stage, const std::string& path, halcyx::Sprite& sprite)
{
    // The stream works on a plain pointer to the file, so the file is declared first and is
    // released only after the stream is gone.
    halcyx::RefPtr<halcyx::File> file = createFile(stage / path);
    if (!file)
        return false;
    halcyx::BOStream out(file.get(), true);
    // Both the sprite's own result and the stream's state must be good for the file to count as
    // written.
    return sprite.write(out) && !out.failed();
}

halcyx::RefPtr<halcyx::Sprite> newSprite(const std::string& path, const std::array<uint8_t, 3>& box)
{
    halcyx::RefPtr<halcyx::Sprite> sprite = halcyx::makeRef<halcyx::Sprite>(WideString::fromUtf8(path.c_str()));
    sprite->setBoundingBox(box);
    // The foot point is (20, 46): centred, and on the row where the drawn bodies end.
    sprite->setFootPosition(halcyx::Point{width / 2, height - 2});
    return sprite;
}

// A machine: frames 0-1 running, 2 off, 3-5 breaking, 6 the wreck, 7-8 its overlay glint.
bool writeMachine(const fs::path& stage, const fs::path& scratch, const std::string& path, const char* name,
                  uint32_t body, uint32_t lamp, bool trap)
{
    std::vector<Canvas> frames = {cabinet(body, lamp, true, 0.0f), cabinet(body, lamp, true, 0.6f),
                                  cabinet(body, lamp, false, 0.0f)};
    // The order in which frames are added fixes their numbers in the lists below. A frame put in
    // the middle would shift all later ones, so new frames belong at the end.
    for (float fire : {1.0f, 0.7f, 0.3f, 0.0f})
        frames.push_back(wreck(body, fire));
    Canvas glint(width, height);
    glint.glow(20.0f, 16.0f, 10.0f, hex(0x60ff60));
    frames.push_back(glint);
    Canvas glint2(width, height);
    glint2.glow(20.0f, 12.0f, 6.0f, hex(0xc0ffc0));
    frames.push_back(glint2);
    halcyx::RefPtr<halcyx::Sprite> sprite = newSprite(path, {4, 8, 4});
    // Each machine imports through a scratch folder of its own name, so the frames of the two
    // calls do not mix.
    halcyx::RefPtr<halcyx::SpriteAnimation> animation = importCanvasFrames(scratch / name, name, frames);
    if (!animation)
        return false;
    sprite->addAnimation(animation.get());
    addCodedSequence(*sprite, "default", 0, {delay, 400, 0, 1, loop});
    addCodedSequence(*sprite, "off", 0, {2});
    // Ends on frame 6, the burned-out heap, and has no loop code, unlike the running machine's
    // list.
    addCodedSequence(*sprite, "Death", 0, {delay, 120, 3, 4, 5, 6});
    addCodedSequence(*sprite, "DeathExplode", 0, {delay, 90, 3, 3, 4, 5, 6});
    // The body keeps to its running frames 0 and 1 here, while the glint frames 7 and 8 stand in
    // the separate list UseOverlay.
    addCodedSequence(*sprite, "Use", 0, {overlayCue, 0, 1});
    addCodedSequence(*sprite, "UseOverlay", 0, {delay, 150, 7, 8, 7});
    // Only the extractor is written with trap set, so the plain machine has no Activated list.
    if (trap)
        addCodedSequence(*sprite, "Activated", 0, {delay, 200, 1, attackAt, 0, 0, 0, 0, 1});
    return store(stage, path, *sprite);
}

// Spikes flush with the floor that stab up when the trap works.
bool writeTrap(const fs::path& stage, const fs::path& scratch)
{
    std::vector<Canvas> frames;
    // The spikes start on row 42 and rise by 14 pixels times rise: their tips are at rows 42, 35
    // and 28, the first being flush with the floor.
    for (float rise : {0.0f, 0.5f, 1.0f}) {
        Canvas canvas(width, height);
        canvas.fill(4, 40, 36, 46, hex(0x404040));
        for (int32_t x = 8; x <= 32; x += 6)
            canvas.line(static_cast<float>(x), 42.0f, static_cast<float>(x), 42.0f - 14.0f * rise, 2.0f,
                        hex(0xc0c0c8));
        frames.push_back(canvas);
    }
    halcyx::RefPtr<halcyx::Sprite> sprite = newSprite(trapPath, {8, 2, 8});
    halcyx::RefPtr<halcyx::SpriteAnimation> animation = importCanvasFrames(scratch / "spikes", "spikes", frames);
    if (!animation)
        return false;
    sprite->addAnimation(animation.get());
    addCodedSequence(*sprite, "default", 0, {0});
    // The spikes come out through frames 1 and 2 before the attack code, and the list closes on
    // frame 0, flush again.
    addCodedSequence(*sprite, "Activated", 0, {delay, 150, 1, 2, attackAt, 0, 0, 0, 1, 0});
    return store(stage, trapPath, *sprite);
}

// A pylon: humming, repairing (sparks), disabled, destroyed for good.
bool writeNode(const fs::path& stage, const fs::path& scratch)
{
    std::vector<Canvas> frames;
    for (int32_t f = 0; f < 6; ++f) {
        Canvas canvas(width, height);
        // Frames 0 to 3 have the live blue body, and 4 and 5 the dead grey one.
        canvas.fill(14, 8, 26, 46, hex(f < 4 ? 0x3a4a6a : 0x2a2a2a));
        if (f < 2)
            canvas.glow(20.0f, 10.0f, 6.0f + 2.0f * f, hex(0x60a0ff));
        else if (f < 4)
            canvas.glow(16.0f + 8.0f * (f - 2), 20.0f, 5.0f, hex(0xffe060));
        else if (f == 5)
            canvas.line(12.0f, 46.0f, 28.0f, 20.0f, 3.0f, hex(0x181818));
        frames.push_back(canvas);
    }
    halcyx::RefPtr<halcyx::Sprite> sprite = newSprite(nodePath, {4, 8, 4});
    halcyx::RefPtr<halcyx::SpriteAnimation> animation = importCanvasFrames(scratch / "powernode", "node", frames);
    if (!animation)
        return false;
    sprite->addAnimation(animation.get());
    addCodedSequence(*sprite, "default", 0, {delay, 300, 0, 1, loop});
    addCodedSequence(*sprite, "Repair", 0, {delay, 250, 2, 3, 2, 3});
    // A disabled node rests on frame 4; the final destruction goes on from there to the cracked
    // frame 5.
    addCodedSequence(*sprite, "Death", 0, {4});
    addCodedSequence(*sprite, "DeathFinal", 0, {delay, 200, 4, 5});
    return store(stage, nodePath, *sprite);
}

// Leaves tumbling in four frames, each a quarter metre of drift.
bool writeLeaves(const fs::path& stage, const fs::path& scratch)
{
    std::vector<Canvas> frames;
    for (int32_t f = 0; f < 4; ++f) {
        Canvas canvas(width, height);
        // A quarter turn per frame: the leaf lies flat from x 14 to 26 in frame 0 and stands
        // upright from row 36 to 44 in frame 1.
        const float a = static_cast<float>(f) * 1.5707963f;
        canvas.line(20.0f - 6.0f * std::cos(a), 40.0f - 4.0f * std::sin(a), 20.0f + 6.0f * std::cos(a),
                    40.0f + 4.0f * std::sin(a), 3.0f, hex(0xa06020));
        frames.push_back(canvas);
    }
    halcyx::RefPtr<halcyx::Sprite> sprite = newSprite(leavesPath, {1, 1, 1});
    halcyx::RefPtr<halcyx::SpriteAnimation> animation = importCanvasFrames(scratch / "leaves", "leaves", frames);
    if (!animation)
        return false;
    sprite->addAnimation(animation.get());
    addCodedSequence(*sprite, "default", 0, {delay, 120, 0, 1, 2, 3, loop});
    // The lookup has to follow addCodedSequence, which creates the list it searches for.
    const int32_t index = sprite->findSequence(WideString("default"));
    // Seven is the length of the list above with its codes counted: delay, 120, four frames and
    // loop. Change it whenever the list changes.
    for (int32_t position = 0; position < 7; ++position)
        sprite->setFrameValue(index, position, 0.25f);
    return store(stage, leavesPath, *sprite);
}

// A white flash that fades.
bool writeFlash(const fs::path& stage, const fs::path& scratch)
{
    std::vector<Canvas> frames;
    // The shrinking radius alone makes the flash fade; the colour stays the same.
    for (float r : {14.0f, 10.0f, 6.0f}) {
        Canvas canvas(width, height);
        canvas.glow(20.0f, 28.0f, r, hex(0xfff8e0));
        frames.push_back(canvas);
    }
    halcyx::RefPtr<halcyx::Sprite> sprite = newSprite(flashPath, {2, 2, 2});
    halcyx::RefPtr<halcyx::SpriteAnimation> animation = importCanvasFrames(scratch / "flash", "flash", frames);
    if (!animation)
        return false;
    sprite->addAnimation(animation.get());
    // There is no loop code here, in contrast to the leaves: a flash is meant to run through once.
    addCodedSequence(*sprite, "default", 0, {delay, 100, 0, 1, 2});
    return store(stage, flashPath, *sprite);
}

// The extractor's hum and bite, and the power node's repair and breaking.
platform::PcmBuffer sound(int32_t kind)
{
    constexpr int32_t rate = 22050;
    // The kind is the position of the file name in generateScenerySounds; 3 and 4 both take the
    // default branch.
    switch (kind) {
    case 0: // a steady throb, one second, seamless
        return monoClip(
            rate, rate,
            [](int32_t i) {
                const double t = static_cast<double>(i) / rate;
                // 70 and 4 are whole numbers of cycles per second, so after one second both waves
                // are back at their start and the clip repeats without a click.
                return 0.3 * std::sin(2 * 3.14159265358979 * 70 * t) * (0.6 + 0.4 * std::sin(2 * 3.14159265358979 * 4 * t));
            },
            0, 0);
    case 1: // a rising whine
        return monoClip(rate, rate / 2, [](int32_t i) {
            const double t = static_cast<double>(i) / rate;
            // The time multiplies the rising factor again, so the pitch climbs at twice the
            // written rate: from 300 Hz at the start to 1500 Hz, not 900, at half a second.
            return 0.4 * std::sin(2 * 3.14159265358979 * (300 + 1200 * t) * t);
        });
    case 2: // crackling sparks
        return monoClip(rate, rate / 2, [](int32_t i) {
            // The noise switches between full and a fifth of its strength every 700 samples, about
            // 32 milliseconds, which makes the crackle.
            return 0.5 * soundNoise(static_cast<uint32_t>(i) * 2654435761u + 17u) * ((i / 700) % 2 == 0 ? 1.0 : 0.2);
        });
    default: // a thump and a fizz
        return monoClip(rate, rate * 3 / 4, [kind](int32_t i) {
            const double t = static_cast<double>(i) / rate;
            // The kind changes both the noise and its decay: after half a second kind 3 is down to
            // about 5 percent and kind 4 to about 22.
            return 0.7 * soundNoise(static_cast<uint32_t>(i) * 40503u + static_cast<uint32_t>(kind)) *
                std::exp(-t * (kind == 3 ? 6.0 : 3.0));
        });
    }
}

// The entity of a class made in the world at a place, with a sprite and a tag; null when it cannot be made.
kyv::Entity* make(const kyv::Entity::ClassType& type, float x, float z, const char* sprite, const char* tag)
{
    // The callers cast the result to the class whose type they passed in, so the two must agree. A
    // null sprite or tag is simply not set.
    kyv::Entity* entity = type.create(true);
    if (entity == nullptr)
        return nullptr;
    if (sprite != nullptr)
        entity->setSprite(WideString(sprite));
    entity->position = halcyx::Vector3(x, 0.0f, z);
    // Must come after the position is set, as the placement on the map is worked out for where the
    // entity stands.
    entity->updateMapPlacement();
    if (tag != nullptr)
        entity->setTagName(WideString(tag));
    return entity;
}

// Builds the mission into the world; the error, or empty when it was built.
std::string build(kyv::World& world)
{
    // The steps below stop at the first failure and return its text; what was made until then
    // stays in the world, so a caller must not use the world after an error.
    MapBuilder b(world.map());
    if (!b.startMap(0, 0, yard, yard) || !b.ground(0, 0, yard, yard))
        return "the map cannot be built";

    // The soldiers: one beside the switches, one on the path through the radiation, one of the works' crew.
    struct Unit {
        const char* path;
        const char* name;
        const char* tag;
        float x;
        float z;
    };
    // The third soldier carries the tag "works", the same as the two presses made further down.
    const Unit units[] = {
        {"entities/squad/demo/soldier_1.ent", "Switchman", "switchman", 4.0f, 4.0f},
        {"entities/squad/demo/soldier_2.ent", "Walker", "walker", 14.0f, 14.0f},
        {"entities/squad/demo/soldier_3.ent", "Foreman", "works", 10.0f, 4.0f},
    };
    for (const Unit& unit : units) {
        kyv::EntityHandle made = kyv::loadEntityFile(WideString(unit.path), -1);
        if (!made.isValid())
            return std::string("the template ") + unit.path + " cannot be read";
        // Placing can fail when the spot is taken, so the soldiers go in first, while the yard is
        // still empty.
        if (!world.placeEntity(made, halcyx::Vector3(unit.x, 0.0f, unit.z)))
            return std::string("no free spot for ") + unit.name;
        made.get()->updateMapPlacement();
        made.get()->setCustomName(WideString(unit.name));
        made.get()->setTagName(WideString(unit.tag));
        made.get()->setPlayerIndex(1);
    }

    if (make(kyv::Scenary::ClassTypeScenary, 2.0f, 10.0f, machinePath, nullptr) == nullptr)
        return "the scenery cannot be made";
    // The extractor and the lever carry the same tag, which is the link between them that is set
    // here; renaming one alone would break it.
    auto* extractor = static_cast<kyv::StateScenary*>(
        make(kyv::StateScenary::ClassTypeStateScenary, 6.0f, 2.0f, extractorPath, "extractor"));
    auto* lever = static_cast<kyv::Switch*>(make(kyv::Switch::ClassTypeSwitch, 5.0f, 3.5f,
                                                  "sprites/fixtures/switch.spr", "extractor"));
    if (extractor == nullptr || lever == nullptr)
        return "the extractor or its switch cannot be made";
    for (float x : {12.0f, 14.0f}) {
        auto* press = static_cast<kyv::StateBreakable*>(
            make(kyv::StateBreakable::ClassTypeStateBreakable, x, 2.0f, machinePath, "works"));
        if (press == nullptr)
            return "a state machine cannot be made";
        // The maximum and the current hit points are set together, so each press starts at full
        // strength.
        press->attributes.derived.values[kyv::Derived::MaxHitPoints] = 40;
        press->status.hitPoints = 40;
    }
    // The spike trap works from the start, every two seconds, under nobody.
    auto* trap = static_cast<kyv::Deathtrap*>(make(kyv::Deathtrap::ClassTypeDeathtrap, 17.0f, 6.0f, trapPath, nullptr));
    if (trap == nullptr)
        return "the trap cannot be made";
    trap->animated = true;
    trap->repeatInterval = 2.0f;
    trap->scriptState = true;
    // The name must be one of the lists that writeTrap gives this sprite.
    trap->setSequence(WideString("Activated"));
    // Centred on the very spot where the soldier called Walker is placed, so he is inside it from
    // the start.
    auto* area = static_cast<kyv::Radiation*>(make(kyv::Radiation::ClassTypeRadiation, 14.0f, 14.0f, nullptr, nullptr));
    if (area == nullptr)
        return "the radiation cannot be made";
    area->radius = 4.0f;
    area->radiationLevel = 2.0f;
    auto* door =
        static_cast<kyv::RotatingDoor*>(make(kyv::RotatingDoor::ClassTypeRotatingDoor, 8.0f, 10.0f,
                                             "sprites/fixtures/door.spr", "yardGate"));
    if (door == nullptr)
        return "the rotating door cannot be made";
    // Done after make has given the door its sprite and its place.
    door->computeBoxes();
    auto* node = static_cast<kyv::PowerNode*>(make(kyv::PowerNode::ClassTypePowerNode, 4.0f, 16.0f, nodePath, nullptr));
    if (node == nullptr)
        return "the power node cannot be made";
    node->hitPoints = 40.0f; // a mission's load brings it back to full
    auto* flash = static_cast<kyv::EffectSpawn*>(make(kyv::EffectSpawn::ClassTypeEffectSpawn, 10.0f, 17.0f, nullptr, nullptr));
    if (flash == nullptr)
        return "the effect spawner cannot be made";
    // The spawner itself was made without a sprite; this names the one it brings out. The leaf
    // spawner below works the same way.
    flash->spriteToUse = WideString(flashPath);
    flash->randomDelay = 5;
    flash->effectOn = true;
    auto* leaves = static_cast<kyv::ScenarySpawn*>(make(kyv::ScenarySpawn::ClassTypeScenarySpawn, 2.0f, 18.0f, nullptr, nullptr));
    if (leaves == nullptr)
        return "the scenery spawner cannot be made";
    leaves->spriteToSpawn = WideString(leavesPath);
    leaves->frequency = 8.0f;
    leaves->maxToSpawn = 3;

    auto* entry = static_cast<kyv::SpawnPoint*>(kyv::SpawnPoint::ClassTypeSpawnPoint.create(true));
    if (entry == nullptr)
        return "a spawn point cannot be made";
    entry->type = WideString("Specific Player");
    // Player 1 again: the soldiers, this entry point and the player record below must share the
    // index.
    entry->setPlayerIndex(1);
    entry->position = halcyx::Vector3(10.0f, 0.0f, 10.0f);

    world.teams[1].name = WideString("Yard");
    world.teams[1].enabled = 1;
    world.players[1].name = WideString("Human");
    // Ties player 1 to team 1, the team named and enabled just above.
    world.players[1].info.team = 1;
    world.header.nameKey = WideString("MISSION_SCENERY_NAME");
    // Given without the core folder, under which generateSceneryMission writes the file.
    world.header.speechFile = WideString(speechPath);
    world.header.maxPlayers = 1;
    world.startHour = 12;
    world.forceStartHour = 1;
    return std::string();
}

} // namespace scenery

int generateScenerySprites(const GeneratorContext& context)
{
    using namespace scenery;
    const fs::path stage = context.output / spriteArchiveStage;
    const fs::path scratch = context.output / "scratch/scenery-frames";
    // The chain stops at the first sprite that fails. The two machines differ in path, name,
    // colours and the last flag, which adds the Activated list.
    if (!writeMachine(stage, scratch, machinePath, "machine", 0x5a6a3a, 0xd0b030, false) ||
        !writeMachine(stage, scratch, extractorPath, "extractor", 0x6a3a5a, 0x60ff60, true) ||
        !writeTrap(stage, scratch) || !writeNode(stage, scratch) || !writeLeaves(stage, scratch) ||
        !writeFlash(stage, scratch))
        return fail("cannot make the scenery sprites");
    std::error_code ignored;
    // The frames are needed only during the import. An error in removing them is ignored on
    // purpose, since the sprites are already stored; after a failure above, the folder stays.
    fs::remove_all(scratch, ignored);
    return 0;
}

int generateScenerySounds(const GeneratorContext& context)
{
    // The power node's hum is the breakables' RbtPowerNodesDefault: the file layer matches names in any case.
    const char* const names[] = {"BrainExtractDefault", "BrainExtractActivated", "rbtPowerNodesRepair",
                                 "rbtpowernodesDeath1", "rbtpowernodesDeath2"};
    // The index selects both the file name and the sound, so a new sound needs an entry in names,
    // a case in sound and a higher bound here.
    for (int32_t kind = 0; kind < 5; ++kind) {
        const fs::path path = context.output / "core/sound/game" / (std::string(names[kind]) + ".wav");
        if (!writeWav(path, scenery::sound(kind)))
            return fail("cannot write " + path.string());
    }
    return 0;
}

int generateSceneryMission(const GeneratorContext& context)
{
    // Comes before the build, which loads and creates entities of these classes.
    kyv::registerEntityClasses();
    const fs::path core = context.output / "core";
    if (!writeFile(core / scenery::speechPath, std::string(scenery::speechText)))
        return fail("cannot write " + (core / scenery::speechPath).string());
    // build is handed over as a function and reports trouble through the text it returns.
    return writeBuiltMission(context, scenery::missionPath, scenery::build, true);
}

} // namespace kyvcontent
