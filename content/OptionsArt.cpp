#include "content/OptionsArt.h"

#include <string>
#include <utility>
#include <vector>

#include "content/Canvas.h"
#include "content/MenuArt.h"

namespace kyvcontent {
namespace {

namespace fs = std::filesystem;

constexpr Rgba amber = hex(0xf0a030);
constexpr Rgba glass = hex(0x0a120c);
constexpr Rgba rim = hex(0x0a0b0c);
constexpr Rgba steelLight = hex(0x8a939b);

// The page's height: from below the tabs (y 57) to the bottom plate (y 540).
constexpr int32_t kPageHeight = 540 - 57;
// A knob given the position (x, y) occupies (x + 50, y) to (x + 295, y + 105); its dial turns about (x + 172, y + 62).
constexpr int32_t kKnobWidth = 245;
constexpr int32_t kKnobHeight = 105;
// The knob picture is drawn at (95, 40) of the knob and its dial turns about (122, 62).
constexpr int32_t kDialWidth = 54;
constexpr int32_t kDialHeight = 44;
// The volume slider: 402 x 32, the track from x 9 over 372 pixels plus the needle's width.
constexpr int32_t kSliderWidth = 402;
constexpr int32_t kSliderHeight = 32;
constexpr int32_t kNeedleWidth = 10;
constexpr int32_t kNeedleHeight = 26;
constexpr int32_t kTrackLeft = 9;
constexpr int32_t kTrackRight = kTrackLeft + 372 + kNeedleWidth;

// The plate every page sits on.
Canvas page()
{
    Canvas canvas(800, kPageHeight);
    steelPlate(canvas);
    return canvas;
}

// A dark well behind a knob placed at (x, y) of the page, its dial's socket ringed.
void knobWell(Canvas& canvas, int32_t x, int32_t y)
{
    const int32_t left = x + 50;
    canvas.fill(left, y, left + kKnobWidth, y + kKnobHeight, hex(0x000000, 70));
    canvas.frame(left, y, left + kKnobWidth, y + kKnobHeight, withAlpha(amber, 60));
    canvas.disc(static_cast<float>(left + 122), static_cast<float>(y + 62), 23.0f, rim);
    canvas.disc(static_cast<float>(left + 122), static_cast<float>(y + 62), 21.0f, hex(0x2a2e32));
}

// The glass of a list.
void listGlass(Canvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    glassWell(canvas, left - 4, top - 4, right + 4, bottom + 4);
}

Canvas gamePage()
{
    Canvas canvas = page();
    const std::pair<int32_t, int32_t> knobs[] = {{355, 50}, {355, 150}, {25, 50}, {355, 250},
                                                 {25, 150}, {25, 250},  {25, 350}, {355, 350}};
    for (const auto& [x, y] : knobs)
        knobWell(canvas, x, y);
    return canvas;
}

// A volume track of a slider at (x, y) of the page: a groove with a scale rising to the right.
void volumeTrack(Canvas& canvas, int32_t x, int32_t y)
{
    const int32_t left = x + kTrackLeft;
    const int32_t right = x + kTrackRight;
    canvas.fill(left, y + 4, right, y + 28, glass);
    canvas.frame(left, y + 4, right, y + 28, withAlpha(amber, 120));
    for (int32_t i = 0; i <= 10; ++i) {
        const int32_t tick = left + kNeedleWidth / 2 + i * 372 / 10;
        canvas.fill(tick, y + 24 - 2 * i, tick + 1, y + 27, withAlpha(amber, 150));
    }
}

Canvas soundPage()
{
    Canvas canvas = page();
    listGlass(canvas, 55, 68, 400, 177);
    for (const int32_t top : {224, 281, 339, 396})
        volumeTrack(canvas, 30, top);
    return canvas;
}

Canvas displayPage()
{
    Canvas canvas = page();
    listGlass(canvas, 55, 68, 400, 177);
    knobWell(canvas, 210, 270);
    return canvas;
}

// The plate above the pages: the tab row's groove on the left, the title's glass on the right.
Canvas topPlate()
{
    Canvas canvas(800, 57);
    steelPlate(canvas);
    canvas.fill(22, 3, 362, 57, hex(0x000000, 90));
    glassWell(canvas, 404, 8, 796, 52);
    return canvas;
}

// The plate below the pages, with the sockets of Done and Cancel.
Canvas bottomPlate()
{
    Canvas canvas(800, 60);
    steelPlate(canvas);
    canvas.fill(0, 0, 800, 2, withAlpha(amber, 160));
    return canvas;
}

// The tab row with the tab of the index lit; the others dim.
Canvas tabRow(int32_t lit)
{
    const int32_t edges[4] = {0, 115, 215, 320};
    Canvas canvas(332, 56);
    for (int32_t i = 0; i < 3; ++i) {
        const bool on = i == lit;
        const int32_t left = edges[i] + 2;
        const int32_t right = edges[i + 1] - 2;
        canvas.gradient(left, on ? 2 : 8, right, 56, on ? hex(0x4a3a18) : hex(0x24282c), on ? hex(0x20160a) : hex(0x14171a));
        canvas.bevel(left, on ? 2 : 8, right, 56, withAlpha(on ? amber : steelLight, on ? 200 : 80), withAlpha(rim, 220));
    }
    return canvas;
}

// The knob turned to a choice: 0 points left, 1 up, 2 right, 3 down to the right.
Canvas dial(int32_t choice)
{
    Canvas canvas(kDialWidth, kDialHeight);
    const float cx = 27.0f;
    const float cy = 22.0f;
    canvas.disc(cx, cy, 18.0f, hex(0x5a6066));
    canvas.disc(cx, cy, 15.0f, hex(0x3a3f44));
    const std::pair<float, float> tips[4] = {{-15, 0}, {0, -15}, {15, 0}, {11, 11}};
    const auto [dx, dy] = tips[choice];
    canvas.line(cx, cy, cx + dx, cy + dy, 4.0f, amber);
    canvas.disc(cx, cy, 4.0f, rim);
    return canvas;
}

// A needle of the volume track; held, it glows.
Canvas needle(bool held)
{
    Canvas canvas(kNeedleWidth, kNeedleHeight);
    canvas.fill(3, 0, 7, kNeedleHeight, held ? hex(0xffd070) : amber);
    canvas.fill(0, 0, kNeedleWidth, 3, held ? hex(0xffe0a0) : amber);
    canvas.frame(2, 0, 8, kNeedleHeight, withAlpha(rim, 180));
    return canvas;
}

// Where a press on a slider acts: the track only (clear everywhere else).
Canvas trackHitPicture()
{
    Canvas canvas(kSliderWidth, kSliderHeight);
    canvas.fill(kTrackLeft, 2, kTrackRight, 30, withAlpha(amber, 40));
    return canvas;
}

} // namespace

int generateOptionsArt(const GeneratorContext& context)
{
    const fs::path gui = context.output / "core/gui";
    std::vector<std::pair<fs::path, Canvas>> pictures;
    pictures.emplace_back(gui / "back/options_top.zar", topPlate());
    pictures.emplace_back(gui / "back/options_bot.zar", bottomPlate());
    pictures.emplace_back(gui / "back/options_game.zar", gamePage());
    pictures.emplace_back(gui / "back/options_sound.zar", soundPage());
    pictures.emplace_back(gui / "back/options_display.zar", displayPage());
    for (int32_t i = 0; i < 3; ++i)
        pictures.emplace_back(gui / ("btn/optionstab" + std::to_string(i + 1) + ".zar"), tabRow(i));
    for (int32_t i = 0; i < 4; ++i)
        pictures.emplace_back(gui / ("btn/radio" + std::to_string(i + 1) + ".zar"), dial(i));
    pictures.emplace_back(gui / "misc/volume_needle.zar", needle(false));
    pictures.emplace_back(gui / "misc/volume_drag_needle.zar", needle(true));
    pictures.emplace_back(gui / "misc/volume_bright_back.zar", trackHitPicture());
    for (const auto& [path, canvas] : pictures)
        if (!canvas.writeZar(path))
            return fail("cannot write " + path.string());
    return 0;
}

} // namespace kyvcontent
