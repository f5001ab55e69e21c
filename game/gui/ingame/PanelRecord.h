#pragma once
// Where the in-game main window places one open panel: the panel, offsets
// added to its position, how it sits across and down the window, and
// whether it survives mode switches.
#include <cstdint>

namespace halcyx {
class WWindow;
}

namespace kyv {

struct PanelRecord {
    // Across: the left or right edge of the 800-pixel band centred in the window, or centred.
    static constexpr int32_t BandLeft = 0;
    static constexpr int32_t BandRight = 1;
    static constexpr int32_t Centred = 2;
    // Down: top, bottom, centred above the bar, centred in the window, a 472-pixel block above the bar.
    static constexpr int32_t Top = 0;
    static constexpr int32_t Bottom = 1;
    static constexpr int32_t CentredAboveBar = 2;
    static constexpr int32_t CentredInWindow = 100;
    static constexpr int32_t BlockAboveBar = 654;

    halcyx::WWindow* window = nullptr; // the panel; null once it was removed
    int32_t xOffset = 0;
    int32_t yOffset = 0;
    int32_t horizontal = 0;
    int32_t vertical = 0;
    uint8_t keep = 0; // survives mode switches
};

} // namespace kyv
