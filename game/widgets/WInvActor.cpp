/*
 * Fills the inventory grid from one actor's container and writes the status line below it. Each
 * rebuild remembers the actor and the container's change count, and needsRebuild compares against
 * these on later updates. Offer mode sends the same steps to the actor's linked container and
 * replaces the weight with the summed prices.
 */
#include "game/widgets/WInvActor.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/Language.h"
#include "common/WKYVText.h"
#include "game/core/Attributes.h"
#include "game/entity/Entity.h"
#include "game/entity/actor/Actor.h"
#include "game/widgets/BarterState.h"
#include "game/gui/WIIList.h"
#include "game/widgets/WInventoryListBox.h"
#include "halcyx/math/Conversion.h"

namespace kyv {

using halcyx::WideString;

// The first key is the category in force at the start, and a key's position is its pull-down
// index. The closing nullptr ends the base constructor's loop.
const char* const WInvActor::kCategories[] = {"all",   "weapons", "smallGuns", "bigGuns", "energyWeapons", "unarmed",
                                              "meleeWeapons", "throwing", "traps", "ammo", "armor", "food",
                                              "chems", "kits", "books", "other", nullptr};

WInvActor::WInvActor(halcyx::WWindow* parent, EntityHandle actor, const halcyx::Rect& rect,
                     const halcyx::EventCallback& rowMouseCallback, const halcyx::EventCallback& rowDropCallback,
                     bool noStatusLine)
    : WInventory(parent, rect, kCategories, rowMouseCallback, rowDropCallback),
      actor_(actor),
      noStatusLine_(noStatusLine ? 1 : 0)
{
    // Called here because a virtual call made during the base constructor would reach the empty
    // WInventory::rebuild.
    rebuild();
}

WInvActor::~WInvActor() = default;

// In offer mode an owner that is not an Actor has no linked container, so the null handle comes
// back.
EntityHandle WInvActor::listedContainer()
{
    Entity* owner = actor_.get();
    if (offerMode_ != 0) {
        auto* actor = dynamic_cast<Actor*>(owner);
        return actor != nullptr ? actor->getLinkedEntity() : EntityHandle();
    }
    // A bare inventory (the network game's item catalogue) lists its own items.
    if (owner->className() == halcyx::WideString("Inventory"))
        return owner->handle();
    return owner->getInventory();
}

bool WInvActor::needsRebuild()
{
    // Changes made while hidden are not lost: the remembered values stay old, so the first update
    // after showing sees the difference.
    if (!isVisible())
        return false;
    if (actor_ != shownActor_)
        return true;
    return listedContainer().get()->changeCount() != shownRevision_;
}

void WInvActor::rebuild()
{
    if (!actor_.isValid())
        actor_ = EntityHandle();
    shownActor_ = actor_;
    EntityHandle container = listedContainer();
    Entity* listed = container.get();
    shownRevision_ = listed->changeCount();
    ++rebuildCount_;

    // Read before setItems replaces the cells and put back afterwards; setTopIndex holds it to the
    // new count if the list got shorter.
    const int32_t top = list_->getTopIndex();
    offerValue_ = 0;
    std::vector<EntityHandle> items;
    listed->listItems(items);
    std::vector<halcyx::WListItem*> cells;
    for (EntityHandle handle : items) {
        Entity* item = handle.get();
        // A stack of 5 with an NL count of 5 leaves 0 and gets no cell; the max keeps a larger NL
        // count from going below zero.
        if (!handle.isValid() || std::max(item->getQuantity() - item->getNLCount(), 0) <= 0)
            continue;
        if (!item->isLootable() || !categoryMatches(currentCategory_, item->getItemCategory()))
            continue;
        auto* cell = new WIIList(rowMouseCallback_, rowDropCallback_);
        cell->setItem(handle);
        cells.push_back(cell);
        if (offerMode_ != 0)
            offerValue_ += offerPrice(actor_, handle);
    }
    list_->setItems(cells);
    list_->setTopIndex(top);

    WideString status;
    if (noStatusLine_ == 0) {
        Entity* owner = actor_.get();
        if (offerMode_ != 0) {
            if (BarterState::tableTrader.get()->bartersInScrip())
                status.formatInto(u"$%d", static_cast<int>(offerValue_));
            else
                status.formatInto(u"%d%s", static_cast<int>(offerValue_),
                                  language.rules().get(WideString("short_ringPullsCode")).c_str());
        } else if (!owner->isQuarterMaster()) {
            // Reached only outside offer mode, and a quartermaster gets no weight line at all.
            const int32_t capacity = owner->getAttributes()->derived.value(Derived::MaxCarryWeight);
            status = weightLine(language.guiText().get(WideString("equipMenu_weight")), owner->getTotalWeight(),
                                capacity);
        }
    }
    statusText_->setText(status);
}

void WInvActor::draw(halcyx::DrawContext&) {}

int32_t WInvActor::offerPrice(EntityHandle side, EntityHandle item)
{
    // Both prices are the customer's towards the trader: what it gets for its own offer, what it pays for the trader's.
    EntityHandle customer = BarterState::tableCustomer;
    const EntityHandle trader = BarterState::tableTrader;
    if (!customer.isValid() || !trader.isValid())
        return 0;
    // Any side other than the customer is priced as the trader's.
    if (side == customer)
        return customer.get()->salePrice(trader, item);
    return customer.get()->tradePrice(trader, item);
}

WideString WInvActor::weightLine(const WideString& label, float weight, int32_t capacity)
{
    // NaN and negative weights count as nothing carried.
    if (!(weight > 0.0f))
        weight = 0.0f;
    else if (weight < 1.0f)
        weight = 1.0f;
    const int32_t carried = halcyx::toIntChecked(weight, 0, INT32_MAX, INT32_MAX);
    if (capacity == 0 || carried == 0)
        return WideString();
    WideString line;
    line.formatInto(u"%s %d/%d", label.c_str(), static_cast<int>(carried), static_cast<int>(capacity));
    return line;
}

} // namespace kyv
