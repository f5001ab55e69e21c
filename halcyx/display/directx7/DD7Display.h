#pragma once
// On Linux: platform::DesktopWindow, a platform::PixelSurface back surface, presented by platform::ScreenOutput;
// the Direct3D device is a platform::HardwareCanvas of the window.
// The display of a DirectDraw 7 device: a window with a screen surface, a
// back surface the frame is composed in, a back buffer image over it that
// the software side draws into, and a cursor composited at present time.
// Windowed, the back surface is shown in the window's client area; in full
// screen the display holds the screen, sets the mode and shows the back
// surface over the whole screen. It survives lost surfaces, task switches
// and resizes by rebuilding all its buffers. Its Direct3D side (device, Z
// buffer, transforms, texture formats) is built in its own step of the
// rebuild when hardware rendering is switched on.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "halcyx/display/DisplayDriver.h"
#include "halcyx/display/DisplayMode.h"
#include "halcyx/display/Win32WindowDisplay.h"
#include "halcyx/display/directx7/DD7Cursor.h"
#include "halcyx/display/directx7/DD7RenderState.h"
#include "halcyx/display/directx7/DD7Texture.h"
#include "halcyx/display/directx7/DD7TexturePixels.h"
#include "halcyx/display/directx7/ImmediateDrawing.h"
#include "halcyx/display/directx7/RenderList.h"
#include "halcyx/display/directx7/TextureFormat.h"
#include "platform/HardwareCanvas.h"

namespace halcyx {

class DD7DisplayDevice;
class ImageZAR;

class DD7Display : public Win32WindowDisplay {
public:
    // What the last buffer rebuild ended with.
    enum BuildResult : int32_t {
        kResultNone = 0,
        kResultNoWindow = 1,
        kResultNoDirectDraw = 2,
        kResultCooperativeLevel = 3,
        kResultDisplayMode = 4,
        kResultFullscreenSurfaces = 5,
        kResultEmptyWindow = 6,
        kResultWindowedSurfaces = 7,
        kResultClipper = 8,
        kResultClipperWindow = 9,
        kResultPrimaryClipper = 10,
        kResultSoftwareSurface = 11,
        kResultBackBufferImage = 12,
        kResultZBuffer = 13,
        kResultDirect3DDevice = 14,
        kResultTextureFormats = 15,
        kResultIncompatibleMode = 16,
        kResultSuccess = 17,
    };
    // Flags of the surface factories.
    enum SurfaceFlag : uint32_t {
        kSurfaceVideoMemory = 1,
        kSurfaceSystemMemory = 2,
        kSurface3DDevice = 4,
        kSurfaceClear = 8,
        kSurfaceTexture = 16,
    };
    // Texture creation flags.
    enum TextureFlag : uint32_t {
        kTextureFullSize = 1,
        kTextureNoDither = 2,
        kTextureNoPremultiply = 4,
        kTextureAlphaOptional = 8,
        kTextureFourBitColour = 0x10,
    };
    // Texture memory below which textures take the low-colour formats, and
    // below which they are reduced once or twice.
    static constexpr uint64_t kLowTextureMemory = 41943040;
    static constexpr uint64_t kReduceOnceMemory = 8388608;
    static constexpr uint64_t kReduceTwiceMemory = 4194304;
    // What a platform call of the scene answers.
    static constexpr int32_t kSceneOk = 0;
    static constexpr int32_t kSceneFailed = -1;

    // On the device, without window and buffers.
    explicit DD7Display(DD7DisplayDevice* device);
    // Destroys window and buffers.
    ~DD7Display() override;

    // "DD7Display".
    WideString className() const override;
    // Back to the desktop's terms, buffers and window destroyed.
    void destroy() override;
    // Sets one of the device's modes: a new window, then the buffers.
    bool setMode(const DisplayMode& mode) override;
    // The mode of this size and depth (0: windowed, falling back to full
    // screen at 32, then 16 bits when the desktop's depth does not suit).
    bool setMode(int32_t width, int32_t height, int32_t bitsPerPixel) override;
    // The device's modes.
    void getModes(std::vector<DisplayMode*>& modes) override;
    // Whether the display can render Direct3D.
    bool hasHardware3D() const override;
    // Whether it can and a render is attached.
    bool isHardwareRendering() const override;
    // "DirectX7_Render" for a hardware wish it can serve, else "software".
    WideString preferredRenderName(bool wantHardware) const override;
    // Hardware devices only for a hardware wish it can serve; of the rest the
    // devices named "software" or "DirectX7_Render".
    bool acceptsRenderDevice(bool wantHardware, RenderDevice* device) const override;
    // Whether the attached render no longer suits the display.
    bool renderMismatch() const override;
    // Hands the cursor to the display's cursor; false when there is none.
    bool setCursor(Cursor* cursor) override;
    // True.
    bool supportsDisplayCursor() const override;
    // Keeps the render when it is the hardware render; starts a new 3D region.
    void attachRender(Render* render) override;
    // The back buffer image.
    Image* getBackBuffer() override;
    // Whether the buffers exist, the window is active and the surfaces are
    // usable (restoring lost ones and telling so with "display change").
    bool isReady() override;
    // Composites the cursor and shows the frame (the region to leave out is not used).
    void present(const Region& dirty, const Region* leaveOut) override;
    // False: no flip chain.
    bool isPageFlipped() const override;
    // Whether the display holds the whole screen.
    bool isFullscreen() const override;
    // Marks the screen and back surfaces lost: isReady restores them and tells of a display change.
    void renderReset() override;
    // True while the screen or the back surface is lost.
    bool isDeviceLost() const;
    // "dd7Display".
    WideString name() const override;
    // The attached render's context, else the plain one.
    std::unique_ptr<DrawContext> createDrawContext(Image* target, const Region& region, const Point& origin) override;
    // Opens a bracket on the back buffer (without a render).
    void lockBackBuffer() override;
    // Closes it.
    void unlockBackBuffer() override;
    // Moves a rectangle within the back surface; with a render attached the
    // move is only recorded.
    void copyWithinBackBuffer(const Point& destination, const Rect& source, const Rect* clip) override;

    // The guarded rebuild: false at once while a rebuild of this class runs.
    bool recreateBuffers() override;
    // In full screen, shows the desktop.
    void flipToGDISurface() override;
    // Shows the whole back surface again.
    void refreshWindow() override;

    // Whether a surface can be locked (a busy one counts as usable).
    virtual bool isSurfaceUsable(DisplaySurface* surface);
    // The rebuild behind recreateBuffers; last result tells where it stopped.
    virtual bool rebuildBuffers();

    // Begins and ends the 3D scene of the frame; platform result codes.
    int32_t beginScene();
    int32_t endScene();

    // Surface factories (SurfaceFlag); null when the surface cannot be made.
    RefPtr<DisplaySurface> createSurface(int32_t width, int32_t height, uint32_t flags,
                                         const platform::PixelLayout* layout);

    // The device.
    DD7DisplayDevice* device() const { return device_; }
    // What the last rebuild ended with (BuildResult).
    int32_t lastResult() const { return lastResult_; }
    // The mode set.
    const DisplayMode& currentMode() const { return currentMode_; }
    // The surfaces (null without buffers).
    DisplaySurface* primarySurface() const { return primary_.get(); }
    DisplaySurface* backSurface() const { return back_.get(); }
    DisplaySurface* softwareSurface() const { return softwareSurface_.get(); }
    // The display's cursor (null without buffers).
    DD7Cursor* cursor() const { return cursor_.get(); }
    // The screen area the 3D device drew this frame, and its offset.
    const Region& region3D() const { return region3D_; }
    // The moves recorded while a render is attached.
    const std::vector<std::pair<Rect, Rect>>& pendingMoves() const { return pendingMoves_; }
    // Textures made since the last rebuild.
    int32_t textureCount() const { return textureCount_; }
    void setTextureCount(int32_t count) { textureCount_ = count; }

    // The Direct3D side (built by the rebuild when hardware rendering is on).
    // The 3D device, null without.
    platform::HardwareCanvas* device3D() const { return device3D_.get(); }
    // The capabilities and state blocks of the 3D device.
    DD7RenderState& renderState() { return renderState_; }
    const DD7RenderState& renderState() const { return renderState_; }
    // The device's texture formats (RGB ones, then 8-bit luminance-alpha ones).
    std::vector<TextureFormat>& textureFormats() { return textureFormats_; }
    const std::vector<TextureFormat>& luminanceAlphaFormats() const { return luminanceAlphaFormats_; }
    // Whether the device draws with a depth buffer.
    bool hasZBuffer() const { return hasZBuffer_; }
    // The viewport the device draws in (the whole back surface).
    const Rect& viewport3D() const { return viewport3D_; }
    // The projection installed with the device.
    const ProjectionMatrix& projection() const { return projection_; }
    // The stipple texture (null without a depth buffer) and the validation texture.
    DD7Texture* stippleTexture() const { return stippleTexture_.get(); }
    DD7Texture* validationTexture() const { return validationTexture_.get(); }
    // Texture detail reduction (0, 1, 2) and the low-colour preference of the texture-memory tiers.
    int32_t textureReduction() const { return textureReduction_; }
    void setTextureReduction(int32_t level) { textureReduction_ = level; }
    bool lowTextureMemory() const { return lowTextureMemory_; }
    void setLowTextureMemory(bool low) { lowTextureMemory_ = low; }
    // Whether the device validated source alpha / one blending with texture alpha.
    bool additiveAlpha() const;
    // The 3D region's offset.
    const Point& region3DOffset() const { return region3DOffset_; }
    // Starts a frame's 3D area: the region moved by the offset, cut to the viewport.
    void set3DRegion(const Point& offset, const Region& region);
    // Starts the frame's drawing on the region (clear, depth set-up).
    void beginRenderList(const Region& region);
    // The hardware render's items of the frame.
    RenderList& renderList() { return renderList_; }
    // The immediate path (tiles, clipping, region clears).
    ImmediateDrawing& immediateDrawing() { return immediate_; }
    // The screen point of the view centre, the centre of the tiles' see-through fade.
    float renderOriginX() const { return renderOriginX_; }
    float renderOriginY() const { return renderOriginY_; }
    void setRenderOrigin(float x, float y)
    {
        renderOriginX_ = x;
        renderOriginY_ = y;
    }
    // The memory textures may still take (0 when the query fails).
    uint64_t freeTextureMemory() const;
    // A 64 x 64 texture of unset content, for probing the state blocks.
    RefPtr<DD7Texture> createValidationTexture();

    // Texture factory (flags TextureFlag); each returns a new texture or null.
    // The core: ARGB pixels, row pitch in pixels; dithering and
    // premultiplication change the pixels in place when nothing is downscaled.
    RefPtr<DD7Texture> createTextureFromPixels(uint32_t* pixels, int32_t pitch, int32_t width, int32_t height,
                                               uint32_t flags);
    // Every pixel of the image, flags from its depth.
    RefPtr<DD7Texture> createTextureFromImage(Image* image);
    // The whole ZAR image decoded to 32 bits, flags 0.
    RefPtr<DD7Texture> createTextureFromZAR(const ImageZAR* image);
    // One texture holding every glyph cell of the font image; one rectangle per placed glyph appended.
    RefPtr<DD7Texture> createFontTexture(Image* fontImage, std::vector<GlyphRect>& rects);
    // The texture itself while its surface is there; a rebuild from its source
    // image (the old one released, its user value kept); null without either.
    RefPtr<DD7Texture> restoreTexture(RefPtr<DD7Texture> texture);
    // A surface for width x height in the format, sized to the device's rules;
    // shift -1 on entry forbids reduction, 0 allows it, and returns the halvings.
    std::unique_ptr<platform::CanvasTexture> createTextureSurface(const TextureFormat& format, int32_t width,
                                                                  int32_t height, int32_t& surfaceWidth,
                                                                  int32_t& surfaceHeight, int32_t& shift);
    // Packs the pixels into the surface: 0, -1 lock failed, -2 unlock failed.
    int32_t writeTexturePixels(const TextureFormat& format, const uint32_t* pixels, int32_t pitch, int32_t width,
                               int32_t height, platform::CanvasTexture& surface);

private:
    // Releases everything the rebuild made.
    void destroyBuffers();
    // Whether the mode does not suit the render (true: incompatible mode);
    // sets can render Direct3D and render mismatch.
    bool checkRenderCapability();
    // The primary's depth when the device lists its mode, 0 when not, the
    // negative depth when it is neither 16 nor 32.
    int32_t currentModeDepth() const;
    // The screen and back surfaces of a windowed display.
    bool createPrimaryWindowed(int32_t width, int32_t height, uint32_t flags);
    // The screen and back surfaces in full screen.
    bool createPrimaryFullscreen(uint32_t flags);
    // A system-memory copy of the back surface.
    RefPtr<DisplaySurface> createSystemSurface();
    // The surface of a request, cleared on flag kSurfaceClear.
    RefPtr<DisplaySurface> createSurfaceInMemory(int32_t width, int32_t height, SurfaceMemory memory, uint32_t flags,
                                                 const platform::PixelLayout* layout);
    // The Direct3D side of the rebuild.
    bool buildDirect3DSide();
    // Puts the device's frame within the render's viewport into the back surface.
    bool resolve3DFrame();
    // Draws the hardware render's list of the frame; true when it did.
    bool flushRenderList();
    // The whole back surface as a rectangle.
    PixelRect backRect() const;

    DD7DisplayDevice* device_;
    Render* render_ = nullptr;
    bool inScene_ = false;
    std::unique_ptr<DisplayDriver> driver_;
    RefPtr<DisplaySurface> softwareSurface_;
    RefPtr<DisplaySurface> primary_;
    RefPtr<DisplaySurface> back_;
    RefPtr<Image> backBuffer_;
    std::unique_ptr<DD7Cursor> cursor_;
    bool fullscreen_ = false;
    bool pageFlipped_ = false;
    DisplayMode currentMode_;
    int32_t lastResult_ = kResultNone;
    int32_t textureCount_ = 0;
    Point region3DOffset_;
    Region region3D_;
    // What the last whole-surface present put on the screen, so an unchanged
    // frame is not copied and shown again. Change counts are unique among all
    // surfaces, so a surface made anew never matches.
    struct ShownFrame {
        bool valid = false;
        uint64_t backChanges = 0;
        uint64_t primaryChanges = 0;
        Point cursorAt;
        uint64_t cursorSerial = 0;
        int32_t clientWidth = 0;
        int32_t clientHeight = 0;
    };
    ShownFrame shown_;
    uint64_t cursorSerial_ = 0; // grows with every cursor change
    bool renderMismatch_ = false;
    bool canRenderDirect3D_ = false;
    std::unique_ptr<platform::HardwareCanvas> device3D_;
    RenderList renderList_;
    ImmediateDrawing immediate_;
    float renderOriginX_ = 0.0f;
    float renderOriginY_ = 0.0f;
    DD7RenderState renderState_;
    std::vector<TextureFormat> textureFormats_;
    std::vector<TextureFormat> luminanceAlphaFormats_;
    bool hasZBuffer_ = false;
    Rect viewport3D_;
    ProjectionMatrix projection_{};
    RefPtr<DD7Texture> stippleTexture_;
    RefPtr<DD7Texture> validationTexture_;
    std::vector<uint32_t> stipplePixels_;
    int32_t textureReduction_ = 0;
    bool lowTextureMemory_ = false;
    bool clearDepthAtNextScene_ = true;
    std::vector<std::pair<Rect, Rect>> pendingMoves_;
};

} // namespace halcyx
