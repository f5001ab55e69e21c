// The inventory's item operations: adding with merging and splitting,
// removing by count, the lazy clean-up of entries whose item is gone, and
// the questions asked of the list.
#include <string>
#include <vector>

#include "tests/game/entity/placed/InventoryFixture.h"

namespace inventorytest {
namespace {

using kyv::Inventory;
using kyv::Reason;
using kyv::UseResult;

// The messages that mention the text.
int32_t mentions(const std::vector<std::string>& messages, const std::string& text)
{
    // Counts messages, not occurrences: a message that holds the text twice still adds 1.
    int32_t n = 0;
    for (const std::string& message : messages)
        n += message.find(text) != std::string::npos ? 1 : 0;
    return n;
}

// The cases share one inventory holding a single ammo stack, so a refusal that touched the list
// would show in its contents or in the change count. The ammo offered with a bad count could
// otherwise merge into that stack.
TEST_F(InventoryTest, AddRefusesBadItemsAndCountsAndLeavesTheListAlone)
{
    Inventory& holder = inventory();
    put(holder, item("ammo", 5));
    StackItem& gone = item("ammo", 1);
    // The handle must be copied while the entity lives; the reference is of no use after the
    // destroy, but a stale handle can still be passed around and refused.
    const EntityHandle stale = gone.handle();
    gone.destroy();
    kyv::Entity* plain = kyv::Entity::ClassTypeEntity.create(true);

    struct Case {
        const char* name;
        EntityHandle item;
        int32_t count;
        int32_t code;
        const char* key;
        const char* message; // null: nothing printed
    };
    // A null or stale handle is refused silently. A living entity that is no item gets the same
    // code but also a message, and a count below 1 has its own code and key.
    const Case cases[] = {
        {"null handle", EntityHandle(), 1, Reason::BadItem, "", nullptr},
        {"stale handle", stale, 1, Reason::BadItem, "", nullptr},
        {"count 0", item("ammo", 2).handle(), 0, 1, "badCount", "trying to add less than 1 item to inventory"},
        {"negative count", item("ammo", 2).handle(), -3, 1, "badCount", "trying to add less than 1 item to inventory"},
        {"not an item", plain->handle(), 1, Reason::BadItem, "", "trying to add non-collectable to inventory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the messages would add up over the cases: the negative count would find 2
        // mentions of the text it shares with count 0, not 1.
        world.messages.clear();
        const int32_t changes = holder.changeCount();
        EntityHandle result;
        const UseResult reply = holder.addItem(c.item, result, c.count, false);
        EXPECT_EQ(reply.flags, c.code);
        EXPECT_EQ(reply.key.toUtf8(), c.key);
        if (c.message == nullptr)
            EXPECT_TRUE(world.messages.empty());
        else
            EXPECT_EQ(mentions(world.messages, c.message), 1);
        EXPECT_EQ(holder.changeCount(), changes);
        EXPECT_EQ(contents(holder), "ammo 5");
    }
}

// The key is put in after the ammo and so stands in front of it. The merge has to look past the
// first entry, and 5 + 3 gives 8 without moving the stack.
TEST_F(InventoryTest, AMergeKeepsTheListAndAnswersTheHeldStack)
{
    Inventory& holder = inventory();
    const EntityHandle stack = put(holder, item("ammo", 5));
    put(holder, item("key", 1, true));
    EntityHandle out;

    StackItem& more = item("ammo", 3);
    // Taken before the add, because the merge destroys the emptied entity and leaves the reference
    // dangling.
    const EntityHandle moreHandle = more.handle();
    const int32_t changes = holder.changeCount();
    ASSERT_TRUE(holder.addItem(moreHandle, out, 3, false).isEmpty());
    EXPECT_EQ(out, stack);
    EXPECT_EQ(contents(holder), "key 1, ammo 8");
    EXPECT_FALSE(moreHandle.isValid()) << "the emptied stack is gone";
    EXPECT_EQ(holder.changeCount(), changes + 1);
    // The item passed in is only a sample to compare with. It is not held, so its own unit is not
    // counted and the answer is 8, not 9.
    EXPECT_EQ(holder.countItemsLike(item("ammo", 1).handle()), 8);

    // Part of a stack that finds no stack to join is split off and held apart.
    StackItem& food = item("food", 4);
    // Three of four units are asked for, so a new entity carries 3 into the list and is what out
    // names. The original keeps 1 and stays outside the inventory.
    ASSERT_TRUE(holder.addItem(food.handle(), out, 3, false).isEmpty());
    EXPECT_NE(out, food.handle());
    EXPECT_EQ(food.count, 1);
    EXPECT_EQ(contents(holder), "food 3, key 1, ammo 8");
}

TEST_F(InventoryTest, UniqueItemsGoToTheFrontAndLeaveWhole)
{
    Inventory& holder = inventory();
    // Both items have the same name, so only their being unique keeps them from becoming one
    // stack.
    StackItem& first = item("badge", 1, true);
    StackItem& second = item("badge", 1, true);
    EntityHandle out;
    ASSERT_TRUE(holder.addItem(first.handle(), out, 1, false).isEmpty());
    EXPECT_EQ(out, first.handle());
    ASSERT_TRUE(holder.addItem(second.handle(), out, 1, false).isEmpty());
    EXPECT_EQ(out, second.handle()) << "a unique item never merges";
    std::vector<EntityHandle> held;
    holder.listItems(held);
    EXPECT_EQ(held, (std::vector<EntityHandle>{second.handle(), first.handle()}));

    // A unique item is not split: the entity handed back is the listed one, so its nlCount can be
    // checked through the same reference, going from 1 to 0.
    second.nlCount = 1;
    EntityHandle removed;
    ASSERT_TRUE(holder.removeItem(second.handle(), removed, 1, 1).isEmpty());
    EXPECT_EQ(removed, second.handle());
    EXPECT_EQ(second.nlCount, 0);
    // The vector still has both handles from the first call. The expected single entry shows that
    // listItems replaces what it is given and does not append.
    holder.listItems(held);
    EXPECT_EQ(held, std::vector<EntityHandle>{first.handle()});
    EXPECT_FALSE(holder.holdsItem(second.handle()));
}

// The steps build on one another: 6 units less 2 leave 4, the two refusals change nothing, and the
// request for 9 then finds those 4.
TEST_F(InventoryTest, RemovalByCount)
{
    Inventory& holder = inventory();
    StackItem& stack = held(put(holder, item("ammo", 6)));
    // Set below the stack's 6 units so the two counts can be told apart: removing 2 takes nlCount
    // from 4 to 2 and the units from 6 to 4.
    stack.nlCount = 4;

    // Part of a stack: the stack stays listed, a new entity carries the units.
    EntityHandle removed;
    world.messages.clear();
    ASSERT_TRUE(holder.removeItem(stack.handle(), removed, 2, 1).isEmpty());
    EXPECT_NE(removed, stack.handle());
    EXPECT_EQ(static_cast<StackItem*>(removed.get())->count, 2);
    EXPECT_EQ(stack.nlCount, 2) << "the non-lootable units go down by the count";
    EXPECT_EQ(contents(holder), "ammo 4");
    EXPECT_TRUE(world.messages.empty());

    // Count 0 says so without a message; an item not held is refused with one.
    UseResult reply = holder.removeItem(stack.handle(), removed, 0, 0);
    EXPECT_EQ(reply.flags, 1);
    EXPECT_EQ(reply.key.toUtf8(), "badCount");
    EXPECT_TRUE(world.messages.empty());
    // This ammo is like the held stack but is another entity. Removal goes by handle, so likeness
    // is not enough.
    reply = holder.removeItem(item("ammo", 1).handle(), removed, 1, 0);
    EXPECT_EQ(reply.flags, Reason::BadItem);
    EXPECT_EQ(mentions(world.messages, "trying to remove non-existant item from inventory"), 1);

    // More than the stack has takes all of it; the emptied stack's entry goes at the next clean-up.
    world.messages.clear();
    const EntityHandle stackHandle = stack.handle();
    ASSERT_TRUE(holder.removeItem(stackHandle, removed, 9, 0).isEmpty());
    EXPECT_EQ(mentions(world.messages, "remove count was not consistent with item count"), 1);
    EXPECT_EQ(static_cast<StackItem*>(removed.get())->count, 4);
    EXPECT_EQ(static_cast<StackItem*>(removed.get())->nlCount, 0);
    // The order of these three checks matters. The raw list still has the entry of the emptied
    // stack, asking for the contents runs the clean-up, and only then is the list empty.
    EXPECT_EQ(holder.items().size(), 1u);
    EXPECT_EQ(contents(holder), "");
    EXPECT_TRUE(holder.items().empty());
}

// Two entries are spoiled behind the inventory's back, one by emptying its item and one by
// destroying it. Neither drops out until a checked question walks the list.
TEST_F(InventoryTest, TheCleanUpDestroysEmptiedItemsAndDropsStaleEntries)
{
    Inventory& holder = inventory();
    const EntityHandle emptiedHandle = put(holder, item("ammo", 3));
    const EntityHandle gone = put(holder, item("food", 2));
    StackItem& kept = item("key", 1, true, "door7");
    // Only the kept item gets a known value and weight, so the totals at the end must come from it
    // alone.
    kept.value = 5;
    kept.weight = 1.5f;
    put(holder, kept);
    held(emptiedHandle).count = 0;
    held(gone).destroy();
    EXPECT_TRUE(holder.containsItem(emptiedHandle)) << "the unchecked test leaves the list alone";

    world.messages.clear();
    const int32_t changes = holder.changeCount();
    // The empty tag is answered before any clean-up, so this must come ahead of the door7
    // question, which shortens the list from 3 entries to 1.
    EXPECT_FALSE(holder.holdsItemTagged(WideString("")));
    EXPECT_EQ(holder.items().size(), 3u) << "an empty tag asks nothing";
    EXPECT_TRUE(holder.holdsItemTagged(WideString("door7")));
    EXPECT_EQ(mentions(world.messages, "inventory list item was invalid"), 1);
    EXPECT_FALSE(emptiedHandle.isValid());
    EXPECT_EQ(holder.items().size(), 1u);
    // Each dropped entry counts as one change, hence 2, although just one message was printed for
    // the pair.
    EXPECT_EQ(holder.changeCount(), changes + 2);
    EXPECT_TRUE(holder.hasItemTagged(WideString("door7")));
    EXPECT_TRUE(holder.hasItem(kept.handle()));
    EXPECT_EQ(holder.getValueBase(), 5);
    EXPECT_FLOAT_EQ(holder.getTotalWeight(), 1.5f);
    EXPECT_EQ(holder.getInventory(), holder.handle());
}

TEST_F(InventoryTest, DestroyingTheInventoryTakesItsItems)
{
    Inventory& holder = inventory();
    // One stack and one unique item, so both sorts of entry are covered when the inventory goes.
    const EntityHandle ha = put(holder, item("ammo", 3));
    const EntityHandle hb = put(holder, item("key", 1, true));
    holder.destroy();
    EXPECT_FALSE(ha.isValid());
    EXPECT_FALSE(hb.isValid());
    EXPECT_TRUE(holder.items().empty());
}

} // namespace
} // namespace inventorytest
