#pragma once
// The world editor's map view: the map as the game draws it with the
// editor's overlays, and the mouse turned into editing operations by the
// map mode (select tiles, place or fill tiles, place entities, select and
// drag entities, pick level and zone points). Every change goes through the
// main window's undo stack; every new cursor cell is reported with a
// CursorMoveEvent.
#include <cstdint>
#include <vector>

#include "editor/TileOperations.h"
#include "game/entity/handle/EntityHandle.h"
#include "game/gui/ingame/WMapWindow.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/math/Integer3.h"
#include "halcyx/math/Random.h"
#include "halcyx/math/Vector3.h"

namespace halcyx {
class UndoOperation;
}

namespace kyv {

class WEditorMap : public WMapWindow {
public:
    // The map modes.
    enum Mode : int32_t {
        TileSelect = 0,
        TilePlace = 1,
        EntityPlace = 2,
        EntitySelect = 3,
        LevelPoint = 6,
        ZonePoint = 7,
    };
    // The floor tile's size, and the area one scattered tile stands for.
    static constexpr int32_t kFloorStep = 6;
    static constexpr int32_t kScatterArea = 300;

    WEditorMap(halcyx::WWindow* parent, Client* client, const halcyx::Rect& rect,
               const halcyx::EventCallback& cursorMoved);
    ~WEditorMap() override;

    void draw(halcyx::DrawContext& context) override;
    uint8_t onMouseMove(const halcyx::Point& point, halcyx::KeyModifiers modifiers) override;
    uint8_t onMousePress(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    uint8_t onMouseRelease(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    void onMouseLeave() override;

    // Covers the ground rectangle at a height with the placement list's floor tiles (one undo step).
    void fillFloor(int32_t x0, int32_t z0, int32_t x1, int32_t z1, int32_t height);
    // fillFloor over the map's bounds at the floor height.
    void fillLevelWithFloor();
    // Fills the drag box with the placement list's tiles (one undo step).
    void areaFill();
    // Steps to the next placement slot, in order or at random.
    void nextTile(bool random);

    // The map point under a view point (map units), snapped when asked.
    halcyx::Integer3 mapPointAt(const halcyx::Point& point, bool snap) const;
    // Resets the interaction state for a new mode.
    void resetInteraction();

    int32_t mode = TilePlace;
    bool buttonHeld = false;
    bool rubberBand = false;
    bool entityDrag = false;
    halcyx::Integer3 dragStart{0, 0, 0};
    halcyx::Integer3 dragEnd{1, 1, 1};
    std::vector<halcyx::Vector3> dragOffsets;
    int32_t floorHeight = 127;
    halcyx::Random random;
    // The cell of the last cursor move and the last picked entity (all views).
    static halcyx::Integer3 lastCursor;
    static EntityHandle lastPicked;

private:
    // Hands an operation to the main window's undo stack (executed at once).
    static void record(std::unique_ptr<halcyx::UndoOperation> operation);
    void placeOneTile(uint8_t button);
    void drawBox(halcyx::DrawContext& context, const halcyx::Integer3& a, const halcyx::Integer3& b,
                 const halcyx::ColorVector& colour);

    halcyx::EventCallback cursorMoved_;
};

} // namespace kyv
