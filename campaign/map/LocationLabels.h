#pragma once
// Where the world map writes the names of its locations: each centred on the
// line under its circle, moved down a line at a time while it would cover a
// name written before it, so that names of locations close together stay
// readable.
#include <cstdint>
#include <vector>

#include "halcyx/math/Rect.h"

namespace kyv {

// One location's name to place: the middle of its line's top edge and the width of the text.
struct LocationLabel {
    int32_t x = 0;
    int32_t top = 0;
    int32_t width = 0;
};

// The height of one name's line.
constexpr int32_t LocationLabelHeight = 20;
// Lines a name may move down before it is left out.
constexpr int32_t LocationLabelMoves = 3;

// The rectangles of the names' texts, in the labels' order; an empty rectangle for a name that finds no
// free line within its moves.
std::vector<halcyx::Rect> layoutLocationLabels(const std::vector<LocationLabel>& labels);

} // namespace kyv
