// The entity table: growth, serials and stale handles, the slot limit, tag
// names, the sweep and the dumps.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/entity/Entity.h"
#include "game/entity/EntityTable.h"
#include "halcyx/memory/ErrorReport.h"
#include "tests/support/CapturedReports.h"

namespace kyv {
namespace {

using halcyx::WideString;

using testsupport::captureReport;
using testsupport::g_reports;

// Works on a bare table without a world, so complaints and leaks arrive as reports, which the sink
// collects in g_reports for the tests to search.
class EntityTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        table_.makeCurrent();
        g_reports.clear();
        halcyx::setReportSink(captureReport);
    }
    // The sink is global and is removed after each test, so reports made later, such as while the
    // table is destroyed, are not collected.
    void TearDown() override { halcyx::setReportSink(nullptr); }

    Entity* add() { return table_.addEntity(std::make_unique<Entity>()); }

    EntityTable table_;
};

// An entity that stands on the map (its footprint is set).
class PlacedEntity : public Entity {
public:
    // One non-zero edge of the footprint is enough to count as being on the map, and so not as a
    // leak.
    PlacedEntity() { footprint.maxX = 8; }
};

// A stack of several items.
class Stack : public Entity {
public:
    // Lets a test see that the dumps and the leak count use the quantity: one such entity is shown
    // as "x 3".
    int32_t getQuantity() override { return 3; }
};

// The table starts with slot 0 alone, jumps to 1000 slots at the first add and doubles when full.
// Slots 1 to 999 hold 999 entities, so the 1000th is the one that brings it to 2000.
TEST_F(EntityTableTest, GrowsToAThousandThenDoubles)
{
    EXPECT_EQ(table_.slotCount(), 1u);
    Entity* first = add();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->tableIndex(), 1);
    EXPECT_EQ(table_.slotCount(), 1000u);
    for (int i = 2; i <= 999; ++i)
        ASSERT_EQ(add()->tableIndex(), i);
    EXPECT_EQ(table_.slotCount(), 1000u);
    EXPECT_EQ(add()->tableIndex(), 1000);
    EXPECT_EQ(table_.slotCount(), 2000u);
    EXPECT_EQ(table_.countEntities(), 1000);
    // Handles still resolve after the slots moved.
    EXPECT_EQ(first->handle().get(), first);
}

// The serial rises by one when the entity is destroyed and by one more when the slot is used
// again. A handle with serial s therefore matches neither the emptied slot at s + 1 nor the new
// entity at s + 2.
TEST_F(EntityTableTest, ReusedSlotHandsOutASerialTwoAbove)
{
    Entity* old = add();
    add();
    const EntityHandle oldHandle = old->handle();
    // Destroying only marks the entity; the slot can be handed out again once the sweep has run.
    table_.destroyEntity(oldHandle);
    EXPECT_EQ(table_.slot(1).serial, oldHandle.serial() + 1);
    table_.purgeDestroyedEntities();

    Entity* reused = add(); // the freed slot comes first
    EXPECT_EQ(reused->tableIndex(), oldHandle.index());
    EXPECT_EQ(reused->handle().serial(), oldHandle.serial() + 2);
    // The index in the old handle leads to a slot that is in use, so only the serial tells that it
    // is a different entity.
    EntityHandle copy = oldHandle;
    EXPECT_FALSE(copy.isValid());
    EXPECT_EQ(copy.get(), &table_.nullEntity());
}

// Checks that destroying reaches handles copied beforehand: none of them is updated, they simply
// stop matching the serial in the slot.
TEST_F(EntityTableTest, DestroyingMakesCopiesStaleAndNull)
{
    Entity* entity = add();
    const EntityHandle handle = entity->handle();
    EntityHandle copy = handle;
    EXPECT_TRUE(copy.isValid());
    EXPECT_EQ(copy.get(), entity);

    table_.destroyEntity(handle);
    // The pointer may still be read here because the memory is not freed until the sweep.
    EXPECT_TRUE(entity->isDestroyed());
    EXPECT_FALSE(copy.isValid());
    EXPECT_EQ(copy.get(), &table_.nullEntity());
    EXPECT_TRUE(copy.isNull());

    // Destroying again, or the null entity, changes nothing.
    const uint16_t serial = table_.slot(1).serial;
    table_.destroyEntity(handle);
    table_.destroyEntity(EntityHandle());
    // Slot 0 has to stay usable, since lookups that fail return the entity in it.
    table_.nullEntity().destroy();
    EXPECT_EQ(table_.slot(1).serial, serial);
    EXPECT_EQ(table_.slot(0).serial, 0);
    table_.purgeDestroyedEntities();
    EXPECT_EQ(table_.countEntities(), 0);

    EntityHandle null;
    EXPECT_EQ(null.get(), &table_.nullEntity());
    EXPECT_FALSE(null.isValid());
}

TEST_F(EntityTableTest, HandlePastTheTableIsStale)
{
    add(); // 1000 slots
    // The table has slots 0 to 999. The first value has index 0x03E8 = 1000, just past the end,
    // the second the highest index, 65535, and the third index 0x1234 = 4660 with serial 5.
    for (const uint32_t value : {0x03E80000u, 0xFFFF0000u, 0x12340005u}) {
        EntityHandle far = EntityHandle::fromValue(value);
        EXPECT_FALSE(far.isValid()) << value;
        EXPECT_EQ(far.get(), &table_.nullEntity()) << value;
        EXPECT_TRUE(far.isNull()) << value;
        EXPECT_EQ(table_.lookup(EntityHandle::fromValue(value)), &table_.nullEntity()) << value;
    }
    // The 32-bit form: index high, serial low.
    EXPECT_EQ(EntityHandle(1, 2).value(), 0x00010002u);
}

// An index has 16 bits in a handle, which allows 65536 slots. One is the null entity's, so 65535
// entities fit.
TEST_F(EntityTableTest, StopsAt65536SlotsWithTheAllocationError)
{
    for (uint32_t i = 1; i < EntityTable::MaxSlots; ++i)
        ASSERT_NE(add(), nullptr) << i;
    EXPECT_EQ(table_.slotCount(), EntityTable::MaxSlots);
    EXPECT_EQ(table_.slot(65535).entity->tableIndex(), 65535);

    g_reports.clear();
    EXPECT_EQ(add(), nullptr);
    EXPECT_NE(g_reports.find("Invalid entity allocation index"), std::string::npos) << g_reports;
    EXPECT_EQ(table_.slotCount(), EntityTable::MaxSlots);
    // An index that went on to 65536 would wrap to 0 in 16 bits, so this checks that the refused
    // entity did not land in the null entity's place.
    EXPECT_EQ(table_.slot(0).entity, &table_.nullEntity());
    EXPECT_EQ(table_.countEntities(), 65535);

    // A freed slot is handed out again.
    table_.destroyEntity(EntityHandle(7, 0));
    table_.purgeDestroyedEntities();
    Entity* again = add();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->tableIndex(), 7);
}

// Renaming must take the entity out of the list for its old name as well as add it to the new one.
// Each search replaces the contents of found, so the vector can be reused without clearing.
TEST_F(EntityTableTest, RenamedTagFindsTheEntityByItsNewNameOnly)
{
    Entity* a = add();
    Entity* b = add();
    a->setTagName(WideString("guard"));
    b->setTagName(WideString("guard"));
    std::vector<EntityHandle> found;
    table_.findTaggedEntities(WideString("guard"), found);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], a->handle()); // registration order
    EXPECT_EQ(found[1], b->handle());

    a->setTagName(WideString("captain"));
    table_.findTaggedEntities(WideString("captain"), found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], a->handle());
    table_.findTaggedEntities(WideString("guard"), found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], b->handle());

    b->destroy(); // leaves the registry
    table_.findTaggedEntities(WideString("guard"), found);
    EXPECT_TRUE(found.empty());
    // The empty name is no tag: a search for it gives nothing, not all the untagged entities.
    table_.findTaggedEntities(WideString(), found);
    EXPECT_TRUE(found.empty());
}

// Two entities hold the same trap. The first destroy takes it along, and the second then holds a
// stale handle and must leave the trap alone, so the sweep deletes it once.
TEST_F(EntityTableTest, DestroyTakesTheTrapAlongOnce)
{
    Entity* first = add();
    Entity* second = add();
    Entity* trap = add();
    first->setTrap(trap->handle());
    second->setTrap(trap->handle());
    first->destroy();
    EXPECT_TRUE(trap->isDestroyed());
    second->destroy();
    table_.purgeDestroyedEntities();
    EXPECT_EQ(table_.countEntities(), 0);
}

// The entity is already queued for the sweep when it is freed directly. Freeing has to take it off
// the queue, or the sweep would delete the same memory again.
TEST_F(EntityTableTest, FreeingAnEntityWaitingForTheSweepDeletesItOnce)
{
    Entity* entity = add();
    entity->destroy();
    table_.freeEntity(entity);
    table_.purgeDestroyedEntities();
    EXPECT_EQ(table_.countEntities(), 0);
    // The lowest free slot is 1 again, so the slot was returned too.
    EXPECT_EQ(table_.freeSlot(), 1);
}

// Slot 1 is on the map, slot 2 is owned by it as its trap, and slot 3 is a stack of three that
// nothing refers to. Only the stack is a leak, and it counts with its quantity, 3.
TEST_F(EntityTableTest, ClearReportsLeaksAndLeavesSlotZero)
{
    Entity* placed = table_.addEntity(std::make_unique<PlacedEntity>());
    Entity* owned = add();
    placed->setTrap(owned->handle());
    const EntityHandle leakHandle = table_.addEntity(std::make_unique<Stack>())->handle();

    table_.clearEntities();
    EXPECT_NE(g_reports.find("Leak: 3 x <Entity> "), std::string::npos) << g_reports;
    // Either of the other two entities, wrongly taken for a leak, would raise the total or give a
    // line of its own.
    EXPECT_EQ(g_reports.find("Leak: 1"), std::string::npos) << g_reports;
    EXPECT_EQ(table_.slotCount(), 1u);
    EXPECT_EQ(table_.countEntities(), 0);
    // After the clear the handle's index, 3, lies past the single slot left, so the lookup must
    // check the range before it reads the slot.
    EntityHandle stale = leakHandle;
    EXPECT_EQ(stale.get(), &table_.nullEntity());
    EXPECT_EQ(add()->tableIndex(), 1);
}

// Entities take slots 1 to 4 in the order they are added, and the dumps start each line with the
// slot number, which the searches rely on.
TEST_F(EntityTableTest, DumpsListEntitiesAndLeaks)
{
    Entity* placed = table_.addEntity(std::make_unique<PlacedEntity>());
    Entity* owned = add();
    placed->setTrap(owned->handle());
    table_.addEntity(std::make_unique<Stack>());
    Entity* gone = add();
    // Destroyed but not yet swept, so the full dump still lists it, with a mark.
    table_.destroyEntity(gone->handle());

    table_.printEntities();
    EXPECT_NE(g_reports.find("=== printing entities ==="), std::string::npos);
    EXPECT_NE(g_reports.find("1. Entity () "), std::string::npos) << g_reports;
    EXPECT_NE(g_reports.find("3. Entity () x 3 "), std::string::npos) << g_reports;
    EXPECT_NE(g_reports.find("4. Entity () - *destroyed* "), std::string::npos) << g_reports;

    g_reports.clear();
    table_.printLeakedEntities();
    EXPECT_NE(g_reports.find("=== printing leaked entities ==="), std::string::npos);
    EXPECT_EQ(g_reports.find("1. Entity"), std::string::npos) << g_reports; // on the map
    EXPECT_EQ(g_reports.find("2. Entity"), std::string::npos) << g_reports; // owned by it
    EXPECT_NE(g_reports.find("3. Entity () x 3 "), std::string::npos) << g_reports;

    g_reports.clear();
    // Names the leaks in the report as it destroys them, which is why the reports were cleared
    // just before.
    table_.deleteLeakedEntities();
    EXPECT_NE(g_reports.find("3. Entity"), std::string::npos) << g_reports;
    // The slot still holds the destroyed entity, since no sweep has run.
    EXPECT_TRUE(table_.slot(3).entity->isDestroyed());
    EXPECT_FALSE(placed->isDestroyed());
}

// The setter takes over the inventory it is given. A class with no place for one destroys it with
// a warning, so it does not stay in the table without an owner.
TEST_F(EntityTableTest, AnEntityWithoutInventoryDestroysTheOneItIsGiven)
{
    Entity* holder = add();
    Entity* inventory = add();
    holder->setInventory(inventory->handle());
    EXPECT_TRUE(inventory->isDestroyed());
    EXPECT_NE(g_reports.find("destroying inv"), std::string::npos) << g_reports;
    holder->setInventory(EntityHandle(9, 9)); // stale: the null entity, nothing happens
    EXPECT_FALSE(holder->isDestroyed());
}

// Shows two steps that are separate from the obvious call: postLoad enters a loaded tag name in
// the registry, and reset asks for removal without destroying.
TEST_F(EntityTableTest, LoadingRegistersTheTagNameAndAskingToGoWaits)
{
    Entity* loaded = add();
    loaded->setTagName(WideString("door"));
    // Setting the name registers it at once, so the entry is taken out again to leave an entity
    // that has a name but cannot be found by it.
    table_.removeTagged(WideString("door"), loaded->handle()); // as read from a file: not yet registered
    loaded->postLoad();
    std::vector<EntityHandle> found;
    table_.findTaggedEntities(WideString("door"), found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], loaded->handle());

    loaded->reset(); // single-player play: goes once it is not shown
    EXPECT_TRUE(loaded->isRemovalRequested());
    EXPECT_FALSE(loaded->isDestroyed());
}

// The search starts after the given entity and goes on from the beginning when it reaches the end.
// With two entities, the one after slot 2 is slot 1, and the null entity in slot 0 is passed over.
TEST_F(EntityTableTest, NextOfClassWrapsRound)
{
    Entity* a = add();
    Entity* b = add();
    EXPECT_EQ(table_.findNextOfClass(a->handle()), b->handle());
    EXPECT_EQ(table_.findNextOfClass(b->handle()), a->handle());
}

} // namespace
} // namespace kyv
