// The small questions the AI, the movement code, the screens, the triggers
// and the combat rules ask an actor.
#include <algorithm>
#include <vector>

#include "game/entity/actor/Actor.h"
#include "game/entity/ai/BaseAI.h"
#include "halcyx/math/Conversion.h"

namespace kyv {

namespace {

// An absent part makes find return a negative index, so a match at the very start (index 0) still
// counts.
bool spriteNameContains(const halcyx::WideString& spriteName, const char* part)
{
    return spriteName.find(halcyx::WideString(part)) >= 0;
}

} // namespace

bool Actor::isZovuvAvi()
{
    return spriteNameContains(spriteName(), "ZovuvAvi");
}

bool Actor::isDudareZararor()
{
    return spriteNameContains(spriteName(), "DudareZararor");
}

bool Actor::isPopupTurret()
{
    return spriteNameContains(spriteName(), "PopupTurret");
}

bool Actor::isGlowing()
{
    // Either cause is enough, and the threshold is inclusive: 400 radiation points glow, 399 do
    // not.
    return attributes_.final.otraits.value(OTraits::Lumwight) != 0 || status_.radPoints >= 400;
}

float Actor::hurtFraction()
{
    // Gives 0 at full health and rises with damage: 30 of 40 hit points yields 0.25. Hit points
    // below zero push it above 1.
    const int32_t most = attributes_.final.derived.value(Derived::MaxHitPoints);
    // Guards the division below; an actor with no positive maximum counts as wholly hurt.
    if (most <= 0)
        return 1.0f;
    return 1.0f - static_cast<float>(status_.hitPoints) / static_cast<float>(most);
}

namespace {

// The items an actor holds, in the order the need queries look at them: its own list, then what both hands hold.
std::vector<EntityHandle> itemsForNeedQueries(Actor& actor)
{
    std::vector<EntityHandle> items;
    actor.listItems(items);
    items.push_back(actor.placeItem(Actor::PlaceHand1));
    items.push_back(actor.placeItem(Actor::PlaceHand2));
    return items;
}

} // namespace

// Unlike a plain question, this also acts: when some item heals, the actor is ordered to use it on
// itself. Call it only when that order is wanted.
float Actor::bestHealingItem()
{
    float best = 0.0f;
    EntityHandle winner;
    for (EntityHandle item : itemsForNeedQueries(*this)) {
        const float value = healingValueOf(item);
        // Strictly greater, starting from 0: ties keep the earlier item, and an item worth 0 or
        // less never wins, so a result of 0 means no order was given.
        if (value > best) {
            best = value;
            winner = item;
        }
    }
    if (!winner.isNull())
        orderUseOn(winner, handle(), false);
    return best;
}

float Actor::hasBoostItem()
{
    for (EntityHandle item : itemsForNeedQueries(*this)) {
        // Any value but 0 counts, negative ones included, whereas bestBoostItem picks only
        // positive values.
        if (statBoostValueOf(item) != 0.0f)
            return 1.0f;
    }
    return 0.0f;
}

float Actor::bestBoostItem()
{
    float best = 0.0f;
    EntityHandle winner;
    for (EntityHandle item : itemsForNeedQueries(*this)) {
        const float value = statBoostValueOf(item);
        if (value > best) {
            best = value;
            winner = item;
        }
    }
    // As with healing, finding a winner issues the use order before the value is returned.
    if (!winner.isNull())
        orderUseOn(winner, handle(), false);
    return best;
}

bool Actor::rollStat(const halcyx::WideString& statistic, int32_t minimum)
{
    const int32_t value = attributes_.final.stats.valueByName(statistic);
    // The upper bound is at least 10 and otherwise one above the statistic: a value of 4 draws up
    // to 10, a value of 12 up to 13.
    const float top = static_cast<float>(std::max(value + 1, 10));
    // Drawn before the minimum is tested, so the world generator advances by the same step whether
    // or not the actor qualifies.
    const int32_t drawn = halcyx::toIntChecked(worldRandom().range(0.0f, top));
    return value >= minimum && value >= drawn;
}

int32_t Actor::getDrivingSkill()
{
    if (isUnconscious() || !isAlive())
        return 0;
    int32_t impairments = 0;
    for (const bool injured : {isTorsoOrGroinInjured(false), isLeftArmInjured(false), isRightArmInjured(false),
                               isLeftLegInjured(false), isRightLegInjured(false)}) {
        if (injured)
            ++impairments;
    }
    // The penalty grows with the square of the injured groups, torso and groin being one group:
    // one costs 10, two cost 40, three cost 90. Nothing stops the result from going below 0.
    return attributes_.final.skills.value(Skills::Pilot) - 10 * impairments * impairments;
}

int32_t Actor::opposedRoll(int32_t attack, int32_t defence)
{
    const int32_t draw = static_cast<int32_t>(worldRandom().next() % 100u);
    // The advantage is capped before the draw of 0..99 is taken off: 120 against 10 counts as 95,
    // and a draw of 30 leaves 65. Draws of 96 to 99 therefore give a negative result however large
    // the advantage.
    return std::min(attack - defence, 95) - draw;
}

void Actor::getDemeanourDesires(std::vector<DemeanourDesire>& desires)
{
    // The computer brain fills the list; an actor without one adds nothing.
    if (auto* brain = dynamic_cast<BaseAI*>(attached_.get()))
        brain->getDemeanourDesires(desires);
}

halcyx::WideString Actor::getCurrentDemeanour()
{
    auto* brain = dynamic_cast<BaseAI*>(attached_.get());
    return brain != nullptr ? brain->getCurrentDemeanour() : halcyx::WideString();
}

} // namespace kyv
