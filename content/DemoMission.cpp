#include "content/DemoMission.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentFiles.h"
#include "content/MapBuilder.h"
#include "game/core/GameData.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/EntityTemplate.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/ai/BaseAI.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/placed/SpawnPoint.h"
#include "game/entity/placed/WayPoint.h"
#include "game/entity/usable/Alarm.h"
#include "game/entity/usable/Container.h"
#include "game/entity/usable/Door.h"
#include "game/entity/usable/Switch.h"
#include "game/world/World.h"
#include "game/world/XMission.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapObjectCore.h"
#include "halcyx/map/Tile.h"
#include "halcyx/memory/RefCount.h"
#include "game/script/ActionDisplayWorldText.h"
#include "game/script/ActionEndMission.h"
#include "game/script/ActionsAIControl.h"
#include "game/script/ActionsItemsMinimap.h"
#include "game/script/ActionsMissionFlow.h"
#include "game/script/ActionsOutcomes.h"
#include "game/script/ActionsSpeechMedia.h"
#include "game/script/ActionsUnitsTeams.h"
#include "game/script/ActionWait.h"
#include "game/script/ActionsCampaign.h"
#include "game/script/Conditions.h"
#include "game/script/TriggerFile.h"
#include "game/script/Trigger.h"
#include "game/script/TriggerManager.h"

namespace fs = std::filesystem;
using halcyx::WideString;

namespace kyvcontent {

namespace {

constexpr const char* kDemoSpeech = "missions/demo/demo.txt";
// The demo's speech entries as a speech file.
constexpr const char* kDemoSpeechList = "editor/triggers/demo.spe";
constexpr const char* kDemoSound = "missions/demo/demo_sound.txt";

// The mission sound file, as the mission editor opens one: the wind over the yard (a looping set heard
// about the yard's middle), birds now and then at varying volume, crickets at night only, the calm music
// "demo" and two overlays.
const char* const kDemoSoundFile = "// Ambient sound and music of the demo mission.\n"
                                   "ambientSoundTable = {yardWind birds crickets}\n"
                                   "yardWind_numOfFiles = 1\n"
                                   "yardWind_file_0 = sound/ambient/wind.wav\n"
                                   "yardWind_useRadius = TRUE\n"
                                   "yardWind_position = {Integer3( 48, 0, 48 )}\n"
                                   "yardWind_minDist = 8\n"
                                   "yardWind_maxDist = 40\n"
                                   "yardWind_volume = 70\n"
                                   "yardWind_zone = yard\n"
                                   "birds_file_0 = sound/ambient/bird.wav\n"
                                   "birds_looping = FALSE\n"
                                   "birds_minTime = 4\n"
                                   "birds_maxTime = 12\n"
                                   "birds_volume = 80\n"
                                   "birds_volumeVar = 0.5\n"
                                   "crickets_file_0 = sound/ambient/crickets.wav\n"
                                   "crickets_timeOfDay = night\n"
                                   "crickets_volume = 60\n"
                                   "ambientMusic = demo\n"
                                   "numAmbientOverlays = 2\n"
                                   "ambientOverlay_0 = demoHorn\n"
                                   "ambientOverlay_1 = demoBell\n";

// The voiced lines beside the speech file: each key's voice, one with the language filter's clean variant.
struct DemoVoice {
    const char* file; // below missions/demo
    double pitch;     // Hz of the voice's buzz
    int32_t syllables;
};
const DemoVoice kDemoVoices[] = {
    {"DEMO_PARLEY_1.mp3", 110.0, 7},
    {"DEMO_PARLEY_1clean.mp3", 118.0, 7},
    {"DEMO_PARLEY_2.mp3", 104.0, 8},
};

// The mission's speech and briefing texts.
const char* const kDemoTexts = "// Speech and briefing of the demo mission.\n"
                               "MISSION_DEMO_NAME = {Demo Mission}\n"
                               "MISSION_DEMO_AUTHOR = {The Skirmark Team}\n"
                               "MISSION_DEMO_DESC = {A house on a stone yard, and what lies about it.}\n"
                               "MISSION_DEMO_BRIEF = {Search the house, take what you can carry and hold the yard.}\n"
                               "title_OBJ_HOUSE = {The house}\n"
                               "title_OBJ_YARD = {The yard}\n"
                               "DEMO_GREETING = {Keep your eyes open.}\n"
                               "DEMO_CHATTER_1 = {Quiet out here. Too quiet.}\n"
                               "DEMO_CHATTER_2 = {Where did the others get to?}\n"
                               "DEMO_PARLEY_1 = {Turn back. This yard is ours.}\n"
                               "DEMO_PARLEY_2 = {One more step and we start shooting.}\n"
                               "title_DEMO_INTRO = {Arrival}\n"
                               "DEMO_INTRO = {Raiders were seen near the old house at dawn. Search it before they "
                               "come back, and keep the squad together.}\n"
                               "title_DEMO_HINT = {A Word from the Sergeant}\n"
                               "DEMO_HINT = {Walk into the house and look through what was left behind. The yard "
                               "gives no cover: stay close to the walls.}\n";

// The mission's script: at the start the briefing text is shown; once it has
// been closed and a little time has passed, a hint follows. The trigger is
// stored already fired, so it runs at the mission's start without a condition.
constexpr int32_t kDemoHintDelay = 10;

// Items from the generated templates, placed about the yard (world units).
struct DemoItem {
    const char* path;
    float x;
    float z;
};
const DemoItem kDemoItems[] = {
    {"entities/items/weapons/knife.ent", 6.0f, 6.0f},
    {"entities/items/weapons/pistol.ent", 8.0f, 6.5f},
    {"entities/items/supplies/medkit.ent", 10.0f, 14.0f},
    {"entities/items/money/scrip.ent", 15.0f, 18.0f},
};

// Arms for a fight: a pistol lying beside the raiders' chief and one beside
// the scavenger, tagged so that orders can name them, and a stack of its
// rounds in each one's pack.
struct DemoArms {
    const char* path;
    float x;
    float z;
    int32_t count;       // the stack's items; 0: the template's
    const char* tag;     // the item's tag
    const char* carrier; // the tag of the raider whose pack holds it; empty: it lies on the map
};
const DemoArms kDemoArms[] = {
    {"entities/weapons/pistols/pistol9mm.ent", 19.0f, 18.0f, 0, "chiefPistol", ""},
    {"entities/ammo/9mm.ent", 0.0f, 0.0f, 40, "chiefRounds", "raiderChief"},
    {"entities/weapons/pistols/pistol9mm.ent", 22.5f, 21.0f, 0, "scavengerPistol", ""},
    {"entities/ammo/9mm.ent", 0.0f, 0.0f, 40, "scavengerRounds", "raiderScavenger"},
};

// The spawn points, one of each kind: the human seat's own, where the demo
// squad enters, and the others about the yard (world units).
struct DemoSpawn {
    const char* kind;
    int32_t playerIndex;
    int32_t team;
    float x;
    float z;
    const char* tag;
};
const DemoSpawn kDemoSpawns[] = {
    {"Specific Player", 1, 0, 2.0f, 2.0f, "squadEntry"},
    {"Specific Team", 0, 2, 20.0f, 20.0f, "raiderEntry"},
    {"Generic", 0, 0, 20.0f, 4.0f, ""},
    {"Revisit", 1, 0, 4.0f, 4.0f, ""},
    {"Flag", 0, 0, 12.0f, 20.0f, "flag"},
};

// A small picture for the mission lists: a stone square with a red house.
halcyx::RefPtr<halcyx::ImageZAR> demoPicture()
{
    constexpr int32_t width = 64;
    constexpr int32_t height = 48;
    halcyx::RefPtr<halcyx::Image32> picture = halcyx::makeRef<halcyx::Image32>(halcyx::Size{width, height});
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const bool house = x >= 20 && x < 44 && y >= 14 && y < 34;
            picture->setPixel(halcyx::Point{x, y},
                              house ? halcyx::Color32::rgb(176, 48, 32) : halcyx::Color32::rgb(128, 128, 120));
        }
    halcyx::RefPtr<halcyx::ImageZAR> zar = halcyx::ImageZAR::constructFromImage(picture.get(), 0);
    return zar;
}

// The computer squad: three units about the raiders' entry, each with a
// brain of its nature that its controller steers, each tagged.
struct DemoRaider {
    const char* path;
    const char* name;
    const char* tag;
    const char* nature;
    float x;
    float z;
};
const DemoRaider kDemoRaiders[] = {
    {"entities/squad/demo/soldier_1.ent", "Raider Chief", "raiderChief", "Default", 20.0f, 19.0f},
    {"entities/squad/demo/soldier_2.ent", "Raider Scavenger", "raiderScavenger", "Looter", 21.5f, 20.5f},
    {"entities/squad/demo/soldier_3.ent", "Raider Lookout", "raiderLookout", "Coward", 18.5f, 21.0f},
};

// Places the raiders and gives each its brain; the error, or empty.
std::string placeRaiders(kyv::World& world, kyv::Entity& controller)
{
    for (const DemoRaider& raider : kDemoRaiders) {
        if (std::string error = placeComputerUnit(world, controller, raider.path, raider.name, raider.tag,
                                                  raider.nature, raider.x, raider.z);
            !error.empty())
            return error;
    }
    return std::string();
}

// Places the arms on the map or into their raiders' packs; the error, or empty.
std::string placeArms(kyv::World& world)
{
    for (const DemoArms& arms : kDemoArms) {
        kyv::EntityHandle made;
        if (std::string error = makeTagged(arms.path, arms.count, arms.tag, made); !error.empty())
            return error;
        if (arms.carrier[0] == '\0') {
            // On the map, so that a unit can reach it.
            made.get()->position = halcyx::Vector3(arms.x, 0.0f, arms.z);
            made.get()->updateMapPlacement();
            continue;
        }
        if (std::string error = packInto(world, made, arms.carrier, arms.tag); !error.empty())
            return error;
    }
    return std::string();
}

// The start trigger: the briefing (the rest waits for it to be closed), a
// wait, then the hint.
void addDemoTriggers(kyv::World& world)
{
    auto start = std::make_unique<kyv::Trigger>();
    start->setName(WideString(kyv::TriggerManager::BeforeFirstTick));
    start->setTriggered(true);
    auto intro = std::make_unique<kyv::ActionDisplayWorldText>();
    intro->setTextLabel(WideString("DEMO_INTRO"));
    intro->setBlocking(true);
    start->addProperty(std::move(intro));
    auto wait = std::make_unique<kyv::ActionWait>();
    wait->setDuration(kDemoHintDelay);
    wait->setBlocking(true);
    start->addProperty(std::move(wait));
    auto hint = std::make_unique<kyv::ActionDisplayWorldText>();
    hint->setTextLabel(WideString("DEMO_HINT"));
    start->addProperty(std::move(hint));
    world.triggers.add(std::move(start));
}

// The raiders' patrol: a ring of waypoints round the house inside the yard,
// walked in index order; the lookout's corner asks it to look around. The
// controller works in the yard and follows the route.
struct DemoRoutePoint {
    float x;
    float z;
    const char* next;
    const char* action;
};
const DemoRoutePoint kDemoRoute[] = {
    {19.0f, 19.0f, "1", ""},
    {19.0f, 5.0f, "2", "Look Around"},
    {5.0f, 5.0f, "3", ""},
    {5.0f, 19.0f, "0", "Look Around"},
};
constexpr const char* kDemoRouteTag = "raiderPatrol";

// Lays out the raiders' patrol route and sends their controller along it; the error, or empty.
std::string addDemoRoutes(kyv::World& world, kyv::Entity& controller)
{
    for (size_t i = 0; i < std::size(kDemoRoute); ++i) {
        const DemoRoutePoint& at = kDemoRoute[i];
        auto* point = static_cast<kyv::WayPoint*>(kyv::WayPoint::ClassTypeWayPoint.create(true));
        if (point == nullptr)
            return "a waypoint cannot be made";
        point->setWaypointIndex(static_cast<int32_t>(i));
        point->setNextWaypointList(WideString(at.next));
        point->setAction(WideString(at.action));
        point->setPauseTime(3.0f);
        point->setTagName(WideString(kDemoRouteTag));
        point->position = halcyx::Vector3(at.x, 0.0f, at.z);
        point->box = halcyx::IntegerBox{{0, 0, 0}, {1, 1, 1}};
        point->updateMapPlacement();
    }
    kyv::WorldZone yard = world.findZone(WideString("yard"));
    controller.setWorkingZone(yard);
    controller.setMoveTargetTag(WideString(kDemoRouteTag));
    controller.setMoveType(WideString("Waypoints"));
    return std::string();
}

// The fixtures of the yard: a locked door at the house tagged "demoVault"
// that a switch by the raiders' entry works from afar and a key opens, the
// key in a chest in the yard with a first aid kit, and the raiders'
// alarm. The error, or empty.
std::string placeDemoFixtures()
{
    const WideString vault("demoVault");
    const auto placeAt = [](kyv::Entity& fixture, const char* sprite, float x, float z) {
        fixture.setSprite(WideString(sprite));
        fixture.position = halcyx::Vector3(x, 0.0f, z);
        fixture.updateMapPlacement();
    };
    auto* door = static_cast<kyv::Door*>(kyv::Door::ClassTypeDoor.create(true));
    auto* lever = static_cast<kyv::Switch*>(kyv::Switch::ClassTypeSwitch.create(true));
    auto* chest = static_cast<kyv::Container*>(kyv::Container::ClassTypeContainer.create(true));
    auto* alarm = static_cast<kyv::Alarm*>(kyv::Alarm::ClassTypeAlarm.create(true));
    if (door == nullptr || lever == nullptr || chest == nullptr || alarm == nullptr)
        return "a fixture cannot be made";
    kyv::EntityHandle keyItem = kyv::loadEntityFile(WideString("entities/items/keys/key.ent"), -1);
    if (!keyItem.isValid())
        return "the template entities/items/keys/key.ent cannot be read";
    kyv::Entity* key = keyItem.get();
    placeAt(*door, "sprites/fixtures/door.spr", 12.0f, 8.5f);
    door->setTagName(vault);
    door->setCustomName(WideString("Vault Door"));
    door->setLocked(true);
    door->soundType = WideString("Metal");
    placeAt(*lever, "sprites/fixtures/switch.spr", 17.0f, 21.0f);
    lever->setTagName(vault);
    lever->setCustomName(WideString("Vault Switch"));
    placeAt(*chest, "sprites/fixtures/locker.spr", 7.0f, 22.0f);
    chest->setTagName(WideString("demoChest"));
    chest->setCustomName(WideString("Foot Locker"));
    chest->soundType = WideString("FootLocker");
    chest->maximumWeight = 50;
    key->setTagName(vault);
    key->setCustomName(WideString("Vault Key"));
    kyv::EntityHandle stack;
    if (!chest->addItem(key->handle(), stack, 1, true).isEmpty())
        return "the chest does not take the key";
    kyv::EntityHandle rounds = kyv::loadEntityFile(WideString("entities/ammo/9mm.ent"), -1);
    if (!rounds.isValid())
        return "the template entities/ammo/9mm.ent cannot be read";
    rounds.get()->setQuantity(12);
    if (!chest->addItem(rounds, stack, 12, true).isEmpty())
        return "the chest does not take the rounds";
    placeAt(*alarm, "sprites/fixtures/alarm.spr", 21.0f, 18.0f);
    alarm->setTagName(WideString("demoAlarm"));
    alarm->setCustomName(WideString("Alarm Box"));
    alarm->setPlayerIndex(2);
    return std::string();
}

// A voice: a buzz at the pitch through a vowel-like resonance, spoken in syllables (PCM under an ".mp3" name).
platform::PcmBuffer demoVoice(const DemoVoice& voice)
{
    constexpr int32_t rate = 22050;
    constexpr double pi = 3.14159265358979323846;
    const int32_t syllable = rate / 5;
    platform::PcmBuffer pcm;
    pcm.sampleRate = rate;
    pcm.channels = 1;
    const int32_t frames = syllable * voice.syllables + rate / 5;
    for (int32_t i = 0; i < frames; ++i) {
        const int32_t n = i / syllable;
        const double t = static_cast<double>(i) / rate;
        const double local = static_cast<double>(i % syllable) / syllable;
        const double envelope = n < voice.syllables ? std::sin(pi * local) : 0.0;
        // The vowel moves from syllable to syllable.
        const double formant = 500.0 + 300.0 * ((n * 7) % 5);
        const double f = voice.pitch * (1.0 + 0.05 * std::sin(2 * pi * 3 * t));
        double v = 0;
        for (int32_t k = 1; k <= 12; ++k) {
            const double distance = (k * f - formant) / 200.0;
            v += std::sin(2 * pi * k * f * t) / (1.0 + distance * distance);
        }
        pcm.samples.push_back(static_cast<int16_t>(std::lround(std::clamp(0.25 * v * envelope, -1.0, 1.0) * 32767)));
    }
    return pcm;
}

// Builds the mission into the world; the error, or empty when it was built.
std::string buildDemo(kyv::World& world)
{
    if (!MapBuilder::buildOneRegion(world.map()))
        return "the map cannot be built";
    for (const DemoItem& item : kDemoItems) {
        kyv::EntityHandle made = kyv::loadEntityFile(WideString(item.path), -1);
        if (!made.isValid())
            return std::string("the template ") + item.path + " cannot be read";
        made.get()->position = halcyx::Vector3(item.x, 0.0f, item.z);
    }
    for (const DemoSpawn& spawn : kDemoSpawns) {
        auto* point = static_cast<kyv::SpawnPoint*>(kyv::SpawnPoint::ClassTypeSpawnPoint.create(true));
        if (point == nullptr)
            return "a spawn point cannot be made";
        point->type = WideString(spawn.kind);
        point->setPlayerIndex(spawn.playerIndex);
        point->desiredTeam = spawn.team;
        point->position = halcyx::Vector3(spawn.x, 0.0f, spawn.z);
        point->setTagName(WideString(spawn.tag));
    }

    world.teams[1].name = WideString("Squad");
    world.teams[1].enabled = 1;
    world.teams[2].name = WideString("Raiders");
    world.teams[2].enabled = 1;
    world.players[1].name = WideString("Human");
    world.players[1].info.team = 1;
    kyv::Player computer;
    computer.name = WideString("Raiders");
    computer.playerIndex = 2;
    computer.info.team = 2;
    world.players.push_back(computer);
    // A computer seat: its controller keeps the raiders about their entry.
    kyv::Entity* controller = world.players[2].setComputer();
    if (controller == nullptr)
        return "the raiders' controller cannot be made";
    controller->setCommunicate(6);
    if (std::string error = placeRaiders(world, *controller); !error.empty())
        return error;
    if (std::string error = placeArms(world); !error.empty())
        return error;
    if (std::string error = placeDemoFixtures(); !error.empty())
        return error;
    world.initialAlignment.at(1, 2) = -10;
    world.initialAlignment.at(2, 1) = -10;
    world.alignment = world.initialAlignment;

    kyv::WorldZone yard;
    yard.name = WideString("yard");
    yard.minimum = halcyx::Vector3(0.0f, 0.0f, 0.0f);
    yard.maximum = halcyx::Vector3(24.0f, 16.0f, 24.0f);
    world.zones.push_back(yard);
    kyv::WorldZone house;
    house.name = WideString("house");
    house.minimum = halcyx::Vector3(9.0f, 0.0f, 9.0f);
    house.maximum = halcyx::Vector3(15.0f, 8.0f, 14.0f);
    world.zones.push_back(house);
    if (std::string error = addDemoRoutes(world, *controller); !error.empty())
        return error;

    world.variables.set(WideString("houseSearched"), WideString("0"));
    world.variables.set(WideString("raidWave"), WideString("1"));
    world.timers.setTimer(WideString("raid"), 300, true);

    kyv::MinimapObjective houseMark;
    houseMark.key = WideString("OBJ_HOUSE");
    houseMark.x = 30;
    houseMark.y = 22;
    houseMark.size = 1;
    world.objectives.push_back(houseMark);
    kyv::MinimapObjective yardMark;
    yardMark.key = WideString("OBJ_YARD");
    yardMark.x = 10;
    yardMark.y = 40;
    world.objectives.push_back(yardMark);

    // The raiders' idle chatter (the chief's and the lookout's "Random Speech") and what the lookout
    // answers when talked to (its "Click Speech").
    kyv::SpeechNode greeting;
    greeting.name = WideString("greeting");
    greeting.lines[0] = WideString("DEMO_GREETING");
    greeting.lines[1] = WideString("DEMO_CHATTER_1");
    greeting.lines[2] = WideString("DEMO_CHATTER_2");
    greeting.defaultEvent = WideString("raiderChatter");
    world.speechNodes.push_back(greeting);
    kyv::SpeechNode parley;
    parley.kind = kyv::SpeechNode::KindNode;
    parley.name = WideString("parley");
    parley.lines[0] = WideString("DEMO_PARLEY_1");
    parley.lines[1] = WideString("DEMO_PARLEY_2");
    parley.events[0] = WideString("parleyWarning");
    parley.events[1] = WideString("parleyThreat");
    world.speechNodes.push_back(parley);
    const struct {
        const char* tag;
        const char* randomSpeech;
        const char* clickSpeech;
    } speakers[] = {{"raiderChief", "greeting", "None"}, {"raiderLookout", "greeting", "parley"}};
    for (const auto& speaker : speakers) {
        std::vector<kyv::EntityHandle> found;
        world.entities().findTaggedEntities(WideString(speaker.tag), found);
        auto* actor = found.size() == 1 ? dynamic_cast<kyv::Actor*>(found[0].get()) : nullptr;
        if (actor == nullptr)
            return std::string("no single raider tagged ") + speaker.tag;
        actor->setRandomSpeech(WideString(speaker.randomSpeech));
        actor->setClickSpeech(WideString(speaker.clickSpeech));
    }

    // The mission sound file, opened as the mission editor's command opens it.
    world.loadMissionSoundFile(WideString(kDemoSound));
    world.loadAmbientSoundTable();
    world.loadAmbientMusicSettings();
    if (world.ambientSounds.size() != 3 || world.ambientMusic.isEmpty() || world.overlayCount != 2)
        return "the mission sound file does not give three sets, the music and two overlays";

    world.header.nameKey = WideString("MISSION_DEMO_NAME");
    world.header.authorKey = WideString("MISSION_DEMO_AUTHOR");
    world.header.descriptionKey = WideString("MISSION_DEMO_DESC");
    world.header.speechFile = WideString(kDemoSpeech);
    world.header.maxPlayers = 2;
    world.header.picture = demoPicture();
    world.startHour = 10;
    world.forceStartHour = 1;
    addDemoTriggers(world);
    return std::string();
}

// The trigger test mission: the demo's yard and units with a script of its own that runs actions of every
// group, then ends the mission on the win screen.
constexpr const char* kTriggerMission = "missions/test/triggers.mis";
constexpr const char* kTriggerSpeech = "missions/test/triggers.txt";
const char* const kTriggerTexts = "MISSION_TRIGGERS_NAME = {Trigger Test}\n"
                                  "title_TRIG_INTRO = {Orders}\n"
                                  "TRIG_INTRO = {The raiders hold the yard. Watch the minimap.}\n"
                                  "title_debrief = {Debrief}\n"
                                  "objective_complete = {Objective complete}\n"
                                  "TRIG_OBJECTIVE = {Hold the yard}\n"
                                  "TRIG_DEBRIEF_1 = {The yard was held.}\n"
                                  "TRIG_DEBRIEF_2 = {The raiders fell back.}\n";
// The voices of the intro text (plain and "clean") and the alarm the script plays, below missions/test.
const DemoVoice kTriggerVoices[] = {
    {"TRIG_INTRO.mp3", 120.0, 4},
    {"TRIG_INTROclean.mp3", 126.0, 4},
    {"trigger_alarm.wav", 440.0, 2},
};
constexpr const char* kTriggerMovie = "movie/triggers.bik";

// A short movie: a colour sweep over a hum.
std::string writeTriggerMovie(const fs::path& path)
{
    platform::MovieWriterSettings settings;
    settings.width = 64;
    settings.height = 48;
    settings.framesPerSecond = 10;
    settings.codec = platform::MovieVideoCodec::mpeg4;
    settings.sampleRate = 22050;
    const auto paint = [](int32_t frame, std::vector<uint32_t>& pixels) {
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint32_t>((frame * 20) << 16 | (i % 64) * 4 << 8 | 0x40);
    };
    const auto sample = [](int32_t i) {
        return static_cast<int16_t>(std::lround(std::sin(2 * 3.14159265358979323846 * 110.0 * i / 22050.0) * 6000));
    };
    return writeMovie(path, settings, 10, paint, sample);
}

template <class A> std::unique_ptr<A> blocking(std::unique_ptr<A> action)
{
    action->setBlocking(true);
    return action;
}

// A new action or condition of the type added to the trigger, to be filled in.
template <class A> A& added(kyv::Trigger& trigger)
{
    auto property = std::make_unique<A>();
    A& made = *property;
    trigger.addProperty(std::move(property));
    return made;
}

// The script: a trigger run at the start, every step after the one before, that uses every stock action the
// other two do not; the raiders' endless hunt from the first check on; the way to the next mission, never taken.
void addTriggerScript(kyv::World& world)
{
    world.triggers.clear();
    const kyv::PlayerSelection human(kyv::PlayerSelection::One, 1);
    const kyv::PlayerSelection raiders(kyv::PlayerSelection::One, 2);
    auto start = std::make_unique<kyv::Trigger>();
    start->setName(WideString(kyv::TriggerManager::BeforeFirstTick));
    start->setTriggered(true);

    auto centre = std::make_unique<kyv::ActionCenterView>();
    centre->player = human;
    centre->unit = WideString("raiderChief");
    start->addProperty(std::move(centre));
    start->addProperty(std::make_unique<kyv::ActionJamMinimap>());
    auto ping = std::make_unique<kyv::ActionPingMinimap>();
    ping->unit = WideString("raiderLookout");
    start->addProperty(std::move(ping));
    // The raiders' other orders, each overridden by the next: the last one holds them in the yard.
    auto& idle = added<kyv::ActionPlayerMoveStateDeactivate>(*start);
    idle.player = raiders;
    auto& retreat = added<kyv::ActionPlayerRetreatZone>(*start);
    retreat.player = raiders;
    retreat.at = WideString("yard");
    auto& perimeter = added<kyv::ActionPlayerMoveStatePerimeter>(*start);
    perimeter.player = raiders;
    perimeter.at = WideString("yard");
    auto& wander = added<kyv::ActionPlayerMoveStateWander>(*start);
    wander.player = raiders;
    auto& patrol = added<kyv::ActionPlayerMoveStateWayPoint>(*start);
    patrol.player = raiders;
    patrol.firstPoint = WideString(kDemoRouteTag);
    auto& follow = added<kyv::ActionPlayerMoveStateFollow>(*start);
    follow.player = raiders;
    follow.follow = WideString("raiderChief");
    auto& flee = added<kyv::ActionPlayerMoveStateFlee>(*start);
    flee.player = raiders;
    flee.at = WideString("house");
    auto& moving = added<kyv::ActionPlayerPriorityMoveState>(*start);
    moving.player = raiders;
    moving.level = 6;
    auto& talk = added<kyv::ActionPlayerPriorityCommunication>(*start);
    talk.player = raiders;
    talk.level = 3;
    auto& mobility = added<kyv::ActionPlayerPriorityMobility>(*start);
    mobility.player = raiders;
    mobility.level = 7;
    // The raiders: held in the yard, keener to fight, and less fond of the squad.
    auto hold = std::make_unique<kyv::ActionPlayerMoveStateStationary>();
    hold->player = raiders;
    hold->at = WideString("yard");
    start->addProperty(std::move(hold));
    auto aggression = std::make_unique<kyv::ActionPlayerPriorityAggression>();
    aggression->player = raiders;
    aggression->level = 8;
    start->addProperty(std::move(aggression));
    auto alignment = std::make_unique<kyv::ActionSetTeamAlignment>();
    alignment->changeTeam = 2;
    alignment->towardsTeam = 1;
    alignment->value = -20;
    start->addProperty(std::move(alignment));
    auto experience = std::make_unique<kyv::ActionAddExperience>();
    experience->unit = WideString("raiderChief");
    experience->amount = 100;
    start->addProperty(std::move(experience));
    // The vault shut, the house marked searched, the scavenger's rounds handed to the nearest squad member (a
    // warning when none stands near) and the scavenger struck down.
    auto door = std::make_unique<kyv::ActionLockDoor>();
    door->door = WideString("demoVault");
    start->addProperty(std::move(door));
    auto searched = std::make_unique<kyv::ActionSetVariable>();
    searched->variable = WideString("houseSearched");
    searched->value = WideString("1");
    start->addProperty(std::move(searched));
    auto give = std::make_unique<kyv::ActionGiveItemToHuman>();
    give->unit = WideString("raiderScavenger");
    give->item = WideString("scavengerRounds");
    start->addProperty(std::move(give));
    auto kill = std::make_unique<kyv::ActionKillEntity>();
    kill->unit = WideString("raiderScavenger");
    start->addProperty(std::move(kill));
    // The raid timer set, shown and stopped; the death text, the exit grids and the raiders' speech choices.
    auto& timer = added<kyv::ActionSetTimer>(*start);
    timer.timer = WideString("raid");
    timer.modifier = kyv::QualifiedNumber{kyv::ActionSetTimer::SetTo, 120, 120};
    auto& showTimer = added<kyv::ActionShowTimer>(*start);
    showTimer.timer = WideString("raid");
    showTimer.show = true;
    auto& stopTimer = added<kyv::ActionStopTimer>(*start);
    stopTimer.timer = WideString("raid");
    auto& deathText = added<kyv::ActionSetDeathText>(*start);
    deathText.deathText = WideString("TRIG_INTRO");
    added<kyv::ActionToggleExitGrids>(*start);
    auto& click = added<kyv::ActionSetClickSpeech>(*start);
    click.unit = WideString("raiderChief");
    click.speech = WideString("parley");
    auto& chatter = added<kyv::ActionSetRandomSpeech>(*start);
    chatter.unit = WideString("raiderLookout");
    chatter.speech = WideString("greeting");
    auto& say = added<kyv::ActionForceSpeech>(*start);
    say.unit = WideString("raiderChief");
    say.speech = WideString("greeting");
    // The alarm's state, the squad's standing and experience, the lookout moved to the raiders' entry and kept by
    // its player and team, the chief's rounds asked of the squad (no member holds them: a warning), and the empty
    // house made deadly.
    auto& alarmState = added<kyv::ActionObjectScriptState>(*start);
    alarmState.unit = WideString("demoAlarm");
    added<kyv::ActionAddReputation>(*start);
    auto& squadExperience = added<kyv::ActionPlayerAddExperience>(*start);
    squadExperience.player = human;
    auto& move = added<kyv::ActionMoveUnit>(*start);
    move.unit = WideString("raiderLookout");
    move.place = WideString("raiderEntry");
    auto& owner = added<kyv::ActionChangePlayer>(*start);
    owner.unit = WideString("raiderLookout");
    owner.player = raiders;
    auto& side = added<kyv::ActionChangeTeam>(*start);
    side.player = raiders;
    side.team = WideString("Raiders");
    auto& hand = added<kyv::ActionGiveItemToNPC>(*start);
    hand.unit = WideString("raiderChief");
    hand.item = WideString("chiefRounds");
    auto& zone = added<kyv::ActionZoneOfDeath>(*start);
    zone.location = WideString("house");
    // The campaign's actions: a plain mission has no campaign, which they leave be; Mission Complete still counts
    // the squad's missions, and no subject is there for the brain extraction.
    auto& recruits = added<kyv::ActionRecruitPool>(*start);
    recruits.tag = WideString("yardRecruits");
    auto& stores = added<kyv::ActionQuarterMaster>(*start);
    stores.tag = WideString("yardStores");
    auto& state = added<kyv::ActionSetMissionState>(*start);
    state.mission = WideString("MISSION_TRIGGERS_NAME");
    auto& open = added<kyv::ActionOpenMission>(*start);
    open.mission = WideString("MISSION_DEMO_NAME");
    auto& complete = added<kyv::ActionMissionComplete>(*start);
    complete.mission = WideString("MISSION_TRIGGERS_NAME");
    auto& encounter = added<kyv::ActionSetRandomEncounterEnabled>(*start);
    encounter.encounter = WideString("yardRaid");
    added<kyv::ActionBrainExtraction>(*start);
    auto objective = std::make_unique<kyv::ActionAddObjective>();
    objective->objective = WideString("TRIG_OBJECTIVE");
    start->addProperty(std::move(objective));

    auto intro = std::make_unique<kyv::ActionDisplayWorldText>();
    intro->setTextLabel(WideString("TRIG_INTRO"));
    start->addProperty(blocking(std::move(intro)));
    auto done = std::make_unique<kyv::ActionCompleteObjective>();
    done->objective = WideString("TRIG_OBJECTIVE");
    start->addProperty(std::move(done));
    auto alarm = std::make_unique<kyv::ActionPlayWav>();
    alarm->file = WideString("missions/test/trigger_alarm.wav");
    start->addProperty(std::move(alarm));
    for (const auto& [key, position] : {std::pair{"TRIG_DEBRIEF_2", 3}, std::pair{"TRIG_DEBRIEF_1", 1}}) {
        auto line = std::make_unique<kyv::ActionAddDebriefText>();
        line->key = WideString(key);
        line->position = position;
        start->addProperty(std::move(line));
    }
    start->addProperty(blocking(std::make_unique<kyv::ActionDisplayDebrief>()));
    auto movie = std::make_unique<kyv::ActionPlayBink>();
    // Without a title it plays whether or not a campaign archives it.
    movie->files = WideString(kTriggerMovie);
    start->addProperty(blocking(std::move(movie)));
    // The first outcome holds: the later ones change nothing.
    start->addProperty(std::make_unique<kyv::ActionTheMost>());
    added<kyv::ActionTheLeast>(*start);
    added<kyv::ActionConditional>(*start);
    auto& victory = added<kyv::ActionMultiplayerTeamVictory>(*start);
    victory.team = WideString("Raiders");
    auto wait = std::make_unique<kyv::ActionWait>();
    wait->setDuration(2);
    start->addProperty(blocking(std::move(wait)));
    // The fight starts as the mission ends.
    added<kyv::ActionStartCombatMode>(*start);
    auto end = std::make_unique<kyv::ActionEndMission>();
    end->setExitTo(WideString("Win Screen"));
    start->addProperty(std::move(end));
    world.triggers.add(std::move(start));

    // The raiders hunt the squad and go for the alarm from the first check on: neither order finishes while the
    // squad and the alarm stand.
    auto hunt = std::make_unique<kyv::Trigger>();
    hunt->setName(WideString("raiders_hunt"));
    added<kyv::ConditionAlways>(*hunt);
    auto& killPlayer = added<kyv::ActionPlayerPriorityKillPlayer>(*hunt);
    killPlayer.player = raiders;
    killPlayer.killPlayer = human;
    auto& killUnit = added<kyv::ActionPlayerPriorityKillUnit>(*hunt);
    killUnit.player = raiders;
    killUnit.killUnit = WideString("demoAlarm");
    world.triggers.add(std::move(hunt));

    // The way on to the next mission, which would leave this one: its condition is never met.
    auto exit = std::make_unique<kyv::Trigger>();
    exit->setName(WideString("mission_exit"));
    added<kyv::ConditionNever>(*exit);
    auto& next = added<kyv::ActionGotoMission>(*exit);
    next.missionKey = WideString("MISSION_DEMO_NAME");
    world.triggers.add(std::move(exit));
}

} // namespace

std::string storeMissionAsLoaded(kyv::World& world, const WideString& path)
{
    if (!world.saveMission(path, nullptr, nullptr))
        return "the mission cannot be written";
    std::string error;
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(path, halcyx::openRead);
    try {
        if (!file || !world.loadMission(file.get(), true, nullptr))
            error = "the mission written cannot be read";
    } catch (const kyv::XMissionRead& failure) {
        error = failure.message().toUtf8();
    }
    file.reset();
    if (error.empty() && !world.saveMission(path, nullptr, nullptr))
        error = "the mission read cannot be written again";
    return error;
}

namespace {

// The loose items a builder laid at height 0 rest on the floor's top, as an item put down by a unit does: sunk
// in the floor tile, no one would see them over it (nor pick them up).
void restItemsOnFloor(kyv::World& world)
{
    // Every built map's floors, outdoors and in, are one map unit high on height 0.
    constexpr float floorTop = 1.0f / kyv::BaseEntity::MapUnitsPerWorldUnit;
    std::vector<kyv::EntityHandle> all;
    world.entities().collectEntityHandles(all);
    for (kyv::EntityHandle handle : all) {
        kyv::Entity& item = *handle.get();
        if (!item.isCollectable() || !item.isPlacedOnMap() || item.position.y >= floorTop)
            continue;
        item.position.y = floorTop;
        item.updateMapPlacement();
    }
}

} // namespace

int writeBuiltMission(const GeneratorContext& context, const char* path,
                      const std::function<std::string(kyv::World&)>& build, bool withGameData)
{
    const fs::path core = context.output / "core";
    fs::create_directories((core / path).parent_path());
    // Tiles and templates are read back through the file manager from the data folder being written.
    const WideString previous = halcyx::fileManager.searchPath();
    halcyx::fileManager.setSearchPath(WideString::fromUtf8(core.string().c_str()));
    if (withGameData)
        kyv::gameData.load();
    kyv::World::current = std::make_unique<kyv::World>();
    kyv::World& world = *kyv::World::current;
    world.reset();
    // A mission takes part with the teams its builder names and enables, no others.
    for (size_t team = 1; team < world.teams.size(); ++team)
        world.teams[team].enabled = 0;
    std::string error = build(world);
    if (error.empty())
        restItemsOnFloor(world);
    // A mission drawn no map picture of its own shows its map, seen from above, on the wrist computer's Map page.
    if (error.empty() && !world.header.picture)
        world.header.picture = mapPicture(world.map());
    kyv::World::missionPath = WideString(path);
    if (error.empty())
        error = storeMissionAsLoaded(world, WideString(path));
    kyv::World::current.reset();
    if (withGameData)
        kyv::gameData.release();
    halcyx::fileManager.setSearchPath(previous);
    return error.empty() ? 0 : fail(std::string(path) + ": " + error);
}

std::string makeTagged(const char* path, int32_t count, const char* tag, kyv::EntityHandle& made)
{
    made = kyv::loadEntityFile(WideString(path), -1);
    if (!made.isValid())
        return std::string("the template ") + path + " cannot be read";
    if (count > 0)
        made.get()->setQuantity(count);
    made.get()->setTagName(WideString(tag));
    return std::string();
}

std::string placeComputerUnit(kyv::World& world, kyv::Entity& controller, const char* file, const char* name,
                              const char* tag, const char* nature, float x, float z)
{
    kyv::EntityHandle unit = kyv::loadEntityFile(WideString(file), -1);
    if (!unit.isValid())
        return std::string("the template ") + file + " cannot be read";
    kyv::Entity* body = unit.get();
    if (!world.placeEntity(unit, halcyx::Vector3(x, 0.0f, z)))
        return std::string("no free spot for ") + name;
    body->updateMapPlacement();
    body->setCustomName(WideString(name));
    if (tag != nullptr)
        body->setTagName(WideString(tag));
    body->setPlayerIndex(2);
    // The brain the unit was given at spawn, or a new one.
    auto* brain = dynamic_cast<kyv::BaseAI*>(body->getBrain().get());
    if (brain == nullptr)
        brain = static_cast<kyv::BaseAI*>(kyv::BaseAI::ClassTypeBaseAI.create(true));
    if (brain == nullptr)
        return "a brain cannot be made";
    brain->setPlayerIndex(2);
    brain->nature = WideString(nature);
    brain->setAttached(unit);
    body->setAttached(brain->handle());
    brain->setController(controller.handle());
    return std::string();
}

std::string packInto(kyv::World& world, kyv::EntityHandle item, const char* carrier, const char* tag)
{
    std::vector<kyv::EntityHandle> found;
    world.entities().findTaggedEntities(WideString(carrier), found);
    kyv::EntityHandle holder;
    if (found.size() != 1 || !found[0].get()->addItem(item, holder, item.get()->getQuantity(), true).isEmpty())
        return std::string("no pack of ") + carrier + " takes " + tag;
    return std::string();
}

std::string placeDescribed(const char* tag, const std::string& description, const halcyx::Vector3& at)
{
    kyv::EntityTemplate parsed;
    std::string error;
    if (!parsed.parse(description, error))
        return std::string(tag) + ": " + error;
    kyv::EntityHandle made = parsed.create(error);
    if (!made.isValid())
        return std::string(tag) + " cannot be made: " + error;
    kyv::Entity* entity = made.get();
    entity->position = at;
    entity->updateMapPlacement();
    return std::string();
}

bool addSpawnPoint(const char* kind, int32_t seat, int32_t team, const halcyx::Vector3& position)
{
    auto* spawn = static_cast<kyv::SpawnPoint*>(kyv::SpawnPoint::ClassTypeSpawnPoint.create(true));
    if (spawn == nullptr)
        return false;
    spawn->type = halcyx::WideString(kind);
    spawn->setPlayerIndex(seat);
    spawn->desiredTeam = team;
    spawn->position = position;
    return true;
}

std::string seatHumanTeams(kyv::World& world, const char* team1, const char* team2, std::span<const HumanSeat> seats,
                           std::span<const TeamEntry> teamEntries)
{
    world.teams[1].name = WideString(team1);
    world.teams[1].enabled = 1;
    world.teams[2].name = WideString(team2);
    world.teams[2].enabled = 1;
    int32_t index = 0;
    for (const HumanSeat& seat : seats) {
        ++index;
        if (world.players.size() <= static_cast<size_t>(index))
            world.players.resize(static_cast<size_t>(index) + 1);
        kyv::Player& player = world.players[static_cast<size_t>(index)];
        player.name = WideString(seat.name);
        player.playerIndex = index;
        player.setHuman();
        player.info.team = static_cast<uint16_t>(seat.team);
        // A seat's search asks for the seat and the team its player plays on.
        if (!addSpawnPoint("Specific Player", index, seat.team, seat.entry))
            return "a spawn point cannot be made";
    }
    for (const TeamEntry& entry : teamEntries)
        if (!addSpawnPoint("Specific Team", 0, entry.team, entry.entry))
            return "a spawn point cannot be made";
    world.initialAlignment.at(1, 2) = -10;
    world.initialAlignment.at(2, 1) = -10;
    world.alignment = world.initialAlignment;
    return std::string();
}

std::string seatHumanAgainstComputer(kyv::World& world, const char* humanTeam, const char* computerTeam,
                                     const halcyx::Vector3& entry)
{
    auto* spawn = static_cast<kyv::SpawnPoint*>(kyv::SpawnPoint::ClassTypeSpawnPoint.create(true));
    if (spawn == nullptr)
        return "a spawn point cannot be made";
    spawn->type = WideString("Specific Player");
    spawn->setPlayerIndex(1);
    spawn->position = entry;
    world.teams[1].name = WideString(humanTeam);
    world.teams[1].enabled = 1;
    world.teams[2].name = WideString(computerTeam);
    world.teams[2].enabled = 1;
    world.players[1].name = WideString("Human");
    world.players[1].info.team = 1;
    kyv::Player computer;
    computer.name = WideString(computerTeam);
    computer.playerIndex = 2;
    computer.info.team = 2;
    world.players.push_back(computer);
    if (world.players[2].setComputer() == nullptr)
        return std::string("the controller of the ") + computerTeam + " cannot be made";
    world.initialAlignment.at(1, 2) = -10;
    world.initialAlignment.at(2, 1) = -10;
    world.alignment = world.initialAlignment;
    return std::string();
}

bool writeSpokenVoice(const fs::path& path, double pitch, int32_t syllables)
{
    return writeWav(path, demoVoice(DemoVoice{"", pitch, syllables}));
}

halcyx::RefPtr<halcyx::ImageZAR> yardPicture()
{
    // The whole map area of the wrist computer: the markers of the missions that show it are placed on it, the
    // house at (300, 120) and the entry at (180, 220).
    constexpr int32_t width = 510;
    constexpr int32_t height = 330;
    const halcyx::Color32 ground = halcyx::Color32::rgb(92, 86, 72);
    const halcyx::Color32 gridLine = halcyx::Color32::rgb(78, 73, 61);
    const halcyx::Color32 path = halcyx::Color32::rgb(132, 120, 96);
    const halcyx::Color32 yard = halcyx::Color32::rgb(118, 112, 98);
    const halcyx::Color32 wall = halcyx::Color32::rgb(40, 30, 24);
    const halcyx::Color32 roof = halcyx::Color32::rgb(176, 48, 32);
    const halcyx::Color32 border = halcyx::Color32::rgb(60, 56, 48);
    halcyx::RefPtr<halcyx::Image32> picture = halcyx::makeRef<halcyx::Image32>(halcyx::Size{width, height});
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            halcyx::Color32 colour = (x % 30 == 0 || y % 30 == 0) ? gridLine : ground;
            // The region border, dashed, down the middle of the map.
            if (x >= 254 && x < 256 && (y / 8) % 2 == 0)
                colour = border;
            // The yard around the house, and the path from the west edge past the entry up to the yard.
            if (x >= 240 && x < 360 && y >= 70 && y < 170)
                colour = yard;
            const bool westPath = y >= 212 && y < 228 && x < 188;
            const bool northPath = x >= 172 && x < 188 && y >= 150 && y < 228;
            const bool yardPath = y >= 150 && y < 166 && x >= 172 && x < 240;
            if (westPath || northPath || yardPath)
                colour = path;
            // The house: a roof inside a dark wall.
            if (x >= 266 && x < 334 && y >= 96 && y < 144)
                colour = (x < 269 || x >= 331 || y < 99 || y >= 141) ? wall : roof;
            picture->setPixel(halcyx::Point{x, y}, colour);
        }
    return halcyx::ImageZAR::constructFromImage(picture.get(), 0);
}

halcyx::RefPtr<halcyx::ImageZAR> mapPicture(halcyx::MapManager& map)
{
    constexpr int32_t width = 510;
    constexpr int32_t height = 330;
    constexpr int32_t margin = 12;
    constexpr uint8_t floorType = halcyx::Tile::TypeFloor;
    constexpr uint8_t roofType = 4;
    constexpr uint8_t wallType = 0;
    constexpr uint8_t stairType = halcyx::Tile::TypeStair;
    std::vector<halcyx::MapObjectCore> tiles;
    map.collectVisible(tiles, false);
    if (tiles.empty())
        return halcyx::RefPtr<halcyx::ImageZAR>();
    int32_t minX = tiles.front().box.minimum.x;
    int32_t maxX = tiles.front().box.maximum.x;
    int32_t minZ = tiles.front().box.minimum.z;
    int32_t maxZ = tiles.front().box.maximum.z;
    for (const halcyx::MapObjectCore& tile : tiles) {
        minX = std::min(minX, tile.box.minimum.x);
        maxX = std::max(maxX, tile.box.maximum.x);
        minZ = std::min(minZ, tile.box.minimum.z);
        maxZ = std::max(maxZ, tile.box.maximum.z);
    }
    // The map fitted into the area whole, in the middle; the highest tile over a spot is the one seen.
    const float scale = std::min(static_cast<float>(width - 2 * margin) / static_cast<float>(std::max(maxX - minX, 1)),
                                 static_cast<float>(height - 2 * margin) / static_cast<float>(std::max(maxZ - minZ, 1)));
    const float left = (static_cast<float>(width) - static_cast<float>(maxX - minX) * scale) / 2.0f;
    const float top = (static_cast<float>(height) - static_cast<float>(maxZ - minZ) * scale) / 2.0f;
    std::stable_sort(tiles.begin(), tiles.end(), [](const halcyx::MapObjectCore& a, const halcyx::MapObjectCore& b) {
        return a.box.maximum.y < b.box.maximum.y;
    });
    const halcyx::Color32 outside = halcyx::Color32::rgb(20, 22, 18);
    const halcyx::Color32 ground = halcyx::Color32::rgb(92, 86, 72);
    const halcyx::Color32 upperFloor = halcyx::Color32::rgb(118, 112, 98);
    const halcyx::Color32 wall = halcyx::Color32::rgb(40, 30, 24);
    const halcyx::Color32 roof = halcyx::Color32::rgb(176, 48, 32);
    const halcyx::Color32 other = halcyx::Color32::rgb(70, 64, 54);
    const halcyx::Color32 exitGrid = halcyx::Color32::rgb(64, 160, 64);
    halcyx::RefPtr<halcyx::Image32> picture = halcyx::makeRef<halcyx::Image32>(halcyx::Size{width, height});
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            picture->setPixel(halcyx::Point{x, y}, outside);
    const auto column = [&](float at) { return static_cast<int32_t>(left + (at - static_cast<float>(minX)) * scale); };
    const auto row = [&](float at) { return static_cast<int32_t>(top + (at - static_cast<float>(minZ)) * scale); };
    for (const halcyx::MapObjectCore& tile : tiles) {
        const halcyx::Tile* kind = map.tile(tile.tileIndex);
        const uint8_t type = kind != nullptr ? kind->type : 0;
        halcyx::Color32 colour = other;
        if ((tile.flags & halcyx::MapObjectCore::FlagExitGrid) != 0)
            colour = exitGrid;
        else if (type == floorType || type == stairType)
            colour = tile.box.maximum.y <= 1 ? ground : upperFloor;
        else if (type == roofType)
            colour = roof;
        else if (type == wallType)
            colour = wall;
        const int32_t x0 = std::clamp(column(static_cast<float>(tile.box.minimum.x)), 0, width);
        const int32_t x1 = std::clamp(std::max(column(static_cast<float>(tile.box.maximum.x)), x0 + 1), 0, width);
        const int32_t y0 = std::clamp(row(static_cast<float>(tile.box.minimum.z)), 0, height);
        const int32_t y1 = std::clamp(std::max(row(static_cast<float>(tile.box.maximum.z)), y0 + 1), 0, height);
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x)
                picture->setPixel(halcyx::Point{x, y}, colour);
    }
    return halcyx::ImageZAR::constructFromImage(picture.get(), 0);
}

int generateDemoMission(const GeneratorContext& context)
{
    kyv::registerEntityClasses();
    const fs::path core = context.output / "core";
    if (!writeFile(core / kDemoSpeech, std::string(kDemoTexts)))
        return fail("cannot write " + (core / kDemoSpeech).string());
    if (!writeFile(core / kDemoSound, std::string(kDemoSoundFile)))
        return fail("cannot write " + (core / kDemoSound).string());
    for (const DemoVoice& voice : kDemoVoices) {
        const fs::path path = core / "missions/demo" / voice.file;
        if (!writeWav(path, demoVoice(voice)))
            return fail("cannot write " + path.string());
    }
    // The brains bind their demeanours from the AI table written before.
    return writeBuiltMission(
        context, "missions/demo/demo.mis",
        [&core](kyv::World& world) {
            std::string error = buildDemo(world);
            // The demo's speech as a sample speech file for the editor's speech editor.
            std::error_code ignored;
            fs::create_directories(core / "editor/triggers", ignored);
            halcyx::RefPtr<halcyx::File> sample = createFile(core / kDemoSpeechList);
            if (error.empty()) {
                halcyx::BOStream out(sample.get(), true);
                if (!(sample && world.writeSpeechLists(out)))
                    error = std::string("cannot write ") + kDemoSpeechList;
            }
            return error;
        },
        true);
}

int generateTriggerMission(const GeneratorContext& context)
{
    kyv::registerEntityClasses();
    const fs::path core = context.output / "core";
    if (!writeFile(core / kTriggerSpeech, std::string(kDemoTexts) + kTriggerTexts))
        return fail("cannot write " + (core / kTriggerSpeech).string());
    for (const DemoVoice& voice : kTriggerVoices) {
        const fs::path path = core / "missions/test" / voice.file;
        if (!writeWav(path, demoVoice(voice)))
            return fail("cannot write " + path.string());
    }
    std::error_code ignored;
    fs::create_directories(core / "movie", ignored);
    if (std::string problem = writeTriggerMovie(core / kTriggerMovie); !problem.empty())
        return fail(kTriggerMovie + (": " + problem));
    return writeBuiltMission(
        context, kTriggerMission,
        [&core](kyv::World& world) {
            std::string error = buildDemo(world);
            addTriggerScript(world);
            // The same script as a sample trigger file for the trigger editor.
            fs::create_directories(core / "editor/triggers");
            halcyx::RefPtr<halcyx::File> sample = createFile(core / "editor/triggers/triggers.trg");
            if (error.empty() && !(sample && kyv::writeTriggerFile(world.triggers, *sample)))
                error = "cannot write editor/triggers/triggers.trg";
            world.header.nameKey = WideString("MISSION_TRIGGERS_NAME");
            world.header.speechFile = WideString(kTriggerSpeech);
            world.header.maxPlayers = 4;
            return error;
        },
        true);
}

} // namespace kyvcontent
