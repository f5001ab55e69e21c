// The in-game test mission as the generator stored it: six members of the
// human seat, raiders who are their foes, settlers who are their friends,
// and a briefing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/GameOptions.h"
#include "game/core/Attributes.h"
#include "game/entity/Entity.h"
#include "game/world/SpawnDriver.h"
#include "halcyx/map/FlagSearch.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/Tile.h"
#include "tests/game/world/BuiltContentFixture.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

class InGameMissionTest : public BuiltContentFixture {
protected:
    void SetUp() override
    {
        BuiltContentFixture::SetUp();
        world().openMission(WideString("missions/test/ingame.mis"), true, nullptr);
    }
};

TEST_F(InGameMissionTest, SixMembersMeetFoesAndFriendsAfterABriefing)
{
    ASSERT_EQ(world().players.size(), 4u);
    // The human has taken the seat: the spawn gives the placed units to their seats.
    world().players[1].info.active = 1;
    ASSERT_TRUE(world().finishSpawning());
    std::vector<std::string> names;
    for (int32_t i = 0; i < 6; ++i) {
        EntityHandle member = world().players[1].getActorMember(i);
        ASSERT_TRUE(member.isValid()) << "member " << i;
        names.push_back(member.get()->tagName().toUtf8());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"member1", "member2", "member3", "member4", "member5", "member6"}));
    EXPECT_FALSE(world().players[1].getActorMember(6).isValid());

    Entity* member = tagged("member1");
    ASSERT_NE(member, nullptr);
    for (const char* foe : {"foe1", "foe2"}) {
        Entity* unit = tagged(foe);
        ASSERT_NE(unit, nullptr) << foe;
        EXPECT_EQ(unit->playerIndex(), 2);
        EXPECT_TRUE(member->isEnemyOf(unit->handle())) << foe;
    }
    for (const char* friendly : {"friend1", "friend2"}) {
        Entity* unit = tagged(friendly);
        ASSERT_NE(unit, nullptr) << friendly;
        EXPECT_EQ(unit->playerIndex(), 3);
        EXPECT_TRUE(member->isFriendOf(unit->handle())) << friendly;
        EXPECT_FALSE(member->isEnemyOf(unit->handle())) << friendly;
    }
    // The lookout stands on the scenery seat, out of the fight and of every controller's hands.
    Entity* lookout = tagged("friend3");
    ASSERT_NE(lookout, nullptr);
    EXPECT_EQ(lookout->playerIndex(), 0);
    EXPECT_FALSE(member->isEnemyOf(lookout->handle()));
    EXPECT_FALSE(tagged("foe1")->isEnemyOf(lookout->handle()));
    std::vector<EntityHandle> carried;
    lookout->listItems(carried);
    EXPECT_FALSE(carried.empty());
    EXPECT_FALSE(world().missionText(WideString("MISSION_INGAME_BRIEF")).isEmpty());
    EXPECT_EQ(world().header.nameKey, WideString("MISSION_INGAME_NAME"));
}

// The settlers side with the squad when a single player takes its seat: left alone for 600 ticks, no settler
// turns on a member and every member lives (the seat once lost its team, which made every computer side a foe).
TEST_F(InGameMissionTest, TheSettlersStayFriendsOfTheSquadTheSinglePlayerLeads)
{
    SpawnParticipant local;
    local.record.setName("Local");
    local.record.networked = 1;
    local.record.playerId = 1;
    local.record.missionPlayer = 1;
    std::vector<SpawnParticipant> participants{local};
    ASSERT_EQ(SpawnDriver::run(world(), GameOptions(), false, participants), 0);
    const char* const members[] = {"member1", "member2", "member3", "member4", "member5", "member6"};
    for (const char* settler : {"friend1", "friend2"})
        for (const char* member : members) {
            EXPECT_FALSE(tagged(settler)->isEnemyOf(tagged(member)->handle())) << settler << " and " << member;
            EXPECT_FALSE(tagged(member)->isEnemyOf(tagged(settler)->handle())) << member << " and " << settler;
        }
    runTicks(600);
    for (const char* member : members) {
        Entity* unit = tagged(member);
        EXPECT_TRUE(unit->isAlive()) << member;
        EXPECT_EQ(unit->getHitPoints(), unit->getAttributes()->derived.value(Derived::MaxHitPoints)) << member;
    }
    for (const char* settler : {"friend1", "friend2"})
        for (const char* member : members)
            EXPECT_FALSE(tagged(settler)->getTarget() == tagged(member)->handle()) << settler << " aims at " << member;
}

TEST_F(InGameMissionTest, TheYardHoldsArmsAndALockerAndTheHouseAStairRunAndALadder)
{
    for (const char* weapon : {"yardPistol", "yardKnife", "yardRifle"}) {
        Entity* item = tagged(weapon);
        ASSERT_NE(item, nullptr) << weapon;
        EXPECT_TRUE(item->isWeapon()) << weapon;
    }
    Entity* locker = tagged("yardLocker");
    ASSERT_NE(locker, nullptr);
    EXPECT_TRUE(locker->isContainer());
    // The armour-piercing rounds keep a stack of their own beside the plain ones.
    std::vector<EntityHandle> stored;
    locker->listItems(stored);
    std::vector<std::pair<std::string, int32_t>> rounds;
    for (EntityHandle item : stored)
        if (item.get()->isAmmo())
            rounds.emplace_back(item.get()->getAmmoVariant().toUtf8(), item.get()->getQuantity());
    std::sort(rounds.begin(), rounds.end());
    EXPECT_EQ(rounds, (std::vector<std::pair<std::string, int32_t>>{{"Armour Piercing", 6}, {"None", 12}}));
    Entity* buggy = tagged("yardBuggy");
    ASSERT_NE(buggy, nullptr);
    EXPECT_TRUE(buggy->isVehicle());
    EXPECT_TRUE(buggy->isUnoccupied());
    EXPECT_EQ(buggy->getCurrentAction(), WideString("Parked"));

    // The climbable tiles of the house (map units): two stair tiles one above the other's top, and a ladder.
    halcyx::MapManager& map = world().map();
    halcyx::FlagSearch search(halcyx::Integer3(30, 0, 30), halcyx::Integer3(66, 40, 60), nullptr);
    search.mask = 0x0010;
    map.runSearch(search);
    std::vector<int32_t> stairBottoms;
    int32_t ladders = 0;
    for (halcyx::MapObjectCore* object : search.results) {
        const halcyx::Tile* tile = map.tile(object->tileIndex);
        ASSERT_NE(tile, nullptr);
        if (tile->type == 3)
            stairBottoms.push_back(object->box.minimum.y);
        else
            ++ladders;
    }
    std::sort(stairBottoms.begin(), stairBottoms.end());
    EXPECT_EQ(stairBottoms, (std::vector<int32_t>{1, 7}));
    EXPECT_EQ(ladders, 1);
}

} // namespace
} // namespace kyv::test
