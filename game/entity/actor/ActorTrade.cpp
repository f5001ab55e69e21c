// Trade prices: what one side of a barter asks for an item stack and what
// the other side pays for it, from the two sides' barter skills, the
// reputation of the human squad's leader, a quartermaster's part, the
// masterTrader perk and how many of the item the trader already holds.
#include <algorithm>
#include <cstdlib>
#include <cstdint>

#include "game/core/PerkTable.h"
#include "game/entity/actor/Actor.h"
#include "game/world/Player.h"
#include "game/world/World.h"
#include "halcyx/math/Conversion.h"

namespace kyv {

namespace {

// The price swing per point of barter difference (the float nearest 1/300).
constexpr float kSwingPerPoint = 0.0033333334f;
// A trader sells its stock back at most at this share of its own price.
constexpr float kResaleCap = 0.89999998f;

World* currentWorld()
{
    return dynamic_cast<World*>(EntityWorld::current());
}

// The reputation of the human squad's leader in a single-player game; 0 without one.
int32_t leaderReputation()
{
    World* world = currentWorld();
    if (world == nullptr || world->isMultiplayerGame() || world->players.size() < 2 || !world->players[1].isHuman())
        return 0;
    return world->players[1].getActorMember(0).get()->getReputation();
}

// The entity's player record is a human's.
bool isHumanSide(Entity& entity)
{
    World* world = currentWorld();
    Player* player = world != nullptr ? world->playerAt(entity.playerIndex()) : nullptr;
    return player != nullptr && player->isHuman();
}

int32_t barterOf(Entity& entity)
{
    const Attributes* block = entity.getAttributes();
    return block != nullptr ? block->skills.value(Skills::Barter) : 0;
}

bool isMoney(Entity& item)
{
    return item.isPullTabs() || item.isScrip();
}

// The units' worth a trader counts of q offered when it holds `have` already: past the cap each further unit
// counts for less.
float countedUnits(int32_t q, int32_t have, int32_t cap)
{
    if (q + have <= cap)
        return static_cast<float>(q);
    const int32_t e = q + have - cap;
    const int32_t a = std::max(cap - have, 0);
    const int32_t b = std::max(have - cap, 0);
    return static_cast<float>(a) + static_cast<float>(e * cap) / static_cast<float>(e + cap) -
        static_cast<float>(b * cap) / static_cast<float>(b + cap);
}

} // namespace

int32_t Actor::tradePrice(EntityHandle partnerHandle, EntityHandle itemHandle)
{
    Entity& partner = *partnerHandle.get();
    Entity& item = *itemHandle.get();
    float unit = static_cast<float>(item.getValueBase());
    const int32_t quantity = item.getQuantity();
    if (isMoney(item))
        return halcyx::toIntChecked(static_cast<float>(quantity) * unit);

    const bool human = isHumanSide(*this);
    const int32_t rep = leaderReputation() / 20;
    const int32_t d = human ? barterOf(partner) - (barterOf(*this) + rep) : (barterOf(partner) + rep) - barterOf(*this);
    const bool quarterMaster = isQuarterMaster() || partner.isQuarterMaster();
    const float maxFactor = quarterMaster ? 2.5f : 2.0f;
    const float buyFactor = quarterMaster ? 0.25f : 0.5f;
    float f = static_cast<float>(std::abs(d)) * kSwingPerPoint;
    f = std::clamp(f, 0.0f, 1.0f);
    float m = (maxFactor - 1.0f) * f + 1.0f;
    if (d <= 0)
        m = 1.0f / m;

    if (human) {
        if (attributes_.final.perks.value(PerkIndex::MasterTrader) != 0)
            unit *= 0.75f;
        if (partner.isQuarterMaster())
            unit *= 0.75f;
        return halcyx::toIntChecked(static_cast<float>(quantity) * m * unit);
    }
    const int32_t have = countItemsLike(itemHandle);
    int32_t cap = item.isAmmo() ? 1000 : 3;
    if (isQuarterMaster())
        cap *= 5;
    const float counted = countedUnits(quantity, have, cap);
    return halcyx::toIntChecked(counted * unit * buyFactor * m + 0.5f);
}

int32_t Actor::salePrice(EntityHandle partner, EntityHandle item)
{
    // The product is taken in double: in float, 10 x 0.89999998 would round up to 9.
    const int32_t own = halcyx::toIntChecked(static_cast<double>(tradePrice(partner, item)) * kResaleCap);
    const int32_t offer = partner.get()->tradePrice(handle(), item);
    if (isMoney(*item.get()))
        return offer;
    return std::min(offer, own);
}

} // namespace kyv
