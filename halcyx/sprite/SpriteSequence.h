#pragma once
// A named sequence of a sprite: which frames of which animation to show, in
// play order, with a value per frame.
#include <cstdint>
#include <vector>

#include "halcyx/string/String.h"

namespace halcyx {

struct SpriteSequence {
    String name;                 // compared without case by the look-ups
    uint16_t animation = 0;      // index of the animation the sequence plays
    std::vector<int16_t> frames; // frame indices; negative numbers are control codes of the entity code
    std::vector<float> values;   // one per frame: 0 for a plain frame, else the control code's parameter
};

} // namespace halcyx
