#pragma once
// The hardware drawing service of a window: a frame of width x height that
// textured, coloured triangles are drawn into with the window's renderer,
// under a drawing state of texture stages, blending, alpha test and depth.
// The frame lives off screen; it is read back into memory (a display
// surface) to be shown. What the renderer cannot do is reported in the
// capabilities and refused by validate, never drawn approximately without
// saying so: this renderer has no depth buffer, no alpha test and one
// texture stage.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/CanvasTexture.h"
#include "platform/CanvasTypes.h"
#include "platform/PixelSurface.h"

namespace platform {

class DesktopWindow;

class HardwareCanvas {
public:
    // What a canvas of this process would offer (probed once with a hidden
    // window); not available when no renderer can be made.
    static const CanvasCaps& probe();

    HardwareCanvas();
    // Closes the canvas.
    ~HardwareCanvas();
    HardwareCanvas(const HardwareCanvas&) = delete;
    HardwareCanvas& operator=(const HardwareCanvas&) = delete;

    // Opens a black frame of width x height on the window's renderer (closing
    // an earlier one); false without a window or for an unusable size.
    bool open(DesktopWindow& window, int32_t width, int32_t height);
    // Frees the frame; every texture made by the canvas is lost.
    void close();
    // Whether the canvas is open (false once its window went).
    bool isOpen() const { return native_ != nullptr; }
    // The frame size.
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    // What this canvas can do (not available while closed).
    const CanvasCaps& caps() const { return caps_; }

    // A texture of width x height in the format, transparent black; null when
    // closed or the size is outside the capabilities.
    std::unique_ptr<CanvasTexture> createTexture(int32_t width, int32_t height, TexelFormat format);
    // Bytes the canvas's live textures take.
    uint64_t textureBytes() const { return textureBytes_; }
    // Textures the canvas made that are still alive.
    int32_t textureCount() const { return static_cast<int32_t>(textures_.size()); }

    // The drawing state.
    const CanvasState& state() const { return state_; }
    // Setting calls; each one counts as one call to the device.
    void setStageColour(int32_t stage, CanvasOp op, CanvasArg arg1, CanvasArg arg2);
    void setStageAlpha(int32_t stage, CanvasOp op, CanvasArg arg1, CanvasArg arg2);
    void setStageFilters(int32_t stage, CanvasFilter minFilter, CanvasFilter magFilter);
    void setBlend(bool enabled);
    void setBlendFactors(CanvasBlend source, CanvasBlend dest);
    void setAlphaTest(bool enabled, CanvasCompare func, uint8_t ref);
    void setTextureFactor(uint32_t argb);
    void setDepth(bool test, bool write, CanvasCompare func);
    // Binds a texture (null: none) to a stage.
    void setTexture(int32_t stage, CanvasTexture* texture);
    // The texture bound to a stage.
    CanvasTexture* texture(int32_t stage) const;
    // Setting calls made since the canvas opened.
    int64_t stateCalls() const { return stateCalls_; }
    // Whether the state and bound textures can be drawn in one pass as set.
    bool validate() const;

    // Draws the primitives (lines one pixel wide); false when closed or the
    // vertex count does not make one primitive. A state that does not
    // validate is drawn with what the renderer can do of it.
    bool draw(CanvasPrimitive primitive, std::span<const CanvasVertex> vertices);
    // Draws a triangle list through indices; false as for draw or for an index outside the vertices.
    bool drawIndexed(std::span<const CanvasVertex> vertices, std::span<const uint16_t> indices);
    // Sets the colour (0xAARRGGBB) of the area cut to the frame (null: all of it).
    bool clear(const PixelRect* area, uint32_t argb);
    // Sets the depth of the area; false without a depth buffer.
    bool clearDepth(const PixelRect* area, float depth);

    // Reads an area of the frame as 0xAARRGGBB values row by row; false when
    // closed or outside the frame.
    bool readPixels(const PixelRect& area, std::vector<uint32_t>& argb);
    // Writes an area of the frame into the surface at the same place, in the
    // surface's layout (the frame shown in memory); false as for readPixels.
    bool copyToSurface(PixelSurface& target, const PixelRect& area);
    // The same into pixels of width x height in the layout, rows pitch bytes apart.
    bool copyToPixels(uint8_t* first, int32_t pitch, const PixelLayout& layout, int32_t width, int32_t height,
                      const PixelRect& area);
    // Puts an area of the surface into the frame at the same place, opaque.
    bool loadFromSurface(const PixelSurface& source, const PixelRect& area);

private:
    friend class CanvasTexture;
    friend class DesktopWindow;
    struct Native; // the renderer, the window's objects and the frame texture

    // A texture goes: forget it.
    void forget(CanvasTexture* texture);
    // Makes the frame the renderer's target; false when closed.
    bool beginTarget();
    // Gives the renderer's target back to the window.
    void endTarget();
    // Hands triangles to the renderer under the current state.
    bool renderTriangles(std::span<const CanvasVertex> vertices, std::span<const int> indices);
    // Whether the frame holds the area.
    bool holds(const PixelRect& area) const;

    std::unique_ptr<Native> native_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    CanvasCaps caps_;
    CanvasState state_;
    std::array<CanvasTexture*, kCanvasStageCount> bound_{};
    int64_t stateCalls_ = 0;
    uint64_t textureBytes_ = 0;
    std::vector<CanvasTexture*> textures_;
};

} // namespace platform
