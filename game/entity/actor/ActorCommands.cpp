// The actor's command dispatcher: a game command carried out at its frame's
// tick. Commands come from peers, and every peer runs the same checks on
// them, so a refused command is refused everywhere: parameters are checked
// against their ranges and the items a command names against what the actor
// holds before anything changes.
#include <algorithm>

#include "game/core/CharacterSprite.h"
#include "game/core/Skills.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/actor/ActorNames.h"
#include "game/world/Player.h"
#include "game/world/World.h"

namespace kyv {

namespace an = actorname;
using halcyx::WideString;

namespace {

// The cast gives null when there is no current world or when it is not a World, so callers test
// the pointer before using it.
World* commandWorld()
{
    return dynamic_cast<World*>(EntityWorld::current());
}

// Flags and key are independent: commandOverwatch passes 0x1 with a key for a refusal, and 0 with
// a key for a message that reports success.
Reason commandKeyed(int32_t flags, const char* key)
{
    Reason result(flags);
    result.key = WideString(key);
    return result;
}

// Both ends belong to the range, which is why callers with a count pass the count less one as the
// upper end.
bool inRange(int32_t value, int32_t low, int32_t high)
{
    return value >= low && value <= high;
}

// The order a command becomes: the whole command, with no stop distance.
Order orderOf(const GameCommand& command)
{
    Order order;
    order.command = command;
    return order;
}

// The units of an item that may be looted: its count less its count that may not.
int32_t lootableUnits(Entity& item)
{
    // An item of 5 units with 2 that may not be looted gives 3. The floor at zero matters to
    // commandTake: with nothing lootable its range becomes 1 to 0, which no count satisfies.
    return std::max(item.getQuantity() - item.getNLCount(), 0);
}

} // namespace

// ---- The dispatcher

void Actor::doCommand(const GameCommand& command)
{
    // EndCombat passes out of turn. Other commands return here without a message, and before
    // clearOrders, so a command sent out of turn leaves the queued orders as they were.
    if (!isMyTurn() && command.code != GameCommand::EndCombat)
        return;
    // This comes before the parameter checks, so a command refused further down has still cleared
    // the earlier orders.
    clearOrders(true);

    // The cases record here what the end steps need: queued starts the reaction delay, directOrder
    // makes a sentry controller drop its target, and actionTaken with a clean result can lead to a
    // sneak check. The reference to result means that a helper writing outcome.result and a case
    // writing result reach the same field.
    CommandOutcome outcome;
    Reason& result = outcome.result;
    const int32_t value = command.parameterValue();
    EntityHandle item = command.handleB;
    World* world = commandWorld();
    switch (command.code) {
    case GameCommand::Move:
        // A destination off the map is never walked to (nor its steps reckoned).
        if (world != nullptr && !world->isOnMap(command.point)) {
            result = Reason(Reason::CannotDoThat);
            break;
        }
        outcome.actionTaken = outcome.directOrder = outcome.queued = true;
        orderMove(orderOf(command));
        break;
    case GameCommand::Stop:
        commandStop();
        break;
    case GameCommand::Attack:
        // The parameter is a body location index, so it is checked before the order is built and
        // queued from the command.
        if (!inRange(value, 0, BodyLocationCount - 1)) {
            result = Reason(Reason::CannotDoThat);
            break;
        }
        // An attack answers through attackCheck and not through result; finishCommand reports its
        // failure flags if result is empty. The actionTaken flag stays false, so giving this order
        // does not bring on the sneak check there.
        outcome.attackCheck = orderAttack(orderOf(command));
        outcome.queued = true;
        break;
    case GameCommand::PickUp:
        outcome.actionTaken = outcome.directOrder = outcome.queued = true;
        orderPickUp(orderOf(command));
        break;
    case GameCommand::Use:
        outcome.actionTaken = outcome.directOrder = outcome.queued = true;
        orderUse(orderOf(command));
        break;
    case GameCommand::Drop: {
        if (carriesItem(item) && !inRange(value, 1, item.get()->getQuantity())) {
            result = Reason(Reason::CannotDoThat);
        } else if (!canAfford(WideString("drop"), EntityHandle())) {
            result = Reason(Reason::BadActionPoints);
        } else {
            EntityHandle moved;
            result = dropItem(item, moved, value);
            outcome.actionTaken = true;
        }
        break;
    }
    case GameCommand::Equip:
        commandEquip(command, outcome);
        break;
    case GameCommand::Unequip:
        if (!canAfford(WideString("unEquip"), EntityHandle())) {
            result = Reason(Reason::BadActionPoints);
        } else {
            EntityHandle moved;
            result = stowItem(command.handleB, moved);
            updateNaturalWeapons();
        }
        break;
    case GameCommand::Prone:
    case GameCommand::Crouch:
        // The two stances share one path. A sprite without the asked stance leaves the outcome
        // untouched, so nothing is queued and no refusal is posted. The selected stance is 0 for
        // standing, 1 for crouching and 2 for prone.
        if (spriteSupportsStance(itemType_, command.code == GameCommand::Prone ? an::Prone : an::Crouch)) {
            selectedStance_ = command.code == GameCommand::Prone ? 2 : 1;
            queueOrder(orderOf(command));
            outcome.actionTaken = outcome.queued = true;
        }
        break;
    case GameCommand::Stand:
        selectedStance_ = 0;
        queueOrder(orderOf(command));
        outcome.actionTaken = outcome.queued = true;
        break;
    case GameCommand::SelectHand:
        if (inRange(value, 0, 1))
            setActiveHand(value);
        else
            result = Reason(Reason::CannotDoThat);
        break;
    // The item carries out mode changes through its own doCommand. The holding test comes first
    // because it also rejects an invalid handle, which must not be dereferenced.
    case GameCommand::CycleMode:
    case GameCommand::WeaponMode:
        if (holdsCommandItem(command.handleB))
            item.get()->doCommand(command);
        else
            result = Reason(Reason::BadItem);
        break;
    case GameCommand::EndTurn:
        if (isMyTurn() && world != nullptr) {
            applyTurnArmourBonus();
            world->endEntityTurn(handle());
        }
        break;
    case GameCommand::SentryMode:
        // Sentry settings live on the attached controller, not on the actor. Each of the three has
        // its own inclusive range, checked here before the setter is called.
        if (inRange(value, 0, 2))
            attached().get()->setSentryMode(value);
        else
            result = Reason(Reason::CannotDoThat);
        break;
    case GameCommand::SentryAccuracy:
        if (inRange(value, 0, 100))
            attached().get()->setSentryAccuracy(value);
        else
            result = Reason(Reason::CannotDoThat);
        break;
    case GameCommand::SentryLocation:
        if (inRange(value, 0, BodyLocationCount - 1))
            attached().get()->setSentryLocation(value);
        else
            result = Reason(Reason::CannotDoThat);
        break;
    case GameCommand::AttackPoint:
        commandAttackPoint(command, outcome);
        break;
    case GameCommand::ItemAction:
        result = reloadActiveWeapon();
        outcome.actionTaken = true;
        break;
    case GameCommand::Transfer:
        commandGive(command, outcome);
        break;
    case GameCommand::Take:
        commandTake(command, outcome);
        break;
    case GameCommand::TakeAll:
        // Reach is settled before the right to loot, so a source that fails both is answered with
        // the reach reason.
        result = checkReach(command.handleA);
        if (result.flags != 0)
            break;
        result = mayLootFrom(command.handleA) ? takeAll(command.handleA) : Reason(Reason::CannotDoThat);
        break;
    case GameCommand::Skill:
        if (!inRange(value, 0, Skills::Count - 1)) {
            result = Reason(Reason::CannotDoThat);
            break;
        }
        outcome.actionTaken = outcome.directOrder = outcome.queued = true;
        result = orderSkill(orderOf(command));
        break;
    case GameCommand::Interact:
        outcome.actionTaken = outcome.directOrder = outcome.queued = true;
        result = orderTalk(orderOf(command));
        break;
    case GameCommand::Steal:
        commandStealOrPlant(command, outcome, false);
        break;
    case GameCommand::Plant:
        commandStealOrPlant(command, outcome, true);
        break;
    case GameCommand::SetTimer:
        if (holdsCommandItem(command.handleB))
            item.get()->setTimer(handle(), static_cast<float>(value));
        else
            result = Reason(Reason::BadItem);
        break;
    case GameCommand::SetFrequency:
        if (!holdsCommandItem(command.handleB)) {
            result = Reason(Reason::BadItem);
            break;
        }
        // The item is set first and does not depend on the player: with no world, or no player at
        // this index, the value is still stored on the item and just not remembered for next time.
        item.get()->setCounter(value, true);
        if (Player* player = world != nullptr ? world->playerAt(playerIndex_) : nullptr)
            player->lastFrequency = value;
        break;
    case GameCommand::EndCombat:
        if (world != nullptr)
            world->leaveCombatMode(handle());
        break;
    case GameCommand::StartCombat:
        if (world != nullptr)
            world->enterCombatMode(handle(), true);
        break;
    case GameCommand::Overwatch:
        commandOverwatch(outcome);
        break;
    case GameCommand::LootClosed:
        if (Player* player = world != nullptr ? world->playerAt(playerIndex_) : nullptr)
            player->clearLootSources();
        break;
    case GameCommand::EndSquadTurn:
        if (isMyTurn() && world != nullptr) {
            applyTurnArmourBonus();
            world->endActiveTurn();
        }
        break;
    case GameCommand::Rotate:
        if (value != 0)
            stepRotationForward();
        else
            stepRotationBack();
        break;
    case GameCommand::Disembark:
        commandDisembark(command);
        break;
    default: // 28, 36 (the frame runner's own) and anything above 37: nothing
        break;
    }
    // This must precede finishCommand, which may run the next order of an AI actor at once and
    // looks at the next think time afterwards.
    if (outcome.queued)
        startReactionDelay();
    finishCommand(command, outcome);
}

// ---- Rows

void Actor::commandStop()
{
    // Stop doubles as a toggle: a RobotScurry on floor material 1 changes between burrowed and
    // not, and a gun turret between active and not. The halt below follows in either case.
    if (itemType_ == WideString("RobotScurry") && getFloorMaterial() == 1)
        setBurrowed(!isBurrowed());
    if (isGunTurret())
        setActive(!isActive());
    // A driver's stop goes to the vehicle. A passenger who is not the driver stops just himself,
    // so he cannot halt the ride.
    Entity* ride = vehicle().get();
    if (vehicle().isValid() && ride->getDriver() == handle())
        ride->stopMoving(true);
    else
        stopMoving(true);
}

// Three paths lead from here. Ammunition aimed at a slot whose weapon has a magazine becomes a
// reload; another carried item is charged against the "equip" cost and comes from the pack; an
// item not carried, such as one in another slot or on the ground, goes to equipLooseItem without
// that cost check.
void Actor::commandEquip(const GameCommand& command, CommandOutcome& outcome)
{
    EntityHandle item = command.handleB;
    const int32_t slot = command.parameterValue();
    Entity* equipped = item.get();
    if (!inRange(slot, 0, PlaceCount - 1)) {
        outcome.result = Reason(Reason::CannotDoThat);
        return;
    }
    const bool fastShot = attributes_.final.otraits.valueByName(WideString("fastShot")) != 0;
    if (carriesItem(item)) {
        Entity* held = getItemInSlot(slot).get();
        // A weapon with a magazine capacity below 1 fails this test, so the ammunition is then
        // equipped in the slot like an ordinary item.
        if (equipped->isAmmo() && held->isWeapon() && held->getMagazineCapacity() >= 1) {
            outcome.result = reloadWeapon(slot, item);
            return;
        }
        // Equipping costs the table's "equip" points: what an item asks is the cost of using it.
        if (!canAfford(WideString("equip"), EntityHandle())) {
            outcome.result = Reason(Reason::BadActionPoints);
            return;
        }
        // An actor with the fastShot trait has aiming switched off on a weapon before it reaches
        // the slot. The path for loose items repeats this.
        if (fastShot && equipped->isWeapon())
            equipped->setAiming(false);
        EntityHandle moved;
        outcome.result = equipFromInventory(item, moved, slot);
        return;
    }
    if (fastShot && equipped->isWeapon())
        equipped->setAiming(false);
    outcome.result = equipLooseItem(item, slot);
}

void Actor::commandAttackPoint(const GameCommand& command, CommandOutcome& outcome)
{
    // The weapon check runs before a shot is requested, and its reason stays in result, where
    // finishCommand prefers it to an attack check.
    outcome.result = checkWeaponUse(getActiveItem());
    if (outcome.result.flags != 0)
        return;
    // For a vehicle's gunner using hand 0, the item in the first hand place makes the attack
    // itself; with the other hand the request goes through the actor.
    if (vehicle().isValid() && isVehicleGunner() && currentHand_ == 0)
        outcome.attackCheck = getItemInSlot(PlaceHand1).get()->requestAttackPoint(command.point);
    else
        outcome.attackCheck = requestAttackPoint(command.point);
}

void Actor::commandGive(const GameCommand& command, CommandOutcome& outcome)
{
    EntityHandle target = command.handleA;
    EntityHandle item = command.handleB;
    const int32_t count = command.parameterValue();
    outcome.result = checkReach(target);
    if (outcome.result.flags != 0)
        return;
    if (!isEquipped(item) && !carriesItem(item)) {
        outcome.result = Reason(Reason::BadItem);
        return;
    }
    // An item that may not be transferred ends the command with the clean result of the reach
    // check, so the refusal is silent.
    if (!item.get()->canBeTransferred())
        return;
    if (!inRange(count, 1, item.get()->getQuantity())) {
        outcome.result = Reason(Reason::CannotDoThat);
        return;
    }
    // Set before the removal is tried. If that removal fails, result still holds no flags, so a
    // sneaking actor can face the sneak check although no item changed hands.
    outcome.actionTaken = true;
    EntityHandle moved;
    if (removeItemForTransfer(item, moved, count).flags != 0)
        return; // silent: nothing left the actor
    EntityHandle stack;
    outcome.result = target.get()->addItem(moved, stack, count, false);
    // The units have already left the actor, so a target that will not take them must not make
    // them vanish: they are added back to the giver, and the target's reason is kept for the
    // message.
    if (outcome.result.flags != 0) {
        EntityHandle back;
        addItem(moved, back, count, true);
    }
}

void Actor::commandTake(const GameCommand& command, CommandOutcome& outcome)
{
    EntityHandle target = command.handleA;
    EntityHandle item = command.handleB;
    const int32_t count = command.parameterValue();
    Entity* source = target.get();
    outcome.result = checkReach(target);
    if (outcome.result.flags != 0)
        return;
    if (!mayLootFrom(target)) {
        outcome.result = Reason(Reason::CannotDoThat);
        return;
    }
    if (!item.isValid() || !item.get()->isLootable() || !source->hasItem(item)) {
        outcome.result = Reason(Reason::BadItem);
        return;
    }
    if (!item.get()->canBeTransferred())
        return;
    // The limit is the lootable part and not the whole count: of 5 units with 2 that may not be
    // looted, a request for 3 passes and one for 4 is refused.
    if (!inRange(count, 1, lootableUnits(*item.get()))) {
        outcome.result = Reason(Reason::CannotDoThat);
        return;
    }
    outcome.actionTaken = true;
    EntityHandle moved;
    // The cast tells an actor from a container or other source. Actors give items up through
    // removeItemForTransfer, as in commandGive; other entities use the plain removeItem.
    auto* other = dynamic_cast<Actor*>(source);
    outcome.result =
        other != nullptr ? other->removeItemForTransfer(item, moved, count) : source->removeItem(item, moved, count, 0);
    if (outcome.result.flags != 0)
        return;
    EntityHandle stack;
    outcome.result = addItem(moved, stack, count, false);
    // The item is in neither inventory at this point, so a failed add returns it to the source
    // while result keeps the reason of the failure.
    if (outcome.result.flags != 0) {
        EntityHandle back;
        source->addItem(moved, back, count, true);
    }
}

void Actor::commandStealOrPlant(const GameCommand& command, CommandOutcome& outcome, bool plant)
{
    EntityHandle target = command.handleA;
    EntityHandle item = command.handleB;
    const int32_t count = command.parameterValue();
    outcome.result = checkReach(target);
    if (outcome.result.flags != 0)
        return;
    // A plant gives what the actor holds; a steal takes what the victim holds.
    Entity* owner = plant ? static_cast<Entity*>(this) : target.get();
    if (!item.isValid() || !owner->hasItem(item)) {
        outcome.result = Reason(Reason::BadItem);
        return;
    }
    if (!item.get()->canBeTransferred())
        return;
    if (!inRange(count, 1, item.get()->getQuantity())) {
        outcome.result = Reason(Reason::CannotDoThat);
        return;
    }
    // Cost is tested after reach, ownership and count, so those reasons win when several apply.
    // Planting is charged under the same "steal" entry as stealing.
    if (!canAfford(WideString("steal"), EntityHandle())) {
        outcome.result = Reason(Reason::BadActionPoints);
        return;
    }
    outcome.result = stealOrPlant(target, item, count, plant);
    outcome.actionTaken = true;
}

void Actor::commandOverwatch(CommandOutcome& outcome)
{
    // Overwatch asks for a full share of action points: a fraction of 0.9 is refused, 1.0 is
    // accepted.
    if (getActionPointFraction() < 1.0f) {
        outcome.result = commandKeyed(0x1, "overwatchRequiresAP");
        return;
    }
    // The turn is ended first and overwatch set last, so nothing done while ending the turn can
    // overwrite the new state.
    if (World* world = commandWorld())
        world->endEntityTurn(handle());
    outcome.result = commandKeyed(0, "overwatchEnabled");
    setOverwatch(true);
}

void Actor::commandDisembark(const GameCommand& command)
{
    if (!canAfford(WideString("disembark"), handle()))
        return;
    Entity* ride = vehicle().get();
    // The exit point is handed over before the vehicle is used, so it is already in place when the
    // use is handled.
    ride->setExitPoint(command.point);
    ride->use(handle(), EntityHandle());
}

// Validity is tested first and short-circuits, so a true answer also tells the caller that the
// handle may be dereferenced.
bool Actor::holdsCommandItem(EntityHandle item)
{
    return item.isValid() && hasItem(item);
}

// The current loot source, containers and vehicles are open to looting. An actor qualifies when
// dead or when run by the same player, and the actor itself is ruled out first.
bool Actor::mayLootFrom(EntityHandle source)
{
    Entity* other = source.get();
    if (!source.isValid() || source == handle())
        return false;
    if (source == lootSource_ || other->isContainer() || other->isVehicle())
        return true;
    if (!other->isActor())
        return false;
    // The index must be above zero, since otherwise two living actors that both have index 0 would
    // count as belonging to one player and could loot each other.
    return other->isDead() || (playerIndex_ > 0 && other->playerIndex() == playerIndex_);
}

// ---- Reaction delay and the end steps

void Actor::startReactionDelay()
{
    // A delay already set is kept, so giving further orders does not push the first reaction back.
    if (orderDelay_ > 0.0f)
        return;
    const float most = static_cast<float>(attributes_.final.derived.values[Derived::MaxActionPoints]);
    // More maximum action points mean a shorter longest wait: 5 points give 10 * 0.04 + 0.1 = 0.5,
    // 10 give 0.3 and 15 give 0.1.
    const float bound = (15.0f - most) * 0.04f + 0.1f;
    // The number is drawn from the world's generator even when the order then runs at once.
    // Skipping the draw in some cases would shift the later numbers taken from that generator.
    const float delay = worldRandom().range(0.0f, bound);
    World* world = commandWorld();
    const float tick = world != nullptr ? world->tickLength : 0.07f;
    // A wait of no more than one tick is not worth scheduling. With a bound of 0.3 and a tick of
    // 0.07, a little under a quarter of the range runs immediately.
    if (delay <= tick)
        executeNextOrder();
    else
        orderDelay_ = currentWorldTime() + delay;
}

void Actor::finishCommand(const GameCommand& command, CommandOutcome& outcome)
{
    Reason& result = outcome.result;
    Entity* controller = attached().get();
    if (sneakLink_.isValid() && outcome.actionTaken && result.flags == 0 &&
        Skills::usableSkillName(command.parameterValue()) != WideString("sneak")) {
        // Failing the check ends sneaking but leaves the flags at zero: the action itself stands,
        // and the key makes the result non-empty so that the message is posted below.
        if (sneakCheck(command).flags != 0) {
            setSneaking(false);
            result.key = WideString("sneakRevealed");
            controller->onSneakRevealed();
        }
    }
    if (outcome.directOrder && controller->isSentryAI())
        controller->clearSentryTarget();
    // One message at most comes from this step: a non-empty result hides the combat failure, which
    // is reported when result has nothing to say.
    if (!result.isEmpty())
        result.post(handle());
    else if (outcome.attackCheck.failureFlags != 0)
        postCombatResult(outcome.attackCheck);
    // An AI actor with orders waiting does not sit out the reaction delay set earlier in
    // doCommand.
    if (controller->isAI() && !orders_.empty())
        executeNextOrder();
    if (nextEngineThink() == 0.0f)
        finishAction();
}

// ---- Equipping a loose item and taking everything

Reason Actor::equipLooseItem(EntityHandle item, int32_t slot)
{
    Entity* loose = item.get();
    // An item that cannot be taken gives an empty reason, so the command ends without a message.
    if (!loose->isTakeable())
        return Reason();
    if (!inRange(slot, 0, PlaceCount - 1))
        return Reason(Reason::CannotDoThat);

    // A negative value means the item came from outside the actor's places. Later steps use it to
    // choose between storing the displaced item and swapping it back.
    int32_t from = -1;
    EntityHandle held;
    for (int32_t place = 0; place < PlaceCount; ++place) {
        if (item.isValid() && getItemInSlot(place) == item) {
            unequipSlot(place, held);
            from = place;
            break;
        }
    }
    if (from < 0) {
        // Only an item lying on the map within reach may be equipped from outside the actor's places: never a
        // unit, a door or a crate, and nothing someone holds.
        if (!item.isValid() || !loose->isCollectable() || !loose->isPlacedOnMap())
            return Reason(Reason::BadItem);
        if (!canReach(item))
            return Reason(Reason::BadReachRange);
        // The trap is checked while the item still lies on the map, so a reason with flags leaves
        // it there.
        Reason trapped = checkBoobyTrap(item);
        if (trapped.flags != 0)
            return trapped;
        // Straight from the ground into a slot costs no action points.
        World* world = commandWorld();
        // One unit is asked for, whatever the size of the stack. An invalid handle, also the
        // outcome when there is no world, means there is nothing to equip.
        held = world != nullptr ? world->takeFromMap(item, 1) : EntityHandle();
        if (!held.isValid())
            return Reason(Reason::BadItem);
    }

    EntityHandle displaced;
    Reason result = equipItem(held, displaced, slot, false);
    // By now the item has left its old slot or the map, so a refused equip must find it a new
    // place: the pack is tried first.
    if (result.flags != 0) {
        EntityHandle stack;
        result = addItem(held, stack, 1, true);
        if (result.flags != 0)
            storeDisplaced(held); // a full pack: onto the map at the actor
        return result;
    }
    if (from < 0) {
        // What the slot held goes into the pack, or onto the map: never lost.
        storeDisplaced(displaced);
        return result;
    }
    if (!displaced.isValid())
        return result;
    // The two places swap their items.
    EntityHandle left;
    // Moving an item from place 1 to an occupied place 0 sends the old occupant to place 1. If
    // that place refuses it, it is stored instead, as is whatever the second equip pushes out.
    result = equipItem(displaced, left, from, false);
    if (result.flags != 0)
        storeDisplaced(displaced);
    else
        storeDisplaced(left);
    return result;
}

UseResult Actor::takeAll(EntityHandle source)
{
    Entity* from = source.get();
    std::vector<EntityHandle> items;
    // The handles are copied to a separate list first, so removing items from the source does not
    // disturb the loop.
    from->listItems(items);
    // Every item is tried; the answer is that of the last item handled.
    Reason last;
    for (EntityHandle item : items) {
        Entity* loot = item.get();
        const int32_t available = lootableUnits(*loot);
        // A skipped item leaves the answer unchanged, so an empty source, or one with nothing to
        // loot, returns the default reason.
        if (available < 1 || !loot->isLootable() || !loot->canBeTransferred())
            continue;
        EntityHandle moved;
        last = from->removeItem(item, moved, available, 0);
        if (last.flags == 0) {
            // The count is read from what was actually removed, so the add, and the return to the
            // source if the pack refuses, both handle that same amount. The loop then goes on,
            // since a smaller or lighter item may still fit.
            const int32_t count = moved.get()->getQuantity();
            EntityHandle stack;
            last = addItem(moved, stack, count, false);
            if (last.flags != 0) {
                EntityHandle back;
                from->addItem(moved, back, count, false);
            }
        }
    }
    return last;
}

} // namespace kyv
