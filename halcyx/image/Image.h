#pragma once
// The engine's picture in memory: a rectangle of pixels in one of a few
// layouts, shared by reference counting and reached through one virtual
// interface. Pixel access is bracketed by the lock count: whoever touches
// pixels takes a bracket (beginAccess / endAccess, or an Image::Access on
// the stack) on every image it touches, and nested operations share the
// outer bracket.
#include <cstddef>
#include <cstdint>

#include "halcyx/image/PixelFormat.h"
#include "halcyx/math/Color32.h"
#include "halcyx/math/Point.h"
#include "halcyx/math/Rect.h"
#include "halcyx/math/Size.h"
#include "halcyx/memory/RefCount.h"

namespace halcyx {

class Palette;

class Image : public Object {
public:
    // Reference count 1; takes the format's name, depth and masks (not its
    // palette); pitch = depth / 8 x width; no pixels yet; not locked.
    Image(const PixelFormat& format, const Size& size);
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // "Image" (surface-bound images answer their own names).
    WideString className() const override;

    // The colour of a pixel; no clipping, no locking (the caller holds a bracket).
    virtual Color32 getPixel(const Point& p) const = 0;
    // Stores a colour into a pixel; no clipping, no locking.
    virtual void setPixel(const Point& p, const Color32& colour) = 0;
    // Moves a rectangle inside the image (nothing here; surface images do it).
    virtual Image* copyWithin(const Point& destination, const Rect* source, const Rect* clip);
    // Makes the pixels reachable; false when they cannot be (true here).
    virtual bool lock();
    // Ends what lock began (nothing here).
    virtual void unlock();

    // Opens a bracket: locks when the count is 0; false (count unchanged) when that fails.
    bool beginAccess();
    // Closes a bracket: unlocks when the count returns to 0.
    void endAccess();

    // A bracket for the time of a scope; test ok() before touching pixels.
    class Access {
    public:
        explicit Access(Image* image) : image_(image), ok_(image && image->beginAccess()) {}
        ~Access()
        {
            if (ok_)
                image_->endAccess();
        }
        Access(const Access&) = delete;
        Access& operator=(const Access&) = delete;
        // True when the bracket was taken.
        bool ok() const { return ok_; }

    private:
        Image* image_;
        bool ok_;
    };

    // The image bounds cut by a clip rectangle (null: the whole image; four zeros: nothing).
    Rect clipBounds(const Rect* clip) const;
    // The pixel's colour, or 0 outside the bounds or when no bracket can be taken.
    Color32 readPixel(const Point& p, const Rect* clip);
    // Stores the colour when the point lies inside the bounds and a bracket can be taken.
    void writePixel(const Point& p, const Color32& colour, const Rect* clip);
    // Clips a copy of `source` (null: all of this image) to `destination` at
    // `at`, then to `clip`; fills both out rectangles and returns true when
    // neither is empty. An empty or reversed source gives two empty rectangles.
    bool clipCopyRects(const Image* destination, const Point& at, const Rect* source, const Rect* clip, Rect& sourceOut,
                       Rect& destinationOut) const;

    // Pixels per row and rows.
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    Size size() const { return Size{width_, height_}; }
    // The pixel format (depth, masks, palette).
    const PixelFormat& format() const { return format_; }
    // Bits per pixel.
    int32_t depth() const { return format_.bitsPerPixel; }
    // The palette (null unless an 8-bit palettised or ZAR image).
    Palette* palette() const { return format_.palette(); }
    // Replaces the palette: retains the new one, releases the old one.
    void setPalette(Palette* palette) { format_.setPalette(palette); }
    // Bytes from one row to the next.
    int32_t pitch() const { return pitch_; }
    // First byte of row 0 (null when the image has no reachable pixels).
    uint8_t* pixels() const { return pixels_; }
    // First byte of row y.
    uint8_t* row(int32_t y) const { return pixels_ + static_cast<ptrdiff_t>(y) * pitch_; }
    // Nesting depth of the brackets.
    int32_t lockCount() const { return lockCount_; }

protected:
    // Tag of the constructors that allocate no pixels (surface-bound images).
    struct ExternalPixels {};

    // Frees the buffer allocated by allocatePixels; releases the palette and the name.
    ~Image() override;
    // Allocates `bytes` bytes of pixels owned by the image (not cleared).
    // Throws the out-of-memory exception when the size cannot be had.
    void allocatePixels(size_t bytes);
    // Byte count of width x height pixels of `bytesPerPixel` bytes; throws
    // the out-of-memory exception for a negative or unreachable size.
    size_t bufferSize(int32_t bytesPerPixel) const;
    // For images whose pixels live elsewhere (surfaces): set in lock, cleared in unlock.
    void setPixels(uint8_t* pixels, int32_t pitch)
    {
        pixels_ = pixels;
        pitch_ = pitch;
    }
    // The format, for the classes that adjust it while constructing.
    PixelFormat& mutableFormat() { return format_; }
    // Changes the size, for images refilled whole by their readers (ZAR).
    void setSize(const Size& size)
    {
        width_ = size.width;
        height_ = size.height;
    }

private:
    int32_t width_;
    int32_t height_;
    PixelFormat format_;
    int32_t pitch_;
    uint8_t* pixels_ = nullptr;
    int32_t lockCount_ = 0;
    uint8_t* ownedPixels_ = nullptr;
};

} // namespace halcyx
