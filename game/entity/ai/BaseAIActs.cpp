// The start and act functions of the ten demeanours.
#include <algorithm>

#include "game/core/Attributes.h"
#include "game/core/Skills.h"
#include "game/core/Tables.h"
#include "game/entity/ai/BaseAI.h"
#include "game/entity/ai/BrainAdvice.h"
#include "game/entity/BrainBody.h"
#include "game/entity/ai/BrainWorld.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv {

namespace {

// Failure flags of an attack check that the demeanours look at.
constexpr uint16_t ShotBlocked = 0x0001;
constexpr uint16_t OutOfRange = 0x0010;
constexpr uint16_t BadSequence = 0x0040;
constexpr uint16_t NoActionPoints = 0x0080;
constexpr uint16_t TooInjured = 0x0200;
constexpr uint16_t TooClose = 0x0400;

// The comparison is exact, since a zero vector stands for "no value" here: no remembered target
// position, or no cover point found. A real point lying exactly at the origin would read the same
// way.
bool isZero(const halcyx::Vector3& v)
{
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

// Leaves out the square root, so callers compare with squared limits: 9 stands for 3 units and 25
// for 5 units.
float squaredDistance(const halcyx::Vector3& a, const halcyx::Vector3& b)
{
    const halcyx::Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

// Width plus depth of the entity's map box in map units.
float boxFootprint(Entity& entity)
{
    const halcyx::IntegerBox& box = entity.box;
    return static_cast<float>((box.maximum.x - box.minimum.x) + (box.maximum.z - box.minimum.z));
}

// Gap between the edges of two entities in world units, not between their centres. A map unit is a
// quarter of a world unit, so half the mean of width and depth is their sum times 0.0625. Two
// boxes of 4 by 4 map units with centres 5 apart give 5 - 16 * 0.0625 = 4.
float edgeDistance(Entity& a, Entity& b)
{
    const float gap = (a.getPosition() - b.getPosition()).length() - (boxFootprint(a) + boxFootprint(b)) * 0.0625f;
    // Overlapping boxes would give a negative gap; the floor keeps the result positive.
    return std::max(gap, 0.001f);
}

} // namespace

// ---- Attack

float BaseAI::startAttack(float x)
{
    // A new attack begins from a standstill with the suppression state cleared, so reactToFire
    // does not act on what an earlier fight left behind.
    body().stopMoving(true);
    moveFinished = 0;
    weaponCheckTime = 0.0f;
    suppressed = 0;
    attemptSuppressed = 0;
    // A hurt unit without a target runs aside at a fixed urgency of 0.5. An unhurt one goes on to
    // the positioning below.
    if (!chooseTarget() && bodyInjury() > 0.0f) {
        evasiveMove();
        return 0.5f;
    }
    chooseWeapon();
    // A burrowed unit is not repositioned here; actAttack decides when it comes up.
    if (body().isBurrowed())
        return x;
    return positionForAttack(0) * x;
}

// Works through a fixed order of questions, and the first that applies ends the call: flee,
// suppression, target, burrowing, a move under way, reloading, a better position, and at last the
// attack. Returning x unchanged mostly means that something is still in progress, while 0 goes
// with giving up the attack.
float BaseAI::actAttack(float x)
{
    Entity& unit = body();
    BrainBody* ops = bodyOps();
    if (shouldFlee()) {
        raiseDemeanour(halcyx::WideString("MoveFlee"));
        return 0.0f;
    }
    if (suppressed != 0) {
        // The made-up ShotBlocked result forces the failure path of reactToFire. A result without
        // flags would clear the suppression at once.
        const float reaction = reactToFire(AttackCheck(0, 0, ShotBlocked));
        if (reaction == 0.0f) {
            raiseDemeanour(halcyx::WideString("MoveFlee"));
            return 0.0f;
        }
        // reactToFire may have lifted the suppression; if it has not, this call ends without an
        // attack.
        if (suppressed != 0)
            return 1.0f;
    }
    if (!chooseTarget()) {
        BrainAdvice* squadAdvice = advice();
        // Without a target the attack stays half wanted as long as the squad's aggression holds.
        // When there is no squad advice, a valid controller decides instead.
        const bool holds = squadAdvice != nullptr ? squadAdvice->aggressionHolds() : controller.isValid();
        return holds ? 0.5f : 0.0f;
    }
    EntityHandle target = currentTarget;
    Entity& enemy = *target.get();
    if (unit.isBurrowed()) {
        // Two cases bring a burrowed unit up: it is hurt while not suppressed, or it sees the
        // target less than 10 units away. Coming up takes the whole call, so an attack has to wait
        // for a later one.
        if ((suppressed == 0 && bodyInjury() > 0.0f) ||
            (unit.canSee(currentTarget) && edgeDistance(unit, enemy) < 10.0f)) {
            if (ops != nullptr)
                ops->setBurrowed(false);
        }
        return x;
    }
    chooseWeapon();
    EntityHandle item = unit.getActiveItem();
    if (unit.isMoving()) {
        pathAttempts = 0;
        if (!isZero(lastTargetPosition)) {
            const float d2 = squaredDistance(lastTargetPosition, enemy.getPosition());
            // The path is out of date once the target has shifted 3 units, or by the weapon's
            // range if that is shorter. With range 2 a shift of 2 is enough (4 >= 4); with range
            // 20 it takes 3 units.
            const float range = item.get()->getRange(attached_);
            if (d2 >= 9.0f || d2 >= range * range)
                return positionForAttack(0);
            return x;
        }
    }
    // A path can exist before the body moves, so both are checked before anything new is ordered.
    if (bodyHasPath() || !bodyIsReadyToAct())
        return x;
    pathAttempts = 0;
    if (item.get()->isWeapon() && ops != nullptr && !ops->isActiveWeaponLoaded()) {
        const Reason reload = ops->reloadActiveWeapon();
        // Either of these two bits in the reload result makes the unit take the weapon out of its
        // current hand, so that it is not left trying the same reload.
        if ((reload.flags & 0x14) != 0) {
            EntityHandle removed;
            const UseResult unequipped = unit.unequipSlot(ops->getCurrentHand(), removed);
            if (!unequipped.isEmpty())
                ops->switchHand();
        }
        // The reload attempt uses up the turn whether or not it worked.
        turnDone = 1;
        return x;
    }
    const float range = item.get()->getRange(attached_);
    const float gap = edgeDistance(unit, enemy);
    // Only Hold and Retreat mind a near enemy, and only with a weapon reaching beyond 5 units
    // while a side step is allowed. Hold objects below 5 units, Retreat already below 10.
    bool tooClose = false;
    if (tactic == halcyx::WideString("Hold"))
        tooClose = sideStepAllowed != 0 && range > 5.0f && gap < 5.0f;
    else if (tactic == halcyx::WideString("Retreat"))
        tooClose = sideStepAllowed != 0 && range > 5.0f && gap < 10.0f;
    const AttackCheck chance = hitChance(target);
    const uint16_t flags = chance.failureFlags;
    // Attacking without moving first needs a chance of at least 30, cover and enough distance.
    // Missing action points do not rule it out.
    bool attackNow =
        (flags == 0 || (flags & NoActionPoints) != 0) && chance.chance >= 30 && isInCover(attached_) && !tooClose;
    // The mode tells positionForAttack how to move: 2 and 4 back away, 3 and 6 work round the
    // target, 1 and 5 close in and go straight for a target that is out of range. 0 also heads
    // toward the target, but moves only to a cover point.
    int32_t mode = 0;
    if (!attackNow) {
        bool position = false;
        if (range < 5.0f)
            mode = 1;
        else if (tooClose || (flags & TooClose) != 0)
            mode = 4;
        else if (tactic == halcyx::WideString("Retreat") && !isInCover(attached_))
            mode = 2;
        // Being out of range in the open outweighs the choices above, so even a retreating unit
        // closes in here.
        if ((flags & OutOfRange) != 0 && !isInCover(attached_)) {
            mode = 5;
            position = true;
        }
        if (!position) {
            bool asHold = false;
            switch (tacticIndex) {
            case 1: // Advance
                // Advance closes in whenever it is out of range, otherwise on a roll below 0.8
                // while a side step is allowed. Failing that, it behaves like Hold.
                if ((flags & OutOfRange) != 0 || (sideStepAllowed != 0 && roll() < 0.8f)) {
                    mode = 5;
                    position = true;
                } else {
                    asHold = true;
                }
                break;
            case 0: // Hold
                asHold = true;
                break;
            case 3: // Flank
                // A target in the open is approached directly; one in cover is worked round. Flank
                // repositions in either case.
                if (!isInCover(target))
                    mode = 1;
                else
                    mode = sideStepAllowed != 0 && roll() < 0.8f ? 6 : 3;
                position = true;
                break;
            default: // Retreat: the mode stays
                break;
            }
            // Holding makes sense only from cover, so a unit in the open looks for some closer in.
            // One already in cover keeps the mode found by the distance checks above.
            if (asHold && !isInCover(attached_)) {
                mode = 1;
                position = true;
            }
            // A mode set by the distance checks still leads to a move, as with Retreat and an
            // enemy 8 units away, which keeps mode 4.
            if (!position && mode != 0)
                position = true;
        }
        if (position) {
            // positionForAttack returns an urgency and does not tell whether it moved, so the body
            // is asked afterwards.
            const float urgency = positionForAttack(mode) * x;
            if (bodyHasPath() || unit.isMoving()) {
                if (BrainAdvice* squadAdvice = advice())
                    squadAdvice->taunt(attached_, 0);
                // Blocks further side steps until an attack request without failure flags allows
                // them again.
                sideStepAllowed = 0;
                return urgency;
            }
            // Neither moving nor idle means the body is busy, for instance getting up. An idle
            // body found no better place and attacks from where it stands.
            if (!unit.isIdle())
                return urgency;
        }
    }

    // The attack itself.
    if (!isZero(enemy.getPosition() - unit.getPosition())) {
        // The zero check comes first because a zero vector has no direction to normalise.
        unit.orientation.setRow(2, (enemy.getPosition() - unit.getPosition()).normalized());
        unit.updateFacing();
    }
    // Healing is tried before the shot. The order of the conditions means that a roll is made only
    // for a unit hurt beyond 0.5, and healSelf is called only after a roll below 0.3.
    if (bodyInjury() > 0.5f && roll() < 0.3f && ops != nullptr && ops->healSelf() > 0.0f)
        return x;
    // Going prone is considered for failures other than a blocked shot or a bad sequence. If the
    // unit does go prone, this call ends without an attack.
    if ((sideStepAllowed != 0 || (mode == 0 && (flags & OutOfRange) != 0)) && flags != 0 &&
        (flags & (ShotBlocked | BadSequence)) == 0) {
        if (considerGoProne()) {
            if ((flags & OutOfRange) != 0 && ops != nullptr)
                ops->refillActionPoints(false);
            sideStepAllowed = 0;
            return x;
        }
    }
    // moveFinished is set when evasiveMove got the unit running. If the shot is still blocked with
    // a chance below 10, running again is no help, so the unit waits; Advance tries the attack
    // anyway.
    if (moveFinished != 0 && (flags & ShotBlocked) != 0 && chance.chance < 10 &&
        tactic != halcyx::WideString("Advance")) {
        sideStepAllowed = 0;
        thinkRate = 1.5f;
        return x;
    }
    if (considerStandUp(0)) {
        sideStepAllowed = 0;
        return x;
    }
    // A hidden unit holds back a poor attack, below a chance of 50, while the enemy is less than 5
    // units away.
    if (unit.isHidden() && chance.chance < 50 && squaredDistance(unit.getPosition(), enemy.getPosition()) < 25.0f)
        return x;
    const halcyx::WideString location = chooseAimedLocation(chance.chance);
    const AttackCheck result = unit.requestAttack(target, Tables::bodyLocationIndex(location), false);
    // An attack without failure flags opens the way for a side step in a later call, on a roll
    // below 0.8; a failed one closes it.
    sideStepAllowed = result.failureFlags == 0 && roll() < 0.8f ? 1 : 0;
    // If no evasive run has been made yet, the failure is answered with a change of stance or
    // place. A target in cover makes the unit try going prone first; when that does not happen,
    // range, injury and closeness lead to an evasive run.
    if (moveFinished == 0 && result.failureFlags != 0) {
        if (isInCover(currentTarget) && considerGoProne()) {
            if (ops != nullptr)
                ops->refillActionPoints(false);
        } else if ((result.failureFlags & (OutOfRange | TooInjured | TooClose)) != 0) {
            evasiveMove();
        }
        return x;
    }
    // Reached after an attack without failure flags, which clears the suppression, or after a
    // failure that an evasive run did not cure.
    return reactToFire(result);
}

// ---- MoveFlee

float BaseAI::startFlee(float x)
{
    Entity& unit = body();
    BrainBody* ops = bodyOps();
    BrainAdvice* squadAdvice = advice();
    if (unit.isMoving() || bodyHasPath())
        unit.stopMoving(true);
    // Without suppression or a squad order to flee, the unit stays while its injury is below a
    // tenth of the squad's aggression. With aggression 5 and injury 0.4 it stays, as 0.5 > 0.4.
    // shouldFlee uses the same measure.
    if (suppressed == 0 && squad().getMoveType() != halcyx::WideString("Flee") &&
        static_cast<float>(squad().getAggression()) * 0.1f > bodyInjury())
        return 0.0f;
    halcyx::Vector3 destination;
    const float value = squadAdvice != nullptr ? squadAdvice->fleeDestination(attached_, destination) : 0.0f;
    const float result = value * x;
    // A value of exactly 1 is acted on without a target. With a lower one there must be a living
    // target to flee from.
    if (value != 1.0f) {
        chooseTarget();
        if (!currentTarget.get()->isAlive())
            return 0.0f;
    }
    // The unit gets up first, if there is room to stand, and leaves the move itself to a later
    // call.
    if (!unit.isStanding() && ops != nullptr && ops->fitsAt(unit.getPosition(), true)) {
        ops->raisePosture(true);
        return 0.5f;
    }
    if (value == 1.0f || result != 0.0f) {
        if (squadAdvice == nullptr || squadAdvice->canMoveTo(attached_, destination, true)) {
            ++pathAttempts;
            // The division is between integers, so the last argument grows every second attempt: 0
            // for the first, 1 for the second and third, 2 for the fourth.
            if (moveWithGuard(destination, true, 10.0f, static_cast<float>(pathAttempts / 2)) && unit.isMoving()) {
                if (squadAdvice != nullptr)
                    squadAdvice->taunt(attached_, 3);
                return result;
            }
            // When the route keeps failing, the unit just runs aside. moveFinished is cleared
            // beforehand because evasiveMove can return early without setting it.
            if (repeatCount >= 3) {
                moveFinished = 0;
                evasiveMove();
            }
        }
    }
    return result;
}

float BaseAI::actFlee(float x)
{
    Entity& unit = body();
    BrainBody* ops = bodyOps();
    if (unit.isMoving() || bodyHasPath() || !unit.isIdle())
        return x;
    chooseTarget();
    BrainAdvice* squadAdvice = advice();
    // -1 stands for "no time known" and ends the flight below, as does a missing squad advice.
    const int64_t since = squadAdvice != nullptr ? squadAdvice->timeSinceDamaged(attached_) : -1;
    if (since < 0)
        return 0.0f;
    EntityHandle target = currentTarget;
    // Both must hold to end the flight: a long time without damage and a distant target. A recent
    // hit or a near target keeps the unit fleeing.
    if (since > 30000 && edgeDistance(unit, *target.get()) > 70.71f)
        return 0.0f;
    if (currentTarget.isValid() && unit.canSee(currentTarget)) {
        // As long as the target is in view, a new flight is started. Its result is dropped, so the
        // urgency stays x even if no route was found.
        startFlee(x);
        return x;
    }
    // Out of sight, the unit lies down rather than running on.
    if (unit.isStanding() && ops != nullptr && ops->canProneFromStand(unit.getPosition(), true))
        ops->lowerPosture(true);
    return 0.5f;
}

// ---- MoveCover

float BaseAI::startCover(float x)
{
    Entity& unit = body();
    const Attributes* attributes = unit.getAttributes();
    if (attributes == nullptr || attributes->stats.value(Stats::Intelligence) <= 3)
        return 0.0f;
    chooseTarget();
    if (!currentTarget.get()->isAlive() || targetRating < 0.3f)
        return 0.0f;
    if (unit.getActiveItem().get()->getRange(attached_) < 5.0f)
        return 0.0f;
    const float proximity = proximityTo(currentTarget);
    // Cover is sought only at middling proximity; a target nearer than 0.9 or farther than 0.3 on
    // this scale ends the attempt.
    if (proximity > 0.9f || proximity < 0.3f)
        return 0.0f;
    EntityHandle target = currentTarget;
    const halcyx::Vector3 from = unit.getPosition();
    const halcyx::Vector3 to = target.get()->getPosition();
    // The search box is a square centred midway to the target with half the distance as half side.
    // For a unit at x 0 and a target at x 20 on the same z, it spans x 0 to 20 and 10 units either
    // side in z.
    const halcyx::Vector3 centre((from.x + to.x) * 0.5f, (from.y + to.y) * 0.5f, (from.z + to.z) * 0.5f);
    const float half = (to - from).length() * 0.5f;
    const halcyx::Vector3 low(centre.x - half, from.y, centre.z - half);
    const halcyx::Vector3 high(centre.x + half, from.y + 2.0f, centre.z + half);
    unit.stopMoving(true);
    // The unit has already been stopped at this point, so a failed search leaves it standing where
    // it was.
    const halcyx::Vector3 point = findCoverPoint(low, high, 0);
    if (isZero(point))
        return 0.0f;
    BrainAdvice* squadAdvice = advice();
    if (squadAdvice != nullptr && !squadAdvice->canMoveTo(attached_, point, false))
        return 0.0f;
    ++pathAttempts;
    moveWithGuard(point, true, 0.5f, static_cast<float>(pathAttempts / 2));
    return x;
}

float BaseAI::actCover(float x)
{
    chooseTarget();
    // This demeanour gives way as soon as there is a living target again.
    if (currentTarget.get()->isAlive())
        return 0.0f;
    if (!bodyHasPath() && !body().isMoving()) {
        considerGoProne();
        return 0.0f;
    }
    pathAttempts = 0;
    return x;
}

// ---- MoveWander

float BaseAI::startWander(float x)
{
    Entity& unit = body();
    suppressed = 0;
    trySneak();
    // A following unit keeps its current move, since stopping at every start would make it lag
    // behind.
    if (squad().getMoveType() != halcyx::WideString("Follow"))
        unit.stopMoving(true);
    currentTarget = EntityHandle();
    if (!bodyIsReadyToAct())
        return x;
    // The pause at a waypoint is still running; the unit stays and goes on with the waypoint's
    // action.
    if (waitUntil > now()) {
        performWaypointAction(false);
        return x;
    }
    // -1 marks that no pause is set. actWander relies on it to begin exactly one pause after the
    // next arrival.
    waitUntil = -1.0f;
    halcyx::Vector3 destination = unit.getPosition();
    BrainAdvice* squadAdvice = advice();
    const float urgency = (squadAdvice != nullptr ? squadAdvice->chooseDestination(attached_, destination) : 0.0f) * x;
    if (urgency != 0.0f && !isZero(destination - unit.getPosition())) {
        bool run = false;
        if ((mayRunHidden() && urgency > 7.0f) || turnBased())
            run = true;
        else
            run = squad().getMoveTypePriority() > 8;
        // Getting up takes this call, so the move has to wait for the next.
        if (considerStandUp(0))
            return x;
        // The stop distance grows with failed attempts, so a crowded goal can be reached less
        // exactly. It is 0 on the first try and 14 on the fifteenth, then starts again at 0.
        const int32_t attempts = pathAttempts % 15;
        if (squadAdvice != nullptr && !squadAdvice->canMoveTo(attached_, destination, false))
            return 0.0f;
        ++pathAttempts;
        moveWithGuard(destination, run, static_cast<float>(attempts), static_cast<float>(pathAttempts / 2));
        return urgency;
    }
    unit.stopMoving(true);
    return 0.1f;
}

float BaseAI::actWander(float x)
{
    Entity& unit = body();
    if (bodyHasPath())
        return x;
    if (unit.isMoving()) {
        // Actual movement proves that the route works, so the count of failed attempts starts
        // afresh.
        pathAttempts = 0;
        return x;
    }
    if (bodyIsReadyToAct()) {
        // The pause is set once on arrival. Without this test each call would push its end further
        // into the future.
        if (waitUntil == -1.0f) {
            BrainAdvice* squadAdvice = advice();
            waitUntil = now() + (squadAdvice != nullptr ? squadAdvice->getMemberPauseTime(attached_) : 0.0f);
            performWaypointAction(true);
        }
        // startWander either continues the pause or, once it is over, picks the next destination.
        if (unit.isIdle() || unit.isClimbing())
            return startWander(x);
    }
    return x;
}

// ---- MiscAssistHeal

float BaseAI::startAssistHeal(float /*x*/)
{
    if (nature != halcyx::WideString("RepairBot")) {
        halcyx::reportErrorAt(halcyx::warningChannel, "base_ai_dem", 638,
                              "AI: Non reapir bot attempting to call assist heal");
        return 0.0f;
    }
    // A negative index means no player, and the present target is then kept.
    const int32_t player = body().playerIndex();
    if (player >= 0) {
        EntityHandle first = BrainWorld::current().firstUnitOf(player);
        if (!first.isNull())
            currentTarget = first;
    }
    return 1.0f;
}

float BaseAI::actAssistHeal(float /*x*/)
{
    Entity& unit = body();
    if (unit.isMoving() || bodyHasPath() || !unit.isIdle())
        return 1.0f;
    EntityHandle target = currentTarget;
    // Only a target that is a BrainBody has an injury to read; other entities are left alone.
    BrainBody* targetOps = dynamic_cast<BrainBody*>(target.get());
    if (targetOps == nullptr || !(targetOps->getInjury() > 0.0f))
        return 1.0f;
    if (BrainBody* ops = bodyOps())
        ops->orderSkill(currentTarget, Skills::indexOf(halcyx::WideString("repair")));
    return 1.0f;
}

// ---- MiscEatCorpse

float BaseAI::startEatCorpse(float /*x*/)
{
    Entity& unit = body();
    BrainAdvice* squadAdvice = advice();
    miscTarget = squadAdvice != nullptr ? squadAdvice->findNearestCorpse(attached_, itemTag) : EntityHandle();
    if (!miscTarget.isValid())
        return 0.0f;
    unit.stopMoving(true);
    currentTarget = EntityHandle();
    EntityHandle corpseLink = miscTarget;
    Entity& corpse = *corpseLink.get();
    // The stop distance is the half sizes of both bodies plus 1 unit. A corpse of 8 by 4 and a
    // unit of 4 by 4 map units give 20 * 0.0625 + 1 = 2.25.
    const float stop = (boxFootprint(corpse) + boxFootprint(unit)) * 0.0625f + 1.0f;
    const bool run = mayRunHidden();
    // squadAdvice cannot be null here: without it miscTarget would be an empty handle and the
    // function would have returned.
    if (squadAdvice->canMoveTo(attached_, corpse.getPosition(), false)) {
        moveWithGuard(corpse.getPosition(), run, stop, 0.5f);
        if (!unit.isStanding())
            if (BrainBody* ops = bodyOps())
                ops->raisePosture(true);
        return 1.0f;
    }
    return 0.0f;
}

float BaseAI::actEatCorpse(float x)
{
    Entity& unit = body();
    BrainBody* ops = bodyOps();
    chooseTarget();
    // A living target interrupts the meal only if it rates above 0.2 and the unit is already hurt.
    if (currentTarget.get()->isAlive() && targetRating > 0.2f && bodyInjury() > 0.0f)
        return 0.0f;
    if (!unit.isStanding() && ops != nullptr)
        ops->raisePosture(true);
    BrainAdvice* squadAdvice = advice();
    const EntityHandle corpse =
        squadAdvice != nullptr ? squadAdvice->findNearestCorpse(attached_, itemTag) : EntityHandle();
    if (!corpse.isValid())
        return 0.0f;
    // The nearest corpse can change on the way, so the walk starts again toward the new one.
    if (corpse != miscTarget)
        return startEatCorpse(x);
    if (bodyHasPath() || unit.isMoving() || !unit.isIdle())
        return 1.0f;
    // The walk ended too far from the corpse, so it is started again.
    if (ops == nullptr || !ops->isWithinReach(corpse))
        return startEatCorpse(x);
    if (actionStarted != 0)
        return 1.0f;
    ops->setPosture(halcyx::WideString("Magiclow"), halcyx::WideString());
    actionStarted = 1;
    ops->takeItemsFrom(corpse);
    return 0.0f;
}

// ---- MiscLayTrap and MiscDisarmTrap

float BaseAI::startIdleDemeanour(float /*x*/)
{
    body().stopMoving(true);
    currentTarget = EntityHandle();
    return 0.0f;
}

float BaseAI::actIdleDemeanour(float /*x*/)
{
    return 0.0f;
}

// ---- MiscTriggerAlarm

float BaseAI::startTriggerAlarm(float /*x*/)
{
    const EntityHandle alarm = findNearbyAlarm();
    if (!alarm.isValid())
        return 0.0f;
    body().stopMoving(true);
    BrainBody* ops = bodyOps();
    if (ops == nullptr)
        return 0.0f;
    const Reason used = ops->useEntity(EntityHandle(), alarm, true);
    // Result flags of zero mean that the alarm could be used; any flag ends the demeanour at once.
    return used.flags == 0 ? 1.0f : 0.0f;
}

float BaseAI::actTriggerAlarm(float /*x*/)
{
    return body().isMoving() || bodyHasPath() ? 1.0f : 0.0f;
}

// ---- MiscInvestigate

float BaseAI::startInvestigate(float /*x*/)
{
    Entity& unit = body();
    // Makes actInvestigate begin with its first phase, bending down at the corpse, before it
    // follows the trail.
    actionStarted = 0;
    BrainAdvice* squadAdvice = advice();
    miscTarget =
        squadAdvice != nullptr ? squadAdvice->findNearestCorpse(attached_, halcyx::WideString()) : EntityHandle();
    if (!miscTarget.isValid())
        return 0.0f;
    EntityHandle corpseLink = miscTarget;
    Entity& corpse = *corpseLink.get();
    const float stop = (boxFootprint(corpse) + boxFootprint(unit)) * 0.0625f + 1.0f;
    const bool run = mayRunHidden();
    if (!squadAdvice->canMoveTo(attached_, corpse.getPosition(), false))
        return 0.0f;
    moveWithGuard(corpse.getPosition(), run, stop, 0.5f);
    if (!unit.isStanding())
        if (BrainBody* ops = bodyOps())
            ops->raisePosture(true);
    return 1.0f;
}

// Runs in phases told apart by actionStarted. The unit walks to the corpse, bends down on the
// first idle call, and on a later idle call walks on in the corpse's direction of movement. A
// living target rated above 0.2 breaks this off.
float BaseAI::actInvestigate(float /*x*/)
{
    Entity& unit = body();
    BrainBody* ops = bodyOps();
    chooseTarget();
    if (currentTarget.get()->isAlive() && targetRating > 0.2f)
        return 0.0f;
    if (!unit.isStanding() && ops != nullptr)
        ops->raisePosture(true);
    if (bodyHasPath() || unit.isMoving() || !unit.isIdle())
        return 1.0f;
    EntityHandle corpseLink = miscTarget;
    Entity& corpse = *corpseLink.get();
    const float distance = (corpse.getPosition() - unit.getPosition()).length();
    // The calmer the unit, the nearer the corpse must be.
    if (distance > highestDesire * 50.0f)
        return 0.0f;
    if (actionStarted != 0) {
        auto* corpseOps = dynamic_cast<BrainBody*>(&corpse);
        // A corpse that is no BrainBody has no heading, which counts like a zero one: there is no
        // trail to follow.
        const halcyx::Vector3 heading = corpseOps != nullptr ? corpseOps->getMoveDirection() : halcyx::Vector3();
        if (isZero(heading))
            return 0.0f;
        const halcyx::Vector3 step = heading.normalized();
        const halcyx::Vector3 position = unit.getPosition();
        halcyx::Vector3 point(position.x + 10.0f * step.x, position.y + 10.0f * step.y, position.z + 10.0f * step.z);
        BrainAdvice* squadAdvice = advice();
        if (squadAdvice != nullptr) {
            // The point 10 units along the heading may lie above or below the ground, so it is put
            // on the floor before its reachability is tested.
            squadAdvice->snapToFloor(attached_, point);
            if (!squadAdvice->canMoveTo(attached_, point, false))
                return 0.0f;
        }
        moveWithGuard(point, false, 3.0f, 0.5f);
    } else {
        if (ops != nullptr)
            ops->setPosture(halcyx::WideString("Magiclow"), halcyx::WideString());
        actionStarted = 1;
    }
    return 1.0f;
}

} // namespace kyv
