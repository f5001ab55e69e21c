#pragma once
// The part of every entity that stands on the map: its frame and position
// and the destroyed flag, with the picture operations (init, sequence and
// sprite). The sprite, sequence player and map placement come with the
// entity's picture; until then these answer neutrally.
#include <cstdint>

#include "halcyx/map/MapEntity.h"
#include "halcyx/math/Matrix3.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class BaseEntity : public halcyx::MapEntity {
public:
    // Never made by itself: the base of Entity.
    BaseEntity() = default;
    ~BaseEntity() override;

    // Resets the frame, the position, the map part (the table index stays) and the destroyed flag.
    virtual void init();
    // Plays the named sequence of the sprite; false (no sprite yet).
    virtual bool setSequence(const halcyx::WideString& name);
    // Takes the named sprite; false (no sprite yet).
    virtual bool setSprite(const halcyx::WideString& name);

    // True once the table has destroyed the entity.
    bool isDestroyed() const { return destroyed_ != 0; }
    // True while the selected bit of the drawing flags is set.
    bool isSelected() const { return (drawFlags & DrawSelected) != 0; }
    // Sets or clears the selected bit and stamps the change with a frame number.
    void setSelected(bool selected, int32_t stamp)
    {
        drawFlags = static_cast<uint8_t>(selected ? drawFlags | DrawSelected : drawFlags & ~DrawSelected);
        selectionStamp = stamp;
    }

    // Bit of `drawFlags`: the unit is selected.
    static constexpr uint8_t DrawSelected = 0x40;

    // Bits of drawingFlags the entity itself reads or sets (the map view keeps the others).
    static constexpr uint8_t DrawingSeen = 0x08;  // seen
    static constexpr uint8_t DrawingShown = 0x10; // drawn this frame

    uint8_t drawingFlags = 0;    // the map view's drawing flags
    halcyx::Matrix3 orientation; // the entity's frame; the third row is its forward axis
    halcyx::Vector3 position;    // world position in world units
    uint8_t drawFlags = 0;       // the map view's drawing flags; DrawSelected
    int32_t selectionStamp = 0;  // world frame number + 1 at the last change of selection

protected:
    friend class EntityTable;
    uint8_t destroyed_ = 0; // set by the entity table; stops map placement
};

} // namespace kyv
