#pragma once
// Simple shapes drawn straight into images: lines, rectangles (outline or
// filled, blended by the colour's alpha), ellipses, rectangles with elliptic
// corners and filled polygons. Every shape is clipped to the image and to an
// optional clip rectangle (null: the whole image; four zeros: nothing) and
// takes a lock bracket on the image while it draws.
#include <span>

#include "halcyx/image/Image.h"

namespace halcyx {

// A line, always opaque; every pixel from the start to the end of its major
// axis is drawn (a horizontal or vertical line leaves out its far end).
// Nothing on a ZAR image.
Image& drawLine(Image& image, const Point& from, const Point& to, const Color32& colour, const Rect* clip);
// A rectangle: filled (alpha below 255 blends over the pixels) or its
// one-pixel outline. Nothing on a ZAR image.
Image& drawRect(Image& image, const Rect& rect, const Color32& colour, bool filled, const Rect* clip);
// The ellipse inside the rectangle, filled or outlined.
Image& drawEllipse(Image& image, const Rect& rect, const Color32& colour, bool filled, const Rect* clip);
// A rectangle with elliptic corners of the given radii; with cornersOnly set
// (and filled clear) only the four corners are drawn.
Image& drawRoundRect(Image& image, const Rect& rect, const Point& radii, const Color32& colour, bool filled,
                     const Rect* clip, bool cornersOnly);
// Fills a polygon listed clockwise on screen (each side running downwards
// from the top vertex) on a 16- or 32-bit image; nothing for other depths.
void fillPolygon(Image& image, std::span<const Point> vertices, const Color32& colour, const Rect* clip);

// The segment (x0, y0, x1, y1) cut to the bounds (right and bottom
// exclusive), or all zeros when nothing of it lies inside.
Rect clipSegment(const Rect& segment, const Rect& bounds);
// The four corner points (or, filled, the two spans) of one step of an
// ellipse in the rectangle at the given offset, kept inside the bounds.
void plotEllipsePoints(Image& image, const Rect& rect, const Point& offset, const Color32& colour, bool filled,
                       const Rect& bounds);

} // namespace halcyx
