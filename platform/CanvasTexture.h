#pragma once
// A texture of a hardware canvas: texels in one of the canvas layouts, kept
// in memory as written and uploaded to the canvas when the lock closes. It
// belongs to the canvas that made it: when that canvas closes (or its window
// goes) the texture is lost, keeps its size and layout but draws nothing and
// cannot be locked.
#include <cstdint>
#include <vector>

#include "platform/CanvasTypes.h"

namespace platform {

class HardwareCanvas;

class CanvasTexture {
    struct Key {
        explicit Key() = default;
    }; // only a canvas makes textures

public:
    // Used by the canvas.
    CanvasTexture(Key, HardwareCanvas* canvas, void* native, int32_t width, int32_t height, const TexelLayout& layout);
    CanvasTexture(const CanvasTexture&) = delete;
    CanvasTexture& operator=(const CanvasTexture&) = delete;
    // Frees the texture (the canvas forgets it).
    ~CanvasTexture();

    // Size and layout.
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    const TexelLayout& layout() const { return layout_; }
    // Row length in bytes.
    int32_t pitch() const { return pitch_; }
    // Bytes the texels take.
    uint64_t byteSize() const { return texels_.size(); }

    // Whether the canvas behind it is gone.
    bool isLost() const { return canvas_ == nullptr; }
    // Opens the texels for writing (and reading): the first row and the row
    // length in bytes; false when lost or already locked.
    bool lock(uint8_t*& texels, int32_t& pitch);
    // Closes the lock and uploads the texels; false when lost or not locked.
    bool unlock();
    // The texels as last written.
    const uint8_t* texels() const { return texels_.data(); }
    // One texel as 0xAARRGGBB (0 outside the texture).
    uint32_t argbAt(int32_t x, int32_t y) const;

private:
    friend class HardwareCanvas;
    // The canvas closes: the native texture is gone with it.
    void loseCanvas();

    HardwareCanvas* canvas_;
    void* native_; // the system's texture
    int32_t width_;
    int32_t height_;
    TexelLayout layout_;
    int32_t pitch_;
    bool locked_ = false;
    std::vector<uint8_t> texels_;
    std::vector<uint32_t> upload_; // texels widened for the system
};

} // namespace platform
