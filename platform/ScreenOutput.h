#pragma once
// What the screen shows of a window: the picture a back surface is presented
// into. Presenting uploads the whole surface or some of its rectangles into
// the window's texture and shows it; the texture keeps what was uploaded, so
// rectangles not presented again keep showing their last picture.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/PixelLayout.h"
#include "platform/PixelSurface.h"

namespace platform {

class DesktopWindow;

class ScreenOutput {
public:
    ScreenOutput();
    // Closes the output.
    ~ScreenOutput();
    ScreenOutput(const ScreenOutput&) = delete;
    ScreenOutput& operator=(const ScreenOutput&) = delete;

    // Opens the output on the window for frames of width x height in the layout
    // (closing an earlier one); the frame fills the client area, scaled and
    // kept in shape in full screen. Black at first. False without a window or
    // for an unusable size or layout.
    bool open(DesktopWindow& window, int32_t width, int32_t height, const PixelLayout& layout);
    // Lets the texture go; the window's picture stays until the next present.
    void close();
    // Whether the output is open.
    bool isOpen() const;
    // The frame size and layout the output was opened for.
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    const PixelLayout& layout() const { return layout_; }

    // Uploads the whole frame and shows it (unless it holds what is shown
    // already and the window's picture is not stale); false when closed or
    // when the frame's size or layout is not the output's.
    bool present(const PixelSurface& frame);
    // Uploads the rectangles of the frame, in order and cut to it, and shows
    // the picture; nothing is shown for an empty list, nor when the
    // rectangles hold what the texture holds already and the window's
    // picture is not stale. False as for present.
    bool presentRects(const PixelSurface& frame, std::span<const PixelRect> rects);
    // The window's picture must be shown again at the next present (it was
    // exposed, resized or shown again).
    void markStale();
    // How many times a picture was shown since the output was made.
    uint64_t shownFrames() const { return shownFrames_; }

    // The shown picture's size in the window's pixels.
    bool outputSize(int32_t& width, int32_t& height) const;
    // Reads a rectangle of the shown picture, in the window's pixels, as
    // 0xFFRRGGBB values row by row; false when closed or outside the picture.
    bool readShown(const PixelRect& area, std::vector<uint32_t>& pixels);

private:
    struct Native; // the texture and the window's objects

    bool accepts(const PixelSurface& frame) const;
    // Uploads the rows of the rectangle that differ from what the texture
    // holds; sets changed when there were any.
    bool upload(const PixelSurface& frame, const PixelRect& rect, bool& changed);
    bool draw();

    std::unique_ptr<Native> native_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    PixelLayout layout_;
    std::vector<uint32_t> staging_;   // converted rows on their way to the texture
    std::vector<uint32_t> wideTable_; // 16-bit value -> 32-bit colour, built on first use per layout
    std::vector<uint8_t> held_;       // the frame's pixels the texture holds, row by row
    bool stale_ = true;               // the window's picture must be shown at the next present
    uint64_t shownFrames_ = 0;
};

} // namespace platform
