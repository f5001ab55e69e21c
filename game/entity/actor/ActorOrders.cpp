// The actor's orders: the operations that check a command and append it to
// the order queue (with the approach walks and stance changes it needs), the
// queue runner, and the three orders that play an animation first: using an
// item, using a skill and talking.
#include <algorithm>

#include "game/core/CharacterSprite.h"
#include "game/core/CombatResultMessage.h"
#include "game/core/Skills.h"
#include "game/core/Tables.h"
#include "game/core/WeaponMode.h"
#include "game/entity/EntityFacing.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/actor/ActorNames.h"
#include "game/world/World.h"
#include "game/world/WorldHandler.h"

namespace kyv {

namespace an = actorname;
using halcyx::Vector3;
using halcyx::WideString;

namespace {

// Null when there is no current world or when it is not a World, so callers test the result before
// using it.
World* ordersWorld()
{
    return dynamic_cast<World*>(EntityWorld::current());
}

// Must agree with isTurnBasedMode() in ActorPoints.cpp, which decides on the same two modes when
// points are charged and refilled.
bool isTurnBasedOrderMode(int32_t mode)
{
    return mode == 1 || mode == 2;
}

// The x and z extents of an entity's box, added, in map units.
int32_t orderBoxSpan(const Entity& entity)
{
    return (entity.box.maximum.x - entity.box.minimum.x) + (entity.box.maximum.z - entity.box.minimum.z);
}

// A stance order: only the code is set.
Order makeStanceOrder(GameCommand::Code code)
{
    Order order;
    order.command.code = code;
    return order;
}

// Builds a reason that carries a text key beside its flags.
Reason orderKeyedReason(int32_t flags, const char* key)
{
    Reason result(flags);
    result.key = WideString(key);
    return result;
}

} // namespace

// ---- The queue

void Actor::queueOrder(const Order& order)
{
    // An order for an actor in one of these states is dropped without a word; callers that owe the
    // player an answer test the same states first and return a Reason.
    if (!isAlive() || isUnconscious() || isClimbing())
        return;
    orders_.push_back(order);
}

// Without all, a skill in progress keeps its target, tool and index. The index resets to -1
// because 0 is a valid skill.
void Actor::clearOrders(bool all)
{
    orders_.clear();
    useTarget_ = EntityHandle();
    usedItem_ = EntityHandle();
    if (all) {
        reachTarget_ = EntityHandle();
        reachCompanion_ = EntityHandle();
        reachParam_ = -1;
    }
}

// Takes one order off the queue and runs it. Move and Attack report through their own calls, while
// the other orders hand back a Reason that is posted here.
void Actor::executeNextOrder()
{
    orderDelay_ = 0.0f;
    if (orders_.empty()) {
        finishAction();
        return;
    }
    // Copied before the pop, which would leave a reference dangling. Popping before the dispatch
    // also lets a handler append follow-up orders, as beginUse() does when it turns a tool into a
    // skill order.
    const Order order = orders_.front();
    orders_.pop_front();
    const GameCommand& command = order.command;
    Reason result;
    // Filled by the Attack case alone, so at most one of result and check has something to tell.
    AttackCheck check;
    switch (command.code) {
    case GameCommand::Move:
        moveTo(command.point, command.flag(0), order.stopDistance, 1.0f, false);
        break;
    case GameCommand::Attack:
        check = requestAttack(command.handleA, command.parameterValue(), command.flag(1));
        break;
    case GameCommand::PickUp:
        result = pickUp(command.handleB, command.parameterValue());
        break;
    case GameCommand::Use:
        result = beginUse(order);
        break;
    case GameCommand::Prone:
        result = trySetPosture(an::Prone);
        break;
    case GameCommand::Crouch:
        result = trySetPosture(an::Crouch);
        break;
    case GameCommand::Stand:
        result = trySetPosture(an::Stand);
        break;
    case GameCommand::Skill:
        result = useSkillOn(order);
        break;
    case GameCommand::Interact:
        result = talkTo(order);
        break;
    default:
        finishAction();
        break;
    }
    if (!result.isEmpty())
        result.post(handle());
    else if (check.failureFlags != 0)
        postCombatResult(check);
    // When the order left no engine think pending, the action is finished here.
    if (nextEngineThink() == 0.0f)
        finishAction();
}

// ---- Orders that queue

Order Actor::approachOrder(EntityHandle target, const Order& handled)
{
    // The target must resolve to an entity, since its position and box are read without a test.
    Entity* entity = target.get();
    // Built fresh: every field not named here stays 0.
    Order approach;
    approach.command.code = GameCommand::Move;
    // The point is where the target stands now; the walk does not follow it if it moves later,
    // which is why the use and skill orders test the reach again when they run.
    approach.command.point = entity->position;
    // Keeps just the run flag. The rest of the word may hold a skill index or other flags that
    // would mean something else in a Move, such as flag 2, which makes orderMove() set the attack
    // reserve.
    approach.command.parameter = handled.command.parameter & GameCommand::kFlag0;
    // Example: two boxes of 8 by 8 have spans of 16 and 16, so 32 * 0.0625 + 1 stops the walk 3.0
    // away.
    approach.stopDistance = static_cast<float>(orderBoxSpan(*entity) + orderBoxSpan(*this)) * 0.25f * 0.25f + 1.0f;
    return approach;
}

bool Actor::holdsTool(EntityHandle tool)
{
    // Equipped places are searched before the inventory, so a tool in either counts as held.
    for (int32_t place = 0; place < PlaceCount; ++place) {
        if (placeItem(place) == tool)
            return true;
    }
    return inventory_.get()->holdsItem(tool);
}

// Used when ordering, to decide whether a walk goes in first, and again when a use or skill order
// runs, as things may have moved in between.
bool Actor::inReachAndSeen(EntityHandle target)
{
    return canReach(target) && canSee(target);
}

void Actor::faceTowards(EntityHandle target)
{
    turnEntityToward(*this, target.get()->position);
}

// On foot, queues the walk with the stance changes it needs around it. In a vehicle nothing is
// queued: the move is passed on at once or ignored.
void Actor::orderMove(const Order& order)
{
    const GameCommand& command = order.command;
    const bool run = command.flag(0);
    // The driver moves the vehicle. The gunner, with hand 0 current, moves the item in PlaceHand1
    // instead. The order of anyone else aboard is ignored.
    if (vehicle().isValid()) {
        Entity* vehicleEntity = vehicle().get();
        if (vehicleEntity->getDriver() == handle())
            vehicleEntity->moveTo(command.point, run, 0.0f, 0.0f, command.flag(2));
        else if (isVehicleGunner() && currentHand_ == 0)
            placeItem(PlaceHand1).get()->moveTo(command.point, run, 0.0f, 1.0f, false);
        return;
    }
    // Tested here as well because the move is pushed straight onto orders_, past the guard in
    // queueOrder().
    if (!isAlive() || isUnconscious())
        return;
    // With flag 2 the cost of one attack with the active item is noted as the reserve.
    if (command.flag(2))
        attackReserve_ = getActiveItem().get()->getAttackCost(handle());

    const bool turnBased = isTurnBasedOrderMode(worldMode());
    // Running needs a standing actor, while walking uses the selected stance. In turn-based modes
    // no stance order is added, so the move costs no extra stance points.
    if (!turnBased && !isClimbing()) {
        if (run) {
            if (!isStanding())
                queueOrder(makeStanceOrder(GameCommand::Stand));
        } else if (selectedStance_ == 0 && !isStanding()) {
            queueOrder(makeStanceOrder(GameCommand::Stand));
        } else if (selectedStance_ == 1 && !isCrouching()) {
            queueOrder(makeStanceOrder(GameCommand::Crouch));
        } else if (selectedStance_ == 2 && !isProne()) {
            queueOrder(makeStanceOrder(GameCommand::Prone));
        }
    }
    // The move itself goes in even for a climbing actor.
    orders_.push_back(order);
    // A run leaves the actor standing, so the selected stance is taken up again afterwards.
    // Example: a prone actor with stance 2 that is told to run gets Stand, Move, Prone.
    if (selectedStance_ != 0 && run && !turnBased) {
        if (selectedStance_ == 1)
            queueOrder(makeStanceOrder(GameCommand::Crouch));
        else if (selectedStance_ == 2)
            queueOrder(makeStanceOrder(GameCommand::Prone));
    }
}

// Queues an attack behind whatever it needs first: a walk for a short-range weapon, then a rise to
// a crouch if the item cannot be used lying down. An empty check means no refusal yet, since the
// real attack request is made when the order runs.
AttackCheck Actor::orderAttack(const Order& order)
{
    if (!isAlive() || isUnconscious() || isClimbing())
        return AttackCheck();
    const GameCommand& command = order.command;
    Entity* ai = attached().get();
    // Outside turn-based play a sentry AI is told its new target at once, before the order has had
    // its turn in the queue.
    if (worldMode() == 0 && ai->isSentryAI())
        ai->setSentryTarget(command.handleA, command.parameterValue());
    // The gunner's mounted weapon fires at once; its refusal is told like any other.
    if (vehicle().isValid() && isVehicleGunner() && currentHand_ == 0)
        return placeItem(PlaceHand1).get()->requestAttack(command.handleA, command.parameterValue(), command.flag(1));

    const float maximumRange = activeWeaponMaximumRange();
    // A walk is added just for weapons whose maximum range lies between 0.5 and 3. With other
    // ranges the attack is queued as it is and requestAttack() judges it later.
    if (maximumRange > 0.5f && maximumRange < 3.0f) {
        EntityHandle targetHandle = command.handleA;
        Entity* target = targetHandle.get();
        // The same box allowance as in approachOrder(), without the extra 1.
        const float boxes = static_cast<float>(orderBoxSpan(*target) + orderBoxSpan(*this)) * 0.0625f;
        // Example: positions 5.0 apart with a box allowance of 2.0 leave a gap of 3.0, so a weapon
        // with a maximum range of 1.5 needs the walk. Overlapping boxes would give a negative gap,
        // hence the small floor.
        float gap = (target->position - position).length() - boxes;
        if (gap < 0.001f)
            gap = 0.001f;
        if (gap > maximumRange) {
            Order approach = approachOrder(command.handleA, order);
            // Replaces the general stop distance, so that the walk ends at the item's own range
            // from the boxes.
            approach.stopDistance = boxes + getActiveItem().get()->getRange(handle());
            orderMove(approach);
        }
    }
    if (isProne() && !canUseItemType(itemType(), getActiveItem().get()->itemType(), posture_))
        queueOrder(makeStanceOrder(GameCommand::Crouch));
    queueOrder(order);
    return AttackCheck();
}

void Actor::orderPickUp(const Order& order)
{
    // The item to pick up travels in handleB, whereas use, skill and talk orders carry their
    // target in handleA.
    EntityHandle item = order.command.handleB;
    if (!isAlive() || isUnconscious() || !item.isValid())
        return;
    if (!inReachAndSeen(item))
        orderMove(approachOrder(item, order));
    queueOrder(order);
}

// An empty Reason means the order was queued. The states refused here are the ones queueOrder()
// would drop silently.
Reason Actor::orderSkill(const Order& order)
{
    if (!isAlive() || isClimbing() || isUnconscious())
        return Reason(Reason::CannotDoThat);
    EntityHandle target = order.command.handleA;
    // The target may be absent, as sneaking needs none, and the actor needs no walk to reach
    // itself.
    if (target.isValid() && target != handle() && !inReachAndSeen(target))
        orderMove(approachOrder(target, order));
    queueOrder(order);
    return Reason();
}

// Shares the checks and the walk with skills. The command code stays as it was, so
// executeNextOrder() still sends it to talkTo().
Reason Actor::orderTalk(const Order& order)
{
    return orderSkill(order);
}

Reason Actor::orderUse(const Order& order)
{
    if (!isAlive() || isClimbing() || isUnconscious())
        return Reason(Reason::CannotDoThat);
    EntityHandle target = order.command.handleA;
    EntityHandle item = order.command.handleB;
    // Use without an item makes sense on something usable or on an actor, for instance a body to
    // loot.
    if (!item.isValid()) {
        Entity* targetEntity = target.get();
        if (!targetEntity->isUsable() && !targetEntity->isActor())
            return Reason(Reason::DoesNothing);
    }
    // Asked before the walk is queued, so a refused item does not send the actor off for nothing.
    Reason checked = checkWeaponUse(item);
    if (!checked.isEmpty())
        return checked;
    if (target != handle() && !inReachAndSeen(target))
        orderMove(approachOrder(target, order));
    queueOrder(order);
    return Reason();
}

// ---- Orders that play an animation first

Reason Actor::beginUse(const Order& order)
{
    // Runs a queued use. It either rewrites the order as a skill, acts on a vehicle at once, or
    // stores target and item and starts the animation. The item handle may be empty, yet
    // itemEntity is still queried below, so this relies on get() giving a usable entity for it.
    EntityHandle target = order.command.handleA;
    EntityHandle item = order.command.handleB;
    Entity* targetEntity = target.get();
    Entity* itemEntity = item.get();
    const bool onSelf = target == handle();
    if (!onSelf)
        faceTowards(target);

    // A tool used on something is the skill it serves.
    const int32_t toolSkill = Skills::indexOf(itemEntity->itemType());
    if (item.isValid() && toolSkill >= 0 && itemEntity->appliesSkill(itemEntity->itemType())) {
        Order skill;
        skill.command.code = GameCommand::Skill;
        skill.command.actorIndex = order.command.actorIndex;
        skill.command.handleA = target;
        skill.command.handleB = item;
        skill.command.parameter =
            GameCommand::parameterWord(static_cast<uint32_t>(toolSkill), order.command.parameter & GameCommand::kFlag0);
        // The skill order goes to the end of the queue, with a walk before it if needed. This
        // order plays no animation itself, so onSequenceEnd() is called directly.
        const Reason result = orderSkill(skill);
        onSequenceEnd();
        return result;
    }
    // The target may have moved since the order was queued. The use is refused rather than
    // followed by a second walk.
    if (!onSelf && !inReachAndSeen(target)) {
        finishAction();
        return Reason(Reason::BadReachRange);
    }
    // Drops both use handles before finishing, so that no half-started use stays behind.
    auto refuse = [this](int32_t flags) {
        useTarget_ = EntityHandle();
        usedItem_ = EntityHandle();
        finishAction();
        return Reason(flags);
    };
    if (onSelf && !itemEntity->isUsable())
        return refuse(Reason::DoesNothing);
    if ((itemEntity->isCollectable() || itemEntity->isTrap() || itemEntity->isUsable()) &&
        !itemEntity->isUsableBy(handle(), false))
        return refuse(Reason::CannotDoThat);
    // canAfford() takes the points when it answers true, so it comes after the refusals above.
    if (!canAfford(WideString("activate"), EntityHandle()))
        return refuse(Reason::BadActionPoints);
    if (isMoving())
        stopMoving(true);
    // Using a working vehicle needs no animation: it happens at once, and no use is left pending.
    if (targetEntity->isVehicle() && !targetEntity->isDead()) {
        const Reason result = targetEntity->use(handle(), EntityHandle());
        useTarget_ = EntityHandle();
        usedItem_ = EntityHandle();
        return result;
    }
    World* world = ordersWorld();
    // With the session option on, an empty-handed use of the dead body of a friendly actor who
    // belongs to another player is refused.
    if (world != nullptr && world->sessionOptionEnabled() && itemEntity->itemType().isEmpty() &&
        targetEntity->isActor() && !targetEntity->isAlive() && targetEntity->playerIndex() != playerIndex() &&
        targetEntity->isFriendOf(handle()))
        return orderKeyedReason(0x01, "friendLoot");
    // Stored before the posture is set, so that target and item are known while the animation
    // plays.
    useTarget_ = target;
    usedItem_ = item;
    setPosture(an::Magic, WideString());
    return Reason();
}

Reason Actor::useSkillOn(const Order& order)
{
    const int32_t index = order.command.parameterValue();
    // The index comes off the wire: one outside the skill list names no skill.
    if (index < 0 || index >= Skills::Count) {
        finishAction();
        return Reason(Reason::DoesNothing);
    }
    const WideString skill(Skills::names.name(index));
    EntityHandle target = order.command.handleA;

    // Sneaking has no target and no animation, so it is switched here and returns before the reach
    // tests.
    if (index == Skills::Sneak) {
        // The sneaking look changes: windows redraw the actor.
        stampRedraw();
        Reason result;
        // Leaving the sneak costs nothing. Entering it pays in canAfford() before sneakCheck() is
        // asked, and a failed check gives no points back here.
        if (isSneaking()) {
            setSneaking(false);
        } else if (!canAfford(skill, EntityHandle())) {
            result = Reason(Reason::BadActionPoints);
        } else {
            result = sneakCheck(order.command);
            if (result.flags == 0)
                setSneaking(true);
        }
        // The script event is raised whatever the result, with the actor as its own target.
        if (enableScriptEvents_ != 0)
            noteSkillUse(handle(), skill);
        return result;
    }

    if (!inReachAndSeen(target) || (index == Skills::Steal && target == handle())) {
        finishAction();
        return Reason(Reason::CannotDoThat);
    }
    if (target != handle())
        faceTowards(target);

    // Set before the checks below, whose refusals clear it again. While this target is valid and a
    // cost is pending, realTimeUpdate() pays new points towards the skill.
    reachTarget_ = target;
    reachParam_ = index;
    // A tool the actor does not hold, or one that is no tool for this skill, is no tool: the skill is used as
    // without one (a command naming any held item must not spend it as a kit).
    EntityHandle tool = order.command.handleB;
    if (tool.isValid() && (!holdsTool(tool) || !tool.get()->appliesSkill(skill)))
        tool = EntityHandle();
    // Without a named tool, a fitting item in the hands is taken: the active one first, then the
    // one in the other hand.
    if (!tool.isValid()) {
        EntityHandle active = getActiveItem();
        EntityHandle other = getItemInSlot(currentHand_ == 0 ? PlaceHand2 : PlaceHand1);
        if (active.isValid() && active.get()->appliesSkill(skill))
            tool = active;
        else if (other.isValid() && other.get()->appliesSkill(skill))
            tool = other;
    }
    reachCompanion_ = tool;

    // Clears everything noted for the skill, so that the actor does not go on as if it were still
    // at work on the target.
    auto refuse = [this](int32_t flags) {
        reachTarget_ = EntityHandle();
        reachCompanion_ = EntityHandle();
        reachParam_ = -1;
        finishAction();
        return Reason(flags);
    };
    WideString taken = skill;
    // The target gets its own copy of the name, which is compared afterwards, so an answer naming
    // another skill counts as a refusal. Traps is exempt and may be tried on targets that do not
    // offer it.
    const bool takesSkill = target.get()->getApplicableSkill(taken) && taken == skill;
    if (!takesSkill && index != Skills::Traps)
        return refuse(Reason::DoesNothing);
    // Must be set before canAfford(), which charges a timed skill from this field and not from the
    // table. A skill without a table entry costs 0 here.
    pendingActionCost_ = Tables::ActionTypes::find(skill) != nullptr
        ? static_cast<float>(Tables::ActionTypes::getCost(skill, attributes_.final))
        : 0.0f;
    if (!canAfford(skill, EntityHandle()))
        return refuse(Reason::BadActionPoints);
    setPosture(an::Magic, WideString());
    return Reason();
}

Reason Actor::talkTo(const Order& order)
{
    EntityHandle partnerHandle = order.command.handleA;
    // Talking plays out on the spot, so a partner who is out of reach or sight by now is refused
    // with no further walk.
    if (!checkReach(partnerHandle).isEmpty() || !canSee(partnerHandle))
        return Reason(Reason::CannotDoThat);
    setSneaking(false);
    faceTowards(partnerHandle);
    // The order ends before anything opens, so the refusals below need no finishAction() of their
    // own.
    finishAction();

    World* world = ordersWorld();
    if (world != nullptr && world->isMultiplayerGame())
        return Reason(Reason::CannotDoThat);
    // Every way on opens a screen: without an in-game screen (the editors) there is nothing to open.
    WorldHandler* screen = world != nullptr ? world->handler : nullptr;
    if (screen == nullptr)
        return Reason(Reason::CannotDoThat);

    Entity* partner = partnerHandle.get();
    const WideString speech = partner->clickSpeech();
    // The first role that fits wins: a partner who has a speech and can also barter just speaks.
    if (!speech.isEmpty() && speech != an::None) {
        // The partner speaks, the actor listens; a name without a speech record says nothing.
        world->startConversation(partnerHandle, handle());
    } else if (partner->isGeneral()) {
        turnEntityToward(*partner, position);
        screen->openGeneral(handle(), partnerHandle);
    } else if (partner->isRecruitMaster()) {
        screen->openRecruit(handle(), partnerHandle);
    } else if (partner->canBarter()) {
        screen->openBarter(handle(), partnerHandle);
    } else if (partner->canGamble()) {
        screen->openGamble(handle(), partnerHandle);
    } else {
        return Reason(Reason::CannotDoThat);
    }
    return Reason();
}

// ---- The weapon's reach, the combat text, the skill-use count and the gunner's seat

float Actor::activeWeaponMaximumRange()
{
    // Needs an active item whose weapon mode exists, as both are read without a test.
    return getActiveItem().get()->getWeaponMode()->maximumRange;
}

void Actor::postCombatResult(const AttackCheck& check)
{
    CombatResultMessage(handle(), check).post();
}

void Actor::noteSkillUse(EntityHandle target, const WideString& skill)
{
    // Does nothing when the current world is not a World, as there are no triggers to tell.
    if (World* world = ordersWorld())
        world->triggers.onSkillUse(handle(), target, skill);
}

bool Actor::isVehicleGunner()
{
    // The vehicle handle is tested first, so an actor on foot is simply no gunner.
    return vehicle_.isValid() && vehicle_.get()->isGunner(handle());
}

} // namespace kyv
