#pragma once
// The back buffer and cursor images of the DirectDraw displays: an image
// class of the engine (16-bit, ARGB 32-bit or masked 32-bit) whose pixels are
// a surface's memory, reachable only while the surface is locked. Unlocked,
// the pixel pointer is null and the pitch 0. The image holds one reference
// to its surface and never frees the surface's memory.
#include <utility>

#include "halcyx/display/DisplaySurface.h"
#include "halcyx/image/Image.h"
#include "halcyx/image/PixelFormat.h"
#include "halcyx/memory/RefCount.h"

namespace halcyx {

template <class Base> class SurfaceImage : public Base {
public:
    // Locks the whole surface; false (after the family's warning) when that fails.
    bool lock() override;
    // Unlocks the surface; the pixels become unreachable.
    void unlock() override;
    // Moves a rectangle within the image by a blit inside the surface, after
    // clipping source and destination to the image and the clip; no lock needed.
    Image* copyWithin(const Point& destination, const Rect* source, const Rect* clip) override;

    // The surface behind the image.
    DisplaySurface* surface() const { return surface_.get(); }

protected:
    // Over the surface; the remaining arguments are the base's, without its
    // buffer.
    template <class... Args>
    explicit SurfaceImage(DisplaySurface* surface, Args&&... args)
        : Base(std::forward<Args>(args)..., typename Image::ExternalPixels{}), surface_(surface)
    {
        Image::setPixels(nullptr, 0);
    }
    ~SurfaceImage() override = default;

    // Reports a surface that could not be locked.
    virtual void reportLockFailure() const = 0;

private:
    RefPtr<DisplaySurface> surface_;
};

template <class Base> bool SurfaceImage<Base>::lock()
{
    uint8_t* pixels = nullptr;
    int32_t pitch = 0;
    if (!surface_ || surface_->lock(pixels, pitch) != SurfaceLock::ok) {
        reportLockFailure();
        return false;
    }
    Image::setPixels(pixels, pitch);
    return true;
}

template <class Base> void SurfaceImage<Base>::unlock()
{
    if (surface_)
        surface_->unlock();
    Image::setPixels(nullptr, 0);
}

template <class Base>
Image* SurfaceImage<Base>::copyWithin(const Point& destination, const Rect* source, const Rect* clip)
{
    Rect from;
    Rect to;
    if (surface_ && Image::clipCopyRects(this, destination, source, clip, from, to))
        surface_->blit(toPixelRect(to), *surface_, toPixelRect(from));
    return this;
}

// The image class of a surface by its description: 16 bits, 32-bit ARGB, or
// 32 bits with other masks; none for any other depth.
template <class Image16Class, class Image32Class, class Image32MaskedClass>
RefPtr<Image> makeSurfaceImage(DisplaySurface* surface)
{
    if (!surface)
        return nullptr;
    const SurfaceDescription d = surface->description();
    const PixelFormat format(static_cast<uint8_t>(d.bitsPerPixel), d.redMask, d.greenMask, d.blueMask);
    const Size size{d.width, d.height};
    if (d.bitsPerPixel == 16)
        return makeRef<Image16Class>(surface, format, size);
    if (d.bitsPerPixel == 32) {
        if (format.isArgb32())
            return makeRef<Image32Class>(surface, size);
        return makeRef<Image32MaskedClass>(surface, format, size);
    }
    return nullptr;
}

} // namespace halcyx
