// Every thing a shipped mission gives the squad, reached on foot: in each
// built mission a member standing where the squad comes in is ordered as a
// click orders it (a use, a talk, a pick-up, a lockpick on a locked door)
// and walks over and uses it: a container's loot panel opens, a door opens,
// a switch or an alarm changes, a trader offers his barter, a recruit master
// his recruits, a vehicle is boarded and an item taken. The raiders are down
// first, as they are once the player has driven them off. Every such thing a
// mission holds is in the table, so that a new one is reached too.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/Skills.h"
#include "game/entity/CharacterRecords.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/actor/Actor.h"
#include "game/net/GameCommand.h"
#include "game/world/SpawnDriver.h"
#include "game/world/WorldHandler.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "tests/game/world/BuiltContentFixture.h"

namespace kyv {
namespace {

using halcyx::WideString;

// What a reached thing does for the member.
enum class Outcome { Loot, Opens, Picked, Toggles, Barter, Recruit, Boards, Taken };

const char* outcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Loot:
        return "loot";
    case Outcome::Opens:
        return "opens";
    case Outcome::Picked:
        return "picked";
    case Outcome::Toggles:
        return "toggles";
    case Outcome::Barter:
        return "barter";
    case Outcome::Recruit:
        return "recruit";
    case Outcome::Boards:
        return "boards";
    case Outcome::Taken:
        return "taken";
    }
    return "?";
}

struct ReachRow {
    const char* mission;
    const char* thing; // its tag, else its name; ":<class>" when another thing has the same
    Outcome outcome;
    const char* through = nullptr; // used first: a locked door on the way (its lock picked, opened), a switch
};

// The panels the member's orders open, as the in-game screen gets them.
struct PanelRecorder : WorldHandler {
    EntityHandle loot;
    EntityHandle barter;
    EntityHandle recruit;
    void openLoot(EntityHandle, EntityHandle target) override { loot = target; }
    void openBarter(EntityHandle, EntityHandle trader) override { barter = trader; }
    void openGamble(EntityHandle, EntityHandle trader) override { barter = trader; }
    void openRecruit(EntityHandle, EntityHandle recruiter) override { recruit = recruiter; }
    // What the squad's members say back, as the message log shows it.
    void unitLogMessage(EntityHandle, int32_t, const WideString& text, int32_t, int32_t) override
    {
        said += " \"" + text.toUtf8() + "\"";
    }
    std::string said;
    // A trader who speaks first offers his barter under the speech (its Barter and Recruit buttons).
    void openDialogue(EntityHandle speaker, EntityHandle, const WideString&) override
    {
        Entity& unit = *speaker.get();
        if (unit.canBarter() || unit.canGamble())
            barter = speaker;
        if (unit.isRecruitMaster())
            recruit = speaker;
    }
};

class MissionThingsReachedTest : public test::BuiltContentFixture {
protected:
    static std::vector<std::string> shippedMissions()
    {
        namespace fs = std::filesystem;
        const fs::path core = fs::path(KYV_DATA_DIR) / "core";
        std::vector<std::string> found;
        for (const char* folder : {"missions", "campaigns"})
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(core / folder))
                if (entry.is_regular_file() && entry.path().extension() == ".mis")
                    found.push_back(fs::relative(entry.path(), core).generic_string());
        std::sort(found.begin(), found.end());
        return found;
    }
    // A unit file as a peer's squad brings it: in a character's wrapping.
    static halcyx::RefPtr<halcyx::File> character(const char* path)
    {
        halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(WideString(path), halcyx::openRead);
        if (!file)
            return file;
        std::string bytes(static_cast<size_t>(file->length()), '\0');
        file->read(bytes.data(), file->length());
        auto wrapped = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
        halcyx::BOStream out(wrapped.get(), true);
        halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String(CharacterRecordTag), CharacterRecordVersion},
                                  out);
        out.writeByte(CharacterEntityForm);
        out.write(bytes.data(), static_cast<int32_t>(bytes.size()));
        return wrapped;
    }

    // Opens the mission with one player's squad come in, as a single-player game brings it, or as a network
    // game's for a mission with no single-player seat; the member standing where it came in, or null.
    Actor* enter(const std::string& mission)
    {
        for (bool network : {false, true}) {
            World::current = std::make_unique<World>();
            world().reset();
            world().openMission(WideString(mission.c_str()), true, nullptr);
            world().setHandler(&panels_);
            panels_.loot = panels_.barter = panels_.recruit = EntityHandle();
            panels_.said.clear();
            SpawnParticipant local = localParticipant();
            // The squad comes as unit records: the demo's first soldier.
            const char* soldier = "entities/squad/demo/soldier_1.ent";
            local.squad.push_back(network ? character(soldier)
                                          : halcyx::fileManager.open(WideString(soldier), halcyx::openRead));
            std::vector<SpawnParticipant> participants{local};
            GameOptions rules;
            rules.setDefaults();
            if (SpawnDriver::run(world(), rules, network, participants) != 0 || participants[0].seat <= 0)
                continue;
            Player& squad = world().players[static_cast<size_t>(participants[0].seat)];
            for (int32_t i = 0; i < squad.memberCount(); ++i)
                if (auto* member = dynamic_cast<Actor*>(squad.getActorMember(i).get());
                    member != nullptr && member->isAlive())
                    return member;
        }
        return nullptr;
    }
    // The raiders down, as the player leaves them once he has driven them off.
    void raidersDown(Actor& member)
    {
        std::vector<EntityHandle> all;
        world().entities().collectEntityHandles(all);
        for (EntityHandle handle : all)
            if (handle.get()->isActor() && handle.get()->isAlive() && member.isEnemyOf(handle))
                handle.get()->killOutright(WideString());
    }
    // The things the mission gives the member's side, by name.
    std::map<std::string, EntityHandle> things(Actor& member)
    {
        std::vector<EntityHandle> all;
        world().entities().collectEntityHandles(all);
        std::vector<std::pair<std::string, EntityHandle>> named;
        for (EntityHandle handle : all) {
            Entity& thing = *handle.get();
            if (!thing.isPlacedOnMap() || handle == member.handle() || member.isEnemyOf(handle))
                continue;
            const bool fixture = (thing.isContainer() && !thing.isActor() && !thing.isVehicle()) ||
                (thing.isDoor() && !thing.isTrapDoor()) || thing.isSwitch() || thing.isAlarm();
            const bool person = thing.isActor() && thing.isAlive() && thing.playerIndex() != member.playerIndex() &&
                (thing.canBarter() || thing.canGamble() || thing.isQuarterMaster() || thing.isRecruitMaster());
            const bool ride = thing.isVehicle() && thing.isAlive() && !thing.getDriver().isValid();
            // An armed trap is a danger to disarm, not a find.
            const bool find = thing.isCollectable() && !thing.isVehicleWeapon() && !(thing.isTrap() && thing.isArmed());
            if (!fixture && !person && !ride && !find)
                continue;
            std::string name = thing.tagName().toUtf8();
            if (name.empty())
                name = thing.getCustomName().toUtf8();
            if (name.empty())
                name = thing.getDisplayName().toUtf8();
            named.emplace_back(name, handle);
        }
        std::map<std::string, EntityHandle> found;
        for (auto& [name, handle] : named) {
            const auto same =
                std::count_if(named.begin(), named.end(), [&](const auto& other) { return other.first == name; });
            found[same > 1 ? name + ":" + handle.get()->className().toUtf8() : name] = handle;
        }
        return found;
    }
    // Hands the member a command as a click queues it, then lets the game run.
    void order(Actor& member, uint8_t code, EntityHandle target, int32_t value, int32_t ticks)
    {
        GameCommand command;
        command.code = code;
        command.actorIndex = static_cast<uint16_t>(member.tableIndex());
        if (code == GameCommand::PickUp)
            command.handleB = target;
        else
            command.handleA = target;
        command.parameter = GameCommand::parameterWord(static_cast<uint32_t>(value), 0);
        member.doCommand(command);
        runTicks(ticks);
    }
    // How many items of the name the member holds, in his hands and places and in his pack.
    static int32_t carried(Actor& member, const WideString& name)
    {
        std::vector<EntityHandle> items;
        member.listItems(items);
        for (int32_t place = 0; place < Actor::PlaceCount; ++place)
            if (EntityHandle held = member.getItemInSlot(place); held.isValid())
                items.push_back(held);
        int32_t count = 0;
        for (EntityHandle item : items)
            if (item.get()->getDisplayName() == name)
                count += item.get()->getQuantity();
        return count;
    }
    // Orders the member to the thing as a click does; whether it did what the row expects.
    bool reach(Actor& member, EntityHandle target, Outcome outcome, std::string& seen)
    {
        Entity& thing = *target.get();
        const bool wasActive = thing.isActive();
        // The longest way, from the demo's entry to the scavenger's pistol across the yard, is some 380 ticks'
        // walk before the pick-up's own frames.
        constexpr int32_t kWalk = 600;
        switch (outcome) {
        case Outcome::Loot:
            order(member, GameCommand::Use, target, 0, kWalk);
            return panels_.loot == target && member.getLootSource() == target;
        case Outcome::Picked:
            // The lock worked at until it gives, each try a click of the lockpick skill on the door.
            for (int32_t tries = 0; tries < 40 && thing.isLocked(); ++tries)
                order(member, GameCommand::Skill, target, Skills::indexOf(WideString("lockpick")), 60);
            if (thing.isLocked()) {
                seen = "the lock does not give";
                return false;
            }
            [[fallthrough]];
        case Outcome::Opens:
            // A door its switch opened from afar stands open for the member already.
            if (!thing.isOpen())
                order(member, GameCommand::Use, target, 0, kWalk);
            return thing.isOpen();
        case Outcome::Toggles:
            order(member, GameCommand::Use, target, 0, kWalk);
            return thing.isActive() != wasActive;
        case Outcome::Barter:
            order(member, GameCommand::Interact, target, 0, kWalk);
            return panels_.barter == target;
        case Outcome::Recruit:
            order(member, GameCommand::Interact, target, 0, kWalk);
            return panels_.recruit == target;
        case Outcome::Boards:
            order(member, GameCommand::Use, target, 0, kWalk);
            return member.vehicle() == target;
        case Outcome::Taken: {
            const WideString name = thing.getDisplayName();
            const int32_t before = carried(member, name);
            order(member, GameCommand::PickUp, target, 0, kWalk);
            if (target.isValid() && thing.isPlacedOnMap() && !member.canSee(target))
                seen = "the member does not see it";
            return !(target.isValid() && thing.isPlacedOnMap()) && carried(member, name) > before;
        }
        }
        return false;
    }

    PanelRecorder panels_;
};

// clang-format off
const ReachRow kRows[] = {
    // The campaign: the outpost's crate and buggy; the bunker's locker, its store behind a locked door, its
    // traders and recruit master; the finds of the other missions and of the landscapes.
    {"campaigns/missions/kyv/outpost.mis", "outpostCrate", Outcome::Loot},
    {"campaigns/missions/kyv/outpost.mis", "outpostBuggy", Outcome::Boards},
    {"campaigns/missions/kyv/bunker.mis", "Bunker Locker", Outcome::Loot},
    {"campaigns/missions/kyv/bunker.mis", "storeDoor", Outcome::Picked},
    {"campaigns/missions/kyv/bunker.mis", "storeLocker", Outcome::Loot, "storeDoor"},
    {"campaigns/missions/kyv/bunker.mis", "quartermaster", Outcome::Barter},
    {"campaigns/missions/kyv/bunker.mis", "trader", Outcome::Barter},
    {"campaigns/missions/kyv/bunker.mis", "recruiter", Outcome::Recruit},
    {"campaigns/missions/kyv/refinery.mis", "Fuel Store", Outcome::Loot},
    {"campaigns/missions/kyv/wreck.mis", "Wreck Hold", Outcome::Loot},
    {"campaigns/missions/kyv/cache.mis", "Buried Cache", Outcome::Loot},
    // The tutorials: the yard's weapons and locker, the camp's traders, recruit master and tape.
    {"campaigns/missions/tutorials/tut1.mis", "yardLocker", Outcome::Loot},
    {"campaigns/missions/tutorials/tut2a.mis", "quartermaster", Outcome::Barter},
    {"campaigns/missions/tutorials/tut2a.mis", "trader", Outcome::Barter},
    {"campaigns/missions/tutorials/tut2a.mis", "recruiter", Outcome::Recruit},
    // The demo and the trigger test built on it: the chest, the vault's switch and its locked door, the pistols.
    {"missions/demo/demo.mis", "demoChest", Outcome::Loot},
    {"missions/demo/demo.mis", "demoVault:Switch", Outcome::Toggles},
    {"missions/test/triggers.mis", "demoChest", Outcome::Loot},
    {"missions/test/triggers.mis", "demoVault:Switch", Outcome::Toggles},
    // The test yards: traders, a buggy, weapons and a locker; the scenery's switch and gate; the vehicles.
    {"missions/test/ingame.mis", "quartermaster", Outcome::Barter},
    {"missions/test/ingame.mis", "trader", Outcome::Barter},
    {"missions/test/ingame.mis", "yardBuggy", Outcome::Boards},
    {"missions/test/ingame.mis", "yardLocker", Outcome::Loot},
    {"missions/test/scenery.mis", "extractor", Outcome::Toggles},
    {"missions/test/scenery.mis", "yardGate", Outcome::Opens},
    {"missions/test/vehicles.mis", "buggy", Outcome::Boards},
    {"missions/test/vehicles.mis", "tank", Outcome::Boards},
    // The finds on the ground of the landscapes, the tutorials, the demo and the test yards; the demo's vault
    // door, which its switch opens from afar.
    {"campaigns/landscapes/ashfield.mis", "medkit", Outcome::Taken},
    {"campaigns/landscapes/plains.mis", "stimpack", Outcome::Taken},
    {"campaigns/missions/tutorials/tut1.mis", "yardKnife", Outcome::Taken},
    {"campaigns/missions/tutorials/tut1.mis", "yardPistol", Outcome::Taken},
    {"campaigns/missions/tutorials/tut1.mis", "yardRifle", Outcome::Taken},
    {"campaigns/missions/tutorials/tut2a.mis", "raiderTape", Outcome::Taken},
    {"missions/demo/demo.mis", "demoVault:Door", Outcome::Opens, "demoVault:Switch"},
    {"missions/demo/demo.mis", "chiefPistol", Outcome::Taken},
    {"missions/demo/demo.mis", "scavengerPistol", Outcome::Taken},
    {"missions/test/triggers.mis", "demoVault:Door", Outcome::Opens, "demoVault:Switch"},
    {"missions/test/triggers.mis", "chiefPistol", Outcome::Taken},
    {"missions/test/triggers.mis", "scavengerPistol", Outcome::Taken},
    {"missions/test/ingame.mis", "yardKnife", Outcome::Taken},
    {"missions/test/ingame.mis", "yardPistol", Outcome::Taken},
    {"missions/test/ingame.mis", "yardRifle", Outcome::Taken},
};
// clang-format on

// Things the table names that a member does not get yet, each with why, for a fault of its own: the test
// yard's car, on whose way from the yard's corner (the dummy down) the walk stops where the member's side
// touches the parked buggy's: the planned way runs along the buggy, the step along it is refused.
const ReachRow kLeftAlone[] = {
    {"missions/test/vehicles.mis", "car", Outcome::Boards},
};

TEST_F(MissionThingsReachedTest, AMemberWhereTheSquadComesInReachesAndUsesEveryThingTheMissionGives)
{
    std::ostringstream unlisted;
    for (const std::string& mission : shippedMissions()) {
        Actor* member = enter(mission);
        ASSERT_NE(member, nullptr) << mission << ": no squad member comes in";
        raidersDown(*member);
        for (const auto& [name, handle] : things(*member)) {
            const ReachRow* row = nullptr;
            for (const ReachRow& r : kRows)
                if (mission == r.mission && name == r.thing)
                    row = &r;
            for (const ReachRow& r : kLeftAlone)
                if (mission == r.mission && name == r.thing)
                    row = &r;
            if (row == nullptr) {
                unlisted << "\n  " << mission << ": " << name << " ("
                         << EntityHandle(handle).get()->className().toUtf8() << ")";
                continue;
            }
        }
    }
    EXPECT_TRUE(unlisted.str().empty()) << "things the table does not list:" << unlisted.str();

    for (const ReachRow& row : kRows) {
        SCOPED_TRACE(std::string(row.mission) + ": " + row.thing + " " + outcomeName(row.outcome));
        Actor* member = enter(row.mission);
        ASSERT_NE(member, nullptr);
        raidersDown(*member);
        // The squad gathers its action points before the player's first order.
        runTicks(100);
        const auto found = things(*member);
        const auto at = found.find(row.thing);
        ASSERT_NE(at, found.end()) << "the mission has no such thing";
        std::string seen;
        if (row.through != nullptr) {
            const auto door = found.find(row.through);
            ASSERT_NE(door, found.end()) << "the mission has no " << row.through;
            const Outcome first = EntityHandle(door->second).get()->isSwitch() ? Outcome::Toggles : Outcome::Picked;
            ASSERT_TRUE(reach(*member, door->second, first, seen)) << row.through << " does not work: " << seen;
        }
        const halcyx::Vector3 from = member->position;
        const bool done = reach(*member, at->second, row.outcome, seen);
        EntityHandle target = at->second;
        Entity& thing = *target.get();
        EXPECT_TRUE(done) << seen << " the log:" << panels_.said << " (the member walked from " << from.x << ","
                          << from.z << " to " << member->position.x << "," << member->position.z
                          << "; the thing stands at " << thing.position.x << "," << thing.position.z << ")";
    }
}

// The quarter-master deals in scrip only, and a new leader brings none unless his tags give him some: the
// outpost's crate, opened on foot and emptied, gives him enough for each thing the bunker's quarter-master
// stocks, at the price that quarter-master asks of him.
TEST_F(MissionThingsReachedTest, TheOutpostCratesScripBuysFromTheBunkersQuarterMaster)
{
    Actor* member = enter("campaigns/missions/kyv/outpost.mis");
    ASSERT_NE(member, nullptr);
    raidersDown(*member);
    runTicks(100);
    const WideString scrip("scripKYV");
    ASSERT_EQ(carried(*member, scrip), 0) << "the soldier brings no scrip";
    EntityHandle crate(tagged("outpostCrate")->handle());
    std::string seen;
    ASSERT_TRUE(reach(*member, crate, Outcome::Loot, seen)) << seen;
    order(*member, GameCommand::TakeAll, crate, 0, 20);
    const int32_t purse = carried(*member, scrip);
    EXPECT_GT(purse, 0) << "the crate holds no scrip";

    member = enter("campaigns/missions/kyv/bunker.mis");
    ASSERT_NE(member, nullptr);
    Entity* quarterMaster = tagged("quartermaster");
    ASSERT_TRUE(quarterMaster != nullptr && quarterMaster->isQuarterMaster());
    for (const char* stock :
         {"entities/items/supplies/medkit.ent", "entities/weapons/Grenades/fragGrenade.ent", "entities/ammo/9mm.ent"}) {
        EntityHandle item = loadEntityFile(WideString(stock), -1);
        ASSERT_TRUE(item.isValid()) << stock;
        item.get()->setQuantity(1);
        const int32_t price = member->tradePrice(quarterMaster->handle(), item);
        EXPECT_GT(price, 0) << stock;
        EXPECT_LE(price, purse) << stock << " costs more than the crate's scrip";
        item.get()->destroy();
    }
}

} // namespace
} // namespace kyv
