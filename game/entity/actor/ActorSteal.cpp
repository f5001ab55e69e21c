// Stealing, planting and the skill carried out once its target is in reach.
// Both run in the world tick: the world generator's draws below are part of
// what every peer of a network game reproduces, in number and order.
#include <algorithm>

#include "game/core/Skills.h"
#include "game/core/Stats.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/actor/ActorNames.h"
#include "game/entity/ai/GameEvent.h"
#include "game/world/Player.h"
#include "game/world/World.h"
#include "game/world/WorldHandler.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/math/StrictMath.h"
#include "halcyx/math/Vector3.h"

namespace kyv {

using halcyx::Vector3;
using halcyx::WideString;
namespace an = actorname;

namespace {

World* stealWorld()
{
    return dynamic_cast<World*>(EntityWorld::current());
}

// The angle in degrees between two directions; 0 when it cannot be worked out.
float stealAngleBetween(const Vector3& a, const Vector3& b)
{
    const float lengths = a.length() * b.length();
    if (lengths == 0.0f)
        return 0.0f;
    const float cosine = a.dot(b) / lengths;
    if (!(cosine >= -1.0f && cosine <= 1.0f))
        return 0.0f;
    return halcyx::strictAcos(cosine) * 57.29578f;
}

// The giver's side of a transfer: an actor's own transfer operation, else the entity's removal.
UseResult takeOutForTransfer(EntityHandle giver, EntityHandle item, EntityHandle& moved, int32_t count)
{
    if (auto* actor = dynamic_cast<Actor*>(giver.get()))
        return actor->removeItemForTransfer(item, moved, count);
    return giver.get()->removeItem(item, moved, count, 0);
}

} // namespace

Reason Actor::stealOrPlant(EntityHandle target, EntityHandle item, int32_t count, bool plant)
{
    if (!isAlive() || isClimbing())
        return Reason(Reason::CannotDoThat);
    Entity* victim = target.get();
    Entity* goods = item.get();

    const Attributes* victimBlock = victim->getAttributes();
    int32_t difficulty = halcyx::toIntChecked(static_cast<float>(victimBlock->stats.value(Stats::Perception)) * 0.1f *
                                              static_cast<float>(victimBlock->skills.value(Skills::Steal)));

    if (attributes_.final.perks.valueByName(WideString("pickpocket")) == 0) {
        // The heavier a unit of the stack, the harder it is to lift unseen; the count asked for plays no part.
        const int32_t available = std::max(goods->getQuantity() - goods->getNLCount(), 0);
        float unitWeight = 0.1f;
        if (available > 0) {
            const float perUnit = goods->getTotalWeight() / static_cast<float>(available);
            if (perUnit >= 0.1f)
                unitWeight = perUnit;
        }
        difficulty =
            halcyx::toIntChecked(static_cast<float>(difficulty) + 2.0f * static_cast<float>(available) * unitWeight);
        // A victim that does not look away from the thief is harder to rob.
        const Vector3 toVictim = (victim->position - position).normalized();
        if (stealAngleBetween(toVictim, victim->orientation.row(2)) >= 90.0f)
            difficulty += 25;
    }
    if (isSneaking())
        difficulty -= 25;
    if (victim->isSleeping() || victim->isUnconscious())
        difficulty -= 100;
    else if (victim->isFallen())
        difficulty -= 20;

    // Drawn whatever the outcome, so that every peer's generator stays in step.
    const int32_t margin = opposedRoll(attributes_.final.skills.value(Skills::Steal), difficulty);

    if (victim->playerIndex() == playerIndex() || margin >= 0) {
        EntityHandle from = plant ? handle() : target;
        EntityHandle to = plant ? target : handle();
        EntityHandle moved;
        // A transfer that fails grants no experience: there is nothing to learn from a refused hand-over.
        Reason result = takeOutForTransfer(from, item, moved, count);
        if (result.flags != 0)
            return result;
        EntityHandle stack;
        result = to.get()->addItem(moved, stack, count, false);
        if (result.flags != 0) {
            EntityHandle back;
            from.get()->addItem(moved, back, count, true);
            return result;
        }
        return Reason();
    }

    // Caught in the act.
    World* world = stealWorld();
    Player* thiefPlayer = world != nullptr ? world->playerAt(playerIndex()) : nullptr;
    Player* victimPlayer = world != nullptr ? world->playerAt(victim->playerIndex()) : nullptr;
    if (world != nullptr && world->handler != nullptr)
        world->handler->closePanels(thiefPlayer);
    if (sneakLink_.isValid()) {
        setSneaking(false);
        postReasonKey(handle(), WideString("sneakRevealed"));
    }
    const bool bluffed =
        attributes_.final.perks.valueByName(WideString("bluffMaster")) != 0 && rollStat(WideString("charisma"), 0);
    if (!bluffed) {
        GameEvent::raiseCaughtThief(target, handle());
        if (thiefPlayer != nullptr && victimPlayer != nullptr && !victim->isAlwaysFriend() && thiefPlayer->isHuman() &&
            victimPlayer->isComputer())
            world->lowerAlignment(playerIndex(), victim->playerIndex(), 5);
    }
    setPosture(an::Magic, WideString());
    Reason caught(0x1);
    caught.key = WideString("stealCaught");
    return caught;
}

Reason Actor::applyPendingSkill()
{
    World* world = stealWorld();
    const float now = currentWorldTime();
    auto endPendingSkill = [this, now]() {
        reachTarget_ = EntityHandle();
        reachCompanion_ = EntityHandle();
        reachParam_ = -1;
        pendingActionCost_ = 0.0f;
        if (currentAction_ == an::Magic) {
            setPosture(WideString(), WideString());
            setNextEngineThink(now + 0.2f * status_.actionPoints);
        }
    };

    if (getActionPoints() < pendingActionCost_ && pendingActionCost_ > 0.0f) {
        if (canReach(reachTarget_)) {
            // The action plays again while the points come in.
            setPosture(an::Magic, WideString());
            return Reason();
        }
        Reason gone(0x1);
        gone.thing = reachTarget_;
        gone.key = WideString("skillOutOfReach");
        gone.post(handle());
        endPendingSkill();
        return Reason();
    }

    Reason result;
    Entity* target = reachTarget_.get();
    if (reachParam_ < 0 || reachParam_ >= Skills::Count) {
        // An index that names no skill asks nothing of the target.
        result = Reason(Reason::DoesNothing);
    } else {
        const WideString skill(Skills::names.name(reachParam_));
        if (reachParam_ == Skills::Steal) {
            if (target->isActor()) {
                if (world != nullptr && world->handler != nullptr)
                    world->handler->openSteal(handle(), reachTarget_);
            } else {
                result = Reason(Reason::DoesNothing);
            }
        } else if (reachParam_ == Skills::Traps && target->hasTrap()) {
            EntityHandle trap = target->trap();
            result = trap.get()->applySkill(skill, handle(), reachCompanion_);
            interactTarget_ = trap;
            if (enableScriptEvents_ != 0)
                noteSkillUse(trap, skill);
        } else {
            result = target->applySkill(skill, handle(), reachCompanion_);
            interactTarget_ = reachTarget_;
            if (enableScriptEvents_ != 0)
                noteSkillUse(reachTarget_, skill);
        }
    }

    changeActionPoints(-pendingActionCost_);
    endPendingSkill();
    return result;
}

} // namespace kyv
