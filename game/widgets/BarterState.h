#pragma once
// Who trades with whom while the barter or gamble panels are open: the
// customer and the trader set by whoever opens barter, the table's own
// copies of the two that every table operation works on, an item of the
// customer waiting to be put on the table, and the quartermaster's scrip
// balancing in progress. One shared record: the panels, the inventory
// windows' offer totals and the equipment screen all read it.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"

namespace kyv {

struct BarterState {
    // The player's actor that barters; cleared by the trader's window.
    static inline EntityHandle customer;
    // The trading actor; same life as the customer.
    static inline EntityHandle trader;
    // The table's copies, taken when the table opens and cleared when it closes.
    static inline EntityHandle tableCustomer;
    static inline EntityHandle tableTrader;
    // A customer item the table puts on itself at its next update.
    static inline EntityHandle pendingItem;
    // True while the quartermaster's scrip is being balanced.
    static inline uint8_t balancing = 0;

    // Every handle null, no balancing.
    static void clear()
    {
        customer = trader = tableCustomer = tableTrader = pendingItem = EntityHandle();
        balancing = 0;
    }
};

} // namespace kyv
