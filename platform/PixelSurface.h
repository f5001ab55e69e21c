#pragma once
// A display surface in memory: the back buffer the engine draws into, the
// saved block under a cursor. Its pixels stay as drawn until overwritten
// (presenting reads them, never changes them).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/PixelLayout.h"

namespace platform {

// A rectangle of pixels: left and top inclusive, right and bottom exclusive.
struct PixelRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class PixelSurface {
    struct Key {
        explicit Key() = default;
    }; // only create makes surfaces

public:
    // Largest width and height a surface may have.
    static constexpr int32_t kMaxSide = 16384;

    // A black surface; null for an empty or oversized size or an unusable layout.
    static std::unique_ptr<PixelSurface> create(int32_t width, int32_t height, const PixelLayout& layout);

    // Used by create.
    PixelSurface(Key, int32_t width, int32_t height, const PixelLayout& layout, int32_t pitch);
    PixelSurface(const PixelSurface&) = delete;
    PixelSurface& operator=(const PixelSurface&) = delete;

    // Size, layout and row length in bytes (a multiple of 4).
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    const PixelLayout& layout() const { return layout_; }
    int32_t pitch() const { return pitch_; }

    // Opens the pixels for writing and reading (nested locks count); the first row.
    uint8_t* lock();
    // Closes one lock.
    void unlock();
    // How many locks are open.
    int lockCount() const { return locks_; }
    // The pixels for reading (presenting, read-back), lock or not.
    const uint8_t* pixels() const { return memory_.data(); }
    // Takes a new value, unique among all surfaces, with every lock, fill and
    // blit into the surface: an equal value means no change in between.
    uint64_t changeCount() const { return changes_; }

    // Sets the raw pixel value in the rectangle cut to the surface (null: all of it).
    void fill(const PixelRect* area, uint32_t raw);
    // Copies a rectangle of `source` so that its top left lands on (x, y); both
    // sides are cut to their surfaces, the source shrinking with the destination.
    // The source may be this surface, overlapping or not. False when the layouts differ.
    bool blitFrom(const PixelSurface& source, const PixelRect& sourceRect, int32_t x, int32_t y);

private:
    int32_t width_;
    int32_t height_;
    PixelLayout layout_;
    int32_t pitch_;
    int locks_ = 0;
    uint64_t changes_ = 0;
    std::vector<uint8_t> memory_;
};

} // namespace platform
