/*
 * Holds the state and shared helpers of a brain, an entity that steers another entity, its body,
 * through the attached link and answers to a squad entity through the controller link.
 * Initialisation puts the targets, timers and move history at their starting values and schedules
 * the first think. The helpers look up body and squad afresh at each use and ask by cast whether
 * they offer the wider interfaces, falling back to plain entity queries or neutral values where
 * the body does not. Guarded moves pass through a short history, so that a unit stuck on one spot
 * is not sent the same way again and again.
 */
#include "game/entity/ai/BaseAI.h"

#include <cstddef>
#include <memory>

#include "game/core/combat/HitChance.h"
#include "game/entity/EntityTable.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/ai/BrainAdvice.h"
#include "game/entity/BrainBody.h"
#include "game/entity/ai/BrainWorld.h"
#include "halcyx/math/Random.h"

namespace kyv {

const BaseAI::ClassType BaseAI::ClassTypeBaseAI;

// Classes that implement this interface link against this one definition of its destructor.
BrainAdvice::~BrainAdvice() = default;

Entity* BaseAI::ClassType::create(bool inWorld) const
{
    return createEntity<BaseAI>(inWorld);
}

halcyx::WideString BaseAI::ClassType::name() const
{
    return halcyx::WideString("BaseAI");
}

int32_t BaseAI::ClassType::kind() const
{
    return 6;
}

BaseAI::BaseAI()
{
    className_ = halcyx::WideString("BaseAI");
}

BaseAI::~BaseAI() = default;

const Entity::ClassType& BaseAI::getClassType()
{
    return ClassTypeBaseAI;
}

void BaseAI::init()
{
    Entity::init();
    demeanours.clear();
    ranking.clear();
    currentDemeanour = halcyx::WideString();
    nature = halcyx::WideString("Default");
    tacticIndex = 0;
    tactic = halcyx::WideString("Hold");
    natureRow = -1;
    useCover = 1;
    useSneak = 0;
    sleeping = 0;
    itemTag = halcyx::WideString();
    taunts = halcyx::WideString("Racial");
    currentTarget = EntityHandle();
    miscTarget = EntityHandle();
    controller = EntityHandle();
    nextTargetScan = 2.0f;
    thinkRate = 1.5f;
    waitUntil = -1.0f;
    pathAttempts = 0;
    highestDesire = 0.5f;
    targetRating = 0.0f;
    lastActionPoints = 0.0f;
    turnDone = 1;
    lastTargetPosition = halcyx::Vector3();
    sideStepAllowed = 1;
    moveFinished = 1;
    homeFacing = halcyx::Vector3();
    actionStarted = 0;
    stallCount = 0;
    repeatCount = 0;
    blockObject = EntityHandle();
    weaponCheckTime = 0.0f;
    suppressed = 0;
    attemptSuppressed = 0;
    lastAmmo = -1;
    moveHistory.clear();
    visibleEntities.clear();
    newThink = nowMs();
    // The first engine think is due 1.5 after the current world time, the same figure thinkRate
    // starts with.
    setNextEngineThink(now() + 1.5f);
}

void BaseAI::destroy()
{
    // An already destroyed brain returns here, before its lists and the base teardown are touched
    // again.
    if (isDestroyed())
        return;
    moveHistory.clear();
    ranking.clear();
    demeanours.clear();
    // The body is not the brain's: it stays in play (a unit taken over by a human goes on).
    Entity::destroy();
}

void BaseAI::reset()
{
}

// ---- Questions others ask

bool BaseAI::hasLostTarget()
{
    return !currentTarget.get()->isAlive() || !body().isAlive();
}

void BaseAI::getDemeanourDesires(std::vector<DemeanourDesire>& desires)
{
    desires.clear();
    for (const auto& record : demeanours)
        desires.emplace_back(record->name, record->desire);
}

EntityHandle BaseAI::getAlertTarget()
{
    return isAlert() ? currentTarget : EntityHandle();
}

bool BaseAI::isInCombat()
{
    if (!body().isAlive() || BrainWorld::current().isAIOff())
        return false;
    // The controller has to be checked before squad() below follows it.
    if (!controller.isValid() || !body().isOnMap() || !currentTarget.isValid())
        return false;
    if (isAlert())
        return true;
    // A brain that is not alert still counts as fighting while its squad's move priority is 6 or
    // more.
    return squad().getMoveTypePriority() >= 6;
}

void BaseAI::endWait()
{
    setWaitUntil(now());
}

void BaseAI::stopIfAlert()
{
    if (isAlert())
        body().stopMoving(true);
}

bool BaseAI::isOverwatch()
{
    return body().isOverwatch();
}

// ---- Neutral decisions

AttackCheck BaseAI::hitChance(EntityHandle target)
{
    return attackHitChance(body(), *target.get());
}

// Falls in a straight line with distance: 1 on the spot, 0.5 at 15 units, 0 at 30. It is not
// clamped, so 45 units give -0.5.
float BaseAI::proximityTo(EntityHandle target)
{
    const halcyx::Vector3 gap = target.get()->getPosition() - body().getPosition();
    return 1.0f - gap.length() / 30.0f;
}

// False means only that the order was refused as a repeat. A body that cannot act now also yields
// true, though no move is given or recorded.
bool BaseAI::moveWithGuard(const halcyx::Vector3& destination, bool run, float stopDistance, float tolerance)
{
    if (!bodyCanActNow())
        return true;
    Entity& unit = body();
    repeatCount = 0;
    // An alert brain remembers four orders, a calm one only the last.
    size_t keep = isAlert() ? 4 : 1;
    if (blockObject.isValid()) {
        Entity& blocker = *blockObject.get();
        BrainBody* ops = bodyOps();
        // A dead actor, or a thing out of the body's reach, no longer blocks, so the history is
        // emptied and an order refused before can go through.
        if (blocker.isActor() ? !blocker.isAlive() : (ops == nullptr || !ops->isWithinReach(blockObject)))
            keep = 0;
    }
    // Trimming comes before the comparison. With orders A, B, A given from one spot, a calm brain
    // has only B left and moves, while an alert one still finds the first A and refuses.
    if (moveHistory.size() > keep)
        moveHistory.erase(moveHistory.begin(), moveHistory.end() - static_cast<std::ptrdiff_t>(keep));
    const MoveOrder order{destination, run, stopDistance, tolerance, unit.getPosition()};
    // The run flag and tolerance are not compared, so changing only those is still a repeat.
    for (const MoveOrder& given : moveHistory)
        if (given.from == order.from && given.destination == order.destination &&
            given.stopDistance == order.stopDistance)
            ++repeatCount;
    // Refused orders are recorded too, which keeps a calm brain refusing the same order while the
    // unit has not moved.
    moveHistory.push_back(order);
    if (repeatCount != 0)
        return false;
    unit.moveTo(destination, run, stopDistance, tolerance, false);
    return true;
}

// ---- Helpers

void BaseAI::onSneakRevealed()
{
    stopIfAlert();
}

// The link is followed without a check, so a brain must be attached before anything here uses its
// body.
Entity& BaseAI::body()
{
    EntityHandle link = attached_;
    return *link.get();
}

BrainBody* BaseAI::bodyOps()
{
    return dynamic_cast<BrainBody*>(&body());
}

Entity& BaseAI::squad()
{
    EntityHandle link = controller;
    return *link.get();
}

BrainAdvice* BaseAI::advice()
{
    return dynamic_cast<BrainAdvice*>(&squad());
}

float BaseAI::roll()
{
    return static_cast<float>(BrainWorld::current().worldRandom().next()) * 0.000030518f;
}

float BaseAI::now()
{
    return currentWorldTime();
}

int64_t BaseAI::nowMs()
{
    EntityWorld* world = EntityWorld::current();
    return world != nullptr ? world->gameClockMs() : 0;
}

// Modes 1 and 2 are the turn modes; any other value counts as real time.
bool BaseAI::turnBased()
{
    const int32_t mode = BrainWorld::current().worldMode();
    return mode == 1 || mode == 2;
}

bool BaseAI::bodyCanActNow()
{
    if (BrainBody* ops = bodyOps())
        return ops->canActNow();
    // A body that offers none acts in real time, and in the turn modes while it has its turn.
    return !turnBased() || body().isHavingTurn();
}

bool BaseAI::bodyHasPath()
{
    BrainBody* ops = bodyOps();
    return ops != nullptr && ops->hasPath();
}

bool BaseAI::bodyIsReadyToAct()
{
    if (BrainBody* ops = bodyOps())
        return ops->isReadyToAct();
    return body().isIdle();
}

float BaseAI::bodyInjury()
{
    BrainBody* ops = bodyOps();
    return ops != nullptr ? ops->getInjury() : 0.0f;
}

// Without a world the previous interval stays. A draw of 16384 gives an interval of about 1.
void BaseAI::randomiseTargetScan()
{
    if (EntityWorld::current() == nullptr)
        return;
    nextTargetScan = static_cast<float>(BrainWorld::current().worldRandom().next()) * 0.000061036f;
}

} // namespace kyv
