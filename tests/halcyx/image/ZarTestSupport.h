#pragma once
// Helpers of the ZAR tests: captured warnings, a test palette, ZAR images
// built from hand-written runs through the memory form, the stream form
// written by hand, and small source images for the encoder.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/TestFiles.h"
#include "halcyx/file/RamFile.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/image/Image8Gray.h"
#include "halcyx/image/Image8Pal.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/image/Palette.h"
#include "halcyx/memory/ErrorReport.h"

namespace halcyx::test {

// Colours of the test palette.
inline constexpr Color32 kShadowColour = Color32::rgb(8, 4, 2); // index 0
inline constexpr Color32 kColour = Color32::rgb(200, 100, 50);  // index 1
inline constexpr Color32 kNearBlack = Color32::rgb(9, 9, 9);    // index 2
inline constexpr Color32 kAlmostDark = Color32::rgb(10, 0, 0);  // index 3
inline constexpr Color32 kFiller = Color32::rgb(100, 150, 200); // every other index

// 256 colours: the four above at 0-3, the filler after them.
inline std::vector<Color32> testPalette()
{
    std::vector<Color32> colours(256, kFiller);
    colours[0] = kShadowColour;
    colours[1] = kColour;
    colours[2] = kNearBlack;
    colours[3] = kAlmostDark;
    return colours;
}

inline void put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline void putPalette(std::vector<uint8_t>& out, const std::vector<Color32>& colours)
{
    put32(out, static_cast<uint32_t>(colours.size()));
    for (const Color32& c : colours)
        put32(out, c.value());
}

// The memory form: size, palette (when given) with the shadow index, runs, line offsets.
inline std::vector<uint8_t> memoryForm(int32_t w, int32_t h, const std::vector<Color32>* palette, uint8_t shadow,
                                       const std::vector<uint8_t>& runs, const std::vector<int32_t>& offsets = {})
{
    std::vector<uint8_t> out;
    put32(out, static_cast<uint32_t>(w));
    put32(out, static_cast<uint32_t>(h));
    out.push_back(palette ? 1 : 0);
    if (palette) {
        putPalette(out, *palette);
        out.push_back(shadow);
    }
    put32(out, static_cast<uint32_t>(runs.size()));
    out.insert(out.end(), runs.begin(), runs.end());
    put32(out, static_cast<uint32_t>(offsets.size()));
    for (int32_t o : offsets)
        put32(out, static_cast<uint32_t>(o));
    return out;
}

// The stream form of a version: tagged header, size, palette (with the shadow
// index from version 4 on), runs.
inline std::vector<uint8_t> streamForm(int version, int32_t w, int32_t h, const std::vector<Color32>* palette,
                                       uint8_t shadow, const std::vector<uint8_t>& runs)
{
    std::vector<uint8_t> out = {'<', 'z', 'a', 'r', '>', 0};
    for (char c : std::to_string(version))
        out.push_back(static_cast<uint8_t>(c));
    out.push_back(0);
    put32(out, static_cast<uint32_t>(w));
    put32(out, static_cast<uint32_t>(h));
    out.push_back(palette ? 1 : 0);
    if (palette) {
        putPalette(out, *palette);
        if (version >= 4)
            out.push_back(shadow);
    }
    put32(out, static_cast<uint32_t>(runs.size()));
    out.insert(out.end(), runs.begin(), runs.end());
    return out;
}

// A ZAR image read from the memory form of hand-written runs.
inline RefPtr<ImageZAR> zarFromRuns(int32_t w, int32_t h, const std::vector<uint8_t>& runs, uint8_t shadow = 0,
                                    const std::vector<Color32>& palette = testPalette())
{
    std::vector<uint8_t> bytes = memoryForm(w, h, &palette, shadow, runs);
    RefPtr<ImageZAR> zar = ImageZAR::constructEmpty();
    size_t offset = 0;
    EXPECT_TRUE(zar->readFromMemory(bytes, offset));
    return zar;
}

// Reads the stream form from bytes; returns the read's result and the stream's state.
struct StreamRead {
    bool ok;
    uint32_t state;
};
inline StreamRead readStream(ImageZAR& zar, std::vector<uint8_t> bytes)
{
    auto file = makeRef<RamFile>();
    file->open(bytes.data(), static_cast<int32_t>(bytes.size()));
    BIStream in(file.get(), true);
    bool ok = zar.read(in);
    return StreamRead{ok, in.state()};
}

// The bytes ImageZAR::write produces.
inline std::vector<uint8_t> writtenBytes(const ImageZAR& zar)
{
    auto file = makeRef<StringFile>(String());
    BOStream out(file.get(), true);
    EXPECT_TRUE(zar.write(out));
    const String& text = file->text();
    return std::vector<uint8_t>(text.begin(), text.end());
}

// An 8-bit palettised image holding the indices, row after row.
inline RefPtr<Image8Pal> indexedImage(int32_t w, int32_t h, const std::vector<uint8_t>& indices,
                                      const std::vector<Color32>& colours = testPalette())
{
    auto image = makeRef<Image8Pal>(Size{w, h});
    auto palette = makeRef<Palette>();
    palette->setColors(colours);
    image->setPalette(palette.get());
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            image->row(y)[x] = indices[static_cast<size_t>(y * w + x)];
    return image;
}

// An 8-bit grey image holding the values, row after row.
inline RefPtr<Image8Gray> grayImage(int32_t w, int32_t h, const std::vector<uint8_t>& values)
{
    auto image = makeRef<Image8Gray>(Size{w, h});
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            image->row(y)[x] = values[static_cast<size_t>(y * w + x)];
    return image;
}

} // namespace halcyx::test
