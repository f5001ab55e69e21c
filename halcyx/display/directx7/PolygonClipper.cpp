/*
 * Cuts a screen-space triangle to a box in software, one line at a time, and leaves the rest as a
 * convex polygon. The clip starts from a closed ring of three edges and runs it past the left,
 * top, right and bottom lines, each pass reading the ring that the previous one wrote. Cut points
 * come from the interpolation helpers, which carry depth, colour and any texture coordinates along
 * with the position. The results stay in the object until the next clip overwrites them, so a
 * caller has to draw or copy them first.
 */
#include "halcyx/display/directx7/PolygonClipper.h"

#include "halcyx/math/Conversion.h"

namespace halcyx {

namespace {

// The position along the edge where the coordinate reaches p; a near-vertical
// (or near-horizontal) edge gives the middle, signed as the difference.
float edgeFraction(float from, float to, float p)
{
    const float d = to - from;
    if (d <= 0.00001f && d >= -0.00001f)
        return d >= 0.0f ? 0.5f : -0.5f;
    return (p - from) / d;
}

// Each byte of the colour moved from a toward b by t, in 16-bit fixed point,
// with the signed difference shifted arithmetically and kept modulo 256.
uint32_t blendDiffuse(uint32_t a, uint32_t b, float t)
{
    // The fraction becomes 16.16 fixed point, so 0.5 is 32768. A byte going from 0 to 255 then
    // moves by 255 * 32768 >> 16 = 127; going from 255 to 0 the product is negative, the shift
    // rounds down to -128 and the result is 127 as well.
    const int32_t s = toIntChecked(static_cast<double>(t) * 65536.0);
    uint32_t result = 0;
    for (int32_t shift = 0; shift < 32; shift += 8) {
        const int32_t ca = static_cast<int32_t>((a >> shift) & 0xFFu);
        const int32_t cb = static_cast<int32_t>((b >> shift) & 0xFFu);
        const int64_t step = (static_cast<int64_t>(cb - ca) * s) >> 16;
        const uint32_t byte = static_cast<uint32_t>(ca + step) & 0xFFu;
        result |= byte << shift;
    }
    return result;
}

float lerp(float a, float b, float t)
{
    return a + t * (b - a);
}

template <class Vertex> void fillCommon(Vertex& r, const Vertex& a, const Vertex& b, float t)
{
    r.z = lerp(a.z, b.z, t);
    // Recomputed from the new depth rather than interpolated, so rhw = 1 / z holds at cut points
    // too; z must not be zero.
    r.rhw = 1.0f / r.z;
    r.diffuse = blendDiffuse(a.diffuse, b.diffuse, t);
}

void fillTexture(TLVertex& r, const TLVertex& a, const TLVertex& b, float t)
{
    // Linear in screen space with no perspective correction, which is exact as long as both ends
    // have the same depth.
    r.u = lerp(a.u, b.u, t);
    r.v = lerp(a.v, b.v, t);
}

// Empty overload that lets the templates below serve vertices without texture coordinates.
void fillTexture(ColourVertex&, const ColourVertex&, const ColourVertex&, float)
{
}

template <class Vertex> Vertex atX(const Vertex& a, const Vertex& b, float p)
{
    const float t = edgeFraction(a.x, b.x, p);
    Vertex r{};
    // Takes the clip value itself instead of a lerp, so rounding cannot leave the point beside the
    // line.
    r.x = p;
    r.y = lerp(a.y, b.y, t);
    fillCommon(r, a, b, t);
    fillTexture(r, a, b, t);
    return r;
}

template <class Vertex> Vertex atY(const Vertex& a, const Vertex& b, float p)
{
    const float t = edgeFraction(a.y, b.y, p);
    Vertex r{};
    r.y = p;
    r.x = lerp(a.x, b.x, t);
    fillCommon(r, a, b, t);
    fillTexture(r, a, b, t);
    return r;
}

template <class Vertex> Vertex atZ(const Vertex& a, const Vertex& b, float p)
{
    const float t = edgeFraction(a.z, b.z, p);
    Vertex r{};
    r.x = lerp(a.x, b.x, t);
    r.y = lerp(a.y, b.y, t);
    // Depth is known here, so z and rhw come straight from p and fillCommon, which would
    // interpolate z, is bypassed.
    r.z = p;
    r.rhw = 1.0f / p;
    r.diffuse = blendDiffuse(a.diffuse, b.diffuse, t);
    fillTexture(r, a, b, t);
    return r;
}

} // namespace

TLVertex interpolateAtX(const TLVertex& a, const TLVertex& b, float p)
{
    return atX(a, b, p);
}
TLVertex interpolateAtY(const TLVertex& a, const TLVertex& b, float p)
{
    return atY(a, b, p);
}
TLVertex interpolateAtZ(const TLVertex& a, const TLVertex& b, float p)
{
    return atZ(a, b, p);
}
ColourVertex interpolateAtX(const ColourVertex& a, const ColourVertex& b, float p)
{
    return atX(a, b, p);
}
ColourVertex interpolateAtY(const ColourVertex& a, const ColourVertex& b, float p)
{
    return atY(a, b, p);
}
ColourVertex interpolateAtZ(const ColourVertex& a, const ColourVertex& b, float p)
{
    return atZ(a, b, p);
}

template <class Vertex>
bool PolygonClipper<Vertex>::clip(const Vertex& a, const Vertex& b, const Vertex& c, const ClipBox& box)
{
    vertices_[0] = a;
    vertices_[1] = b;
    vertices_[2] = c;
    vertexCount_ = 3;
    // An early false return below therefore leaves the fan empty.
    fanCount_ = 0;

    std::array<ClipEdge, kMaxEdges> buffers[2];
    int32_t counts[2] = {3, 0};
    // Each edge's second index is the first index of the next. Every pass must keep the ring
    // closed like this, because the fan is read off it.
    buffers[0][0] = ClipEdge{0, 1, false, false, 0};
    buffers[0][1] = ClipEdge{1, 2, false, false, 0};
    buffers[0][2] = ClipEdge{2, 0, false, false, 0};
    int32_t current = 0;

    // Left, top, right, bottom: inside is x >= left, y >= top, x < right, y < bottom.
    for (int32_t line = 0; line < 4; ++line) {
        const auto inside = [&](const Vertex& v) {
            switch (line) {
            case 0:
                return v.x >= box.left;
            case 1:
                return v.y >= box.top;
            case 2:
                return v.x < box.right;
            default:
                return v.y < box.bottom;
            }
        };
        const auto cut = [&](const Vertex& from, const Vertex& to) {
            switch (line) {
            case 0:
                return interpolateAtX(from, to, box.left);
            case 1:
                return interpolateAtY(from, to, box.top);
            case 2:
                return interpolateAtX(from, to, box.right);
            default:
                return interpolateAtY(from, to, box.bottom);
            }
        };

        std::array<ClipEdge, kMaxEdges>& edges = buffers[current];
        const int32_t count = counts[current];
        int32_t dropped = 0;
        for (int32_t i = 0; i < count; ++i) {
            ClipEdge& e = edges[i];
            const bool firstIn = inside(vertices_[e.first]);
            const bool secondIn = inside(vertices_[e.second]);
            e.firstOutside = !firstIn;
            e.secondOutside = !secondIn;
            if (firstIn && secondIn) {
                e.state = 0;
            } else if (!firstIn && !secondIn) {
                e.state = 2;
                ++dropped;
            } else {
                if (vertexCount_ >= kMaxVertices)
                    return false;
                // Cut from first to second whichever end is outside, so the edge keeps its
                // direction and the polygon its winding. The point is appended, not written over
                // the outside corner, because the neighbouring edge still refers to that corner.
                vertices_[vertexCount_] = cut(vertices_[e.first], vertices_[e.second]);
                if (firstIn)
                    e.second = static_cast<uint32_t>(vertexCount_);
                else
                    e.first = static_cast<uint32_t>(vertexCount_);
                ++vertexCount_;
                e.state = 1;
            }
        }
        if (dropped == count)
            return false;

        // Rebuild the edge list, closing the gap each cut leaves behind.
        std::array<ClipEdge, kMaxEdges>& next = buffers[1 - current];
        int32_t nextCount = 0;
        for (int32_t i = 0; i < count; ++i) {
            const ClipEdge& e = edges[i];
            if (e.state == 2)
                continue;
            if (nextCount >= kMaxEdges)
                return false;
            next[nextCount++] = ClipEdge{e.first, e.second, false, false, 0};
            if (e.state == 1 && e.secondOutside) {
                // An edge that leaves the box is joined to the next surviving edge, the one that
                // comes back in. With corners (0,0), (10,0), (0,10) and right = 6, edge 0-1 is cut
                // at (6,0) as vertex 3 and edge 1-2 at (6,4) as vertex 4; the added edge 3-4 gives
                // the ring 0-3, 3-4, 4-2, 2-0. The search stops at edge i at the latest, since
                // that one is not dropped.
                int32_t j = (i + 1) % count;
                while (edges[j].state == 2)
                    j = (j + 1) % count;
                if (nextCount >= kMaxEdges)
                    return false;
                next[nextCount++] = ClipEdge{e.second, edges[j].first, false, false, 0};
            }
        }
        counts[1 - current] = nextCount;
        current = 1 - current;
    }

    const std::array<ClipEdge, kMaxEdges>& edges = buffers[current];
    fanCount_ = counts[current];
    // In a closed ring the first indices alone name each corner once, in order: 0, 3, 4, 2 for the
    // ring above.
    for (int32_t i = 0; i < fanCount_; ++i)
        fan_[i] = static_cast<uint16_t>(edges[i].first);
    return fanCount_ >= 3;
}

// The body of clip is visible only here, so another vertex type needs its own instantiation as
// well as interpolateAtX and interpolateAtY overloads.
template class PolygonClipper<TLVertex>;
template class PolygonClipper<ColourVertex>;

} // namespace halcyx
