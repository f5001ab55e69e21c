/*
 * Keeps texels in memory in their own layout and converts them to 32-bit ARGB for an SDL texture.
 * lock hands out the raw buffer; unlock widens it into upload_ and sends the whole picture to SDL.
 * The memory copy does not depend on the native texture, so argbAt still answers after the canvas
 * is lost.
 */
#include "platform/CanvasTexture.h"

#include <SDL.h>

#include <cstring>

#include "platform/HardwareCanvas.h"

namespace platform {

// Takes over the native texture and destroys it later. Rows are packed without padding: 100 texels
// of 2 bytes give a pitch of 200.
CanvasTexture::CanvasTexture(Key, HardwareCanvas* canvas, void* native, int32_t width, int32_t height,
                             const TexelLayout& layout)
    : canvas_(canvas),
      native_(native),
      width_(width),
      height_(height),
      layout_(layout),
      pitch_(width * layout.bytesPerTexel),
      texels_(static_cast<size_t>(width) * static_cast<size_t>(height) * layout.bytesPerTexel, 0)
{
}

CanvasTexture::~CanvasTexture()
{
    if (canvas_)
        canvas_->forget(this);
    if (native_)
        SDL_DestroyTexture(static_cast<SDL_Texture*>(native_));
}

void CanvasTexture::loseCanvas()
{
    if (native_)
        SDL_DestroyTexture(static_cast<SDL_Texture*>(native_));
    // Both pointers are cleared so that the destructor neither destroys the texture a second time
    // nor calls a canvas that is gone.
    native_ = nullptr;
    canvas_ = nullptr;
    locked_ = false;
}

bool CanvasTexture::lock(uint8_t*& texels, int32_t& pitch)
{
    if (isLost() || locked_)
        return false;
    locked_ = true;
    texels = texels_.data();
    pitch = pitch_;
    return true;
}

bool CanvasTexture::unlock()
{
    if (isLost() || !locked_)
        return false;
    // Cleared before the upload, so a failed SDL update still leaves the texture unlocked and it
    // can be locked again.
    locked_ = false;
    // The system texture is 8-8-8-8 whatever the layout: every renderer takes
    // it, and the widening of short channels is ours, the same everywhere.
    upload_.resize(static_cast<size_t>(width_) * height_);
    const int bytes = layout_.bytesPerTexel;
    for (int32_t y = 0; y < height_; ++y) {
        const uint8_t* row = texels_.data() + static_cast<size_t>(y) * pitch_;
        uint32_t* out = upload_.data() + static_cast<size_t>(y) * width_;
        for (int32_t x = 0; x < width_; ++x) {
            uint32_t t = 0;
            // Copies 2 or 4 bytes into a zeroed word, which leaves the upper half of a 16-bit
            // texel at 0.
            std::memcpy(&t, row + static_cast<size_t>(x) * bytes, static_cast<size_t>(bytes));
            out[x] = texelToArgb(t, layout_);
        }
    }
    return SDL_UpdateTexture(static_cast<SDL_Texture*>(native_), nullptr, upload_.data(), width_ * 4) == 0;
}

uint32_t CanvasTexture::argbAt(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    uint32_t t = 0;
    std::memcpy(&t, texels_.data() + static_cast<size_t>(y) * pitch_ + static_cast<size_t>(x) * layout_.bytesPerTexel,
                layout_.bytesPerTexel);
    return texelToArgb(t, layout_);
}

} // namespace platform
