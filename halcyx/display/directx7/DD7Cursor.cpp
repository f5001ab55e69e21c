/*
 * Draws the mouse cursor straight into the back buffer and takes it out again. The display calls
 * draw before it blits to the screen and restore after it; draw first saves the pixels it will
 * cover, and restore copies them back from the same place. Both clip through visiblePart, so a
 * cursor partly off the buffer works.
 */
#include "halcyx/display/directx7/DD7Cursor.h"

#include <utility>

#include "halcyx/display/Cursor.h"
#include "halcyx/display/directx7/DD7Display.h"
#include "halcyx/display/directx7/DD7SurfaceImage.h"
#include "halcyx/image/ImageConvert.h"
#include "halcyx/image/ImageZAR.h"

namespace halcyx {

DD7Cursor::DD7Cursor(DD7Display* display, bool doubleBuffered) : display_(display), doubleBuffered_(doubleBuffered)
{
}

DD7Cursor::~DD7Cursor() = default;

void DD7Cursor::dropSaved()
{
    savedImage_ = nullptr;
    savedSurface_ = nullptr;
}

void DD7Cursor::setCursor(Cursor* cursor)
{
    image_ = nullptr;
    if (cursor && cursor->image()) {
        hotSpot_ = cursor->hotSpot();
        image_.reset(cursor->image());
    }
    // Call this between frames, not between draw and restore, since the pixels waiting to be put
    // back are dropped here.
    dropSaved();
}

bool DD7Cursor::visiblePart(const Image& block, Rect& inBlock, Rect& onBackBuffer) const
{
    Image* back = display_->getBackBuffer();
    if (!back)
        return false;
    return block.clipCopyRects(back, savedPosition_, nullptr, nullptr, inBlock, onBackBuffer);
}

void DD7Cursor::draw(const Point& position)
{
    if (!image_)
        return;
    // The block is reused from frame to frame while the cursor image keeps its size.
    if (!savedImage_ || savedImage_->width() != image_->width() || savedImage_->height() != image_->height()) {
        dropSaved();
        savedSurface_ =
            display_->createSurface(image_->width(), image_->height(), DD7Display::kSurfaceVideoMemory, nullptr);
        if (savedSurface_)
            savedImage_ = createSurfaceImage(savedSurface_.get());
    }
    DisplaySurface* back = display_->backSurface();
    if (savedSurface_ && back) {
        // The hot spot lands on the mouse: position (100, 50) with hot spot (4, 3) puts the corner
        // at (96, 47).
        savedPosition_ = Point{position.x - hotSpot_.x, position.y - hotSpot_.y};
        Rect inBlock;
        Rect onBack;
        if (visiblePart(*image_, inBlock, onBack)) {
            // The pixels must be saved before the cursor is drawn over them.
            savedSurface_->blit(toPixelRect(inBlock), *back, toPixelRect(onBack));
            // The cursor's own transparency decides what covers the frame.
            if (ImageZAR* zar = dynamic_cast<ImageZAR*>(image_.get()))
                zar->copyTo(display_->getBackBuffer(), savedPosition_, nullptr, nullptr);
            else
                copyTo(*image_, *display_->getBackBuffer(), savedPosition_, nullptr, nullptr);
        }
    }
    if (doubleBuffered_) {
        std::swap(savedPosition_, previousSavedPosition_);
        std::swap(savedImage_, previousSavedImage_);
        std::swap(savedSurface_, previousSavedSurface_);
    }
}

void DD7Cursor::restore()
{
    DisplaySurface* back = display_->backSurface();
    if (!savedImage_ || !back)
        return;
    Rect inBlock;
    Rect onBack;
    if (visiblePart(*savedImage_, inBlock, onBack))
        back->blit(toPixelRect(onBack), *savedSurface_, toPixelRect(inBlock));
}

} // namespace halcyx
