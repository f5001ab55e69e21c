/*
 * Draws a wireframe box in one call: draw projects the eight corners, cuts each of the twelve
 * edges to the visible rectangle with clipSegment, and collects the surviving ends in a line list.
 * The item itself isn't changed by drawing, but ImmediateDrawing::lastDrawKind, shared with the
 * other render items, is set so that a later item can tell that the drawing state was changed.
 */
#include "halcyx/renders/directx7/RenderItem_Box3D.h"

#include <utility>
#include <vector>

#include "halcyx/display/directx7/DD7Display.h"
#include "halcyx/display/directx7/ImmediateDrawing.h"
#include "halcyx/display/directx7/TLVertex.h"
#include "halcyx/math/Vector3.h"

namespace halcyx {

namespace {

// The edges of the box as pairs of corner numbers.
constexpr int32_t kEdges[24] = {0, 1, 2, 3, 0, 2, 1, 3, 4, 5, 6, 7, 4, 6, 5, 7, 0, 4, 1, 5, 2, 6, 3, 7};

} // namespace

RenderItem_Box3D::RenderItem_Box3D(const std::array<float, 6>& corners, uint32_t argb, float halfWidth,
                                   float halfHeight, const IsoProjection& projection, const Rect& clip)
    : corners_(corners),
      colour_(argb),
      halfWidth_(halfWidth),
      halfHeight_(halfHeight),
      projection_(projection),
      clip_(clip)
{
}

const char* RenderItem_Box3D::type() const
{
    return "Box3D";
}

std::array<float, 2> RenderItem_Box3D::corner(int32_t i) const
{
    // Corners are stored as x1, y1, z1, x2, y2, z2. Corner 5 has bits 0 and 2 set and so takes x1,
    // y2, z2; the pairs in kEdges differ in one bit each and depend on this numbering.
    const Vector3 map((i & 2) != 0 ? corners_[3] : corners_[0], (i & 4) != 0 ? corners_[4] : corners_[1],
                      (i & 1) != 0 ? corners_[5] : corners_[2]);
    const Vector3 screen = projection_.projectFloatUnscaled(map);
    return {screen.x + halfWidth_, screen.y + halfHeight_};
}

bool RenderItem_Box3D::clipSegment(float& x0, float& y0, float& x1, float& y1, const Rect& clip)
{
    // Cut against the inside x in [left, right), y in [top, bottom), by similar triangles.
    const float left = static_cast<float>(clip.left);
    const float top = static_cast<float>(clip.top);
    // The small step back keeps the right and bottom limits outside: a right of 800 becomes about
    // 799.999.
    const float right = static_cast<float>(clip.right) - 0.001f;
    const float bottom = static_cast<float>(clip.bottom) - 0.001f;
    if (!(left < right && top < bottom))
        return false;
    const auto cut = [](float& a0, float& b0, float& a1, float& b1, float low, float high) {
        // Ordering the ends leaves one test per side; the caller's ends may come back exchanged,
        // which doesn't matter for a line of one colour.
        if (a0 > a1) {
            std::swap(a0, a1);
            std::swap(b0, b1);
        }
        if (a1 < low || a0 > high)
            return false;
        const float d = a1 - a0;
        if (a0 < low) {
            if (d <= 0.00001f)
                return false;
            // From (-10, 0) to (30, 40) with low 0, d is 40, so b0 becomes 0 + 40 x 10 / 40 = 10
            // and the segment starts at (0, 10). The check on d above prevents a division by
            // nearly zero.
            b0 = b0 + (b1 - b0) * (low - a0) / d;
            a0 = low;
        }
        if (a1 > high) {
            if (d <= 0.00001f)
                return false;
            b1 = b0 + (b1 - b0) * (high - a0) / (a1 - a0);
            a1 = high;
        }
        return true;
    };
    // The second cut works on y with the roles exchanged, on ends already shortened in x, and
    // moves them only along the segment, so x stays within its limits.
    return cut(x0, y0, x1, y1, left, right) && cut(y0, x0, y1, x1, top, bottom);
}

void RenderItem_Box3D::draw(DD7Display& display)
{
    ImmediateDrawing::lastDrawKind = kBox3D;
    std::array<std::array<float, 2>, 8> points{};
    for (int32_t i = 0; i < 8; ++i)
        points[i] = corner(i);
    const uint32_t colour = (colour_ & 0x00FFFFFFu) | 0x80000000u;
    ImmediateDrawing::applyFirst(display, "halcyx/display/directx7/dd7_renderlist", 1187, ShadeFAlpha, ShadeVAlpha,
                                 Shade);
    ImmediateDrawing::bindTexture(display, 0, nullptr);

    // The lines stay inside the clip rectangle and the target.
    Rect clip = clip_;
    if (platform::HardwareCanvas* canvas = display.device3D())
        clip = clip.intersected(Rect{0, 0, canvas->width(), canvas->height()});
    std::vector<ColourVertex> lines;
    lines.reserve(24);
    for (int32_t e = 0; e < 24; e += 2) {
        float x0 = points[kEdges[e]][0], y0 = points[kEdges[e]][1];
        float x1 = points[kEdges[e + 1]][0], y1 = points[kEdges[e + 1]][1];
        if (!clipSegment(x0, y0, x1, y1, clip))
            continue;
        lines.push_back(ColourVertex{x0 + 0.5f, y0 + 0.5f, kFlatDepth, kFlatRhw, colour});
        lines.push_back(ColourVertex{x1 + 0.5f, y1 + 0.5f, kFlatDepth, kFlatRhw, colour});
    }
    ImmediateDrawing::drawVertices(display, platform::CanvasPrimitive::lineList, lines.data(),
                                   static_cast<int32_t>(lines.size()));
}

} // namespace halcyx
