#pragma once
// The barter table's item moves, shared by the trader's window, the table
// and the equipment screen: each side puts items from its inventory (or
// equipment) into its offer container and takes them back; a trade swaps the
// two offers, a gamble gives one side's offer to the other on one draw of the
// trader's generator, and closing the table returns what is left. A
// quartermaster lends the campaign's stock for the length of a barter and
// keeps the scrip on the table equal to the difference of the goods. Items are
// never destroyed on a failed move: what cannot reach its new holder goes back
// to where it came from, or onto the ground at the holder.
#include <cstdint>
#include <utility>
#include <vector>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class WWindow;
}

namespace kyv {

// What a gamble weighs: the two offer totals and the sides' statistics and skills.
struct GambleSides {
    int32_t customerTotal = 0;
    int32_t traderTotal = 0;
    int32_t customerGambling = 0;
    int32_t traderGambling = 0;
    int32_t customerLuck = 0;
    int32_t traderLuck = 0;
    int32_t customerCharisma = 0;
    int32_t hate = 0; // the trader's "GambleHate"
};

// The gamble's numbers.
struct GambleOdds {
    int32_t stake = 0;       // the customer's share of the pot in percent
    int32_t chance = 0;      // a draw (0-99) below it wins
    int32_t willingness = 0; // below 0 the trader refuses
    int32_t refusal = -1;    // -1 no refusal, else the number of the "gamble_NPCNo%d" text
    bool empty = false;      // both totals 0: nothing to gamble for
};

// The odds of a gamble; pure.
GambleOdds gambleOdds(const GambleSides& sides);

// Moves a count of the owner's item onto its side of the table (a negative count is asked; 0 moves nothing);
// the customer's currency the trader refuses shows "barter_badItem".
void putOnBarterTable(halcyx::WWindow* manager, bool gamble, EntityHandle owner, EntityHandle item, int32_t count);
// Moves a count of the owner's offered item back to the owner.
void takeFromBarterTable(halcyx::WWindow* manager, bool gamble, EntityHandle owner, EntityHandle item, int32_t count);
// The customer's offer goes to the trader and the trader's to the customer.
void barterTrade();
// Each side's offer goes back to its owner.
void returnBarterOffers();
// Counts a change on both sides' inventories and offer containers, so that their windows refresh.
void touchBarterContainers();
// False for the currency the table trader does not take: pull tabs with a scrip trader, else scrip.
bool isBarterItemAllowed(EntityHandle item);
// A side's offer total as the customer counts it (the inventory windows show the same sum).
int32_t barterOfferTotal(EntityHandle side);

// The outcome of a gamble on the table.
enum class GambleOutcome { Nothing, Refused, Won, Lost };
// Gambles the two offers; a refusal shows the trader's text over the parent (when there is one).
GambleOutcome gambleOnTable(halcyx::WWindow* parent);
// The refusal text: the trader's name, ":\n" and the gui text of the key; escaped for the box's markup.
halcyx::WideString gambleRefusalText(const halcyx::WideString& traderName, int32_t refusal);

// A quartermaster's loan: its own inventory while it holds the stock, and the stock entries that could not be
// lent (their file missing or refused), which stay in the stock.
struct QuarterMasterLoan {
    EntityHandle saved;
    // The inventory that holds the lent stock; null when nothing was lent.
    EntityHandle lent;
    std::vector<std::pair<halcyx::WideString, int32_t>> kept;
};
// Lends the campaign's quarter-master stock to the trader as its inventory.
QuarterMasterLoan lendQuarterMasterStock(EntityHandle trader);
// What the lent inventory holds, and the entries kept back, become the stock; the trader's own inventory is
// put back. A loan that lent nothing leaves the stock as it is.
void returnQuarterMasterStock(EntityHandle trader, const QuarterMasterLoan& loan);
// Keeps the scrip on the table equal to the difference of the goods.
void balanceQuarterMasterScrip(halcyx::WWindow* manager, EntityHandle trader, EntityHandle customer);

// Where the scrip is loaded from when the table needs a new stack.
inline constexpr const char* kScripEntityPath = "entities/items/money/scripKYV.ent";

} // namespace kyv
