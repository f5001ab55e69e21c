/*
 * Recovers a colour from its blend over black by dividing each channel by its alpha.
 */
#include "halcyx/math/Color32.h"

#include <algorithm>

namespace halcyx {

Color32 removeAlphaBlack(Color32 colour, uint8_t& alpha)
{
    if (alpha == 255) {
        return colour;
    }
    if (alpha == 0) {
        return Color32::black;
    }
    uint8_t largest = std::max({colour.r, colour.g, colour.b});
    // Keeps quotients at 256 or less: channel 200 with alpha 100 raises alpha to 200, and 256
    // becomes 255.
    if (largest > alpha) {
        alpha = largest;
    }
    auto unblend = [&](uint8_t channel) { return static_cast<uint8_t>(std::min(255, channel * 256 / alpha)); };
    return Color32::rgb(unblend(colour.r), unblend(colour.g), unblend(colour.b), 255);
}

} // namespace halcyx
