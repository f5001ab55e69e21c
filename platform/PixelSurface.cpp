/*
 * Keeps a block of pixels in memory that callers draw into through lock, fill and blitFrom. The
 * create function checks size and layout and fixes the padded row length, which the later address
 * arithmetic relies on. Drawing calls take a fresh number from one shared counter, so a reader can
 * compare changeCount values to learn whether the pixels may have changed.
 */
#include "platform/PixelSurface.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace platform {

namespace {

// One count for all surfaces, so no two surfaces, nor one surface at two
// moments with changes in between, ever carry the same value.
uint64_t nextChange()
{
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

} // namespace

std::unique_ptr<PixelSurface> PixelSurface::create(int32_t width, int32_t height, const PixelLayout& layout)
{
    const int bpp = bytesPerPixel(layout);
    if (bpp == 0 || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return nullptr;
    // Rounds the row up to a multiple of 4 bytes: 3 pixels of 2 bytes take 6, padded to 8.
    const int32_t pitch = (width * bpp + 3) / 4 * 4;
    return std::make_unique<PixelSurface>(Key(), width, height, layout, pitch);
}

PixelSurface::PixelSurface(Key, int32_t width, int32_t height, const PixelLayout& layout, int32_t pitch)
    : width_(width),
      height_(height),
      layout_(layout),
      pitch_(pitch),
      changes_(nextChange()),
      memory_(static_cast<size_t>(pitch) * static_cast<size_t>(height), 0)
{
}

uint8_t* PixelSurface::lock()
{
    ++locks_;
    changes_ = nextChange();
    return memory_.data();
}

void PixelSurface::unlock()
{
    // An unlock without a lock is ignored, which keeps the count from going below zero.
    if (locks_ > 0)
        --locks_;
}

void PixelSurface::fill(const PixelRect* area, uint32_t raw)
{
    // Counted before the cutting, so even a rectangle wholly outside the surface gives a new
    // value.
    changes_ = nextChange();
    int64_t left = 0, top = 0, right = width_, bottom = height_;
    if (area) {
        left = std::max<int64_t>(left, area->left);
        top = std::max<int64_t>(top, area->top);
        right = std::min<int64_t>(right, area->right);
        bottom = std::min<int64_t>(bottom, area->bottom);
    }
    if (left >= right || top >= bottom)
        return;
    const int bpp = bytesPerPixel(layout_);
    for (int64_t y = top; y < bottom; ++y) {
        uint8_t* row = memory_.data() + y * pitch_ + left * bpp;
        if (bpp == 2) {
            const uint16_t v = static_cast<uint16_t>(raw);
            for (int64_t x = left; x < right; ++x, row += 2)
                std::memcpy(row, &v, 2);
        } else {
            for (int64_t x = left; x < right; ++x, row += 4)
                std::memcpy(row, &raw, 4);
        }
    }
}

bool PixelSurface::blitFrom(const PixelSurface& source, const PixelRect& sourceRect, int32_t x, int32_t y)
{
    if (!(source.layout_ == layout_))
        return false;
    changes_ = nextChange();
    // Work in 64 bits so that no rectangle, however far out, overflows.
    int64_t sl = sourceRect.left, st = sourceRect.top, sr = sourceRect.right, sb = sourceRect.bottom;
    int64_t dx = x, dy = y;
    // Cut to the source surface, moving the destination along.
    if (sl < 0) {
        // sl is negative here, so subtracting it moves the destination right: sl = -3 with x = 2
        // gives dx = 5.
        dx -= sl;
        sl = 0;
    }
    if (st < 0) {
        dy -= st;
        st = 0;
    }
    sr = std::min<int64_t>(sr, source.width_);
    sb = std::min<int64_t>(sb, source.height_);
    // Cut to this surface, moving the source along.
    if (dx < 0) {
        sl -= dx;
        dx = 0;
    }
    if (dy < 0) {
        st -= dy;
        dy = 0;
    }
    // Uses the start already moved above, so the width copied fits between dx and the right edge;
    // a destination beyond that edge leaves sr <= sl, which is an empty copy.
    sr = std::min<int64_t>(sr, sl + (width_ - dx));
    sb = std::min<int64_t>(sb, st + (height_ - dy));
    if (sl >= sr || st >= sb)
        return true;

    const int bpp = bytesPerPixel(layout_);
    const size_t rowBytes = static_cast<size_t>((sr - sl) * bpp);
    const int64_t rows = sb - st;
    const uint8_t* from = source.memory_.data() + st * source.pitch_ + sl * bpp;
    uint8_t* to = memory_.data() + dy * pitch_ + dx * bpp;
    // Within one surface a move downwards has to start with the last row.
    if (&source == this && dy > st) {
        // Going up from the bottom, each source row is read before the copy overwrites it; memmove
        // covers the overlap within a row.
        for (int64_t r = rows - 1; r >= 0; --r)
            std::memmove(to + r * pitch_, from + r * source.pitch_, rowBytes);
    } else {
        for (int64_t r = 0; r < rows; ++r)
            std::memmove(to + r * pitch_, from + r * source.pitch_, rowBytes);
    }
    return true;
}

} // namespace platform
