#pragma once
// The map view of a mission in play. On top of the map view it works out,
// every frame, what lies under the mouse and what a click there would do;
// shows the readouts near the cursor (the name of the unit under the cursor
// and the chance to hit it); picks the mouse cursor; and lays out the
// overhead text stacks. It never changes the world itself, except for the
// selection flags of the local player's units, which are local state.
#include <array>
#include <cstdint>
#include <functional>

#include "game/entity/handle/EntityHandle.h"
#include "game/gui/SaveHeader.h"
#include "game/gui/ingame/WMapWindow.h"
#include "halcyx/math/Color32.h"
#include "halcyx/string/WideString.h"
#include "halcyx/time/Timer.h"

namespace halcyx {
class Event;
class MapObjectCore;
} // namespace halcyx

namespace kyv {

class Entity;
class SelectionOrders;
class SquadSelection;
class WPopupLine;

class WGameWorld : public WMapWindow, public SaveHeaderSource {
public:
    // A save's header from the running mission (SaveHeader::fillFromGame).
    void fillSaveHeader(SaveHeader& header) override { header.fillFromGame(this); }
    // A mission, not the world map.
    bool isWorldMap() const override { return false; }
    // The cursors the view chooses from, by their names in the game cursor set.
    enum class CursorKind : int32_t {
        Drag,           // "cursor_drag"
        Skill,          // "cursor_skill"
        CancelUse,      // "cursor_cancelUse"
        AttackFriendly, // "cursor_attackFriendly"
        Attack,         // "cursor_attack"
        VehicleOut,     // "cursor_vehicleOut"
        VehicleIn,      // "cursor_vehicleIn"
        Select,         // "cursor_select"
        Speech,         // "cursor_speech"
        Use,            // "cursor_use"
        MoveBad,        // "cursor_moveBad"
        Move,           // "cursor_move"
        MoveFormation,  // "cursor_moveFormation"
        ClimbUp,        // "cursor_climbUp"
        ClimbDown,      // "cursor_climbDown"
    };
    // The readouts near the cursor, in their order.
    enum ReadoutIndex : int32_t { NameReadout = 0, AttackReadout = 1, CostReadout = 2, ReadoutCount = 3 };
    // One readout: a line of text at a window point, shown or hidden.
    struct Readout {
        halcyx::WideString text;
        halcyx::Point at;
        halcyx::Color32 colour;
        bool centred = false;
        bool shown = false;
    };
    // The overhead text stacks the view lays out every frame (owned elsewhere).
    class TextStacks {
    public:
        virtual ~TextStacks() = default;
        // The number of stacks.
        virtual size_t stackCount() const = 0;
        // True when the stack holds no line (the view skips it).
        virtual bool isStackEmpty(size_t index) const = 0;
        // Places the stack's lines over its entity.
        virtual void layoutStack(size_t index) = 0;
    };
    // The colour of the name readout.
    static constexpr halcyx::Color32 kNameColour = halcyx::Color32::rgb(130, 190, 70, 255);
    // How long the name readout stays once nothing is hovered, in milliseconds.
    static constexpr int32_t kNameHideMs = 100;
    // The order flags' run bit; Shift (bit 0), Ctrl (bit 3) and Alt (bit 6) are the modifier word's.
    static constexpr uint32_t kRunFlag = 1u << 11;
    // How long the mouse rests before the cost readout shows, in milliseconds.
    static constexpr int32_t kHoverMs = 500;
    // Where the cost readout stands from the mouse.
    static constexpr halcyx::Point kCostReadoutOffset{3, 16};
    // Whole action points a walk of the actor to the point costs; 0 there already, negative when it cannot get there.
    using PathCost = std::function<int32_t(Entity& actor, const halcyx::Vector3& point)>;

    // The world view in the rectangle; its client is found among the ancestors.
    WGameWorld(halcyx::WWindow* parent, const halcyx::Rect& rect);
    // The world view of the client (may be null) in the rectangle.
    WGameWorld(halcyx::WWindow* parent, Client* client, const halcyx::Rect& rect);
    ~WGameWorld() override;

    // Black behind a software render's map, then the map view and the readouts.
    void draw(halcyx::DrawContext& context) override;
    // Focus point, the map view's update, text stacks, then the hover state and the readouts.
    void onUpdate() override;
    // Picks the pixel under the mouse, then the map view's move.
    uint8_t onMouseMove(const halcyx::Point& point, halcyx::KeyModifiers modifiers) override;
    // The mouse went to another window: nothing of the view is under it any more (the
    // readouts about it go) and the walk cost it rested on goes; no new one comes.
    void onMouseLeave() override;
    // The map view's release (drag selection); the release that ends a double click is no click.
    uint8_t onMouseRelease(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    // A left double click on an own unit selects the members within 10 units of it; then the map view's press.
    uint8_t onMouseDouble(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    // Steps the selected actor's weapon mode (backwards for a turn towards the user); always handled.
    uint8_t onMouseWheel(const halcyx::Point& point, float delta, halcyx::KeyModifiers modifiers) override;
    // After a drag selection the first selected unit becomes the current actor.
    void selectionChanged() override;
    // In turn-based play, the cost of walking to the floor under the resting mouse (or a red "X").
    void onHoverTimer(const halcyx::Event& event);

    // The entity under the cursor: front-most first; behind a floor or roof only actors and vehicles.
    EntityHandle entityUnderCursor();
    // True when the pick list holds a tile not hidden (flag 0x0200 clear).
    bool isFloorUnderCursor();
    // Sets the view's cursor to the chosen one.
    void updateCursor();
    // The cursor the hover state asks for.
    CursorKind chooseCursor();
    // The cursor's name in the game cursor set.
    static const char* cursorName(CursorKind kind);
    // True for a living actor not of player 1 that has something to say or offers a service.
    bool canTalkTo(EntityHandle handle);
    // The name readout's text for a hovered entity, seen by the selected actor.
    halcyx::WideString nameText(Entity& hovered, EntityHandle selected);

    // ---- Orders for the selection and ground clicks (the local player's; nothing without one)
    // Item targeting off; sneak orders the selection at once, another skill starts skill targeting.
    void selectSkill(int32_t index);
    // Skill targeting off, item targeting on.
    void beginItemTargeting();
    // Both targeting modes off.
    void cancelTargeting();
    // The usable skill index skill targeting applies.
    int32_t skillIndex() const { return skillIndex_; }
    // The code with no further fields for every selected member.
    void commandSelected(uint8_t code);
    // Stance, stop and turn orders for every selected member.
    void proneOrder();
    void crouchOrder();
    void standOrder();
    void stopOrder();
    void rotateOrder(int32_t direction);
    // Sentry mode for the selected living members (real time only).
    void sentryOrder(int32_t mode);
    // Overwatch for the selected actor (turn-based only).
    void overwatchOrder();
    // The accuracy setting for the selected living members.
    void accuracyOrder(int32_t setting);
    // Uses, places or reloads what every selected member holds in the hand.
    void useHandItem(int32_t hand);
    // Stores the selection as hot-key group i (real time only).
    void storeGroup(int32_t index);
    // Selects hot-key group i's living units and follows the first (real time only).
    void recallGroup(int32_t index);
    // The ground click: the destination under the point, then the group move; false when no floor.
    bool moveOrder(const halcyx::Point& point, uint32_t flags);
    // The front-most floor, stair end or ladder exit under the point (world units); (-1, -1, -1) when none.
    halcyx::Vector3 pickFloorPoint(const halcyx::Point& point);
    // The floor under the point nearest the selected actor's feet; (-1, -1, -1) when none.
    halcyx::Vector3 pickFloorNearActor(const halcyx::Point& point);
    // The stair end or ladder exit when a stair or ladder tile is in front.
    bool pickClimbTarget(const halcyx::Point& point, halcyx::Vector3& target);
    // +1 / -1 for a stair or ladder in front at or above / below the selected actor; else 0.
    int32_t stairDirection();
    // One move command per selected member around the destination; false when none is selected.
    bool moveSelectedTo(const halcyx::Vector3& destination, uint32_t flags);

    // ---- Click orders (the local player's; each returns false and queues nothing without one)
    // The order flags of a click's modifier word: Shift becomes the run bit, inverted under the run setting 2.
    static uint32_t orderFlags(halcyx::KeyModifiers modifiers, int32_t runMode);
    // Whether the member runs: the run bit, or under the smart setting (1) standing and not sneaking quietly.
    static bool runDecision(Entity& member, uint32_t flags, int32_t runMode);
    // The order a released button gives at the point, from the hover state of the last update.
    void onClick(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers);
    // Attack by the single selected actor (its item used, a reload or the aimed-shot window), else by each selected.
    bool attack(EntityHandle target, uint32_t flags);
    // Every selected ranged weapon fires at the centre of the object's box; melee ones do nothing.
    bool fireAtObject(halcyx::MapObjectCore* object, uint32_t flags);
    // The selected member best at the skill applies it (stealing from an own unit is a plain use).
    bool applySkill(EntityHandle target, uint32_t flags, const halcyx::WideString& skill);
    // The selected member nearest the target (within 100 units) talks to it.
    bool talkTo(EntityHandle target, uint32_t flags);
    // The selected actor uses a usable or dead target (Ctrl on a vehicle boards it).
    bool useOn(EntityHandle target, uint32_t flags);
    // The selected actor picks the item up.
    bool pickUp(EntityHandle target, uint32_t flags);
    // With Ctrl, every selected living member on foot boards the vehicle.
    bool boardVehicle(EntityHandle vehicle, uint32_t flags);
    // With Ctrl, every selected living member aboard a vehicle leaves it towards the point.
    bool disembarkAt(const halcyx::Vector3& point, uint32_t flags);
    // Whether some / every selected living member rides a vehicle (every: also when none is selected).
    bool anySelectedAboard();
    bool allSelectedAboard();
    // Selects an own actor or the own driver of a vehicle (alone unless Shift is held).
    bool selectUnit(EntityHandle unit, uint32_t flags);
    // Targeting off, then the squad selection's member choice (a second exclusive choice glides to it).
    void selectMember(EntityHandle unit, bool exclusive);
    // Targeting off, then the vehicle's own driver is selected (a second exclusive choice glides to the vehicle).
    void selectVehicle(EntityHandle vehicle, bool exclusive);
    // The squad selection the view's selections go through (the main window's, with its barter check); null: its own.
    void setSelection(const SquadSelection* selection) { selection_ = selection; }
    // Replaces the walk cost query (default: the actor's move cost).
    void setPathCost(PathCost cost) { pathCost_ = std::move(cost); }
    // The hover timer (armed by mouse moves in turn-based play).
    const halcyx::Timer& hoverTimer() const { return hoverTimer_; }

    // ---- State
    const Readout& readout(ReadoutIndex index) const { return readouts_[index]; }
    // The pop-up line that shows a readout (a child of the view).
    WPopupLine* readoutLine(ReadoutIndex index) const { return readoutLines_[index]; }
    EntityHandle hovered() const { return hovered_; }
    bool hoverActionable() const { return hoverActionable_; }
    bool hoverAttack() const { return hoverAttack_; }
    bool hoverForceAttack() const { return hoverForceAttack_; }
    bool hoverFloor() const { return hoverFloor_; }
    // True between a double click and the release that ends it.
    bool suppressesNextRelease() const { return suppressNextRelease_; }
    bool skillTargeting() const { return skillTargeting_; }
    void setSkillTargeting(bool on) { skillTargeting_ = on; }
    bool itemTargeting() const { return itemTargeting_; }
    void setItemTargeting(bool on) { itemTargeting_ = on; }
    bool formationToggle() const { return formationToggle_; }
    void setFormationToggle(bool on) { formationToggle_ = on; }
    // Whether move orders keep formation by the settings (before the toggle inverts it).
    void setFormationSetting(bool on) { formationSetting_ = on; }
    // The overhead text stacks to lay out (null: none).
    void setTextStacks(TextStacks* stacks) { textStacks_ = stacks; }

private:
    // The attack readout for a valid hovered entity.
    void refreshAttackReadout(Entity& hovered, bool multi);
    void showReadout(ReadoutIndex index, const halcyx::WideString& text, const halcyx::Point& at,
                     const halcyx::Color32& colour, bool centred);
    void hideReadout(ReadoutIndex index);
    // Puts the name readout at its unit, whole inside the view and clear of the hit chance.
    void placeNameReadout();
    // The readouts' pop-up lines, name readout first.
    void makeReadoutLines();
    // True while a Ctrl key is down.
    static bool ctrlDown();
    // Walks the selected living members: whether any rides a vehicle, whether any does not.
    void selectedAboard(bool& anyAboard, bool& anyOnFoot);

    // Runs the floor choice over the last draw's pick list.
    template <typename Choice> auto withDestination(Choice choice);
    // The selection orders with the unit answers filled in.
    SelectionOrders selectionOrders();
    // The run decision under the current run setting.
    bool runs(Entity& member, uint32_t flags) const;
    // The item the member holds ready (the null entity when none).
    static Entity& activeItemOf(Entity& member);

    int32_t skillIndex_ = 0;
    bool formationToggle_ = false;
    bool formationSetting_ = false;
    bool skillTargeting_ = false;
    bool suppressNextRelease_ = false;
    bool itemTargeting_ = false;
    bool hoverActionable_ = false;
    bool hoverAttack_ = false;
    bool hoverForceAttack_ = false;
    bool hoverFloor_ = false;
    EntityHandle hovered_;
    // The mouse left the view and has not moved over it since: nothing is hovered.
    bool mouseAway_ = false;
    std::array<Readout, ReadoutCount> readouts_{};
    std::array<WPopupLine*, ReadoutCount> readoutLines_{};
    TextStacks* textStacks_ = nullptr;
    const SquadSelection* selection_ = nullptr;
    PathCost pathCost_;
    halcyx::Timer hoverTimer_;
};

} // namespace kyv
