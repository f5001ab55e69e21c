/*
 * Rasterises lines, rectangles, ellipses, rounded rectangles and polygons into the pixels of an
 * image. Horizontal and vertical lines, the spans of filled ellipses and the straight parts of
 * rounded rectangles all end up in drawRect, which clips the area and picks a fill routine by the
 * image's class. Slanted lines and curve outlines set single pixels, and polygons write their rows
 * directly. Pixels are written under an Image::Access bracket, and a rounded rectangle keeps its
 * own bracket open while the lines and rectangles it calls open theirs. Outside the polygon code,
 * coordinates are computed in 64 bits and saturated on the way back to int32.
 */
#include "halcyx/image/ImageDraw.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "halcyx/image/Image16.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/memory/ErrorReport.h"

namespace halcyx {

namespace {

// Clamps instead of wrapping, so a position one past the largest int32 stays at 2147483647 and
// still counts as far right or far down in the clipping that follows.
int32_t saturate(int64_t v)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A rectangle from 64-bit values, each kept in the int32 range.
Rect makeRect(int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    return Rect{saturate(left), saturate(top), saturate(right), saturate(bottom)};
}

bool isZar(const Image& image)
{
    return dynamic_cast<const ImageZAR*>(&image) != nullptr;
}

// The weights add up to 255 while the shift divides by 256, so the result always fits a byte: 200
// under 100 at alpha 128 gives (200 * 127 + 100 * 128) >> 8 = 149. Full alpha does not come
// through here; the callers store the colour itself in that case.
inline uint8_t blendChannel(uint8_t old, uint8_t value, uint32_t a)
{
    return static_cast<uint8_t>((old * (255u - a) + value * a) >> 8);
}

// Relies on drawRect for an open bracket and an area that is clipped and not empty: a negative
// width would become a huge size_t below.
void fill32(Image& image, const Rect& area, const Color32& colour)
{
    const uint32_t a = colour.a;
    if (a == 255) {
        // Bytes blue, green, red, alpha: one word a pixel, stored along the row.
        const uint32_t value = uint32_t{colour.b} | uint32_t{colour.g} << 8 | uint32_t{colour.r} << 16 | a << 24;
        const size_t width = static_cast<size_t>(area.right - area.left);
#if defined(__SSE2__)
        const __m128i four = _mm_set1_epi32(static_cast<int>(value));
#endif
        for (int32_t y = area.top; y < area.bottom; ++y) {
            uint8_t* p = image.row(y) + static_cast<ptrdiff_t>(area.left) * 4;
            size_t x = 0;
#if defined(__SSE2__)
            for (; x + 4 <= width; x += 4) {
                // The area can begin at any column, so the address need not be a multiple of 16
                // and the store has to be the unaligned one. A width of 10 takes two rounds here
                // and leaves two pixels to the loop below.
                _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 4 * x), four);
            }
#endif
            for (; x < width; ++x) {
                std::memcpy(p + 4 * x, &value, 4);
            }
        }
        return;
    }
    for (int32_t y = area.top; y < area.bottom; ++y) {
        uint8_t* p = image.row(y) + static_cast<ptrdiff_t>(area.left) * 4;
        for (int32_t x = area.left; x < area.right; ++x, p += 4) {
            p[0] = blendChannel(p[0], colour.b, a);
            p[1] = blendChannel(p[1], colour.g, a);
            p[2] = blendChannel(p[2], colour.r, a);
            // A blended pixel ends up opaque; its old alpha takes no part in the mix.
            p[3] = 255;
        }
    }
}

void fill16(Image& image, const Rect& area, const Color32& colour)
{
    const PixelFormat& format = image.format();
    const uint32_t a = colour.a;
    // Packed once, because an opaque fill stores the same word everywhere. Blending works on 8-bit
    // channels, so that path has to unpack, mix and repack every pixel.
    const uint32_t value = format.maskedFromColor(colour);
    for (int32_t y = area.top; y < area.bottom; ++y) {
        uint8_t* p = image.row(y) + static_cast<ptrdiff_t>(area.left) * 2;
        for (int32_t x = area.left; x < area.right; ++x, p += 2) {
            uint32_t raw = value;
            if (a != 255) {
                const Color32 old =
                    format.maskedToColor(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8);
                raw = format.maskedFromColor(Color32::rgb(blendChannel(old.r, colour.r, a),
                                                          blendChannel(old.g, colour.g, a),
                                                          blendChannel(old.b, colour.b, a), 255));
            }
            p[0] = static_cast<uint8_t>(raw);
            p[1] = static_cast<uint8_t>(raw >> 8);
        }
    }
}

// Fits any pixel layout because it goes through getPixel and setPixel only, at the price of one
// call per pixel, or two when blending.
void fillGeneral(Image& image, const Rect& area, const Color32& colour)
{
    const uint32_t a = colour.a;
    if (a == 255) {
        reportErrorAt(warningChannel, "halcyx/image/image-primitive", __LINE__,
                      "Performance issue: unoptimized rect()");
    }
    for (int32_t y = area.top; y < area.bottom; ++y) {
        for (int32_t x = area.left; x < area.right; ++x) {
            const Point p{x, y};
            if (a == 255) {
                image.setPixel(p, colour);
            } else {
                const Color32 old = image.getPixel(p);
                image.setPixel(p,
                               Color32::rgb(blendChannel(old.r, colour.r, a), blendChannel(old.g, colour.g, a),
                                            blendChannel(old.b, colour.b, a), 255));
            }
        }
    }
}

// fillPolygon -------------------------------------------------------------------

// The vertices, bounds and target row of one polygon fill.
struct PolygonFill {
    // A view of the caller's points, not a copy, so it is valid only for the duration of the fill.
    std::span<const Point> vertices;
    int32_t count = 0;
    int32_t bottom = 0; // index of the bottom vertex
    Rect bounds;
    Image* image = nullptr;
    // The colour already in the image's raw format; fillSpan stores its low two bytes or all four,
    // depending on the depth.
    uint32_t pixel = 0;
};

// Walks one side of the polygon row by row with an integer error term.
struct PolygonEdge {
    // +1 for the right side and -1 for the left, so that the two sides leave the top vertex in
    // opposite directions round the list and meet at the bottom vertex.
    int32_t direction = 1; // the way it walks the vertex list
    int32_t rowsLeft = 0;  // rows left on the current edge
    int32_t end = 0;       // end vertex index of the current edge
    int32_t x = 0;         // current column
    int32_t step = 0;      // whole columns per row
    int32_t sign = 1;
    // On a downward edge this stays between 1 - dy and 0 from row to row; rising above 0 means
    // that the fractions have added up to another whole column.
    int32_t error = 0;
    int32_t increment = 0;
    int32_t decrement = 0;

    // Begins the next edge below vertex i (horizontal edges skipped); false at the bottom.
    bool start(const PolygonFill& f, int32_t i)
    {
        if (i == f.bottom) {
            return false;
        }
        int32_t next = 0;
        int32_t dy = 0;
        // Each round passes over one horizontal edge. The guard limits the rounds by the vertex
        // count, so the walk cannot circle the list for ever.
        for (int32_t guard = 0;; ++guard) {
            next = i + direction;
            if (next >= f.count) {
                next = 0;
            } else if (next < 0) {
                next = f.count - 1;
            }
            dy = f.vertices[static_cast<size_t>(next)].y - f.vertices[static_cast<size_t>(i)].y;
            if (dy != 0) {
                break;
            }
            if (next == f.bottom || guard >= f.count) {
                return false;
            }
            i = next;
        }
        end = next;
        rowsLeft = dy;
        const int32_t dx = f.vertices[static_cast<size_t>(next)].x - f.vertices[static_cast<size_t>(i)].x;
        const int32_t adx = std::abs(dx);
        if (dx > 0) {
            sign = 1;
            step = dx / dy;
            // A side moving right starts one column past its vertex, while one moving left or
            // straight down starts on the vertex itself.
            x = f.vertices[static_cast<size_t>(i)].x + 1;
        } else {
            sign = -1;
            step = -(adx / dy);
            x = f.vertices[static_cast<size_t>(i)].x;
        }
        // The division's remainder is spread over the rows. For dx = 8 and dy = 3, step is 2,
        // increment 2 and error starts at -2: the first advance moves 2 columns (error 0), the
        // second moves 3 (error 2, then -1).
        error = 1 - dy;
        increment = adx % dy;
        decrement = dy;
        return true;
    }

    // Moves one row down; false when the bottom vertex is reached.
    bool advance(const PolygonFill& f)
    {
        // A side that runs upwards (not supported) ends its edge at once.
        if (--rowsLeft <= 0) {
            return start(f, end);
        }
        x += step;
        error += increment;
        if (error > 0) {
            x += sign;
            error -= decrement;
        }
        return true;
    }
};

// Writes one span of the current row, cut to the bounds.
void fillSpan(const PolygonFill& f, int32_t y, const PolygonEdge& left, const PolygonEdge& right)
{
    // Spans are half open: left.x is drawn and right.x is not. Sides that touch or have crossed
    // therefore draw nothing.
    if (f.bounds.left >= right.x || left.x >= f.bounds.right || right.x - left.x <= 0) {
        return;
    }
    const int32_t from = std::max(left.x, f.bounds.left);
    const int32_t to = std::min(right.x, f.bounds.right);
    uint8_t* row = f.image->row(y);
    if (f.image->depth() == 16) {
        for (int32_t x = from; x < to; ++x) {
            row[2 * static_cast<ptrdiff_t>(x)] = static_cast<uint8_t>(f.pixel);
            row[2 * static_cast<ptrdiff_t>(x) + 1] = static_cast<uint8_t>(f.pixel >> 8);
        }
    } else {
        for (int32_t x = from; x < to; ++x) {
            uint8_t* p = row + 4 * static_cast<ptrdiff_t>(x);
            p[0] = static_cast<uint8_t>(f.pixel);
            p[1] = static_cast<uint8_t>(f.pixel >> 8);
            p[2] = static_cast<uint8_t>(f.pixel >> 16);
            p[3] = static_cast<uint8_t>(f.pixel >> 24);
        }
    }
}

} // namespace

// Rectangles --------------------------------------------------------------------

Image& drawRect(Image& image, const Rect& rect, const Color32& colour, bool filled, const Rect* clip)
{
    // Run-length pictures are not drawn into.
    if (isZar(image)) {
        return image;
    }
    const Rect bounds = image.clipBounds(clip);
    if (bounds.isEmpty()) {
        return image;
    }
    const Rect area = bounds.intersected(rect);
    if (rect.isZero() || area.isEmpty()) {
        return image;
    }
    if (!filled) {
        const int64_t l = rect.left;
        const int64_t t = rect.top;
        const int64_t r = rect.right;
        const int64_t b = rect.bottom;
        // The strips share no pixel when the rectangle is at least two pixels wide and high, so a
        // translucent colour blends once per pixel. For (10, 10, 20, 15) they are column 10 in
        // rows 10 to 14, row 10 from column 11 to 19, column 19 in rows 11 to 14, and row 14 from
        // column 11 to 18. They come from the unclipped rectangle, so a side outside the clip
        // disappears instead of being drawn along the clip's border.
        drawRect(image, makeRect(l, t, l + 1, b), colour, true, clip);
        drawRect(image, makeRect(l + 1, t, r, t + 1), colour, true, clip);
        drawRect(image, makeRect(r - 1, t + 1, r, b), colour, true, clip);
        drawRect(image, makeRect(l + 1, b - 1, r - 1, b), colour, true, clip);
        return image;
    }
    Image::Access access(&image);
    if (!access.ok()) {
        return image;
    }
    if (dynamic_cast<Image32*>(&image) != nullptr) {
        fill32(image, area, colour);
    } else if (dynamic_cast<Image16*>(&image) != nullptr) {
        fill16(image, area, colour);
    } else {
        fillGeneral(image, area, colour);
    }
    return image;
}

// Lines -------------------------------------------------------------------------

Image& drawLine(Image& image, const Point& from, const Point& to, const Color32& colour, const Rect* clip)
{
    if (isZar(image)) {
        return image;
    }
    Color32 c = colour;
    // Full alpha makes the drawRect calls below overwrite the pixels instead of blending over
    // them.
    c.a = 255;
    if (from == to) {
        return drawRect(image, makeRect(from.x, from.y, int64_t{from.x} + 1, int64_t{from.y} + 1), c, true, clip);
    }
    // The end left out is the one with the larger coordinate, whichever way the line is given: (3,
    // 5) to (3, 9) and its reverse both fill rows 5 to 8.
    if (from.x == to.x) {
        return drawRect(image, makeRect(from.x, std::min(from.y, to.y), int64_t{from.x} + 1, std::max(from.y, to.y)), c,
                        true, clip);
    }
    if (from.y == to.y) {
        return drawRect(image, makeRect(std::min(from.x, to.x), from.y, std::max(from.x, to.x), int64_t{from.y} + 1), c,
                        true, clip);
    }

    const Rect bounds = image.clipBounds(clip);
    // The Rect only carries two end points here, so left may be greater than right and top greater
    // than bottom.
    const Rect segment = clipSegment(Rect{from.x, from.y, to.x, to.y}, bounds);
    if (segment.isZero()) {
        return image;
    }
    Image::Access access(&image);
    if (!access.ok()) {
        return image;
    }

    int64_t x0 = segment.left;
    int64_t y0 = segment.top;
    int64_t x1 = segment.right;
    int64_t y1 = segment.bottom;
    // The longer extent becomes the major axis, which gives one pixel per major position and no
    // gaps on steep lines. An exact diagonal keeps x as its major axis.
    const bool majorY = std::abs(x1 - x0) < std::abs(y1 - y0);
    if (majorY) {
        std::swap(x0, y0);
        std::swap(x1, y1);
    }
    // Now x is the major axis; walk it upwards.
    if (x0 > x1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    // The step divides by the number of pixels, not of steps.
    const int64_t step = (y1 - y0) * 65536 / (x1 - x0 + 1);
    // The minor coordinate in 16.16 fixed point. From (0, 0) to (7, 4) the step is 4 * 65536 / 8 =
    // 32768, half a row, so columns 0 to 7 get rows 0, 0, 1, 1, 2, 2, 3, 3. The shift below rounds
    // down, for negative values too.
    int64_t accumulator = y0 * 65536;
    for (int64_t major = x0; major <= x1; ++major, accumulator += step) {
        const int64_t minor = accumulator >> 16;
        const Point p = majorY ? Point{saturate(minor), saturate(major)} : Point{saturate(major), saturate(minor)};
        // Rounding in the clipping may put an end one pixel outside.
        if (bounds.contains(p)) {
            image.setPixel(p, c);
        }
    }
    return image;
}

// Rejects segments that lie wholly beyond one side, then moves each outside end along the line to
// the border, first in x and then in y. The order of the two ends is kept, so the caller still
// knows which is which.
Rect clipSegment(const Rect& segment, const Rect& bounds)
{
    const int64_t L = bounds.left;
    const int64_t T = bounds.top;
    const int64_t R = bounds.right;
    const int64_t B = bounds.bottom;
    auto rejected = [&](int64_t ax, int64_t ay, int64_t bx, int64_t by) {
        return (ax < L && bx < L) || (ay < T && by < T) || (ax >= R && bx >= R) || (ay >= B && by >= B);
    };
    const int64_t x0o = segment.left;
    const int64_t y0o = segment.top;
    const int64_t x1o = segment.right;
    const int64_t y1o = segment.bottom;
    if (rejected(x0o, y0o, x1o, y1o)) {
        return Rect{};
    }
    // a x b / divisor, 0 when the divisor is 0. Each factor is a difference
    // of two int32 values (up to 33 bits), so the product is formed in 128
    // bits; the quotient is held far outside the int32 range but within 64 bits.
    auto cut = [](int64_t a, int64_t b, int64_t divisor) -> int64_t {
        // Adding 0 leaves the end's original coordinate on the other axis in place.
        if (divisor == 0) {
            return 0;
        }
        constexpr __int128 kLimit = __int128{1} << 40;
        const __int128 q = static_cast<__int128>(a) * b / divisor;
        return static_cast<int64_t>(q < -kLimit ? -kLimit : (q > kLimit ? kLimit : q));
    };

    int64_t x0 = x0o;
    int64_t y0 = y0o;
    int64_t x1 = x1o;
    int64_t y1 = y1o;
    // Every cut starts from the original end points, not from values cut before, so rounding does
    // not build up when an end is moved twice.
    if (x0 < L) {
        y0 = y0o + cut(L - x0o, y1o - y0o, x1o - x0o);
        x0 = L;
    }
    if (x1 < L) {
        y1 = y1o + cut(L - x1o, y0o - y1o, x0o - x1o);
        x1 = L;
    }
    if (x0 >= R) {
        // Right and bottom are exclusive, so the last usable column is R - 1. With B = 6, the
        // segment (0, 0) to (20, 10) gets y1 = 5 and x1 = 0 + 5 * 20 / 10 = 10.
        y0 = y1o + cut(R - 1 - x1o, y0o - y1o, x0o - x1o);
        x0 = R - 1;
    }
    if (x1 >= R) {
        y1 = y0o + cut(R - 1 - x0o, y1o - y0o, x1o - x0o);
        x1 = R - 1;
    }
    if (y0 < T) {
        x0 = x0o + cut(T - y0o, x1o - x0o, y1o - y0o);
        y0 = T;
    }
    if (y1 < T) {
        x1 = x1o + cut(T - y1o, x0o - x1o, y0o - y1o);
        y1 = T;
    }
    if (y0 >= B) {
        x0 = x1o + cut(B - 1 - y1o, x0o - x1o, y0o - y1o);
        y0 = B - 1;
    }
    if (y1 >= B) {
        x1 = x0o + cut(B - 1 - y0o, x1o - x0o, y1o - y0o);
        y1 = B - 1;
    }
    // A segment can pass the first test and still miss a corner. (-10, 0) to (10, 20) against (0,
    // 0, 100, 10) meets column 0 only at row 10; the cuts in y then move both ends to (-1, 9),
    // which is rejected here.
    if (rejected(x0, y0, x1, y1)) {
        return Rect{};
    }
    return makeRect(x0, y0, x1, y1);
}

// Ellipses ----------------------------------------------------------------------

void plotEllipsePoints(Image& image, const Rect& rect, const Point& offset, const Color32& colour, bool filled,
                       const Rect& bounds)
{
    // Offsets count from 1 inwards from each side: offset 1 gives the columns left and right - 1
    // and the rows top and bottom - 1, offset 2 the next ones in.
    const int32_t xl = saturate(int64_t{rect.left} + offset.x - 1);
    const int32_t xr = saturate(int64_t{rect.right} - offset.x);
    const int32_t yt = saturate(int64_t{rect.top} + offset.y - 1);
    const int32_t yb = saturate(int64_t{rect.bottom} - offset.y);
    if (filled) {
        drawLine(image, Point{xl, yt}, Point{xr, yt}, colour, &bounds);
        drawLine(image, Point{xl, yb}, Point{xr, yb}, colour, &bounds);
        return;
    }
    // Unlike drawLine, this path opens no bracket and relies on the one its caller holds.
    for (const Point& p : {Point{xl, yt}, Point{xr, yt}, Point{xl, yb}, Point{xr, yb}}) {
        if (bounds.contains(p)) {
            image.setPixel(p, colour);
        }
    }
}

Image& drawEllipse(Image& image, const Rect& rect, const Color32& colour, bool filled, const Rect* clip)
{
    // Half the size as radii leaves no straight sides between the corners. An odd size rounds
    // down, 9 to 4, and drawRoundRect then treats the middle column or row separately.
    const Point radii{saturate((int64_t{rect.right} - rect.left) / 2), saturate((int64_t{rect.bottom} - rect.top) / 2)};
    return drawRoundRect(image, rect, radii, colour, filled, clip, false);
}

Image& drawRoundRect(Image& image, const Rect& rect, const Point& radii, const Color32& colour, bool filled,
                     const Rect* clip, bool cornersOnly)
{
    if (rect.isEmpty()) {
        return image;
    }
    // Beyond this radius the 64-bit error terms could overflow; no image is that large.
    constexpr int64_t kMaxRadius = int64_t{1} << 20;
    const Rect bounds = image.clipBounds(clip);
    Image::Access access(&image);
    if (!access.ok()) {
        return image;
    }
    const int64_t l = rect.left;
    const int64_t t = rect.top;
    const int64_t r = rect.right;
    const int64_t b = rect.bottom;
    const int64_t w = r - l;
    const int64_t h = b - t;
    // Radii are cut to half the size so that opposite corners cannot overlap, and negative ones
    // become 0.
    const int64_t rx = std::max<int64_t>(std::min<int64_t>(radii.x, w / 2), 0);
    const int64_t ry = std::max<int64_t>(std::min<int64_t>(radii.y, h / 2), 0);
    if (rx > kMaxRadius || ry > kMaxRadius) {
        return image;
    }

    const int64_t a2 = rx * rx;
    const int64_t b2 = ry * ry;
    int64_t x = 0;
    int64_t y = ry;
    int64_t px = 0;
    int64_t py = 2 * a2 * ry;
    // The midpoint method for one quarter of the ellipse, mirrored into the other three. px and py
    // follow 2 * b2 * x and 2 * a2 * y, and the sign of d tells whether the midpoint between the
    // two candidate pixels lies inside the curve. Radii of 2 in a 4 by 4 rectangle give the steps
    // (1, 2) and (2, 1): columns 1 and 2 in rows 0 and 3, then columns 0 and 3 in rows 1 and 2.
    int64_t d = b2 - a2 * ry + a2 / 4;
    auto offset = [&]() { return Point{saturate(rx + 1 - x), saturate(ry + 1 - y)}; };

    // The flat part of the curve: x moves in every round and y only when d is positive.
    while (px < py) {
        // At x = 0 the mirrored columns reach the centre. A width of 10 with radius 5 would give
        // columns 5 and 4, which x = 1 supplies anyway.
        if (!filled && x != 0) {
            plotEllipsePoints(image, rect, offset(), colour, false, bounds);
        }
        if (d > 0) {
            // A filled row is drawn just before y leaves it, when x is at its widest, so several x
            // steps on one row produce a single span.
            if (filled) {
                plotEllipsePoints(image, rect, offset(), colour, true, bounds);
            }
            y -= 1;
            py -= 2 * a2;
            d -= py;
        }
        x += 1;
        px += 2 * b2;
        d += px + b2;
    }
    // Moves the test point from (x + 1, y - 1/2) to (x + 1/2, y - 1) for the steep part, where y
    // moves in every round and x only when d is negative.
    d += ((3 * (a2 - b2)) / 2 - py - px) / 2;
    while (y >= 0) {
        // Row y = 0 is left to the code below: the odd-height points, the straight sides or the
        // filled middle.
        if (y != 0) {
            plotEllipsePoints(image, rect, offset(), colour, filled, bounds);
        }
        if (d < 0) {
            x += 1;
            px += 2 * b2;
            d += px;
        }
        y -= 1;
        py -= 2 * a2;
        d += a2 - py;
    }

    auto plot = [&](int64_t px_, int64_t py_) {
        const Point p{saturate(px_), saturate(py_)};
        if (bounds.contains(p)) {
            image.setPixel(p, colour);
        }
    };
    // With an odd width and full radius the middle column is its own mirror image and was skipped
    // as x = 0. A width of 9 has radius 4 and needs column 4 at the top and the bottom.
    if (w % 2 != 0 && rx >= w / 2) {
        plot(l + rx, t);
        plot(l + rx, b - 1);
    }
    if (h % 2 != 0 && ry >= h / 2) {
        plot(l, t + ry);
        plot(r - 1, t + ry);
    }

    if (filled) {
        // The corner rows end at t + ry - 1 and begin again at b - ry, so this band fills exactly
        // the rows between them. It is empty when the height is even and ry is half of it.
        drawRect(image, makeRect(l, t + ry, r, b - ry), colour, true, clip);
    } else if (!cornersOnly) {
        auto point = [](int64_t px_, int64_t py_) { return Point{saturate(px_), saturate(py_)}; };
        // False when the corners take up the whole width: 10 wide with radius 5 compares 5 with 4.
        if (l + rx < r - rx - 1) {
            drawLine(image, point(l + rx, t), point(r - rx - 1, t), colour, clip);
        }
        if (t + ry < b - ry - 1) {
            drawLine(image, point(l, t + ry), point(l, b - ry - 1), colour, clip);
        }
        if (l + rx < r - rx - 1) {
            drawLine(image, point(l + rx, b - 1), point(r - rx - 1, b - 1), colour, clip);
        }
        if (t + ry < b - ry - 1) {
            drawLine(image, point(r - 1, t + ry), point(r - 1, b - ry - 1), colour, clip);
        }
    }
    return image;
}

// Polygons ----------------------------------------------------------------------

void fillPolygon(Image& image, std::span<const Point> vertices, const Color32& colour, const Rect* clip)
{
    PolygonFill f;
    f.bounds = image.clipBounds(clip);
    if (vertices.size() < 3 || vertices.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        return;
    }
    // Coordinates beyond 16 bits are outside the supported range.
    for (const Point& v : vertices) {
        if (v.x < -32768 || v.x > 32767 || v.y < -32768 || v.y > 32767) {
            return;
        }
    }
    f.vertices = vertices;
    f.count = static_cast<int32_t>(vertices.size());

    int32_t top = 0;
    // The starting values are the limits of the range check above, so the true extremes are found
    // for every accepted list. Of several vertices on the same extreme row the first is kept;
    // start() passes over the flat edges beside it.
    int32_t smallest = 32767;
    int32_t largest = -32768;
    for (int32_t i = 0; i < f.count; ++i) {
        const int32_t y = vertices[static_cast<size_t>(i)].y;
        if (y < smallest) {
            smallest = y;
            top = i;
        }
        if (y > largest) {
            largest = y;
            f.bottom = i;
        }
    }
    if (smallest >= largest) {
        return;
    }
    if (image.depth() != 16 && image.depth() != 32) {
        return;
    }
    Image::Access access(&image);
    if (!access.ok()) {
        return;
    }
    f.image = &image;
    // Converted once and stored as it is, so a polygon does not blend, whatever the colour's
    // alpha.
    f.pixel = image.format().fromColor(colour);

    PolygonEdge left;
    left.direction = -1;
    PolygonEdge right;
    right.direction = 1;
    if (!left.start(f, top) || !right.start(f, top)) {
        return;
    }
    // Starts at the top vertex even when that lies above the bounds, because the edges have to be
    // advanced through every row to arrive at the right columns. For (0, 0), (10, 0), (10, 10),
    // (0, 10) the sides stay at columns 0 and 10, and rows 0 to 9 are filled.
    for (int32_t y = smallest; y < f.bounds.bottom; ++y) {
        if (y >= f.bounds.top) {
            fillSpan(f, y, left, right);
        }
        const bool leftGoes = left.advance(f);
        const bool rightGoes = right.advance(f);
        // A side reports false when no edge is left below it, which ends the fill before the
        // bottom vertex's own row.
        if (!leftGoes || !rightGoes) {
            break;
        }
    }
}

} // namespace halcyx
