#include "content/PopupArt.h"

#include <string>
#include <utility>
#include <vector>

#include "content/Canvas.h"

namespace kyvcontent {
namespace {

namespace fs = std::filesystem;

constexpr Rgba popupRim = hex(0x0a0b0c);
constexpr Rgba popupSteelTop = hex(0x3d4247);
constexpr Rgba popupSteelBottom = hex(0x1f2225);
constexpr Rgba popupSteelLight = hex(0x8a939b);
constexpr Rgba popupAmber = hex(0xf0a030);
constexpr Rgba popupGlass = hex(0x0a120c);
constexpr Rgba popupFigure = hex(0x2fae52, 200);

// A steel plate with a dark rim and a bevel.
void popupPlate(Canvas& canvas)
{
    const int32_t w = canvas.width();
    const int32_t h = canvas.height();
    canvas.gradient(0, 0, w, h, popupSteelTop, popupSteelBottom);
    canvas.frame(0, 0, w, h, popupRim);
    canvas.bevel(1, 1, w - 1, h - 1, withAlpha(popupSteelLight, 120), withAlpha(popupRim, 200));
}

// The accuracy pop-up: 44 x 72, four choice rows from y 10 to 65.
Canvas accuracyBacking()
{
    Canvas canvas(44, 72);
    popupPlate(canvas);
    canvas.fill(4, 8, 40, 67, popupGlass);
    canvas.frame(4, 8, 40, 67, withAlpha(popupAmber, 160));
    canvas.fill(4, 3, 40, 5, withAlpha(popupAmber, 200));
    return canvas;
}

// The target window: 496 x 296; rows 64 pixels apart from y 30, spinners at
// x 30 and 452, the silhouette well in the middle, the close button at (185, 260).
Canvas targetBacking()
{
    Canvas canvas(496, 296);
    popupPlate(canvas);
    canvas.fill(64, 26, 436, 256, popupGlass);
    canvas.frame(64, 26, 436, 256, withAlpha(popupAmber, 140));
    for (int32_t k = 0; k < 4; ++k) {
        const int32_t y = 30 + 64 * k;
        canvas.fill(26, y, 52, y + 19, hex(0x000000, 150));
        canvas.fill(448, y, 474, y + 19, hex(0x000000, 150));
    }
    canvas.fill(12, 8, 484, 10, withAlpha(popupAmber, 190));
    return canvas;
}

// A standing figure: head, trunk, arms and legs.
void humanoidFigure(Canvas& canvas, float cx)
{
    canvas.disc(cx, 28, 14, popupFigure);
    canvas.polygon({{cx - 26, 48}, {cx + 26, 48}, {cx + 20, 120}, {cx - 20, 120}}, popupFigure);
    canvas.line(cx - 28, 52, cx - 44, 124, 9, popupFigure);
    canvas.line(cx + 28, 52, cx + 44, 124, 9, popupFigure);
    canvas.line(cx - 12, 120, cx - 18, 212, 11, popupFigure);
    canvas.line(cx + 12, 120, cx + 18, 212, 11, popupFigure);
}

// A four-legged body seen from the side.
void creatureFigure(Canvas& canvas, float cx)
{
    canvas.polygon({{cx - 90, 90}, {cx + 70, 84}, {cx + 80, 140}, {cx - 86, 146}}, popupFigure);
    canvas.disc(cx + 96, 84, 22, popupFigure);
    for (float x : {cx - 70, cx - 40, cx + 40, cx + 64})
        canvas.line(x, 140, x, 206, 9, popupFigure);
}

// A hull on wheels or tracks.
void vehicleFigure(Canvas& canvas, float cx)
{
    canvas.polygon({{cx - 130, 96}, {cx + 130, 96}, {cx + 150, 160}, {cx - 150, 160}}, popupFigure);
    canvas.fill(static_cast<int32_t>(cx) - 50, 60, static_cast<int32_t>(cx) + 50, 96, popupFigure);
    for (float x : {cx - 100, cx, cx + 100})
        canvas.disc(x, 176, 24, popupFigure);
}

// A silhouette: 356 x 224, placed at (68, 31) in the target window.
Canvas silhouette(int32_t kind)
{
    Canvas canvas(356, 224);
    const float cx = 178;
    if (kind == 0)
        humanoidFigure(canvas, cx);
    else if (kind == 1)
        creatureFigure(canvas, cx);
    else
        vehicleFigure(canvas, cx);
    canvas.clearTransparent();
    return canvas;
}

} // namespace

int generatePopupArt(const GeneratorContext& context)
{
    const fs::path gui = context.output / "core/gui";
    std::vector<std::pair<fs::path, Canvas>> pictures;
    pictures.emplace_back(gui / "back/accuracy.zar", accuracyBacking());
    pictures.emplace_back(gui / "back/target.zar", targetBacking());
    // The physical types of the race table: 0 upright, 1 animal, 2 vehicle or object.
    const std::pair<const char*, int32_t> bodies[] = {
        {"Humanoid", 0},      {"RobotHumanoid", 0},   {"RobotPacification", 0},
        {"RobotSecurity", 0}, {"RobotLoadLifter", 2}, {"RobotHover", 2},
        {"RobotTank", 2},     {"RobotBehemoth", 2},   {"RobotScurry", 1},
        {"Hornmaw", 1},       {"Cockroach", 1},       {"Dog", 1},
        {"Wasp", 1},          {"Glowtail", 1},        {"GiantRat", 1},
        {"Yakhorn", 1},       {"Komodo", 1},          {"GunTurret01", 2},
        {"Tank", 2},          {"Runabout", 2},        {"Scouter", 2},
        {"APC", 2},           {"DuneBuggy", 2},       {"Object", 2},
    };
    for (const auto& [name, kind] : bodies)
        pictures.emplace_back(gui / "target" / (std::string(name) + ".zar"), silhouette(kind));
    for (const auto& [path, canvas] : pictures)
        if (!canvas.writeZar(path))
            return fail("cannot write " + path.string());
    return 0;
}

} // namespace kyvcontent
