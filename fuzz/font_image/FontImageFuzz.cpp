// Feeds arbitrary pictures to the font cutter. The input is a small header
// (width, height, whether the alpha picture matches) and two bits a pixel:
// transparent, opaque white, the magenta marker colour, half-transparent
// grey. The strip is converted as the font manager converts a font image and
// cut into glyphs; every glyph measures as it draws, and a text of every
// single-byte code draws as far as it measures.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "halcyx/font/AntiFont.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageConvert.h"
#include "halcyx/memory/ErrorReport.h"

using namespace halcyx;

namespace {

int32_t quiet(const char*)
{
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    warningChannel.setHandler(quiet);
    const int32_t width = 1 + ((data[0] | (data[1] << 8)) % 1024);
    const int32_t height = 1 + data[2] % 40;
    const bool matchingAlpha = (data[3] & 1) == 0;
    data += 4;
    size -= 4;

    RefPtr<Image32> strip = makeRef<Image32>(Size{width, height});
    const Color32 colours[] = {Color32::rgb(255, 255, 255, 0), Color32::white, Color32::rgb(255, 0, 255, 0),
                               Color32::rgb(128, 128, 128, 128)};
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const size_t bit = 2 * (static_cast<size_t>(y) * width + x);
            const uint8_t code = bit / 8 < size ? (data[bit / 8] >> (bit % 8)) & 3 : 0;
            strip->setPixel(Point{x, y}, colours[code]);
        }
    RefPtr<Image8Pal> palettised = createPalettized(*strip, true);
    RefPtr<Image32> other = matchingAlpha ? strip : makeRef<Image32>(Size{width + 1, height});
    RefPtr<Image8Gray> alpha = createAlpha(*other);
    RefPtr<AntiFont> font = makeRef<AntiFont>(WideString("fuzz"), WideString("fuzz.tga"), palettised.get(),
                                              alpha.get(), 1, 0);

    WideString text;
    int32_t measured = 0;
    // Codes up to 127: two codes above it in a row stand for one double-byte character.
    for (uint32_t code = AntiFont::FirstCode; code < 128; ++code) {
        const Size one = font->getCharSize(code);
        if (one.width < 0 || one.height < 0)
            __builtin_trap();
        text += static_cast<char16_t>(code);
        measured += one.width;
    }
    const Size whole = font->measureString(text);
    if (whole.width < 0 || whole.width > measured)
        __builtin_trap();
    RefPtr<Image32> target = makeRef<Image32>(Size{std::min(whole.width + 1, 4096), font->getHeight() + 1});
    const int32_t end = font->drawString(*target, Point{0, 0}, text, nullptr);
    if (end != whole.width)
        __builtin_trap();
    return 0;
}
