// How entities feel about one another through their players and vehicle
// drivers, their identity answers, and what they tell the player and log.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/entity/Entity.h"
#include "game/entity/EntityTable.h"
#include "halcyx/memory/ErrorReport.h"
#include "tests/game/entity/RecordingEntityWorld.h"
#include "tests/support/CapturedReports.h"

namespace kyv {
namespace {

using halcyx::WideString;

// A vehicle whose driver can be set.
class TestVehicle : public Entity {
public:
    // Answering true is what lets the feeling rules look at the driver at all.
    bool isVehicle() override { return true; }
    EntityHandle getDriver() override { return driver; }
    // Starts as the null handle, which means a vehicle that nobody drives.
    EntityHandle driver;
};

// An item with a display name.
class NamedItem : public Entity {
public:
    // Sets the protected name directly, which is why this is a derived class and not a helper
    // function.
    explicit NamedItem(const char* name) { displayName_ = WideString(name); }
};

// Gives each test a recording world and a current table. Entities get their side from the player
// index passed to add, and the feelings between players come from the world's alignment map.
class EntityRelationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Handles look up their entity in the current table, so this must happen before an entity
        // is added or a handle used.
        table_.makeCurrent();
        // The two directions have different values, -10 and -7, so a lookup with the players
        // swapped would show up in the tests.
        world_.alignment[{1, 2}] = -10;
        world_.alignment[{2, 1}] = -7;
        world_.alignment[{1, 3}] = 5;
    }

    // Returns the derived type for convenience; the cast is sound because the entity was made as a
    // T in the same statement. The table owns the entity.
    template <class T = Entity> T* add(int32_t player)
    {
        T* entity = static_cast<T*>(table_.addEntity(std::make_unique<T>()));
        entity->setPlayerIndex(player);
        return entity;
    }

    // Declared before the table so that it is destroyed after it: entities still in the table go
    // while the world exists.
    RecordingEntityWorld world_;
    EntityTable table_;
};

// Covers the sources of a feeling: 10 for the same player, the alignment map for two different
// players, and 0 when either side has player 0.
TEST_F(EntityRelationsTest, FeelingsFollowThePlayersAlignment)
{
    Entity* one = add(1);
    Entity* mate = add(1);
    Entity* foe = add(2);
    Entity* ally = add(3);
    Entity* nobody = add(0);
    EXPECT_EQ(one->getFeelingTowards(mate->handle()), 10);
    EXPECT_TRUE(one->isFriendOf(mate->handle()));
    EXPECT_EQ(one->getFeelingTowards(foe->handle()), -10);
    EXPECT_EQ(foe->getFeelingTowards(one->handle()), -7) << "each player's own row";
    EXPECT_TRUE(one->isEnemyOf(foe->handle()));
    // A positive alignment, here 5, is enough for a friend; it need not reach the 10 of a shared
    // player.
    EXPECT_TRUE(one->isFriendOf(ally->handle()));
    EXPECT_TRUE(one->isNeutralTo(nobody->handle()));
    EXPECT_TRUE(nobody->isNeutralTo(foe->handle()));

    // A stale target has no relation, nor has an entity outside the table.
    const EntityHandle gone = foe->handle();
    foe->destroy();
    EXPECT_EQ(one->getFeelingTowards(gone), 0);
    // This entity has the same player as mate, which would give 10 inside the table, so the 0
    // comes from its not being in the table.
    Entity loose;
    loose.setPlayerIndex(1);
    EXPECT_EQ(loose.getFeelingTowards(mate->handle()), 0);
}

// A vehicle without a player of its own is judged by its driver's player, whether it is the one
// feeling or the one felt about.
TEST_F(EntityRelationsTest, AVehicleOfPlayerZeroTakesItsDriversSideBothWays)
{
    Entity* one = add(1);
    Entity* foe = add(2);
    TestVehicle* vehicle = add<TestVehicle>(0);
    EXPECT_TRUE(vehicle->isNeutralTo(one->handle())) << "no driver";
    EXPECT_TRUE(one->isNeutralTo(vehicle->handle()));

    vehicle->driver = foe->handle();
    // The driver belongs to player 2, so this is the entry from 2 to 1, and the next check uses
    // the one from 1 to 2.
    EXPECT_EQ(vehicle->getFeelingTowards(one->handle()), -7);
    EXPECT_EQ(one->getFeelingTowards(vehicle->handle()), -10);
    EXPECT_EQ(vehicle->getFeelingTowards(foe->handle()), 10) << "the driver's own side";

    // A vehicle of a player keeps its own side; a driver gone leaves it without one.
    TestVehicle* owned = add<TestVehicle>(1);
    // Owner and driver are on different sides on purpose: by the driver's side the answer would be
    // 10, by the vehicle's own player it is -10.
    owned->driver = foe->handle();
    EXPECT_EQ(owned->getFeelingTowards(foe->handle()), -10);
    // The vehicle keeps its driver handle, but the handle is now stale and counts as no driver.
    foe->destroy();
    EXPECT_TRUE(vehicle->isNeutralTo(one->handle()));
}

// Checks the answers of the base class. The name tests compare the whole display name, so a
// changed capital, a trailing space or a missing ending is enough for a no.
TEST_F(EntityRelationsTest, IdentityAnswers)
{
    Entity thing;
    EXPECT_EQ(thing.getSexName(), WideString("Thing"));
    EXPECT_TRUE(thing.appliesSkill(WideString("None")));
    EXPECT_FALSE(thing.appliesSkill(WideString("Lockpick")));
    EXPECT_TRUE(NamedItem("pullTabs").isPullTabs());
    EXPECT_FALSE(NamedItem("PullTabs").isPullTabs()) << "case-sensitive by default";
    EXPECT_FALSE(NamedItem("pullTabs ").isPullTabs());
    EXPECT_TRUE(NamedItem("scripKYV").isScrip());
    EXPECT_FALSE(NamedItem("scrip").isScrip());
}

using testsupport::captureReport;
using testsupport::g_reports;

// Sends one text down each route and checks three places: the calls the world recorded, the
// entity's own error log, and the report sink.
TEST_F(EntityRelationsTest, MessagesReachTheScreenTheLogAndTheProblemLog)
{
    halcyx::setReportSink(captureReport);
    g_reports.clear();
    NamedItem* item = static_cast<NamedItem*>(table_.addEntity(std::make_unique<NamedItem>("crate")));
    // The recording world writes handles and colours as decimal numbers, so the expected lines are
    // built from the same values.
    const std::string id = std::to_string(item->handle().value());
    const std::string cyan = std::to_string(halcyx::Color32::rgb(0, 255, 255).value());
    item->floatText(WideString("+5"), halcyx::Color32::rgb(255, 0, 0));
    item->postLogMessage(2, 7, 8, WideString("hit"));
    item->reportProblem("no sprite %s", "box.spr");
    // The repeat is deliberate: a problem reported twice appears twice, both on screen and in the
    // error log.
    item->reportProblem("no sprite %s", "box.spr");
    item->debugMessage("count %d", 3);
    // The sink is global, so it is taken away before the checks and does not catch reports from
    // other tests.
    halcyx::setReportSink(nullptr);

    EXPECT_EQ(world_.messages,
              std::vector<std::string>(
                  {"float " + id + " " + std::to_string(halcyx::Color32::rgb(255, 0, 0).value()) + " +5",
                   "log " + id + " 2 hit 7 8", "message " + id + " " + cyan + " Entity: crate: no sprite box.spr",
                   "message " + id + " " + cyan + " Entity: crate: no sprite box.spr",
                   "message " + id + " " + cyan + " Entity: crate: count 3"}));
    // Only the two reported problems are kept here, one a line and without the name prefix; the
    // debug message is left out.
    EXPECT_EQ(item->errorLog(), WideString("no sprite box.spr\nno sprite box.spr\n"));
    EXPECT_NE(g_reports.find("Entity: crate: count 3"), std::string::npos);
}

// Uses no fixture, since the fixture above creates a world. The calls must do nothing when there
// is none, rather than reach through a null pointer.
TEST(EntityRelationsWithoutWorld, NothingIsSaidWithoutAWorld)
{
    ASSERT_EQ(EntityWorld::current(), nullptr);
    Entity entity;
    entity.floatText(WideString("x"), halcyx::Color32::rgb(1, 2, 3));
    entity.postLogMessage(1, 0, 0, WideString("y"));
    entity.printMessage(WideString("z"));
    // Removal is only noted on the entity, so it works without a world, and the entity can still
    // be asked afterwards.
    entity.remove();
    EXPECT_TRUE(entity.isRemovalRequested());
    // With no world to ask for light, the entity counts as fully lit.
    EXPECT_EQ(entity.getLightLevel(), 1.0f);
}

} // namespace
} // namespace kyv
