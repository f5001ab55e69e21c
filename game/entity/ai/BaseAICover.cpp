// The geometry of a computer unit's fight: where the body stands to attack,
// how it steps around its target, where it finds cover, whether a unit is in
// cover, the evasive run, the flee test and the reaction to being shot at.
#include <cstdint>

#include "game/core/CharacterSprite.h"
#include "game/core/combat/HitChance.h"
#include "game/entity/BrainBody.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/ai/BaseAI.h"
#include "game/entity/ai/BrainAdvice.h"
#include "game/entity/ai/BrainWorld.h"
#include "game/search/BlockSearch.h"
#include "halcyx/map/LineSearch.h"
#include "halcyx/map/ListCollision.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapObjectCore.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/math/StrictMath.h"

namespace kyv {

using halcyx::Integer3;
using halcyx::Vector3;
using halcyx::WideString;

namespace {

// 30 degrees in radians.
constexpr float kThirtyDegrees = 0.5235988f;

float coverFootprint(const Entity& entity)
{
    const halcyx::IntegerBox& box = entity.box;
    return static_cast<float>((box.maximum.x - box.minimum.x) + (box.maximum.z - box.minimum.z));
}

// The positive floor matters to positionForAttack, which multiplies a direction by this gap: a gap
// of zero would wipe out the direction.
float coverEdgeDistance(Entity& a, Entity& b)
{
    const float gap = (a.getPosition() - b.getPosition()).length() - (coverFootprint(a) + coverFootprint(b)) * 0.0625f;
    return gap < 0.001f ? 0.001f : gap;
}

// findCoverPoint reports "nothing found" as a zero vector, which is why the exact test is enough.
bool isZeroVector(const Vector3& v)
{
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

// Turns the vector by the angle (radians) about the vertical axis.
Vector3 turnAboutVertical(const Vector3& v, float angle)
{
    // The height stays as it is. A quarter turn (c = 0, s = 1) takes (0, 0, 1) to (1, 0, 0).
    const float c = halcyx::strictCos(angle);
    const float s = halcyx::strictSin(angle);
    return Vector3(v.x * c + v.z * s, v.y, v.z * c - v.x * s);
}

Integer3 toMapUnits(const Vector3& v)
{
    // Four map units make one world unit, so 2.5 becomes 10. The factors 0.25 and 0.125 in
    // findCoverPoint convert back.
    return Integer3(halcyx::toIntChecked(v.x * 4.0f), halcyx::toIntChecked(v.y * 4.0f),
                    halcyx::toIntChecked(v.z * 4.0f));
}

// True when a comes first on a search segment: larger x, then larger z, then larger y.
bool leadsSegment(const Integer3& a, const Integer3& b)
{
    // Later axes count only on a tie: (3, 0, 5) comes before (3, 9, 4), because x is equal and z
    // decides before y is looked at.
    if (a.x != b.x)
        return a.x > b.x;
    if (a.z != b.z)
        return a.z > b.z;
    return a.y > b.y;
}

// Points a search along the segment between p0 and p1 (map units), its ends in search order.
void aimSearch(halcyx::MapSearch& search, const Integer3& p0, const Integer3& p1)
{
    // The ends are exchanged only when p1 comes first in search order, so callers may pass them
    // either way round.
    const bool swap = leadsSegment(p1, p0);
    search.boxMode = 0;
    search.segment.p0 = swap ? p1 : p0;
    search.segment.p1 = swap ? p0 : p1;
    search.includeTrellis = 0;
    search.includeEthereal = 0;
}

Integer3 lowCorner(const Integer3& a, const Integer3& b)
{
    return Integer3(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z);
}

Integer3 pastHighCorner(const Integer3& a, const Integer3& b)
{
    // The added 1 keeps the box at least one map unit thick on each axis, even for a level line.
    // The points (2, 0, 5) and (6, 0, 1) give the corners (2, 0, 1) and (7, 1, 6).
    return Integer3((a.x > b.x ? a.x : b.x) + 1, (a.y > b.y ? a.y : b.y) + 1, (a.z > b.z ? a.z : b.z) + 1);
}

// True when a line of placed tiles' search from p0 to p1 meets something; the ignored entity is passed over.
bool lineMeetsTile(halcyx::MapManager& map, const Integer3& p0, const Integer3& p1, Entity& ignored)
{
    halcyx::LineSearch search(lowCorner(p0, p1), pastHighCorner(p0, p1), nullptr);
    aimSearch(search, p0, p1);
    // Carrying the search's own id makes the search pass over this entity, so the stamp has to be
    // set before the run. Otherwise a line starting at the target could meet the target itself.
    ignored.stamp = search.searchId;
    map.runSearch(search);
    return search.result != nullptr;
}

// The objects a line of fire counts between two eye points, both entities passed over.
int32_t obstaclesBetween(halcyx::MapManager& map, Entity& a, Entity& b)
{
    const Integer3 p0 = toMapUnits(eyePoint(a));
    const Integer3 p1 = toMapUnits(eyePoint(b));
    BlockSearch search(lowCorner(p0, p1), pastHighCorner(p0, p1), nullptr);
    aimSearch(search, p0, p1);
    // Both lines' ends lie in these entities, so both are stamped before the run to keep them out
    // of the count.
    a.stamp = search.searchId;
    b.stamp = search.searchId;
    map.runSearch(search);
    return search.count;
}

halcyx::MapManager* coverMap()
{
    EntityWorld* world = EntityWorld::current();
    return world == nullptr ? nullptr : &world->entityMap();
}

} // namespace

// ---- Attack positioning

float BaseAI::positionForAttack(int32_t mode)
{
    // Apart from a dead target, which returns 0, the result is the target's rating whether or not
    // a move was ordered. Callers have to ask the body if it is moving.
    Entity& target = *currentTarget.get();
    if (!target.isAlive()) {
        raiseDemeanour(WideString("MoveFlee"));
        return 0.0f;
    }
    Entity& unit = body();
    BrainBody* ops = bodyOps();
    // Only a call with no particular mode may spend the time on healing, and then on a roll below
    // 0.2.
    if (sideStepAllowed != 0 && mode == 0 && roll() < 0.2f && ops != nullptr && ops->healSelf() > 0.0f)
        return targetRating;

    const float range = unit.getActiveItem().get()->getRange(attached_);
    const float gap = coverEdgeDistance(target, unit);
    // Negative slack means out of range: a range of 20 and a gap of 26 give -6.
    const float slack = range - gap;
    const bool run = mayRunHidden();
    // actAttack compares this with the target's later position to tell whether the path is out of
    // date.
    lastTargetPosition = target.getPosition();

    if (slack < 0.0f) {
        // Out of range with a ranged weapon, a unit in cover keeps its place, lying down if it
        // can. One in the open goes on to the search for a better place below.
        if (mode != 1 && mode != 5 && range >= 5.0f) {
            if (isInCover(attached_)) {
                if (considerGoProne() && ops != nullptr)
                    ops->refillActionPoints(false);
                return targetRating;
            }
        } else {
            // Close weapons and the closing modes go straight for the target and stop at weapon
            // range. If the unit has to get up first, the move is left to a later call.
            const float d = (target.getPosition() - unit.getPosition()).length();
            if (!considerStandUp(halcyx::toIntChecked(d)))
                moveWithGuard(target.getPosition(), run, range, 1.5f);
            return targetRating;
        }
    }

    // The vector is given the length of the gap because chooseApproachDirection reads the distance
    // from it; it comes back with length 1.
    Vector3 direction = (target.getPosition() - unit.getPosition()).normalized() * gap;
    chooseApproachDirection(mode, direction);
    float step = 10.0f;
    if (mode != 2 && mode != 4) {
        // Closing in leaves 5 units to the target and covers at most 10 at a time. A gap of 12
        // gives a step of 7, a gap of 30 gives 10, and a gap of 4 gives -1, so the unit stays.
        step = gap - 5.0f < 10.0f ? gap - 5.0f : 10.0f;
        if (step < 0.0f)
            return targetRating; // already close enough
    }
    Vector3 destination = unit.getPosition() + direction * step;
    bool covered = false;
    if (useCover != 0 && gap > 10.0f) {
        const Vector3 at = unit.getPosition();
        // With a gap above 10 the step is above 5, so half stays above 3 and the search box cannot
        // turn inside out. A step of 10 searches 8 units either side of the destination.
        const float half = step - 2.0f;
        const Vector3 point = findCoverPoint(Vector3(destination.x - half, at.y, destination.z - half),
                                             Vector3(destination.x + half, at.y + 2.0f, destination.z + half), mode);
        if (!isZeroVector(point)) {
            destination = point;
            covered = true;
        }
    }
    // Modes 0 to 2 move only to a cover point. From mode 3 on, the plain destination will do.
    if (!covered && mode <= 2)
        return targetRating;

    BrainAdvice* squadAdvice = advice();
    if (squadAdvice != nullptr && !squadAdvice->canMoveTo(attached_, destination, false))
        return targetRating;
    // A friend already near the destination keeps the unit from crowding it.
    if (findNearbyFriend(destination).isValid())
        return targetRating;
    // A step shorter than a unit is no move: measured from the body, which is what moves.
    const float d = (destination - unit.getPosition()).length();
    if (d < 1.0f)
        return targetRating;
    if (!considerStandUp(halcyx::toIntChecked(d))) {
        unit.stopMoving(false);
        // The last argument grows with failed attempts: 0.25 at none, 1.0 after three.
        moveWithGuard(destination, run, 0.0f, static_cast<float>(pathAttempts + 1) * 0.25f);
        ++pathAttempts;
    }
    return targetRating;
}

// Expects direction to point at the target with the gap as its length, and leaves it with length 1
// for the caller to scale.
void BaseAI::chooseApproachDirection(int32_t mode, Vector3& direction)
{
    Entity& unit = body();
    Entity& target = *currentTarget.get();
    halcyx::MapManager* map = coverMap();
    if (mode == 2 || mode == 4) {
        direction = -direction;
    } else if (mode == 3 || mode == 6) {
        const Vector3 toward = direction.normalized();
        const Vector3 back = -toward;
        const Vector3 turned = turnAboutVertical(back, kThirtyDegrees);
        const Vector3 candidates[] = {back, turned, -turned};
        // The lines start 0.3 above the target's position, so that the ground itself is not met.
        const Vector3 from = target.getPosition() + Vector3(0.0f, 0.3f, 0.0f);
        bool found = false;
        for (const Vector3& c : candidates) {
            // A side is usable if a line of 3 units from the target meets nothing. The candidates
            // are tried in order, beginning with the side the unit is on; without a map the first
            // is taken.
            if (map != nullptr && lineMeetsTile(*map, toMapUnits(from), toMapUnits(from + c * 3.0f), target))
                continue;
            // The goal is a point on the chosen side at the present gap from the target, so the
            // unit goes round it rather than up to it.
            const Vector3 beside = target.getPosition() + c.normalized() * coverEdgeDistance(unit, target);
            direction = beside - unit.getPosition();
            found = true;
            break;
        }
        if (!found)
            direction = toward;
    } else if (direction.dot(direction) > 80.0f && map != nullptr) {
        // Beyond a gap of about 8.9 units (80 is its square), each obstacle in the line of fire
        // turns the approach by another 30 degrees, to alternating sides: one gives 30, two give
        // -60, three give 90.
        const int32_t n = obstaclesBetween(*map, unit, target);
        if (n >= 1) {
            const float angle = static_cast<float>(n) * kThirtyDegrees;
            direction = turnAboutVertical(direction.normalized(), n % 2 == 1 ? angle : -angle);
        }
    }
    direction = direction.normalized();
}

// ---- Cover

Vector3 BaseAI::findCoverPoint(const Vector3& low, const Vector3& high, int32_t kind)
{
    // Looks through the placed tiles in the box, drops those unfit for the kind of move, takes the
    // one nearest to the body and returns a point behind it as seen from the target. A zero vector
    // means that there is no map or no fitting tile.
    halcyx::MapManager* map = coverMap();
    if (map == nullptr)
        return Vector3();
    Entity& unit = body();
    Entity& target = *currentTarget.get();
    const Vector3 at = unit.getPosition();
    const Vector3 enemy = target.getPosition();
    const float gap = coverEdgeDistance(unit, target);
    // Kind 7, used by reactToFire, asks for tiles rising at least 20 units above the body; for the
    // others 0.3 is enough.
    const float minTop = at.y + (kind == 7 ? 20.0f : 0.3f);
    const float minAway = kind == 2 ? 16.0f : 11.0f;

    const Integer3 high4 = toMapUnits(high);
    halcyx::ListCollision search(toMapUnits(low), Integer3(high4.x + 1, high4.y + 1, high4.z + 1), nullptr);
    map->runSearch(search);
    const halcyx::MapObjectCore* best = nullptr;
    float bestScore = 0.0f;
    for (const halcyx::MapObjectCore* object : search.results) {
        if ((object->kind & halcyx::MapObjectCore::KindPlacedTile) == 0)
            continue;
        const halcyx::IntegerBox& box = object->box;
        if (static_cast<float>(box.maximum.y) * 0.25f < minTop)
            continue;
        // Half the sum is the centre and a quarter converts to world units, hence 0.125: edges at
        // 8 and 12 give 2.5.
        const Vector3 centre(static_cast<float>(box.minimum.x + box.maximum.x) * 0.125f,
                             static_cast<float>(box.minimum.y + box.maximum.y) * 0.125f,
                             static_cast<float>(box.minimum.z + box.maximum.z) * 0.125f);
        const float fromTarget = (centre - enemy).length();
        if (fromTarget < minAway)
            continue;
        const float offGap = gap - fromTarget;
        // Tiles about as far from the target as the unit already is bring no gain. With a gap of
        // 20, those between 17 and 23 units from the target are dropped.
        if (offGap < 3.0f && offGap > -3.0f)
            continue;
        const float fromBody = (centre - at).length();
        // When closing in, a tile farther from the body than the target is no use; when backing
        // away, the next test drops the nearer ones.
        if ((kind == 1 || kind == 5) && fromBody > gap)
            continue;
        if ((kind == 2 || kind == 4) && fromBody < gap)
            continue;
        // The score falls with distance, 1 at 5 units and 0.5 at 10, so the nearest tile wins. On
        // a tie the first one found stays.
        const float score = 5.0f / fromBody;
        if (best == nullptr || score > bestScore) {
            best = object;
            bestScore = score;
        }
    }
    if (best == nullptr)
        return Vector3();

    const float x0 = static_cast<float>(best->box.minimum.x) * 0.25f;
    const float x1 = static_cast<float>(best->box.maximum.x) * 0.25f;
    const float y0 = static_cast<float>(best->box.minimum.y) * 0.25f;
    const float z0 = static_cast<float>(best->box.minimum.z) * 0.25f;
    const float z1 = static_cast<float>(best->box.maximum.z) * 0.25f;
    // Points from the target to the body. Its signs pick the tile's corner on the body's side,
    // which puts the tile between that corner and the target.
    const Vector3 w = (at - enemy).normalized();
    float x = w.x > 0.0f ? x1 : x0;
    float z = w.z > 0.0f ? z1 : z0;
    // If neither axis is more than twice the other, as with 0.7 and 0.7, both tests below fail and
    // the corner is kept.
    const float ax = w.x < 0.0f ? -w.x : w.x;
    const float az = w.z < 0.0f ? -w.z : w.z;
    // A line to the target mainly along one axis takes the middle of the face turned to the body.
    if (ax > 2.0f * az)
        z = (z0 + z1) * 0.5f;
    if (az > 2.0f * ax)
        x = (x0 + x1) * 0.5f;
    // Moves the point out from the tile by half the unit's size, so that its box does not stand in
    // the tile; a unit of 4 by 4 map units gets 0.5.
    const float r = coverFootprint(unit) * 0.0625f;
    return Vector3(x + r * w.x, y0 + r * w.y, z + r * w.z);
}

bool BaseAI::isInCover(EntityHandle entity)
{
    Entity& x = *entity.get();
    // Cover is judged against the other side of this fight: the unit's own against its target,
    // anyone else's against the unit.
    Entity& opponent = entity == attached_ ? *currentTarget.get() : body();
    // At less than 3 units nothing counts as cover, and the dead have none.
    if (!x.isAlive() || (x.getPosition() - opponent.getPosition()).length() < 3.0f)
        return false;
    // Four lines from the entity's box toward a point 3 units off on the opponent's side.
    return coverBetween(x, opponent.getPosition()) > 0;
}

// ---- Evasion and flight

void BaseAI::evasiveMove()
{
    Entity& unit = body();
    // A unit still getting up cannot run yet. This return leaves moveFinished as it was.
    if (!unit.isStanding() && considerStandUp(20) && !unit.isIdle())
        return;
    // One remainder in three sends the unit backward along row 2, the other two send it sideways
    // along row 0.
    const uint32_t k = BrainWorld::current().worldRandom().next() % 3;
    const Vector3 direction = k == 1 ? -unit.orientation.row(2) : unit.orientation.row(0);
    moveWithGuard(unit.getPosition() + direction * 20.0f, true, 15.0f, 1.0f);
    // If the long run found no way, half the distance is tried, with a shorter stop distance.
    if (!unit.isMoving())
        moveWithGuard(unit.getPosition() + direction * 10.0f, true, 8.0f, 2.0f);
    // Tells actAttack whether an evasive run was really begun.
    moveFinished = unit.isMoving() ? 1 : 0;
}

bool BaseAI::shouldFlee()
{
    Entity& squadEntity = squad();
    const bool ordered = squadEntity.getMoveType() == WideString("Flee");
    const float injury = bodyInjury();
    const float nerve = static_cast<float>(squadEntity.getAggression()) * 0.1f;
    if (!ordered && injury < nerve)
        return false;
    // Without a target there is nothing to flee from, even under orders.
    if (!chooseTarget())
        return false;
    // Past this point a coward goes at once. With aggression 4 the nerve is 0.4 and others hold
    // out until (0.4 + 1) * 0.5 = 0.7, so an injury of 0.5 drives off only the coward.
    if (nature == WideString("Coward"))
        return true;
    // Other natures flee when their squad flees, or once hurt halfway from their nerve to death.
    return ordered || injury >= (nerve + 1.0f) * 0.5f;
}

// Returns 1 to carry on and 0 after raising MoveFlee. Suppression begins when a hurt unit keeps
// failing for reasons of range, and lasts until a check without failure, a long time without
// damage or a new attack clears it.
float BaseAI::reactToFire(const AttackCheck& result)
{
    if (result.failureFlags == 0) {
        attemptSuppressed = 0;
        suppressed = 0;
        return 1.0f;
    }
    Entity& unit = body();
    BrainAdvice* squadAdvice = advice();
    const int64_t t = squadAdvice != nullptr ? squadAdvice->timeSinceDamaged(attached_) : -1;
    if (suppressed == 0) {
        // The lower bound on t matters: -1 stands for no known damage and must not count as
        // recent.
        const bool pinned = repeatCount >= 3 && sideStepAllowed == 0 && bodyInjury() != 0.0f && t >= 0 && t <= 30000 &&
            (result.failureFlags & (AttackCheck::BadRange | AttackCheck::TooClose)) != 0;
        if (!pinned)
            return 1.0f;
        // Burrowing is the first answer to being pinned; if it fails, the unit goes through the
        // steps below.
        if (tryBurrow()) {
            suppressed = 1;
            return 1.0f;
        }
    }
    suppressed = 1;
    chooseTarget();
    if (!currentTarget.isValid()) {
        // So large a time is treated as no damage worth reacting to. A time below 2000, which
        // includes -1, makes the unit flee from an enemy it cannot name.
        if (t >= (int64_t{1} << 32)) {
            suppressed = 0;
            return 1.0f;
        }
        if (t < 2000) {
            raiseDemeanour(WideString("MoveFlee"));
            return 0.0f;
        }
    }
    if (t > 30000) {
        suppressed = 0;
        return 1.0f;
    }
    const bool sees = unit.canSee(currentTarget);
    // Against a visible target in cover the unit drops to the ground, provided that its sprite has
    // that stance.
    if (sees && isInCover(currentTarget) && unit.getPosture() != WideString("Prone") &&
        spriteSupportsStance(unit.itemType(), WideString("Prone"))) {
        if (BrainBody* ops = bodyOps())
            ops->lowerPosture(true);
        return 1.0f;
    }
    // With the enemy unseen and the last hit a while ago, the unit stays put and remains
    // suppressed.
    if (!sees && t > 500)
        return 1.0f;
    // One run for cover is allowed per suppression; if that did not help, the unit flees.
    if (attemptSuppressed != 0) {
        raiseDemeanour(WideString("MoveFlee"));
        return 0.0f;
    }
    const Vector3 at = unit.getPosition();
    const Vector3 point =
        findCoverPoint(Vector3(at.x - 15.0f, at.y, at.z - 15.0f), Vector3(at.x + 15.0f, at.y + 2.0f, at.z + 15.0f), 7);
    // The attempt counts only if the move was accepted. With no point or no route the unit flees
    // at once.
    if (!isZeroVector(point) && moveWithGuard(point, true, 0.5f, 1.5f)) {
        attemptSuppressed = 1;
        return 1.0f;
    }
    raiseDemeanour(WideString("MoveFlee"));
    return 0.0f;
}

} // namespace kyv
