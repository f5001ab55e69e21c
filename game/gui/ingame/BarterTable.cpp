/*
 * Moves goods between two characters and their offers, for barter, gambling and trade with a
 * quartermaster. The sides are read from the shared BarterState, and a side's offer is the
 * container linked to its actor. putOnBarterTable and takeFromBarterTable fill and empty the
 * offers; then barterTrade swaps them, gambleOnTable hands one over, or returnBarterOffers gives
 * them back. A transfer result whose flags are 0 counts as success. For a quartermaster,
 * lendQuarterMasterStock comes before the trade and returnQuarterMasterStock after it.
 */
#include "game/gui/ingame/BarterTable.h"

#include <algorithm>
#include <vector>

#include "game/campaign/CampaignData.h"
#include "common/Language.h"
#include "common/WKYVMessageBox.h"
#include "game/core/Attributes.h"
#include "game/core/Skills.h"
#include "game/core/Stats.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/placed/Inventory.h"
#include "game/widgets/BarterState.h"
#include "game/widgets/WInvActor.h"
#include "game/widgets/WMoveStackInput.h"
#include "game/world/EntityNames.h"
#include "game/world/World.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv {

using halcyx::WideString;

namespace {

Actor* asActor(EntityHandle handle)
{
    // The cast gives null for an entity of another class, so callers need one null test for both a
    // stale handle and a non-actor.
    return handle.isValid() ? dynamic_cast<Actor*>(handle.get()) : nullptr;
}

// The offer container of an actor; null for anything else.
EntityHandle offerOf(EntityHandle side)
{
    Actor* actor = asActor(side);
    return actor != nullptr ? actor->getLinkedEntity() : EntityHandle();
}

// The items of a container that still hold units (emptied stacks stay listed until the list is cleaned).
std::vector<EntityHandle> heldItems(EntityHandle container)
{
    // The result is a separate list of handles, so callers can move items out of the container
    // while they walk it.
    std::vector<EntityHandle> items;
    if (!container.isValid())
        return items;
    container.get()->listItems(items);
    std::erase_if(items, [](EntityHandle item) { return !item.isValid() || item.get()->getQuantity() <= 0; });
    return items;
}

int32_t statOf(EntityHandle side, int32_t stat)
{
    // An entity without attributes counts as 0, which keeps the gambling formula usable for it.
    const Attributes* block = side.get()->getAttributes();
    return block != nullptr ? block->stats.value(stat) : 0;
}

int32_t skillOf(EntityHandle side, int32_t skill)
{
    const Attributes* block = side.get()->getAttributes();
    return block != nullptr ? block->skills.value(skill) : 0;
}

// Gives moved units to the recipient. When it refuses them they go back to the owner, forced; when that
// fails too, onto the ground at the recipient. Nothing is destroyed.
void deliver(EntityHandle moved, EntityHandle recipient, EntityHandle owner)
{
    if (!moved.isValid())
        return;
    const int32_t count = moved.get()->getQuantity();
    EntityHandle holder;
    if (recipient.isValid() && recipient.get()->addItem(moved, holder, count, false).flags == 0)
        return;
    // The path is read before the next attempt, because the warning needs it after the units may
    // have found a new holder.
    const WideString path = moved.get()->entPath();
    if (owner.isValid() && owner.get()->addItem(moved, holder, count, true).flags == 0) {
        HX_WARNING("barter: %s refused by its new holder, back with its owner", path.toUtf8().c_str());
        return;
    }
    World* world = World::current.get();
    if (world != nullptr && recipient.isValid())
        world->dropItemAt(moved, count, recipient.get()->position);
    HX_WARNING("barter: %s could not be placed, left on the ground", path.toUtf8().c_str());
}

// Every stack of the container goes whole to the recipient (else back to the owner, else onto the ground).
void moveOffer(EntityHandle container, EntityHandle recipient, EntityHandle owner)
{
    for (EntityHandle item : heldItems(container)) {
        EntityHandle moved;
        // A stack that cannot be taken out stays in the offer, and the remaining stacks still
        // move.
        if (container.get()->removeItem(item, moved, item.get()->getQuantity(), 0).flags != 0)
            continue;
        deliver(moved, recipient, owner);
    }
}

// The count to move: asked for a negative count, the count itself otherwise.
int32_t countToMove(halcyx::WWindow* manager, EntityHandle item, int32_t count)
{
    // Zero passes through unasked and makes the callers move nothing.
    if (count >= 0)
        return count;
    return WMoveStackInput::askCount(manager, EntityHandle(), item, 0);
}

// After every move: the quartermaster's scrip, then the windows' refresh.
void afterMove(halcyx::WWindow* manager, bool gamble)
{
    // Balancing comes before the refresh so that the windows also show the scrip it moved. Outside
    // a gamble the trader's handle is used here, so a barter move needs a trader on the table.
    if (!gamble && BarterState::tableTrader.get()->isQuarterMaster())
        balanceQuarterMasterScrip(manager, BarterState::tableTrader, BarterState::tableCustomer);
    touchBarterContainers();
}

// The last scrip stack of a container, if any.
EntityHandle lastScrip(const std::vector<EntityHandle>& items)
{
    EntityHandle found;
    for (EntityHandle item : items)
        if (item.get()->isScrip())
            found = item;
    return found;
}

} // namespace

GambleOdds gambleOdds(const GambleSides& s)
{
    GambleOdds odds;
    // The sum is formed in 64 bits because two large 32-bit totals could overflow. A pot of zero
    // would also make the division below meaningless, so it ends here.
    const int64_t pot = int64_t{s.customerTotal} + s.traderTotal;
    if (pot <= 0) {
        odds.empty = true;
        return odds;
    }
    // The share is rounded to a float first; the percentage is then taken without a second rounding.
    const float share = static_cast<float>(s.customerTotal) / static_cast<float>(pot);
    odds.stake = halcyx::toIntChecked(static_cast<double>(share) * 100.0);
    // The stake is the customer's percentage of the pot; the skill ratio scales it and the luck
    // difference is added. Totals of 500 and 500 give a stake of 50; with gambling 60 against 40
    // and luck 7 against 5, the chance is 50 * 160 / 140 + 2, or 59.
    odds.chance = halcyx::toIntChecked(static_cast<double>(odds.stake) * (s.customerGambling + 100) /
                                           (s.traderGambling + 100) +
                                       (s.customerLuck - s.traderLuck));
    // Charisma raises the willingness, while hate and a high stake lower it. With charisma 5, hate
    // 20 and stake 50 it is 20 - 20 + 45 - 50 = -5, so the trader refuses, with number 20 / 10 + 1
    // = 3. Below -30, or with a stake above 90, the number is 0 whatever the hate.
    odds.willingness = s.customerCharisma * 4 - s.hate + 45 - odds.stake;
    if (odds.willingness < 0 || odds.stake > 90) {
        if (odds.willingness < -30 || odds.stake > 90)
            odds.refusal = 0;
        else
            odds.refusal = std::clamp(s.hate / 10 + 1, 1, 6);
    }
    return odds;
}

bool isBarterItemAllowed(EntityHandle item)
{
    // The trader's currency decides: one who deals in scrip takes no pull tabs, and one who does
    // not takes no scrip. Other goods pass in both cases.
    Entity* entity = item.get();
    if (BarterState::tableTrader.get()->bartersInScrip())
        return !entity->isPullTabs();
    return !entity->isScrip();
}

void touchBarterContainers()
{
    for (EntityHandle side : {BarterState::tableCustomer, BarterState::tableTrader}) {
        if (!side.isValid())
            continue;
        side.get()->getInventory().get()->markChanged();
        offerOf(side).get()->markChanged();
    }
}

int32_t barterOfferTotal(EntityHandle side)
{
    // A side that is no actor or has no offer totals 0, since heldItems then returns an empty
    // list.
    int32_t total = 0;
    for (EntityHandle item : heldItems(offerOf(side)))
        total += WInvActor::offerPrice(side, item);
    return total;
}

void putOnBarterTable(halcyx::WWindow* manager, bool gamble, EntityHandle owner, EntityHandle item, int32_t count)
{
    // The currency rule applies to the customer's goods; the trader's items are not tested.
    // Without a manager window the refusal happens without a message.
    if (owner == BarterState::tableCustomer && !isBarterItemAllowed(item)) {
        if (manager != nullptr)
            WKYVMessageBox::showError(manager, language.rules().get(WideString("barter_badItem")));
        return;
    }
    count = countToMove(manager, item, count);
    if (count > 0) {
        Actor* actor = asActor(owner);
        EntityHandle moved;
        // The units leave the owner before the offer is asked to take them, so on a refusal they
        // have no holder. They are then forced back into the owner's inventory.
        if (actor != nullptr && actor->removeItemForTransfer(item, moved, count).flags == 0) {
            EntityHandle holder;
            EntityHandle offer = actor->getLinkedEntity();
            if (!offer.isValid() || offer.get()->addItem(moved, holder, count, false).flags != 0)
                actor->addItem(moved, holder, count, true);
        }
    }
    // This runs even when nothing was moved, for example after a count of 0.
    afterMove(manager, gamble);
}

void takeFromBarterTable(halcyx::WWindow* manager, bool gamble, EntityHandle owner, EntityHandle item, int32_t count)
{
    // This mirrors putOnBarterTable: units the owner refuses are forced back into the offer. There
    // is no currency test, because goods are going back to their own side.
    count = countToMove(manager, item, count);
    EntityHandle offer = offerOf(owner);
    if (count > 0 && offer.isValid()) {
        EntityHandle moved;
        if (offer.get()->removeItem(item, moved, count, 0).flags == 0) {
            EntityHandle holder;
            if (owner.get()->addItem(moved, holder, count, false).flags != 0)
                offer.get()->addItem(moved, holder, count, true);
        }
    }
    afterMove(manager, gamble);
}

void barterTrade()
{
    EntityHandle customer = BarterState::tableCustomer;
    EntityHandle trader = BarterState::tableTrader;
    if (!customer.isValid() || !trader.isValid())
        return;
    // Both lists are taken before anything moves.
    EntityHandle customerOffer = offerOf(customer);
    EntityHandle traderOffer = offerOf(trader);
    // No prices are compared here, so both offers change hands whatever they are worth; the
    // decision to trade has to be made before the call.
    const std::vector<EntityHandle> fromCustomer = heldItems(customerOffer);
    const std::vector<EntityHandle> fromTrader = heldItems(traderOffer);
    for (EntityHandle item : fromCustomer) {
        EntityHandle moved;
        // The whole stack is taken at once. A stack the trader refuses goes through the fallbacks
        // of deliver and does not hold up the others.
        if (customerOffer.get()->removeItem(item, moved, item.get()->getQuantity(), 0).flags == 0)
            deliver(moved, trader, customer);
    }
    for (EntityHandle item : fromTrader) {
        EntityHandle moved;
        if (traderOffer.get()->removeItem(item, moved, item.get()->getQuantity(), 0).flags == 0)
            deliver(moved, customer, trader);
    }
    touchBarterContainers();
}

void returnBarterOffers()
{
    // The side is passed as both recipient and owner, so a refused return is tried again by force
    // before the goods are dropped on the ground.
    for (EntityHandle side : {BarterState::tableCustomer, BarterState::tableTrader})
        if (side.isValid())
            moveOffer(offerOf(side), side, side);
    touchBarterContainers();
}

WideString gambleRefusalText(const WideString& traderName, int32_t refusal)
{
    WideString key;
    // The refusal number selects the line: 3 gives the key gamble_NPCNo3. The name is escaped
    // below so that its characters are not read as formatting.
    key.format("gamble_NPCNo%d", refusal);
    return halcyx::FormattedText::escape(traderName) + WideString(":\n") + language.guiText().get(key);
}

GambleOutcome gambleOnTable(halcyx::WWindow* parent)
{
    EntityHandle customer = BarterState::tableCustomer;
    EntityHandle trader = BarterState::tableTrader;
    // The trader is needed as an Actor because its hate and its random generator are used below.
    Actor* traderActor = asActor(trader);
    if (!customer.isValid() || traderActor == nullptr || !customer.get()->isActor())
        return GambleOutcome::Nothing;
    GambleSides sides;
    sides.customerTotal = barterOfferTotal(customer);
    sides.traderTotal = barterOfferTotal(trader);
    sides.customerGambling = skillOf(customer, Skills::Gambling);
    sides.traderGambling = skillOf(trader, Skills::Gambling);
    sides.customerLuck = statOf(customer, Stats::Luck);
    sides.traderLuck = statOf(trader, Stats::Luck);
    sides.customerCharisma = statOf(customer, Stats::Charisma);
    sides.hate = traderActor->gambleHate();
    const GambleOdds odds = gambleOdds(sides);
    // Two empty offers leave nothing to win or lose.
    if (odds.empty)
        return GambleOutcome::Nothing;
    if (odds.refusal >= 0) {
        if (parent != nullptr)
            WKYVMessageBox::showError(parent, gambleRefusalText(getEntityName(*traderActor), odds.refusal));
        return GambleOutcome::Refused;
    }
    // The remainder is at most 99, so a chance of 100 or more wins every time.
    const int32_t draw = static_cast<int32_t>(traderActor->random().next() % 100);
    if (draw < odds.chance) {
        // A win raises the trader's hate, more so for a small stake: a stake of 50 adds 50 / 15 =
        // 3, while one above 85 adds 0 by integer division. The customer's own offer stays on the
        // table.
        traderActor->setGambleHate(traderActor->gambleHate() + (100 - odds.stake) / 15);
        moveOffer(offerOf(trader), customer, trader);
        touchBarterContainers();
        return GambleOutcome::Won;
    }
    // A loss calms the trader by 2, but only when the customer's offer was worth more than 100;
    // smaller losses leave the hate as it was.
    if (odds.stake > 0 && sides.customerTotal > 100)
        traderActor->setGambleHate(traderActor->gambleHate() - 2);
    moveOffer(offerOf(customer), trader, customer);
    touchBarterContainers();
    return GambleOutcome::Lost;
}

QuarterMasterLoan lendQuarterMasterStock(EntityHandle trader)
{
    Entity* quarterMaster = trader.get();
    QuarterMasterLoan loan;
    // The trader's own inventory is remembered before it is swapped. If no second one can be
    // created, lent stays empty and the trader keeps its goods, which returnQuarterMasterStock
    // takes as nothing to hand back.
    loan.saved = quarterMaster->getInventory();
    Inventory* lent = Inventory::createInWorld();
    if (lent == nullptr)
        return loan;
    if (campaignData) {
        const CampaignData& campaign = *campaignData;
        // The two lists run in parallel, count i belonging to item i, so the shorter one sets the
        // limit.
        const size_t n = std::min(campaign.quarterMasterItems.size(), campaign.quarterMasterCounts.size());
        for (size_t i = 0; i < n; ++i) {
            const int32_t count = campaign.quarterMasterCounts[i];
            if (count <= 0)
                continue;
            // An entry that cannot be lent stays in the stock.
            EntityHandle item = loadEntityFile(campaign.quarterMasterItems[i], -1);
            if (!item.isValid()) {
                HX_WARNING("quartermaster: no item %s, kept in the stock", campaign.quarterMasterItems[i].toUtf8().c_str());
                loan.kept.emplace_back(campaign.quarterMasterItems[i], count);
                continue;
            }
            item.get()->setQuantity(count);
            EntityHandle holder;
            // A refused item has no holder and is destroyed, but its path and count are kept, so
            // the entry is not lost from the stock when the loan ends.
            if (lent->addItem(item, holder, count, true).flags != 0) {
                item.get()->destroy();
                loan.kept.emplace_back(campaign.quarterMasterItems[i], count);
            }
        }
    }
    loan.lent = lent->handle();
    quarterMaster->setInventory(loan.lent);
    return loan;
}

void returnQuarterMasterStock(EntityHandle trader, const QuarterMasterLoan& loan)
{
    const EntityHandle saved = loan.saved;
    EntityHandle lent = loan.lent;
    // Without a lent inventory the trader still holds its own goods: they are not the stock.
    if (!trader.isValid() || !lent.isValid())
        return;
    Entity* quarterMaster = trader.get();
    if (campaignData) {
        // The stock is rebuilt from what the lent inventory now holds plus the entries set aside.
        // If 10 units were lent and 3 sold, 7 are written back; goods the trader took in are added
        // as well.
        campaignData->quarterMasterItems.clear();
        campaignData->quarterMasterCounts.clear();
        for (EntityHandle item : heldItems(lent))
            campaignData->addQuarterMasterItem(item.get()->entPath(), item.get()->getQuantity());
        for (const auto& [path, count] : loan.kept)
            campaignData->addQuarterMasterItem(path, count);
    }
    // The lent container is destroyed after its contents have been written down. The test keeps
    // the trader's own inventory from being destroyed if both handles name the same one.
    if (lent != saved)
        lent.get()->destroy();
    quarterMaster->setInventory(saved);
}

void balanceQuarterMasterScrip(halcyx::WWindow* manager, EntityHandle trader, EntityHandle customer)
{
    // The moves below go through putOnBarterTable and takeFromBarterTable, which call this
    // function again by way of afterMove. The flag ends that inner call at once; without it the
    // balancing would recurse.
    if (BarterState::balancing != 0 || !trader.isValid() || !customer.isValid())
        return;
    BarterState::balancing = 1;
    Entity* buyer = customer.get();
    EntityHandle traderOffer = offerOf(trader);
    const std::vector<EntityHandle> traderItems = heldItems(traderOffer);
    const std::vector<EntityHandle> customerItems = heldItems(offerOf(customer));
    // vt is the customer's price for the trader's offered goods, and vc is what the customer's
    // goods bring in a sale. Scrip is left out of both, because it is the amount being worked out.
    int32_t vt = 0;
    for (EntityHandle item : traderItems)
        if (!item.get()->isScrip())
            vt += buyer->tradePrice(trader, item);
    int32_t vc = 0;
    for (EntityHandle item : customerItems)
        if (!item.get()->isScrip())
            vc += buyer->salePrice(trader, item);
    EntityHandle st = lastScrip(traderItems);
    EntityHandle sc = lastScrip(customerItems);
    // The customer's goods are worth more, so the trader pays the difference: 500 against 300 puts
    // 200 scrip in its offer. The amount of an existing stack is overwritten, not added to, so
    // repeated calls give the same result.
    if (vc > vt) {
        if (st.isValid()) {
            st.get()->setQuantity(vc - vt);
        } else if (traderOffer.isValid()) {
            EntityHandle scrip = loadEntityFile(WideString(kScripEntityPath), -1);
            if (scrip.isValid()) {
                scrip.get()->setQuantity(vc - vt);
                EntityHandle holder;
                if (traderOffer.get()->addItem(scrip, holder, vc - vt, true).flags != 0)
                    scrip.get()->destroy();
            }
        }
        // The customer owes nothing in this case, so its offered scrip stack goes back whole.
        if (sc.isValid())
            takeFromBarterTable(nullptr, false, customer, sc, sc.get()->getQuantity());
    } else if (vc < vt) {
        const int32_t d = vt - vc;
        const int32_t offered = sc.isValid() ? sc.get()->getQuantity() : 0;
        // The customer owes d. With d at 200, an offer of 250 scrip gets 50 back, while an offer
        // of 120 is topped up by 80 from the inventory.
        if (offered > d) {
            takeFromBarterTable(nullptr, false, customer, sc, offered - d);
        } else {
            for (EntityHandle item : heldItems(buyer->getInventory()))
                if (item.get()->isScrip()) {
                    // The first scrip stack found supplies the missing amount, up to what it
                    // holds. When the offer already equals d the count is 0 and nothing moves.
                    putOnBarterTable(manager, false, customer, item, std::min(item.get()->getQuantity(), d - offered));
                    break;
                }
        }
        // The trader owes nothing here, so scrip left in its offer from an earlier balance is
        // removed.
        if (st.isValid())
            st.get()->destroy();
    } else {
        // Goods of equal value need no scrip on either side: the customer's goes back and the
        // trader's is destroyed.
        if (sc.isValid())
            takeFromBarterTable(nullptr, false, customer, sc, sc.get()->getQuantity());
        if (st.isValid())
            st.get()->destroy();
    }
    // A quartermaster keeps no scrip of its own.
    for (EntityHandle item : heldItems(trader.get()->getInventory()))
        if (item.get()->isScrip())
            item.get()->destroy();
    // The one early return comes before the flag is set, so each run that sets it also reaches
    // this line and clears it.
    BarterState::balancing = 0;
}

} // namespace kyv
