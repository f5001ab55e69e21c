// The world view's click orders: the dispatcher of a released button, the
// orders it gives (attack, fire at a spot, skills, talk, use, pick up,
// board and leave vehicles, select) with the run decision of each acting
// unit, and the hover timer's walk cost readout. Every order is a command
// queued on the client for one acting member of the local player; no
// command is queued for a null or stale unit.
#include <algorithm>

#include "common/Options.h"
#include "game/core/AttackCheck.h"
#include "game/core/Attributes.h"
#include "game/core/Skills.h"
#include "game/core/WeaponMode.h"
#include "game/core/combat/AttackExecution.h"
#include "game/core/combat/HitChance.h"
#include "game/entity/Entity.h"
#include "game/entity/actor/Actor.h"
#include "game/gui/ingame/MoveDestination.h"
#include "game/gui/ingame/SelectionOrders.h"
#include "game/gui/ingame/SquadSelection.h"
#include "game/gui/ingame/WGameWorld.h"
#include "game/gui/ingame/WTarget.h"
#include "game/net/Client.h"
#include "game/world/Player.h"
#include "game/world/World.h"
#include "halcyx/event/KeyCodes.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapObjectCore.h"
#include "halcyx/window/WWindowManager.h"

namespace kyv {

using namespace halcyx;

namespace {

// Key codes of the Ctrl and Alt keys in the key-down table.
constexpr uint8_t kClickLeftCtrl = 18;
constexpr uint8_t kClickRightCtrl = 19;
constexpr uint8_t kClickLeftAlt = 20;
constexpr uint8_t kClickRightAlt = 21;
// The buttons a click comes from.
constexpr uint8_t kLeftButton = 1;
constexpr uint8_t kRightButton = 2;
// Talking reaches only members closer than 100 world units (squared).
constexpr float kTalkReach2 = 10000.0f;

bool ctrlHeld(uint32_t flags)
{
    return (flags & kModCtrl) != 0;
}

// Modes 1 and 2 count as turn-based; without a world the answer is no.
bool turnBased(const World* w)
{
    return w != nullptr && (w->mode == 1 || w->mode == 2);
}

bool ridesVehicle(Entity& unit)
{
    return unit.vehicle().isValid();
}

// A melee weapon's current mode strikes only what it touches: it never fires at a spot.
bool strikesOnly(Entity& weapon)
{
    // A weapon without a current mode is not held to be melee, so fireAtObject lets it fire.
    const WeaponMode* mode = weapon.getWeaponMode();
    return mode != nullptr &&
        (mode->rangeClass == WideString("Hand2Hand") || mode->rangeClass == WideString("Melee"));
}

} // namespace

// ---- Settings and answers

uint32_t WGameWorld::orderFlags(KeyModifiers modifiers, int32_t runMode)
{
    // The run bit is cleared first so that Shift alone decides it, and setting 2 then flips the
    // result: Shift under setting 2 sets the bit and clears it again (walk), while no Shift under
    // setting 2 ends with it set (run). The Shift, Ctrl and Alt bits pass through unchanged, so
    // later code can still test them in the same word.
    uint32_t flags = modifiers & ~kRunFlag;
    if ((modifiers & kModShift) != 0)
        flags |= kRunFlag;
    if (runMode == 2)
        flags ^= kRunFlag;
    return flags;
}

// The run bit wins over everything. Without it, settings other than 1 mean walking, since setting
// 2 has already had its effect in orderFlags. Under setting 1 a standing member runs, unless it
// sneaks without a nonzero "silentRunning" perk; a member without attributes counts as lacking the
// perk.
bool WGameWorld::runDecision(Entity& member, uint32_t flags, int32_t runMode)
{
    if ((flags & kRunFlag) != 0)
        return true;
    if (runMode != 1 || !member.isStanding())
        return false;
    if (!member.isSneaking())
        return true;
    const Attributes* attributes = member.getAttributes();
    return attributes != nullptr && attributes->perks.valueByName(WideString("silentRunning")) != 0;
}

bool WGameWorld::runs(Entity& member, uint32_t flags) const
{
    return runDecision(member, flags, options.runMode);
}

Entity& WGameWorld::activeItemOf(Entity& member)
{
    // The handle is dereferenced untested, and callers go straight on to ask isWeapon() or
    // canFire(). This relies on get() yielding an entity even when the member holds nothing.
    return *member.getActiveItem().get();
}

SelectionOrders WGameWorld::selectionOrders()
{
    SelectionOrders orders(client());
    SelectionOrders::Queries queries;
    // The unit's own rule decides: the skill must fit its body and the unit must need the treatment.
    queries.acceptsSkill = [](Entity& member, const WideString& skill) {
        // The query works on a copy that is compared afterwards, so a unit that answers with a
        // different skill than the one asked for counts as refusing.
        WideString taken = skill;
        return member.getApplicableSkill(taken) && taken == skill;
    };
    queries.trapType = [](Entity& trap) { return trap.itemType(); };
    queries.canOverwatch = [](Entity& actor) {
        // Overwatch takes a living actor on its own turn with its action points untouched (a
        // fraction of 1.0 or more) that is not on overwatch already; having spent a single point
        // rules it out.
        World* w = World::current.get();
        return w != nullptr && actor.isAlive() && w->isEntitysTurn(actor.handle()) &&
            actor.getActionPointFraction() >= 1.0f && !actor.isOverwatch();
    };
    orders.setQueries(std::move(queries));
    return orders;
}

// ---- The dispatcher

void WGameWorld::onClick(const Point& point, uint8_t button, KeyModifiers modifiers)
{
    // The release that ends a drag selection is not a click, so it must leave before any order is
    // considered.
    if (hasDragSelection())
        return;
    const uint32_t flags = orderFlags(modifiers, options.runMode);
    MapManager* map = readyMap();
    // back() below needs a non-empty list. The list is in drawing order, so its last entry is the
    // front-most object.
    if (map == nullptr || map->pickList.empty())
        return;
    MapObjectCore* frontMost = map->pickList.back();
    Entity& target = *EntityHandle(hovered_).get();
    const bool valid = hovered_.isValid();

    // The right button first serves as a way out of targeting, and that click gives no order.
    // Otherwise it attacks the hovered entity, or fires at the front-most object when no entity is
    // hovered.
    if (button == kRightButton) {
        if (skillTargeting_ || itemTargeting_)
            cancelTargeting();
        else if (valid)
            attack(hovered_, flags);
        else if (frontMost != nullptr)
            fireAtObject(frontMost, flags);
        return;
    }
    if (button != kLeftButton)
        return;

    // An armed trap draws the best trap worker at once.
    if (valid && target.isTrap() && target.isArmed() && !skillTargeting_) {
        // Switching skill targeting on here makes the block below apply the skill within this same
        // click. A skill the player is already targeting with is left alone by the condition
        // above.
        skillTargeting_ = true;
        skillIndex_ = 0;
        for (int32_t i = 0; i < SelectionOrders::kUsableSkillCount; ++i)
            if (SelectionOrders::usableSkillName(i) == WideString("traps"))
                skillIndex_ = i;
    }
    if (skillTargeting_ || itemTargeting_) {
        // With no entity under the mouse the click ends targeting and is used up; it does not fall
        // through to a move.
        if (!valid) {
            cancelTargeting();
            return;
        }
        if (skillTargeting_) {
            // Targeting lasts for one click: the result is ignored, so the mode ends even when no
            // member could act. The flag is cleared before updateCursor so that the cursor is
            // chosen without it.
            applySkill(hovered_, flags, SelectionOrders::usableSkillName(skillIndex_));
            skillTargeting_ = false;
            updateCursor();
            return;
        }
        itemTargeting_ = false;
        updateCursor();
        EntityHandle actor = selectedActor();
        // The actor is tested before its item is asked for; an empty handle stands in otherwise,
        // and the test below then queues nothing.
        EntityHandle item = actor.isValid() ? actor.get()->getActiveItem() : EntityHandle();
        if (item.isValid() && item.get()->isUsable() && client() != nullptr)
            client()->commandUse(actor, item, hovered_, runs(*actor.get(), flags));
        return;
    }
    // This comes before the disembark test, so Ctrl on a vehicle means boarding even when some
    // selected members already ride. boardVehicle skips those riders, and the click ends here even
    // if nobody was left to board.
    if (valid && target.isVehicle() && ctrlHeld(flags)) {
        boardVehicle(hovered_, flags);
        return;
    }
    // One rider in the selection is enough to turn a Ctrl click into leaving. In a mixed selection
    // the members on foot get no move order from this click.
    if (anySelectedAboard() && ctrlHeld(flags)) {
        disembarkAt(pickFloorNearActor(point), flags);
        return;
    }
    // This reads the keys as they are now, whereas the Ctrl tests above read the modifier word
    // that came with the click.
    if (keyStateTable[kClickLeftCtrl] == 0 && keyStateTable[kClickRightCtrl] == 0) {
        // Attack is tested before the actionable state, so when both are set the click attacks. An
        // attack hover without a valid entity is aimed at the front-most object instead.
        if (hoverAttack_) {
            if (valid)
                attack(hovered_, flags);
            else
                fireAtObject(frontMost, flags);
            return;
        }
        if (hoverActionable_) {
            Player* player = localPlayer();
            // A living unit of the local player is selected, never talked to or used, and the
            // click ends here even when it is not that unit's turn. A dead one falls through to
            // the choices below, where useOn accepts dead targets.
            if ((target.isActor() || target.isVehicle()) && target.isAlive() && player != nullptr &&
                target.playerIndex() == player->playerIndex) {
                World* w = world();
                if (w != nullptr && w->isEntitysTurn(hovered_))
                    selectUnit(hovered_, flags);
                return;
            }
            // The order matters: an entity that can be talked to is not picked up or used, and a
            // collectable one is not used where it lies.
            if (canTalkTo(hovered_))
                talkTo(hovered_, flags);
            else if (target.isCollectable() && !target.isVehicleWeapon())
                pickUp(hovered_, flags);
            else
                useOn(hovered_, flags);
            return;
        }
        // hoverFloor_ is also written by onHoverTimer, which clears it when the walk cost is
        // negative. While it stays clear, a plain click there queues no move.
        if (hasDragSelection() || !hoverFloor_)
            return;
    }
    // With Ctrl held this is reached whatever is hovered: Ctrl+click always moves.
    if (isFloorUnderCursor())
        moveOrder(point, flags);
}

// ---- Orders

bool WGameWorld::attack(EntityHandle target, uint32_t flags)
{
    // A single selected actor takes its own path, because only that path may open the aimed-shot
    // window. With any other selection each member is judged by what it holds, so one click can
    // make one member shoot, another reload and a third use an item.
    Player* player = localPlayer();
    Client* c = client();
    if (player == nullptr || c == nullptr || !target.isValid())
        return false;
    Entity& victim = *target.get();
    const bool ctrl = ctrlHeld(flags);
    EntityHandle single = singleSelectedActor();
    if (single.isValid()) {
        Entity& actor = *single.get();
        EntityHandle itemHandle = actor.getActiveItem();
        Entity& item = *itemHandle.get();
        // A usable item that is no weapon is meant for friends, so without Ctrl it is refused on
        // others. The weapon rule below is the reverse: there Ctrl is needed for a target that is
        // neither an enemy nor breakable.
        if (!item.isWeapon() && item.isUsable() && item.isUsableItem()) {
            if (!ctrl && !actor.isFriendOf(target))
                return false;
            c->commandUse(single, itemHandle, target, runs(actor, flags));
            return true;
        }
        // This comes before the enemy test, so a weapon that cannot fire gets its item action
        // whoever the target is.
        if (!item.canFire()) {
            c->commandItemAction(single, EntityHandle());
            return true;
        }
        if (!ctrl && !actor.isEnemyOf(target) && !victim.isBreakable())
            return false;
        // The window opens only if the hit chance check reports no reason for failure, and then no
        // attack is queued here. In all other cases the plain attack command below goes out.
        if (item.isAimedShot(single) && canAimAtBodyPart(target) &&
            attackHitChance(actor, victim).failureFlags == 0) {
            openTargetWindow(this, single, target, c);
            return true;
        }
        c->commandAttack(single, target, runs(actor, flags), 0, ctrl);
        return true;
    }
    bool handled = false;
    for (Entity* member : SelectionOrders::selectedMembers(player, false)) {
        Entity& item = activeItemOf(*member);
        EntityHandle itemHandle = member->getActiveItem();
        if (!item.isWeapon() && item.isUsable() && item.isUsableItem()) {
            // The member counts as handled even when the friend test holds the item back; in the
            // weapon branch below a refused target leaves the result untouched.
            if (ctrl || member->isFriendOf(target))
                c->commandUse(member->handle(), itemHandle, target, runs(*member, flags));
            handled = true;
            continue;
        }
        if (item.isWeapon() && item.canFire()) {
            if (!ctrl && !member->isEnemyOf(target) && !victim.isBreakable())
                continue;
            // No window opens for a group. A member whose weapon is set to an aimed shot passes 1
            // where the single path passes 0.
            c->commandAttack(member->handle(), target, runs(*member, flags),
                             item.isAimedShot(member->handle()) ? 1 : 0, ctrl);
            handled = true;
            continue;
        }
        c->commandItemAction(member->handle(), EntityHandle());
        handled = true;
    }
    return handled;
}

bool WGameWorld::fireAtObject(MapObjectCore* object, uint32_t flags)
{
    Player* player = localPlayer();
    Client* c = client();
    if (player == nullptr || c == nullptr || object == nullptr)
        return false;
    const IntegerBox& box = object->box;
    // The box is in quarter units, so the centre is scaled by 0.25 to world units. The halving is
    // done in integers first and drops a remainder: edges 10 and 17 give 27 / 2 = 13, hence 3.25.
    const Vector3 point(static_cast<float>((box.minimum.x + box.maximum.x) / 2) * 0.25f,
                        static_cast<float>((box.minimum.y + box.maximum.y) / 2) * 0.25f,
                        static_cast<float>((box.minimum.z + box.maximum.z) / 2) * 0.25f);
    bool fired = false;
    for (Entity* member : SelectionOrders::selectedMembers(player, false)) {
        Entity& weapon = activeItemOf(*member);
        if (!weapon.isWeapon() || strikesOnly(weapon))
            continue;
        // A member that cannot fire gets the item action instead, but that does not count as
        // firing: if all of them only do that, the result is false.
        if (weapon.canFire()) {
            c->commandAttackPoint(member->handle(), point, runs(*member, flags));
            fired = true;
        } else {
            c->commandItemAction(member->handle(), EntityHandle());
        }
    }
    return fired;
}

// The target is not checked for validity except in the stealing case; onClick cancels targeting
// before it would pass on an invalid one.
bool WGameWorld::applySkill(EntityHandle target, uint32_t flags, const WideString& skill)
{
    Player* player = localPlayer();
    Client* c = client();
    if (player == nullptr || c == nullptr)
        return false;
    if (skill == WideString("steal") && target.isValid() && target.get()->playerIndex() == player->playerIndex) {
        // Taking from an own unit needs no skill: it is a plain use.
        EntityHandle actor = selectedActor();
        if (!actor.isValid())
            return false;
        c->commandUse(actor, EntityHandle(), target, runs(*actor.get(), flags));
        return true;
    }
    Entity* best = nullptr;
    // The start value lies far below zero so that a member with a zero or negative skill can still
    // be chosen. The strict comparison keeps the first of equals: with 40, 65 and 65 the second
    // member acts. A member without attributes counts as 0.
    int32_t bestValue = -1000;
    for (Entity* member : SelectionOrders::selectedMembers(player, false)) {
        const Attributes* attributes = member->getAttributes();
        const int32_t value = attributes != nullptr ? attributes->skills.valueByName(skill) : 0;
        if (value > bestValue) {
            best = member;
            bestValue = value;
        }
    }
    if (best == nullptr)
        return false;
    c->commandSkill(best->handle(), target, Skills::indexOf(skill), runs(*best, flags));
    return true;
}

bool WGameWorld::talkTo(EntityHandle target, uint32_t flags)
{
    Player* player = localPlayer();
    Client* c = client();
    if (player == nullptr || c == nullptr || !target.isValid())
        return false;
    const Vector3 there = target.get()->position;
    Entity* nearest = nullptr;
    // Starting from the squared reach makes one comparison serve both as range limit and as search
    // for the nearest. The limit itself is excluded: an offset of (60, 80, 0) gives 3600 + 6400 =
    // 10000 and is refused, (60, 79, 0) gives 9841 and is accepted.
    float nearest2 = kTalkReach2;
    for (Entity* member : SelectionOrders::selectedMembers(player, false)) {
        const Vector3 d = member->position - there;
        const float d2 = d.dot(d);
        if (d2 < nearest2) {
            nearest = member;
            nearest2 = d2;
        }
    }
    // With nobody in reach nothing is queued; no member is sent walking towards the target.
    if (nearest == nullptr)
        return false;
    c->commandInteract(nearest->handle(), target, runs(*nearest, flags));
    return true;
}

bool WGameWorld::useOn(EntityHandle target, uint32_t flags)
{
    Player* player = localPlayer();
    Client* c = client();
    if (player == nullptr || c == nullptr || !target.isValid())
        return false;
    Entity& thing = *target.get();
    // onClick has already handled Ctrl on a vehicle; this keeps the same rule for a direct call.
    if (thing.isVehicle() && ctrlHeld(flags))
        return boardVehicle(target, flags);
    EntityHandle actor = selectedActor();
    // Dead targets are accepted even when they are not usable in themselves. The empty second
    // handle in the command stands where attack passes the held item, so what the actor holds is
    // not applied.
    if (!actor.isValid() || !(thing.isUsable() || thing.isDead()))
        return false;
    c->commandUse(actor, EntityHandle(), target, runs(*actor.get(), flags));
    return true;
}

bool WGameWorld::pickUp(EntityHandle target, uint32_t flags)
{
    Player* player = localPlayer();
    Client* c = client();
    if (player == nullptr || c == nullptr || !target.isValid())
        return false;
    Entity& item = *target.get();
    EntityHandle actor = selectedActor();
    if (!actor.isValid() || !item.isCollectable() || item.isVehicleWeapon())
        return false;
    c->commandPickUp(actor, target, 0, runs(*actor.get(), flags));
    return true;
}

bool WGameWorld::boardVehicle(EntityHandle vehicle, uint32_t flags)
{
    Player* player = localPlayer();
    Client* c = client();
    if (player == nullptr || c == nullptr || !ctrlHeld(flags) || !vehicle.isValid() || !vehicle.get()->isVehicle())
        return false;
    bool queued = false;
    for (Entity* member : SelectionOrders::selectedMembers(player, true)) {
        // Members already in a vehicle, this one or another, are passed over, so a selection made
        // up of riders returns false.
        if (ridesVehicle(*member))
            continue;
        c->commandUse(member->handle(), EntityHandle(), vehicle, runs(*member, flags));
        queued = true;
    }
    return queued;
}

bool WGameWorld::disembarkAt(const Vector3& point, uint32_t flags)
{
    Player* player = localPlayer();
    Client* c = client();
    if (player == nullptr || c == nullptr || !ctrlHeld(flags))
        return false;
    bool queued = false;
    for (Entity* member : SelectionOrders::selectedMembers(player, true)) {
        if (!ridesVehicle(*member))
            continue;
        c->commandDisembark(member->handle(), point);
        queued = true;
    }
    return queued;
}

bool WGameWorld::anySelectedAboard()
{
    bool anyAboard = false;
    bool anyOnFoot = false;
    selectedAboard(anyAboard, anyOnFoot);
    return anyAboard;
}

bool WGameWorld::allSelectedAboard()
{
    bool anyAboard = false;
    bool anyOnFoot = false;
    selectedAboard(anyAboard, anyOnFoot);
    // Asking that nobody is on foot, rather than that somebody rides, is what makes an empty
    // selection answer true. With two riders and one walker this is false while anySelectedAboard
    // is true.
    return !anyOnFoot;
}

// ---- Selection

bool WGameWorld::selectUnit(EntityHandle unit, uint32_t flags)
{
    Player* player = localPlayer();
    if (player == nullptr || !unit.isValid() || unit.get()->playerIndex() != player->playerIndex)
        return false;
    // This tests the Shift bit, not the run bit. Under run setting 2 Shift leaves the run bit
    // clear, yet still adds the unit to the selection.
    const bool exclusive = (flags & kModShift) == 0;
    Entity& entity = *unit.get();
    if (entity.isActor()) {
        selectMember(unit, exclusive);
        return true;
    }
    if (entity.isVehicle()) {
        selectVehicle(unit, exclusive);
        return true;
    }
    return false;
}

void WGameWorld::selectMember(EntityHandle unit, bool exclusive)
{
    Player* player = localPlayer();
    if (player == nullptr)
        return;
    // Targeting ends before either selection path is taken, so a pending skill or item is not
    // carried over to the newly chosen member.
    cancelTargeting();
    if (selection_ != nullptr) {
        selection_->selectMember(*player, unit, exclusive);
        return;
    }
    // This object exists for one call, so nothing kept inside it reaches the next choice. It needs
    // its glide set each time, and the captured view pointer goes away with it.
    SquadSelection own;
    own.setGlide([this](const Vector3& position) { glideTo(position); });
    own.selectMember(*player, unit, exclusive);
}

void WGameWorld::selectVehicle(EntityHandle vehicle, bool exclusive)
{
    Player* player = localPlayer();
    if (player == nullptr)
        return;
    cancelTargeting();
    if (selection_ != nullptr) {
        selection_->selectVehicle(*player, vehicle, exclusive);
        return;
    }
    // As in selectMember, a selection made for this call alone stands in when none was set.
    SquadSelection own;
    own.setGlide([this](const Vector3& position) { glideTo(position); });
    own.selectVehicle(*player, vehicle, exclusive);
}

// ---- The hover timer

void WGameWorld::onHoverTimer(const Event&)
{
    // The timer was armed by an earlier mouse move, so the mode, the windows on top and the
    // selected actor are all checked again when it fires.
    if (!turnBased(world()))
        return;
    // A box or screen opened over the view since the mouse came to rest: the cost would show under it.
    if (halcyx::WWindowManager* windows = manager())
        if (halcyx::WWindow* top = windows->modalTop(); top != nullptr && !isDescendantOf(top))
            return;
    EntityHandle actor = selectedActor();
    if (!actor.isValid())
        return;
    const Point mouse = mousePos();
    const bool alt = keyStateTable[kClickLeftAlt] != 0 || keyStateTable[kClickRightAlt] != 0;
    // Alt chooses the floor nearest the actor's feet instead of the front-most one, which matters
    // where several floors lie under the same pixel.
    const Vector3 floor = alt ? pickFloorNearActor(mouse) : pickFloorPoint(mouse);
    int32_t cost = -1;
    if (pathCost_) {
        // A replaced query gets the point even when no floor was found, as (-1, -1, -1), and has
        // to answer that case itself. The default path below tests for it.
        cost = pathCost_(*actor.get(), floor);
    } else if (auto* body = dynamic_cast<Actor*>(actor.get())) {
        // No floor under the mouse is nowhere to walk to.
        cost = MoveDestination::isNoPoint(floor) ? -1 : body->getMoveCost(floor);
    }
    // Besides feeding the readout, this decides whether a plain click may move: onClick reads
    // hoverFloor_.
    hoverFloor_ = cost >= 0;
    const Point at{mouse.x + kCostReadoutOffset.x, mouse.y + kCostReadoutOffset.y};
    // A cost of 5 shows a white "5" and a negative one a red "X". A cost of 0, already at the
    // point, matches neither branch and leaves the readout as it was. With the mouse at (200, 100)
    // the text stands at (203, 116).
    if (cost >= 1) {
        WideString text;
        text.format("%d", cost);
        showReadout(CostReadout, text, at, Color32::rgb(255, 255, 255, 255), true);
    } else if (cost < 0) {
        showReadout(CostReadout, WideString("X"), at, Color32::rgb(255, 0, 0, 255), true);
    }
}

} // namespace kyv
