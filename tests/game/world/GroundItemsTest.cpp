// Items on the ground and worn items in the first tutorial: what a unit puts
// down lies on the map, where it is seen, searched and picked up again, also
// after a save and a load; worn armour's effect comes off once after a load.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/entity/EntityRecords.h"
#include "game/entity/MapObjectEntity.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/collectable/Collectable.h"
#include "game/gui/SaveHeader.h"
#include "game/net/Server.h"
#include "game/net/SessionLink.h"
#include "halcyx/map/SphereSearch.h"
#include "tests/game/world/BuiltContentFixture.h"
#include "tests/game/world/MissionFiles.h"
#include "tests/support/TestPaths.h"

namespace kyv::test {
namespace {

using halcyx::Vector3;
using halcyx::WideString;

class GroundItemsTest : public BuiltContentFixture {
protected:
    void openTutorial()
    {
        world().openMission(WideString("campaigns/missions/tutorials/tut1.mis"), true, nullptr);
        world().players[1].info.active = 1;
        ASSERT_TRUE(world().finishSpawning());
    }
    Actor& member(const char* tag)
    {
        auto* actor = dynamic_cast<Actor*>(tagged(tag));
        EXPECT_NE(actor, nullptr) << tag;
        return *actor;
    }
    // The quick save of the running world, loaded into a new world as the game loads it.
    void saveAndLoad()
    {
        Server host;
        SessionLink writer(&host);
        SaveHeader saveHeader;
        ASSERT_TRUE(world().saveMission(WideString("ground.sav"), nullptr, &saveHeader, &writer));
        World::current = std::make_unique<World>();
        world().reset();
        World::savedGameMode = 1;
        Server loaded;
        SessionLink reader(&loaded);
        halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(WideString("ground.sav"), halcyx::openRead);
        ASSERT_TRUE(file);
        const bool read = world().loadMission(file.get(), true, nullptr, &reader);
        World::savedGameMode = 0;
        ASSERT_TRUE(read);
    }
    // The entities a sphere search about a point finds, as the brains look for weapons on the ground.
    std::vector<EntityHandle> lyingNear(const Vector3& at)
    {
        const auto q = [](float v) { return static_cast<int32_t>(v * 4.0f); };
        halcyx::SphereSearch search(halcyx::Integer3(q(at.x - 2.0f), q(at.y - 2.0f), q(at.z - 2.0f)),
                                    halcyx::Integer3(q(at.x + 2.0f), q(at.y + 2.0f), q(at.z + 2.0f)), nullptr);
        search.centre = at;
        search.radius = 2.0f;
        world().map().runSearch(search);
        std::vector<EntityHandle> found;
        for (halcyx::MapObjectCore* object : search.results)
            if ((object->kind & halcyx::MapObjectCore::KindPlacedTile) == 0)
                found.push_back(entityOfMapObject(*object).handle());
        return found;
    }
    bool foundNear(const Vector3& at, EntityHandle wanted)
    {
        const std::vector<EntityHandle> found = lyingNear(at);
        return std::find(found.begin(), found.end(), wanted) != found.end();
    }
    // The wearer's final armour class.
    static int32_t armourClass(Actor& unit) { return unit.getAttributes()->derived.value(Derived::ArmorClass); }

    // The saves go into a folder of their own, the content is read from the data folder.
    void SetUp() override
    {
        BuiltContentFixture::SetUp();
        scratch_ = std::make_unique<ScratchFolder>();
        halcyx::fileManager.setSearchPath(halcyx::fileManager.searchPath() + WideString(";") +
                                          WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
    }
    void TearDown() override
    {
        scratch_.reset();
        BuiltContentFixture::TearDown();
    }

private:
    std::unique_ptr<ScratchFolder> scratch_;
};

TEST_F(GroundItemsTest, WhatAUnitPutsDownLiesOnTheMapAndIsPickedUpAgainAfterALoad)
{
    openTutorial();
    // A fumbled shot throws the pistol down; another member puts down part of its rounds.
    Actor& fumbler = member("member1");
    ASSERT_TRUE(fumbler.getItemInSlot(0).isValid());
    int32_t extra = 0;
    ASSERT_TRUE(fumbler.dropWeaponInSlot(0, extra).isEmpty());
    EXPECT_TRUE(fumbler.getItemInSlot(0).get()->isUnarmedWeapon()) << "the hand is empty: it fights bare";
    // The pistol put down is the part split off the one held: it is found where it fell.
    EntityHandle pistol;
    for (EntityHandle near : lyingNear(fumbler.position))
        if (near.get()->isWeapon())
            pistol = near;
    ASSERT_TRUE(pistol.isValid()) << "no weapon lies where the pistol fell";

    Actor& carrier = member("member2");
    std::vector<EntityHandle> carried;
    carrier.listItems(carried);
    EntityHandle rounds;
    for (EntityHandle item : carried)
        if (item.get()->isAmmo())
            rounds = item;
    ASSERT_TRUE(rounds.isValid());
    EntityHandle putDown;
    ASSERT_TRUE(carrier.dropItem(rounds, putDown, 5).isEmpty());
    ASSERT_TRUE(putDown.isValid());
    EXPECT_EQ(putDown.get()->getQuantity(), 5);

    struct Lying {
        const char* tag;
        EntityHandle item;
        Vector3 at;
    };
    Lying lying[] = {{"droppedPistol", pistol, fumbler.position}, {"droppedRounds", putDown, carrier.position}};
    for (Lying& l : lying) {
        SCOPED_TRACE(l.tag);
        EXPECT_TRUE(l.item.get()->isPlacedOnMap());
        EXPECT_TRUE(foundNear(l.at, l.item)) << "the map's searches find it";
        l.item.get()->setTagName(WideString(l.tag));
    }

    saveAndLoad();
    for (Lying& l : lying) {
        Entity* item = tagged(l.tag);
        ASSERT_NE(item, nullptr) << l.tag;
        EXPECT_TRUE(item->isPlacedOnMap()) << l.tag << " after the load";
        EXPECT_TRUE(foundNear(l.at, item->handle())) << l.tag << " after the load";
    }
    // Each unit picks up again what it put down.
    Actor& again = member("member1");
    EntityHandle moved;
    ASSERT_TRUE(again.equipFromMap(tagged("droppedPistol")->handle(), moved, 0, false).isEmpty());
    EXPECT_EQ(again.getItemInSlot(0), moved);
    EXPECT_FALSE(moved.get()->isPlacedOnMap());
    Actor& carrierAgain = member("member2");
    EntityHandle lyingRounds = tagged("droppedRounds")->handle();
    ASSERT_TRUE(carrierAgain.takeFromMap(lyingRounds, moved, 5, false).isEmpty());
    EXPECT_FALSE(lyingRounds.isValid() && lyingRounds.get()->isPlacedOnMap());
    EXPECT_TRUE(carrierAgain.carriesItem(moved));
}

TEST_F(GroundItemsTest, ArmourWornBeforeALoadTakesItsEffectOffOnceAfterIt)
{
    openTutorial();
    Actor& wearer = member("member1");
    const int32_t bare = armourClass(wearer);
    EntityHandle displaced;
    const EntityHandle jacket = loadEntityFile(WideString("entities/armour/leather.ent"), -1);
    ASSERT_TRUE(jacket.isValid());
    ASSERT_TRUE(wearer.equipItem(jacket, displaced, Collectable::ArmourSlot, false).isEmpty());
    ASSERT_EQ(armourClass(wearer), bare + 10);

    saveAndLoad();
    Actor& loaded = member("member1");
    EXPECT_EQ(armourClass(loaded), bare + 10) << "the worn jacket still counts";
    EntityHandle removed;
    ASSERT_TRUE(loaded.unequipSlot(Collectable::ArmourSlot, removed).isEmpty());
    EXPECT_EQ(armourClass(loaded), bare) << "taking the jacket off takes its effect off";
    const EntityHandle other = loadEntityFile(WideString("entities/armour/leather.ent"), -1);
    ASSERT_TRUE(loaded.equipItem(other, displaced, Collectable::ArmourSlot, false).isEmpty());
    EXPECT_EQ(armourClass(loaded), bare + 10) << "a second jacket counts once";
    // And put back on, the first one swaps places with the second: still once.
    ASSERT_TRUE(loaded.equipItem(removed, displaced, Collectable::ArmourSlot, false).isEmpty());
    EXPECT_EQ(displaced, other);
    EXPECT_EQ(armourClass(loaded), bare + 10);
}

} // namespace
} // namespace kyv::test
