#pragma once
// The barter and gamble panels beside the customer's equipment screen: the
// trader's inventory window (panel modes 6 and 7, right) and the table
// between them on which each side lays its offer. The trader's window
// pauses the world while it exists; the table makes both offer containers,
// lends a quartermaster the campaign's stock, trades or gambles the offers,
// and on closing returns what is left to its owner.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "game/gui/ingame/BarterTable.h"
#include "game/gui/ingame/PanelPause.h"
#include "game/gui/ingame/WItemSourcePanel.h"

namespace halcyx {
class ButtonPressEvent;
}

namespace kyv {

class IIDragDropEvent;
class IIMouseEvent;
class WKYVButton;
class World;

class WBarter : public WItemSourcePanel {
public:
    // The background "gui/back/rloot", the trader's grid and figure; pauses the world. No trader yet.
    WBarter(halcyx::WWindow* parent, Client* client, WGameWorld* view, bool gamble);
    // As onClose when the window goes without being closed.
    ~WBarter() override;
    // Releases its pause on the world it paused, once, and forgets the customer and the trader.
    void onClose() override;

    // Follows the trader; closes the panels when it is gone.
    void onUpdate() override;

    // The trader's cells: a right click puts the whole stack on the table, a drop on the table asks the count.
    void onTraderRowMouse(const IIMouseEvent& event);
    void onTraderRowDrop(const IIDragDropEvent& event);

    EntityHandle trader() const { return trader_; }
    void setTrader(EntityHandle trader) { trader_ = trader; }
    bool isGamble() const { return gamble_ != 0; }

private:
    EntityHandle trader_;
    uint8_t gamble_ = 0;
    PanelPause pause_;
    uint8_t released_ = 0;
};

class WBarterTable : public halcyx::WPicture {
public:
    // The size when the background art is missing.
    static constexpr int32_t kWidth = 420;
    static constexpr int32_t kHeight = 290;

    // The background "gui/back/barter", both offer containers, the lent stock, both offer windows and the buttons.
    WBarterTable(halcyx::WWindow* parent, Client* client, bool gamble);
    // As onClose when the window goes without being closed.
    ~WBarterTable() override;
    // At once when closed (a table opened next must find the sides free): returns the offers and a quartermaster's
    // stock, destroys the offer containers and forgets the table's sides.
    void onClose() override;

    bool isTransparent() const override { return true; }
    // Puts the pending item on the table, enables the offer button by the totals; closes the panels when a side
    // is gone.
    void onUpdate() override;

    // The offer windows' cells: a right click takes the whole stack back, a drop on the owner's window asks.
    void onCustomerRowMouse(const IIMouseEvent& event);
    void onCustomerRowDrop(const IIDragDropEvent& event);
    void onTraderRowMouse(const IIMouseEvent& event);
    void onTraderRowDrop(const IIDragDropEvent& event);
    // Offer: trades when the customer's total reaches the trader's.
    void onOffer(const halcyx::ButtonPressEvent& event);
    // Gamble: one draw for both offers.
    void onGamble(const halcyx::ButtonPressEvent& event);
    // Done: closes the panels.
    void onDone(const halcyx::ButtonPressEvent& event);

    WInvActor* customerPanel() const { return customerPanel_; }
    WInvActor* traderPanel() const { return traderPanel_; }
    WKYVButton* offerButton() const { return offerButton_; }
    WKYVButton* gambleButton() const { return gambleButton_; }
    EntityHandle savedInventory() const { return loan_.saved; }
    bool isGamble() const { return gamble_ != 0; }

private:
    // An offer window on a side, in offer mode with its total under the grid.
    WInvActor* makeOfferPanel(EntityHandle side, const halcyx::Rect& rect, const halcyx::EventCallback& rowMouse,
                              const halcyx::EventCallback& rowDrop);

    QuarterMasterLoan loan_;
    WInvActor* customerPanel_ = nullptr;
    WInvActor* traderPanel_ = nullptr;
    WKYVButton* offerButton_ = nullptr;
    WKYVButton* gambleButton_ = nullptr;
    WKYVButton* doneButton_ = nullptr;
    uint8_t gamble_ = 0;
    uint8_t released_ = 0;
    Client* client_ = nullptr;
};

} // namespace kyv
