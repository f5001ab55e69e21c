/*
 * Decides at intervals of game time whether a sneaking unit has been noticed. onSpawn and postLoad
 * schedule gameThink, which asks isStillHidden and either schedules the next test or reports the
 * reveal and destroys the Sneak. isStillHidden works out what depends on the sneaker once, then
 * walks the units nearby and asks detectionDistance how far each one that sees it can notice it.
 * The sneaker is reached through the attached handle, which must be set before the first test, or
 * that test ends the Sneak.
 */
#include "game/entity/unusable/Sneak.h"

#include <algorithm>

#include "game/core/Attributes.h"
#include "game/core/Reason.h"
#include "game/core/Skills.h"
#include "game/core/Stats.h"
#include "game/entity/EntityWorld.h"
#include "game/entity/ai/GameEvent.h"
#include "game/world/NearestUnitSearch.h"
#include "halcyx/math/StrictMath.h"

namespace kyv {

using halcyx::Vector3;
using halcyx::WideString;

namespace {

constexpr float sneakHalfTurn = 3.14159265358979f;
constexpr float sneakTwoPi = 6.28318530717959f;
constexpr float sneakDegreesPerRadian = 57.29578f;

int64_t sneakGameClock()
{
    EntityWorld* world = EntityWorld::current();
    return world != nullptr ? world->gameClockMs() : 0;
}

// atan2 brought into [0, 2π).
float sneakHeading(float a, float b)
{
    // The heading runs from the second argument's axis towards the first: called with x and z, +z
    // is 0 and +x is π/2, while -x comes out as -π/2 and is lifted to 3π/2.
    float h = halcyx::strictAtan2(a, b);
    if (h < 0.0f)
        h += sneakTwoPi;
    return h;
}

int32_t sneakPerkRank(const Attributes& a, const char* name)
{
    return a.perks.valueByName(WideString(name));
}

} // namespace

const Sneak::ClassType Sneak::ClassTypeSneak;

Entity* Sneak::ClassType::create(bool inWorld) const
{
    return createEntity<Sneak>(inWorld);
}

WideString Sneak::ClassType::name() const
{
    return WideString("Sneak");
}

int32_t Sneak::ClassType::kind() const
{
    return 2;
}

Sneak::Sneak()
{
    className_ = WideString("Sneak");
}

const Entity::ClassType& Sneak::getClassType()
{
    return ClassTypeSneak;
}

void Sneak::postLoad()
{
    Entity::postLoad();
    // A load does not resume the old wait: however much of the five seconds was left, the sneaker
    // is tested again at once.
    setNextGameThink(sneakGameClock() + 1);
}

void Sneak::onSpawn()
{
    setNextGameThink(sneakGameClock() + 1);
}

// A sneaker that is gone, has no skill or runs without the right perk also fails the test, so
// these cases end the Sneak just as being noticed does.
void Sneak::gameThink()
{
    if (isStillHidden()) {
        setNextGameThink(sneakGameClock() + TestPeriodMs);
        return;
    }
    EntityHandle sneaker = attached();
    postReasonKey(sneaker, WideString("sneakRevealed"));
    if (sneaker.isValid()) {
        EntityHandle brain = sneaker.get()->attached();
        brain.get()->onSneakRevealed();
    }
    destroy();
}

float Sneak::detectionDistance(Entity& observer, Entity& sneaker, float skill, float postureFactor, float lightFactor,
                               float moveFactor)
{
    static const Attributes none;
    const Attributes* seen = observer.getAttributes();
    const Attributes& o = seen != nullptr ? *seen : none;
    // The divisor stays at least 1: an observer far more skilled than the sneaker must not turn the factor round.
    const float divisor = std::max(1.0f, skill - 0.5f * static_cast<float>(o.skills.value(Skills::Sneak)) + 100.0f);
    // Skill 60 against an observer's 40 gives 60 - 20 + 100 = 140 and a factor of about 0.57. With
    // perception 6 the base is (6 + 4) * 3 = 30, so with the other factors at 1 the sneaker is
    // noticed within about 17.1.
    const float skillFactor = 80.0f / divisor;
    float facing = 1.0f;
    // Facing counts for AI-controlled observers only; others notice equally far in all directions.
    if (observer.isAIControlled()) {
        const Vector3 forward = observer.orientation.row(2);
        const float own = sneakHeading(forward.x, forward.z);
        const float toward =
            sneakHeading(sneaker.position.x - observer.position.x, sneaker.position.z - observer.position.z);
        float angle = (toward - own) * sneakDegreesPerRadian;
        // Folds the difference into 0 to 180 degrees, whichever side it lies on: headings of 350
        // and 10 degrees differ by -340, which becomes 20, and the reverse gives 340, which also
        // becomes 20.
        while (angle < 0.0f)
            angle += 360.0f;
        while (angle >= 360.0f)
            angle -= 360.0f;
        if (angle > 180.0f)
            angle = 360.0f - angle;
        // Full reach within 60 degrees of straight ahead, then a linear fall: 0.5 at 120 degrees
        // and 0 directly behind.
        if (angle > 60.0f)
            facing = 1.0f - (angle - 60.0f) / 120.0f;
    }
    float perception = static_cast<float>(o.stats.value(Stats::Perception));
    // Only perception grows, not the fixed 4: perception 8 becomes 10 and the base rises from 36
    // to 42.
    if (sneakPerkRank(o, "deathSense") != 0)
        perception *= 1.25f;
    float d = (perception + 4.0f) * 3.0f * facing * skillFactor * postureFactor * lightFactor * moveFactor;
    EntityWorld* world = EntityWorld::current();
    if (world != nullptr && world->isMultiplayerGame())
        d *= 2.0f;
    return d;
}

bool Sneak::isStillHidden()
{
    EntityHandle sneakerHandle = attached();
    if (!sneakerHandle.isValid())
        return false;
    Entity& a = *sneakerHandle.get();
    static const Attributes none;
    const Attributes* own = a.getAttributes();
    const Attributes& attributes = own != nullptr ? *own : none;
    float skill = static_cast<float>(attributes.skills.value(Skills::Sneak));
    if (skill <= 0.0f)
        return false;
    const float light = a.getLightLevel();
    if (light < 0.6f && sneakPerkRank(attributes, "ghost") != 0)
        skill *= 1.2f;
    float posture = 1.0f;
    if (a.isCrouching())
        posture = 0.8f;
    // Tested after crouching, so prone wins should both be true.
    if (a.isProne())
        posture = 0.6f;
    // Running without the perk gives the sneaker away before any unit is looked at. With it,
    // running costs no more than the movement factor.
    if (a.getCurrentAction().compare(WideString("Run")) == 0 && sneakPerkRank(attributes, "silentRunning") == 0)
        return false;
    const float move = a.isMoving() ? 1.5f : 1.0f;
    // Full light of 1 gives 1, light 0.4 gives 0.6 and darkness still leaves a third of the reach.
    const float lightFactor = (light + 0.5f) * 2.0f / 3.0f;
    // Units beyond the radius are not asked, even where detectionDistance would reach farther.
    NearestUnitSearch search(sneakerHandle, a.position, SearchRadius, true, NearestUnitSearch::Everyone);
    EntityWorld* world = EntityWorld::current();
    for (EntityHandle unit : search.inRange) {
        if (!unit.isValid() || unit == sneakerHandle)
            continue;
        Entity& u = *unit.get();
        // Only players that do not count the sneaker's player a friend watch out for it.
        if (world != nullptr && world->getPlayerAlignment(u.playerIndex(), a.playerIndex()) > 0)
            continue;
        if (u.isKnockedDown() || u.isSleeping())
            continue;
        // The sneaker hides from everyone: the test itself looks through the hiding.
        if (u.getVisibility(sneakerHandle, true, true) == 1) {
            const float reach = detectionDistance(u, a, skill, posture, lightFactor, move);
            float d = 0.0f;
            if (!(u.position == Vector3())) {
                const Vector3 toward = (a.position - u.position).normalized();
                // Distance is measured to a point r short of the sneaker's position on the
                // observer's side, so a wide sneaker is noticed from farther off. A box 4 by 4
                // gives r = 0.5.
                const float r =
                    static_cast<float>((a.box.maximum.x - a.box.minimum.x) + (a.box.maximum.z - a.box.minimum.z)) *
                    0.25f * 0.25f;
                d = (a.position - toward * r - u.position).length();
            }
            // Skips the rest of the loop for this unit, including the check of its brain's target
            // below.
            if (u.isBurrowed() && d > 10.0f)
                continue;
            // Strictly less, so a reach of 0, as from directly behind, notices nothing even at
            // distance 0.
            if (d < reach) {
                GameEvent::raise(unit, WideString("hearCombat"), unit, sneakerHandle, a.position, 1.0f);
                return false;
            }
        }
        EntityHandle brain = u.attached();
        // An alert unit already after the sneaker reveals it without having to see it, and no
        // event is raised for it.
        if (brain.isValid() && brain.get()->isAlert() && brain.get()->getTarget() == sneakerHandle)
            return false;
    }
    return true;
}

} // namespace kyv
