#pragma once
// Where the sound and movie decoders read their bytes from: a reader the
// caller supplies (the engine plugs its files in) or a block of memory. The
// decoders never open a path themselves.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class MediaSource {
public:
    virtual ~MediaSource() = default;

    // Reads up to n bytes at the current position; the count, 0 at the end, -1 on error.
    virtual int32_t read(void* buffer, int32_t n) = 0;
    // Moves to an absolute byte position; false when it cannot.
    virtual bool seek(int64_t position) = 0;
    // The total length in bytes, or -1 when unknown.
    virtual int64_t size() const = 0;
};

// A media source over bytes in memory, either borrowed (the caller keeps them
// alive while the source lives) or owned.
class MemoryMediaSource final : public MediaSource {
public:
    // Reads the caller's bytes in place.
    MemoryMediaSource(const uint8_t* data, size_t size);
    // Takes the bytes over.
    explicit MemoryMediaSource(std::vector<uint8_t> bytes);

    int32_t read(void* buffer, int32_t n) override;
    bool seek(int64_t position) override;
    int64_t size() const override;

private:
    std::vector<uint8_t> owned_;
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

} // namespace platform
