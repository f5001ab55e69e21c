#pragma once
// The process-wide settings that steer every ZAR draw onto 16- and 32-bit
// images: overall opacity, alpha test, checkerboard stipple, half-lines
// dimming and the four-corner light. Callers set the fields before a draw
// and call ImageZAR::resetDrawState afterwards.
#include <cstdint>

#include "halcyx/math/Color32.h"

namespace halcyx {

struct ZarDrawState {
    uint8_t opacity = 255;      // weight of the whole image; 255 = no fading
    bool alphaTest = false;     // translucent pixels drawn solid above the threshold, or not at all
    uint8_t alphaThreshold = 0; // drawn when alpha > threshold
    bool checker = false;       // draw only one colour of a checkerboard
    bool checkerOdd = false;    // which: destination (x + y) even when false, odd when true
    bool halfLines = false;     // even destination lines at opacity x 100 / 256
    bool lightOn = false;       // use the lit blitters
    // Light at the corners of the source rectangle: top-left, top-right,
    // bottom-right, bottom-left; byte 0 blue, 1 green, 2 red (255 full light).
    Color32 cornerLight[4];
};

// The one instance, used by every ZAR draw.
extern ZarDrawState zarDrawState;

} // namespace halcyx
