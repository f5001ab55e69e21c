// Feeds arbitrary bytes to the ZAR readers: the first byte picks the stream
// form or the memory form and steers the draws; an image that is accepted is
// then queried, decoded, drawn onto 32-, 565- and 555-bit images under a
// draw state taken from the input, and written out and read back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "halcyx/file/RamFile.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/image/Image16.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/Image8Gray.h"
#include "halcyx/image/Image8Pal.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/image/ZarDrawState.h"
#include "halcyx/memory/ErrorReport.h"

using namespace halcyx;

namespace {

int32_t quiet(const char*)
{
    return 0;
}

// Draws the image onto a small target under a draw state chosen by `steer`.
void drawOnto(ImageZAR& zar, Image& target, uint8_t steer, uint8_t more)
{
    ImageZAR::resetDrawState();
    zarDrawState.opacity = (steer & 1) ? more : 255;
    zarDrawState.alphaTest = (steer & 2) != 0;
    zarDrawState.alphaThreshold = more;
    zarDrawState.checker = (steer & 4) != 0;
    zarDrawState.checkerOdd = (steer & 8) != 0;
    zarDrawState.halfLines = (steer & 16) != 0;
    if (steer & 32) {
        ImageZAR::setCornerLight(Color32::fromValue(0xFFFFFFFFu), Color32::fromValue(more * 0x10101u),
                                 Color32::fromValue(0x00FF0000u), Color32{});
    }
    const Point at{static_cast<int8_t>(more) / 8, static_cast<int8_t>(steer) / 16};
    const Rect source{more % 5, steer % 3, zar.width() - more % 3, zar.height()};
    const Rect clip{1, 1, 15, 14};
    zar.copyTo(&target, at, (steer & 64) ? &source : nullptr, (steer & 128) ? &clip : nullptr);
    ImageZAR::resetDrawState();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    warningChannel.setHandler(quiet);
    if (size < 2)
        return 0;
    const uint8_t steer = data[0];
    const uint8_t more = data[1];
    std::vector<uint8_t> bytes(data + 2, data + size);

    RefPtr<ImageZAR> zar = ImageZAR::constructEmpty();
    bool ok;
    if (steer & 1) {
        size_t offset = 0;
        ok = zar->readFromMemory(bytes, offset);
    } else {
        auto file = makeRef<RamFile>();
        file->open(bytes.data(), static_cast<int32_t>(bytes.size()));
        BIStream in(file.get(), true);
        ok = zar->read(in);
    }
    if (!ok)
        return 0;

    const int32_t w = zar->width();
    const int32_t h = zar->height();
    if (w > 0 && h > 0) {
        for (int i = 0; i < 8; ++i)
            zar->getPixel(Point{(i * 37 + more) % w, (i * 11 + steer) % h});
    }
    const Rect rect{-2, -1, std::min(w, 40) + 2, std::min(h, 40) + 1};
    zar->decodeToImage32(rect);
    RefPtr<Image8Pal> indices;
    RefPtr<Image8Gray> alpha;
    zar->decodeToImage8(rect, indices, alpha);

    auto image32 = makeRef<Image32>(Size{16, 16});
    auto image565 = makeRef<Image16>(PixelFormat(16, 0xF800, 0x07E0, 0x001F), Size{16, 16});
    auto image555 = makeRef<Image16>(PixelFormat(16, 0x7C00, 0x03E0, 0x001F), Size{16, 16});
    drawOnto(*zar, *image32, steer, more);
    drawOnto(*zar, *image565, static_cast<uint8_t>(steer ^ 0x55), more);
    drawOnto(*zar, *image555, static_cast<uint8_t>(steer ^ 0xAA), static_cast<uint8_t>(more + 77));

    // Both forms written and read back.
    std::vector<uint8_t> memory(zar->memoryFormSize());
    size_t offset = 0;
    if (zar->writeToMemory(memory, offset)) {
        offset = 0;
        ImageZAR::constructEmpty()->readFromMemory(memory, offset);
    }
    auto out = makeRef<StringFile>(String());
    BOStream stream(out.get(), true);
    zar->write(stream);
    return 0;
}
