/*
 * Drives the unit behind attached_ in timed steps: think picks a target with selectTarget, readies
 * a weapon with canEngage, then fires, closes in or turns. The choice is kept in currentTarget_,
 * which hitChance and turnToward read, so selection has to come first. Orders and attackers arrive
 * between steps through setSentryTarget and addTarget, which drop the old choice and make a think
 * due at once. The state is stored as a property list or as a versioned binary record; targets_ is
 * in neither.
 */
#include "game/entity/ai/SentryAI.h"

#include <algorithm>
#include <memory>

#include "game/core/combat/HitChance.h"
#include "game/entity/BrainBody.h"
#include "game/entity/EntityTable.h"
#include "game/entity/stream/EntityStream.h"
#include "game/world/NearestUnitSearch.h"
#include "game/world/World.h"
#include "game/world/WorldHandler.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv {

using halcyx::Vector3;
using halcyx::WideString;

namespace {

constexpr const char* sentryRecordSource = "game/entity/estream";
constexpr long sentryRecordLine = 328;

float sentryNow()
{
    return World::current != nullptr ? World::current->worldTime : 0.0f;
}

int32_t sentryWorldMode()
{
    return World::current != nullptr ? World::current->mode : 0;
}

bool sentryTurnMode()
{
    const int32_t mode = sentryWorldMode();
    return mode == 1 || mode == 2;
}

Player* sentryPlayerOf(Entity& body)
{
    return World::current != nullptr ? World::current->playerAt(body.playerIndex()) : nullptr;
}

WorldHandler* sentryHandler()
{
    return World::current != nullptr ? World::current->handler : nullptr;
}

bool sentryCanAct(Entity& body)
{
    // A body that is no BrainBody counts as able to act, so in the turn-based modes think returns
    // early for it.
    auto* ops = dynamic_cast<BrainBody*>(&body);
    return ops == nullptr || ops->canActNow();
}

float sentryDistanceSquared(const Vector3& a, const Vector3& b)
{
    const Vector3 d = a - b;
    return d.dot(d);
}

} // namespace

const SentryAI::ClassType SentryAI::ClassTypeSentryAI;

Entity* SentryAI::ClassType::create(bool inWorld) const
{
    // Outside the world the caller gets a bare pointer and owns it: release gives up the
    // unique_ptr, and neither init nor onSpawn has run.
    if (!inWorld)
        return std::make_unique<SentryAI>().release();
    return createInWorld();
}

halcyx::WideString SentryAI::ClassType::name() const
{
    return halcyx::WideString("SentryAI");
}

int32_t SentryAI::ClassType::kind() const
{
    return 6;
}

SentryAI::SentryAI()
{
    className_ = halcyx::WideString("SentryAI");
}

SentryAI* SentryAI::createInWorld()
{
    EntityTable* table = EntityTable::current();
    if (table == nullptr)
        return nullptr;
    Entity* added = table->addEntity(std::make_unique<SentryAI>());
    if (added == nullptr)
        return nullptr;
    added->init();
    added->onSpawn();
    return static_cast<SentryAI*>(added);
}

const Entity::ClassType& SentryAI::getClassType()
{
    return ClassTypeSentryAI;
}

void SentryAI::init()
{
    Entity::init();
    repathTime_ = 0.0f;
    nextTargetCheck_ = 0.0f;
    mode_ = ModeOff;
    const float now = sentryNow();
    setNextEngineThink(now + 0.15f);
    clearSentryTarget();
    accuracy_ = 33;
    location_ = 1;
    // Spread the first thinks of the brains over a second.
    if (World::current != nullptr)
        setNextEngineThink(now + World::current->rng().range(0.0f, 1.0f));
}

void SentryAI::reset()
{
    // targets_ stays, so a scout can still pick from earlier attackers.
    clearSentryTarget();
}

void SentryAI::clearSentryTarget()
{
    currentTarget_ = EntityHandle();
    userTarget_ = EntityHandle();
}

void SentryAI::setSentryTarget(EntityHandle target, int32_t location)
{
    clearSentryTarget();
    userTarget_ = target;
    // Location 0 means no choice, and the stored location stays.
    if (location != 0)
        location_ = location;
    // The think is due at once, but a new target is picked only when nextTargetCheck_ has passed.
    setNextEngineThink(sentryNow());
}

bool SentryAI::isOffMode()
{
    // Overwatch overrides the stored mode: a body on overwatch is neither off nor scout, so
    // selectTarget treats it as in mode on, while mode_ itself is untouched.
    return mode_ == ModeOff && !attached_.get()->isOverwatch();
}

bool SentryAI::isScoutMode()
{
    return mode_ == ModeScout && !attached_.get()->isOverwatch();
}

float SentryAI::edgeDistance(Entity& a, Entity& b)
{
    const Vector3 d = a.position - b.position;
    if (d.x == 0.0f && d.y == 0.0f && d.z == 0.0f)
        return 0.0f;
    const float footprintA =
        static_cast<float>((a.box.maximum.x - a.box.minimum.x) + (a.box.maximum.z - a.box.minimum.z));
    const float footprintB =
        static_cast<float>((b.box.maximum.x - b.box.minimum.x) + (b.box.maximum.z - b.box.minimum.z));
    // Width plus depth of both boxes, times 0.0625, comes off the centre distance: two 1 by 1
    // boxes 10 apart give 10 - 4 * 0.0625 = 9.75. The floor of 0.001 keeps overlapping boxes from
    // giving a negative distance.
    return std::max(d.length() - (footprintA + footprintB) * 0.25f * 0.25f, 0.001f);
}

AttackCheck SentryAI::hitChance()
{
    return attackHitChance(*attached_.get(), *currentTarget_.get());
}

bool SentryAI::sees(EntityHandle entity)
{
    return attached_.get()->canSee(entity);
}

std::vector<EntityHandle> SentryAI::enemiesNear()
{
    Entity& body = *attached_.get();
    NearestUnitSearch search(attached_, body.position, 100.0f, true, NearestUnitSearch::Enemies);
    return search.inRange;
}

void SentryAI::addTarget(EntityHandle attacker)
{
    clearSentryTarget();
    setNextEngineThink(sentryNow());
    Entity& body = *attached_.get();
    const float range = body.getActiveItem().get()->getRange(attached_);
    // reach is a squared distance with a floor of 40 units: a range of 30 gives 900, raised to
    // 1600, while a range of 50 gives 2500.
    const float reach = std::max(range * range, 1600.0f);
    if (!attacker.isValid() || !attacker.get()->isAlive())
        return;
    for (size_t i = 0; i < targets_.size();) {
        EntityHandle entry = targets_[i];
        if (!entry.isValid() || !entry.get()->isAlive()) {
            // The index stays after an erase, since the next entry has moved into this slot.
            targets_.erase(targets_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const float edge = edgeDistance(body, *entry.get());
        if (edge * edge > reach) {
            targets_.erase(targets_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // An attacker already listed keeps its place, and the entries after it wait for a later
        // call to be purged.
        if (entry == attacker)
            return;
        ++i;
    }
    targets_.push_back(attacker);
}

void SentryAI::alertToAttacker(EntityHandle attacker)
{
    addTarget(attacker);
}

bool SentryAI::selectTarget()
{
    Entity& body = *attached_.get();
    currentTarget_ = EntityHandle();
    // A living target named by the player wins in any mode while the body sees it. Out of sight it
    // is passed over but stays in userTarget_, so it can win again later.
    if (userTarget_.isValid() && userTarget_.get()->isAlive() && sees(userTarget_)) {
        currentTarget_ = userTarget_;
        return true;
    }
    if (isOffMode())
        return false;
    const bool scout = isScoutMode();
    if (scout) {
        float best = 0.0f;
        for (EntityHandle entry : targets_) {
            if (!entry.isValid() || !entry.get()->isAlive() || !sees(entry))
                continue;
            const float edge = edgeDistance(body, *entry.get());
            if (!currentTarget_.isValid() || edge * edge < best) {
                currentTarget_ = entry;
                best = edge * edge;
            }
        }
        if (currentTarget_.isValid() && currentTarget_.get()->isAlive())
            return true;
    }
    // Reached in mode on or on overwatch, and in scout mode when no listed attacker is alive and
    // in sight. Distance here runs between positions, not edges.
    float best = 0.0f;
    for (EntityHandle unit : enemiesNear()) {
        if (!unit.isValid() || !sees(unit))
            continue;
        Entity& u = *unit.get();
        if (!u.isActive() && u.isPopupTurret())
            continue;
        if (!u.isActor() && !u.isVehicle())
            continue;
        if (u.isVehicle() && u.isUnoccupied())
            continue;
        const float d = sentryDistanceSquared(u.position, body.position);
        if (!currentTarget_.isValid() || d < best) {
            currentTarget_ = unit;
            best = d;
        }
    }
    if (currentTarget_.isValid() && currentTarget_.get()->isAlive()) {
        // A scout reports the unit and then forgets it. The answer is still true, with
        // currentTarget_ null, so the isAlive test in think decides whether the step goes on.
        if (scout) {
            if (WorldHandler* handler = sentryHandler())
                handler->unitNotice(sentryPlayerOf(body), currentTarget_, attached_);
            currentTarget_ = EntityHandle();
        }
        return true;
    }
    return false;
}

bool SentryAI::prepareWeapon()
{
    Entity& body = *attached_.get();
    EntityHandle weapon = body.getActiveItem();
    if (body.checkWeaponUse(weapon).flags != 0)
        return false;
    const AttackCheck h = hitChance();
    if (h.failureFlags == 0)
        return true;
    if ((h.failureFlags & AttackCheck::BadSequence) != 0)
        return false;
    // BadAmmo still counts as ready when the inventory holds matching ammo and the reload either
    // succeeds or is refused with BadActionPoints set.
    if ((h.failureFlags & AttackCheck::BadAmmo) != 0) {
        std::vector<EntityHandle> items;
        body.getInventory().get()->listItems(items);
        if (!weapon.get()->findAmmoIn(items).isValid())
            return false;
        auto* ops = dynamic_cast<BrainBody*>(&body);
        if (ops == nullptr)
            return false;
        const Reason reloaded = ops->reloadActiveWeapon();
        return reloaded.flags == 0 || (reloaded.flags & Reason::BadActionPoints) != 0;
    }
    // Other failures, such as BadRange, pass here because think judges range itself.
    return true;
}

bool SentryAI::canEngage()
{
    Entity& body = *attached_.get();
    const bool ok = prepareWeapon();
    auto* ops = dynamic_cast<BrainBody*>(&body);
    // The swap is tried only from hand 0, with a weapon active and a body able to act. If the
    // other hand fails as well, the swap is undone, so the unit ends with the hand it started
    // with.
    if (!ok && ops != nullptr && ops->canActNow() && ops->getCurrentHand() == 0 &&
        body.getActiveItem().get()->isWeapon()) {
        ops->switchHand();
        if (!prepareWeapon()) {
            ops->switchHand();
            return false;
        }
    }
    if (body.getActiveItem().get()->canAim() && location_ == 0)
        location_ = 1;
    return true;
}

void SentryAI::turnToward(Entity& turner)
{
    const Vector3 target = currentTarget_.get()->position;
    if (turner.position == target)
        return;
    turner.orientation.setDirection((target - turner.position).normalized());
    turner.updateFacing();
}

void SentryAI::think()
{
    const float now = sentryNow();
    // The next step is booked before any return, so a step that ends early still comes round
    // again.
    setNextEngineThink(now + 0.15f);
    Entity& body = *attached_.get();
    if (!body.isAlive())
        return;
    const bool turns = sentryTurnMode();
    // In the turn-based modes the brain works only for a body on overwatch that cannot act now; a
    // unit free to act is left alone.
    if (turns && (sentryCanAct(body) || !body.isOverwatch()))
        return;
    auto* ops = dynamic_cast<BrainBody*>(&body);
    // A body that is busy finishes first, which also keeps the moveTo below from being issued
    // again while the unit walks its path.
    if (body.isFallen() || (ops != nullptr && ops->hasPath()) || body.isMoving() ||
        body.getCurrentAction().compare(WideString("Attack")) == 0)
        return;
    // Selection runs at most every half second. The steps between reuse currentTarget_, which
    // stays null after a failed selection.
    if (now > nextTargetCheck_) {
        nextTargetCheck_ = now + 0.5f;
        if (!selectTarget())
            return;
    }
    if (!currentTarget_.get()->isAlive())
        return;
    if (!canEngage())
        return;
    // Read after canEngage, which may have switched hands; the hit chance is taken anew below for
    // the same reason.
    EntityHandle weaponHandle = body.getActiveItem();
    Entity& weapon = *weaponHandle.get();
    if (!weapon.isWeapon())
        return;
    AttackCheck h = hitChance();
    Entity& target = *currentTarget_.get();
    const bool isUserTarget = currentTarget_ == userTarget_;
    if ((h.failureFlags & AttackCheck::BadRange) != 0) {
        if (!isUserTarget)
            return;
    } else if (!userTarget_.get()->isAlive() && h.chance < accuracy_) {
        // With accuracy 33, a chance of 20 stops here unless the player's target is alive.
        return;
    }
    if (!target.isActive() && target.isPopupTurret())
        return;
    const float range = weapon.getRange(attached_);
    // For such a short range the flag is dropped, so that the walk below deals with the distance
    // and the attack test is not blocked by it.
    if (range < 3.0f)
        h.failureFlags = static_cast<uint16_t>(h.failureFlags & ~AttackCheck::BadRange);
    setNextEngineThink(now + 0.075f);
    const bool turret = weapon.isVehicleWeapon();
    if (isUserTarget) {
        h.chance = 100;
        // With range 2 and an edge distance of 6 the body walks, since 2 is below both 5 and 6.
        // With range 8 it stays put, and a BadRange flag then leaves it only the turn at the end.
        if (range < 5.0f && range < edgeDistance(body, target)) {
            if (repathTime_ < now) {
                // The unit closes in at the pace its orders set: it is standing still now, so its action says nothing.
                const bool running = ops != nullptr && ops->movesAtRun();
                body.moveTo(target.position, running, range, 1.0f, false);
                repathTime_ = now + 1.0f;
            }
            return;
        }
    }
    if (h.failureFlags == 0 && h.chance >= accuracy_) {
        Entity& attacker = turret ? weapon : body;
        const int32_t location = weapon.canAim() ? location_ : 0;
        const AttackCheck r = attacker.requestAttack(currentTarget_, location, false);
        if (r.failureFlags != 0)
            return;
        if (turns && body.isOverwatch()) {
            WorldHandler* handler = sentryHandler();
            Player* player = sentryPlayerOf(body);
            if (handler != nullptr && !handler->isOnScreen(player, attached_))
                handler->centerOnUnit(player, attached_);
        }
        return;
    }
    // Turn-based steps get this far only with a body that cannot act, so this turn belongs to the
    // other modes.
    if (sentryCanAct(body))
        turnToward(turret ? weapon : body);
}

// ---- The property list and the record

void SentryAI::describeProperties(EntityStream& s)
{
    s.group("Name");
    s.stringProperty("Display Name", displayName_, "Object", 4, {}, 0, 2);
    s.textProperty("Item Type", itemType_, "None", 0);
    s.textProperty("EntPath", entPath_, "", 0);
    s.entityProperty("Attached", attached_, false);
    s.int64Property("NextGameThink", nextGameThink_, 0);
    s.floatProperty("repathTime", repathTime_, 1.0f, 2, 0);
    s.intProperty("mode", mode_, 0, 3, 0);
    s.intProperty("accuracy", accuracy_, 33, 3, 0);
    s.intProperty("location", location_, 1, 3, 0);
    s.entityProperty("currentTarget", currentTarget_, false);
    s.entityProperty("userTarget", userTarget_, false);
    // A saved game's brain thinks and looks for targets when it would have: a mission's draws its first think.
    if (World::savedGameMode != 0) {
        s.floatProperty("Next Engine Think", nextEngineThink_, 0.0f, 2, 0);
        s.floatProperty("nextTargetCheck", nextTargetCheck_, 0.0f, 2, 0);
    }
}

void SentryAI::stream(StreamContext& context)
{
    if (context.output != nullptr) {
        halcyx::BOStream& out = *context.output;
        // The read below takes the fields in this same order, so a change of layout needs both
        // halves changed and a new RecordVersion.
        out.writeInt(RecordVersion);
        out.writeWideString(displayName_);
        out.writeWideString(itemType_);
        out.writeWideString(entPath_);
        Entity::writeRecordLink(out, attached_, context);
        out.writeInt64(nextGameThink_);
        out.writeFloat(repathTime_);
        out.writeInt(mode_);
        out.writeInt(accuracy_);
        out.writeInt(location_);
        Entity::writeRecordLink(out, currentTarget_, context);
        Entity::writeRecordLink(out, userTarget_, context);
        return;
    }
    if (context.input == nullptr)
        return;
    halcyx::BIStream& in = *context.input;
    if (in.readInt() != RecordVersion) {
        if (!in.failed())
            halcyx::reportErrorAt(halcyx::warningChannel, sentryRecordSource, sentryRecordLine, "incorrect version");
        // Marking the stream failed lets the caller see the refusal. A stream that had already
        // failed gets no version message.
        in.addState(halcyx::Stream::Fail);
        return;
    }
    // Everything is read into locals and assigned only after the failure check, so a truncated
    // record leaves the brain as it was.
    WideString name, type, path;
    in.readWideString(name).readWideString(type).readWideString(path);
    const EntityHandle attached = Entity::readLinkedEntity(in);
    const int64_t nextGameThink = in.readInt64();
    const float repath = in.readFloat();
    const int32_t mode = in.readInt();
    const int32_t accuracy = in.readInt();
    const int32_t location = in.readInt();
    const EntityHandle current = Entity::readLinkedEntity(in);
    const EntityHandle user = Entity::readLinkedEntity(in);
    if (in.failed())
        return;
    displayName_ = name;
    itemType_ = type;
    entPath_ = path;
    attached_ = attached;
    nextGameThink_ = nextGameThink;
    repathTime_ = repath;
    mode_ = mode;
    accuracy_ = accuracy;
    location_ = location;
    currentTarget_ = current;
    userTarget_ = user;
}

} // namespace kyv
