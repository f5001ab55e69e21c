// The actor's small answers that decide something: gun-turret arming, the
// armour bonus of unspent action points and the experience it is worth.
#include "game/core/Experience.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/actor/ActorNames.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/math/StrictMath.h"

namespace kyv {

namespace {

// The reward nearly doubles every four levels: a float just below the fourth root of two.
constexpr float killRewardGrowth = 1.1892069578170776f;

} // namespace

bool Actor::isGunTurret()
{
    return itemType_ == halcyx::WideString("GunTurret01") || itemType_ == halcyx::WideString("GunTurret02");
}

bool Actor::isAIControlled()
{
    if (!attached_.isValid()) {
        attached_ = EntityHandle();
        return false;
    }
    return attached_->isAI();
}

void Actor::setActive(bool active)
{
    if (!isGunTurret() || active == (turretArmed_ != 0) || !isMyTurn())
        return;
    turretArmed_ = active ? 1 : 0;
    setPosture(active ? actorname::Arming : actorname::Unarming, halcyx::WideString());
}

int32_t Actor::getLevel()
{
    return levelForExperience(attributes_.final.traits.value(Traits::Experience));
}

int32_t Actor::killReward()
{
    // The worth of the actor and its equipment comes with the items; until then a network game pays the plain reward.
    const int32_t base = xpReward_ < 1 ? 1 : xpReward_;
    const float factor = halcyx::strictPow(killRewardGrowth, static_cast<float>(getLevel() - 1));
    return halcyx::toIntChecked(static_cast<double>(factor * static_cast<float>(base)));
}

void Actor::applyTurnArmourBonus()
{
    attributes_.modifiers.traits.values[Traits::BonusAC] = halcyx::toIntChecked(status_.actionPoints);
    attributes_.recomputeFinal();
}

void Actor::clearTurnArmourBonus()
{
    attributes_.modifiers.traits.values[Traits::BonusAC] = 0;
    attributes_.recomputeFinal();
}

} // namespace kyv
