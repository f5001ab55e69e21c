#pragma once
// Base of the image file formats: a header test that recognises the format
// from its first bytes, and readers that turn a binary stream into images.
// Readers never throw: they return null and warn.
#include <cstdint>
#include <new>
#include <vector>

#include "halcyx/image/Image.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/string/Exception.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/string/String.h"

namespace halcyx {

class BIStream;

class ImageFormatDevice : public Object {
public:
    // Largest width or height a reader accepts.
    static constexpr int64_t MaxSide = 65535;
    // Largest pixel count a reader accepts (width x height).
    static constexpr int64_t MaxPixels = int64_t(1) << 26;

    // True when the header bytes belong to this format.
    virtual bool matchesHeader(const uint8_t* header) const = 0;
    // How many header bytes matchesHeader looks at.
    virtual uint32_t headerSize() const = 0;
    // Reads one image; null (with a warning where the format reports one) on failure.
    virtual RefPtr<Image> read(BIStream& in) = 0;
    // Empties the vector, then adds every image of the stream; returns the vector's size.
    virtual int32_t readAll(BIStream& in, std::vector<RefPtr<Image>>& images);
    // The format's short name ("bmp", "png", ...).
    virtual String name() const = 0;

    // True when width x height lies within the limits above and neither is
    // below 1; otherwise a warning from `source` and false.
    static bool acceptSize(int64_t width, int64_t height, const char* source, long line);
    // The result of work(), or `failed` with a warning from `source` when an
    // allocation fails inside it (readers and writers never throw).
    template <class Result, class Work>
    static Result catchAllocation(const char* source, long line, Result failed, Work&& work);
};

template <class Result, class Work>
Result ImageFormatDevice::catchAllocation(const char* source, long line, Result failed, Work&& work)
{
    try {
        return work();
    } catch (const Exception&) {
    } catch (const std::bad_alloc&) {
    }
    reportErrorAt(warningChannel, source, line, "Out of memory");
    return failed;
}

} // namespace halcyx
