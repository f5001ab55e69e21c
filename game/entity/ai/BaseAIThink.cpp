// The brain's think loop, the end of its unit's turn and its idle remarks.
#include "game/entity/ai/BaseAI.h"
#include "game/entity/BrainBody.h"
#include "game/entity/ai/BrainWorld.h"
#include "halcyx/math/Random.h"

namespace kyv {

void BaseAI::postLoad()
{
    Entity::postLoad();
    // A brain read with its think state from a saved game goes on as it was: its facing at the mission's
    // start and its next idle remark stay as stored.
    const bool keep = keepsLoadedState_ != 0;
    keepsLoadedState_ = 0;
    if (!keep)
        homeFacing = body().orientation.row(2);
    if (tactic == halcyx::WideString("Hold"))
        tacticIndex = 0;
    else if (tactic == halcyx::WideString("Advance"))
        tacticIndex = 1;
    else if (tactic == halcyx::WideString("Retreat"))
        tacticIndex = 2;
    else if (tactic == halcyx::WideString("Flank"))
        tacticIndex = 3;
    if (!keep)
        setNextGameThink(nowMs() + 10000 + static_cast<int64_t>(BrainWorld::current().worldRandom().next() % 20000));
}

void BaseAI::gameThink()
{
    BrainWorld& world = BrainWorld::current();
    world.sayIdleSpeech(attached_);
    setNextGameThink(nowMs() + 10000 + static_cast<int64_t>(world.worldRandom().next() % 20000));
}

void BaseAI::think()
{
    BrainWorld& world = BrainWorld::current();
    const float time = now();
    thinkRate = isAlert() ? 0.5f : 1.5f + world.worldRandom().range(0.0f, 1.0f);
    setNextEngineThink(time + thinkRate);

    // A unit taken over by a human player loses its brain; the body goes on.
    if (world.isHumanPlayer(body().playerIndex())) {
        destroy();
        return;
    }
    if (!body().isAlive() || world.isAIOff() || !controller.isValid()) {
        endTurn();
        return;
    }
    const bool turns = turnBased();
    if (nextTargetScan < time || (turns && bodyCanActNow())) {
        nextTargetScan = time + 2.0f + world.worldRandom().range(0.0f, 1.5f);
        scanForTargets();
    }
    if (!bodyCanActNow()) {
        lastActionPoints = 0.0f;
        overwatchFire();
        return;
    }
    body().setOverwatch(false);
    if (body().isGunTurret() && !body().isActive()) {
        endTurn();
        return;
    }
    const float points = body().getActionPoints();
    if (points < 1.0f && endTurn())
        return;
    if (points == lastActionPoints) {
        // A unit that spends nothing ends its turn at once, or after at most 11 thinks once it is done.
        bool goOn = false;
        if (turnDone != 0) {
            ++stallCount;
            goOn = stallCount < 11;
        }
        if (!goOn && endTurn())
            return;
    } else {
        stallCount = 0;
    }
    if (!body().isOnMap()) {
        endTurn();
        return;
    }
    lastActionPoints = points;
    turnDone = 0;
    if (!isAlert() && squad().getMoveTypePriority() < 6 && endTurn())
        return;
    if (sleeping != 0) {
        if (isAlert()) {
            sleeping = 0;
            endTurn();
        }
        return;
    }
    if (!bodyIsReadyToAct()) {
        turnDone = 1;
        return;
    }
    const int64_t ms = nowMs();
    decayDesires(static_cast<float>(ms - newThink) * 0.001f);
    newThink = ms;
    if (world.worldMode() != 0 && !isAlert() && squad().getMoveTypePriority() < 7) {
        turnDone = 0;
        endTurn();
        return;
    }
    runDemeanours();
    // A unit of a random encounter that reaches an exit grid leaves the mission unless it is fighting.
    if (squad().isRandomMove() && currentDemeanour != halcyx::WideString("Attack") && world.isOnExitGrid(attached_))
        body().remove();
    if (bodyHasPath() || !body().isIdle()) {
        if (body().isMoving() && bodyHasPath())
            body().onSequenceEnd();
        turnDone = 1;
        moveFinished = 1;
    }
    if (turns)
        setNextEngineThink(turnDone != 0 ? time + 0.33f : time);
    else
        setNextEngineThink(time + thinkRate);
    if (body().isMoving())
        blockObject = EntityHandle();
}

bool BaseAI::endTurn()
{
    if (!turnBased() || !bodyCanActNow())
        return false;
    turnDone = 1;
    if (isAlert() && body().getActionPointFraction() > 1.0f)
        body().setOverwatch(true);
    if (BrainBody* ops = bodyOps())
        ops->noteTurnEnd();
    BrainWorld::current().endEntityTurn(attached_);
    stallCount = 0;
    return true;
}

} // namespace kyv
