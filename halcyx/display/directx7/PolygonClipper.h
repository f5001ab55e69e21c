#pragma once
// Trims pre-transformed triangles to a clip rectangle in software, so the 3D
// device never clips: each triangle is cut by the left, top, right and
// bottom lines in turn and what remains is one convex polygon, handed back
// as a fan of indices over a working copy of the vertices (the original
// three first, every cut point appended after them).
#include <array>
#include <cstdint>

#include "halcyx/display/directx7/TLVertex.h"

namespace halcyx {

// The clip box: left, top, right, bottom (right and bottom exclusive); near
// and far are kept for the form but not used.
struct ClipBox {
    float left = 0.0f;
    float top = 0.0f;
    float nearZ = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float farZ = 0.0f;
};

// The vertex on the edge from a to b where x (or y, or z) equals the clip value.
TLVertex interpolateAtX(const TLVertex& a, const TLVertex& b, float p);
TLVertex interpolateAtY(const TLVertex& a, const TLVertex& b, float p);
TLVertex interpolateAtZ(const TLVertex& a, const TLVertex& b, float p);
ColourVertex interpolateAtX(const ColourVertex& a, const ColourVertex& b, float p);
ColourVertex interpolateAtY(const ColourVertex& a, const ColourVertex& b, float p);
ColourVertex interpolateAtZ(const ColourVertex& a, const ColourVertex& b, float p);

template <class Vertex> class PolygonClipper {
public:
    // Room for the three corners and two cut points per clip line.
    static constexpr int32_t kMaxVertices = 11;

    // Clips the triangle (a, b, c) to the box; false when nothing of it remains.
    bool clip(const Vertex& a, const Vertex& b, const Vertex& c, const ClipBox& box);

    // The working vertices after a clip.
    const Vertex* vertices() const { return vertices_.data(); }
    int32_t vertexCount() const { return vertexCount_; }
    // The polygon's vertices in order, as indices into vertices().
    const uint16_t* fan() const { return fan_.data(); }
    int32_t fanCount() const { return fanCount_; }

private:
    struct ClipEdge {
        uint32_t first = 0xFFFF;
        uint32_t second = 0xFFFF;
        bool firstOutside = false;
        bool secondOutside = false;
        int32_t state = 0; // 0 kept, 1 cut, 2 dropped
    };
    static constexpr int32_t kMaxEdges = 9;

    std::array<Vertex, kMaxVertices> vertices_{};
    int32_t vertexCount_ = 0;
    std::array<uint16_t, kMaxEdges> fan_{};
    int32_t fanCount_ = 0;
};

extern template class PolygonClipper<TLVertex>;
extern template class PolygonClipper<ColourVertex>;

} // namespace halcyx
