#pragma once
// The brain of a computer-controlled unit: an entity of its own, tied to its
// body through "Attached" both ways. It holds the unit's nature (a row of
// the AI table), its tactic and behaviour flags, its target, its player's
// controller, the entities it knows to be visible and ten demeanours whose
// desires decide what the unit does. The world's tick runs its think, which
// checks the body and the turn, lets the desires decay and runs the
// strongest demeanour; game events raise desires and bring the think
// forward.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "game/core/AttackCheck.h"
#include "game/entity/Entity.h"
#include "game/entity/ai/Demeanour.h"
#include "game/entity/ai/GameEventReceiver.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class BrainAdvice;
class BrainBody;

class BaseAI : public Entity, public GameEventReceiver {
public:
    // The factory: "BaseAI", kind 6.
    class ClassType : public Entity::ClassType {
    public:
        // A new brain; in the world it goes into the current table and is initialised and spawned.
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeBaseAI;

    // The version of the binary record.
    static constexpr int32_t RecordVersion = 1;
    // The number of demeanours a nature binds.
    static constexpr int32_t DemeanourCount = 10;
    // The tag of the saved-game extra record (its first version was 0).
    static constexpr const char* ExtraTag = "<baseAI>";
    // The version of the saved-game extra record written.
    static constexpr int32_t ExtraRecordVersion = 1;
    // The first extra record version that holds the brain's think state beside the desires.
    static constexpr int32_t ExtraThinkStateVersion = 1;
    // Most move orders a stored history may hold.
    static constexpr uint32_t MaxStoredMoveOrders = 64;

    // A move order given to the body (the repeat guard compares them).
    struct MoveOrder {
        halcyx::Vector3 destination;
        bool run = false;
        float stopDistance = 0.0f;
        float tolerance = 0.0f;
        halcyx::Vector3 from; // the body's position when it was given
    };
    // A demeanour's name and desire.
    using DemeanourDesire = std::pair<halcyx::WideString, float>;

    // A brain as constructed, not in a table.
    BaseAI();
    ~BaseAI() override;

    // ---- Entity operations
    // Entity's init, then the brain's values; the first think 1.5 s from now.
    void init() override;
    // Copies the body's facing, sets the tactic index and schedules the first idle remark.
    void postLoad() override;
    // Frees the move history and demeanours, then leaves play; the body stays.
    void destroy() override;
    // Does nothing.
    void reset() override;
    // The think loop: turn checks, target scan, decay, the strongest demeanour, scheduling.
    void think() override;
    // An idle remark, then the next one 10 to 30 s later.
    void gameThink() override;
    // True: a brain.
    bool isAI() override { return true; }
    // Stores the controller.
    void setController(EntityHandle handle) override { controller = handle; }
    // The controller.
    EntityHandle getController() override { return controller; }
    // The current target.
    EntityHandle getTarget() override { return currentTarget; }
    // True while the brain sleeps.
    bool isSleeping() override { return sleeping != 0; }
    // Lets the brain sleep or wake.
    void setSleeping(bool flag) override { sleeping = flag ? 1 : 0; }
    // The taunt set.
    halcyx::WideString getTaunts() override { return taunts; }
    // True when the last winning desire is above 0.5.
    bool isAlert() override { return highestDesire > 0.5f; }
    // True while the unit fights (isInCombat): turn-based combat goes on for it.
    bool isEngaged() override { return isInCombat(); }
    // An alert brain stops its body when the body's sneaking is revealed.
    void onSneakRevealed() override;
    // The body's overwatch flag.
    bool isOverwatch() override;
    // The property list (four of Entity's properties, then the brain's).
    void describeProperties(EntityStream& stream) override;
    // The saved-game extra record: "<baseAI>" and the desires.
    void writeExtra(halcyx::BOStream& out) override;
    // Reads the saved-game extra record; a foreign tag reads nothing.
    void readExtra(halcyx::BIStream& in) override;
    // Reads or writes the brain's binary record.
    void stream(StreamContext& context) override;
    // The brain's factory.
    const Entity::ClassType& getClassType() override;
    // Raises desires by the event's reactions and brings the think forward.
    void onGameEvent(const GameEvent& event) override;
    GameEventReceiver* gameEventReceiver() override { return this; }

    // ---- Questions others ask
    // True when the target or the body is not alive.
    bool hasLostTarget() override;
    // (name, desire) of each demeanour, in table order.
    void getDemeanourDesires(std::vector<DemeanourDesire>& desires);
    // The demeanour chosen last (empty before the first think).
    const halcyx::WideString& getCurrentDemeanour() const { return currentDemeanour; }
    // The nature name.
    const halcyx::WideString& getNature() const { return nature; }
    // The target while alert; null otherwise.
    EntityHandle getAlertTarget();
    // True while the unit is fighting and turn-based combat should go on.
    bool isInCombat();
    // A wandering unit waits until this world time.
    void setWaitUntil(float time) { waitUntil = time; }
    // Ends the wait now.
    void endWait();
    // Stops the body when alert.
    void stopIfAlert();

    // ---- Turns
    // Ends the unit's turn (turn-based, while it may act); false when it was not ended.
    bool endTurn();
    // Fires at a target from overwatch when the body is on it and able.
    void overwatchFire();

    // ---- Demeanours
    // Binds the ten demeanours of the nature from the AI table; false on a table fault.
    bool bindDemeanours();
    // Picks the strongest demeanour and runs its start (when new) and act functions.
    void runDemeanours();
    // Relaxes every desire for the seconds passed.
    void decayDesires(float seconds);
    // Raises the named demeanour by 1.0; nothing when none has the name.
    void raiseDemeanour(const halcyx::WideString& name);

    // The start and act functions (the factor is 1.0 from the brain).
    float startAttack(float x);
    float actAttack(float x);
    float startFlee(float x);
    float actFlee(float x);
    float startCover(float x);
    float actCover(float x);
    float startWander(float x);
    float actWander(float x);
    float startAssistHeal(float x);
    float actAssistHeal(float x);
    float startEatCorpse(float x);
    float actEatCorpse(float x);
    float startIdleDemeanour(float x);
    float actIdleDemeanour(float x);
    float startTriggerAlarm(float x);
    float actTriggerAlarm(float x);
    float startInvestigate(float x);
    float actInvestigate(float x);

    // ---- Decisions of the target and attack rules
    // The target scan: visible enemies, "seeTarget" and "seeCorpse" events, the current target, the next scan.
    virtual void scanForTargets();
    // Chooses the current target among the old one, the squad's advice and the visible ones; false when none.
    virtual bool chooseTarget();
    // Chooses hand, weapon and fire mode for the current target; the body's active item afterwards.
    virtual EntityHandle chooseWeapon();
    // The chance of the body's attack on the target with its active item.
    virtual AttackCheck hitChance(EntityHandle target);
    // The body location to aim at for a planned chance (percent); "" for none.
    virtual halcyx::WideString chooseAimedLocation(int32_t chance);
    // The value of an entity as a target (0 none).
    virtual float rateTarget(EntityHandle target);
    // 1 - distance / 30 to the entity.
    virtual float proximityTo(EntityHandle target);
    // ---- Decisions of the cover and flight rules
    // Moves for an attack in the mode (0..6); the target rating, 0 when the target is dead.
    virtual float positionForAttack(int32_t mode);
    // A point of cover in the box (world units) for the kind (0..7); (0, 0, 0) when none.
    virtual halcyx::Vector3 findCoverPoint(const halcyx::Vector3& low, const halcyx::Vector3& high, int32_t kind);
    // True when something stands within 3 units of the entity on its side facing its opponent.
    virtual bool isInCover(EntityHandle entity);
    // A short run sideways or back.
    virtual void evasiveMove();
    // True when the attacking unit should flee.
    virtual bool shouldFlee();
    // The reaction to a fired attack's record: 1 go on, 0 give up (a flee was raised).
    virtual float reactToFire(const AttackCheck& result);
    // Stands the body up when wise; true when it did.
    virtual bool considerStandUp(float distance);
    // Lies the body down when wise; true when it did.
    virtual bool considerGoProne();
    // An alarm near the body; null when none.
    virtual EntityHandle findNearbyAlarm();
    // True when the unit may run while hidden.
    virtual bool mayRunHidden();
    // Sneaks when wise; true when it does.
    virtual bool trySneak();
    // Carries out the action of the node reached (arrival) or being waited at.
    virtual void performWaypointAction(bool arrival);
    // Orders the body's move unless the same order was given lately; true when given.
    virtual bool moveWithGuard(const halcyx::Vector3& destination, bool run, float stopDistance, float tolerance);

    // ---- Target, weapon and approach helpers
    // Rates a candidate (a quarter when unseen) and takes it as the target when it beats the rating; true.
    bool considerTarget(EntityHandle candidate);
    // The chance of the body's attack with the item; the NotUsable mark alone when the body cannot use it.
    AttackCheck evaluateWeapon(EntityHandle target, const halcyx::Vector3& targetPosition, EntityHandle item,
                               const std::vector<EntityHandle>& items);
    // The best usable weapon carried or lying within reach (picked up); null when none.
    EntityHandle findBestWeapon(const std::vector<EntityHandle>& items);
    // Turns the vector (gap x direction to the target) into the unit direction of the mode's approach.
    void chooseApproachDirection(int32_t mode, halcyx::Vector3& direction);
    // The mark evaluateWeapon sets on an item the body cannot use (bit 3 of the flag word).
    static constexpr uint16_t NotUsable = 0x0008;

    // ---- The AI actions beyond the demeanours' calls (BaseAIActions.cpp)
    // The first door within 3 units of the body; null when none.
    EntityHandle findNearbyDoor();
    // A step blocked by the entity: opens a closed, unlocked door within reach; true when handled.
    bool handleBlockingObject(EntityHandle blocker) override;
    // True for a climbing entity or a unit driven by a brain.
    bool isClimberOrAIUnit(EntityHandle entity);
    // Burrows a scurrying robot standing on soil; true when it did.
    virtual bool tryBurrow();
    // Steps the body aside from an approaching vehicle when it sees it coming.
    void onVehicleApproach(EntityHandle vehicle) override;
    // The nearest living unit of the body's own player within 5 units of the point; null when none or the body.
    virtual EntityHandle findNearbyFriend(const halcyx::Vector3& point);

    // ---- The brain's state (the rules of targets, cover and actions share it)
    std::vector<std::unique_ptr<Demeanour>> demeanours; // the ten of the nature, in table order
    std::vector<Demeanour*> ranking;                    // the same, by desire (stable)
    halcyx::WideString currentDemeanour;                // the demeanour chosen last
    halcyx::WideString nature;                          // "Nature": the row of the AI table
    int32_t tacticIndex = 0;                            // Hold 0, Advance 1, Retreat 2, Flank 3
    halcyx::WideString tactic;                          // "Tactic"
    int32_t natureRow = -1;                             // row of the nature; -1 not in the table
    uint8_t useCover = 1;                               // "Use Cover"
    uint8_t useSneak = 0;                               // "Use Sneak"
    uint8_t sleeping = 0;                               // "Sleeping"
    halcyx::WideString itemTag;                         // "Item Tag": sought on corpses
    halcyx::WideString taunts;                          // "Taunts"
    EntityHandle currentTarget;                         // "Current Target"
    EntityHandle miscTarget;                            // goal of eating and investigating
    EntityHandle controller;                            // "Controller"
    float nextTargetScan = 2.0f;                        // world time of the next target scan
    float thinkRate = 1.5f;                             // "Think Rate"
    float waitUntil = -1.0f;                            // a wandering unit waits until then (-1 none)
    int32_t pathAttempts = 0;                           // "Path Attempts"
    float highestDesire = 0.5f;                         // "Highest Desire": above 0.5 alert
    float targetRating = 0.0f;                          // "Target Rating"
    float lastActionPoints = 0.0f;                      // the body's points at the previous think
    uint8_t turnDone = 1;                               // done acting for now (turn-based)
    halcyx::Vector3 lastTargetPosition;                 // the target's position when the attack was placed
    uint8_t sideStepAllowed = 1;                        // manoeuvres allowed
    uint8_t moveFinished = 1;                           // the body was moving or busy
    halcyx::Vector3 homeFacing;                         // the body's facing at load
    uint8_t actionStarted = 0;                          // eating or looking has begun
    int32_t stallCount = 0;                             // thinks in a row with unchanged points
    int32_t repeatCount = 0;                            // remembered orders equal to the last one
    EntityHandle blockObject;                           // "blockobj": in the line of fire
    float weaponCheckTime = 0.0f;                       // time of the last weapon check
    uint8_t suppressed = 0;                             // "Supressed": events are ignored
    uint8_t attemptSuppressed = 0;                      // "AttemptSupressed"
    int32_t lastAmmo = -1;                              // "lastAmmo"
    std::vector<MoveOrder> moveHistory;                 // the last move orders given
    std::vector<EntityHandle> visibleEntities;          // "VisListSz" / "Link_%d"
    int64_t newThink = 0;                               // "New Think": ms up to which desires decayed

protected:
    // The body (the null entity when gone).
    Entity& body();
    // The body's brain-facing operations; null when the body offers none.
    BrainBody* bodyOps();
    // The controller (the null entity when gone).
    Entity& squad();
    // The controller's advice; null when it offers none.
    BrainAdvice* advice();
    // One step of the world's generator as u in [0, 1).
    float roll();
    // The world time in seconds and in milliseconds.
    static float now();
    static int64_t nowMs();
    // True in the turn-based modes.
    static bool turnBased();

    // Body questions with the neutral answers of a body that offers none.
    bool bodyCanActNow();
    bool bodyHasPath();
    bool bodyIsReadyToAct();
    float bodyInjury();

private:
    // Sets the next target scan to a random 0..2 s.
    void randomiseTargetScan();
    // The desire the winner is compared with: the second-ranked record's, 0 when there is none.
    float secondDesire() const;
    // Reads the desires of a record or extra record; false on a bad count.
    bool readDesires(halcyx::BIStream& in, std::vector<float>& desires);
    // Writes and reads the think state of the saved-game extra record: the demeanour chosen and the ranking,
    // the scan, wait, turn and weapon timers and marks, the remembered targets, the next idle remark and the
    // move orders. A read that fails changes nothing.
    void writeThinkState(halcyx::BOStream& out);
    bool readThinkState(halcyx::BIStream& in);

    uint8_t keepsLoadedState_ = 0; // the think state came with a saved game: postLoad keeps it
};

} // namespace kyv
