// Feeds arbitrary text as one of the tables the game reads its typed values
// from at start-up, served under the table's own name: the style file (its
// colours, numbers, cursors, wallpaper and fonts), the game's cursor table,
// and the race and AI tables. A value that does not read keeps its default;
// numbers stay in their ranges.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/GameCursors.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/FuzzStreams.h"
#include "game/core/GameData.h"
#include "halcyx/font/FontManager.h"
#include "halcyx/image/Image32.h"
#include "halcyx/imageformat/TargaFormat.h"
#include "halcyx/style/DefaultStyle.h"

using namespace halcyx;

namespace {

const char* const fontKeys[] = {"font_normal",   "font_console", "font_consoleOutline", "font_consoleLarge",
                                "font_tallThin", "font_large",   "font_medium",         "font_lite"};

// The style's eight fonts, made once from a served strip of plain glyphs, so
// that a style file naming other font images finds them made.
void makeFonts(fuzzing::ServedFiles& files)
{
    static const bool made = [&files] {
        const int32_t glyphWidth = 4, height = 12, count = 96;
        RefPtr<Image32> strip = makeRef<Image32>(Size{glyphWidth * count, height});
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < glyphWidth * count; ++x)
                strip->setPixel(Point{x, y}, y > 0 && x % glyphWidth == 0 ? Color32::white
                                                                          : Color32::rgb(255, 255, 255, 0));
        for (int32_t g = 0; g < count; ++g)
            strip->setPixel(Point{g * glyphWidth + glyphWidth - 1, 0}, Color32::rgb(255, 0, 255, 0));
        fuzzing::ByteOutput out;
        TargaFormat::write(*strip, out.stream(), 1);
        files.files["fuzz/font.tga"] = out.bytes();
        for (const char* key : fontKeys)
            if (fontManager.createFont(WideString(key), 0, WideString("fuzz/font.tga")) == nullptr)
                __builtin_trap();
        return true;
    }();
    (void)made;
}

void readStyle()
{
    RefPtr<DefaultStyle> style = makeRef<DefaultStyle>();
    if (!(style->wallpaperTint() >= 0.0f && style->wallpaperTint() <= 1.0f))
        __builtin_trap();
    for (float value : {style->blinkRate(), style->repeatRate(), style->actionDelay()})
        if (value != value)
            __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    warningChannel.setHandler(fuzzing::quietWarning);
    fuzzing::ServedFiles& files = fuzzing::ServedFiles::fresh();
    makeFonts(files);
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
    case 0:
        files.files[DefaultStyle::FileName] = text;
        readStyle();
        break;
    case 1: {
        files.files["gui/cursors.cfg"] = text;
        kyv::GameCursors cursors;
        cursors.create();
        cursors.destroy();
        break;
    }
    default: {
        // The AI table and the race table read the same text; each takes the keys it knows.
        files.files[kyv::GameData::RacesFile] = text;
        files.files[kyv::GameData::AiTableFile] = text;
        kyv::GameData table;
        table.load();
        break;
    }
    }
    return 0;
}
