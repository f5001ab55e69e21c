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
#include "halcyx/map/Tile.h"
#include "halcyx/map/TileData.h"
#include "halcyx/math/Integer3.h"
#include "halcyx/math/Random.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/time/Timer.h"

namespace halcyx {
class Event;
class MapObjectCore;
class UndoOperation;
} // namespace halcyx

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
    // The rest before the details strip shows, the tile grid's spacing and the strip's height.
    static constexpr int32_t kHoverMs = 700;
    static constexpr int32_t kTileGridSpacing = 6;
    static constexpr int32_t kDetailsHeight = 52;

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

    // The hover timer's callback: shows the details strip when the tile info switch is on.
    void onHover(const halcyx::Event& event);
    // The three lines of the details strip for an object.
    static std::vector<halcyx::WideString> detailLines(const halcyx::MapObjectCore& object);

    int32_t mode = TilePlace;
    // The details strip is up (set by the hover timer, cleared by any mouse move).
    bool detailsShown = false;
    halcyx::Timer hoverTimer;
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
    // The drawing steps: the grids under the map, the tile preview, the zones, the palette entity's
    // box and the details strip.
    void drawGrids(halcyx::DrawContext& context);
    void drawTilePreview(halcyx::DrawContext& context);
    void drawZones(halcyx::DrawContext& context);
    void drawPreviewEntityBox(halcyx::DrawContext& context);
    void drawDetails(halcyx::DrawContext& context);
    // The picture of the tile last previewed (read from its file once).
    uint16_t previewIndex_ = 0;
    halcyx::RefPtr<halcyx::Tile> previewTile_;
    halcyx::RefPtr<halcyx::TileData> previewData_;

    halcyx::EventCallback cursorMoved_;
};

} // namespace kyv
