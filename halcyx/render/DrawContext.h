#pragma once
// Two-dimensional drawing onto an image through an origin and a clip region.
// Local point p lies on image pixel p + origin; every primitive is translated
// by the origin and issued to the image once per rectangle of the region,
// clipped to that rectangle (and to an optional extra clip rectangle given in
// local coordinates). The region's rectangles do not overlap, so no pixel is
// touched twice. The context does not keep its target alive: its creator does.
#include <cstdint>
#include <memory>
#include <span>

#include "halcyx/image/Image.h"
#include "halcyx/math/Color32.h"
#include "halcyx/math/Point.h"
#include "halcyx/math/Rect.h"
#include "halcyx/math/Region.h"

namespace halcyx {

class Font;

class DrawContext {
public:
    // Copies the region; keeps the origin and the target (not retained).
    DrawContext(Image* target, const Region& region, const Point& origin);
    DrawContext(const DrawContext& other) = default;
    DrawContext& operator=(const DrawContext& other) = default;
    virtual ~DrawContext() = default;

    // Becomes a copy of the other: region copied, origin and target taken over.
    virtual DrawContext& assign(const DrawContext& other);
    // A new context on the same target whose local point p is this one's p + d.
    virtual std::unique_ptr<DrawContext> createTranslated(const Point& d) const;
    // A new context with a copy of the region, the same origin and target.
    virtual std::unique_ptr<DrawContext> clone() const;

    // The pixel at a point of the region; opaque black outside every rectangle.
    virtual Color32 getPixel(const Point& p) const;
    // Writes one pixel through the first region rectangle that holds the point.
    virtual DrawContext& setPixel(const Point& p, const Color32& colour, const Rect* clip = nullptr);
    // Draws text with a font at p (+ origin) on every rectangle of the region, within the extra clip.
    virtual DrawContext& drawString(const Point& p, Font& font, const WideString& text, const Rect* clip = nullptr);
    // A line from p0 to p1 (opaque).
    virtual DrawContext& line(const Point& p0, const Point& p1, const Color32& colour, const Rect* clip = nullptr);
    // The ellipse inside the rectangle, filled or outlined.
    virtual DrawContext& ellipse(const Rect& r, const Color32& colour, bool filled, const Rect* clip = nullptr);
    // A rectangle with elliptic corners; cornersOnly draws just the corners of an outline.
    virtual DrawContext& roundRect(const Rect& r, const Point& radii, const Color32& colour, bool filled,
                                   bool cornersOnly, const Rect* clip = nullptr);
    // A filled (blended by the colour's alpha) or outlined rectangle.
    virtual DrawContext& rect(const Rect& r, const Color32& colour, bool filled, const Rect* clip = nullptr);
    // Copies an image (or a rectangle of it, null: all) with its top left at the
    // point; ZAR images draw under the ZAR draw state.
    virtual DrawContext& drawImage(Image& source, const Point& at, const Rect* sourceRect = nullptr,
                                   const Rect* clip = nullptr);
    // As drawImage, with error-diffusion dithering.
    virtual DrawContext& drawImageDithered(Image& source, const Point& at, const Rect* sourceRect = nullptr,
                                           const Rect* clip = nullptr);
    // Fills the rectangle with copies of the image on a grid anchored at the
    // target's top left.
    virtual DrawContext& tileImage(Image& source, const Rect& area);
    // Fills a polygon listed clockwise on screen.
    virtual DrawContext& polygon(std::span<const Point> points, const Color32& colour, const Rect* clip = nullptr);
    // The whole target in local coordinates, whatever the region.
    virtual Rect getBounds() const;

    // The clip region in local coordinates.
    const Region& region() const { return region_; }
    // The clip region, for changing it.
    Region& region() { return region_; }
    // The image pixel of local (0, 0).
    Point origin() const { return Point{originX_, originY_}; }
    // Moves local (0, 0) to another image pixel.
    void setOrigin(const Point& origin)
    {
        originX_ = origin.x;
        originY_ = origin.y;
    }
    // The image drawn on.
    Image* target() const { return target_; }

protected:
    // The image clip for a region rectangle and an optional extra clip
    // (both local): the rectangle on the image, cut to the extra clip.
    Rect clipFor(const Rect& regionRect, const Rect* extraClip) const;
    // A local rectangle or point on the image.
    Rect toImage(const Rect& r) const;
    Point toImage(const Point& p) const;

private:
    Region region_;
    int32_t originX_;
    int32_t originY_;
    Image* target_;
};

} // namespace halcyx
