// The equipment, loot and steal panels as commands: double clicks equip or
// use, a right click with loot open hands the whole stack over, drops on the
// world give, barter, refuse or drop; worn armour dragged to the grid comes
// off; loot takes the available count, Take All of an empty source queues
// nothing, a shut container or a left vehicle closes panels, a drop on a
// portrait takes for that member; steal wants exactly one thief; a hand click
// selects its item; the pick-up count is asked.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/Language.h"
#include "common/WKYVPullDownList.h"
#include "game/gui/IIDragDropEvent.h"
#include "game/gui/IIMouseEvent.h"
#include "game/gui/WIIBase.h"
#include "game/gui/ingame/WGameBar.h"
#include "game/gui/ingame/WGameWorld.h"
#include "game/gui/ingame/WIIHand.h"
#include "game/gui/ingame/WLoot.h"
#include "game/gui/ingame/WSquadEquip.h"
#include "game/gui/ingame/WSquadMember.h"
#include "game/gui/ingame/WSteal.h"
#include "game/net/GameCommand.h"
#include "game/widgets/DialogKeys.h"
#include "game/widgets/WEntityStatDisplay.h"
#include "game/widgets/WIIArmor.h"
#include "game/widgets/WInvActor.h"
#include "game/widgets/WInventoryListBox.h"
#include "game/widgets/WItemDisplay.h"
#include "halcyx/gui/WidgetEvents.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace ingametest {
namespace {

using halcyx::Point;

// Hands row clicks and drops straight to the equipment, loot and steal panels and reads the
// outcome from the client's queued commands, the window's mode and the message log. The test
// entities answer the panels' questions from public fields: a Holder names a Pack by handle, and
// the Pack lists the Items that become grid rows. A test fills packs with give(), sets a starting
// point with mark(), acts through press() or a drop, and compares what sent() returns. Commands
// are only queued, so packs keep their contents unless a test changes them.
class Item : public Entity {
public:
    explicit Item(const char* kind) { displayName_ = WideString(kind); }
    int32_t getQuantity() override { return quantity; }
    int32_t getNLCount() override { return nlCount; }
    bool isLootable() override { return true; }
    bool isCollectable() override { return true; }
    bool isWeapon() override { return weapon; }
    bool isAmmo() override { return ammo; }
    bool isArmour() override { return armour; }
    bool isKey() override { return key; }

    int32_t quantity = 1;
    int32_t nlCount = 0;
    bool weapon = false;
    bool ammo = false;
    bool armour = false;
    bool key = false;
};

// Listing replaces the caller's vector instead of adding to it. The items are public, so code that
// changes them directly should call touch() as give() does, to raise the inherited change count.
class Pack : public Entity {
public:
    void listItems(std::vector<EntityHandle>& out) override { out = items; }
    void touch() { ++changeCount_; }
    std::vector<EntityHandle> items;
};

// A squad member, a trader, a container or a vehicle, as the test sets.
class Holder : public TestUnit {
public:
    EntityHandle getInventory() override { return pack; }
    // Casts without a check, so pack must name a live Pack; holder() provides one for each unit it
    // makes.
    void listItems(std::vector<EntityHandle>& out) override { out = static_cast<Pack*>(pack.get())->items; }
    // Only slot 2 can be filled, the same number that the equip commands for armour carry as their
    // value.
    EntityHandle getItemInSlot(int32_t slot) override { return slot == 2 ? worn : EntityHandle(); }
    uint8_t getActiveHand() override { return hand; }
    UseResult checkRange(EntityHandle) override
    {
        // The entity asked about is ignored and inReach alone decides. In reach, the reason goes
        // back as constructed; otherwise its key matches log_outOfRange in the table from
        // writeTables(), which makes the refusal readable in the message log.
        Reason reason;
        if (!inReach)
            reason.key = WideString("outOfRange");
        return reason;
    }
    // One flag answers both barter questions, so clearing it refuses trade altogether and not just
    // for the moment.
    bool canBarter() override { return trader; }
    bool canBarterNow() override { return trader; }
    WideString getCurrentAction() override { return WideString(closed ? "Closed" : "Idle"); }
    bool isVehicle() override { return vehicleKind; }
    bool isDead() override { return wrecked; }

    EntityHandle pack;
    EntityHandle worn;
    uint8_t hand = 1;
    bool inReach = true;
    bool trader = false;
    bool closed = false;
    bool vehicleKind = false;
    bool wrecked = false;
};

class EquipmentScreenTest : public InGameFixture {
protected:
    EquipmentScreenTest()
    {
        // The language is loaded before the window opens. The member made last is in the local
        // squad and selected, which the loot and steal tests rely on to have someone who acts.
        writeTables();
        world().setMapEnabled(true);
        screen = &openMain();
        member = holder(Local, true);
        member->setSelected(true, 1);
    }
    // Leaves no item drag pending for the test that runs next.
    ~EquipmentScreenTest() override { itemDragPending = false; }

    // The reason table and the sentinel tables the game's language reads.
    void writeTables()
    {
        const std::string sentinel = "sentinel = !\r\n";
        for (const char* table : {"gui/gui_text.txt", "gui/help_text.txt", "game/combat.txt", "game/ammo.txt",
                                  "game/weapon.txt", "game/taunts.txt", "game/items.txt", "game/characters.txt"})
            writeFile(std::string("locale/") + table, sentinel);
        // These two texts are what logged() searches for: the first belongs to the reason given by
        // Holder::checkRange, the second to a refused barter.
        writeFile("locale/game/reason.txt",
                  sentinel + "log_outOfRange = {Too far away.}\r\nlog_noBarter = {No trade now.}\r\n");
        language.load(WideString("locale"));
    }
    // The entity list takes ownership of both the unit and its pack; the returned pointer is only
    // borrowed. Squad membership is entered with the owning player only on request, so chests,
    // cars and traders stay out of the squad.
    Holder* holder(int32_t owner, bool inSquad)
    {
        auto* unit = static_cast<Holder*>(world().entities().addEntity(std::make_unique<Holder>()));
        unit->setOwner(owner);
        unit->footprint = halcyx::MapObject::Footprint{1, 1, 2, 2};
        if (inSquad)
            player(owner).members.push_back(unit->handle());
        unit->pack = world().entities().addEntity(std::make_unique<Pack>())->handle();
        return unit;
    }
    // Adds a new item to the holder's pack, which must come from holder() because the handle is
    // cast unchecked. The item starts with no kind flag and nothing held back; tests set those
    // through the returned pointer.
    Item* give(Holder* to, const char* kind, int32_t count = 1)
    {
        auto* item = static_cast<Item*>(world().entities().addEntity(std::make_unique<Item>(kind)));
        item->quantity = count;
        auto* pack = static_cast<Pack*>(to->pack.get());
        pack->items.push_back(item->handle());
        pack->touch();
        return item;
    }
    // The first cell of a grid that shows the item.
    static WIIBase* cellOf(WInvActor* grid, EntityHandle item)
    {
        // Rebuilding here gives an item added since the last frame its row without running another
        // frame.
        grid->rebuild();
        for (halcyx::WListItem* row : grid->list()->getItems())
            if (static_cast<WIIBase*>(row)->item() == item)
                return static_cast<WIIBase*>(row);
        // Null means the grid shows no row for the item; press() and dropFromEquip() assert
        // against it.
        return nullptr;
    }
    WSquadEquip* equip() const { return screen->equipScreen(); }
    // The commands queued since the last mark.
    std::vector<GameCommand> sent() const
    {
        // Copies the tail of the queue. The client's list is not emptied between steps, so a step
        // that skips mark() also sees the commands queued before it.
        const std::vector<GameCommand>& all = client->outgoingCommands();
        return std::vector<GameCommand>(all.begin() + static_cast<std::ptrdiff_t>(mark_), all.end());
    }
    // Remembers a position instead of clearing the queue. Before the first call mark_ is 0 and
    // sent() returns everything.
    void mark() { mark_ = client->outgoingCommands().size(); }
    // The count dialog that the next drop opens is accepted with its full count.
    void acceptCount() { bed.input().idle(2).key(dialogkeys::kReturn).idle(2); }
    // Clicks and drops of an inventory cell, as the row reports them.
    void press(WInvActor* grid, EntityHandle item, uint8_t button, bool isDouble, bool loot = false)
    {
        WIIBase* row = cellOf(grid, item);
        // A failed assertion returns from this helper only; the calling test carries on.
        ASSERT_NE(row, nullptr);
        IIMouseEvent event(row, button, isDouble, 0);
        // The caller has to flag a loot grid, as the grid itself is not compared with the loot
        // panel's. Without the flag the equipment screen must exist for the comparison, and a grid
        // that is not its own is taken to be the steal panel's.
        if (loot)
            screen->lootPanel()->onSourceRowMouse(event);
        else if (grid == equip()->inventoryPanel())
            equip()->onRowMouse(event);
        else
            screen->stealPanel()->onVictimRowMouse(event);
    }
    void dropFromEquip(EntityHandle item, halcyx::WWindow* target)
    {
        WIIBase* row = cellOf(equip()->inventoryPanel(), item);
        ASSERT_NE(row, nullptr);
        // The event goes directly to the screen's handler without any mouse input; the target
        // widget says where the item was released.
        equip()->onRowDrop(IIDragDropEvent(row, target, Point{5, 5}));
    }
    // Whether the message log got the line after its first lines.
    bool logged(const std::string& line, size_t after) const
    {
        // The index is the log's size taken before the action, so the same line left by an earlier
        // case cannot satisfy the check.
        const std::vector<WideString>& log = screen->messageLog();
        for (size_t i = after; i < log.size(); ++i)
            if (log[i].toUtf8() == line)
                return true;
        return false;
    }
    // Puts the unit under the cursor of the world view.
    void underCursor(Entity* unit) { world().map().pickList = {unit}; }

    WGameMain* screen = nullptr;
    Holder* member = nullptr;
    size_t mark_ = 0;
};

TEST_F(EquipmentScreenTest, DoubleClicksEquipIntoTheRightPlaceOrUseOnOneself)
{
    screen->setMode(WGameMain::ModeEquipment);
    ASSERT_NE(equip(), nullptr);
    Item* food = give(member, "food", 4);
    Item* rifle = give(member, "rifle");
    rifle->weapon = true;
    Item* vest = give(member, "vest");
    vest->armour = true;
    Item* key = give(member, "key");
    key->key = true;
    struct Row {
        const char* what;
        Item* item;
        uint8_t code;
        EntityHandle target;
        int32_t value;
    };
    // The food has no kind flag, so it is used, with the member as the target. The others are
    // equipped without a target handle: the vest with 2, the rifle and the key with 1, which is
    // also what the member's getActiveHand() returns.
    const Row rows[] = {{"food", food, GameCommand::Use, member->handle(), 0},
                        {"rifle", rifle, GameCommand::Equip, EntityHandle(), 1},
                        {"armour", vest, GameCommand::Equip, EntityHandle(), 2},
                        {"key", key, GameCommand::Equip, EntityHandle(), 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Marking before the single click makes the later count of one command also prove that
        // selecting queued nothing.
        mark();
        press(equip()->inventoryPanel(), row.item->handle(), 1, false);
        EXPECT_EQ(equip()->selectedItem(), row.item->handle()) << "a single click selects";
        press(equip()->inventoryPanel(), row.item->handle(), 1, true);
        EXPECT_EQ(equip()->selectedItem(), EntityHandle());
        ASSERT_EQ(sent().size(), 1u);
        EXPECT_EQ(sent()[0].code, row.code);
        EXPECT_EQ(sent()[0].actorIndex, member->handle().index());
        EXPECT_EQ(sent()[0].handleA, row.target);
        EXPECT_EQ(sent()[0].handleB, row.item->handle());
        EXPECT_EQ(sent()[0].parameterValue(), row.value);
    }
}

TEST_F(EquipmentScreenTest, TheSelectedItemShowsItsDescriptionUntilTheBackgroundIsPressed)
{
    screen->setMode(WGameMain::ModeEquipment);
    Item* rifle = give(member, "rifle");
    // Visibility is read after a frame each time, here and after both presses, so the panels have
    // had an update in which to swap.
    bed.frames(1);
    EXPECT_TRUE(equip()->statDisplay()->isVisible());
    press(equip()->inventoryPanel(), rifle->handle(), 1, false);
    bed.frames(1);
    EXPECT_TRUE(equip()->itemDisplay()->isVisible());
    EXPECT_FALSE(equip()->statDisplay()->isVisible());
    // Pressing the equipment screen itself, not a row, is what gives up the selection.
    equip()->onMousePress(Point{300, 300}, 1, 0);
    bed.frames(1);
    EXPECT_FALSE(equip()->itemDisplay()->isVisible());
    EXPECT_TRUE(equip()->statDisplay()->isVisible());
}

TEST_F(EquipmentScreenTest, ARightClickWithLootOpenHandsTheWholeStackOverWithoutACount)
{
    Holder* chest = holder(0, false);
    chest->actor = false;
    screen->openLoot(member->handle(), chest->handle());
    ASSERT_NE(screen->lootPanel(), nullptr);
    Item* rounds = give(member, "rounds", 30);
    // With 10 of the 30 held back, a command that left them out would carry 20. Taking from a
    // source differs: the loot test expects 12 - 2 = 10.
    rounds->nlCount = 10;
    mark();
    // No keys are scripted for a count dialog, so the command has to come from the click alone.
    press(equip()->inventoryPanel(), rounds->handle(), 2, false);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].code, GameCommand::Transfer);
    EXPECT_EQ(sent()[0].handleA, chest->handle());
    EXPECT_EQ(sent()[0].parameterValue(), 30) << "held-back units included";
}

TEST_F(EquipmentScreenTest, DropsOnTheWorldGiveTradeRefuseOrDrop)
{
    screen->setMode(WGameMain::ModeEquipment);
    Item* rounds = give(member, "rounds", 5);
    Holder* mate = holder(Local, true);
    Holder* trader = holder(Other, false);
    trader->trader = true;
    player(Local).info.team = 1;
    player(Other).info.team = 2;
    // Different teams with a feeling of 0 let the single-player trader row open barter; the loop
    // at the end lowers the feeling to -5 to get a refusal.
    world().setPlayerAlignment(0, Local, Other);
    struct Row {
        const char* what;
        Entity* under;
        bool network;
        bool inReach;
        bool asks;
        uint8_t code;  // 0: no command
        int32_t mode;  // the panel mode afterwards
        const char* log; // the refusal shown, "" for none
    };
    const Row rows[] = {
        {"own member in reach", mate, false, true, true, GameCommand::Transfer, WGameMain::ModeEquipment, ""},
        {"own member out of reach", mate, false, false, false, 0, WGameMain::ModeEquipment, "Too far away."},
        {"trader in single player", trader, false, true, false, 0, WGameMain::ModeBarter, ""},
        {"bare ground", nullptr, false, true, true, GameCommand::Drop, WGameMain::ModeEquipment, ""},
        {"another player's unit in a network game", trader, true, true, true, GameCommand::Drop,
         WGameMain::ModeEquipment, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        world().multiplayer = row.network ? 1 : 0;
        // The trader row ends in barter mode, so each row goes back to the equipment screen before
        // its drop.
        screen->setMode(WGameMain::ModeEquipment);
        member->inReach = row.inReach;
        underCursor(row.under);
        // For bare ground underCursor() has just stored a list with one null pointer, so the list
        // is emptied to mean that nothing was hit.
        if (row.under == nullptr)
            world().map().pickList.clear();
        mark();
        const size_t logLines = screen->messageLog().size();
        // The count dialog runs inside the drop call, so the keys that answer it must be queued
        // beforehand.
        if (row.asks)
            acceptCount();
        dropFromEquip(rounds->handle(), screen->view());
        // Scripted keys that were not used up must not reach the next row.
        bed.input().clear();
        if (row.code == 0) {
            EXPECT_TRUE(sent().empty());
        } else {
            ASSERT_EQ(sent().size(), 1u);
            EXPECT_EQ(sent()[0].code, row.code);
            EXPECT_EQ(sent()[0].parameterValue(), 5) << "the count dialog's full count";
        }
        EXPECT_EQ(screen->mode(), row.mode);
        if (row.log[0] != 0) {
            EXPECT_TRUE(logged(row.log, logLines));
        }
    }

    // A trader who is an enemy, or who cannot barter now, refuses.
    world().multiplayer = 0;
    underCursor(trader);
    for (int8_t feeling : {int8_t{-5}, int8_t{0}}) {
        SCOPED_TRACE(feeling);
        world().setPlayerAlignment(feeling, Local, Other);
        // Each pass leaves one cause for the refusal. At -5 the trader flag is set, so the feeling
        // refuses; at 0 the flag is cleared, so canBarter() and canBarterNow() do.
        trader->trader = feeling < 0;
        screen->setMode(WGameMain::ModeEquipment);
        const size_t logLines = screen->messageLog().size();
        mark();
        dropFromEquip(rounds->handle(), screen->view());
        EXPECT_TRUE(sent().empty());
        EXPECT_EQ(screen->mode(), WGameMain::ModeEquipment);
        EXPECT_TRUE(logged("No trade now.", logLines));
    }
}

TEST_F(EquipmentScreenTest, AnItemDraggedOverTheWorldViewPicksWhatLiesUnderIt)
{
    screen->setMode(WGameMain::ModeEquipment);
    Item* rounds = give(member, "rounds", 3);
    bed.frames(1);
    WIIBase* row = cellOf(equip()->inventoryPanel(), rounds->handle());
    ASSERT_NE(row, nullptr);
    bed.frames(1);
    // The pick a plain move over the view asks for at a point of its right half.
    const Point over{600, 300};
    // The view's mouse handler takes points relative to the view, while the scripted drag below
    // uses screen points, hence the subtraction.
    const Point viewAt = screen->view()->getScreenPosition();
    ASSERT_TRUE(screen->view()->isVisible());
    screen->view()->onMouseMove(Point{over.x - viewAt.x, over.y - viewAt.y}, 0);
    const halcyx::Rect expected = world().map().pickRect;
    // Overwrites the rectangle left by the plain move, so that a match later can only come from a
    // pick made during the drag.
    world().map().pickRect = halcyx::Rect{0, 0, 1, 1};

    // The row holds the mouse while the item is dragged there: the view sees no move of its own.
    const Point from = row->getScreenPosition();
    bool picked = false;
    // The check runs inside the script, while the button is still down, because the release that
    // follows ends the drag. The script only plays in bed.play(), so the locals captured by
    // reference are still alive.
    bed.input().mouseDown(Point{from.x + 10, from.y + 10}).move(over).idle(1).then([&] {
        screen->view()->onUpdate();
        picked = world().map().pickRect == expected;
    });
    bed.input().mouseUp(over);
    bed.play(2);
    EXPECT_TRUE(picked) << "a drop on the view names what lies under the release point";
}

TEST_F(EquipmentScreenTest, ArmourGoesOnThroughItsSlotAndComesOffWhenDraggedToTheGrid)
{
    screen->setMode(WGameMain::ModeEquipment);
    Item* vest = give(member, "vest");
    vest->armour = true;
    Item* bread = give(member, "bread");
    mark();
    // Bread has no armour flag, so the slot must turn it away; the vest dropped next gives the
    // only command since the mark.
    dropFromEquip(bread->handle(), equip()->armourSlot());
    EXPECT_TRUE(sent().empty()) << "only armour fits the slot";
    dropFromEquip(vest->handle(), equip()->armourSlot());
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].code, GameCommand::Equip);
    EXPECT_EQ(sent()[0].parameterValue(), 2);

    Item* worn = give(member, "coat");
    worn->armour = true;
    // The coat lies in the pack and is also named as worn, so getItemInSlot(2) returns it and the
    // slot shows it after the next frame.
    member->worn = worn->handle();
    bed.frames(1);
    WIIArmor* slot = equip()->armourSlot();
    ASSERT_EQ(slot->item(), worn->handle());
    mark();
    // Released over the grid (the slot's point plus the offset lands inside it).
    const Point grid = equip()->inventoryPanel()->getScreenPosition();
    const Point from = slot->getScreenPosition();
    // The offset counts from the slot's corner. With the slot at (100, 50) and the grid at (200,
    // 80) it is (140, 90), which lands at (240, 140), or 40 and 60 inside the grid. Both drops
    // name the whole equipment screen as target, so only the point tells the grid from its
    // surroundings.
    IIDragDropEvent drop(slot, equip(), Point{grid.x + 40 - from.x, grid.y + 60 - from.y});
    equip()->onArmourDrop(drop);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].code, GameCommand::Unequip);
    EXPECT_EQ(sent()[0].handleB, worn->handle());
    mark();
    equip()->onArmourDrop(IIDragDropEvent(slot, equip(), Point{5, 5}));
    EXPECT_TRUE(sent().empty()) << "released beside the grid";
}

TEST_F(EquipmentScreenTest, LootTakesTheAvailableCountAndTakeAllNothingFromAnEmptySource)
{
    Holder* chest = holder(0, false);
    chest->actor = false;
    screen->openLoot(member->handle(), chest->handle());
    WLoot* loot = screen->lootPanel();
    ASSERT_NE(loot, nullptr);
    EXPECT_EQ(loot->source(), chest->handle());
    mark();
    // The chest's pack is still empty here; the same press further down, with items in it, does
    // queue a command.
    loot->onTakeAll(halcyx::ButtonPressEvent(nullptr, Point{0, 0}));
    EXPECT_TRUE(sent().empty()) << "an empty source";

    Item* rounds = give(chest, "rounds", 12);
    rounds->nlCount = 2;
    Item* lent = give(chest, "lent", 3);
    bed.frames(1);
    // Of the 12 rounds 2 are held back, so the command asks for 12 - 2 = 10.
    press(loot->inventoryPanel(), rounds->handle(), 2, false, true);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].code, GameCommand::Take);
    EXPECT_EQ(sent()[0].handleA, chest->handle());
    EXPECT_EQ(sent()[0].handleB, rounds->handle());
    EXPECT_EQ(sent()[0].parameterValue(), 10);
    // All 3 of these are now held back, leaving none available, while the rounds still have 10.
    lent->nlCount = 3;
    mark();
    WIIBase* row = cellOf(loot->inventoryPanel(), rounds->handle());
    lent->nlCount = 3;
    loot->onSourceRowMouse(IIMouseEvent(row, 2, false, 0));
    loot->onTakeAll(halcyx::ButtonPressEvent(nullptr, Point{0, 0}));
    // The right click queued the first command and Take All the second, hence the index 1 below.
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(sent()[1].code, GameCommand::TakeAll);

    // A drop on a squad portrait takes for that member, though another is selected.
    Holder* mate = holder(Local, true);
    // The mate is in the squad but not selected, so the actor index in the command shows whether
    // the portrait or the selection decided.
    auto* portrait = new WSquadMember(screen, halcyx::Rect{0, 0, 80, 40}, 1, screen->view());
    portrait->setMember(mate->handle());
    mark();
    // Unlike the right click, a drop asks for the count, so its answer is queued first.
    acceptCount();
    loot->onSourceRowDrop(IIDragDropEvent(cellOf(loot->inventoryPanel(), rounds->handle()), portrait, Point{1, 1}));
    bed.input().clear();
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].actorIndex, mate->handle().index());
    // Still 10, because the earlier commands were only queued and the chest keeps its 12 rounds.
    EXPECT_EQ(sent()[0].parameterValue(), 10);

    // Nobody selected: nothing is queued.
    member->setSelected(false, 2);
    // The member was the only one selected, so the same right click that queued a command before
    // now has nobody to act for.
    mark();
    loot->onSourceRowMouse(IIMouseEvent(cellOf(loot->inventoryPanel(), rounds->handle()), 2, false, 0));
    EXPECT_TRUE(sent().empty());
    portrait->close(halcyx::kExitCancel);
}

TEST_F(EquipmentScreenTest, AShutContainerOrALeftVehicleClosesPanels)
{
    Holder* chest = holder(0, false);
    chest->actor = false;
    screen->openLoot(member->handle(), chest->handle());
    // This frame shows that an open container leaves the panel up, so the closing after the next
    // one is due to the flag.
    bed.frames(1);
    EXPECT_EQ(screen->mode(), WGameMain::ModeLoot);
    chest->closed = true;
    bed.frames(1);
    EXPECT_EQ(screen->mode(), WGameMain::ModeNone);

    Holder* car = holder(0, false);
    car->actor = false;
    car->vehicleKind = true;
    // The member sits in the car before its loot opens; leaving it later is the only change
    // between the two mode checks.
    member->setVehicle(car->handle());
    screen->openLoot(member->handle(), car->handle());
    bed.frames(1);
    EXPECT_EQ(screen->mode(), WGameMain::ModeLoot);
    member->setVehicle(EntityHandle());
    bed.frames(1);
    EXPECT_EQ(screen->mode(), WGameMain::ModeEquipment) << "only the equipment screen stays";

    screen->openLoot(member->handle(), chest->handle());
    // The chest was still shut when the panel opened. It is opened again before a frame runs, so
    // that only its destruction can close the panel.
    chest->closed = false;
    chest->destroy();
    bed.frames(2);
    EXPECT_EQ(screen->mode(), WGameMain::ModeNone) << "the source is gone";
}

TEST_F(EquipmentScreenTest, StealingNeedsExactlyOneThiefAndShowsEveryCategory)
{
    Holder* settler = holder(Other, false);
    Item* watch = give(settler, "watch", 2);
    screen->openSteal(member->handle(), settler->handle());
    WSteal* steal = screen->stealPanel();
    ASSERT_NE(steal, nullptr);
    EXPECT_EQ(steal->victim(), settler->handle());
    EXPECT_FALSE(steal->inventoryPanel()->categoryList()->isVisible());
    bed.frames(1);

    Holder* second = holder(Local, true);
    // The member from the fixture is still selected, which makes two.
    second->setSelected(true, 2);
    mark();
    press(steal->inventoryPanel(), watch->handle(), 2, false);
    EXPECT_TRUE(sent().empty()) << "two selected: no thief";

    // Only the first member stays selected. No new mark is needed, since the refused attempt
    // queued nothing.
    second->setSelected(false, 3);
    press(steal->inventoryPanel(), watch->handle(), 2, false);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].code, GameCommand::Steal);
    EXPECT_EQ(sent()[0].handleA, settler->handle());
    // Both watches are asked for, as none is held back and no count dialog is answered.
    EXPECT_EQ(sent()[0].parameterValue(), 2);

    settler->destroy();
    bed.frames(2);
    EXPECT_EQ(screen->mode(), WGameMain::ModeNone);
}

TEST_F(EquipmentScreenTest, AHandClickMakesItsItemTheSelectedOne)
{
    screen->setMode(WGameMain::ModeEquipment);
    Item* pistol = give(member, "pistol");
    pistol->weapon = true;
    bed.frames(1);
    WIIHand* hand = screen->gameBar()->hand(0);
    // The hand is filled directly, since Holder reports an item for slot 2 only, and clicked
    // before another frame runs.
    hand->setItem(pistol->handle());
    screen->gameBar()->onHandMouse(IIMouseEvent(hand, 1, false, 0));
    EXPECT_EQ(equip()->selectedItem(), pistol->handle());
}

TEST_F(EquipmentScreenTest, ThePickUpCountIsAsked)
{
    Holder* ground = holder(0, false);
    Item* rounds = give(ground, "rounds", 7);
    mark();
    // Asking for the count waits for the dialog to close, so the typed 3 and Return are scripted
    // before the call; the command then carries 3 of the 7 rounds.
    bed.input().idle(2).key('3', '3').key(dialogkeys::kReturn).idle(2);
    screen->askPickUpCount(member->handle(), rounds->handle());
    bed.input().clear();
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].code, GameCommand::PickUp);
    EXPECT_EQ(sent()[0].parameterValue(), 3);

    mark();
    // Escape closes the dialog without a count, and a fresh mark keeps the first pick-up out of
    // the check.
    bed.input().idle(2).key(dialogkeys::kEscape).idle(2);
    screen->askPickUpCount(member->handle(), rounds->handle());
    bed.input().clear();
    EXPECT_TRUE(sent().empty()) << "cancelled";
}

} // namespace
} // namespace ingametest
