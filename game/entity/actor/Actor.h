#pragma once
// The entity of every person, creature, robot and turret on the map: a
// character (four attribute blocks, a status and the character delta), its
// equipment links, posture and action state, an order queue, timers for
// poison, overdose, stun and glow, links to its AI controller and inventory,
// and two combat records. This file declares the class with all its fields;
// the behaviour lives in the actor's source files, one per area.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "game/core/ActorAttributes.h"
#include "game/core/ActorStatus.h"
#include "game/core/AttackCheck.h"
#include "game/core/AttributeChanges.h"
#include "game/core/CombatMessage.h"
#include "game/core/Reason.h"
#include "game/entity/BrainBody.h"
#include "game/entity/Entity.h"
#include "game/entity/actor/Order.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/math/Integer3.h"
#include "halcyx/math/Random.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class PathPlanner; // the route (game/path)

class Actor : public Entity, public BrainBody {
public:
    // The factory: "Actor", kind 1.
    class ClassType : public Entity::ClassType {
    public:
        // In the world: createInWorld; otherwise: create.
        Entity* create(bool inWorld) const override;
        // "Actor".
        halcyx::WideString name() const override;
        // 1.
        int32_t kind() const override;
    };
    static const ClassType ClassTypeActor;

    // Equipment places.
    static constexpr int32_t PlaceHand1 = 0;
    static constexpr int32_t PlaceHand2 = 1;
    static constexpr int32_t PlaceArmour = 2;
    static constexpr int32_t PlaceCount = 3;
    // Body locations 0 (none) .. 8 (right leg).
    static constexpr int32_t BodyLocationCount = 9;
    // Bits of situationalFlags.
    static constexpr uint32_t SituationAdrenalineRush = 1u << 0;
    static constexpr uint32_t SituationLastStand = 1u << 1;
    static constexpr uint32_t SituationUnarmedEvade = 1u << 2;
    static constexpr uint32_t SituationTipsyBrawler = 1u << 3;
    static constexpr uint32_t SituationNightPerson = 1u << 4;

    // An actor as constructed: only its members with constructors are set; init must run before use.
    Actor();
    // Releases the actor's own members (destroy has released what it owns in the world).
    ~Actor() override;
    // A new actor outside the world, not initialised.
    static Actor* create();
    // A new actor in the current entity table, initialised and spawned; null when the table refuses it.
    static Actor* createInWorld();
    // The actor's factory.
    const Entity::ClassType& getClassType() override;

    // ---- Life cycle
    // Every plain field to its default; the blocks, links and records keep what they hold.
    void init() override;
    // Creates the AI brain and the inventory; the first think between one and two seconds from now; the stand height.
    void onSpawn() override;
    // True: an actor.
    bool isActor() override { return true; }
    // Recomputes the attribute blocks from the base block, as setBaseAttributes does.
    void recalculate() override { attributes_.recompute(); }
    // Hit points above 0, not made dead, posture not "Death".
    bool isAlive() override;
    // Readies an actor read from a mission, saved game or character file, as the load flags in force ask.
    void postLoad() override;
    // Destroys the items in the inventory and the three override items.
    void clearCarriedItems();
    // The base block becomes a new character of the race; the modifiers block is cleared.
    void resetToRace();
    // ---- The multiplayer snapshot (ActorSnapshot.cpp)
    // Holds the snapshot given (null: none), dropping the one held before.
    void setSnapshot(halcyx::RefPtr<halcyx::StringFile> snapshot);
    // In a multiplayer session with respawning, writes a human unit that holds none into a new snapshot.
    void saveSnapshot();
    // Replaces the actor by a fresh one read from its snapshot, placed at its player's spawn point.
    void reset() override;
    // keep false: drops the snapshot; true: saves one.
    void setRestartSnapshot(bool keep) override;
    // Saves a snapshot.
    void keepRestartSnapshot() override;
    // The snapshot held; null when none.
    halcyx::StringFile* snapshot() const { return snapshot_.get(); }

protected:
    // A brain of the named class, created in the world and attached to the actor both ways; null when none was made.
    EntityHandle attachNewBrain(const char* className);
    // A dead actor shown on its last death frame with a flat corpse box (filterViolence: the plain death).
    void showCorpse(bool filterViolence);
    // A living actor takes up its action again (a burrower outside the editor burrows).
    void restartAction(bool editor);

public:
    // A unit made ready away from the map (a recruit on offer): no action under way, it rests in its
    // posture; an asleep or unconscious one lies fallen, a turret stands armed or unarmed, the dead stay.
    void resetPostureState() override;
    // ---- Operations the actor adds to the entity's
    // The sprite name contains "VHM".
    virtual bool isVhm();
    // ---- Experience and levels (ActorExperience.cpp)
    // Adds experience (not in a network game without allowXP); a level crossed runs onLevelUp. Always false.
    bool gainExperience(int32_t amount) override;
    // After a level gain: hit points at the same fraction of the new maximum (full for 0 or less), the sound,
    // fearTheReaper's risk, the natural weapons, and the development of a computer or raised actor.
    void onLevelUp(int32_t oldMaxHitPoints) override;
    // Spends skill points and perks by a generator started from the seed (the seed moves on).
    virtual void autoDevelop(uint32_t& seed);
    // Raises a loaded actor to its "Level" (a computer actor's by the opponents' offset too) at full hit points.
    virtual void raiseToLevel();
    // Raises the actor by one level.
    virtual void gainLevel();

    // ---- Sounds (ActorSound.cpp)
    // Composes and plays the sound of an event at the actor (see ActorSound.cpp for the events).
    void playSound(int32_t event) override;
    // Ricochets to play at the attack's target once per think, the first after eight thinks.
    void queueRicochetSounds(int32_t count) override;
    // The word the actor's sounds are named by: its material.
    halcyx::WideString getRustleSound() override { return materialWord(); }
    // The race word of creature and action sounds.
    halcyx::WideString soundRaceName();
    // The word of the actor's own voice (a humanoid's keeps one number for its life).
    halcyx::WideString voiceName();
    // The body-weight word of steps and body falls.
    halcyx::WideString weightWord();
    // What the actor is made of or wears: "Pow", "Metal", "Leath" or "Flesh".
    halcyx::WideString materialWord();

protected:
    // "Brain", "YHM" or "CyborgGen" for the actors whose sprite names their sounds; else empty.
    halcyx::WideString specialSoundWord();
    // Plays a composed name at the actor with a sound type, on the actor's own handle or none.
    void playActorSound(const halcyx::WideString& name, int32_t type, bool ownHandle, bool loop);
    void playAttackSound();
    void playFootsteps(int32_t event);
    void playFallSound(int32_t event);
    void playHurtVoice();
    void playDeathSound();
    void playImpactSound();
    void playBodyFall();

public:
    // ---- Trade prices (ActorTrade.cpp) and trigger quantities (ActorQuantity.cpp)
    // The worth of the whole item stack from this actor's side of a trade with the partner.
    int32_t tradePrice(EntityHandle partner, EntityHandle item) override;
    // What the partner pays this actor for the whole item stack: at most nine tenths of this side's price.
    int32_t salePrice(EntityHandle partner, EntityHandle item) override;
    // A trigger's quantity of the actor; 0 outside the zone for the types that test it, and for unknown types.
    int32_t queryQuantity(const QuantityDescription& quantity, const WorldZone& zone) override;

    // ---- Radiation, poison, overdose and slow healing (ActorAfflictions.cpp)
    // The radiation level of a number of radiation points: 0 below 100 .. 5 from 1000.
    static int32_t radiationLevelFor(int32_t radPoints);
    // Adds radiation (a gain lessened by whole hundreds of resistance), with messages, fruit and the Geiger click.
    void addRadiation(float amount) override;
    // Swaps the level's penalties when the radiation points moved it to another level.
    virtual void updateRadiationLevel();
    // Applies the penalties of a radiation level (clamped to 0..5) and records it.
    virtual void applyRadiationLevel(int32_t level);
    // Takes the penalties of the recorded radiation level off; level 0.
    virtual void clearRadiationLevel();
    // Changes the poison points of a living actor and schedules the next tick; quiet: no "feelBetter1".
    virtual void changePoison(float amount, bool quiet);
    // One poison tick: a tenth of the points (at least 1) as damage and off the points.
    virtual void poisonTick();
    // One overdose point wears off; while still overdosed, 1 damage.
    virtual void overdoseTick();
    // Adds overdose points; past the limit the actor is knocked out, far past it killed.
    virtual void addOverdose(float amount);
    // changePoison (amount, not quiet).
    void addPoison(float amount) override;
    // A gain less the whole hundreds of the final resistance of that index; a loss as it is.
    float resistedGain(float amount, int32_t resistance);
    // A bonsai may turn part of a gain into a fruit (radiation or poison kind); the gain left.
    float bonsaiShare(float amount, int32_t points, bool radiation);
    // A bonsai's fruit grows in the world (radiation or poison kind); nothing without its file.
    virtual void growFruit(bool radiation);
    // The slow pass of a living human-controlled actor: healing, bandages, body locations, death by sickness.
    void slowUpdate(float elapsed) override;
    // The chem status tests.
    bool isAddicted() override;
    bool isOverdosed() override;
    bool isInWithdrawal() override;
    bool isIrradiated() override;
    bool isPoisoned() override;
    // min(attack - defence, 95) minus the next world draw mod 100; may be negative.
    virtual int32_t opposedRoll(int32_t attack, int32_t defence);

    // ---- Action points
    // The action points.
    float getActionPoints() override;
    // Action points over the final maximum; 0 when the maximum is 0 or less.
    float getActionPointFraction() override;
    // The most action points the actor holds now (less the driver's share while it drives).
    virtual float maxActionPoints();
    // Adds (or with a negative delta spends) action points, kept within 0..maximum.
    void changeActionPoints(float delta) override;
    // The world's real-time pass: regeneration, recovery from unconsciousness, pending skill costs.
    void realTimeUpdate(float factor) override;
    // Start of a turn: full points (or the rest of an unconscious spell), or none.
    void resetActionPoints(bool full);
    // True when the actor can pay for the action (a posture name or an action), and then pays.
    bool canAfford(const halcyx::WideString& action, EntityHandle itemOrTarget);
    // Changes posture when it is paid for; the badAP Reason when it is not.
    Reason trySetPosture(const halcyx::WideString& posture);

    // ---- Attributes and status
    // The final block.
    const Attributes* getAttributes() override { return &attributes_.final; }
    // The base block.
    const Attributes* getBaseAttributes() override { return &attributes_.base; }
    // The modifiers block.
    const Attributes* getModifierAttributes() override { return &attributes_.modifiers; }
    // The status.
    const ActorStatus* getStatus() override { return &status_; }
    // The four blocks.
    const ActorAttributes& attributeBlocks() const { return attributes_; }
    // The character delta.
    AttributeChanges* getAttributeChanges() override { return &changes_; }
    // Replaces the whole base block and recomputes.
    void setBaseAttributes(const Attributes& block);
    // Copies the nine status values.
    void setStatus(const ActorStatus& status);
    // Adds an effect x factor (to the modifiers when temporary, else to the base), optionally reporting the statistics.
    void addAttributeEffect(const Attributes& effect, bool showMessage, float factor);
    // Takes an effect x factor off again.
    void removeAttributeEffect(const Attributes& effect, bool showMessage, float factor);
    // Adds a random amount in low..high (more hit points with a high heal rate) to a status value; answers it.
    int32_t addStatusRandom(const halcyx::WideString& name, int32_t low, int32_t high);
    // Adds a status change x factor.
    void applyStatusDelta(const ActorStatus& delta, float factor);
    // Rebuilds the base block from a character delta and keeps a copy; false (nothing kept) when it fails.
    bool setCharacterChanges(const AttributeChanges& changes, bool check);
    // Applies level changes; unchecked only a list this actor accepted under check before.
    bool applyLevelChanges(const AttributeChanges& changes, bool refuseExperience, bool check) override;
    // A character delta from a file or a peer: an actor without a history takes it as its whole character,
    // one with a history as level changes (experience refused).
    bool applyAttributeChanges(const AttributeChanges& changes, bool check) override;
    // Rewrites the character from a captured block by a checked replay of its list (an empty list keeps the
    // character); items and position stay.
    bool applyCharacter(const CharacterBlock& character, bool keepItems, bool keepPosition) override;
    // Recomputes the situational trait and perk flags from the final block.
    void updateSituationalFlags();
    // The situational flags in force.
    uint32_t situationalFlags() const { return situationalFlags_; }
    // Final sex 0.
    bool isMale() override;
    // Final sex 1.
    bool isFemale() override;
    // The effect of an eye injury: perception -5, pilot -80.
    static Attributes eyeInjuryModifiers();
    // The effect of a head injury: perception -2, agility -2, intelligence -4, pilot -50.
    static Attributes headInjuryModifiers();

    // ---- Rank, reputation and missions
    // The player's own character in a single-player game.
    bool isPlayerCharacter() override;
    // The rank name by the rank formula.
    halcyx::WideString getRankName() override;
    // The index of getRankName in the rank table.
    int32_t getRankIndex();
    int32_t getRankNumber() override { return getRankIndex(); }
    // Rank index of the other actor's rank name minus this actor's.
    int32_t compareRank(EntityHandle other) override;
    // The reputation title of rep.
    halcyx::WideString getReputationTitle();
    // rep limited to -1000..1000.
    int32_t getRep();
    int32_t getReputation() override { return getRep(); }
    // rep += amount (not limited).
    void addRep(int32_t amount);
    void addReputation(int32_t amount) override { addRep(amount); }
    // Missions completed.
    int32_t getMissionsCompleted() override { return missionsCom_; }
    // Counts a completed mission: always for the player character, at random for others, never for the dead.
    void noteMissionCompleted() override;

    // ---- Queries
    // The sprite name contains "ZovuvAvi".
    bool isZovuvAvi();
    // The sprite name contains "DudareZararor".
    bool isDudareZararor();
    // A cyborg: the sprite name contains "DudareZararor".
    bool isCyborg() override { return isDudareZararor(); }
    // The sprite name contains "PopupTurret".
    bool isPopupTurret() override;
    // The optional trait lumwight, or at least 400 radiation points.
    bool isGlowing();
    // 1 - hit points / final maximum; 1 when the maximum is 0 or less.
    float hurtFraction();
    // The best healing value among the actor's items; orders the use of that item.
    float bestHealingItem();
    // 1.0 when a held item raises primary statistics, else 0.0.
    float hasBoostItem();
    // The best stat-boost value among the actor's items; orders the use of that item.
    float bestBoostItem();
    // A roll of a primary statistic: at least the minimum and at least a draw in [0, max(v + 1, 10)).
    bool rollStat(const halcyx::WideString& statistic, int32_t minimum) override;
    // Final pilot skill less 10 x n x n for n impairments; 0 when unconscious or dead.
    int32_t getDrivingSkill();
    // A demeanour and its weight.
    using DemeanourDesire = std::pair<halcyx::WideString, float>;
    // The controller's demeanour names and weights (none without a controller).
    void getDemeanourDesires(std::vector<DemeanourDesire>& desires);
    // The controller's current demeanour (empty without a controller).
    halcyx::WideString getCurrentDemeanour();
    // The status hit points.
    int32_t getHitPoints() override { return status_.hitPoints; }
    int32_t getHeadedToNode() const { return headedToNode_; }
    void setHeadedToNode(int32_t node) { headedToNode_ = node; }
    halcyx::Integer3 getWaypointCell() const { return waypointCell_; }
    void setWaypointCell(const halcyx::Integer3& cell) { waypointCell_ = cell; }
    halcyx::Vector3 getAttackDir() const { return attackDir_; }
    halcyx::Vector3 getAttackDirection() override { return attackDir_; }
    int32_t getGuiSlot() override { return guiSlot_; }
    void setGuiSlot(int32_t slot) override { guiSlot_ = slot; }
    // The squad order is the same stored place ("GuiSlot"): it goes with the actor into saves and squad records.
    int32_t getOrderNumber() override { return guiSlot_; }
    void setOrderNumber(int32_t order) override { guiSlot_ = order; }
    bool getHavingTurn() const { return havingTurn_ != 0; }
    bool isHavingTurn() override { return havingTurn_ != 0; }
    void setHavingTurn(bool havingTurn) override { havingTurn_ = havingTurn ? 1 : 0; }
    // A turn begins (or combat ends): the action points are refilled and the armour
    // bonus the last turn's points left behind goes.
    void onTurnStart() override;
    // The actor runs rather than walks.
    bool isRunning() const { return running_ != 0; }
    bool movesAtRun() override { return isRunning(); }
    // The unconscious flag.
    bool isUnconscious() override { return unconscious_ != 0; }
    // The final "drunk" value exceeds ten times the final endurance.
    bool isDrunk();

    // ---- Property list and stored records
    // The version of the "<actor>" extra record a saved game writes; other files write ExtraResumeVersion.
    static constexpr int32_t ExtraRecordVersion = 6;
    // The first "<actor>" version that holds, in a saved game, what the actor is doing: the node it heads for,
    // the goal its controller gave it, its pace, its orders, reach, block and timers.
    static constexpr int32_t ExtraResumeVersion = 5;
    // The first "<actor>" version that holds, in a saved game, a route search under way and the box's extent
    // and offset.
    static constexpr int32_t ExtraSearchVersion = 6;
    // The version of the class record.
    static constexpr int32_t ClassRecordVersion = 1;
    // Lists the actor's properties (the entity's own among them) to the stream.
    void describeProperties(EntityStream& stream) override;
    // Writes the "<actor>" record: route flag, kill positions and counters, the two combat records, the delta,
    // and in a saved game what the actor is doing and its route search under way.
    void writeExtra(halcyx::BOStream& out) override;
    // Reads an "<actor>" record of version 1 to ExtraRecordVersion; another tag or version, or a
    // failed read, fails the stream and changes nothing.
    void readExtra(halcyx::BIStream& in) override;
    // Reads or writes the class record of version 1; a failed read changes no actor field.
    void stream(StreamContext& context) override;
    // The entity's own, then controller, inventory, equipment and overrides, sneak link, natural weapons, effects.
    void collectOwnedEntities(std::vector<EntityHandle>& owned) override;
    // The kill positions and the kills counted per race.
    const std::vector<halcyx::Vector3>& killPositions() const { return killPositions_; }
    const std::vector<int32_t>& killsByRace() const { return killsByRace_; }
    // The effects attached to the actor.
    const std::vector<EntityHandle>& effects() const { return effects_; }
    // The equipment link of a place (0 hand 1, 1 hand 2, 2 armour).
    EntityHandle equippedAt(int32_t place) const { return equipped_[static_cast<size_t>(place)]; }
    // The inventory entity.
    EntityHandle inventoryHandle() const { return inventory_; }
    // The death type (empty: "Normal").
    const halcyx::WideString& deathType() const { return deathType_; }
    // ---- End of property list and stored records

    // ---- Per-tick update and links
    // The entity's update, then (while the actor has hit points) the poison, stun, overdose and glow timers.
    void update() override;
    // One step when the think time has come: turn end, animation, route search and walking, sounds, the next order.
    void think() override;
    // Stops moving, drops the snapshot, leaves a driver's or gunner's seat and goes with everything it owns.
    void destroy() override;
    // The container of the actor's barter offer.
    EntityHandle getLinkedEntity() const { return linkedEntity_; }
    // Destroys the container held before and takes the new one; the one already held stays.
    void setLinkedEntity(EntityHandle link);
    // The glow light, a lumwight's radiation on units nearby and the group effects of companions.
    virtual void updateNearbyEffects();
    // ---- End of per-tick update and links

    // ---- Accessors, turret arming and the experience reward
    // The race type is "GunTurret01" or "GunTurret02".
    bool isGunTurret() override;
    // The race type.
    halcyx::WideString getTypeName() override { return itemType_; }
    // Not alive.
    bool isDead() override { return !isAlive(); }
    // The controller attached to the actor is an AI (a stale controller link is cleared first).
    bool isAIControlled() override;
    // The brain that drives the actor: its "Attached" entity (a computer brain, or a sentry for a human's unit).
    EntityHandle getBrain() override { return attached_; }
    // Attaches the brain (the caller attaches the actor to the brain).
    void setBrain(EntityHandle brain) override { setAttached(brain); }
    // Arms or disarms a gun turret on its turn, with the arming animation; anything else changes nothing.
    void setActive(bool active) override;
    // "Turret Armed".
    bool isActive() override { return turretArmed_ != 0; }
    // The level the final experience gives.
    int32_t getLevel() override;
    // The "Level" the actor is raised to when it is loaded.
    void setLoadLevel(int32_t level) override { level_ = level; }
    // Destroys the three items held as pending replacements of the equipped ones and clears their flags.
    void discardPendingSlotItems() override;
    // The experience for killing the actor: the reward grown by level (a quarter of the worth in network games).
    virtual int32_t killReward();
    // What a kill of the actor is worth to the killer's player: the reward.
    int32_t experienceWorth() override { return killReward(); }
    // The unspent action points, truncated, become the modifiers' armour bonus until cleared.
    void applyTurnArmourBonus();
    void clearTurnArmourBonus();
    // "Is Tippable Yakhorn": a user may tip the actor over (the item is not asked).
    bool canBeTipped() override { return isTippable_ != 0; }
    bool canBeTippedBy(EntityHandle /*user*/, EntityHandle /*item*/) { return isTippable_ != 0; }
    // The final race is a living one.
    bool isOrganic() override;
    // A living race bleeds; machines spark.
    bool hasBlood() override { return isOrganic(); }
    // Tips a tippable actor over toward the user's position; a switch arms or disarms a gun turret at any time.
    UseResult use(EntityHandle user, EntityHandle other) override;
    // An actor counts as one unit.
    int32_t getQuantity() override { return 1; }
    // The point value of the final block and of the equipped items and the inventory.
    int32_t getValueBase() override;
    // The container that opened its loot panel for the actor (null: none).
    void setLootSource(EntityHandle source) override { lootSource_ = source; }
    EntityHandle getLootSource() const { return lootSource_; }
    // Copies a character delta into the actor's without replaying it.
    void assignCharacterChanges(const AttributeChanges& changes) { changes_ = changes; }
    // The squad start slot the actor takes (-1: none).
    int32_t getStartIndex() override { return startIndex_; }
    void setStartIndex(int32_t index) override { startIndex_ = index; }
    // The record's age grown by the calendar years since the calendar's first year.
    int32_t getAge(const Traits& traits);
    // The entity the actor is about to act on.
    EntityHandle getInteractTarget() const { return interactTarget_; }
    // The role flags of the same names.
    bool isGeneral() override { return isGeneral_ != 0; }
    bool isRecruitMaster() override { return isRecruitMaster_ != 0; }
    bool isQuarterMaster() override { return isQuarterMaster_ != 0; }
    // "GambleHate": how much the actor dislikes gambling with the player's squad.
    int32_t gambleHate() const { return gambleHate_; }
    void setGambleHate(int32_t hate) { gambleHate_ = hate; }
    // A trader (or the quartermaster) that is awake.
    bool canBarter() override;
    // The quartermaster always trades in scrip.
    bool bartersInScrip() override { return barterInScrip_ != 0 || isQuarterMaster_ != 0; }
    // A gambler that is awake.
    bool canGamble() override;
    // A trader (or the quartermaster) that is not incapacitated: what the dialogue and a drop on him ask.
    bool canBarterNow() override;
    // A gambler that is not incapacitated.
    bool canGambleNow() override;
    // More than two bandages.
    bool isFullyBandaged() const { return status_.bandageLevel > 2; }
    // Dead and its death handled.
    bool isCorpse();
    // "small", "large" or "normal" by the race type.
    halcyx::WideString getSizeClass() const;
    // The effective block.
    const Attributes* getEffectiveAttributes() override { return &attributes_.effective; }
    // The race type.
    halcyx::WideString getRaceType() override { return itemType_; }
    // The "Level" property.
    int32_t getStartLevel() const { return level_; }
    // "Always Friend".
    bool isAlwaysFriend() override { return alwaysFriend_ != 0; }
    // The inventory entity; setting it only takes the handle.
    EntityHandle getInventory() override { return inventory_; }
    void setInventory(EntityHandle inventory) override { inventory_ = inventory; }
    // Not taken off the map.
    bool isOnMap() override { return deactivated_ == 0; }
    // Listed by the map, or taken off it.
    bool isMapEntity() const { return isPlacedOnMap() || deactivated_ != 0; }
    // Lists the actor in the map again.
    void placeOnMap();
    // Takes the actor out of every region of the map (its area redrawn) and marks it taken off.
    void removeFromMap();

    // ---- The move state its computer player's controller keeps in it (node and goal are not stored)
    // The node of the controller's table it heads for (-1 none).
    int32_t getNextWaypoint() override { return headedToNode_; }
    void setNextWaypoint(int32_t node) override { headedToNode_ = node; }
    // The goal position its controller gave it.
    halcyx::Vector3 getMoveGoal() override { return moveGoal_; }
    void setMoveGoal(const halcyx::Vector3& goal) override { moveGoal_ = goal; }
    // Not taken off the map by its controller; activate and deactivate put it back and take it off.
    bool isActivated() override { return deactivated_ == 0; }
    void activate() override { placeOnMap(); }
    void deactivate() override { removeFromMap(); }
    // The size class of its sprite set.
    halcyx::WideString getBodySizeClass() override { return getSizeClass(); }
    // Room to lie prone from crouching at the position (the prone box fits there).
    bool canProneFromCrouch(const halcyx::Vector3& position, bool flag) override { return canLieAt(position, flag); }
    // "Enable Script Events".
    bool scriptEventsEnabled() override { return enableScriptEvents_ != 0; }
    // The speech lists the actor says at random and when clicked.
    halcyx::WideString randomSpeech() override { return randomSpeech_; }
    halcyx::WideString clickSpeech() override { return clickSpeech_; }
    void setRandomSpeech(const halcyx::WideString& speech) override { randomSpeech_ = speech; }
    void setClickSpeech(const halcyx::WideString& speech) override { clickSpeech_ = speech; }
    // "overwatch": the actor waits on overwatch instead of taking its turn.
    void setOverwatch(bool overwatch) override { overwatch_ = overwatch ? 1 : 0; }
    bool isOverwatch() override { return overwatch_ != 0; }
    // The entity's state record, then the hit points.
    bool writeChecksumState(halcyx::BOStream& out) override;
    void sumChecksumState(halcyx::ChecksumFile& sums) override;
    // ---- End of accessors

    // ---- Equipment places and inventory (ActorInventory.cpp)
    // Places an item in place 0, 1 or 2; an item already there comes back in displaced (flag not read).
    UseResult equipItem(EntityHandle item, EntityHandle& displaced, int32_t place, bool flag) override;
    // Takes the item out of place 0, 1 or 2 into item (null for an empty place).
    UseResult unequipSlot(int32_t place, EntityHandle& item) override;
    // Takes the item out of the place that holds it; an item in no place: an empty Reason.
    virtual UseResult removeEquippedItem(EntityHandle item, EntityHandle& removed);
    // Adds units to the inventory; stack receives the stack that holds them; "encumbered" on the transition.
    UseResult addItem(EntityHandle item, EntityHandle& stack, int32_t count, bool putBack) override;
    // Takes units out of the inventory into stack; "encumberedNot" on the transition.
    UseResult removeItem(EntityHandle item, EntityHandle& stack, int32_t count, int32_t putBack) override;
    // Moves a place's item into the inventory; when the inventory refuses it, it goes back to its place.
    virtual UseResult unequipToInventory(int32_t place, EntityHandle& item);
    // The units like the item in the places and the inventory.
    int32_t countItemsLike(EntityHandle kind) override;
    // The carried weight: the inventory's, then the places' 0, 1, 2 in 32-bit sums.
    float getTotalWeight() override;
    // The carried weight truncated toward zero is above the final maximum carry weight.
    bool isEncumbered() override;
    // Destroys this actor's belongings and takes over the source actor's places and lootable inventory.
    virtual void copyEquipmentFrom(EntityHandle source);
    // The item of a place; an empty hand answers its natural weapon (hand 1 the punch, hand 2 the kick).
    EntityHandle getItemInSlot(int32_t place) override;
    // The item stored in a place (stale links are cleared); null for an empty or invalid place.
    EntityHandle placeItem(int32_t place) override;

    // ---- End of equipment places and inventory

    // ---- Item actions (ActorItems.cpp)
    // Touch reach: the target is on the map and its gap to the actor, less both bodies, is at most 1.0.
    virtual bool canReach(EntityHandle target);
    // Hand-over reach: the gap is at most 4.0 and the actor sees the target; else "outOfRange".
    virtual Reason checkReach(EntityHandle target);
    // The entity's range check: the hand-over reach.
    UseResult checkRange(EntityHandle target) override { return checkReach(target); }
    // Sets the active hand (0 or 1; anything else changes nothing) and restarts the action unless attacking.
    virtual void setActiveHand(int32_t hand);
    // Switches the active hand and, when idle, restarts the action.
    virtual void toggleActiveHand();
    // The active hand is hand 1.
    bool isHand1Active() const { return currentHand_ == 0; }
    // One of the three places holds exactly the item.
    virtual bool isEquipped(EntityHandle item);
    // The item of one of the three places bears the tag name.
    virtual bool isEquippedTagged(const halcyx::WideString& tag);
    // The inventory holds the item.
    virtual bool carriesItem(EntityHandle item);
    // The inventory holds an item with the tag name.
    virtual bool carriesTagged(const halcyx::WideString& tag);
    // The entity's equipped and carried tests in their slots (hasItem and hasItemTagged ask them).
    bool actorReserved91(const halcyx::WideString& tag) override { return isEquippedTagged(tag); }
    bool actorReserved92(EntityHandle item) override { return isEquipped(item); }
    bool holdsItemTagged(const halcyx::WideString& tag) override { return carriesTagged(tag); }
    bool holdsItem(EntityHandle item) override { return carriesItem(item); }
    // One of the three places or the inventory holds exactly the item; nothing is tidied on the way.
    bool containsItem(EntityHandle item) override;
    // The inventory's items (equipped items are not listed).
    void listItems(std::vector<EntityHandle>& items) override;
    // An equipped item goes into the inventory.
    virtual UseResult stowItem(EntityHandle item, EntityHandle& moved);
    // One unit of an inventory item goes into a place; what the place held goes to the inventory or the map.
    virtual UseResult equipFromInventory(EntityHandle item, EntityHandle& moved, int32_t slot);
    // One unit of a map item goes into a place.
    virtual UseResult equipFromMap(EntityHandle item, EntityHandle& moved, int32_t slot, bool skipReach);
    // Units of a map item go into the inventory.
    virtual UseResult takeFromMap(EntityHandle item, EntityHandle& moved, int32_t count, bool skipReach);
    // Units of an inventory item go onto the map at the actor.
    virtual UseResult dropCarriedItem(EntityHandle item, EntityHandle& moved, int32_t count);
    // The item of a place goes onto the map at the actor.
    virtual UseResult dropFromSlot(int32_t slot, EntityHandle& moved);
    // An equipped item, found by handle, goes onto the map.
    virtual UseResult dropEquippedItem(EntityHandle item, EntityHandle& moved);
    // Drops an item wherever the actor holds it.
    virtual UseResult dropItem(EntityHandle item, EntityHandle& moved, int32_t count);
    // Takes units out of the actor for a give, take or steal.
    virtual UseResult removeItemForTransfer(EntityHandle item, EntityHandle& moved, int32_t count);
    // The whole item out of the inventory or its equipment slot.
    UseResult releaseItem(EntityHandle item, EntityHandle& released) override;
    // A hand's used item leaves it; a copy takes its place when the inventory holds one of its kind.
    virtual UseResult refillSlot(int32_t slot, EntityHandle& removed);
    // Runs before anything on the map is opened or taken: "trapFound" or "trapBooby" for a trapped target.
    Reason checkBoobyTrap(EntityHandle target);
    // Whether the actor may use the item now (race, requirements, broken, injured limbs).
    UseResult checkWeaponUse(EntityHandle item) override;
    // Orders the use of an item on a target (a computer-controlled actor starts it at once).
    virtual Reason orderUseOn(EntityHandle item, EntityHandle target, bool flag);
    // Carries out the use of an item (or of the target itself) when the "Magic" action ends.
    Reason applyUse(EntityHandle item, EntityHandle target);
    // A trap taken out for a use that did not lay it goes back to the hand (or else the pack).
    void keepUnlaidTrap(EntityHandle unit, int32_t hand);
    // Starts picking up a count of an item (count 0: the quantity screen asks).
    UseResult pickUp(EntityHandle item, int32_t count) override;
    // The hook frame of the pick-up: takes the pending item.
    virtual void onPickupFrame();
    // The animation's hook frame is the pick-up's.
    void onSequenceHook() override { onPickupFrame(); }
    // An effect starts working on the actor.
    virtual void addEffect(EntityHandle item);
    // An effect stops.
    virtual void removeEffect(EntityHandle item);
    // Every effect with the tag wears off and goes; the others keep their order.
    virtual void removeEffectsByTag(const halcyx::WideString& tag);
    // The entity on which the actor last found a trap.
    EntityHandle trapLink() const { return trapLink_; }
    // The pending pick-up: the item and the count (-1: none).
    EntityHandle pickupItem() const { return reachCompanion_; }
    int32_t pickupCount() const { return reachParam_; }

protected:
    // Puts the item displaced from a place into the inventory; when refused, onto the map at the actor.
    void storeDisplaced(EntityHandle displaced);

public:
    // ---- End of item actions

    // ---- The route
    // The route being searched or walked; null without one.
    PathPlanner* route() const { return route_.get(); }
    // Takes a route (null: none), releasing the one held.
    void setRoute(std::unique_ptr<PathPlanner> route);
    // Writes the route flag (1 only for a finished search) and then the route's record.
    void writeRouteRecord(halcyx::BOStream& out) const;
    // Reads the route flag and a route's record into a new route for this actor; null for flag 0;
    // a broken record fails the stream.
    std::unique_ptr<PathPlanner> readRouteRecord(halcyx::BIStream& in, bool& hasRoute);
    // In a saved game: a flag (1 for a search under way), then that route's record and its search.
    void writeSearchRecord(halcyx::BOStream& out) const;
    // Reads what writeSearchRecord wrote into a new route for this actor; null for flag 0; a broken
    // record fails the stream.
    std::unique_ptr<PathPlanner> readSearchRecord(halcyx::BIStream& in);

private:
    std::unique_ptr<PathPlanner> route_;
    // Set only while a waiting walker's full re-plan runs: that route treats actors as obstacles.
    bool planAroundActors_ = false;

public:
    // ---- End of the route

    // ---- Injuries and critical effects (ActorInjuries.cpp)
    // The health-status text key of the hit-point fraction; "robot" in front for a mechanical actor.
    virtual halcyx::WideString getHealthStatusKey();
    // The key of the health description the view shows under a hovered unit's name.
    halcyx::WideString getHealthText() override { return getHealthStatusKey(); }
    // The attached AI's brain sleeps.
    bool isSleeping() override;
    // chance x the actor's knock-down chance.
    float scaleKnockDownChance(float chance) override;
    // An unconscious actor comes round and starts getting up after 0 to 4 seconds.
    void wakeUp() override;
    // Injures a body location 1..8 ("badLocation", "alreadyDone", cannotDoThat for a machine's torso or groin).
    Reason injure(int32_t location, int32_t& extra) override;
    // Knocks the actor out for 25 seconds or until woken (doesNothing when a boneHead resists).
    Reason knockOut(int32_t& extra, bool forced, bool indefinitely) override;
    // Drops the weapon of an equipment place at the actor's feet (badItem when there is none to drop).
    Reason dropWeaponInSlot(int32_t slot, int32_t& extra) override;
    // Breaks the weapon of an equipment place ("alreadyDone" when it was broken).
    Reason damageWeaponInSlot(int32_t slot, int32_t& extra) override;
    // The actor shoots itself with its active weapon, or takes 3 to 9 extra damage without one.
    Reason hitSelf(int32_t& extra) override;
    // As hitSelf with a critical roll against itself, or 6 to 14 extra damage without a weapon.
    Reason criticalSelf(int32_t& extra) override;
    // Stuns the living actor for the seconds; a running stun is extended, its modifiers held once.
    void stunFor(int32_t seconds) override;
    // Injury tests: the location is injured and either raw or the actor is not rabid.
    bool isTorsoOrGroinInjured(bool raw) override;
    bool isHeadInjured(bool raw) override;
    bool isEyesInjured(bool raw) override;
    bool isLeftArmInjured(bool raw) override;
    bool isRightArmInjured(bool raw) override;
    bool isLeftLegInjured(bool raw) override;
    bool isRightLegInjured(bool raw) override;
    // Stunned, and raw or not rabid.
    bool isStunned(bool raw) override;
    // Dead, fallen, or carrying more than 1.25 times the maximum carry weight.
    bool isIncapacitated() override;
    // The status words' queries: the injury of the body location (ignoreChems: as raw), the incapacity
    // (the flag ignored) and more than two bandages.
    bool isBlind(bool ignoreChems) override { return isEyesInjured(ignoreChems); }
    bool isConcussed(bool ignoreChems) override { return isHeadInjured(ignoreChems); }
    bool isWinded(bool ignoreChems) override { return isTorsoOrGroinInjured(ignoreChems); }
    bool isRightArmCrippled(bool ignoreChems) override { return isRightArmInjured(ignoreChems); }
    bool isLeftArmCrippled(bool ignoreChems) override { return isLeftArmInjured(ignoreChems); }
    bool isRightLegCrippled(bool ignoreChems) override { return isRightLegInjured(ignoreChems); }
    bool isLeftLegCrippled(bool ignoreChems) override { return isLeftLegInjured(ignoreChems); }
    bool isImmobile(bool /*ignoreChems*/) override { return isIncapacitated(); }
    bool isBandaged() override { return isFullyBandaged(); }
    // Throws the actor to the ground away from the direction of the push (doesNothing: a turret, or a stonewall stands).
    virtual Reason knockDown(const halcyx::Vector3& direction, int32_t damage, bool knockedOut, bool forced);
    // Knocked out, asleep, or without room and ground to stand up, or lying under a vehicle.
    virtual bool mustStayDown();
    // The hand in use ("CurrentHand").
    uint8_t getActiveHand() override;

protected:
    // Draws the rounds and, with a usable active weapon that fires, fills the message of a shot at the actor itself.
    bool prepareSelfHit(CombatMessage& message);

public:
    // ---- End of injuries and critical effects

    // ---- Movement (ActorMovement.cpp)
    // Plans a route to the destination and starts walking (run: run when able; the last flag is not read).
    void moveTo(const halcyx::Vector3& destination, bool run, float stopDistance, float budgetScale,
                bool flag) override;
    // One tick of walking along the finished route: step, action points, blocking, waiting.
    void moveStep() override;
    // Ends (full) or only resets (route dropped, the walking action kept) the current move.
    void stopMoving(bool full) override;
    // Whole action points a move there would cost; -1 when not plannable or affordable, 0 when standing there.
    virtual int32_t getMoveCost(const halcyx::Vector3& destination);
    // A route exists and its search has not finished.
    virtual bool isPlanningRoute();
    // Where the move ends: the position, the goal while planning, else the final waypoint.
    virtual halcyx::Vector3 getMoveDestination();
    // The entity whose box stopped the last step.
    virtual EntityHandle getBlocker();
    // The walking speed factor from action points, load and sneaking.
    virtual float getSpeedFactor();
    // The cost factor of a move: 0 for an actor.
    virtual float moveCostFactor();
    // Knocked down from a push in the direction: falls forward or back and rides a physics body (answers 0).
    virtual float fallOver(const halcyx::Vector3& direction, EntityHandle unused);

protected:
    // Starts following a finished route; a player's route ending far from the goal is refused.
    void beginRoute();
    // Picks and starts the walking, running or climbing action and faces along the route.
    void setMovementAction();
    // Frees a trapped actor by a quarter unit toward the destination.
    void nudgeTowards(const halcyx::Vector3& destination);
    // The actor stands in a door.
    bool isInDoorway();
    // The actor or one of the chain of blockers ahead of it climbs.
    bool blockerChainClimbing();
    // Two actors blocking each other: this one steps half a unit aside when there is room.
    bool sidestepMutualBlock();
    // The first blocking object the actor's footprint at a point touches (never the actor itself); null when free.
    halcyx::MapObjectCore* footprintObstacle(const halcyx::Vector3& point);
    // Moves the actor to a point: its box, and its map placement when it is on the map.
    void placeAt(const halcyx::Vector3& point);
    // Faces along a direction (a zero direction keeps the facing).
    void faceAlong(const halcyx::Vector3& direction);
    // Queues a stance order (stand, crouch or prone) and runs the next order.
    void queueStanceOrder(uint8_t code);
    // A step refused by an object: waiting, a detour, the waiting state or the end of the move.
    void stepBlocked(halcyx::MapObjectCore& found, const halcyx::Vector3& refused);
    // Leaves a stain of blood where the wounded actor walks.
    virtual void leaveBloodTrail();
    // Tells the brain what blocks the route; true when the brain deals with it (a door it opens).
    virtual bool brainHandlesBlock(halcyx::MapObjectCore& object);
    // A new combat effect in the world; null while no class of that name is registered.
    static Entity* newCombatEffect();
    // The world point of the step that was refused while the route waits.
    halcyx::Vector3 blockedPosition_;

public:
    // ---- End of movement

    // ---- Body of the brains (ActorBrainBody.cpp)
    // What a computer brain asks of and orders its body, through the actor's own operations.
    // setBurrowed and setPosture are the actor's own (sneaking, posture) and answer the brain too.
    // True in real time; in the turn-based modes while the actor's group has its turn.
    bool canActNow() override;
    // A route is held that is still being searched or walked.
    bool hasPath() override;
    // Alive, awake, resting, without queued orders or a route, and able to act now.
    bool isReadyToAct() override;
    // The turn ends: in the turn-based modes, on its turn, the unspent points become armour.
    void noteTurnEnd() override;
    // 1 - hit points / maximum hit points (1 with no maximum).
    float getInjury() override;
    // Adds (or spends) action points within 0..maximum; less than 0.05 left becomes 0.
    void addActionPoints(float amount) override;
    // Full action points again (the flag is not read).
    void refillActionPoints(bool flag) override;
    // Orders the use of its best healing item; the item's value, 0 when it has none.
    float healSelf() override;
    // True unless the active item is a weapon that cannot fire its current mode for want of loaded ammunition.
    bool isActiveWeaponLoaded() override;
    // (reloadActiveWeapon: the attack operations' reload answers the brain too.)
    // The hand in use, 0 or 1.
    int32_t getCurrentHand() override { return currentHand_; }
    // Changes to the other hand.
    void switchHand() override;
    // The stand footprint placed at the position meets no obstacle.
    bool fitsAt(const halcyx::Vector3& position, bool flag) override;
    // The crouch footprint fits at the position (flag: and rests on something).
    bool canProneFromStand(const halcyx::Vector3& position, bool flag) override;
    // One stance step up or down when there is room (flag: the player's choice too).
    void raisePosture(bool flag) override { raiseStance(flag); }
    void lowerPosture(bool flag) override { lowerStance(flag); }
    // Takes every lootable item of the corpse.
    void takeItemsFrom(EntityHandle corpse) override;
    // The edge distance between the two boxes is at most 1.
    bool isWithinReach(EntityHandle entity) override;
    // Orders the use of an item (or nothing) on a target.
    Reason useEntity(EntityHandle item, EntityHandle target, bool flag) override;
    // The facing, along which the actor last walked.
    halcyx::Vector3 getMoveDirection() override;
    // Takes a skill order on the target as its player's skill command would, and starts it when resting.
    void orderSkill(EntityHandle target, int32_t skillIndex) override;
    // Nothing speaks against firing the active weapon (until weapons tell: true).
    bool mayFire() override;
    // ---- End of body of the brains

    // ---- Damage, death and hearing (ActorDamage.cpp)
    // Takes an attack's message: friendly fire, criticals, damage, falls, recoil, the text and the AI's alert.
    void takeDamage(CombatMessage& message) override;
    // Tells the AI of an attack aimed at the actor; an idle actor may dodge.
    void noticeAttack(const CombatMessage& message) override;
    // Plays the hit sound, takes the hit points, may end sneaking, may kill, and spills blood.
    virtual void applyDamage(EntityHandle attacker, int32_t hits, int32_t damage, int32_t location,
                             const halcyx::WideString& damageType, const halcyx::Vector3& direction);
    // Starts the death: animation, sound, belongings, the killer's credit, penalties, alignment, end of turn.
    virtual void die(EntityHandle killer, int32_t hits, int32_t damage, const halcyx::WideString& damageType);
    // Counts a kill of the victim made by this actor (positions, races, the rabid's action points).
    void creditKill(EntityHandle victim) override;
    // Copies the kills per race into the list (resized to fit); answers the number copied.
    virtual int32_t getKillsByRace(std::vector<int32_t>& counts);
    // Kills the living actor at once with the death type; no kill is credited.
    void killOutright(const halcyx::WideString& deathType) override;
    // Silences the actor, empties its hands into the inventory and takes in the goods it offered for trade.
    void dropAllOnDeath();
    // At the end of the death animation: flattens a large corpse, notes the death, may put the player out.
    void finishDeath();
    // ---- End of damage, death and hearing

    // ---- Sprite, posture and stance (ActorPosture.cpp)
    // Sets the sprite (the race's, armour's and gender's when the name is empty); the old one again on failure.
    bool setSprite(const halcyx::WideString& name) override;
    // End of a sequence: the next stance step, the next order, or rest.
    void onSequenceEnd() override;
    // Sets the action (and the posture for a posture name) and starts its sequence; second: the death kind.
    virtual void setPosture(const halcyx::WideString& name, const halcyx::WideString& second);
    // A copy of the current action.
    halcyx::WideString getCurrentAction() override { return currentAction_; }
    // The posture.
    halcyx::WideString getPosture() override { return posture_; }
    // The stance the player chose: 0 stand, 1 crouch, 2 prone.
    int32_t getSelectedStance() override { return selectedStance_; }
    // Resting: no action, "Fidget", "Armed", "Breathe" or "Burrowed".
    bool isIdle() override;
    // "Walk", "Run", "Climbup" or "Climbdown".
    bool isMoving() override;
    // "Climbup", "Climbdown" or "Climb".
    bool isClimbing() override;
    // Resting, walking or running.
    bool isIdleOrMoving() override;
    // Back to rest: breathes, completes a use, gets a fallen actor up.
    virtual void finishAction();
    // Whether the current action may be replaced by a new one.
    virtual bool isInterruptible();
    // No injury block holds and the actor is not overloaded.
    virtual bool canMove();
    // One stance step down (stand to crouch to prone) when there is room; select: the player's choice too.
    virtual void lowerStance(bool select);
    // One stance step up when there is room; select as lowerStance.
    virtual void raiseStance(bool select);
    // The race's body is "Humanoid" or "Dog".
    virtual bool hasStances();
    bool isStanding() override;
    bool isCrouching() override;
    bool isProne() override;
    // Sets a posture at once, moving the stance modifiers along.
    void forcePosture(const halcyx::WideString& posture) override;
    // Takes one stance step toward the posture ("Stand", "Crouch" or "Prone").
    virtual void changePosture(const halcyx::WideString& posture);
    // The same with a stance number (0 stand, 1 crouch, 2 prone).
    void changePosture(int32_t stance) override;
    // "Stand", "Crouch", "Prone" or "Death".
    static bool isPostureName(const halcyx::WideString& name);
    // The box extents (width, height, depth) of the three stances, in map units.
    halcyx::Integer3 standBox() const;
    halcyx::Integer3 crouchBox() const;
    halcyx::Integer3 proneBox() const;
    // Fits the box to the posture (prone: the prone box whatever the posture).
    void fitBoxToPosture(bool prone);
    // Chooses and stores the death kind of the killing attack.
    void deathKind(const halcyx::WideString& damageType, int32_t count, int32_t damage, bool bloodyMess);
    // Whether the stance's footprint fits at the position (checkSupport: and rests on something).
    bool canStandAt(const halcyx::Vector3& position, bool checkSupport);
    bool canCrouchAt(const halcyx::Vector3& position, bool checkSupport);
    bool canLieAt(const halcyx::Vector3& position, bool checkSupport);
    // Falling, lying or getting up.
    bool isFallen() const override;
    // Knocked down: on the ground, from the fall until it stands again.
    bool isKnockedDown() override { return isFallen(); }
    // Out of the fight but not dead: not alive while the unconscious flag is set.
    bool isKnockedOut() override;
    // A fallen unit that is alive comes round and gets up ("getup"); anyone else is left as it is.
    void getUp() override;
    // The death kind ("Death Type"); empty for the plain death.
    const halcyx::WideString& getDeathType() const { return deathType_; }

protected:
    // The "Animation Name" of the active item's weapon mode (empty without one).
    virtual halcyx::WideString activeAnimationName();
    // The turn allows the actor to act (always in real time).
    virtual bool isMyTurn();
    // The range of the weapon of the last attack on the actor, for that attack's attacker (0 without one).
    virtual float lastAttackWeaponRange();
    // The race's row of the race table; -1 for an unknown race word.
    int32_t raceIndex() const;

public:
    // ---- Orders (ActorOrders.cpp)
    // Appends the order, unless the actor is dead, unconscious or climbing.
    virtual void queueOrder(const Order& order);
    // Takes the first order out and carries it out; with none the actor returns to rest.
    virtual void executeNextOrder();
    // The queued orders, the next to run first.
    const std::deque<Order>& orders() const { return orders_; }
    // Code 0: any stance orders the move needs around it, then the move itself.
    virtual void orderMove(const Order& order);
    // Code 2: an approach for a close-range weapon, a crouch when prone does not suit the item, then the attack;
    // a gunner fires the mounted weapon at once and answers its check.
    virtual AttackCheck orderAttack(const Order& order);
    // Code 3: an approach to an item out of reach, then the pick-up.
    virtual void orderPickUp(const Order& order);
    // Code 4: checks the use, approaches the target, queues it.
    virtual Reason orderUse(const Order& order);
    // Code 22: approaches the target and queues the skill.
    virtual Reason orderSkill(const Order& order);
    // Code 23: approaches the partner and queues the talk.
    virtual Reason orderTalk(const Order& order);
    // Carries out a queued use: item B on target A (a skill tool becomes a skill order).
    virtual Reason beginUse(const Order& order);
    // Carries out a queued skill: sneaking, or the skill on target A with tool B.
    virtual Reason useSkillOn(const Order& order);
    // Carries out a queued talk: a conversation or the partner's screen.
    virtual Reason talkTo(const Order& order);
    // Empties the queue and lets the use go; all: the skill target, tool and index too.
    virtual void clearOrders(bool all);
    void clearCommands(bool all) override { clearOrders(all); }
    // The target and item of the use under way; the skill's target, tool and index (-1: none).
    EntityHandle useTarget() const { return useTarget_; }
    EntityHandle usedItem() const { return usedItem_; }
    EntityHandle skillTarget() const { return reachTarget_; }
    EntityHandle skillTool() const { return reachCompanion_; }
    int32_t skillIndex() const { return reachParam_; }

protected:
    // The move order that brings the actor close enough to the target for the order handled.
    Order approachOrder(EntityHandle target, const Order& handled);
    // The actor's touch-reach test and sight of the target both pass.
    bool inReachAndSeen(EntityHandle target);
    // Turns to face the target (nothing when the positions coincide).
    void faceTowards(EntityHandle target);
    // The item sits in one of the actor's places or in its inventory.
    bool holdsTool(EntityHandle tool);
    // The "Maximum Range" of the active item's weapon mode.
    float activeWeaponMaximumRange();
    // Shows the line that says why the attack could not be made.
    virtual void postCombatResult(const AttackCheck& check);
    // Tells the world's triggers of a skill use: this actor used the skill on the target.
    virtual void noteSkillUse(EntityHandle target, const halcyx::WideString& skill);
    // The actor sits in its vehicle as a gunner (false).
    virtual bool isVehicleGunner();

public:
    // ---- End of orders

    // ---- Sneaking (ActorSneak.cpp)
    // While a Sneak marker is attached, or while burrowed.
    virtual bool isSneaking();
    // Sneaking actors are hidden from sight.
    bool isHidden() override { return isSneaking(); }
    // Attaches a new Sneak marker (on) or fades in and destroys it (off); nothing when already so.
    virtual void setSneaking(bool on);
    // The current action is "Burrowed".
    bool isBurrowed() override;
    // Burrows in ("BurrowIn", then "Burrowed") or out ("BurrowOut").
    virtual void setBurrowed(bool in);
    // Whether the units around notice the actor carrying out the order: empty or "sneak" when not.
    virtual Reason sneakCheck(const GameCommand& order);
    // The Sneak marker's link.
    EntityHandle sneakLink() const { return sneakLink_; }

protected:
    // Makes the Sneak marker in the world (a plain entity until the placed entities bring theirs).
    virtual EntityHandle createSneakMarker();
    // ---- End of sneaking

public:
    // ---- Attack operations (ActorAttack.cpp)
    // The attack check against the target entity with the active item.
    AttackCheck chanceToHitEntity(EntityHandle target, bool ignoreTargetBlock) override;
    // The attack check against a point with the active item.
    AttackCheck chanceToHitPoint(const halcyx::Vector3& point) override;
    // Checks the attack; when it may be made, fills the attack record, faces the target and starts "Attack".
    AttackCheck requestAttack(EntityHandle target, int32_t location, bool ignoreTargetBlock) override;
    // The same for an attack on a point; all zeros when accepted.
    AttackCheck requestAttackPoint(const halcyx::Vector3& point) override;
    // The fire frame: fires the attack record once, pays for it and settles what follows the shot.
    void attack(const halcyx::Integer3& offset) override;
    // The item in the hand in use.
    EntityHandle getActiveItem() override;
    // The item in the other hand.
    EntityHandle getOffHandItem() override;
    // Reloads the active weapon from the inventory (badItem, noAmmoLeft, or the weapon's answer).
    UseResult reloadActiveWeapon() override;
    // Loads the ammunition into the weapon of a hand, paying the "reload" cost on success.
    UseResult reloadWeapon(int32_t slot, EntityHandle ammo) override;
    // The active item can fire.
    bool activeItemCanFire() override;
    // The actor ran within the last ten seconds of world time.
    bool ranRecently() override;
    // Blanks the attack record and the last message received.
    void clearCombatRecords() override;
    // The target of the current attack.
    EntityHandle getAttackTarget() override { return attackRecord_.target; }
    // Loads the punch and kick the game data chooses for the actor into the two natural-weapon slots.
    void updateNaturalWeapons();
    // Lets the AI actors around the attacker and the impact point that see the fight hear it.
    void broadcastCombatNoise(const CombatMessage& record);
    // The natural weapons (punch, kick).
    EntityHandle punchWeapon() const { return unarmedSlot1_; }
    EntityHandle kickWeapon() const { return unarmedSlot2_; }
    // Whether the current attack record has been fired.
    bool attackWasFired() const { return attackFired_ != 0; }
    // The current attack record.
    const CombatMessage& attackRecord() const { return attackRecord_; }

protected:
    // Where a shot leaves the actor for the fire-frame offset (pixels).
    halcyx::Vector3 muzzlePoint(const halcyx::Integer3& offset);
    // The muzzle flash of the mode's light effect, following the actor a unit and a half along its local z.
    void showMuzzleLight(const WeaponMode& mode);
    // A spent thrown or single-use weapon leaves the hand holding it.
    void spendWeapon(EntityHandle weapon, const WeaponMode& mode);
    // A human player's unit attacked a computer player's friend: that player thinks less of the attacker's.
    void lowerAlignmentFor(EntityHandle target);

public:
    // ---- End of attack operations

    // ---- Skill use on targets (ActorSkills.cpp)
    // First aid, doctor and repair on this actor with a kit: the kit spends a use, the skill is rolled.
    UseResult applySkill(const halcyx::WideString& skill, EntityHandle user, EntityHandle tool) override;
    // Whether the named skill would do anything on this actor.
    bool getApplicableSkill(halcyx::WideString& skill) override;
    // "sneak" while sneaking, else the pending skill's name, else empty.
    halcyx::WideString getActiveSkillName() override;

protected:
    // Heals an injured body location into the result; false when it was not injured.
    virtual bool healLocation(int32_t location, Reason& result);

public:
    // ---- End of skill use on targets

    // ---- Stealing and the pending skill (ActorSteal.cpp)
    // Moves count units of the item from the target (steal) or to it (plant), by skill.
    virtual Reason stealOrPlant(EntityHandle target, EntityHandle item, int32_t count, bool plant);
    // Carries out the skill ordered on the reach target once the "Magic" action has ended.
    virtual Reason applyPendingSkill();
    // ---- End of stealing and the pending skill

    // ---- The command dispatcher (ActorCommands.cpp)
    // Carries out a game command at its frame's tick (dropped out of turn, except the end of combat).
    void doCommand(const GameCommand& command) override;
    // Equips an item that lies on the map within reach or in one of the actor's places.
    virtual Reason equipLooseItem(EntityHandle item, int32_t slot);
    // Takes every lootable unit of the source's items; the first failure, else the last item's answer.
    virtual UseResult takeAll(EntityHandle source);
    // The source may be looted by this actor: a corpse, a container, a vehicle, an own unit or the loot source.
    bool mayLootFrom(EntityHandle source);

protected:
    // What one command has done: its Reason, an attack check, and whether it acted, ordered or queued.
    struct CommandOutcome {
        Reason result;
        AttackCheck attackCheck;
        bool actionTaken = false;
        bool directOrder = false;
        bool queued = false; // the reaction delay runs
    };
    // The rows of the dispatcher that do more than one call.
    void commandStop();
    void commandEquip(const GameCommand& command, CommandOutcome& outcome);
    void commandAttackPoint(const GameCommand& command, CommandOutcome& outcome);
    void commandGive(const GameCommand& command, CommandOutcome& outcome);
    void commandTake(const GameCommand& command, CommandOutcome& outcome);
    void commandStealOrPlant(const GameCommand& command, CommandOutcome& outcome, bool plant);
    void commandOverwatch(CommandOutcome& outcome);
    void commandDisembark(const GameCommand& command);
    // The items of codes 12, 26, 27 and 29 must be in the actor's hands or inventory.
    bool holdsCommandItem(EntityHandle item);
    // The first queued order waits a reaction time drawn from the world's generator unless one runs.
    void startReactionDelay();
    // The steps every accepted command ends with: sneak reveal, sentry targets, feedback, computer actors, rest.
    void finishCommand(const GameCommand& command, CommandOutcome& outcome);

public:
    // ---- End of the command dispatcher

public:
    // ---- Fields the actor's areas share
    // The world's generator, or the actor's own stand-in outside a world.
    static halcyx::Random& worldRandom();
    // The world's mode: 0 real time, 1 and 2 the turn-based modes (0 outside a world).
    static int32_t worldMode();

protected:
    // The action-point cost an item or target asks of this actor (its getAttackCost; 0 for the null handle).
    virtual int32_t costAskedBy(EntityHandle itemOrTarget);
    // The healing and stat-boost values an item offers this actor (its own evaluations).
    virtual float healingValueOf(EntityHandle item);
    virtual float statBoostValueOf(EntityHandle item);

    // The character and its bookkeeping.
    uint8_t deactivated_ = 0;
    uint8_t removeOnExit_ = 0;
    uint8_t deathHandled_ = 0;
    int32_t gambleHate_ = 0;
    int32_t level_ = 0;
    EntityHandle interactTarget_;
    uint8_t voicePending_ = 0;
    halcyx::WideString rustleSoundName_;
    int32_t pendingSoundRepeats_ = 0;
    int32_t pendingSoundDelay_ = 0;
    std::vector<halcyx::Vector3> killPositions_;
    std::vector<int32_t> killsByRace_;
    uint8_t turretArmed_ = 0;
    std::vector<EntityHandle> effects_;
    int32_t guiSlot_ = 0;
    int32_t wantedStance_ = 0;   // 0 stand, 1 crouch, 2 prone
    int32_t selectedStance_ = 0; // the same coding
    AttributeChanges changes_;
    ActorStatus status_;
    ActorAttributes attributes_; // base, effective, modifiers, final
    halcyx::WideString posture_;
    halcyx::WideString currentAction_;
    halcyx::WideString startPosture_;
    uint8_t makeDead_ = 0;
    halcyx::WideString deathType_; // empty: "Normal"
    uint8_t deathSequenceDone_ = 0;
    uint8_t alwaysFriend_ = 0;
    uint8_t startBurrowed_ = 0;
    EntityHandle unarmedSlot1_;
    int32_t punchIndex_ = -1;
    EntityHandle unarmedSlot2_;
    int32_t kickIndex_ = -1;
    float knockDownChance_ = 0.1f;
    std::array<uint8_t, BodyLocationCount> injured_{};
    uint8_t unconscious_ = 0;
    float unconsciousTime_ = 0.0f; // action points of rest still needed; -1 never wakes by itself
    int32_t standHeight_ = 0;
    // A saved game's box extent and picture offset, read with what the actor was doing and given back by
    // postLoad after the sprite has set its own (a unit knocked down, crouching or fallen keeps its box).
    halcyx::Integer3 savedExtent_;
    halcyx::Vector3 savedOffset_;
    int64_t timeSinceRun_ = -10;
    int64_t nextPoisonThink_ = 0;
    int64_t nextOverdoseThink_ = 0;
    uint8_t stunned_ = 0;
    int64_t finishStun_ = 0;
    uint8_t immuneFriendly_ = 0;
    uint8_t havingTurn_ = 0;
    uint8_t overwatch_ = 0;
    int32_t xpReward_ = 0;
    int32_t rep_ = 0;
    halcyx::WideString rank_;
    int32_t missionsCom_ = 0;
    int32_t startIndex_ = -1;
    halcyx::WideString randomSpeech_;
    halcyx::WideString clickSpeech_;
    uint8_t enableScriptEvents_ = 0;
    EntityHandle inventory_;
    EntityHandle linkedEntity_;
    std::array<EntityHandle, PlaceCount> equipped_{};
    std::array<EntityHandle, PlaceCount> overrideItems_{};
    std::array<uint8_t, PlaceCount> overrideFlags_{};
    uint8_t currentHand_ = 0;
    uint8_t running_ = 1;
    int32_t attackReserve_ = 0;
    EntityHandle sneakLink_;
    EntityHandle useTarget_;
    EntityHandle usedItem_;
    float pendingActionCost_ = 0.0f;
    int32_t blockedTicks_ = 0;
    EntityHandle blocker_;
    float orderDelay_ = 0.0f;
    float idleHoldTime_ = 0.0f;
    uint8_t isGeneral_ = 0;
    uint8_t isRecruitMaster_ = 0;
    uint8_t isQuarterMaster_ = 0;
    uint8_t canBarter_ = 0;
    uint8_t barterInScrip_ = 0;
    uint8_t canGamble_ = 0;
    uint8_t isTippable_ = 0;
    EntityHandle lootSource_;
    std::deque<Order> orders_;
    EntityHandle reachTarget_;
    EntityHandle reachCompanion_;
    int32_t reachParam_ = -1;
    int32_t headedToNode_ = -1;
    halcyx::Vector3 moveGoal_; // the goal its controller gave it
    halcyx::Integer3 waypointCell_;
    uint8_t loner_ = 0;
    uint8_t leader_ = 0;
    uint8_t team_ = 0;
    uint8_t vatSkin_ = 0;
    int64_t nextGlowCheck_ = 0;
    halcyx::Vector3 attackDir_;
    EntityHandle trapLink_;
    uint8_t canClimb_ = 0;
    uint8_t canCrouch_ = 0;
    EntityHandle glowLight_;
    halcyx::RefPtr<halcyx::StringFile> snapshot_; // the saved "<entity>" record for a later reset
    uint8_t attackFired_ = 0;
    CombatMessage lastMessage_;
    CombatMessage attackRecord_;
    uint32_t situationalFlags_ = 0;
    // ---- Stored records: the class record's fields read before any is taken.
    struct StoredFields;
    // What a saved game's actor is doing, read whole before it is taken.
    struct ResumeState;
    void writeResumeState(halcyx::BOStream& out) const;
    bool readResumeState(halcyx::BIStream& in, ResumeState& state);
    void takeResumeState(ResumeState& state);
    void readClassRecord(halcyx::BIStream& in, StreamContext& context);
    void writeClassRecord(halcyx::BOStream& out, StreamContext& context);
    void takeStoredFields(StoredFields& read);
    // ---- End of stored records
};

} // namespace kyv
