#include "content/InGameMission.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentFiles.h"
#include "content/DemoMission.h"
#include "content/MapBuilder.h"
#include "game/core/GameData.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/EntityTemplate.h"
#include "game/entity/ai/BaseAI.h"
#include "game/entity/collectable/ReadingItems.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/placed/SpawnPoint.h"
#include "game/entity/usable/Container.h"
#include "game/script/ActionEndMission.h"
#include "game/script/ActionsMissionFlow.h"
#include "game/script/ActionsSpeechMedia.h"
#include "game/script/Conditions.h"
#include "game/script/Trigger.h"
#include "game/script/TriggerManager.h"
#include "game/world/MinimapObjective.h"
#include "game/world/SpeechNode.h"
#include "game/world/World.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/math/Integer3.h"

namespace fs = std::filesystem;
using halcyx::WideString;

namespace kyvcontent {

namespace {

constexpr const char* kInGameMission = "missions/test/ingame.mis";
constexpr const char* kInGameSpeech = "missions/test/ingame.txt";

// The seats: the scenery, the human's squad, the raiders who attack it and the settlers who side with it.
constexpr int32_t kScenerySeat = 0;
constexpr int32_t kSquadSeat = 1;
constexpr int32_t kRaiderSeat = 2;
constexpr int32_t kSettlerSeat = 3;

const char* const kInGameTexts = "// Speech and briefing of the in-game test mission.\n"
                                 "MISSION_INGAME_NAME = {In-Game Test}\n"
                                 "MISSION_INGAME_AUTHOR = {The Skirmark Team}\n"
                                 "MISSION_INGAME_DESC = {Six squad members, raiders and settlers about a house.}\n"
                                 "MISSION_INGAME_BRIEF = {Raiders hold the east of the yard. The settlers by the "
                                 "south wall are on our side: keep them alive, drive the raiders off and keep the "
                                 "squad together.}\n"
                                 "TRADER_HELLO = {Odo's the name, trade's the game. Goods for money, or a "
                                 "wager if you feel lucky.}\n";

// One unit of the mission: its template, name (for messages), tag, seat, brain nature (empty: none) and place
// (world units).
struct InGameUnit {
    const char* path;
    const char* name;
    const char* tag;
    int32_t seat;
    const char* nature;
    float x;
    float z;
};
const InGameUnit kInGameUnits[] = {
    {"entities/squad/demo/soldier_1.ent", "Member 1", "member1", kSquadSeat, "", 3.0f, 4.0f},
    {"entities/squad/demo/soldier_2.ent", "Member 2", "member2", kSquadSeat, "", 4.5f, 4.0f},
    {"entities/squad/demo/soldier_3.ent", "Member 3", "member3", kSquadSeat, "", 6.0f, 4.0f},
    {"entities/actors/soldier_leather.ent", "Member 4", "member4", kSquadSeat, "", 3.0f, 5.5f},
    {"entities/actors/soldier_metal.ent", "Member 5", "member5", kSquadSeat, "", 4.5f, 5.5f},
    {"entities/actors/soldier_environmental.ent", "Member 6", "member6", kSquadSeat, "", 6.0f, 5.5f},
    {"entities/squad/demo/soldier_1.ent", "Raider Boss", "foe1", kRaiderSeat, "Default", 20.0f, 19.0f},
    {"entities/squad/demo/soldier_2.ent", "Raider Thug", "foe2", kRaiderSeat, "Default", 21.5f, 20.5f},
    {"entities/actors/soldier_leather.ent", "Settler Guard", "friend1", kSettlerSeat, "Default", 18.0f, 5.0f},
    {"entities/actors/soldier_metal.ent", "Settler Scout", "friend2", kSettlerSeat, "Coward", 19.5f, 5.5f},
    // The lookout stands on the scenery seat: no side of the fight and no controller's unit, it keeps its
    // post by the squad's entry whatever happens in the yard, within the squad's reach (armed, see kLookoutTag).
    {"entities/actors/soldier_leather.ent", "Settler Lookout", "friend3", kScenerySeat, "", 7.5f, 7.5f},
};
// The settler who carries a pistol and its rounds from the start.
constexpr const char* kLookoutTag = "friend3";

// Loose things the squad can reach from its entry: a pistol, a knife and a
// rifle on the ground (world units), tagged for tests and scripts.
struct InGameItem {
    const char* path;
    const char* tag;
    float x;
    float z;
};
const InGameItem kInGameItems[] = {
    {"entities/weapons/pistols/pistol9mm.ent", "yardPistol", 8.0f, 3.0f},
    {"entities/weapons/melee/knife.ent", "yardKnife", 9.5f, 3.0f},
    {"entities/weapons/rifles/rifle762.ent", "yardRifle", 11.0f, 3.0f},
};

// The house of the building map (map units): its lower corner and its ground
// storey's building group; the generated stair stands in its far inner corner.
constexpr int32_t kHouseX = 36;
constexpr int32_t kHouseZ = 36;
constexpr int16_t kGroundStorey = 1;
constexpr int32_t kStairX = kHouseX + 4 * MapBuilder::FloorTile - 1 - MapBuilder::FloorTile;
constexpr int32_t kStairZ = kHouseZ + 3 * MapBuilder::FloorTile - 1 - MapBuilder::FloorTile;

// The second flight of the stair run up to the upper floor and a ladder
// against the front wall beside the door; the error, or empty.
std::string addClimbs(halcyx::MapManager& map)
{
    MapBuilder b(map);
    const int32_t flight = MapBuilder::WallHeight / 2;
    if (!b.place("tiles/stair.til", halcyx::Integer3(kStairX, 1 + flight, kStairZ - MapBuilder::FloorTile),
                 kGroundStorey))
        return "the stair run cannot be placed";
    if (!b.place("tiles/ladder.til", halcyx::Integer3(kHouseX + 1, 1, kHouseZ - 1), 0))
        return "the ladder cannot be placed";
    return std::string();
}

// The loose weapons and a foot locker with rounds for the pistol at the place given (world units); the error,
// or empty.
std::string placeThings(const halcyx::Vector3& lockerPlace)
{
    for (const InGameItem& thing : kInGameItems) {
        kyv::EntityHandle made = kyv::loadEntityFile(WideString(thing.path), -1);
        if (!made.isValid())
            return std::string("the template ") + thing.path + " cannot be read";
        made.get()->setTagName(WideString(thing.tag));
        made.get()->position = halcyx::Vector3(thing.x, 0.0f, thing.z);
        made.get()->updateMapPlacement();
    }
    auto* locker = static_cast<kyv::Container*>(kyv::Container::ClassTypeContainer.create(true));
    if (locker == nullptr)
        return "a container cannot be made";
    locker->setSprite(WideString("sprites/fixtures/locker.spr"));
    locker->position = lockerPlace;
    locker->updateMapPlacement();
    locker->setTagName(WideString("yardLocker"));
    locker->setCustomName(WideString("Foot Locker"));
    locker->soundType = WideString("FootLocker");
    locker->maximumWeight = 50;
    kyv::EntityHandle rounds = kyv::loadEntityFile(WideString("entities/ammo/9mm.ent"), -1);
    if (!rounds.isValid())
        return "the template entities/ammo/9mm.ent cannot be read";
    rounds.get()->setQuantity(12);
    kyv::EntityHandle stack;
    if (!locker->addItem(rounds, stack, 12, true).isEmpty())
        return "the locker does not take the rounds";
    // A jacket and a few armour-piercing rounds for the equipment screens.
    kyv::EntityHandle jacket = kyv::loadEntityFile(WideString("entities/armour/leather.ent"), -1);
    kyv::EntityHandle piercing = kyv::loadEntityFile(WideString("entities/ammo/9mm_ap.ent"), -1);
    if (!jacket.isValid() || !piercing.isValid())
        return "the jacket or the armour-piercing rounds cannot be read";
    piercing.get()->setQuantity(6);
    if (!locker->addItem(jacket, stack, 1, true).isEmpty() || !locker->addItem(piercing, stack, 6, true).isEmpty())
        return "the locker does not take the jacket or the armour-piercing rounds";
    return std::string();
}

std::string placeInGameUnit(kyv::World& world, const InGameUnit& unit);

// A data disk on the ground beside the squad's entry, in the tutorial with the traders: what the settlers saw of
// the raiders, for the wrist computer (world units, before the layout's shift). It lies west of the squad, clear
// of the house on the screen (the house's roof drawn over a thing hides it from the pointer) and, like the squad,
// out of the raiders' sight behind the house's west wall. It lies on the ground tiles' top (they are one map unit
// high): a thing placed lower is drawn under them.
const halcyx::Vector3 kTapecardPlace(3.0f, 0.25f, 15.5f);

// Places the labelled tapecard; the error, or empty.
std::string placeTapecard(const halcyx::Vector3& at)
{
    kyv::EntityHandle made = kyv::loadEntityFile(WideString("entities/items/misc/tapecard.ent"), -1);
    if (!made.isValid())
        return "the template entities/items/misc/tapecard.ent cannot be read";
    auto* disk = dynamic_cast<kyv::Tapecard*>(made.get());
    if (disk == nullptr)
        return "the template entities/items/misc/tapecard.ent is no tapecard";
    disk->setTextLabel(WideString("TAPE_RAIDERS"));
    disk->setTagName(WideString("raiderTape"));
    disk->position = at;
    disk->updateMapPlacement();
    return std::string();
}

// The trader by the squad's entry (barters and gambles, talks first) and the quartermaster beside it, on the
// scenery seat at peace with every side: their templates (a unit's names and roles come from its template when
// the mission opens) and their places.
const InGameUnit kTraders[] = {
    {"entities/actors/traders/trader.ent", "Trader", "trader", kScenerySeat, "", 9.0f, 6.5f},
    {"entities/actors/traders/quartermaster.ent", "Quartermaster", "quartermaster", kScenerySeat, "", 10.5f, 6.5f},
};
const struct {
    const char* base;
    const char* properties;
} kTraderTemplates[] = {
    {"entities/actors/soldier_leather.ent", "Actor; Display Name = Trader; customName = Odo; Can Barter = true; "
                                            "Can Gamble = true; GambleHate = 10; Click Speech = traderTalk"},
    {"entities/actors/soldier_metal.ent", "Actor; Display Name = Quartermaster; customName = Quill; "
                                          "Is QuarterMaster = true"},
};

// Writes the traders' templates; the error, or empty.
std::string writeTraderTemplates()
{
    for (size_t i = 0; i < std::size(kTraders); ++i) {
        kyv::EntityHandle made = kyv::loadEntityFile(WideString(kTraderTemplates[i].base), -1);
        if (!made.isValid())
            return std::string("the template ") + kTraderTemplates[i].base + " cannot be read";
        kyv::EntityTemplate properties;
        std::string error;
        if (properties.parse(kTraderTemplates[i].properties, error))
            properties.apply(*made.get(), error);
        const WideString path(kTraders[i].path);
        made.get()->setEntPath(path);
        if (error.empty() && !kyv::saveEntityFile(path, made))
            error = std::string("cannot write ") + kTraders[i].path;
        made.get()->destroy();
        if (!error.empty())
            return std::string(kTraders[i].path) + ": " + error;
    }
    return std::string();
}

// The trader by the squad's entry (barters and gambles, talks first) and the quartermaster beside it, on the
// scenery seat at peace with every side; the trader's goods and money. The error, or empty.
std::string placeTraders(kyv::World& world, const halcyx::Vector3& shift)
{
    kyv::SpeechNode talk;
    talk.kind = kyv::SpeechNode::KindNode;
    talk.name = WideString("traderTalk");
    talk.lines[0] = WideString("TRADER_HELLO");
    world.speechNodes.push_back(talk);
    for (InGameUnit trader : kTraders) {
        trader.x += shift.x;
        trader.z += shift.z;
        if (std::string error = placeInGameUnit(world, trader); !error.empty())
            return error;
    }
    kyv::Entity& odo = *world.players[static_cast<size_t>(kScenerySeat)].members.end()[-2].get();
    const struct {
        const char* path;
        int32_t count;
    } goods[] = {{"entities/weapons/melee/knife.ent", 1}, {"entities/items/food/fruitFood.ent", 3},
                 {"entities/items/money/pullTabs.ent", 80}};
    for (const auto& good : goods) {
        kyv::EntityHandle item = kyv::loadEntityFile(WideString(good.path), -1);
        if (!item.isValid())
            return std::string("the template ") + good.path + " cannot be read";
        item.get()->setQuantity(good.count);
        kyv::EntityHandle holder;
        if (!odo.addItem(item, holder, good.count, true).isEmpty())
            return std::string("the trader does not take ") + good.path;
    }
    return std::string();
}

// An empty buggy parked at the yard's west edge, for anyone to drive; the error, or empty.
std::string parkBuggy()
{
    kyv::EntityHandle buggy = kyv::loadEntityFile(WideString("entities/vehicles/buggy.ent"), -1);
    if (!buggy.isValid())
        return "the template entities/vehicles/buggy.ent cannot be read";
    buggy.get()->setTagName(WideString("yardBuggy"));
    buggy.get()->position = halcyx::Vector3(2.0f, 0.0f, 14.0f);
    buggy.get()->updateMapPlacement();
    return std::string();
}

// Places a unit on the map for its seat, with a brain steered by the seat's controller when it has a nature.
std::string placeInGameUnit(kyv::World& world, const InGameUnit& unit)
{
    kyv::EntityHandle made = kyv::loadEntityFile(WideString(unit.path), -1);
    if (!made.isValid())
        return std::string("the template ") + unit.path + " cannot be read";
    kyv::Entity* body = made.get();
    if (!world.placeEntity(made, halcyx::Vector3(unit.x, 0.0f, unit.z)))
        return std::string("no free spot for ") + unit.name;
    body->updateMapPlacement();
    body->setTagName(WideString(unit.tag));
    body->setPlayerIndex(unit.seat);
    world.players[static_cast<size_t>(unit.seat)].addMember(made);
    if (unit.nature[0] == '\0')
        return std::string();
    auto* brain = dynamic_cast<kyv::BaseAI*>(body->getBrain().get());
    if (brain == nullptr)
        brain = static_cast<kyv::BaseAI*>(kyv::BaseAI::ClassTypeBaseAI.create(true));
    if (brain == nullptr)
        return "a brain cannot be made";
    brain->setPlayerIndex(unit.seat);
    brain->nature = WideString(unit.nature);
    brain->setAttached(made);
    body->setAttached(brain->handle());
    brain->setController(world.players[static_cast<size_t>(unit.seat)].controller);
    return std::string();
}

// Adds a computer seat on its own team; the error, or empty.
std::string addComputerSeat(kyv::World& world, int32_t seat, const char* name)
{
    kyv::Player computer;
    computer.name = WideString(name);
    computer.playerIndex = seat;
    computer.info.team = static_cast<uint16_t>(seat);
    world.players.push_back(computer);
    kyv::Entity* controller = world.players[static_cast<size_t>(seat)].setComputer();
    if (controller == nullptr)
        return std::string("the controller of ") + name + " cannot be made";
    controller->setCommunicate(6);
    world.teams[static_cast<size_t>(seat)].name = WideString(name);
    world.teams[static_cast<size_t>(seat)].enabled = 1;
    return std::string();
}

// Where a mission of the in-game layout stands: the map (one region or two)
// and how far every unit and the entry are moved along x (world units).
struct InGameLayout {
    bool twoRegions = false;
    float shiftX = 0.0f;
    bool armed = false; // every unit is placed from its armed template (writeArmedTemplates, written before)
    // The skirmish alone: the raiders wait in sight of the squad's entry and the settlers stay away.
    bool skirmish = false;
    // The trader and the quartermaster stand by the squad's entry.
    bool traders = false;
    bool recruitMaster = false; // a recruit master stands behind the squad's entry (see kRecruitMaster)
    // The squad comes from the yard before the house and the raiders hold out behind it.
    bool raidersBehind = false;
};

// The recruit master: on the scenery seat, no side of the fight, behind the squad at its entry, the squad
// between it and the raiders (world units, before the layout's shift).
const InGameUnit kRecruitMaster = {"entities/actors/recruit_master.ent", "Recruit Master", "recruiter", kScenerySeat,
                                   "", 3.0f, 17.5f};

// Where the skirmish's units stand instead (world units, moved by these from their places, before the
// layout's shift): the squad and its entry behind the house's west corner, the raiders before its front,
// the house's walls between them and each further off than a unit senses another. The squad has the
// first move: it comes round the house, or waits for the raiders.
constexpr float kSkirmishSquadX = 1.5f;
constexpr float kSkirmishSquadZ = 10.0f;
constexpr float kSkirmishEntryZ = 7.75f;
constexpr float kSkirmishFoeX = -8.5f;
constexpr float kSkirmishFoeZ = -12.5f;
// Where the squad stands when the raiders hold out behind the house: in the yard before it (world units, before
// the layout's shift).
const halcyx::Vector3 kYardSquad[] = {{2.75f, 0.0f, 2.25f}, {5.5f, 0.0f, 2.25f}, {8.25f, 0.0f, 2.25f},
                                      {2.75f, 0.0f, 5.0f},  {5.5f, 0.0f, 5.0f},  {8.25f, 0.0f, 5.0f}};
// The raiders holding out behind the house, and the squad's entry in the yard before it (world units, before
// the layout's shift).
const halcyx::Vector3 kRaidersBehind[] = {{13.0f, 0.0f, 17.25f}, {14.5f, 0.0f, 16.0f}};
const halcyx::Vector3 kYardEntry(5.5f, 0.0f, 3.5f);

// The foot locker stands in the yard, in the skirmish beside the squad's entry, where the squad can open it
// before the raiders come into sight (world units).
const halcyx::Vector3 kYardLocker(12.5f, 0.0f, 3.0f);
const halcyx::Vector3 kSkirmishLocker(3.0f, 0.0f, 16.5f);

// The tutorials' own units: the name the squad tabs and the messages show, and the display name that
// picks the portrait ("gui/char/<display name>"). The raiders have no portraits.
struct TutorialName {
    const char* tag;
    const char* displayName;
    const char* customName; // empty: the display name is shown
};
const TutorialName kTutorialNames[] = {
    {"member1", "Member 1", "Arlo"}, {"member2", "Member 2", "Bryn"},  {"member3", "Member 3", "Calla"},
    {"member4", "Member 4", "Dorn"}, {"member5", "Member 5", "Esme"},  {"member6", "Member 6", "Falk"},
    {"foe1", "Raider Boss", ""},     {"foe2", "Raider Thug", ""},
};
const TutorialName* tutorialName(const char* tag)
{
    for (const TutorialName& name : kTutorialNames)
        if (std::string(name.tag) == tag)
            return &name;
    return nullptr;
}

// The folder of the armed unit templates.
constexpr const char* kArmedFolder = "entities/actors/armed";

// The armed template of a tutorial unit: its tag's file in the armed folder.
std::string armedTemplatePath(const char* tag)
{
    return std::string(kArmedFolder) + "/" + tag + ".ent";
}

// Puts a loaded pistol into the actor's first hand and a stack of its rounds into its pack; the error, or empty.
std::string armActor(kyv::Entity& body)
{
    kyv::EntityHandle pistol = kyv::loadEntityFile(WideString("entities/weapons/pistols/pistol9mm.ent"), -1);
    kyv::EntityHandle rounds = kyv::loadEntityFile(WideString("entities/ammo/9mm.ent"), -1);
    if (!pistol.isValid() || !rounds.isValid())
        return "the pistol or its rounds cannot be read";
    kyv::EntityHandle displaced;
    if (!body.equipItem(pistol, displaced, 0, true).isEmpty())
        return "the pistol does not go into the hand";
    rounds.get()->setQuantity(40);
    kyv::EntityHandle holder;
    if (!body.addItem(rounds, holder, 40, true).isEmpty())
        return "the rounds do not go into the pack";
    return std::string();
}

// Writes the armed template of every tutorial unit: its unit template, named, armed. A mission's
// units are re-read from their templates when it opens, and what a unit holds and its names come
// from its template: the tutorials' units are made from these. The error, or empty.
std::string writeArmedTemplates()
{
    for (const InGameUnit& unit : kInGameUnits) {
        const TutorialName* name = tutorialName(unit.tag);
        if (name == nullptr)
            continue;
        const std::string armed = armedTemplatePath(unit.tag);
        kyv::EntityHandle made = kyv::loadEntityFile(WideString(unit.path), -1);
        if (!made.isValid())
            return std::string("the template ") + unit.path + " cannot be read";
        kyv::EntityTemplate names;
        std::string error;
        if (names.parse(std::string("Actor; Display Name = ") + name->displayName + "; customName = " +
                            name->customName,
                        error))
            names.apply(*made.get(), error);
        if (error.empty())
            error = armActor(*made.get());
        const WideString path = WideString::fromUtf8(armed.c_str());
        made.get()->setEntPath(path);
        if (error.empty() && !kyv::saveEntityFile(path, made))
            error = "cannot write " + armed;
        made.get()->destroy();
        if (!error.empty())
            return armed + ": " + error;
    }
    return std::string();
}

// Builds the mission into the world; the error, or empty when it was built.
std::string buildInGame(kyv::World& world, const InGameLayout& layout = InGameLayout())
{
    const bool built =
        layout.twoRegions ? MapBuilder::buildTwoRegions(world.map()) : MapBuilder::buildOneRegion(world.map());
    if (!built)
        return "the map cannot be built";
    // The stair run and the ladder belong to the one-region map's house.
    if (!layout.twoRegions)
        if (std::string error = addClimbs(world.map()); !error.empty())
            return error;
    auto* entry = static_cast<kyv::SpawnPoint*>(kyv::SpawnPoint::ClassTypeSpawnPoint.create(true));
    if (entry == nullptr)
        return "a spawn point cannot be made";
    entry->type = WideString("Specific Player");
    entry->setPlayerIndex(kSquadSeat);
    entry->position = halcyx::Vector3(4.5f + layout.shiftX, 0.0f, 7.0f);
    if (layout.skirmish)
        entry->position += halcyx::Vector3(kSkirmishSquadX, 0.0f, kSkirmishEntryZ);
    if (layout.raidersBehind)
        entry->position = kYardEntry + halcyx::Vector3(layout.shiftX, 0.0f, 0.0f);
    entry->setTagName(WideString("squadEntry"));

    world.teams[kSquadSeat].name = WideString("Squad");
    world.teams[kSquadSeat].enabled = 1;
    world.players[kSquadSeat].name = WideString("Human");
    world.players[kSquadSeat].info.team = kSquadSeat;
    if (std::string error = addComputerSeat(world, kRaiderSeat, "Raiders"); !error.empty())
        return error;
    if (std::string error = addComputerSeat(world, kSettlerSeat, "Settlers"); !error.empty())
        return error;
    size_t squadIndex = 0;
    size_t raiderIndex = 0;
    for (InGameUnit unit : kInGameUnits) {
        if (layout.skirmish && (unit.seat == kSettlerSeat || unit.seat == kScenerySeat))
            continue;
        if (layout.skirmish && unit.seat == kRaiderSeat) {
            unit.x += kSkirmishFoeX;
            unit.z += kSkirmishFoeZ;
            if (layout.raidersBehind && raiderIndex < std::size(kRaidersBehind)) {
                unit.x = kRaidersBehind[raiderIndex].x;
                unit.z = kRaidersBehind[raiderIndex].z;
            }
            ++raiderIndex;
        }
        if (layout.skirmish && unit.seat == kSquadSeat) {
            unit.x += kSkirmishSquadX;
            unit.z += kSkirmishSquadZ;
            if (layout.raidersBehind && squadIndex < std::size(kYardSquad)) {
                unit.x = kYardSquad[squadIndex].x;
                unit.z = kYardSquad[squadIndex].z;
            }
            ++squadIndex;
        }
        unit.x += layout.shiftX;
        const std::string armed = armedTemplatePath(unit.tag);
        if (layout.armed)
            unit.path = armed.c_str();
        if (std::string error = placeInGameUnit(world, unit); !error.empty())
            return error;
        if (std::string(unit.tag) == kLookoutTag)
            if (std::string error = armActor(*world.players[static_cast<size_t>(unit.seat)].members.back().get());
                !error.empty())
                return std::string(unit.name) + ": " + error;
    }
    if (layout.recruitMaster) {
        InGameUnit master = kRecruitMaster;
        master.x += layout.shiftX;
        if (std::string error = placeInGameUnit(world, master); !error.empty())
            return error;
    }
    // The arms and the locker lie about the one-region map's house.
    if (!layout.twoRegions)
        if (std::string error = placeThings(layout.skirmish ? kSkirmishLocker : kYardLocker); !error.empty())
            return error;
    // The in-game test mission alone has the buggy; the tutorials keep their yard as it was.
    const bool plain = !layout.twoRegions && !layout.armed && !layout.skirmish && layout.shiftX == 0.0f;
    if (plain)
        if (std::string error = parkBuggy(); !error.empty())
            return error;
    // The in-game test mission and the second tutorial have the trader and the quartermaster.
    if (plain || layout.traders)
        if (std::string error = placeTraders(
                world, layout.skirmish ? halcyx::Vector3(kSkirmishSquadX + layout.shiftX, 0.0f, kSkirmishSquadZ)
                                       : halcyx::Vector3(layout.shiftX, 0.0f, 0.0f));
            !error.empty())
            return error;

    // Raiders against everyone else; squad and settlers friends.
    for (int32_t other : {kSquadSeat, kSettlerSeat}) {
        world.initialAlignment.at(kRaiderSeat, other) = -10;
        world.initialAlignment.at(other, kRaiderSeat) = -10;
    }
    world.initialAlignment.at(kSquadSeat, kSettlerSeat) = 10;
    world.initialAlignment.at(kSettlerSeat, kSquadSeat) = 10;
    world.alignment = world.initialAlignment;

    world.header.nameKey = WideString("MISSION_INGAME_NAME");
    world.header.authorKey = WideString("MISSION_INGAME_AUTHOR");
    world.header.descriptionKey = WideString("MISSION_INGAME_DESC");
    world.header.speechFile = WideString(kInGameSpeech);
    world.header.maxPlayers = 1;
    world.startHour = 10;
    world.forceStartHour = 1;
    return std::string();
}

// Every tutorial's end, won or lost: the objective set at the start, the text shown when Arlo falls, and once
// no raider stands the objective completed, the debriefing (the text window waits for its done button) and the
// way out through the victory screen.
void addTutorialScript(kyv::World& world)
{
    auto start = std::make_unique<kyv::Trigger>();
    start->setName(WideString(kyv::TriggerManager::BeforeFirstTick));
    start->setTriggered(true);
    auto objective = std::make_unique<kyv::ActionAddObjective>();
    objective->objective = WideString("OBJ_RAIDERS");
    start->addProperty(std::move(objective));
    auto lost = std::make_unique<kyv::ActionSetDeathText>();
    lost->deathText = WideString("TUT_LOST");
    start->addProperty(std::move(lost));
    world.triggers.add(std::move(start));

    auto won = std::make_unique<kyv::Trigger>();
    won->setName(WideString("raiders_beaten"));
    auto beaten = std::make_unique<kyv::ConditionQuantityCheckPlayer>();
    beaten->player = kyv::PlayerSelection(kyv::PlayerSelection::One, static_cast<uint8_t>(kRaiderSeat));
    beaten->has = kyv::QualifiedNumber(2, 0, 0); // exactly none
    beaten->type.first = WideString("Alive");
    beaten->at = WideString("Anywhere");
    won->addProperty(std::move(beaten));
    auto done = std::make_unique<kyv::ActionCompleteObjective>();
    done->objective = WideString("OBJ_RAIDERS");
    won->addProperty(std::move(done));
    auto line = std::make_unique<kyv::ActionAddDebriefText>();
    line->key = WideString("TUT_DEBRIEF");
    line->position = 1;
    won->addProperty(std::move(line));
    auto debrief = std::make_unique<kyv::ActionDisplayDebrief>();
    debrief->setBlocking(true);
    won->addProperty(std::move(debrief));
    auto end = std::make_unique<kyv::ActionEndMission>();
    end->setExitTo(WideString("Win Screen"));
    won->addProperty(std::move(end));
    world.triggers.add(std::move(won));
}

// The tutorials' own texts: the objective, the text when Arlo falls and the debriefing.
const char* const kTutorialEndTexts = "OBJ_RAIDERS = {Drive the raiders out of the house.}\n"
                                      "title_OBJ_RAIDERS = {Raiders}\n"
                                      "TUT_LOST = {Arlo has fallen and the squad pulls back. The tutorial is lost.}\n"
                                      "TUT_DEBRIEF = {The raiders are beaten and the house is ours. The tutorial "
                                      "is won.}\n"
                                      "title_TUT_DEBRIEF = {Tutorial Won}\n";

// The tutorials: the skirmish on the one-region map and its variants on the other maps.
struct Tutorial {
    const char* name; // the file name, without folder and extension
    const char* title;
    const char* description;
    InGameLayout layout;
};
// The skirmish on the map of two regions stands at its house, which crosses the regions' border.
const float kTwoRegionScene = static_cast<float>(MapBuilder::sceneX(true)) / 4.0f;
const Tutorial kTutorials[] = {
    {"tut1", "The Skirmish", "Six squad members against armed raiders behind a house.", {false, 0.0f, true, true}},
    {"tut2a", "The Yard", "The skirmish at a house on the border of two regions.",
     {true, kTwoRegionScene, true, true, true, true}},
    {"tut2b", "The Crossing", "The skirmish at the border house, with the wide yard behind the squad.",
     {true, kTwoRegionScene, true, true}},
    {"tut2c", "The Outpost", "The skirmish at the border house, the raiders holding out behind it.",
     {true, kTwoRegionScene, true, true, false, false, true}},
};

} // namespace

int generateTutorialMissions(const GeneratorContext& context)
{
    kyv::registerEntityClasses();
    const fs::path core = context.output / "core";
    std::error_code ignored;
    fs::create_directories(core / kArmedFolder, ignored);
    fs::create_directories(core / "entities/actors/traders", ignored);
    bool armedWritten = false;
    for (const Tutorial& tutorial : kTutorials) {
        const std::string base = std::string("campaigns/missions/tutorials/") + tutorial.name;
        std::string prefix = std::string("MISSION_") + tutorial.name;
        for (char& c : prefix)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        std::string texts = "// Speech and briefing of a tutorial mission.\n" + prefix + "_NAME = {" +
            tutorial.title + "}\n" + prefix + "_AUTHOR = {The Skirmark Team}\n" + prefix + "_DESC = {" +
            tutorial.description + "}\n" + kTutorialEndTexts;
        // The tutorial with the traders has a briefing, spoken when the wrist computer opens at its start, and the
        // map's markers; its trader talks.
        if (tutorial.layout.traders) {
            texts += prefix + "_BRIEF = {Raiders hold the house on the border. Odo the trader waits by our entry: "
                              "barter or gamble with him before the fight.}\n"
                              "TRADER_HELLO = {Odo's the name, trade's the game. Goods for money, or a wager if "
                              "you feel lucky.}\n"
                              "OBJ_HOUSE = {The raiders' house.}\ntitle_OBJ_HOUSE = {House}\n"
                              "OBJ_ENTRY = {Our entry, where the trader stands.}\ntitle_OBJ_ENTRY = {Entry}\n"
                              "TAPE_RAIDERS = {The raiders took the house at dawn. Two of them, a pistol each; "
                              "they keep to the rooms facing the yard.}\ntitle_TAPE_RAIDERS = {Raider Sighting}\n";
            const fs::path voice = core / (base + "_BRIEF.mp3");
            if (!writeSpokenVoice(voice, 115.0, 9))
                return fail("cannot write " + voice.string());
        }
        const std::string mission = base + ".mis";
        const std::string speech = base + ".txt";
        if (!writeFile(core / speech, texts))
            return fail("cannot write " + (core / speech).string());
        const auto build = [&](kyv::World& world) {
            // The armed templates are written once, in the first tutorial's world.
            std::string error;
            if (!armedWritten)
                error = writeArmedTemplates();
            armedWritten = true;
            if (error.empty() && tutorial.layout.traders)
                error = writeTraderTemplates();
            if (error.empty())
                error = buildInGame(world, tutorial.layout);
            if (error.empty() && tutorial.layout.traders)
                error = placeTapecard(kTapecardPlace + halcyx::Vector3(tutorial.layout.shiftX, 0.0f, 0.0f));
            world.header.nameKey = WideString::fromUtf8((prefix + "_NAME").c_str());
            world.header.authorKey = WideString::fromUtf8((prefix + "_AUTHOR").c_str());
            world.header.descriptionKey = WideString::fromUtf8((prefix + "_DESC").c_str());
            world.header.speechFile = WideString::fromUtf8(speech.c_str());
            if (error.empty())
                addTutorialScript(world);
            if (tutorial.layout.traders && error.empty()) {
                world.header.picture = yardPicture();
                kyv::MinimapObjective house;
                house.key = WideString("OBJ_HOUSE");
                house.x = 300;
                house.y = 120;
                house.size = 1;
                house.kind = 1;
                house.order = 1;
                world.objectives.push_back(house);
                kyv::MinimapObjective entry;
                entry.key = WideString("OBJ_ENTRY");
                entry.x = 180;
                entry.y = 220;
                entry.kind = 2;
                world.objectives.push_back(entry);
            }
            return error;
        };
        if (const int failed = writeBuiltMission(context, mission.c_str(), build, true); failed != 0)
            return failed;
    }
    return 0;
}

int generateInGameMission(const GeneratorContext& context)
{
    kyv::registerEntityClasses();
    const fs::path core = context.output / "core";
    std::error_code ignored;
    fs::create_directories(core / "entities/actors/traders", ignored);
    if (!writeFile(core / kInGameSpeech, std::string(kInGameTexts)))
        return fail("cannot write " + (core / kInGameSpeech).string());
    // The brains bind their demeanours from the AI table written before.
    // The traders' templates are written in a world of their own, so the mission's entities keep their numbers.
    const WideString previous = halcyx::fileManager.searchPath();
    halcyx::fileManager.setSearchPath(WideString::fromUtf8(core.string().c_str()));
    kyv::gameData.load();
    kyv::World::current = std::make_unique<kyv::World>();
    kyv::World::current->reset();
    const std::string error = writeTraderTemplates();
    kyv::World::current.reset();
    kyv::gameData.release();
    halcyx::fileManager.setSearchPath(previous);
    if (!error.empty())
        return fail(error);
    return writeBuiltMission(context, kInGameMission, [](kyv::World& world) { return buildInGame(world); }, true);
}

} // namespace kyvcontent
