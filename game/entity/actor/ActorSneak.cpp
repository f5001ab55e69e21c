// The actor's sneaking: the Sneak marker that hides it, burrowing, and the
// sneak check that decides whether the units around notice it carrying out
// an order.
#include "game/core/Skills.h"
#include "game/core/Stats.h"
#include "game/core/WeaponMode.h"
#include "game/entity/EntityClassRegistry.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/actor/ActorNames.h"
#include "game/world/NearestUnitSearch.h"
#include "game/world/World.h"
#include "halcyx/math/StrictMath.h"

namespace kyv {

namespace an = actorname;
using halcyx::Vector3;
using halcyx::WideString;

namespace {

constexpr float SneakPi = 3.14159265358979323846f;
// The sneak check's denominator never falls below this: an observer far better at
// sneaking than the actor notices it as surely as this allows, and never less than not at all.
constexpr float SneakDenominatorMinimum = 1.0f;

Reason sneakFailure(const char* key)
{
    // Flag 0x01 sets a failure apart from the unnoticed result, on which sneakCheck sets a key but
    // no flag.
    Reason result(0x01);
    result.key = WideString(key);
    return result;
}

// The angle of a direction in the ground plane, taken into [0, 2 pi).
float sneakGroundAngle(const Vector3& direction)
{
    // Directions along the x axis are answered directly; a zero vector gives 0.
    if (direction.z == 0.0f) {
        if (direction.x > 0.0f)
            return SneakPi * 0.5f;
        if (direction.x < 0.0f)
            return SneakPi * 1.5f;
        return 0.0f;
    }
    // Measured from +z towards +x, so x = -1, z = 1 gives -pi/4, which the step below turns into 7
    // pi/4.
    float angle = halcyx::strictAtan2(direction.x, direction.z);
    if (angle < 0.0f)
        angle += 2.0f * SneakPi;
    return angle;
}

// Whether the player of a unit is not friendly to the player of the actor, judged as the unit search judges.
bool isUnfriendlyObserver(World& world, const NearestUnitSearch& search, Entity& unit, Entity& actor)
{
    const int32_t player = unit.playerIndex();
    // Units of player 0 are judged one by one through isFriendOf; the units of other players
    // follow the alignment between the two players.
    if (player == 0)
        return !actor.isFriendOf(unit.handle());
    const int32_t own = search.observerPlayer;
    // Alignment is read in one direction only: from the unit's player to the actor's if the
    // searching player is human, the other way round if not.
    const int32_t alignment =
        search.observerIsHuman != 0 ? world.getPlayerAlignment(player, own) : world.getPlayerAlignment(own, player);
    // An alignment of exactly 0 counts as unfriendly, so only a positive one exempts a unit from
    // observing.
    return alignment <= 0;
}

} // namespace

bool Actor::isSneaking()
{
    // Burrowing counts as sneaking even without a marker, which also affects the early return in
    // setSneaking.
    return sneakLink_.isValid() || isBurrowed();
}

bool Actor::isBurrowed()
{
    // Only the settled action counts: while the actor's action is still BurrowIn or already
    // BurrowOut, this is false.
    return currentAction_ == an::Burrowed;
}

void Actor::setSneaking(bool on)
{
    // Keeps a second marker from being made over a live one, which would leave the first without a
    // link to destroy it by.
    if (on == isSneaking())
        return;
    if (on) {
        sneakLink_ = createSneakMarker();
        // If no marker could be made, the link stays invalid and isSneaking goes on answering
        // false.
        if (sneakLink_.isValid())
            sneakLink_.get()->setAttached(handle());
        return;
    }
    startFadeIn();
    if (sneakLink_.isValid())
        sneakLink_.get()->destroy();
    // Cleared after the marker is destroyed, so no stale handle is kept.
    sneakLink_ = EntityHandle();
}

void Actor::setBurrowed(bool in)
{
    setPosture(in ? an::BurrowIn : an::BurrowOut, WideString());
}

EntityHandle Actor::createSneakMarker()
{
    // The sneak test lives with the placed entities; it is made by its class name.
    EntityClassRegistry& registry = EntityClassRegistry::global();
    const Entity::ClassType* type = registry.classAt(registry.findClass(WideString("Sneak")));
    Entity* marker = type != nullptr ? type->create(true) : nullptr;
    return marker != nullptr ? marker->handle() : EntityHandle();
}

// Works in stages: orders settled without looking at anyone return early, then the factors of the
// actor are gathered, then each unfriendly observer in range is tested. The first observer to
// notice ends the check.
Reason Actor::sneakCheck(const GameCommand& order)
{
    const Attributes& own = attributes_.final;
    float skill = static_cast<float>(own.skills.value(Skills::Sneak));
    if (skill <= 0.0f)
        return sneakFailure("cannotSneak");
    const float light = getLightLevel();
    if (light < 0.6f && own.perks.valueByName(WideString("ghost")) != 0)
        skill *= 1.2f;
    // Lowering the posture is never noticed once the actor has any skill. A crouch order to a
    // prone actor raises it, so that one goes on to the observers.
    if (order.code == GameCommand::Prone || (order.code == GameCommand::Crouch && !isProne()))
        return Reason();

    const float postureFactor = isCrouching() ? 0.8f : isProne() ? 0.6f : 1.0f;
    float actionFactor = 1.0f;
    switch (order.code) {
    case GameCommand::Move:
        // A move is settled here without consulting observers: it fails only with flag 0 set and
        // no silentRunning perk.
        if (order.flag(0) && own.perks.valueByName(WideString("silentRunning")) == 0)
            return sneakFailure("failedSneak");
        return Reason();
    case GameCommand::Attack:
    case GameCommand::AttackPoint: {
        const WideString rangeClass = getActiveItem().get()->getWeaponMode()->rangeClass;
        // Any other range class gives the actor away at once, whoever is near.
        if (rangeClass != an::Hand2Hand && rangeClass != an::Thrown && rangeClass != an::Melee)
            return sneakFailure("failedSneak");
        // Even a quiet attack doubles the distance at which observers notice.
        actionFactor = 2.0f;
        break;
    }
    case GameCommand::PickUp:
    case GameCommand::Drop:
        actionFactor = 1.2f;
        break;
    case GameCommand::Equip:
    case GameCommand::Unequip:
    case GameCommand::ItemAction:
        actionFactor = 1.1f;
        break;
    case GameCommand::Use:
    case GameCommand::Skill:
        actionFactor = order.parameterValue() == Skills::Sneak ? 1.0f : 1.33f;
        break;
    default:
        break;
    }
    // Maps light 1.0 to a factor of 1 and light 0 to one third, so darkness shortens the reach but
    // never removes it.
    const float lightFactor = static_cast<float>((static_cast<double>(light) + 0.5) * 2.0 / 3.0);

    World* world = World::current.get();
    const bool multiplayer = world != nullptr && world->isMultiplayerGame();
    // The observers: the living units of every player not friendly to the actor's.
    const NearestUnitSearch search(handle(), position, 60.0f, true, NearestUnitSearch::Everyone);
    bool near = false;
    for (EntityHandle observerHandle : search.inRange) {
        if (observerHandle == handle())
            continue;
        Entity* observer = observerHandle.get();
        if (!isUnfriendlyObserver(*world, search, *observer, *this))
            continue;
        Entity* ai = observer->attached().get();
        // Observers who cannot pay attention are passed over entirely, including the target test
        // at the end of the loop.
        if (observer->isUnconscious() || observer->isSleeping() || ai->isSleeping())
            continue;
        const int32_t seen = observer->getVisibility(handle(), true, false);
        if (seen != 0) {
            const Attributes& theirs = *observer->getAttributes();
            // The observer's own sneak skill counts by half: 100 against 60 gives 100 - 30 + 100 =
            // 170, hence a difficulty of about 0.47.
            float denominator = skill - 0.5f * static_cast<float>(theirs.skills.value(Skills::Sneak)) + 100.0f;
            // Without the floor a negative denominator would make the reach negative and the
            // observer blind. The negated comparison also catches a value that is not a number.
            if (!(denominator >= SneakDenominatorMinimum))
                denominator = SneakDenominatorMinimum;
            const float difficulty = 80.0f / denominator;
            const float sensedFactor = seen == 2 ? 0.75f : 1.0f;

            // Measured to the near side of the actor's box.
            const Vector3 towards = (observer->position - position).normalized();
            const float shift =
                static_cast<float>((box.maximum.x - box.minimum.x) + (box.maximum.z - box.minimum.z)) * 0.0625f;
            const Vector3 nearSide = position + towards * shift;
            const float distance = (observer->position - nearSide).length();
            // A burrowed observer notices only within 10, and beyond that its current target is
            // not considered either.
            if (observer->isBurrowed() && distance > 10.0f)
                continue;

            float facing = 1.0f;
            // Only computer-driven observers have a blind side; for the others facing stays 1 in
            // every direction.
            if (observer->isAIControlled()) {
                const float ahead = sneakGroundAngle(observer->orientation.row(2));
                const float toActor = sneakGroundAngle(position - observer->position);
                float difference = ahead > toActor ? ahead - toActor : toActor - ahead;
                // Takes the shorter way round: headings of 350 and 10 degrees differ by 340, which
                // becomes 20.
                if (difference > SneakPi)
                    difference = 2.0f * SneakPi - difference;
                const float degrees = difference * 180.0f / SneakPi;
                // Full attention up to 60 degrees off the heading, then a linear fall: 120 degrees
                // gives 0.5 and directly behind gives 0.
                if (degrees > 60.0f)
                    facing = 1.0f - (degrees - 60.0f) / 120.0f;
            }
            float perception = static_cast<float>(theirs.stats.value(Stats::Perception));
            if (theirs.perks.valueByName(WideString("deathSense")) != 0)
                perception *= 1.25f;
            // With perception 6, difficulty 0.5 and the other factors at 1, the reach is 10 * 3 *
            // 0.5 = 15.
            const float reach = (perception + 4.0f) * 3.0f * facing * sensedFactor * difficulty * lightFactor *
                actionFactor * postureFactor;
            // Remembered rather than returned, because a later observer may still notice outright,
            // and failedSneak takes precedence over cannotSneak.
            if (isEnemyOf(observerHandle) && 4.0f * reach > distance)
                near = true;
            if ((multiplayer ? 2.0f * reach : reach) > distance)
                return sneakFailure("failedSneak");
        }
        // Reached also by observers that do not see the actor: one already targeting it defeats
        // the sneak at any distance within the search.
        if (ai->getTarget() == handle())
            return sneakFailure("failedSneak");
    }
    // Nobody noticed, but an enemy stood within four times its reach.
    if (near)
        return sneakFailure("cannotSneak");
    Reason unnoticed;
    unnoticed.key = WideString("sneak");
    return unnoticed;
}

} // namespace kyv
