/*
 * Reads and writes run-length coded images of 8-bit palette indices. Reading goes strictly forward
 * through the stream: 128 header bytes, the coded lines, a marker byte, then 768 palette bytes.
 * read wraps readImage, which checks the size and the bytes left before it makes the image, and
 * calls decodeLine once per row. write produces the same layout, with encodeLine as the
 * counterpart of decodeLine. A failure at any point of readImage gives up the whole image, even
 * when its pixels are already decoded.
 */
#include "halcyx/imageformat/PcxFormat.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/image/Image8Pal.h"
#include "halcyx/image/Palette.h"
#include "halcyx/memory/ErrorReport.h"

namespace halcyx {

namespace {

// Part of the report format: this source name, not __FILE__.
const char* const kSource = "halcyx/format/format-pcx";

// A macro, so that __LINE__ is the line of the warning itself; inside a function it would be the
// same for each warning.
#define PCX_WARNING(...) reportErrorAt(warningChannel, kSource, __LINE__, __VA_ARGS__)

// Low byte first: the bytes 0x40 0x01 give 0x0140, which is 320.
uint16_t le16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Keeps the low 16 bits only, so the last column of a zero-width image, 0 - 1, is stored as
// 0xFFFF.
void put16(uint8_t* p, uint32_t value)
{
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

// Longest run one code can hold.
constexpr int32_t kMaxRun = 63;

// Run-length codes one line onto the end of `coded`.
void encodeLine(const uint8_t* pixels, int32_t width, std::vector<uint8_t>& coded)
{
    int32_t x = 0;
    while (x < width) {
        const uint8_t value = pixels[x];
        int32_t run = 1;
        // Runs stop at 63 because the count has six bits: 100 equal pixels v become 0xFF v (63),
        // then 0xE5 v (37).
        while (run < kMaxRun && x + run < width && pixels[x + run] == value)
            ++run;
        // A lone value from 0xC0 up would be read back as a run count, so it is written as a run
        // of one: 200 becomes 0xC1 0xC8.
        if (run == 1 && value < 0xC0) {
            coded.push_back(value);
        } else {
            coded.push_back(static_cast<uint8_t>(0xC0 | run));
            coded.push_back(value);
        }
        x += run;
    }
}

} // namespace

WideString PcxFormat::className() const
{
    return WideString("PcxFormat");
}

// Byte 1 is left unchecked; write stores 5 there. The highest index used is 3, hence the
// headerSize of 4.
bool PcxFormat::matchesHeader(const uint8_t* header) const
{
    return header[0] == 10 && header[2] == 1 && header[3] == 8;
}

uint32_t PcxFormat::headerSize() const
{
    return 4;
}

String PcxFormat::name() const
{
    return String("pcx");
}

bool PcxFormat::decodeLine(BIStream& in, uint8_t* destination, uint16_t step, uint16_t count, uint16_t stored)
{
    // Pixels past `count` (the padding of a stored line, or a run that
    // carries past the line's end) are read and dropped.
    const uint32_t total = std::max(count, stored);
    // With count 5 and stored 6, the bytes 0xC4 7 9 10 store 7 7 7 7 9 and drop the 10.
    uint32_t done = 0;
    while (done < total) {
        uint8_t value = in.readByte();
        if (in.failed())
            return false;
        uint32_t n = 1;
        if ((value & 0xC0) == 0xC0) {
            n = value & 0x3F;
            value = in.readByte();
            if (in.failed())
                return false;
        }
        for (uint32_t i = 0; i < n && done + i < count; ++i)
            destination[size_t(done + i) * step] = value;
        // A count of zero (0xC0) uses up its two bytes but adds no pixels; the loop still ends,
        // since the stream runs out at some point.
        done += n;
    }
    return true;
}

RefPtr<Image> PcxFormat::read(BIStream& in)
{
    return catchAllocation(kSource, __LINE__, RefPtr<Image>(), [&] { return readImage(in); });
}

RefPtr<Image> PcxFormat::readImage(BIStream& in)
{
    uint8_t header[128];
    in.read(header, sizeof header);
    if (in.failed())
        return {};
    // The header holds the first and last column, both inclusive: 0 and 319 give 320. The mask
    // keeps the result in 16 bits, so the casts to uint16_t below lose nothing.
    const int32_t width = (le16(header + 8) - le16(header + 4) + 1) & 0xFFFF;
    const int32_t height = (le16(header + 10) - le16(header + 6) + 1) & 0xFFFF;
    // Lines are stored with the header's byte count (even for odd widths in
    // files of other programs); files that give less hold width pixels a line.
    const uint16_t stored = std::max<uint16_t>(le16(header + 66), static_cast<uint16_t>(width));
    if (!acceptSize(width, height, kSource, __LINE__))
        return {};
    // Each code yields at most 63 pixels, and the palette block follows.
    if (!in.fits(uint64_t(height) * ((stored + kMaxRun - 1) / kMaxRun) + 769))
        return {};

    RefPtr<Image> image = makeRef<Image8Pal>(Size{width, height});
    {
        // The file's colours come after the pixels, so the image carries 256 default entries until
        // they are read.
        RefPtr<Palette> palette = makeRef<Palette>();
        palette->setColors(std::vector<Color32>(256, Color32{}));
        image->setPalette(palette.get());
    }
    {
        Image::Access access(image.get());
        if (!access.ok())
            return {};
        for (int32_t y = 0; y < height; ++y) {
            if (!decodeLine(in, image->row(y), 1, static_cast<uint16_t>(width), stored))
                return {};
        }
    }

    const uint8_t marker = in.readByte();
    if (in.failed())
        return {};
    // The marker is expected right after the last coded line, not sought from the end of the file,
    // so lines decoded to a wrong length usually end up here.
    if (marker != 12) {
        PCX_WARNING("pcxFormat::read() - palette confirm was not 12");
        return {};
    }
    uint8_t block[768];
    in.read(block, sizeof block);
    if (in.failed())
        return {};
    std::vector<Color32> colours(256);
    for (int i = 0; i < 256; ++i)
        colours[i] = Color32::rgb(block[3 * i], block[3 * i + 1], block[3 * i + 2]);
    RefPtr<Palette> palette = makeRef<Palette>();
    palette->setColors(std::move(colours));
    image->setPalette(palette.get());
    return image;
}

int32_t PcxFormat::write(Image& image, BOStream& out)
{
    Palette* palette = image.palette();
    if (image.depth() != 8 || !palette) {
        PCX_WARNING("cannot save non 8bit pcx files");
        return 0;
    }
    const int32_t width = image.width();
    const int32_t height = image.height();
    // The header holds the sides as 16-bit values.
    if (width < 0 || height < 0 || width > MaxSide || height > MaxSide) {
        PCX_WARNING("cannot save pcx files of %d x %d pixels", width, height);
        return 0;
    }
    Image::Access access(&image);
    if (!access.ok())
        return 0;

    // The stream may already hold data, so the returned size is counted from here.
    const int32_t start = out.tell();
    uint8_t header[128] = {};
    header[0] = 10;
    header[1] = 5;
    header[2] = 1;
    header[3] = 8;
    put16(header + 8, uint32_t(width - 1));
    put16(header + 10, uint32_t(height - 1));
    put16(header + 12, 320);
    put16(header + 14, 240);
    header[65] = 1;
    put16(header + 66, uint32_t(width));
    out.write(header, sizeof header);

    std::vector<uint8_t> coded;
    // Lines are coded separately, because decodeLine drops whatever part of a run goes past its
    // line.
    for (int32_t y = 0; y < height; ++y) {
        coded.clear();
        encodeLine(image.row(y), width, coded);
        if (!coded.empty())
            out.write(coded.data(), static_cast<int32_t>(coded.size()));
    }

    out.writeByte(12);
    uint8_t block[768] = {};
    // The file needs 256 entries: those a shorter palette lacks stay black, and those past 256 are
    // left out.
    const uint32_t colours = std::min<uint32_t>(palette->size(), 256);
    for (uint32_t i = 0; i < colours; ++i) {
        const Color32 c = palette->color(i);
        block[3 * i] = c.r;
        block[3 * i + 1] = c.g;
        block[3 * i + 2] = c.b;
    }
    out.write(block, sizeof block);
    return out.tell() - start;
}

} // namespace halcyx
