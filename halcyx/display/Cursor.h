#pragma once
// A mouse cursor picture: the image drawn at the mouse position and its hot
// spot, the pixel of the image that sits on the position, with a packed
// colour kept for the display. Its text form is read by parseCursor (style).
#include <cstdint>

#include "halcyx/image/Image.h"
#include "halcyx/math/Color32.h"
#include "halcyx/math/Point.h"
#include "halcyx/memory/RefCount.h"

namespace halcyx {

class Cursor : public Object {
public:
    // No image, hot spot (0, 0), opaque black.
    Cursor() = default;
    // The image (retained; may be null) with its hot spot; opaque black.
    Cursor(Image* image, const Point& hotSpot);
    // The image (retained; may be null), its colour and hot spot.
    Cursor(Image* image, const Color32& colour, const Point& hotSpot);

    // A new cursor with the same image (one more reference), colour and hot spot.
    RefPtr<Cursor> clone() const;

    // The image, or null.
    Image* image() const { return image_.get(); }
    // Replaces the image: retains the new one, releases the old one.
    void setImage(Image* image) { image_.reset(image); }
    // Replaces the image (new one retained before the old is released) and the colour.
    void setImage(Image* image, const Color32& colour);
    // The packed colour kept with the cursor.
    const Color32& colour() const { return colour_; }
    // The pixel of the image that sits on the mouse position.
    const Point& hotSpot() const { return hotSpot_; }
    // Sets the hot spot.
    void setHotSpot(const Point& hotSpot) { hotSpot_ = hotSpot; }

private:
    Color32 colour_ = Color32::black;
    Point hotSpot_;
    RefPtr<Image> image_;
};

} // namespace halcyx
