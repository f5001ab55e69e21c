#pragma once
// On Linux: drawn into the back surface's platform::PixelSurface before each present.
// The mouse cursor of the DirectDraw 7 display. Before each present it saves
// the back-surface pixels under the cursor and draws the cursor image there;
// after the present it puts the saved pixels back, so the cursor never
// becomes part of the frame the software side keeps drawing into.
#include <memory>

#include "halcyx/display/DisplaySurface.h"
#include "halcyx/image/Image.h"
#include "halcyx/math/Point.h"

namespace halcyx {

class Cursor;
class DD7Display;

class DD7Cursor {
public:
    // No image, nothing saved; double buffered keeps two saved blocks.
    DD7Cursor(DD7Display* display, bool doubleBuffered);
    DD7Cursor(const DD7Cursor&) = delete;
    DD7Cursor& operator=(const DD7Cursor&) = delete;
    // Releases the image and the saved blocks.
    virtual ~DD7Cursor();

    // Saves the back buffer under the cursor at the mouse position and draws the cursor there.
    virtual void draw(const Point& position);
    // Puts the saved pixels back.
    virtual void restore();
    // Takes the cursor's image and hot spot (null or no image: no cursor);
    // the saved block is made anew at the next draw.
    virtual void setCursor(Cursor* cursor);

    // The image drawn, or null.
    Image* image() const { return image_.get(); }
    // The hot spot.
    const Point& hotSpot() const { return hotSpot_; }
    // Top left of the saved block on the back buffer.
    const Point& savedPosition() const { return savedPosition_; }
    // The saved block's image, or null.
    Image* savedImage() const { return savedImage_.get(); }

private:
    // Releases the saved block.
    void dropSaved();
    // The visible part of a block of the block image's size at the saved
    // position: the part of the block and the part of the back buffer; false
    // when nothing is visible.
    bool visiblePart(const Image& block, Rect& inBlock, Rect& onBackBuffer) const;

    Point savedPosition_;
    RefPtr<Image> savedImage_;
    RefPtr<DisplaySurface> savedSurface_;
    Point previousSavedPosition_;
    RefPtr<Image> previousSavedImage_;
    RefPtr<DisplaySurface> previousSavedSurface_;
    RefPtr<Image> image_;
    Point hotSpot_;
    DD7Display* display_;
    bool doubleBuffered_;
};

} // namespace halcyx
