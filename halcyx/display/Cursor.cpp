/*
 * A cursor holds its image by a counted reference, so a clone shares the picture while its colour
 * and hot spot are its own.
 */
#include "halcyx/display/Cursor.h"

namespace halcyx {

Cursor::Cursor(Image* image, const Point& hotSpot) : hotSpot_(hotSpot), image_(image)
{
}

Cursor::Cursor(Image* image, const Color32& colour, const Point& hotSpot)
    : colour_(colour), hotSpot_(hotSpot), image_(image)
{
}

RefPtr<Cursor> Cursor::clone() const
{
    return makeRef<Cursor>(image_.get(), colour_, hotSpot_);
}

void Cursor::setImage(Image* image, const Color32& colour)
{
    image_.reset(image);
    colour_ = colour;
}

} // namespace halcyx
