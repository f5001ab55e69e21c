/*
 * Turns local shapes into image pixels and repeats each shape for the rectangles of the clip
 * region. toImage adds the origin, clipFor joins a region rectangle and the optional extra clip
 * into one image clip, and the image routines get the whole shape together with that clip. Pixel
 * access differs: it stops at the first rectangle holding the point. Without a target, drawing
 * does nothing. tileImage draws through drawImage and so inherits its clipping and its target
 * check.
 */
#include "halcyx/render/DrawContext.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "halcyx/font/Font.h"
#include "halcyx/image/ImageConvert.h"
#include "halcyx/image/ImageDraw.h"
#include "halcyx/image/ImageZAR.h"

namespace halcyx {

namespace {

// Coordinates are moved in 64 bits and kept in the 32-bit range, so that no
// origin or rectangle, however far out, wraps around.
int32_t saturate(int64_t v)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

Rect moved(const Rect& r, int64_t dx, int64_t dy)
{
    // The 64-bit offsets widen the sums before they are saturated. Each edge is held separately,
    // so a rectangle pushed past the limit gets narrower instead of wrapping.
    return Rect{saturate(r.left + dx), saturate(r.top + dy), saturate(r.right + dx), saturate(r.bottom + dy)};
}

// Draws a source image onto the target the way the image's own copy does:
// ZAR images through their span blitters, every other kind pixel by pixel or
// row by row.
void copyImage(Image& source, Image& target, const Point& at, const Rect* sourceRect, const Rect* clip)
{
    if (ImageZAR* zar = dynamic_cast<ImageZAR*>(&source))
        zar->copyTo(&target, at, sourceRect, clip);
    else
        copyTo(source, target, at, sourceRect, clip);
}

} // namespace

DrawContext::DrawContext(Image* target, const Region& region, const Point& origin)
    : region_(region), originX_(origin.x), originY_(origin.y), target_(target)
{
}

DrawContext& DrawContext::assign(const DrawContext& other)
{
    region_.copy(other.region_);
    originX_ = other.originX_;
    originY_ = other.originY_;
    target_ = other.target_;
    return *this;
}

std::unique_ptr<DrawContext> DrawContext::createTranslated(const Point& d) const
{
    // The region shifts opposite to the origin and so covers the same image pixels. With origin 10
    // and d 5, a region edge at 20 lies on pixel 30; it becomes 15 under the new origin 15, which
    // is pixel 30 again.
    auto result = std::make_unique<DrawContext>(
        target_, Region(), Point{saturate(int64_t{originX_} + d.x), saturate(int64_t{originY_} + d.y)});
    result->region_.copyTranslated(region_, Point{saturate(-int64_t{d.x}), saturate(-int64_t{d.y})});
    return result;
}

std::unique_ptr<DrawContext> DrawContext::clone() const
{
    return std::make_unique<DrawContext>(*this);
}

Rect DrawContext::toImage(const Rect& r) const
{
    return moved(r, originX_, originY_);
}

Point DrawContext::toImage(const Point& p) const
{
    return Point{saturate(int64_t{p.x} + originX_), saturate(int64_t{p.y} + originY_)};
}

Rect DrawContext::clipFor(const Rect& regionRect, const Rect* extraClip) const
{
    const Rect c = toImage(regionRect);
    // The zero tests here and below look at the translated rectangles, not at the local ones.
    if (!extraClip || c.isZero())
        return c;
    const Rect e = toImage(*extraClip);
    if (e.isZero())
        return Rect{};
    // May come out reversed, which draws nothing.
    return c.intersected(e);
}

Color32 DrawContext::getPixel(const Point& p) const
{
    if (target_) {
        for (const Rect& r : region_) {
            // The region is tested in local coordinates, while the pixel is read in image
            // coordinates.
            if (r.contains(p)) {
                const Rect clip = toImage(r);
                return target_->readPixel(toImage(p), &clip);
            }
        }
    }
    // A context without a target gives the same answer as a point outside the region.
    return Color32::rgb(0, 0, 0, 255);
}

DrawContext& DrawContext::setPixel(const Point& p, const Color32& colour, const Rect* clip)
{
    if (!target_)
        return *this;
    for (const Rect& r : region_) {
        if (r.contains(p)) {
            const Rect c = clipFor(r, clip);
            target_->writePixel(toImage(p), colour, &c);
            // The rectangles do not overlap, so no later one can hold the point, even if the extra
            // clip kept this pixel from being written.
            break;
        }
    }
    return *this;
}

DrawContext& DrawContext::drawString(const Point& p, Font& font, const WideString& text, const Rect* clip)
{
    // Like every other primitive: the extra clip is in the context's
    // coordinates and the text stays inside the region (windows above keep
    // their pixels).
    if (!target_)
        return *this;
    const Point at = toImage(p);
    for (const Rect& r : region_) {
        const Rect c = clipFor(r, clip);
        // The namespace is spelled out because the plain name would find this member function
        // instead of the free one.
        halcyx::drawString(*target_, at, font, text, &c);
    }
    return *this;
}

DrawContext& DrawContext::line(const Point& p0, const Point& p1, const Color32& colour, const Rect* clip)
{
    if (!target_)
        return *this;
    // Both ends stay uncut for every rectangle. Cutting them to the clip and rounding could change
    // the slope and leave steps where two rectangles meet.
    const Point a = toImage(p0);
    const Point b = toImage(p1);
    for (const Rect& r : region_) {
        const Rect c = clipFor(r, clip);
        drawLine(*target_, a, b, colour, &c);
    }
    return *this;
}

DrawContext& DrawContext::ellipse(const Rect& rect, const Color32& colour, bool filled, const Rect* clip)
{
    if (!target_)
        return *this;
    const Rect shape = toImage(rect);
    for (const Rect& r : region_) {
        const Rect c = clipFor(r, clip);
        drawEllipse(*target_, shape, colour, filled, &c);
    }
    return *this;
}

DrawContext& DrawContext::roundRect(const Rect& rect, const Point& radii, const Color32& colour, bool filled,
                                    bool cornersOnly, const Rect* clip)
{
    if (!target_)
        return *this;
    const Rect shape = toImage(rect);
    for (const Rect& r : region_) {
        const Rect c = clipFor(r, clip);
        // The radii are lengths, so the origin is not added to them. The image routine takes
        // cornersOnly after the clip, unlike this method.
        drawRoundRect(*target_, shape, radii, colour, filled, &c, cornersOnly);
    }
    return *this;
}

DrawContext& DrawContext::rect(const Rect& rect, const Color32& colour, bool filled, const Rect* clip)
{
    if (!target_)
        return *this;
    const Rect shape = toImage(rect);
    for (const Rect& r : region_) {
        const Rect c = clipFor(r, clip);
        drawRect(*target_, shape, colour, filled, &c);
    }
    return *this;
}

// The position and the clip are local to the context, but sourceRect is in the source's own
// coordinates and is passed on untranslated.
DrawContext& DrawContext::drawImage(Image& source, const Point& at, const Rect* sourceRect, const Rect* clip)
{
    if (!target_)
        return *this;
    const Point position = toImage(at);
    for (const Rect& r : region_) {
        const Rect c = clipFor(r, clip);
        copyImage(source, *target_, position, sourceRect, &c);
    }
    return *this;
}

// There is no separate path for ZAR images here: every source goes through ditherTo.
DrawContext& DrawContext::drawImageDithered(Image& source, const Point& at, const Rect* sourceRect, const Rect* clip)
{
    if (!target_)
        return *this;
    const Point position = toImage(at);
    for (const Rect& r : region_) {
        const Rect c = clipFor(r, clip);
        ditherTo(source, *target_, position, sourceRect, &c);
    }
    return *this;
}

DrawContext& DrawContext::tileImage(Image& source, const Rect& area)
{
    const int64_t w = source.width();
    const int64_t h = source.height();
    // A zero width or height would divide by zero in firstStart and keep the loops below from
    // advancing.
    if (w <= 0 || h <= 0)
        return *this;
    // The grid is anchored at the target's column and row 0 (local -origin);
    // the first column and row are the left-most and top-most that reach the
    // area. Skipped in one step rather than one image width at a time.
    auto firstStart = [](int64_t start, int64_t step, int64_t edge) {
        // Rounds the missing distance up to whole steps. With start 0, step 10 and edge 25, (25 -
        // 0 - 10 + 9) / 10 is 2, so the first copy starts at 20 and spans the edge. A start that
        // already reaches the edge is returned unchanged, so no copy begins left of or above the
        // target's zero lines.
        if (start + step < edge)
            start += (edge - start - step + step - 1) / step * step;
        return start;
    };
    const int64_t x0 = firstStart(-int64_t{originX_}, w, area.left);
    const int64_t y0 = firstStart(-int64_t{originY_}, h, area.top);
    // The 64-bit counters can step past the 32-bit range and end the loops, while the values cast
    // below never exceed the area's edges. A copy starting exactly on the far edge is still
    // issued; the area, passed as clip, decides what shows.
    for (int64_t y = y0; y <= area.bottom; y += h) {
        for (int64_t x = x0; x <= area.right; x += w)
            drawImage(source, Point{static_cast<int32_t>(x), static_cast<int32_t>(y)}, nullptr, &area);
    }
    return *this;
}

DrawContext& DrawContext::polygon(std::span<const Point> points, const Color32& colour, const Rect* clip)
{
    if (!target_)
        return *this;
    // The vertices are translated once, in their given order, and reused for every rectangle. This
    // local vector hides the helper function of the same name.
    std::vector<Point> moved;
    moved.reserve(points.size());
    for (const Point& p : points)
        moved.push_back(toImage(p));
    for (const Rect& r : region_) {
        const Rect c = clipFor(r, clip);
        fillPolygon(*target_, moved, colour, &c);
    }
    return *this;
}

Rect DrawContext::getBounds() const
{
    // A missing target counts as size 0, so both corners fall on minus the origin. A 100 by 50
    // image with origin (10, 20) gives (-10, -20, 90, 30).
    const int64_t w = target_ ? target_->width() : 0;
    const int64_t h = target_ ? target_->height() : 0;
    return Rect{saturate(-int64_t{originX_}), saturate(-int64_t{originY_}), saturate(w - originX_),
                saturate(h - originY_)};
}

} // namespace halcyx
