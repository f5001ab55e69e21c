#include "content/HudBarArt.h"

#include <string>
#include <utility>
#include <vector>

#include "content/Canvas.h"

namespace kyvcontent {
namespace {

namespace fs = std::filesystem;

constexpr Rgba barRim = hex(0x08090a);
constexpr Rgba barSteelTop = hex(0x454b51);
constexpr Rgba barSteelBottom = hex(0x1c1f22);
constexpr Rgba barSteelLight = hex(0x9aa3ab);
constexpr Rgba barWell = hex(0x060a07);
constexpr Rgba barAmber = hex(0xe8a030);

// The bar: 800 x 128, a steel band with dark wells where the minimap, the
// hands, the portrait and the action points sit.
Canvas barBacking()
{
    Canvas canvas(800, 128);
    canvas.gradient(0, 0, 800, 128, barSteelTop, barSteelBottom);
    canvas.frame(0, 0, 800, 128, barRim);
    canvas.bevel(1, 1, 799, 127, withAlpha(barSteelLight, 110), withAlpha(barRim, 200));
    canvas.fill(0, 0, 800, 30, hex(0x000000, 90));
    // Minimap and log well.
    canvas.fill(8, 13, 226, 117, barWell);
    canvas.frame(8, 13, 226, 117, withAlpha(barAmber, 150));
    // Toggle well.
    canvas.fill(231, 43, 265, 115, hex(0x000000, 140));
    // Portrait well.
    canvas.fill(268, 45, 340, 121, barWell);
    // Action points and hands.
    canvas.fill(365, 31, 639, 48, hex(0x000000, 150));
    canvas.fill(344, 48, 488, 121, hex(0x000000, 120));
    canvas.fill(498, 48, 642, 121, hex(0x000000, 120));
    canvas.frame(344, 48, 488, 121, withAlpha(barAmber, 110));
    canvas.frame(498, 48, 642, 121, withAlpha(barAmber, 110));
    canvas.grain(6.0f, 0x4ba2u);
    return canvas;
}

// The squad panel: six small portrait wells 57 pixels apart from x 26.
Canvas squadPanel()
{
    Canvas canvas(394, 96);
    canvas.gradient(0, 0, 394, 96, barSteelTop, barSteelBottom);
    canvas.frame(0, 0, 394, 96, barRim);
    canvas.bevel(1, 1, 393, 95, withAlpha(barSteelLight, 110), withAlpha(barRim, 200));
    for (int32_t i = 0; i < 6; ++i) {
        const int32_t x = 26 + 57 * i;
        canvas.fill(x, 13, x + 55, 88, barWell);
    }
    return canvas;
}

// A light circle that the minimap tints per unit; an outline for units outside the box.
Canvas circle(int32_t size, bool filled)
{
    Canvas canvas(size, size);
    const float c = static_cast<float>(size) / 2.0f;
    canvas.disc(c, c, c - 0.5f, hex(0xffffff));
    if (!filled)
        for (int32_t y = 0; y < size; ++y)
            for (int32_t x = 0; x < size; ++x) {
                const float dx = static_cast<float>(x) + 0.5f - c;
                const float dy = static_cast<float>(y) + 0.5f - c;
                if (dx * dx + dy * dy < (c - 1.5f) * (c - 1.5f))
                    canvas.at(x, y) = Rgba{0, 0, 0, 0};
            }
    canvas.clearTransparent();
    return canvas;
}

// A noise frame over the minimap well: speckles and a few bright bands.
Canvas noiseFrame(uint32_t seed)
{
    Canvas canvas(214, 100, hex(0x101410));
    canvas.grain(90.0f, seed);
    uint32_t state = seed * 2654435761u + 1u;
    for (int32_t band = 0; band < 3; ++band) {
        state = state * 1664525u + 1013904223u;
        const int32_t y = static_cast<int32_t>((state >> 8) % 96u);
        canvas.fill(0, y, 214, y + 2, hex(0x9ab09a, 120));
    }
    return canvas;
}

} // namespace

int generateHudBarArt(const GeneratorContext& context)
{
    const fs::path gui = context.output / "core/gui";
    std::vector<std::pair<fs::path, Canvas>> pictures;
    pictures.emplace_back(gui / "back/game_bar_long.zar", barBacking());
    pictures.emplace_back(gui / "back/game_bar_panel.zar", squadPanel());
    pictures.emplace_back(gui / "misc/mmap/circle1.zar", circle(5, true));
    pictures.emplace_back(gui / "misc/mmap/circle5.zar", circle(7, false));
    for (uint32_t i = 0; i < 5; ++i)
        pictures.emplace_back(gui / "misc" / ("minimap_noise000" + std::to_string(i) + ".zar"),
                              noiseFrame(0x51ce + i * 7919u));
    for (const auto& [path, canvas] : pictures)
        if (!canvas.writeZar(path))
            return fail("cannot write " + path.string());
    return 0;
}

} // namespace kyvcontent
