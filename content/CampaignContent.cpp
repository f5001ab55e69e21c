#include "content/CampaignContent.h"

#include <memory>
#include <string>
#include <vector>

#include "game/campaign/CampaignData.h"
#include "content/CampaignScripts.h"
#include "content/Canvas.h"
#include "content/ContentFiles.h"
#include "content/DemoMission.h"
#include "content/MapBuilder.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/ai/BaseAI.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/placed/SpawnPoint.h"
#include "game/entity/usable/Container.h"
#include "game/world/World.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/image/Image24.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageZAR.h"

namespace fs = std::filesystem;
using halcyx::Integer3;
using halcyx::WideString;

namespace kyvcontent {

namespace {

constexpr const char* kCampaignFile = "campaigns/kyv.cam";
constexpr int32_t kColumns = 10;
constexpr int32_t kRows = 8;
constexpr int32_t kCellSize = 75;
// The yard of every campaign mission: 96 x 96 map units (24 x 24 world units), an exit grid along its z = 0 edge.
constexpr int32_t kYard = 96;
// The open ground of a random encounter: 240 x 240 map units (60 x 60 world units), so that the groups that
// meet the squad come in a good way off and still stand on the ground when scattered about their point.
constexpr int32_t kLandscape = 240;
// Where the squad comes back to a mission, and where the groups of an encounter come in: 30 to 50 world units from
// the squad's arrival, and far enough inside the landscape's edges for a group's scatter of up to 10 units.
constexpr float kRevisitX = 12.0f;
constexpr float kRevisitZ = 3.0f;
constexpr float kEncounterPoints[][2] = {{40.0f, 22.0f}, {30.0f, 32.0f}, {16.0f, 38.0f}, {46.0f, 34.0f}, {36.0f, 44.0f}};

// A location of the campaign: its record name, mission file, speech file and briefing, cell and flags.
struct Location {
    const char* name;
    const char* mission;
    const char* speech;     // null: none
    const char* briefKey;   // null: none
    const char* briefText;
    int32_t column;
    int32_t row;
};

const Location kCores[] = {
    {"core_outpost", "campaigns/missions/kyv/outpost.mis", "campaigns/missions/kyv/outpost.txt",
     "MISSION_OUTPOST_BRIEF", "Hold the outpost until the convoy comes through.", 1, 1},
    {"core_bunker", "campaigns/missions/kyv/bunker.mis", "campaigns/missions/kyv/bunker.txt",
     "MISSION_BUNKER_BRIEF", "The bunker is yours: rest, trade and recruit.", 5, 3},
    {"core_refinery", "campaigns/missions/kyv/refinery.mis", "campaigns/missions/kyv/refinery.txt",
     "MISSION_REFINERY_BRIEF", "Take the refinery from the raiders who hold it.", 8, 6},
};
const Location kSpecials[] = {
    {"special_wreck", "campaigns/missions/kyv/wreck.mis", nullptr, nullptr, "", 3, 6},
    {"special_cache", "campaigns/missions/kyv/cache.mis", nullptr, nullptr, "", 7, 1},
};
// The force weights of a cell off the first road are these multiples of their mix (raiders, yakhorns,
// patrols, empty ground).
constexpr int32_t kForceScale = 5;
const char* const kLandscapes[] = {"campaigns/landscapes/plains.mis", "campaigns/landscapes/ashfield.mis"};
// The speech file of the specials and landscapes, which have no briefing of their own.
constexpr const char* kPlainSpeech = "campaigns/missions/kyv/plain.txt";
const char* const kPrefabs[] = {"characters/campaign/ashgrove.chr", "characters/campaign/brandt.chr",
                                "characters/campaign/kestrel.chr"};

// What a mission holds for the squad: raiders to fight, and a container with finds.
struct Hostile {
    const char* file;
    const char* name;
    const char* tag;
    float x;
    float z;
};
struct Find {
    const char* file;
    int32_t count; // 0: the template's
};
struct Task {
    const char* mission;
    std::vector<Hostile> hostiles;
    const char* containerName; // null: the finds lie on the ground about the container's spot
    float x;
    float z;
    std::vector<Find> finds;
};

const Task kTasks[] = {
    {"campaigns/missions/kyv/outpost.mis",
     {{"entities/actors/soldier_leather.ent", "Ash Raider", "ashRaider", 16.0f, 18.0f},
      {"entities/actors/soldier_leather.ent", "Ash Raider Scout", "ashScout", 19.0f, 15.0f}},
     // The outpost's crate is its script's (the supply crate with the grenades): nothing more here.
     nullptr, 8.0f, 12.0f, {}},
    {"campaigns/missions/kyv/bunker.mis", {}, "Bunker Locker", 6.0f, 10.0f,
     {{"entities/items/supplies/medkit.ent", 0}, {"entities/items/supplies/stimpack.ent", 0},
      {"entities/items/Enhancers/lockpicks.ent", 0}}},
    {"campaigns/missions/kyv/refinery.mis",
     {{"entities/actors/soldier_leather.ent", "Refinery Raider", "refineryRaider", 14.0f, 16.0f},
      {"entities/actors/soldier_leather.ent", "Refinery Guard", "refineryGuard", 18.0f, 13.0f},
      {"entities/actors/soldier_metal.ent", "Refinery Boss", "refineryBoss", 20.0f, 18.0f}},
     "Fuel Store", 8.0f, 18.0f,
     {{"entities/ammo/9mm.ent", 40}, {"entities/items/supplies/medkit.ent", 0}}},
    {"campaigns/missions/kyv/wreck.mis", {}, "Wreck Hold", 14.0f, 14.0f,
     {{"entities/ammo/9mm.ent", 30}, {"entities/items/Enhancers/toolKit.ent", 0}}},
    {"campaigns/missions/kyv/cache.mis", {}, "Buried Cache", 18.0f, 10.0f,
     {{"entities/items/Enhancers/firstAidKit.ent", 0}, {"entities/items/supplies/stimpack.ent", 0}}},
    {"campaigns/landscapes/plains.mis", {}, nullptr, 10.0f, 14.0f,
     {{"entities/items/supplies/stimpack.ent", 0}}},
    {"campaigns/landscapes/ashfield.mis", {}, nullptr, 14.0f, 10.0f,
     {{"entities/items/supplies/medkit.ent", 0}}},
};

// The task of a mission file, or null.
const Task* taskOf(const char* mission)
{
    for (const Task& task : kTasks)
        if (std::string(task.mission) == mission)
            return &task;
    return nullptr;
}

// Seats the raiders' computer player 2 on team 2, hostile to the squad, and stands its raiders on the map,
// each with a brain under the seat's controller; the error, or empty.
std::string placeHostiles(kyv::World& world, const std::vector<Hostile>& hostiles)
{
    if (hostiles.empty())
        return std::string();
    world.teams[2].name = WideString("Raiders");
    world.teams[2].enabled = 1;
    kyv::Player computer;
    computer.name = WideString("Raiders");
    computer.playerIndex = 2;
    computer.info.team = 2;
    world.players.push_back(computer);
    kyv::Entity* controller = world.players[2].setComputer();
    if (controller == nullptr)
        return "the raiders' controller cannot be made";
    world.initialAlignment.at(1, 2) = -10;
    world.initialAlignment.at(2, 1) = -10;
    world.alignment = world.initialAlignment;
    for (const Hostile& hostile : hostiles) {
        if (std::string error = placeComputerUnit(world, *controller, hostile.file, hostile.name, hostile.tag, "Default",
                                                  hostile.x, hostile.z);
            !error.empty())
            return error;
    }
    return std::string();
}

// Puts the task's finds into a container at its spot, or lays them on the ground there; the error, or empty.
std::string placeFinds(const Task& task)
{
    kyv::Container* box = nullptr;
    if (task.containerName != nullptr) {
        box = static_cast<kyv::Container*>(kyv::Container::ClassTypeContainer.create(true));
        if (box == nullptr)
            return "a container cannot be made";
        box->setSprite(WideString("sprites/fixtures/locker.spr"));
        box->position = halcyx::Vector3(task.x, 0.0f, task.z);
        box->updateMapPlacement();
        box->setCustomName(WideString(task.containerName));
        box->soundType = WideString("FootLocker");
        box->maximumWeight = 50;
    }
    float offset = 0.0f;
    for (const Find& find : task.finds) {
        kyv::EntityHandle item = kyv::loadEntityFile(WideString(find.file), -1);
        if (!item.isValid())
            return std::string("the template ") + find.file + " cannot be read";
        if (find.count > 0)
            item.get()->setQuantity(find.count);
        if (box == nullptr) {
            item.get()->position = halcyx::Vector3(task.x + offset, 0.0f, task.z);
            item.get()->updateMapPlacement();
            offset += 1.5f;
            continue;
        }
        kyv::EntityHandle stack;
        if (!box->addItem(item, stack, item.get()->getQuantity(), true).isEmpty())
            return std::string("the container does not take ") + find.file;
    }
    return std::string();
}

// Places a spawn point of a type (for a player, or -1) at a world position.
bool spawnPoint(const char* type, int32_t player, float x, float z)
{
    auto* point = static_cast<kyv::SpawnPoint*>(kyv::SpawnPoint::ClassTypeSpawnPoint.create(true));
    if (point == nullptr)
        return false;
    point->type = WideString(type);
    if (player >= 0)
        point->setPlayerIndex(player);
    point->position = halcyx::Vector3(x, 0.0f, z);
    return true;
}

// A campaign mission: the yard with its exit grid, the squad's entry and revisit points, the
// points random encounters arrive at, and the mission's task: raiders to fight and finds to take. A location's
// yard is its own; a landscape (no location) is the wider open ground random encounters are met on.
std::string buildYard(kyv::World& world, const char* mission, const Location* location)
{
    const int32_t size = location != nullptr ? kYard : kLandscape;
    MapBuilder b(world.map());
    if (!b.startMap(0, 0, size, size))
        return "the map cannot be built";
    // The ground beyond the exit grid's row, around the bunker's store where it stands.
    int32_t hole[4] = {0, 0, 0, 0};
    const bool store = location != nullptr && campaignStoreRectangle(location->name, hole);
    const int32_t top = MapBuilder::FloorTile;
    const bool grounded = !store ? b.ground(0, top, size, size)
                                 : b.ground(0, top, size, hole[1]) && b.ground(0, hole[3], size, size) &&
            b.ground(0, hole[1], hole[0], hole[3]) && b.ground(hole[2], hole[1], size, hole[3]);
    if (!grounded)
        return "the map cannot be built";
    for (int32_t x = 0; x + MapBuilder::FloorTile <= size; x += MapBuilder::FloorTile)
        if (!b.place("tiles/exit_grid.til", Integer3(x, 0, 0), 0))
            return "the exit grid cannot be placed";
    if (!spawnPoint("Specific Player", 1, 4.0f, 4.0f) || !spawnPoint("Revisit", -1, kRevisitX, kRevisitZ))
        return "a spawn point cannot be made";
    if (location != nullptr) {
        if (!spawnPoint("Generic", -1, 6.0f, 20.0f) || !spawnPoint("Generic", -1, 12.0f, 21.0f) ||
            !spawnPoint("Generic", -1, 18.0f, 20.0f))
            return "a spawn point cannot be made";
    } else {
        for (const auto& point : kEncounterPoints)
            if (!spawnPoint("Generic", -1, point[0], point[1]))
                return "a spawn point cannot be made";
    }
    world.teams[1].name = WideString("Squad");
    world.teams[1].enabled = 1;
    world.players[1].name = WideString("Human");
    world.players[1].info.team = 1;
    world.header.nameKey = WideString(location != nullptr ? location->name : "mission_unknown");
    world.header.speechFile =
        WideString(location != nullptr && location->speech != nullptr ? location->speech : kPlainSpeech);
    world.header.maxPlayers = 1;
    world.startHour = 9;
    world.forceStartHour = 1;
    const Task* task = taskOf(mission);
    if (task == nullptr)
        return std::string("no task for ") + mission;
    if (std::string error = placeHostiles(world, task->hostiles); !error.empty())
        return error;
    if (std::string error = placeFinds(*task); !error.empty())
        return error;
    return location != nullptr ? addCampaignScript(world, location->name) : std::string();
}

// The terrain speed of a pixel of the movement picture (half the map's scale; red / 255). The river across the
// map is shallow all along: it slows the party to under a fifth of its pace but stops no one, so that a straight
// walk from anywhere reaches every location, as the travel view walks.
constexpr uint8_t kRiverSpeed = 40;
uint8_t terrainSpeed(int32_t x, int32_t y)
{
    const int32_t riverY = 150 + (x / 25) % 3;
    if (x >= 60 && x < 260 && y >= riverY && y < riverY + 6)
        return kRiverSpeed;
    return static_cast<uint8_t>(200 + (x + y) % 40);
}

// True where the map shows water: the terrain that slows the party is drawn as what it is (map pixels).
bool isWater(int32_t mapX, int32_t mapY)
{
    return terrainSpeed(mapX / 2, mapY / 2) <= kRiverSpeed;
}
constexpr uint8_t kWater[3] = {40, 70, 120};

// The movement picture, half the map's size (the travel view samples it at half scale).
halcyx::RefPtr<halcyx::Image> movementPicture()
{
    const int32_t width = kColumns * kCellSize / 2;
    const int32_t height = kRows * kCellSize / 2;
    auto picture = halcyx::makeRef<halcyx::Image24>(halcyx::Size{width, height});
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            picture->setPixel(halcyx::Point{x, y}, halcyx::Color32::rgb(terrainSpeed(x, y), 90, 60));
    return picture;
}

// A cell's picture: ash ground shaded by its column and row, the river's water across it where it runs.
halcyx::RefPtr<halcyx::ImageZAR> cellPicture(int32_t column, int32_t row)
{
    auto picture = halcyx::makeRef<halcyx::Image32>(halcyx::Size{kCellSize, kCellSize});
    const uint8_t shade = static_cast<uint8_t>(90 + 10 * ((column + row) % 4));
    for (int32_t y = 0; y < kCellSize; ++y)
        for (int32_t x = 0; x < kCellSize; ++x) {
            const bool ridge = (x + 2 * y + 7 * column) % 37 == 0;
            const halcyx::Color32 ground = ridge ? halcyx::Color32::rgb(60, 50, 40)
                                                 : halcyx::Color32::rgb(shade, shade - 20, shade - 40);
            picture->setPixel(halcyx::Point{x, y}, isWater(column * kCellSize + x, row * kCellSize + y)
                                                       ? halcyx::Color32::rgb(kWater[0], kWater[1], kWater[2])
                                                       : ground);
        }
    return halcyx::ImageZAR::constructFromImage(picture.get(), 0);
}

// The quarter-master's and the recruits' packages the bunker's triggers hand out: tag, count or state, file.
struct Package {
    const char* tag;
    const char* amount;
    const char* file;
};
const Package kQuarterMasterPackages[] = {
    {"bunker_stores", "3", "entities/items/supplies/medkit.ent"},
    {"bunker_stores", "4", "entities/weapons/Grenades/fragGrenade.ent"},
    {"bunker_stores", "60", "entities/ammo/9mm.ent"},
};
const Package kRecruitPackages[] = {
    {"bunker_recruits", "add", "entities/actors/recruit_wren.ent"},
};

// A tables file's list of packages: "{tag;amount;file} ...".
std::string packageList(const char* name, const Package* packages, size_t count)
{
    std::string text = std::string(name) + " = {";
    for (size_t i = 0; i < count; ++i)
        text += std::string(i == 0 ? "" : " ") + "{" + packages[i].tag + ";" + packages[i].amount + ";" +
                packages[i].file + "}";
    return text + "}\r\n";
}

kyv::RandomForce force(const char* name, const char* alignment, int32_t minimum, int32_t maximum,
                       std::initializer_list<std::tuple<const char*, int32_t, int32_t>> members)
{
    kyv::RandomForce made;
    made.name = WideString(name);
    made.alignment = WideString(alignment);
    made.minimumCount = minimum;
    made.maximumCount = maximum;
    made.enabled = 1;
    for (const auto& [file, level, weight] : members) {
        made.critterFiles.push_back(WideString(file));
        made.levels.push_back(level);
        made.weights.push_back(weight);
    }
    made.missionFile = WideString(kLandscapes[0]);
    return made;
}

// Names a location's record and puts it in the middle of its cell.
void place(kyv::CampaignMission& record, const Location& at, int32_t radius)
{
    record.name = WideString(at.name);
    record.missionFile = WideString(at.mission);
    record.x = at.column * kCellSize + kCellSize / 2;
    record.y = at.row * kCellSize + kCellSize / 2;
    record.radius = radius;
}

// Fills the campaign: records, grid, pictures, forces and the party on the first core.
void fillCampaign(kyv::CampaignData& campaign)
{
    for (size_t i = 0; i < std::size(kCores); ++i) {
        const Location& at = kCores[i];
        kyv::CoreMission core;
        place(core, at, 30);
        core.state = i == 0 ? kyv::CoreMission::Visited : kyv::CoreMission::Covered;
        core.isBunker = i == 1;
        if (core.isBunker)
            core.colour = kyv::bunkerColour;
        campaign.coreMissions.push_back(core);
    }
    for (size_t i = 0; i < std::size(kSpecials); ++i) {
        const Location& at = kSpecials[i];
        kyv::SpecialMission special;
        place(special, at, 25);
        special.colour = halcyx::Vector3(1.0f, 0.6f, 0.0f);
        special.shouldMorph = i == 0;
        special.onceOnly = i == 1;
        campaign.specialMissions.push_back(special);
    }
    // A band of raiders is a pair (the maximum is never drawn): a squad of one new leader can stand up to it.
    campaign.randomForces.push_back(force("raiders", "bad", 2, 3,
                                          {{"entities/campaigns/raiders/raider.ent", 2, 6},
                                           {"entities/campaigns/raiders/raider_armoured.ent", 4, 2}}));
    campaign.randomForces.push_back(force("yakhorns", "critter", 1, 4, {{"entities/actors/yakhorn.ent", 1, 1}}));
    campaign.randomForces.push_back(
        force("patrol", "good", 1, 3, {{"entities/actors/robot_security.ent", 3, 1}}));
    campaign.randomForces.push_back(force("empty_landscape", "critter", 0, 1, {}));
    for (const char* landscape : kLandscapes)
        campaign.landscapes.push_back(WideString(landscape));
    for (const char* prefab : kPrefabs)
        campaign.prefabs.push_back(WideString(prefab));
    for (const Package& package : kQuarterMasterPackages)
        campaign.quarterMasterImport.push_back(
            {WideString(package.tag), WideString(package.file), static_cast<int32_t>(std::stoi(package.amount))});
    for (const Package& package : kRecruitPackages)
        campaign.recruitsImport.push_back(
            {WideString(package.tag), WideString(package.file), WideString(package.amount)});

    campaign.gridColumns = kColumns;
    campaign.gridRows = kRows;
    campaign.cellSize = kCellSize;
    campaign.resizeGrid();
    const int32_t startColumn = kCores[0].column;
    const int32_t startRow = kCores[0].row;
    for (int32_t c = 0; c < kColumns; ++c)
        for (int32_t r = 0; r < kRows; ++r) {
            kyv::CampaignTile& tile = campaign.cell(static_cast<uint32_t>(c), static_cast<uint32_t>(r));
            tile.image = cellPicture(c, r);
            // Every cell has its landscapes: pressing the party marker anywhere outside a location
            // enters one.
            tile.landscapeWeights = {3, r >= 4 ? 3 : 1};
            // No encounter around the start, nor on the convoy's road from the outpost to the bunker: the first
            // trips are quiet.
            const bool road = c >= kCores[0].column && c <= kCores[1].column && r >= kCores[0].row &&
                r <= kCores[1].row;
            if ((c >= startColumn - 1 && c <= startColumn + 1 && r >= startRow - 1 && r <= startRow + 1) || road)
                continue;
            // The travel view rolls a cell's encounter by its largest force weight: with these, a trip as long
            // as the first road meets one about every other time.
            tile.forceWeights = {kForceScale * (4 + (c % 3)), kForceScale * (2 + (r % 2)),
                                 c >= 5 ? 2 * kForceScale : 0, kForceScale};
            tile.specialWeights = {(c == kSpecials[0].column && r == kSpecials[0].row) ? 5 : 0,
                                   (c == kSpecials[1].column && r == kSpecials[1].row) ? 5 : 0};
        }
    campaign.mapImage = movementPicture();
    campaign.partyX = static_cast<float>(kCores[0].column * kCellSize + kCellSize / 2);
    campaign.partyY = static_cast<float>(kCores[0].row * kCellSize + kCellSize / 2);
    campaign.revealAround(startColumn, startRow);
}

// A location's "cores" or "specials" entry: mission file; name; radius; then the flags.
std::string locationEntry(const Location& at, int32_t radius, const std::string& flags)
{
    return std::string("{") + at.mission + ";" + at.name + ";" + std::to_string(radius) + ";" + flags + "} ";
}

// The campaign's tables file: the same locations, forces, landscapes and prefabs as the campaign, and
// the quarter-master's and recruits' packages.
std::string campaignTables(const kyv::CampaignData& campaign)
{
    std::string text = "// The campaign's tables: imported by the campaign editor and kyvtool campaign build.\r\ncores = {";
    for (size_t i = 0; i < std::size(kCores); ++i)
        text += locationEntry(kCores[i], 30, std::string(i == 0 ? "visited" : "covered") + (i == 1 ? ";true" : ";false"));
    text += "}\r\nspecials = {";
    for (size_t i = 0; i < std::size(kSpecials); ++i)
        text += locationEntry(kSpecials[i], 25, std::string(i == 0 ? "true" : "false") + (i == 1 ? ";true" : ";false"));
    text += "}\r\nforces = {\r\n";
    for (const kyv::RandomForce& force : campaign.randomForces) {
        text += " {{" + force.name.toUtf8() + ";" + force.alignment.toUtf8() + ";" + std::to_string(force.minimumCount) +
                ";" + std::to_string(force.maximumCount) + ";true;" + force.missionFile.toUtf8() + "}";
        for (size_t m = 0; m < force.critterFiles.size(); ++m)
            text += " {" + force.critterFiles[m].toUtf8() + ";" + std::to_string(force.levels[m]) + ";" +
                    std::to_string(force.weights[m]) + "}";
        text += "}\r\n";
    }
    text += "}\r\nlandscapes = {";
    for (const char* landscape : kLandscapes)
        text += std::string("{") + landscape + "} ";
    text += "}\r\nprefabs = {";
    for (const char* prefab : kPrefabs)
        text += std::string("{") + prefab + "} ";
    text += "}\r\n" + packageList("quarterMaster", kQuarterMasterPackages, std::size(kQuarterMasterPackages)) +
            packageList("recruitsPool", kRecruitPackages, std::size(kRecruitPackages));
    return text;
}

// The map picture the cells are cut from (at 75 pixels a cell) and its movement picture, both full size.
bool writeMapPictures(const fs::path& folder)
{
    const int32_t width = kColumns * kCellSize;
    const int32_t height = kRows * kCellSize;
    Canvas map(width, height);
    Canvas move(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const int32_t column = x / kCellSize;
            const float shade = static_cast<float>(90 + 10 * ((column + y / kCellSize) % 4));
            const bool ridge = (x % kCellSize + 2 * (y % kCellSize) + 7 * column) % 37 == 0;
            map.at(x, y) = isWater(x, y) ? Rgba{kWater[0], kWater[1], kWater[2], 255}
                : ridge                      ? Rgba{60, 50, 40, 255}
                                             : Rgba{shade, shade - 20, shade - 40, 255};
            move.at(x, y) = Rgba{static_cast<float>(terrainSpeed(x / 2, y / 2)), 90, 60, 255};
        }
    return map.writePng(folder / "kyv.png") && move.writePng(folder / "kyv_move.png");
}

} // namespace

int generateCampaign(const GeneratorContext& context)
{
    kyv::registerEntityClasses();
    const fs::path core = context.output / "core";
    if (!writeFile(core / kPlainSpeech, "// The speech texts of a campaign mission without a briefing.\r\n"
                                        "MISSION_PLAIN_NAME = {Open Ground}\r\n" + campaignScriptTexts()))
        return fail("cannot write " + (core / kPlainSpeech).string());
    for (const Location& at : kCores) {
        if (!writeFile(core / at.speech, std::string("// The speech and briefing texts of a campaign mission.\r\n") +
                           at.briefKey + " = {" + at.briefText + "}\r\n" + campaignScriptTexts()))
            return fail("cannot write " + (core / at.speech).string());
        if (const int failed =
                writeBuiltMission(context, at.mission, [&at](kyv::World& world) { return buildYard(world, at.mission, &at); }, true);
            failed != 0)
            return failed;
    }
    for (const Location& at : kSpecials)
        if (const int failed =
                writeBuiltMission(context, at.mission, [&at](kyv::World& world) { return buildYard(world, at.mission, &at); }, true);
            failed != 0)
            return failed;
    for (const char* landscape : kLandscapes)
        if (const int failed =
                writeBuiltMission(context, landscape, [landscape](kyv::World& world) { return buildYard(world, landscape, nullptr); }, true);
            failed != 0)
            return failed;

    kyv::CampaignData campaign;
    fillCampaign(campaign);
    const WideString previous = halcyx::fileManager.searchPath();
    halcyx::fileManager.setSearchPath(WideString::fromUtf8(core.string().c_str()));
    halcyx::fileManager.makeFolder(WideString("campaigns"));
    const bool written = campaign.writeToFile(WideString(kCampaignFile), nullptr, false);
    halcyx::fileManager.setSearchPath(previous);
    if (!written)
        return fail(std::string("cannot write ") + kCampaignFile);
    if (!writeFile(core / "tables/campaign.txt", campaignTables(campaign)))
        return fail("cannot write tables/campaign.txt");
    if (!writeMapPictures(core / "campaigns/maps"))
        return fail("cannot write the campaign's map pictures");
    return 0;
}

} // namespace kyvcontent
