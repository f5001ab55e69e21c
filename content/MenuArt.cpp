#include "content/MenuArt.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "content/Canvas.h"

namespace kyvcontent {
namespace {

namespace fs = std::filesystem;

constexpr Rgba menuRim = hex(0x0a0b0c);
constexpr Rgba menuSteelTop = hex(0x41464b);
constexpr Rgba menuSteelBottom = hex(0x1c1f22);
constexpr Rgba menuSteelLight = hex(0x8a939b);
constexpr Rgba menuAmber = hex(0xf0a030);
constexpr Rgba menuGlass = hex(0x0a120c);

// The skill window's fixed places: buttons at x 17, the three-digit spinners at x 112.
constexpr int32_t kButtonX = 17;
constexpr int32_t kSpinnerLeft = 112;
constexpr int32_t kSpinnerRight = kSpinnerLeft + 3 * 14 + 2 * 2;
// The close button at the foot is a medium button: its face is 160 pixels wide.
constexpr int32_t kCloseButtonRight = kButtonX + 160;


// The game menu: 316 x 400, a title plate at (83, 16, 232, 42), six button rows 50 apart from y 80.
Canvas menuBacking()
{
    Canvas canvas(316, 400);
    steelPlate(canvas);
    canvas.fill(80, 13, 236, 45, menuGlass);
    canvas.frame(80, 13, 236, 45, withAlpha(menuAmber, 170));
    canvas.fill(12, 60, 304, 62, withAlpha(menuAmber, 180));
    canvas.fill(12, 384, 304, 386, withAlpha(menuAmber, 180));
    return canvas;
}

// The skill window: a title plate at (46, 34, 153, 58), eight rows 38 apart from y 87, a close button row at the foot.
Canvas talentrixBacking(int32_t width, int32_t buttonWidth)
{
    const int32_t height = 87 + 38 * 8 + 44;
    Canvas canvas(width, height);
    steelPlate(canvas);
    canvas.fill(43, 31, 156, 61, menuGlass);
    canvas.frame(43, 31, 156, 61, withAlpha(menuAmber, 170));
    for (int32_t i = 0; i < 8; ++i) {
        const int32_t y = 87 + 38 * i;
        canvas.fill(kButtonX - 3, y - 3, std::max(kButtonX + buttonWidth, kSpinnerRight) + 3, y + 33,
                    hex(0x000000, 90));
    }
    return canvas;
}

// A skill button face: a glass strip with an amber edge; pressed it glows.
Canvas skillFace(int32_t width, bool pressed)
{
    Canvas canvas(width, 30);
    canvas.gradient(0, 0, width, 30, pressed ? hex(0x3a2a10) : hex(0x182018), pressed ? hex(0x20160a) : menuGlass);
    canvas.frame(0, 0, width, 30, withAlpha(menuAmber, pressed ? 255 : 150));
    if (pressed)
        canvas.bevel(1, 1, width - 1, 29, withAlpha(menuRim, 200), withAlpha(menuAmber, 90));
    else
        canvas.bevel(1, 1, width - 1, 29, withAlpha(menuSteelLight, 90), withAlpha(menuRim, 200));
    return canvas;
}

// The item screens' glass: the dark green of a console behind the grid, the sheet and the figure.
constexpr Rgba itemGlass = hex(0x0c1a10);


// The equipment screen, 400 x 472: the grid on the left (its pull-down above it, its weight line below), the
// statistics or the item description top right, the armour caption and slot, the done button at the foot.
Canvas equipmentBacking()
{
    Canvas canvas(400, 472);
    steelPlate(canvas);
    glassWell(canvas, 7, 10, 187, 462);
    glassWell(canvas, 212, 28, 370, 274);
    glassWell(canvas, 220, 336, 362, 399);
    canvas.fill(220, 302, 366, 304, withAlpha(menuAmber, 180));
    return canvas;
}

// The loot and steal window, 400 x 472: the source's figure top left, its grid on the right, Take All at the foot.
Canvas lootBacking()
{
    Canvas canvas(400, 472);
    steelPlate(canvas);
    glassWell(canvas, 26, 30, 176, 170);
    glassWell(canvas, 211, 10, 391, 462);
    canvas.fill(20, 420, 190, 422, withAlpha(menuAmber, 180));
    return canvas;
}

// The wrist computer, 800 x 472: the page buttons down the left, the console screen, the map area (250, 60)
// 510 x 330 with its marker line below, the bottom button's row.
Canvas kadletBacking()
{
    Canvas canvas(800, 472);
    steelPlate(canvas);
    canvas.fill(14, 312, 200, 466, hex(0x000000, 80));
    glassWell(canvas, 240, 50, 770, 445);
    canvas.fill(250, 389, 760, 391, withAlpha(menuAmber, 120));
    canvas.disc(110.0f, 150.0f, 70.0f, withAlpha(menuAmber, 60));
    canvas.disc(110.0f, 150.0f, 56.0f, menuGlass);
    return canvas;
}

// The barter table, 420 x 290: two offer wells with their totals below, the buttons' row at the foot.
Canvas barterBacking()
{
    Canvas canvas(420, 290);
    steelPlate(canvas);
    glassWell(canvas, 16, 26, 124, 224);
    glassWell(canvas, 296, 26, 404, 224);
    canvas.line(140.0f, 125.0f, 280.0f, 125.0f, 3.0f, withAlpha(menuAmber, 180));
    canvas.polygon({{270.0f, 115.0f}, {284.0f, 125.0f}, {270.0f, 135.0f}}, withAlpha(menuAmber, 180));
    canvas.polygon({{150.0f, 115.0f}, {136.0f, 125.0f}, {150.0f, 135.0f}}, withAlpha(menuAmber, 180));
    return canvas;
}

// The dialogue panel, 1016 x 130: the speaker's portrait frame, the text console, the buttons at the right.
// Centred on an 800-pixel screen it starts at -108, so the 128-pixel buttons at x 779 end on the
// screen's last column; on a 1024-pixel screen it lies whole.
Canvas speechBacking()
{
    Canvas canvas(1016, 130);
    steelPlate(canvas);
    glassWell(canvas, 141, 8, 224, 116);
    glassWell(canvas, 275, 15, 751, 121);
    canvas.fill(770, 18, 772, 112, withAlpha(menuAmber, 150));
    return canvas;
}

// The tutor pop-up, 408 x 470: the text console and the done button's row.
Canvas tutorBacking()
{
    Canvas canvas(408, 470);
    steelPlate(canvas);
    glassWell(canvas, 38, 30, 370, 314);
    canvas.fill(30, 410, 378, 412, withAlpha(menuAmber, 180));
    return canvas;
}

// A map marker of the radius: a white ring (thick when selected), which the palette tints.
Canvas mapMarker(int32_t radius, bool selected)
{
    const int32_t size = 2 * radius;
    Canvas canvas(size, size);
    const float c = static_cast<float>(radius);
    const float r = c - (selected ? 3.0f : 2.0f);
    constexpr int32_t steps = 48;
    constexpr float turn = 6.2831853f / static_cast<float>(steps);
    for (int32_t i = 0; i < steps; ++i) {
        const float a0 = turn * static_cast<float>(i);
        const float a1 = turn * static_cast<float>(i + 1);
        canvas.line(c + r * std::cos(a0), c + r * std::sin(a0), c + r * std::cos(a1),
                    c + r * std::sin(a1), selected ? 4.0f : 2.0f, hex(0xffffff));
    }
    return canvas;
}

// The map's north arrow, white for the palette to tint.
Canvas northArrow()
{
    Canvas canvas(24, 32);
    canvas.polygon({{12.0f, 0.0f}, {22.0f, 22.0f}, {12.0f, 17.0f}, {2.0f, 22.0f}}, hex(0xffffff));
    canvas.fill(10, 24, 14, 32, hex(0xffffff));
    return canvas;
}

} // namespace

void steelPlate(Canvas& canvas)
{
    const int32_t w = canvas.width();
    const int32_t h = canvas.height();
    canvas.gradient(0, 0, w, h, menuSteelTop, menuSteelBottom);
    canvas.grain(5, 61);
    canvas.frame(0, 0, w, h, menuRim);
    canvas.bevel(1, 1, w - 1, h - 1, withAlpha(menuSteelLight, 120), withAlpha(menuRim, 200));
}

// A console window sunk into the plate.
void glassWell(Canvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    canvas.fill(left, top, right, bottom, itemGlass);
    canvas.frame(left, top, right, bottom, withAlpha(menuAmber, 150));
    canvas.bevel(left + 1, top + 1, right - 1, bottom - 1, withAlpha(menuRim, 200), withAlpha(menuSteelLight, 60));
}

void paperWell(Canvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    canvas.set(left, top, right, bottom, hex(0xd8d2bc));
    canvas.frame(left, top, right, bottom, withAlpha(menuAmber, 150));
    canvas.bevel(left + 1, top + 1, right - 1, bottom - 1, withAlpha(menuRim, 200), withAlpha(menuSteelLight, 60));
}

int generateMenuArt(const GeneratorContext& context)
{
    // A skill's button reaches its value's spinner: its name is centred left of the digits.
    const int32_t buttonWidth = kSpinnerLeft - kButtonX;
    const int32_t windowWidth = std::max({kButtonX + buttonWidth, kSpinnerRight, kCloseButtonRight}) + 17;
    const fs::path gui = context.output / "core/gui";
    std::vector<std::pair<fs::path, Canvas>> pictures;
    pictures.emplace_back(gui / "back/menu.zar", menuBacking());
    pictures.emplace_back(gui / "back/talentrix.zar", talentrixBacking(windowWidth, buttonWidth));
    pictures.emplace_back(gui / "back/lequip.zar", equipmentBacking());
    pictures.emplace_back(gui / "back/rloot.zar", lootBacking());
    pictures.emplace_back(gui / "back/kadlet.zar", kadletBacking());
    pictures.emplace_back(gui / "back/barter.zar", barterBacking());
    pictures.emplace_back(gui / "back/speech.zar", speechBacking());
    pictures.emplace_back(gui / "back/tutor.zar", tutorBacking());
    const char* const markers[3] = {"small", "medium", "large"};
    const int32_t radii[3] = {10, 20, 30};
    for (int32_t i = 0; i < 3; ++i) {
        pictures.emplace_back(gui / "misc/pmap" / (std::string(markers[i]) + ".zar"), mapMarker(radii[i], false));
        pictures.emplace_back(gui / "misc/pmap" / (std::string(markers[i]) + "s.zar"), mapMarker(radii[i], true));
    }
    pictures.emplace_back(gui / "misc/pmap/north.zar", northArrow());
    pictures.emplace_back(gui / "btn/skill_up.zar", skillFace(buttonWidth, false));
    pictures.emplace_back(gui / "btn/skill_dn.zar", skillFace(buttonWidth, true));
    for (const auto& [path, canvas] : pictures)
        if (!canvas.writeZar(path))
            return fail("cannot write " + path.string());
    return 0;
}

} // namespace kyvcontent
