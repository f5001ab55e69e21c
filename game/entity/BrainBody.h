#pragma once
// What a computer brain asks of and orders its body beyond the entity's own
// operations: turns and action points, paths and readiness, injury,
// postures, reloading and hands, using and taking things. A body derives
// from this interface; a body that does not answers as a body that has no
// path, no injury and nothing to do, ready while idle and acting in real
// time or while it has its turn.
#include <cstdint>

#include "game/core/Reason.h"
#include "game/entity/handle/EntityHandle.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class BrainBody {
public:
    virtual ~BrainBody();

    // True when the unit may act now (always in real time; in the turn modes while its group acts).
    virtual bool canActNow() = 0;
    // True while a path is being followed.
    virtual bool hasPath() = 0;
    // True when the unit can take a new order.
    virtual bool isReadyToAct() = 0;
    // The unit notes that its turn ends.
    virtual void noteTurnEnd() = 0;
    // 1 - hit points / maximum hit points (0 unhurt).
    virtual float getInjury() = 0;
    // Adds action points, kept between 0 and the maximum.
    virtual void addActionPoints(float amount) = 0;
    // Refills the action points.
    virtual void refillActionPoints(bool flag) = 0;
    // Uses a healing means on itself; above 0 when done.
    virtual float healSelf() = 0;
    // Burrows in (true) or out.
    virtual void setBurrowed(bool burrowed) = 0;
    // True when the active weapon holds ammunition.
    virtual bool isActiveWeaponLoaded() = 0;
    // Reloads the active weapon.
    virtual Reason reloadActiveWeapon() = 0;
    // The hand in use, 0 or 1.
    virtual int32_t getCurrentHand() = 0;
    // Changes to the other hand.
    virtual void switchHand() = 0;
    // True when its footprint placed at the position meets no obstacle.
    virtual bool fitsAt(const halcyx::Vector3& position, bool flag) = 0;
    // True when there is room to crouch from standing at the position.
    virtual bool canProneFromStand(const halcyx::Vector3& position, bool flag) = 0;
    // Goes one posture up (prone to crouch to stand).
    virtual void raisePosture(bool flag) = 0;
    // Goes one posture down (stand to crouch to prone).
    virtual void lowerPosture(bool flag) = 0;
    // Plays a named action sequence, then the following one (empty: none).
    virtual void setPosture(const halcyx::WideString& name, const halcyx::WideString& following) = 0;
    // Moves a corpse's items into its own inventory.
    virtual void takeItemsFrom(EntityHandle corpse) = 0;
    // True when the entity is within reach (edge distance at most 1).
    virtual bool isWithinReach(EntityHandle entity) = 0;
    // Uses an item (or nothing) on a target; code 0 when the use began.
    virtual Reason useEntity(EntityHandle item, EntityHandle target, bool flag) = 0;
    // The direction of its last movement.
    virtual halcyx::Vector3 getMoveDirection() = 0;
    // Takes an order to apply a skill (by index) to a target, as a skill command of its own player would.
    virtual void orderSkill(EntityHandle target, int32_t skillIndex) = 0;
    // True when nothing speaks against firing the active weapon now.
    virtual bool mayFire() = 0;

    // ---- The move state a controller keeps in its member, and the acts of the AI actions.
    //      Neutral answers for a body that keeps none: goal at the origin, always on the map,
    //      no room to lie down, no size class.
    // The goal position its controller gave it.
    virtual halcyx::Vector3 getMoveGoal() { return halcyx::Vector3(); }
    // Keeps the goal position its controller gives it.
    virtual void setMoveGoal(const halcyx::Vector3& /*goal*/) {}
    // True while it is on the map (not taken off by its controller).
    virtual bool isActivated() { return true; }
    // Puts it back on the map.
    virtual void activate() {}
    // Takes it off the map until it is activated.
    virtual void deactivate() {}
    // True when there is room to lie prone from crouching at the position.
    virtual bool canProneFromCrouch(const halcyx::Vector3& /*position*/, bool /*flag*/) { return false; }
    // Drops any attack it was about to make.
    virtual void clearAttack() {}
    // The size class of its race ("large" creatures hold their ground).
    virtual halcyx::WideString getBodySizeClass() { return halcyx::WideString(); }
    // True when its moves go at a run (the run flag its orders leave set).
    virtual bool movesAtRun() { return false; }
};

} // namespace kyv
