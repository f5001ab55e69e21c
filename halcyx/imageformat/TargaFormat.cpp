#include "halcyx/imageformat/TargaFormat.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/image/Image32.h"
#include "halcyx/memory/ErrorReport.h"

namespace halcyx {

namespace {

// Part of the report format: this source name, not __FILE__.
const char* const kSource = "halcyx/format/format-tga";

#define TGA_WARNING(...) reportErrorAt(warningChannel, kSource, __LINE__, __VA_ARGS__)

uint16_t le16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// The pixels of a Targa file in file order, uncompressed or run-length coded.
// Once the stream ends every further pixel is zero and `truncated` is set.
class PixelSource {
public:
    PixelSource(BIStream& in, int32_t bytesPerPixel, bool runLength)
        : in_(in), bytes_(bytesPerPixel), runLength_(runLength)
    {
    }

    // Fills `count` pixels (Color32 values) in file order.
    void next(uint8_t* out, int32_t count)
    {
        if (truncated_)
            return;
        if (!runLength_) {
            readPixels(out, count);
            return;
        }
        // Packets may carry from one row into the next.
        int32_t x = 0;
        while (x < count && !truncated_) {
            if (left_ == 0) {
                const uint8_t head = in_.readByte();
                if (in_.failed()) {
                    truncated_ = true;
                    return;
                }
                left_ = (head & 0x7F) + 1;
                repeat_ = (head & 0x80) != 0;
                if (repeat_ && !readPixels(value_, 1))
                    return;
            }
            const int32_t n = left_ < count - x ? left_ : count - x;
            if (repeat_) {
                for (int32_t i = 0; i < n; ++i)
                    std::memcpy(out + 4 * size_t(x + i), value_, 4);
            } else if (!readPixels(out + 4 * size_t(x), n)) {
                return;
            }
            x += n;
            left_ -= n;
        }
    }

    // True once the file ended before its pixels did.
    bool truncated() const { return truncated_; }

private:
    // Reads n stored pixels into Color32 values; the incomplete ones stay as they were.
    bool readPixels(uint8_t* out, int32_t n)
    {
        raw_.resize(size_t(n) * bytes_);
        in_.read(raw_.data(), n * bytes_);
        const int32_t complete = in_.lastReadCount() / bytes_;
        for (int32_t i = 0; i < complete; ++i) {
            const uint8_t* p = raw_.data() + size_t(i) * bytes_;
            uint8_t* q = out + 4 * size_t(i);
            q[0] = p[0];
            q[1] = p[1];
            q[2] = p[2];
            q[3] = bytes_ == 4 ? p[3] : 255;
        }
        if (complete < n)
            truncated_ = true;
        return !truncated_;
    }

    BIStream& in_;
    int32_t bytes_;
    bool runLength_;
    bool truncated_ = false;
    int32_t left_ = 0;
    bool repeat_ = false;
    uint8_t value_[4] = {};
    std::vector<uint8_t> raw_;
};

} // namespace

WideString TargaFormat::className() const
{
    return WideString("TargaFormat");
}

bool TargaFormat::matchesHeader(const uint8_t* header) const
{
    return header[1] == 0 && (header[2] == 2 || header[2] == 10) && (header[16] == 32 || header[16] == 24);
}

uint32_t TargaFormat::headerSize() const
{
    return 17;
}

String TargaFormat::name() const
{
    return String("tga");
}

RefPtr<Image> TargaFormat::read(BIStream& in)
{
    return catchAllocation(kSource, __LINE__, RefPtr<Image>(), [&] { return readImage(in); });
}

RefPtr<Image> TargaFormat::readImage(BIStream& in)
{
    uint8_t header[18];
    in.read(header, sizeof header);
    if (in.failed())
        return {};
    const uint8_t type = header[2];
    const uint8_t depth = header[16];
    if (header[1] != 0 || (type != 2 && type != 10) || (depth != 24 && depth != 32))
        return {};
    const int32_t width = le16(header + 12);
    const int32_t height = le16(header + 14);
    const uint8_t descriptor = header[17];
    if (!acceptSize(width, height, kSource, __LINE__))
        return {};
    // A file cut short still gives its picture, but the stream must hold at least the picture's most
    // compact coding (one packet of one pixel for every 128) before the picture is made: a header alone
    // must not claim hundreds of megabytes.
    const uint64_t packets = (uint64_t(width) * uint64_t(height) + 127) / 128;
    if (!in.fits(packets * (1 + depth / 8)))
        return {};

    RefPtr<Image> image = makeRef<Image32>(Size{width, height});
    Image::Access access(image.get());
    if (!access.ok())
        return {};
    // Whatever the file does not hold stays zero.
    std::memset(image->pixels(), 0, size_t(width) * height * 4);

    uint8_t id[255];
    if (header[0] > 0)
        in.read(id, header[0]);

    PixelSource source(in, depth / 8, type == 10);
    const bool topDown = (descriptor & 0x20) != 0;
    const bool rightToLeft = (descriptor & 0x10) != 0;
    std::vector<uint8_t> line(size_t(width) * 4);
    for (int32_t j = 0; j < height && !source.truncated(); ++j) {
        std::fill(line.begin(), line.end(), 0);
        source.next(line.data(), width);
        uint8_t* row = image->row(topDown ? j : height - 1 - j);
        if (!rightToLeft) {
            std::memcpy(row, line.data(), line.size());
        } else {
            for (int32_t x = 0; x < width; ++x)
                std::memcpy(row + 4 * size_t(width - 1 - x), line.data() + 4 * size_t(x), 4);
        }
    }
    // A file that ends early still gives its picture; the pixels it lacks stay zero.
    return image;
}

int32_t TargaFormat::write(Image& image, BOStream& out, uint8_t withAlpha)
{
    const int32_t width = image.width();
    const int32_t height = image.height();
    // The header holds the sides as 16-bit values.
    if (width < 0 || height < 0 || width > MaxSide || height > MaxSide) {
        TGA_WARNING("cannot save tga files of %d x %d pixels", width, height);
        return 0;
    }
    Image::Access access(&image);
    if (!access.ok())
        return 0;

    const int32_t start = out.tell();
    const int32_t bytes = withAlpha ? 4 : 3;
    uint8_t header[18] = {};
    header[2] = 2;
    header[12] = static_cast<uint8_t>(width);
    header[13] = static_cast<uint8_t>(width >> 8);
    header[14] = static_cast<uint8_t>(height);
    header[15] = static_cast<uint8_t>(height >> 8);
    header[16] = static_cast<uint8_t>(bytes * 8);
    out.write(header, sizeof header);

    std::vector<uint8_t> line(size_t(width) * bytes);
    for (int32_t y = height - 1; y >= 0; --y) {
        for (int32_t x = 0; x < width; ++x) {
            const Color32 c = image.readPixel(Point{x, y}, nullptr);
            uint8_t* p = line.data() + size_t(x) * bytes;
            p[0] = c.b;
            p[1] = c.g;
            p[2] = c.r;
            if (withAlpha)
                p[3] = c.a;
        }
        if (!line.empty())
            out.write(line.data(), static_cast<int32_t>(line.size()));
    }
    return out.tell() - start;
}

} // namespace halcyx
