#pragma once
// One primitive of the hardware render's frame: a small object that records
// what to draw and draws itself on the display's 3D device. Sprites and boxes
// draw as soon as they are made and are only kept to the end of the frame;
// text is queued and drawn last, over everything.
#include <cstdint>

namespace halcyx {

class DD7Display;

class RenderItem {
public:
    // Values of ImmediateDrawing::lastDrawKind.
    enum Kind : int32_t {
        kNone = 0,
        kTile = 1,
        kSprite = 2,
        kHiliteBox = 3,
        kBox3D = 4,
        kTextureRect = 5,
        kFlatRect = 6,
        kTextureTrig = 7,
        kFlatTrig = 8,
        kFlatLine = 9,
        kString = 10,
    };

    RenderItem() = default;
    RenderItem(const RenderItem&) = delete;
    RenderItem& operator=(const RenderItem&) = delete;
    // Releases what the item holds.
    virtual ~RenderItem() = default;

    // The kind's name ("Sprite", "Box3D", "String", ...).
    virtual const char* type() const = 0;
    // Draws the item on the display's device.
    virtual void draw(DD7Display& display) = 0;
};

} // namespace halcyx
