// The actor's side of being hit: taking an attack's message, losing hit points
// and bleeding, dying and crediting the killer, the belongings of the dead, the
// end of the death animation, and hearing an attack aimed its way.
#include <algorithm>
#include <vector>

#include "game/core/CharacterSprite.h"
#include "game/core/CombatMessage.h"
#include "game/core/GameData.h"
#include "game/core/OTraits.h"
#include "game/core/Skills.h"
#include "game/core/combat/Criticals.h"
#include "game/entity/EntityClassRegistry.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/actor/ActorNames.h"
#include "game/entity/ai/GameEvent.h"
#include "game/world/Player.h"
#include "game/world/World.h"
#include "game/world/WorldHandler.h"
#include "halcyx/map/MapSearch.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/math/StrictMath.h"
#include "halcyx/sound/SoundManager.h"

namespace kyv {

using halcyx::Vector3;
using halcyx::WideString;
namespace an = actorname;

namespace {

// The cast gives null both when there is no current world and when the current one is not a World,
// so a single null test in the callers covers both cases.
World* damageWorld()
{
    return dynamic_cast<World*>(EntityWorld::current());
}

// The player record of an entity; null for an entity without one (entry 0 is "no player").
Player* damagePlayerOf(World& world, EntityHandle entity)
{
    if (!entity.isValid() || entity.get()->playerIndex() <= 0)
        return nullptr;
    return world.playerAt(entity.get()->playerIndex());
}

// The team of an entity's player; 0 for an entity without a player.
int32_t damageTeamOf(World& world, EntityHandle entity)
{
    const Player* player = damagePlayerOf(world, entity);
    return player != nullptr ? player->info.team : 0;
}

// The entity an attacker is set on attacking: its attack target.
EntityHandle damageAttackTargetOf(EntityHandle attacker)
{
    return attacker.isValid() ? attacker.get()->getAttackTarget() : EntityHandle();
}

// Unit vector pointing from the first point to the second. takeDamage() passes the attack's origin
// first, so the result is the way the blow pushes the actor.
Vector3 damageDirection(const Vector3& from, const Vector3& to)
{
    return (to - from).normalized();
}

} // namespace

// Yields null when the class is not registered, when creation fails, or when the new entity is
// already marked destroyed. Callers test the result and simply go without the effect.
Entity* Actor::newCombatEffect()
{
    const int32_t index = findEntityClass(WideString("CombatFX"));
    const Entity::ClassType* type = EntityClassRegistry::global().classAt(index);
    Entity* effect = type != nullptr ? type->create(true) : nullptr;
    return effect != nullptr && !effect->isDestroyed() ? effect : nullptr;
}

// Runs one hit in a fixed order: scale the damage, apply it, settle the knock-down bits, post the
// message, then credit and alert. The actor may die halfway through, in applyDamage(), so the
// later steps check isAlive() again where it matters.
void Actor::takeDamage(CombatMessage& message)
{
    if (turretArmed_ == 0 && isPopupTurret())
        return;
    // Hits on a dead actor end here, so the kill credit further down goes only to the hit that
    // took the last hit points.
    if (!isAlive())
        return;
    World* world = damageWorld();
    // The hit is worked on in the stored copy, which leaves the caller's message as it was.
    // applyDamage() reads lastMessage_ for its wound and blood effects, so it has to be filled
    // before that call.
    lastMessage_ = message;
    CombatMessage& copy = lastMessage_;

    // When the weapon is a vehicle, the vehicle counts as the one responsible for the
    // friendly-fire test, the player's credit and the alert. The attacker itself is still what
    // die() receives.
    EntityHandle responsible = copy.attacker;
    if (copy.weapon.isValid() && copy.weapon.get()->isVehicle())
        responsible = copy.weapon;
    const EntityHandle self = handle();
    int32_t damage = copy.damage;

    // Friendly fire is scaled only when the responsible actor is not set on attacking this one; a
    // deliberate attack on a friend does full damage, and so does a hit on oneself.
    if (responsible != self && responsible.isValid() && responsible.get()->isActor() &&
        damageAttackTargetOf(responsible) != self && isFriendOf(copy.attacker)) {
        // With an option of 0.5, 15 points become 7.5 and are cut to 7. immuneFriendly_ or a
        // missing world brings the factor to 0.
        const float factor = immuneFriendly_ != 0 ? 0.0f : (world != nullptr ? world->options.friendlyFire : 0.0f);
        damage = halcyx::toIntChecked(static_cast<float>(damage) * factor);
    }
    // Added after the friendly-fire factor, so damage from critical effects is not reduced by it.
    // It does come before the stuntMan reduction below, which covers the sum.
    damage += filterCriticalEffects(copy.effects, self, copy.location);

    if (world != nullptr) {
        Player* attackerPlayer = damagePlayerOf(*world, copy.attacker);
        Player* ownPlayer = damagePlayerOf(*world, self);
        // Only a human player's hit on a computer player's actor costs alignment. The attacker's
        // player decides whether it applies, but the responsible entity's player bears the loss.
        if (attackerPlayer != nullptr && ownPlayer != nullptr && alwaysFriend_ == 0 && !isZovuvAvi() &&
            attackerPlayer->isHuman() && ownPlayer->isComputer())
            if (Player* responsiblePlayer = damagePlayerOf(*world, responsible))
                world->lowerAlignment(ownPlayer->playerIndex, responsiblePlayer->playerIndex, 1);
    }

    Entity* weapon = copy.weapon.isValid() ? copy.weapon.get() : nullptr;
    const WideString damageType = weapon != nullptr ? weapon->getDamageType() : WideString();
    // A quarter off explosive damage: 10 points become 7.5 and are cut to 7.
    if (attributes_.final.perks.valueByName(WideString("stuntMan")) != 0 && damageType == WideString("explode"))
        damage = halcyx::toIntChecked(static_cast<float>(damage) * 0.75f);

    const Vector3 fromOrigin = damageDirection(copy.origin, position);
    applyDamage(copy.attacker, copy.hits, damage, copy.location, damageType, fromOrigin);

    constexpr uint16_t downBits = CombatMessage::HitKnockOver | CombatMessage::HitKnockout;
    // A climbing actor falls whatever the critical roll said, and the knock-over bit is added so
    // that the posted message reports the fall.
    if (isClimbing()) {
        fallOver(damageDirection(copy.impact, position), copy.weapon);
        copy.effects.criticalHit |= CombatMessage::HitKnockOver;
    } else if ((copy.effects.criticalHit & downBits) != 0) {
        const bool knockedOut = (copy.effects.criticalHit & CombatMessage::HitKnockout) != 0;
        // Non-zero flags mean knockDown() refused, for instance through the stonewall perk. The
        // bits are then cleared so that the message does not announce a fall that did not happen.
        if (knockDown(fromOrigin, damage, knockedOut, false).flags != 0)
            copy.effects.criticalHit &= static_cast<uint16_t>(~downBits);
    } else if (copy.hits > 0) {
        // Integer division: with a maximum of 85 the tenth is 8, so 9 points make a busy actor
        // recoil while 8 do not. An idle actor recoils from a hit of any size, unless it is
        // fallen, a gun turret or in a posture action.
        const int32_t tenth = attributes_.final.derived.values[Derived::MaxHitPoints] / 10;
        if ((damage > tenth || isIdle()) && !isFallen() && !isGunTurret() && !isPostureName(currentAction_))
            setPosture(an::Recoil, WideString());
    }

    // Posted only now, because the branches above may still change the critical bits.
    copy.post();
    if (world == nullptr)
        return;

    Player* ownPlayer = damagePlayerOf(*world, self);
    // The screen marks the attacker on the minimap and flashes the portrait of its own player's unit.
    if (ownPlayer != nullptr && ownPlayer == world->localPlayer() && world->handler != nullptr)
        world->handler->unitDamaged(ownPlayer, copy.attacker, self);
    Player* responsiblePlayer = damagePlayerOf(*world, responsible);
    if (!isAlive() && responsiblePlayer != nullptr) {
        responsiblePlayer->creditKill(self);
        responsiblePlayer->killPositions.push_back(position);
    }

    // The rest is the reaction to a hostile hit. Entities without a player count as team 0, so two
    // of them are on the same side here and the reaction is skipped.
    if (damageTeamOf(*world, responsible) == (ownPlayer != nullptr ? ownPlayer->info.team : 0))
        return;
    if (responsible.isValid())
        GameEvent::raiseTookDamage(self, responsible);
    if (copy.attacker.isValid()) {
        // Points from the actor to its attacker, flattened to the ground plane by clearing y.
        attackDir_ = copy.attacker.get()->getPosition() - position;
        attackDir_.y = 0.0f;
    }
    // Moves the brain's next think to the current world time, so it can respond to the hit without
    // waiting for its schedule.
    if (isAIControlled() && getBrain().isValid())
        getBrain().get()->setNextEngineThink(world->worldTime);
    if (responsible.isValid() && isEnemyOf(responsible)) {
        // A sentry brain keeps its enemy attackers as targets.
        if (getBrain().isValid())
            getBrain().get()->alertToAttacker(responsible);
        // injure() makes the controller speak a taunt of its own for the crippled location, so the
        // general one is kept for damaging hits without an injury.
        if ((copy.effects.criticalHit & CombatMessage::HitInjury) == 0 && damage > 0) {
            EntityHandle brain = getBrain();
            EntityHandle controller = brain.isValid() ? brain.get()->getController() : EntityHandle();
            if (controller.isValid())
                controller.get()->sayRacialTaunt(self, 4);
        }
    }
}

// Takes the hit points off and, when they run out, hands over to die() before any effects are
// shown. onLevelUp() also calls it directly, with no attacker, for the fearTheReaper trait.
void Actor::applyDamage(EntityHandle attacker, int32_t hits, int32_t damage, int32_t /*location*/,
                        const WideString& damageType, const Vector3& /*direction*/)
{
    playSound(10);
    if (!isAlive() || damage == 0)
        return;
    status_.hitPoints -= damage;
    updateSituationalFlags();
    // The sneak skill tolerates a tenth of its value in damage: at skill 65 the limit is 6, so 7
    // points end the sneaking.
    if (isSneaking() && attributes_.final.skills.value(Skills::Sneak) / 10 < damage)
        setSneaking(false);
    if (!isAlive())
        die(attacker, hits, damage, damageType);

    World* world = damageWorld();
    const int32_t violence = world != nullptr ? world->options.violenceLevel : 0;
    if (itemType() == an::Dummy || itemType() == an::UniqueOther || violence < 1 || damage < 3)
        return;
    if (Entity* spurt = newCombatEffect())
        spurt->showWound(lastMessage_);
    if (isGunTurret())
        return;
    // The number of trails grows with the logarithm of half the damage: 100 points give ln 50,
    // about 3.9, cut to 3. At 3 points the result is cut to 0 and raised to 1. The limit of 10
    // applies before the doubling at violence 3 and above.
    int32_t trails = halcyx::toIntChecked(halcyx::strictLog(static_cast<float>(damage) * 0.5f));
    trails = std::max(std::min(trails, 10), 1);
    if (violence >= 3)
        trails *= 2;
    for (int32_t i = 0; i < trails; ++i)
        if (Entity* trail = newCombatEffect())
            trail->showBloodTrail(lastMessage_, false);
}

// Reached from applyDamage() with the hit points already used up. The killer may be an invalid
// handle; the credit, reputation and alignment steps then drop out by their own tests.
void Actor::die(EntityHandle killer, int32_t hits, int32_t damage, const WideString& damageType)
{
    Entity* killerEntity = killer.isValid() ? killer.get() : nullptr;
    const Attributes* killerAttributes = killerEntity != nullptr ? killerEntity->getAttributes() : nullptr;
    const bool bloody = killerAttributes != nullptr && killerAttributes->otraits.value(OTraits::BloodyMess) != 0;
    // Has to come before setPosture(), which reads deathType_ to pick the death animation.
    deathKind(damageType, hits, damage, bloody);
    setPosture(an::Death, deathType_);
    playSound(0);
    dropAllOnDeath();

    World* world = damageWorld();
    setSelected(false, (world != nullptr ? world->entityFrameNumber() : 0) + 1);
    const EntityHandle self = handle();
    if (killerEntity != nullptr)
        killerEntity->creditKill(self);
    if (world == nullptr)
        return;

    // Tells an intended kill from an accidental one: the penalties below are heavier when the
    // victim was the killer's attack target.
    const bool targeted = damageAttackTargetOf(killer) == self;
    Player* killerPlayer = damagePlayerOf(*world, killer);
    Player* ownPlayer = damagePlayerOf(*world, self);
    // In a single-player game the squad leader loses reputation when a member of the leader's own
    // player kills one of its own side or of a team with alignment 0 or higher. An intended kill
    // costs 100, an accidental one 10.
    if (!world->isMultiplayerGame() && world->players.size() >= 2 && world->players[1].isHuman()) {
        EntityHandle leader = world->players[1].getActorMember(0);
        if (leader.isValid() && killerPlayer != nullptr && leader.get()->playerIndex() == killerPlayer->playerIndex &&
            ownPlayer != nullptr &&
            (ownPlayer == killerPlayer || world->alignment.at(ownPlayer->info.team, killerPlayer->info.team) >= 0))
            leader.get()->addReputation(targeted ? -100 : -10);
    }
    // The same conditions as for a plain hit in takeDamage(), with a larger loss: 4 for an
    // intended kill, 2 otherwise. It comes on top of the 1 already taken for the hit.
    if (killerPlayer != nullptr && ownPlayer != nullptr && alwaysFriend_ == 0 && !isZovuvAvi() &&
        killerPlayer->isHuman() && ownPlayer->isComputer())
        world->lowerAlignment(ownPlayer->playerIndex, killerPlayer->playerIndex, targeted ? 4 : 2);
    setHavingTurn(false);
    world->leaveCombatMode(EntityHandle());
}

// Runs on the killer, not the victim. Kill positions and the player's count are kept for actors
// only, while the race tally and the Rabid bonus apply to any valid victim.
void Actor::creditKill(EntityHandle victim)
{
    if (!victim.isValid())
        return;
    Entity& dead = *victim.get();
    if (dead.isActor()) {
        killPositions_.push_back(dead.getPosition());
        if (World* world = damageWorld())
            if (Player* own = damagePlayerOf(*world, handle()))
                own->countKillOf(dead.playerIndex());
    }
    const int32_t race = gameData.raceIndexOf(dead.getRaceType());
    // A race that is not found or lies beyond the table is not counted, which keeps the index
    // within killsByRace_.
    if (race >= 0 && race < static_cast<int32_t>(killsByRace_.size()))
        killsByRace_[static_cast<size_t>(race)] += 1;
    // A Rabid killer gains action points by the victim's level: level 6 gives 4, and from level 24
    // on the gain stays at 10.
    if (attributes_.final.otraits.value(OTraits::Rabid) != 0)
        changeActionPoints(std::min(static_cast<float>(dead.getLevel()) * 0.33333334f + 2.0f, 10.0f));
}

int32_t Actor::getKillsByRace(std::vector<int32_t>& counts)
{
    counts = killsByRace_;
    return static_cast<int32_t>(counts.size());
}

// Kills without going through die(), so no killer is credited and no reputation or alignment
// changes. The requested death animation is used only above violence level 1.
void Actor::killOutright(const WideString& deathType)
{
    if (!isAlive())
        return;
    status_.hitPoints = 0;
    World* world = damageWorld();
    const int32_t violence = world != nullptr ? world->options.violenceLevel : 0;
    setPosture(an::Death, violence > 1 ? deathType : WideString());
    dropAllOnDeath();
}

void Actor::dropAllOnDeath()
{
    halcyx::soundManager.releaseSound(tableIndex());
    if (isSneaking())
        setSneaking(false);
    World* world = damageWorld();
    // With the session option on, the items in the hands stay where they are. Otherwise both hands
    // are emptied into the inventory, so that they are found with the rest of the belongings.
    if (world == nullptr || !world->sessionOptionEnabled()) {
        for (int32_t place = PlaceHand1; place <= PlaceHand2; ++place) {
            EntityHandle item;
            if (!unequipSlot(place, item).isEmpty() || !item.isValid())
                continue;
            EntityHandle stack;
            // An item the full inventory refuses is not lost: it goes onto the map at the actor.
            if (!addItem(item, stack, 1, false).isEmpty() && world != nullptr)
                world->dropItemAt(item, 1, position);
        }
    }
    if (linkedEntity_.isValid()) {
        Entity& offered = *linkedEntity_.get();
        std::vector<EntityHandle> goods;
        offered.listItems(goods);
        // The goods were listed beforehand, so taking items out of the offer does not disturb the
        // loop. Each stack returns to the actor in full, and one the inventory refuses is
        // destroyed.
        for (EntityHandle item : goods) {
            if (!item.isValid())
                continue;
            EntityHandle taken;
            offered.removeItem(item, taken, item.get()->getQuantity(), 0);
            if (!taken.isValid())
                continue;
            EntityHandle stack;
            if (!addItem(taken, stack, taken.get()->getQuantity(), false).isEmpty())
                taken.get()->destroy();
        }
        offered.destroy();
        linkedEntity_ = EntityHandle();
    }
    deathHandled_ = 1;
}

// Turns a large body into a flat, passable one and records where it fell. In a network game it
// also decides whether the player is out.
void Actor::finishDeath()
{
    deathHandled_ = 0;
    if (spriteSizeClass(itemType()) == WideString("large") || itemType() == WideString("Yakhorn")) {
        const int32_t dx = box.maximum.x - box.minimum.x;
        const int32_t dz = box.maximum.z - box.minimum.z;
        // A quarter world unit per map unit, halved and negated to centre the box: a width of 8
        // gives an offset of -1.
        offset = Vector3(static_cast<float>(dx) * 0.25f * -0.5f, 0.0f, static_cast<float>(dz) * 0.25f * -0.5f);
        // Only the height changes, to a single map unit; the footprint stays as it was.
        box.maximum = halcyx::Integer3(box.minimum.x + dx, box.minimum.y + 1, box.minimum.z + dz);
        if (isPlacedOnMap())
            updateMapPlacement();
        flags |= halcyx::MapSearch::FlagEthereal;
    }
    World* world = damageWorld();
    if (world == nullptr)
        return;
    Player* player = damagePlayerOf(*world, handle());
    if (player == nullptr)
        return;
    player->deathPositions.push_back(position);
    if (world->isMultiplayerGame() && player->isHuman() && !world->sessionOptionEnabled()) {
        for (int32_t i = 0; i < player->memberCount(); ++i) {
            // One living member is enough to keep the player in the game, so inGame is cleared
            // only when none is left.
            EntityHandle member = player->getActorMember(i);
            if (member.isValid() && member.get()->isAlive())
                return;
        }
        player->info.inGame = 0;
    }
}

// Called for an attack aimed at the actor, whether or not it hits. The event goes out only for a
// brain with a controller, while the dodge is open to any idle actor.
void Actor::noticeAttack(const CombatMessage& message)
{
    EntityHandle brain = getBrain();
    if (brain.isValid() && brain.get()->getController().isValid())
        GameEvent::raiseHearCombat(handle(), message.attacker, position);
    if (!isIdle())
        return;
    World* world = damageWorld();
    if (world == nullptr)
        return;
    const uint32_t r1 = world->rng().next();
    // The factor is about 1/32768, so 16384 is the first roll to pass 0.5 and start a dodge. A
    // second roll, drawn only then, picks between the two animations.
    if (static_cast<float>(r1) * 0.000030518f > 0.5f) {
        const uint32_t r2 = world->rng().next();
        setPosture(static_cast<float>(r2) * 0.000030518f > 0.5f ? an::DodgeOne : an::DodgeTwo, WideString());
    }
}

} // namespace kyv
