#pragma once
// The tile editor's live preview: the tile's current frame at its offset, the
// outline of the tile's image area, the bounding box as an isometric box
// standing on the foot position and a marker on the foot position. A press or
// a drag moves the foot position to the mouse and tells the editor through a
// TexChangedEvent.
#include <cstdint>
#include <memory>

#include "halcyx/event/Event.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/gui/WAnimation.h"
#include "halcyx/map/Tile.h"
#include "halcyx/map/TileData.h"
#include "halcyx/memory/RefCount.h"

namespace kyv {

class WTileAnimation;

// The foot position was moved in the preview.
class TexChangedEvent : public halcyx::Event {
public:
    static const int32_t eventTypeId;
    TexChangedEvent(WTileAnimation* source, int32_t x, int32_t y) : source(source), x(x), y(y) {}
    int32_t typeId() const override { return eventTypeId; }
    // A copy with the same fields.
    std::unique_ptr<halcyx::Event> clone() const override;

    WTileAnimation* source;
    int32_t x;
    int32_t y;
};

class WTileAnimation : public halcyx::WAnimation {
public:
    // No image of its own (an empty name loads none); texChanged receives every move of the foot position.
    WTileAnimation(halcyx::WWindow* parent, const halcyx::Rect& rect, const halcyx::WideString& imageName,
                   const halcyx::EventCallback& texChanged);
    ~WTileAnimation() override;

    // Shows the tile and its pictures (both kept while shown) from frame number 0.
    void setTile(halcyx::Tile* tile, halcyx::TileData* data);
    // The frame number; the frame shown is this modulo the frame count.
    void setFrameNumber(int32_t number) { frameNumber_ = number; }
    int32_t frameNumber() const { return frameNumber_; }
    // The index of the frame shown, or -1 without frames.
    int32_t shownFrame() const;
    halcyx::Tile* tile() const { return tile_.get(); }
    halcyx::TileData* tileData() const { return data_.get(); }

    // Background, frame, picture, image outline, bounding box and foot marker.
    void draw(halcyx::DrawContext& context) override;
    // While dragging: the foot position follows the mouse. Consumed.
    uint8_t onMouseMove(const halcyx::Point& point, halcyx::KeyModifiers modifiers) override;
    // Moves the foot position to the mouse and starts a drag; ignored without a tile. Consumed.
    uint8_t onMousePress(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    // Ends the drag. Consumed.
    uint8_t onMouseRelease(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;

private:
    // Sets the foot position and raises the event.
    void moveFoot(const halcyx::Point& point);

    int32_t frameNumber_ = 0;
    halcyx::RefPtr<halcyx::Tile> tile_;
    halcyx::RefPtr<halcyx::TileData> data_;
    halcyx::EventCallback texChanged_;
};

} // namespace kyv
