// kyvdemo glyphs: double-byte text at the three glyph sizes. The 16-pixel
// line uses the interface font, the 24-pixel line the large font with the
// marked-text prefix; the content has no font of 15 pixels or less, so the
// 12-pixel line uses a small font made here from a one-glyph strip.
#include "GlyphsDemo.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "DemoSupport.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/font/AntiFont.h"
#include "halcyx/font/DoubleByteGlyphs.h"
#include "halcyx/font/FontManager.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageConvert.h"
#include "halcyx/imageformat/ImageFormatManager.h"

using namespace halcyx;

namespace {

// "你好世界" and "中文字体" in GB2312, one byte per character.
const char16_t kGreeting[] = {0xC4, 0xE3, 0xBA, 0xC3, 0xCA, 0xC0, 0xBD, 0xE7, 0};
const char16_t kFontWords[] = {0xD6, 0xD0, 0xCE, 0xC4, 0xD7, 0xD6, 0xCC, 0xE5, 0};

// A font 12 pixels high whose one glyph (the space) is blank.
RefPtr<AntiFont> makeSmallFont()
{
    RefPtr<Image32> strip = makeRef<Image32>(Size{4, 12});
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 4; ++x)
            strip->setPixel(Point{x, y}, Color32::rgb(0, 0, 0, 0));
    strip->setPixel(Point{3, 0}, Color32::rgb(255, 0, 255, 0));
    RefPtr<Image8Pal> palettised = createPalettized(*strip, false);
    RefPtr<Image8Gray> alpha = createAlpha(*strip);
    return AntiFont::create(WideString("demo_small"), WideString("built in"), palettised.get(), alpha.get());
}

// True when every pair of the text has a glyph at the size.
bool allDraw(const char16_t* text, int32_t size)
{
    for (const char16_t* p = text; p[0] != 0 && p[1] != 0; p += 2) {
        if (getDoubleByteGlyph(static_cast<uint32_t>(p[0]) * 256 + p[1], size) == nullptr)
            return false;
    }
    return true;
}

// True when a pixel of the rectangle differs from the background.
bool inked(Image32& canvas, const Rect& area, Color32 background)
{
    for (int32_t y = area.top; y < area.bottom && y < canvas.height(); ++y)
        for (int32_t x = area.left; x < area.right && x < canvas.width(); ++x)
            if (canvas.getPixel(Point{x, y}).value() != background.value())
                return true;
    return false;
}

} // namespace

int runGlyphsDemo(int argc, char** argv)
{
    demo::DemoOptions options;
    options.pngPath = "glyphs.png";
    if (!demo::parseOptions("glyphs", argc, argv, options))
        return 2;
    if (options.dataFolder.empty()) {
        std::fprintf(stderr, "kyvdemo glyphs: --data <data-folder> is needed\n");
        return 2;
    }

    fileManager.setCreated(true);
    fileManager.create();
    imageFormatManager.setCreated(true);
    imageFormatManager.create();
    // The glyph cache's user folder lies beside the picture, searched first.
    const std::filesystem::path picture = std::filesystem::absolute(options.pngPath);
    const std::filesystem::path own = picture.parent_path() / "kyvdemo-glyphs";
    std::filesystem::create_directories(own);
    const std::string core = (std::filesystem::absolute(options.dataFolder) / "core").string();
    fileManager.setSearchPath(WideString::fromUtf8((own.string() + ";" + core).c_str()));

    Font* interface = fontManager.createFont(WideString("font_normal"), 0, WideString("gui/font/normal.tga"));
    Font* large = fontManager.createFont(WideString("font_large"), 0, WideString("gui/font/large.tga"));
    RefPtr<AntiFont> small = makeSmallFont();
    if (interface == nullptr || large == nullptr || !small) {
        std::fprintf(stderr, "kyvdemo glyphs: no fonts in %s\n", core.c_str());
        return 1;
    }

    const Color32 background = Color32::rgb(24, 28, 40);
    RefPtr<Image32> canvas = makeRef<Image32>(Size{360, 110});
    for (int32_t y = 0; y < canvas->height(); ++y)
        for (int32_t x = 0; x < canvas->width(); ++x)
            canvas->setPixel(Point{x, y}, background);
    const ColorVector labelColour(0.7f, 0.75f, 0.8f);
    const ColorVector textColour(1.0f, 0.9f, 0.5f);
    const struct {
        Font* font;
        int32_t size;
        const char* label;
        int32_t y;
        bool marked;
    } lines[] = {
        {small.get(), 12, "12 px", 10, false},
        {interface, 16, "16 px", 36, false},
        {large, 24, "24 px", 68, true},
    };
    bool ok = true;
    for (const auto& line : lines) {
        interface->setColor(labelColour);
        interface->drawString(*canvas, Point{10, line.y}, WideString(line.label), nullptr);
        const WideString text = (line.marked ? WideString(markedTextMarker) : WideString()) + WideString(kGreeting) +
            WideString(u" ") + WideString(kFontWords);
        line.font->setColor(textColour);
        const int32_t end = line.font->drawString(*canvas, Point{70, line.y}, text, nullptr);
        std::printf("%s: %d pixels wide\n", line.label, end - 70);
        if (!allDraw(kGreeting, line.size) || !allDraw(kFontWords, line.size) ||
            !inked(*canvas, Rect{70, line.y, end, line.y + line.font->getHeight()}, background)) {
            std::fprintf(stderr, "kyvdemo glyphs: the %s glyphs do not draw\n", line.label);
            ok = false;
        }
    }

    if (!demo::writeImagePng(*canvas, options.pngPath)) {
        std::fprintf(stderr, "kyvdemo glyphs: cannot write %s\n", options.pngPath.c_str());
        return 1;
    }
    std::printf("wrote %s\n", options.pngPath.c_str());
    fontManager.clear();
    return ok ? 0 : 1;
}
