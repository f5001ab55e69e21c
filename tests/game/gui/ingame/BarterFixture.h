/*
 * Builds a running game screen with two sides ready to trade. A test stocks a side with give,
 * opens barter or gambling with open, moves stacks with put, and then compares what each side
 * holds with what lies in its offer. The texts are written before the language is loaded, and the
 * screen is opened before the dealers are made. On the way out the screen leaves its mode before
 * the shared barter state is cleared. Messages sent to the report sink gather in one list that
 * each new fixture empties.
 */
#pragma once
// The barter table's test fixture: two dealers whose prices are the items'
// face value, a customer of the local player and a trader, and a
// quartermaster whose campaign stock is a lamp and an empty entry.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/Language.h"
#include "common/WKYVButton.h"
#include "common/WKYVText.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/collectable/Collectable.h"
#include "game/entity/placed/Inventory.h"
#include "game/gui/ingame/BarterTable.h"
#include "game/gui/ingame/WBarter.h"
#include "game/widgets/BarterState.h"
#include "game/widgets/WInvActor.h"
#include "halcyx/gui/WidgetEvents.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace ingametest {

// A side of the table whose prices are the items' face value, so totals read plainly.
class Dealer : public Actor {
public:
    using Actor::attributes_;
    using Actor::barterInScrip_;
    using Actor::canBarter_;
    using Actor::canGamble_;
    using Actor::currentAction_;
    using Actor::isQuarterMaster_;
    using Actor::status_;
    // Multiplies count by base value, so three lamps of 70 cost 210. The partner plays no part,
    // and the item's handle must be valid because it is used unchecked.
    int32_t tradePrice(EntityHandle, EntityHandle item) override
    {
        return item.get()->getQuantity() * item.get()->getValueBase();
    }
    // The same price both ways, so neither side gains a margin and two equal piles balance
    // exactly.
    int32_t salePrice(EntityHandle partner, EntityHandle item) override { return tradePrice(partner, item); }
    // A side that refuses what is not forced on it.
    UseResult addItem(EntityHandle item, EntityHandle& holder, int32_t count, bool force) override
    {
        // Turns the item away before the base class sees it, so nothing has moved. A forced add
        // still goes through.
        if (refuses && !force)
            return Reason(Reason::BadItem);
        return Actor::addItem(item, holder, count, force);
    }
    bool refuses = false;
};

// A global because the sink's lambda captures nothing and so cannot reach the fixture. Being
// inline, it is one list for all the sources that include this header.
inline std::vector<std::string> barterReports;

class BarterTest : public InGameFixture {
protected:
    BarterTest()
    {
        // The list outlives each fixture, so reports left by the test before must go first.
        barterReports.clear();
        halcyx::setReportSink([](const char* text) { barterReports.emplace_back(text); });
        const std::string sentinel = "sentinel = !\r\n";
        for (const char* table : {"gui/help_text.txt", "game/combat.txt", "game/ammo.txt", "game/weapon.txt",
                                  "game/taunts.txt", "game/items.txt", "game/characters.txt", "game/reason.txt"})
            writeFile(std::string("locale/") + table, sentinel);
        // These two tables also carry the few texts the tests need to recognise; the tables above
        // hold only the sentinel entry.
        writeFile("locale/gui/gui_text.txt", sentinel + "gamble_NPCNo3 = {Not with you.}\r\n");
        writeFile("locale/game/misc.txt", sentinel + "barter_badItem = {Not that money.}\r\n"
                                                          "short_ringPullsCode = {rp}\r\n");
        language.load(WideString("locale"));
        screen = &openMain();
        customer = dealer(Local);
        customer->setSelected(true, 1);
        trader = dealer(Other);
        trader->canBarter_ = 1;
    }
    ~BarterTest() override
    {
        // Leaves the barter or gamble mode first, while the shared state it works with still
        // exists.
        screen->setMode(WGameMain::ModeNone);
        BarterState::clear();
    }

    Dealer* dealer(int32_t owner)
    {
        auto* actor = static_cast<Dealer*>(world().entities().addEntity(std::make_unique<Dealer>()));
        actor->init();
        actor->setPlayerIndex(owner);
        actor->status_.hitPoints = 20;
        // Makes an inventory only if init did not, since give and held use it without checking.
        if (!actor->getInventory().isValid())
            actor->setInventory(Inventory::createInWorld()->handle());
        // Only the local player's dealers join a member list; the trader stays out of it.
        if (owner == Local)
            player(owner).members.push_back(actor->handle());
        return actor;
    }
    static Collectable* item(const char* name, int32_t value, int32_t count)
    {
        auto* made = static_cast<Collectable*>(Collectable::ClassTypeCollectable.create(true));
        made->setDisplayName(WideString(name));
        made->setValueBase(value);
        made->setQuantity(count);
        return made;
    }
    // Adds to the inventory itself and not through the dealer, so a side set to refuse can still
    // be stocked. Returns the handle that addItem reports as the holder, which is the one to pass
    // on to put.
    EntityHandle give(Actor* to, const char* name, int32_t value, int32_t count)
    {
        EntityHandle holder;
        to->getInventory().get()->addItem(item(name, value, count)->handle(), holder, count, true);
        return holder;
    }
    // name x count of each stack the container holds, in list order.
    static std::vector<std::string> stacks(EntityHandle container)
    {
        std::vector<EntityHandle> items;
        container.get()->listItems(items);
        std::vector<std::string> out;
        // Leaves out dead handles and empty stacks, so an offer that was taken back reads as
        // nothing at all.
        for (EntityHandle handle : items)
            if (handle.isValid() && handle.get()->getQuantity() > 0)
                out.push_back(handle.get()->getDisplayName().toUtf8() + " x" +
                              std::to_string(handle.get()->getQuantity()));
        return out;
    }
    // Gives a null handle for an empty container. Unlike stacks it does not skip empty entries.
    static EntityHandle first(EntityHandle container)
    {
        std::vector<EntityHandle> items;
        container.get()->listItems(items);
        return items.empty() ? EntityHandle() : items.front();
    }
    std::vector<std::string> held(Actor* side) { return stacks(side->getInventory()); }
    // The offer lies in the side's linked entity, which must exist before this is called.
    std::vector<std::string> offered(Actor* side) { return stacks(side->getLinkedEntity()); }

    // Any mode other than barter opens gambling. A failed check here ends only this function, and
    // the calling test carries on.
    void open(int32_t mode)
    {
        if (mode == WGameMain::ModeBarter)
            screen->openBarter(customer->handle(), trader->handle());
        else
            screen->openGamble(customer->handle(), trader->handle());
        ASSERT_EQ(screen->mode(), mode);
        ASSERT_NE(screen->barterTable(), nullptr);
    }
    // Moves the whole stack. The screen's current mode decides which table is meant, so open has
    // to come first.
    void put(Actor* owner, EntityHandle stack)
    {
        putOnBarterTable(&bed.manager(), screen->mode() == WGameMain::ModeGamble, owner->handle(), stack,
                         stack.get()->getQuantity());
    }
    // The text under an offer window.
    static std::string total(WInvActor* panel)
    {
        // Brings the panel up to date first, or the text could belong to an earlier offer.
        panel->rebuild();
        return panel->statusText()->text().toUtf8();
    }

    WGameMain* screen = nullptr;
    Dealer* customer = nullptr;
    Dealer* trader = nullptr;
};

class QuarterMasterTest : public BarterTest {
protected:
    // Runs after the base constructor, so the trader and the campaign data are already there to be
    // changed.
    QuarterMasterTest()
    {
        trader->isQuarterMaster_ = 1;
        // The scrip and a stock item as entity files.
        std::filesystem::create_directories(folder / "entities/items/money");
        EXPECT_TRUE(saveEntityFile(WideString(kScripEntityPath), item("scripKYV", 1, 1)->handle()));
        EXPECT_TRUE(saveEntityFile(WideString("entities/items/money/lamp.ent"), item("lamp", 70, 1)->handle()));
        // The two lists go together by position: one lamp, and none of the second item, for which
        // no file is written here.
        campaignData->quarterMasterItems = {WideString("entities/items/money/lamp.ent"),
                                            WideString("entities/items/money/none.ent")};
        campaignData->quarterMasterCounts = {1, 0};
    }
};

} // namespace ingametest
