#pragma once
// A debug box of the hardware render: the twelve edges of a box between two
// corners in map units, projected by the map's projection, as half-bright
// lines cut to the clip rectangle; drawn as soon as it is made.
#include <array>
#include <cstdint>

#include "halcyx/display/directx7/RenderItem.h"
#include "halcyx/math/Rect.h"
#include "halcyx/render/IsoProjection.h"

namespace halcyx {

class RenderItem_Box3D : public RenderItem {
public:
    // The box (x1, y1, z1)..(x2, y2, z2) in the colour (ARGB), moved by the half view size.
    RenderItem_Box3D(const std::array<float, 6>& corners, uint32_t argb, float halfWidth, float halfHeight,
                     const IsoProjection& projection, const Rect& clip);

    // "Box3D".
    const char* type() const override;
    // The twelve edges as a line list, colour at alpha 128.
    void draw(DD7Display& display) override;

    // The screen point of corner i (bit 0: z2, bit 1: x2, bit 2: y2).
    std::array<float, 2> corner(int32_t i) const;
    // Cuts the segment to the rectangle; false when nothing of it is inside.
    static bool clipSegment(float& x0, float& y0, float& x1, float& y1, const Rect& clip);

private:
    std::array<float, 6> corners_;
    uint32_t colour_;
    float halfWidth_;
    float halfHeight_;
    IsoProjection projection_;
    Rect clip_;
};

} // namespace halcyx
