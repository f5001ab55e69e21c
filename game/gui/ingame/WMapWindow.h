#pragma once
// The window through which the isometric map of the current world is seen:
// the base of the game's world view and of the world editor's map. It owns
// the view origin with its scrolling by keys, by the screen edges and by a
// smooth glide; the conversions between window points and map positions
// (map units, four to a world unit); the per-frame visibility update and
// drawing of the map; the left-button drag rectangle that selects the local
// player's units; and the look-ups of the local player and its selection
// that every in-game window uses. Without a world, or while the map is not
// enabled, it draws nothing and its look-ups answer null.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/math/Integer3.h"
#include "halcyx/math/Point.h"
#include "halcyx/math/Rect.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/time/Timer.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class Cursor;
class Event;
class MapManager;
class Render;
} // namespace halcyx

namespace kyv {

class Client;
class Player;
class World;

class WMapWindow : public halcyx::WWindow {
public:
    // The four scroll directions, the index of every per-direction array.
    enum Direction : int32_t { Up = 0, Down = 1, Left = 2, Right = 3 };
    // Milliseconds between two scroll steps, and world units per step.
    static constexpr int32_t kScrollPeriodMs = 67;
    static constexpr float kScrollStep = 2.0f;
    // A drag rectangle wider or higher than this many pixels is a drag selection.
    static constexpr int32_t kDragThreshold = 15;
    // The longest glide in milliseconds and the distance (world units) it stops short at first.
    static constexpr int64_t kGlideMs = 300;
    static constexpr float kGlideNear = 10.0f;
    // Whether the in-game main window's panel mode lets the view scroll (null: always).
    using ScrollGate = bool (*)();

    // A map view in the rectangle; its client is the first client window among the ancestors (none: no local player by id).
    WMapWindow(halcyx::WWindow* parent, const halcyx::Rect& rect);
    // A map view of the client (may be null) in the rectangle.
    WMapWindow(halcyx::WWindow* parent, Client* client, const halcyx::Rect& rect);
    // Takes both timers off the timer list.
    ~WMapWindow() override;

    // Draws the map through the render, then the drag rectangle.
    void draw(halcyx::DrawContext& context) override;
    // Brings the map's visibility up to date, repaints its dirty rectangles and advances a glide.
    void onUpdate() override;
    // While dragging: follows the drag rectangle and hands it to the map as its pick rectangle.
    uint8_t onMouseMove(const halcyx::Point& point, halcyx::KeyModifiers modifiers) override;
    // The left button starts a drag rectangle (mouse captured); always handled.
    uint8_t onMousePress(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    // The left button ends the drag; a real drag toggles the selection of the units inside; always handled.
    uint8_t onMouseRelease(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    // While the view holds the mouse every key comes to it: the keys go on to the window it stands in, as they
    // would with the button up, so that a key of the game or the editor works while a button is held.
    bool onKeyPress(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;
    bool onKeyRelease(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;
    // Centres the render's viewport on the window and marks the view moved.
    void layout() override;
    // Runs after each picked entity a drag selection examined (nothing here).
    virtual void selectionChanged();

    // ---- Scrolling and view origin
    // Sets a scroll-key flag; true also latches it, so that a short press still moves the view one step.
    void setScrollUp(bool on) { setScrollKey(Up, on); }
    void setScrollDown(bool on) { setScrollKey(Down, on); }
    void setScrollLeft(bool on) { setScrollKey(Left, on); }
    void setScrollRight(bool on) { setScrollKey(Right, on); }
    // Sets an edge flag (the mouse rests on that screen edge; not latched).
    void setEdgeUp(bool on) { setEdge(Up, on); }
    void setEdgeDown(bool on) { setEdge(Down, on); }
    void setEdgeLeft(bool on) { setEdge(Left, on); }
    void setEdgeRight(bool on) { setEdge(Right, on); }
    // Sets the edge flags from the mouse position on a screen of the size; only a full-screen display scrolls at its edges.
    void setEdgesFromMouse(const halcyx::Point& point, const halcyx::Point& screenSize);
    // Clears the four scroll-key flags (not the latched ones).
    void clearScrollKeys();
    // Starts the repeating scroll timer while a latched key or an edge is set, else stops it.
    void updateScrollTimer();
    // One scroll step (the scroll timer's callback).
    void onScrollTimer(const halcyx::Event& event);
    // The edge-scrolling cursor number 0-7 ("cursor_scroll<n>"), -1 for none.
    int32_t scrollCursorIndex() const;
    // The edge-scrolling cursor of the game cursor set, or null.
    halcyx::Cursor* scrollCursor() const;
    // Stops a glide and moves the view origin to the position at once.
    virtual void centerOn(const halcyx::Vector3& position);
    // Glides the view origin to the position.
    void glideTo(const halcyx::Vector3& position);
    // Moves the view origin (clamped to the camera bounds outside the editor), scrolling the drawn picture.
    void setViewOrigin(const halcyx::Vector3& position);
    // The view origin (the world point at the window's centre); zero without a world.
    halcyx::Vector3 viewOrigin() const;
    // Applies the glide position of the last update (the glide timer's callback).
    void onGlideTimer(const halcyx::Event& event);

    // ---- Conversions (map units, window points)
    // The window point of a map position.
    halcyx::Point worldToScreen(const halcyx::Integer3& position) const;
    // The map position under a window point on the plane at the view origin's height.
    halcyx::Integer3 screenToWorld(const halcyx::Point& point) const;

    // ---- Players and selection
    // The local player: the remembered seat, else the player whose id is the client's (remembered); null when none.
    Player* localPlayer();
    // Takes over another player's seat as the local one (null forgets the seat).
    void setLocalPlayer(Player* player);
    // The first selected living member of the local player; null when none.
    EntityHandle selectedActor();
    // The selected living member when exactly one is; null otherwise.
    EntityHandle singleSelectedActor();
    // True when two or more living members are selected.
    bool hasMultipleSelected();
    // The entity picked after the given one (walking the pick list front to back), wrapping round; null when none.
    EntityHandle nextPickedEntity(EntityHandle handle);

    // ---- State
    Client* client() const { return client_; }
    void setClient(Client* client) { client_ = client; }
    bool isGliding() const { return gliding_; }
    // True once no glide is under way and its last step has been applied.
    bool isSettled() const { return !gliding_ && !glideTimer_.isRunning(); }
    int64_t glideDuration() const { return glideDuration_; }
    const halcyx::Vector3& glideStart() const { return glideStart_; }
    const halcyx::Vector3& glideTarget() const { return glideTarget_; }
    bool isDragging() const { return dragging_; }
    // Left, top, right, bottom in window coordinates; all -1 when there is none.
    const halcyx::Rect& dragRect() const { return dragRect_; }
    // True while the drag rectangle is wider or higher than the threshold.
    bool hasDragSelection() const;
    const halcyx::Timer& scrollTimer() const { return scrollTimer_; }
    bool scrollKey(Direction d) const { return scrollKey_[d]; }
    bool latchedKey(Direction d) const { return latchedKey_[d]; }
    bool edge(Direction d) const { return edgeScroll_[d]; }
    // The seat index remembered as the local player's; -1 while none is.
    int32_t localPlayerIndex() const { return localPlayerIndex_; }
    // Sets how the view asks the in-game main window whether scrolling is allowed.
    static void setScrollGate(ScrollGate gate);

protected:
    // The current world, or null.
    static World* world();
    // The world's map while a world exists and its map is enabled, else null.
    static halcyx::MapManager* readyMap();
    // The half size of the window: added to projected map points.
    halcyx::Point centreOffset() const { return halcyx::Point{width() / 2, height() / 2}; }

private:
    void setScrollKey(Direction d, bool on);
    void setEdge(Direction d, bool on);
    // Scrolls the drawn picture by the shift in the back buffer and invalidates what it did not cover.
    void scrollPicture(const halcyx::Point& shift);
    // Invalidates the four one-pixel edges of the drag rectangle.
    void invalidateDragEdges();
    // Selects by the pick list after a real drag.
    void selectInDrag(halcyx::KeyModifiers modifiers);
    // The selected living members of the local player, counted up to two; the first one found.
    int32_t countSelected(EntityHandle& first);

    Client* client_ = nullptr;
    int32_t localPlayerIndex_ = -1;
    bool scrollKey_[4] = {};
    bool edgeScroll_[4] = {};
    bool latchedKey_[4] = {};
    halcyx::Timer scrollTimer_;
    halcyx::Vector3 scrollDir_[4];
    halcyx::Vector3 glideStart_;
    halcyx::Vector3 glideTarget_;
    halcyx::Vector3 glideCurrent_;
    int64_t glideDuration_ = 0;
    int64_t glideEnd_ = 0;
    bool gliding_ = false;
    halcyx::Timer glideTimer_;
    bool dragging_ = false;
    // Hands a key on to the parent window while the view holds the mouse (deliver: its press or release).
    bool passKeyUp(bool (halcyx::WWindow::*deliver)(uint8_t, uint8_t, halcyx::KeyModifiers), uint8_t keyCode,
                   uint8_t character, halcyx::KeyModifiers modifiers);
    bool passingKey_ = false; // a key handed on to the parent, which routes it back here first
    halcyx::Point dragStart_;
    halcyx::Rect dragRect_{-1, -1, -1, -1};
};

} // namespace kyv
