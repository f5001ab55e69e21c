#pragma once
// What controllers, AI brains and sentries answer: their operations in the
// entity's table, each a neutral answer for a plain entity that the brain
// classes override. The second layer of the table of operations (see Entity).
#include <cstdint>

#include "game/entity/EntityTypeTests.h"
#include "game/entity/handle/EntityHandle.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class GameEventReceiver;
class WorldZone;

class EntityBrainOperations : public EntityTypeTests {
public:
    // ---- A computer brain's reactions to its body's surroundings (BaseAI override)
    // Plain entity: false. The body's step ran into the entity; true when the brain handled it.
    virtual bool handleBlockingObject(EntityHandle /*blocker*/) { return false; }
    // Plain entity: does nothing. A vehicle comes at the body of this brain.
    virtual void onVehicleApproach(EntityHandle /*vehicle*/) {}

    // ---- Controllers
    // Plain entity: does nothing (Controller override).
    virtual void startMission() {}
    // Plain entity: false (Controller override).
    virtual bool addUnit(EntityHandle /*unit*/) { return false; }
    // Plain entity: false (Controller override).
    virtual bool removeUnit(EntityHandle /*unit*/) { return false; }
    // Plain entity: does nothing (Controller override).
    virtual void setMoveTypePriority(int32_t /*priority*/) {}
    // Plain entity: does nothing (Controller override).
    virtual void setWorkingZone(const WorldZone& /*zone*/) {}
    // Plain entity: does nothing (Controller override).
    virtual void setRetreatZone(const WorldZone& /*zone*/) {}
    // Plain entity: does nothing (Controller override).
    virtual void setMoveTargetTag(const halcyx::WideString& /*tag*/) {}
    // Plain entity: does nothing (Controller override).
    virtual void setAggression(int32_t /*value*/) {}
    // Plain entity: does nothing (Controller override).
    virtual void setCommunicate(int32_t /*value*/) {}
    // Plain entity: does nothing (Controller override).
    virtual void setMobility(int32_t /*value*/) {}
    // Plain entity: does nothing (Controller override).
    virtual void setRandomMove(bool /*random*/, int32_t /*count*/) {}
    // Plain entity: 0 (Controller override).
    virtual int32_t getMoveTypePriority() { return 0; }
    // Plain entity: does nothing (Controller override).
    virtual void getWorkingZone(WorldZone& /*zone*/) {}
    // Plain entity: does nothing (Controller override).
    virtual void getRetreatZone(WorldZone& /*zone*/) {}
    // Plain entity: an empty text (Controller override).
    virtual halcyx::WideString getMoveTargetTag() { return halcyx::WideString(); }
    // Plain entity: 0 (Controller override).
    virtual int32_t getAggression() { return 0; }
    // Plain entity: 0 (Controller override).
    virtual int32_t getCommunicate() { return 0; }
    // Plain entity: 0 (Controller override).
    virtual int32_t getMobility() { return 0; }
    // Plain entity: false (Controller override).
    virtual bool isRandomMove() { return false; }
    // Plain entity: an empty text (Controller override).
    virtual halcyx::WideString getMoveType() { return halcyx::WideString(); }
    // Plain entity: does nothing (Controller override).
    virtual void setMoveType(const halcyx::WideString& /*type*/) {}
    // Plain entity: does nothing (Controller override).
    virtual void moveDeactivate() {}
    // Plain entity: does nothing (Controller override).
    virtual void moveWaypoints(bool /*random*/) {}
    // Plain entity: does nothing (Controller override).
    virtual void moveStationary() {}
    // Plain entity: does nothing (Controller override).
    virtual void movePerimeterZone() {}
    // Plain entity: does nothing (Controller override).
    virtual void moveFollow(const halcyx::WideString& /*tag*/) {}
    // Plain entity: does nothing (Controller override).
    virtual void moveFlee() {}
    // Plain entity: does nothing (Controller override): the tag of the units to kill, with the urgency.
    virtual void setKillUnitTag(const halcyx::WideString& /*tag*/, int32_t /*urgency*/) {}
    // Plain entity: does nothing (Controller override): follows the entity ("Follow").
    virtual void setFollowTarget(EntityHandle /*target*/) {}
    // Reserved; plain entity: does nothing (Controller override).
    virtual void controllerReserved1() {}
    // Reserved; plain entity: does nothing (Controller override).
    virtual void controllerReserved2(int32_t /*value1*/, int32_t /*value2*/) {}
    // Reserved; plain entity: an empty text (Controller override).
    virtual halcyx::WideString controllerReserved3() { return halcyx::WideString(); }
    // Reserved; plain entity: does nothing (Controller override).
    virtual void controllerReserved4(int32_t /*value*/) {}
    // Plain entity: does nothing (Controller override).
    virtual void sayTaunt(EntityHandle /*unit*/, const halcyx::WideString& /*taunt*/) {}
    // Reserved; plain entity: 0.0 (Controller override).
    virtual float controllerReserved5(int32_t /*value*/) { return 0.0f; }
    // Reserved; plain entity: an empty text (Controller override).
    virtual halcyx::WideString controllerReserved6(int32_t /*value*/) { return halcyx::WideString(); }
    // Reserved; plain entity: false (Controller override).
    virtual bool controllerReserved7(int32_t /*value*/) { return false; }
    // Reserved; plain entity: 0.0 (Controller override).
    virtual float controllerReserved8(int32_t /*value1*/, int32_t /*value2*/) { return 0.0f; }
    // Reserved; plain entity: the null handle (Controller override).
    virtual EntityHandle controllerReserved9(int32_t /*value1*/, int32_t /*value2*/) { return EntityHandle(); }
    // Reserved; plain entity: the null handle; the text is taken by value and dropped (Controller override).
    virtual EntityHandle controllerReserved10(int32_t /*value*/, halcyx::WideString /*text*/) { return EntityHandle(); }
    // Reserved; plain entity: 0.0 (Controller override).
    virtual float controllerReserved11(int32_t /*value1*/, int32_t /*value2*/) { return 0.0f; }
    // Reserved; plain entity: false (Controller override).
    virtual bool controllerReserved12() { return false; }
    // Reserved; plain entity: 0.0 (Controller override).
    virtual float controllerReserved13(int32_t /*value1*/, int32_t /*value2*/) { return 0.0f; }
    // Reserved; plain entity: 0.0 (Controller override).
    virtual float controllerReserved14(int32_t /*value1*/, int32_t /*value2*/) { return 0.0f; }
    // Reserved; plain entity: 0.0 (Controller override).
    virtual float controllerReserved15(int32_t /*value1*/, int32_t /*value2*/) { return 0.0f; }
    // Reserved; plain entity: the forward axis of the entity a handle names (Controller override).
    virtual halcyx::Vector3 controllerReserved16(EntityHandle entity);
    // Plain entity: 0 (Controller override).
    virtual int64_t onTookDamage(EntityHandle /*unit*/) { return 0; }
    // Reserved; plain entity: does nothing (Controller override).
    virtual void controllerReserved17(int32_t /*value1*/, int32_t /*value2*/) {}
    // Reserved; plain entity: false (Controller override).
    virtual bool controllerReserved18(int32_t /*value1*/, int32_t /*value2*/, int32_t /*value3*/) { return false; }

    // ---- AI
    // Reserved; plain entity: true (BaseAI override).
    virtual bool baseAIReserved1() { return true; }
    // Reserved; plain entity: does nothing (BaseAI, Controller override).
    virtual void baseAIReserved2(int32_t /*value*/) {}
    // Plain entity: does nothing (BaseAI override).
    virtual void setController(EntityHandle /*controller*/) {}
    // Plain entity: the null handle (BaseAI override).
    virtual EntityHandle getController() { return EntityHandle(); }
    // Reserved; plain entity: does nothing (Actor, BaseAI override).
    virtual void actorReserved9(int32_t /*value*/) {}
    // Reserved; plain entity: an empty text (Actor, BaseAI override).
    virtual halcyx::WideString actorReserved10() { return halcyx::WideString(); }
    // Plain entity: does nothing (Actor, Vehicle override).
    virtual void stopMoving(bool /*immediately*/) {}
    // Plain entity: the null handle (BaseAI override).
    virtual EntityHandle getTarget() { return EntityHandle(); }
    // Plain entity: false (BaseAI override).
    virtual bool isEngaged() { return false; }
    // True when the brain's target or its own body is gone; plain entity: false (BaseAI override).
    // The world asks it with isEngaged before it leaves turn-based combat.
    virtual bool hasLostTarget() { return false; }
    // Plain entity: false (Actor, BaseAI override).
    virtual bool isSleeping() { return false; }
    // Plain entity: does nothing (BaseAI override).
    virtual void setSleeping(bool /*sleeping*/) {}
    // Where the entity takes game events in; plain entity: null, it lets every
    // event pass (every GameEventReceiver overrides it with itself).
    virtual GameEventReceiver* gameEventReceiver() { return nullptr; }
    // Reserved; plain entity: does nothing (BaseAI override).
    virtual void baseAIReserved3(int32_t /*value*/) {}
    // Reserved; plain entity: does nothing (BaseAI override).
    virtual void baseAIReserved4(int32_t /*value*/) {}
    // Reserved; plain entity: does nothing (BaseAI override).
    virtual void baseAIReserved5() {}
    // Reserved; plain entity: false (BaseAI override).
    virtual bool baseAIReserved6(int32_t /*value*/) { return false; }
    // Reserved; plain entity: does nothing (BaseAI override).
    virtual void baseAIReserved7(int32_t /*value*/) {}
    // Reserved; plain entity: does nothing (BaseAI override).
    virtual void baseAIReserved8(int32_t /*value*/) {}
    // Plain entity: "None" (BaseAI override).
    virtual halcyx::WideString getTaunts() { return halcyx::WideString("None"); }
    // Plain entity: false (BaseAI override).
    virtual bool isAlert() { return false; }
    // Plain entity: does nothing; the controlled actor's sneaking was revealed (BaseAI override).
    virtual void onSneakRevealed() {}

    // ---- Sentries
    // Plain entity: does nothing (SentryAI override).
    virtual void clearSentryTarget() {}
    // Plain entity: does nothing (SentryAI override).
    virtual void setSentryMode(int32_t /*mode*/) {}
    // Plain entity: 0 (SentryAI override).
    virtual int32_t getSentryMode() { return 0; }
    // Plain entity: does nothing (SentryAI override).
    virtual void setSentryAccuracy(int32_t /*accuracy*/) {}
    // Plain entity: 0 (SentryAI override).
    virtual int32_t getSentryAccuracy() { return 0; }
    // Plain entity: does nothing (SentryAI override).
    virtual void setSentryLocation(int32_t /*location*/) {}
    // Plain entity: 0 (SentryAI override).
    virtual int32_t getSentryLocation() { return 0; }
    // Plain entity: does nothing (SentryAI override).
    virtual void setSentryTarget(EntityHandle /*target*/, int32_t /*location*/) {}
    // Plain entity: does nothing (SentryAI override): the body was hurt by an enemy.
    virtual void alertToAttacker(EntityHandle /*attacker*/) {}

};

} // namespace kyv
