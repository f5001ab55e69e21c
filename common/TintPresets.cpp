/*
 * Builds four tint tables from colour bytes and percent weights, scaling them to floats when the
 * program's globals are initialised. The team and encounter lookups mask their index instead of
 * checking it, which ties those tables to sizes of 16 and 8. Initialisers of globals in other
 * source files cannot count on the tables being filled yet.
 */
#include "common/TintPresets.h"

namespace kyv {

using halcyx::ColorVector;
using halcyx::SpriteTint;

namespace {

// The single-precision constants the tables are scaled with.
constexpr float kPerColourByte = 0.003921569f; // nearest 1/255
constexpr float kPerPercent = 0.01f;

} // namespace

SpriteTint makeTintPreset(int32_t r, int32_t g, int32_t b, int32_t weight1, int32_t weight2)
{
    return SpriteTint{ColorVector(static_cast<float>(r) * kPerColourByte, static_cast<float>(g) * kPerColourByte,
                                  static_cast<float>(b) * kPerColourByte),
                      static_cast<float>(weight1) * kPerPercent, static_cast<float>(weight2) * kPerPercent};
}

// Position is the key: moving an entry changes the colour an index stands for, and fewer than 16
// entries would let the mask in teamTintPreset reach past the end.
const std::vector<SpriteTint> teamTintPresets = {
    makeTintPreset(255, 0, 0, 75, 50),      makeTintPreset(255, 135, 0, 100, 50),
    makeTintPreset(255, 255, 45, 75, 50),   makeTintPreset(0, 255, 0, 75, 50),
    makeTintPreset(0, 255, 255, 50, 50),    makeTintPreset(0, 0, 255, 75, 50),
    makeTintPreset(135, 90, 255, 75, 50),   makeTintPreset(255, 160, 175, 100, 50),
    makeTintPreset(255, 255, 255, 75, 100), makeTintPreset(128, 67, 0, 100, 50),
    makeTintPreset(90, 90, 90, 75, 100),    makeTintPreset(0, 65, 0, 75, 50),
    makeTintPreset(0, 65, 128, 75, 50),     makeTintPreset(255, 128, 120, 75, 100),
    makeTintPreset(62, 0, 128, 75, 50),     makeTintPreset(128, 0, 62, 100, 50),
};

const std::vector<SpriteTint> skinTintPresets = {
    makeTintPreset(255, 200, 120, 75, 50), makeTintPreset(200, 150, 90, 75, 50),
    makeTintPreset(125, 80, 20, 75, 50),   makeTintPreset(50, 30, 10, 75, 50),
    makeTintPreset(255, 255, 125, 75, 50), makeTintPreset(255, 130, 130, 75, 50),
    makeTintPreset(160, 255, 130, 75, 50), makeTintPreset(255, 255, 255, 100, 100),
};

// With nine entries this table does not suit a bit mask; & 7 would never reach the last one.
const std::vector<SpriteTint> hairTintPresets = {
    makeTintPreset(255, 240, 20, 75, 50),    makeTintPreset(220, 200, 100, 75, 50),
    makeTintPreset(150, 110, 50, 75, 50),    makeTintPreset(100, 80, 35, 75, 50),
    makeTintPreset(255, 70, 35, 75, 50),     makeTintPreset(255, 145, 20, 75, 50),
    makeTintPreset(45, 35, 15, 75, 50),      makeTintPreset(0, 0, 0, 100, 100),
    makeTintPreset(255, 255, 255, 100, 100),
};

const std::vector<SpriteTint> encounterTintPresets = {
    makeTintPreset(255, 255, 0, 50, 50),   makeTintPreset(15, 150, 0, 50, 50),  makeTintPreset(0, 35, 140, 50, 50),
    makeTintPreset(220, 130, 0, 75, 50),   makeTintPreset(0, 160, 255, 25, 50), makeTintPreset(150, 0, 0, 50, 50),
    makeTintPreset(200, 120, 255, 50, 50), makeTintPreset(0, 0, 0, 50, 50),
};

const SpriteTint& teamTintPreset(int32_t colourIndex)
{
    // The mask keeps the low four bits, so 16 gives entry 0, 17 gives entry 1 and -1 gives entry
    // 15.
    return teamTintPresets[static_cast<std::size_t>(colourIndex & 15)];
}

const SpriteTint& encounterTintPreset(int32_t value)
{
    // The low three bits choose among the eight entries: 9 gives entry 1 and -1 gives entry 7.
    return encounterTintPresets[static_cast<std::size_t>(value & 7)];
}

} // namespace kyv
