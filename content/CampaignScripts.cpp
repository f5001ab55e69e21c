#include "content/CampaignScripts.h"

#include <memory>
#include <string>

#include "content/DemoMission.h"
#include "content/MapBuilder.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/EntityTemplate.h"
#include "game/entity/collectable/ReadingItems.h"
#include "game/entity/usable/Container.h"
#include "game/entity/usable/Door.h"
#include "game/script/ActionEndMission.h"
#include "game/script/ActionWait.h"
#include "game/script/ActionsCampaign.h"
#include "game/script/ActionsMissionFlow.h"
#include "game/script/ActionsSpeechMedia.h"
#include "game/script/Conditions.h"
#include "game/script/PlayerSelection.h"
#include "game/script/Trigger.h"
#include "game/script/TriggerManager.h"
#include "game/world/World.h"

using halcyx::WideString;

namespace kyvcontent {

namespace {

// The seats of a campaign mission: the scenery's people, the squad, the raiders.
constexpr int32_t kScenerySeat = 0;
constexpr int32_t kSquadSeat = 1;
constexpr int32_t kRaiderSeat = 2;
// How long the squad holds the outpost before the convoy comes through (game seconds).
constexpr int16_t kConvoySeconds = 60;

// The scrip in the outpost's crate: the quarter-master takes nothing else, and a new leader brings none unless his
// tags give him some.
constexpr int32_t kCrateScrip = 200;

// The recruit the bunker's recruit master offers: a template of its own, so that the pool names it.
constexpr const char* kRecruitFile = "entities/actors/recruit_wren.ent";

// A new action or condition of the type added to the trigger, to be filled in.
template <class A> A& added(kyv::Trigger& trigger)
{
    auto property = std::make_unique<A>();
    A& made = *property;
    trigger.addProperty(std::move(property));
    return made;
}

// A trigger of the name; the start trigger runs once before the first tick.
std::unique_ptr<kyv::Trigger> newTrigger(const char* name)
{
    auto trigger = std::make_unique<kyv::Trigger>();
    trigger->setName(WideString(name));
    if (std::string(name) == kyv::TriggerManager::BeforeFirstTick)
        trigger->setTriggered(true);
    return trigger;
}

// "less than n", "more than n", "exactly n" of a quantity or timer check.
kyv::QualifiedNumber lessThan(int16_t n)
{
    return kyv::QualifiedNumber(0, n, n);
}
kyv::QualifiedNumber moreThan(int16_t n)
{
    return kyv::QualifiedNumber(1, n, n);
}

// The condition that no unit of the raiders' seat stands.
void raidersDown(kyv::Trigger& trigger)
{
    auto& check = added<kyv::ConditionQuantityCheckPlayer>(trigger);
    check.player = kyv::PlayerSelection(kyv::PlayerSelection::One, kRaiderSeat);
    check.type.first = WideString("Alive");
    check.type.second = WideString();
    check.has = lessThan(1);
}

// The objective added at the start.
void addObjective(kyv::Trigger& start, const char* key)
{
    added<kyv::ActionAddObjective>(start).objective = WideString(key);
}

// The campaign's step once a mission is done: its objective completed, the mission marked complete, the next
// location uncovered and opened (none for the last), an archive entry when one is given.
void missionDone(kyv::Trigger& trigger, const char* objective, const char* mission, const char* next,
                 const char* archiveTitle, const char* archiveMovie)
{
    added<kyv::ActionCompleteObjective>(trigger).objective = WideString(objective);
    added<kyv::ActionMissionComplete>(trigger).mission = WideString(mission);
    if (next != nullptr) {
        // Made known, not only uncovered: the map reveals the cells around it and lists it by name, so that the
        // squad finds its way there.
        auto& uncover = added<kyv::ActionSetMissionState>(trigger);
        uncover.mission = WideString(next);
        uncover.state = 2; // Visited
        added<kyv::ActionOpenMission>(trigger).mission = WideString(next);
    }
    if (archiveTitle != nullptr) {
        auto& movie = added<kyv::ActionPlayBink>(trigger);
        movie.titles = WideString(archiveTitle);
        movie.files = WideString(archiveMovie);
    }
}

// Makes an item from its template with the count (0: the template's); the error, or empty.
std::string makeItem(const char* file, int32_t count, kyv::EntityHandle& made)
{
    made = kyv::loadEntityFile(WideString(file), -1);
    if (!made.isValid())
        return std::string("the template ") + file + " cannot be read";
    if (count > 0)
        made.get()->setQuantity(count);
    return std::string();
}

// Lays an item on the ground at (x, z) under the tag; the error, or empty.
std::string layItem(const char* file, const char* tag, const char* properties, float x, float z)
{
    kyv::EntityHandle made;
    if (std::string error = makeItem(file, 0, made); !error.empty())
        return error;
    kyv::Entity& item = *made.get();
    if (properties != nullptr) {
        kyv::EntityTemplate described;
        std::string error;
        if (!described.parse(properties, error) || !described.apply(item, error))
            return std::string(file) + ": " + error;
    }
    item.setTagName(WideString(tag));
    item.position = halcyx::Vector3(x, 0.0f, z);
    item.updateMapPlacement();
    return std::string();
}

// Stands a person of the scenery's seat (no side of any fight) on the map; the error, or empty.
std::string placePerson(kyv::World& world, const char* file, const char* tag, float x, float z,
                        kyv::EntityHandle* placed = nullptr)
{
    kyv::EntityHandle made = kyv::loadEntityFile(WideString(file), -1);
    if (!made.isValid())
        return std::string("the template ") + file + " cannot be read";
    if (!world.placeEntity(made, halcyx::Vector3(x, 0.0f, z)))
        return std::string("no free spot for ") + tag;
    made.get()->updateMapPlacement();
    made.get()->setTagName(WideString(tag));
    made.get()->setPlayerIndex(kScenerySeat);
    world.players[static_cast<size_t>(kScenerySeat)].addMember(made);
    if (placed != nullptr)
        *placed = made;
    return std::string();
}

// A container at (x, z) with the items (file, count); the error, or empty.
std::string placeLocker(const char* name, const char* tag, float x, float z,
                        std::initializer_list<std::pair<const char*, int32_t>> items, kyv::Container** made = nullptr)
{
    auto* box = static_cast<kyv::Container*>(kyv::Container::ClassTypeContainer.create(true));
    if (box == nullptr)
        return "a container cannot be made";
    box->setSprite(WideString("sprites/fixtures/locker.spr"));
    box->position = halcyx::Vector3(x, 0.0f, z);
    box->updateMapPlacement();
    box->setCustomName(WideString(name));
    box->setTagName(WideString(tag));
    box->soundType = WideString("FootLocker");
    box->maximumWeight = 50;
    for (const auto& [file, count] : items) {
        kyv::EntityHandle item;
        if (std::string error = makeItem(file, count, item); !error.empty())
            return error;
        kyv::EntityHandle stack;
        if (!box->addItem(item, stack, item.get()->getQuantity(), true).isEmpty())
            return std::string(name) + " does not take " + file;
    }
    if (made != nullptr)
        *made = box;
    return std::string();
}

// ---- The outpost: raiders to drive off before the convoy comes through

std::string buildOutpost(kyv::World& world)
{
    // The raiders' mine on the way to the crate, a buggy by the entry, and the crate's grenades and a mine to lay.
    if (std::string error = layItem("entities/weapons/explosives/antiPersonnelMine.ent", "outpostMine",
                                    "Trap; Activated = true", 9.0f, 15.0f);
        !error.empty())
        return error;
    kyv::EntityHandle buggy = kyv::loadEntityFile(WideString("entities/vehicles/buggy.ent"), -1);
    if (!buggy.isValid())
        return "the template entities/vehicles/buggy.ent cannot be read";
    buggy.get()->setTagName(WideString("outpostBuggy"));
    buggy.get()->position = halcyx::Vector3(3.0f, 0.0f, 12.0f);
    buggy.get()->updateMapPlacement();
    if (std::string error = placeLocker("Supply Crate", "outpostCrate", 8.0f, 12.0f,
                                        {{"entities/items/supplies/medkit.ent", 0},
                                         {"entities/ammo/9mm.ent", 20},
                                         {"entities/weapons/Grenades/fragGrenade.ent", 3},
                                         {"entities/weapons/explosives/antiPersonnelMine.ent", 1},
                                         {"entities/items/money/scripKYV.ent", kCrateScrip}});
        !error.empty())
        return error;

    auto start = newTrigger(kyv::TriggerManager::BeforeFirstTick);
    addObjective(*start, "OUTPOST_HOLD");
    auto& convoy = added<kyv::ActionSetTimer>(*start);
    convoy.timer = WideString("convoy");
    convoy.modifier = kyv::QualifiedNumber{kyv::ActionSetTimer::SetTo, kConvoySeconds, kConvoySeconds};
    world.triggers.add(std::move(start));

    auto held = newTrigger("convoy_through");
    auto& due = added<kyv::ConditionTimer>(*held);
    due.timer = WideString("convoy");
    due.is = lessThan(1);
    raidersDown(*held);
    missionDone(*held, "OUTPOST_HOLD", kOutpostName, kBunkerName, "ARCHIVE_CONVOY", "movie/ss00.bik");
    world.triggers.add(std::move(held));
    return std::string();
}

// ---- The bunker: a store behind a locked door, the quarter-master, a trader and the recruit master

// The store's hall stands where the demo's house does (map units), its door in the front wall's gap.
constexpr int32_t kStoreX = 36;
constexpr int32_t kStoreZ = 36;
constexpr int32_t kStoreTilesX = 4;
constexpr int32_t kStoreTilesZ = 3;
// The store's door (world units): the middle of the front wall's gap, its second tile, and the wall's line.
constexpr float kStoreDoorX = (kStoreX + 1.5f * MapBuilder::FloorTile) / 4.0f;
constexpr float kStoreDoorZ = (kStoreZ + 0.5f) / 4.0f;

std::string buildBunker(kyv::World& world)
{
    if (std::string error = writeCampaignTemplates(); !error.empty())
        return error;
    // Safe ground: even a tough-guy campaign saves here.
    world.missionFlagC = 1;
    MapBuilder b(world.map());
    // A hall: the squad walks in under its roof (a house's ground storey is lower than a man).
    if (!b.hall(kStoreX, kStoreZ, kStoreTilesX, kStoreTilesZ))
        return "the bunker's store cannot be built";
    auto* door = static_cast<kyv::Door*>(kyv::Door::ClassTypeDoor.create(true));
    if (door == nullptr)
        return "a door cannot be made";
    door->setSprite(WideString("sprites/fixtures/door.spr"));
    // In the gap the front wall leaves (x 10.5 to 12), in the wall's line: open, it lets the squad through.
    door->position = halcyx::Vector3(kStoreDoorX, 0.0f, kStoreDoorZ);
    door->updateMapPlacement();
    door->setTagName(WideString("storeDoor"));
    door->setCustomName(WideString("Store Door"));
    door->setLocked(true);
    // An easy lock: a squad without a lockpicker still gets it open after a few tries.
    door->chanceToUnlock = 10;
    door->soundType = WideString("Metal");
    kyv::Container* store = nullptr;
    if (std::string error = placeLocker("Store Locker", "storeLocker", 13.5f, 11.5f,
                                        {{"entities/ammo/9mm.ent", 30}, {"entities/items/supplies/medkit.ent", 0}},
                                        &store);
        !error.empty())
        return error;
    // The route to the refinery, on a data disk in the store.
    kyv::EntityHandle disk;
    if (std::string error = makeItem("entities/items/misc/tapecard.ent", 0, disk); !error.empty())
        return error;
    auto* tape = dynamic_cast<kyv::Tapecard*>(disk.get());
    if (tape == nullptr)
        return "the template entities/items/misc/tapecard.ent is no tapecard";
    tape->setTextLabel(WideString("TAPE_REFINERY"));
    tape->setTagName(WideString("refineryRoute"));
    tape->setCustomName(WideString("Refinery Route"));
    kyv::EntityHandle stack;
    if (!store->addItem(disk, stack, 1, true).isEmpty())
        return "the store locker does not take the route";
    // The trader greets a customer first (his click speech), then offers his barter under the greeting.
    kyv::SpeechNode greeting;
    greeting.kind = kyv::SpeechNode::KindNode;
    greeting.name = WideString("traderTalk");
    greeting.lines[0] = WideString("BUNKER_TRADER_HELLO");
    world.speechNodes.push_back(greeting);
    // The quarter-master, the trader with his own goods and ring pulls (what he sells and pays with), the
    // recruit master.
    kyv::EntityHandle trader;
    for (const auto& [file, tag, x, z] :
         {std::tuple{"entities/actors/traders/quartermaster.ent", "quartermaster", 17.0f, 5.0f},
          std::tuple{"entities/actors/traders/trader.ent", "trader", 19.0f, 5.0f},
          std::tuple{"entities/actors/recruit_master.ent", "recruiter", 21.0f, 7.0f}}) {
        kyv::EntityHandle placed;
        if (std::string error = placePerson(world, file, tag, x, z, &placed); !error.empty())
            return error;
        if (std::string(tag) == "trader")
            trader = placed;
    }
    for (const auto& [file, count] :
         {std::pair{"entities/weapons/melee/knife.ent", 1}, std::pair{"entities/items/food/fruitFood.ent", 3},
          std::pair{"entities/items/money/pullTabs.ent", 80}}) {
        kyv::EntityHandle good;
        if (std::string error = makeItem(file, count, good); !error.empty())
            return error;
        kyv::EntityHandle stack;
        if (!trader.get()->addItem(good, stack, count, true).isEmpty())
            return std::string("the bunker's trader does not take ") + file;
    }

    auto start = newTrigger(kyv::TriggerManager::BeforeFirstTick);
    addObjective(*start, "BUNKER_ROUTE");
    added<kyv::ActionQuarterMaster>(*start).tag = WideString("bunker_stores");
    added<kyv::ActionRecruitPool>(*start).tag = WideString("bunker_recruits");
    world.triggers.add(std::move(start));

    auto found = newTrigger("route_found");
    auto& holds = added<kyv::ConditionQuantityCheckPlayer>(*found);
    holds.player = kyv::PlayerSelection(kyv::PlayerSelection::One, kSquadSeat);
    holds.type.first = WideString("ItemsTagged");
    holds.type.second = WideString("refineryRoute");
    holds.has = moreThan(0);
    missionDone(*found, "BUNKER_ROUTE", kBunkerName, kRefineryName, nullptr, nullptr);
    world.triggers.add(std::move(found));
    return std::string();
}

// ---- The refinery: the last mission; taking it ends the campaign

std::string buildRefinery(kyv::World& world)
{
    auto start = newTrigger(kyv::TriggerManager::BeforeFirstTick);
    addObjective(*start, "REFINERY_TAKE");
    world.triggers.add(std::move(start));

    auto taken = newTrigger("refinery_taken");
    raidersDown(*taken);
    missionDone(*taken, "REFINERY_TAKE", kRefineryName, nullptr, "ARCHIVE_REFINERY", "movie/intro.bik");
    // A moment to see the objective done, then the campaign's end.
    auto& pause = added<kyv::ActionWait>(*taken);
    pause.setDuration(3);
    pause.setBlocking(true);
    added<kyv::ActionEndMission>(*taken).setExitTo(WideString("Win Screen"));
    world.triggers.add(std::move(taken));
    return std::string();
}

} // namespace

bool campaignStoreRectangle(const std::string& recordName, int32_t (&rectangle)[4])
{
    if (recordName != kBunkerName)
        return false;
    rectangle[0] = kStoreX;
    rectangle[1] = kStoreZ;
    rectangle[2] = kStoreX + kStoreTilesX * MapBuilder::FloorTile;
    rectangle[3] = kStoreZ + kStoreTilesZ * MapBuilder::FloorTile;
    return true;
}

std::string campaignScriptTexts()
{
    return "OUTPOST_HOLD = {Hold the outpost: drive off the raiders before the convoy comes through.}\r\n"
           "BUNKER_ROUTE = {Pick the lock of the bunker's store and take the route to the refinery.}\r\n"
           "REFINERY_TAKE = {Take the refinery from the raiders who hold it.}\r\n"
           "TAPE_REFINERY = {The route to the refinery: south-east across the river, past the old wreck.}\r\n"
           "BUNKER_TRADER_HELLO = {Scrap, food, a knife or two. Let's see what you have.}\r\n"
           "ARCHIVE_CONVOY = {The convoy comes through}\r\n"
           "ARCHIVE_REFINERY = {The refinery taken}\r\n";
}

std::string writeCampaignTemplates()
{
    kyv::EntityHandle made = kyv::loadEntityFile(WideString("entities/actors/soldier_leather.ent"), -1);
    if (!made.isValid())
        return "the template entities/actors/soldier_leather.ent cannot be read";
    kyv::EntityTemplate properties;
    std::string error;
    if (properties.parse("Actor; Display Name = Scout; customName = Wren", error))
        properties.apply(*made.get(), error);
    const WideString path(kRecruitFile);
    made.get()->setEntPath(path);
    if (error.empty() && !kyv::saveEntityFile(path, made))
        error = std::string("cannot write ") + kRecruitFile;
    made.get()->destroy();
    return error.empty() ? error : std::string(kRecruitFile) + ": " + error;
}

std::string addCampaignScript(kyv::World& world, const std::string& recordName)
{
    if (recordName == kOutpostName)
        return buildOutpost(world);
    if (recordName == kBunkerName)
        return buildBunker(world);
    if (recordName == kRefineryName)
        return buildRefinery(world);
    return std::string();
}

} // namespace kyvcontent
