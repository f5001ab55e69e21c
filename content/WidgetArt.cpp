#include "content/WidgetArt.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/Canvas.h"
#include "content/MenuArt.h"
#include "halcyx/math/StrictMath.h"

namespace kyvcontent {
namespace {

namespace fs = std::filesystem;

// The console look: dark steel, an amber accent, green console glass.
constexpr Rgba rim = hex(0x0a0b0c);
constexpr Rgba steelTop = hex(0x3d4247);
constexpr Rgba steelBottom = hex(0x1f2225);
constexpr Rgba steelLight = hex(0x8a939b);
constexpr Rgba well = hex(0x0e1011);
constexpr Rgba amber = hex(0xf0a030);
constexpr Rgba amberDeep = hex(0x9a5214);
constexpr Rgba amberBright = hex(0xffd27a);
constexpr Rgba glass = hex(0x0a120c);

// Inside a w x h plate whose corners are cut by c pixels.
bool insidePlate(int32_t x, int32_t y, int32_t w, int32_t h, int32_t c)
{
    if (x < 0 || y < 0 || x >= w || y >= h)
        return false;
    const int32_t dx = std::min(x, w - 1 - x);
    const int32_t dy = std::min(y, h - 1 - y);
    return dx + dy >= c;
}

// A steel plate filling the cut-corner shape: brushed gradient with a dark rim.
void plate(Canvas& canvas, int32_t x0, int32_t y0, int32_t w, int32_t h, int32_t cut, uint32_t seed, float tint)
{
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            if (!insidePlate(x, y, w, h, cut))
                continue;
            const bool edge = !insidePlate(x - 1, y, w, h, cut) || !insidePlate(x + 1, y, w, h, cut) ||
                !insidePlate(x, y - 1, w, h, cut) || !insidePlate(x, y + 1, w, h, cut);
            if (edge) {
                canvas.at(x0 + x, y0 + y) = rim;
                continue;
            }
            Rgba c = mix(steelTop, steelBottom, static_cast<float>(y) / static_cast<float>(std::max(h - 1, 1)));
            // Brushed streaks run along the plate.
            const float streak = valueNoise(static_cast<float>(x) * 0.15f, static_cast<float>(y) * 3.0f, 4, seed);
            const float speck = hashNoise(x, y, seed + 7);
            const float v = (streak - 0.5f) * 14 + (speck - 0.5f) * 6;
            c.r = std::clamp(c.r + v + tint * 3, 0.0f, 255.0f);
            c.g = std::clamp(c.g + v, 0.0f, 255.0f);
            c.b = std::clamp(c.b + v - tint * 3, 0.0f, 255.0f);
            canvas.at(x0 + x, y0 + y) = c;
        }
    // The light catches the top edge.
    for (int32_t x = 0; x < w; ++x)
        if (insidePlate(x, 1, w, h, cut) && insidePlate(x, 0, w, h, cut))
            canvas.blend(x0 + x, y0 + 1, withAlpha(steelLight, 120));
}

// The corners of a button face h pixels high are cut by this many pixels.
int32_t buttonCut(int32_t h)
{
    return h >= 40 ? 5 : 3;
}

// Calls paint(x, y) for every pixel of a w x h button face inside its rim.
template <typename Paint> void insideRim(int32_t w, int32_t h, Paint paint)
{
    for (int32_t y = 1; y < h - 1; ++y)
        for (int32_t x = 1; x < w - 1; ++x)
            if (insidePlate(x, y, w, h, buttonCut(h) + 1))
                paint(x, y);
}

// A rivet: a small dome.
void rivet(Canvas& canvas, float x, float y, float r)
{
    canvas.disc(x + 0.5f, y + 0.8f, r, withAlpha(rim, 200));
    canvas.disc(x, y, r, hex(0x565d63));
    canvas.disc(x - r * 0.3f, y - r * 0.3f, r * 0.45f, hex(0xa0a8ae, 200));
}

// Diagonal hazard stripes over [x0, x1) x [y0, y1).
void hazard(Canvas& canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t period, int32_t offset)
{
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x)
            canvas.blend(x, y, ((x + y + offset) / (period / 2)) % 2 == 0 ? withAlpha(amber, 210) : hex(0x141414, 230));
}

// Draws a scratch across a plate.
void scratch(Canvas& canvas, uint32_t seed, int32_t w, int32_t h)
{
    const float x = hashNoise(1, 2, seed) * static_cast<float>(w);
    const float y = hashNoise(3, 4, seed) * static_cast<float>(h);
    const float length = 6 + hashNoise(5, 6, seed) * static_cast<float>(w) / 6;
    const float angle = -0.3f + hashNoise(7, 8, seed) * 0.6f;
    canvas.line(x, y, x + length * std::cos(angle), y + length * std::sin(angle), 0.8f, hex(0xb8c0c6, 55));
}

// One button face. Eleven variants per size differ in their wear, the
// emblem of the lamp well and a faint warm or cold cast.
Canvas buttonFace(int32_t w, int32_t h, int32_t captionLeft, int32_t variant)
{
    Canvas canvas(w, h);
    const uint32_t seed = 0xB0770 + static_cast<uint32_t>(variant) * 7919u + static_cast<uint32_t>(w);
    const float tint = static_cast<float>(variant % 5) * 0.5f - 1.0f;
    plate(canvas, 0, 0, w, h, buttonCut(h), seed, tint);

    // The lamp well left of the caption.
    const int32_t wellLeft = h >= 40 ? 6 : 4;
    const int32_t wellRight = captionLeft - (h >= 40 ? 7 : 6);
    const int32_t wellTop = h >= 40 ? 6 : 4;
    const int32_t wellBottom = h - wellTop;
    canvas.fill(wellLeft, wellTop, wellRight, wellBottom, well);
    canvas.bevel(wellLeft - 1, wellTop - 1, wellRight + 1, wellBottom + 1, withAlpha(rim, 255),
                 withAlpha(steelLight, 110));
    const float cx = static_cast<float>(wellLeft + wellRight) / 2;
    const float cy = static_cast<float>(wellTop + wellBottom) / 2;
    switch (variant % 4) {
    case 0: // a lamp
        canvas.glow(cx, cy, static_cast<float>(wellBottom - wellTop) * 0.9f, withAlpha(amber, 90));
        canvas.disc(cx, cy, static_cast<float>(wellBottom - wellTop) * 0.28f, amberDeep);
        canvas.disc(cx - 0.6f, cy - 0.6f, static_cast<float>(wellBottom - wellTop) * 0.14f,
                    withAlpha(amberBright, 200));
        break;
    case 1: { // chevrons
        const float s = static_cast<float>(wellBottom - wellTop) * 0.3f;
        for (int32_t i = 0; i < 2; ++i) {
            const float x = cx - s * 0.9f + static_cast<float>(i) * s * 1.1f;
            canvas.line(x, cy - s, x + s * 0.8f, cy, h >= 40 ? 2.4f : 1.4f, amber);
            canvas.line(x + s * 0.8f, cy, x, cy + s, h >= 40 ? 2.4f : 1.4f, amber);
        }
        break;
    }
    case 2: // hazard stripes
        hazard(canvas, wellLeft + 1, wellTop + 1, wellRight - 1, wellBottom - 1, h >= 40 ? 10 : 6, variant);
        break;
    default: // a bar gauge
        for (int32_t i = 0; i < 4; ++i) {
            const int32_t top = wellBottom - 2 - (i + 1) * (wellBottom - wellTop - 2) / 4;
            const int32_t bottom = wellBottom - 2 - i * (wellBottom - wellTop - 2) / 4 - 1;
            const int32_t lit = 1 + variant % 3;
            canvas.fill(wellLeft + 2, top, wellRight - 2, bottom, i <= lit ? amber : withAlpha(amberDeep, 90));
        }
        break;
    }

    // The groove between the well and the caption.
    canvas.fill(captionLeft - 4, 3, captionLeft - 3, h - 3, withAlpha(rim, 220));
    canvas.fill(captionLeft - 3, 3, captionLeft - 2, h - 3, withAlpha(steelLight, 70));

    // Rivets and vents at the right end.
    if (h >= 40) {
        rivet(canvas, static_cast<float>(w) - 7, 7, 1.6f);
        rivet(canvas, static_cast<float>(w) - 7, static_cast<float>(h) - 8, 1.6f);
        for (int32_t i = 0; i < 3; ++i)
            canvas.fill(w - 12, 13 + i * 6, w - 3, 15 + i * 6, withAlpha(rim, 200));
    } else {
        rivet(canvas, static_cast<float>(w) - 5, static_cast<float>(h) / 2, 1.2f);
    }

    // Wear: a few scratches and a thin amber trim line along the bottom.
    for (int32_t i = 0; i < 1 + variant % 3; ++i)
        scratch(canvas, seed + static_cast<uint32_t>(i) * 31u, w, h);
    const int32_t trimLength = (w - captionLeft - 8) * (5 + variant % 6) / 10;
    canvas.fill(captionLeft, h - 3, captionLeft + trimLength, h - 2, withAlpha(amber, 80 + 10 * (variant % 4)));
    canvas.clearTransparent();
    return canvas;
}

// The overlay of a released button: a soft sheen over the top, an edge light.
Canvas upOverlay(int32_t w, int32_t h)
{
    Canvas canvas(w, h);
    insideRim(w, h, [&](int32_t x, int32_t y) {
        const float t = static_cast<float>(y) / static_cast<float>(h);
        if (t < 0.45f)
            canvas.blend(x, y, hex(0xffffff, 26 * (1 - t / 0.45f)));
        if (y == 2)
            canvas.blend(x, y, hex(0xffffff, 40));
        if (y == h - 2)
            canvas.blend(x, y, hex(0x000000, 110));
    });
    canvas.clearTransparent();
    return canvas;
}

// The overlay of a pressed button: the plate sinks (darker, shaded from the
// top) and the lamp well glows.
Canvas downOverlay(int32_t w, int32_t h, int32_t captionLeft)
{
    Canvas canvas(w, h);
    insideRim(w, h, [&](int32_t x, int32_t y) {
        canvas.blend(x, y, hex(0x000000, 70));
        if (y <= 2 || x <= 2)
            canvas.blend(x, y, hex(0x000000, 110));
        if (y == h - 2)
            canvas.blend(x, y, hex(0xc8d0d6, 60));
    });
    const float cx = static_cast<float>(captionLeft) / 2 - 1;
    canvas.glow(cx, static_cast<float>(h) / 2, static_cast<float>(captionLeft) * 0.55f, withAlpha(amber, 150));
    canvas.clearTransparent();
    return canvas;
}

// The check box: a recessed glass square in a steel frame; checked, an amber tick lights up.
Canvas checkBox(bool checked)
{
    Canvas canvas(18, 18);
    plate(canvas, 0, 0, 18, 18, 2, 0xC4EC, 0);
    canvas.fill(4, 4, 14, 14, glass);
    canvas.bevel(3, 3, 15, 15, withAlpha(rim, 255), withAlpha(steelLight, 120));
    if (checked) {
        canvas.glow(9, 9, 9, withAlpha(amber, 120));
        canvas.line(5.5f, 9.5f, 8, 12, 2.0f, amberBright);
        canvas.line(8, 12, 12.5f, 5.5f, 2.0f, amberBright);
    } else {
        canvas.fill(5, 5, 13, 6, hex(0x2a3a2c, 120));
    }
    canvas.clearTransparent();
    return canvas;
}

// The slider knob: a steel grip with an amber mark.
Canvas sliderKnob()
{
    Canvas canvas(5, 16);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 5; ++x) {
            const bool edge = x == 0 || x == 4 || y == 0 || y == 15;
            canvas.at(x, y) = edge ? rim : mix(hex(0x9aa2a8), hex(0x40464b), static_cast<float>(x) / 4);
        }
    canvas.fill(2, 4, 3, 12, amber);
    canvas.at(1, 1) = withAlpha(steelLight, 255);
    return canvas;
}

// The digit strip: 14 cells of seven-segment digits, three frames of a
// turning drum and a minus sign; amber segments over dim unlit ones.
Canvas digitStrip(int32_t cellWidth, int32_t cellHeight)
{
    Canvas canvas(cellWidth * 14, cellHeight);
    const float w = static_cast<float>(cellWidth);
    const float h = static_cast<float>(cellHeight);
    const float t = std::max(1.4f, w / 6.0f);
    const float m = t / 2 + 1.0f;
    const float left = m;
    const float right = w - m;
    const float top = m;
    const float middle = h / 2;
    const float bottom = h - m;
    const float gap = t * 0.6f;
    // Segments a b c d e f g as (from, to).
    const std::pair<std::pair<float, float>, std::pair<float, float>> segments[7] = {
        {{left + gap, top}, {right - gap, top}},        {{right, top + gap}, {right, middle - gap}},
        {{right, middle + gap}, {right, bottom - gap}}, {{left + gap, bottom}, {right - gap, bottom}},
        {{left, middle + gap}, {left, bottom - gap}},   {{left, top + gap}, {left, middle - gap}},
        {{left + gap, middle}, {right - gap, middle}},
    };
    const uint8_t digits[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    const Rgba lit = hex(0xffb347);
    const Rgba dim = hex(0x6a3a12, 70);
    for (int32_t cell = 0; cell < 14; ++cell) {
        Canvas glyph(cellWidth, cellHeight);
        auto segment = [&](int32_t i, Rgba colour) {
            glyph.line(segments[i].first.first, segments[i].first.second, segments[i].second.first,
                       segments[i].second.second, t, colour);
        };
        uint8_t on = 0;
        if (cell < 10)
            on = digits[cell];
        else if (cell == 13)
            on = 0x40;
        for (int32_t i = 0; i < 7; ++i)
            segment(i, dim);
        if (cell >= 10 && cell <= 12) {
            // The drum turning: bars passing down the cell, blurred by the motion.
            const int32_t k = cell - 10;
            for (int32_t b = 0; b < 2; ++b) {
                const float y = top + (bottom - top) * (static_cast<float>(k) / 3 + static_cast<float>(b) / 2 + 0.1f);
                const float wrapped = y > bottom ? y - (bottom - top) : y;
                glyph.line(left + gap, wrapped, right - gap, wrapped, t, withAlpha(lit, 230));
                glyph.line(left + gap, wrapped - t, right - gap, wrapped - t, t, withAlpha(lit, 90));
            }
            glyph.line(left, top + gap, left, bottom - gap, t * 0.8f, withAlpha(lit, 110));
            glyph.line(right, top + gap, right, bottom - gap, t * 0.8f, withAlpha(lit, 110));
        } else {
            for (int32_t i = 0; i < 7; ++i)
                if (on & (1 << i))
                    segment(i, lit);
        }
        canvas.paste(glyph, cell * cellWidth, 0);
    }
    canvas.clearTransparent();
    return canvas;
}

// A framed steel panel with rivets in its corners.
void panel(Canvas& canvas, uint32_t seed)
{
    const int32_t w = canvas.width();
    const int32_t h = canvas.height();
    plate(canvas, 0, 0, w, h, 6, seed, 0);
    canvas.frame(3, 3, w - 3, h - 3, withAlpha(rim, 200));
    canvas.bevel(4, 4, w - 4, h - 4, withAlpha(steelLight, 90), withAlpha(rim, 160));
    for (const auto& [x, y] : {std::pair{9.0f, 9.0f}, std::pair{static_cast<float>(w) - 10, 9.0f},
                               std::pair{9.0f, static_cast<float>(h) - 10},
                               std::pair{static_cast<float>(w) - 10, static_cast<float>(h) - 10}})
        rivet(canvas, x, y, 2.0f);
}

// A recessed screen of console glass with faint scan lines.
void screen(Canvas& canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    canvas.set(x0, y0, x1, y1, glass);
    for (int32_t y = y0; y < y1; y += 2)
        canvas.fill(x0, y, x1, y + 1, hex(0x1c2a1e, 60));
    canvas.gradient(x0, y0, x1, y0 + (y1 - y0) / 3, hex(0x40ff60, 10), hex(0x40ff60, 0));
    canvas.bevel(x0 - 1, y0 - 1, x1 + 1, y1 + 1, rim, withAlpha(steelLight, 130));
    canvas.frame(x0 - 2, y0 - 2, x1 + 2, y1 + 2, withAlpha(rim, 160));
}

// The message box backing: 402 x 174, the message screen at (30, 25, 376, 119),
// the button row at the bottom (buttons 23 high at y 142).
Canvas errorBacking()
{
    Canvas canvas(402, 174);
    panel(canvas, 0xE7707);
    hazard(canvas, 18, 8, 120, 14, 8, 0);
    hazard(canvas, 282, 8, 384, 14, 8, 3);
    canvas.fill(126, 8, 276, 14, withAlpha(rim, 200));
    canvas.fill(130, 10, 272, 12, withAlpha(amber, 160));
    screen(canvas, 26, 21, 380, 123);
    canvas.fill(12, 134, 390, 135, withAlpha(rim, 200));
    canvas.fill(12, 135, 390, 136, withAlpha(steelLight, 70));
    canvas.fill(12, 136, 390, 168, hex(0x000000, 60));
    canvas.clearTransparent();
    return canvas;
}

// A title's dark well with its bevel and the amber line under it, 14 pixels in from each side.
void titleWell(Canvas& canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1, float darkness)
{
    canvas.fill(x0, y0, x1, y1, hex(0x000000, darkness));
    canvas.bevel(x0, y0, x1, y1, withAlpha(rim, 200), withAlpha(steelLight, 90));
    canvas.fill(x0 + 14, y1 + 1, x1 - 14, y1 + 3, withAlpha(amber, 170));
}

// The input box backing: 330 x 170, title at (50, 25, 283, 51), prompt at
// (25, 72, 295, 94), edit line at (27, 99, 302, 111), buttons at y 130.
Canvas inputBacking()
{
    Canvas canvas(330, 170);
    panel(canvas, 0x1A9B7);
    titleWell(canvas, 46, 22, 287, 54, 70);
    hazard(canvas, 14, 26, 40, 50, 8, 0);
    hazard(canvas, 293, 26, 319, 50, 8, 5);
    screen(canvas, 24, 97, 305, 113);
    canvas.fill(12, 124, 318, 125, withAlpha(rim, 200));
    canvas.fill(12, 125, 318, 126, withAlpha(steelLight, 70));
    canvas.clearTransparent();
    return canvas;
}

// The pull-down backing: a dark translucent panel with a thin steel edge.
Canvas dropDown()
{
    Canvas canvas(140, 300);
    canvas.gradient(0, 0, 140, 300, hex(0x15191c, 215), hex(0x0b0d0f, 225));
    for (int32_t y = 0; y < 300; y += 3)
        canvas.fill(1, y, 139, y + 1, hex(0x2a3a2c, 18));
    canvas.frame(0, 0, 140, 300, hex(0x6e6452, 235));
    canvas.frame(1, 1, 139, 299, hex(0x000000, 160));
    canvas.fill(2, 2, 138, 3, withAlpha(amber, 90));
    return canvas;
}

// The player colour swatch: light grey so that the colour it is tinted with shows.
Canvas colourSwatch()
{
    Canvas canvas(40, 16);
    canvas.gradient(0, 0, 40, 16, hex(0xffffff), hex(0xc4c4c4));
    canvas.bevel(1, 1, 39, 15, hex(0xffffff), hex(0x8c8c8c));
    canvas.frame(0, 0, 40, 16, hex(0x505050));
    return canvas;
}

// A round keypad button: a steel disc in a dark ring; pressed, it sinks and
// its rim glows amber.
Canvas roundButton(int32_t size, bool pressed)
{
    Canvas canvas(size, size);
    const float c = static_cast<float>(size) / 2;
    canvas.disc(c, c, c - 0.5f, rim);
    canvas.disc(c, c, c - 2.0f, pressed ? steelBottom : steelTop);
    canvas.disc(c - 1.0f, c - 1.5f, c - 5.0f, withAlpha(steelLight, pressed ? 40 : 70));
    canvas.disc(c, c, c - 6.0f, pressed ? well : steelBottom);
    if (pressed)
        canvas.glow(c, c, c, withAlpha(amber, 110));
    canvas.clearTransparent();
    return canvas;
}

// The number dialog backing: 320 x 250, the title at (76, 9, 246, 36), the
// item row's well at (19, 44, 158, 117), the counter's screen at the top
// right, the keypad below it and the Done and Cancel buttons at the left.
Canvas multiTakeBacking()
{
    Canvas canvas(320, 250);
    panel(canvas, 0x3A7E);
    canvas.fill(72, 7, 250, 38, hex(0x000000, 70));
    canvas.bevel(72, 7, 250, 38, withAlpha(rim, 200), withAlpha(steelLight, 90));
    screen(canvas, 19, 44, 158, 117);
    screen(canvas, 176, 42, 306, 70);
    hazard(canvas, 14, 124, 160, 128, 8, 2);
    canvas.fill(172, 92, 306, 93, withAlpha(amber, 150));
    canvas.clearTransparent();
    return canvas;
}

// The pick list backing: 610 x 230, the title at (40, 16, 240, 38), the
// list's screen at (36, 47, 276, 181), Done and Cancel at y 190 and the
// description panel at (310, 20, 598, 200).
Canvas perksBacking()
{
    Canvas canvas(610, 230);
    panel(canvas, 0x9E7C5);
    canvas.fill(36, 14, 276, 40, hex(0x000000, 70));
    canvas.fill(40, 41, 240, 43, withAlpha(amber, 170));
    screen(canvas, 34, 47, 278, 183);
    // The description panel's paper, under its dark letters.
    paperWell(canvas, 306, 18, 600, 202);
    hazard(canvas, 14, 47, 26, 183, 8, 1);
    canvas.clearTransparent();
    return canvas;
}

// The player-list overlay backing: 610 x 450, the title band at (0, 18, 610, 48),
// the column heads at y 65-85 and the list at (30, 120, 580, 430).
Canvas playerListBacking()
{
    Canvas canvas(610, 450);
    panel(canvas, 0x9B17A);
    canvas.fill(20, 16, 590, 50, hex(0x000000, 80));
    canvas.fill(40, 88, 570, 90, withAlpha(amber, 170));
    screen(canvas, 26, 116, 584, 434);
    canvas.clearTransparent();
    return canvas;
}

// The pause window backing: 320 x 96, the large "paused" title in the band
// at (0, 11, 320, 48) and the "press any key" line below it, down to y 86.
Canvas pauseBacking()
{
    Canvas canvas(320, 96);
    panel(canvas, 0x9A05E);
    canvas.fill(14, 11, 306, 48, hex(0x000000, 80));
    canvas.bevel(14, 11, 306, 48, withAlpha(rim, 200), withAlpha(steelLight, 90));
    canvas.fill(60, 49, 260, 51, withAlpha(amber, 170));
    hazard(canvas, 18, 58, 44, 84, 8, 0);
    hazard(canvas, 276, 58, 302, 84, 8, 5);
    canvas.clearTransparent();
    return canvas;
}

// ---- The save and load screen and the world map's markers

// The save and load screen: 800 x 600, the list's screen at (64, 72, 372, 552),
// the preview's at (457, 58, 737, 225) and the information lines' below it.
Canvas saveLoadBacking()
{
    Canvas canvas(800, 600);
    panel(canvas, 0x5A7E1);
    titleWell(canvas, 56, 30, 304, 62, 80);
    screen(canvas, 60, 68, 376, 556);
    screen(canvas, 453, 54, 741, 229);
    screen(canvas, 483, 294, 711, 366);
    hazard(canvas, 453, 500, 741, 520, 8, 0);
    canvas.clearTransparent();
    return canvas;
}

// A world-map marker: light grey shapes that the view tints.
Canvas mapMarker(int32_t kind)
{
    Canvas canvas(24, 24);
    const Rgba light = hex(0xe8e8e8);
    switch (kind) {
    case 0: // destination: a cross
        canvas.line(5.0f, 5.0f, 19.0f, 19.0f, 3.0f, light);
        canvas.line(19.0f, 5.0f, 5.0f, 19.0f, 3.0f, light);
        break;
    case 1: // encounter: a full disc
        canvas.disc(12.0f, 12.0f, 9.0f, light);
        break;
    case 2: // encounter, other tick: a small disc
        canvas.disc(12.0f, 12.0f, 5.0f, light);
        break;
    case 3: // enter: a square around the party
        canvas.frame(1, 1, 23, 23, light);
        canvas.frame(2, 2, 22, 22, light);
        break;
    case 4: // travelling: a diamond
        canvas.polygon({{12.0f, 3.0f}, {21.0f, 12.0f}, {12.0f, 21.0f}, {3.0f, 12.0f}}, light);
        break;
    default: // at rest: a disc with a dark core
        canvas.disc(12.0f, 12.0f, 7.0f, light);
        canvas.disc(12.0f, 12.0f, 3.0f, hex(0x303030));
        break;
    }
    canvas.clearTransparent();
    return canvas;
}

// A location's circle of the radius: a light ring with a faint fill.
Canvas locationCircle(int32_t radius)
{
    const int32_t size = 2 * radius + 2;
    Canvas canvas(size, size);
    const float c = static_cast<float>(size) / 2.0f;
    canvas.disc(c, c, static_cast<float>(radius), hex(0xe8e8e8, 60));
    // The ring: short strokes round the edge.
    constexpr int32_t kStrokes = 48;
    for (int32_t i = 0; i < kStrokes; ++i) {
        const float a0 = 6.2831853f * static_cast<float>(i) / kStrokes;
        const float a1 = 6.2831853f * static_cast<float>(i + 1) / kStrokes;
        const float r = static_cast<float>(radius) - 1.0f;
        canvas.line(c + r * halcyx::strictCos(a0), c + r * halcyx::strictSin(a0), c + r * halcyx::strictCos(a1),
                    c + r * halcyx::strictSin(a1), 2.0f, hex(0xe8e8e8));
    }
    canvas.clearTransparent();
    return canvas;
}

// A corner of the world map's frame: an L of steel 40 pixels long.
Canvas mapCorner(bool right, bool bottom)
{
    Canvas canvas(40, 40);
    const int32_t x = right ? 32 : 0;
    const int32_t y = bottom ? 32 : 0;
    canvas.gradient(0, y, 40, y + 8, steelTop, steelBottom);
    canvas.gradient(x, 0, x + 8, 40, steelTop, steelBottom);
    canvas.frame(0, y, 40, y + 8, withAlpha(rim, 220));
    canvas.frame(x, 0, x + 8, 40, withAlpha(rim, 220));
    canvas.clearTransparent();
    return canvas;
}

// The world-map screen, 800 x 600: the map pane's well at (27, 23, 630, 580),
// the calendar's screen holding the day, year and clock counters (the clock's
// last digit ends at x 793), the screen above the mission list (653, 125,
// 783, 367) and room for the menu button at (661, 400).
Canvas worldMapBacking()
{
    Canvas canvas(800, 600);
    plate(canvas, 0, 0, 800, 600, 8, 0x8C51, 0);
    canvas.frame(3, 3, 797, 597, withAlpha(rim, 220));
    canvas.fill(23, 19, 634, 584, hex(0x000000, 255));
    canvas.bevel(21, 17, 636, 586, withAlpha(steelLight, 120), withAlpha(rim, 220));
    screen(canvas, 645, 14, 794, 112);
    screen(canvas, 649, 121, 787, 371);
    hazard(canvas, 649, 440, 787, 456, 8, 0);
    canvas.clearTransparent();
    return canvas;
}

// The month's picture, 24 x 34: one notch per month below a bar in the season's colour.
Canvas monthPicture(int32_t month)
{
    static const uint32_t seasons[4] = {0x8fb8e0, 0x7cc46a, 0xe0c050, 0xc07838};
    Canvas canvas(24, 34);
    canvas.fill(0, 0, 24, 34, hex(0x101418, 255));
    canvas.fill(2, 2, 22, 10, hex(seasons[((month + 1) % 12) / 3], 255));
    for (int32_t i = 0; i <= month; ++i) {
        const int32_t x = 3 + (i % 6) * 3;
        const int32_t y = 14 + (i / 6) * 8;
        canvas.fill(x, y, x + 2, y + 6, hex(0xd0d4d8, 255));
    }
    canvas.frame(0, 0, 24, 34, withAlpha(rim, 220));
    return canvas;
}

// The hour dial, 80 x 44: the sky of the hour over the horizon and the sun or
// moon on its arc (hour 12 at the top).
Canvas hourDial(int32_t hour)
{
    const bool day = hour >= 6 && hour < 18;
    Canvas canvas(80, 44);
    canvas.gradient(0, 0, 80, 34, hex(day ? 0x4a80c0 : 0x0a1230, 255), hex(day ? 0xa8c8e8 : 0x283860, 255));
    canvas.fill(0, 34, 80, 44, hex(0x2c3a1c, 255));
    const float angle = 3.14159265f * static_cast<float>((hour + 6) % 12) / 12.0f;
    const float cx = 40.0f - 30.0f * halcyx::strictCos(angle);
    const float cy = 34.0f - 28.0f * halcyx::strictSin(angle);
    canvas.disc(cx, cy, 5.0f, hex(day ? 0xffe070 : 0xe8ecf0, 255));
    canvas.frame(0, 0, 80, 44, withAlpha(rim, 220));
    return canvas;
}

// Character selection, 800 x 600: the portrait's well (55, 35, 490, 345), the
// sheet's and the story's screens, the arrows' plate and the title's strip.
Canvas characterSelectionBacking()
{
    Canvas canvas(800, 600);
    plate(canvas, 0, 0, 800, 600, 8, 0x5E1C, 0);
    canvas.frame(3, 3, 797, 597, withAlpha(rim, 220));
    canvas.fill(55, 35, 490, 345, hex(0x000000, 255));
    canvas.bevel(53, 33, 492, 347, withAlpha(steelLight, 120), withAlpha(rim, 220));
    screen(canvas, 292, 44, 545, 336);
    screen(canvas, 545, 44, 738, 336);
    canvas.bevel(350, 396, 452, 440, withAlpha(steelLight, 120), withAlpha(rim, 220));
    hazard(canvas, 205, 450, 596, 452, 8, 0);
    hazard(canvas, 205, 482, 596, 484, 8, 0);
    canvas.clearTransparent();
    return canvas;
}

// The strip under the character screen: a 32 x 32 tile of dark steel.
Canvas gameBarFill()
{
    Canvas canvas(32, 32);
    canvas.gradient(0, 0, 32, 32, steelBottom, hex(0x181b1e));
    canvas.grain(0.05f, 0x6BF1);
    canvas.fill(0, 0, 32, 1, withAlpha(steelLight, 60));
    return canvas;
}

void addWorldMapArt(std::vector<std::pair<fs::path, Canvas>>& pictures, const fs::path& gui)
{
    pictures.emplace_back(gui / "back/sel_char.zar", characterSelectionBacking());
    pictures.emplace_back(gui / "back/WorldMap.zar", worldMapBacking());
    for (int32_t month = 0; month < 12; ++month) {
        char name[8];
        std::snprintf(name, sizeof name, "%02d.zar", static_cast<int>(month));
        pictures.emplace_back(gui / "misc/months" / name, monthPicture(month));
    }
    for (int32_t hour = 0; hour < 24; ++hour) {
        char name[8];
        std::snprintf(name, sizeof name, "%02d.zar", static_cast<int>(hour));
        pictures.emplace_back(gui / "misc/hourdial" / name, hourDial(hour));
    }
    pictures.emplace_back(gui / "back/saveload.zar", saveLoadBacking());
    const char* markers[] = {"dest", "encounter", "encounteralt", "enter", "moving", "pos"};
    for (int32_t i = 0; i < 6; ++i)
        pictures.emplace_back(gui / "misc/worldm" / (std::string(markers[i]) + ".zar"), mapMarker(i));
    pictures.emplace_back(gui / "misc/worldm/encounteraltcircle.zar", locationCircle(14));
    pictures.emplace_back(gui / "misc/worldm/location10.zar", locationCircle(10));
    pictures.emplace_back(gui / "misc/worldm/location20.zar", locationCircle(20));
    pictures.emplace_back(gui / "misc/worldm/locations.zar", locationCircle(26));
    pictures.emplace_back(gui / "misc/worldm/locationl.zar", locationCircle(40));
    pictures.emplace_back(gui / "back/wm_TL.zar", mapCorner(false, false));
    pictures.emplace_back(gui / "back/wm_TR.zar", mapCorner(true, false));
    pictures.emplace_back(gui / "back/wm_BL.zar", mapCorner(false, true));
    pictures.emplace_back(gui / "back/wm_BR.zar", mapCorner(true, true));
}

// ---- The in-game chat bar and turn bar

// The chat bar: 800 x 40, the mode label's plate at (13, 10, 126, 32) and the
// entry's screen at (245, 13, 785, 25).
Canvas chatBarBacking()
{
    Canvas canvas(800, 40);
    plate(canvas, 0, 0, 800, 40, 6, 0xC4A7, 0);
    canvas.frame(2, 2, 798, 38, withAlpha(rim, 200));
    canvas.fill(11, 8, 128, 34, hex(0x000000, 80));
    canvas.bevel(11, 8, 128, 34, withAlpha(rim, 200), withAlpha(steelLight, 90));
    hazard(canvas, 140, 12, 232, 28, 8, 0);
    screen(canvas, 243, 11, 787, 27);
    canvas.clearTransparent();
    return canvas;
}

// The turn bar: 120 x 44, the label band at (11, 4, 112, 17); the own turn has
// the clock's screen at (7, 29, 35, 39) and room for two 36 x 20 buttons at
// x 39 and 78, the other turn the waiting bar's well at (5, 20, 115, 23).
Canvas turnBarBacking(bool ownTurn)
{
    Canvas canvas(120, 44);
    plate(canvas, 0, 0, 120, 44, 5, ownTurn ? 0xE11D : 0x07E4, 0);
    canvas.frame(1, 1, 119, 43, withAlpha(rim, 200));
    canvas.fill(9, 3, 114, 18, hex(0x000000, 90));
    if (ownTurn) {
        screen(canvas, 7, 29, 35, 39);
    } else {
        canvas.fill(4, 19, 116, 24, well);
        hazard(canvas, 5, 28, 115, 40, 8, 2);
    }
    canvas.clearTransparent();
    return canvas;
}

// The turn bar's button: 36 x 20, a steel key with an amber lamp when pressed.
Canvas endTurnButton(bool pressed)
{
    Canvas canvas(36, 20);
    canvas.set(0, 0, 36, 20, rim);
    canvas.gradient(1, 1, 35, 19, pressed ? steelBottom : steelTop, pressed ? steelTop : steelBottom);
    canvas.bevel(1, 1, 35, 19, withAlpha(steelLight, pressed ? 40 : 110), withAlpha(rim, 180));
    if (pressed)
        canvas.glow(18.0f, 10.0f, 12.0f, withAlpha(amber, 90));
    canvas.clearTransparent();
    return canvas;
}

// Adds the chat bar's and the turn bar's pictures.
void addChatAndTurnBarArt(std::vector<std::pair<fs::path, Canvas>>& pictures, const fs::path& gui)
{
    pictures.emplace_back(gui / "back/chat_bar.zar", chatBarBacking());
    pictures.emplace_back(gui / "back/end_turn.zar", turnBarBacking(true));
    pictures.emplace_back(gui / "back/other_turn.zar", turnBarBacking(false));
    pictures.emplace_back(gui / "btn/endtrn_up.zar", endTurnButton(false));
    pictures.emplace_back(gui / "btn/endtrn_dn.zar", endTurnButton(true));
}

} // namespace

int generateWidgetArt(const GeneratorContext& context)
{
    const fs::path gui = context.output / "core/gui";
    struct Size {
        const char* folder;
        int32_t width;
        int32_t height;
        int32_t captionLeft;
    };
    // Each face reaches a little past the caption room the button gives its size.
    const Size sizes[] = {{"big", 240, 42, 57}, {"med", 160, 23, 32}, {"small", 128, 23, 32}};
    std::vector<std::pair<fs::path, Canvas>> pictures;
    for (const Size& size : sizes) {
        const fs::path folder = gui / "btn" / size.folder;
        for (int32_t n = 0; n <= 10; ++n)
            pictures.emplace_back(folder / (std::to_string(n) + ".zar"),
                                  buttonFace(size.width, size.height, size.captionLeft, n));
        pictures.emplace_back(folder / "up.zar", upOverlay(size.width, size.height));
        pictures.emplace_back(folder / "dn.zar", downOverlay(size.width, size.height, size.captionLeft));
    }
    pictures.emplace_back(gui / "btn/check_up.zar", checkBox(false));
    pictures.emplace_back(gui / "btn/check_dn.zar", checkBox(true));
    pictures.emplace_back(gui / "misc/slider.zar", sliderKnob());
    pictures.emplace_back(gui / "font/spin_large.zar", digitStrip(14, 20));
    // Small digits 8 wide: the calendar's four-digit clock at x 753 fits the world map's screen.
    pictures.emplace_back(gui / "font/spin_small.zar", digitStrip(8, 13));
    pictures.emplace_back(gui / "back/error.zar", errorBacking());
    pictures.emplace_back(gui / "back/input_single.zar", inputBacking());
    pictures.emplace_back(gui / "misc/drop_down.zar", dropDown());
    pictures.emplace_back(gui / "back/multi-take.zar", multiTakeBacking());
    pictures.emplace_back(gui / "back/Perks.zar", perksBacking());
    pictures.emplace_back(gui / "back/pause.zar", pauseBacking());
    pictures.emplace_back(gui / "back/player_list.zar", playerListBacking());
    pictures.emplace_back(gui / "btn/roundsm_up.zar", roundButton(30, false));
    pictures.emplace_back(gui / "btn/roundsm_dn.zar", roundButton(30, true));
    pictures.emplace_back(gui / "btn/roundlg_up.zar", roundButton(52, false));
    pictures.emplace_back(gui / "btn/roundlg_dn.zar", roundButton(52, true));
    pictures.emplace_back(gui / "misc/multiplayer_color.zar", colourSwatch());
    addChatAndTurnBarArt(pictures, gui);
    addWorldMapArt(pictures, gui);
    for (const auto& [path, canvas] : pictures)
        if (!canvas.writeZar(path))
            return fail("cannot write " + path.string());
    // Asked for with its extension.
    if (!gameBarFill().writePng(gui / "back/game_bar_fill.png"))
        return fail("cannot write " + (gui / "back/game_bar_fill.png").string());
    return 0;
}

} // namespace kyvcontent
