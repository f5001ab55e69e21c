// The inventory window: the category table, which items get a cell, the
// rebuild only on an actor or change-counter move (never while hidden) with
// the scroll position kept, the weight line, and bad values that give no
// cell or no line.
#include <string>
#include <vector>

#include "common/WKYVPullDownList.h"
#include "common/WKYVText.h"
#include "game/gui/WIIBase.h"
#include "game/widgets/WInvActor.h"
#include "game/widgets/WInventoryListBox.h"
#include "halcyx/gui/WListItem.h"
#include "tests/game/widgets/EquipmentKit.h"

namespace gamewidgetstest {
namespace {

using kyv::WInvActor;
using kyv::WInventory;

class InventoryWindowTest : public EquipmentFixture {
protected:
    WInvActor* open()
    {
        // The window gets the actor as a handle, not a pointer, so a test can destroy the actor
        // while the window is open.
        return new WInvActor(screen, actor->handle(), Rect{7, 14, 187, 458}, halcyx::EventCallback(),
                             halcyx::EventCallback(), false);
    }
    // The items of the grid's cells, in order.
    static std::vector<EntityHandle> listed(WInvActor* window)
    {
        std::vector<EntityHandle> items;
        // The cast to WIIBase is unchecked and relies on the grid holding rows of that class only.
        for (halcyx::WListItem* row : window->list()->getItems())
            items.push_back(static_cast<kyv::WIIBase*>(row)->item());
        return items;
    }
    // Finds a category by its key so that the tests don't depend on the order of the table. A
    // missing key gives -1, which the callers pass on unchecked.
    static int32_t indexOf(WInvActor* window, const char* key)
    {
        const auto& keys = window->categories();
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == WideString(key))
                return static_cast<int32_t>(i);
        return -1;
    }
};

TEST_F(InventoryWindowTest, CategoryKeysMatchTheirItems)
{
    struct Row {
        const char* key;
        const char* category;
        bool matches;
    };
    // The "all" key takes even an unknown category, while "other" does not pick up unknown ones.
    // The "weapons" key is wider than its name, taking traps and ammo as well. Case counts:
    // "armor" does not match "Armor".
    const Row rows[] = {
        {"all", "books", true},          {"all", "bogus", true},          {"weapons", "smallGuns", true},
        {"weapons", "traps", true},      {"weapons", "ammo", true},       {"weapons", "weapons", true},
        {"weapons", "meleeWeapons", true}, {"weapons", "armor", false},   {"weapons", "food", false},
        {"ammo", "ammo", true},          {"ammo", "smallGuns", false},    {"other", "bogus", false},
        {"armor", "Armor", false},       {"kits", "kits", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.key) + " / " + row.category);
        EXPECT_EQ(WInventory::categoryMatches(WideString(row.key), WideString(row.category)), row.matches);
    }
    EXPECT_EQ(open()->categories().size(), 16u);
}

TEST_F(InventoryWindowTest, OnlyLootableItemsWithAnAvailableCountGetACell)
{
    EquipItem* rifle = carry("rifle", "smallGuns");
    EquipItem* mine = carry("mine", "traps");
    EquipItem* rounds = carry("rounds", "ammo", 40);
    EquipItem* bread = carry("bread", "food", 3);
    EquipItem* badge = carry("badge", "other");
    // Set after carry() has moved the counter, which is fine here because the window opens later
    // and builds its grid from the final values.
    badge->lootable = false;
    EquipItem* lent = carry("lent", "smallGuns", 2);
    // All 2 of its quantity are covered by nlCount, so 0 are available and the item gets no cell.
    lent->nlCount = 2;
    EquipItem* odd = carry("odd", "bogus");

    WInvActor* window = open();
    // The current category is the key "all"; the "All" checked at the end is its text from the
    // rules table.
    EXPECT_EQ(window->currentCategory(), WideString("all"));
    EXPECT_EQ(listed(window), (std::vector<EntityHandle>{rifle->handle(), mine->handle(), rounds->handle(),
                                                          bread->handle(), odd->handle()}));
    window->chooseCategory(indexOf(window, "weapons"));
    EXPECT_EQ(listed(window), (std::vector<EntityHandle>{rifle->handle(), mine->handle(), rounds->handle()}));
    // The badge has this category but is not lootable, and the odd item's "bogus" is not treated
    // as "other", so both stay out for different reasons.
    window->chooseCategory(indexOf(window, "other"));
    EXPECT_TRUE(listed(window).empty()) << "neither the kept badge nor an unknown category";
    EXPECT_EQ(window->categoryList()->entries().front(), WideString("All"));
}

TEST_F(InventoryWindowTest, TheGridRebuildsOnlyWhenTheActorOrTheCounterMovesAndKeepsItsPlace)
{
    // Enough cells to scroll: index 6 opens the fourth line, so a line holds two cells and 30
    // items fill 15 lines.
    for (int32_t i = 0; i < 30; ++i)
        carry("rounds", "ammo");
    WInvActor* window = open();
    // Later checks count from this value, so the rebuilds made while opening don't matter.
    const int32_t built = window->rebuildCount();
    bed.frames(3);
    EXPECT_EQ(window->rebuildCount(), built) << "nothing moved";

    window->list()->setTopIndex(6);
    const int32_t top = window->list()->getTopIndex();
    EXPECT_EQ(top, 6) << "the first cell of the fourth line";
    // The new item goes to the end of the pack, so the cells before it keep their indexes and the
    // old top index still fits.
    carry("rifle", "smallGuns");
    bed.frames(1);
    EXPECT_EQ(window->rebuildCount(), built + 1);
    EXPECT_EQ(window->list()->getTopIndex(), top) << "the scroll position is kept";

    // Fewer lines remain: the index is held to what is there.
    pack->items.resize(4);
    // The resize above goes straight to the vector and moves no counter, so the change has to be
    // announced. With 4 items left the last valid index is 3.
    pack->touch();
    bed.frames(1);
    EXPECT_LE(window->list()->getTopIndex(), 3);

    window->hide();
    // The counter moves while the window is hidden. The total stays at built + 2, from the added
    // rifle and the shortened pack, and the missed change is caught up with one rebuild after
    // show().
    pack->touch();
    bed.frames(2);
    EXPECT_EQ(window->rebuildCount(), built + 2) << "hidden windows never rebuild";
    window->show();
    bed.frames(1);
    EXPECT_EQ(window->rebuildCount(), built + 3);

    // This actor has no pack, so its grid is empty. Its counter is not touched either: the new
    // handle alone must cause the rebuild.
    EquipActor* other = addOf<EquipActor>();
    window->setActor(other->handle());
    bed.frames(1);
    EXPECT_EQ(window->rebuildCount(), built + 4);
    EXPECT_TRUE(listed(window).empty());
}

TEST_F(InventoryWindowTest, TheWeightLineShowsWholePoundsAgainstTheCapacity)
{
    struct Row {
        float weight;
        int32_t capacity;
        const char* line;
    };
    // Fractions are cut, so 57.9 shows as 57, but a positive weight below one pound still shows as
    // 1. Zero or negative weight, or a capacity of 0, gives an empty line.
    const Row rows[] = {{0.4f, 150, "Weight 1/150"}, {57.9f, 150, "Weight 57/150"}, {0.0f, 150, ""},
                        {12.0f, 0, ""},             {-3.0f, 150, ""},              {150.0f, 150, "Weight 150/150"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(narrow(WInvActor::weightLine(WideString("Weight"), row.weight, row.capacity)), row.line);
    }

    // The line uses the actor's own total weight, not a sum over the pack, so no items are needed.
    actor->weight = 57.9f;
    WInvActor* window = open();
    EXPECT_EQ(narrow(window->statusText()->text()), "Weight 57/150");
    actor->weight = -1.0f;
    actor->touch();
    // Called directly, so the checks need no frame to pass.
    window->rebuild();
    EXPECT_EQ(narrow(window->statusText()->text()), "") << "a negative weight shows no line";

    // A stale actor empties the grid and the line.
    carry("rifle", "smallGuns");
    actor->weight = 10.0f;
    window->rebuild();
    EXPECT_EQ(listed(window).size(), 1u);
    // The window still holds the old handle. The next rebuild must find that it no longer resolves
    // and drop it, which is why actor() then gives an empty handle.
    actor->destroy();
    window->rebuild();
    EXPECT_TRUE(listed(window).empty());
    EXPECT_EQ(window->actor(), EntityHandle());
    EXPECT_EQ(narrow(window->statusText()->text()), "");
}

} // namespace
} // namespace gamewidgetstest
