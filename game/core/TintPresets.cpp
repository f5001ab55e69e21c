/*
 * Builds the preset skin, hair and team tints once during program start and publishes them as one
 * constant object.
 */
#include "game/core/TintPresets.h"

namespace kyv {

using halcyx::ColorVector;
using halcyx::SpriteTint;

namespace {

// A tint from 0..255 colour components, the colourise amount and the desaturation.
SpriteTint tint(int r, int g, int b, float amount, float desaturation)
{
    // The components are converted to float before dividing, since integer division would turn
    // everything below 255 into 0; 200 becomes about 0.784. Values are not clamped.
    return SpriteTint{
        ColorVector(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f),
        amount, desaturation};
}

TintPresets makePresets()
{
    TintPresets p;
    p.skin = {
        tint(255, 200, 120, 0.75f, 0.50f), tint(200, 150, 90, 0.75f, 0.50f),  tint(125, 80, 20, 0.75f, 0.50f),
        tint(50, 30, 10, 0.75f, 0.50f),    tint(255, 255, 125, 0.75f, 0.50f), tint(255, 130, 130, 0.75f, 0.50f),
        tint(160, 255, 130, 0.75f, 0.50f), tint(255, 255, 255, 1.00f, 1.00f),
    };
    p.hair = {
        tint(255, 240, 20, 0.75f, 0.50f), tint(220, 200, 100, 0.75f, 0.50f), tint(150, 110, 50, 0.75f, 0.50f),
        tint(100, 80, 35, 0.75f, 0.50f),  tint(255, 70, 35, 0.75f, 0.50f),   tint(255, 145, 20, 0.75f, 0.50f),
        tint(45, 35, 15, 0.75f, 0.50f),   tint(0, 0, 0, 1.00f, 1.00f),       tint(255, 255, 255, 1.00f, 1.00f),
    };
    p.teamColors = {
        tint(255, 255, 0, 0.50f, 0.50f),   tint(15, 150, 0, 0.50f, 0.50f),  tint(0, 35, 140, 0.50f, 0.50f),
        tint(220, 130, 0, 0.75f, 0.50f),   tint(0, 160, 255, 0.25f, 0.50f), tint(150, 0, 0, 0.50f, 0.50f),
        tint(200, 120, 255, 0.50f, 0.50f), tint(0, 0, 0, 0.50f, 0.50f),
    };
    return p;
}

} // namespace

// Filled by a run-time initialiser, so static initialisers in other files must not read it. The
// extern declaration in the header gives this const object external linkage.
const TintPresets tintPresets = makePresets();

} // namespace kyv
