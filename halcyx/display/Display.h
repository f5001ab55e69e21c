#pragma once
// What everything above the display layer sees of the screen: a window with
// a back buffer image that is drawn into and presented, its modes, a cursor,
// and the "display change" and "display close" events.
#include <cstdint>
#include <memory>
#include <vector>

#include "halcyx/display/DisplayMode.h"
#include "halcyx/math/Point.h"
#include "halcyx/math/Rect.h"
#include "halcyx/math/Region.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/string/WideString.h"

namespace halcyx {

class Cursor;
class DrawContext;
class Image;
class Render;
class RenderDevice;

class Display : public Object {
public:
    // "Display".
    WideString className() const override;

    // Destroys window and buffers; the display can be given a mode again.
    virtual void destroy() = 0;
    // Sets one of the display's modes; true on success.
    virtual bool setMode(const DisplayMode& mode) = 0;
    // Sets the mode of this size and depth (0 bits: windowed); true on success.
    virtual bool setMode(int32_t width, int32_t height, int32_t bitsPerPixel) = 0;
    // Fills the list with the display's modes.
    virtual void getModes(std::vector<DisplayMode*>& modes) = 0;
    // Whether the display can draw 3D in hardware (false here).
    virtual bool hasHardware3D() const;
    // Whether a hardware render draws on it (false here).
    virtual bool isHardwareRendering() const;
    // The name of the render device the display prefers.
    virtual WideString preferredRenderName(bool wantHardware) const = 0;
    // Whether the display can work with a render of the device.
    virtual bool acceptsRenderDevice(bool wantHardware, RenderDevice* device) const = 0;
    // Whether the attached render does not suit the display any more (false here).
    virtual bool renderMismatch() const;
    // Stores the mouse position on the display.
    virtual void setCursorPosition(const Point& position);
    // Hands the display its own cursor; false when it has none (here).
    virtual bool setCursor(Cursor* cursor);
    // Whether the display's cursor is drawn by a thread of its own (nothing here).
    virtual void setCursorThreaded(bool threaded);
    // Whether the display draws a cursor itself (false here).
    virtual bool supportsDisplayCursor() const;
    // Attaches the render drawing on the display (nothing here).
    virtual void attachRender(Render* render);
    // The image the frame is drawn into, or null.
    virtual Image* getBackBuffer() = 0;
    // Whether the display can be drawn on and presented now.
    virtual bool isReady() = 0;
    // Shows the dirty region of the back buffer, leaving out a region (may be null).
    virtual void present(const Region& dirty, const Region* leaveOut) = 0;
    // Whether presenting flips pages.
    virtual bool isPageFlipped() const = 0;
    // Whether the display holds the whole screen.
    virtual bool isFullscreen() const = 0;
    // The display's name ("unknown" here).
    virtual WideString name() const;
    // A new draw context on an image with a clip region and an origin (the
    // plain context here).
    virtual std::unique_ptr<DrawContext> createDrawContext(Image* target, const Region& region, const Point& origin);
    // Opens a bracket on the back buffer's pixels.
    virtual void lockBackBuffer() = 0;
    // Closes the bracket.
    virtual void unlockBackBuffer() = 0;
    // Moves a rectangle of the back buffer to a point, cut to a clip rectangle (may be null).
    virtual void copyWithinBackBuffer(const Point& destination, const Rect& source, const Rect* clip);
    // Keeps the mouse's releases coming while a window holds the capture, even outside the display (nothing here).
    virtual void setMouseCapture(bool captured);

    // The mouse position last stored.
    const Point& cursorPosition() const { return cursorPosition_; }

protected:
    Point cursorPosition_;
};

} // namespace halcyx
