/*
 * Runs the player's view of the world: it finds what lies under the pointer, shows name and hit
 * chance, chooses the cursor and passes orders on for the selection. Mouse moves, or an item being
 * dragged, set the map's pick rectangle. onUpdate then reads the pick list into hovered_ and the
 * hover flags, and chooseCursor decides from that state together with the targeting flags and
 * Ctrl. Ground clicks go through withDestination, which gives MoveDestination a snapshot of the
 * picked tiles, and GroupMove carries the result to the members. The hover flags therefore
 * describe the last update, not the instant of a click.
 */
#include "game/gui/ingame/WGameWorld.h"

#include <algorithm>
#include <vector>

#include "common/GameCursors.h"
#include "common/Language.h"
#include "game/gui/WIIBase.h"
#include "game/core/ActorStatus.h"
#include "game/core/AttackCheck.h"
#include "game/core/Attributes.h"
#include "game/core/combat/HitChance.h"
#include "game/entity/Entity.h"
#include "game/entity/actor/Actor.h"
#include "game/gui/ingame/GroupMove.h"
#include "game/gui/ingame/MoveDestination.h"
#include "game/gui/ingame/SelectionOrders.h"
#include "game/gui/ingame/SquadSelection.h"
#include "game/gui/ingame/WPopupLine.h"
#include "game/net/Client.h"
#include "game/world/EntityNames.h"
#include "game/world/Player.h"
#include "game/world/World.h"
#include "halcyx/display/Cursor.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/event/KeyCodes.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/map/MapEntity.h"
#include "halcyx/map/FlagSearch.h"
#include "halcyx/map/ListCollision.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/Tile.h"
#include "halcyx/math/ColorVector.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/render/Render.h"
#include "halcyx/render/RenderDevice.h"
#include "halcyx/style/Style.h"
#include "halcyx/time/Clock.h"
#include "halcyx/window/WWindowManager.h"

namespace kyv {

using namespace halcyx;

namespace {

// Key codes of the left and right Ctrl keys.
constexpr uint8_t kLeftCtrlKey = 18;
constexpr uint8_t kRightCtrlKey = 19;
// Tile kinds that hide what lies behind them from the hover, except units.
constexpr uint8_t kTileFloor = 1;
constexpr uint8_t kTileRoof = 4;
// The flag of a map object hidden from view.
constexpr uint16_t kHiddenTileFlag = 0x0200;
// Where the attack readout's text is centred from the mouse (the game's attack cursors leave that place clear).
constexpr Point kAttackReadoutOffset{16, 4};

// Placed tiles are turned away before the static cast, which is valid only for objects that really
// are map entities. The dynamic cast then yields null for a map entity that is not an Entity.
Entity* pickedEntityAt(MapObjectCore* object)
{
    if (object == nullptr || object->isPlacedTile())
        return nullptr;
    return dynamic_cast<Entity*>(static_cast<MapEntity*>(object));
}

Color32 toColour(const ColorVector& c)
{
    // Each channel is clamped before scaling, so the result always fits a byte: 1.5 becomes 1.0
    // and then 255, and a negative value becomes 0.
    auto channel = [](float v) { return static_cast<uint8_t>(toIntChecked(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return Color32::rgb(channel(c.r), channel(c.g), channel(c.b), 255);
}

// True when the member rides a vehicle.
bool isAboard(Entity& unit)
{
    return unit.vehicle().isValid();
}

} // namespace

// Both constructors create the readout lines at once, because onUpdate and the readout methods use
// them without a null check.
WGameWorld::WGameWorld(WWindow* parent, const Rect& rect) : WMapWindow(parent, rect)
{
    makeReadoutLines();
}

WGameWorld::WGameWorld(WWindow* parent, Client* client, const Rect& rect) : WMapWindow(parent, client, rect)
{
    makeReadoutLines();
}

void WGameWorld::makeReadoutLines()
{
    // Children of the view: they draw themselves and die with it.
    for (WPopupLine*& line : readoutLines_)
        line = new WPopupLine(this);
}

WGameWorld::~WGameWorld() = default;

const char* WGameWorld::cursorName(CursorKind kind)
{
    switch (kind) {
    case CursorKind::Drag:
        return "cursor_drag";
    case CursorKind::Skill:
        return "cursor_skill";
    case CursorKind::CancelUse:
        return "cursor_cancelUse";
    case CursorKind::AttackFriendly:
        return "cursor_attackFriendly";
    case CursorKind::Attack:
        return "cursor_attack";
    case CursorKind::VehicleOut:
        return "cursor_vehicleOut";
    case CursorKind::VehicleIn:
        return "cursor_vehicleIn";
    case CursorKind::Select:
        return "cursor_select";
    case CursorKind::Speech:
        return "cursor_speech";
    case CursorKind::Use:
        return "cursor_use";
    case CursorKind::MoveBad:
        return "cursor_moveBad";
    case CursorKind::Move:
        return "cursor_move";
    case CursorKind::MoveFormation:
        return "cursor_moveFormation";
    case CursorKind::ClimbUp:
        return "cursor_climbUp";
    case CursorKind::ClimbDown:
        return "cursor_climbDown";
    }
    // Reached only for a value that no case above handles; it reads as the plain move cursor.
    return "cursor_move";
}

// ---- Drawing

void WGameWorld::draw(DrawContext& context)
{
    MapManager* map = readyMap();
    Render* render = map ? map->render() : nullptr;
    // A device that is not hardware gets a black background first. The fill has to come before the
    // base class draws, or it would cover the map.
    if (render != nullptr && render->device() != nullptr && !render->device()->isHardware())
        context.rect(Rect{0, 0, width(), height()}, Color32::black, true);
    WMapWindow::draw(context);
}

// ---- Readouts

void WGameWorld::showReadout(ReadoutIndex index, const WideString& text, const Point& at, const Color32& colour,
                             bool centred)
{
    Readout& r = readouts_[index];
    WPopupLine* line = readoutLines_[index];
    // This is called every frame while a unit is hovered, so an unchanged readout returns early. A
    // pending hide must not take that way out: only the setText below cancels it, and the line
    // would otherwise vanish while still wanted.
    if (r.shown && r.at == at && r.centred == centred && r.colour == colour && r.text.compare(text) == 0 &&
        !line->isHidePending())
        return;
    // The unescaped text is kept here, since the comparison above is made with the caller's
    // unescaped text.
    r.text = text;
    r.at = at;
    r.colour = colour;
    r.centred = centred;
    r.shown = true;
    // The text is plain: names that look like markup show as they stand. A new text cancels a pending hide.
    line->setText(FormattedText::escape(text), at, colour, centred);
}

void WGameWorld::hideReadout(ReadoutIndex index)
{
    Readout& r = readouts_[index];
    // The pending hide is stopped even when the readout already counts as hidden, so no old delay
    // is left running on the line.
    readoutLines_[index]->stopHide();
    if (!r.shown)
        return;
    r.shown = false;
    readoutLines_[index]->hide();
}

void WGameWorld::placeNameReadout()
{
    WPopupLine* name = readoutLines_[NameReadout];
    // The position starts from the anchor that was asked for, not from where the line stands now.
    // Sidesteps of earlier frames therefore do not add up, and the name returns to its unit once
    // the way is clear.
    const Point anchor = readouts_[NameReadout].at;
    const int32_t w = name->width();
    const int32_t h = name->height();
    // Whole inside the view: a name at the right or bottom edge moves in rather than being cut off.
    const auto inside = [&](Point p) {
        // The upper limit is applied first and zero last. In a view 800 wide, a name 100 wide
        // asked for at 750 moves to 700; a name wider than the view is pinned to 0, so its
        // beginning stays readable.
        p.x = std::max(0, std::min(p.x, width() - w));
        p.y = std::max(0, std::min(p.y, height() - h));
        return p;
    };
    Point at = inside(anchor);
    // The hit chance stands beside the pointer; the name keeps to the unit but clear of it: below the chance, or
    // above it where the view ends below.
    const WPopupLine* chance = readoutLines_[AttackReadout];
    if (readouts_[AttackReadout].shown && chance->isVisible()) {
        const Rect c = chance->rect();
        const auto overlaps = [&](const Point& p) {
            // The comparisons are strict, so boxes that merely touch do not overlap. A name placed
            // exactly at the bottom edge of the chance therefore counts as clear of it.
            return p.x < c.right && c.left < p.x + w && p.y < c.bottom && c.top < p.y + h;
        };
        if (overlaps(at)) {
            // Example with a view 600 high, a name 40 high and a chance from 560 to 580: below
            // would be 580, which the clamp pulls back to 560 and onto the chance again, so the
            // name goes above, to 520.
            const Point below = inside(Point{at.x, c.bottom});
            at = overlaps(below) ? inside(Point{at.x, c.top - h}) : below;
        }
    }
    name->placeAt(at);
}

bool WGameWorld::ctrlDown()
{
    return keyStateTable[kLeftCtrlKey] != 0 || keyStateTable[kRightCtrlKey] != 0;
}

// ---- Per-frame update

void WGameWorld::onUpdate()
{
    // While an item row holds the mouse for its drag the view sees no moves: the pick follows the
    // drag image instead, so a drop on the view names what lies under the release point.
    if (itemDragPending)
        if (halcyx::WWindowManager* m = manager(); m != nullptr && m->dragWindow() != nullptr)
            if (MapManager* map = readyMap()) {
                const Point image = m->dragWindow()->getScreenPosition();
                const Point screen = getScreenPosition();
                const Point c = centreOffset();
                // The drag image's place less the drag offset and the view's own origin gives a
                // point in the view. The pick rectangle is one pixel at that point, measured from
                // the view's centre as in onMouseMove.
                const Point at{image.x - m->dragOffset().x - screen.x, image.y - m->dragOffset().y - screen.y};
                map->pickRect = Rect{at.x - c.x, at.y - c.y, at.x - c.x + 1, at.y - c.y + 1};
            }
    World* w = world();
    if (Player* player = localPlayer(); player != nullptr && w != nullptr) {
        // The player's current actor leads the focus; without one the selected actor does.
        EntityHandle focus = player->currentActor;
        if (!focus.isValid())
            focus = selectedActor();
        if (focus.isValid())
            w->map().cameraFocus = focus->getPosition();
    }
    // The drag's pick rectangle and the camera focus are set before the base update, and the hover
    // below is read after it. Keep this order when adding steps.
    WMapWindow::onUpdate();
    if (textStacks_ != nullptr) {
        const size_t count = textStacks_->stackCount();
        for (size_t i = 0; i < count; ++i)
            if (!textStacks_->isStackEmpty(i))
                textStacks_->layoutStack(i);
    }

    // The name readout's line hides itself when its pending hide falls due.
    Readout& name = readouts_[NameReadout];
    // Without this the flag would stay set after the line had gone. Hovering the same unit at the
    // same place would then look unchanged to showReadout, and the name would not come back.
    if (name.shown && !readoutLines_[NameReadout]->isVisible())
        name.shown = false;

    // The pick list still holds what lay under the mouse's last place over the view.
    hovered_ = mouseAway_ ? EntityHandle() : entityUnderCursor();
    hoverActionable_ = false;
    hoverAttack_ = false;
    hoverForceAttack_ = false;
    // While a selection rectangle is being dragged the hover flags stay cleared and the readouts
    // are left as they are. chooseCursor answers Drag before looking at the flags anyway.
    if (hasDragSelection())
        return;
    const bool multi = hasMultipleSelected();
    if (hovered_.isValid()) {
        Entity& entity = *hovered_.get();
        // The chance comes before the name, because placeNameReadout reads the chance's box to
        // keep clear of it.
        refreshAttackReadout(entity, multi);
        const WideString text = nameText(entity, selectedActor());
        // A visual effect is neither actionable nor named. A unit that is only sensed stays
        // actionable but gets no name on screen.
        if (!entity.isVisualEffect()) {
            hoverActionable_ = true;
            if ((entity.drawingFlags & MapEntity::DrawingSensedOnly) == 0) {
                // The map point is in quarters of a position unit: an x of 10.5 with an offset of
                // 0.25 gives 43.
                const Integer3 corner(toIntChecked((entity.position.x + entity.offset.x) * 4.0f),
                                      toIntChecked((entity.position.y + entity.offset.y) * 4.0f),
                                      toIntChecked((entity.position.z + entity.offset.z) * 4.0f));
                showReadout(NameReadout, text, worldToScreen(corner), kNameColour, false);
                placeNameReadout();
            }
        }
        hideReadout(CostReadout);
    } else {
        // The first frame without a hovered unit sets the hide; later frames leave it where it is.
        if (name.shown)
            readoutLines_[NameReadout]->hideAfter(kNameHideMs);
        // The chance goes at once, while the name lingers for kNameHideMs.
        hideReadout(AttackReadout);
        hoverFloor_ = true;
    }
}

// Besides the text this decides hoverAttack_ and hoverForceAttack_, which onUpdate has cleared
// just before. Leaving early therefore means that no attack cursor is offered.
void WGameWorld::refreshAttackReadout(Entity& hovered, bool multi)
{
    const EntityHandle selected = selectedActor();
    Entity& attacker = *EntityHandle(selected).get();
    if (!selected.isValid() || !attacker.isAlive() || !hovered.isAlive() ||
        (hovered.drawingFlags & MapEntity::DrawingSensedOnly) != 0 || hovered.handle() == selected) {
        hideReadout(AttackReadout);
        return;
    }
    const AttackCheck chance = attackHitChance(attacker, hovered);
    ColorVector colour(1.0f, 1.0f, 1.0f);
    bool show = true;
    if (hovered.isVehicle()) {
        // A hovered vehicle gets no chance and no attack cursor from here, whichever side it
        // belongs to.
        show = false;
    } else if (!attacker.isEnemyOf(hovered.handle()) && !hovered.isBreakable() && !hovered.isTrap()) {
        if (Style* s = style())
            colour = s->consoleGreenColor();
        // A target that is neither an enemy, breakable nor a trap can be attacked only with Ctrl
        // held. hoverAttack_ is then set further down as well, which is why chooseCursor has to
        // test the forced attack first.
        if (ctrlDown())
            hoverForceAttack_ = true;
        else
            show = false;
    }
    const uint16_t flags = chance.failureFlags;
    // Any failure halves the colour, so white becomes 0.5 in each channel. The weapon marks below
    // replace the dimmed colour with full red.
    if (flags != 0)
        colour = ColorVector(colour.r * 0.5f, colour.g * 0.5f, colour.b * 0.5f);
    if (!show) {
        hideReadout(AttackReadout);
        return;
    }
    hoverAttack_ = true;
    WideString text;
    // Missing action points still show the percentage, only dimmed. The chance was worked out for
    // one attacker, so a multiple selection shows dashes instead. While a skill or item is being
    // aimed the text stays empty.
    if (multi || flags == 0 || (flags & AttackCheck::BadAP) != 0) {
        if (!skillTargeting_ && !itemTargeting_) {
            if (multi)
                text = WideString("--%");
            else
                text.format("%d%%", static_cast<int32_t>(chance.chance));
        }
    } else {
        EntityHandle item = attacker.getActiveItem();
        if (item.isValid() && item->isWeapon()) {
            // Other failures replace the number by a mark: R when BadAmmo is among the flags, X
            // otherwise. Without an active weapon the text stays empty, though hoverAttack_
            // remains set.
            text = WideString((flags & AttackCheck::BadAmmo) != 0 ? "R" : "X");
            colour = ColorVector(1.0f, 0.0f, 0.0f);
        }
    }
    const Point mouse = mousePos();
    showReadout(AttackReadout, text, Point{mouse.x + kAttackReadoutOffset.x, mouse.y + kAttackReadoutOffset.y},
                toColour(colour), true);
}

// Builds the text from the top down: name, with the owner in brackets, then health, the crew of a
// friendly vehicle, and finally hit points and active item. An entity without a display name skips
// the name and health part, but can still get the later ones.
WideString WGameWorld::nameText(Entity& hovered, EntityHandle selected)
{
    World* w = world();
    WideString text;
    if (!hovered.getDisplayName().isEmpty()) {
        WideString name = getEntityName(hovered);
        if (name.compare(WideString("Turret")) == 0) {
            // The word's double-byte form: the GB2312 byte pairs C5 DA and CB FE, one byte a unit,
            // drawn by the double-byte glyph path.
            static constexpr char16_t kTurretWord[] = {0xC5, 0xDA, 0xCB, 0xFE, 0};
            name = WideString(kTurretWord);
        }
        text += name;
        Entity& viewer = *EntityHandle(selected).get();
        if (w != nullptr && w->isMultiplayerGame()) {
            const Player* owner = w->findPlayer(hovered.playerIndex());
            // The owner is named only in a multiplayer game, for a human player whose index
            // differs from that of the selected actor.
            if (owner != nullptr && owner->isHuman() && hovered.playerIndex() != viewer.playerIndex()) {
                // Who plays the seat; the seat's own name only when nobody gave one.
                WideString player = owner->getName();
                if (player.isEmpty())
                    player = owner->name;
                text += WideString("(") + player + WideString(")");
            }
        }
        text += u"\n";
        // The entity supplies a key, not words; the rules texts turn it into what is shown. An
        // empty key adds nothing.
        const WideString healthKey = hovered.getHealthText();
        if (!healthKey.isEmpty())
            text += language.rules().get(healthKey);
    }
    const bool friendlyVehicle = hovered.isVehicle() && hovered.isFriendOf(selected);
    if (friendlyVehicle) {
        // Driver, second seat and passengers.
        std::vector<EntityHandle> occupants;
        hovered.listCrew(occupants);
        // Each by the name the player knows it by (a character's own name before the kind it was made from).
        for (EntityHandle occupant : occupants)
            if (occupant.isValid())
                text += WideString("\n- ") + getEntityName(*occupant.get());
    }
    if (hovered.isAlive()) {
        Entity& viewer = *EntityHandle(selected).get();
        const Attributes* attributes = viewer.getAttributes();
        // The perk is looked up on the selected actor, not on the hovered one, and it reveals only
        // actors. A friendly vehicle shows its hit points without the perk.
        const bool aware =
            hovered.isActor() && attributes != nullptr && attributes->perks.valueByName(WideString("awareness")) != 0;
        if (aware || friendlyVehicle) {
            const ActorStatus* status = hovered.getStatus();
            WideString line;
            const WideString label = language.help().get(WideString("hitPoints"));
            // A unit without a status record is shown with 0 hit points.
            line.formatInto(u"%s: %d", label.c_str(), status != nullptr ? status->hitPoints : 0);
            text += u"\n";
            text += line;
            text += u"\n";
            EntityHandle item = hovered.getActiveItem();
            if (item.isValid())
                text += item->getDisplayName();
        }
    }
    return text;
}

// ---- What lies under the cursor

EntityHandle WGameWorld::entityUnderCursor()
{
    MapManager* map = readyMap();
    if (map == nullptr)
        return EntityHandle();
    bool behindFloor = false;
    // The pick list is walked from its end, where the foremost object stands. The index is tested
    // before it is lowered, so an empty list is never entered and index 0 is still visited.
    for (size_t i = map->pickList.size(); i-- > 0;) {
        MapObjectCore* object = map->pickList[i];
        if (object == nullptr)
            continue;
        if (Entity* entity = pickedEntityAt(object)) {
            // Once a floor or roof has been passed, only actors and vehicles can be picked. A
            // crate under a roof is skipped, while an actor under the same roof is still found.
            // CombatFX entities are passed over in either case, so they do not block what lies
            // behind them.
            if ((!behindFloor || entity->isActor() || entity->isVehicle()) &&
                entity->className().compare(WideString("CombatFX")) != 0)
                return entity->handle();
            continue;
        }
        if (!behindFloor && object->isPlacedTile()) {
            const Tile* tile = map->tile(object->tileIndex);
            if (tile != nullptr && (tile->type == kTileFloor || tile->type == kTileRoof))
                behindFloor = true;
        }
    }
    return EntityHandle();
}

bool WGameWorld::isFloorUnderCursor()
{
    MapManager* map = readyMap();
    if (map == nullptr)
        return false;
    // A placed tile of any type counts here, not only floors, as long as its hidden flag is clear.
    for (MapObjectCore* object : map->pickList)
        if (object != nullptr && object->isPlacedTile() && (object->flags & kHiddenTileFlag) == 0)
            return true;
    return false;
}

bool WGameWorld::canTalkTo(EntityHandle handle)
{
    Entity& entity = *handle.get();
    if (!handle.isValid() || !entity.isActor() || !entity.isAlive() || entity.playerIndex() == 1)
        return false;
    const WideString speech = entity.clickSpeech();
    // The text "None" counts as no speech. An actor without speech can still be talked to when it
    // offers one of the services below.
    const bool speaks = !speech.isEmpty() && speech.compare(WideString("None")) != 0;
    const bool offers = entity.canBarter() || entity.canGamble() || entity.isRecruitMaster() ||
        entity.isQuarterMaster() || entity.isGeneral();
    return speaks || offers;
}

// ---- Cursor

void WGameWorld::selectedAboard(bool& anyAboard, bool& anyOnFoot)
{
    // The two results are independent: a mixed selection sets both, and with no living member
    // selected both stay false. Callers must not read one as the opposite of the other.
    anyAboard = false;
    anyOnFoot = false;
    Player* player = localPlayer();
    if (player == nullptr)
        return;
    for (EntityHandle member : player->members) {
        Entity& unit = *member.get();
        if (!unit.isSelected() || !unit.isAlive())
            continue;
        if (isAboard(unit))
            anyAboard = true;
        else
            anyOnFoot = true;
    }
}

// The first match wins, so the order of the tests is the priority: dragging, aiming, attacking,
// Ctrl actions, the hovered unit and last the ground. A new case has to be placed with that in
// mind.
WGameWorld::CursorKind WGameWorld::chooseCursor()
{
    if (hasDragSelection())
        return CursorKind::Drag;
    const bool valid = hovered_.isValid();
    if (skillTargeting_ || itemTargeting_)
        return valid ? CursorKind::Skill : CursorKind::CancelUse;
    if (hoverForceAttack_)
        return CursorKind::AttackFriendly;
    if (hoverAttack_)
        return CursorKind::Attack;
    bool anyAboard = false;
    bool anyOnFoot = false;
    selectedAboard(anyAboard, anyOnFoot);
    const bool ctrl = ctrlDown();
    Entity& entity = *EntityHandle(hovered_).get();
    // The toggle inverts the setting: formation movement applies when exactly one of the two is
    // on. moveSelectedTo uses the same test, so the cursor announces the move that will be made.
    const bool moveFormation = formationSetting_ != formationToggle_;
    const CursorKind move = moveFormation ? CursorKind::MoveFormation : CursorKind::Move;
    // Getting out needs Ctrl over a spot without a unit and somebody aboard; getting in, below,
    // needs Ctrl over a vehicle and somebody on foot.
    if (anyAboard && !valid && ctrl)
        return CursorKind::VehicleOut;
    if (ctrl && valid && entity.isVehicle() && anyOnFoot)
        return CursorKind::VehicleIn;
    // With Ctrl a visible tile wins over a hovered unit and over stairs, just as moveOrder skips
    // the climb when its Ctrl flag is set.
    if (ctrl && isFloorUnderCursor())
        return move;
    if (hoverActionable_) {
        Player* player = localPlayer();
        World* w = world();
        // A living unit of the local player shows Select only while it is its turn; otherwise, or
        // without a world, it shows CancelUse.
        if (entity.isAlive() && !entity.isVehicle() && player != nullptr && entity.playerIndex() == player->playerIndex)
            return w != nullptr && w->isEntitysTurn(hovered_) ? CursorKind::Select : CursorKind::CancelUse;
        if (canTalkTo(hovered_))
            return CursorKind::Speech;
        if (anyAboard && !anyOnFoot)
            return CursorKind::Use;
        // A selection on foot with Ctrl over a vehicle has already returned above, and one wholly
        // aboard has just done so. This case is left for when no living member is selected.
        if (entity.isVehicle() && ctrl)
            return CursorKind::VehicleIn;
        return CursorKind::Use;
    }
    if (!hoverFloor_ || !isFloorUnderCursor())
        return CursorKind::MoveBad;
    const int32_t climb = stairDirection();
    // The sign carries the direction: positive is up, negative is down, and zero means there is
    // nothing to climb, so the plain move cursor follows.
    if (climb != 0)
        return climb > 0 ? CursorKind::ClimbUp : CursorKind::ClimbDown;
    return move;
}

void WGameWorld::updateCursor()
{
    RefPtr<Cursor>* field = nullptr;
    switch (chooseCursor()) {
    case CursorKind::Drag:
        field = &gameCursors.drag;
        break;
    case CursorKind::Skill:
        field = &gameCursors.skill;
        break;
    case CursorKind::CancelUse:
        field = &gameCursors.cancelUse;
        break;
    case CursorKind::AttackFriendly:
        field = &gameCursors.attackFriendly;
        break;
    case CursorKind::Attack:
        field = &gameCursors.attack;
        break;
    case CursorKind::VehicleOut:
        field = &gameCursors.vehicleOut;
        break;
    case CursorKind::VehicleIn:
        field = &gameCursors.vehicleIn;
        break;
    case CursorKind::Select:
        field = &gameCursors.select;
        break;
    case CursorKind::Speech:
        field = &gameCursors.speech;
        break;
    case CursorKind::Use:
        field = &gameCursors.use;
        break;
    case CursorKind::MoveBad:
        field = &gameCursors.moveBad;
        break;
    case CursorKind::Move:
        field = &gameCursors.move;
        break;
    case CursorKind::MoveFormation:
        field = &gameCursors.moveFormation;
        break;
    case CursorKind::ClimbUp:
        field = &gameCursors.climbUp;
        break;
    case CursorKind::ClimbDown:
        field = &gameCursors.climbDown;
        break;
    }
    setCursor(field != nullptr ? field->get() : nullptr);
}

// ---- Mouse

uint8_t WGameWorld::onMouseRelease(const Point& point, uint8_t button, KeyModifiers modifiers)
{
    // The release that ends a double click gives no order.
    if (!suppressNextRelease_)
        onClick(point, button, modifiers);
    // Every release clears the flag, so a double click silences exactly one. The release of its
    // first click came before the flag was set and has already reached onClick.
    suppressNextRelease_ = false;
    return WMapWindow::onMouseRelease(point, button, modifiers);
}

uint8_t WGameWorld::onMouseDouble(const Point& point, uint8_t button, KeyModifiers modifiers)
{
    suppressNextRelease_ = true;
    Player* player = localPlayer();
    Entity& target = *EntityHandle(hovered_).get();
    if (button == 1 && player != nullptr && hovered_.isValid() && target.isAlive() && target.isActor() &&
        target.playerIndex() == player->playerIndex) {
        // One stamp is taken for the whole pass and shared by all members that it marks.
        const int32_t stamp = Player::selectionStamp();
        const Vector3 centre = target.position;
        for (EntityHandle member : player->members) {
            if (!member.isValid())
                continue;
            Entity& unit = *member.get();
            const Vector3 d = unit.position - centre;
            // The squared distance is compared with 100, so members less than 10 units away are
            // selected and all others deselected. An offset of 6, 7, 0 gives 85 and is in; 6, 8, 0
            // gives exactly 100 and is out.
            unit.setSelected(d.dot(d) < 100.0f, stamp);
        }
        selectionChanged();
    }
    // The base window is given the second click as an ordinary press, so it sees a press before
    // the release that follows.
    return WMapWindow::onMousePress(point, button, modifiers);
}

uint8_t WGameWorld::onMouseWheel(const Point&, float delta, KeyModifiers)
{
    const EntityHandle actor = selectedActor();
    if (actor.isValid() && client() != nullptr) {
        EntityHandle weapon = EntityHandle(actor).get()->getActiveItem();
        if (weapon.isValid() && weapon->isWeapon())
            client()->commandCycleMode(actor, weapon, !(delta > 0.0f));
    }
    // The wheel counts as handled even when there was no weapon to switch, and the base class is
    // not asked.
    return 1;
}

void WGameWorld::selectionChanged()
{
    if (Player* player = localPlayer())
        SquadSelection::followFirstSelected(*player);
}

uint8_t WGameWorld::onMouseMove(const Point& point, KeyModifiers modifiers)
{
    mouseAway_ = false;
    if (MapManager* map = readyMap()) {
        const Point c = centreOffset();
        // The pick area is a single pixel measured from the view's centre: a pointer at 300 with
        // the centre at 400 gives -100 to -99.
        map->pickRect = Rect{point.x - c.x, point.y - c.y, point.x - c.x + 1, point.y - c.y + 1};
    }
    if (World* w = world(); w != nullptr && (w->mode == 1 || w->mode == 2)) {
        // The cost readout belongs to the place the pointer has just left, so every move in these
        // two modes hides it and starts the hover timer again.
        hoverTimer_.start(EventCallback(this, &WGameWorld::onHoverTimer), kHoverMs, false);
        hideReadout(CostReadout);
    }
    return WMapWindow::onMouseMove(point, modifiers);
}

void WGameWorld::onMouseLeave()
{
    mouseAway_ = true;
    // The timer is stopped so that it cannot fire for a spot the pointer has left.
    hoverTimer_.stop();
    hideReadout(CostReadout);
    WMapWindow::onMouseLeave();
}

// ---- Orders for the selection and ground clicks

namespace {

// A map object as the floor choice sees it.
MoveDestination::Tile destinationTile(halcyx::MapManager& map, halcyx::MapObjectCore& object)
{
    MoveDestination::Tile tile;
    tile.isTile = object.isPlacedTile();
    const halcyx::Tile* kind = tile.isTile ? map.tile(object.tileIndex) : nullptr;
    // An object that is not a placed tile, or whose tile record cannot be found, is treated as a
    // wall and so is not mistaken for a floor.
    tile.kind = kind != nullptr ? kind->type : MoveDestination::KindWall;
    tile.box = object.box;
    tile.flags = object.flags;
    tile.serial = object.serial;
    return tile;
}

// The floor choice's view of the world's map, with window points relative to the view's centre.
class ViewFloorMap : public MoveDestination::Map {
public:
    // Holds the map by reference and the centre by value, so it must not outlive the map.
    // withDestination builds a fresh one for each question.
    ViewFloorMap(halcyx::MapManager& map, const halcyx::Point& centre) : map_(map), centre_(centre) {}
    std::vector<MoveDestination::Tile> collide(const halcyx::IntegerBox& box) override
    {
        halcyx::ListCollision search(box.minimum, box.maximum, nullptr);
        map_.runSearch(search);
        return convert(search.results);
    }
    std::vector<MoveDestination::Tile> flagged(const halcyx::IntegerBox& box, uint16_t mask) override
    {
        halcyx::FlagSearch search(box.minimum, box.maximum, nullptr);
        search.mask = mask;
        map_.runSearch(search);
        return convert(search.results);
    }
    halcyx::Integer3 unproject(const halcyx::Point& point, int32_t height) override
    {
        // Callers pass window points, while the projection counts from the view's centre, so the
        // centre is taken off first.
        return map_.projection().unproject(halcyx::Point{point.x - centre_.x, point.y - centre_.y}, height);
    }
    void message(const char* text) override
    {
        // The text goes in as an argument, not as the format, so a percent sign in it is printed
        // as it stands.
        if (World* world = World::current.get())
            world->printMessage("%s", text);
    }

private:
    std::vector<MoveDestination::Tile> convert(const std::vector<halcyx::MapObjectCore*>& objects)
    {
        std::vector<MoveDestination::Tile> tiles;
        for (halcyx::MapObjectCore* object : objects)
            if (object != nullptr)
                tiles.push_back(destinationTile(map_, *object));
        return tiles;
    }

    halcyx::MapManager& map_;
    halcyx::Point centre_;
};

// The floor choice's map while no map is loaded.
class NoFloorMap : public MoveDestination::Map {
public:
    std::vector<MoveDestination::Tile> collide(const halcyx::IntegerBox&) override { return {}; }
    std::vector<MoveDestination::Tile> flagged(const halcyx::IntegerBox&, uint16_t) override { return {}; }
    halcyx::Integer3 unproject(const halcyx::Point&, int32_t) override { return halcyx::Integer3(); }
    void message(const char*) override {}
};

} // namespace

// Gathers the selected actor and the picked tiles, then hands the callable a MoveDestination built
// from them. Everything lives on this stack frame, so the callable must return a value and not
// keep the reference. The return type is deduced from both calls, so it has to be the same with
// and without a map.
template <typename Choice> auto WGameWorld::withDestination(Choice choice)
{
    std::vector<MoveDestination::Tile> picks;
    MoveDestination::Actor actor;
    EntityHandle selected = selectedActor();
    // Without a selected actor the default-made record is passed on as it is.
    if (selected.isValid() && selected.get() != nullptr) {
        actor.valid = true;
        actor.position = selected->position;
        actor.box = selected->box;
    }
    MapManager* map = readyMap();
    if (map == nullptr) {
        // No map: an empty pick list finds no floor and never asks the map.
        NoFloorMap none;
        MoveDestination destination(none, picks, actor);
        return choice(destination);
    }
    // The tiles keep the order of the pick list; only null entries are left out.
    for (MapObjectCore* object : map->pickList)
        if (object != nullptr)
            picks.push_back(destinationTile(*map, *object));
    ViewFloorMap floors(*map, centreOffset());
    MoveDestination destination(floors, picks, actor);
    return choice(destination);
}

void WGameWorld::selectSkill(int32_t index)
{
    itemTargeting_ = false;
    // The index is brought into range rather than refused: -3 becomes 0, and anything too high
    // becomes the last usable skill. Index 0 gives the sneak order at once, while the others wait
    // for a target.
    const int32_t clamped = std::clamp(index, 0, SelectionOrders::kUsableSkillCount - 1);
    if (clamped == 0) {
        selectionOrders().sneakOrder(localPlayer());
    } else {
        skillTargeting_ = true;
        skillIndex_ = clamped;
    }
    updateCursor();
}

void WGameWorld::beginItemTargeting()
{
    // Skill and item targeting exclude each other, so starting one clears the flag of the other.
    skillTargeting_ = false;
    itemTargeting_ = true;
    updateCursor();
}

void WGameWorld::cancelTargeting()
{
    skillTargeting_ = false;
    itemTargeting_ = false;
    updateCursor();
}

void WGameWorld::commandSelected(uint8_t code)
{
    selectionOrders().commandSelected(localPlayer(), code);
}

void WGameWorld::proneOrder()
{
    selectionOrders().proneOrder(localPlayer());
}

void WGameWorld::crouchOrder()
{
    selectionOrders().crouchOrder(localPlayer());
}

void WGameWorld::standOrder()
{
    selectionOrders().standOrder(localPlayer());
}

void WGameWorld::stopOrder()
{
    selectionOrders().stopOrder(localPlayer());
}

void WGameWorld::rotateOrder(int32_t direction)
{
    selectionOrders().rotateOrder(localPlayer(), direction);
}

void WGameWorld::sentryOrder(int32_t mode)
{
    World* w = world();
    // Without a world the order is given with mode 0.
    selectionOrders().sentryOrder(localPlayer(), mode, w != nullptr ? w->mode : 0);
}

void WGameWorld::overwatchOrder()
{
    World* w = world();
    selectionOrders().overwatchOrder(localPlayer(), w != nullptr ? w->mode : 0);
}

void WGameWorld::accuracyOrder(int32_t setting)
{
    selectionOrders().accuracyOrder(localPlayer(), setting);
}

void WGameWorld::useHandItem(int32_t hand)
{
    selectionOrders().useHandItem(localPlayer(), hand);
}

void WGameWorld::storeGroup(int32_t index)
{
    World* w = world();
    Player* player = localPlayer();
    // Groups can be neither stored nor recalled in modes 1 and 2. The test comes before
    // cancelTargeting, so a refused call leaves the current aiming alone.
    if (w == nullptr || player == nullptr || w->mode == 1 || w->mode == 2)
        return;
    cancelTargeting();
    SelectionOrders::storeGroup(player, index, w->mode);
}

void WGameWorld::recallGroup(int32_t index)
{
    World* w = world();
    Player* player = localPlayer();
    if (w == nullptr || player == nullptr || w->mode == 1 || w->mode == 2)
        return;
    cancelTargeting();
    // The followed member changes only when the recall reports success.
    if (SelectionOrders::recallGroup(player, index, w->mode))
        SquadSelection::followFirstSelected(*player);
}

bool WGameWorld::moveOrder(const Point& point, uint32_t flags)
{
    // Bit 3, the value 8, carries the Ctrl state in the order flags.
    const bool ctrl = (flags & (1u << 3)) != 0;
    const Vector3 destination = withDestination([&](MoveDestination& choice) {
        if (ctrl)
            return choice.pickFloorPoint(point);
        Vector3 climb;
        // Without Ctrl a climb target has priority, and the floor near the actor is tried only
        // when there is none. The climb vector is used only after a true result.
        if (choice.pickClimbTarget(point, climb))
            return climb;
        return choice.pickFloorNearActor(point);
    });
    if (MoveDestination::isNoPoint(destination))
        return false;
    // The result of the move is not passed on: true from here means that a destination was found,
    // not that anybody set off.
    moveSelectedTo(destination, flags);
    return true;
}

Vector3 WGameWorld::pickFloorPoint(const Point& point)
{
    return withDestination([&](MoveDestination& choice) { return choice.pickFloorPoint(point); });
}

Vector3 WGameWorld::pickFloorNearActor(const Point& point)
{
    return withDestination([&](MoveDestination& choice) { return choice.pickFloorNearActor(point); });
}

bool WGameWorld::pickClimbTarget(const Point& point, Vector3& target)
{
    // The target is written through the caller's reference, so it should be read only when the
    // result is true.
    return withDestination([&](MoveDestination& choice) { return choice.pickClimbTarget(point, target); });
}

int32_t WGameWorld::stairDirection()
{
    return withDestination([&](MoveDestination& choice) { return choice.stairDirection(); });
}

bool WGameWorld::moveSelectedTo(const Vector3& destination, uint32_t flags)
{
    // The mover lives only for this call, so its callbacks may hold this view without outliving
    // it.
    GroupMove mover(client());
    // Only a body can be blocked from a spot; anything else goes where it is sent.
    mover.setStandCheck([](Entity& member, const Vector3& spot) {
        auto* body = dynamic_cast<Actor*>(&member);
        return body == nullptr || body->canStandAt(spot, true);
    });
    // Running is decided for each member separately, from the flags GroupMove passes for it, so
    // one order can send some running and others walking.
    mover.setRunDecision([this](Entity& member, uint32_t memberFlags) { return runs(member, memberFlags); });
    return mover.moveSelectedTo(localPlayer(), destination, flags, formationSetting_ != formationToggle_);
}

} // namespace kyv
