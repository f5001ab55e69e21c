/*
 * Shows the current world's map in a window and turns keys, screen edges, glides and drags into
 * view movement and unit selection. Scroll steps, glide steps and direct centring meet in
 * setViewOrigin, which moves the projection, shifts the picture already drawn and replays the
 * mouse position. The per-frame update refreshes visibility, passes the map's dirty region to the
 * window and computes the glide position, which a one-shot timer applies afterwards. A drag writes
 * the map's pick rectangle while the mouse moves, and the release reads the map's pick list to
 * toggle units. The world is looked up anew in each method, since it may be absent.
 */
#include "game/gui/ingame/WMapWindow.h"

#include <vector>

#include "common/GameCursors.h"
#include "game/entity/Entity.h"
#include "game/net/Client.h"
#include "game/world/Player.h"
#include "game/world/World.h"
#include "halcyx/display/Cursor.h"
#include "halcyx/display/Display.h"
#include "halcyx/image/Image.h"
#include "halcyx/map/MapEntity.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapViewOptions.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/math/Region.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/render/Render.h"
#include "halcyx/sound/SoundManager.h"
#include "halcyx/time/Clock.h"
#include "halcyx/window/WWindowManager.h"

namespace kyv {

using namespace halcyx;

namespace {

// 1 / sqrt(2) and 1 / sqrt(3).
constexpr float kHalfRoot2 = 0.7071068f;
constexpr float kThirdRoot3 = 0.5773503f;
// How far behind the view origin the sound listener stands, along (1, -1, 1) / sqrt(3).
constexpr float kListenerDistance = 5.0f;
// The green of the drag rectangle.
constexpr Color32 kDragColour = Color32::rgb(0, 255, 0, 255);

// One gate shared by all map windows; while it is null, scrolling is not held back.
WMapWindow::ScrollGate scrollGate = nullptr;

// The first client window among the window's ancestors, or null.
Client* findClient(WWindow* window)
{
    for (WWindow* w = window; w != nullptr; w = w->parent())
        if (auto* client = dynamic_cast<Client*>(w))
            return client;
    return nullptr;
}

// The entity behind a pick-list entry, or null for tiles and empty entries.
Entity* pickedEntity(MapObjectCore* object)
{
    // Placed tiles are ruled out before the static_cast, which checks nothing itself; the
    // dynamic_cast then gives null for map entities that are not an Entity.
    if (object == nullptr || object->isPlacedTile())
        return nullptr;
    return dynamic_cast<Entity*>(static_cast<MapEntity*>(object));
}

bool isWorldEditorRunning()
{
    return mapViewOptions.editorRunning;
}

} // namespace

WMapWindow::WMapWindow(WWindow* parent, const Rect& rect) : WMapWindow(parent, findClient(parent), rect)
{
}

WMapWindow::WMapWindow(WWindow* parent, Client* client, const Rect& rect) : WWindow(parent, rect), client_(client)
{
    // Up on the screen is +x and +z on the map, and right is +x and -z. Each vector has length 1,
    // so one step covers the same map distance in each of the four directions.
    scrollDir_[Up] = Vector3(kHalfRoot2, 0.0f, kHalfRoot2);
    scrollDir_[Down] = Vector3(-kHalfRoot2, 0.0f, -kHalfRoot2);
    scrollDir_[Left] = Vector3(-kHalfRoot2, 0.0f, kHalfRoot2);
    scrollDir_[Right] = Vector3(kHalfRoot2, 0.0f, -kHalfRoot2);
    if (MapManager* map = readyMap())
        if (Render* render = map->render())
            render->setViewportCentered(Rect{0, 0, width(), height()});
}

// The timers leave the timer list and disconnect in their own destructors.
WMapWindow::~WMapWindow() = default;

void WMapWindow::setScrollGate(ScrollGate gate)
{
    scrollGate = gate;
}

World* WMapWindow::world()
{
    return World::current.get();
}

// Drawing, updating and picking go through this check. The view origin and the point conversions
// use the world's map directly, so they work while the map is not enabled.
MapManager* WMapWindow::readyMap()
{
    World* w = world();
    return w != nullptr && w->isMapEnabled() ? &w->map() : nullptr;
}

// ---- Drawing and update

void WMapWindow::draw(DrawContext& context)
{
    MapManager* map = readyMap();
    Render* render = map ? map->render() : nullptr;
    if (render != nullptr) {
        // The render holds the context just for this frame; it is reset below so that no pointer
        // to it outlives the draw call.
        render->setContext(&context);
        render->beginFrame();
        map->drawView(render, nullptr);
        render->endFrame();
        render->setContext(nullptr);
    }
    // A drag can pass the threshold while flat: from (10, 20) to (30, 20) it is 20 wide and 0
    // high, which is drawn as a line instead of a rectangle.
    if (hasDragSelection()) {
        const Rect& r = dragRect_;
        // The outline lies on the edge columns and rows the drag invalidates, the right and bottom ones included.
        if (r.left < r.right && r.top < r.bottom)
            context.rect(Rect{r.left, r.top, r.right + 1, r.bottom + 1}, kDragColour, false);
        else
            context.line(Point{r.left, r.top}, Point{r.right, r.bottom}, kDragColour);
    }
    // Invalidating again keeps the view due for painting while the device is lost, so the map is
    // retried on a later paint.
    if (render != nullptr && render->isDeviceLost())
        invalidate();
}

void WMapWindow::onUpdate()
{
    if (MapManager* map = readyMap()) {
        // A ready map implies a world, so the pointer is not null here.
        World& w = *world();
        Player* player = localPlayer();
        std::vector<EntityHandle> vision;
        if (player != nullptr)
            w.gatherPlayerVision(player, vision);
        std::vector<MapEntity*> sources;
        sources.reserve(vision.size());
        for (EntityHandle handle : vision)
            if (handle.isValid())
                sources.push_back(handle.get());
        // Without a local player the view is updated with a null player, index 0 and whatever
        // vision was gathered, which is none.
        if (Render* render = map->render())
            map->updateView(render, player, player ? player->playerIndex : 0, w.tickCount, &w, sources, nullptr);
        // The region is cleared once the window has taken it over; otherwise the same area would
        // be repainted on each update.
        if (!map->dirtyRegion().isEmpty()) {
            invalidateArea(map->dirtyRegion());
            map->dirtyRegion().clear();
        }
    }
    if (gliding_) {
        const int64_t now = static_cast<int64_t>(currentTimeMs());
        // glideTo never leaves a glide of 0 ms running; the guard keeps the division sound regardless.
        const float q =
            glideDuration_ > 0 ? static_cast<float>(glideEnd_ - now) / static_cast<float>(glideDuration_) : 0.0f;
        // q is the share of the glide still left: with 75 of 300 ms to go it is 0.25 and the view
        // stands at 0.75 of the way. A late update makes q negative, and the cap on t then lands
        // exactly on the target. That last update ends the glide but still arms the timer, which
        // applies the final position.
        gliding_ = q > 0.0f;
        const float t = std::min(1.0f - q, 1.0f);
        glideCurrent_ = glideStart_ + (glideTarget_ - glideStart_) * t;
        // Armed once: re-arming it every frame would put it off for good when frames come faster than it falls due.
        if (!glideTimer_.isRunning())
            glideTimer_.start(EventCallback(this, &WMapWindow::onGlideTimer), 1, false);
    }
}

void WMapWindow::layout()
{
    if (MapManager* map = readyMap()) {
        if (Render* render = map->render())
            render->setViewportCentered(Rect{0, 0, width(), height()});
        // The render and the map are told separately: the viewport follows the new size, and the
        // moved flag makes the map treat its view as changed.
        map->setViewMoved(true);
    }
}

void WMapWindow::selectionChanged()
{
}

// ---- Scrolling

void WMapWindow::setScrollKey(Direction d, bool on)
{
    // A release clears just the held flag. The latch stays until the next scroll step, so a key
    // tapped and let go within one 67 ms period still counts.
    scrollKey_[d] = on;
    if (on)
        latchedKey_[d] = true;
    updateScrollTimer();
}

void WMapWindow::setEdge(Direction d, bool on)
{
    edgeScroll_[d] = on;
    updateScrollTimer();
}

void WMapWindow::setEdgesFromMouse(const Point& point, const Point& screenSize)
{
    // Without a manager, a display or full screen, all four flags are set to false, which also
    // ends an edge scroll already under way. On a screen 1024 wide, x = 1023 scrolls right and x =
    // 1022 does not.
    Display* display = manager() != nullptr ? manager()->display() : nullptr;
    const bool fullscreen = display != nullptr && display->isFullscreen();
    setEdgeLeft(fullscreen && point.x < 1);
    setEdgeUp(fullscreen && point.y < 1);
    setEdgeRight(fullscreen && point.x >= screenSize.x - 1);
    setEdgeDown(fullscreen && point.y >= screenSize.y - 1);
}

void WMapWindow::clearScrollKeys()
{
    for (bool& key : scrollKey_)
        key = false;
    // The latches are untouched, so a running timer may take one more step before the cleared keys
    // reach them.
    updateScrollTimer();
}

void WMapWindow::updateScrollTimer()
{
    // Latches are tested instead of held keys, because a released key may still be owed its step.
    bool any = false;
    for (int32_t d = 0; d < 4; ++d)
        any = any || latchedKey_[d] || edgeScroll_[d];
    if (any) {
        // A running timer is left alone, so that another key or edge does not restart its period.
        if (!scrollTimer_.isRunning())
            scrollTimer_.start(EventCallback(this, &WMapWindow::onScrollTimer), kScrollPeriodMs, true);
        return;
    }
    if (isWorldEditorRunning())
        invalidate();
    scrollTimer_.stop();
}

void WMapWindow::onScrollTimer(const Event&)
{
    // The returns below leave the latches and the timer as they are, so a step held back by a
    // pause, a drag, the gate or a glide is postponed, not lost.
    World* w = world();
    if (w != nullptr && w->paused != 0)
        return;
    // A rectangle with any area stops scrolling, even below the selection threshold: its corners
    // are window points, and the map would slide away beneath them.
    if (dragRect_.left < dragRect_.right && dragRect_.top < dragRect_.bottom)
        return;
    if (scrollGate != nullptr && !scrollGate())
        return;
    if (gliding_)
        return;
    Vector3 origin = viewOrigin();
    // Directions add up: Up and Right together give (1.41, 0, 0), times 2 a step of about 2.83
    // units along x, while opposite directions cancel.
    for (int32_t d = 0; d < 4; ++d)
        if (latchedKey_[d] || edgeScroll_[d])
            origin = origin + scrollDir_[d] * kScrollStep;
    setViewOrigin(origin);
    // After the step the latches take the state of the held keys: a held key scrolls again next
    // time and a released one drops out. The timer call that follows stops the timer if nothing
    // remains.
    for (int32_t d = 0; d < 4; ++d)
        latchedKey_[d] = scrollKey_[d];
    updateScrollTimer();
}

int32_t WMapWindow::scrollCursorIndex() const
{
    if (hasDragSelection())
        return -1;
    const bool left = edgeScroll_[Left];
    const bool right = edgeScroll_[Right];
    // The numbers run clockwise from the upper left corner: 0 is up-left, 1 up, 2 up-right, 3
    // right, and so on to 7 for left.
    if (edgeScroll_[Up])
        return left ? 0 : right ? 2 : 1;
    if (edgeScroll_[Down])
        return right ? 4 : left ? 6 : 5;
    if (right)
        return 3;
    if (left)
        return 7;
    return -1;
}

Cursor* WMapWindow::scrollCursor() const
{
    const int32_t index = scrollCursorIndex();
    // The negative index is caught before the cast, which would turn -1 into a huge array
    // position.
    return index < 0 ? nullptr : gameCursors.scroll[static_cast<size_t>(index)].get();
}

// ---- View origin and glides

Vector3 WMapWindow::viewOrigin() const
{
    World* w = world();
    return w != nullptr ? w->map().projection().origin() : Vector3();
}

void WMapWindow::centerOn(const Vector3& position)
{
    // The timer is stopped along with the flag, because one already armed would still move the
    // view to the old glide position.
    gliding_ = false;
    glideTimer_.stop();
    setViewOrigin(position);
}

void WMapWindow::glideTo(const Vector3& position)
{
    const Vector3 origin = viewOrigin();
    const Vector3 away = origin - position;
    const float d2 = away.dot(away);
    // A far target is approached by a jump: from 40 units away the glide starts 10 units short of
    // the target and takes 300 ms. Within 10 units it starts at the present origin, and its time
    // shrinks with the square of the distance: 5 units give 25 / 100 * 300 = 75 ms.
    if (d2 > kGlideNear * kGlideNear) {
        glideStart_ = position + away.normalized() * kGlideNear;
        glideDuration_ = kGlideMs;
    } else {
        glideStart_ = origin;
        glideDuration_ = toIntChecked(d2 / (kGlideNear * kGlideNear) * static_cast<float>(kGlideMs));
    }
    glideTarget_ = position;
    // A timer still armed by an earlier glide will then apply the new start, not a leftover
    // position.
    glideCurrent_ = glideStart_;
    if (glideDuration_ <= 0) {
        // Too short to glide: the view goes there at once, and no update divides by a zero length.
        gliding_ = false;
        glideDuration_ = 0;
        glideTimer_.stop();
        setViewOrigin(position);
        return;
    }
    // Nothing moves yet; the following updates compute the positions from this end time.
    glideEnd_ = static_cast<int64_t>(currentTimeMs()) + glideDuration_;
    gliding_ = true;
}

void WMapWindow::onGlideTimer(const Event&)
{
    setViewOrigin(glideCurrent_);
}

void WMapWindow::setViewOrigin(const Vector3& position)
{
    World* w = world();
    if (w == nullptr)
        return;
    MapManager& map = w->map();
    Vector3 target = position;
    if (!isWorldEditorRunning()) {
        // The first two bounds are the lowest x and z, the last two the highest. The inner max
        // keeps std::clamp's range valid when the upper bound lies below the lower one: bounds of
        // 10 and 0 pin x to 10. The height is not limited.
        const float* bounds = map.lighting.cameraBounds;
        target.x = std::clamp(target.x, bounds[0], std::max(bounds[0], bounds[2]));
        target.z = std::clamp(target.z, bounds[1], std::max(bounds[1], bounds[3]));
    }
    IsoProjection& projection = map.projection();
    const Vector3 old = projection.origin();
    // The clamped target is compared, so pushing against a bound costs no scrolling or repainting.
    if (target.x == old.x && target.y == old.y && target.z == old.z)
        return;
    // Taken before the projection changes: the difference between the new and old offsets is the
    // pixel shift of the picture.
    const Point oldOffset{projection.screenOffsetX(), projection.screenOffsetY()};
    projection.setOrigin(target);
    map.setViewMoved(true);

    // 5 * 0.577 is about 2.89 on each axis, which puts the listener 5 units from the origin.
    const float back = kListenerDistance * kThirdRoot3;
    soundManager.setListenerPosition(target.x - back, target.y + back, target.z - back);

    // A hidden or unmanaged window has no picture to shift, and a lost device leaves none worth
    // copying, so there the whole view is repainted.
    if (isVisible() && manager() != nullptr) {
        Render* render = map.render();
        if (render != nullptr && render->isDeviceLost())
            invalidate();
        else
            scrollPicture(Point{projection.screenOffsetX() - oldOffset.x, projection.screenOffsetY() - oldOffset.y});
    }
    // The map has moved under a resting pointer, so a mouse move is replayed at the same point.
    // The call is virtual and reaches a derived view as well; here it refreshes a running drag.
    onMouseMove(mousePos(), 0);
}

void WMapWindow::scrollPicture(const Point& shift)
{
    const Rect whole{0, 0, width(), height()};
    Region repaint;
    // Starts with the whole window and gives up just what the copy covers, so without a back
    // buffer or a successful copy the entire view is repainted.
    repaint.addRect(whole);
    const Point at = getScreenPosition();
    const Rect screenRect{at.x, at.y, at.x + width(), at.y + height()};
    Display* display = manager()->display();
    Image* back = display != nullptr ? display->getBackBuffer() : nullptr;
    if (back != nullptr && (shift.x != 0 || shift.y != 0)) {
        Rect from;
        Rect to;
        const Point destination{screenRect.left + shift.x, screenRect.top + shift.y};
        // Both rectangles are in screen coordinates and become window coordinates when subtracted.
        // If the copy lands on columns 0 to 780 of a window 800 wide, the strip from 780 to 800
        // stays due for painting.
        if (back->clipCopyRects(back, destination, &screenRect, &screenRect, from, to)) {
            display->copyWithinBackBuffer(Point{to.left, to.top}, from, &screenRect);
            // The copied area is taken out of the repaint, so the manager is told separately to
            // present it.
            manager()->addPresentRect(to);
            repaint.subtractRect(Rect{to.left - at.x, to.top - at.y, to.right - at.x, to.bottom - at.y});
        }
    }
    // What was due for repainting still shows its old pixels (a readout that hid or moved since the last paint):
    // the copy carried them along, so the places they came to are repainted too.
    Region stale;
    // The manager's region is in screen coordinates, so the window position is taken off along
    // with adding the shift. With the window at x = 100 and a shift of -20, a dirty column at 300
    // becomes window column 180.
    stale.copyTranslated(manager()->dirtyRegion(), Point{shift.x - at.x, shift.y - at.y});
    repaint.addRegion(stale);
    // What covers the view was carried along by the copy: repaint it where it is and where the copy put it.
    Region visible;
    visible.addRect(whole);
    getVisibleArea(visible, true);
    Region covered;
    covered.addRect(whole);
    // Covered is what remains of the window after its visible part is removed.
    covered.subtractRegion(visible);
    Region coveredMoved;
    coveredMoved.copyTranslated(covered, shift);
    repaint.addRegion(covered);
    repaint.addRegion(coveredMoved);
    // A cursor that is not a hardware one is part of the copied picture, so both its present place
    // and the place its image was carried to are repainted.
    if (manager()->isCursorShown() && !manager()->hardwareCursor() && manager()->currentCursor() != nullptr) {
        const Rect c = manager()->getCursorRect();
        const Rect local{c.left - at.x, c.top - at.y, c.right - at.x, c.bottom - at.y};
        repaint.addRect(local);
        repaint.addRect(Rect{local.left + shift.x, local.top + shift.y, local.right + shift.x, local.bottom + shift.y});
    }
    // Rectangles the map still has waiting refer to the picture before the scroll and must move
    // with it.
    if (MapManager* map = readyMap())
        map->offsetDirtyRects(shift);
    // The shifted regions may reach past the window, so the sum is cut to its area.
    repaint.intersectRect(whole);
    invalidateArea(repaint);
}

// ---- Conversions

Point WMapWindow::worldToScreen(const Integer3& position) const
{
    World* w = world();
    if (w == nullptr)
        return centreOffset();
    const Point p = w->map().projection().projectUnscaled(position);
    const Point c = centreOffset();
    return Point{p.x + c.x, p.y + c.y};
}

Integer3 WMapWindow::screenToWorld(const Point& point) const
{
    World* w = world();
    if (w == nullptr)
        return Integer3();
    const Point c = centreOffset();
    IsoProjection& projection = w->map().projection();
    // A window point fits a whole line of map positions; the height picks one. It is converted
    // from world units to map units, so an origin height of 2.5 becomes 10.
    const int32_t height = toIntChecked(projection.origin().y * 4.0f);
    return projection.unproject(Point{point.x - c.x, point.y - c.y}, height);
}

// ---- Players and selection

Player* WMapWindow::localPlayer()
{
    World* w = world();
    if (w == nullptr)
        return nullptr;
    if (localPlayerIndex_ >= 0)
        return w->playerAt(localPlayerIndex_);
    if (client_ == nullptr)
        return nullptr;
    for (size_t i = 0; i < w->players.size(); ++i) {
        if (w->players[i].info.playerId == client_->playerId()) {
            // The seat is remembered, never the record: the world's player table may move or be rebuilt.
            localPlayerIndex_ = static_cast<int32_t>(i);
            return &w->players[i];
        }
    }
    return nullptr;
}

void WMapWindow::setLocalPlayer(Player* player)
{
    // With the seat forgotten, the next localPlayer call searches by the client's id again. The
    // same happens for a player who is not in the world's table, since records are matched by
    // address.
    localPlayerIndex_ = -1;
    World* w = world();
    if (player == nullptr || w == nullptr)
        return;
    for (size_t i = 0; i < w->players.size(); ++i)
        if (&w->players[i] == player)
            localPlayerIndex_ = static_cast<int32_t>(i);
}

int32_t WMapWindow::countSelected(EntityHandle& first)
{
    first = EntityHandle();
    Player* player = localPlayer();
    if (player == nullptr)
        return 0;
    int32_t count = 0;
    for (EntityHandle member : player->members) {
        Entity* unit = member.get();
        if (unit->isSelected() && unit->isAlive()) {
            if (count == 0)
                first = member;
            // Callers tell apart none, one and several, so counting ends at two.
            if (++count == 2)
                break;
        }
    }
    return count;
}

EntityHandle WMapWindow::selectedActor()
{
    EntityHandle first;
    countSelected(first);
    return first;
}

EntityHandle WMapWindow::singleSelectedActor()
{
    EntityHandle first;
    return countSelected(first) == 1 ? first : EntityHandle();
}

bool WMapWindow::hasMultipleSelected()
{
    EntityHandle first;
    return countSelected(first) >= 2;
}

EntityHandle WMapWindow::nextPickedEntity(EntityHandle handle)
{
    MapManager* map = readyMap();
    if (map == nullptr)
        return EntityHandle();
    EntityHandle firstVisited;
    bool takeNext = false;
    // Walks from the end of the list to its start. For a list A, B, C, the entity after C is B,
    // and the one after A wraps round to C. A handle that is null or not in the list also gives C.
    for (size_t i = map->pickList.size(); i-- > 0;) {
        Entity* entity = pickedEntity(map->pickList[i]);
        if (entity == nullptr)
            continue;
        const EntityHandle current = entity->handle();
        if (takeNext)
            return current;
        if (firstVisited.isNull())
            firstVisited = current;
        takeNext = current == handle;
    }
    return firstVisited;
}

// ---- Drag selection

bool WMapWindow::hasDragSelection() const
{
    // Strictly more than the threshold: 15 pixels is still a click, 16 is a drag. The cleared
    // rectangle has no extent and so does not count.
    return dragRect_.right - dragRect_.left > kDragThreshold || dragRect_.bottom - dragRect_.top > kDragThreshold;
}

void WMapWindow::invalidateDragEdges()
{
    const Rect& r = dragRect_;
    // The cleared rectangle lies at -1 on all sides and has no edges to repaint.
    if (r.left < 0 && r.right < 0)
        return;
    invalidateRect(Rect{r.right, r.top, r.right + 1, r.bottom + 1});
    invalidateRect(Rect{r.left, r.top, r.left + 1, r.bottom + 1});
    invalidateRect(Rect{r.left, r.bottom, r.right + 1, r.bottom + 1});
    invalidateRect(Rect{r.left, r.top, r.right + 1, r.top + 1});
}

bool WMapWindow::passKeyUp(bool (halcyx::WWindow::*deliver)(uint8_t, uint8_t, KeyModifiers), uint8_t keyCode,
                           uint8_t character, KeyModifiers modifiers)
{
    halcyx::WWindow* above = parent();
    // The parent routes the key back to the window holding the mouse. The flag makes that second
    // arrival return false, so the parent handles the key itself instead of the two calling each
    // other without end.
    if (passingKey_ || !hasCapture() || above == nullptr)
        return false;
    passingKey_ = true;
    const bool taken = (above->*deliver)(keyCode, character, modifiers);
    passingKey_ = false;
    return taken;
}

bool WMapWindow::onKeyPress(uint8_t keyCode, uint8_t character, KeyModifiers modifiers)
{
    return passKeyUp(&halcyx::WWindow::keyPress, keyCode, character, modifiers);
}

bool WMapWindow::onKeyRelease(uint8_t keyCode, uint8_t character, KeyModifiers modifiers)
{
    return passKeyUp(&halcyx::WWindow::keyRelease, keyCode, character, modifiers);
}

uint8_t WMapWindow::onMousePress(const Point& point, uint8_t button, KeyModifiers)
{
    if (button == 1) {
        dragging_ = true;
        dragStart_ = point;
        // Capture brings moves and the release here even when the pointer leaves the window. The
        // rectangle stays cleared until the first move.
        captureMouse();
    }
    return 1;
}

uint8_t WMapWindow::onMouseMove(const Point& point, KeyModifiers)
{
    if (!dragging_)
        return 0;
    // The edges are invalidated before and after the change, so that the old outline is erased and
    // the new one drawn.
    invalidateDragEdges();
    const Point p{std::clamp(point.x, 0, width()), std::clamp(point.y, 0, height())};
    // Sorting the corners lets a drag run in any direction from its start.
    dragRect_ = Rect{std::min(dragStart_.x, p.x), std::min(dragStart_.y, p.y), std::max(dragStart_.x, p.x),
                     std::max(dragStart_.y, p.y)};
    invalidateDragEdges();
    if (MapManager* map = readyMap()) {
        const Point c = centreOffset();
        // The map's pick rectangle is measured from the window's centre: in an 800 by 600 window,
        // (100, 100) to (300, 200) becomes (-300, -200) to (-100, -100).
        map->pickRect = Rect{dragRect_.left - c.x, dragRect_.top - c.y, dragRect_.right - c.x, dragRect_.bottom - c.y};
    }
    return 0;
}

uint8_t WMapWindow::onMouseRelease(const Point&, uint8_t button, KeyModifiers modifiers)
{
    if (button != 1)
        return 1;
    // Read before the rectangle is reset below, which would make each drag look like a click.
    const bool realDrag = hasDragSelection();
    dragging_ = false;
    invalidateDragEdges();
    dragRect_ = Rect{-1, -1, -1, -1};
    releaseMouse();
    World* w = world();
    if (realDrag && w != nullptr && localPlayer() != nullptr && w->mode != 1)
        selectInDrag(modifiers);
    return 1;
}

void WMapWindow::selectInDrag(KeyModifiers modifiers)
{
    MapManager* map = readyMap();
    World* w = world();
    if (map == nullptr || w == nullptr)
        return;
    // With Shift the selection counts as already cleared, so the existing one is kept and added to
    // or reduced.
    bool cleared = (modifiers & kModShift) != 0;
    // The pick list is copied: selectionChanged may start a new pick.
    const std::vector<MapObjectCore*> picked = map->pickList;
    for (size_t i = picked.size(); i-- > 0;) {
        Entity* entity = pickedEntity(picked[i]);
        if (entity == nullptr)
            continue;
        // Looked up again for each picked entity, because selectionChanged runs between rounds and
        // the player table may move.
        Player* player = localPlayer();
        if (player == nullptr)
            return;
        const EntityHandle pickedHandle = entity->handle();
        for (EntityHandle member : player->members) {
            Entity* unit = member.get();
            bool toggle = false;
            if (member == pickedHandle)
                toggle = unit->isAlive() && w->isEntitysTurn(member) && unit->isActor();
            else if (entity->isVehicle())
                toggle = entity->isDrivenBy(member) || unit->vehicle() == pickedHandle;
            if (!toggle || !member.isValid())
                continue;
            // The old selection is dropped when the first unit is about to toggle, so a drag that
            // finds none of the player's units leaves it as it was.
            if (!cleared) {
                player->clearSelection();
                cleared = true;
            }
            unit->setSelected(!unit->isSelected(), Player::selectionStamp());
        }
        selectionChanged();
    }
}

} // namespace kyv
