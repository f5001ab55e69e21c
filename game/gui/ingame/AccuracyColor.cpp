/*
 * Maps a percentage to a warning-style colour in four steps, as bytes or as floats.
 */
#include "game/gui/ingame/AccuracyColor.h"

namespace kyv {

halcyx::Color32 accuracyColor(int32_t percentage)
{
    // The limits are tested from the top and the first match wins: 66 gives gold, 65 orange.
    // Values outside 0 to 100 take the end colours.
    if (percentage >= 95)
        return halcyx::Color32::rgb(192, 212, 0, 255);
    if (percentage >= 66)
        return halcyx::Color32::rgb(220, 182, 0, 255);
    if (percentage >= 33)
        return halcyx::Color32::rgb(248, 118, 0, 255);
    return halcyx::Color32::rgb(248, 0, 0, 255);
}

halcyx::ColorVector accuracyColorVector(int32_t percentage)
{
    const halcyx::Color32 c = accuracyColor(percentage);
    return halcyx::ColorVector(static_cast<float>(c.r) / 255.0f, static_cast<float>(c.g) / 255.0f,
                               static_cast<float>(c.b) / 255.0f);
}

} // namespace kyv
