#include "halcyx/imageformat/BmpFormat.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/image/Image24.h"
#include "halcyx/image/Image8Pal.h"
#include "halcyx/image/Palette.h"
#include "halcyx/memory/ErrorReport.h"

namespace halcyx {

namespace {

// Part of the report format: this source name, not __FILE__.
const char* const kSource = "halcyx/format/format-bmp";

#define BMP_WARNING(...) reportErrorAt(warningChannel, kSource, __LINE__, __VA_ARGS__)

uint16_t le16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t le32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
        static_cast<uint32_t>(p[3]) << 24;
}

// Seeks to base + offset; false (stream failed) when that lies outside a 32-bit position.
bool seekTo(BIStream& in, int64_t base, int64_t offset)
{
    int64_t target = base + offset;
    if (base < 0 || target < 0 || target > std::numeric_limits<int32_t>::max()) {
        in.addState(Stream::Fail);
        return false;
    }
    in.seek(static_cast<int32_t>(target));
    return !in.failed();
}

// Reads the bytes that separate two stored rows; false when they are missing.
bool skipPadding(BIStream& in, int32_t padding)
{
    uint8_t scratch[4];
    if (padding > 0)
        in.read(scratch, padding);
    return !in.failed();
}

// Decodes RLE8 data from the stream's position into the (cleared) image.
// Pixels that would land outside the image are dropped; the image is kept
// only when the end-of-bitmap code is reached.
bool decodeRle8(BIStream& in, Image& image)
{
    const int32_t width = image.width();
    int32_t x = 0;
    int32_t y = image.height() - 1;
    auto store = [&](uint8_t value) {
        if (x < width && y >= 0)
            image.row(y)[x] = value;
        if (x < width)
            ++x;
    };
    uint8_t pair[2];
    uint8_t literal[256];
    for (;;) {
        in.read(pair, 2);
        if (in.failed())
            return false;
        uint8_t a = pair[0];
        uint8_t b = pair[1];
        if (a > 0) {
            for (int i = 0; i < a; ++i)
                store(b);
        } else if (b == 0) {
            x = 0;
            y = std::max(y - 1, -1);
        } else if (b == 1) {
            return true;
        } else if (b == 2) {
            in.read(pair, 2);
            if (in.failed())
                return false;
            x = std::min(x + pair[0], width);
            y = std::max(y - pair[1], -1);
        } else {
            in.read(literal, b + (b & 1));
            if (in.failed())
                return false;
            for (int i = 0; i < b; ++i)
                store(literal[i]);
        }
    }
}

} // namespace

WideString BmpFormat::className() const
{
    return WideString("BmpFormat");
}

bool BmpFormat::matchesHeader(const uint8_t* header) const
{
    return header[0] == 'B' && header[1] == 'M';
}

uint32_t BmpFormat::headerSize() const
{
    return 2;
}

String BmpFormat::name() const
{
    return String("bmp");
}

RefPtr<Image> BmpFormat::read(BIStream& in)
{
    return catchAllocation(kSource, __LINE__, RefPtr<Image>(), [&] { return readImage(in); });
}

RefPtr<Image> BmpFormat::readImage(BIStream& in)
{
    const int64_t start = in.tell();
    uint8_t fileHeader[14];
    in.read(fileHeader, sizeof fileHeader);
    if (in.failed()) {
        BMP_WARNING("Cannot read bmp header");
        return {};
    }
    const uint32_t dataOffset = le32(fileHeader + 10);

    const uint32_t headerSize = in.readUInt();
    in.skip(-4);

    int64_t width = 0;
    int64_t height = 0;
    uint16_t planes = 0;
    uint16_t bits = 0;
    uint32_t compression = 0;
    uint32_t colourCount = 256;
    int32_t entrySize = 4;
    if (headerSize == 12) {
        uint8_t core[12];
        in.read(core, sizeof core);
        if (in.failed()) {
            BMP_WARNING("Cannot read core os2 bmp header");
            return {};
        }
        width = le16(core + 4);
        height = le16(core + 6);
        planes = le16(core + 8);
        bits = le16(core + 10);
        entrySize = 3;
    } else if (headerSize < 40) {
        return {};
    } else {
        uint8_t info[40];
        in.read(info, sizeof info);
        if (in.failed()) {
            BMP_WARNING("Cannot read bmp info header");
            return {};
        }
        width = static_cast<int32_t>(le32(info + 4));
        height = static_cast<int32_t>(le32(info + 8));
        planes = le16(info + 12);
        bits = le16(info + 14);
        compression = le32(info + 16);
        colourCount = le32(info + 32);
        if (colourCount == 0)
            colourCount = 256;
        // Newer headers are longer than the 40 bytes read: the palette starts after the whole header.
        if (headerSize > 40 && !seekTo(in, start, int64_t(14) + headerSize))
            return {};
    }

    if (bits == 8 && planes == 1) {
        if (compression != 0 && compression != 1)
            return {};
        if (!acceptSize(width, height, kSource, __LINE__))
            return {};
        if (!in.fits(uint64_t(colourCount) * entrySize))
            return {};
        // Only the first 256 entries can be indexed; the rest is passed over.
        const uint32_t kept = std::min<uint32_t>(colourCount, 256);
        std::vector<uint8_t> raw(size_t(kept) * entrySize);
        in.read(raw.data(), static_cast<int32_t>(raw.size()));
        const uint64_t rest = uint64_t(colourCount - kept) * entrySize;
        if (rest > uint64_t(std::numeric_limits<int32_t>::max()))
            return {};
        if (rest > 0)
            in.skip(static_cast<int32_t>(rest));
        if (in.failed())
            return {};
        std::vector<Color32> colours(256, Color32{});
        for (uint32_t i = 0; i < kept; ++i) {
            const uint8_t* e = raw.data() + size_t(i) * entrySize;
            colours[i] = Color32{e[0], e[1], e[2], 255};
        }

        const auto w = static_cast<int32_t>(width);
        const auto h = static_cast<int32_t>(height);
        const int32_t stride = (w + 3) & ~3;
        if (compression == 0) {
            // Every row but the last is followed by its padding.
            if (!seekTo(in, start, dataOffset) || !in.fits(uint64_t(stride) * (h - 1) + w))
                return {};
        }
        RefPtr<Image> image = makeRef<Image8Pal>(Size{w, h});
        RefPtr<Palette> palette = makeRef<Palette>();
        palette->setColors(std::move(colours));
        image->setPalette(palette.get());

        Image::Access access(image.get());
        if (!access.ok())
            return {};
        if (compression == 1) {
            std::memset(image->pixels(), 0, size_t(w) * h);
            if (!decodeRle8(in, *image))
                return {};
            return image;
        }
        for (int32_t i = 0; i < h; ++i) {
            in.read(image->row(h - 1 - i), w);
            if (i + 1 < h)
                skipPadding(in, stride - w);
            if (in.failed())
                return {};
        }
        return image;
    }

    if (bits == 24 && planes == 1) {
        if (!acceptSize(width, height, kSource, __LINE__))
            return {};
        const auto w = static_cast<int32_t>(width);
        const auto h = static_cast<int32_t>(height);
        const int32_t rowBytes = 3 * w;
        const int32_t stride = (rowBytes + 3) & ~3;
        if (!seekTo(in, start, dataOffset) || !in.fits(uint64_t(stride) * (h - 1) + rowBytes))
            return {};
        RefPtr<Image> image = makeRef<Image24>(Size{w, h});
        Image::Access access(image.get());
        if (!access.ok())
            return {};
        for (int32_t i = 0; i < h; ++i) {
            in.read(image->row(h - 1 - i), rowBytes);
            if (i + 1 < h)
                skipPadding(in, stride - rowBytes);
            if (in.failed())
                return {};
        }
        return image;
    }
    return {};
}

int32_t BmpFormat::write(Image& image, BOStream& out)
{
    const int32_t start = out.tell();
    Image::Access access(&image);
    if (!access.ok())
        return 0;
    const int32_t w = image.width();
    const int32_t h = image.height();
    if (w < 0 || h < 0)
        return 0;

    Palette* palette = image.depth() == 8 ? image.palette() : nullptr;
    const uint32_t colours = palette ? palette->size() : 0;
    const uint16_t bits = palette ? 8 : 24;
    const uint32_t rowBytes = palette ? uint32_t(w) : 3 * uint32_t(w);
    const uint32_t stride = (rowBytes + 3) & ~3u;
    const uint32_t dataOffset = 54 + 4 * colours;

    out.writeByte('B').writeByte('M');
    out.writeUInt(stride * uint32_t(h) + dataOffset);
    out.writeUShort(0).writeUShort(0);
    out.writeUInt(dataOffset);

    out.writeUInt(40);
    out.writeInt(w).writeInt(h);
    out.writeUShort(1).writeUShort(bits);
    out.writeUInt(0).writeUInt(0);
    out.writeInt(2800).writeInt(2100);
    out.writeUInt(colours).writeUInt(colours);

    for (uint32_t i = 0; i < colours; ++i) {
        Color32 c = palette->color(i);
        const uint8_t entry[4] = {c.b, c.g, c.r, 0};
        out.write(entry, 4);
    }

    std::vector<uint8_t> line(stride, 0);
    for (int32_t y = h - 1; y >= 0; --y) {
        if (palette) {
            std::memcpy(line.data(), image.row(y), size_t(w));
        } else {
            for (int32_t x = 0; x < w; ++x) {
                Color32 c = image.getPixel(Point{x, y});
                line[3 * size_t(x)] = c.b;
                line[3 * size_t(x) + 1] = c.g;
                line[3 * size_t(x) + 2] = c.r;
            }
        }
        if (stride > 0)
            out.write(line.data(), static_cast<int32_t>(stride));
    }
    return out.tell() - start;
}

} // namespace halcyx
