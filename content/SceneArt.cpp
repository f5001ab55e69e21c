/*
 * Paints a set of full-screen pictures in code and writes them as JPEG files. Small drawing
 * helpers add one element each (sky, ridge, ruins, figure) to a Canvas, and the scene painters
 * call them from back to front, so the order of calls decides what hides what. One canvas serves
 * all pictures, and each painter therefore begins by resetting it. Irregular shapes come from
 * noise calls whose seeds are written in the scenes. generateSceneArt runs two lists of painters:
 * for the wait pictures it adds the finish, progress band and place name itself, while the
 * front-end painters do their own finishing and lettering.
 */
#include "content/SceneArt.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/Canvas.h"
#include "content/Lettering.h"

namespace kyvcontent {
namespace {

namespace fs = std::filesystem;

// The scenes place things by plain pixel numbers meant for 800 x 600, so changing these two sizes
// does not rescale the art.
constexpr int32_t W = 800;
constexpr int32_t H = 600;
constexpr int32_t kQuality = 88;

using Corners = std::vector<std::pair<float, float>>;

// ---- Scene pieces.

void sky(Canvas& c, Rgba top, Rgba horizon, Rgba ground, int32_t horizonY)
{
    // Both gradients use the horizon colour where they meet at horizonY, so sky and ground join
    // without a visible edge.
    c.gradient(0, 0, W, horizonY, top, horizon);
    c.gradient(0, horizonY, W, H, horizon, ground);
}

// Ragged clouds: noise above a threshold, thicker towards the top.
void clouds(Canvas& c, Rgba colour, float cover, int32_t bottom, uint32_t seed)
{
    for (int32_t y = 0; y < bottom; ++y)
        for (int32_t x = 0; x < W; ++x) {
            // Scaling y by 2.2 makes the noise change faster downwards than sideways, which
            // stretches the clouds into flat banks.
            const float n = fractalNoise(static_cast<float>(x), static_cast<float>(y) * 2.2f, 160, 4, seed);
            // The noise counts from 1 - cover upwards and reaches full strength 0.18 later: with a
            // cover of 0.38 a cloud begins at 0.62 and is solid from 0.80.
            const float v = (n - (1 - cover)) / 0.18f;
            // The height factor runs from 1 at the top row to nearly 0.4 at the bottom one, so a
            // cloud at half height has 0.7 of its strength.
            if (v > 0)
                c.blend(x, y, colour,
                        std::min(v, 1.0f) * (1 - static_cast<float>(y) / static_cast<float>(bottom) * 0.6f));
        }
}

void stars(Canvas& c, int32_t count, int32_t bottom, uint32_t seed)
{
    for (int32_t i = 0; i < count; ++i) {
        const float x = hashNoise(i, 1, seed) * W;
        const float y = hashNoise(i, 2, seed) * static_cast<float>(bottom);
        const float b = 90 + hashNoise(i, 3, seed) * 150;
        c.disc(x, y, 0.7f, hex(0xdde6ff, b));
    }
}

// A ridge line: everything below a noisy horizon at about baseY.
void ridge(Canvas& c, float baseY, float amplitude, float cell, uint32_t seed, Rgba colour)
{
    // Rows count downwards, so subtracting the noise lifts the ridge above baseY. With baseY 380,
    // amplitude 70 and a noise of 0.5 the edge lies at row 345.
    c.belowRidge([&](float x) { return baseY - amplitude * fractalNoise(x, 0, cell, 4, seed); }, colour);
}

// Broken buildings standing on baseY between two x positions.
void ruins(Canvas& c, float baseY, float from, float to, uint32_t seed, Rgba colour, float scale = 1)
{
    // Walks from left to right, one building per turn, until x passes the end. The last building
    // may reach beyond it, which is why full-width calls run from about -10 to 810 and leave no
    // gap at the picture's edges.
    float x = from;
    int32_t i = 0;
    while (x < to) {
        const float w = (24 + hashNoise(i, 1, seed) * 50) * scale;
        const float h = (30 + hashNoise(i, 2, seed) * 90) * scale;
        // One value decides two things: how many steps the roof line has, and whether the building
        // gets windows at all, which takes more than 0.4 and a scale of at least 1.
        const float broken = hashNoise(i, 3, seed);
        // The outline starts at the foot of the left wall and goes round over the roof to the
        // right foot. Corners must be added in that order or the polygon crosses itself.
        Corners shape = {{x, baseY}, {x, baseY - h}};
        // A jagged top: a few steps down and up.
        const int32_t steps = 2 + static_cast<int32_t>(broken * 4);
        // Inner roof corners only: 4 steps add 3 corners, at a quarter, half and three quarters of
        // the width. Hash channels from 11 up keep them independent of channels 1 to 5, used for
        // the building itself.
        for (int32_t s = 1; s < steps; ++s) {
            const float sx = x + w * static_cast<float>(s) / static_cast<float>(steps);
            shape.emplace_back(sx, baseY - h + hashNoise(i, 10 + s, seed) * h * 0.45f);
        }
        // The right wall ends between half and full height for a hash from 0 to 1, so the roof
        // line tends to slope down to the right.
        shape.emplace_back(x + w, baseY - h * (0.5f + 0.5f * hashNoise(i, 4, seed)));
        shape.emplace_back(x + w, baseY);
        c.polygon(shape, colour);
        // Empty windows show the sky's glow through.
        if (scale >= 1 && broken > 0.4f)
            for (float wy = baseY - h + 14 * scale; wy < baseY - 10 * scale; wy += 16 * scale)
                for (float wx = x + 5 * scale; wx < x + w - 8 * scale; wx += 12 * scale)
                    if (hashNoise(static_cast<int32_t>(wx), static_cast<int32_t>(wy), seed) > 0.55f)
                        c.fill(static_cast<int32_t>(wx), static_cast<int32_t>(wy), static_cast<int32_t>(wx + 4 * scale),
                               static_cast<int32_t>(wy + 6 * scale), hex(0xff8a3a, 60));
        // A random gap separates this building from the next; the counter i then gives the next
        // one fresh hash values.
        x += w + hashNoise(i, 5, seed) * 30 * scale;
        ++i;
    }
}

// Draws one limb and then calls itself for two thinner, shorter ones from its tip. The limb at
// depth 0 is still drawn but does not fork, so a start at depth 3 gives 1 + 2 + 4 + 8 = 15 lines.
// Each extra level doubles the work of the one before.
void branch(Canvas& c, float x, float y, float angle, float length, float width, int32_t depth, uint32_t seed,
            Rgba colour)
{
    const float ex = x + std::cos(angle) * length;
    // The sine is subtracted because rows grow downwards; an angle of a quarter turn then points
    // straight up.
    const float ey = y - std::sin(angle) * length;
    c.line(x, y, ex, ey, width, colour);
    if (depth == 0)
        return;
    for (int32_t k = 0; k < 2; ++k) {
        // The first limb turns by a negative angle, to the right of an upright parent, and the
        // second to the left, each by at least 0.35 radians if the hash is not negative, so the
        // fork stays open.
        const float turn = (k == 0 ? -1.0f : 1.0f) * (0.35f + hashNoise(depth, k, seed) * 0.5f);
        // The first child keeps the seed and differs from its parent through depth; the second
        // adds 17, so the two sides of the tree do not mirror each other.
        branch(c, ex, ey, angle + turn, length * (0.55f + hashNoise(k, depth, seed + 3) * 0.2f), width * 0.6f,
               depth - 1, seed + static_cast<uint32_t>(k) * 17u, colour);
    }
}

// A burned tree: a bare trunk forking into broken branches.
void deadTree(Canvas& c, float x, float baseY, float height, uint32_t seed, Rgba colour)
{
    // 1.5708 is a quarter turn, straight up; a hash of 0.5 leaves the trunk upright and other
    // values tilt it slightly. The trunk takes only half the height, since the forks add the rest.
    branch(c, x, baseY, 1.5708f + (hashNoise(0, 0, seed) - 0.5f) * 0.2f, height * 0.5f, height / 18, 3, seed, colour);
}

// A leaning column of smoke, swelling and wavering as it rises.
void smoke(Canvas& c, float x, float baseY, float height, Rgba colour, uint32_t seed)
{
    // Lays 36 soft puffs over each other from the base to the top. Dividing by 35 makes t run from
    // exactly 0 to exactly 1.
    for (int32_t i = 0; i < 36; ++i) {
        const float t = static_cast<float>(i) / 35;
        // The phase is hashed once for the whole column, so the puffs form one smooth wave. The
        // factor t keeps the foot fixed at x.
        const float sway = std::sin(t * 5 + hashNoise(0, 0, seed) * 6) * 14 * t;
        // Squaring t bends the column: halfway up it has drifted right by 0.15 of the height, at
        // the top by 0.6. The scatter of single puffs also grows with t.
        const float px = x + t * t * height * 0.6f + sway + (hashNoise(i, 1, seed) - 0.5f) * 16 * t;
        const float py = baseY - t * height;
        // Puffs widen and thin out as they rise. For a height of 260 and an alpha of 110 the
        // radius grows from 10 to about 93, while the alpha drops from 88 to 22.
        c.glow(px, py, 10 + t * height * 0.32f, withAlpha(colour, colour.a * 0.8f * (1 - t * 0.75f)));
    }
}

// Stands a flame with its foot at row y; size is half its width and half its height, so size 12
// reaches 24 pixels up. The glow goes down first and the pale core last, as each is painted over
// the one before.
void fire(Canvas& c, float x, float y, float size)
{
    c.glow(x, y - size * 0.3f, size * 3.5f, hex(0xff6a1a, 70));
    c.polygon({{x - size, y},
               {x - size * 0.4f, y - size * 1.2f},
               {x, y - size * 2},
               {x + size * 0.5f, y - size},
               {x + size, y}},
              hex(0xff8c28, 230));
    c.polygon({{x - size * 0.5f, y}, {x, y - size * 1.2f}, {x + size * 0.5f, y}}, hex(0xffe08a, 230));
}

// A figure in silhouette, feet at (x, baseY), about 100 x scale pixels tall.
// Poses: 0 marching with a rifle slung, 1 standing with the head bowed,
// 2 as 1 with long hair tied back, 3 a rifle raised over the head.
void figure(Canvas& c, float x, float baseY, float s, Rgba colour, int32_t pose)
{
    // Everything but the feet is measured down from top in units of s, which keeps the proportions
    // at any scale. For feet at row 470 and s of 0.7, top is row 400.
    const float top = baseY - 100 * s;
    // The two standing poses lower the head by 4 units and push it 3 units forward, which is what
    // makes it look bowed.
    const float headY = top + 9 * s + (pose == 1 || pose == 2 ? 4 * s : 0);
    const float headX = x + (pose == 1 || pose == 2 ? 3 * s : 0);
    c.disc(headX, headY, 8 * s, colour);
    // Helmet brim (not for the long hair).
    if (pose != 2)
        c.polygon({{headX - 11 * s, headY - 1 * s},
                   {headX - 8 * s, headY - 9 * s},
                   {headX + 8 * s, headY - 9 * s},
                   {headX + 11 * s, headY - 1 * s}},
                  colour);
    else
        c.polygon({{headX - 7 * s, headY - 3 * s},
                   {headX - 16 * s, headY + 12 * s},
                   {headX - 11 * s, headY + 14 * s},
                   {headX - 3 * s, headY + 4 * s}},
                  colour);
    // Pose 2 has a slimmer trunk. The standing arms below start from shoulder as well, so they
    // follow the change.
    const float shoulder = pose == 2 ? 12 * s : 15 * s;
    const float waist = pose == 2 ? 8 * s : 11 * s;
    c.polygon({{x - shoulder, top + 20 * s},
               {x + shoulder, top + 20 * s},
               {x + waist, top + 55 * s},
               {x - waist, top + 55 * s}},
              colour);
    if (pose == 0) {
        // The legs begin at 54 units while the trunk ends at 55; the overlap hides the joint.
        c.line(x - 4 * s, top + 54 * s, x - 14 * s, baseY, 7 * s, colour);
        c.line(x + 4 * s, top + 54 * s, x + 12 * s, baseY, 7 * s, colour);
        c.line(x + 12 * s, top + 22 * s, x + 6 * s, top + 58 * s, 5 * s, colour);
        c.line(x - 8 * s, top + 16 * s, x + 26 * s, top - 12 * s, 3 * s, colour); // the rifle
        c.polygon({{x - 22 * s, top + 22 * s},
                   {x - 12 * s, top + 20 * s},
                   {x - 10 * s, top + 45 * s},
                   {x - 22 * s, top + 44 * s}},
                  colour); // the pack
    } else if (pose == 3) {
        c.line(x - 5 * s, top + 54 * s, x - 10 * s, baseY, 7 * s, colour);
        c.line(x + 5 * s, top + 54 * s, x + 10 * s, baseY, 7 * s, colour);
        // Both arms end 8 units above top, close to the line of the rifle drawn next, so the hands
        // seem to hold it.
        c.line(x - 13 * s, top + 22 * s, x - 18 * s, top - 8 * s, 5 * s, colour);
        c.line(x + 13 * s, top + 22 * s, x + 18 * s, top - 8 * s, 5 * s, colour);
        c.line(x - 34 * s, top - 10 * s, x + 30 * s, top - 6 * s, 3.5f * s, colour);
    } else {
        // Poses 1 and 2 share these limbs, and so would any value other than 0 and 3.
        c.line(x - 5 * s, top + 54 * s, x - 7 * s, baseY, 7 * s, colour);
        c.line(x + 5 * s, top + 54 * s, x + 7 * s, baseY, 7 * s, colour);
        c.line(x - shoulder + 2 * s, top + 22 * s, x - shoulder - 1 * s, top + 60 * s, 5 * s, colour);
        c.line(x + shoulder - 2 * s, top + 22 * s, x + shoulder + 1 * s, top + 60 * s, 5 * s, colour);
        c.line(x + shoulder + 2 * s, top + 62 * s, x + shoulder + 8 * s, baseY, 2.5f * s, colour); // rifle, butt down
    }
}

// Draws count thin streaks that lean left: one of length 20 falls 20 rows and moves 5 pixels
// sideways.
void rain(Canvas& c, int32_t count, Rgba colour, uint32_t seed)
{
    for (int32_t i = 0; i < count; ++i) {
        // The starting points spread 50 pixels past both sides, so slanting streaks also enter
        // from the right edge and no dry wedge is left there.
        const float x = hashNoise(i, 1, seed) * (W + 100) - 50;
        const float y = hashNoise(i, 2, seed) * H;
        const float l = 10 + hashNoise(i, 3, seed) * 16;
        c.line(x, y, x - l * 0.25f, y + l, 1.0f, colour);
    }
}

// Scatters sparks between the rows top and bottom. Each is a small bright disc over a fainter glow
// five times as wide, so the glow has to come first.
void embers(Canvas& c, int32_t count, int32_t top, int32_t bottom, uint32_t seed)
{
    for (int32_t i = 0; i < count; ++i) {
        const float x = hashNoise(i, 1, seed) * W;
        const float y = static_cast<float>(top) + hashNoise(i, 2, seed) * static_cast<float>(bottom - top);
        const float r = 0.6f + hashNoise(i, 3, seed) * 1.2f;
        c.glow(x, y, r * 5, hex(0xff7a20, 80));
        c.disc(x, y, r, hex(0xffc070, 220));
    }
}

// A radio mast of lattice steel.
void mast(Canvas& c, float x, float baseY, float height, Rgba colour)
{
    // The two legs stand a seventh of the height apart at the foot and meet at the tip.
    const float half = height / 14;
    c.line(x - half, baseY, x, baseY - height, 2, colour);
    c.line(x + half, baseY, x, baseY - height, 2, colour);
    // Each turn draws one crossed pair of braces over 8 percent of the height. The widths w0 and
    // w1 shrink by the same straight line as the legs, so the ends of the braces land on them.
    for (float t = 0.05f; t < 0.95f; t += 0.08f) {
        const float y0 = baseY - t * height;
        const float y1 = baseY - (t + 0.08f) * height;
        const float w0 = half * (1 - t);
        const float w1 = half * (1 - t - 0.08f);
        c.line(x - w0, y0, x + w1, y1, 1, colour);
        c.line(x + w0, y0, x - w1, y1, 1, colour);
    }
    c.glow(x, baseY - height, 8, hex(0xff3020, 200));
}

// Draws twelve leaning posts about 70 pixels apart, then three wires over the eleven spans between
// them.
void fence(Canvas& c, float baseY, uint32_t seed, Rgba colour)
{
    for (int32_t i = 0; i < 12; ++i) {
        const float x = 20 + static_cast<float>(i) * 70 + hashNoise(i, 1, seed) * 10;
        const float lean = (hashNoise(i, 2, seed) - 0.5f) * 12;
        c.line(x, baseY, x + lean, baseY - 46, 4, colour);
    }
    for (int32_t k = 0; k < 3; ++k)
        for (int32_t i = 0; i < 11; ++i) {
            // The spans start from the even spacing, not from the shifted posts, so each wire runs
            // on unbroken from pixel 20 to 790.
            const float x0 = 20 + static_cast<float>(i) * 70;
            const float sag = 4 + hashNoise(i, k, seed) * 6;
            // The wires hang 12, 25 and 38 pixels above the ground, below the post tops at 46.
            // Each span is two straight lines meeting at a lowest point 4 or more pixels down.
            const float y = baseY - 12 - static_cast<float>(k) * 13;
            c.line(x0, y, x0 + 35, y + sag, 1, colour);
            c.line(x0 + 35, y + sag, x0 + 70, y, 1, colour);
        }
}

// A grave marker: a rifle upright in the ground with a helmet on it.
void fallenMarker(Canvas& c, float x, float baseY, float s, Rgba colour)
{
    c.line(x, baseY, x, baseY - 70 * s, 4 * s, colour);
    c.line(x, baseY - 30 * s, x + 6 * s, baseY - 4 * s, 3 * s, colour);
    c.disc(x, baseY - 72 * s, 12 * s, colour);
    c.polygon({{x - 16 * s, baseY - 70 * s},
               {x + 16 * s, baseY - 70 * s},
               {x + 12 * s, baseY - 76 * s},
               {x - 12 * s, baseY - 76 * s}},
              colour);
    // A low mound over the foot of the rifle. The parts share one colour, so they merge into a
    // single silhouette.
    c.polygon({{x - 26 * s, baseY}, {x - 14 * s, baseY - 10 * s}, {x + 16 * s, baseY - 9 * s}, {x + 30 * s, baseY}},
              colour);
}

// The post leans 2 units over its height of 40 and the bar tilts against it, so the marker does
// not look new.
void cross(Canvas& c, float x, float baseY, float s, Rgba colour)
{
    c.line(x, baseY, x + 2 * s, baseY - 40 * s, 4 * s, colour);
    c.line(x - 12 * s, baseY - 28 * s, x + 13 * s, baseY - 30 * s, 4 * s, colour);
}

// The station: platform, canopy on posts, lamps, rails running into the distance.
void station(Canvas& c)
{
    const Rgba dark = hex(0x0b0c0e);
    // Rails converging to a point on the horizon.
    const float vx = 520;
    // The vanishing point lies on row 330, the horizon that trainStation gives to sky; the two
    // must change together.
    const float vy = 330;
    // Each rail is a fixed offset from the vanishing point, scaled by 0.04 at the horizon and 2.6
    // at the bottom. The offset -180 runs from about pixel 513 to pixel 52.
    for (float r : {-180.0f, -110.0f, 110.0f, 180.0f})
        c.line(vx + r * 0.04f, vy, vx + r * 2.6f, H, 2.5f, hex(0x8a8f94, 160));
    for (int32_t i = 0; i < 18; ++i) {
        // Squaring crowds the sleepers towards the horizon, as perspective does: of 18 sleepers,
        // the one at index 8 has gone only 22 percent of the way down.
        const float t = std::pow(static_cast<float>(i) / 17, 2.0f);
        const float y = vy + (H - vy) * t;
        const float half = 20 + 520 * t;
        c.line(vx - half, y, vx + half, y, 1 + 5 * t, hex(0x1a1510, 200));
    }
    // The platform on the left.
    c.polygon({{0, 420}, {430, 345}, {450, 352}, {0, 470}}, hex(0x3a3632));
    // The front face of the platform, sharing its upper edge with the surface painted before it.
    c.polygon({{0, 470}, {450, 352}, {450, 360}, {0, 600}}, hex(0x1c1a18));
    // Canopy and posts.
    c.polygon({{0, 140}, {470, 280}, {470, 292}, {0, 190}}, dark);
    // Posts run from near to far as t goes from 0 to 1. The first is 310 pixels tall and 8 wide,
    // the last 70 tall and 3 wide, and the lamps shrink along with them.
    for (int32_t i = 0; i < 6; ++i) {
        const float t = static_cast<float>(i) / 5;
        const float x = 40 + t * 380;
        const float top = 150 + t * 132;
        const float bottom = 460 - t * 108;
        c.line(x, top, x, bottom, 8 - 5 * t, dark);
        c.glow(x + 12 - t * 6, top + 16, 60 - 40 * t, hex(0xffc060, 90));
        c.disc(x + 12 - t * 6, top + 16, 4 - 2.5f * t, hex(0xffe0a0));
    }
    // A derelict engine waiting at the far end.
    c.polygon(
        {{560, 330}, {640, 330}, {640, 300}, {612, 300}, {612, 284}, {598, 284}, {598, 300}, {570, 300}, {560, 312}},
        dark);
    c.glow(566, 322, 14, hex(0xffd080, 120));
}

// The dark band behind the progress bar of a wait picture (57 to 75 px above the bottom).
void progressBand(Canvas& c)
{
    // Covers rows 518 to 550, 7 pixels more than the progress bar needs above and below; thin
    // bright lines then mark both edges.
    c.fill(0, H - 82, W, H - 50, hex(0x050607, 225));
    c.fill(0, H - 83, W, H - 82, hex(0xf0a030, 110));
    c.fill(0, H - 50, W, H - 49, hex(0xf0a030, 60));
}

// Darkens the edges and adds grain over what is painted so far. Bands and lettering that must stay
// crisp are therefore drawn after this call.
void finish(Canvas& c, float vignette, uint32_t seed)
{
    c.vignette(vignette);
    c.grain(5, seed);
}

// ---- The scenes.

// Dusk over burned hills.
void ashfield(Canvas& c)
{
    c.reset(hex(0));
    sky(c, hex(0x1c1420), hex(0xd8772c), hex(0x120c08), 380);
    c.glow(230, 360, 260, hex(0xffb040, 110));
    c.disc(230, 362, 34, hex(0xffd890));
    clouds(c, hex(0x2a1a1c, 200), 0.38f, 300, 11);
    // The ridges go from far to near, each lower and darker than the last, which gives the depth.
    ridge(c, 380, 70, 220, 3, hex(0x3a2420));
    ridge(c, 430, 60, 160, 4, hex(0x231614));
    for (int32_t i = 0; i < 7; ++i)
        deadTree(c, 60 + static_cast<float>(i) * 115 + hashNoise(i, 0, 5) * 40, 470 + hashNoise(i, 1, 5) * 20,
                 90 + hashNoise(i, 2, 5) * 70, 40 + static_cast<uint32_t>(i), hex(0x0c0808));
    ridge(c, 500, 20, 120, 6, hex(0x0e0a08));
    embers(c, 40, 300, 500, 7);
}

// Night over a ruined town, fires in the streets.
void nightTown(Canvas& c)
{
    c.reset(hex(0));
    sky(c, hex(0x02040c), hex(0x1a2440), hex(0x06070a), 400);
    stars(c, 260, 330, 21);
    c.glow(620, 110, 70, hex(0xc8d8ff, 60));
    c.disc(620, 110, 22, hex(0xe6ecff));
    // A darker disc set 8 pixels right and 6 up covers most of the moon and leaves a crescent at
    // its lower left.
    c.disc(628, 104, 20, hex(0x0c1428, 200));
    ruins(c, 430, -10, 810, 22, hex(0x10131c));
    smoke(c, 300, 430, 260, hex(0x30282a, 110), 23);
    smoke(c, 560, 440, 200, hex(0x30282a, 90), 24);
    // The nearer row is larger and darker and comes after the smoke, so the columns seem to rise
    // from behind it.
    ruins(c, 480, -20, 820, 25, hex(0x07080c), 1.4f);
    // The first two fires burn at the same x as the two smoke columns above; move them in pairs.
    fire(c, 300, 440, 12);
    fire(c, 560, 446, 9);
    fire(c, 140, 470, 7);
    c.fill(0, 480, W, H, hex(0x050508));
}

// Morning fog over a wire fence, a grey-green wash.
void fogFence(Canvas& c)
{
    c.reset(hex(0));
    sky(c, hex(0x5a6a5e), hex(0xa8b4a0), hex(0x2a3028), 360);
    ridge(c, 340, 50, 260, 31, hex(0x7a8876));
    // Painted after the far ridge and down to row 420, these clouds veil it as fog. The things
    // drawn later stand clear in front.
    clouds(c, hex(0xc8d0c0, 120), 0.5f, 420, 32);
    ridge(c, 400, 40, 200, 33, hex(0x4e5a4c));
    mast(c, 610, 400, 200, hex(0x3a423a));
    fence(c, 470, 34, hex(0x1a1e1a));
    ridge(c, 480, 12, 90, 35, hex(0x222820));
}

// A red sky full of smoke.
void emberSky(Canvas& c)
{
    c.reset(hex(0));
    sky(c, hex(0x1a0606), hex(0x9a2a10), hex(0x0e0604), 420);
    for (int32_t i = 0; i < 5; ++i)
        smoke(c, 80 + static_cast<float>(i) * 160, 430, 300 + hashNoise(i, 0, 41) * 120, hex(0x1a1010, 150),
              42 + static_cast<uint32_t>(i));
    ridge(c, 440, 50, 180, 43, hex(0x200a06));
    ruins(c, 470, 380, 820, 44, hex(0x0c0504));
    // The fires stay at x 60 to 330, left of the ruins, which start at 380.
    for (int32_t i = 0; i < 4; ++i)
        fire(c, 60 + static_cast<float>(i) * 90, 470 + hashNoise(i, 1, 45) * 20, 8 + hashNoise(i, 2, 45) * 6);
    embers(c, 80, 100, 480, 46);
}

// A storm: steel-blue clouds and slanting rain.
void storm(Canvas& c)
{
    c.reset(hex(0));
    sky(c, hex(0x161c26), hex(0x4a5a6c), hex(0x0c1014), 380);
    clouds(c, hex(0x0e1218, 220), 0.55f, 360, 51);
    ridge(c, 400, 80, 240, 52, hex(0x1e262e));
    mast(c, 180, 420, 240, hex(0x0c0f12));
    ridge(c, 460, 30, 140, 53, hex(0x0c1014));
    // The two strokes of the lightning share the point (540, 90), so they read as one bent bolt.
    c.line(520, 0, 540, 90, 2, hex(0xdfe8ff, 200));
    c.line(540, 90, 516, 150, 2, hex(0xdfe8ff, 180));
    c.glow(530, 80, 120, hex(0xaac0ff, 40));
    rain(c, 700, hex(0x9aaabb, 70), 54);
}

// Violet twilight; the squad crosses a ridge.
void twilightSquad(Canvas& c)
{
    c.reset(hex(0));
    sky(c, hex(0x140e24), hex(0x8a4a6a), hex(0x0a0810), 400);
    stars(c, 120, 200, 61);
    clouds(c, hex(0x3a2440, 150), 0.35f, 320, 62);
    ridge(c, 410, 60, 260, 63, hex(0x2a1a30));
    c.belowRidge([](float x) { return 470 - 40 * std::sin(x / 260) - 10 * valueNoise(x, 0, 40, 64); }, hex(0x0c0810));
    // The squad's feet follow the same sine curve as the ridge above, 2 pixels lower: at x 260
    // they stand near row 438. Changing one formula without the other would leave the figures
    // floating or buried.
    for (int32_t i = 0; i < 4; ++i)
        figure(c, 260 + static_cast<float>(i) * 70, 470 - 40 * std::sin((260 + static_cast<float>(i) * 70) / 260) + 2,
               0.7f, hex(0x0c0810), 0);
}

// Dust and a wrecked half-track in a dry valley.
void dustValley(Canvas& c)
{
    c.reset(hex(0));
    sky(c, hex(0x8a7a62), hex(0xd8b888), hex(0x4a3a28), 360);
    c.glow(620, 150, 200, hex(0xfff0c0, 100));
    ridge(c, 360, 40, 300, 71, hex(0xa88a66));
    ridge(c, 420, 50, 220, 72, hex(0x7a6044));
    // The wreck.
    const Rgba wreck = hex(0x2a2018);
    c.polygon({{300, 470}, {310, 430}, {380, 424}, {400, 400}, {460, 398}, {480, 430}, {520, 434}, {530, 470}}, wreck);
    for (float wx : {330.0f, 370.0f, 480.0f, 510.0f})
        c.disc(wx, 470, 14, hex(0x1a140e));
    // The smoke starts at row 400, at the roof of the wreck. The ridge that follows is painted in
    // front of both.
    smoke(c, 440, 400, 160, hex(0x3a3028, 80), 73);
    ridge(c, 490, 14, 100, 74, hex(0x5a4630));
    // With a bottom of 600 this thin layer covers the whole picture, the wreck included, and so
    // acts as dust in the air.
    clouds(c, hex(0xe0c8a0, 60), 0.45f, 600, 75);
}

// ---- Front-end pictures.

void titleScreen(Canvas& c, const GeneratorContext& context)
{
    c.reset(hex(0));
    sky(c, hex(0x0c0a10), hex(0xb85a22), hex(0x0a0604), 400);
    c.glow(180, 390, 320, hex(0xff9a3a, 120));
    c.disc(180, 392, 46, hex(0xffcf88));
    clouds(c, hex(0x1e1418, 210), 0.4f, 330, 81);
    ridge(c, 400, 60, 240, 82, hex(0x3a2018));
    smoke(c, 420, 420, 280, hex(0x1c1214, 140), 83);
    ruins(c, 440, -10, 560, 84, hex(0x1a0e0c));
    ridge(c, 490, 30, 160, 85, hex(0x0e0806));
    for (int32_t i = 0; i < 5; ++i)
        figure(c, 70 + static_cast<float>(i) * 62, 500 - 6 * std::sin(static_cast<float>(i)), 0.62f, hex(0x0a0604), 0);
    embers(c, 50, 150, 500, 86);
    // The right side stays calm for the menu: a dark steel wall with a faint edge.
    for (int32_t x = 500; x < W; ++x) {
        // The wall fades in over 40 pixels: at x 520 the alpha is about 118, and from 540 on,
        // where the bright edge line stands, it is the full 235.
        const float t = std::min(1.0f, static_cast<float>(x - 500) / 40);
        for (int32_t y = 0; y < H; ++y)
            c.blend(x, y, hex(0x08090a, 235 * t));
    }
    c.fill(540, 30, 541, 520, hex(0xf0a030, 90));
    c.fill(W - 18, 30, W - 17, 520, hex(0xf0a030, 50));
    // The bottom stays dark for the two text lines.
    c.gradient(0, H - 60, W, H, hex(0x000000, 0), hex(0x000000, 230));
    // Comes before the lettering, so grain and darkened edges do not touch the name.
    finish(c, 0.35f, 87);
    // The game's name.
    const Lettering big(context.fontFolder / "DejaVuSans-Bold.ttf", 62);
    const Lettering small(context.fontFolder / "DejaVuSansCondensed-Bold.ttf", 34);
    const std::string first = "CINDERMARCH";
    const std::string second = "S K I R M A R K";
    const int32_t firstWidth = big.measure(first, 1);
    // Centres the name in the 520 pixels left of the wall but never closer than 16 to the edge: a
    // width of 480 starts at 20, while 500 would give 10 and starts at 16.
    const int32_t left = std::max(16, (520 - firstWidth) / 2);
    // Four faint copies, the farthest first, overlap into a shadow that is deepest next to the
    // letters.
    for (int32_t d = 4; d >= 1; --d)
        big.draw(c, left + d, 130 + d, first, hex(0x000000, 90), 1);
    big.draw(c, left, 130, first, hex(0xf4b050), 1);
    // The second line is centred on the first, not on the picture, and the bar below takes the
    // first line's exact width.
    const int32_t secondLeft = left + (firstWidth - small.measure(second)) / 2;
    small.draw(c, secondLeft + 2, 182, second, hex(0x000000, 160));
    small.draw(c, secondLeft, 180, second, hex(0xd8dde0));
    c.fill(left, 194, left + firstWidth, 196, hex(0xf0a030, 200));
}

// An end picture: a scene with a stencilled word near the top. The end screens write their
// outcome over rows 50 to 75 and their column headings from row 165: the word stands between.
void headline(Canvas& c, const GeneratorContext& context, const std::string& text, Rgba colour)
{
    constexpr int32_t baseline = 140;
    const Lettering letters(context.fontFolder / "DejaVuSansCondensed-Bold.ttf", 48);
    // The letter spacing of 6 must be the same here and in both draw calls, or the word would no
    // longer be centred.
    const int32_t width = letters.measure(text, 6);
    const int32_t x = (W - width) / 2;
    letters.draw(c, x + 3, baseline + 3, text, hex(0x000000, 150), 6);
    letters.draw(c, x, baseline, text, colour, 6);
}

void deathScreen(Canvas& c, const GeneratorContext& context)
{
    c.reset(hex(0));
    sky(c, hex(0x0a0204), hex(0x5a0c0a), hex(0x080202), 420);
    clouds(c, hex(0x1a0406, 200), 0.45f, 380, 91);
    ridge(c, 440, 40, 260, 92, hex(0x1a0606));
    ridge(c, 500, 16, 140, 93, hex(0x070203));
    fallenMarker(c, 400, 500, 1.6f, hex(0x070203));
    // The jump of 260 after the third cross puts them at 80, 140, 200 and then 520, 580, 640,
    // leaving the middle free for the large marker at 400.
    for (int32_t i = 0; i < 6; ++i)
        cross(c, 80 + static_cast<float>(i) * 60 + (i > 2 ? 260 : 0), 505 - hashNoise(i, 0, 94) * 20,
              0.8f + hashNoise(i, 1, 94) * 0.3f, hex(0x070203));
    embers(c, 25, 300, 500, 95);
    finish(c, 0.5f, 96);
    headline(c, context, "KILLED IN ACTION", hex(0xc83a2a));
}

// The second death picture: the same field at dawn, the fallen marker alone.
void deathScreen2(Canvas& c, const GeneratorContext& context)
{
    c.reset(hex(0));
    sky(c, hex(0x120408), hex(0x6a2412), hex(0x0a0204), 400);
    clouds(c, hex(0x220608, 190), 0.4f, 360, 97);
    ridge(c, 460, 30, 240, 98, hex(0x160406));
    fallenMarker(c, 520, 505, 1.8f, hex(0x060203));
    embers(c, 18, 320, 480, 99);
    finish(c, 0.5f, 110);
    headline(c, context, "KILLED IN ACTION", hex(0xc83a2a));
}

// Paints both versions of the failure picture. The flag selects the seeds of clouds, ruins and
// rain, the figure's place and its pose; the colours, the ridge and the headline are shared.
void failScreen(Canvas& c, const GeneratorContext& context, bool female)
{
    c.reset(hex(0));
    sky(c, hex(0x1a1e22), hex(0x5a6268), hex(0x101214), 420);
    clouds(c, hex(0x2a3036, 200), 0.5f, 380, female ? 101u : 102u);
    ruins(c, 440, -10, 810, female ? 103u : 104u, hex(0x22282c), 0.8f);
    ridge(c, 480, 18, 200, 105, hex(0x0e1012));
    figure(c, female ? 430 : 370, 500, 1.6f, hex(0x08090a), female ? 2 : 1);
    rain(c, 600, hex(0xaab4bc, 60), female ? 106u : 107u);
    finish(c, 0.5f, 108);
    headline(c, context, "MISSION FAILED", hex(0xd8dde0));
}

void winScreen(Canvas& c, const GeneratorContext& context)
{
    c.reset(hex(0));
    sky(c, hex(0x2a3a5a), hex(0xf0c070), hex(0x2a1c10), 430);
    c.glow(400, 440, 340, hex(0xfff0b0, 140));
    c.disc(400, 446, 40, hex(0xfff4d0));
    clouds(c, hex(0xf8d8a0, 90), 0.35f, 300, 111);
    ridge(c, 440, 40, 260, 112, hex(0x6a4a30));
    // The hill is a bell curve that peaks at x 400 on row 430. The flagpole's foot on row 432 is
    // thus sunk 2 pixels into it.
    c.belowRidge([](float x) { return 520 - 90 * std::exp(-std::pow((x - 400) / 170, 2.0f)); }, hex(0x120c08));
    // The flag on the crest.
    c.line(400, 432, 400, 300, 4, hex(0x120c08));
    c.polygon({{402, 302}, {470, 312}, {462, 326}, {472, 342}, {402, 336}}, hex(0xd85a20));
    for (int32_t i = 0; i < 4; ++i) {
        // The extra 34 pixels for the last two figures leave room for the flagpole: they stand at
        // 300, 366, 466 and 532.
        const float x = 300 + static_cast<float>(i) * 66 + (i >= 2 ? 34 : 0);
        // Repeats the hill's formula to set the feet 3 pixels into the ground, near row 459 at x
        // 300. Keep it equal to the curve above. Odd figures raise their rifles.
        figure(c, x, 520 - 90 * std::exp(-std::pow((x - 400) / 170, 2.0f)) + 3, 0.75f, hex(0x120c08), i % 2 ? 3 : 1);
    }
    finish(c, 0.35f, 113);
    headline(c, context, "VICTORY", hex(0xfff0c0));
}

// The credits backdrop: a quiet dark ember field (the text rolls over all of it).
void render1(Canvas& c)
{
    c.reset(hex(0));
    sky(c, hex(0x050406), hex(0x2a140c), hex(0x080504), 520);
    ridge(c, 540, 30, 200, 121, hex(0x0e0806));
    ruins(c, 580, -10, 810, 122, hex(0x060404), 0.7f);
    embers(c, 60, 20, 580, 123);
    finish(c, 0.6f, 124);
}

// The quotes backdrop: a night bivouac, the middle left dark for the text.
void render2(Canvas& c)
{
    c.reset(hex(0));
    sky(c, hex(0x02030a), hex(0x141c30), hex(0x040508), 460);
    stars(c, 300, 440, 131);
    ridge(c, 480, 50, 240, 132, hex(0x0a0e16));
    fire(c, 90, 540, 10);
    figure(c, 50, 560, 0.6f, hex(0x020204), 1);
    figure(c, 720, 560, 0.6f, hex(0x020204), 1);
    // The middle, where the quotes roll, is darker, fading out to the sides.
    for (int32_t x = 100; x < 700; ++x) {
        // The shade grows over 60 pixels from each side: at x 130 it has half its alpha of 80.
        // Without the fade the strip would show hard edges.
        const float edge = std::min(1.0f, std::min(static_cast<float>(x - 100), static_cast<float>(700 - x)) / 60);
        for (int32_t y = 0; y < H; ++y)
            c.blend(x, y, hex(0x000000, 80 * edge));
    }
    finish(c, 0.5f, 133);
}

// Grey-green ruins under a low sky.
void render3(Canvas& c)
{
    c.reset(hex(0));
    sky(c, hex(0x262e28), hex(0x6a7868), hex(0x101410), 420);
    clouds(c, hex(0x3a463c, 170), 0.45f, 360, 141);
    ruins(c, 470, -10, 810, 142, hex(0x161c18), 1.3f);
    for (int32_t i = 0; i < 3; ++i)
        figure(c, 200 + static_cast<float>(i) * 180, 540, 0.9f, hex(0x080a08), i == 1 ? 3 : 0);
    // The ground starts at the row of the figures' feet and has their colour, so they grow out of
    // it.
    c.fill(0, 540, W, H, hex(0x080a08));
    finish(c, 0.45f, 143);
}

void trainStation(Canvas& c)
{
    c.reset(hex(0));
    sky(c, hex(0x0e1016), hex(0x5a4a48), hex(0x0a0a0c), 330);
    clouds(c, hex(0x1a1a20, 180), 0.4f, 300, 151);
    ruins(c, 332, 480, 810, 152, hex(0x1c1a1e), 0.6f);
    station(c);
    // The column starts at the chimney of the engine that station draws, so it must be painted
    // after it and moved with it.
    smoke(c, 600, 290, 180, hex(0x2a2628, 120), 153);
    finish(c, 0.5f, 154);
}

} // namespace

// Returns 0 when all pictures are written. It stops at the first one that cannot be, and those
// written before it stay on disk.
int generateSceneArt(const GeneratorContext& context)
{
    const fs::path gui = context.output / "core/gui";
    // One canvas serves every picture, so its memory is touched only once.
    Canvas canvas(W, H);
    // The order sets the file names: the first entry becomes wait1.jpg and the last wait7.jpg, so
    // swapping entries changes which name each scene is stored under.
    const std::vector<std::pair<const char*, std::function<void(Canvas&)>>> waits = {
        {"ASHFIELD", ashfield},         {"KEL BRIDGE TOWN", nightTown}, {"NORTH WIRE", fogFence},
        {"THE BURNING MILE", emberSky}, {"SIGNAL HILL", storm},         {"VIOLET RIDGE", twilightSquad},
        {"DRY RIVER", dustValley},
    };
    const Lettering place(context.fontFolder / "DejaVuSansMono-Bold.ttf", 14);
    for (size_t i = 0; i < waits.size(); ++i) {
        waits[i].second(canvas);
        // The finish goes before the band and the name so that neither is darkened or grained.
        // Adding the index to the seed gives each picture its own grain.
        finish(canvas, 0.4f, 200 + static_cast<uint32_t>(i));
        progressBand(canvas);
        // A dark copy one pixel right and down keeps the name readable on bright skies.
        place.draw(canvas, 21, 29, waits[i].first, hex(0x000000, 160), 2);
        place.draw(canvas, 20, 28, waits[i].first, hex(0x84de64, 220), 2);
        const fs::path path = gui / "wait" / ("wait" + std::to_string(i + 1) + ".jpg");
        if (!canvas.writeJpeg(path, kQuality))
            return fail("cannot write " + path.string());
    }
    // These painters call finish themselves, so the loop below only paints and writes. The lambdas
    // hold context by reference, which is sound because the list does not outlive this call.
    const std::vector<std::pair<const char*, std::function<void(Canvas&)>>> backs = {
        {"title_screen.jpg", [&](Canvas& c) { titleScreen(c, context); }},
        {"deathscreen.jpg", [&](Canvas& c) { deathScreen(c, context); }},
        {"deathscreen2.jpg", [&](Canvas& c) { deathScreen2(c, context); }},
        {"failscreenmale.jpg", [&](Canvas& c) { failScreen(c, context, false); }},
        {"failscreenfemale.jpg", [&](Canvas& c) { failScreen(c, context, true); }},
        {"winscreen.jpg", [&](Canvas& c) { winScreen(c, context); }},
        {"render1.jpg", render1},
        {"render2.jpg", render2},
        {"render3.jpg", render3},
        {"trainstation.jpg", trainStation},
    };
    for (const auto& [name, paint] : backs) {
        const fs::path path = gui / "back" / name;
        paint(canvas);
        if (!canvas.writeJpeg(path, kQuality))
            return fail("cannot write " + path.string());
    }
    return 0;
}

} // namespace kyvcontent
