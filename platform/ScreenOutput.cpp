#include "platform/ScreenOutput.h"

#include <algorithm>
#include <cstring>

#include "platform/DesktopWindow.h"
#include "platform/SdlTranslation.h"

namespace platform {

struct ScreenOutput::Native {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    DesktopWindow::Native* window = nullptr;
};

ScreenOutput::ScreenOutput() = default;

ScreenOutput::~ScreenOutput()
{
    close();
}

bool ScreenOutput::open(DesktopWindow& window, int32_t width, int32_t height, const PixelLayout& layout)
{
    close();
    if (!window.native_ || !isUsableLayout(layout) || width < 1 || height < 1 || width > PixelSurface::kMaxSide ||
        height > PixelSurface::kMaxSide)
        return false;
    SDL_Renderer* renderer = window.native_->renderer;
    // The texture is 8-8-8 whatever the frame's layout: every renderer takes
    // it, and the widening of short channels is ours, the same everywhere.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture)
        return false;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_RenderSetLogicalSize(renderer, width, height);

    native_ = std::make_unique<Native>();
    native_->renderer = renderer;
    native_->texture = texture;
    native_->window = window.native_.get();
    native_->window->outputs.push_back(this);
    width_ = width;
    height_ = height;
    layout_ = layout;
    wideTable_.clear();

    // A new texture holds anything: make it black, as the frame's zero is.
    held_.assign(static_cast<size_t>(width) * height * bytesPerPixel(layout), 0u);
    stale_ = true;
    staging_.assign(static_cast<size_t>(width), 0u);
    for (int32_t y = 0; y < height; ++y) {
        const SDL_Rect row{0, y, width, 1};
        SDL_UpdateTexture(texture, &row, staging_.data(), width * 4);
    }
    return true;
}

void ScreenOutput::close()
{
    if (!native_)
        return;
    auto& outputs = native_->window->outputs;
    outputs.erase(std::remove(outputs.begin(), outputs.end(), this), outputs.end());
    SDL_DestroyTexture(native_->texture);
    native_.reset();
    width_ = height_ = 0;
    layout_ = PixelLayout{};
    held_.clear();
}

void ScreenOutput::markStale()
{
    stale_ = true;
}

bool ScreenOutput::isOpen() const
{
    return native_ != nullptr;
}

bool ScreenOutput::accepts(const PixelSurface& frame) const
{
    return native_ && frame.width() == width_ && frame.height() == height_ && frame.layout() == layout_;
}

bool ScreenOutput::upload(const PixelSurface& frame, const PixelRect& rect, bool& changed)
{
    const int32_t left = std::max(rect.left, 0), top = std::max(rect.top, 0);
    const int32_t right = std::min(rect.right, width_), bottom = std::min(rect.bottom, height_);
    if (left >= right || top >= bottom)
        return true;
    const int32_t w = right - left;
    const int bpp = bytesPerPixel(layout_);
    const size_t rowBytes = static_cast<size_t>(w) * bpp, heldPitch = static_cast<size_t>(width_) * bpp;

    // Only the band of rows that differ from what the texture holds goes up.
    int32_t firstRow = -1, lastRow = -1;
    for (int32_t y = top; y < bottom; ++y) {
        const uint8_t* row = frame.pixels() + static_cast<size_t>(y) * frame.pitch() + static_cast<size_t>(left) * bpp;
        uint8_t* held = held_.data() + static_cast<size_t>(y) * heldPitch + static_cast<size_t>(left) * bpp;
        if (std::memcmp(held, row, rowBytes) != 0) {
            std::memcpy(held, row, rowBytes);
            if (firstRow < 0)
                firstRow = y;
            lastRow = y;
        }
    }
    if (firstRow < 0)
        return true;
    changed = true;
    const int32_t h = lastRow - firstRow + 1;
    const SDL_Rect area{left, firstRow, w, h};
    const uint8_t* first = held_.data() + static_cast<size_t>(firstRow) * heldPitch + static_cast<size_t>(left) * bpp;
    if (layout_ == kLayout8888)
        return SDL_UpdateTexture(native_->texture, &area, first, static_cast<int>(heldPitch)) == 0;

    staging_.resize(static_cast<size_t>(w) * h);
    uint32_t* out = staging_.data();
    if (bpp == 2) {
        // Every 16-bit value converted once per layout, then looked up.
        if (wideTable_.empty()) {
            wideTable_.resize(0x10000);
            for (uint32_t v = 0; v < 0x10000; ++v)
                wideTable_[v] = rawToRgb(v, layout_);
        }
        for (int32_t y = 0; y < h; ++y) {
            const uint8_t* row = first + static_cast<size_t>(y) * heldPitch;
            for (int32_t x = 0; x < w; ++x) {
                uint16_t v;
                std::memcpy(&v, row + x * 2, 2);
                *out++ = wideTable_[v];
            }
        }
    } else {
        for (int32_t y = 0; y < h; ++y) {
            const uint8_t* row = first + static_cast<size_t>(y) * heldPitch;
            for (int32_t x = 0; x < w; ++x) {
                uint32_t raw;
                std::memcpy(&raw, row + x * 4, 4);
                *out++ = rawToRgb(raw, layout_);
            }
        }
    }
    return SDL_UpdateTexture(native_->texture, &area, staging_.data(), w * 4) == 0;
}

bool ScreenOutput::draw()
{
    // The texture, drawn opaque, covers an output of the frame's size: only
    // a scaled picture leaves bars that need clearing to black.
    int32_t w = 0, h = 0;
    if (SDL_GetRendererOutputSize(native_->renderer, &w, &h) != 0 || w != width_ || h != height_) {
        SDL_SetRenderDrawColor(native_->renderer, 0, 0, 0, 255);
        SDL_RenderClear(native_->renderer);
    }
    return SDL_RenderCopy(native_->renderer, native_->texture, nullptr, nullptr) == 0;
}

bool ScreenOutput::present(const PixelSurface& frame)
{
    if (!accepts(frame))
        return false;
    // A frame that holds what the screen shows already is not shown again:
    // an idle screen that repaints a box with the same picture every frame
    // costs the comparison and nothing more.
    bool changed = stale_;
    if (!upload(frame, PixelRect{0, 0, width_, height_}, changed))
        return false;
    if (!changed)
        return true;
    if (!draw())
        return false;
    SDL_RenderPresent(native_->renderer);
    stale_ = false;
    ++shownFrames_;
    return true;
}

bool ScreenOutput::presentRects(const PixelSurface& frame, std::span<const PixelRect> rects)
{
    if (!accepts(frame))
        return false;
    if (rects.empty())
        return true;
    bool changed = stale_;
    for (const PixelRect& r : rects) {
        if (!upload(frame, r, changed))
            return false;
    }
    if (!changed)
        return true;
    if (!draw())
        return false;
    SDL_RenderPresent(native_->renderer);
    stale_ = false;
    ++shownFrames_;
    return true;
}

bool ScreenOutput::outputSize(int32_t& width, int32_t& height) const
{
    if (!native_)
        return false;
    return SDL_GetRendererOutputSize(native_->renderer, &width, &height) == 0;
}

bool ScreenOutput::readShown(const PixelRect& area, std::vector<uint32_t>& pixels)
{
    int32_t w = 0, h = 0;
    if (!outputSize(w, h))
        return false;
    if (area.left < 0 || area.top < 0 || area.right > w || area.bottom > h || area.left >= area.right ||
        area.top >= area.bottom)
        return false;
    // What was shown is the texture drawn as present draws it; drawing it again
    // into the renderer's buffer makes it readable (a shown buffer is not).
    if (!draw())
        return false;
    const int32_t rw = area.right - area.left, rh = area.bottom - area.top;
    pixels.assign(static_cast<size_t>(rw) * rh, 0u);
    // Pixels outside the scaled picture (the bars of full screen) are not
    // read and stay black.
    const SDL_Rect rect{area.left, area.top, rw, rh};
    if (SDL_RenderReadPixels(native_->renderer, &rect, SDL_PIXELFORMAT_ARGB8888, pixels.data(), rw * 4) != 0)
        return false;
    for (uint32_t& p : pixels)
        p |= 0xff000000u;
    return true;
}

} // namespace platform
