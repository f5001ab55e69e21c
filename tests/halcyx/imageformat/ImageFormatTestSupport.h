#pragma once
// Helpers of the image format tests: streams over bytes in memory, captured
// warnings, little-endian byte building and image fixtures.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/TestFiles.h"
#include "halcyx/file/RamFile.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/image/Image.h"
#include "halcyx/memory/ErrorReport.h"

namespace halcyx::test {

using Bytes = std::vector<uint8_t>;

// A binary input stream over a copy of the bytes.
class MemoryInput {
public:
    explicit MemoryInput(Bytes bytes) : bytes_(std::move(bytes)), file_(makeRef<RamFile>())
    {
        file_->open(bytes_.data(), static_cast<int32_t>(bytes_.size()));
        in_.attach(file_.get(), true);
    }
    MemoryInput(const MemoryInput&) = delete;
    MemoryInput& operator=(const MemoryInput&) = delete;

    BIStream& stream() { return in_; }

private:
    Bytes bytes_;
    RefPtr<RamFile> file_;
    BIStream in_;
};

// A binary output stream into a growing string.
class MemoryOutput {
public:
    MemoryOutput() : file_(makeRef<StringFile>(String())) { out_.attach(file_.get(), true); }
    MemoryOutput(const MemoryOutput&) = delete;
    MemoryOutput& operator=(const MemoryOutput&) = delete;

    BOStream& stream() { return out_; }
    // The bytes written so far.
    Bytes bytes() const
    {
        const String& text = file_->text();
        const auto* p = reinterpret_cast<const uint8_t*>(text.c_str());
        return Bytes(p, p + text.length());
    }

private:
    RefPtr<StringFile> file_;
    BOStream out_;
};

inline void put8(Bytes& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v));
}
inline void put16(Bytes& b, uint32_t v)
{
    put8(b, v);
    put8(b, v >> 8);
}
inline void put32(Bytes& b, uint32_t v)
{
    put16(b, v);
    put16(b, v >> 16);
}
inline void append(Bytes& b, const Bytes& more)
{
    b.insert(b.end(), more.begin(), more.end());
}
inline uint32_t get16(const Bytes& b, size_t at)
{
    return b[at] | b[at + 1] << 8;
}
inline uint32_t get32(const Bytes& b, size_t at)
{
    return get16(b, at) | get16(b, at + 2) << 16;
}

// A colour that differs in every channel from its neighbours.
inline Color32 testColour(int32_t x, int32_t y, uint8_t alpha = 255)
{
    return Color32::rgb(static_cast<uint8_t>(17 * x + 3 * y), static_cast<uint8_t>(5 * x + 29 * y + 7),
                        static_cast<uint8_t>(101 + 11 * x * y), alpha);
}

// Every pixel of the image, rows top to bottom, as 0xAARRGGBB values.
inline std::vector<uint32_t> pixelValues(Image& image)
{
    std::vector<uint32_t> out;
    for (int32_t y = 0; y < image.height(); ++y)
        for (int32_t x = 0; x < image.width(); ++x)
            out.push_back(image.readPixel(Point{x, y}, nullptr).value());
    return out;
}

// The bytes of row y of the image.
inline Bytes rowBytes(Image& image, int32_t y)
{
    const int32_t n = image.width() * image.depth() / 8;
    return Bytes(image.row(y), image.row(y) + n);
}

} // namespace halcyx::test
