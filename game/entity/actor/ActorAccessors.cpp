// The actor's small answers that decide something: gun-turret arming and
// switching, tipping over, the armour bonus of unspent action points, the
// experience and points it is worth, its age, and taking it off the map and
// putting it back.
#include "game/campaign/GameTime.h"
#include "game/core/CharacterSprite.h"
#include "game/core/Experience.h"
#include "game/core/Tables.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/actor/ActorNames.h"
#include "game/world/World.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/math/StrictMath.h"

namespace kyv {

namespace {

// The reward nearly doubles every four levels: a float just below the fourth root of two.
constexpr float killRewardGrowth = 1.1892069578170776f;
// The calendar's first year: a character's age is its record's age in that year.
constexpr int32_t calendarFirstYear = 2209;
// The damage of being tipped over.
constexpr int32_t tipDamage = 10;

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

bool Actor::isOrganic()
{
    return isLivingRace(raceIndex());
}

UseResult Actor::use(EntityHandle user, EntityHandle other)
{
    // The fall is chosen by comparing the given direction with the facing; the user's position stands in for it.
    if (isTippable_ != 0)
        knockDown(user.get()->position, tipDamage, true, true);
    if (isGunTurret() && other.get()->isSwitch()) {
        turretArmed_ = turretArmed_ != 0 ? 0 : 1;
        setPosture(turretArmed_ != 0 ? actorname::Arming : actorname::Unarming, halcyx::WideString());
    }
    Reason done;
    done.thing = handle();
    return done;
}

int32_t Actor::getValueBase()
{
    // Stale links count through the null entity, which is worth nothing.
    int32_t value = attributes_.final.pointValue();
    for (EntityHandle& item : equipped_)
        value += item.get()->getValueBase();
    value += inventory_.get()->getValueBase();
    return value;
}

int32_t Actor::getAge(const Traits& traits)
{
    GameTime time;
    const EntityWorld* world = EntityWorld::current();
    time.setFromMilliseconds(world != nullptr ? world->gameClockMs() : 0, true);
    time.toCalendar();
    return traits.value(Traits::Age) + (time.year - calendarFirstYear);
}

bool Actor::canBarter()
{
    return (canBarter_ != 0 || isQuarterMaster_ != 0) && !isSleeping();
}

bool Actor::canGamble()
{
    return canGamble_ != 0 && !isSleeping();
}

bool Actor::canBarterNow()
{
    return (canBarter_ != 0 || isQuarterMaster_ != 0) && !isIncapacitated();
}

bool Actor::canGambleNow()
{
    return canGamble_ != 0 && !isIncapacitated();
}

bool Actor::isCorpse()
{
    return !isAlive() && deathHandled_ != 0;
}

halcyx::WideString Actor::getSizeClass() const
{
    return spriteSizeClass(itemType_);
}

int32_t Actor::getLevel()
{
    return levelForExperience(attributes_.final.traits.value(Traits::Experience));
}

int32_t Actor::killReward()
{
    const World* world = World::current.get();
    if (world != nullptr && world->isMultiplayerGame())
        return halcyx::toIntChecked(static_cast<float>(getValueBase()) * 0.25f);
    const int32_t base = xpReward_ < 1 ? 1 : xpReward_;
    // The editor shows the reward of the level the sheet asks for; a game the level the experience gives.
    const int32_t level = world != nullptr && world->editorFlag != 0 ? level_ : getLevel();
    const float factor = halcyx::strictPow(killRewardGrowth, static_cast<float>(level - 1));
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

void Actor::placeOnMap()
{
    updateMapPlacement();
    deactivated_ = 0;
}

void Actor::removeFromMap()
{
    if (EntityWorld* world = EntityWorld::current()) {
        halcyx::MapManager& map = world->entityMap();
        map.invalidateObjectIfDrawn(*this);
        map.removeObject(*this);
    }
    deactivated_ = 1;
}

bool Actor::writeChecksumState(halcyx::BOStream& out)
{
    Entity::writeChecksumState(out);
    out.writeInt(status_.hitPoints);
    return true;
}

void Actor::sumChecksumState(halcyx::ChecksumFile& sums)
{
    Entity::sumChecksumState(sums);
    const auto hitPoints = static_cast<uint32_t>(status_.hitPoints);
    const uint8_t bytes[4] = {static_cast<uint8_t>(hitPoints), static_cast<uint8_t>(hitPoints >> 8),
                              static_cast<uint8_t>(hitPoints >> 16), static_cast<uint8_t>(hitPoints >> 24)};
    sums.write(bytes, 4);
}

} // namespace kyv
