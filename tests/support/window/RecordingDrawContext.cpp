/*
 * Each drawing call works out the rectangle it covers in local coordinates, passes it to note with
 * the optional clip, then hands the call to the base class if there is a target. note adds the
 * origin, so entries from contexts with different origins can be compared directly. Derived
 * contexts receive the same log pointer, which puts their entries into one list in call order.
 */
#include "tests/support/window/RecordingDrawContext.h"

#include <algorithm>

#include "halcyx/image/Image.h"

namespace windowtest {

namespace {

Rect moved(const Rect& r, const Point& d)
{
    return Rect{r.left + d.x, r.top + d.y, r.right + d.x, r.bottom + d.y};
}

} // namespace

std::vector<DrawOp> DrawLog::named(const std::string& op) const
{
    std::vector<DrawOp> out;
    for (const DrawOp& o : ops) {
        if (o.op == op)
            out.push_back(o);
    }
    return out;
}

RecordingDrawContext::RecordingDrawContext(Image* target, const Region& region, const Point& origin,
                                           std::shared_ptr<DrawLog> log)
    : DrawContext(target, region, origin), log_(std::move(log))
{
}

std::unique_ptr<DrawContext> RecordingDrawContext::createTranslated(const Point& d) const
{
    Region region;
    // The region is held in local coordinates, so it moves against the origin to stay on the same
    // target pixels. With origin x 0 and d.x 10, a region edge at 10 becomes 0 while the origin
    // becomes 10: still target x 10.
    region.copyTranslated(this->region(), Point{-d.x, -d.y});
    return std::make_unique<RecordingDrawContext>(target(), region, Point{origin().x + d.x, origin().y + d.y}, log_);
}

std::unique_ptr<DrawContext> RecordingDrawContext::clone() const
{
    return std::make_unique<RecordingDrawContext>(target(), region(), origin(), log_);
}

void RecordingDrawContext::note(const char* op, const Rect& local, const Rect* clip)
{
    DrawOp entry{op, moved(local, origin()), {}};
    // Each region rectangle is cut by the extra clip, and empty cuts are dropped. An operation
    // clipped away entirely is still logged, with an empty clip list.
    for (const Rect& r : region()) {
        const Rect cut = clip ? r.intersected(*clip) : r;
        if (!cut.isEmpty())
            entry.clip.push_back(moved(cut, origin()));
    }
    log_->ops.push_back(std::move(entry));
}

DrawContext& RecordingDrawContext::setPixel(const Point& p, const Color32& colour, const Rect* clip)
{
    note("setPixel", Rect{p.x, p.y, p.x + 1, p.y + 1}, clip);
    // The entry is made before this choice, so the log is the same with or without a target;
    // returning *this keeps call chains working.
    return target() ? DrawContext::setPixel(p, colour, clip) : *this;
}

DrawContext& RecordingDrawContext::line(const Point& p0, const Point& p1, const Color32& colour, const Rect* clip)
{
    // Right and bottom are exclusive, hence the + 1: a line from (5, 2) to (1, 2) gives {1, 2, 6,
    // 3}. Without it a horizontal line would have no height.
    note("line", Rect{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::max(p0.x, p1.x) + 1, std::max(p0.y, p1.y) + 1},
         clip);
    return target() ? DrawContext::line(p0, p1, colour, clip) : *this;
}

DrawContext& RecordingDrawContext::ellipse(const Rect& r, const Color32& colour, bool filled, const Rect* clip)
{
    note("ellipse", r, clip);
    return target() ? DrawContext::ellipse(r, colour, filled, clip) : *this;
}

DrawContext& RecordingDrawContext::roundRect(const Rect& r, const Point& radii, const Color32& colour, bool filled,
                                             bool cornersOnly, const Rect* clip)
{
    // The whole rectangle is logged even with cornersOnly set; radii, colour and filled leave no
    // trace in the entry.
    note("roundRect", r, clip);
    return target() ? DrawContext::roundRect(r, radii, colour, filled, cornersOnly, clip) : *this;
}

DrawContext& RecordingDrawContext::rect(const Rect& r, const Color32& colour, bool filled, const Rect* clip)
{
    note("rect", r, clip);
    return target() ? DrawContext::rect(r, colour, filled, clip) : *this;
}

DrawContext& RecordingDrawContext::drawImage(Image& source, const Point& at, const Rect* sourceRect, const Rect* clip)
{
    // Only the size of the source rectangle matters here; its position in the image does not
    // affect the area covered.
    const int32_t w = sourceRect ? sourceRect->width() : source.width();
    const int32_t h = sourceRect ? sourceRect->height() : source.height();
    note("drawImage", Rect{at.x, at.y, at.x + w, at.y + h}, clip);
    return target() ? DrawContext::drawImage(source, at, sourceRect, clip) : *this;
}

DrawContext& RecordingDrawContext::drawImageDithered(Image& source, const Point& at, const Rect* sourceRect,
                                                     const Rect* clip)
{
    const int32_t w = sourceRect ? sourceRect->width() : source.width();
    const int32_t h = sourceRect ? sourceRect->height() : source.height();
    note("drawImageDithered", Rect{at.x, at.y, at.x + w, at.y + h}, clip);
    return target() ? DrawContext::drawImageDithered(source, at, sourceRect, clip) : *this;
}

DrawContext& RecordingDrawContext::tileImage(Image& source, const Rect& area)
{
    // There is no clip parameter, so the logged clip is the region alone.
    note("tileImage", area, nullptr);
    return target() ? DrawContext::tileImage(source, area) : *this;
}

DrawContext& RecordingDrawContext::polygon(std::span<const Point> points, const Color32& colour, const Rect* clip)
{
    Rect bounds{};
    if (!points.empty()) {
        // Starting from the first point keeps (0, 0) out of the bounds: points (3, 4) and (7, 2)
        // give {3, 2, 8, 5}.
        bounds = Rect{points[0].x, points[0].y, points[0].x + 1, points[0].y + 1};
        for (const Point& p : points) {
            bounds.left = std::min(bounds.left, p.x);
            bounds.top = std::min(bounds.top, p.y);
            bounds.right = std::max(bounds.right, p.x + 1);
            bounds.bottom = std::max(bounds.bottom, p.y + 1);
        }
    }
    note("polygon", bounds, clip);
    return target() ? DrawContext::polygon(points, colour, clip) : *this;
}

} // namespace windowtest
