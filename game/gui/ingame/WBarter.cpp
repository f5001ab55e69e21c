/*
 * Carries a trade between two actors through the shared BarterState, whose handles name who trades
 * and what lies between them. The table copies customer and trader from there in its constructor,
 * so both must be set before it is created. It links an offer container to each side that is an
 * Actor; row handlers then move stacks in and out with putOnBarterTable and takeFromBarterTable, a
 * drop passing -1 as the count. A missing link ends the trade in onUpdate, and onClose undoes the
 * setup.
 */
#include "game/gui/ingame/WBarter.h"

#include "common/Language.h"
#include "common/WKYVButton.h"
#include "common/WKYVPullDownList.h"
#include "common/WKYVText.h"
#include "game/entity/Entity.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/placed/Inventory.h"
#include "game/gui/IIDragDropEvent.h"
#include "game/gui/IIMouseEvent.h"
#include "game/gui/ingame/BarterTable.h"
#include "game/gui/ingame/WGameMain.h"
#include "game/gui/ingame/WSquadEquip.h"
#include "game/widgets/BarterState.h"
#include "game/widgets/WInvActor.h"
#include "game/widgets/WInventoryListBox.h"
#include "game/world/World.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/window/WindowWatch.h"

namespace kyv {

using halcyx::Point;
using halcyx::Rect;
using halcyx::WideString;

namespace {

// The window that receives item rows' events on behalf of the manager (the root).
halcyx::WWindow* rootOf(halcyx::WWindow* window)
{
    return window != nullptr ? window->getRoot() : nullptr;
}

// The whole stack of a right click; the row and the panel's side must be valid.
bool isStackClick(const IIMouseEvent& event, EntityHandle side)
{
    return event.isLive() && event.button == 2 && event.isDouble == 0 && event.item.isValid() && side.isValid();
}

} // namespace

// ---- The trader's window

WBarter::WBarter(halcyx::WWindow* parent, Client* client, WGameWorld* view, bool gamble)
    : WItemSourcePanel(parent, client, view), gamble_(gamble ? 1 : 0)
{
    makeGrid(halcyx::EventCallback(this, &WBarter::onTraderRowMouse),
             halcyx::EventCallback(this, &WBarter::onTraderRowDrop));
    pause_.take();
}

WBarter::~WBarter()
{
    // The qualified name fixes the call to this class's version, as a destructor does not dispatch
    // to a derived one. After an ordinary close it does nothing, because released_ is already set.
    WBarter::onClose();
}

void WBarter::onClose()
{
    if (released_ != 0)
        return;
    // Set before the release, so the pause is given back once even though both the close and the
    // destructor come here. A late second call also cannot wipe a customer and trader set for the
    // next window.
    released_ = 1;
    pause_.release();
    BarterState::customer = EntityHandle();
    BarterState::trader = EntityHandle();
}

void WBarter::onUpdate()
{
    // When following fails, the rest of the update is skipped for this round.
    if (!follow(trader_))
        return;
    WPicture::onUpdate();
}

void WBarter::onTraderRowMouse(const IIMouseEvent& event)
{
    if (!isStackClick(event, inventoryPanel_->actor()))
        return;
    EntityHandle item = event.item;
    // The click test has already checked the handle, so the item can be read for its quantity: a
    // stack of 12 passes 12, and no count needs asking.
    putOnBarterTable(rootOf(this), gamble_ != 0, BarterState::tableTrader, item, item.get()->getQuantity());
}

void WBarter::onTraderRowDrop(const IIDragDropEvent& event)
{
    if (!event.isLive() || !event.item.isValid())
        return;
    WGameMain* main = WGameMain::current;
    WBarterTable* table = main != nullptr ? main->barterTable() : nullptr;
    // The event comes to the row the item was dragged from, so the target tells where it was
    // dropped. A drop anywhere outside the table leaves the item where it is.
    if (table == nullptr || !table->containsWindow(event.target()))
        return;
    putOnBarterTable(rootOf(this), gamble_ != 0, BarterState::tableTrader, event.item, -1);
}

// ---- The table

WBarterTable::WBarterTable(halcyx::WWindow* parent, Client* client, bool gamble)
    : WPicture(parent, Point{0, 0}, WideString("gui/back/barter")), gamble_(gamble ? 1 : 0), client_(client)
{
    if (image() == nullptr)
        setSize(Point{kWidth, kHeight});
    // The table keeps its own copies because the trader's window clears customer and trader when
    // it closes, while the table still needs both sides to give things back.
    BarterState::tableCustomer = BarterState::customer;
    BarterState::tableTrader = BarterState::trader;
    for (EntityHandle side : {BarterState::tableCustomer, BarterState::tableTrader}) {
        auto* actor = side.isValid() ? dynamic_cast<Actor*>(side.get()) : nullptr;
        Inventory* offer = actor != nullptr ? Inventory::createInWorld() : nullptr;
        // The actor's linked entity is how the offer is found again. A side that is no Actor, or
        // whose container could not be made, stays without one, and the first onUpdate then closes
        // the panels.
        if (offer != nullptr)
            actor->setLinkedEntity(offer->handle());
    }
    if (BarterState::tableTrader.isValid() && BarterState::tableTrader.get()->isQuarterMaster())
        loan_ = lendQuarterMasterStock(BarterState::tableTrader);

    customerPanel_ = makeOfferPanel(BarterState::tableCustomer, Rect{20, 30, 120, 220},
                                    halcyx::EventCallback(this, &WBarterTable::onCustomerRowMouse),
                                    halcyx::EventCallback(this, &WBarterTable::onCustomerRowDrop));
    traderPanel_ = makeOfferPanel(BarterState::tableTrader, Rect{300, 30, 400, 220},
                                  halcyx::EventCallback(this, &WBarterTable::onTraderRowMouse),
                                  halcyx::EventCallback(this, &WBarterTable::onTraderRowDrop));
    // Just one of the two buttons is made, and the other pointer stays null; onUpdate relies on
    // that to leave a gamble's totals unchecked.
    if (gamble_ == 0)
        offerButton_ = new WKYVButton(this, Point{32, 255}, halcyx::EventCallback(this, &WBarterTable::onOffer),
                                      language.guiText().get(WideString("barterGUI_offer")), WKYVButton::Small);
    else
        gambleButton_ = new WKYVButton(this, Point{32, 255}, halcyx::EventCallback(this, &WBarterTable::onGamble),
                                       language.guiText().get(WideString("barterGUI_gamble")), WKYVButton::Small);
    doneButton_ = new WKYVButton(this, Point{250, 255}, halcyx::EventCallback(this, &WBarterTable::onDone),
                                 language.guiText().get(WideString("genericGui_done")), WKYVButton::Small);
}

WBarterTable::~WBarterTable()
{
    WBarterTable::onClose();
}

void WBarterTable::onClose()
{
    if (released_ != 0)
        return;
    released_ = 1;
    // The offers go back first, while BarterState still names both sides and their actors still
    // have their links. The lent stock follows, and the handles are cleared last, since the steps
    // before read them.
    returnBarterOffers();
    EntityHandle trader = BarterState::tableTrader;
    if (loan_.lent.isValid() && trader.isValid() && trader.get()->isQuarterMaster())
        returnQuarterMasterStock(trader, loan_);
    for (EntityHandle side : {BarterState::tableCustomer, BarterState::tableTrader}) {
        // The handle is checked and cast again, not remembered as a pointer, because an actor may
        // have gone while the table was open.
        auto* actor = side.isValid() ? dynamic_cast<Actor*>(side.get()) : nullptr;
        if (actor != nullptr)
            actor->setLinkedEntity(EntityHandle());
    }
    BarterState::tableCustomer = EntityHandle();
    BarterState::tableTrader = EntityHandle();
    // An item left pending here would be put on the next table by its first onUpdate.
    BarterState::pendingItem = EntityHandle();
}

WInvActor* WBarterTable::makeOfferPanel(EntityHandle side, const Rect& rect, const halcyx::EventCallback& rowMouse,
                                        const halcyx::EventCallback& rowDrop)
{
    auto* panel = new WInvActor(this, side, rect, rowMouse, rowDrop, false);
    panel->categoryList()->hide();
    // With the category list hidden, the grid starts at the top and takes the full width. In a
    // panel 100 wide and 190 high it ends at y 154, and the status text fills x 10 to 90 and y 175
    // to 190 below it.
    panel->list()->setRect(Rect{0, 0, panel->width(), 154});
    panel->setOfferMode(true);
    panel->statusText()->setRect(Rect{10, panel->height() - 15, panel->width() - 10, panel->height()});
    // Rebuilt after the offer mode and the grid's size are set, so the contents are laid out for
    // both.
    panel->rebuild();
    return panel;
}

void WBarterTable::onUpdate()
{
    if (BarterState::pendingItem.isValid()) {
        EntityHandle item = BarterState::pendingItem;
        // Cleared before the call, so the item is handed over once and a new pending item set
        // during the call is not lost.
        BarterState::pendingItem = EntityHandle();
        putOnBarterTable(getRoot(), gamble_ != 0, BarterState::tableCustomer, item, -1);
    }
    EntityHandle customer = BarterState::tableCustomer;
    EntityHandle trader = BarterState::tableTrader;
    auto* customerActor = customer.isValid() ? dynamic_cast<Actor*>(customer.get()) : nullptr;
    auto* traderActor = trader.isValid() ? dynamic_cast<Actor*>(trader.get()) : nullptr;
    // Both actors and both containers are needed from here on. If one is missing, the mode change
    // ends the barter and the return keeps the totals from being asked for a side that is gone.
    if (customerActor == nullptr || traderActor == nullptr || !customerActor->getLinkedEntity().isValid() ||
        !traderActor->getLinkedEntity().isValid()) {
        if (WGameMain::current != nullptr)
            WGameMain::current->setMode(WGameMain::ModeNone);
        return;
    }
    if (offerButton_ != nullptr)
        offerButton_->setEnabled(barterOfferTotal(customer) >= barterOfferTotal(trader));
    WPicture::onUpdate();
}

void WBarterTable::onCustomerRowMouse(const IIMouseEvent& event)
{
    if (!isStackClick(event, customerPanel_->actor()))
        return;
    EntityHandle item = event.item;
    takeFromBarterTable(getRoot(), gamble_ != 0, BarterState::tableCustomer, item, item.get()->getQuantity());
}

void WBarterTable::onCustomerRowDrop(const IIDragDropEvent& event)
{
    if (!event.isLive() || !event.item.isValid())
        return;
    WGameMain* main = WGameMain::current;
    WSquadEquip* equip = main != nullptr ? main->equipScreen() : nullptr;
    // The customer's goods leave the table only over the equipment screen; a drop on the trader's
    // window does not count.
    if (equip == nullptr || !equip->containsWindow(event.target()))
        return;
    takeFromBarterTable(getRoot(), gamble_ != 0, BarterState::tableCustomer, event.item, -1);
}

void WBarterTable::onTraderRowMouse(const IIMouseEvent& event)
{
    if (!isStackClick(event, traderPanel_->actor()))
        return;
    EntityHandle item = event.item;
    takeFromBarterTable(getRoot(), gamble_ != 0, BarterState::tableTrader, item, item.get()->getQuantity());
}

void WBarterTable::onTraderRowDrop(const IIDragDropEvent& event)
{
    if (!event.isLive() || !event.item.isValid())
        return;
    WGameMain* main = WGameMain::current;
    WBarter* window = main != nullptr ? main->barterWindow() : nullptr;
    // The counterpart for the trader's goods, which go back only over the trader's own window.
    if (window == nullptr || !window->containsWindow(event.target()))
        return;
    takeFromBarterTable(getRoot(), gamble_ != 0, BarterState::tableTrader, event.item, -1);
}

void WBarterTable::onOffer(const halcyx::ButtonPressEvent&)
{
    // Compared again because the button's state dates from the last onUpdate, and an offer may
    // have changed since then.
    if (barterOfferTotal(BarterState::tableCustomer) >= barterOfferTotal(BarterState::tableTrader))
        barterTrade();
}

void WBarterTable::onGamble(const halcyx::ButtonPressEvent&)
{
    gambleOnTable(parent());
}

void WBarterTable::onDone(const halcyx::ButtonPressEvent&)
{
    if (WGameMain::current != nullptr)
        WGameMain::current->setMode(WGameMain::ModeNone);
}

} // namespace kyv
