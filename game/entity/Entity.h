#pragma once
// Every object of the game world is an Entity: characters, vehicles, items,
// doors, lights, effects, AI brains and controllers, waypoints and spawn
// points. The classes share the one table of operations below; Entity gives
// each a neutral default and every class overrides what concerns it, so a
// caller asks any entity without knowing its class. Operations named
// <class>ReservedN are held for the class named (and its kin) until it
// brings its own name and meaning. The type tests and the brains' operations
// stand in layers of their own (EntityTypeTests, EntityBrainOperations).
#include <cstdint>
#include <memory>
#include <vector>

#include "game/core/AttackCheck.h"
#include "game/entity/BaseEntity.h"
#include "game/entity/EntityBrainOperations.h"
#include "game/entity/UseResult.h"
#include "game/entity/handle/EntityHandle.h"
#include "game/entity/stream/EntityStreamStruct.h"
#include "game/entity/stream/ToolBarParam.h"
#include "halcyx/math/Color32.h"
#include "halcyx/math/Integer3.h"
#include "halcyx/math/Matrix3.h"
#include "halcyx/math/Matrix34.h"
#include "halcyx/math/Point.h"
#include "halcyx/math/Random.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class BIStream;
class BOStream;
class Render;
class TOStream;
} // namespace halcyx

namespace kyv {

class ActorStatus;
class AttributeChanges;
class Attributes;
class CharacterBlock;
class CombatMessage;
class GameEventReceiver;
struct GameCommand;
class QuantityDescription;
class Stats;
class WeaponMode;
class WorldZone;

class Entity : public EntityBrainOperations, public EntityStreamStruct {
public:
    // The factory of an entity class, registered under its name.
    class ClassType {
    public:
        constexpr ClassType() = default;
        virtual ~ClassType() = default;

        // A new entity of the class. In the world it goes into the current entity table,
        // which owns it (null when there is no table or it refuses); otherwise the caller owns it.
        virtual Entity* create(bool inWorld) const;
        // The class name: "Entity".
        virtual halcyx::WideString name() const;
        // The class kind: 0.
        virtual int32_t kind() const;

    protected:
        // A new entity of class T: out of the world as constructed; in the world added to
        // the current entity table, then init and onSpawn run (null when the table refuses it).
        template <class T> static Entity* createEntity(bool inWorld);
        // Adds an entity to the current entity table; null (the entity deleted) when there is none or it refuses.
        static Entity* addToCurrentTable(std::unique_ptr<Entity> entity);
    };

    // Entity's own class type.
    static const ClassType ClassTypeEntity;

    // A plain entity, not in a table, initialised.
    Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    // Run by the table that owns the entity.
    ~Entity() override;

    // The neutral reply of the interaction operations: code 64 (does nothing).
    static UseResult defaultUseResult();
    // The neutral reply of the attack queries: chance 0, raw chance 0, failure flags 255.
    static AttackCheck defaultCombatReply();

    // The entity's index in its table (0 while in none).
    uint16_t tableIndex() const { return tileIndex; }
    // The handle that names this entity.
    EntityHandle handle() const { return ownHandle_; }
    // The class name ("Entity" here; each class stores its own).
    const halcyx::WideString& className() const { return className_; }
    // The tag name by which triggers find the entity.
    const halcyx::WideString& tagName() const { return tagName_; }
    // Renames the entity in the current table's tag registry.
    void setTagName(const halcyx::WideString& name);
    // The entity file the entity was read from (the "EntPath" property); empty when none.
    const halcyx::WideString& entPath() const { return entPath_; }
    // Sets the entity file the entity stands for.
    void setEntPath(const halcyx::WideString& path) { entPath_ = path; }
    // The campaign id of a squad member (the "gsid" property); 0 or less when it has none.
    int32_t gsid() const { return gsid_; }
    void setGsid(int32_t id) { gsid_ = id; }
    // The entity's number within a run of clean entity records; -1 when none is assigned.
    int32_t streamNumber() const { return streamNumber_; }
    // Sets the entity's number within a run of clean entity records.
    void setStreamNumber(int32_t number) { streamNumber_ = number; }
    // The item type ("Item Type").
    const halcyx::WideString& itemType() const { return itemType_; }
    void setItemType(const halcyx::WideString& type) { itemType_ = type; }
    // Sets the display name (a character's portrait name).
    void setDisplayName(const halcyx::WideString& name) { displayName_ = name; }
    // The entity this one is attached to ("Attached").
    EntityHandle attached() const { return attached_; }
    // The trap this entity owns ("Trap").
    EntityHandle trap() const { return trap_; }
    // The vehicle the entity rides in ("Vehicle").
    EntityHandle vehicle() const { return vehicle_; }
    void setVehicle(EntityHandle vehicle) { vehicle_ = vehicle; }
    // True once reloadEntPath has re-read the entity's template.
    bool isTemplateReloaded() const { return templateReloaded_ != 0; }
    // The index of the owning player record.
    int32_t playerIndex() const { return playerIndex_; }
    // Gives the entity to another player record.
    void setPlayerIndex(int32_t index) { playerIndex_ = index; }
    // The errors logged against the entity; empty when nothing was logged.
    const halcyx::WideString& errorLog() const { return errorLog_; }
    // True once the entity asked to go and waits to be destroyed.
    bool isRemovalRequested() const { return removalRequested_ != 0; }
    // World time (seconds) at which think is due; 0: not scheduled.
    float nextEngineThink() const { return nextEngineThink_; }
    void setNextEngineThink(float time) { nextEngineThink_ = time; }
    // The game clock (ms) at which gameThink is due; 0: not scheduled.
    int64_t nextGameThink() const { return nextGameThink_; }
    // Schedules gameThink at a game clock time (0: not at all).
    void setNextGameThink(int64_t timeMs) { nextGameThink_ = timeMs; }
    // The overlay started by playOverlay.
    EntityHandle overlay() const { return overlay_; }
    // Grows whenever something a window shows of the entity changed (windows compare it with the value they drew).
    int32_t changeCount() const { return changeCount_; }
    // Counts a change, so that the windows showing the entity refresh.
    void markChanged() { ++changeCount_; }

    // ---- Ownership, light, sight and chance
    // True when the handle names an entity this one owns (a valid handle other than the null one).
    bool ownsEntity(EntityHandle handle);
    // Marks the entity and, through the owned entities not yet marked, all it owns.
    void markReachable();
    // True once markReachable reached the entity.
    bool isMarkedReachable() const { return reached_ != 0; }
    // The light at the entity, 0 to 1, asked of the world at most once per tick.
    float getLightLevel();
    // True when the world's visibility table records that this entity sees the target.
    bool seesEntity(EntityHandle target);
    // How this entity perceives the target: 1 seen, 2 sensed close by, 0 neither.
    int32_t getVisibility(EntityHandle target, bool perceive, bool ignoreHiding);
    // True when the entity sees the target (visibility 1 without perceiving or seeing through hiding).
    bool canSee(EntityHandle target);
    // The shared generator set to this entity's stream (its seed advanced by its table index).
    halcyx::Random& random();

    // ---- Relations and messages
    // How the entity feels about the target, -10 to 10; a driverless vehicle of player 0 feels nothing.
    int32_t getFeelingTowards(EntityHandle target);
    // True when the feeling towards the target is below 0.
    bool isEnemyOf(EntityHandle target);
    // True when the feeling towards the target is above 0.
    bool isFriendOf(EntityHandle target);
    // True when the feeling towards the target is 0.
    bool isNeutralTo(EntityHandle target);
    // True when the display name is the pull-tab currency's.
    bool isPullTabs();
    // True when the display name is the scrip currency's.
    bool isScrip();
    // Shows a text over the entity while it is shown (with an in-game screen).
    void floatText(const halcyx::WideString& text, halcyx::Color32 colour);
    // Adds a line for the entity to the message log (with an in-game screen).
    void postLogMessage(int32_t level, int32_t value1, int32_t value2, const halcyx::WideString& text);
    // Prints a formatted message prefixed with the class and display names.
    void debugMessage(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // As debugMessage, and keeps the text (one line each) in the entity's problem log.
    void reportProblem(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The colour of the entity's game messages: opaque cyan.
    static halcyx::Color32 messageColour();

    // Control codes of the frame lists (negative entries), with their operands.
    static constexpr int16_t CodeSequenceHook = -45; // onSequenceHook
    static constexpr int16_t CodeSoundA = -44;       // a sound cue
    static constexpr int16_t CodeAttackAt = -43;     // attack with the next three entries
    static constexpr int16_t CodeAttack = -42;       // attack with zeros
    static constexpr int16_t CodeSoundB = -41;       // a sound cue
    static constexpr int16_t CodeSoundC = -40;       // a sound cue
    static constexpr int16_t CodeOverlay = -6;       // playOverlay with the own sprite and sequence
    static constexpr int16_t CodeJump = -5;          // go to the entry the next entry names
    static constexpr int16_t CodeLoop = -4;          // go to the first entry
    static constexpr int16_t CodeDelay = -3;         // the next entry becomes the frame delay (ms)
    static constexpr int16_t CodePause = -2;         // wait the next entry's milliseconds, showing nothing
    // The control codes one step acts on at most before it gives up showing a frame.
    static constexpr int32_t MaxCodesPerStep = 64;
    // Operand entries that follow a control code.
    static int32_t operandCount(int16_t code);

    // The sound cue held back until the sequence has shown a frame; -1 for none.
    int32_t pendingSoundCue() const { return pendingSoundCue_; }
    // Plays the named sequence and takes its first step at once (scheduling think when unscheduled).
    bool setSequence(const halcyx::WideString& name) override;
    // Plays the first of a+b+c+d, a+b+c, a+b+d and a+b that exists; false (reported) when none does.
    bool setSequenceFromParts(const halcyx::WideString& a, const halcyx::WideString& b, const halcyx::WideString& c,
                              const halcyx::WideString& d);
    // One step of the sequence player: acts on the control codes up to the next frame and shows it.
    void advanceSequence();

    // Bit of the entity's flags: a fade-in is running (its progress is the drawing record's alpha).
    static constexpr uint8_t FlagFadeIn = 0x01;
    // Starts a fade-in from the ghost look.
    void startFadeIn() { entityFlags_ |= FlagFadeIn; }
    // True while a fade-in runs.
    bool isFadingIn() const { return (entityFlags_ & FlagFadeIn) != 0; }
    // Bit of the entity's flags: a unit loaded from one of the stock character files.
    static constexpr uint8_t FlagStockCharacter = 0x02;
    // Marks the unit as loaded from a stock character file (its EntPath names the file).
    void markStockCharacter() { entityFlags_ |= FlagStockCharacter; }
    // True for a unit loaded from a stock character file.
    bool isStockCharacter() const { return (entityFlags_ & FlagStockCharacter) != 0; }
    // Draws the ring the world gives a living unit underneath, then the frame: hidden entities as ghosts at half
    // opacity, a fade-in from the ghost to the own tints, a highlighted record in the highlight tints.
    void fillRenderInfo(halcyx::Render& render, halcyx::EntityRenderInfo& info) override;
    // How much of the current frame covers a point of its picture (0..1): the sprite hit value, for the map's
    // one-pixel pick.
    float pickCoverage(halcyx::Render& render, const halcyx::Point& point) override;

    // Resets the picture, the map part and the entity's own values; the names and links stay.
    void init() override;
    // The property list: placement, names, picture, timers, entity path and links.
    void describeProperties(EntityStream& stream) override;

    // ---- Properties, records and templates
    // Stores the parameter at index into its property (editorSet: the world editor's sheet); answers the old value.
    ToolBarParam applyPropertyValues(const std::vector<ToolBarParam>& params, int32_t index, bool editorSet);
    // One editor record per visible property.
    void getPropertyValues(std::vector<ToolBarParam>& params, bool editorSet);
    // Reads an "<esh>" block (deep: owned entities embedded; skipInstance: placement values kept).
    bool readProperties(halcyx::BIStream& in, bool deep, bool skipInstance);
    // Writes the "<esh>" block; true when the stream stays good.
    bool writeProperties(halcyx::BOStream& out, bool deep);
    // Writes every property for the world's checksum.
    bool writeChecksumProperties(halcyx::BOStream& out);
    // Writes one text row of the chosen columns (names when headerRow).
    bool printProperties(halcyx::TOStream& text, bool headerRow, std::vector<uint8_t>& columnFlags);
    // Flips the column flag of the property at index.
    void toggleColumnFlag(std::vector<uint8_t>& columnFlags, int32_t index);
    // Lists every property as a column choice and clears every column flag.
    void listColumns(std::vector<uint8_t>& columnFlags, std::vector<ToolBarParam>& params);
    // The streams and flags of the entity's own binary record.
    struct StreamContext {
        halcyx::BIStream* input = nullptr;  // set when reading
        halcyx::BOStream* output = nullptr; // set when writing
        bool deep = false;                  // owned linked entities written whole, others as null
        EntityHandle owner;                 // whose owned entities are written whole
    };
    // Writes one link of a binary record: in a deep write only an entity the context's owner owns, else null.
    static void writeRecordLink(halcyx::BOStream& out, EntityHandle link, const StreamContext& context);
    // Reads one link of a binary record into a fresh handle (null after a failure); nothing it replaces is touched.
    static EntityHandle readLinkedEntity(halcyx::BIStream& in);
    // Reads a binary record (deep, no owner); true when the stream stays good.
    bool readStreamRecord(halcyx::BIStream& in);
    // Writes the binary record with this entity as owner; true when the stream stays good.
    bool writeStreamRecord(halcyx::BOStream& out, bool deep);
    // Re-reads the entity's template file ("EntPath"), keeping the placement values.
    void reloadEntPath();
    // The same, with the file's bytes already read by the caller (a kept copy of the file at the
    // entity path); the path's checks still apply.
    void reloadEntPath(const halcyx::String& fileBytes);
    // Drops the drive and core folder a path saved from the editor may carry ("/c:/kyv/core/entities/a.ent"
    // becomes "entities/a.ent", letter case aside); true when it did.
    static bool stripCorePrefix(halcyx::WideString& path);
    // A new entity of the same class with the same property values and owned copies; null on failure.
    EntityHandle clone();

    // ---- Life cycle, sequences and sound
    // Reserved; plain entity: does nothing.
    virtual void entityReserved1() {}
    // Plain entity: registers the tag name, tells an owned trap it is attached (Actor, BaseAI, Breakable, CaptureItem and 12 more override).
    virtual void postLoad();
    // Plain entity: does nothing (Actor, Container, Radiation, Sneak, Vehicle override).
    virtual void onSpawn() {}
    // Reserved; plain entity: does nothing (Actor, Container override).
    virtual void actorReserved1() {}
    // Reserved; plain entity: does nothing (Actor override).
    virtual void actorReserved2() {}
    // Plain entity: destroys what it owns and leaves play (Actor, BaseAI, CombatFX, Container and 9 more override).
    virtual void destroy();
    // Plain entity: asks to go: destroyed at the first tick it is not shown.
    virtual void remove();
    // Plain entity: destroys (the reason is ignored).
    virtual void removeWithReason(const halcyx::WideString& reason);
    // Plain entity: every other entity in its map box is asked to go with the reason "explode" (Breakable and
    // StateBreakable override).
    virtual void explode();
    // Plain entity: does nothing (CaptureInvItem, CaptureItem override): a capture flag goes back to its home.
    virtual void returnHome() {}
    // Plain entity: does nothing (Actor override).
    virtual void setRestartSnapshot(bool /*keep*/) {}
    // Plain entity: does nothing (Actor override).
    virtual void keepRestartSnapshot() {}
    // Plain entity: asks to go (remove) (Actor, Alarm, BaseAI, Breakable and 25 more override).
    virtual void reset();
    // Reserved; plain entity: does nothing (Actor override).
    virtual void actorReserved3(int32_t /*value*/) {}
    // Plain entity: does nothing (RotatingDoor override): the world editor has placed or moved the entity.
    virtual void onPlaced() {}
    // Plain entity: does nothing (Actor, CombatFX, Container, Deathtrap and 9 more override).
    virtual void onSequenceEnd() {}
    // Reserved; plain entity: does nothing.
    virtual void entityReserved2() {}
    // Reserved; plain entity: does nothing.
    virtual void entityReserved3() {}
    // Reserved; plain entity: does nothing.
    virtual void entityReserved4(int32_t /*value*/) {}
    // Plain entity: the render's hit value of the current frame at the point; 0 without a sprite.
    virtual int32_t hitTestSprite(halcyx::Render& render, const halcyx::Point& point)
    {
        return spriteHitValue(render, point);
    }
    // Plain entity: runs think and gameThink when due, then goes when asked to and not shown (Actor, Light override).
    virtual void update();
    // Plain entity: does nothing (Actor, BaseAI, Breakable, CaptureItem and 23 more override).
    virtual void think() {}
    // Plain entity: does nothing (BaseAI, Consumable, Door, Radiation and 4 more override).
    virtual void gameThink() {}
    // Plain entity: does nothing (Actor, CombatFX, Container, Door and 8 more override).
    virtual void playSound(int32_t /*event*/) {}
    // Plain entity: an empty text (Actor, Container, VehicleWeapon, Weapon override).
    virtual halcyx::WideString getRustleSound() { return halcyx::WideString(); }
    // Reserved; plain entity: does nothing (Actor override).
    virtual void actorReserved4(int32_t /*value*/) {}
    // Reserved; plain entity: the zero vector.
    virtual halcyx::Vector3 entityReserved5() { return halcyx::Vector3(); }
    // Plain entity: does nothing (Light override): the frame relative to the Attached entity it follows.
    virtual void setAttachFrame(const halcyx::Matrix34& /*frame*/) {}

    // ---- Links and names
    // Plain entity: stores the Attached link (Light override).
    virtual void setAttached(EntityHandle attached);
    // Plain entity: stores the custom name.
    virtual void setCustomName(const halcyx::WideString& name);
    // Plain entity: the custom name.
    virtual halcyx::WideString getCustomName();
    // Plain entity: the display name.
    virtual halcyx::WideString getDisplayName();
    // Plain entity: an empty text (Actor override).
    virtual halcyx::WideString getHealthText() { return halcyx::WideString(); }
    // Plain entity: "None" (Actor override): the race type.
    virtual halcyx::WideString getTypeName() { return halcyx::WideString("None"); }
    // Reserved; plain entity: an empty text.
    virtual halcyx::WideString entityReserved6() { return halcyx::WideString(); }
    // Plain entity: the display name (items override).
    virtual halcyx::WideString getName();

    // ---- Items
    // Plain entity: "other" (items override).
    virtual halcyx::WideString getItemCategory() { return halcyx::WideString("other"); }
    // Plain entity: the default use result (Actor, Alarm, Book, CaptureItem and 18 more override).
    virtual UseResult use(EntityHandle /*user*/, EntityHandle /*target*/) { return defaultUseResult(); }
    // Plain entity: the null handle (items override).
    virtual EntityHandle splitStack(int32_t /*count*/) { return EntityHandle(); }
    // Plain entity: false (items override).
    virtual bool mergeStack(EntityHandle /*item*/, int32_t /*count*/) { return false; }
    // Plain entity: false (items override): true when the item may share one stack with this one.
    virtual bool canMergeWith(EntityHandle /*item*/) { return false; }
    // Plain entity: true (items override).
    virtual bool canBeRemoved() { return true; }
    // Plain entity: does nothing (items override).
    virtual void setCanBeRemoved(bool /*removable*/) {}
    // Plain entity: does nothing (items override).
    virtual void setBeenApplied(bool /*applied*/) {}
    // Plain entity: false (items override).
    virtual bool isUnique() { return false; }
    // Plain entity: does nothing (items override).
    virtual void setUnique(bool /*unique*/) {}
    // Reserved; plain entity: true (items override).
    virtual bool itemReserved2(int32_t /*value*/) { return true; }
    // Plain entity: the shared all-zero requirements (items override).
    virtual const Stats* getRequirements();
    // Plain entity: does nothing (items override).
    virtual void setHolder(EntityHandle /*holder*/, int32_t /*slot*/) {}
    // Reserved; plain entity: does nothing (items override).
    virtual void itemReserved3(int32_t /*value1*/, int32_t /*value2*/) {}
    // Reserved; plain entity: does nothing (Trap override).
    virtual void trapReserved1(int32_t /*value*/) {}
    // Plain entity: does nothing (CaptureInvItem override): the item has left a unit's pack.
    virtual void onRemovedFromInventory(EntityHandle /*formerHolder*/) {}
    // Plain entity: 0 (items, Actor override).
    virtual int32_t getQuantity() { return 0; }
    // Plain entity: 0 (items override).
    virtual int32_t getNLCount() { return 0; }
    // Plain entity: false (items override).
    virtual bool isLootable() { return false; }
    // Plain entity: does nothing (Actor override).
    virtual void setLink(EntityHandle /*link*/) {}
    // Plain entity: 0 (items, Actor, Inventory override).
    virtual int32_t getValueBase() { return 0; }
    // Plain entity: 0 (items override).
    virtual int32_t getRankRequirement() { return 0; }
    // Plain entity: 0.0 (items, Actor, Inventory override).
    virtual float getTotalWeight() { return 0.0f; }
    // Plain entity: does nothing (items override).
    virtual void setQuantity(int32_t /*quantity*/) {}
    // Plain entity: does nothing (items override).
    virtual void setNLCount(int32_t /*count*/) {}
    // Plain entity: sets Broken; false when it already was.
    virtual bool markBroken();
    // Plain entity: Broken.
    virtual bool isBroken();
    // Plain entity: clears Broken; false when it was not set.
    virtual bool clearBroken();
    // Plain entity: 15 (PowerNode, Trap override).
    virtual int32_t getArmourClass() { return 15; }

    // ---- Characters: attributes, rank, actions and posture
    // Plain entity: 0 (Actor override).
    virtual AttributeChanges* getAttributeChanges() { return 0; }
    // Plain entity: false (Actor override): level changes applied to the character.
    virtual bool applyLevelChanges(const AttributeChanges& /*changes*/, bool /*refuseExperience*/, bool /*check*/)
    {
        return false;
    }
    // Plain entity: false (Actor override).
    virtual bool applyAttributeChanges(const AttributeChanges& /*changes*/, bool /*announce*/) { return false; }
    // Plain entity: false (Actor override).
    virtual bool applyCharacter(const CharacterBlock& /*character*/, bool /*keepItems*/, bool /*keepPosition*/)
    {
        return false;
    }
    // Plain entity: -1 (Actor override).
    virtual int32_t getStartIndex() { return -1; }
    // Plain entity: does nothing (Actor override).
    virtual void setStartIndex(int32_t /*index*/) {}
    // Plain entity: 0.0 (Actor override).
    virtual float getDamageFraction() { return 0.0f; }
    // Reserved; plain entity: 0.0 (Actor override).
    virtual float actorReserved12() { return 0.0f; }
    // Reserved; plain entity: 0.0 (Actor override).
    virtual float actorReserved13() { return 0.0f; }
    // Reserved; plain entity: 0.0 (Actor override).
    virtual float actorReserved14() { return 0.0f; }
    // Reserved; plain entity: 0.0 (Actor override).
    virtual float actorReserved15() { return 0.0f; }
    // Reserved; plain entity: 0.0 (Actor override).
    virtual float actorReserved16() { return 0.0f; }
    // Reserved; plain entity: 0.0 (Actor override).
    virtual float actorReserved17() { return 0.0f; }
    // Reserved; plain entity: 0.0 (Actor override).
    virtual float actorReserved18() { return 0.0f; }
    // The status value a consumable changes, by a random amount in low..high; plain entity: does nothing
    // (Consumable override).
    virtual void setStatusEffect(const halcyx::WideString& /*status*/, int32_t /*low*/, int32_t /*high*/) {}
    // Reserved; plain entity: does nothing (Consumable override).
    virtual void consumableReserved2(int32_t /*value1*/, int32_t /*value2*/) {}
    // Plain entity: does nothing (Consumable override): puts every enabled effect on the attached unit at once.
    virtual void applyAllEffects() {}
    // Plain entity: 0.0 (Consumable override): how well the item heals the actor; 0 for no use.
    virtual float getHealValue(EntityHandle /*actor*/) { return 0.0f; }
    // Plain entity: 0.0 (Consumable override): 1.0 for an item that raises primary statistics for a while.
    virtual float getBoostValue(EntityHandle /*actor*/) { return 0.0f; }
    // Plain entity: 0.0 (Consumable override): how well the item cures the actor's radiation; 0 for no use.
    virtual float getRadiationCureValue(EntityHandle /*actor*/) { return 0.0f; }
    // Plain entity: 0.0 (Consumable override): how well the item cures the actor's poison; 0 for no use.
    virtual float getPoisonCureValue(EntityHandle /*actor*/) { return 0.0f; }
    // Reserved; plain entity: false (Actor override).
    virtual bool actorReserved19() { return false; }
    // Plain entity: an empty text (Actor override).
    virtual halcyx::WideString getRankName() { return halcyx::WideString(); }
    // Plain entity: 0 (Actor override).
    virtual int32_t getRankNumber() { return 0; }
    // Plain entity: 0 (Actor override).
    virtual int32_t compareRank(EntityHandle /*other*/) { return 0; }
    // Plain entity: does nothing: the posture and stance back to standing for a recruit made ready.
    virtual void resetPostureState() {}
    // Plain entity: does nothing: the holder holds the item in the equipment slot.
    virtual void onEquipped(EntityHandle /*holder*/, int32_t /*slot*/) {}
    // Reserved; plain entity: an empty text (Actor override).
    virtual halcyx::WideString actorReserved20() { return halcyx::WideString(); }
    // Plain entity: 0 (Actor override).
    virtual int32_t getReputation() { return 0; }
    // Plain entity: 0 (Actor override).
    virtual int32_t getMissionsCompleted() { return 0; }
    // Reserved; plain entity: does nothing (Actor override).
    virtual void actorReserved21(int32_t /*value*/) {}
    // Plain entity: does nothing (Actor override).
    virtual void addReputation(int32_t /*amount*/) {}
    // Reserved; plain entity: false (Actor override).
    virtual bool actorReserved22() { return false; }
    // Reserved; plain entity: 0 (Actor override).
    virtual int32_t actorReserved23(int32_t /*value*/) { return 0; }
    // Plain entity: does nothing (Actor, Vehicle override).
    virtual void setAction(const halcyx::WideString& /*action*/, bool /*force*/) {}
    // Plain entity: an empty text (Actor, Container, Door, PowerNode and 2 more override).
    virtual halcyx::WideString getCurrentAction() { return halcyx::WideString(); }
    // Plain entity: false (Actor, Vehicle override).
    virtual bool isIdle() { return false; }
    // Plain entity: false (Actor, Vehicle override).
    virtual bool isMoving() { return false; }
    // Plain entity: false (Actor override).
    virtual bool isClimbing() { return false; }
    // Plain entity: false (Actor override).
    virtual bool isIdleOrMoving() { return false; }
    // Plain entity: false (Actor override).
    virtual bool isKnockedDown() { return false; }
    // Plain entity: does nothing (Actor override).
    virtual void getUp() {}
    // Reserved; plain entity: false (Actor, Vehicle override).
    virtual bool actorReserved24() { return false; }
    // Reserved; plain entity: false (Actor, Vehicle override).
    virtual bool actorReserved25() { return false; }
    // Reserved; plain entity: does nothing (Actor override).
    virtual void actorReserved26(int32_t /*value*/) {}
    // Reserved; plain entity: does nothing (Actor override).
    virtual void actorReserved27(int32_t /*value*/) {}
    // Reserved; plain entity: false (Actor override).
    virtual bool actorReserved28() { return false; }
    // Reserved; plain entity: 1.0 (Actor override).
    virtual float actorReserved29() { return 1.0f; }
    // Plain entity: false (Actor override).
    virtual bool isOverloaded() { return false; }
    // Plain entity: false (Actor override).
    virtual bool isStanding() { return false; }
    // Plain entity: false (Actor override).
    virtual bool isCrouching() { return false; }
    // Plain entity: false (Actor override).
    virtual bool isProne() { return false; }
    // Plain entity: 0 (Actor override).
    virtual int32_t getSelectedStance() { return 0; }
    // Plain entity: does nothing (Actor override).
    virtual void changePosture(int32_t /*posture*/) {}
    // Plain entity: does nothing (Actor override): takes the named posture at once, without the steps between.
    virtual void forcePosture(const halcyx::WideString& /*posture*/) {}
    // Plain entity: false (Actor, Trap override).
    virtual bool isHidden() { return false; }
    // Plain entity: an empty text (Actor override).
    virtual halcyx::WideString getPosture() { return halcyx::WideString(); }
    // Reserved; plain entity: does nothing (Actor override).
    virtual void actorReserved30(int32_t /*value*/) {}
    // Plain entity: false (Actor override).
    virtual bool isBurrowed() { return false; }
    // Reserved; plain entity: does nothing (Actor override).
    virtual void actorReserved31(int32_t /*value*/) {}
    // Reserved; plain entity: false (Actor override).
    virtual bool actorReserved32(int32_t /*value1*/, int32_t /*value2*/) { return false; }

    // ---- Skills and trading
    // Plain entity: the default use result (items, Actor, Container, Door and 4 more override).
    virtual UseResult applySkill(const halcyx::WideString& /*skill*/, EntityHandle /*user*/, EntityHandle /*tool*/)
    {
        return defaultUseResult();
    }
    // Plain entity: an empty text (Actor override).
    virtual halcyx::WideString getActiveSkillName() { return halcyx::WideString(); }
    // Reserved; plain entity: the null handle (Actor override).
    virtual EntityHandle actorReserved33() { return EntityHandle(); }
    // Reserved; plain entity: 0 (Actor override).
    virtual int32_t actorReserved34() { return 0; }
    // Plain entity: true only for "None" (Lockpick, RepairObject, SkillConsumable override).
    virtual bool appliesSkill(const halcyx::WideString& skill);
    // Plain entity: false (items, Actor, Container, Door and 4 more override).
    virtual bool getApplicableSkill(halcyx::WideString& /*skill*/) { return false; }
    // Plain entity: false (items, usables, Actor override).
    virtual bool isUsableBy(EntityHandle /*user*/, bool /*quiet*/) { return false; }
    // Plain entity: false (items answer true; Trap's laying check).
    virtual bool allowsInteraction(EntityHandle /*user*/, EntityHandle /*target*/) { return false; }
    // Plain entity: false (Trap: refused only for another trap near the user).
    virtual bool layingBlockedByTrap(EntityHandle /*user*/, EntityHandle /*target*/) { return false; }
    // Plain entity: false (Actor override).
    virtual bool isGeneral() { return false; }
    // Plain entity: false (Actor override).
    virtual bool isRecruitMaster() { return false; }
    // Plain entity: false (Actor override).
    virtual bool isQuarterMaster() { return false; }
    // Plain entity: false (Actor override).
    virtual bool canBarter() { return false; }
    // Plain entity: false (Actor override).
    virtual bool bartersInScrip() { return false; }
    // Plain entity: false (Actor override).
    virtual bool canGamble() { return false; }
    // Plain entity: false (Actor override).
    virtual bool canBarterNow() { return false; }
    // Plain entity: false (Actor override).
    virtual bool canGambleNow() { return false; }
    // Plain entity: 0 (RepairObject override).
    virtual int32_t getRepairDifficulty() { return 0; }
    // Plain entity: 0.0 (Actor override).
    virtual float getKnockDownChance(EntityHandle /*attacker*/) { return 0.0f; }
    // Plain entity: does nothing (Actor override).
    virtual void wakeUp() {}

    // ---- Actions, combat and equipment
    // Reserved; plain entity: the default use result (Actor override).
    virtual UseResult actorReserved35(int32_t /*value1*/, int32_t /*value2*/) { return defaultUseResult(); }
    // Reserved; plain entity: the default use result (Actor override).
    virtual UseResult actorReserved36(int32_t /*value1*/, int32_t /*value2*/, int32_t /*value3*/)
    {
        return defaultUseResult();
    }
    // Reserved; plain entity: the default use result (Actor override).
    virtual UseResult actorReserved37(int32_t /*value1*/, int32_t /*value2*/) { return defaultUseResult(); }
    // Reserved; plain entity: the default use result (Actor override).
    virtual UseResult actorReserved38(int32_t /*value1*/, int32_t /*value2*/) { return defaultUseResult(); }
    // Reserved; plain entity: the default use result (Actor override).
    virtual UseResult actorReserved39(int32_t /*value*/) { return defaultUseResult(); }
    // Reserved; plain entity: the default use result (Actor override).
    virtual UseResult actorReserved40(int32_t /*value*/) { return defaultUseResult(); }
    // Reserved; plain entity: does nothing (Actor override).
    virtual void actorReserved41(int32_t /*value*/) {}
    // Reserved; plain entity: false (Actor override).
    virtual bool actorReserved42(int32_t /*value*/) { return false; }
    // Reserved; plain entity: false (Actor override).
    virtual bool actorReserved43(int32_t /*value*/) { return false; }
    // Reserved; plain entity: false (Actor override).
    virtual bool actorReserved44(int32_t /*value*/) { return false; }
    // Reserved; plain entity: false (Actor override).
    virtual bool actorReserved45(int32_t /*value*/) { return false; }
    // Reserved; plain entity: false (Actor override).
    virtual bool actorReserved46(int32_t /*value*/) { return false; }
    // Reserved; plain entity: false (Actor override).
    virtual bool actorReserved47(int32_t /*value*/) { return false; }
    // Reserved; plain entity: false (Actor override).
    virtual bool actorReserved48(int32_t /*value*/) { return false; }
    // Reserved; plain entity: false (Actor override).
    virtual bool actorReserved49(int32_t /*value*/) { return false; }
    // Plain entity: false (Actor override).
    virtual bool isStunned(bool /*includeKnockedOut*/) { return false; }
    // Plain entity: false (Actor override).
    virtual bool isUnconscious() { return false; }
    // Reserved; plain entity: false (Actor override).
    virtual bool actorReserved50() { return false; }
    // Reserved; plain entity: -1 (Actor override).
    virtual int32_t actorReserved51(int32_t /*value*/) { return -1; }
    // Reserved; plain entity: false (Actor override).
    virtual bool actorReserved52() { return false; }
    // Plain entity: does nothing (Actor, ScenaryMove, Unusable, Vehicle override).
    virtual void moveStep() {}
    // Plain entity: does nothing (Actor, Vehicle, VehicleWeapon override).
    virtual void moveTo(const halcyx::Vector3& /*destination*/, bool /*run*/, float /*stopDistance*/,
                        float /*budgetScale*/, bool /*flag*/)
    {
    }
    // Plain entity: the entity's position (Actor override).
    virtual halcyx::Vector3 getPosition();
    // Reserved; plain entity: the null handle (Actor override).
    virtual EntityHandle actorReserved53() { return EntityHandle(); }
    // Reserved; plain entity: false (Actor override).
    virtual bool actorReserved54(int32_t /*value1*/, int32_t /*value2*/) { return false; }
    // Reserved; plain entity: false (Actor override).
    virtual bool actorReserved55(int32_t /*value1*/, int32_t /*value2*/) { return false; }
    // Reserved; plain entity: false (Actor override).
    virtual bool actorReserved56(int32_t /*value1*/, int32_t /*value2*/) { return false; }
    // Reserved; plain entity: false.
    virtual bool entityReserved8(int32_t /*value*/) { return false; }
    // Plain entity: false (Actor, Breakable, PowerNode, ScienceSwitch and 3 more override).
    virtual bool isAlive() { return false; }
    // Plain entity: false (Actor override).
    virtual bool isKnockedOut() { return false; }
    // Plain entity: does nothing (Vehicle override): appends every crew member, changing nothing.
    virtual void getCrew(std::vector<EntityHandle>& /*crew*/) {}
    // Plain entity: the default use result (Actor override): starts picking up a count of the item.
    virtual UseResult pickUp(EntityHandle /*item*/, int32_t /*count*/) { return defaultUseResult(); }
    // Plain entity: does nothing (Actor override).
    virtual void onSequenceHook() {}
    // Reserved; plain entity: the default use result.
    virtual UseResult entityReserved9(int32_t /*value1*/, int32_t /*value2*/, int32_t /*value3*/)
    {
        return defaultUseResult();
    }
    // Reserved; plain entity: the default combat reply (Actor override).
    virtual AttackCheck actorReserved57(int32_t /*value1*/, int32_t /*value2*/) { return defaultCombatReply(); }
    // Reserved; plain entity: the default combat reply (Actor override).
    virtual AttackCheck actorReserved58(int32_t /*value*/) { return defaultCombatReply(); }
    // Plain entity: the default combat reply (Actor, VehicleWeapon override).
    virtual AttackCheck requestAttack(EntityHandle /*target*/, int32_t /*location*/, bool /*ignoreTargetBlock*/)
    {
        return defaultCombatReply();
    }
    // Reserved; plain entity: the default combat reply (Actor, VehicleWeapon override).
    virtual AttackCheck actorReserved59(int32_t /*value*/) { return defaultCombatReply(); }
    // Plain entity: does nothing (Actor, Breakable, Door, PowerNode and 4 more override).
    virtual void takeDamage(CombatMessage& /*message*/) {}
    // Plain entity: does nothing (Actor override).
    virtual void onHearCombat(const CombatMessage& /*message*/) {}
    // Plain entity: does nothing (Actor override): an attack that missed the entity came its way.
    virtual void noticeAttack(const CombatMessage& /*message*/) {}
    // Plain entity: does nothing (Actor override): queues that many ricochet sounds of its attack.
    virtual void queueRicochetSounds(int32_t /*count*/) {}
    // Reserved; plain entity: does nothing (Actor override).
    virtual void actorReserved60(int32_t /*value1*/, int32_t /*value2*/, int32_t /*value3*/, int32_t /*value4*/,
                                 int32_t /*value5*/, int32_t /*value6*/)
    {
    }
    // Reserved; plain entity: does nothing (Actor override).
    virtual void actorReserved61(int32_t /*value1*/, int32_t /*value2*/, int32_t /*value3*/, int32_t /*value4*/) {}
    // Reserved; plain entity: does nothing (Actor, Trap override).
    virtual void actorReserved62(int32_t /*value*/) {}
    // Reserved; plain entity: does nothing (Actor override).
    virtual void actorReserved63(int32_t /*value*/) {}
    // Reserved; plain entity: false.
    virtual bool entityReserved10() { return false; }
    // Plain entity: does nothing (Actor, Deathtrap, VehicleWeapon override).
    virtual void attack(const halcyx::Integer3& /*offset*/) {}
    // Plain entity: the null handle (Actor override).
    virtual EntityHandle getActiveItem() { return EntityHandle(); }
    // Reserved; plain entity: the null handle (Actor override).
    virtual EntityHandle actorReserved64() { return EntityHandle(); }
    // Reserved; plain entity: the default use result (Actor override).
    virtual UseResult actorReserved65() { return defaultUseResult(); }
    // Plain entity: the default use result (Actor override).
    virtual UseResult reload(int32_t /*hand*/, bool /*quiet*/) { return defaultUseResult(); }
    // Reserved; plain entity: false (Actor override).
    virtual bool actorReserved66() { return false; }
    // Reserved; plain entity: false (Actor override).
    virtual bool actorReserved67() { return false; }
    // Reserved; plain entity: does nothing (Actor override).
    virtual void actorReserved68() {}
    // Plain entity: does nothing (Actor override).
    virtual void onLevelUp(int32_t /*level*/) {}
    // Reserved; plain entity: the null handle (Actor override).
    virtual EntityHandle actorReserved69() { return EntityHandle(); }
    // Plain entity: 0 (Actor override): the worth of the whole item stack from this side of a trade.
    virtual int32_t tradePrice(EntityHandle /*partner*/, EntityHandle /*item*/) { return 0; }
    // Plain entity: 0 (Actor override): what the partner pays this side for the whole item stack.
    virtual int32_t salePrice(EntityHandle /*partner*/, EntityHandle /*item*/) { return 0; }
    // Plain entity: 0 (Actor, Inventory override): the units held that may stack with the item.
    virtual int32_t countItemsLike(EntityHandle /*item*/) { return 0; }
    // Plain entity: the default use result (Actor override).
    virtual UseResult equipItem(EntityHandle /*item*/, EntityHandle& /*replaced*/, int32_t /*slot*/, bool /*quiet*/)
    {
        return defaultUseResult();
    }
    // Plain entity: the default use result (Actor override).
    virtual UseResult unequipSlot(int32_t /*slot*/, EntityHandle& /*removed*/) { return defaultUseResult(); }
    // Reserved; plain entity: the default use result (Actor override).
    virtual UseResult actorReserved73(int32_t /*value1*/, int32_t /*value2*/) { return defaultUseResult(); }
    // Plain entity: the default use result (Actor, Container, Inventory, Vehicle override).
    virtual UseResult addItem(EntityHandle /*item*/, EntityHandle& /*holder*/, int32_t /*count*/, bool /*force*/)
    {
        return defaultUseResult();
    }
    // Plain entity: the default use result (Actor override): takes the item out of the inventory, or out of its
    // equipment slot when equipped, leaving what was taken out in released.
    virtual UseResult releaseItem(EntityHandle /*item*/, EntityHandle& /*released*/) { return defaultUseResult(); }
    // Plain entity: the default use result (Actor, Container, Inventory, Vehicle override).
    virtual UseResult removeItem(EntityHandle /*item*/, EntityHandle& /*removed*/, int32_t /*count*/, int32_t /*flags*/)
    {
        return defaultUseResult();
    }
    // Reserved; plain entity: the default use result (Actor override).
    virtual UseResult actorReserved74(int32_t /*value1*/, int32_t /*value2*/) { return defaultUseResult(); }
    // Reserved; plain entity: the default use result (Actor override).
    virtual UseResult actorReserved75(int32_t /*value1*/, int32_t /*value2*/) { return defaultUseResult(); }
    // Reserved; plain entity: the default use result (Actor override).
    virtual UseResult actorReserved76(int32_t /*value1*/, int32_t /*value2*/, int32_t /*value3*/)
    {
        return defaultUseResult();
    }
    // Reserved; plain entity: the default use result (Actor override).
    virtual UseResult actorReserved77(int32_t /*value1*/, int32_t /*value2*/, int32_t /*value3*/)
    {
        return defaultUseResult();
    }
    // Reserved; plain entity: the default use result (Actor override).
    virtual UseResult actorReserved78(int32_t /*value1*/, int32_t /*value2*/, int32_t /*value3*/, int32_t /*value4*/)
    {
        return defaultUseResult();
    }
    // Reserved; plain entity: the default use result (Actor override).
    virtual UseResult actorReserved79(int32_t /*value1*/, int32_t /*value2*/) { return defaultUseResult(); }
    // Reserved; plain entity: the default use result (Actor override).
    virtual UseResult actorReserved80(int32_t /*value1*/, int32_t /*value2*/) { return defaultUseResult(); }
    // Reserved; plain entity: the default use result (Actor override).
    virtual UseResult actorReserved81(int32_t /*value1*/, int32_t /*value2*/, int32_t /*value3*/, int32_t /*value4*/)
    {
        return defaultUseResult();
    }
    // Reserved; plain entity: the default use result (Actor override).
    virtual UseResult actorReserved82(int32_t /*value1*/, int32_t /*value2*/, int32_t /*value3*/)
    {
        return defaultUseResult();
    }
    // Reserved; plain entity: the default use result (Actor, Container, Vehicle override).
    virtual UseResult actorReserved83(int32_t /*value1*/, int32_t /*value2*/, int32_t /*value3*/)
    {
        return defaultUseResult();
    }
    // Reserved; plain entity: the default use result (Actor override).
    virtual UseResult actorReserved84(int32_t /*value1*/, int32_t /*value2*/) { return defaultUseResult(); }
    // Reserved; plain entity: does nothing (Actor override).
    virtual void actorReserved85(int32_t /*value*/) {}
    // Reserved; plain entity: does nothing (Actor override).
    virtual void actorReserved86() {}
    // Reserved; plain entity: false (Actor override).
    virtual bool actorReserved87(int32_t /*value*/) { return false; }
    // Reserved; plain entity: false (Actor override).
    virtual bool actorReserved88() { return false; }
    // Reserved; plain entity: false (Actor override).
    virtual bool actorReserved89() { return false; }
    // Plain entity: the null handle (Actor override): the item of a place, a natural weapon for an empty hand.
    virtual EntityHandle getItemInSlot(int32_t /*slot*/) { return EntityHandle(); }
    // Plain entity: the null handle (Actor override): the item stored in a place, null for an empty one.
    virtual EntityHandle placeItem(int32_t /*place*/) { return EntityHandle(); }
    // Reserved; plain entity: the default use result (Actor override).
    virtual UseResult actorReserved90(int32_t /*value*/) { return defaultUseResult(); }
    // Reserved; plain entity: false (Actor override): an equipped item carries the tag name.
    virtual bool actorReserved91(const halcyx::WideString& /*tag*/) { return false; }
    // Reserved; plain entity: false (Actor override).
    virtual bool actorReserved92(EntityHandle /*item*/) { return false; }
    // Plain entity: false (Actor, Inventory override): a carried item has the tag name.
    virtual bool holdsItemTagged(const halcyx::WideString& /*tag*/) { return false; }
    // Plain entity: false (Actor, Inventory override): the item is carried (stale entries dropped first).
    virtual bool holdsItem(EntityHandle /*item*/) { return false; }
    // Plain entity: an equipped or a carried item has the tag name (Container override).
    virtual bool hasItemTagged(const halcyx::WideString& tag);
    // Plain entity: the item is equipped or carried.
    virtual bool hasItem(EntityHandle item);
    // Reserved; plain entity: the default use result (Actor override).
    virtual UseResult actorReserved95(int32_t /*value1*/, int32_t /*value2*/, int32_t /*value3*/)
    {
        return defaultUseResult();
    }
    // Plain entity: the default use result (Actor override).
    virtual UseResult canEquip(EntityHandle /*item*/) { return defaultUseResult(); }
    // Plain entity: the default use result (Actor override).
    virtual UseResult checkRange(EntityHandle /*target*/) { return defaultUseResult(); }
    // Reserved; plain entity: an empty text (Actor override).
    virtual halcyx::WideString actorReserved96() { return halcyx::WideString(); }

    // ---- Attributes, status, experience and waypoints
    // Plain entity: the shared all-zero attributes (Actor, Breakable, StateBreakable, Vehicle override).
    virtual const Attributes* getAttributes();
    // Plain entity: the shared all-zero attributes (Actor override): the effective block.
    virtual const Attributes* getEffectiveAttributes();
    // Plain entity: the shared all-zero attributes (Actor override).
    virtual const Attributes* getModifierAttributes();
    // Plain entity: the shared all-zero attributes (Actor override).
    virtual const Attributes* getBaseAttributes();
    // Reserved; plain entity: does nothing (Actor override).
    virtual void actorReserved98(int32_t /*value*/) {}
    // Plain entity: the shared all-zero status (Actor, Breakable, StateBreakable, Vehicle override).
    virtual const ActorStatus* getStatus();
    // Reserved; plain entity: does nothing (Actor override).
    virtual void actorReserved99(int32_t /*value*/) {}
    // Reserved; plain entity: does nothing (Actor override).
    virtual void actorReserved100(int32_t /*value*/) {}
    // Plain entity: does nothing (Actor override).
    virtual void realTimeUpdate(float /*factor*/) {}
    // Plain entity: 0.0 (Actor override).
    virtual float getActionPoints() { return 0.0f; }
    // Plain entity: 0.0 (Actor override).
    virtual float getActionPointFraction() { return 0.0f; }
    // Plain entity: does nothing (Actor override).
    virtual void onRoundEnd(int32_t /*round*/) {}
    // Plain entity: false (Actor override).
    virtual bool isMale() { return false; }
    // Plain entity: false (Actor override).
    virtual bool isFemale() { return false; }
    // Plain entity: "Male", "Female" or "Thing".
    virtual halcyx::WideString getSexName();
    // Plain entity: "None" (Actor override).
    virtual halcyx::WideString getRaceType() { return halcyx::WideString("None"); }
    // Reserved; plain entity: does nothing (Actor override).
    virtual void actorReserved101(int32_t /*value1*/, int32_t /*value2*/, int32_t /*value3*/) {}
    // Reserved; plain entity: does nothing (Actor override).
    virtual void actorReserved102(int32_t /*value1*/, int32_t /*value2*/, int32_t /*value3*/) {}
    // Reserved; plain entity: 0 (Actor, Vehicle override).
    virtual int32_t actorReserved103(int32_t /*value1*/, int32_t /*value2*/, int32_t /*value3*/) { return 0; }
    // Plain entity: false (Actor override).
    virtual bool gainExperience(int32_t /*amount*/) { return false; }
    // Plain entity: 0 (Actor override).
    virtual int32_t getLevel() { return 0; }
    // Plain entity: nothing (Actor override): the level a unit read from a file is raised to when it is loaded.
    virtual void setLoadLevel(int32_t /*level*/) {}
    // Plain entity: nothing (Actor override): drops the items held to replace the equipped ones
    // as a file is read, so that a read unit keeps the items it was written with.
    virtual void discardPendingSlotItems() {}
    // Reserved; plain entity: does nothing (Actor override).
    virtual void actorReserved104() {}
    // Plain entity: does nothing (Actor override).
    virtual void checkLevelUp() {}
    // Plain entity: -1 (Actor override).
    virtual int32_t getLevelFromExperience() { return -1; }
    // Plain entity: 0 (Actor override).
    virtual int32_t experienceWorth() { return 0; }
    // Plain entity: does nothing (Actor override).
    virtual void addRadiation(float /*amount*/) {}
    // Reserved; plain entity: does nothing (Actor override).
    virtual void actorReserved105(int32_t /*value*/) {}
    // Plain entity: does nothing (Actor override).
    virtual void checkOverdose(int32_t /*amount*/) {}
    // Plain entity: does nothing (Actor override).
    virtual void slowUpdate(float /*periods*/) {}
    // Plain entity: false (Actor override).
    virtual bool isAlwaysFriend() { return false; }
    // Plain entity: does nothing (Actor override).
    virtual void applyStatusChange(const ActorStatus& /*change*/, bool /*announce*/) {}
    // Plain entity: 0 (Actor override).
    virtual int32_t getHitPoints() { return 0; }
    // Reserved; plain entity: false (Actor override).
    virtual bool actorReserved106() { return false; }
    // Plain entity: false (Actor override).
    virtual bool isOverdosed() { return false; }
    // Reserved; plain entity: false (Actor override).
    virtual bool actorReserved107() { return false; }
    // Plain entity: false (Actor override).
    virtual bool isIrradiated() { return false; }
    // Plain entity: false (Actor override).
    virtual bool isPoisoned() { return false; }
    // ---- Status words of the in-game window; plain entity: false (the actor answers from its state).
    // The flag of an injury test: 1 ignores the chemical effects that hide the injury, 0 does not.
    virtual bool isBlind(bool /*ignoreChems*/) { return false; }
    virtual bool isConcussed(bool /*ignoreChems*/) { return false; }
    virtual bool isWinded(bool /*ignoreChems*/) { return false; }
    virtual bool isRightArmCrippled(bool /*ignoreChems*/) { return false; }
    virtual bool isLeftArmCrippled(bool /*ignoreChems*/) { return false; }
    virtual bool isRightLegCrippled(bool /*ignoreChems*/) { return false; }
    virtual bool isLeftLegCrippled(bool /*ignoreChems*/) { return false; }
    // Not alive, held lying, or carrying more than 1.25 times the capacity; the flag is ignored.
    virtual bool isImmobile(bool /*ignoreChems*/) { return false; }
    // Carries more than it can.
    virtual bool isEncumbered() { return false; }
    virtual bool isAddicted() { return false; }
    virtual bool isInWithdrawal() { return false; }
    // Bandage level above 2.
    virtual bool isBandaged() { return false; }
    // Reserved; plain entity: false (Actor override).
    virtual bool actorReserved108() { return false; }
    // Plain entity: 0.0 (WayPoint override).
    virtual float getPauseTime() { return 0.0f; }
    // Plain entity: -1 (Actor, WayPoint override).
    virtual int32_t getNextWaypoint() { return -1; }
    // Plain entity: -1; a waypoint answers its index (only waypoints are asked).
    virtual int32_t waypointIndex() { return -1; }
    // Plain entity: an empty text (WayPoint override).
    virtual halcyx::WideString getNextWaypointList() { return halcyx::WideString(); }
    // Plain entity: an empty text (WayPoint override).
    virtual halcyx::WideString getWaypointAction() { return halcyx::WideString(); }
    // Plain entity: false (WayPoint override).
    virtual bool getRepeatAction() { return false; }
    // Plain entity: false (WayPoint override).
    virtual bool getUseDirection() { return false; }
    // Plain entity: does nothing (Actor override).
    virtual void setNextWaypoint(int32_t /*waypoint*/) {}
    // Reserved; plain entity: the zero vector (Actor override).
    virtual halcyx::Vector3 actorReserved109() { return halcyx::Vector3(); }
    // Reserved; plain entity: does nothing (Actor override).
    virtual void actorReserved110(int32_t /*value*/) {}
    // Plain entity: the zero vector (Actor override).
    virtual halcyx::Vector3 getAttackDirection() { return halcyx::Vector3(); }

    // ---- Inventory
    // Plain entity: does nothing (Actor override).
    virtual void setGuiSlot(int32_t /*slot*/) {}
    // Plain entity: 0 (Actor, Vehicle override).
    virtual int32_t getGuiSlot() { return 0; }
    // Plain entity: no items: the list is emptied (Actor, Container, Inventory, Vehicle override).
    virtual void listItems(std::vector<EntityHandle>& items) { items.clear(); }
    // Plain entity: the null handle (Actor, Container, Inventory, Vehicle override).
    virtual EntityHandle getInventory() { return EntityHandle(); }
    // Plain entity: reports and destroys the given inventory (Actor override).
    virtual void setInventory(EntityHandle inventory);
    // Plain entity: does nothing (Inventory override): destroys every item held.
    virtual void destroyAllItems() {}
    // Reserved; plain entity: the null handle (Actor override).
    virtual EntityHandle actorReserved111() { return EntityHandle(); }
    // Reserved; plain entity: reports and destroys the given inventory (Actor override).
    virtual void actorReserved112(EntityHandle inventory);
    // Plain entity: does nothing (Actor override).
    virtual void clearCommands(bool /*all*/) {}

    // ---- Weapons and ammunition
    // Plain entity: 0 (Breakable, StateBreakable, Trap, Vehicle and 2 more override).
    virtual int32_t getMinDamage(EntityHandle /*user*/) { return 0; }
    // Plain entity: 0 (Breakable, StateBreakable, Trap, Vehicle and 2 more override).
    virtual int32_t getMaxDamage(EntityHandle /*user*/) { return 0; }
    // Plain entity: does nothing (VehicleWeapon, Weapon override).
    virtual void setModeIndex(int32_t /*index*/) {}
    // Plain entity: 0 (VehicleWeapon, Weapon override).
    virtual int32_t getModeCount() { return 0; }
    // Plain entity: the shared neutral weapon mode (VehicleWeapon, Weapon override).
    virtual const WeaponMode* getWeaponMode();
    // Plain entity: does nothing (VehicleWeapon, Weapon override).
    virtual void cycleMode(bool /*backwards*/) {}
    // Plain entity: 0; a weapon's magazine capacity, a kit's uses (Weapon, SkillConsumable override).
    virtual int32_t getMagazineCapacity() { return 0; }
    // Plain entity: false (VehicleWeapon, Weapon override): switches aimed shots; false when asked and refused.
    virtual bool setAiming(bool /*on*/) { return false; }
    // Plain entity: false (VehicleWeapon, Weapon override): the current mode allows aimed shots.
    virtual bool canAim() { return false; }
    // Plain entity: false (VehicleWeapon, Weapon override): the user's next shot is an aimed one.
    virtual bool isAimedShot(EntityHandle /*user*/) { return false; }
    // Reserved; plain entity: false (VehicleWeapon, Weapon override).
    virtual bool vehicleWeaponReserved4() { return false; }
    // Reserved; plain entity: false (VehicleWeapon, Weapon override).
    virtual bool vehicleWeaponReserved5() { return false; }
    // Reserved; plain entity: false (Ammo, Trap, VehicleWeapon, Weapon override).
    virtual bool ammoReserved1() { return false; }
    // Reserved; plain entity: 0 (Ammo, Trap, VehicleWeapon, Weapon override).
    virtual int32_t ammoReserved2() { return 0; }
    // Reserved; plain entity: 0 (Geiger, SkillConsumable, Trap, TrapTrigger and 3 more override).
    virtual int32_t geigerReserved1(int32_t /*value*/) { return 0; }
    // Plain entity: the default use result (VehicleWeapon, Weapon override).
    virtual UseResult loadAmmo(EntityHandle /*user*/, EntityHandle /*ammo*/) { return defaultUseResult(); }
    // Reserved; plain entity: the null handle (VehicleWeapon, Weapon override).
    virtual EntityHandle vehicleWeaponReserved6(int32_t /*value1*/, int32_t /*value2*/) { return EntityHandle(); }
    // Plain entity: an empty text (Ammo, VehicleWeapon, Weapon override).
    virtual halcyx::WideString getAmmoType() { return halcyx::WideString(); }
    // Plain entity: an empty text (VehicleWeapon, Weapon override).
    virtual halcyx::WideString getWeaponPerk() { return halcyx::WideString(); }
    // Plain entity: 0.0 (Breakable, StateBreakable, Trap, VehicleWeapon, Weapon override).
    virtual float getDamageRadius() { return 0.0f; }
    // Plain entity: an empty text (Ammo, VehicleWeapon, Weapon override).
    virtual halcyx::WideString getImpactFx() { return halcyx::WideString(); }
    // Plain entity: an empty text (Ammo, VehicleWeapon, Weapon override): the impact sound stem.
    virtual halcyx::WideString getImpactSound() { return halcyx::WideString(); }
    // Plain entity: an empty text (VehicleWeapon, Weapon override).
    virtual halcyx::WideString getProjectileSprite() { return halcyx::WideString(); }
    // Plain entity: an empty text (Ammo, Breakable, Deathtrap, StateBreakable and 3 more override).
    virtual halcyx::WideString getBaseDamageType() { return halcyx::WideString(); }
    // Plain entity: an empty text (Ammo, Breakable, StateBreakable, Trap and 2 more override).
    virtual halcyx::WideString getSpecialDamageType() { return halcyx::WideString(); }
    // Plain entity: an empty text (Ammo, Breakable, StateBreakable, Trap and 3 more override).
    virtual halcyx::WideString getAmmoVariant() { return halcyx::WideString(); }
    // Reserved; plain entity: 0 (SkillConsumable, VehicleWeapon, Weapon override).
    virtual int32_t skillConsumableReserved1() { return 0; }
    // Reserved; plain entity: 0 (SkillConsumable, VehicleWeapon, Weapon override).
    virtual int32_t skillConsumableReserved2() { return 0; }
    // Plain entity: false (VehicleWeapon, Weapon override).
    virtual bool destroysUser() { return false; }
    // Reserved; plain entity: the null handle (VehicleWeapon, Weapon override).
    virtual EntityHandle vehicleWeaponReserved7(int32_t /*value*/) { return EntityHandle(); }
    // Plain entity: false (Actor, Container, Inventory, Vehicle override).
    virtual bool containsItem(EntityHandle /*item*/) { return false; }
    // Reserved; plain entity: 0.0 (VehicleWeapon, Weapon override).
    virtual float vehicleWeaponReserved8() { return 0.0f; }
    // Plain entity: 0.0 (VehicleWeapon, Weapon override).
    virtual float getRange(EntityHandle /*user*/) { return 0.0f; }
    // Reserved; plain entity: 0.0 (VehicleWeapon, Weapon override).
    virtual float vehicleWeaponReserved9() { return 0.0f; }
    // Plain entity: 0 (Breakable, StateBreakable, Trap, VehicleWeapon, Weapon override).
    virtual int32_t getAverageDamage() { return 0; }
    // Plain entity: false (VehicleWeapon, Weapon override): picks the hardest-hitting mode; true when it spreads.
    virtual bool selectStrongestMode() { return false; }
    // Plain entity: false (VehicleWeapon, Weapon override): picks the most sparing mode; true when it is a single shot.
    virtual bool selectEconomicalMode() { return false; }
    // Reserved; plain entity: true (VehicleWeapon, Weapon override).
    virtual bool vehicleWeaponReserved12(int32_t /*value1*/, int32_t /*value2*/) { return true; }

    // ---- Traps
    // Plain entity: false (Geiger, Trap override).
    virtual bool isArmed() { return false; }
    // Plain entity: 0 (Trap override).
    virtual int32_t triggerFrequency() { return 0; }
    // Plain entity: does nothing (Trap override).
    virtual void setTimer(EntityHandle /*user*/, float /*seconds*/) {}
    // Plain entity: -1.0 (Trap override).
    virtual float getTimer() { return -1.0f; }
    // Plain entity: does nothing (Trap, TrapTrigger override).
    virtual void setCounter(int32_t /*frequency*/, bool /*start*/) {}
    // Plain entity: does nothing (Trap override).
    virtual void detonate() {}
    // Plain entity: whether the Trap link names a trap.
    virtual bool hasTrap();
    // Reserved; plain entity: false (Trap override).
    virtual bool trapReserved2(int32_t /*value*/) { return false; }
    // Plain entity: stores the Trap link.
    virtual void setTrap(EntityHandle trap);
    // Plain entity: does nothing (Trap override).
    virtual void onAttached(EntityHandle /*previous*/, EntityHandle /*holder*/, int32_t /*slot*/) {}
    // Reserved; plain entity: does nothing (Trap override).
    virtual void trapReserved3() {}

    // ---- Alarms and doors
    // Plain entity: false (Alarm override): the unit may raise the alarm.
    virtual bool mayBeRaisedBy(EntityHandle /*unit*/) { return false; }
    // Plain entity: false (Door, RotatingDoor override).
    virtual bool isOpen() { return false; }
    // Plain entity: false (Door, RotatingDoor override).
    virtual bool isClosed() { return false; }
    // Plain entity: false (Door, RotatingDoor override).
    virtual bool isLocked() { return false; }
    // Plain entity: false (Door, RotatingDoor override): nothing keeps the acting entity from opening it.
    virtual bool canOpen(EntityHandle /*acting*/) { return false; }
    // Plain entity: false (Door, RotatingDoor override): nothing keeps the acting entity from closing it.
    virtual bool canClose(EntityHandle /*acting*/) { return false; }

    // ---- Effects and physics
    // Plain entity: does nothing (CombatFX override): flies one round of the attack (collide: its line of fire is blocked).
    virtual void launchProjectile(const CombatMessage& /*message*/, bool /*collide*/) {}
    // Plain entity: does nothing (Unusable override): flies the sprite from the frame towards the destination.
    virtual void startFlight(const halcyx::Matrix34& /*frame*/, const halcyx::WideString& /*sprite*/,
                             const halcyx::Vector3& /*destination*/, bool /*collide*/, float /*stepScale*/,
                             bool /*endAtDestination*/)
    {
    }
    // Plain entity: does nothing (CombatFX override): shows the impact of the message's round.
    virtual void showImpact(const CombatMessage& /*message*/) {}
    // Plain entity: does nothing (Unusable override): plays the sprite's sequence at the frame count times (0: for ever).
    virtual void playEffect(const halcyx::Matrix34& /*frame*/, const halcyx::WideString& /*sprite*/,
                            const halcyx::WideString& /*sequence*/, int32_t /*count*/)
    {
    }
    // Plain entity: does nothing (CombatFX override): the projectile it flies has arrived at the position.
    virtual void onProjectileArrived(const halcyx::Vector3& /*position*/) {}
    // Plain entity: does nothing (CombatFX, ScenarySpawn override): the effect it plays has ended.
    virtual void onEffectFinished() {}
    // Plain entity: does nothing (CombatFX override): the projectile it flies has stepped to the position.
    virtual void onProjectileMoved(const halcyx::Vector3& /*position*/) {}
    // Plain entity: does nothing (CombatFX override): blood (or sparks) where the message's round struck its target.
    virtual void showWound(const CombatMessage& /*message*/) {}
    // Plain entity: does nothing (CombatFX override): a stain of blood at or behind the message's target.
    virtual void showBloodTrail(const CombatMessage& /*message*/, bool /*atTarget*/) {}
    // Plain entity: does nothing (CombatFX override): a pool of blood growing under the dead victim.
    virtual void showBloodPool(EntityHandle /*victim*/) {}
    // Reserved; plain entity: does nothing (ScenaryMove override).
    virtual void scenaryMoveReserved1(int32_t /*value1*/, int32_t /*value2*/) {}
    // Plain entity: does nothing (Physics override).
    virtual void setPhysicsFlags(uint8_t /*collide*/, uint8_t /*gravity*/, uint8_t /*stopOnContact*/,
                                 uint8_t /*unused*/, uint8_t /*flag3*/, uint8_t /*flag4*/)
    {
    }
    // Plain entity: does nothing (Physics override).
    virtual void setMotion(const halcyx::Vector3& /*velocity*/, const halcyx::Vector3& /*acceleration*/,
                           int32_t /*motionTag*/, const halcyx::Vector3& /*motionVector*/, int32_t /*unused1*/,
                           int32_t /*unused2*/)
    {
    }
    // Plain entity: 0.0.
    virtual float getRestitution(int32_t /*value*/, const halcyx::Vector3& /*velocity*/) { return 0.0f; }
    // Reserved; plain entity: 0.0 (Actor override).
    virtual float actorReserved113(int32_t /*value1*/, int32_t /*value2*/) { return 0.0f; }
    // Reserved; plain entity: does nothing (Actor override).
    virtual void actorReserved114() {}

    // ---- Overlays and vehicles
    // Plain entity: false (Overlay override): the overlay's sequence still plays.
    virtual bool isOverlayCurrent() { return false; }
    // Plain entity: replaces its overlay by a new one playing the sequence (Overlay override).
    virtual void playOverlay(const halcyx::WideString& sprite, const halcyx::WideString& sequence,
                             const halcyx::Matrix3& orientation);
    // Plain entity: false (Vehicle override).
    virtual bool isUnoccupied() { return false; }
    // Plain entity: false (Vehicle override): the unit sits in the driver seat.
    virtual bool isDriver(EntityHandle /*unit*/) { return false; }
    // Plain entity: false (Vehicle override): the unit mans the gun.
    virtual bool isGunner(EntityHandle /*unit*/) { return false; }
    // Plain entity: false (Vehicle override): the unit holds one of the seats.
    virtual bool isCrewMember(EntityHandle /*unit*/) { return false; }
    // Plain entity: the null handle (Vehicle override).
    virtual EntityHandle getDriver() { return EntityHandle(); }
    // Plain entity: does nothing (Vehicle override): appends the crew, driver first.
    virtual void listCrew(std::vector<EntityHandle>& /*crew*/) {}
    // Plain entity: does nothing (Vehicle override): takes every crew member out of its seat, unplaced, and appends it.
    virtual void unloadCrew(std::vector<EntityHandle>& /*crew*/) {}
    // Plain entity: false (Vehicle override).
    virtual bool isReversing() { return false; }
    // Plain entity: false (Vehicle override): a leaving crew member could stand at the point.
    virtual bool isFreeSpot(EntityHandle /*unit*/, const halcyx::Vector3& /*point*/) { return false; }
    // Plain entity: does nothing (Vehicle override).
    virtual void setExitPoint(const halcyx::Vector3& /*point*/) {}

    // ---- Actors in the world
    // Reserved; plain entity: true (Actor override).
    virtual bool actorReserved115() { return true; }
    // Reserved; plain entity: does nothing (Actor override).
    virtual void actorReserved116() {}
    // Reserved; plain entity: does nothing (Actor override).
    virtual void actorReserved117() {}
    // Reserved; plain entity: does nothing (Actor override).
    virtual void actorReserved118(int32_t /*value*/) {}
    // Reserved; plain entity: does nothing (Actor override).
    virtual void actorReserved119(int32_t /*value*/) {}
    // Reserved; plain entity: does nothing (Actor override).
    virtual void actorReserved120(int32_t /*value*/) {}

    // ---- Ownership, activity and speech
    // Plain entity: true while the map lists it (Actor, Controller override).
    virtual bool isOnMap();
    // True while the map lists the entity (its footprint is set), whatever the class answers to isOnMap.
    bool isPlacedOnMap() const { return !footprint.isZero(); }
    // Plain entity: appends the Trap link (Actor, Container, Inventory, Vehicle and 2 more override).
    virtual void collectOwnedEntities(std::vector<EntityHandle>& owned);
    // Plain entity: 0 (Actor, Breakable, StateBreakable, Trap, Vehicle override).
    virtual int32_t queryQuantity(const QuantityDescription& /*quantity*/, const WorldZone& /*zone*/) { return 0; }
    // Reserved; plain entity: does nothing (Actor, ScienceSwitch, StateBreakable, Vehicle override).
    virtual void actorReserved121(int32_t /*value*/) {}
    // Plain entity: does nothing (Actor, Alarm, Container, Deathtrap and 9 more override).
    virtual void setActive(bool /*active*/) {}
    // Plain entity: false (Actor, Alarm, Container, Deathtrap and 9 more override).
    virtual bool isActive() { return false; }
    // Plain entity: false (Actor override).
    virtual bool scriptEventsEnabled() { return false; }
    // Plain entity: does nothing (Door, RotatingDoor override): locks or unlocks.
    virtual void setLocked(bool /*on*/) {}
    // Reserved; plain entity: does nothing (Actor override).
    virtual void actorReserved122() {}
    // Plain entity: an empty text (Actor override).
    virtual halcyx::WideString randomSpeech() { return halcyx::WideString(); }
    // Plain entity: an empty text (Actor override).
    virtual halcyx::WideString clickSpeech() { return halcyx::WideString(); }
    // Plain entity: does nothing (Actor override): the speech list said at random.
    virtual void setRandomSpeech(const halcyx::WideString& /*speech*/) {}
    // Plain entity: does nothing (Actor override): the speech said when clicked.
    virtual void setClickSpeech(const halcyx::WideString& /*speech*/) {}

    // ---- Commands and turns
    // Reserved; plain entity: does nothing (Actor override).
    virtual void actorReserved123(int32_t /*value*/) {}
    // Reserved; plain entity: does nothing (Actor override).
    virtual void actorReserved124(int32_t /*value*/) {}
    // Plain entity: does nothing (Actor, VehicleWeapon, Weapon override).
    virtual void doCommand(const GameCommand& /*command*/) {}
    // Reserved; plain entity: false (Actor, Vehicle override).
    virtual bool actorReserved125() { return false; }
    // Plain entity: does nothing (Actor, Vehicle override).
    virtual void setHavingTurn(bool /*havingTurn*/) {}
    // Plain entity: false (Actor, Vehicle override).
    virtual bool isHavingTurn() { return false; }
    // Plain entity: does nothing (Actor override).
    virtual void setOverwatch(bool /*overwatch*/) {}
    // Plain entity: does nothing; the container whose loot panel is open for the unit (Actor override).
    virtual void setLootSource(EntityHandle /*source*/) {}
    // Plain entity: false (Actor, BaseAI override).
    virtual bool isOverwatch() { return false; }
    // Plain entity: does nothing (Actor, Vehicle override).
    virtual void onTurnStart() {}
    // Plain entity: does nothing (Actor override).
    virtual void onTurnEnd() {}
    // Reserved; plain entity: false (Actor override).
    virtual bool actorReserved126() { return false; }

    // ---- Squads
    // Plain entity: 0 (units override): the position in its player's squad order.
    virtual int32_t getOrderNumber() { return 0; }
    // Plain entity: does nothing (units override).
    virtual void setOrderNumber(int32_t /*order*/) {}
    // Plain entity: the null handle (units override): the AI brain that drives the unit.
    virtual EntityHandle getBrain() { return EntityHandle(); }
    // Plain entity: does nothing (units override).
    virtual void setBrain(EntityHandle /*brain*/) {}
    // Plain entity: the null handle (Actor override): what setLink stored.
    virtual EntityHandle getLink() { return EntityHandle(); }

    // ---- Hit chance
    // What the attack check and the chance to hit ask of attackers, targets and weapons.
    // Injury tests of a body part (raw: ignore the rabid trait); plain entity: false (Actor override).
    virtual bool isTorsoOrGroinInjured(bool /*raw*/) { return false; }
    virtual bool isHeadInjured(bool /*raw*/) { return false; }
    virtual bool isEyesInjured(bool /*raw*/) { return false; }
    virtual bool isLeftArmInjured(bool /*raw*/) { return false; }
    virtual bool isRightArmInjured(bool /*raw*/) { return false; }
    virtual bool isLeftLegInjured(bool /*raw*/) { return false; }
    virtual bool isRightLegInjured(bool /*raw*/) { return false; }
    // Plain entity: false (Actor override): unable to act (dead, fallen, knocked out).
    virtual bool isIncapacitated() { return false; }
    // Plain entity: false (Actor override): the entity shines in the dark.
    virtual bool isGlowing() { return false; }
    // Plain entity: a Reason with the flag 0x040 (Actor override): whether the entity may use the item.
    virtual UseResult checkWeaponUse(EntityHandle item);
    // Plain entity: false (Vehicle override): the entity is this vehicle's driver.
    virtual bool isDrivenBy(EntityHandle /*driver*/) { return false; }
    // Plain entity: an empty text (Weapon override): the name of the fitted scope.
    virtual halcyx::WideString getScopeName() { return halcyx::WideString(); }
    // Plain entity: 0 (Weapon override): the action points one attack costs the user.
    virtual int32_t getAttackCost(EntityHandle /*user*/) { return 0; }
    // Plain entity: false (Weapon override): there is ammunition for one attack.
    virtual bool canFire() { return false; }
    // Plain entity: 0.0 (Weapon override): the closest distance the weapon may be fired at.
    virtual float getMinimumRange() { return 0.0f; }
    // ---- End of hit chance

    // ---- Injuries, critical effects and damage
    // Plain entity: false (Actor override).
    virtual bool isSneaking() { return false; }
    // Plain entity: false (Actor override): falling, lying or getting up.
    virtual bool isFallen() const { return false; }
    // Plain entity: 0.0 (Actor override): a knock-down chance scaled by the entity's own.
    virtual float scaleKnockDownChance(float /*chance*/) { return 0.0f; }
    // Plain entity: does nothing (Actor override): stunned for the seconds, a running stun extended.
    virtual void stunFor(int32_t /*seconds*/) {}
    // The effects of critical hits and misses; extra is a running extra-damage amount the operation may raise.
    // Plain entity: nothing, extra unchanged, an empty Reason (Actor override).
    virtual Reason injure(int32_t /*location*/, int32_t& /*extra*/) { return Reason(); }
    virtual Reason knockOut(int32_t& /*extra*/, bool /*forced*/, bool /*indefinitely*/) { return Reason(); }
    virtual Reason dropWeaponInSlot(int32_t /*slot*/, int32_t& /*extra*/) { return Reason(); }
    virtual Reason damageWeaponInSlot(int32_t /*slot*/, int32_t& /*extra*/) { return Reason(); }
    virtual Reason hitSelf(int32_t& /*extra*/) { return Reason(); }
    virtual Reason criticalSelf(int32_t& /*extra*/) { return Reason(); }
    // Plain entity: 0 (Actor override): the hand in use.
    virtual uint8_t getActiveHand() { return 0; }
    // Plain entity: false (Actor override): a statistic roll, drawing nothing here.
    virtual bool rollStat(const halcyx::WideString& /*statistic*/, int32_t /*minimum*/) { return false; }
    // Plain entity: false (Actor override): the player's own character.
    virtual bool isPlayerCharacter() { return false; }
    // Plain entity: does nothing (Actor override).
    virtual void changeActionPoints(float /*delta*/) {}
    // Plain entity: does nothing (Actor override).
    virtual void addPoison(float /*amount*/) {}
    // Plain entity: does nothing (Controller override): the unit's racial taunt of a kind (0 Advance .. 10 Leg).
    virtual void sayRacialTaunt(EntityHandle /*unit*/, int32_t /*kind*/) {}
    // Plain entity: false (Vehicle override): the vehicle's footprint lies over the entity's map part.
    virtual bool coversObject(EntityHandle /*entity*/) { return false; }
    // Plain entity: does nothing (items override): the item gives up what it added to its holder's place.
    virtual void onUnequip(EntityHandle /*owner*/, int32_t /*place*/) {}
    // Weapon answers; plain entity: none (weapons override).
    // Ammunition loaded for the current mode.
    virtual bool hasAmmoToFire() { return false; }
    // The loaded ammunition (handOver: it moves into the user's inventory); the null handle.
    virtual EntityHandle getLoadedAmmo(EntityHandle /*user*/, bool /*handOver*/) { return EntityHandle(); }
    // Rounds loaded: 0.
    virtual int32_t getLoadedAmmoCount() { return 0; }
    // Spends the ammunition of one attack; false when there was none.
    virtual bool consumeAmmo() { return false; }
    // The blast radius: 0.0 (no blast).
    virtual float getBlastRadius() { return 0.0f; }
    // The damage type, the stem of the "Thresh" and "Resist" values: empty.
    virtual halcyx::WideString getDamageType() { return halcyx::WideString(); }
    // The special damage kind ("normal", "radiation", "poison", "knockover", "stun"): empty.
    virtual halcyx::WideString getDamageKind() { return halcyx::WideString(); }
    // ---- End of injuries, critical effects and damage

    // ---- Item actions
    // What an actor's hands ask of the items and objects it handles.
    // Plain entity: false (books, consumables, traps override): using it takes a unit out of the user first.
    virtual bool isSpentOnUse() { return false; }
    // Plain entity: true (capture inventory items override): the item may be taken into a place.
    virtual bool isTakeable() { return true; }
    // Plain entity: false (items override): the two items are of one kind.
    virtual bool isSameKind(EntityHandle /*other*/) { return false; }
    // Plain entity: false (Trap override): the user spots the trap; on a miss the trap goes off.
    virtual bool detectTrap(EntityHandle /*user*/) { return false; }
    // Plain entity: each of the item's required statistics is at most the attributes' own.
    virtual bool meetsRequirements(const Attributes& attributes);
    // Plain entity: does nothing (effect items override): takes the effect's modifiers back from the actor.
    virtual void wearOff(EntityHandle /*actor*/) {}
    // ---- End of item actions

    // ---- Damage, death and hearing
    // Plain entity: does nothing (Actor, Vehicle override): dies at once of the named death, no kill credited.
    virtual void killOutright(const halcyx::WideString& /*deathType*/) {}
    // Plain entity: does nothing (Actor override): a living unit counts a completed mission.
    virtual void noteMissionCompleted() {}
    // Plain entity: does nothing (Actor override): the entity killed the victim.
    virtual void creditKill(EntityHandle /*victim*/) {}
    // ---- End of damage, death and hearing

    // ---- Attack operations
    // Plain entity: the default combat reply (Actor override): the attack check against an entity.
    virtual AttackCheck chanceToHitEntity(EntityHandle /*target*/, bool /*ignoreTargetBlock*/)
    {
        return defaultCombatReply();
    }
    // Plain entity: the default combat reply (Actor override): the attack check against a point.
    virtual AttackCheck chanceToHitPoint(const halcyx::Vector3& /*point*/) { return defaultCombatReply(); }
    // Plain entity: the default combat reply (Actor override): starts an attack on a point.
    virtual AttackCheck requestAttackPoint(const halcyx::Vector3& /*point*/) { return defaultCombatReply(); }
    // Plain entity: the null handle (Actor override): the item in the hand not in use.
    virtual EntityHandle getOffHandItem() { return EntityHandle(); }
    // Plain entity: the default use result (Actor override): reloads the weapon in the hand in use.
    virtual UseResult reloadActiveWeapon() { return defaultUseResult(); }
    // Plain entity: the default use result (Actor override): loads the ammunition into the weapon of a hand.
    virtual UseResult reloadWeapon(int32_t /*slot*/, EntityHandle /*ammo*/) { return defaultUseResult(); }
    // Plain entity: false (Actor override): the item in the hand in use can fire.
    virtual bool activeItemCanFire() { return false; }
    // Plain entity: false (Actor override): the entity ran within the last ten seconds.
    virtual bool ranRecently() { return false; }
    // Plain entity: does nothing (Actor override): blanks the attack record and the last message received.
    virtual void clearCombatRecords() {}
    // Plain entity: the null handle (Actor override): the target of the current attack.
    virtual EntityHandle getAttackTarget() { return EntityHandle(); }
    // Weapon: false (weapon classes override): firing it kills the user.
    virtual bool killsUser() { return false; }
    // Weapon: the null handle (weapon classes override): the first of the items that fits the weapon as ammunition.
    virtual EntityHandle findAmmoIn(const std::vector<EntityHandle>& /*items*/) { return EntityHandle(); }
    // ---- End of attack operations

    // ---- Storage, messages and class
    // Plain entity: writes the property block (not deep); true.
    virtual bool writePropertyBlock(halcyx::BOStream& out);
    // Plain entity: position, sprite name, sequence, frame, player and bandage level, keyless; true (Actor override).
    virtual bool writeChecksumState(halcyx::BOStream& out);
    // Adds the record of writeChecksumState to the sums, the sprite name by its span (Actor override).
    virtual void sumChecksumState(halcyx::ChecksumFile& sums);
    // The lines of the entity that sumChecksumState reads, asked for ahead of the walk over the table.
    void prefetchChecksumState() const
    {
        __builtin_prefetch(this);
        __builtin_prefetch(&position);
        __builtin_prefetch(&spriteName_ + 1);
    }
    // Plain entity: reads or writes the binary record of version 1 (items, usables, Actor, BaseAI and 20 more override).
    virtual void stream(StreamContext& context);
    // Plain entity: reports the text and posts it as the entity's game message.
    virtual void printMessage(const halcyx::WideString& text);
    // Plain entity: Entity's class type (items, usables, Actor, BaseAI and 23 more override).
    virtual const ClassType& getClassType();

protected:
    // The checksum record's sequence, frame, player and bandage level (after the sprite name).
    void putChecksumTail(uint8_t bytes[12]);

    halcyx::WideString className_;
    halcyx::WideString customName_;
    halcyx::WideString displayName_;
    halcyx::WideString tagName_;
    halcyx::WideString entPath_;
    halcyx::WideString itemType_;
    EntityHandle ownHandle_;
    EntityHandle attached_; // the Attached link
    EntityHandle trap_;     // the Trap link: an entity owned by this one
    halcyx::WideString errorLog_;
    uint8_t broken_ = 0;
    uint8_t removalRequested_ = 0;
    float nextEngineThink_ = 0.0f; // Next Engine Think: world time think is due; 0 none
    int32_t pendingSoundCue_ = -1; // cue held back by the sequence player
    uint8_t entityFlags_ = 0;      // FlagFadeIn, FlagStockCharacter
    int32_t lightStamp_ = -1;      // tick at which lightLevel_ was asked of the world
    float lightLevel_ = 1.0f;      // cached light at the entity
    int64_t nextGameThink_ = 0;    // game clock at which gameThink is due; 0: not scheduled
    int32_t seed_ = 0;             // the entity's random stream
    EntityHandle overlay_;         // the overlay started by playOverlay
    int32_t streamNumber_ = -1;    // number within a run of clean records; -1 none
    EntityHandle vehicle_;         // the Vehicle link
    int32_t gsid_ = 0;
    uint8_t xpFlag_ = 0;
    uint8_t templateReloaded_ = 0; // set by reloadEntPath
    int32_t changeCount_ = 0;      // see changeCount

    // The world time of the current world; 0 without one.
    static float currentWorldTime();

private:
    // The selection, enemy or ally ring under a living unit that is no vehicle, when the world shows one.
    void drawSelectionMarker(halcyx::Render& render, const halcyx::EntityRenderInfo& info);
    // reloadEntPath's work, from the given bytes of the file or (null) from the file opened.
    void reloadTemplate(const halcyx::String* fileBytes);
    // advanceSequence's step itself.
    void stepSequence();
    // Takes a read position: the box follows it, and the map is told when the entity is or was bound to it.
    void placeAtReadPosition(const halcyx::Vector3& readPosition, bool bound);
    // Sets the sprite again after a read and puts back the read sequence, frame and direction picture. A
    // resumed entity (a saved game's) keeps its sequence's pace, its next step and its read orientation; any
    // other starts the sprite's default sequence and turns to the read direction picture.
    void restoreSpriteAfterRead(const halcyx::WideString& name, bool resume);
    // Turns to the read direction picture, brought into the current animation's range.
    void faceReadRotation();
    // Reads one link of the binary record; an entity the link named and this one owned is destroyed first.
    void readRecordLink(halcyx::BIStream& in, EntityHandle& link);

    friend class EntityTable;
    uint8_t reached_ = 0;        // mark of the table's leak search
    uint8_t sequenceDepth_ = 0;  // steps of the sequence player under way (a callback may start another)
    uint8_t quietSequenceStart_ = 0; // a sequence set now is taken without its first step (a read sprite)
    int32_t sequenceBudget_ = 0; // steps and codes left to the steps under one outermost step
};

template <class T> Entity* Entity::ClassType::createEntity(bool inWorld)
{
    auto entity = std::make_unique<T>();
    if (!inWorld)
        return entity.release();
    Entity* added = addToCurrentTable(std::move(entity));
    if (added != nullptr) {
        added->init();
        added->onSpawn();
    }
    return added;
}

} // namespace kyv
