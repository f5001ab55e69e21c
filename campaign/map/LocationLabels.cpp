/*
 * Gives each location name the first free line under its circle by testing it against the
 * rectangles already placed, so earlier labels win.
 */
#include "campaign/map/LocationLabels.h"

#include <algorithm>

namespace kyv {

std::vector<halcyx::Rect> layoutLocationLabels(const std::vector<LocationLabel>& labels)
{
    std::vector<halcyx::Rect> placed;
    placed.reserve(labels.size());
    for (const LocationLabel& label : labels) {
        const int32_t left = label.x - label.width / 2;
        halcyx::Rect free;
        // Moves 0 to 3 make four tries: a top of 100 tests 100, 120, 140 and 160; after that free
        // stays empty.
        for (int32_t move = 0; move <= LocationLabelMoves; ++move) {
            const int32_t top = label.top + move * LocationLabelHeight;
            const halcyx::Rect line{left, top, left + label.width, top + LocationLabelHeight};
            const bool covers = std::any_of(placed.begin(), placed.end(), [&line](const halcyx::Rect& other) {
                return !other.isEmpty() && !line.intersected(other).isEmpty();
            });
            if (!covers) {
                free = line;
                break;
            }
        }
        placed.push_back(free);
    }
    return placed;
}

} // namespace kyv
